/*
 * Reads, writes and reports stat stages, with helpers for HP and activity. RunStatStageChange
 * drives a full change over many frames: it adjusts the amount for abilities, tests the guards,
 * lets ChangeStatWithMessage alter the stage and show it, and may then raise an attack stat in
 * answer. Progress lives in BattleState, so the caller repeats the same call until it answers 0,
 * and only one change can run at a time. statChangeStep must be 0 before a new change, since a
 * finished one leaves it past the last step.
 */
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/scrambler.h"

const char kStatNames[10][16] = {"HP",     "FoAtk", "FoDef",    "SpAtk",   "SpDef",
                                 "Speed",  "NULL",  "Accuracy", "Evasion", "Crit Rate"};

namespace {

// The steps of ChangeStatWithMessage on statMessageStep, in run order.
enum StatMessageStep : int32_t {
    kMessageStart,     // step 0
    kMessageGlowUp,    // step 1
    kMessageGlowDown,  // step 2
    kMessageText,      // step 3
    kMessageRefused,   // step 10
    // The counter stays here after the end and further calls answer 0, so a new message needs it
    // set back to kMessageStart.
    kMessageDone,
};

bool HasStage(int stat) { return (stat >= StatFoAtk && stat <= StatSpeed) || (stat >= StatAccuracy && stat <= StatCritRate); }

// HP and the NULL entry have no stage and give nullptr, which the callers must test for.
int8_t* StageByte(Battler& b, int stat) {
    if (stat >= StatFoAtk && stat <= StatSpeed) return &b.statStages[stat];
    if (stat == StatAccuracy) return &b.accuracyStage;
    if (stat == StatEvasion) return &b.evasionStage;
    if (stat == StatCritRate) return &b.critStage;
    return nullptr;
}

// The sum is taken in one signed byte, then held to the stat's bounds.
int8_t ClampStage(int stat, int value) {
    // Stage 5 plus 2 is 7, held to 6; crit stage 1 minus 2 is -1, held to 0. The sum must fit a
    // signed byte, as the cast comes before the bounds.
    const int8_t v = int8_t(value);
    const int low = stat == StatCritRate ? 0 : -6, high = stat == StatCritRate ? 2 : 6;
    return int8_t(v < low ? low : v > high ? high : v);
}

const char* StatName(int stat) { return kStatNames[stat >= 0 && stat <= 9 ? stat : StatNull]; }

// Full-width digits (code page 932) of a non-negative count.
void FullWidthNumber(char* out, size_t size, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value < 0 ? -value : value);
    size_t n = 0;
    // Each digit takes two bytes and the test keeps one more for the terminator, so digits that
    // don't fit are dropped. 3 becomes 0x82 0x52. The sign is lost here; the message wording
    // carries it. The size must be at least 1.
    for (const char* d = digits; *d && n + 2 < size; ++d) {
        out[n++] = char(0x82);
        out[n++] = char(0x4F + (*d - '0'));
    }
    out[n] = 0;
}

}  // namespace

void FormatFullWidthCount(char* out, size_t size, int value) { FullWidthNumber(out, size, value); }


int GetStatStage(int stat, const Battler& battler) {
    int8_t* stage = StageByte(const_cast<Battler&>(battler), stat);
    return stage ? *stage : 0;
}

void SetStatStage(Battler& battler, int value, int stat) {
    if (int8_t* stage = StageByte(battler, stat)) *stage = ClampStage(stat, value);
}

// Answers the change made, not the one asked for: adding 2 at stage 5 gives 1, at stage 6 it gives
// 0.
int AddStatStage(Battler& battler, int amount, int stat) {
    int8_t* stage = StageByte(battler, stat);
    if (!stage) return 0;
    const int8_t old = *stage;
    *stage = ClampStage(stat, old + amount);
    return *stage - old;
}

// Writes nothing: it works out what the change would come to, so that a refusal is known before
// the stage is touched. ChangeStatWithMessage leaves the inversion off because RunStatStageChange
// has already applied it.
int ChangeStatStage(const Battler& battler, int amount, int stat, uint8_t respectInversion, uint16_t opposingAbility) {
    if (!HasStage(stat)) return 0;
    if (respectInversion &&
        (battler.ability == kAbilityInvertsOwnChanges || opposingAbility == kAbilityInvertsFoeChanges))
        amount = -amount;
    const int old = GetStatStage(stat, battler);
    return ClampStage(stat, old + amount) - old;
}

