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

FieldScreenLinkRecord FieldScreenLink;
int32_t LastSaveResult = 0;

const char* const kSavingText = "Saving. \\nPlease do not exit the game.";
const char* const kSavedText = "Saving completed!";
const char* const kSaveFailedText = "The game could not be saved.\\nThe previous save is kept.";

namespace {

EventRunStateRecord& R() { return EventRun; }
bool FirstFrame() { return EventRun.framesInCommand == 0; }

uint32_t BattleSeed() { return uint32_t(GetMicrosecondCount()); }

// --- Screens -----------------------------------------------------------------

enum class Screen { Waiting, Back };

// The fade to black, the screen's set-up and scene, and the fade back in
// when the field runs again. The caller sets the pending flag to begin.
template <typename SetUp>
Screen StepScreen(uint8_t scene, SetUp setUp) {
    EventRunStateRecord& r = R();
    r.overlay.colourKind = 0;
    if (r.screenPending) {
        if (StepFadeOverlay(0, 24, 255)) return Screen::Waiting;
        setUp();
        CurrentScene = scene;
        r.screenPending = 0;
        return Screen::Waiting;
    }
    if (StepFadeOverlay(0, 24, 0)) return Screen::Waiting;
    return Screen::Back;
}

template <typename SetUp>
EventOutcome SimpleScreen(uint8_t scene, SetUp setUp) {
    if (FirstFrame()) R().screenPending = 1;
    return StepScreen(scene, setUp) == Screen::Back ? EventGoOn() : EventWait();
}

// --- Battles -----------------------------------------------------------------

EventOutcome BranchOnBattle(bool won, uint16_t wonBranch, uint16_t lostBranch) {
    if (won) return EventBranch(wonBranch);
    if (lostBranch == kEventNext) {
        StartDefeatProgram();
        return EventReplace();
    }
    return EventJump(lostBranch);
}

// The frames before the battle scene: 90 frames of the transition.
bool CountToBattle(uint8_t scene) {
    EventRunStateRecord& r = R();
    r.battleFrames += 1;
    if (r.battleFrames <= 90) return false;
    r.battleFrames = 30;
    r.battleStep = 4;
    CurrentScene = scene;
    return true;
}

// Opcodes 12, 14 and 69.
EventOutcome WildBattle(const EventCommand& c, uint8_t kind, uint8_t type, uint8_t noEscape, bool favourite) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.battleStep = 0;
    const uint16_t species = favourite ? Progress.favouriteSpecies : c.a1;
    switch (r.battleStep) {
    case 0:
        r.battleStep = 2;
        r.battleKind = kind;
        r.battleFrames = 0;
        r.battleTransition = 1;
        RequestMusic(WildBattleMusic(MapAttributes.location), 1);
        if (favourite) WildEncounter = {species, 0, 5};
        else SetWildBattleParams(uint8_t(c.a5), uint8_t(c.a4), c.a1);
        [[fallthrough]];
    case 2:
        StartBattle(FieldScene, type, species, BattleSeed(), noEscape);
        r.battleStep = 3;
        [[fallthrough]];
    case 3:
        CountToBattle(BattleScene);
        return EventWait();
    case 4:
        if (StepBattleReturn()) return EventWait();
        r.battleStep = 5;
        [[fallthrough]];
    case 5:
        r.battleStep = 10;
        if (favourite) return EventGoOn();
        return BranchOnBattle(GetBattleState().lastBattleResult == 1, c.a2, c.a3);
    default: return EventWait();
    }
}

