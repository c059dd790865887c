// Stand-ins for the scenes and services that later work builds: the title,
// opening and options screens, the field, the menus, the battle and network
// scenes, the data tables the boot chain forces, the skill registries and the
// update check. Each has the name its callers use and does the least those
// callers need: scenes show a placeholder and go back to the title. The real
// subsystems replace these declarations and src/framework/standin_*.cpp one
// area at a time.
#pragma once

#include <cstdint>

#include "platform/random.h"

// --- Title, opening and options ----------------------------------------------

// Scene 6. Answers 8 on the frame it switches to the field, else 6. The
// stand-in shows a placeholder; confirm starts the field, cancel or Escape
// ends the program.
uint8_t TitleSceneUpdate();
void PrepareTitleScreen();
void QueueTitleImages();

struct OpeningStateRecord {
    uint8_t step;
    int32_t fadeLevel;
};
extern OpeningStateRecord OpeningState;
void OpeningSceneUpdate();  // scene 5; the stand-in goes on to the title
void QueueOpeningMovie();

struct OptionsStateRecord {
    uint8_t returnScene;
    uint8_t phase;
    int32_t fadeAlpha;
    int images[6];
};
extern OptionsStateRecord OptionsState;
int OpenOptions(uint8_t returnScene);
void OptionsSceneUpdate();  // scene 7; the stand-in saves and leaves at once

// --- Field ----------------------------------------------------------------------

extern uint8_t FieldStep;                   // the field scene's step
extern uint8_t ObjectPictureFlags[1024];    // non-zero: that object picture exists
void FieldSceneUpdate();                    // scene 8
int CreateFieldSurfaces();                  // 0, or -1 when a render target fails
void BuildChipAtlas();
void InitTalkImages();
void ResetField();
void QueueFieldCommonImages();

// --- Menus ------------------------------------------------------------------------

void TownMapSceneUpdate();
void TextInputSceneUpdate();
void EncyclopediaSceneUpdate();
void PartyMenuSceneUpdate();
void StatusSceneUpdate();
void ReinforceSceneUpdate();
void ReincarnationSceneUpdate();
void CostumeSceneUpdate();
void ItemSceneUpdate();
void PuppetBoxSceneUpdate();
void ProfileSceneUpdate();
void EndingSceneUpdate();
void ReleaseMarkedDollImages();
void LoadDollImageFlags();
void LoadDollSealMapMessages();
void InitTownMapScreen();
void LoadDollCaptions();
void LoadTournamentEntrants();
int LoadEndingData();

struct ItemScreenMemoryRecord {
    uint8_t pocket;
    int32_t cursor[7];
    int32_t scroll[7];
};
extern ItemScreenMemoryRecord ItemScreenMemory;
struct EncyclopediaCursorRecord {
    int32_t scroll;
    int32_t cursor;
};
extern EncyclopediaCursorRecord EncyclopediaCursor;
struct TournamentPickRecord {
    int32_t pickClass;
    int32_t entrant;
};
extern TournamentPickRecord TournamentPick;
extern uint16_t CurrentOperatorId;
void ClearDollOperator();

// --- Battle and network ----------------------------------------------------------

void BattleSceneUpdate();          // scene 20
void TournamentPickSceneUpdate();  // scene 21
void NetworkSceneUpdate();         // scene 22
void ClearReplayStream();          // no replay file open

// --- Game data ----------------------------------------------------------------------

void ResetNewGame();
// The progress record's play-time counter: frames played.
void AddPlayTimeFrame();
uint64_t GetPlayTimeFrames();

// --- Text -------------------------------------------------------------------------

// Fills `lines` (count texts of `lineSize` bytes) from a message-list file;
// missing lines become the prefix and their number ("message000").
void LoadMessageLines(const char* path, const char* prefix, char* lines, int count, int lineSize);

// --- Skill registries and the update check ------------------------------------------

void RegisterSkillAnims();
void RegisterSkillRules();
// The latest published version; 0 when the check failed.
double FetchLatestVersion();
// A newer version exists: offer the updater. Answers 1 when the program must end.
int OfferUpdate(double latestVersion);

// --- Presentation ----------------------------------------------------------------

// Screenshot key, then MainScreen drawn into the back buffer (when the frame
// is drawn).
void DrawGameScreenToWindow();

// --- Static records set up before start-up (InitStaticState calls them in order) ---

void InitBattleSides();            // both battle sides: level-1 empty puppets
void InitCommandPackets();         // switch slot 255, data version, argument -1
void InitMenuRecords();            // the menus' work puppets and the doll operator
void InitTournamentPartyRecord();
void ClearEventBuffer();
void LoadSexSelectPrompt();
void InitProgressRecords();        // the progress record and the carry-over's copy
void InitSaveHeader();             // the save header's noise tables
void InitNetworkPartyRecords();
void InitFieldMapValues();