bool IsBattlerActive(const Battler& battler) {
    return battler.fainted == 0 && battler.onField == 1 && BattlerSlot(battler).hp > 0 && battler.hiddenA == 0 &&
           battler.hiddenB == 0;
}

int BattlerHealthState(const Battler& battler) {
    PuppetSlot& slot = BattlerSlot(battler);
    PuppetSlotHasAilment(0, slot);  // moves a lone second ailment into the first byte
    if (!IsBattlerActive(battler)) return -1;
    // Full HP is tested before weakening, so a weakened puppet at full HP answers 1, not 2.
    if (slot.hp >= GetBattlerMaxHP(battler)) return 1;
    if (PuppetSlotHasAilment(AilmentWeakened, slot) || PuppetSlotHasAilment(AilmentBadlyWeakened, slot)) return 2;
    return 0;
}

int GetBattlerMaxHP(const Battler& battler) {
    // The HP formula reads species, style, potentials and effort: only those
    // fields are decoded (it is asked for often).
    const PuppetSlot& slot = BattlerSlot(battler);
    // The other fields stay zero, so any further field the HP formula comes to read must be
    // decoded here too.
    PuppetRecord record{};
    const StoredPuppet* stored = &slot.stored;
    DecodePuppetBytes(stored, offsetof(PuppetRecord, species), sizeof record.species, &record.species);
    DecodePuppetBytes(stored, offsetof(PuppetRecord, style), sizeof record.style, &record.style);
    DecodePuppetBytes(stored, offsetof(PuppetRecord, potentials), sizeof record.potentials, &record.potentials);
    DecodePuppetBytes(stored, offsetof(PuppetRecord, effort), sizeof record.effort, &record.effort);
    return CalcPuppetStat(record, slot.level, StatHP, 0);
}

int DamageBattlerHP(Battler& battler, int amount) {
    // An amount of zero or less still costs 1 HP. The answer is the HP really lost: 50 damage at
    // 30 HP leaves 0 and answers 30. The fainted flag is not set here.
    if (amount < 1) amount = 1;
    PuppetSlot& slot = BattlerSlot(battler);
    const int old = slot.hp;
    const int hp = old - amount;
    slot.hp = int16_t(hp < 0 ? 0 : hp);
    return old - slot.hp;
}

int HealBattlerHP(Battler& battler, int amount) {
    if (amount < 1) amount = 1;
    return HealPuppetSlot(amount, BattlerSlot(battler));
}

int StepSpriteBlink(Battler& battler, int32_t frame) {
    constexpr int32_t kBlinkFrames = 20;
    if (frame >= kBlinkFrames) {
        battler.spriteByte = 0;
        return 0;
    }
    // Two frames of every six set the byte and four clear it. The caller counts the frames, and
    // from frame 20 on the byte is cleared for good.
    battler.spriteByte = frame % 6 < 2 ? 1 : 0;
    return 1;
}