// Opcodes 13 and 56.
EventOutcome OperatorBattle(uint16_t id, uint8_t forTournament, bool meetingMusic, uint16_t wonBranch,
                            uint16_t lostBranch) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.battleStep = 0;
    switch (r.battleStep) {
    case 0:
        LoadDollOperator(id, forTournament);
        if (IsOperatorDefeated(id)) {
            r.battleStep = 5;
            return EventWait();
        }
        r.battleStep = 1;
        if (meetingMusic && DollOperator.meetingMusic != 0) RequestMusic(DollOperator.meetingMusic, 1);
        [[fallthrough]];
    case 1:
        OpenEventTalk(DollOperator.talkBefore, TalkPlain);
        r.battleStep = 2;
        [[fallthrough]];
    case 2:
        if (RunTalk(0, 0) == 1) return EventWait();
        r.battleStep = 3;
        r.battleKind = 1;
        r.battleFrames = 0;
        r.battleTransition = 1;
        StartBattle(FieldScene, 1, id, BattleSeed(), 0);
        if (!DollOperator.tournament) RequestMusic(DollOperator.battleMusic != 0 ? DollOperator.battleMusic : 81, 1);
        return EventWait();
    case 3:
        if (DollOperator.tournament) {
            if (CountToBattle(BattleScene)) {
                BuildTournamentRecord(id);
                CurrentScene = TournamentPickScene;
            }
        } else {
            CountToBattle(BattleScene);
        }
        return EventWait();
    case 4:
        if (StepBattleReturn()) return EventWait();
        r.battleStep = 5;
        [[fallthrough]];
    case 5:
        OpenEventTalk(GetOperatorAfterBattleTalk(), TalkPlain);
        r.battleStep = 6;
        [[fallthrough]];
    case 6:
        if (RunTalk(0, 0) == 1) return EventWait();
        r.battleStep = 10;
        return BranchOnBattle(IsOperatorDefeated(id) != 0, wonBranch, lostBranch);
    default: return EventWait();
    }
}

// --- Item gifts ----------------------------------------------------------------

EventOutcome ItemGift(uint16_t item, uint16_t count, uint16_t failBranch, uint16_t silent) {
    EventRunStateRecord& r = R();
    static uint8_t jingle = 8;
    switch (r.subState) {
    case 0: {
        const uint8_t category = GetItemCategory(item);
        if (category == kNoPocket) return EventGoOn();
        jingle = category == 6 ? 9 : 8;
        const char* name = TableStringAt(GetItemTable().names, item);
        if (count == 1) std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", name);
        else std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s x%d", name, count);
        if (AddItem(count, item) == 0) {
            if (silent != 0) return EventGoOn();
            OpenEventTalk(20, TalkPlain);
            RequestMusic(jingle, 0);
            r.subState = 1;
            return EventWait();
        }
        if (failBranch == 34) {
            OpenEventTalk(21, TalkPlain);
            r.subState = 2;
            return EventWait();
        }
        return EventBranch(failBranch);
    }
    case 1:
        if (GetBgmPlayState(jingle) != 0) {
            RunTalk(1, 1);
            return EventWait();
        }
        return RunTalk(0, 0) == 0 ? EventGoOn() : EventWait();
    case 2: return RunTalk(0, 0) == 0 ? EventEndPage() : EventWait();
    default: return EventGoOn();
    }
}

// --- Saving --------------------------------------------------------------------

EventOutcome SaveOpcode(bool tournament) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.saveStep = 0;
    switch (r.saveStep) {
    case 0:
        if (tournament) {
            // The save holds a reset tournament; the running game keeps its
            // own, also its picked entrant and the random stream the pick
            // draws from.
            std::memcpy(r.defeatedBackup, Progress.operatorDefeatedBits, sizeof r.defeatedBackup);
            r.roundBackup = GetTournamentRound();
            const RandomState random = SharedRandom();
            std::vector<uint8_t> pick;
            if (TournamentLink.pickState)
                pick.assign(TournamentLink.pickState, TournamentLink.pickState + TournamentLink.pickStateSize);
            ResetTournament();
            BeginSave();
            SharedRandom() = random;
            if (TournamentLink.pickState) std::memcpy(TournamentLink.pickState, pick.data(), pick.size());
        } else {
            BeginSave();
        }
        ResetMessageWindow(Settings.messageSpeed);
        r.saveStep = 1;
        r.saveFrames = 0;
        [[fallthrough]];
    case 1:
        if (RunMessageTypewriter(kSavingText, 0, 0) == TypewriterAtEnd) {
            r.saveFrames += 1;
            if (!IsSaveThreadRunning() && r.saveFrames > 32) {
                FinishSave();
                r.saveStep = 2;
                r.saveFrames = 0;
                ResetMessageWindow(Settings.messageSpeed);
            }
        }
        return EventWait();
    case 2:
        if (RunMessageTypewriter(SaveResultText(), 0, 0) == TypewriterAtEnd) {
            r.saveFrames += 1;
            if (r.saveFrames > 30) {
                r.saveFrames = 0;
                r.saveStep = 10;
                ResetMessageWindow(Settings.messageSpeed);
                if (tournament) {
                    std::memcpy(Progress.operatorDefeatedBits, r.defeatedBackup, sizeof r.defeatedBackup);
                    SetTournamentRound(r.roundBackup);
                }
                return EventGoOn();
            }
        }
        return EventWait();
    default: return EventGoOn();
    }
}

}  // namespace

