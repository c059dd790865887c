#include "battle/opponent_ai.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "battle/battle_random.h"
#include "battle/ailments.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "data/battle_command_ids.h"
#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "battle/turn_order.h"
#include "battle/turn_phases.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/skill_ids.h"
#include "platform/random.h"
#include "data/type_ids.h"

static int EstimateDamage(uint16_t skillId, BattleSide* attackerSide, int attackerSideIndex, Battler* attacker,
                   Battler* defender, BattleSide* defenderSide);

namespace {

const SkillRecord& Skill(uint16_t id) { return GetSkillData(id < kSkillCount ? id : 0); }

// A group of effect ids that a scoring rule keys on, as a bit per id (the
// rules ask it for every skill of every puppet scored).
class EffectGroup {
public:
    // Effect ids are below 1024 (an id above is a compile error here).
    constexpr EffectGroup(std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) bits_[id / 64] |= uint64_t(1) << (id % 64);
    }
    constexpr bool Has(uint16_t e) const { return e < kIds && (bits_[e / 64] >> (e % 64) & 1) != 0; }
    constexpr bool HasAll(const EffectGroup& other) const {
        for (int i = 0; i < kIds / 64; ++i)
            if ((other.bits_[i] & ~bits_[i]) != 0) return false;
        return true;
    }

private:
    static constexpr int kIds = 1024;
    uint64_t bits_[kIds / 64] = {};
};

// The skills that heal their user.
constexpr EffectGroup kHealingEffects = {kEffectHealHalf, kEffectRest, kEffectHealHalfSetAsideWind, kEffectPowerSpot};

// What a damaging skill does besides its damage with its chance: ailments,
// flinching and stat changes.
constexpr EffectGroup kChanceEffects = {
    kEffectPoison, kEffectBurn, kEffectBlind, kEffectScare, kEffectParalyze, kEffectStop, kEffectConfuse,
    kEffectFlinch, kEffectAllStatsUpHit, kEffectRandomStatDownHit, kEffectRandomStatUpHit, kEffectSpDefDown2Hit,
    kEffectAccuracyDownHit,
    // 29-38
    kEffectFoAtkUpHit, kEffectFoDefUpHit, kEffectSpAtkUpHit, kEffectSpDefUpHit, kEffectSpeedUpHit,
    kEffectFoAtkDownHit, kEffectFoDefDownHit, kEffectSpAtkDownHit, kEffectSpDefDownHit, kEffectSpeedDownHit,
    // 93-96
    kEffectPoisonCritical, kEffectWeakenHit, kEffectBadlyPoisonHit, kEffectRandomAilmentHit};

// The status skills that raise the user's stats.
constexpr EffectGroup kOwnRaiseEffects = {
    // 7-11
    kEffectFoAtkUp, kEffectFoDefUp, kEffectSpAtkUp, kEffectSpDefUp, kEffectSpeedUp,
    // 39-43
    kEffectFoAtkUp2, kEffectFoDefUp2, kEffectSpAtkUp2, kEffectSpDefUp2, kEffectSpeedUp2,
    // 66-76
    kEffectSpAtkSpDefSpeedUp, kEffectSpAtkSpDefUp, kEffectSpAtkSpeedUp, kEffectSpAtkUp3,
    kEffectAttacksSpeedUp2DefencesDown, kEffectFoAtkFoDefUpSpeedDown, kEffectFoAtkFoDefUp, kEffectFoAtkSpeedUp,
    kEffectFoDefSpDefUp, kEffectFoDefUp3, kEffectFoAtkUpSpeedUp2,
    // 79-85
    kEffectEvasionUp, kEffectEvasionUp2Mark, kEffectCritRateUp2, kEffectFoAtkFoDefAccuracyUp, kEffectFoAtkAccuracyUp,
    kEffectRandomStatUp2, kEffectRandomStatUp,
    // 200, 201
    kEffectChargeSpDefUp, kEffectAttacksUpInWeather};

// Those of them that raise the user's Speed by one stage, and by two.
constexpr EffectGroup kOwnSpeedUpOne = {kEffectSpeedUp, kEffectSpAtkSpDefSpeedUp, kEffectSpAtkSpeedUp,
                                        kEffectFoAtkSpeedUp};
constexpr EffectGroup kOwnSpeedUpTwo = {kEffectSpeedUp2, kEffectAttacksSpeedUp2DefencesDown, kEffectFoAtkUpSpeedUp2};
static_assert(kOwnRaiseEffects.HasAll(kOwnSpeedUpOne) && kOwnRaiseEffects.HasAll(kOwnSpeedUpTwo));

// Those of them that only pay off through a damaging skill: raises of the
// attacks, the critical stage or a random stat. Worth nothing to a puppet
// that cannot hurt its foe.
constexpr EffectGroup kRaisesForAttacking = {
    kEffectFoAtkUp, kEffectSpAtkUp, kEffectFoAtkUp2, kEffectSpAtkUp2, kEffectFoAtkUpSpeedUp2,
    kEffectAttacksUpInWeather,
    // 66-73
    kEffectSpAtkSpDefSpeedUp, kEffectSpAtkSpDefUp, kEffectSpAtkSpeedUp, kEffectSpAtkUp3,
    kEffectAttacksSpeedUp2DefencesDown, kEffectFoAtkFoDefUpSpeedDown, kEffectFoAtkFoDefUp, kEffectFoAtkSpeedUp,
    // 81-85
    kEffectCritRateUp2, kEffectFoAtkFoDefAccuracyUp, kEffectFoAtkAccuracyUp, kEffectRandomStatUp2,
    kEffectRandomStatUp};