int ChangeStatWithMessage(int side, int stat, int amount, uint8_t showRefusal, uint8_t showGlow, uint8_t* doneFlag) {
    BattleState& state = GetBattleState();
    Battler& t = GetBattler(side);
    const BattleSceneServices& scene = GetBattleSceneServices();
    char name[32], text[128];
    FormatBattlerName(name, side, t.shownName);
    for (;;) {
        switch (state.statMessageStep) {
        case kMessageStart: {
            if (!IsBattlerActive(t) || stat == StatHP) {
                state.statMessageStep = kMessageDone;
                return 0;
            }
            if (ChangeStatStage(t, amount, stat, 0, 0) == 0) {
                state.statRefusedDirection = amount > 0 ? 1 : -1;
                state.statMessageStep = kMessageRefused;
                continue;
            }
            // The stage changes on this first call, before any glow or text. The change made is
            // kept for the later frames: an amount of 2 at stage 5 stores 1, so the text names no
            // count.
            state.statChangeMade = int8_t(AddStatStage(t, amount, stat));
            state.statGlowFrames = 0;
            state.statMessageFrames = 0;
            if (showGlow) {
                const bool raise = state.statChangeMade > 0;
                t.statGlowKind = raise ? 1 : 2;
                scene.RequestSoundEffect(raise ? 58 : 59);
                state.statMessageStep = kMessageGlowUp;
            } else {
                t.statGlowKind = 0;
                state.statMessageStep = kMessageText;
            }
            return 1;
        }
        case kMessageGlowUp:
            // From level 0 the eleventh call reaches 264 and is held to 255. Later calls add and
            // hold again, so statGlowFrames counts 31 calls at full level before the fade.
            t.statGlowLevel += 24.0f;
            if (t.statGlowLevel >= 255.0f) {
                t.statGlowLevel = 255.0f;
                if (++state.statGlowFrames > 30) state.statMessageStep = kMessageGlowDown;
            }
            return 1;
        case kMessageGlowDown:
            t.statGlowLevel -= 24.0f;
            if (t.statGlowLevel <= 0.0f) {
                t.statGlowLevel = 0.0f;
                t.statGlowKind = 0;
                // Set when the glow ends, before the text starts; a refused change or one without
                // glow leaves the flag alone.
                if (doneFlag) *doneFlag = 1;
                state.statMessageStep = kMessageText;
            }
            return 1;
        case kMessageText: {
            const int made = state.statChangeMade;
            if (made == 1) {
                std::snprintf(text, sizeof text, "%s's %s rose!", name, StatName(stat));
            } else if (made == -1) {
                std::snprintf(text, sizeof text, "%s's %s fell!", name, StatName(stat));
            } else {
                char count[16];
                FullWidthNumber(count, sizeof count, made);
                std::snprintf(text, sizeof text, made > 0 ? "%s's %s rose by %s stages!" : "%s's %s fell by %s stages!",
                              name, StatName(stat), count);
            }
            if (StepBattleMessage(text, state.statMessageFrames)) return 1;
            state.statMessageStep = kMessageDone;
            return 0;
        }
        case kMessageRefused:
            if (!showRefusal) {
                state.statMessageStep = kMessageDone;
                return 0;
            }
            std::snprintf(text, sizeof text,
                          state.statRefusedDirection > 0 ? "%s's %s can't go any\\nhigher!" : "%s's %s can't go any\\nlower!",
                          name, StatName(stat));
            if (StepBattleMessage(text, state.statMessageFrames)) return 1;
            state.statMessageStep = kMessageDone;
            return 0;
        default:
            return 0;
        }
    }
}

