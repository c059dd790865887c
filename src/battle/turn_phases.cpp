// The escape, item, switch and result phases of a turn, and the test that
// decides whether the battle is over.
#include <cstdio>
#include <cstring>

#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battler.h"
#include "battle/opponent_ai.h"
#include "battle/phase_common.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/sound_ids.h"
#include "data/tables.h"

namespace {

BattleState& St() { return GetBattleState(); }
uint8_t* Queue() { return GetBattlePhaseQueue(); }

// Result, wrap-up and exit from index 0, without a pop.
void CloseAtOnce() {
    // Index 0 is the running phase, so this replaces it on the spot. QueueBattleClose writes one
    // place further on and needs a pop afterwards to take effect.
    uint8_t* q = Queue();
    q[0] = uint8_t(BattlePhase::PhaseResult);
    q[1] = uint8_t(BattlePhase::PhaseWrapUp);
    q[2] = uint8_t(BattlePhase::PhaseExit);
}

// The species is read from a decoded copy of the stored record, which leaves the slot itself
// untouched. RandomReplacementSlot takes species 0 as an empty slot.
uint16_t SlotSpecies(const PuppetSlot& slot) {
    PuppetRecord record;
    DecodePuppetRecord(&slot.stored, &record);
    return record.species;
}

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }

}  // namespace

// Index 0 is left alone because the phase there is still running; the caller's pop then brings the
// result phase to the front.
void QueueBattleClose(uint8_t* queue) {
    queue[1] = uint8_t(BattlePhase::PhaseResult);
    queue[2] = uint8_t(BattlePhase::PhaseWrapUp);
    queue[3] = uint8_t(BattlePhase::PhaseExit);
}

bool IsCommandPacketValid(int side) { return IsCommandPacketValid(side, GetCommandPacket(side)); }

// Argument -1 names no skill. The skill is looked up only while the battler is on the field, and
// the item id is checked against kItemCount before it is used to ask for a category. Side 1's item
// is not checked against the bag, since the count is taken for side 0 alone.
bool IsCommandPacketValid(int side, const CommandPacket& p) {
    if (p.switchSlot > 5 && p.switchSlot != 255) return false;
    if (p.argument < -1 || p.argument > 3) return false;
    if (p.argument >= 0 && GetBattler(side).onField && GetBattler(side).skills[p.argument] == 0) return false;
    if (p.itemId != 0) {
        if (p.itemId >= kItemCount || Scene().GetItemCategory(p.itemId) != kPocketBattle) return false;
        if (side == 0 && GetItemCount(p.itemId) < 1) return false;
    }
    return true;
}

bool IsDecisionAllowed(int side, const CommandPacket& p) {
    const BattleSide& own = GetBattleSide(side);
    const Battler& b = own.battler;
    // The rule depends on the phase at the front of the queue, so this must be asked before that
    // phase is popped.
    const auto phase = BattlePhase(Queue()[0]);
    if (phase == BattlePhase::PhaseCommand) {
        // Its skill and item as the side's own would be checked; a switch
        // names a puppet that can come in, from a puppet that may leave.
        if (!IsCommandPacketValid(side, p) || p.switchKind > 1) return false;
        // With switchKind 0 the slot is not tested for a possible switch, only for its range by
        // the packet check above.
        return p.switchKind == 0 || (CanSwitchToSlot(p.switchSlot, own) && CanBattlerLeave(side));
    }
    const bool later = phase == BattlePhase::PhaseSwitchFirst || phase == BattlePhase::PhaseSwitchSecond ||
                       phase == BattlePhase::PhaseEndOfTurn;
    if (!later || b.onField) return true;  // the send-out leaves a side on the field alone
    if (!b.fainted) return CanSwitchToSlot(p.switchSlot, own);  // it withdrew: its replacement
    // A puppet that fainted is replaced at the end of the turn, by one that
    // can fight while there is one.
    bool any = false;
    for (int k = 0; k < 6; ++k) any = any || CanSwitchToSlot(k, own);
    if (phase == BattlePhase::PhaseEndOfTurn && any) return CanSwitchToSlot(p.switchSlot, own);
    // Reached by a fainted puppet's side in a switch phase, or at the end of the turn when no slot
    // can be sent out. In a switch phase a living slot 2 is therefore refused here, while at the
    // end of the turn the line above accepts it.
    return p.switchSlot == 255;
}

// CheckBattleEnd runs for the result it stores, which the result phase reads later; its return
// value does not matter because the battle closes either way. The pop comes last, moving the three
// queued phases forward.
void CloseBattleAfterExchangeError() {
    uint8_t* queue = Queue();
    CheckBattleEnd();
    QueueBattleClose(queue);
    PopBattlePhase(queue);
}

