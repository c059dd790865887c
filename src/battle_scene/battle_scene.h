// The battle scene (scene 20): a caller prepares the opponent, calls
// StartBattle and switches to scene 20 itself; from then on BattleSceneUpdate
// runs one step of the current battle phase and draws the frame, once per
// frame, until phase 19 writes the return scene. The scene owns its own
// phases (load, set-up, intro, leave, release, return) and the command menu
// and aftermath; the rule phases belong to the battle rules.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "framework/scenes.h"

// The next wild doll; SetWildBattleParams writes it, the favourite battle's
// event writes it directly.
struct WildEncounterRecord {
    uint16_t species;
    uint8_t style;
    uint8_t level;
};
extern WildEncounterRecord WildEncounter;

// The scene's own fields besides those the rules keep in BattleState.
struct BattleSceneStateRecord {
    uint16_t opponentId;       // operator file number, wild or favourite species, or 0
    uint8_t networkFlag;       // 1 in a network battle
    uint8_t messageWindowShown;
    uint32_t messageColour;    // the typewriter's colour in the battle window
    // Intro.
    int32_t slidePosition;
    int32_t introWait;
    int32_t introFrames;
    int32_t introHold;         // frames the intro's text has stood whole
    int32_t trainerOverlay;
    uint8_t trainerIntroShown;
    uint8_t introOverlayShown;
    uint16_t startSpecies[12]; // side 0's six slots, then side 1's
    // Per side: shown pose, actor hold, picture-animation counter, status
    // glow, picture frame and the hit and fainting sub-frames.
    DollPose shownPose[2];
    uint8_t actorHold[2];
    int32_t pictureCounter[2];
    float statusGlow[2];
    int32_t pictureFrame[2];
    int32_t hitFrame[2];
    int32_t faintFrame[2];
    // The result panel and the faint order. (The effect animations keep their
    // counters in EffectAnims and the battle state.)
    uint8_t resultPanelShown;
    int32_t faintOrder;
    // 1 while the party menu chooses side 0's forced replacement; its answer
    // goes to the rules when the battle runs again.
    uint8_t replacementMenuOpen;
};
extern BattleSceneStateRecord BattleSceneState;

// The 45 titles a network player can carry (the intro of network and replay
// battles shows the peer's).
extern const char* const kPlayerTitles[45];

// Stores the next wild doll; the level is kept in 1..100.
void SetWildBattleParams(uint8_t level, uint8_t style, uint16_t species);
// Sets up a whole battle of `battleType` from `seed`; the caller then
// switches to scene 20. Answers 0.
int StartBattle(SceneId returnScene, BattleType battleType, uint16_t opponentId, uint32_t seed, uint8_t noEscape);

// Scene 20: one phase step, then the frame.
void BattleSceneUpdate();
// The scene's own phases: 1 fade (the rules'), 2 set-up, 3 intro, 17 leave, 18 release.
void RunIntroPhase();
void EndBattleScene();
// Phase 19: the return scene and the field's encounter steps.
void ReturnFromBattle();
// The rules' replacement choice for side 0 (a fainted doll or one a skill
// sent back): the party menu in battle mode on the battle slots, not
// cancellable, timed in network battles. Its choice reaches the battle
// state's partyMenuChoice before the battle runs on. Other sides choose
// without a menu.
void OpenReplacementMenu(int side);

// 1 in a tournament battle (an operator battle whose opponent record has the
// tournament flag).
int IsTournamentBattle();