// The wild-battle music of a map location.
static uint8_t WildBattleMusic(uint8_t location) {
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
    if (IsSaveThreadRunning()) return;
    PrepareSaveData();
    StartSaveThread();
}

void FinishSave() {
    LastSaveResult = WaitSaveThread();
    PlaySoundEffect(LastSaveResult == 0 ? 7 : 5);
}

EventOutcome OpWildBattle(const EventCommand& c, uint8_t) { return WildBattle(c, 0, 0, 0, false); }
EventOutcome OpSpecialWildBattle(const EventCommand& c, uint8_t) { return WildBattle(c, 0, 0, 1, false); }
EventOutcome OpFavouriteBattle(const EventCommand& c, uint8_t) { return WildBattle(c, 2, 2, 0, true); }
EventOutcome OpOperatorBattle(const EventCommand& c, uint8_t) { return OperatorBattle(c.a1, 0, true, c.a2, c.a3); }
EventOutcome OpTournamentBattle(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().battleStep = 0;
    const uint16_t id = TournamentLink.pickedOperatorId ? TournamentLink.pickedOperatorId() : 0;
    return OperatorBattle(id, 1, false, c.a1, c.a2);
}

namespace {

// The text just entered, as the parameter the talks show where they have "\t";
// an entry is shorter than the parameter's buffer.
void TakeEnteredText() {
    std::memset(TalkTextParameter, 0, sizeof TalkTextParameter);
    std::memcpy(TalkTextParameter, TextInputResult, strnlen(TextInputResult, sizeof TalkTextParameter - 1));
}

}  // namespace

EventOutcome OpTextInput(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().screenPending = 1;
    const Screen s = StepScreen(TextInputScene, [&] {
        if (c.a1 == 1) OpenTextInput(EventDollRecord.nickname, FieldScene, 1, &EventDollRecord);
        else OpenTextInput("", FieldScene, uint8_t(c.a1), nullptr);
    });
    if (s == Screen::Waiting) return EventWait();
    if (c.a1 == 1) {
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
        OpenPartyMenu(1, FieldScene, 1, 0);
        for (int i = 0; i < 6; ++i) PartyMenuSlots[i] = GetPartySlot(uint32_t(i));
    });
    if (s == Screen::Waiting) return EventWait();
    R().framesInCommand = 0;
    if (PartyMenuResult == 255 || DecodePartyPuppet(PartyMenuResult, &EventDollRecord) == nullptr) {
        InitPuppetRecord(EventDollRecord);
        if (PartyMenuResult == 255) return EventJump(c.a1);
    }
    return EventGoOn();
}

EventOutcome OpGivePuppet(const EventCommand& c, uint8_t) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) r.subState = 0;
    switch (r.subState) {
    case 0:
        if (FindFreeBoxSlot() == -1 || c.a1 >= 512) {
            r.subState = 100;
            return EventWait();
        }
        if (c.a1 == 0) {
            EventDollRecord = PartnerGiftRecord;
            EventDollRecord.heldItem = kTrainedBoostItem;
            EventDollRecord.partnerMark = 1;
        } else {
            MakePuppet(uint8_t(c.a2), &EventDollRecord, c.a1, uint8_t(c.a3));
            StampPuppetOwner(0, &EventDollRecord, c.a4 == 1 ? CurrentMap : 0);
        }
        std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s",
                      GetDollSpecies(EventDollRecord.species).name);
        SetCaughtBit(EventDollRecord.species);
        OpenEventTalk(10, TalkYesNo);
        RequestMusic(6, 0);
        r.subState = 1;
        return EventWait();
    case 1: {
        if (GetBgmPlayState(6) != 0) {
            RunTalk(1, 1);
            return EventWait();
        }
        const int answer = RunTalk(0, 0);
        if (answer == 0) {
            r.subState = 2;
            r.screenPending = 1;
        } else if (answer == 2) {
            r.subState = 10;
        }
        return EventWait();
    }
    case 2:
        if (StepScreen(TextInputScene, [] { OpenTextInput(EventDollRecord.nickname, FieldScene, 1, &EventDollRecord); }) ==
            Screen::Back) {
            TakeEnteredText();
            std::memcpy(EventDollRecord.nickname, TalkTextParameter, sizeof EventDollRecord.nickname);
            r.subState = 10;
        }
        return EventWait();
    case 10: {
        const int where = AddPuppetToPartyOrBox(&EventDollRecord);
        if (where >= 0 && where <= 5) {
            r.subState = 15;
        } else if (where == 7) {
            std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", EventDollRecord.nickname);
            OpenEventTalk(11, TalkPlain);
            r.subState = 11;
        } else {
            r.subState = 100;
        }
        return EventWait();
    }
    case 11: {
        const int answer = RunTalk(0, 0);
        if (answer == 0 || answer == 2) r.subState = 15;
        return EventWait();
    }
    case 15: return EventGoOn();
    case 100: return EventBranch(c.a5);
    default: return EventWait();
    }
}

