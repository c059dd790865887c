/*
 * Runs what follows a battle, from rewards to the placing of a sealed puppet, as a state machine
 * kept in the shared Aftermath record. BattleAftermath handles the current step on each call.
 * StepStart chooses the path by battle type: wild and operator battles work out their rewards at
 * once, then flash, count them in and settle a sealed puppet, while network and replay battles
 * flash and show the result for a fixed time. Both paths end in AftermathLeave, which hands over
 * to the wrap-up phase. Experience and PP are fixed before the panel appears but reach the puppets
 * only during the count-in.
 */
#include "battle_scene/aftermath.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_message.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/statistics_upload.h"
#include "battle_net/command_exchange.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/random.h"

AftermathStateRecord Aftermath;

namespace {

bool SkipSignal() { return ButtonPressed(ButtonConfirm) || ButtonPressed(ButtonCancel); }

PuppetSlot& OwnSlot(int i) { return GetBattleSide(0).slots[i].puppet; }

std::string Nickname() { return TypewriterSafeName(Aftermath.caught.nickname); }
std::string PlayerName() { return TypewriterSafeName(Progress.playerName); }

// Works from the puppet as stored, so it must follow each experience or PP change. Flags are only
// raised here, so one set on an earlier frame stays; GiveRewards clears them. A slot filled by the
// caught puppet is left out, because its levelBefore was taken while the slot was empty.
void UpdateFlags(int i) {
    AftermathStateRecord& a = Aftermath;
    if (a.takenByCaught[i]) return;
    DecodePuppetRecord(&OwnSlot(i).stored, &a.own[i]);
    const int level = RefreshPuppetLevel(OwnSlot(i));
    if (level >= 30 && a.own[i].style == 0) a.styleChange[i] = 1;
    if (HasNewSkillBetweenLevels(a.levelBefore[i], a.own[i])) a.newSkill[i] = 1;
    if (a.levelBefore[i] < level) a.levelUp[i] = 1;
}

// Counts one frame's share in (all of it with `all`); answers whether
// anything is still pending.
bool CountIn(bool all) {
    AftermathStateRecord& a = Aftermath;
    bool pending = false;
    for (int i = 0; i < 6; ++i) {
        if (a.pendingExp[i] > 0) {
            // A frame adds a sixtieth of the gain plus one, capped at what is left, so the
            // count-in lasts 60 frames at most. A gain of 600 adds 11 a frame: 54 frames make 594
            // and the 55th adds the last 6. The plus one keeps gains below 60 moving.
            const int32_t add = all ? a.pendingExp[i] : std::min<int64_t>(a.pendingExp[i], a.expGain[i] / 60 + 1);
            AddExpToSlot(OwnSlot(i), uint32_t(add));
            a.pendingExp[i] -= add;
        }
        if (a.pendingPP[i] > 0) {
            const int32_t add = all ? a.pendingPP[i] : std::min<int32_t>(a.pendingPP[i], a.ppGain[i] / 60 + 1);
            AddPuppetPP(OwnSlot(i), add);
            a.pendingPP[i] -= add;
        }
        UpdateFlags(i);
        if (a.pendingExp[i] > 0 || a.pendingPP[i] > 0) pending = true;
    }
    return pending;
}

void GiveRewards() {
    AftermathStateRecord& a = Aftermath;
    const BattleState& state = GetBattleState();
    const bool operatorBattle = state.battleType == BattleOperator;
    const bool tournament = IsTournamentBattle();
    if (GetBattler(1).sealTurns > 0) {  // sealed by the player's item
        const uint8_t active = GetBattleSide(1).activeIndex;
        // An active index outside the slots falls back to the first puppet. StepStart decoded
        // these records after putting held items back, so the caught puppet has its starting item.
        a.caught = a.defeated[active < 6 ? active : 0];
        StampPuppetOwner(0, &a.caught, BattleFieldLink.currentMap());
        // Kept for the seal text, where -1 means there is no room; AftermathPlaceCaught asks
        // again.
        a.placement = FindFreeBoxSlot();
        SetCaughtBit(a.caught.species);
        a.sealed = 1;
    }
    for (int i = 0; i < 6; ++i) {
        a.expGain[i] = 0;
        a.ppGain[i] = 0;
        a.pendingExp[i] = a.pendingPP[i] = 0;
        a.newSkill[i] = a.styleChange[i] = a.levelUp[i] = a.takenByCaught[i] = 0;
        BattleSlot& slot = GetBattleSide(0).slots[i];
        const int level = RefreshPuppetLevel(slot.puppet);
        // Must come before the sums: a puppet with no hp and mark 0 gets mark 1 here, and mark 1
        // halves its experience below.
        if (slot.puppet.hp <= 0) {
            if (slot.partyMark == 0) slot.partyMark = 1;
            else if (slot.partyMark == 1) slot.partyMark = 2;
        }
        if (slot.partyMark == 3 || a.own[i].species == 0) continue;
        uint32_t exp = 0;
        int32_t pp = 0;
        // A puppet at level 100 gains no experience and one with 999 PP gains no PP. Three
        // defeated puppets, one of them with a style other than 0, give 3 + 3 + 4 = 10 PP.
        for (const PuppetRecord& d : a.defeated) {
            if (level < 100) exp += CalcExperienceGain(d.species, d.style, uint8_t(GetPuppetLevel(d)), uint8_t(level));
            if (a.own[i].pp < 999) pp += d.species == 0 ? 0 : (d.style != 0 ? 4 : 3);
        }
        const uint16_t held = a.own[i].heldItem;
        // Each step drops the fraction, so the order matters: 101 becomes 131 in an operator
        // battle, 196 with the experience item and 98 once halved by mark 1.
        if (operatorBattle) exp = uint32_t(exp * 1.3);
        if (held == kExperienceBoostItem) exp = uint32_t(exp * 1.5);
        if (held == kPPBoostItem) pp *= 2;
        if (held == kDoubleGrowthItemA || held == kDoubleGrowthItem) {
            exp *= 2;
            pp *= 2;
        }
        if (slot.partyMark == 1) exp /= 2;
        if (tournament) exp = 0, pp = 0;
        a.expGain[i] = exp;
        a.ppGain[i] = int16_t(pp);
        a.pendingExp[i] = int32_t(exp);
        a.pendingPP[i] = pp;
    }
    // Comes after the reward loop so that the caught puppet gets no share. It fills only the first
    // empty slot of the battle's own side; AftermathPlaceCaught adds the puppet to the party or
    // box.
    if (a.sealed)
        for (int i = 0; i < 6; ++i)
            if (a.own[i].species == 0) {
                CopyAndRefreshSlot(OwnSlot(i), &a.caught, 1);
                a.own[i] = a.caught;
                a.takenByCaught[i] = 1;
                break;
            }
    int n = 0;
    for (const PuppetRecord& d : a.defeated)
        if (d.species != 0) ++n;
    // With nobody defeated, the bound n - 1 would be -1. The pick covers the first n records, so
    // it counts on the filled ones standing first. The coin is drawn even when an operator battle
    // doesn't need it.
    if (n > 0) {
        const int coin = GetRandom(1);
        const bool drop = !tournament && (operatorBattle || coin == 1);
        if (drop) {
            a.rewardItem = PickDropItem(a.defeated[GetRandom(n - 1)]);
            a.rewardQuantity = uint8_t(n * (state.doubleDrop ? 2 : 1));
            if (a.rewardItem != 0 && a.rewardQuantity != 0) AddItem(a.rewardQuantity, a.rewardItem);
        }
    }
    a.resultPanelShown = 1;
    a.step = AftermathFlashIn;
}

void StepStart() {
    AftermathStateRecord& a = Aftermath;
    const uint8_t type = GetBattleState().battleType;
    switch (type) {
    case BattleWild:
    case BattleOperator:
        for (int i = 0; i < 6; ++i) {
            for (int s = 0; s < 2; ++s) {
                BattleSlot& slot = GetBattleSide(s).slots[i];
                // Puts back the items both sides started with. This must precede the decoding
                // below, which copies the held item into the records used for rewards and sealing.
                SetPuppetHeldItem(slot.puppet, slot.startItem);
            }
            DecodePuppetRecord(&GetBattleSide(1).slots[i].puppet.stored, &a.defeated[i]);
            DecodePuppetRecord(&OwnSlot(i).stored, &a.own[i]);
            a.levelBefore[i] = uint8_t(GetPuppetLevel(a.own[i]));
        }
        // Result 2 or a leave flag in either packet ends the aftermath here, before rewards are
        // worked out or the panel is shown.
        if (GetBattleState().lastBattleResult == 2 || GetCommandPacket(0).leaveFlag || GetCommandPacket(1).leaveFlag) {
            a.step = AftermathLeave;
            return;
        }
        GiveRewards();
        break;
    case BattleNetwork: {
        const uint8_t result = GetBattleState().lastBattleResult;
        a.rewardItem = kReincarnationItem;
        if (result == 1) {
            a.rewardQuantity = 6;
            IncrementWinCounter();
        } else {
            a.rewardQuantity = 3;
        }
        BattleResultMessage message{kBattleResultTag, result, {}};
        SendToBattlePeer(&message, sizeof message);
        if (Progress.netStatistics == 0) SendBattleStatistics(result);
        AddItem(a.rewardQuantity, a.rewardItem);
        a.resultPanelShown = 1;
        a.step = AftermathNetworkFlashIn;
        break;
    }
    // A replay shows the panel but gives no items, counts no win and sends nothing.
    case BattleReplay:
        a.resultPanelShown = 1;
        a.step = AftermathNetworkFlashIn;
        break;
    default: a.step = AftermathLeave; break;
    }
}

void StepSealText() {
    AftermathStateRecord& a = Aftermath;
    const bool skip = SkipSignal();
    // lastTypewriter still holds the previous call's answer here, so the sound plays only for a
    // press the typewriter was waiting for.
    if (skip && a.lastTypewriter == TypewriterWaitingButton) PlaySoundEffect(SoundConfirm);
    std::string text;
    if (a.placement == -1) {
        text = PlayerName() + " can't own any more Puppets!\\b\\c" + PlayerName() + "'s " + Nickname() +
               "'s seal was broken...";
        a.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, skip);
        if (a.lastTypewriter == TypewriterClosed) {
            ClearMessageWindow();
            // Goes past AftermathPlaceCaught, so the puppet is added to neither party nor box.
            a.step = AftermathLeave;
            PlaySoundEffect(SoundConfirm);
        }
        return;
    }
    text = Nickname() + " has joined the party!\\b\\c" + Nickname() + " should have a nickname, right?";
    a.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, 1);
    if (a.lastTypewriter == TypewriterAtEnd) {
        a.step = AftermathNicknameQuestion;
        a.nicknameCursor = 0;
    }
}

