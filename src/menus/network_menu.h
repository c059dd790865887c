// The network battle menu (scene 22): the network party, rule set and battle
// music; the ways to a battle (random match, match code, hosting, a typed
// address); the network settings; the replay list; and the error page of the
// whole network path. A successful session runs the party pick and the
// battle inside this scene (party_pick.h) and comes back here afterwards.
#pragma once

#include <cstdint>

#include "battle_net/party_rules.h"  // kNetworkRuleNames
#include "data/puppet.h"
#include "field/party_script.h"
#include "framework/scenes.h"
#include "framework/input_counters.h"

// Scene states.
enum NetworkSceneState : uint8_t {
    NetStateReset = 0,
    NetStateLoad = 1,
    NetStateMenu = 2,
    NetStateConnecting = 3,
    NetStatePick = 4,
    NetStatePickFade = 5,
    NetStateBattle = 6,
    NetStateFade = 7,
    NetStateFree = 8,
};

// Logic pages (the drawn page is kept beside it).
enum NetworkPage : int32_t {
    NetPageMain = 0,
    NetPageAddressOpen = 1,
    NetPageAddressWait = 2,
    NetPageAddressConfirm = 3,
    NetPagePortOpen = 4,
    NetPagePortWait = 5,
    NetPageSettings = 6,
    NetPageRandomConfirm = 7,
    NetPageCodeChoice = 8,
    NetPageError = 10,
    NetPageSettingsError = 11,
    NetPageReplays = 13,
    NetPageCodeOpen = 100,
    NetPageCodeWait = 101,
    NetPageCodeConfirm = 102,
};
// Drawn pages that differ from the logic page.
enum NetworkDrawnPage : int32_t {
    NetDrawnAddress = 1,
    NetDrawnAddressConfirm = 2,
    NetDrawnConnecting = 3,
    NetDrawnPort = 4,
    NetDrawnRandomConfirm = 14,
    NetDrawnCodeChoice = 15,
};

// Error codes that the menu itself raises (the session's are in
// battle_net/network_session.h).
enum NetworkMenuError : int32_t {
    NetErrorBadValue = 1,
    NetErrorNoReplay = 11,
    NetErrorRandomRules = 15,
    NetErrorOldVersion = 16,
};

// The main page's items, top to bottom (the cursor).
enum NetworkMainItem : int32_t {
    NetItemRules = 0,
    NetItemParty = 1,
    NetItemMusic = 2,
    NetItemRandomMatch = 3,
    NetItemMatchCode = 4,
    NetItemHost = 5,
    NetItemDirectConnection = 6,
    NetItemSettings = 7,
    NetItemSeeReplay = 8,
};

// The settings page's rows, top to bottom, then its two buttons.
enum NetworkSettingsRow : int32_t {
    NetRowRules = 0,
    NetRowRecording = 1,
    NetRowPicture = 2,
    NetRowTitle = 3,
    NetRowName = 4,
    NetRowPort = 5,
    NetRowNicknames = 6,
    NetRowReplays = 7,
    NetRowStatistics = 8,
    NetRowBack = 9,
    NetRowDefaults = 10,
};

struct NetworkMenuRecord {
    NetworkSceneState state = NetStateReset;
    NetworkSceneState nextState = NetStateMenu;
    uint8_t fadeOut = 0;
    int32_t alpha = 255;
    int32_t logicPage = NetPageMain;
    int32_t drawnPage = NetPageMain;
    int32_t cursor = 0;       // items 0-8 of the main page
    uint8_t onReturn = 0;     // the cursor is on the return button
    int32_t settingsRow = 0;  // 0-10
    int32_t choice = 0;       // 0 yes, 1 no
    int32_t codeChoice = 0;   // 0 wait with a code, 1 enter a code
    int32_t errorCode = 0;
    int textInput = -1;
    char typed[33] = {};
    SceneId returnScene = FieldScene;
    int32_t frameCounter = 0;   // the arrows' turn
    uint8_t versionCheck = 0;   // 1 while the latest version is fetched for item 3 or 4
    int32_t versionItem = 0;
};
extern NetworkMenuRecord NetworkMenu;

// The six puppets of the network party (empty slots last).
extern StoredPuppet NetworkParty[6];

// The event command's opener: records the return scene and resets the
// scene; the caller writes scene 22.
void OpenNetworkMenu(SceneId returnScene);

void NetworkSceneUpdate();
void QueueNetworkImages();
void FreeNetworkImages();
void DrawNetworkMenu();

// The lines of the error page for `code` (the rule-set line included);
// answers the line count (1-3).
int NetworkErrorLines(int32_t code, const char* lines[3]);

// The name of the keyboard key that the live settings bind to `button`
// (for "Press ... " hints).
const char* KeyHintName(Button button);

// Tables of the menu.
inline constexpr int kBattleMusicRows = 24;
struct BattleMusicRow {
    char title[64];
    uint8_t music;
};
extern const BattleMusicRow BattleMusicTable[kBattleMusicRows];
extern const char* const kRecordingNames[3];
extern const char* const kNicknameOptionNames[4];
// The titles the settings page offers (the battle intro names them its own way).
extern const char* const kNetworkTitles[45];
// The stand-picture names, read on first use.
void LoadStandNames();
const char* const* GetStandNameTable();
