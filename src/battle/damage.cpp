// Hit check, critical hit, type effectiveness and the damage chain. Every
// multiplier is applied and truncated toward zero in the order below; the
// order is part of the battle protocol that peers and replays share.
#include "battle/damage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "battle/battle_random.h"
#include "battle/battler.h"
#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/skill_usability.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

bool WeatherIs(uint8_t w) {
    const FieldState& f = GetFieldState();
    return f.weatherSuppressed == 0 && f.weather == w;
}
bool WeatherActive() {
    const FieldState& f = GetFieldState();
    return f.weatherSuppressed == 0 && f.weather != 0;
}
uint8_t CurrentTerrain() { return GetFieldState().terrain; }

bool HasType(const Battler& b, uint8_t type) { return b.type1 == type || b.type2 == type; }

// A copy of the effective record: the shared one is overwritten by the next query.
SkillRecord EffectiveSkill(int side, uint16_t skillId) {
    SkillRecord r;
    std::memcpy(&r, &GetEffectiveSkillRecord(side, skillId), sizeof r);
    return r;
}

double Chart(uint8_t attacking, uint8_t defending) {
    // Types come from records peers and replays carry: out of range reads type 0.
    const TypeChart& chart = GetTypeChart();
    return chart.chart[attacking < kTypeCount ? attacking : 0][defending < kTypeCount ? defending : 0];
}

int SlotHP(const Battler& b) { return BattlerSlot(b).hp; }

// x m on the running damage, truncated toward zero.
int64_t Scale(int64_t d, double m) { return int64_t(double(d) * m); }

// Class values of the growth curves 0-4; a curve outside them counts as the middle one.
int ClassValue(const Battler& b) {
    static constexpr int kClass[5] = {80, 90, 100, 110, 120};
    const uint8_t curve = GetDollSpecies(b.species).growthCurve;
    return curve < 5 ? kClass[curve] : 100;
}

bool HasAnyAilment(const Battler& b) { return PuppetSlotHasAilment(0, BattlerSlot(b)) == 0; }

// Accuracy stage multipliers by net stage + 6.
constexpr int kAccNum[13] = {3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9};
constexpr int kAccDen[13] = {9, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3};

}  // namespace

// --- Hit check ---------------------------------------------------------------------

uint8_t HitCheck(int side) {
    const int s = side == 1 ? 1 : 0, t = 1 - s;
    Battler& A = GetBattler(s);
    Battler& T = GetBattler(t);
    const SkillRecord R = EffectiveSkill(s, 0);
    const uint16_t e = R.effectId;
    const bool aIgnoresAbility = IgnoresOpponentAbility(s) != 0;
    const int acc = GetStatStage(StatAccuracy, A), eva = GetStatStage(StatEvasion, T);

    int f;
    if (e == kEffectIgnoresStages) {
        f = IgnoresOpponentStages(t) && !aIgnoresAbility ? 6 : acc + 6;
    } else if (e == kEffectOneHitKnockOut) {
        f = 6;
    } else if (IgnoresOpponentStages(s) || A.ability == kAbilityIgnoresEvasion) {
        f = acc + 6;
    } else if (IgnoresOpponentStages(t) && !aIgnoresAbility) {
        f = 6 - eva;
    } else {
        f = acc - eva + 6;
    }
    const bool status = R.category == kCategoryStatus;
    const bool aimed = R.targetKind == 1;
    if (T.ability == kAbilityEvasiveToStatus && status && aimed && !aIgnoresAbility) --f;
    f = f < 0 ? 0 : f > 12 ? 12 : f;
    const int scaled = R.accuracy * kAccNum[f] / kAccDen[f];

    double x = double(scaled);
    if (WeatherIs(WeatherCalm) && e == kEffectClearsFog) x *= 0.5;
    if (A.ability == kAbilityFoAtkInaccurate && R.category == kCategoryFocus) x *= 0.8;
    if (A.ability == kAbilitySpAtkInaccurate && R.category == kCategorySpread) x *= 0.8;
    if (A.ability == kAbilityAccuracyBoost) x *= 1.3;
    if (((T.ability == kAbilityDuststormEvasion && WeatherIs(WeatherDuststorm)) ||
         (T.ability == kAbilityHeavyFogEvasion && WeatherIs(WeatherHeavyFog))) &&
        !aIgnoresAbility)
        x *= 0.8;
    if (CanUseHeldItem(A)) {
        const uint16_t item = GetBattlerHeldItem(A);
        if (item == kAccuracyItem) x *= 1.1;
        if (item == kLateAccuracyItem && A.turnOrderIndex == 1) x *= 1.2;
    }
    if (CanUseHeldItem(T) && GetBattlerHeldItem(T) == 270) x *= 0.9;
    if (e == kEffectOneHitKnockOut) x = double(R.accuracy);

    const int r = BattleRandom(99);  // drawn whatever the overrides decide
    uint8_t hit = double(r) < x ? 1 : 0;

    PuppetSlot& tSlot = BattlerSlot(T);
    if (T.shadowTurns != 0) hit = 0;
    if (R.accuracy == 0) hit = 1;
    if (T.stanceTurns != 0) hit = 1;
    if (T.forceShieldUp) hit = 1;
    if (e == kEffectStrikesEvasionMark && T.evasionMark) hit = 1;
    if (CurrentTerrain() == TerrainByakko && e != kEffectOneHitKnockOut) hit = 1;
    if (PuppetSlotHasAilment(AilmentShocked, tSlot) && e != kEffectOneHitKnockOut) hit = 1;
    if (WeatherIs(WeatherHeavyFog) && e == kEffectClearsFog) hit = 1;
    if (A.ability == kAbilitySureHits || T.ability == kAbilitySureHits) hit = 1;
    if (HasType(A, TypePoison) && e == kEffectBadlyPoison) hit = 1;
    if (A.copyFoeSkill > 0) hit = 1;
    if (!aimed) hit = 1;
    if (aimed && IsTwoTurnEffect(e) && GetMultiTurnCounter(A, MultiTurnCounterIndex(e)) == 0) hit = 1;
    return hit;
}