// --- Battle end --------------------------------------------------------------------

int CheckBattleEnd() {
    // Returns 1 while the battle can go on and 0 when it is over. The stored result is seen from
    // side 0: 1 is a win, 2 a loss and 0 a tie. It is written even when 1 is returned, so a battle
    // that is cut short already has a result.
    BattleState& state = St();
    // The result phase counts both of these up from here, so its opening pause and its message
    // hold start afresh.
    state.resultFrames = 0;
    state.resultHold = 0;
    const bool l0 = GetCommandPacket(0).leaveFlag != 0, l1 = GetCommandPacket(1).leaveFlag != 0;
    const int h0 = SumPartyHP(GetBattleSide(0)), h1 = SumPartyHP(GetBattleSide(1));
    if (IsRuleBattle()) {
        if (l0) {
            // Leaving is judged before HP: both sides leaving is a tie, and otherwise the side
            // that left loses even if it has more HP.
            state.lastBattleResult = l1 ? 0 : 2;
            return 0;
        }
        if (l1) {
            state.lastBattleResult = 1;
            return 0;
        }
        if (h0 < 1 && h1 < 1) {
            const int32_t f0 = GetBattler(0).faintStamp, f1 = GetBattler(1).faintStamp;
            // When both parties are down, the larger faintStamp wins. Stamps 3 for side 0 and 5
            // for side 1 store 2, a loss for side 0, and equal stamps store a tie.
            state.lastBattleResult = f1 > f0 ? 2 : f1 < f0 ? 1 : 0;
            return 0;
        }
        if (h0 < 1) {
            state.lastBattleResult = 2;
            return 0;
        }
        if (h1 < 1) {
            state.lastBattleResult = 1;
            return 0;
        }
        // Both sides can still fight, so this is a provisional result by share of HP left. Ratios
        // of 0.8 and 0.5 store 1.
        const double r0 = GetPartyHPRatio(GetBattleSide(0)), r1 = GetPartyHPRatio(GetBattleSide(1));
        state.lastBattleResult = r1 > r0 ? 2 : r0 > r1 ? 1 : 0;
        return 1;
    }
    // Outside rule battles there is no tie: side 0 without HP has lost, even if side 1 has none
    // either. A leave flag then overrides this with 1, so an escape is stored like a win and the
    // result phase has to look at the flags to tell them apart.
    state.lastBattleResult = h0 < 1 ? 2 : 1;
    if (l0 || l1) {
        state.lastBattleResult = 1;
        return 0;
    }
    return h0 >= 1 && h1 >= 1 ? 1 : 0;
}

// --- Escape (phase 7) ----------------------------------------------------------------

int EscapeChance(int s0Speed, int s1Speed, bool sure) {
    if (sure) return 100;
    // Speeds 50 and 60 give (50 + 16 - 60) x 5 = 30, and 50 against 70 gives -20, which is raised
    // to 10. There is no upper limit: 100 against 50 gives 330, which simply beats the roll.
    const int chance = (s0Speed + 16 - s1Speed) * 5;
    return chance < 10 ? 10 : chance;
}

