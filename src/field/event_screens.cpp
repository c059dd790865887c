/*
 * Runs the event commands that take many frames or leave the field for another scene: battles,
 * gifts, shops, healing, saving and full screens. A handler is called again on each frame while it
 * returns EventWait, so it keeps its place in EventRun and starts its steps afresh when the frame
 * counter is 0. Full screens share one pattern: fade to black, set up and switch the scene, then
 * fade back in once the field runs again. Gifts and shops share subState, so a handler that
 * skipped its reset would resume at another command's step. EventDollRecord and TalkTextParameter
 * carry results from one command to a later one.
 */
#include "field/event_screens.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "field/builtin_events.h"
#include "field/event_layers.h"
#include "field/map_files.h"
#include "field/party_script.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/typewriter.h"
#include "platform/random.h"
#include "platform/system.h"

static uint8_t WildBattleMusic(uint8_t location);

// Hooks that open the other screens. They are tested before use; with a hook unset, StepScreen
// still switches the scene, just without that set-up.
FieldScreenLinkRecord FieldScreenLink;
// 0 means the save succeeded. FinishSave writes it and SaveResultText picks the message from it.
int32_t LastSaveResult = 0;

const char* const kSavingText = "Saving. \\nPlease do not exit the game.";
const char* const kSavedText = "Saving completed!";
const char* const kSaveFailedText = "The game could not be saved.\\nThe previous save is kept.";

