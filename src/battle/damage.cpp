// Hit check, critical hit, type effectiveness and the damage chain. Every
// multiplier is applied and truncated toward zero in the order below; the
// order is part of the battle protocol that peers and replays share.
#include "battle/damage.h"

#include <algorithm>
#include <array>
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
#include "data/skill_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

// Suppressed weather matches nothing here, whatever value the field still stores, so the weather
// rules below need no suppression test of their own.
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

double Chart(const TypeChart& chart, uint8_t attacking, uint8_t defending) {
    // Types come from records peers and replays carry: out of range reads type 0.
    return chart.chart[attacking < kTypeCount ? attacking : 0][defending < kTypeCount ? defending : 0];
}

// x m on the running damage, truncated toward zero.
int64_t Scale(int64_t d, double m) { return int64_t(double(d) * m); }

// Class values of the growth curves 0-4; a curve outside them counts as the middle one.
int ClassValue(const Battler& b) {
    // ClassPower compares two of these values, and kEffectFoeClass turns one into a power as 2 x
    // value - 120, which gives 40, 60, 80, 100 or 120.
    static constexpr int kClass[5] = {80, 90, 100, 110, 120};
    const uint8_t curve = GetDollSpecies(b.species).growthCurve;
    return curve < 5 ? kClass[curve] : 100;
}

// Asks for ailment id 0, the absence of one, and inverts the answer.
bool HasAnyAilment(const Battler& b) { return PuppetSlotHasAilment(0, BattlerSlot(b)) == 0; }

// Accuracy stage multipliers by net stage + 6.
constexpr int kAccNum[13] = {3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9};
// Index 6 is 3/3, no change; index 0 is a third and index 12 three times the accuracy. Both tables
// must keep 13 entries, because HitCheck clamps its index to 0-12.
constexpr int kAccDen[13] = {9, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3};

}  // namespace

// --- Hit check ---------------------------------------------------------------------

uint8_t HitCheck(int side) {
    // Works in three steps: a chance from accuracy and stages, multipliers on it, then one random
    // draw that the overrides at the end can replace. Side 1 is itself; other values count as side
    // 0.
    const int s = side == 1 ? 1 : 0, t = 1 - s;
    Battler& A = GetBattler(s);
    Battler& T = GetBattler(t);
    const SkillRecord R = EffectiveSkill(s, 0);
    const uint16_t e = R.effectId;
    const bool aIgnoresAbility = IgnoresOpponentAbility(s) != 0;
    const int acc = GetStatStage(StatAccuracy, A), eva = GetStatStage(StatEvasion, T);

    // Index into the accuracy tables, 6 being neutral. The branches are tried in order, so the
    // effect's own rule comes before what either battler disregards.
    int f;
    if (e == kEffectIgnoresStages) {
        // The target's evasion never enters here. The attacker's own accuracy stage is dropped too
        // when the target disregards stages and the attacker does not ignore its ability.
        f = IgnoresOpponentStages(t) && !aIgnoresAbility ? 6 : acc + 6;
    } else if (e == kEffectOneHitKnockOut) {
        f = 6;
    } else if (IgnoresOpponentStages(s) || A.ability == kAbilityIgnoresEvasion) {
        f = acc + 6;
    } else if (IgnoresOpponentStages(t) && !aIgnoresAbility) {
        // The target disregards the attacker's accuracy stage, but its own evasion stage still
        // counts.
        f = 6 - eva;
    } else {
        f = acc - eva + 6;
    }
    const bool status = R.category == kCategoryStatus;
    const bool aimed = IsAimedAtOpponent(R);
    // Lowered before the clamp, so accuracy +6 against evasion -1 gives 13, then 12, and still
    // reads the last entry.
    if (T.ability == kAbilityEvasiveToStatus && status && aimed && !aIgnoresAbility) --f;
    f = f < 0 ? 0 : f > 12 ? 12 : f;
    // Multiplies before the integer division: accuracy 90 at a net stage of -1 reads index 5 and
    // gives 90 * 3 / 4 = 67.
    const int scaled = R.accuracy * kAccNum[f] / kAccDen[f];

    // From here on the chance is a double and is not truncated between multipliers, unlike the
    // damage chain.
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
    if (CanUseHeldItem(T) && GetBattlerHeldItem(T) == kEvasionItem) x *= 0.9;
    // Replaces everything worked out above: a one-hit knock-out rolls against its stored accuracy,
    // whatever the stages, weather, abilities and items.
    if (e == kEffectOneHitKnockOut) x = double(R.accuracy);

    const int r = BattleRandom(99);  // drawn whatever the overrides decide
    // The comparison is strict: a chance of 67 hits on a roll of 66 and misses on 67.
    uint8_t hit = double(r) < x ? 1 : 0;

    PuppetSlot& tSlot = BattlerSlot(T);
    // The overrides run in order and the last one that applies wins. This is the one line that
    // forces a miss, so each rule after it can still turn the result into a hit.
    if (T.shadowTurns != 0) hit = 0;
    // An accuracy of 0 in the record marks a skill that needs no roll.
    if (R.accuracy == 0) hit = 1;
    if (T.stanceTurns != 0) hit = 1;
    if (T.forceShieldUp) hit = 1;
    if (e == kEffectStrikesEvasionMark && T.evasionMark) hit = 1;
    // The terrain and the shocked ailment below leave one-hit knock-outs to their roll; the
    // sure-hit ability further down makes no such exception.
    if (CurrentTerrain() == TerrainByakko && e != kEffectOneHitKnockOut) hit = 1;
    if (PuppetSlotHasAilment(AilmentShocked, tSlot) && e != kEffectOneHitKnockOut) hit = 1;
    if (WeatherIs(WeatherHeavyFog) && e == kEffectClearsFog) hit = 1;
    // Works from either side: the holder's strikes cannot miss, and neither can strikes against
    // the holder.
    if (A.ability == kAbilitySureHits || T.ability == kAbilitySureHits) hit = 1;
    if (HasType(A, TypePoison) && e == kEffectBadlyPoison) hit = 1;
    if (A.copyFoeSkill > 0) hit = 1;
    if (!aimed) hit = 1;
    // With its counter still at 0, a two-turn skill is on its first turn, which must succeed for
    // the skill to go on. Later turns keep the result found above.
    if (aimed && IsTwoTurnEffect(e) && GetMultiTurnCounter(A, MultiTurnCounterIndex(e)) == 0) hit = 1;
    return hit;
}

