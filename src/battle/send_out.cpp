// Phase 4: new puppets enter the field, and everything that happens when a
// puppet enters: the send-out message and swing, White Lily Dance, the four
// traps, the faint check, entry abilities and held items, the appearance
// change and the entry item messages. Both sides in switch-in order.
#include <cstdio>

#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battler.h"
#include "battle/damage_apply.h"
#include "battle/held_item_reactions.h"
#include "battle/phase_common.h"
#include "battle/skill_exec.h"
#include "battle/step_runner.h"
#include "battle/turn_order.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

BattleState& St() { return GetBattleState(); }

// The send-out steps keep their state in BattleState.
struct SendOutFrame {};

// Sub-step and frame count go back to 0 with every move, because the next step reads 0 as its
// first sub-step and counts its own frames from there. Steps that must keep the count use
// NextKeepingFrames instead.
void NextStep() {
    St().sendOutStep += 1;
    St().sendOutSubStep = 0;
    St().sendOutFrames = 0;
}

// A nonzero answer means the text is still up, so the caller returns 1 and comes back with the
// same text next frame. sendOutFrames is the counter, so a step can't count anything else in it
// while a message runs.
int Message(const char* text) { return StepBattleMessage(text, St().sendOutFrames); }

void ClearRoutine() {
    St().routineStep = 0;
    St().routineFrames = 0;
}

// A part that runs an ability routine clears the routine's counters on its
// first frame only.
void ClearRoutineOnFirstFrame() {
    // kClear is 0, the value NextStep leaves behind. Moving on to kRunning keeps later frames from
    // wiping the progress of a routine that is under way.
    enum { kClear, kRunning };
    if (St().sendOutSubStep == kClear) {
        ClearRoutine();
        St().sendOutSubStep = kRunning;
    }
}

// The sides whose packet names a slot send that puppet out.
void StartSendOut() {
    BattleState& state = St();
    for (int order = 0; order < 2; ++order) {
        const int s = SwitchOrderSide(order);
        BattleSide& side = GetBattleSide(s);
        CommandPacket& packet = GetCommandPacket(s);
        // Cleared before the tests below, so a side that is skipped doesn't keep the flag of an
        // earlier send-out. SendOutMessage answers 0 at once for such a side.
        state.sendOutPending[s] = 0;
        // A slot of 255 means that the side sends nobody. A battler still on the field is left
        // alone even if its packet names a slot.
        if (side.battler.onField || packet.switchSlot == 255) continue;
        if (packet.switchSlot > 5) {  // damaged packet: nobody is sent
            packet.switchSlot = 255;
            continue;
        }
        // LoadActiveBattler is handed just the side, so the index of the new puppet has to be in
        // place before the call.
        side.activeIndex = packet.switchSlot;
        LoadActiveBattler(side);
        Scene().StartSendOutAnimation(s);
        state.sendOutPending[s] = 1;
        // Only side 0's puppet can set this. Nothing in this phase takes it back, so a later
        // switch to a puppet without the item leaves it set.
        if (s == 0 && GetBattlerHeldItem(side.battler) == kDoubleDropItem) state.doubleDrop = 1;
    }
    NextStep();
    Scene().ClearMessageWindow();
}