static_assert(kOwnRaiseEffects.HasAll(kRaisesForAttacking));

// The status skills that give the target an ailment.
constexpr EffectGroup kInflictEffects = {
    // 20-28
    kEffectInflictPoison, kEffectInflictBurn, kEffectInflictBlind, kEffectInflictScare, kEffectInflictParalysis,
    kEffectInflictStop, kEffectInflictConfusion, kEffectBadlyPoison, kEffectInflictHeavyBurn,
    // 101-104
    kEffectInflictWeakness, kEffectInflictBurnBlind, kEffectInflictScareConfusion, kEffectInflictParalysisConfusion};

// Those of the healing skills scored by how hurt the user is (the rest, which
// also Stops the user, has its own rule).
constexpr EffectGroup kHealingEffectsButRest = {kEffectHealHalf, kEffectHealHalfSetAsideWind, kEffectPowerSpot};
static_assert(kHealingEffects.HasAll(kHealingEffectsButRest) && !kHealingEffectsButRest.Has(kEffectRest));

// Conditions laid on the field: the user's screens, weather, terrain and the
// traps on the target's side.
constexpr EffectGroup kFieldConditionEffects = {
    kEffectFieldProtect, kEffectFieldBarrier,
    // 152-158
    kEffectCalmWeather, kEffectAuroraWeather, kEffectHeavyFogWeather, kEffectDuststormWeather, kEffectSeiryuTerrain,
    kEffectSuzakuTerrain, kEffectByakkoTerrain,
    // 214-217
    kEffectStealthTrap, kEffectBindTrap, kEffectPoisonTrap, kEffectMineTrap};

// The guards whose score is the same.
constexpr EffectGroup kGuardEffects = {kEffectSupernaturalBorder, kEffectThornedIvy, kEffectForceShield};

uint16_t SpeciesIn(const PuppetSlot& slot) {
    uint16_t species;
    DecodePuppetBytes(&slot.stored, offsetof(PuppetRecord, species), sizeof species, &species);
    return species;
}

int Hp(const Battler& b) { return BattlerSlot(b).hp; }

// A turn order as DecideTurnOrder leaves it behind.
struct TurnOrder {
    BattleSide* first;
    BattleSide* second;
    int32_t eIndex, pIndex;
    bool operator==(const TurnOrder&) const = default;
};

// A turn order decided for one puppet's evaluation, for a priority of its
// skill: which of the evaluation's distinct orders it is.
struct DecidedOrder {
    int8_t priority;
    bool eFirst;
    int8_t order;
};

// A damage estimate of one of the player's skills against the puppet being
// evaluated, in one of its distinct orders.
struct KnownDamage {
    uint16_t skill;
    int8_t order;
    int damage;
};

// The pieces of one evaluation.
struct Eval {
    int me, foe;
    bool strategyB;
    AiChoice choice;
    Battler P, E;
    uint16_t X = 0;
    bool anticipated = false;
    bool playerHeals = false;
    bool emptyPuppetRebuilt = false;  // by this pass's first load
    // The orders decided for the puppet being evaluated. Scoring changes
    // nothing that an order reads (the copies' stats, stages, items,
    // abilities and slots, the field), so each priority is decided once per
    // puppet and its outcome set again for the next skill of that priority.
    DecidedOrder decided[5];
    int decidedCount = 0;
    // The distinct orders among them (two priorities may give one order),
    // and the one set last (-1 before the puppet's first).
    TurnOrder orders[5];
    int orderCount = 0;
    int order = -1;
    // The player's skills' damage to the puppet being evaluated, by skill
    // and order. An estimate reads the two copies, the live sides and field
    // and the order; scoring the puppet changes none of these but the order
    // (the estimates' own writes, the checks' and the Speed trials' leave
    // every value an estimate reads as it was), so a skill's damage in an
    // order is worked out once per puppet.
    KnownDamage known[10];
    int knownCount = 0;
    // Effective stats that stay as they are while they are asked for again:
    // the player's Speed for the whole pass (P is not changed once loaded),
    // and for the puppet being evaluated its maximum HP and its Speed by the
    // Speed stage tried. (An effective stat reads the battler, its slot and
    // the field; it changes nothing but the order of the slot's ailments,
    // which its first asking has already put in order.)
    int pSpeed = -1;
    int eMaxHP = -1;
    struct {
        int8_t stage;
        int speed;
    } eSpeeds[4];
    int eSpeedCount = 0;
};

// Loads a puppet into a scratch copy. Scoring only reads puppet slots (at
// most it puts a slot's two ailments in order, and the rebuilt empty puppet
// has none), so the empty puppet that the first load puts back stays as it
// is for the whole pass.
void LoadCopy(Eval& v, int side, BattleSlot& slot, Battler& copy) {
    LoadBattlerFromSlot(side, slot, copy, !v.emptyPuppetRebuilt);
    v.emptyPuppetRebuilt = true;
}