// --- Critical hit --------------------------------------------------------------------

uint8_t RollCriticalHit(BattleSide* defenderSide, BattleSide* ownSide, int side, Battler* own, Battler* defender,
                        uint16_t skillId, uint8_t roll) {
    const int s = side == 1 ? 1 : 0;
    // The sides are filled in first, since a missing battler is then taken from them.
    if (!ownSide) ownSide = &GetBattleSide(s);
    if (!defenderSide) defenderSide = &GetBattleSide(1 - s);
    if (!own) own = &ownSide->battler;
    if (!defender) defender = &defenderSide->battler;
    const SkillRecord R = EffectiveSkill(s, skillId);
    const uint16_t e = R.effectId;

    // Each source raises a local copy, so the battler's stored critStage stays as it was.
    int stage = own->critStage;
    if (own->ability == kAbilityCriticalStage) ++stage;
    if (e == kEffectHighCritical || e == kEffectWindCharge || e == kEffectPoisonCritical || e == kEffectBurnCritical)
        stage = R.effectChance >= 100 ? 4 : stage + 1;
    if (BattlerHasItem(*own, kCriticalStageItem)) ++stage;
    // The chance is one in `rate`: 16, 8 or 4 for stages 0, 1 and 2. From stage 3 on the rate is
    // 1, so an effect chance of 100 or more, which sets stage 4 above, means a certain critical
    // unless it is cancelled below.
    const int rate = stage <= 0 ? 16 : stage == 1 ? 8 : stage == 2 ? 4 : 1;

    uint8_t critical = 0;
    // With `roll` 0 nothing is drawn and the answer is 0, so an estimate can call this without
    // moving the battle's random sequence on.
    if (roll) critical = BattleRandom(rate - 1) == 0 ? 1 : 0;  // spent even when cancelled below
    if (defender->ability == kAbilityNoCriticals && !IgnoresOpponentAbility(s)) critical = 0;
    if (CurrentTerrain() == TerrainByakko) critical = 0;
    if (BattlerHasItem(*defender, kNoCriticalItem)) critical = 0;
    // A range test on effect ids: an effect numbered between these two loses its critical as well.
    if (e >= kEffectLevelDamage && e <= kEffectEvenHP) critical = 0;  // fixed damage
    return critical;
}

// --- Type effectiveness ------------------------------------------------------------------

double CalcTypeEffectiveness(int side, Battler* attacker, uint16_t skillId, Battler* defender) {
    // The steps below are ordered: type replacement, chart product, terrain, inversion, then the
    // status rule and the fixed immunities. Each step works on the result of the one before.
    const int s = side == 1 ? 1 : 0;
    if (!attacker) attacker = &GetBattler(s);
    if (!defender) defender = &GetBattler(1 - s);
    // A named skill's stored record, read in place, else the effective record
    // of the chosen skill.
    SkillRecord effective;
    const SkillRecord& R = skillId != 0 ? GetSkillData(skillId) : (effective = EffectiveSkill(s, 0));
    // The two skill rules at the end compare ids, so an unnamed skill (0) must be resolved to the
    // attacker's chosen one.
    const uint16_t id = skillId != 0 ? skillId : attacker->chosenSkill;
    const TypeChart& chart = GetTypeChart();

    // Local copies, so the replacements below do not change the defender's real types.
    uint8_t t[2] = {defender->type1, defender->type2};
    if (defender->forceShieldUp) t[0] = t[1] = TypeDream;
    // Each type is tested by itself. If one type gives 0 and the other 2, only the first is
    // replaced, and the 2 still counts in the product.
    for (uint8_t& type : t)
        if (Chart(chart, R.type, type) == 0.0 &&
            (attacker->ability == kAbilityPiercesImmunity || BattlerHasItem(*defender, kNoImmunityItem)))
            type = TypeDream;
    double m = Chart(chart, R.type, t[0]) * Chart(chart, R.type, t[1]);
    if (CurrentTerrain() == TerrainSeiryu) {
        // This terrain levels strengths and weaknesses to 1 but leaves an immunity at 0, unless
        // the attacker has kAbilitySeiryuMaster.
        if (m != 0.0) m = 1.0;
        else if (attacker->ability == kAbilitySeiryuMaster)
            m = 1.0;
    }
    if (attacker->ability == kAbilityAffinityTwist || defender->ability == kAbilityAffinityTwist ||
        defender->elementReversed) {
        // An immunity has to become 1 before the reciprocal, which would otherwise divide by zero.
        // The others swap: 4 becomes 0.25 and 0.5 becomes 2. Two holders of the ability still
        // invert once, not twice.
        if (m == 0.0) m = 1.0;
        m = 1.0 / m;
    }
    // Placed after the inversion so that status skills end at 1 whatever the chart says, and
    // before the immunities below, which can still bring them to 0.
    if (R.category == kCategoryStatus) m = 1.0;
    if (R.type == TypeFighting && defender->fightImmune) m = 0.0;
    if (id == kSkillMissesNature && HasType(*defender, TypeNature)) m = 0.0;
    if (id == kSkillMissesEarth && HasType(*defender, TypeEarth)) m = 0.0;
    return m;
}