// --- Critical hit --------------------------------------------------------------------

uint8_t RollCriticalHit(BattleSide* defenderSide, BattleSide* ownSide, int side, Battler* own, Battler* defender,
                        uint16_t skillId, uint8_t roll) {
    const int s = side == 1 ? 1 : 0;
    if (!ownSide) ownSide = &GetBattleSide(s);
    if (!defenderSide) defenderSide = &GetBattleSide(1 - s);
    if (!own) own = &ownSide->battler;
    if (!defender) defender = &defenderSide->battler;
    const SkillRecord R = EffectiveSkill(s, skillId);
    const uint16_t e = R.effectId;

    int stage = own->critStage;
    if (own->ability == kAbilityCriticalStage) ++stage;
    if (e == kEffectHighCritical || e == kEffectWindCharge || e == kEffectPoisonCritical || e == kEffectBurnCritical)
        stage = R.effectChance >= 100 ? 4 : stage + 1;
    if (BattlerHasItem(*own, kCriticalStageItem)) ++stage;
    const int rate = stage <= 0 ? 16 : stage == 1 ? 8 : stage == 2 ? 4 : 1;

    uint8_t critical = 0;
    if (roll) critical = BattleRandom(rate - 1) == 0 ? 1 : 0;  // spent even when cancelled below
    if (defender->ability == kAbilityNoCriticals && !IgnoresOpponentAbility(s)) critical = 0;
    if (CurrentTerrain() == TerrainByakko) critical = 0;
    if (BattlerHasItem(*defender, kNoCriticalItem)) critical = 0;
    if (e >= kEffectLevelDamage && e <= kEffectEvenHP) critical = 0;  // fixed damage
    return critical;
}

// --- Type effectiveness ------------------------------------------------------------------