int PSpeed(Eval& v) {
    if (v.pSpeed < 0) v.pSpeed = GetEffectiveStat(v.P, StatSpeed, 0, 1, 0);  // at least 1
    return v.pSpeed;
}

int ESpeed(Eval& v) {
    const int8_t stage = v.E.statStages[StatSpeed];
    for (int i = 0; i < v.eSpeedCount; ++i)
        if (v.eSpeeds[i].stage == stage) return v.eSpeeds[i].speed;
    const int speed = GetEffectiveStat(v.E, StatSpeed, 0, 1, 0);
    if (v.eSpeedCount < int(std::size(v.eSpeeds))) v.eSpeeds[v.eSpeedCount++] = {stage, speed};
    return speed;
}

int EMaxHP(Eval& v) {
    if (v.eMaxHP < 0) v.eMaxHP = GetEffectiveStat(v.E, StatHP, 0, 1, 0);
    return v.eMaxHP;
}

// E moves first with skill r against the predicted player skill.
bool EFirst(Eval& v, uint16_t r) {
    const int8_t pr = Skill(r).priority, px = Skill(v.X).priority;
    BattleState& state = GetBattleState();
    for (int i = 0; i < v.decidedCount; ++i) {
        const DecidedOrder& known = v.decided[i];
        if (known.priority != pr) continue;
        const TurnOrder& o = v.orders[known.order];
        state.turnFirst = o.first;
        state.turnSecond = o.second;
        v.E.turnOrderIndex = o.eIndex;
        v.P.turnOrderIndex = o.pIndex;
        GetBattler(v.me).turnOrderIndex = o.eIndex;
        GetBattler(v.foe).turnOrderIndex = o.pIndex;
        v.order = known.order;
        return known.eFirst;
    }
    if (v.me == 1) {
        DecideTurnOrder(&v.P, &v.E, &GetBattleSide(0), &GetBattleSide(1), px, pr, false);
    } else {
        DecideTurnOrder(&v.E, &v.P, &GetBattleSide(0), &GetBattleSide(1), pr, px, false);
    }
    // The order decided is the battle's order from here on, as the
    // turn-order results are shared: the live battlers take it as well.
    GetBattler(v.me).turnOrderIndex = v.E.turnOrderIndex;
    GetBattler(v.foe).turnOrderIndex = v.P.turnOrderIndex;
    const bool eFirst = v.E.turnOrderIndex == 0;
    const TurnOrder decided = {state.turnFirst, state.turnSecond, v.E.turnOrderIndex, v.P.turnOrderIndex};
    int order = 0;
    while (order < v.orderCount && !(v.orders[order] == decided)) ++order;
    if (order == v.orderCount) v.orders[v.orderCount++] = decided;  // at most one a priority, 5 in all
    v.order = order;
    if (v.decidedCount < 5) v.decided[v.decidedCount++] = {pr, eFirst, int8_t(order)};
    return eFirst;
}

int EstEToP(Eval& v, uint16_t skill) {
    return EstimateDamage(skill, &GetBattleSide(v.me), v.me, &v.E, &v.P, &GetBattleSide(v.foe));
}
int EstPToE(Eval& v, uint16_t skill) {
    if (skill == 0) return 0;
    if (v.order >= 0) {
        for (int i = 0; i < v.knownCount; ++i) {
            const KnownDamage& k = v.known[i];
            if (k.skill != skill || k.order != v.order) continue;
            // Besides its answer an estimate leaves the shared effective
            // record and the player battler's typeChangedByAbility as the
            // skill sets them (its other writes change nothing a second
            // time): they are set as a fresh estimate leaves them.
            GetEffectiveSkillRecord(v.foe, skill);
            return k.damage;
        }
    }
    const int damage = EstimateDamage(skill, &GetBattleSide(v.foe), v.foe, &v.P, &v.E, &GetBattleSide(v.me));
    if (v.order >= 0 && v.knownCount < int(std::size(v.known)))
        v.known[v.knownCount++] = {skill, int8_t(v.order), damage};
    return damage;
}

bool CheckWorks(Eval& v, uint16_t skill) {
    return GetSkillRuleHooks().RunSkillRuleCheck(Skill(skill).effectId, v.me) != 0;
}

bool NoDamageToE(Eval& v, int32_t slot) {
    if (slot < 0 || slot > 3) return true;
    const uint16_t s = v.P.skills[slot];
    return s == 0 || EstPToE(v, s) == 0;
}