namespace {

EventRunStateRecord& R() { return EventRun; }
// Relies on the interpreter zeroing the counter when it goes on or jumps, and raising it at the
// end of a frame. The Skip outcome keeps the counter, so the command after it can start with a
// value other than 0.
bool FirstFrame() { return EventRun.framesInCommand == 0; }

uint32_t BattleSeed() { return uint32_t(GetMicrosecondCount()); }

// The jingles of the gifts and of the healing.
constexpr uint8_t kItemJingle = 8;
// The same number is requested as music and later polled with GetBgmPlayState, which is how a gift
// knows that its jingle is over.
constexpr uint8_t kKeyItemJingle = 9;
constexpr uint8_t kDollJingle = 6;
constexpr uint8_t kHealJingle = 10;

// --- Screens -----------------------------------------------------------------

enum class Screen { Waiting, Back };

// The fade to black, the screen's set-up and scene, and the fade back in
// when the field runs again. The caller sets the pending flag to begin.
template <typename SetUp>
Screen StepScreen(SceneId scene, SetUp setUp) {
    // screenPending tells the two halves apart. While it is set, the overlay climbs to 255; once
    // it is clear, the same calls bring the overlay down to 0 and finally report Back.
    EventRunStateRecord& r = R();
    // Set on both ways, so an overlay left white by another command does not turn this fade white.
    r.overlay.colourKind = 0;
    if (r.screenPending) {
        if (StepFadeOverlay(0, 24, 255)) return Screen::Waiting;
        // Runs once, under full black and before the scene changes. Clearing the flag afterwards
        // makes the next call, made when the field is running again, start the fade back in.
        setUp();
        CurrentScene = scene;
        r.screenPending = 0;
        return Screen::Waiting;
    }
    if (StepFadeOverlay(0, 24, 0)) return Screen::Waiting;
    return Screen::Back;
}

template <typename SetUp>
EventOutcome SimpleScreen(SceneId scene, SetUp setUp) {
    // Set on the first frame only; setting it again later would reopen the screen instead of
    // fading back in.
    if (FirstFrame()) R().screenPending = 1;
    return StepScreen(scene, setUp) == Screen::Back ? EventGoOn() : EventWait();
}

// --- Battles -----------------------------------------------------------------

EventOutcome BranchOnBattle(bool won, uint16_t wonBranch, uint16_t lostBranch) {
    if (won) return EventBranch(wonBranch);
    // The value 33 has a different meaning after a loss: it does not go on to the next command but
    // writes the defeat program over the page, hence the Replace outcome. Any other value is a
    // plain jump, and 32 or above ends the page.
    if (lostBranch == kEventNext) {
        StartDefeatProgram();
        return EventReplace();
    }
    return EventJump(lostBranch);
}

// The frames before the battle scene: 90 frames of the transition.
bool CountToBattle(SceneId scene) {
    // The caller sets battleFrames to 0 first. Calls 1 to 90 return false and the 91st switches
    // the scene.
    EventRunStateRecord& r = R();
    r.battleFrames += 1;
    if (r.battleFrames <= 90) return false;
    r.battleFrames = 30;
    // Moved on together with the scene change, so the handler resumes at the fade back in when the
    // field runs again.
    r.battleStep = BattleStepReturn;
    CurrentScene = scene;
    return true;
}

// Opcodes 12, 14 and 69.
EventOutcome WildBattle(const EventCommand& c, BattleType type, uint8_t noEscape, bool favourite) {
    // The first frame falls through from Prepare to Countdown, so the battle is set up once and
    // the transition starts counting at once. Later frames enter at the step stored in battleStep.
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.battleStep = BattleStepPrepare;
    const uint16_t species = favourite ? Progress.favouriteSpecies : c.a1;
    switch (r.battleStep) {
    case BattleStepPrepare:
        r.battleStep = BattleStepStart;
        r.battleKind = type;
        r.battleFrames = 0;
        r.battleTransition = 1;
        RequestMusic(WildBattleMusic(MapAttributes.location), 1);
        // The favourite battle takes its species from Progress and ignores the command's
        // arguments. The others pass a5 and a4 cut to their low bytes.
        if (favourite) WildEncounter = {species, 0, 5};
        else SetWildBattleParams(uint8_t(c.a5), uint8_t(c.a4), c.a1);
        [[fallthrough]];
    case BattleStepStart:
        StartBattle(FieldScene, type, species, BattleSeed(), noEscape);
        // Stored right after StartBattle, so the frames of the countdown do not start the battle
        // again.
        r.battleStep = BattleStepCountdown;
        [[fallthrough]];
    case BattleStepCountdown:
        CountToBattle(BattleScene);
        return EventWait();
    case BattleStepReturn:
        if (StepBattleReturn()) return EventWait();
        r.battleStep = BattleStepResult;
        [[fallthrough]];
    case BattleStepResult:
        r.battleStep = BattleStepDone;
        // The favourite battle has no branches: the page goes on whether it was won or lost.
        if (favourite) return EventGoOn();
        // Only result 1 counts as won; any other value takes the lost side, which with a3 at 33
        // means the defeat program.
        return BranchOnBattle(GetBattleState().lastBattleResult == 1, c.a2, c.a3);
    default: return EventWait();
    }
}

// Opcodes 13 and 56.
EventOutcome OperatorBattle(uint16_t id, uint8_t forTournament, bool meetingMusic, uint16_t wonBranch,
                            uint16_t lostBranch) {
    // Unlike a wild battle, this one puts a talk on both sides of the fight, and battleStep
    // carries it through them. The id has to stay the same over the whole command, since it is
    // used again for the final branch.
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.battleStep = BattleStepPrepare;
    switch (r.battleStep) {
    case BattleStepPrepare:
        LoadDollOperator(id, forTournament);
        // An operator who is already beaten is not fought again: the command skips to the talk
        // after the battle and then takes the won branch.
        if (IsOperatorDefeated(id)) {
            r.battleStep = BattleStepResult;
            return EventWait();
        }
        r.battleStep = BattleStepOpenTalk;
        if (meetingMusic && DollOperator.meetingMusic != 0) RequestMusic(DollOperator.meetingMusic, 1);
        [[fallthrough]];
    case BattleStepOpenTalk:
        OpenEventTalk(DollOperator.talkBefore, TalkPlain);
        r.battleStep = BattleStepStart;
        return EventWait();  // the talk runs from the next frame
    case BattleStepStart:
        // The battle is set up only once the talk has closed; until then this step repeats.
        if (RunTalk(0, 0) == TalkRunning) return EventWait();
        r.battleStep = BattleStepCountdown;
        r.battleKind = BattleOperator;
        r.battleFrames = 0;
        r.battleTransition = 1;
        StartBattle(FieldScene, BattleOperator, id, BattleSeed(), 0);
        // A tournament battle requests no music here. Otherwise a battleMusic of 0 means the
        // default.
        if (!DollOperator.tournament) RequestMusic(DollOperator.battleMusic != 0 ? DollOperator.battleMusic : kDefaultBattleMusic, 1);
        return EventWait();
    case BattleStepCountdown:
        if (DollOperator.tournament) {
            // True on one frame only, so the record is built once. CountToBattle has just set
            // BattleScene, and the assignment below replaces it, which puts the pick screen first.
            if (CountToBattle(BattleScene)) {
                BuildTournamentRecord(id);
                CurrentScene = TournamentPickScene;
            }
        } else {
            CountToBattle(BattleScene);
        }
        return EventWait();
    case BattleStepReturn:
        if (StepBattleReturn()) return EventWait();
        r.battleStep = BattleStepResult;
        [[fallthrough]];
    case BattleStepResult:
        OpenEventTalk(GetOperatorAfterBattleTalk(), TalkPlain);
        r.battleStep = BattleStepAfterTalk;
        return EventWait();
    case BattleStepAfterTalk:
        if (RunTalk(0, 0) == TalkRunning) return EventWait();
        r.battleStep = BattleStepDone;
        // Asks for the defeated bit instead of the last battle's result, because this step is also
        // reached when no battle took place.
        return BranchOnBattle(IsOperatorDefeated(id) != 0, wonBranch, lostBranch);
    default: return EventWait();
    }
}

// --- Item gifts ----------------------------------------------------------------

// The steps of an item gift (EventRun.subState).
enum ItemGiftStep : uint8_t {
    ItemGiftStart = 0,
    ItemGiftAnnounce = 1,  // the jingle and the talk naming the item
    ItemGiftBagFull = 2,   // the talk saying the bag is full; the page ends
};

EventOutcome ItemGift(uint16_t item, uint16_t count, uint16_t failBranch, uint16_t silent) {
    // The caller must set subState to ItemGiftStart on its first frame; nothing in here does it.
    EventRunStateRecord& r = R();
    switch (r.subState) {
    case ItemGiftStart: {
        const uint8_t category = GetItemCategory(item);
        // An item without a pocket gives nothing and shows no talk; the page simply goes on.
        if (category == kNoPocket) return EventGoOn();
        // Kept in EventRun because the later frames that wait for the jingle no longer work out
        // the category.
        r.giftJingle = category == kPocketKey ? kKeyItemJingle : kItemJingle;
        const char* name = TableStringAt(GetItemTable().names, item);
        // A single item shows its name alone, while 20 of them show the name followed by x20. Text
        // beyond 31 characters is cut.
        if (count == 1) std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", name);
        else std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s x%d", name, count);
        // A result of 0 means the items are in the bag. The silent flag leaves out the talk and
        // the jingle, not the item.
        if (AddItem(count, item) == 0) {
            if (silent != 0) return EventGoOn();
            OpenEventTalk(20, TalkPlain);
            RequestMusic(r.giftJingle, 0);
            r.subState = ItemGiftAnnounce;
            return EventWait();
        }
        // 34 is a special value of this branch: it shows the bag-full talk and then ends the page.
        // Other values go through EventBranch without a talk, so 33 just goes on.
        if (failBranch == 34) {
            OpenEventTalk(21, TalkPlain);
            r.subState = ItemGiftBagFull;
            return EventWait();
        }
        return EventBranch(failBranch);
    }
    case ItemGiftAnnounce:
        // While the jingle plays, the talk is run with its result ignored, so the command cannot
        // finish before the music does.
        if (GetBgmPlayState(r.giftJingle) != 0) {
            RunTalk(1, 1);
            return EventWait();
        }
        return RunTalk(0, 0) == TalkDone ? EventGoOn() : EventWait();
    case ItemGiftBagFull: return RunTalk(0, 0) == TalkDone ? EventEndPage() : EventWait();
    default: return EventGoOn();
    }
}

// --- Saving --------------------------------------------------------------------

EventOutcome SaveOpcode(bool tournament) {
    // The message steps return EventWait until their text has been shown long enough, so the page
    // stays on this command for the whole save.
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.saveStep = SaveStepBegin;
    switch (r.saveStep) {
    case SaveStepBegin:
        if (tournament) {
            // The save holds a reset tournament; the running game keeps its
            // own, also its picked entrant and the random stream the pick
            // draws from.
            std::memcpy(r.defeatedBackup, Progress.operatorDefeatedBits, sizeof r.defeatedBackup);
            // The copies must be taken before ResetTournament, and the reset must come before
            // BeginSave so that the save is prepared from the reset state.
            r.roundBackup = GetTournamentRound();
            const RandomState random = SharedRandom();
            std::vector<uint8_t> pick;
            if (TournamentLink.pickState)
                pick.assign(TournamentLink.pickState, TournamentLink.pickState + TournamentLink.pickStateSize);
            ResetTournament();
            BeginSave();
            // The random stream and the pick are put back as soon as the save has begun. The
            // defeated bits and the round follow only after the result message.
            SharedRandom() = random;
            if (TournamentLink.pickState) std::memcpy(TournamentLink.pickState, pick.data(), pick.size());
        } else {
            BeginSave();
        }
        ResetMessageWindow(Settings.messageSpeed);
        r.saveStep = SaveStepSaving;
        r.saveFrames = 0;
        [[fallthrough]];
    case SaveStepSaving:
        // ShowSavingText zeroes saveFrames when it finishes, so the result message starts its own
        // count at 0.
        if (ShowSavingText(r.saveFrames)) r.saveStep = SaveStepResult;
        return EventWait();
    case SaveStepResult:
        if (ShowSaveResultText(r.saveFrames)) {
            r.saveFrames = 0;
            r.saveStep = SaveStepDone;
            ResetMessageWindow(Settings.messageSpeed);
            // Until this point the running game holds the reset bits and round, so a new way out
            // of the earlier steps would have to restore them too.
            if (tournament) {
                std::memcpy(Progress.operatorDefeatedBits, r.defeatedBackup, sizeof r.defeatedBackup);
                SetTournamentRound(r.roundBackup);
            }
            return EventGoOn();
        }
        return EventWait();
    default: return EventGoOn();
    }
}

}  // namespace