// The send-out message and swing of one side. 1 while running.
int SendOutMessage(int s) {
    BattleState& state = St();
    if (!state.sendOutPending[s]) return 0;
    BattleSide& side = GetBattleSide(s);
    Battler& b = side.battler;
    CommandPacket& packet = GetCommandPacket(s);
    char text[160];
    // Dragged-out puppets get the same text on both sides, so this test comes before the choice by
    // side.
    if (packet.draggedOut) {
        char name[32];
        ShownName(name, s);
        std::snprintf(text, sizeof text, "%s was dragged out into\\nbattle!", name);
    } else if (s == 0) {
        // The precision in %.32s stops the read after 32 characters, even where a name fills its
        // buffer without a terminator.
        std::snprintf(text, sizeof text, "Go! %.32s!", b.shownName);
    } else {
        std::snprintf(text, sizeof text, "%.32s sent out %.32s!", side.trainerName, b.shownName);
    }
    // The send-out text is held for half the usual time. With a hold of 60, half is 30: once the
    // text is typed, 29 frames answer 1 and the 30th falls through to the swing. A half of 0
    // starts the swing at once.
    const int half = Scene().MessageHoldFrames() / 2;
    enum { kTypeMessage, kSwing };
    if (state.sendOutSubStep == kTypeMessage) {
        if (Scene().RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return 1;
        if (state.sendOutFrames < half) {
            ++state.sendOutFrames;
            if (state.sendOutFrames < half) return 1;
        }
        state.sendOutSubStep = kSwing;
    }
    // The battler counts as on the field from the first frame of the swing, not from StartSendOut.
    // FaintCheck and the entry item texts test this flag later in the phase.
    b.onField = 1;
    if (Scene().StepSendOutAnimation(s)) return 1;
    // The packet is used up only when the swing is over. 255 marks it as done, and draggedOut must
    // fall too or the next ordinary switch would show the dragged-out text.
    packet.switchSlot = 255;
    packet.draggedOut = 0;
    state.sendOutFrames = 0;
    Scene().ClearMessageWindow();
    return 0;
}

// White Lily Dance heals a puppet entering its side.
int WhiteLily(int s) {
    BattleState& state = St();
    Battler& b = GetBattler(s);
    // Only a puppet that has just entered, with no turn on the field yet, can take the heal. The
    // pending flag waits for it until then.
    if (b.turnsOnField != 0 || !b.whiteLilyPending) return 0;
    PuppetSlot& slot = BattlerSlot(b);
    enum { Decide, Sparkle, Healed, Failed };
    if (state.sendOutSubStep == Decide) {
        NormaliseAilmentBytes(slot);
        // Suzaku terrain spoils the heal unless the puppet has kAbilitySuzakuHealer, and a
        // Weakened ailment in either byte spoils it on any terrain.
        const bool fails = (GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer) ||
                           slot.ailment1 == AilmentWeakened || slot.ailment2 == AilmentWeakened;
        if (fails) {
            state.sendOutSubStep = Failed;
        } else {
            HealPuppetSlot(999, slot);
            // Both ailment bytes and slotExtra go together, because slotExtra carries the turn
            // count of the Stopped ailment and would otherwise outlive it.
            slot.ailment1 = slot.ailment2 = 0;
            slot.slotExtra = 0;
            StartRecoveryEffect(s, 0);
            state.sendOutSubStep = Sparkle;
        }
    }
    if (state.sendOutSubStep == Sparkle) {
        if (Scene().StepRecoveryEffect()) return 1;
        state.sendOutSubStep = Healed;
    }
    char text[160];
    if (state.sendOutSubStep == Healed) {
        char name[32];
        ShownName(name, s);
        std::snprintf(text, sizeof text, "%s was healed due to the\\neffects of White Lily Dance!", name);
    } else {
        std::snprintf(text, sizeof text, "White Lily Dance failed...");
    }
    if (Message(text)) return 1;
    // The flag falls after the last frame of the text, also when the dance failed. Cleared
    // earlier, the test at the top would answer 0 on the next frame and cut the text short.
    b.whiteLilyPending = 0;
    return 0;
}

// One factor of 0 against either type is enough. A second type of TypeNone is skipped here, unlike
// in StealthTrapLoss, and the modulo keeps a type number beyond the chart inside it.
bool TypeImmuneTo(const Battler& b, ElementType attackType) {
    const TypeChart& chart = GetTypeChart();
    return chart.chart[attackType][b.type1 % kTypeCount] == 0.0 ||
           (b.type2 != TypeNone && chart.chart[attackType][b.type2 % kTypeCount] == 0.0);
}

}  // namespace

// HP a puppet loses to the Mine Trap's layers; 0 when it is immune. The AI's
// estimate exempts kAbilityCatchesEarth always unless `weatherAware`.
int MineTrapLoss(const Battler& b, int layers, bool weatherAware) {
    if (layers <= 0) return 0;
    if (TypeImmuneTo(b, TypeEarth) || !TakesIndirectDamage(b)) return 0;
    if (b.ability == kAbilityCatchesEarth) {
        const FieldState& field = GetFieldState();
        // With weatherAware set, the ability's exemption is lifted while a duststorm blows and no
        // ability suppresses the weather. In any other weather the puppet loses nothing.
        if (!weatherAware || !(field.weather == WeatherDuststorm && field.weatherSuppressed == 0)) return 0;
    }
    const int maxHP = GetBattlerMaxHP(b);
    // With 200 max HP, one layer costs 25, two cost 33 and three cost 50, each rounded down. Any
    // higher count costs 1.
    int loss = layers == 1 ? maxHP / 8 : layers == 2 ? maxHP / 6 : layers == 3 ? maxHP / 4 : 1;
    // Small puppets still lose something: 7 max HP with one layer gives 7 / 8 = 0, raised to 1.
    return loss < 1 ? 1 : loss;
}