int DamagingScore(Eval& v, int slotIndex, int k, bool eFirst, int in) {
    BattleState::AISlotEval& ev = GetBattleState().aiEval[slotIndex];
    const uint16_t r = v.E.skills[k];
    const SkillRecord& R = Skill(r);
    const uint16_t e = R.effectId;
    int est = EstEToP(v, r);
    int score = 0;
    const uint8_t xCat = Skill(v.X).category;
    bool firstRow = true;
    if (kChanceEffects.Has(e)) {
        if (est > 0 && R.effectChance >= 50) score += 2;
    }
    const bool active = slotIndex == GetBattleSide(v.me).activeIndex;
    if (e == kEffectFirstTurnFlinch) score += (est < 1 || v.E.turnsOnField > 1 || !active) ? -9 : 9;
    if (e == kEffectReturnFocus || e == kEffectReturnSpread) {
        if (xCat == (e == kEffectReturnFocus ? kCategoryFocus : kCategorySpread)) {
            score += 2;
            est = 2 * in;
        } else {
            est = 0;
            score = 0;
        }
        if (Hp(v.E) <= in) est = 0;
    }
    if (e == kEffectReturnHalf) {
        if (xCat == kCategoryStatus) {
            est = 0;
            score = 0;
        } else {
            est = int(in * 1.5);
            score += 1;
        }
        if (Hp(v.E) <= in || eFirst) est = 0;
        else firstRow = false;
    }
    if (firstRow && eFirst && (!v.strategyB || est > 0)) {
        score += 2;
        if (Hp(v.E) <= in) score += 2;
    }
    if (Skill(v.X).effectId == kEffectMagicBarrier && v.X != 0) score += 3;
    if (R.category == kCategoryFocus) score += int(v.E.statStages[StatFoAtk] / 1.5);
    else score += int(v.E.statStages[StatSpAtk] / 1.5);
    const int pHp = Hp(v.P);
    if (est < pHp) {
        if (est >= pHp / 2) score += eFirst ? 3 : 2;
        else if (v.playerHeals) score -= 2;
        if (v.P.magicBarrier && (e == kEffectMultiHit || e == kEffectTwoStrikes)) score += 4;
        const bool pItemUsable = !(GetFieldState().terrain == TerrainKohryu && v.P.ability != kAbilityKohryuMaster) &&
                                 v.P.ability != kAbilityNoOwnItems && v.P.ability != kAbilityIgnoresAll;
        if (R.power < 71 && GetBattlerHeldItem(v.P) == kWeakHitRecoilItem && pItemUsable &&
            TakesIndirectDamage(v.E)) {
            score -= 1;
            if (e == kEffectMultiHit) score -= 3;
        }
    } else {
        score += 5;
        if (eFirst) score += 2;
        if (v.P.deathBond) score -= 4;
    }
    if (est == 0) score -= 5;
    ev.estDamage[k] = est;
    return score;
}

int StatusScore(Eval& v, int slotIndex, int k, bool eFirst, int in, bool& healer) {
    const uint16_t r = v.E.skills[k];
    const SkillRecord& R = Skill(r);
    const uint16_t e = R.effectId;
    const bool active = slotIndex == GetBattleSide(v.me).activeIndex;
    const int hp = Hp(v.E);
    const int maxHP = EMaxHP(v);
    const bool works = CheckWorks(v, r);
    const PuppetSlot& slot = BattlerSlot(v.E);
    const auto hasAilment = [&](int a) { return slot.ailment1 == a || slot.ailment2 == a; };
    int score = v.strategyB ? 0 : -20;
    if (HasBounceableAim(R) && v.P.ability == kAbilityBouncesSkills) score -= 50;
    if (!works) score -= 50;
    const int anyOther = v.strategyB ? 5 : 6;
    if (kOwnRaiseEffects.Has(e)) {
        if (in == 0) score += 5;
        else if (hp - in > hp / 2) score += 4;
        else if (hp - in > 0) score += 2;
        if (hp - in <= GetBattlerMaxHP(v.E) / 4) score -= 2;
        if (v.P.repeatSlot != -1 && NoDamageToE(v, v.P.lastUsedSlot)) score += 4;
        if (v.P.lockTurns > 0 && eFirst && NoDamageToE(v, v.P.lastUsedSlot)) score += 4;
        if (!works) score = 0;
    } else if (kInflictEffects.Has(e)) {
        // Strategy A counts moving first whatever the check says; strategy B
        // only together with its bonus for a working check.
        if (works) score += anyOther;
        if (eFirst && (works || !v.strategyB)) score += 2;
    } else if (kHealingEffectsButRest.Has(e)) {
        if (eFirst) score += 2;
        if (hp <= maxHP * 2 / 3) score += 6;
        if (hp <= maxHP / 2) score += 2;
        if (hp >= maxHP || in > maxHP / 2) score = 0;
        if (!works) score = 0;
        if (hasAilment(AilmentWeakened)) score -= 50;
        healer = true;
    } else if (e == kEffectWithdrawPassStages) {
        score += 2 * (v.E.statStages[StatFoAtk] + v.E.statStages[StatFoDef] + v.E.statStages[StatSpAtk] +
                      v.E.statStages[StatSpDef] + v.E.statStages[StatSpeed]);
    } else if (kFieldConditionEffects.Has(e)) {
        if (works) score += 8;
    } else if (e == kEffectRandomSkills) {
        if (slot.slotExtra > 1) score += 8;
    } else if (e == kEffectGenbuTerrain) {
        if (ESpeed(v) < PSpeed(v) && works) score += 8;
    } else if (kGuardEffects.Has(e)) {
        if ((EstPToE(v, v.X) > 0 || GetRandom(1) == 0) && v.E.protectChain == 0) score += 10;
    } else if (e == kEffectHoldToLastSkill) {
        if (v.P.lockTurns < 1) {
            const bool poisonedOrBurned = hasAilment(AilmentPoisoned) || hasAilment(AilmentBurned);
            const int counts = v.E.badPoisonCount + v.E.heavyBurnCount;
            if (eFirst && v.P.lastUsedSlot != -1) {
                if (NoDamageToE(v, v.P.lastUsedSlot)) score += 12;
                if (poisonedOrBurned) score -= 4;
                score -= counts;
            } else if (!eFirst) {
                if (v.X == 0 || EstPToE(v, v.X) == 0) score += 11;
                if (poisonedOrBurned) score -= 2;
                score -= counts;
            }
            if (!active) score -= 6;
            if (!works) score = 0;
        }
    } else if (e == kEffectAttacksOnly) {
        if (v.P.tauntTurns < 1) {
            if (eFirst && Skill(v.X).category == kCategoryStatus) {
                score += 10;
            } else {
                for (int i = 0; i < 4; ++i)
                    if (v.P.skills[i] != 0 && Skill(v.P.skills[i]).category == kCategoryStatus) {
                        score += 6;
                        break;
                    }
            }
        }
    } else if (e == kEffectRest) {
        if (eFirst) score += 2;
        if (hp <= maxHP / 2) score += 6;
        if (hp >= maxHP) score = 0;
        if (in > maxHP / 2 && !(GetBattlerHeldItem(v.E) == kCureAllItem || v.E.heldItem == kCureStopItem)) score = 0;
        if (hasAilment(AilmentWeakened)) score -= 50;
        healer = true;
    } else if (e == kEffectDeathBond) {
        if (active) {
            if (eFirst && hp <= in) score += 11;
            if (!eFirst && in < hp && in >= hp / 2) score += 11;
        }
    } else {
        if (hp - in > maxHP / 2) {
            score += anyOther;
            if (eFirst) score += 2;
        } else if (!v.strategyB && eFirst) {
            score += 2;
        }
    }
    if (v.P.lockTurns > 0 && eFirst && NoDamageToE(v, v.P.lastUsedSlot)) score += 3;
    // Holding the player to its last skill while it is already held: only
    // the rule above counts.
    if (e == kEffectHoldToLastSkill && v.P.lockTurns > 0) return score;
    if (Skill(v.X).effectId == kEffectAttacksOnly && v.X != 0 && !eFirst) score = 0;
    if (active) score -= int(v.E.badPoisonCount / 1.5) + int(v.E.heavyBurnCount / 1.5);
    return score;
}