// The wild-battle music of a map location.
static uint8_t WildBattleMusic(uint8_t location) {
    // Locations that are not listed use 80.
    switch (location) {
    case 3: case 15: case 25: case 41: case 51: case 52: case 53: return 92;
    case 4: case 9: case 13: case 19: case 26: case 27: case 28: case 29: return 93;
    case 5: case 20: case 21: case 22: case 23: case 24: case 36: return 94;
    case 17: case 46: case 58: return 98;
    case 44: case 45: case 57: case 59: case 60: return 71;
    default: return 80;
    }
}

const char* SaveResultText() { return LastSaveResult == 0 ? kSavedText : kSaveFailedText; }

void BeginSave() {
    // With a save still running, no second one is started; the caller then waits for the one under
    // way.
    if (IsSaveThreadRunning()) return;
    PrepareSaveData();
    StartSaveThread();
}

void FinishSave() {
    LastSaveResult = WaitSaveThread();
    PlaySoundEffect(LastSaveResult == 0 ? SoundSaved : SoundRefusal);
}

bool ShowSavingText(int32_t& frames) {
    // Frames count only from the moment the whole text has been typed, so a slow message speed
    // does not shorten the time it can be read.
    if (RunMessageTypewriter(kSavingText, 0, 0) != TypewriterAtEnd) return false;
    frames += 1;
    // Both conditions must hold: the thread has ended and the text has stood for
    // kSavingTextFrames. A quick save therefore still shows its message, and a slow one keeps it
    // up longer.
    if (IsSaveThreadRunning() || frames < kSavingTextFrames) return false;
    FinishSave();
    frames = 0;
    ResetMessageWindow(Settings.messageSpeed);
    return true;
}

