// The game's data folders and the files its loaders read from them, as game
// paths. The loaders and the demo-data generator both name files through
// these, so the two never drift apart.
#pragma once

#include <string>

// Folders.
inline constexpr const char* kDataFolder = "dat";  // a music list here is read before the name folder's
inline constexpr const char* kBattleDataFolder = "dat\\rv_dat1\\battle";
inline constexpr const char* kSeFolder = "dat\\rv_dat3\\se";
inline constexpr const char* kBgmFolder = "dat\\rv_dat4\\bgm";
inline constexpr const char* kMapDataFolder = "dat\\rv_dat5\\map";
inline constexpr const char* kDollOperatorFolder = "dat\\rv_dat5\\script\\dollOperator";
inline constexpr const char* kNameFolder = "dat\\rv_dat5\\name";
inline constexpr const char* kDollDataFolder = "dat\\rv_dat6\\doll";
inline constexpr const char* kDollImageFolder = "dat\\rv_dat6\\dollImage";
inline constexpr const char* kItemDataFolder = "dat\\rv_dat6\\item";
inline constexpr const char* kPartyScriptFolder = "dat\\rv_dat5\\script\\party";
inline constexpr const char* kTalkScriptFolder = "dat\\rv_dat5\\script\\talk";    // <n / 100>\<n>.txt
inline constexpr const char* kListScriptFolder = "dat\\rv_dat5\\script\\list";    // the talk's choice lists
inline constexpr const char* kEventScriptFolder = "dat\\rv_dat5\\script\\event";  // <n / 100>\<n>.evs
inline constexpr const char* kShopListFolder = "dat\\rv_dat5\\script\\shop";      // ItemBuyList<n>.csv
inline constexpr const char* kDataVersionFolder = "dat\\rv_dat6";                   // the data's version stamp

// Folders of pictures (and the texts that go with them).
inline constexpr const char* kTitleImageFolder = "dat\\rv_dat1\\title";
inline constexpr const char* kOptionsImageFolder = "dat\\rv_dat1\\config";
inline constexpr const char* kLoadingImageFolder = "dat\\rv_dat1\\load";
inline constexpr const char* kCommonGraphicFolder = "dat\\rv_dat1\\common\\graphic";
inline constexpr const char* kMessageFolder = "dat\\rv_dat1\\common\\message";  // the message texts
inline constexpr const char* kPauseImageFolder = "dat\\rv_dat1\\pause";
inline constexpr const char* kTalkImageFolder = "dat\\rv_dat1\\talkImage";  // stand pictures, name boxes
inline constexpr const char* kPlayerImageSubFolder = "dat\\rv_dat1\\PlayerImageSub";
inline constexpr const char* kPlayerImageFolder = "dat\\PlayerImage";  // the player's own replacements
inline constexpr const char* kNetworkImageFolder = "dat\\rv_dat1\\network";
inline constexpr const char* kProfileImageFolder = "dat\\rv_dat1\\profile";
inline constexpr const char* kEndingFolder = "dat\\rv_dat1\\ending";
inline constexpr const char* kOpeningFolder = "dat\\rv_dat2\\opening";
inline constexpr const char* kEventPictureFolder = "dat\\rv_dat5\\graph";  // <n>.png, shown by events
inline constexpr const char* kMapObjectImageFolder = "dat\\rv_dat5\\map\\obj";
inline constexpr const char* kTownMapFolder = "dat\\rv_dat5\\map\\town";

// Files, relative to their folder above.
inline constexpr const char* kItemDataFile = "ItemData.csv";                              // item
inline constexpr const char* kSkillNameFile = "SkillData.csv";                            // doll
inline constexpr const char* kSkillDataFile = "SkillData.sbs";                            // doll
inline constexpr const char* kDollDataFile = "DollData.dbs";                              // doll
inline constexpr const char* kAbilityDataFile = "AbilityData.csv";                        // doll
inline constexpr const char* kTypeChartFile = "Compatibility.csv";                        // doll
inline constexpr const char* kDollNameFile = "DollName.csv";                              // name
inline constexpr const char* kDollOtherNameFile = "DollNameO.csv";                        // name
inline constexpr const char* kMapNameFile = "MapName.csv";                                // name
inline constexpr const char* kMapLocationNameFile = "MapLocationName.csv";                // name
inline constexpr const char* kBgmListFile = "BgmData.csv";                                // name
inline constexpr const char* kStandNameFile = "StandName.csv";                            // name
inline constexpr const char* kSeListFile = "SeData.csv";                                  // se
inline constexpr const char* kDollHeightFile = "img\\DollHeight.csv";                     // dollImage
inline constexpr const char* kLocationBgFlagsFile = "locationBG\\locationBGLoadFlag.bin";  // battle
inline constexpr const char* kTournamentListFile = "dorudaz.csv";                        // dollOperator
inline constexpr const char* kPartyMenuImageFolder = "menu";                              // dollImage
inline constexpr const char* kFirstObjectActivityFile = "obj\\ObjFirstActivity.bin";      // map
inline constexpr const char* kDataVersionFile = "ver.bin";                                 // rv_dat6
// The two demo parties that the battle simulator fights with by default.
inline constexpr const char* kDemoPartyAFile = "200.pts";                                 // party
inline constexpr const char* kDemoPartyBFile = "201.pts";                                 // party
// Parties within the network party rules (learnable skills, no repeats), for network battles.
inline constexpr const char* kDemoNetPartyAFile = "198.pts";                              // party
inline constexpr const char* kDemoNetPartyBFile = "199.pts";                              // party

// folder + "\" + file.
inline std::string DataFilePath(const char* folder, const char* file) { return std::string(folder) + "\\" + file; }