bool SpeedAbove(Eval& v) {
    return ESpeed(v) > PSpeed(v);
}

void EvaluateSlot(Eval& v, int s, bool& healer, bool& eFirstAny, std::array<bool, 4>& eFirstBySkill) {
    BattleState& state = GetBattleState();
    BattleSide& mine = GetBattleSide(v.me);
    BattleState::AISlotEval& ev = state.aiEval[s];
    ev = BattleState::AISlotEval{};
    const bool active = s == mine.activeIndex;
    v.E = mine.battler;
    v.decidedCount = 0;
    v.orderCount = 0;
    v.order = -1;
    v.knownCount = 0;
    v.eMaxHP = -1;
    v.eSpeedCount = 0;
    if (!active) {
        LoadCopy(v, v.me, mine.slots[s], v.E);
        ev.slotScore -= v.strategyB ? 4 : 10;
    }
    if (SpeciesIn(mine.slots[s].puppet) == 0 || mine.slots[s].puppet.hp < 1) {
        ev.slotScore = -10000;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const uint16_t r = v.E.skills[k];
        if (r == 0) {
            ev.skillScore[k] = -10000;
            continue;
        }
        const bool unusable = active ? CheckSkillUsable(v.E, k, 0, v.P.ability) != SkillUsable : v.E.skillSP[k] <= 0;
        if (unusable) {
            ev.skillScore[k] = v.strategyB ? -50000 : -50;
            continue;
        }
        const bool eFirst = EFirst(v, r);
        eFirstBySkill[size_t(k)] = eFirst;
        if (eFirst) eFirstAny = true;
        // The predicted skill's damage with this skill's order (the
        // damage rules read the order; worked out once an order).
        const int in = EstPToE(v, v.X);
        ev.skillScore[k] = Skill(r).category != kCategoryStatus ? DamagingScore(v, s, k, eFirst, in)
                                                                : StatusScore(v, s, k, eFirst, in, healer);
        if (Skill(r).category == kCategoryStatus) ev.estDamage[k] = 0;
    }
    // Speed simulation: a skill raising the puppet's own stats scores when the
    // puppet would then outspeed the player's. The stages tried are two for a
    // raise of Speed by one, one for a raise by two, none for other raises.
    for (int k = 0; k < 4; ++k) {
        const uint16_t e = Skill(v.E.skills[k]).effectId;
        if (v.E.skills[k] == 0) continue;
        int raise = -1;
        if (kOwnSpeedUpOne.Has(e)) raise = 2;
        else if (kOwnSpeedUpTwo.Has(e)) raise = 1;
        else if (kOwnRaiseEffects.Has(e)) raise = 0;
        if (raise < 0) continue;
        const int8_t saved = v.E.statStages[StatSpeed];
        for (int i = 0; i < raise; ++i) AddStatStage(v.E, 1, StatSpeed);
        if (SpeedAbove(v)) ev.skillScore[k] += 2;
        v.E.statStages[StatSpeed] = saved;
    }
    bool anyDamage = false;
    for (int k = 0; k < 4; ++k) anyDamage |= ev.estDamage[k] > 0;
    if (!anyDamage)
        for (int k = 0; k < 4; ++k) {
            const uint16_t e = Skill(v.E.skills[k]).effectId;
            if (v.E.skills[k] != 0 && kRaisesForAttacking.Has(e))
                ev.skillScore[k] = 0;
        }
    // The skills by estimated damage, highest first, ties in slot order (an
    // insertion sort: a library stable sort takes a buffer from the heap).
    int order[4] = {0, 1, 2, 3};
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && ev.estDamage[order[j - 1]] < ev.estDamage[order[j]]; --j)
            std::swap(order[j - 1], order[j]);
    for (int i = 0; i < 3; ++i)
        if (ev.estDamage[order[i]] > 0) ev.skillScore[order[i]] += 3 - i;
    int best = 0;
    for (int k = 0; k < 4; ++k)
        if (k == 0 || ev.skillScore[k] > ev.skillScore[best]) best = k;
    if (!active) ev.slotScore += ev.skillScore[best];
    // Speed against the player, with the Bind Trap's drop.
    const int8_t saved = v.E.statStages[StatSpeed];
    if (mine.battler.bindTrap && v.E.type1 != TypeDark && v.E.type2 != TypeDark) AddStatStage(v.E, -1, StatSpeed);
    if (SpeedAbove(v)) ev.slotScore += 2;
    v.E.statStages[StatSpeed] = saved;
    if (v.E.ability == kAbilityLowersSpAtk || v.E.ability == kAbilityLowersFoAtk) ev.slotScore += 1;
    const int hp = Hp(v.E);
    if (active) {
        ev.slotScore -= int(v.E.badPoisonCount / 1.5) + int(v.E.heavyBurnCount / 1.5);
    } else {
        const Battler& lasting = mine.battler;
        if (lasting.stealthTrap || lasting.mineTrap > 0) ev.slotScore -= 2;
        int loss = 0;
        if (lasting.stealthTrap) loss += StealthTrapLoss(v.E);
        loss += MineTrapLoss(v.E, lasting.mineTrap, v.strategyB);
        if ((lasting.stealthTrap || lasting.mineTrap > 0) && hp <= loss) ev.slotScore -= 4;
        if (v.E.ability == kAbilityLowersSpAtk || v.E.ability == kAbilityLowersFoAtk) ev.slotScore += 3;
    }
    // The player's best attack against this puppet, with the order of this
    // puppet's best skill (an estimate leaves the order as it is, so it is
    // decided once). The incoming damage below is estimated in that order too.
    EFirst(v, v.E.skills[best]);
    int m = 0;
    for (int i = 0; i < 4; ++i) {
        const uint16_t ps = v.P.skills[i];
        if (ps == 0) continue;
        m = std::max(m, EstPToE(v, ps));
    }
    if (m == 0) ev.slotScore += 5 + (healer ? 1 : 0);
    else if (m < hp / 2) ev.slotScore += 2 + (healer ? 1 : 0);
    else if (m < hp) ev.slotScore += 1;
    ev.incomingDamage = EstPToE(v, v.X);
    const bool foeSwitches = GetCommandPacket(v.foe).menuCommand == BattleCommandParty;
    if (foeSwitches && !(v.strategyB && v.anticipated)) ev.incomingDamage = m;
    if (ev.incomingDamage >= hp) ev.slotScore -= active ? 2 : 12;
    else if (ev.incomingDamage >= hp / 2) ev.slotScore -= active ? 2 : 5;
}