bool ShowSaveResultText(int32_t& frames) {
    if (RunMessageTypewriter(SaveResultText(), 0, 0) != TypewriterAtEnd) return false;
    frames += 1;
    // Does not reset the counter, unlike ShowSavingText; SaveOpcode does that when this returns
    // true.
    return frames >= kSaveResultFrames;
}

EventOutcome OpWildBattle(const EventCommand& c, uint8_t) { return WildBattle(c, BattleWild, 0, false); }
EventOutcome OpSpecialWildBattle(const EventCommand& c, uint8_t) { return WildBattle(c, BattleWild, 1, false); }
EventOutcome OpFavouriteBattle(const EventCommand& c, uint8_t) { return WildBattle(c, BattleSpecialWild, 0, true); }
EventOutcome OpOperatorBattle(const EventCommand& c, uint8_t) { return OperatorBattle(c.a1, 0, true, c.a2, c.a3); }
EventOutcome OpTournamentBattle(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().battleStep = BattleStepPrepare;
    // Read again on each frame, so the picked operator must not change before the final branch.
    // Without the hook the id is 0.
    const uint16_t id = TournamentLink.pickedOperatorId ? TournamentLink.pickedOperatorId() : 0;
    return OperatorBattle(id, 1, false, c.a1, c.a2);
}