// --- Damage ---------------------------------------------------------------------------------

namespace {

// One damage calculation: the two battlers, the skill, and the values the
// stages below pass on. Every multiplier is applied, and truncated toward
// zero, in the order of the stages.
struct DamageCalc {
    DamageCalc(Battler& attacker, Battler& defender, const SkillRecord& record, int side, uint16_t skill,
               uint8_t isCritical)
        : A(attacker),
          D(defender),
          R(record),
          s(side),
          ds(1 - side),
          skillId(skill),
          e(record.effectId),
          id(skill != 0 ? skill : attacker.chosenSkill),
          focus(record.category == kCategoryFocus),
          critical(isCritical),
          aSlot(BattlerSlot(attacker)),
          dSlot(BattlerSlot(defender)),
          aHP(aSlot.hp),
          dHP(dSlot.hp) {}

    // These may be scratch battlers handed in by the caller rather than the sides' own.
    Battler& A;
    Battler& D;
    // A reference, so the record must outlive the calculation; CalcDamage keeps it in a local
    // declared before this object.
    const SkillRecord& R;
    // `ds` is 1 - side, so the side given to the constructor must already be 0 or 1.
    const int s, ds;
    // Stays 0 when the chosen skill is used, while `id` below is resolved. Limited and
    // CalcTypeEffectiveness depend on that difference.
    const uint16_t skillId;
    const uint16_t e;   // the skill's effect id
    const uint16_t id;  // the skill id
    const bool focus;
    const uint8_t critical;
    // The slots must be declared before aHP and dHP, since members are initialised in declaration
    // order and the HP values are read through these references.
    PuppetSlot& aSlot;
    PuppetSlot& dSlot;
    const int aHP, dHP;

    uint8_t ignoreAbility = 0;  // the attacker's side ignores the defender's ability
    int atk = 0, def = 0;
    double P = 0;    // the power
    double m = 1.0;  // the defence factor
    // P truncated and raised to at least 1 by BaseDamage; kAbilityWeakSkillBoost reads it later.
    int64_t power = 0;
    double eff = 0;           // the type effectiveness
    bool suppressed = false;  // the attacker's damage abilities do nothing
    // The running damage. It is 64 bits wide because the cap of 999 comes last, after all the
    // multipliers.
    int64_t d = 0;

    // Only some rules read the maximum HP, and the AI estimates damage for
    // every candidate: each is worked out on its first use.
    int aMaxHP = -1, dMaxHP = -1;
    // -1 marks a value not worked out yet, so a maximum of 0 is cached too. The cached value is
    // right as long as nothing changes the battler's maximum HP during the calculation.
    int aMax() { return aMaxHP >= 0 ? aMaxHP : (aMaxHP = GetBattlerMaxHP(A)); }
    int dMax() { return dMaxHP >= 0 ? dMaxHP : (dMaxHP = GetBattlerMaxHP(D)); }

