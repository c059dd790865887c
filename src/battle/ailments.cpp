/*
 * Decides whether an ailment can land on a side, then plays it out over many frames: test,
 * animation, write to the puppet slot, message. CanInflictAilment gives the verdict,
 * InflictAilmentStep carries out one infliction, and InflictAilmentWithMessage wraps both with
 * ability banners, refusal texts, reflection onto the other side and a following confusion.
 * Progress lives in the shared battle state, ailmentStep for the outer routine and inflictStep for
 * the inner one, so the caller repeats the call with the same arguments until it is done.
 * inflictStep has to be back at kInflictTest before each infliction.
 */
#include "battle/ailments.h"

#include <cstdio>

#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/type_ids.h"

// Indexed by ailment number, so the order must follow the ailment ids. An entry has room for 15
// characters and the terminator, which the %.15s in the messages matches.
const char kAilmentNames[kAilmentCount][16] = {
    "None",          "Poisoned",       "Burned",  "Blinded", "Scared",  "Weakened",       "Paralyzed",
    "Badly Poisoned", "Heavily Burned", "Stopped", "Fainted", "Shocked", "Badly Weakened", "Confusion",
};

// A number outside the table, such as -1, reads as "None" instead of reaching past its ends.
const char* AilmentName(int ailment) { return kAilmentNames[ailment >= 0 && ailment < kAilmentCount ? ailment : 0]; }

// Stopped counts as heavy although no light ailment leads to it. A heavy ailment takes the whole
// slot: nothing but confusion can join it, and writing one clears the second byte.
static bool IsHeavyAilment(int a) {
    return a == AilmentBadlyPoisoned || a == AilmentHeavilyBurned || a == AilmentStopped || a == AilmentShocked ||
           a == AilmentBadlyWeakened;
}