namespace {

// The text just entered, as the parameter the talks show where they have "\t";
// an entry is shorter than the parameter's buffer.
void TakeEnteredText() {
    // The zero fill matters beyond the terminator: the doll gift copies the full size of a
    // nickname out of this buffer.
    std::memset(TalkTextParameter, 0, sizeof TalkTextParameter);
    std::memcpy(TalkTextParameter, TextInputResult, strnlen(TextInputResult, sizeof TalkTextParameter - 1));
}

}  // namespace

// In nickname mode the new name goes to the party slot in PartyMenuResult, so a command that picks
// a party doll has to come first. In other modes this handler leaves TalkTextParameter unchanged.
EventOutcome OpTextInput(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().screenPending = 1;
    const Screen s = StepScreen(TextInputScene, [&] {
        if (c.a1 == TextInputNickname) OpenTextInput(EventDollRecord.nickname, FieldScene, TextInputNickname, &EventDollRecord);
        else OpenTextInput("", FieldScene, TextInputMode(c.a1), nullptr);
    });
    if (s == Screen::Waiting) return EventWait();
    if (c.a1 == TextInputNickname) {
        TakeEnteredText();
        SetPartyNickname(TalkTextParameter, PartyMenuResult);
    }
    return EventGoOn();
}

EventOutcome OpChoosePlayerSex(const EventCommand&, uint8_t) {
    if (FirstFrame()) InitSexChooser();
    return RunSexChooser() ? EventWait() : EventGoOn();
}

EventOutcome OpPickPartyPuppet(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().screenPending = 1;
    const Screen s = StepScreen(PartyMenuScene, [] {
        OpenPartyMenu(PartyModeEventPick, FieldScene, 1, 0);
        // Filled during the set-up, before the party scene runs for the first time.
        for (int i = 0; i < 6; ++i) PartyMenuSlots[i] = GetPartySlot(uint32_t(i));
    });
    if (s == Screen::Waiting) return EventWait();
    R().framesInCommand = 0;
    // 255 means nothing was picked, and testing it first keeps it from being decoded as a slot. A
    // slot that fails to decode also leaves a fresh record, but the page goes on instead of
    // jumping.
    if (PartyMenuResult == 255 || DecodePartyPuppet(PartyMenuResult, &EventDollRecord) == nullptr) {
        InitPuppetRecord(EventDollRecord);
        // A plain jump without the 33 rule: 33 here ends the page.
        if (PartyMenuResult == 255) return EventJump(c.a1);
    }
    return EventGoOn();
}

