#include "battle/ailments.h"

#include <cstdio>

#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/type_ids.h"

const char kAilmentNames[kAilmentCount][16] = {
    "None",          "Poisoned",       "Burned",  "Blinded", "Scared",  "Weakened",       "Paralyzed",
    "Badly Poisoned", "Heavily Burned", "Stopped", "Fainted", "Shocked", "Badly Weakened", "Confusion",
};

const char* AilmentName(int ailment) { return kAilmentNames[ailment >= 0 && ailment < kAilmentCount ? ailment : 0]; }

static bool IsHeavyAilment(int a) { return a == 7 || a == 8 || a == 9 || a == 11 || a == 12; }

namespace {

constexpr int kDone = 100;
constexpr int kMessageDone = 10;  // InflictAilmentWithMessage rests here when finished

uint8_t Type(const Battler& b, uint8_t type) { return b.type1 == type || b.type2 == type; }

// Moves a lone second ailment into the first byte.
void Normalise(PuppetSlot& slot) {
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
    if (t.ability == ability) return InflictAbilityProtects;
    if (!ignoreTypes && typeImmune) return InflictTypeImmune;
    return -1;
}

// The test of one ailment against the first ailment byte c1 (step 8 for the
// main ailment, step 9 for the second one); -1 when it passes.
int TestOne(const Battler& t, int a, int c1, uint8_t ignoreTypes, bool second) {
    switch (a) {
    case 1:
    case 2:
    case 6: {
        const int immune = Immunity(t, a, ignoreTypes);
        if (immune >= 0) return immune;
        return c1 == a ? InflictUpgrade : -1;
    }
    case 3:
    case 4:
        return c1 == a ? InflictNoEffect : -1;
    case 5:
        return c1 == 5 ? InflictUpgrade : -1;
    case 7:
    case 8:
    case 11: {
        // The heavy form may follow its own light form.
        const int light = a == 7 ? 1 : a == 8 ? 2 : 6;
        if (second ? c1 != 0 : (c1 != 0 && c1 != light)) return InflictBlocked;
        return Immunity(t, a, ignoreTypes);
    }
    case 9:
        if (c1 != 0) return InflictBlocked;
        return Immunity(t, a, ignoreTypes);
    case 12:
        if (second ? c1 != 0 : (c1 != 0 && c1 != 5)) return InflictBlocked;
        return -1;
    default:
        return second ? -1 : InflictNotInflictable;
    }
}

void SideName(char out[32], int side) { FormatBattlerName(out, side, GetBattler(side).shownName); }

}  // namespace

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
    if (a == AilmentConfusion) {
        if (!opponentIgnores &&
            (t.ability == kAbilityNoAilments || (t.ability == kAbilityAuroraCure && weatherIs(WeatherAurora)) ||
             (t.ability == kAbilitySunshowerCure && weatherIs(WeatherSunshower))))
            return InflictAbilityProtects;
        return t.confusionTurns > 0 ? InflictNoEffect : InflictOk;
    }
    if (t.rainbowTurns > 0) return InflictRainbow;
    if (k != 0) {
        if (c1 != 0 && k != AilmentConfusion) return InflictBlocked;
        if (IsHeavyAilment(a) || IsHeavyAilment(k)) return InflictBlocked;
    }
    if (IsHeavyAilment(c1) || (c1 != 0 && c2 != 0)) return InflictBlocked;
    const int first = TestOne(t, a, c1, ignoreTypes, false);
    if (first >= 0) return first;
    if (k != 0 && k != AilmentFainted) {
        const int second = TestOne(t, k, c1, ignoreTypes, true);
        if (second >= 0) return second;
    }
    return InflictOk;
}

