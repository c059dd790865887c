// The event opcodes that run over many frames and hand control to other
// scenes: menu screens opened from a script, the five battle opcodes, doll
// and item gifts, the shop, the two save opcodes and the healing jingle.
// Their progress lives in EventRun (battle step, sub-state, save step, the
// screen-open pending flag) so the same command resumes when the field runs
// again.
#pragma once

#include <cstdint>

#include "field/event_opcodes.h"
#include "framework/scenes.h"

// The screens that live above the field. The menus fill what they have when
// they register; a screen without an opener is entered by its scene number
// alone.
struct FieldScreenLinkRecord {
    void (*openPuppetBox)(SceneId returnScene);
    void (*openNetworkMenu)(SceneId returnScene);
    void (*openReincarnation)(SceneId returnScene);
    // favourite mode: the chooser of the favourite species (8 rows), else the
    // normal encyclopedia (7 rows).
    void (*openEncyclopedia)(uint8_t favouriteMode, SceneId returnScene);
    void (*openEnding)(uint8_t parade);
    void (*openCostume)(SceneId returnScene);
    // 1 when the costume screen was left without a change.
    uint8_t (*costumeCancelled)();
    void (*openProfile)(SceneId returnScene);
    // The shop's greeting, after-deal and farewell talks for a buy list;
    // false when the list has no header.
    bool (*loadShopHeader)(uint16_t list, uint16_t talks[3]);
};
extern FieldScreenLinkRecord FieldScreenLink;

// The text shown while an event or the pause menu saves, and after.
extern const char* const kSavingText;
extern const char* const kSavedText;
extern const char* const kSaveFailedText;

// The long opcodes, in the interpreter's table.
EventOutcome OpWildBattle(const EventCommand& c, uint8_t next);
EventOutcome OpOperatorBattle(const EventCommand& c, uint8_t next);
EventOutcome OpFavouriteBattle(const EventCommand& c, uint8_t next);
EventOutcome OpTextInput(const EventCommand& c, uint8_t next);
EventOutcome OpChoosePlayerSex(const EventCommand& c, uint8_t next);
EventOutcome OpPickPartyPuppet(const EventCommand& c, uint8_t next);
EventOutcome OpGivePuppet(const EventCommand& c, uint8_t next);
EventOutcome OpGiveItem(const EventCommand& c, uint8_t next);
EventOutcome OpOpenPuppetBox(const EventCommand& c, uint8_t next);
EventOutcome OpShop(const EventCommand& c, uint8_t next);
EventOutcome OpHealPartyWithJingle(const EventCommand& c, uint8_t next);
EventOutcome OpOpenNetworkMenu(const EventCommand& c, uint8_t next);
EventOutcome OpOpenReincarnation(const EventCommand& c, uint8_t next);
EventOutcome OpSaveGame(const EventCommand& c, uint8_t next);
EventOutcome OpChooseFavourite(const EventCommand& c, uint8_t next);
EventOutcome OpShowEnding(const EventCommand& c, uint8_t next);
EventOutcome OpOpenCostume(const EventCommand& c, uint8_t next);
EventOutcome OpTournamentBattle(const EventCommand& c, uint8_t next);
EventOutcome OpSaveDuringTournament(const EventCommand& c, uint8_t next);
EventOutcome OpGiveTournamentPrize(const EventCommand& c, uint8_t next);
EventOutcome OpSpecialWildBattle(const EventCommand& c, uint8_t next);
EventOutcome OpShowEndingParade(const EventCommand& c, uint8_t next);

// The save thread's answer of the last save an event or the pause menu
// waited for: 0 saved, -1 failed (the previous save file is kept).
extern int32_t LastSaveResult;
// The text after a save: kSavedText, or kSaveFailedText when it failed.
const char* SaveResultText();
// Main thread: the field state and the progress into the save image, then the
// save thread; nothing when a save still runs.
void BeginSave();
// Once the thread has ended: waits for it and keeps its answer. The sound is
// SoundSaved for a save on disk and SoundRefusal for a failed one.
void FinishSave();

// The message sequence of a save, shared by the save opcodes and the pause
// menu: "Saving." types out and stays at least kSavingTextFrames frames and
// until the save thread has ended; then the result stays kSaveResultFrames
// frames once typed out. `frames` counts the frames a text has been shown in
// full; the caller sets it to 0 with the save's start.
constexpr int32_t kSavingTextFrames = 33;
constexpr int32_t kSaveResultFrames = 31;
// One frame of "Saving.": true on the frame the save is finished
// (FinishSave), when `frames` is back at 0 and the window reset for the
// result.
bool ShowSavingText(int32_t& frames);
// One frame of the save's result: true once it has stayed its frames (the
// window is left as it is).
bool ShowSaveResultText(int32_t& frames);