namespace {

// The escape phase's packets: side 0's own and the peer's.
struct EscapeFrame {
    CommandPacket* own;
    const CommandPacket* peer;
};

// Each escape step shows a frame; the step in escapeStep runs in the next.
StepResult EscapeThen(int32_t step) {
    St().escapeStep = step;
    return kWait;
}

// One list makes both the step ids and the function table, so an id and its function stay at the
// same position. Adding or moving an entry changes the numbers held in escapeStep; the first entry
// is the one each new phase has to start from.
#define ESCAPE_STEPS(X) \
    X(LeaveFlags) \
    X(LeaveBattle) \
    X(EscapeRoll) \
    X(EscapeMessage)

enum EscapeStepId : int32_t { ESCAPE_STEPS(STEP_ID) };

StepResult StepLeaveFlags(EscapeFrame& f) {
    // The message steps share this counter, so it has to be 0 before one of them starts.
    St().escapeFrames = 0;
    if (!f.own->leaveFlag && !f.peer->leaveFlag) {
        PopBattlePhase(Queue());
        return kWait;
    }
    // A peer that leaves ends the battle without a roll, even if side 0 wants to leave too. The
    // roll is for side 0 leaving alone.
    return EscapeThen(!f.own->leaveFlag || f.peer->leaveFlag ? kAtLeaveBattle : kAtEscapeRoll);
}

StepResult StepLeaveBattle(EscapeFrame&) {
    BattleState& state = St();
    char text[160];
    // In a rule battle leaving is a surrender. No message is shown here; the result phase words it
    // from the leave flags, which therefore stay set.
    if (IsRuleBattle()) {
        CheckBattleEnd();
        Scene().ClearMessageWindow();
        state.escapeStep = kAtLeaveFlags;
        CloseAtOnce();
        return kWait;
    }
    // This step runs again on each frame of the message. The -1 marks the sound as requested, so
    // it is not repeated while escapeFrames is still 0, and it is put back to 0 when the message
    // ends.
    if (state.escapeFrames == 0 && state.escapeSucceeded == 0) {
        Scene().RequestSoundEffect(SoundRunAway);
        state.escapeSucceeded = -1;  // the sound once
    }
    std::snprintf(text, sizeof text, "Wild %s ran away!", GetBattleSide(1).trainerName);
    if (StepBattleMessage(text, state.escapeFrames)) return kWait;
    state.escapeSucceeded = 0;
    state.escapeStep = kAtLeaveFlags;
    CheckBattleEnd();
    CloseAtOnce();
    PopBattlePhase(Queue());
    return kWait;
}

StepResult StepEscapeRoll(EscapeFrame&) {
    BattleState& state = St();
    // A rule battle has no chance of escape to roll, so it goes to the step that closes the
    // battle.
    if (IsRuleBattle()) return EscapeThen(kAtLeaveBattle);
    const int chance = EscapeChance(GetEffectiveStat(GetBattler(0), StatSpeed, 0, 1, 0),
                                    GetEffectiveStat(GetBattler(1), StatSpeed, 0, 1, 0), state.sureEscape != 0);
    // The outcome is kept in the state because the message step needs it over several frames. With
    // a chance of 30, a roll of 29 escapes and a roll of 30 does not.
    state.escapeSucceeded = BattleRandom(99) < chance ? 1 : 0;
    if (state.escapeSucceeded) Scene().RequestSoundEffect(SoundRunAway);
    state.escapeStep = kAtEscapeMessage;
    state.escapeFrames = 0;
    return kNext;
}

StepResult StepEscapeMessage(EscapeFrame& f) {
    BattleState& state = St();
    char text[160];
    if (state.escapeSucceeded) {
        std::snprintf(text, sizeof text, "Ran away from Wild %s!", GetBattleSide(1).trainerName);
        if (StepBattleMessage(text, state.escapeFrames)) return kWait;
        state.escapeStep = kAtLeaveFlags;
        state.escapeSucceeded = 0;
        // The leave flag is still set here, which is what makes CheckBattleEnd treat the battle as
        // over with both sides standing.
        CheckBattleEnd();
        CloseAtOnce();
        return kWait;
    }
    if (StepBattleMessage("Can't run away!", state.escapeFrames)) return kWait;
    // A failed try costs side 0 its action. The flag must be cleared as well, or the next
    // CheckBattleEnd would end the battle as if side 0 had left.
    GetBattler(0).actedThisTurn = 1;
    f.own->leaveFlag = 0;
    state.escapeStep = kAtLeaveFlags;
    PopBattlePhase(Queue());
    return kWait;
}

// Where a step counter outside the list goes.
StepResult EscapeOutside(EscapeFrame&) {
    // An unknown step gives up the escape and lets the turn go on; resetting the counter lets the
    // next escape phase begin at its first step.
    St().escapeStep = kAtLeaveFlags;
    PopBattlePhase(Queue());
    return kWait;
}

constexpr StepFunction<EscapeFrame> kEscapeSteps[] = {ESCAPE_STEPS(STEP_FUNCTION)};

}  // namespace

// Runs once per frame. The frame structure is rebuilt on each call, so whatever must last between
// frames is kept in the battle state.
void RunEscapePhase() {
    EscapeFrame f{&GetCommandPacket(0), &GetCommandPacket(1)};
    RunSteps(kEscapeSteps, St().escapeStep, f, [](EscapeFrame&) {}, EscapeOutside);
}

// --- Items (phases 8, 9) ----------------------------------------------------------------

int SealChance(uint16_t item, int targetLevel, bool userHoldsBoost, bool sealInProgress) {
    // Level 20 gives 2000 - 600 = 1400, and level 64 gives 80, raised to 100. The floor comes
    // before the multipliers, so with the boost and the strong item that 100 becomes 400.
    int64_t chance = 2000 - 30 * targetLevel;
    if (chance < 100) chance = 100;
    if (userHoldsBoost) chance *= 2;
    if (item == kBetterSealingItem)
        chance = int64_t(double(chance) * 1.5);
    else if (item == kStrongSealingItem)
        chance *= 2;
    else if (item == kSureSealingItem)
        chance = 2147483637;
    // Last, so that a seal already running defeats even the sure item.
    if (sealInProgress) chance = 0;
    return int(chance);
}