int InflictAilmentStep(int a, int side, uint8_t resonated, int k) {
    BattleState& state = GetBattleState();
    const BattleSceneServices& scene = GetBattleSceneServices();
    const int s = side == 1 ? 1 : 0;
    Battler& t = GetBattler(s);
    PuppetSlot& slot = BattlerSlot(t);
    if (k == 13 || k == 9 || k == 7 || k == 8 || a == 13 || a == 9 || a == 7 || a == 8) k = 0;
    for (;;) {
        switch (state.inflictStep) {
        case 0: {
            Normalise(slot);
            state.ailmentByte = slot.ailment1 != 0 ? 2 : 1;
            const int r = CanInflictAilment(s, a, resonated, k);
            state.ailmentTestResult = r;
            int shown = a;
            if (r == InflictUpgrade) {
                shown = a == 1 ? 7 : a == 2 ? 8 : a == 6 ? 11 : a == 5 ? 12 : 0;
                state.ailmentByte = 1;
            }
            if ((r != InflictOk && r != InflictUpgrade) || shown == 0) {
                state.inflictStep = kDone;
                return -1;
            }
            state.ailmentShown = uint8_t(shown);
            ResetAilmentAnimation();
            state.inflictStep = 1;
            continue;
        }
        case 1: {
            if (scene.PlayAilmentAnimation(state.ailmentShown, s)) return 1;
            ResetAilmentAnimation();
            const uint8_t shown = state.ailmentShown;
            if (shown == AilmentStopped) {
                slot.slotExtra = uint8_t(BattleRandom(2) + 2);
                slot.ailment2 = 0;
                slot.ailment1 = AilmentStopped;
            } else if (IsHeavyAilment(shown)) {
                slot.ailment2 = 0;
                slot.slotExtra = 0;
                slot.ailment1 = shown;
            } else if (shown == AilmentConfusion) {
                t.confusionTurns = BattleRandom(3) + 2;
            } else if (state.ailmentByte == 2) {
                slot.ailment2 = shown;
            } else {
                slot.ailment1 = shown;
            }
            state.ailmentFrames = 0;
            state.inflictStep = k != 0 ? 2 : 10;
            continue;
        }
        case 2:
            if (scene.PlayAilmentAnimation(uint8_t(k), s)) return 1;
            ResetAilmentAnimation();
            slot.ailment2 = uint8_t(k);
            state.inflictStep = 10;
            continue;
        case 10: {
            char name[32], text[128];
            SideName(name, s);
            const char* shown = AilmentName(state.ailmentShown);
            if (k == 0)
                std::snprintf(text, sizeof text, resonated ? "%s resonated and was inflicted\\nwith %s!" : "%s has been %s!",
                              name, shown);
            else
                std::snprintf(text, sizeof text,
                              resonated ? "%s resonated and was inflicted\\n with %s and %s!" : "%s is inflicted with\\n%s and %s!",
                              name, shown, AilmentName(k));
            if (StepBattleMessage(text, state.ailmentFrames)) return 1;
            state.inflictStep = kDone;
            return 0;
        }
        default:
            return 0;
        }
    }
}

int InflictAilmentWithMessage(int a, int side, int k) {
    BattleState& state = GetBattleState();
    const BattleSceneServices& scene = GetBattleSceneServices();
    const int t = side == 1 ? 1 : 0;
    const int o = 1 - t;
    char name[32], text[128];
    auto finish = [&] {
        state.ailmentStep = kMessageDone;
        return 0;
    };
    auto startInflict = [&](int step) {
        state.inflictStep = 0;
        state.ailmentStep = step;
    };
    for (;;) {
        switch (state.ailmentStep) {
        case 0: {
            state.ailmentFrames = 0;
            if (CanInflictAilment(t, a, 0, 0) == InflictAbilityProtects) {
                state.bannerFrames[t] = 0;
                state.ailmentStep = 11;
                continue;
            }
            if (k != 0 && k != AilmentConfusion && CanInflictAilment(t, k, 0, 0) == InflictAbilityProtects) {
                state.bannerFrames[t] = 0;
                state.ailmentStep = 13;
                continue;
            }
            const int r = CanInflictAilment(t, a, 0, k);
            state.ailmentTestResult = r;
            if (k != AilmentConfusion && r != InflictOk && r != InflictUpgrade) return finish();
            if (CanInflictAilment(t, a, 0, 0) == InflictTypeImmune || CanInflictAilment(t, k, 0, 0) == InflictTypeImmune) {
                state.ailmentStep = 15;
                continue;
            }
            startInflict(1);
            continue;
        }
        case 1: {
            const int r = InflictAilmentStep(a, t, 0, k);
            if (r == 1) return 1;
            const int back = CanInflictAilment(o, a, 1, k);
            if (r == 0 && GetBattler(t).ability == kAbilityReflectsAilments && a != AilmentConfusion &&
                (back == InflictOk || back == InflictUpgrade)) {
                state.bannerFrames[t] = 0;
                state.ailmentStep = 2;
            } else {
                state.ailmentStep = 4;
            }
            continue;
        }
        case 2:
            if (scene.StepAbilityBanner(0, t)) return 1;
            startInflict(3);
            continue;
        case 3:
            if (InflictAilmentStep(a, o, 1, k) == 1) return 1;
            state.ailmentStep = 4;
            continue;
        case 4:
            if (k == AilmentConfusion && CanInflictAilment(t, AilmentConfusion, 0, 0) == InflictOk) {
                startInflict(5);
                continue;
            }
            return finish();
        case 5:
            if (InflictAilmentStep(AilmentConfusion, t, 0, 0) == 1) return 1;
            return finish();
        case 11:
        case 13:
            if (scene.StepAbilityBanner(0, t)) return 1;
            state.ailmentStep += 1;
            continue;
        case 12:
        case 14:
            SideName(name, t);
            std::snprintf(text, sizeof text, "%.31s's %.15s didn't change!", name, AilmentName(state.ailmentStep == 12 ? a : k));
            if (StepBattleMessage(text, state.ailmentFrames)) return 1;
            return finish();
        case 15:
            SideName(name, t);
            std::snprintf(text, sizeof text, "%s wasn't affected...", name);
            if (StepBattleMessage(text, state.ailmentFrames)) return 1;
            return finish();
        default:
            return 0;
        }
    }
}
