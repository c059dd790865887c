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
#include "framework/scenes.h"

// --- The menu screens ---------------------------------------------------------------------
// The party menu (scene 12), opened for one of these purposes.
enum PartyMenuMode : uint8_t {
    PartyModeField = 0,      // pause menu
    PartyModeEventPick = 1,  // an event picks a doll
    PartyModeUseItem = 2,    // item screen: use
    PartyModeGiveItem = 3,   // item screen: give
    PartyModeBattle = 4,     // battle: switch or send in
    PartyModeBattleItem = 5, // item screen in battle: use on a battle doll
    PartyModeSkillCard = 6,  // item screen: teach a skill card
    PartyModeReincarnation = 7,
};
// The party menu (scene 12). The menus own it and fill PartyMenuOpener when
// they register; the openers below them (the battle, the field) reach it
// through OpenPartyMenu. The menu works on the six slots PartyMenuSlots
// points at and leaves its answer in PartyMenuResult (a party index, 255 for
// none) and PartyMenuCancelled (1 when it closed without a choice).
extern void (*PartyMenuOpener)(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed);
extern PuppetSlot* PartyMenuSlots[6];
extern uint8_t PartyMenuResult;
extern uint8_t PartyMenuCancelled;
// Resets the menu for `mode` and points PartyMenuSlots at the party that
// mode works on: battle side 0's six slots in PartyModeBattle and
// PartyModeBattleItem, else the progress record's party. A caller may point
// them elsewhere before it writes scene 12. Without a party menu the answer is 255 at once.
void OpenPartyMenu(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed);
// The item screen (scene 17), in one of these modes.
enum ItemMenuMode : uint8_t {
    ItemModeBag = 0,          // pause menu
    ItemModeHold = 1,         // party menu and puppet box: an item to hold
    ItemModeBattle = 2,       // battle command menu
    ItemModeSell = 3,         // shop: sell
    ItemModeBuy = 4,          // shop: buy from a list
    ItemModeSeal = 5,         // reincarnation: a seal
    ItemModeInheritance = 6,  // reincarnation: an inheritance item
};
// The item screen (scene 17). The menus fill ItemMenuOpener when they
// register; OpenItemMenu reaches it (without it the used item is 0 at once).
// `shopList` is the buy list of ItemModeBuy. ItemMenuUsedItem is the item
// last chosen with Use, 0 for none; the battle reads it when the screen has
// returned.
extern void (*ItemMenuOpener)(SceneId returnScene, ItemMenuMode mode, int32_t shopList);
void OpenItemMenu(SceneId returnScene, ItemMenuMode mode, int32_t shopList);
extern uint16_t ItemMenuUsedItem;
// The text input screen (scene 10): what is typed.
enum TextInputMode : uint8_t { TextInputPlayerName = 0, TextInputNickname = 1, TextInputBoxName = 2 };
// The text input screen (scene 10). The menus own it and fill
// TextInputOpener when they register. In TextInputNickname shownDoll is the
// doll being named. The result starts as the initial text and becomes the
// entry once one is accepted, so a screen that cannot open leaves the initial
// text. Without the screen the result is the initial text at once.
extern void (*TextInputOpener)(const char* initialText, SceneId returnScene, TextInputMode mode,
                               const PuppetRecord* shownDoll);
void OpenTextInput(const char* initialText, SceneId returnScene, TextInputMode mode, const PuppetRecord* shownDoll);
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