void StepBoxText() {
    AftermathStateRecord& a = Aftermath;
    const bool skip = SkipSignal();
    if (skip && a.lastTypewriter == TypewriterWaitingButton) PlaySoundEffect(SoundConfirm);
    const std::string text = PlayerName() + "'s " + Nickname() + " was put in the Puppet Box.";
    a.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, skip);
    if (a.lastTypewriter == TypewriterClosed) {
        ClearMessageWindow();
        a.step = AftermathLeave;
        PlaySoundEffect(SoundConfirm);
    }
}

}  // namespace

void BattleAftermath() {
    AftermathStateRecord& a = Aftermath;
    BattleState& state = GetBattleState();
    switch (a.step) {
    case AftermathStart: StepStart(); break;
    case AftermathFlashIn:
        a.flash += 24;
        // Starting from 0, ten steps of 24 make 240 and the eleventh passes 255. The results are
        // switched on at full flash.
        if (a.flash > 255) {
            a.flash = 255;
            a.resultsShown = 1;
            a.step = AftermathFlashOut;
            if (IsTournamentBattle())
                for (int i = 0; i < 6; ++i) {
                    // Overwrites the battle's copies with the party's own puppets, dropping what
                    // the battle changed in them. The records and levelBefore are taken anew so
                    // that UpdateFlags compares against the restored levels.
                    OwnSlot(i) = *GetPartySlot(uint32_t(i));
                    DecodePuppetRecord(&OwnSlot(i).stored, &a.own[i]);
                    a.levelBefore[i] = uint8_t(GetPuppetLevel(a.own[i]));
                }
        }
        break;
    case AftermathFlashOut:
        a.flash -= 24;
        if (a.flash < 0) {
            a.flash = 0;
            a.step = AftermathPause;
        }
        break;
    case AftermathPause:
        if (++a.wait < 30) break;
        a.step = AftermathCountIn;
        [[fallthrough]];
    case AftermathCountIn: {
        const bool skip = SkipSignal();
        // CountIn stands first in the test, so this frame's share is added even when a button is
        // pressed. Once nothing is pending or the player skips, CountIn(true) adds the whole
        // remainder, so skipping costs no reward.
        if (CountIn(false) && !skip) break;
        ClearMessageWindow();
        a.step = AftermathSealText;
        CountIn(true);
        break;
    }
    case AftermathSealText:
        if (!a.sealed) a.step = AftermathAwaitConfirm;
        else StepSealText();
        break;
    case AftermathAwaitConfirm:
        if (SkipSignal()) {
            a.step = AftermathLeave;
            PlaySoundEffect(SoundConfirm);
        }
        break;
    case AftermathNicknameQuestion:
        // Each button of the frame has its say, in this order, until an
        // answer is given: up and down together end on "No"; a confirm
        // answers, and a cancel with it does nothing more.
        if (ButtonPressed(ButtonUp)) {
            a.nicknameCursor = 0;
            PlaySoundEffect(SoundCursor);
        }
        if (ButtonPressed(ButtonDown)) {
            a.nicknameCursor = 1;
            PlaySoundEffect(SoundCursor);
        }
        if (ButtonPressed(ButtonConfirm)) {
            ClearMessageWindow();
            a.step = a.nicknameCursor == 0 ? AftermathFadeToNickname : AftermathPlaceCaught;
            if (a.nicknameCursor == 0) state.fadeColour = 0;
            PlaySoundEffect(SoundConfirm);
            break;
        }
        if (ButtonPressed(ButtonCancel)) {
            a.step = AftermathPlaceCaught;
            ClearMessageWindow();
            PlaySoundEffect(SoundCancel);
        }
        break;
    case AftermathFadeToNickname:
        state.fadeLevel += 24;
        if (state.fadeLevel > 255) {
            state.fadeLevel = 255;
            // The step moves on before the scene changes, so the battle scene resumes with the
            // fade still at 255 and the typed name ready.
            a.step = AftermathFadeFromNickname;
            CurrentScene = TextInputScene;
            OpenTextInput(a.caught.nickname, BattleScene, TextInputNickname, &a.caught);
        }
        break;
    case AftermathFadeFromNickname:
        // True only on the first call of this step, as 24 is taken off below, so the name is
        // copied once. The zero fill and the limit of size - 1 keep it ended.
        if (state.fadeLevel == 255) {
            ClearMessageWindow();
            std::memset(a.caught.nickname, 0, sizeof a.caught.nickname);
            std::memcpy(a.caught.nickname, TextInputResult, strnlen(TextInputResult, sizeof a.caught.nickname - 1));
        }
        state.fadeLevel -= 24;
        if (state.fadeLevel < 0) {
            state.fadeLevel = 0;
            a.step = AftermathPlaceCaught;
        }
        break;
    case AftermathPlaceCaught: {
        // Asked before the puppet is added, because adding it may take the very place found. An
        // answer of 0 needs no box text; any other shows it.
        const int placement = FindFreeBoxSlot();
        const int slot = AddPuppetToPartyOrBox(&a.caught);
        // Copied again because the nickname may have changed since GiveRewards filled the slot.
        if (slot >= 0 && slot < 6) CopyAndRefreshSlot(OwnSlot(slot), &a.caught, 1);
        a.step = placement != 0 ? AftermathBoxText : AftermathAwaitConfirm;
        break;
    }
    case AftermathBoxText: StepBoxText(); break;
    case AftermathLeave:
        ClearMessageWindow();
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseWrapUp);
        break;
    case AftermathNetworkFlashIn:
        a.flash += 24;
        if (a.flash > 255) {
            a.flash = 255;
            a.step = AftermathNetworkFlashOut;
            MusicState.requestedBgm = 0;
            MusicState.playFromTop = 1;
            MusicState.loopMusic = 1;
            a.resultsShown = 1;
        }
        break;
    case AftermathNetworkFlashOut:
        a.flash -= 24;
        if (a.flash < 0) {
            a.flash = 0;
            a.step = AftermathNetworkPause;
        }
        break;
    case AftermathNetworkPause:
        if (++a.wait >= 60) {
            a.step = AftermathNetworkResult;
            PlaySoundEffect(SoundAnnounce);
        }
        break;
    case AftermathNetworkResult:
        // Needs no button: counting from 0, the 121st call leaves.
        if (++a.endCounter > 120) a.step = AftermathLeave;
        break;
    }
}