namespace {

// The item phase's user (by switch order) and target, taken every frame.
struct ItemFrame {
    int u, t;
    BattleSide* userSide;
    Battler* user;
    Battler* target;
    CommandPacket* packet;
    uint16_t item;
    bool wild;
};

// Each item step shows a frame; the step in itemStep runs in the next.
StepResult ItemThen(int32_t step) {
    St().itemStep = step;
    return kWait;
}

// The steps share itemFrames: it counts message and pause frames, and in ItemFormTriggers it tells
// which side's trigger is running. It must be 0 when that last step is entered, or the user's
// trigger would be skipped or started without its reset.
#define ITEM_STEPS(X) \
    X(ItemStart) \
    X(ItemUsed) \
    X(ItemEffect) \
    X(ItemPause) \
    X(SealTurns) \
    X(ItemMessage) \
    X(ItemFormTriggers)

enum ItemStepId : int32_t { ITEM_STEPS(STEP_ID) };

StepResult StepItemStart(ItemFrame& f) {
    BattleState& state = St();
    Scene().ClearMessageWindow();
    state.itemFrames = 0;
    // Cleared for each use, since the later steps read a count above 0 as a successful seal.
    state.sealCount = 0;
    // Without a usable item the phase still runs the form triggers, and the user keeps its action.
    if (f.item == 0 || f.item >= kItemCount) return ItemThen(kAtItemFormTriggers);
    f.user->actedThisTurn = 1;
    return ItemThen(kAtItemUsed);
}

StepResult StepItemUsed(ItemFrame& f) {
    char text[200];
    if (Scene().GetItemCategory(f.item) != kPocketBattle) return ItemThen(kAtItemFormTriggers);
    std::snprintf(text, sizeof text, "%s used %s!", f.userSide->trainerName, ItemName(f.item));
    if (StepBattleMessage(text, St().itemFrames)) return kWait;
    // The item is spent once its message has ended and before its effect is known, so a failed
    // seal uses it up too. Side 1's items are not taken from a bag.
    if (f.u == 0) RemoveItem(1, f.item);
    return ItemThen(kAtItemEffect);
}

StepResult StepItemEffect(ItemFrame& f) {
    BattleState& state = St();
    const uint16_t item = f.item;
    if (item == kWildEscapeItem && f.wild) {
        // The escape phase is placed right behind this one, with its step at the start and its
        // chance at 100. It would find nothing to do without the leave flag, which StepItemMessage
        // sets before this phase ends.
        Queue()[1] = uint8_t(BattlePhase::PhaseEscape);
        state.escapeStep = kAtLeaveFlags;
        state.sureEscape = 1;
    } else if (IsSealingItem(item) && f.wild && !state.noEscapeBattle) {
        // The length is drawn before the success roll, and for the sure item too, whose 500 then
        // replaces it. Keeping both draws in this order keeps the random table in step between the
        // machines and a replay.
        state.sealCount = BattleRandom(2) + 3;
        int chance = SealChance(item, BattlerSlot(*f.target).level,
                                GetBattlerHeldItem(*f.user) == kSealingBoostItem, f.target->sealTurns > 0);
        if (item == kSureSealingItem) state.sealCount = 500;
        // A chance of 1400 succeeds on a roll of 1399 and fails on 1400. From here on, sealCount 0
        // means that the seal failed.
        if (BattleRandom(1999) >= chance) state.sealCount = 0;
        state.sealSucceeded = state.sealCount > 0 ? 1 : 0;
    }
    state.itemShown = item;
    state.itemUserSide = f.u;
    state.itemFrames = 0;
    if (IsSealingItem(item) && state.sealCount > 0) Scene().StartSealingFlash(item, f.u);
    return ItemThen(kAtItemPause);
}

StepResult StepItemPause(ItemFrame& f) {
    BattleState& state = St();
    // A successful seal waits for its flash to finish; any other item is shown for the message
    // hold time.
    if (IsSealingItem(f.item) && state.sealCount > 0) {
        if (Scene().StepSealingFlash()) return kWait;
    } else if (++state.itemFrames <= Scene().MessageHoldFrames()) {
        return kWait;
    }
    state.itemShown = 0;
    // The pause may have counted this up, and the message step needs it from 0.
    state.itemFrames = 0;
    return ItemThen(kAtSealTurns);
}

StepResult StepSealTurns(ItemFrame& f) {
    BattleState& state = St();
    if (IsSealingItem(f.item)) {
        // The target is written to only on success, so a failed try leaves a seal that is already
        // running at its own count. The other branch clears sealSucceeded for battles where
        // StepItemEffect made no roll and an old value could remain.
        if (state.sealCount > 0) f.target->sealTurns = state.sealCount;
        else state.sealSucceeded = 0;
    }
    return ItemThen(kAtItemMessage);
}

StepResult StepItemMessage(ItemFrame& f) {
    BattleState& state = St();
    const uint16_t item = f.item;
    const Battler& target = *f.target;
    char text[200];
    if (item == kWildEscapeItem && f.wild) {
        // This runs on each frame of the message, which does no harm as the value stays 1. The
        // escape phase queued by StepItemEffect reads it.
        f.packet->leaveFlag = 1;
        std::snprintf(text, sizeof text, "Wild %s\\nwas distracted by %s!", target.shownName, ItemName(item));
    } else if (IsSealingItem(item)) {
        // The reasons for failure are tested from the general to the particular: a trainer's
        // puppet, a battle that forbids sealing, and last a lost roll.
        if (state.sealCount > 0)
            std::snprintf(text, sizeof text, "Gotcha! Sealed %s!", target.shownName);
        else if (!f.wild)
            std::snprintf(text, sizeof text, "You can't seal another trainer's Puppet!");
        else if (state.noEscapeBattle)
            std::snprintf(text, sizeof text, "It seems you're unable to seal this\\nPuppet...");
        else
            std::snprintf(text, sizeof text, "But the sealing failed...");
    } else {
        std::snprintf(text, sizeof text, "However, nothing happened!");
    }
    if (StepBattleMessage(text, state.itemFrames)) return kWait;
    return ItemThen(kAtItemFormTriggers);
}

// The half-HP form of the user's side, then of the target's; itemFrames
// holds which (0 starts the user's, 1 runs it, 2 runs the target's).
StepResult StepItemFormTriggers(ItemFrame& f) {
    BattleState& state = St();
    if (state.itemFrames == 0) {
        // Both triggers keep their progress in these two fields, so they are reset before each
        // one; otherwise the target's would resume where the user's ended.
        state.routineStep = state.routineFrames = 0;
        state.itemFrames = 1;
    }
    if (state.itemFrames == 1) {
        if (RunHalfHPFormTrigger(f.u)) return kWait;
        state.routineStep = state.routineFrames = 0;
        state.itemFrames = 2;
    }
    if (RunHalfHPFormTrigger(f.t)) return kWait;
    Scene().ClearMessageWindow();
    PopBattlePhase(Queue());
    // The counters go back to 0 for the next item phase, and switchStep for a switch phase that
    // may follow.
    state.itemStep = kAtItemStart;
    state.itemFrames = 0;
    state.switchStep = 0;
    return kEnd;
}

// Where a step counter outside the list goes.
StepResult ItemOutside(ItemFrame&) {
    // An unknown step goes to the last step instead of popping here, so the form triggers still
    // run and the phase ends by its usual path.
    St().itemStep = kAtItemFormTriggers;
    St().itemFrames = 0;
    return kWait;
}

constexpr StepFunction<ItemFrame> kItemSteps[] = {ITEM_STEPS(STEP_FUNCTION)};

}  // namespace