double CalcTypeEffectiveness(int side, Battler* attacker, uint16_t skillId, Battler* defender) {
    const int s = side == 1 ? 1 : 0;
    if (!attacker) attacker = &GetBattler(s);
    if (!defender) defender = &GetBattler(1 - s);
    SkillRecord R;
    if (skillId != 0) std::memcpy(&R, &GetSkillData(skillId), sizeof R);
    else R = EffectiveSkill(s, 0);
    const uint16_t id = skillId != 0 ? skillId : attacker->chosenSkill;

    uint8_t t[2] = {defender->type1, defender->type2};
    if (defender->forceShieldUp) t[0] = t[1] = TypeDream;
    for (uint8_t& type : t)
        if (Chart(R.type, type) == 0.0 &&
            (attacker->ability == kAbilityPiercesImmunity || BattlerHasItem(*defender, kNoImmunityItem)))
            type = TypeDream;
    double m = Chart(R.type, t[0]) * Chart(R.type, t[1]);
    if (CurrentTerrain() == TerrainSeiryu) {
        if (m != 0.0) m = 1.0;
        else if (attacker->ability == kAbilitySeiryuMaster)
            m = 1.0;
    }
    if (attacker->ability == kAbilityAffinityTwist || defender->ability == kAbilityAffinityTwist ||
        defender->elementReversed) {
        if (m == 0.0) m = 1.0;
        m = 1.0 / m;
    }
    if (R.category == kCategoryStatus) m = 1.0;
    if (R.type == TypeFighting && defender->fightImmune) m = 0.0;
    if (id == 225 && HasType(*defender, TypeNature)) m = 0.0;
    if (id == 424 && HasType(*defender, TypeEarth)) m = 0.0;
    return m;
}

// --- Damage ---------------------------------------------------------------------------------