namespace {

constexpr int kMessageDone = 10;  // InflictAilmentWithMessage rests here when finished

// The steps of InflictAilmentStep on inflictStep, in run order.
enum InflictStep : int32_t {
    kInflictTest,
    kInflictAnimation,
    kInflictSecondAnimation,
    kInflictMessage,
    kInflictDone,
};

uint8_t Type(const Battler& b, uint8_t type) { return b.type1 == type || b.type2 == type; }

// The heavy form a light ailment is upgraded to; 0 for the ailments without one.
int HeavyForm(int a) {
    switch (a) {
    case AilmentPoisoned: return AilmentBadlyPoisoned;
    case AilmentBurned: return AilmentHeavilyBurned;
    case AilmentParalyzed: return AilmentShocked;
    case AilmentWeakened: return AilmentBadlyWeakened;
    default: return AilmentNone;
    }
}

// The light form a heavy ailment is upgraded from; 0 for the ailments without one.
int LightForm(int a) {
    switch (a) {
    case AilmentBadlyPoisoned: return AilmentPoisoned;
    case AilmentHeavilyBurned: return AilmentBurned;
    case AilmentShocked: return AilmentParalyzed;
    case AilmentBadlyWeakened: return AilmentWeakened;
    default: return AilmentNone;
    }
}

// The ailments that are never inflicted together with a second one.
bool NeverDouble(int a) {
    return a == AilmentConfusion || a == AilmentStopped || a == AilmentBadlyPoisoned || a == AilmentHeavilyBurned;
}

// Moves a lone second ailment into the first byte.
void Normalise(PuppetSlot& slot) {
    // The tests rely on this: afterwards an empty first byte means the whole slot is free. Bytes 0
    // and Burned become Burned and 0.
    if (slot.ailment1 == 0) {
        slot.ailment1 = slot.ailment2;
        slot.ailment2 = 0;
    }
}

// The protection of one ailment by its ability and element types; -1 when
// neither protects. Ailments without such a protection always answer -1.
int Immunity(const Battler& t, int ailment, uint8_t ignoreTypes) {
    uint16_t ability = 0;
    bool typeImmune = false;
    switch (ailment) {
    case AilmentPoisoned:
    case AilmentBadlyPoisoned:
        ability = kAbilityNoPoison;
        typeImmune = Type(t, TypePoison) || Type(t, TypeSteel);
        break;
    case AilmentBurned:
    case AilmentHeavilyBurned:
        ability = kAbilityNoBurns;
        typeImmune = Type(t, TypeFire);
        break;
    case AilmentParalyzed:
    case AilmentShocked:
        ability = kAbilityNoParalysis;
        typeImmune = Type(t, TypeElectric);
        break;
    case AilmentStopped:
        ability = kAbilityActive;
        typeImmune = Type(t, TypeDream);
        break;
    default:
        return -1;
    }
    // The ability is asked first and holds even with ignoreTypes, which lifts the element types
    // alone. With ignoreTypes set, a Fire type can be burned unless it has kAbilityNoBurns.
    if (t.ability == ability) return InflictAbilityProtects;
    if (!ignoreTypes && typeImmune) return InflictTypeImmune;
    return -1;
}

// The test of one ailment against the first ailment byte c1 (the main
// ailment's test, or the second one's with `second`); -1 when it passes.
int TestOne(const Battler& t, int a, int c1, uint8_t ignoreTypes, bool second) {
    // The second byte needs no look here, since CanInflictAilment has already refused a full slot.
    switch (a) {
    case AilmentPoisoned:
    case AilmentBurned:
    case AilmentParalyzed: {
        // Immunity comes before the upgrade: Poisoned aimed at an already poisoned Steel type
        // answers InflictTypeImmune, while a poisoned battler without protection answers
        // InflictUpgrade.
        const int immune = Immunity(t, a, ignoreTypes);
        if (immune >= 0) return immune;
        return c1 == a ? InflictUpgrade : -1;
    }
    case AilmentBlinded:
    case AilmentScared:
        return c1 == a ? InflictNoEffect : -1;
    case AilmentWeakened:
        return c1 == AilmentWeakened ? InflictUpgrade : -1;
    // As the main ailment, Badly Poisoned may go on an empty slot or over Poisoned; over Burned it
    // answers InflictBlocked before immunity is looked at.
    case AilmentBadlyPoisoned:
    case AilmentHeavilyBurned:
    case AilmentShocked:
        // The heavy form may follow its own light form.
        if (second ? c1 != 0 : (c1 != 0 && c1 != LightForm(a))) return InflictBlocked;
        return Immunity(t, a, ignoreTypes);
    case AilmentStopped:
        if (c1 != 0) return InflictBlocked;
        return Immunity(t, a, ignoreTypes);
    case AilmentBadlyWeakened:
        if (second ? c1 != 0 : (c1 != 0 && c1 != LightForm(a))) return InflictBlocked;
        return -1;
    default:
        return second ? -1 : InflictNotInflictable;
    }
}

void SideName(char out[32], int side) { FormatBattlerName(out, side, GetBattler(side).shownName); }

}  // namespace

// The first test that applies gives the answer, so moving one changes the reason callers see and
// the text they choose. This is not a pure query, because Normalise may move the slot's bytes.
int CanInflictAilment(int side, int a, uint8_t ignoreTypes, int k) {
    const int s = side == 1 ? 1 : 0;
    const Battler& t = GetBattler(s);
    const FieldState& field = GetFieldState();
    PuppetSlot& slot = BattlerSlot(t);
    Normalise(slot);
    const int c1 = slot.ailment1, c2 = slot.ailment2;
    auto weatherIs = [&](uint8_t w) { return field.weather == w && !field.weatherSuppressed; };
    const bool opponentIgnores = IgnoresOpponentAbility(1 - s) != 0;

    if (!IsBattlerActive(t)) return InflictNotOnField;
    if (weatherIs(WeatherCalm) && t.ability == kAbilityCalmGuard) return InflictAbilityProtects;
    if (field.terrain != TerrainNone && t.ability == kAbilityTerrainBarrier && !opponentIgnores)
        return InflictAbilityProtects;
    // Confusion is kept in confusionTurns and not in the slot bytes, so it is settled here, ahead
    // of the rainbow and slot tests. A badly poisoned battler can still be confused.
    if (a == AilmentConfusion) {
        if (!opponentIgnores &&
            (t.ability == kAbilityNoAilments || (t.ability == kAbilityAuroraCure && weatherIs(WeatherAurora)) ||
             (t.ability == kAbilitySunshowerCure && weatherIs(WeatherSunshower))))
            return InflictAbilityProtects;
        return t.confusionTurns > 0 ? InflictNoEffect : InflictOk;
    }
    if (t.rainbowTurns > 0) return InflictRainbow;
    if (k != 0) {
        // A pair needs both bytes, so one existing ailment refuses it. Confusion takes no byte: on
        // a poisoned battler, Burned with Confusion passes this line and Burned with Blinded does
        // not.
        if (c1 != 0 && k != AilmentConfusion) return InflictBlocked;
        if (IsHeavyAilment(a) || IsHeavyAilment(k)) return InflictBlocked;
    }
    // Poisoned and 0 leaves room for one more ailment or an upgrade. Poisoned and Blinded is full,
    // and then even another Poisoned is refused.
    if (IsHeavyAilment(c1) || (c1 != 0 && c2 != 0)) return InflictBlocked;
    const int first = TestOne(t, a, c1, ignoreTypes, false);
    if (first >= 0) return first;
    if (k != 0 && k != AilmentFainted) {
        const int second = TestOne(t, k, c1, ignoreTypes, true);
        if (second >= 0) return second;
    }
    return InflictOk;
}