// The active slot's skills that leave the field while acting (+3, or +7
// when the puppet moves first or, for strategy B, when the player's switch
// was anticipated), once a switch is attractive: another slot scores above 5,
// or above 3 while the active slot scores below 4. E is the active puppet.
void ScoreLeavingSkills(const Eval& v, int a, const std::array<bool, 4>& eFirst) {
    BattleState& state = GetBattleState();
    bool attractive = false;
    for (int t = 0; t < 6; ++t)
        if (t != a && (state.aiEval[t].slotScore > 5 || (state.aiEval[t].slotScore > 3 && state.aiEval[a].slotScore < 4)))
            attractive = true;
    if (!attractive) return;
    const Battler& active = GetBattleSide(v.me).battler;
    const bool foeSwitches = GetCommandPacket(v.foe).menuCommand == BattleCommandParty;
    for (int k = 0; k < 4; ++k) {
        const uint16_t e = Skill(active.skills[k]).effectId;
        if (active.skills[k] == 0 || (e != kEffectHitAndWithdraw && e != kEffectLowerAndWithdraw)) continue;
        const bool first = eFirst[size_t(k)];
        if (!(state.aiEval[a].incomingDamage < Hp(v.E) || first)) continue;
        const bool big = first || (v.strategyB && foeSwitches && v.anticipated);
        state.aiEval[a].skillScore[k] += big ? 7 : 3;
    }
}