namespace {

// One stage change: T (side s) changes, O is the other side; the amount is
// the one left after the abilities that invert or double it.
struct StatChangeFrame {
    int stat;
    int s;
    int amount;
    uint8_t showRefusal;
    uint8_t showGlow;
    uint8_t selfInflicted;
    uint8_t* doneFlag;
    Battler* t;
    const Battler* o;
};

BattleState& St() { return GetBattleState(); }

// RunSteps reads the counter by reference, so the step set here runs within the same frame.
StepResult Then(int32_t step) {
    St().statChangeStep = step;
    return kNext;
}

// ChangeStatWithMessage starts over for the next step.
void RestartMessage() {
    St().statMessageStep = kMessageStart;
    St().statMessageFrames = 0;
}

// The order gives the step ids. Start must stay first, because a new change begins with the
// counter at 0.
#define STAT_CHANGE_STEPS(X) \
    X(Start) \
    X(Change) \
    X(AbilityBanner) \
    X(Dropped) \
    X(WaterVeil) \
    X(FoAtkRises) \
    X(SpAtkRises)

enum StatChangeStepId : int32_t { STAT_CHANGE_STEPS(STEP_ID) kStatChangeDone };

StepResult Finish() {
    St().statChangeStep = kStatChangeDone;
    return kEnd;
}

StepResult HeldMessage(const char* text) {
    if (StepBattleMessage(text, St().statMessageFrames)) return kWait;
    return Finish();
}

StepResult StepStart(StatChangeFrame& f) {
    BattleState& state = St();
    const Battler& t = *f.t;
    // Kept in the battle state because the frame struct is built anew on every call, while
    // StepChange needs this value many frames later.
    state.statStageBefore = int8_t(GetStatStage(f.stat, t));
    RestartMessage();
    // The guards cover only drops from the other side, judged by the amount after inversion. Water
    // Veil is tested first, so its message takes the place of the ability banner when both apply.
    // Without showRefusal a guarded drop ends silently.
    if (f.amount < 0 && !f.selfInflicted) {
        const bool blockedByAbility =
            (t.ability == kAbilityNoStatDrops && f.o->ability != kAbilityNoStatDrops) ||
            (t.ability == kAbilityIgnoresEvasion && f.stat == StatAccuracy && !IgnoresOpponentAbility(1 - f.s));
        if (t.waterVeilTurns > 0) {
            if (!f.showRefusal) return Finish();
            return Then(kAtWaterVeil);
        }
        if (blockedByAbility) {
            state.bannerFrames[f.s] = 0;
            if (!f.showRefusal) return Finish();
            return Then(kAtAbilityBanner);
        }
    }
    return Then(kAtChange);
}

StepResult StepChange(StatChangeFrame& f) {
    const Battler& t = *f.t;
    if (ChangeStatWithMessage(f.s, f.stat, f.amount, f.showRefusal, f.showGlow, f.doneFlag)) return kWait;
    // Comparing stages, not amounts, means that a drop refused at -6 earns no rise. If FoAtk
    // itself falls from 0 to -1, the rise of 2 leaves it at 1.
    if (GetStatStage(f.stat, t) < St().statStageBefore && !f.selfInflicted &&
        (t.ability == kAbilityDropRaisesFoAtk || t.ability == kAbilityDropRaisesSpAtk)) {
        St().bannerFrames[f.s] = 0;
        return Then(kAtAbilityBanner);
    }
    return Finish();
}

StepResult StepAbilityBanner(StatChangeFrame& f) {
    if (GetBattleSceneServices().StepAbilityBanner(0, f.s)) return kWait;
    // After a drop, statMessageStep still stands at kMessageDone; without this restart Rises would
    // end at once and raise nothing.
    RestartMessage();
    switch (f.t->ability) {
    case kAbilityNoStatDrops: return Then(kAtDropped);
    case kAbilityDropRaisesFoAtk: return Then(kAtFoAtkRises);
    case kAbilityDropRaisesSpAtk: return Then(kAtSpAtkRises);
    // kAbilityIgnoresEvasion ends here: its banner is shown without a text.
    default: return Finish();
    }
}

StepResult StepDropped(StatChangeFrame& f) {
    char text[128];
    std::snprintf(text, sizeof text, "%s's %s has dropped!", f.t->shownName, StatName(f.stat));
    return HeldMessage(text);
}

StepResult StepWaterVeil(StatChangeFrame& f) {
    char text[128];
    std::snprintf(text, sizeof text, "%s's Water Veil prevents\\nstat drops!", f.t->shownName);
    return HeldMessage(text);
}

StepResult Rises(const StatChangeFrame& f, int stat) {
    // The 2 goes straight to ChangeStatWithMessage, so the abilities that invert or double changes
    // do not touch it.
    if (ChangeStatWithMessage(f.s, stat, 2, 1, 1, nullptr)) return kWait;
    return Finish();
}

StepResult StepFoAtkRises(StatChangeFrame& f) { return Rises(f, StatFoAtk); }
StepResult StepSpAtkRises(StatChangeFrame& f) { return Rises(f, StatSpAtk); }

// A step counter outside the list: the change has finished.
StepResult StepOutside(StatChangeFrame&) { return kEnd; }

// kStatChangeDone equals the length of this table, which is what sends a finished change to
// StepOutside.
constexpr StepFunction<StatChangeFrame> kStatChangeSteps[] = {STAT_CHANGE_STEPS(STEP_FUNCTION)};

}  // namespace

int RunStatStageChange(int stat, int side, int amount, uint8_t showRefusal, uint8_t showGlow, uint8_t selfInflicted,
                       uint8_t* doneFlag) {
    const int s = side == 1 ? 1 : 0;
    Battler& t = GetBattler(s);
    const Battler& o = GetBattler(1 - s);
    // Two inversions cancel out and doubling comes last: -1 under one inverting ability becomes 1,
    // then 2 if doubled.
    if (t.ability == kAbilityInvertsOwnChanges) amount = -amount;
    if (o.ability == kAbilityInvertsFoeChanges) amount = -amount;
    if (t.ability == kAbilityDoublesChanges) amount *= 2;
    if (amount == 0 || stat < StatFoAtk || stat > StatCritRate || stat == StatNull) return 0;

    StatChangeFrame f{stat, s, amount, showRefusal, showGlow, selfInflicted, doneFlag, &t, &o};
    return RunSteps(kStatChangeSteps, St().statChangeStep, f, [](StatChangeFrame&) {}, StepOutside);
}