// Answers 1 while running, 0 when done and -1 on the call that finds the ailment refused. A
// refusal leaves kInflictDone behind, so a further call would answer 0: the caller must act on -1
// when it comes.
int InflictAilmentStep(int a, int side, uint8_t resonated, int k) {
    BattleState& state = GetBattleState();
    const BattleSceneServices& scene = GetBattleSceneServices();
    const int s = side == 1 ? 1 : 0;
    Battler& t = GetBattler(s);
    PuppetSlot& slot = BattlerSlot(t);
    // k arrives anew on each call, so it is dropped each time; the later steps read it to choose
    // the second animation and the text. Burned with Confusion runs as plain Burned here, and the
    // caller deals with the confusion.
    if (NeverDouble(k) || NeverDouble(a)) k = 0;
    for (;;) {
        switch (state.inflictStep) {
        case kInflictTest: {
            Normalise(slot);
            // Blinded on a burned battler goes to byte 2. An upgrade replaces byte 1 instead:
            // Poisoned on a poisoned battler is shown and stored as Badly Poisoned.
            state.ailmentByte = slot.ailment1 != 0 ? 2 : 1;
            const int r = CanInflictAilment(s, a, resonated, k);
            state.ailmentTestResult = r;
            int shown = a;
            if (r == InflictUpgrade) {
                shown = HeavyForm(a);
                state.ailmentByte = 1;
            }
            if ((r != InflictOk && r != InflictUpgrade) || shown == 0) {
                state.inflictStep = kInflictDone;
                return -1;
            }
            state.ailmentShown = uint8_t(shown);
            ResetAilmentAnimation();
            state.inflictStep = kInflictAnimation;
            continue;
        }
        case kInflictAnimation: {
            // Nothing is written until the animation ends. The step then moves on within the same
            // call, so the random values below are drawn once per infliction.
            if (scene.PlayAilmentAnimation(state.ailmentShown, s)) return 1;
            ResetAilmentAnimation();
            const uint8_t shown = state.ailmentShown;
            // Stopped is heavy too, so it must be caught before the heavy branch, which would set
            // slotExtra to 0.
            if (shown == AilmentStopped) {
                slot.slotExtra = uint8_t(BattleRandom(2) + 2);
                slot.ailment2 = 0;
                slot.ailment1 = AilmentStopped;
            } else if (IsHeavyAilment(shown)) {
                slot.ailment2 = 0;
                slot.slotExtra = 0;
                slot.ailment1 = shown;
            } else if (shown == AilmentConfusion) {
                // A confusionTurns above 0 is also what CanInflictAilment reads as already
                // confused.
                t.confusionTurns = BattleRandom(3) + 2;
            } else if (state.ailmentByte == 2) {
                slot.ailment2 = shown;
            } else {
                slot.ailment1 = shown;
            }
            state.ailmentFrames = 0;
            state.inflictStep = k != 0 ? kInflictSecondAnimation : kInflictMessage;
            continue;
        }
        case kInflictSecondAnimation:
            if (scene.PlayAilmentAnimation(uint8_t(k), s)) return 1;
            ResetAilmentAnimation();
            // A pair passes the test on an empty slot alone, so the first ailment went to byte 1
            // and nothing is overwritten. Burned with Blinded ends as those two bytes in that
            // order.
            slot.ailment2 = uint8_t(k);
            state.inflictStep = kInflictMessage;
            continue;
        case kInflictMessage: {
            char name[32], text[128];
            SideName(name, s);
            const char* shown = AilmentName(state.ailmentShown);
            if (k == 0)
                std::snprintf(text, sizeof text,
                              resonated ? "%.31s resonated and was inflicted\\nwith %.15s!" : "%.31s has been %.15s!", name,
                              shown);
            else
                std::snprintf(text, sizeof text,
                              resonated ? "%.31s resonated and was inflicted\\n with %.15s and %.15s!"
                                        : "%.31s is inflicted with\\n%.15s and %.15s!",
                              name, shown, AilmentName(k));
            if (StepBattleMessage(text, state.ailmentFrames)) return 1;
            state.inflictStep = kInflictDone;
            return 0;
        }
        default:
            return 0;
        }
    }
}