void RunStrategy(AiChoice choice, int me, bool strategyB) {
    BattleState& state = GetBattleState();
    // Every order the scoring decides is the battle's turn order when it is
    // decided (turnFirst, turnSecond and both battlers' turnOrderIndex): the
    // command phase decides the turn's order afresh, and the skill phases
    // after a replacement chosen in the middle of a turn go on in the order
    // the scoring left.
    Eval v;
    v.me = me == 0 ? 0 : 1;
    v.foe = 1 - v.me;
    v.strategyB = strategyB;
    v.choice = choice;
    BattleSide& foeSide = GetBattleSide(v.foe);
    BattleSide& mine = GetBattleSide(v.me);
    v.P = foeSide.battler;
    uint8_t* seen = v.me == 1 ? state.aiSeen : state.aiSeenBySide0;
    if (state.turnCount <= 1 && v.me == 0) std::memset(state.aiSeenBySide0, 0, sizeof state.aiSeenBySide0);
    if (foeSide.activeIndex < 6) seen[foeSide.activeIndex] = 1;
    const CommandPacket& foePacket = GetCommandPacket(v.foe);
    if (!strategyB) {
        v.X = 0;
        for (int i = 0; i < 4 && v.X == 0; ++i) v.X = v.P.skills[GetRandom(3)];
        if (v.X == 0) v.X = v.P.chosenSkill;
    } else {
        int a = 100;
        if (choice == AiChoosingCommand) {
            a = 5 + 2 * state.turnCount;
            if (foePacket.switchSlot < 6 && seen[foePacket.switchSlot]) a += 35;
            if (a > 70) a = 70;
        }
        if (foePacket.menuCommand == BattleCommandParty && GetRandom(99) < a && foePacket.switchSlot < 6) {
            LoadCopy(v, v.foe, foeSide.slots[foePacket.switchSlot], v.P);
            v.anticipated = true;
        }
        if (GetRandom(99) >= a) {
            v.X = v.P.skills[GetRandom(3)];
            if (v.X == 0) v.X = v.P.chosenSkill;
        } else {
            v.X = v.P.chosenSkill;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (v.P.skills[i] != 0 && kHealingEffects.Has(Skill(v.P.skills[i]).effectId)) v.playerHeals = true;

    // Skills that leave the field while acting score when a switch is
    // attractive. That is weighed in the active slot's own turn of the loop:
    // the slots before it hold this evaluation's scores, the slots after it
    // still hold the last evaluation's (nothing in a battle's first).
    const int a = mine.activeIndex < 6 ? mine.activeIndex : 0;
    for (int s = 0; s < 6; ++s) {
        bool healer = false, eFirstAny = false;
        std::array<bool, 4> eFirstBySkill{};
        EvaluateSlot(v, s, healer, eFirstAny, eFirstBySkill);
        if (s == a) ScoreLeavingSkills(v, a, eFirstBySkill);
    }
    const int8_t lastEvasion = v.E.evasionStage;  // of the last puppet scored
    // Ranking.
    const int u = choice == AiChoosingCommand ? 2 : 0;
    for (int k = 0; k < 4; ++k) {
        const int code = AiSkillCode(k);
        state.aiFinalScore[code] = GetRandom(u) - 1 + state.aiEval[a].skillScore[k] + state.aiEval[a].slotScore;
        if (lastEvasion > 0) state.aiFinalScore[code] += int(1.5 * lastEvasion);
    }
    for (int s = 0; s < 6; ++s) state.aiFinalScore[AiSwitchCode(s)] = GetRandom(u) - 1 + state.aiEval[s].slotScore;
    for (int i = 0; i < kAiCodeCount; ++i) state.aiRanking[i] = i;
    for (int i = 1; i < kAiCodeCount; ++i) {
        const int code = state.aiRanking[i];
        int j = i;
        while (j > 0 && state.aiFinalScore[state.aiRanking[j - 1]] < state.aiFinalScore[code]) {
            state.aiRanking[j] = state.aiRanking[j - 1];
            --j;
        }
        state.aiRanking[j] = code;
    }
}

void TakeSkill(int side, int slot) {
    Battler& b = GetBattler(side);
    CommandPacket& k = GetCommandPacket(side);
    k.argument = slot;
    b.chosenSkill = b.skills[slot];
    b.commandArg = slot;
    k.skillId = b.chosenSkill;
}

void RandomSkill(int side, int n, uint16_t foeAbility) {
    const int r = BattleRandom(n - 1);
    TakeSkill(side, GetUsableSkillSlot(GetBattler(side), r, foeAbility));
}

}  // namespace

// Damage without randomness or critical roll, for the AI's scoring.
static int EstimateDamage(uint16_t skillId, BattleSide* attackerSide, int attackerSideIndex, Battler* attacker,
                   Battler* defender, BattleSide* defenderSide) {
    const int s = attackerSideIndex == 1 ? 1 : 0;
    // A critical hit without its roll is always 0 (RollCriticalHit's other
    // rules only cancel one), and that call draws nothing and leaves nothing
    // behind but the effective skill record, which CalcDamage works out again
    // first: so it is not asked for. (Estimates are the AI's hottest path.)
    const uint8_t critical = 0;
    int damage = CalcDamage(attackerSide, attacker, defender, s, 100, critical, defenderSide, skillId);
    const SkillRecord& R = Skill(skillId != 0 ? skillId : attacker->chosenSkill);
    if (BattlerHasItem(*defender, kFloatStone) && R.type == TypeEarth) return 0;
    if (R.effectId == kEffectMultiHit)
        damage = attacker->ability == kAbilityMaxHits ? damage * 5 : int(damage * 3.5);
    else if (R.effectId == kEffectTwoStrikes)
        damage *= 2;
    return damage;
}

void ChooseEnemyCommandA(AiChoice choice, int side) { RunStrategy(choice, side, false); }
void ChooseEnemyCommandB(AiChoice choice, int side) { RunStrategy(choice, side, true); }

int ChooseCommandForSide(int side, int level) {
    const int s = side == 0 ? 0 : 1;
    Battler& b = GetBattler(s);
    CommandPacket& k = GetCommandPacket(s);
    const uint16_t foeAbility = GetBattler(1 - s).ability;
    k.menuCommand = BattleCommandFight;
    const int n = CountUsableSkills(b, 0, foeAbility);
    if (b.rechargeTurns > 0 || b.windTurns > 0 || b.concentrateTurns > 0 || b.lightTurns > 0 || b.shadowTurns > 0 ||
        b.mistTurns > 0) {
        b.chosenSkill = b.lastChosenSkill;
        k.argument = b.commandArg;
        return 0;
    }
    if (b.drunkTurns > 0) {
        if (b.commandArg >= 0 && b.commandArg <= 3 && BattlerSlot(b).spLeft[b.commandArg] > 0) {
            b.chosenSkill = b.lastChosenSkill;
            k.argument = b.commandArg;
            return 0;
        }
        b.drunkTurns = 0;
    }
    if (n < 1) {
        b.commandArg = -1;
        k.argument = -1;
        b.chosenSkill = kSkillNoSkillsLeft;
        k.skillId = kSkillNoSkillsLeft;
        return 0;
    }
    b.chosenSkill = 0;
    b.commandArg = -1;
    k.argument = -1;
    if (level == 1 || level == 2) {
        if (level == 2) ChooseEnemyCommandB(AiChoosingCommand, s);
        else ChooseEnemyCommandA(AiChoosingCommand, s);
        const BattleState& state = GetBattleState();
        for (int i = 0; i < kAiCodeCount; ++i) {
            const int code = state.aiRanking[i];
            if (IsAiSkillCode(code)) {
                const int slot = AiCodeSkillSlot(code);
                if (b.skills[slot] != 0 && CheckSkillUsable(b, slot, 0, foeAbility) == SkillUsable) {
                    TakeSkill(s, slot);
                    return 0;
                }
            } else if (CanBattlerLeave(s) && AiCodeSwitchSlot(code) != GetBattleSide(s).activeIndex) {
                k.menuCommand = BattleCommandParty;
                k.switchSlot = uint8_t(AiCodeSwitchSlot(code));
                b.command = LeaveSwitch;
                return 0;
            }
        }
    }
    if (level < 0) {
        TakeSkill(s, GetUsableSkillSlot(b, 0, foeAbility));  // scripted: the first usable skill
        return 0;
    }
    RandomSkill(s, n, foeAbility);
    return 0;
}

int ChooseOpponentCommand() {
    const BattleState& state = GetBattleState();
    const uint8_t type = state.battleType;
    if (type == BattleWild || type == BattleSpecialWild) return ChooseCommandForSide(1, 0);
    if (type == BattleOperator) return ChooseCommandForSide(1, state.aiLevel);
    return 0;
}

int SelectReplacementForSide(int side, int level) {
    const int s = side == 0 ? 0 : 1;
    if (GetBattleState().battleType == BattleNetwork) return 0;
    CommandPacket& k = GetCommandPacket(s);
    k.switchSlot = 255;
    if (level == 2) ChooseEnemyCommandB(AiChoosingReplacement, s);
    else ChooseEnemyCommandA(AiChoosingReplacement, s);
    const BattleSide& mine = GetBattleSide(s);
    for (int i = 0; i < kAiCodeCount; ++i) {
        const int code = GetBattleState().aiRanking[i];
        if (IsAiSkillCode(code)) continue;
        // A slot with no doll is never sent out, whatever its ranking: an
        // operator's empty slots are refilled like the others and have HP,
        // and a reserve whose every skill is spent ranks below them.
        const int slot = AiCodeSwitchSlot(code);
        if (CanSwitchToSlot(slot, mine)) {
            k.switchSlot = uint8_t(slot);
            return 0;
        }
    }
    return -1;
}

int SelectAIStrategy() { return SelectReplacementForSide(1, GetBattleState().aiLevel); }