uint16_t CalcDamage(BattleSide* attackerSide, Battler* attacker, Battler* defender, int side, int32_t randomFactor,
                    uint8_t critical, BattleSide* defenderSide, uint16_t skillId) {
    const int s = side == 1 ? 1 : 0, ds = 1 - s;
    if (!attackerSide) attackerSide = &GetBattleSide(s);
    if (!defenderSide) defenderSide = &GetBattleSide(ds);
    Battler& A = attacker ? *attacker : attackerSide->battler;
    Battler& D = defender ? *defender : defenderSide->battler;
    const SkillRecord R = EffectiveSkill(s, skillId);
    if (R.category == kCategoryStatus) return 0;
    const uint16_t e = R.effectId;
    const uint16_t id = skillId != 0 ? skillId : A.chosenSkill;
    const bool focus = R.category == kCategoryFocus;

    // 2. Who counts whose stages and abilities.
    const uint8_t ignoreAbility = uint8_t(IgnoresOpponentAbility(s));
    const uint8_t attackerStages = !(IgnoresOpponentStages(ds) && ignoreAbility == 0);
    const uint8_t defenderStages = !(IgnoresOpponentStages(s) || e == kEffectIgnoresStages);

    // 3. Stats.
    int atk, def;
    PuppetSlot& aSlot = BattlerSlot(A);
    if (focus) {
        atk = e == kEffectFoeAttack ? GetEffectiveStat(D, StatFoAtk, critical, defenderStages, ignoreAbility)
                                    : GetEffectiveStat(A, StatFoAtk, critical, attackerStages, ignoreAbility);
        def = GetEffectiveStat(D, e == kEffectOtherDefence ? StatSpDef : StatFoDef, critical, defenderStages,
                               ignoreAbility);
        if (PuppetSlotHasAilment(AilmentBlinded, aSlot) && e != kEffectUnhinderedAttack &&
            A.ability != kAbilityAilingFoAtk)
            atk = atk / 2 < 1 ? 1 : atk / 2;
    } else {
        atk = e == kEffectFoeAttack ? GetEffectiveStat(D, StatSpAtk, critical, defenderStages, ignoreAbility)
                                    : GetEffectiveStat(A, StatSpAtk, critical, attackerStages, ignoreAbility);
        def = GetEffectiveStat(D, e == kEffectOtherDefence ? StatFoDef : StatSpDef, critical, defenderStages,
                               ignoreAbility);
        if (PuppetSlotHasAilment(AilmentScared, aSlot) && e != kEffectUnhinderedAttack &&
            A.ability != kAbilityAilingSpAtk)
            atk = atk / 2 < 1 ? 1 : atk / 2;
    }

    // 4. Power rules by effect id.
    const double base = R.power;
    double P = base;
    double m = e == kEffectHalfDefence ? 0.5 : 1.0;
    const int aHP = SlotHP(A), dHP = SlotHP(D);
    // Only some rules read the maximum HP, and the AI estimates damage for
    // every candidate: each is worked out on its first use.
    int aMaxHP = -1, dMaxHP = -1;
    auto aMax = [&] { return aMaxHP >= 0 ? aMaxHP : (aMaxHP = GetBattlerMaxHP(A)); };
    auto dMax = [&] { return dMaxHP >= 0 ? dMaxHP : (dMaxHP = GetBattlerMaxHP(D)); };
    PuppetSlot& dSlot = BattlerSlot(D);
    auto hpScaled = [&](int hp, int maxHP) {
        const int mx = maxHP > 0 ? maxHP : 1;
        return hp >= maxHP ? std::trunc(P * hp / mx) : std::trunc((2.0 * P / 3.0) * hp / mx);
    };
    auto stageSum = [&](const Battler& b) {
        static constexpr int kStats[7] = {StatFoAtk, StatFoDef, StatSpAtk, StatSpDef, StatSpeed, StatAccuracy, StatEvasion};
        for (int stat : kStats) {
            const int stage = GetStatStage(stat, b);
            if (stage > 0) P += stage * base;
        }
    };
    switch (e) {
    case kEffectStrikesEvasionMark:
        if (D.evasionMark) P *= 2;
        break;
    case kEffectAfterFoe:
        if (D.actedThisTurn) P *= 2;
        break;
    case kEffectWithoutItem:
        if (GetBattlerHeldItem(A) == 0) P *= 2;
        break;
    case kEffectAgainstPoisoned:
        if (dSlot.ailment1 == AilmentPoisoned || dSlot.ailment1 == AilmentBadlyPoisoned ||
            dSlot.ailment2 == AilmentPoisoned)
            P *= 2;
        break;
    case kEffectAgainstAilment:
        if (HasAnyAilment(D)) P *= 2;
        break;
    case kEffectAgainstHalfHP:
        if (dHP < dMax() / 2) P *= 2;
        break;
    case kEffectAfterDamage:
        if (A.valueThisTurn > 0) P *= 2;
        break;
    case kEffectRevenge:
        if (A.revengeTurns > 0) P *= 2;
        break;
    case kEffectOwnHP: P = hpScaled(aHP, aMax()); break;
    case kEffectFoeHP: P = hpScaled(dHP, dMax()); break;
    case kEffectOwnStages: stageSum(A); break;
    case kEffectFoeStages: stageSum(D); break;
    case kEffectClassPower: {
        const int ca = ClassValue(A), cd = ClassValue(D);
        P = 60;
        if (ca > cd) P = 60 + std::trunc((ca - cd) * 1.5);
        break;
    }
    case kEffectLowHPPower: {
        const double r = double(aHP) / double(aMax() > 0 ? aMax() : 1);
        P = (r < 1.0 / 24 || aHP < 2) ? 200 : r < 5.0 / 48 ? 150 : r < 5.0 / 24 ? 100 : r < 17.0 / 48 ? 80
            : r < 0.6875                 ? 40
                                         : 20;
        break;
    }
    case kEffectUnhinderedAttack:
        if (HasAnyAilment(A)) P *= 2;
        break;
    case kEffectSpeedRatio: {
        const int aSpeed = GetEffectiveStat(A, StatSpeed, 0, 1, 0);
        const int dSpeed = GetEffectiveStat(D, StatSpeed, 0, 1, 0);
        const int p = 40 * dSpeed / aSpeed + 1;
        P = p < 150 ? p : 150;
        break;
    }
    case kEffectFoeClass: P = 2 * ClassValue(D) - 120; break;
    case kEffectKnockOffItem: {
        const uint16_t item = GetBattlerHeldItem(D);
        const bool flagged = item != 0 && (GetItemTable().flagH[item < kItemCount ? item : 0] || CurrentTerrain() == TerrainKohryu);
        if (flagged && D.ability != kAbilityItemThief) P *= 1.5;
        break;
    }
    case kEffectHitsSwitching:
        if (D.command != 0) P *= 2;
        break;
    case kEffectWeatherPower:
        if (WeatherActive()) P *= 2;
        break;
    case kEffectTerrainPower:
        if (CurrentTerrain() != TerrainNone) P *= 2;
        break;
    case kEffectAbsorbLight:
        if (WeatherActive() && !WeatherIs(WeatherAurora)) P *= 0.5;
        break;
    case kEffectAfterStatus:
        if (GetSkillSharedState().statusSkillUsed[ds] && D.chosenSkill != 0 && A.turnOrderIndex == 1) P *= 1.5;
        break;
    case kEffectMistCharge:
        if (WeatherActive() && !WeatherIs(WeatherHeavyFog)) P *= 0.5;
        break;
    default: break;
    }

    // 5. The attacker's abilities on power.
    if (D.ability != kAbilityNeutraliser) {
        const uint8_t terrain = CurrentTerrain();
        const uint8_t type = R.type;
        if ((A.ability == kAbilityGenbuWater && terrain == TerrainGenbu && type == TypeWater) ||
            (A.ability == kAbilitySuzakuFire && terrain == TerrainSuzaku && type == TypeFire) ||
            (A.ability == kAbilityByakkoSteel && terrain == TerrainByakko && type == TypeSteel) ||
            (A.ability == kAbilitySeiryuNature && terrain == TerrainSeiryu && type == TypeNature) ||
            (A.ability == kAbilityKohryuEarth && terrain == TerrainKohryu && type == TypeEarth))
            P *= 1.5;
        if (A.ability == kAbilityFirstTurnsPower && A.turnsOnField < 2 && A.turnOrderIndex == 0 &&
            terrain != TerrainKohryu)
            P *= 1.2;
    }

    // 6-7. Power, then the base damage.
    const int64_t power = std::max<int64_t>(int64_t(P), 1);
    const int level = aSlot.level;
    const int64_t L = (2 * level) / 5 + 2;
    int64_t defence = int64_t(double(def) * m);
    if (defence < 1) defence = 1;  // a defence halved to nothing counts as 1
    int64_t d = int64_t(double(power) * double(L) * double(atk) / double(defence) / 50.0 + 2.0);

    const bool suppressed = D.ability == kAbilityNeutraliser || CurrentTerrain() == TerrainKohryu;
    // 8. Critical hit.
    if (critical) d = Scale(d, A.ability == kAbilityCriticalDamage && !suppressed ? 2.25 : 1.5);
    // 9. Random factor.
    d = d * randomFactor / 100;
    // 10. Effectiveness.
    const double eff = CalcTypeEffectiveness(s, &A, skillId, &D);
    d = Scale(d, eff);

    // 11.
    if (A.ability == kAbilityWeakHitsDouble && eff < 1.0 && !suppressed) d *= 2;
    if (D.ability == kAbilityStrongHitsSoftened && eff > 1.0 && !ignoreAbility && CurrentTerrain() != TerrainKohryu)
        d = Scale(d, 0.75);
    if (A.ability == kAbilityStrongHitsBoost && eff > 1.0 && !suppressed) d = Scale(d, 1.4);
    if (HasType(A, R.type)) {
        const bool strong = (A.ability == kAbilityOwnTypeDouble ||
                             (A.ability == kAbilitySeiryuMaster && CurrentTerrain() == TerrainSeiryu)) &&
                            !suppressed;
        if (strong) d *= 2;
        else d = Scale(d, 1.5);
        if (id == 17) d = Scale(d, 1.3);
    } else if ((A.ability == kAbilityOtherTypesWeaker || (D.ability == kAbilityOtherTypesWeaker && !ignoreAbility)) &&
               A.ability != kAbilityNeutraliser && D.ability != kAbilityNeutraliser &&
               CurrentTerrain() != TerrainKohryu) {
        d = (2 * d) / 3;
    }
    if (WeatherIs(WeatherAurora)) {
        if (R.type == TypeLight) d = Scale(d, 1.5);
        if (R.type == TypeDark) d = Scale(d, 0.5);
    }
    if (WeatherIs(WeatherHeavyFog)) {
        if (R.type == TypeDark) d = Scale(d, 1.5);
        if (R.type == TypeLight) d = Scale(d, 0.5);
    }
    if (D.strikeGuardFlag) d = Scale(d, 0.5);
    if (A.strikeBoostFlag) d = Scale(d, 1.4);

    // 12. The attacker's held item.
    if (CanUseHeldItem(A)) {
        const uint16_t item = GetBattlerHeldItem(A);
        switch (item) {
        case kFocusBoostItem:
            if (focus) d = Scale(d, 1.1);
            break;
        case kSpreadBoostItem:
            if (!focus) d = Scale(d, 1.1);
            break;
        case kStrongHitBoostItem:
            if (eff > 1.0) d = Scale(d, 1.2);
            break;
        case kLifeCostItem: d = Scale(d, 1.3); break;
        case kFocusLockItem:
            if (focus) d = Scale(d, 1.5);
            break;
        case kSpreadLockItem:
            if (!focus) d = Scale(d, 1.5);
            break;
        case kRepeatBoostItem:
            if (A.lastUsedSlot == A.commandArg) {
                if (A.sameSkillChain > 5) A.sameSkillChain = 5;
                d = Scale(d, 1.0 + 2.0 * A.sameSkillChain / 10.0);
            }
            break;
        case kWarpedTypeBoostItem:
            if (R.type == TypeWarped) d = Scale(d, 1.2);
            break;
        case kSignatureBoostItem:
            if (id == 106 || id == 155 || id == 206 || id == 353 || id == 403 || id == 454 || id == 603)
                d = Scale(d, 1.2);
            break;
        default:
            if (item >= kFirstTypeBoostItem && item <= kLastTypeBoostItem && R.type == item - kTypeBoostItemOffset)
                d = Scale(d, 1.2);
            break;
        }
    }

    // 13. The defender's held items.
    if (BattlerHasItem(D, kExtremesItem)) {
        if (eff > 1.0) d *= 2;
        else if (eff < 1.0) d = Scale(d, 0.5);
    }
    if (BattlerHasItem(D, kFewSkillsGuardItem)) {
        bool empty = false;
        for (int i = 0; i < 4; ++i) empty = empty || D.skills[i] == 0;
        if (empty) d = Scale(d, 0.9);
    }

    // 14. The attacker's ability.
    if (!suppressed) {
        const uint16_t ab = A.ability;
        auto ratio = [&] { return aHP > 0 ? aMax() / aHP : 0; };
        auto effectIn = [&](std::initializer_list<int> ids) {
            for (int v : ids)
                if (e == v) return true;
            return false;
        };
        if (ab >= kFirstPinchTypeAbility && ab <= kLastPinchTypeAbility) {
            if (aHP > 0 && R.type == ab - kPinchTypeAbilityOffset && ratio() >= 3) d = Scale(d, 1.5);
        } else if (ab >= kFirstTypeBoostAbility && ab <= kLastTypeBoostAbility) {
            if (R.type == ab - kTypeBoostAbilityOffset) d = Scale(d, 1.4);
        } else {
            switch (ab) {
            case kAbilityPinchWarped:
                if (aHP > 0 && R.type == TypeWarped && ratio() >= 3) d = Scale(d, 1.5);
                break;
            case kAbilityRecoilBoost:
                if (effectIn({51, 52, 97, 98, 99, 108, 124})) d = Scale(d, 1.2);
                break;
            case kAbilityTradesEffectsForPower:
                if (effectIn({1, 2, 3, 4, 5, 6, 17, 18, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 55, 63, 64, 65, 77, 78,
                              93, 94, 95, 96, 98, 99, 100, 105, 106, 108, 128, 165}))
                    d = Scale(d, 1.3);
                break;
            case kAbilityCalmExpression:
                if (A.abilityCounter > 0) d = Scale(d, 0.5);
                break;
            case kAbilitySpreadDouble:
                if (!focus) d *= 2;
                break;
            case kAbilityIgnoresEvasion:
                if (R.accuracy == 0) d = Scale(d, 1.5);
                break;
            case kAbilityLateStrike:
                if (A.switchOrderIndex == 1) d = Scale(d, 1.3);
                break;
            case kAbilityWeakSkillBoost:
                if (power <= 60) d = Scale(d, 1.5);
                break;
            case kAbilityFocusFighter:
                if (focus) d *= 2;
                break;
            case kAbilityByakkoAim:
                if (CurrentTerrain() == TerrainByakko) {
                    if (R.accuracy == 100) d = Scale(d, 1.2);
                    else if (R.accuracy == 0) d = Scale(d, 1.5);
                }
                break;
            case kAbilityAtOneHP:
                if (aHP == 1) d = Scale(d, 1.3);
                break;
            case kAbilityFastBreak:
                if (IsTwoTurnEffect(e)) d = Scale(d, 0.9);
                break;
            case kAbilityDamageRecoil: d = Scale(d, 1.2); break;
            case kAbilityDoubleStrike: d = Scale(d, 0.6); break;
            case kAbilityWarpedBoost:
                if (R.type == TypeWarped) d = Scale(d, 1.4);
                break;
            case kAbilityRampageGuard:
                if (e == kEffectRampage) d = Scale(d, 0.9);
                break;
            case kAbilityPinchOwnTypes:
                if (aHP > 0 && (R.type == A.type1 || R.type == A.type2) && ratio() >= 3) d = Scale(d, 1.5);
                break;
            default: break;
            }
        }
    }

    // 15.
    if (A.typeChangedByAbility) d = Scale(d, 1.3);
    if (A.charged && R.type == TypeElectric) d *= 2;
    if (A.copyFoeSkill > 0) d = Scale(d, 1.5);

    // 16. The defender's ability.
    if (CurrentTerrain() == TerrainKohryu) {
        if (D.ability == kAbilityKohryuEarth && R.type == TypeNature && A.ability != kAbilityNeutraliser &&
            A.ability != kAbilityIgnoresFoeAbility && A.ability != kAbilityIgnoresAll && A.ability != kAbilityDrunkard)
            d = Scale(d, 0.5);
    } else if (!ignoreAbility && A.ability != kAbilityNeutraliser) {
        const uint8_t type = R.type, terrain = CurrentTerrain();
        switch (D.ability) {
        case kAbilityDarkDweller:
            if (type == TypeLight) d = Scale(d, 1.5);
            break;
        case kAbilitySpeedFromBrightHits:
            if (type == TypeElectric || type == TypeLight || type == TypeIllusion) d = Scale(d, 0.8);
            break;
        case kAbilitySpeedFromGloomHits:
            if (type == TypeDark || type == TypeNether || type == TypePoison) d = Scale(d, 0.8);
            break;
        case kAbilityHalvesLightAndDark:
            if (type == TypeLight || type == TypeDark) d = Scale(d, 0.5);
            break;
        case kAbilityMovesLast:
            if (D.turnOrderIndex == 1) d = Scale(d, 0.9);
            break;
        case kAbilityFullHPGuard:
            if (dHP >= dMax()) d = Scale(d, 0.5);
            break;
        case kAbilityFocusGuard:
        case kAbilityFocusFighter:
            if (focus) d = Scale(d, 0.5);
            break;
        case kAbilityGenbuWater:
            if (terrain == TerrainGenbu && type == TypeEarth) d = Scale(d, 0.5);
            break;
        case kAbilitySuzakuFire:
            if (terrain == TerrainSuzaku && type == TypeWater) d = Scale(d, 0.5);
            break;
        case kAbilityByakkoSteel:
            if (terrain == TerrainByakko && type == TypeFire) d = Scale(d, 0.5);
            break;
        case kAbilitySeiryuNature:
            if (terrain == TerrainSeiryu && type == TypeSteel) d = Scale(d, 0.5);
            break;
        default: break;
        }
    }

    // 17. Screens.
    if (e != kEffectBreakScreens && e != kEffectShadowHide && !critical && A.ability != kAbilityBarrierPiercer) {
        if (focus && D.fieldProtectTurns > 0) d = Scale(d, 0.5);
        if (!focus && D.fieldBarrierTurns > 0) d = Scale(d, 0.5);
    }
    // 18. The guard.
    if (D.forceShieldUp && e != kEffectOneHitKnockOut && e != kEffectShadowHide && e != kEffectPiercesShield &&
        e != kEffectAfterStatus && CurrentTerrain() != TerrainByakko)
        d = dMax() / 16;
    // 19. Fixed damage.
    switch (e) {
    case kEffectLevelDamage: d = level; break;
    case kEffectSelfFaintHP: d = aHP; break;
    case kEffectReturnFocus:
    case kEffectReturnSpread: d = 2 * int64_t(A.valueThisTurn); break;
    case kEffectReturnHalf: d = int64_t(1.5 * A.valueThisTurn); break;
    case kEffectOneHitKnockOut: d = 999; break;
    case kEffectHalveHP: d = dHP / 2; break;
    case kEffectEvenHP: d = dHP - aHP; break;
    default: break;
    }
    // 20-22.
    if (d < 0) d = 1;
    if (skillId != 0 && !D.forceShieldUp) d *= AbilityBlocksSkill(D.ability, ds, skillId);
    if (d > 999) d = 999;
    return uint16_t(d);
}