void RunItemPhase(int order) {
    ItemFrame f;
    f.u = SwitchOrderSide(order);
    f.t = 1 - f.u;
    f.userSide = &GetBattleSide(f.u);
    f.user = &f.userSide->battler;
    f.target = &GetBattler(f.t);
    f.packet = &GetCommandPacket(f.u);
    f.item = f.packet->itemId;
    // True for BattleWild alone; a BattleSpecialWild battle is handled like a trainer's, so
    // neither sealing nor the escape item works there.
    f.wild = St().battleType == BattleWild;
    RunSteps(kItemSteps, St().itemStep, f, [](ItemFrame&) {}, ItemOutside);
    Battler& user = GetBattler(SwitchOrderSide(order));
    PuppetSlot& slot = BattlerSlot(user);
    NormaliseAilmentBytes(slot);
    // Each count belongs to one ailment in ailment1. Once that ailment is gone the count is
    // dropped, so catching it again starts from 0. This is done on each frame, after the bytes
    // have been normalised.
    if (slot.ailment1 != AilmentBadlyPoisoned) user.badPoisonCount = 0;
    if (slot.ailment1 != AilmentHeavilyBurned) user.heavyBurnCount = 0;
}

// --- Switching (phases 10, 11) ---------------------------------------------------------

// The random replacement: from a drawn slot, the first of seven probes with a species,
// HP and not the active slot (the seventh probe when none qualifies).
static int RandomReplacementSlot(const BattleSide& side) {
    // A start at slot 4 probes 4, 5, 0, 1, 2, 3 and 4 again. If none qualifies, the loop leaves
    // slot at 5, and (5 + 5) % 6 gives back 4, so the result is always in 0 to 5 but may be a slot
    // that cannot fight.
    int slot = int(BattleRandomValue() % 6u);
    for (int probe = 0; probe < 7; ++probe, slot = (slot + 1) % 6) {
        const BattleSlot& s = side.slots[slot];
        if (SlotSpecies(s.puppet) != 0 && s.puppet.hp > 0 && slot != side.activeIndex) return slot;
    }
    return (slot + 5) % 6;
}