// The steps of a doll gift (EventRun.subState).
enum DollGiftStep : uint8_t {
    DollGiftStart = 0,
    DollGiftAsk = 1,         // the jingle and the question whether to give a nickname
    DollGiftNaming = 2,      // the text input screen
    DollGiftStore = 10,      // into the party or a box
    DollGiftSentToBox = 11,  // the talk saying the doll went to a box
    DollGiftDone = 15,
    DollGiftRefused = 100,   // no room or no such doll: the branch
};

// Asks for a nickname before storing the doll, so that the name is already in EventDollRecord when
// it is copied to the party or a box.
EventOutcome OpGivePuppet(const EventCommand& c, uint8_t) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.subState = DollGiftStart;
    switch (r.subState) {
    case DollGiftStart:
        // A free box slot is required even when the party has room. Species numbers from 512 up
        // are refused as well.
        if (FindFreeBoxSlot() == -1 || c.a1 >= 512) {
            r.subState = DollGiftRefused;
            return EventWait();
        }
        // Species 0 stands for the partner gift: the doll is copied from a prepared record, and a2
        // to a4 are not used.
        if (c.a1 == 0) {
            EventDollRecord = PartnerGiftRecord;
            EventDollRecord.heldItem = kTrainedBoostItem;
            EventDollRecord.partnerMark = 1;
        } else {
            MakePuppet(uint8_t(c.a2), &EventDollRecord, c.a1, uint8_t(c.a3));
            // With a4 at 1 the current map is stamped into the doll; any other value stamps 0.
            StampPuppetOwner(0, &EventDollRecord, c.a4 == 1 ? CurrentMap : 0);
        }
        std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s",
                      GetDollSpecies(EventDollRecord.species).name);
        SetCaughtBit(EventDollRecord.species);
        OpenEventTalk(10, TalkYesNo);
        RequestMusic(kDollJingle, 0);
        r.subState = DollGiftAsk;
        return EventWait();
    case DollGiftAsk: {
        if (GetBgmPlayState(kDollJingle) != 0) {
            RunTalk(1, 1);
            return EventWait();
        }
        const TalkResult answer = RunTalk(0, 0);
        // Here TalkDone is the yes answer and leads to the text input. While the talk is still
        // running neither test matches and the step repeats.
        if (answer == TalkDone) {
            r.subState = DollGiftNaming;
            r.screenPending = 1;
        } else if (answer == TalkAnsweredNo) {
            r.subState = DollGiftStore;
        }
        return EventWait();
    }
    case DollGiftNaming:
        if (StepScreen(TextInputScene, [] { OpenTextInput(EventDollRecord.nickname, FieldScene, TextInputNickname, &EventDollRecord); }) ==
            Screen::Back) {
            TakeEnteredText();
            // Copies the whole nickname array, so that array must not be larger than the 32-byte
            // parameter.
            std::memcpy(EventDollRecord.nickname, TalkTextParameter, sizeof EventDollRecord.nickname);
            r.subState = DollGiftStore;
        }
        return EventWait();
    case DollGiftStore: {
        const int where = AddPuppetToPartyOrBox(&EventDollRecord);
        // 0 to 5 ends the gift without another talk. 7 means a box and names the doll in talk 11.
        // Any other value is treated as refused.
        if (where >= 0 && where <= 5) {
            r.subState = DollGiftDone;
        } else if (where == 7) {
            std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", EventDollRecord.nickname);
            OpenEventTalk(11, TalkPlain);
            r.subState = DollGiftSentToBox;
        } else {
            r.subState = DollGiftRefused;
        }
        return EventWait();
    }
    case DollGiftSentToBox: {
        const TalkResult answer = RunTalk(0, 0);
        if (answer == TalkDone || answer == TalkAnsweredNo) r.subState = DollGiftDone;
        return EventWait();
    }
    case DollGiftDone: return EventGoOn();
    case DollGiftRefused: return EventBranch(c.a5);
    default: return EventWait();
    }
}