EventOutcome OpGiveItem(const EventCommand& c, uint8_t) {
    if (FirstFrame()) R().subState = 0;
    return ItemGift(c.a1, c.a2, c.a3, c.a4);
}

EventOutcome OpGiveTournamentPrize(const EventCommand& c, uint8_t) {
    static const uint16_t kItem[6] = {0, 37, 92, 357, 534, 339};
    static const uint16_t kCount[6] = {0, 20, 5, 1, 3, 1};
    const int32_t round = GetTournamentRound();
    const int tier = round / 10 > 5 ? 5 : round / 10 < 0 ? 0 : round / 10;
    if (FirstFrame()) {
        R().subState = 0;
        if (tier == 5) SetStoryFlag(8011, true);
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
    return cancelled && c.a1 != kEventNext ? EventJump(c.a1) : EventGoOn();
}

EventOutcome OpShop(const EventCommand& c, uint8_t) {
    EventRunStateRecord& r = R();
    static uint16_t talks[3];
    if (FirstFrame()) r.subState = 0;
    switch (r.subState) {
    case 0:
        talks[0] = talks[1] = talks[2] = 0;
        if (FieldScreenLink.loadShopHeader) FieldScreenLink.loadShopHeader(c.a1, talks);
        OpenEventTalk(talks[0], TalkShop);
        r.subState = 1;
        [[fallthrough]];
    case 1:
    case 6: {
        const int answer = RunTalk(0, 0);
        if (answer == 2) r.subState = 2, r.screenPending = 1;
        else if (answer == 3) r.subState = 3, r.screenPending = 1;
        else if (answer == 0) r.subState = 10;
        return EventWait();
    }
    case 2:
    case 3: {
        const bool buy = r.subState == 2;
        if (StepScreen(ItemScene, [&] { OpenItemMenu(FieldScene, buy ? 4 : 3, buy ? int32_t(c.a1) : 0); }) ==
            Screen::Back)
            r.subState = 5;
        return EventWait();
    }
    case 5:
        OpenEventTalk(talks[1], TalkShop);
        r.subState = 6;
        return EventWait();
    case 10:
        OpenEventTalk(talks[2], TalkPlain);
        r.subState = 11;
        [[fallthrough]];
    case 11:
        if (RunTalk(0, 0) == 1) return EventWait();
        r.subState = 12;
        return EventWait();
    default: return EventGoOn();
    }
}

EventOutcome OpHealPartyWithJingle(const EventCommand&, uint8_t) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) {
        RequestMusic(10, 0);
        CompactParty();
        HealParty();
        r.healStep = 0;
    }
    switch (r.healStep) {
    case 0:
        if (StepFadeOverlay(0, 24, 255)) return EventWait();
        r.healStep = 1;
        return EventWait();
    case 1:
        if (GetBgmPlayState(10) != 0) return EventWait();
        r.healStep = 2;
        return EventWait();
    default: return StepFadeOverlay(0, 24, 0) ? EventWait() : EventGoOn();
    }
}

EventOutcome OpSaveGame(const EventCommand&, uint8_t) { return SaveOpcode(false); }
EventOutcome OpSaveDuringTournament(const EventCommand&, uint8_t) { return SaveOpcode(true); }
