// Stand-ins for what the battle scene uses of parts that come later: the
// frame drawing and effect animations, the statistics upload and party pick, the skill
// animation registry, the opponent records and menus, and the field's map
// record. Each has the name its real version will have and does the least
// the scene needs; each goes when its real version lands.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/puppet.h"
#include "data/skill_doll.h"

// --- Battle frame drawing --------------------------------------------------------------
// Draws the battle frame: the message window's text while it is shown, and
// the fade.
void DrawBattleFrame();
// One frame of a side's ability banner; 1 while shown.
int StepAbilityBanner(uint8_t keep, int side);

// --- Statistics upload, party pick --------------------------------------------------------
void SendBattleStatistics(uint8_t result);
// The battle background that the network party pick chose for a network
// battle or a replay.
extern uint8_t PickedBattleBackground;
// The network party pick begins (after a session's records agree).
void BeginPartyPick();
// The stand-picture number of the network settings' stand-picture index.
uint16_t StandPictureNumber(int32_t index);

// --- Skill effect handlers' load and release slots (they do nothing) -----------------------
void CallSkillRuleLoadSlots();
void CallSkillRuleReleaseSlots();

// --- Skill animation registry ----------------------------------------------------------------
void LoadSkillAnimImages();
void FreeSkillAnimImages();
void ResetSkillAnimWork();

// --- Battle rules still to come --------------------------------------------------------------
// The outcome of the last battle: 1 won, 2 lost, 0 draw.
extern uint8_t LastBattleResult;
// Set once side 1's command is ready; the command menu clears it each turn.
extern uint8_t OpponentCommandReady;
// The sealed flag of each side's battler (above 0: sealed by the player).
extern int32_t BattlerSealedFlag[2];
// Non-zero while side 1's command is still being decided.
int ChooseOpponentCommand();
// Item phases' values and the sure-escape flag that the turn plan resets.
extern int32_t ItemPhaseValues[2];
extern uint8_t SureEscapeFlag;

// --- Opponents and menus -------------------------------------------------------------------
// The opponent record of an operator battle, loaded from its file.
struct DollOperatorRecord {
    char name[32];
    char titleText[32];
    uint16_t standPicture;
    uint8_t tournament;  // a tournament battle: the party is neither copied in nor out
    uint8_t noItems;     // items are refused in the command menu
    uint8_t copyParty;   // the tournament record's dolls are copied into this record
    StoredPuppet puppets[6];
};
extern DollOperatorRecord DollOperator;

// The party menu (scene 12) for a battle switch: the chosen slot or 255.
void OpenPartyMenu(uint8_t mode, uint8_t returnScene, uint8_t cancellable, uint8_t timed);
extern uint8_t PartyMenuResult;
// The item screen (scene 17): the item used, or 0.
void OpenItemMenu(uint8_t returnScene, uint8_t mode, uint8_t third);
extern uint16_t ItemMenuUsedItem;
// The text input screen (scene 10): the text typed, at most 32 bytes.
void OpenTextInput(const char* initialText, uint8_t returnScene, uint8_t mode, const PuppetRecord* shownDoll);
extern char TextInputResult[33];

// --- The field's map ---------------------------------------------------------------------
// The current map's number, battle background (map attribute byte 10) and
// music (byte 9), and the encounter steps rolled again after a battle. The
// field sets these when it registers; until then the progress record's map
// and location 0 with music 0 stand in.
struct BattleFieldLinkRecord {
    uint16_t (*currentMap)();
    uint8_t (*battleBackground)();
    uint8_t (*mapMusic)();
    void (*rollEncounterSteps)();
};
extern BattleFieldLinkRecord BattleFieldLink;
