// The held items that act on their own. The pinch and cure items are one
// table: what each looks for, what it does when used up, and what it says.
#include "battle/held_item_reactions.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

// The steps of the reactions on reactionStep (SkillSharedState), in run
// order: a caller starts a reaction at kReactionTest; a reaction that is
// over, or has nothing to do, rests at kReactionDone. The end-of-turn items
// run on their own list (TURN_END_ITEM_STEPS), from the same first step.
enum ReactionStep : int32_t {
    kReactionTest,        // whether the item acts now
    kReactionRing,        // the item ring, and the item is used
    kReactionSparkle,     // the recovery sparkle of a healing or cure item
    kReactionMessage,     // the item's message
    kReactionStatRaises,  // the stat raises that follow the message
    kReactionDone = 100,
};

const BattleSceneServices& Scene() { return GetBattleSceneServices(); }

void Name(char out[32], int side) { FormatBattlerName(out, side, GetBattler(side).shownName); }

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }
const char* TypeName(int type) { return kTypeNames[type >= 0 && type < kTypeCount ? type : 0]; }

int32_t g_reactionFrames = 0;
int32_t g_reactionRing = 0;
uint16_t g_reactionItem = 0;
int g_reactionHolder = 0;

// A reaction begins with its item: the ring and message counters start over
// and the reaction moves to its first step after the test.
void BeginReaction(uint16_t item, int32_t first = kReactionRing) {
    g_reactionItem = item;
    g_reactionRing = 0;
    g_reactionFrames = 0;
    GetSkillSharedState().reactionStep = first;
}

int HolderOfOrder(int order) {
    const BattleState& state = GetBattleState();
    const BattleSide* side = order == 0 ? state.switchFirst : state.switchSecond;
    if (!side) return order == 0 ? 1 : 0;
    return side->sideIndex == 1 ? 1 : 0;
}

}  // namespace

void ConsumeHeldItem(Battler& b) {
    const uint16_t item = GetBattlerHeldItem(b);
    if (item == 0) return;
    SetBattlerConsumedItem(b, item);
    SetPuppetHeldItem(BattlerSlot(b), 0);
}

int StepItemRing(int side, int32_t& sub) {
    if (sub == 0) {
        Scene().StartItemActivationEffect(side);
        sub = 1;
    }
    if (Scene().StepItemActivationEffect()) return 1;
    sub = 0;
    return 0;
}

bool HeldItemsStopped() { return GetBattler(0).ability == kAbilityNoItems || GetBattler(1).ability == kAbilityNoItems; }

// --- Before the strike -----------------------------------------------------------------------