namespace {

// One infliction with its messages: the ailment a and the second one k (0
// none) aimed at side t; o is the side an ailment is reflected onto.
struct InflictFrame {
    int a;
    int t;
    int o;
    int k;
};

BattleState& St() { return GetBattleState(); }

StepResult Finish() {
    St().ailmentStep = kMessageDone;
    return kEnd;
}

StepResult Then(int32_t step) {
    St().ailmentStep = step;
    return kNext;
}

// InflictAilmentStep starts over for the step that runs it.
StepResult ThenInflict(int32_t step) {
    // The previous infliction leaves kInflictDone here. Without this reset the reflected ailment
    // or the confusion would answer 0 at once and inflict nothing.
    St().inflictStep = kInflictTest;
    return Then(step);
}

// A held message; kEnd once it has been held.
StepResult HeldMessage(const char* text) {
    if (StepBattleMessage(text, St().ailmentFrames)) return kWait;
    return Finish();
}

// This one list feeds both the step ids and the function table, so their order cannot drift apart.
// Its ten entries take ids 0 to 9; an eleventh would collide with kMessageDone and trips the
// static_assert.
#define INFLICT_STEPS(X) \
    X(Test) \
    X(Inflict) \
    X(ReflectBanner) \
    X(InflictReflected) \
    X(InflictConfusion) \
    X(FirstProtectedBanner) \
    X(FirstUnchanged) \
    X(SecondProtectedBanner) \
    X(SecondUnchanged) \
    X(NotAffected)

enum InflictWithMessageStepId : int32_t { INFLICT_STEPS(STEP_ID) kInflictStepCount };
// The finished routine rests outside the list, where it does nothing.
static_assert(kMessageDone >= kInflictStepCount);

StepResult StepTest(InflictFrame& f) {
    BattleState& state = St();
    const int t = f.t, a = f.a, k = f.k;
    // The refusal texts reached straight from this step count their frames from here.
    state.ailmentFrames = 0;
    // Each ailment is tested alone first, so that a protecting ability gets its banner and the
    // text can name the ailment it stopped.
    if (CanInflictAilment(t, a, 0, 0) == InflictAbilityProtects) {
        state.bannerFrames[t] = 0;
        return Then(kAtFirstProtectedBanner);
    }
    if (k != 0 && k != AilmentConfusion && CanInflictAilment(t, k, 0, 0) == InflictAbilityProtects) {
        state.bannerFrames[t] = 0;
        return Then(kAtSecondProtectedBanner);
    }
    const int r = CanInflictAilment(t, a, 0, k);
    state.ailmentTestResult = r;
    // With confusion as k, a refused main ailment does not end the routine. Burned with Confusion
    // on a badly poisoned battler goes on to StepInflict, gets -1 there, and the confusion still
    // follows.
    if (k != AilmentConfusion && r != InflictOk && r != InflictUpgrade) return Finish();
    if (CanInflictAilment(t, a, 0, 0) == InflictTypeImmune || CanInflictAilment(t, k, 0, 0) == InflictTypeImmune)
        return Then(kAtNotAffected);
    return ThenInflict(kAtInflict);
}

// After the inflicted ailment: confusion as the second ailment follows on its own.
StepResult ThenConfusion(InflictFrame& f) {
    // The confusion goes to the original target, also after a reflection. If it is refused, the
    // routine ends without a text.
    if (f.k == AilmentConfusion && CanInflictAilment(f.t, AilmentConfusion, 0, 0) == InflictOk)
        return ThenInflict(kAtInflictConfusion);
    return Finish();
}

StepResult StepInflict(InflictFrame& f) {
    const int r = InflictAilmentStep(f.a, f.t, 0, f.k);
    if (r == 1) return kWait;
    // The other side is tested with ignoreTypes set, so its element types do not stop a
    // reflection. The ailment passed is the original one: a target upgraded to Badly Poisoned by
    // Poisoned reflects plain Poisoned onto an empty slot.
    const int back = CanInflictAilment(f.o, f.a, 1, f.k);
    if (r == 0 && GetBattler(f.t).ability == kAbilityReflectsAilments && f.a != AilmentConfusion &&
        (back == InflictOk || back == InflictUpgrade)) {
        St().bannerFrames[f.t] = 0;
        return Then(kAtReflectBanner);
    }
    return ThenConfusion(f);
}

StepResult StepReflectBanner(InflictFrame& f) {
    if (GetBattleSceneServices().StepAbilityBanner(0, f.t)) return kWait;
    return ThenInflict(kAtInflictReflected);
}

StepResult StepInflictReflected(InflictFrame& f) {
    // The 1 selects the resonated text and repeats the ignored types of the test in StepInflict.
    // Both 0 and -1 count as finished.
    if (InflictAilmentStep(f.a, f.o, 1, f.k) == 1) return kWait;
    return ThenConfusion(f);
}

StepResult StepInflictConfusion(InflictFrame& f) {
    if (InflictAilmentStep(AilmentConfusion, f.t, 0, 0) == 1) return kWait;
    return Finish();
}

StepResult Banner(const InflictFrame& f, int32_t next) {
    if (GetBattleSceneServices().StepAbilityBanner(0, f.t)) return kWait;
    return Then(next);
}

StepResult Unchanged(const InflictFrame& f, int ailment) {
    // The text is built again on each frame, so no buffer has to outlive the call.
    char name[32], text[128];
    SideName(name, f.t);
    std::snprintf(text, sizeof text, "%.31s's %.15s didn't change!", name, AilmentName(ailment));
    return HeldMessage(text);
}

StepResult StepFirstProtectedBanner(InflictFrame& f) { return Banner(f, kAtFirstUnchanged); }
StepResult StepFirstUnchanged(InflictFrame& f) { return Unchanged(f, f.a); }
StepResult StepSecondProtectedBanner(InflictFrame& f) { return Banner(f, kAtSecondUnchanged); }
StepResult StepSecondUnchanged(InflictFrame& f) { return Unchanged(f, f.k); }

StepResult StepNotAffected(InflictFrame& f) {
    char name[32], text[128];
    SideName(name, f.t);
    std::snprintf(text, sizeof text, "%s wasn't affected...", name);
    return HeldMessage(text);
}

// A step counter outside the list: the routine has finished.
StepResult StepOutside(InflictFrame&) { return kEnd; }

constexpr StepFunction<InflictFrame> kInflictSteps[] = {INFLICT_STEPS(STEP_FUNCTION)};

}  // namespace

// The frame is rebuilt from the arguments on each call, so whatever must last between frames
// belongs in the battle state. Once finished, ailmentStep rests at kMessageDone and further calls
// do nothing until it is set back to the Test step.
int InflictAilmentWithMessage(int a, int side, int k) {
    InflictFrame f;
    f.t = side == 1 ? 1 : 0;
    f.o = 1 - f.t;
    f.a = a;
    f.k = k;
    return RunSteps(kInflictSteps, St().ailmentStep, f, [](InflictFrame&) {}, StepOutside);
}
