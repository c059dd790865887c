// Stand-ins for what the battle scene uses of parts that come later: the
// frame drawing and effect animations, the statistics upload and party pick,
// the opponent records and menus, and the field's map record. Each has the name its real version will have and does the least
// the scene needs; each goes when its real version lands.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/doll_operator.h"
#include "data/puppet.h"
#include "data/skill_doll.h"

// --- Skill effect handlers' load and release slots (they do nothing) -----------------------
void CallSkillRuleLoadSlots();
void CallSkillRuleReleaseSlots();

// The current skill effect's draw-back and draw-front slots.
void DrawSkillRuleBack();
void DrawSkillRuleFront();

// --- Battle rules still to come --------------------------------------------------------------
// The outcome of the last battle: 1 won, 2 lost, 0 draw.
extern uint8_t LastBattleResult;
// The sealed flag of each side's battler (above 0: sealed by the player).
extern int32_t BattlerSealedFlag[2];
// Item phases' values and the sure-escape flag that the turn plan resets.
extern int32_t ItemPhaseValues[2];
extern uint8_t SureEscapeFlag;

// --- Opponents and menus -------------------------------------------------------------------
// The opponent record of an operator battle (DollOperator) is data/doll_operator.h.

// The party menu (scene 12). The menus own it and fill PartyMenuOpener when
// they register; the openers below them (the battle, the field) reach it
// through OpenPartyMenu. The menu works on the six slots PartyMenuSlots
// points at and leaves its answer in PartyMenuResult (a party index, 255 for
// none) and PartyMenuCancelled (1 when it closed without a choice).
extern void (*PartyMenuOpener)(uint8_t mode, uint8_t returnScene, uint8_t cancellable, uint8_t timed);
extern PuppetSlot* PartyMenuSlots[6];
extern uint8_t PartyMenuResult;
extern uint8_t PartyMenuCancelled;
// Resets the menu for `mode` (0-7) and points PartyMenuSlots at the party
// that mode works on: battle side 0's six slots in the battle modes 4 and 5,
// else the progress record's party. A caller may point them elsewhere before
// it writes scene 12. Without a party menu the answer is 255 at once.
void OpenPartyMenu(uint8_t mode, uint8_t returnScene, uint8_t cancellable, uint8_t timed);
// Set when a menu opened from the field is left with the close-all buttons
// (the menus set it); the pause menu then closes too.
extern uint8_t CloseAllMenusFlag;
// The item screen (scene 17). The menus fill ItemMenuOpener when they
// register; OpenItemMenu reaches it (without it the used item is 0 at once).
// `shopList` is the buy list of the shop mode 4. ItemMenuUsedItem is the item
// last chosen with Use, 0 for none; the battle reads it when the screen has
// returned.
extern void (*ItemMenuOpener)(uint8_t returnScene, uint8_t mode, int32_t shopList);
void OpenItemMenu(uint8_t returnScene, uint8_t mode, int32_t shopList);
extern uint16_t ItemMenuUsedItem;
// The text input screen (scene 10). The menus own it and fill
// TextInputOpener when they register. Modes: 0 the player's name, 1 a doll's
// nickname (shownDoll is the doll being named), 2 a box name. The result
// starts as the initial text and becomes the entry once one is accepted, so
// a screen that cannot open leaves the initial text. Without the screen the
// result is the initial text at once.
extern void (*TextInputOpener)(const char* initialText, uint8_t returnScene, uint8_t mode,
                               const PuppetRecord* shownDoll);
void OpenTextInput(const char* initialText, uint8_t returnScene, uint8_t mode, const PuppetRecord* shownDoll);
extern char TextInputResult[33];
// An acceptable name (code page 932): 1 to 10 characters, no character that
// begins with '%' or a backslash, and no half-width or full-width space
// first. Names typed, read from files and imports, or sent by a peer pass
// it before they are shown.
bool IsValidName(const char* text);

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