// HP lost to the Stealth Trap: max HP times the Steel factors against both
// types (a single-typed puppet's second type is 0, whose factor counts too), / 8.
int StealthTrapLoss(const Battler& b) {
    if (!TakesIndirectDamage(b)) return 0;
    const TypeChart& chart = GetTypeChart();
    const double factor =
        chart.chart[TypeSteel][b.type1 % kTypeCount] * chart.chart[TypeSteel][b.type2 % kTypeCount];
    // The product is cut to a whole number before the division. With 150 max HP and factors 2.0
    // and 1.0 that is 300 / 8 = 37; with 100 max HP and 0.5 twice it is 25 / 8 = 3.
    const int loss = int(GetBattlerMaxHP(b) * factor) / 8;
    // A factor of 0 also ends up as 1 here, so the type chart can shrink this loss but not cancel
    // it.
    return loss < 1 ? 1 : loss;
}

namespace {

enum TrapKind { kMineTrap, kStealthTrap, kBindTrap, kPoisonTrap };

// One trap on one side. 1 while running.
int Trap(TrapKind trap, int s) {
    BattleState& state = St();
    Battler& b = GetBattler(s);
    if (b.turnsOnField != 0) return 0;
    // The order of these pointers, and of the texts in kTexts, has to follow TrapKind, since the
    // trap's number indexes both.
    uint8_t* hit[4] = {&b.mineTrapHit, &b.stealthTrapHit, &b.bindTrapHit, &b.poisonTrapHit};
    enum { Decide, Show, After, Clear };
    // The mark is tested in the first sub-step only. This function sets it itself a few lines on,
    // and the frames that show the text must still get past this test.
    if (*hit[trap] && state.sendOutSubStep == Decide) return 0;
    char name[32], text[160];
    ShownName(name, s);
    if (state.sendOutSubStep == Decide) {
        *hit[trap] = 1;
        // The mark is already set by now, so a trap that finds the puppet inactive or immune isn't
        // tried on it again while the mark stands.
        if (!IsBattlerActive(b)) return 0;
        switch (trap) {
        case kMineTrap: {
            const int loss = MineTrapLoss(b, b.mineTrap, true);
            if (loss <= 0) return 0;
            // The HP goes down in the frame that decides, before the text. A puppet brought to 0
            // stays until the FaintCheck steps, which come after all the traps.
            DamageBattlerHP(b, loss);
            break;
        }
        case kStealthTrap:
            if (!b.stealthTrap || !TakesIndirectDamage(b)) return 0;
            DamageBattlerHP(b, StealthTrapLoss(b));
            break;
        case kBindTrap:
            if (!b.bindTrap || b.type1 == TypeDark || b.type2 == TypeDark) return 0;
            break;
        case kPoisonTrap: {
            if (b.poisonTrap <= 0 || b.ability == kAbilityCatchesEarth || b.ability == kAbilityCatchesPoison) return 0;
            // A Poison-type that reaches this test removes the trap instead of falling for it.
            // Because the two abilities above leave first, a Poison-type with one of them leaves
            // the trap lying.
            if (b.type1 == TypePoison || b.type2 == TypePoison) {
                state.sendOutSubStep = Clear;
                break;
            }
            if (b.rainbowTurns > 0) return 0;
            // Two or more layers ask for ailment 7, one layer for ailment 1. The call at the end
            // of this function repeats the same choice, so both have to change together.
            const int code = CanInflictAilment(s, b.poisonTrap >= 2 ? 7 : 1, 0, 0);
            if (code != InflictOk && code != InflictUpgrade) return 0;
            break;
        }
        }
        // The poison case may have moved on to Clear already, and that choice must not be
        // overwritten with Show.
        if (state.sendOutSubStep == Decide) state.sendOutSubStep = Show;
    }
    if (state.sendOutSubStep == Clear) {
        std::snprintf(text, sizeof text, "%s cleared the Poison Trap!", name);
        if (Message(text)) return 1;
        b.poisonTrap = 0;
        return 0;
    }
    static const char* const kTexts[4] = {"%s fell for the Mine Trap!", "%s fell for the Stealth Trap!",
                                          "%s fell for the Bind Trap!", "%s fell for the Poison Trap!"};
    if (state.sendOutSubStep == Show) {
        std::snprintf(text, sizeof text, kTexts[trap], name);
        if (Message(text)) return 1;
        state.sendOutSubStep = After;
        // The stat and ailment routines called below keep their place in these counters, so both
        // start from 0 once, when the trap's own text is over.
        state.statChangeStep = 0;
        state.ailmentStep = 0;
    }
    // The sub-step stays at After while the routine runs, so the trap's text isn't shown again.
    // The routine's answer is passed up as this step's answer.
    if (trap == kBindTrap) return RunStatStageChange(StatSpeed, s, -1, 1, 1, 0, nullptr);
    if (trap == kPoisonTrap) return InflictAilmentWithMessage(b.poisonTrap >= 2 ? 7 : 1, s, 0);
    return 0;
}

// OneSide takes a function of one int, so this fixes the trap kind at compile time and lets one
// Trap body serve all eight trap steps.
template <TrapKind trap>
int RunTrap(int s) {
    return Trap(trap, s);
}

// The fainted flag keeps a puppet that is already down from going through the animation again.
int FaintCheck(int s) {
    Battler& b = GetBattler(s);
    if (b.fainted || !b.onField || BattlerSlot(b).hp > 0) return 0;
    return Scene().RunFaintAnimation(s);
}

int EntryItemMessage(int s) {
    Battler& b = GetBattler(s);
    // Puppets with either ability never show an item text, and entryItemShown limits the others to
    // one text.
    if (b.turnsOnField != 0 || b.ability == kAbilityNoOwnItems || b.ability == kAbilityIgnoresAll || b.entryItemShown)
        return 0;
    char name[32], text[200];
    ShownName(name, s);
    const uint16_t item = CanUseHeldItem(b) ? GetBattlerHeldItem(b) : 0;
    const Battler& o = GetOpposingBattler(b);
    int holds = 1;
    if (item == kFloatStone && b.onField) {
        std::snprintf(text, sizeof text, "%s is floating with a Float\\nStone!", name);
    } else if (item == kOutlookGlasses && o.onField) {
        holds = 2;
        // The foe's item is read without CanUseHeldItem, so the glasses also name an item that its
        // holder can't use at the moment.
        const uint16_t foeItem = GetBattlerHeldItem(o);
        if (foeItem == 0)
            std::snprintf(text, sizeof text, "%s can see that the foe has no\\nitem with their Outlook Glasses!", name);
        else
            std::snprintf(text, sizeof text, "%s can see the foe's\\n%swith their Outlook\\nGlasses!", name,
                          TableStringAt(GetItemTable().names, foeItem));
    } else if (item == kSealingThread && b.onField) {
        std::snprintf(text, sizeof text, "%s has set the Sealing Thread!", name);
    } else {
        // With no text to show, the mark is set at once, which settles the matter for this stay on
        // the field.
        b.entryItemShown = 1;
        return 0;
    }
    BattleState& state = St();
    if (Scene().RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return 1;
    ++state.sendOutFrames;
    // The count goes up before the test, so a hold of 60 keeps the finished text for 60 waiting
    // frames and clears it on the next. The glasses' longer text has holds at 2 and waits 120.
    if (state.sendOutFrames <= Scene().MessageHoldFrames() * holds) return 1;
    Scene().ClearMessageWindow();
    state.sendOutFrames = 0;
    // Set only when the text is over, because the test at the top of the function would otherwise
    // end it on its second frame.
    b.entryItemShown = 1;
    return 0;
}

void FinishSendOut() {
    BattleState& state = St();
    FieldState& field = GetFieldState();
    // Worked out afresh from both abilities, so the weather comes back when the puppet that
    // suppressed it has been replaced by one that doesn't.
    field.weatherSuppressed =
        (GetBattler(0).ability == kAbilitySuppressesWeather || GetBattler(1).ability == kAbilitySuppressesWeather) ? 1
                                                                                                                   : 0;
    state.sendOutSubStep = 0;
    uint8_t* queue = GetBattlePhaseQueue();
    // CheckBattleEnd answers 0 when the battle is over. The closing phases have to be queued
    // before the pop, which takes this phase off the queue.
    if (CheckBattleEnd() == 0) QueueBattleClose(queue);
    PopBattlePhase(queue);
    state.switchStep = 0;
    SkillActionState& action = GetSkillActionState();
    // These counters are shared with ExecuteSkillAction. At 0, with the bounce flag down, the next
    // skill begins at its first step with its own side acting.
    action.actionStep = action.actionSubStep = action.actionFrames = 0;
    action.skillBounced = 0;
    state.recomputeSwitchOrder = 0;
}

int EntryAbility(int s) {
    ClearRoutineOnFirstFrame();
    const Battler& b = GetBattler(s);
    // The && chain calls RunEntryAbility only for an active puppet that has just entered and
    // hasn't had its entry ability, so the routine doesn't start for anyone else.
    return b.turnsOnField == 0 && !b.entryAbilityDone && IsBattlerActive(b) && RunEntryAbility(s);
}

// There is no test for a new arrival here, so a puppet that was already on the field can change
// form in this step as well.
int AppearanceChange(int s) {
    ClearRoutineOnFirstFrame();
    if (RunHalfHPFormTrigger(s)) return 1;
    ClearRoutine();
    return 0;
}

// The part of a step for one side: `Part` runs every frame until it answers
// 0, then the next step follows in the next frame.
template <int (*Part)(int side), int order>
StepResult OneSide(SendOutFrame&) {
    // The side is looked up every frame, so a change of switch-in order between steps takes effect
    // at once. A part with nothing to do still costs one frame, since both paths wait.
    if (Part(SwitchOrderSide(order))) return kWait;
    NextStep();
    return kWait;
}

StepResult StepStart(SendOutFrame&) {
    StartSendOut();
    return kNext;
}

// The second side's send-out is followed by the next step in the same frame.
StepResult StepSendOutSecond(SendOutFrame&) {
    if (SendOutMessage(SwitchOrderSide(1))) return kWait;
    NextStep();
    return kNext;
}

// Runs when both send-outs are over and before any trap or entry ability. Every OneSide step from
// here on therefore uses the new order, and the snapshots hold the stages from before those
// effects changed them.
StepResult StepSwitchInOrder(SendOutFrame&) {
    if (St().recomputeSwitchOrder) {
        DecideSwitchInOrder();
        ClearRoutine();
    }
    SnapshotStatStages(0);
    SnapshotStatStages(1);
    NextStep();
    return kWait;
}

// The next step follows with its sub-step cleared and the frame count kept.
StepResult NextKeepingFrames() {
    St().sendOutSubStep = 0;
    St().sendOutStep += 1;
    return kWait;
}

StepResult StepTrapsDone(SendOutFrame&) { return NextKeepingFrames(); }

// Held-item triggers, then stat mirrors, each for order 0 then 1.
StepResult StepEntryItems(SendOutFrame&) {
    int& sub = St().sendOutSubStep;
    // Even sub-steps clear the counters and odd ones run a routine, and sub / 2 names it: 1 and 3
    // are the held items of order 0 and 1, 5 and 7 the stat mirrors of order 0 and 1.
    while (sub < 8) {
        if (sub % 2 == 0) {
            ClearRoutine();
            GetSkillSharedState().reactionStep = 0;
            ++sub;
        }
        const int k = sub / 2;
        const int running = k < 2 ? HeldItemReaction(k) : RunStatMirrorAbility(k - 2);
        // Waiting leaves the sub-step odd, so the counters aren't cleared again in the middle of a
        // routine.
        if (running) return kWait;
        ++sub;
    }
    return NextKeepingFrames();
}

// A puppet that entered this turn does not act any more.
StepResult StepEnteredActed(SendOutFrame&) {
    for (int s = 0; s < 2; ++s)
        if (GetBattler(s).turnsOnField == 0) GetBattler(s).actedThisTurn = 1;
    St().sendOutStep += 1;
    return kWait;
}

// The phase is over; run again without a reset, it only repeats this step.
StepResult StepFinish(SendOutFrame&) {
    FinishSendOut();
    return kWait;
}

// Each name is Step plus an entry of SEND_OUT_STEPS, since the table below is built from that
// list. The second argument is the place in the switch-in order, not a side number.
constexpr StepFunction<SendOutFrame> StepSendOutFirst = OneSide<SendOutMessage, 0>;
constexpr StepFunction<SendOutFrame> StepWhiteLilyFirst = OneSide<WhiteLily, 0>;
constexpr StepFunction<SendOutFrame> StepWhiteLilySecond = OneSide<WhiteLily, 1>;
constexpr StepFunction<SendOutFrame> StepMineTrapFirst = OneSide<RunTrap<kMineTrap>, 0>;
constexpr StepFunction<SendOutFrame> StepMineTrapSecond = OneSide<RunTrap<kMineTrap>, 1>;
constexpr StepFunction<SendOutFrame> StepStealthTrapFirst = OneSide<RunTrap<kStealthTrap>, 0>;
constexpr StepFunction<SendOutFrame> StepStealthTrapSecond = OneSide<RunTrap<kStealthTrap>, 1>;
constexpr StepFunction<SendOutFrame> StepBindTrapFirst = OneSide<RunTrap<kBindTrap>, 0>;
constexpr StepFunction<SendOutFrame> StepBindTrapSecond = OneSide<RunTrap<kBindTrap>, 1>;
constexpr StepFunction<SendOutFrame> StepPoisonTrapFirst = OneSide<RunTrap<kPoisonTrap>, 0>;
constexpr StepFunction<SendOutFrame> StepPoisonTrapSecond = OneSide<RunTrap<kPoisonTrap>, 1>;
constexpr StepFunction<SendOutFrame> StepFaintCheckFirst = OneSide<FaintCheck, 0>;
constexpr StepFunction<SendOutFrame> StepFaintCheckSecond = OneSide<FaintCheck, 1>;
constexpr StepFunction<SendOutFrame> StepEntryAbilityFirst = OneSide<EntryAbility, 0>;
constexpr StepFunction<SendOutFrame> StepEntryAbilitySecond = OneSide<EntryAbility, 1>;
constexpr StepFunction<SendOutFrame> StepAppearanceFirst = OneSide<AppearanceChange, 0>;
constexpr StepFunction<SendOutFrame> StepAppearanceSecond = OneSide<AppearanceChange, 1>;
constexpr StepFunction<SendOutFrame> StepEntryItemMessageFirst = OneSide<EntryItemMessage, 0>;
constexpr StepFunction<SendOutFrame> StepEntryItemMessageSecond = OneSide<EntryItemMessage, 1>;

// The steps of the phase, in run order; sendOutStep holds the place of the
// next one in this list.
#define SEND_OUT_STEPS(X) \
    X(Start) \
    X(SendOutFirst) \
    X(SendOutSecond) \
    X(SwitchInOrder) \
    X(WhiteLilyFirst) \
    X(WhiteLilySecond) \
    X(MineTrapFirst) \
    X(MineTrapSecond) \
    X(StealthTrapFirst) \
    X(StealthTrapSecond) \
    X(BindTrapFirst) \
    X(BindTrapSecond) \
    X(PoisonTrapFirst) \
    X(PoisonTrapSecond) \
    X(TrapsDone) \
    X(FaintCheckFirst) \
    X(FaintCheckSecond) \
    X(EntryAbilityFirst) \
    X(EntryAbilitySecond) \
    X(EntryItems) \
    X(AppearanceFirst) \
    X(AppearanceSecond) \
    X(EntryItemMessageFirst) \
    X(EntryItemMessageSecond) \
    X(EnteredActed) \
    X(Finish)

// The ids and the table come from one list, so a step's id is also its index in kSteps. Adding or
// moving an entry changes both together.
enum SendOutStepId : int32_t { SEND_OUT_STEPS(STEP_ID) };
constexpr StepFunction<SendOutFrame> kSteps[] = {SEND_OUT_STEPS(STEP_FUNCTION)};

// A step counter outside the list ends the phase.
StepResult StepOutside(SendOutFrame&) {
    // The closing work is done by the last step in the next frame, so a bad counter still pops the
    // phase instead of holding the battle in it.
    St().sendOutStep = kAtFinish;
    return kWait;
}

}  // namespace

// All progress is in BattleState, so the frame object is empty, the function that prepares it does
// nothing, and calling this once per frame carries the phase on.
void RunSendOutPhase() {
    SendOutFrame frame;
    RunSteps(kSteps, St().sendOutStep, frame, [](SendOutFrame&) {}, StepOutside);
}
