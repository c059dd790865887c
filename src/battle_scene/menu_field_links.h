// The battle scene's links to the scenes above it: the menu screens (the
// party menu, the item screen and the text input screen, which the battle,
// the field and the menus themselves open through the openers below and
// whose answers they read here), the field's map, and the name check that
// every screen showing a typed or received name uses. The menus and the
// field fill the links when they register; each link's fallback answers at
// once, for programs that run without them.
#pragma once

#include <cstdint>

#include "data/puppet.h"

// --- The menu screens ---------------------------------------------------------------------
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
// field fills these when it registers; programs without the field (the
// battle scene's own tests) get the progress record's map, location 0 and
// music 0.
struct BattleFieldLinkRecord {
    uint16_t (*currentMap)();
    uint8_t (*battleBackground)();
    uint8_t (*mapMusic)();
    void (*rollEncounterSteps)();
};
extern BattleFieldLinkRecord BattleFieldLink;