namespace {

// The side switching out, by switch order.
struct SwitchFrame {
    int s;
    BattleSide* side;
    Battler* b;
    Battler* opp;
    CommandPacket* packet;
    bool replay;
};

// Each switch step shows a frame; the step in switchStep runs in the next.
void SwitchGoTo(int32_t step) { St().switchStep = step; }
StepResult SwitchThen(int32_t step) {
    SwitchGoTo(step);
    return kWait;
}

// Whichever way a side takes through this list, it ends at Exchange, even with no puppet to
// withdraw, because that step trades the packets and pops the phase.
#define SWITCH_STEPS(X) \
    X(ClearWindow) \
    X(WithdrawMessage) \
    X(HitsSwitching) \
    X(HitsSwitchingSkill) \
    X(WithdrawAnimation) \
    X(LeaveField) \
    X(ChooseReplacement) \
    X(RandomReplacement) \
    X(OpenPartyMenu) \
    X(TakePartyChoice) \
    X(Exchange)

enum SwitchStepId : int32_t { SWITCH_STEPS(STEP_ID) };

StepResult StepClearWindow(SwitchFrame&) {
    Scene().ClearMessageWindow();
    St().switchFrames = 0;
    return SwitchThen(kAtWithdrawMessage);
}

StepResult StepWithdrawMessage(SwitchFrame& f) {
    BattleState& state = St();
    Battler& b = *f.b;
    Battler& opp = *f.opp;
    char text[200], name[32];
    // Nobody is leaving, or the puppet is already off the field: there is nothing to withdraw, but
    // the exchange still has to happen.
    if (b.command == LeaveNone || !b.onField) return SwitchThen(kAtExchange);
    ShownName(name, f.s);
    if (b.command == LeaveSwitch && f.s == 1)
        std::snprintf(text, sizeof text, "%.32s has withdrawn\\n%.32s!", f.side->trainerName, b.shownName);
    else if (b.command == LeaveSwitch)
        std::snprintf(text, sizeof text, "%.32s! Come back!", b.shownName);
    else if (b.command == LeaveWithdrawn)
        std::snprintf(text, sizeof text, "%s has returned to\\n%.32s!", name, f.side->trainerName);
    else
        std::snprintf(text, sizeof text, "%s was blown away!", name);
    // This text is typed but not held, so the counter is reset by hand here.
    if (b.command == LeaveBlownAway) {
        if (Scene().RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return kWait;
        Scene().ClearMessageWindow();
        state.switchFrames = 0;
    } else if (StepBattleMessage(text, state.switchFrames)) {
        return kWait;
    }
    // Binding ties the two battlers together, so it ends for both when one leaves. The opponent is
    // also free to leave again.
    b.bindTurns = b.restrictTurns = 0;
    opp.bindTurns = opp.restrictTurns = 0;
    opp.noLeave = 0;
    return SwitchThen(kAtHitsSwitching);
}

StepResult StepHitsSwitching(SwitchFrame& f) {
    const Battler& opp = *f.opp;
    // An opponent that chose this kind of skill and has not acted yet strikes before the puppet
    // gets away. The action counters are zeroed so that the skill starts from its first step.
    if (GetSkillData(opp.chosenSkill).effectId == kEffectHitsSwitching && !opp.actedThisTurn) {
        Scene().ClearMessageWindow();
        SkillActionState& action = GetSkillActionState();
        action.actionStep = action.actionSubStep = action.actionFrames = 0;
        action.skillBounced = 0;
        return SwitchThen(kAtHitsSwitchingSkill);
    }
    Scene().StartWithdrawAnimation(f.s);
    return SwitchThen(kAtWithdrawAnimation);
}

StepResult StepHitsSwitchingSkill(SwitchFrame& f) {
    if (ExecuteSkillAction(f.opp->turnOrderIndex, 1)) return kWait;
    // The hit took the puppet off the field, so there is no withdrawal to show. Slot 255 names no
    // replacement for now; IsDecisionAllowed expects that after a faint until the end of the turn.
    if (!f.b->onField) {
        f.packet->switchSlot = 255;
        return SwitchThen(kAtExchange);
    }
    Scene().StartWithdrawAnimation(f.s);
    return SwitchThen(kAtWithdrawAnimation);
}

StepResult StepWithdrawAnimation(SwitchFrame& f) {
    if (Scene().StepWithdrawAnimation(f.s)) return kWait;
    return SwitchThen(kAtLeaveField);
}

StepResult StepLeaveField(SwitchFrame& f) {
    Battler& b = *f.b;
    b.onField = 0;
    // The switch uses up the side's action for this turn.
    b.actedThisTurn = 1;
    PuppetSlot& slot = BattlerSlot(b);
    if (b.ability == kAbilityCuresOnSwitch) {
        slot.ailment1 = slot.ailment2 = 0;
        slot.slotExtra = 0;
    } else if (b.ability == kAbilityHealsOnSwitch && slot.hp > 0 && slot.ailment1 != AilmentWeakened &&
               slot.ailment1 != AilmentBadlyWeakened && slot.ailment2 != AilmentWeakened &&
               slot.ailment2 != AilmentBadlyWeakened &&
               !(GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer)) {
        HealBattlerHP(b, GetBattlerMaxHP(b) / 3);
    }
    SwitchGoTo(kAtChooseReplacement);
    Scene().ClearMessageWindow();
    return kWait;
}

StepResult StepChooseReplacement(SwitchFrame& f) {
    BattleState& state = St();
    switch (f.b->command) {
    case LeaveNone: return SwitchThen(kAtExchange);
    // The slot was already named in the command phase; the next step fills it in only if it is
    // 255.
    case LeaveSwitch: return SwitchThen(kAtRandomReplacement);
    case LeaveWithdrawn:
        if (f.s == 0) {
            bool any = false;
            for (int k = 0; k < 6; ++k)
                if (k != f.side->activeIndex && CanSwitchToSlot(k, *f.side)) any = true;
            if (!any) return SwitchThen(kAtRandomReplacement);
            if (!f.replay) {
                uint8_t* q = Queue();
                state.savedPhase = BattlePhase(q[0]);
                // The queue behind the running phase is saved before it is changed. The running
                // phase is then put at index 1 as well, so that it comes round again and continues
                // at OpenPartyMenu. StepTakePartyChoice copies the 16 bytes back.
                std::memcpy(state.savedQueue, q + 1, 16);
                StartFade(0);
                q[1] = uint8_t(state.savedPhase);
            }
            return SwitchThen(kAtOpenPartyMenu);
        }
        // Side 1 opens no menu: the AI chooses, and in a replay even that is left out.
        if (!f.replay) SelectAIStrategy();
        return SwitchThen(kAtExchange);
    default:
        // A blown-away puppet's side has no say: clearing the slot makes the next step use its
        // random pick.
        f.packet->switchSlot = 255;
        return SwitchThen(kAtRandomReplacement);
    }
}

StepResult StepRandomReplacement(SwitchFrame& f) {
    // Drawn even when a slot is already named and the pick is thrown away, so the random table
    // advances by the same amount in both cases.
    const int pick = RandomReplacementSlot(*f.side);
    if (f.packet->switchSlot == 255) f.packet->switchSlot = uint8_t(pick);
    return SwitchThen(kAtExchange);
}

StepResult StepOpenPartyMenu(SwitchFrame& f) {
    BattleState& state = St();
    if (!f.replay) {
        StartFade(1);
        Queue()[1] = uint8_t(state.savedPhase);
        Scene().StartNetworkTimer(90000);
        // Set before the menu opens, so that leaving it without a choice yields 255, which names
        // no slot.
        state.partyMenuChoice = 255;
        Scene().OpenPartyMenu(0);
    }
    return SwitchThen(kAtTakePartyChoice);
}

StepResult StepTakePartyChoice(SwitchFrame& f) {
    BattleState& state = St();
    if (!f.replay) {
        // The saved phases return only now that the menu is done with the queue; without this the
        // rest of the turn would be lost.
        std::memcpy(Queue() + 1, state.savedQueue, 16);
        f.packet->switchSlot = uint8_t(state.partyMenuChoice);
    }
    return SwitchThen(kAtExchange);
}

// Also where a step counter outside the list goes.
StepResult StepExchange(SwitchFrame& f) {
    BattleState& state = St();
    // 1 means the exchange is still going on and -1 that it gave up. The step stays where it is
    // while waiting, so the call is repeated on each frame.
    const int exchanged = Scene().ExchangeBattleCommand();
    if (exchanged == 1) return kWait;
    // Cleared only once the exchange is over, and before the error branch, so both ways out leave
    // the switch state ready for its next use.
    f.b->command = LeaveNone;
    SwitchGoTo(kAtClearWindow);
    state.switchFrames = 0;
    if (exchanged == -1) {
        CloseBattleAfterExchangeError();
        return kWait;
    }
    // A packet from side 1 that fails the check loses its slot, so the send-out does not act on a
    // slot out of range.
    if (!IsCommandPacketValid(1)) GetCommandPacket(1).switchSlot = 255;
    PopBattlePhase(Queue());
    state.sendOutStep = 0;
    return kWait;
}

constexpr StepFunction<SwitchFrame> kSwitchSteps[] = {SWITCH_STEPS(STEP_FUNCTION)};

}  // namespace

// Runs once per frame for the side that is first or second in switch order. A step outside the
// list is handled by StepExchange, so the packets are still traded and the phase still ends.
void RunSwitchPhase(int order) {
    BattleState& state = St();
    SwitchFrame f;
    f.s = SwitchOrderSide(order);
    f.side = &GetBattleSide(f.s);
    f.b = &f.side->battler;
    f.opp = &GetBattler(1 - f.s);
    f.packet = &GetCommandPacket(f.s);
    f.replay = state.battleType == BattleReplay;
    RunSteps(kSwitchSteps, state.switchStep, f, [](SwitchFrame&) {}, StepExchange);
}

// --- Result (phase 15) ---------------------------------------------------------------

void RunResultPhase() {
    BattleState& state = St();
    // A pause of 30 frames before anything is shown, counted from the reset in CheckBattleEnd.
    if (state.resultFrames < 30) {
        ++state.resultFrames;
        return;
    }
    const BattleType type = state.battleType;
    const bool l0 = GetCommandPacket(0).leaveFlag != 0, l1 = GetCommandPacket(1).leaveFlag != 0;
    if (!state.resultMusicDone) {
        state.resultMusicDone = 1;
        if (state.lastBattleResult == 1) {
            // Leaving a wild battle is also stored as 1, so the flags are checked to keep the
            // victory music for a real win.
            if (type == BattleWild && !l0 && !l1) Scene().RequestMusic(kWildVictoryMusic);
            else if (type == BattleOperator) Scene().RequestMusic(state.operatorMusic);
        }
        // Wild battles have no text to read, so their wait gets a head start: with a hold time of
        // 90, about 30 frames remain.
        if (type == BattleWild || type == BattleSpecialWild) state.resultHold = 60;
    }
    const char* foe = GetBattleSide(1).trainerName;
    char text[160] = "";
    const uint8_t r = state.lastBattleResult;
    if (type == BattleOperator && !state.ruleBattle) {
        // Two texts are enough here, because CheckBattleEnd stores only 1 or 2 outside rule
        // battles.
        std::snprintf(text, sizeof text, r == 1 ? "Defeated %s!" : "Lost to %s...", foe);
    } else if (type == BattleOperator || type == BattleNetwork || type == BattleReplay) {
        if (r == 1) std::snprintf(text, sizeof text, l1 ? "%s has surrendered." : "Defeated %s!", foe);
        else if (r == 2 && !l0) std::snprintf(text, sizeof text, "Lost to %s...", foe);
        else if (r == 2) std::snprintf(text, sizeof text, "%s surrendered.", GetBattleSide(0).trainerName);
        else std::snprintf(text, sizeof text, l0 ? "%s has surrendered." : "%s has tied!", foe);
    }
    // Wild battles leave the text empty and go straight to the hold.
    if (text[0] && Scene().RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return;
    ++state.resultHold;
    if (state.resultHold <= Scene().MessageHoldFrames()) return;
    Scene().ClearMessageWindow();
    state.resultHold = 0;
    state.resultMusicDone = 0;
    // Replaces the running phase without a pop, so the phases queued behind it keep their places.
    // The two fields above are reset first, ready for the next battle's result.
    Queue()[0] = uint8_t(BattlePhase::PhaseAftermath);
}
