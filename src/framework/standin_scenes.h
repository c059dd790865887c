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

// The title, opening and options screens live in their own files; their
// callers still reach them through this header.
#include "framework/opening_scene.h"
#include "framework/options_scene.h"
#include "framework/title_scene.h"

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

// --- Skill registries ----------------------------------------------------------------

void RegisterSkillAnims();
void RegisterSkillRules();

// --- Static records set up before start-up (InitStaticState calls them in order) ---

void InitBattleSides();            // both battle sides: level-1 empty puppets
void InitCommandPackets();         // switch slot 255, data version, argument -1
void InitMenuRecords();            // the menus' work puppets and the doll operator
void InitTournamentPartyRecord();
void ClearEventBuffer();
void LoadSexSelectPrompt();
void InitNetworkPartyRecords();
void InitFieldMapValues();