EventOutcome OpGiveItem(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().subState = ItemGiftStart;
    return ItemGift(c.a1, c.a2, c.a3, c.a4);
}

EventOutcome OpGiveTournamentPrize(const EventCommand& c, uint8_t) {
    // By tens of rounds won (five tens and more: the last prize).
    static const uint16_t kItem[6] = {0, kReincarnationItem, kLevelUpItem, kDoubleGrowthItem, kSureSealingItem,
                                      kTrainedDoubleItem};
    static const uint16_t kCount[6] = {0, 20, 5, 1, 3, 1};
    // Round 23 gives tier 2, five of kLevelUpItem; round 120 gives 12, held at tier 5. A negative
    // round is held at tier 0.
    const int32_t round = GetTournamentRound();
    const int tier = round / 10 > 5 ? 5 : round / 10 < 0 ? 0 : round / 10;
    if (FirstFrame()) {
        R().subState = ItemGiftStart;
        // Set on the first frame, before the item is added, so it stays set even when the bag
        // turns out to be full.
        if (tier == 5) SetStoryFlag(kTournamentFiftyRoundsFlag, true);
    }
    return ItemGift(kItem[tier], kCount[tier], c.a3, c.a4);
}

EventOutcome OpOpenPuppetBox(const EventCommand&, uint8_t) {
    return SimpleScreen(PuppetBoxScene, [] {
        if (FieldScreenLink.openPuppetBox) FieldScreenLink.openPuppetBox(FieldScene);
    });
}

EventOutcome OpOpenNetworkMenu(const EventCommand&, uint8_t) {
    return SimpleScreen(NetworkScene, [] {
        if (FieldScreenLink.openNetworkMenu) FieldScreenLink.openNetworkMenu(FieldScene);
    });
}

EventOutcome OpOpenReincarnation(const EventCommand&, uint8_t) {
    return SimpleScreen(ReincarnationScene, [] {
        if (FieldScreenLink.openReincarnation) FieldScreenLink.openReincarnation(FieldScene);
    });
}

EventOutcome OpChooseFavourite(const EventCommand& c, uint8_t) {
    const EventOutcome o = SimpleScreen(EncyclopediaScene, [] {
        if (FieldScreenLink.openEncyclopedia) FieldScreenLink.openEncyclopedia(1, FieldScene);
    });
    if (o.step != EventStep::GoOn) return o;
    // Tested only after the screen has closed and faded back; a species of 0 means that no
    // favourite is chosen.
    return Progress.favouriteSpecies == 0 ? EventBranch(c.a1) : EventGoOn();
}

EventOutcome OpShowEnding(const EventCommand&, uint8_t) {
    return SimpleScreen(EndingScene, [] {
        if (FieldScreenLink.openEnding) FieldScreenLink.openEnding(0);
    });
}

EventOutcome OpShowEndingParade(const EventCommand&, uint8_t) {
    return SimpleScreen(EndingScene, [] {
        if (FieldScreenLink.openEnding) FieldScreenLink.openEnding(1);
    });
}

EventOutcome OpOpenCostume(const EventCommand& c, uint8_t) {
    const EventOutcome o = SimpleScreen(CostumeScene, [] {
        if (FieldScreenLink.openCostume) FieldScreenLink.openCostume(FieldScene);
    });
    if (o.step != EventStep::GoOn) return o;
    const bool cancelled = FieldScreenLink.costumeCancelled && FieldScreenLink.costumeCancelled();
    // The branch is taken only on a cancel, and 33 then goes on as if a costume had been chosen.
    return cancelled && c.a1 != kEventNext ? EventJump(c.a1) : EventGoOn();
}

// The steps of a shop (EventRun.subState).
enum ShopStep : uint8_t {
    ShopGreet = 0,
    ShopChoose = 1,       // the greeting's choice: buy, sell or leave
    ShopBuy = 2,          // the item screen's buy list
    ShopSell = 3,         // the item screen selling from the bag
    ShopAfterDeal = 5,
    ShopChooseAgain = 6,  // the after-deal talk's choice
    ShopFarewell = 10,
    ShopFarewellTalk = 11,
    ShopDone = 12,
};