    // CalcDamage calls the stages in this order. Later ones need what earlier ones leave:
    // ReadStats sets atk, def and ignoreAbility, BaseDamage sets power, d and suppressed, and
    // ApplyEffectiveness sets eff.
    void ReadStats();
    void ApplyPowerRules();
    void ApplyTerrainPowerAbilities();
    void BaseDamage(int32_t randomFactor);
    void ApplyEffectiveness();
    void ApplyAttackerItem();
    void ApplyDefenderItems();
    void ApplyAttackerAbility();
    void ApplyAttackerState();
    void ApplyDefenderAbility();
    void ApplyScreensAndGuard();
    void ApplyFixedDamage();
    uint16_t Limited();
};

// Who counts whose stages and abilities, then the attack and the defence.
void DamageCalc::ReadStats() {
    // Read first, because the two stage flags and the stats below depend on it, as do several
    // defender rules later.
    ignoreAbility = uint8_t(IgnoresOpponentAbility(s));
    // The attacker's stages are left out when the defender's side disregards them, unless the
    // attacker's side ignores that ability.
    const uint8_t attackerStages = !(IgnoresOpponentStages(ds) && ignoreAbility == 0);
    const uint8_t defenderStages = !(IgnoresOpponentStages(s) || e == kEffectIgnoresStages);
    // A record that is not Focus is handled as Spread; status skills have already been turned away
    // by CalcDamage.
    const int atkStat = focus ? StatFoAtk : StatSpAtk;
    const int defStat = focus ? StatFoDef : StatSpDef;
    const int otherDefStat = focus ? StatSpDef : StatFoDef;
    // For kEffectFoeAttack the defender's own attack stat is used, and with it the flag for the
    // defender's stages.
    atk = e == kEffectFoeAttack ? GetEffectiveStat(D, atkStat, critical, defenderStages, ignoreAbility)
                                : GetEffectiveStat(A, atkStat, critical, attackerStages, ignoreAbility);
    def =
        GetEffectiveStat(D, e == kEffectOtherDefence ? otherDefStat : defStat, critical, defenderStages, ignoreAbility);
    // Blindness halves a Focus attack, fear a Spread one.
    const bool weakened = focus ? PuppetSlotHasAilment(AilmentBlinded, aSlot) && A.ability != kAbilityAilingFoAtk
                                : PuppetSlotHasAilment(AilmentScared, aSlot) && A.ability != kAbilityAilingSpAtk;
    // Integer halving with a floor of 1: 101 becomes 50 and 1 stays 1.
    if (weakened && e != kEffectUnhinderedAttack) atk = atk / 2 < 1 ? 1 : atk / 2;
}

// --- Power rules by effect id ---

double HPScaled(double P, int hp, int maxHP) {
    // Guards the division when the maximum is 0.
    const int mx = maxHP > 0 ? maxHP : 1;
    // Full HP keeps the whole power. Below that the power first drops to two thirds: P 150 gives
    // 150 at 200 of 200 HP, but 100 * 100 / 200 = 50 at 100 of 200.
    return hp >= maxHP ? std::trunc(P * hp / mx) : std::trunc((2.0 * P / 3.0) * hp / mx);
}

// The skill's base power again for every raised stage of `b`.
double StageSum(double P, double base, const Battler& b) {
    static constexpr int kStats[7] = {StatFoAtk, StatFoDef, StatSpAtk, StatSpDef, StatSpeed, StatAccuracy, StatEvasion};
    for (int stat : kStats) {
        const int stage = GetStatStage(stat, b);
        // Lowered stages are skipped, not subtracted. With a base of 20, stages of +2, +1 and -3
        // give 20 + 40 + 20 = 80.
        if (stage > 0) P += stage * base;
    }
    return P;
}

double LowHPPower(DamageCalc& c) {
    const double r = double(c.aHP) / double(c.aMax() > 0 ? c.aMax() : 1);
    // The first bound that fits decides, so the order must stay ascending. With a single HP left
    // the power is 200 even if the ratio is higher: 1 of 20 is 0.05, which alone would give 150.
    if (r < 1.0 / 24 || c.aHP < 2) return 200;
    if (r < 5.0 / 48) return 150;
    if (r < 5.0 / 24) return 100;
    if (r < 17.0 / 48) return 80;
    if (r < 0.6875) return 40;
    // Reached from 0.6875 upwards: with a maximum of 160, 110 HP gives 20 and 109 HP gives 40.
    return 20;
}

double SpeedRatioPower(DamageCalc& c) {
    // Stages always count for both speeds here, whatever ReadStats decided for the attack and the
    // defence.
    const int aSpeed = GetEffectiveStat(c.A, StatSpeed, 0, 1, 0);
    const int dSpeed = GetEffectiveStat(c.D, StatSpeed, 0, 1, 0);
    // A slower attacker hits harder: speed 100 against 250 gives 40 * 250 / 100 + 1 = 101, and the
    // result is capped at 150. GetEffectiveStat answers at least 1, so the division is defined.
    const int p = 40 * dSpeed / aSpeed + 1;
    return p < 150 ? p : 150;
}

double ClassPower(DamageCalc& c) {
    const int ca = ClassValue(c.A), cd = ClassValue(c.D);
    // An attacker of class 120 against 80 gets 60 + 60 = 120, and 110 against 100 gets 75. An
    // equal or lower class stays at 60.
    return ca > cd ? 60 + std::trunc((ca - cd) * 1.5) : 60;
}

bool KnockOffBoosts(DamageCalc& c) {
    // Reads the item without asking CanUseHeldItem, so an item whose effects are suppressed still
    // counts.
    const uint16_t item = GetBattlerHeldItem(c.D);
    // An item id outside the table reads entry 0. On terrain Kohryu any held item is enough,
    // whatever its flag.
    const bool flagged =
        item != 0 && (GetItemTable().flagH[item < kItemCount ? item : 0] || CurrentTerrain() == TerrainKohryu);
    return flagged && c.D.ability != kAbilityItemThief;
}

// The calculation is passed as non-const because a rule may trigger the first reading of a maximum
// HP. Plain function pointers from lambdas without captures let the table be built at compile
// time.
struct PowerRule {
    uint16_t effect;
    double (*power)(DamageCalc& c, double P);  // the power from the skill's power P
};

// A rule receives the record's power and returns the one to use; some ignore it and work out their
// own. An effect without an entry keeps the record's power.
constexpr PowerRule kPowerRules[] = {
    {kEffectStrikesEvasionMark, [](DamageCalc& c, double P) { return c.D.evasionMark ? P * 2 : P; }},
    {kEffectAfterFoe, [](DamageCalc& c, double P) { return c.D.actedThisTurn ? P * 2 : P; }},
    {kEffectWithoutItem, [](DamageCalc& c, double P) { return GetBattlerHeldItem(c.A) == 0 ? P * 2 : P; }},
    {kEffectAgainstPoisoned,
     [](DamageCalc& c, double P) {
         const PuppetSlot& slot = c.dSlot;
         const bool poisoned = slot.ailment1 == AilmentPoisoned || slot.ailment1 == AilmentBadlyPoisoned ||
                               slot.ailment2 == AilmentPoisoned;
         return poisoned ? P * 2 : P;
     }},
    {kEffectAgainstAilment, [](DamageCalc& c, double P) { return HasAnyAilment(c.D) ? P * 2 : P; }},
    {kEffectAgainstHalfHP, [](DamageCalc& c, double P) { return c.dHP < c.dMax() / 2 ? P * 2 : P; }},
    {kEffectAfterDamage, [](DamageCalc& c, double P) { return c.A.valueThisTurn > 0 ? P * 2 : P; }},
    {kEffectRevenge, [](DamageCalc& c, double P) { return c.A.revengeTurns > 0 ? P * 2 : P; }},
    {kEffectOwnHP, [](DamageCalc& c, double P) { return HPScaled(P, c.aHP, c.aMax()); }},
    {kEffectFoeHP, [](DamageCalc& c, double P) { return HPScaled(P, c.dHP, c.dMax()); }},
    {kEffectOwnStages, [](DamageCalc& c, double P) { return StageSum(P, c.R.power, c.A); }},
    {kEffectFoeStages, [](DamageCalc& c, double P) { return StageSum(P, c.R.power, c.D); }},
    {kEffectClassPower, [](DamageCalc& c, double) { return ClassPower(c); }},
    {kEffectLowHPPower, [](DamageCalc& c, double) { return LowHPPower(c); }},
    {kEffectUnhinderedAttack, [](DamageCalc& c, double P) { return HasAnyAilment(c.A) ? P * 2 : P; }},
    {kEffectSpeedRatio, [](DamageCalc& c, double) { return SpeedRatioPower(c); }},
    {kEffectFoeClass, [](DamageCalc& c, double) { return double(2 * ClassValue(c.D) - 120); }},
    {kEffectKnockOffItem, [](DamageCalc& c, double P) { return KnockOffBoosts(c) ? P * 1.5 : P; }},
    {kEffectHitsSwitching, [](DamageCalc& c, double P) { return c.D.command != LeaveNone ? P * 2 : P; }},
    {kEffectWeatherPower, [](DamageCalc&, double P) { return WeatherActive() ? P * 2 : P; }},
    {kEffectTerrainPower, [](DamageCalc&, double P) { return CurrentTerrain() != TerrainNone ? P * 2 : P; }},
    {kEffectAbsorbLight,
     [](DamageCalc&, double P) { return WeatherActive() && !WeatherIs(WeatherAurora) ? P * 0.5 : P; }},
    {kEffectAfterStatus,
     [](DamageCalc& c, double P) {
         // All three must hold: the defender's side has its status-skill mark, the defender has a
         // chosen skill, and the attacker is second in the turn order.
         const bool after =
             GetSkillSharedState().statusSkillUsed[c.ds] && c.D.chosenSkill != 0 && c.A.turnOrderIndex == 1;
         return after ? P * 1.5 : P;
     }},
    {kEffectMistCharge,
     [](DamageCalc&, double P) { return WeatherActive() && !WeatherIs(WeatherHeavyFog) ? P * 0.5 : P; }},
};

// The rule of each effect id, by id: the AI estimates damage for every
// candidate, so the rule is looked up here instead of searched for.
constexpr int kEffectIdLimit = 1024;
// Entries without a rule stay null. A rule with an effect id of 1024 or more fails to compile as
// well, through the bounds check of at(); raise kEffectIdLimit for such an id.
constexpr auto kPowerRuleOf = [] {
    std::array<const PowerRule*, kEffectIdLimit> of{};
    // One rule an effect (a second would throw here, and not compile).
    for (const PowerRule& rule : kPowerRules) of.at(rule.effect) = of.at(rule.effect) ? throw : &rule;
    return of;
}();

void DamageCalc::ApplyPowerRules() {
    P = R.power;
    // The factor is kept apart from `def` and applied in BaseDamage.
    m = e == kEffectHalfDefence ? 0.5 : 1.0;
    // The bound is tested before the lookup because the effect id comes from a record; an id
    // beyond the table simply has no rule.
    if (const PowerRule* rule = e < kEffectIdLimit ? kPowerRuleOf[e] : nullptr) P = rule->power(*this, P);
}

// The attacker's terrain abilities on power.
void DamageCalc::ApplyTerrainPowerAbilities() {
    // The defender's kAbilityNeutraliser switches off these power bonuses. `suppressed` cannot be
    // used here, since BaseDamage sets it later and it would also shut off the Kohryu bonus below.
    if (D.ability == kAbilityNeutraliser) return;
    const uint8_t terrain = CurrentTerrain();
    const uint8_t type = R.type;
    // A battler has one ability, so at most one of these pairs can match and the 1.5 is applied
    // once.
    if ((A.ability == kAbilityGenbuWater && terrain == TerrainGenbu && type == TypeWater) ||
        (A.ability == kAbilitySuzakuFire && terrain == TerrainSuzaku && type == TypeFire) ||
        (A.ability == kAbilityByakkoSteel && terrain == TerrainByakko && type == TypeSteel) ||
        (A.ability == kAbilitySeiryuNature && terrain == TerrainSeiryu && type == TypeNature) ||
        (A.ability == kAbilityKohryuEarth && terrain == TerrainKohryu && type == TypeEarth))
        P *= 1.5;
    // For turnsOnField 0 and 1, and only when the attacker is first in the turn order.
    if (A.ability == kAbilityFirstTurnsPower && A.turnsOnField < 2 && A.turnOrderIndex == 0 && terrain != TerrainKohryu)
        P *= 1.2;
}

// Power x level x attack / defence, then the critical hit and the random factor.
void DamageCalc::BaseDamage(int32_t randomFactor) {
    // The fraction of P is dropped here, and a power of 0 counts as 1.
    power = std::max<int64_t>(int64_t(P), 1);
    // Integer division: level 50 gives 100 / 5 + 2 = 22.
    const int64_t L = (2 * aSlot.level) / 5 + 2;
    int64_t defence = int64_t(double(def) * m);
    if (defence < 1) defence = 1;  // a defence halved to nothing counts as 1
    // One truncation for the whole formula. Power 80, level 50, attack 120 and defence 100 give 80
    // * 22 * 120 / 100 / 50 + 2 = 44.24, so 44.
    d = int64_t(double(power) * double(L) * double(atk) / double(defence) / 50.0 + 2.0);
    suppressed = D.ability == kAbilityNeutraliser || CurrentTerrain() == TerrainKohryu;
    // 44 becomes 66 at 1.5, or 99 at 2.25.
    if (critical) d = Scale(d, A.ability == kAbilityCriticalDamage && !suppressed ? 2.25 : 1.5);
    // randomFactor is a percentage, applied in integers: 66 at 90 gives 59.
    d = d * randomFactor / 100;
}

// The type effectiveness and what reads it, the own-type bonus, the weather
// and the flags of the strike's held items.
void DamageCalc::ApplyEffectiveness() {
    // Passes skillId rather than id, so 0 keeps its meaning of the effective record of the chosen
    // skill.
    eff = CalcTypeEffectiveness(s, &A, skillId, &D);
    // An effectiveness of 0 makes d 0, and no later multiplier can raise it again; only the stages
    // that assign d can.
    d = Scale(d, eff);
    if (A.ability == kAbilityWeakHitsDouble && eff < 1.0 && !suppressed) d *= 2;
    // This is the defender's ability, so ignoreAbility and the terrain decide here instead of
    // `suppressed`, which concerns the attacker.
    if (D.ability == kAbilityStrongHitsSoftened && eff > 1.0 && !ignoreAbility && CurrentTerrain() != TerrainKohryu)
        d = Scale(d, 0.75);
    if (A.ability == kAbilityStrongHitsBoost && eff > 1.0 && !suppressed) d = Scale(d, 1.4);
    if (HasType(A, R.type)) {
        // The own-type bonus is either 2 or 1.5, never both. kAbilitySeiryuMaster gets the larger
        // one on its terrain alone.
        const bool strong = (A.ability == kAbilityOwnTypeDouble ||
                             (A.ability == kAbilitySeiryuMaster && CurrentTerrain() == TerrainSeiryu)) &&
                            !suppressed;
        if (strong) d *= 2;
        else d = Scale(d, 1.5);
        // Comes on top of the own-type bonus: 44 becomes 66, then 85.
        if (id == kSkillOwnTypeBonusBoost) d = Scale(d, 1.3);
    } else if ((A.ability == kAbilityOtherTypesWeaker || (D.ability == kAbilityOtherTypesWeaker && !ignoreAbility)) &&
               A.ability != kAbilityNeutraliser && D.ability != kAbilityNeutraliser &&
               CurrentTerrain() != TerrainKohryu) {
        // Reached when the skill is not of the attacker's types and either battler has the
        // ability. Multiplying first keeps precision: 44 gives 88 / 3 = 29.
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
    // The two flags are independent: with both set, 100 becomes 50 and then 70.
    if (D.strikeGuardFlag) d = Scale(d, 0.5);
    if (A.strikeBoostFlag) d = Scale(d, 1.4);
}

void DamageCalc::ApplyAttackerItem() {
    if (!CanUseHeldItem(A)) return;
    const uint16_t item = GetBattlerHeldItem(A);
    // One held item means one case; the multiplier falls on the damage after effectiveness,
    // weather and the own-type bonus.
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
        // Counts when the chosen slot is the one used last.
        if (A.lastUsedSlot == A.commandArg) {
            // The cap is written back to the attacker, so this calculation can change the battler
            // it is given.
            if (A.sameSkillChain > 5) A.sameSkillChain = 5;
            // Adds a fifth for each step of the chain: 1 gives 1.2, 3 gives 1.6 and the cap of 5
            // gives 2.0.
            d = Scale(d, 1.0 + 2.0 * A.sameSkillChain / 10.0);
        }
        break;
    case kWarpedTypeBoostItem:
        if (R.type == TypeWarped) d = Scale(d, 1.2);
        break;
    case kSignatureBoostItem:
        if (IsSignatureBoostedSkill(id)) d = Scale(d, 1.2);
        break;
    default:
        // These item ids run in the order of the types, so subtracting the offset yields the
        // boosted type. A new item or type must keep both orders aligned.
        if (item >= kFirstTypeBoostItem && item <= kLastTypeBoostItem && R.type == item - kTypeBoostItemOffset)
            d = Scale(d, 1.2);
        break;
    }
}

void DamageCalc::ApplyDefenderItems() {
    if (BattlerHasItem(D, kExtremesItem)) {
        // Widens both ends and leaves an effectiveness of exactly 1 alone.
        if (eff > 1.0) d *= 2;
        else if (eff < 1.0) d = Scale(d, 0.5);
    }
    if (BattlerHasItem(D, kFewSkillsGuardItem)) {
        bool empty = false;
        // A single empty skill slot of the four is enough.
        for (int i = 0; i < 4; ++i) empty = empty || D.skills[i] == 0;
        if (empty) d = Scale(d, 0.9);
    }
}

bool EffectIn(uint16_t e, std::initializer_list<int> ids) {
    for (int v : ids)
        if (e == v) return true;
    return false;
}

void DamageCalc::ApplyAttackerAbility() {
    // `suppressed` covers the defender's kAbilityNeutraliser and terrain Kohryu, and turns off
    // every ability in this stage.
    if (suppressed) return;
    const uint16_t ab = A.ability;
    // At a third of max HP or less.
    auto pinch = [&] { return aHP > 0 && aMax() / aHP >= 3; };
    if (ab >= kFirstPinchTypeAbility && ab <= kLastPinchTypeAbility) {
        // The integer division makes the bound exact: with a maximum of 100, 33 HP gives 3 and
        // counts, while 34 gives 2 and does not. Testing aHP > 0 first also prevents a division by
        // zero.
        if (R.type == ab - kPinchTypeAbilityOffset && pinch()) d = Scale(d, 1.5);
        return;
    }
    // As with the pinch abilities above, the id minus its offset is the type, so both ranges must
    // follow the order of the types.
    if (ab >= kFirstTypeBoostAbility && ab <= kLastTypeBoostAbility) {
        if (R.type == ab - kTypeBoostAbilityOffset) d = Scale(d, 1.4);
        return;
    }
    switch (ab) {
    case kAbilityPinchWarped:
        if (R.type == TypeWarped && pinch()) d = Scale(d, 1.5);
        break;
    case kAbilityRecoilBoost:
        // Matched by effect id: a new effect that should gain from this ability has to be added to
        // the list.
        if (EffectIn(e, {51, 52, 97, 98, 99, 108, 124})) d = Scale(d, 1.2);
        break;
    case kAbilityTradesEffectsForPower:
        // Shares 98, 99 and 108 with the list above, but a battler has one ability, so the two
        // bonuses never stack.
        if (EffectIn(e, {1,  2,  3,  4,  5,  6,  17, 18, 29, 30, 31, 32, 33,  34,  35,  36,  37,  38,
                         55, 63, 64, 65, 77, 78, 93, 94, 95, 96, 98, 99, 100, 105, 106, 108, 128, 165}))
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
        // Compares the power after the effect's rule and the terrain bonus, not the record's
        // value: a skill of 40 doubled to 80 gets nothing.
        if (power <= 60) d = Scale(d, 1.5);
        break;
    case kAbilityFocusFighter:
        if (focus) d *= 2;
        break;
    case kAbilityByakkoAim:
        // Exactly 100 or 0 is required; a skill with an accuracy in between gains nothing.
        if (CurrentTerrain() == TerrainByakko) {
            if (R.accuracy == 100)
                d = Scale(d, 1.2);
            else if (R.accuracy == 0)
                d = Scale(d, 1.5);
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
        if ((R.type == A.type1 || R.type == A.type2) && pinch()) d = Scale(d, 1.5);
        break;
    default: break;
    }
}

// The attacker's own state: a type taken by its ability, a charge, a copied skill.
void DamageCalc::ApplyAttackerState() {
    // These read the battler's state rather than its ability, so `suppressed` does not stop them.
    // They also stack: 100 with all three becomes 130, 260 and then 390.
    if (A.typeChangedByAbility) d = Scale(d, 1.3);
    if (A.charged && R.type == TypeElectric) d *= 2;
    if (A.copyFoeSkill > 0) d = Scale(d, 1.5);
}

void DamageCalc::ApplyDefenderAbility() {
    // On this terrain a single defender ability still works, and the return skips the rest. The
    // attacker's abilities that would cancel it are listed by name instead of using ignoreAbility.
    if (CurrentTerrain() == TerrainKohryu) {
        if (D.ability == kAbilityKohryuEarth && R.type == TypeNature && A.ability != kAbilityNeutraliser &&
            A.ability != kAbilityIgnoresFoeAbility && A.ability != kAbilityIgnoresAll && A.ability != kAbilityDrunkard)
            d = Scale(d, 0.5);
        return;
    }
    if (ignoreAbility || A.ability == kAbilityNeutraliser) return;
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
        // dHP was read when the calculation was set up, so it is the HP before this strike.
        if (dHP >= dMax()) d = Scale(d, 0.5);
        break;
    case kAbilityFocusGuard:
    // kAbilityFocusFighter doubles Focus damage when its holder attacks and halves it when its
    // holder defends.
    case kAbilityFocusFighter:
        if (focus) d = Scale(d, 0.5);
        break;
    // The four terrain abilities below are the defensive half of those in
    // ApplyTerrainPowerAbilities, each tied to the same terrain but to a different type.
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

// The defender side's screens halve a strike of their kind; a Force Shield
// lets a sixteenth of max HP through.
void DamageCalc::ApplyScreensAndGuard() {
    // A critical hit passes through the screens, as do the two effects and the ability named here.
    if (e != kEffectBreakScreens && e != kEffectShadowHide && !critical && A.ability != kAbilityBarrierPiercer) {
        if (focus && D.fieldProtectTurns > 0) d = Scale(d, 0.5);
        if (!focus && D.fieldBarrierTurns > 0) d = Scale(d, 0.5);
    }
    // Assigns d instead of scaling it, so the multipliers before it no longer matter: a maximum of
    // 160 lets 10 through, and one below 16 lets nothing through.
    if (D.forceShieldUp && e != kEffectOneHitKnockOut && e != kEffectShadowHide && e != kEffectPiercesShield &&
        e != kEffectAfterStatus && CurrentTerrain() != TerrainByakko)
        d = dMax() / 16;
}

void DamageCalc::ApplyFixedDamage() {
    // These effects overwrite d, so the stats, effectiveness, items, screens and the shield's
    // sixteenth do not change them. That is why this stage has to follow all the others.
    switch (e) {
    case kEffectLevelDamage: d = aSlot.level; break;
    case kEffectSelfFaintHP: d = aHP; break;
    case kEffectReturnFocus:
    case kEffectReturnSpread: d = 2 * int64_t(A.valueThisTurn); break;
    // Truncated: 25 gives 37.
    case kEffectReturnHalf: d = int64_t(1.5 * A.valueThisTurn); break;
    case kEffectOneHitKnockOut: d = 999; break;
    case kEffectHalveHP: d = dHP / 2; break;
    // Negative when the attacker has more HP than the defender, which Limited turns into 1; equal
    // HP gives 0.
    case kEffectEvenHP: d = dHP - aHP; break;
    default: break;
    }
}

// A negative result becomes 1; an ability that blocks the named skill makes
// it 0; the most is 999.
uint16_t DamageCalc::Limited() {
    // Only negative values are raised; a damage of 0 stays 0.
    if (d < 0) d = 1;
    // Applies to a skill named by the caller. With skillId 0, the chosen skill, the defender's
    // ability is not asked here.
    if (skillId != 0 && !D.forceShieldUp) d *= AbilityBlocksSkill(D.ability, ds, skillId);
    // The cap must come before the conversion, where a larger value could wrap around in 16 bits.
    if (d > 999) d = 999;
    return uint16_t(d);
}

}  // namespace

uint16_t CalcDamage(BattleSide* attackerSide, Battler* attacker, Battler* defender, int side, int32_t randomFactor,
                    uint8_t critical, BattleSide* defenderSide, uint16_t skillId) {
    // Null sides and battlers fall back to the battle's own, so a caller can pass scratch battlers
    // for an estimate. The caller supplies the random factor and the critical, and this function
    // draws no random number itself.
    const int s = side == 1 ? 1 : 0, ds = 1 - s;
    if (!attackerSide) attackerSide = &GetBattleSide(s);
    if (!defenderSide) defenderSide = &GetBattleSide(ds);
    Battler& A = attacker ? *attacker : attackerSide->battler;
    Battler& D = defender ? *defender : defenderSide->battler;
    const SkillRecord R = EffectiveSkill(s, skillId);
    // Status skills leave before any stage runs, so a 0 here does not mean that the defender is
    // immune.
    if (R.category == kCategoryStatus) return 0;
    DamageCalc calc(A, D, R, s, skillId, critical);
    // Truncation after each step makes the order matter: 5 x 1.5 x 1.3 gives 7 and then 9, but 5 x
    // 1.3 x 1.5 gives 6 and then 9, and other values end apart.
    calc.ReadStats();
    calc.ApplyPowerRules();
    calc.ApplyTerrainPowerAbilities();
    calc.BaseDamage(randomFactor);
    calc.ApplyEffectiveness();
    calc.ApplyAttackerItem();
    calc.ApplyDefenderItems();
    calc.ApplyAttackerAbility();
    calc.ApplyAttackerState();
    calc.ApplyDefenderAbility();
    calc.ApplyScreensAndGuard();
    calc.ApplyFixedDamage();
    return calc.Limited();
}