int BoostItemReaction(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& H = GetBattler(s);
    char text[128];
    if (shared.reactionStep == kReactionTest) {
        const SkillRecord& R = GetEffectiveSkillRecord(s, 0);
        const uint16_t item = GetBattlerHeldItem(H);
        const bool match =
            (item >= kFirstBoostItem && item <= kLastBoostItem && R.type == item - kBoostItemTypeOffset) ||
            (item == kWarpedBoostItem && R.type == TypeWarped);
        if (R.category == kCategoryStatus || !match || !CanUseHeldItem(H) || HeldItemsStopped()) {
            shared.reactionStep = kReactionDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (shared.reactionStep == kReactionRing) {
        if (StepItemRing(s, g_reactionRing)) return 1;
        Scene().ClearMessageWindow();
        ConsumeHeldItem(H);
        H.strikeBoostFlag = 1;
        shared.reactionStep = kReactionMessage;
    }
    if (shared.reactionStep == kReactionMessage) {
        const char* type =
            g_reactionItem == kWarpedBoostItem ? "Warped" : TypeName(g_reactionItem - kBoostItemTypeOffset);
        std::snprintf(text, sizeof text, "%s boosted the power of its\\n%s-type skill!", ItemName(g_reactionItem),
                      type);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        shared.reactionStep = kReactionDone;
    }
    return 0;
}

int WeakenItemReaction(int side, const SkillRecord& skill) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& H = GetBattler(s);
    char text[128], name[32];
    Name(name, s);
    if (shared.reactionStep == kReactionTest) {
        const uint16_t item = GetBattlerHeldItem(H);
        const bool match =
            (item >= kFirstResistItem && item <= kLastResistItem && skill.type == item - kResistItemTypeOffset) ||
            (item == kWarpedResistItem && skill.type == TypeWarped);
        if (H.magicBarrier || !IsBattlerActive(H) || !match || !CanUseHeldItem(H) || HeldItemsStopped()) {
            shared.reactionStep = kReactionDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (shared.reactionStep == kReactionRing) {
        if (StepItemRing(s, g_reactionRing)) return 1;
        H.strikeGuardFlag = 1;
        ConsumeHeldItem(H);
        shared.reactionStep = kReactionMessage;
    }
    if (shared.reactionStep == kReactionMessage) {
        std::snprintf(text, sizeof text, "%s used %s\\nto weaken the %s-type skill!", name, ItemName(g_reactionItem),
                      TypeName(skill.type));
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        shared.reactionStep = kReactionDone;
    }
    return 0;
}

// --- Ejecting items ------------------------------------------------------------------------

namespace {

// After a damaging hit on the holder, outside wild battles, one doll leaves the
// field at once when its side has another living puppet to send.
struct EjectRule {
    uint16_t item;
    bool attackerLeaves;  // else the holder leaves
    LeaveKind command;    // how the leaving doll leaves
    const char* message;  // the holder's name, then the attacker's (attacker leaves) or the item's
};

constexpr EjectRule kEjectRules[] = {
    {kEjectFoeItem, true, LeaveBlownAway, "%s executed its %s\\non the attacker!"},
    {kEjectSelfItem, false, LeaveWithdrawn, "%s obeyed %s!"},
};

const EjectRule* g_ejectRule = nullptr;

bool HasOtherPuppet(const BattleSide& side) {
    for (int i = 0; i < 6; ++i)
        if (CanSwitchToSlot(i, side)) return true;
    return false;
}

// The side's doll leaves now: its command and packet say so, and the phases
// after the current one switch and send out both sides before the turn goes on.
void SwitchOutAtOnce(int side, LeaveKind command) {
    CommandPacket& packet = GetCommandPacket(side);
    if (command == LeaveBlownAway) packet.switchKind = LeaveSwitch;
    packet.switchSlot = 255;
    GetBattler(side).command = command;
    using P = BattlePhase;
    static constexpr P kAfter[8] = {P::PhaseSwitchFirst, P::PhaseSendOut,     P::PhaseSwitchSecond, P::PhaseSendOut,
                                    P::PhaseSkillFirst,  P::PhaseSkillSecond, P::PhaseEndOfTurn,    P::PhaseTurnStart};
    uint8_t* queue = GetBattlePhaseQueue();
    for (int i = 0; i < 8; ++i) queue[1 + i] = uint8_t(kAfter[i]);
}

}  // namespace

int AfterHitItemReaction(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0, o = 1 - s;
    Battler& H = GetBattler(s);
    char text[128], hName[32], aName[32];
    Name(hName, s);
    Name(aName, o);
    if (shared.reactionStep == kReactionTest) {
        const uint16_t item = GetBattlerHeldItem(H);
        g_ejectRule = nullptr;
        if (CanUseHeldItem(H) && !HeldItemsStopped()) {
            for (const EjectRule& rule : kEjectRules)
                if (rule.item == item) g_ejectRule = &rule;
        }
        bool go = false;
        if (g_ejectRule) {
            const int leaving = g_ejectRule->attackerLeaves ? o : s;
            const Battler& L = GetBattler(leaving);
            go = IsBattlerActive(L) && GetBattleState().battleType != BattleWild && L.command == LeaveNone &&
                 HasOtherPuppet(GetBattleSide(leaving));
        }
        if (!go) {
            shared.reactionStep = kReactionDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (!g_ejectRule) return 0;  // called again after it ended without an item
    const EjectRule& rule = *g_ejectRule;
    if (shared.reactionStep == kReactionRing) {
        if (StepItemRing(s, g_reactionRing)) return 1;
        ConsumeHeldItem(H);
        shared.reactionStep = kReactionMessage;
    }
    if (shared.reactionStep == kReactionMessage) {
        std::snprintf(text, sizeof text, rule.message, hName, rule.attackerLeaves ? aName : ItemName(rule.item));
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        SwitchOutAtOnce(rule.attackerLeaves ? o : s, rule.command);
        shared.reactionStep = kReactionDone;
    }
    return 0;
}

// --- Pinch and cure items --------------------------------------------------------------------

namespace {

// What a pinch or cure item waits for (the holder on the field, its items
// working and not stopped by the other side's ability).
enum class Looks : uint8_t {
    Pinch,       // HP at most a quarter of max HP (half with kAbilityEarlyPinchItems)
    HalfHP,      // HP at most half, and the holder can be healed (or Suzaku drains it)
    Ailments,    // the rule's ailment or its severe form
    AnyAilment,  // any ailment, or confusion
    Confusion,
    Sealed,        // a lock, taunt, curse or claim
    LoweredStage,  // any stage below 0
    Charging,      // a two-turn counter at its charging value 2
    FoeRises,      // stages the foe raised since the snapshot before the action
};

// What it does once used up.
enum class Does : uint8_t {
    RaiseStat,        // the rule's stat +1, after the message
    RaiseRandomStat,  // a random stat +2, after the message
    Heal,             // the rule's HP (0: a quarter of max HP), with the sparkle
    Cure,             // clears the rule's ailment (every byte with its severe form), ends confusion
    Unseal,
    ResetStages,
    FullCharge,
    CopyRises,  // the foe's rises, after the message
};

struct HeldItemRule {
    uint16_t item;
    Looks looksFor;
    Does does;
    int8_t value;         // RaiseStat: the stat type; Heal: the HP healed
    uint8_t ailment;      // Ailments / Cure: the ailment (0: none)
    uint8_t severe;       // its severe form, which the item clears with every other byte
    bool clearsAll;       // Cure: always clears both ailment bytes and the turns byte
    const char* message;  // the holder's name, then the item's
};

constexpr const char* kUsed = "%s used %s!";
constexpr const char* kCured = "%s's %s healed its status!";
constexpr const char* kHealed = "%s recovered HP with\\n%s!";

constexpr HeldItemRule kHeldItemRules[] = {
    {kPinchFoAtkItem, Looks::Pinch, Does::RaiseStat, StatFoAtk, 0, 0, false, kUsed},
    {kPinchFoDefItem, Looks::Pinch, Does::RaiseStat, StatFoDef, 0, 0, false, kUsed},
    {kPinchSpAtkItem, Looks::Pinch, Does::RaiseStat, StatSpAtk, 0, 0, false, kUsed},
    {kPinchSpDefItem, Looks::Pinch, Does::RaiseStat, StatSpDef, 0, 0, false, kUsed},
    {kPinchSpeedItem, Looks::Pinch, Does::RaiseStat, StatSpeed, 0, 0, false, kUsed},
    {kPinchCriticalItem, Looks::Pinch, Does::RaiseStat, StatCritRate, 0, 0, false, kUsed},
    {kPinchAccuracyItem, Looks::Pinch, Does::RaiseStat, StatAccuracy, 0, 0, false, kUsed},
    {kPinchEvasionItem, Looks::Pinch, Does::RaiseStat, StatEvasion, 0, 0, false, kUsed},
    {kPinchRandomStatItem, Looks::Pinch, Does::RaiseRandomStat, 0, 0, 0, false, kUsed},
    {kHalfHPHealItem, Looks::HalfHP, Does::Heal, 0, 0, 0, false, kHealed},
    {kHalfHPTwentyItem, Looks::HalfHP, Does::Heal, 20, 0, 0, false, kHealed},
    {kCureAllItem, Looks::AnyAilment, Does::Cure, 0, 0, 0, true, kCured},
    {kCureParalysisItem, Looks::Ailments, Does::Cure, 0, AilmentParalyzed, AilmentShocked, false, kCured},
    {kCureStopItem, Looks::Ailments, Does::Cure, 0, AilmentStopped, 0, true, kCured},
    {kCurePoisonItem, Looks::Ailments, Does::Cure, 0, AilmentPoisoned, AilmentBadlyPoisoned, false, kCured},
    {kCureBurnItem, Looks::Ailments, Does::Cure, 0, AilmentBurned, AilmentHeavilyBurned, false, kCured},
    {kCureBlindnessItem, Looks::Ailments, Does::Cure, 0, AilmentBlinded, 0, false, kCured},
    {kCureFearItem, Looks::Ailments, Does::Cure, 0, AilmentScared, 0, false, kCured},
    {kCureWeaknessItem, Looks::Ailments, Does::Cure, 0, AilmentWeakened, AilmentBadlyWeakened, false, kCured},
    {kCureConfusionItem, Looks::Confusion, Does::Cure, 0, 0, 0, false, kCured},
    {kUnsealItem, Looks::Sealed, Does::Unseal, 0, 0, 0, false, "%s has unsealed its skills\\nusing its %s!"},
    {kStageResetItem, Looks::LoweredStage, Does::ResetStages, 0, 0, 0, false,
     "%s returned its status to\\nnormal using its %s!"},
    {kFullChargeItem, Looks::Charging, Does::FullCharge, 0, 0, 0, false, "%s became fully charged due to\\nits %s!"},
    {kMirrorRiseItem, Looks::FoeRises, Does::CopyRises, 0, 0, 0, false, "%s's %s reacted!"},
};

// The rule of each item id, by id (the first rule that names the item): every
// action asks for the rules of both puppets' items four times, and most items
// have none.
constexpr auto kHeldItemRuleOf = [] {
    std::array<const HeldItemRule*, kItemCount> of{};
    for (const HeldItemRule& rule : kHeldItemRules)
        if (!of.at(rule.item)) of.at(rule.item) = &rule;
    return of;
}();

const HeldItemRule* FindHeldItemRule(uint16_t item) { return item < kItemCount ? kHeldItemRuleOf[item] : nullptr; }

const HeldItemRule* g_heldRule = nullptr;

struct StatRaise {
    int stat;
    int amount;
};
StatRaise g_statRaiseList[10];
int g_statRaiseCount = 0;
int g_statRaiseNext = 0;

// Whether the rule's item acts now; fills the stat raises it will make.
bool HeldItemTriggers(const HeldItemRule& rule, int s) {
    Battler& H = GetBattler(s);
    const Battler& O = GetBattler(1 - s);
    PuppetSlot& slot = BattlerSlot(H);
    auto has = [&](int a) { return a != 0 && PuppetSlotHasAilment(a, slot) != 0; };
    switch (rule.looksFor) {
    case Looks::Pinch: {
        // Most puppets hold nothing that looks at HP: the maximum is worked
        // out only for the items that do.
        const int maxHP = GetBattlerMaxHP(H);
        const bool go = slot.hp <= (H.ability == kAbilityEarlyPinchItems ? maxHP / 2 : maxHP / 4);
        if (rule.does == Does::RaiseStat) {
            g_statRaiseList[g_statRaiseCount++] = {rule.value, 1};
        } else if (go) {
            int stat = StatSpeed;
            for (int tries = 0; tries < 1025; ++tries) {
                const int v = BattleRandom(8) + 1;
                if ((v <= StatSpeed || v == StatAccuracy || v == StatEvasion) &&
                    ChangeStatStage(H, 2, v, 1, O.ability) != 0) {
                    stat = v;
                    break;
                }
            }
            g_statRaiseList[g_statRaiseCount++] = {stat, 2};
        }
        return go;
    }
    case Looks::HalfHP:
        return slot.hp <= GetBattlerMaxHP(H) / 2 &&
               (BattlerHealthState(H) == 0 ||
                (GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer));
    case Looks::Ailments: return has(rule.ailment) || has(rule.severe);
    case Looks::AnyAilment: return !PuppetSlotHasAilment(AilmentNone, slot) || H.confusionTurns > 0;
    case Looks::Confusion: return H.confusionTurns > 0;
    case Looks::Sealed: return H.lockTurns > 0 || H.tauntTurns > 0 || H.curseTurns > 0 || H.claimFlag;
    case Looks::LoweredStage:
        for (int stat = 0; stat <= StatCritRate; ++stat)
            if (GetStatStage(stat, H) < 0) return true;
        return false;
    case Looks::Charging:
        for (int i = 0; i < kMultiTurnCounterCount; ++i)
            if (GetMultiTurnCounter(H, i) == kCharging) return true;
        return false;
    case Looks::FoeRises:
        if (!IsBattlerActive(O)) return false;
        for (int stat = 0; stat <= StatCritRate; ++stat) {
            const int diff = GetStatStage(stat, O) - GetSkillSharedState().statSnapshot[1 - s][stat];
            if (diff > 0 && g_statRaiseCount < 10) g_statRaiseList[g_statRaiseCount++] = {stat, diff};
        }
        return g_statRaiseCount > 0;
    }
    return false;
}

// The change made as the item is used up; true when a sparkle runs before the
// message.
bool UseHeldItem(const HeldItemRule& rule, int s, bool drained) {
    Battler& H = GetBattler(s);
    PuppetSlot& slot = BattlerSlot(H);
    switch (rule.does) {
    case Does::Heal: {
        const int quarter = GetBattlerMaxHP(H) / 4;
        if (!drained) {
            HealBattlerHP(H, rule.value == 0 ? quarter : rule.value);
            StartRecoveryEffect(s, 0);
            return true;
        }
        if (TakesIndirectDamage(H))
            DamageBattlerHP(H, rule.value == 0 || quarter < rule.value ? quarter : rule.value);
        return false;
    }
    case Does::Cure: {
        const bool all = rule.clearsAll || (rule.severe != 0 && PuppetSlotHasAilment(rule.severe, slot));
        if (all) {
            slot.ailment1 = slot.ailment2 = 0;
            slot.slotExtra = 0;
        } else if (rule.ailment != 0) {
            if (slot.ailment1 == rule.ailment)
                slot.ailment1 = 0;
            else if (slot.ailment2 == rule.ailment)
                slot.ailment2 = 0;
        }
        H.confusionTurns = 0;
        StartRecoveryEffect(s, 1);
        return true;
    }
    case Does::Unseal:
        H.lockTurns = H.tauntTurns = H.curseTurns = 0;
        H.lockSlot = H.cursedSlotA = H.cursedSlotB = -1;
        H.claimFlag = 0;
        return false;
    case Does::ResetStages:
        for (int stat = 0; stat <= StatCritRate; ++stat)
            if (GetStatStage(stat, H) < 0) SetStatStage(H, 0, stat);
        return false;
    case Does::FullCharge:
        for (int i = 0; i < kMultiTurnCounterCount; ++i)
            if (GetMultiTurnCounter(H, i) == kCharging) SetMultiTurnCounter(H, i, kChargeStrikesAtOnce);
        return false;
    default: return false;
    }
}

}  // namespace

int HeldItemReaction(int order) {
    SkillSharedState& shared = GetSkillSharedState();
    BattleState& state = GetBattleState();
    char text[128], name[32];
    if (shared.reactionStep == kReactionTest) {
        const int s = HolderOfOrder(order);
        g_reactionHolder = s;
        Battler& H = GetBattler(s);
        g_statRaiseCount = g_statRaiseNext = 0;
        const uint16_t item = GetBattlerHeldItem(H);
        PuppetSlotHasAilment(AilmentNone, BattlerSlot(H));  // a lone second ailment moves first
        g_heldRule = IsBattlerActive(H) && CanUseHeldItem(H) && !HeldItemsStopped() ? FindHeldItemRule(item) : nullptr;
        if (!g_heldRule || !HeldItemTriggers(*g_heldRule, s)) {
            shared.reactionStep = kReactionDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (!g_heldRule) return 0;  // called again after it ended without an item
    const int s = g_reactionHolder;
    const HeldItemRule& rule = *g_heldRule;
    Battler& H = GetBattler(s);
    Name(name, s);
    const char* itemName = ItemName(rule.item);
    const bool drained = GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer;
    switch (shared.reactionStep) {
    case kReactionRing:
        if (StepItemRing(s, g_reactionRing)) return 1;
        ConsumeHeldItem(H);
        shared.reactionStep = UseHeldItem(rule, s, drained) ? kReactionSparkle : kReactionMessage;
        return 1;
    case kReactionSparkle:
        if (Scene().StepRecoveryEffect()) return 1;
        shared.reactionStep = kReactionMessage;
        [[fallthrough]];
    case kReactionMessage: {
        const char* format = rule.message;
        if (rule.does == Does::Heal && drained)
            format = TakesIndirectDamage(H) ? "%s's health was drained by\\n%s..."
                                                           : "%s used %s,\\nbut it had no effect...";
        std::snprintf(text, sizeof text, format, name, itemName);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        state.statChangeStep = 0;
        shared.reactionStep = kReactionStatRaises;
        return 1;
    }
    case kReactionStatRaises:
        while (g_statRaiseNext < g_statRaiseCount) {
            const StatRaise& r = g_statRaiseList[g_statRaiseNext];
            if (RunStatStageChange(r.stat, s, r.amount, 1, 1, 1, nullptr)) return 1;
            state.statChangeStep = 0;
            ++g_statRaiseNext;
        }
        shared.reactionStep = kReactionDone;
        return 0;
    default: return 0;
    }
}

// --- End of turn ------------------------------------------------------------------------------

namespace {

// The end-of-turn items act for the side at a switch-order index.
struct TurnEndFrame {
    int order;
};

Battler& Holder() { return GetBattler(g_reactionHolder); }

StepResult Finish() {
    GetSkillSharedState().reactionStep = kReactionDone;
    return kEnd;
}

StepResult Then(int32_t step) {
    GetSkillSharedState().reactionStep = step;
    return kNext;
}

// The holder's name and the item's name in a held message; true while it runs.
bool ItemMessage(const char* format) {
    char text[128], name[32];
    Name(name, g_reactionHolder);
    std::snprintf(text, sizeof text, format, name, ItemName(g_reactionItem));
    return StepBattleMessage(text, g_reactionFrames);
}

StepResult Finished(const char* format) { return ItemMessage(format) ? kWait : Finish(); }

// The turn's-end items: what each one does, from its test on.
#define TURN_END_ITEM_STEPS(X) \
    X(TurnEndTest)        \
    X(Heal)               \
    X(HealSparkle)        \
    X(HealMessage)        \
    X(Drain)              \
    X(DrainMessage)       \
    X(PoisonDamage)       \
    X(PoisonAnimation)    \
    X(PoisonMessage)      \
    X(SelfAilmentRing)    \
    X(SelfAilmentMessage) \
    X(SelfAilment)

enum TurnEndItemStepId : int32_t { TURN_END_ITEM_STEPS(STEP_ID) kTurnEndItemStepCount };
static_assert(int(kAtTurnEndTest) == int(kReactionTest) && int(kReactionDone) >= int(kTurnEndItemStepCount));

StepResult StepTurnEndTest(TurnEndFrame& f) {
    const int s = HolderOfOrder(f.order);
    g_reactionHolder = s;
    Battler& H = GetBattler(s);
    uint16_t item = GetBattlerHeldItem(H);
    const bool drained = GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer;
    bool go = false;
    int32_t first = kReactionDone;
    if (IsBattlerActive(H) && CanUseHeldItem(H)) {
        if (item == kPoisonTypeHealItem && (H.type1 == TypePoison || H.type2 == TypePoison)) item = kTurnEndHealItem;
        if (item == kTurnEndHealItem) {
            go = BattlerHealthState(H) == 0 || drained;
            first = drained ? kAtDrain : kAtHeal;
        } else if (item == kPoisonTypeHealItem) {
            go = TakesIndirectDamage(H);
            first = kAtPoisonDamage;
        } else if (item == kSelfPoisonItem || item == kSelfBurnItem) {
            go = CanInflictAilment(s, item == kSelfPoisonItem ? AilmentBadlyPoisoned : AilmentHeavilyBurned, 0, 0) ==
                 InflictOk;
            first = kAtSelfAilmentRing;
        }
    }
    if (!go) return Finish();
    BeginReaction(GetBattlerHeldItem(H), first);
    return kNext;
}

StepResult StepHeal(TurnEndFrame&) {
    HealBattlerHP(Holder(), GetBattlerMaxHP(Holder()) / 16);
    StartRecoveryEffect(g_reactionHolder, 0);
    GetSkillSharedState().reactionStep = kAtHealSparkle;
    return kWait;
}

StepResult StepHealSparkle(TurnEndFrame&) {
    if (Scene().StepRecoveryEffect()) return kWait;
    return Then(kAtHealMessage);
}

StepResult StepHealMessage(TurnEndFrame&) { return Finished("%s recovered HP with\\n%s!"); }

StepResult StepDrain(TurnEndFrame&) {
    if (!TakesIndirectDamage(Holder())) return Finish();
    DamageBattlerHP(Holder(), GetBattlerMaxHP(Holder()) / 16);
    return Then(kAtDrainMessage);
}

StepResult StepDrainMessage(TurnEndFrame&) { return Finished("%s's health is taken by\\n%s..."); }

StepResult StepPoisonDamage(TurnEndFrame&) {
    DamageBattlerHP(Holder(), GetBattlerMaxHP(Holder()) / 16);
    return Then(kAtPoisonAnimation);
}

StepResult StepPoisonAnimation(TurnEndFrame&) {
    if (Scene().PlayAilmentAnimation(AilmentPoisoned, g_reactionHolder)) return kWait;
    return Then(kAtPoisonMessage);
}

StepResult StepPoisonMessage(TurnEndFrame&) { return Finished("%s took damage from\\n%s!"); }

StepResult StepSelfAilmentRing(TurnEndFrame&) {
    if (StepItemRing(g_reactionHolder, g_reactionRing)) return kWait;
    return Then(kAtSelfAilmentMessage);
}

StepResult StepSelfAilmentMessage(TurnEndFrame&) {
    if (ItemMessage("%s's %s took\\nits effect!")) return kWait;
    // A new infliction: an earlier one in this battle left its step at the end.
    GetBattleState().ailmentStep = 0;
    GetSkillSharedState().reactionStep = kAtSelfAilment;
    return kWait;
}

StepResult StepSelfAilment(TurnEndFrame&) {
    const int ailment = g_reactionItem == kSelfPoisonItem ? AilmentBadlyPoisoned : AilmentHeavilyBurned;
    if (InflictAilmentWithMessage(ailment, g_reactionHolder, 0)) return kWait;
    return Finish();
}

// A step counter outside the list: the reaction is over.
StepResult StepTurnEndOutside(TurnEndFrame&) { return Finish(); }

constexpr StepFunction<TurnEndFrame> kTurnEndItemSteps[] = {TURN_END_ITEM_STEPS(STEP_FUNCTION)};

}  // namespace

int EndOfTurnItemReaction(int order) {
    TurnEndFrame f{order};
    return RunSteps(kTurnEndItemSteps, GetSkillSharedState().reactionStep, f, [](TurnEndFrame&) {}, StepTurnEndOutside);
}