EventOutcome OpShop(const EventCommand& c, uint8_t) {
    EventRunStateRecord& r = R();
    // The talk numbers live in EventRun because the header is loaded on the first frame but the
    // later talks open many frames afterwards.
    uint16_t (&talks)[3] = r.shopTalks;
    if (FirstFrame()) r.subState = ShopGreet;
    switch (r.subState) {
    case ShopGreet:
        // Zeroed first so that talks the hook does not fill in count as none instead of keeping
        // those of an earlier shop.
        talks[0] = talks[1] = talks[2] = 0;
        if (FieldScreenLink.loadShopHeader) FieldScreenLink.loadShopHeader(c.a1, talks);
        OpenEventTalk(talks[0], TalkShop);
        r.subState = ShopChoose;
        return EventWait();  // the question runs from the next frame
    case ShopChoose:
    case ShopChooseAgain: {
        const TalkResult answer = RunTalk(0, 0);
        // Buying and selling set screenPending so that StepScreen starts with the fade to black.
        // TalkDone means leaving; a talk still running changes nothing.
        if (answer == TalkChoseBuy) r.subState = ShopBuy, r.screenPending = 1;
        else if (answer == TalkChoseSell) r.subState = ShopSell, r.screenPending = 1;
        else if (answer == TalkDone) r.subState = ShopFarewell;
        return EventWait();
    }
    case ShopBuy:
    case ShopSell: {
        const bool buy = r.subState == ShopBuy;
        const auto setUp = [&] { OpenItemMenu(FieldScene, buy ? ItemModeBuy : ItemModeSell, buy ? int32_t(c.a1) : 0); };
        // Remembered before StepScreen can clear the flag. Set before and clear after means the
        // screen opened in this frame, and the second call then takes the fade-in half, so the
        // set-up does not run twice.
        const bool opening = r.screenPending != 0;
        Screen s = StepScreen(ItemScene, setUp);
        // The shop's fade back in takes its first step in the frame the item
        // screen opens.
        if (opening && r.screenPending == 0) s = StepScreen(ItemScene, setUp);
        if (s == Screen::Back) r.subState = ShopAfterDeal;
        return EventWait();
    }
    case ShopAfterDeal:
        OpenEventTalk(talks[1], TalkShop);
        // The choice after a deal leads back to buying or selling, so the shop loops until the
        // player leaves.
        r.subState = ShopChooseAgain;
        return EventWait();
    case ShopFarewell:
        OpenEventTalk(talks[2], TalkPlain);
        r.subState = ShopFarewellTalk;
        [[fallthrough]];
    case ShopFarewellTalk:
        if (RunTalk(0, 0) == TalkRunning) return EventWait();
        r.subState = ShopDone;
        return EventWait();
    default: return EventGoOn();
    }
}

EventOutcome OpHealPartyWithJingle(const EventCommand&, uint8_t) {
    EventRunStateRecord& r = R();
    // The party is healed at once, before the screen is dark; the steps below only time the fades
    // around the jingle.
    if (FirstFrame()) {
        RequestMusic(kHealJingle, 0);
        CompactParty();
        HealParty();
        r.healStep = HealStepFadeOut;
    }
    switch (r.healStep) {
    case HealStepFadeOut:
        if (StepFadeOverlay(0, 24, 255)) return EventWait();
        r.healStep = HealStepJingle;
        return EventWait();
    case HealStepJingle:
        // The screen stays black until the jingle has ended, and only then does the fade back in
        // begin.
        if (GetBgmPlayState(kHealJingle) != 0) return EventWait();
        r.healStep = HealStepFadeIn;
        return EventWait();
    default: return StepFadeOverlay(0, 24, 0) ? EventWait() : EventGoOn();
    }
}

EventOutcome OpSaveGame(const EventCommand&, uint8_t) { return SaveOpcode(false); }
EventOutcome OpSaveDuringTournament(const EventCommand&, uint8_t) { return SaveOpcode(true); }
