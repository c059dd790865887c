// Held items moved by skills: knocked off (143), stolen for an empty-handed
// user (146), taken and used at once (172), a used-up item restored (186),
// and the two dolls' items exchanged (197). The live held item is the one in
// the active puppet's stored record; an item moved away from a doll also
// clears its slot's consumed item, so that it can never be restored.
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

// Every text buffer here has this size, and snprintf cuts off what does not fit.
constexpr int kTextSize = 160;

// Returns 1 while the failure text is held and ends the rule once it is done. The caller passes
// the counter its own effect uses: effect 146 passes g_stealFrames, the others ruleFrame.
int FailureStep(int32_t& frames) {
    if (HoldFailure(frames)) return 1;
    return FinishRule();
}

// Item ids out of the table read item 0.
uint16_t ItemIndex(uint16_t item) { return item < kItemCount ? item : 0; }
// Item 0 means an empty hand in these handlers, so an id outside the table is named and judged as
// if nothing were held.
const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, ItemIndex(item)); }
uint8_t ItemFlagH(uint16_t item) { return GetItemTable().flagH[ItemIndex(item)]; }
uint8_t ItemPocket(uint16_t item) { return GetItemTable().pocket[ItemIndex(item)]; }

// The target's item cannot be taken: its flag H is 0 while its held items work.
bool ItemProtected(const Battler& target, uint16_t item) { return ItemFlagH(item) == 0 && CanUseHeldItem(target) == 1; }

// The target's kAbilityItemThief keeps its item, unless the user ignores its ability.
bool StickyHolder(int32_t side) {
    // Both conditions are needed: the ability protects the item, and a user that ignores the
    // target's ability gets past it.
    return EffectTarget(side).ability == kAbilityItemThief && IgnoresOpponentAbility(UserSide(side)) == 0;
}

// The side's active party slot forgets the item it used up.
void ForgetConsumedItem(int side) {
    // With no active party slot there is nothing to clear, and the call does nothing.
    if (BattleSlot* slot = GetActivePartySlot(GetBattleSide(side))) slot->consumedItem = 0;
}

// The format takes the puppet's name first and the item's name second. The array parameter is
// really a pointer, so sizeof would give the pointer's size; the bound has to be kTextSize, and
// callers must pass a buffer at least that long.
void ItemText(char out[kTextSize], const char* format, int side, uint16_t item) {
    char name[32];
    EffectName(name, side);
    std::snprintf(out, kTextSize, format, name, ItemName(item));
}

// --- Effect 172: what a taken item does for the user ---------------------------------------

enum TakeStep : int32_t {
    // Steps 0 to 3 take the item or fail; from 10 on they use it. UseTakenItem returns one of
    // these values as the next step. The values from TakeHealText to TakeReleaseText also index
    // the text table in ApplyTakeAndUseItem, so renumbering them means reordering that table.
    TakeStart = 0,
    TakeRing = 1,
    TakeStolenText = 2,
    TakeFailure = 3,
    TakeUse = 10,
    TakeNothingText = 11,
    TakeStatChange = 12,
    TakeHealSparkle = 13,
    TakeHealText = 14,
    TakeCureSparkle = 15,
    TakeCureText = 16,
    TakeLoweredText = 17,
    TakeReleaseText = 18,
};

// What must outlive a single call of the handler: by the time the texts run, the target's record
// may already be empty. Effects 143 and 146 use the item alone; stat and amount serve the stat
// rows of effect 172.
struct TakenItem {
    uint16_t item;
    int stat;
    int amount;
};
TakenItem g_taken;

// Frames the texts of effect 146 are held.
int32_t g_stealFrames;
// The items of effects 186 and 197, kept for their texts.
uint16_t g_restoredItem;
// A is what the user held before the exchange and B what the target held, so A names the target's
// gain and B the user's.
uint16_t g_exchangedA;
uint16_t g_exchangedB;

// kPinchRandomStatItem's stat: drawn from stats 1-9 until one that can rise by
// 2 comes up (StatNull and StatCritRate are drawn again), at most 1025 draws;
// Speed when none did.
int DrawRandomRaise(const Battler& user, const Battler& target) {
    for (int draw = 0; draw < 1025; ++draw) {
        // The draw gives 0 to 8, hence stats 1 to 9. A stat skipped by the next line still uses up
        // one of the 1025 draws, which keeps the loop finite even when nothing can rise.
        const int stat = BattleRandom(8) + 1;
        if (stat == StatNull || stat == StatCritRate) continue;
        if (ChangeStatStage(user, 2, stat, 1, target.ability) != 0) return stat;
    }
    // UseStatItem asks ChangeStatStage again with this stat, so a Speed that cannot rise either
    // ends in the "nothing happened" text.
    return StatSpeed;
}

// A stat row: the stage change when it can move.
int32_t UseStatItem(int32_t side, int stat, int amount) {
    // Stored before the test because TakeStatChange runs over several calls and reads both values
    // from g_taken each time.
    g_taken.stat = stat;
    g_taken.amount = amount;
    if (ChangeStatStage(EffectUser(side), amount, stat, 1, EffectTarget(side).ability) == 0) return TakeNothingText;
    // Prepares the stage change once, before TakeStatChange starts stepping it; doing this in that
    // step would start it over on each call.
    BeginStageChange();
    return TakeStatChange;
}

// A cure row for one ailment (or its stronger form): the byte that holds it is cleared.
int32_t UseCureItem(PuppetSlot& slot, int ailment, int stronger) {
    // The plain form is looked for first. For example, with a burn in ailment1 and bad poison in
    // ailment2, the poison row finds the stronger form, clears ailment2 and leaves the burn alone.
    int found = AilmentNone;
    if (PuppetSlotHasAilment(ailment, slot)) found = ailment;
    else if (stronger != AilmentNone && PuppetSlotHasAilment(stronger, slot)) found = stronger;
    if (found == AilmentNone) return TakeNothingText;
    if (slot.ailment1 == found) slot.ailment1 = 0;
    else slot.ailment2 = 0;
    return TakeCureSparkle;
}

// The next step of effect 172 once the taken item is used for the user.
int32_t UseTakenItem(int32_t side) {
    Battler& user = EffectUser(side);
    PuppetSlot& slot = BattlerSlot(user);
    const uint16_t item = g_taken.item;
    // The stat number is the item id minus a fixed offset, so the ids in this range must stay in
    // the same order as the stats. Each raises its stat by one stage.
    if (item >= kFirstPinchStatItem && item <= kLastPinchStatItem)
        return UseStatItem(side, item - kPinchStatItemOffset, 1);
    switch (item) {
    case kPinchCriticalItem: return UseStatItem(side, StatCritRate, 1);
    // The drawn stat is asked for a rise of 2, the same amount DrawRandomRaise tested; the two
    // must stay equal.
    case kPinchRandomStatItem: return UseStatItem(side, DrawRandomRaise(user, EffectTarget(side)), 2);
    case kPinchAccuracyItem: return UseStatItem(side, StatAccuracy, 1);
    case kPinchEvasionItem: return UseStatItem(side, StatEvasion, 1);
    case kHalfHPHealItem: {
        if (BattlerHealthState(user) != 0) return TakeNothingText;
        // Integer division, with a floor of 1: a max HP of 150 heals 37, and a max HP of 3 gives 0
        // and so heals 1. How low the HP has fallen is not asked, apart from the health state
        // above.
        int quarter = GetBattlerMaxHP(user) / 4;
        HealBattlerHP(user, quarter < 1 ? 1 : quarter);
        return TakeHealSparkle;
    }
    case kHalfHPTwentyItem:
        if (BattlerHealthState(user) != 0) return TakeNothingText;
        HealPuppetSlot(20, slot);
        return TakeHealSparkle;
    case kCureAllItem:
        // This looks at the ailment bytes alone. Confusion is cleared along with an ailment, but a
        // user that is merely confused gets the "nothing happened" text.
        if (PuppetSlotHasAilment(AilmentNone, slot)) return TakeNothingText;
        slot.ailment1 = slot.ailment2 = slot.slotExtra = 0;
        user.confusionTurns = 0;
        return TakeCureSparkle;
    case kCureParalysisItem: return UseCureItem(slot, AilmentParalyzed, AilmentNone);
    case kCureStopItem:
        // Curing Stopped clears both ailment bytes and the counter.
        if (!PuppetSlotHasAilment(AilmentStopped, slot)) return TakeNothingText;
        // A second ailment held beside Stopped goes as well, unlike in UseCureItem, which clears
        // one byte and leaves slotExtra as it is.
        slot.ailment1 = slot.ailment2 = slot.slotExtra = 0;
        return TakeCureSparkle;
    case kCurePoisonItem: return UseCureItem(slot, AilmentPoisoned, AilmentBadlyPoisoned);
    case kCureBurnItem: return UseCureItem(slot, AilmentBurned, AilmentHeavilyBurned);
    case kCureBlindnessItem: return UseCureItem(slot, AilmentBlinded, AilmentNone);
    case kCureFearItem: return UseCureItem(slot, AilmentScared, AilmentNone);
    case kCureWeaknessItem: return UseCureItem(slot, AilmentWeakened, AilmentNone);
    case kUnsealItem:
        // One active restriction is enough, and then all of them are lifted together, with the
        // slot numbers set back to -1 so that no slot stays marked.
        if (!(user.lockTurns > 0 || user.tauntTurns > 0 || user.curseTurns > 0 || user.claimFlag != 0))
            return TakeNothingText;
        user.lockTurns = 0;
        user.lockSlot = -1;
        user.curseTurns = 0;
        user.cursedSlotA = -1;
        user.cursedSlotB = -1;
        user.tauntTurns = 0;
        user.claimFlag = 0;
        return TakeReleaseText;
    case kStageResetItem: {
        bool lowered = false;
        // Negative stages go back to 0 and raised ones are kept: stages of -2 and +1 become 0 and
        // +1.
        for (int stat = 0; stat <= 9; ++stat) {
            if (GetStatStage(stat, user) < 0) {
                SetStatStage(user, 0, stat);
                lowered = true;
            }
        }
        return lowered ? TakeLoweredText : TakeNothingText;
    }
    default:
        // An item without a row is still gone from the target, because TakeStart removed it before
        // this function ran.
        return TakeNothingText;
    }
}

}  // namespace

// --- Effect 143: knocking the target's item off -------------------------------------------

int ApplyKnockOffItem(int32_t s, int32_t) {
    // The handler is called again while it returns 1, and ruleStep says where to go on. The choice
    // is made once in kStepChange; later calls go straight to the text.
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            const Battler& target = EffectTarget(s);
            const uint16_t item = GetBattlerHeldItem(target);
            // No ability lets the user pass the barrier here.
            if (item == 0 || StickyHolder(s) || target.magicBarrier != 0 || ItemProtected(target, item)) return FinishRule();
            // Kept for the text, which is built anew on each call.
            g_taken.item = item;
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(tables.ruleFrame);
    if (tables.ruleStep != kStepShow) return 0;
    char text[kTextSize];
    ItemText(text, "%s has lost %s!", TargetSide(s), g_taken.item);
    if (HoldRuleMessage(text)) return 1;
    // The item leaves the target after the text has ended. Reaching this line also ends the rule,
    // so the removal happens once.
    SetPuppetHeldItem(BattlerSlot(EffectTarget(s)), 0);
    ForgetConsumedItem(TargetSide(s));
    GetBattleSceneServices().ClearMessageWindow();
    return FinishRule();
}

// --- Effect 146: stealing the target's item for an empty-handed user -------------------------

int ApplyStealItem(int32_t s, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (RuleCheckFailed()) {
            // The counter is a global that keeps its value from the last use, so it is zeroed on
            // both ways out of this step, before the failure or the stolen text counts with it.
            g_stealFrames = 0;
            tables.ruleStep = kStepFailure;
        } else {
            const Battler& target = EffectTarget(s);
            const uint16_t item = GetBattlerHeldItem(target);
            // The user's hand must be empty, otherwise the write below would overwrite its own
            // item. A refusal here ends the rule without any text.
            if (item == 0 || StickyHolder(s) || ItemProtected(target, item) || GetBattlerHeldItem(EffectUser(s)) != 0)
                return FinishRule();
            g_taken.item = item;
            // Both records change before the text, unlike in effect 143. The text takes the item
            // from g_taken, since the target no longer holds it.
            SetPuppetHeldItem(BattlerSlot(EffectUser(s)), item);
            SetPuppetHeldItem(BattlerSlot(EffectTarget(s)), 0);
            g_stealFrames = 0;
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(g_stealFrames);
    if (tables.ruleStep != kStepShow) return 0;
    char text[kTextSize];
    ItemText(text, "%s has stolen\\n%s!", UserSide(s), g_taken.item);
    if (StepBattleMessage(text, g_stealFrames)) return 1;
    return FinishRule();
}

// --- Effect 172: taking the target's item and using it at once -----------------------------

int ApplyTakeAndUseItem(int32_t s, int32_t) {
    SkillRuleTables& tables = RuleTables();
    const BattleSceneServices& scene = GetBattleSceneServices();
    const int user = UserSide(s);
    char text[kTextSize];
    // A step that is done moves ruleStep on and continues within the same call; a step that must
    // wait returns 1 and is entered again on the next call.
    for (;;) {
        switch (tables.ruleStep) {
        case TakeStart: {
            tables.ruleFrame = 0;
            if (RuleCheckFailed()) {
                tables.ruleStep = TakeFailure;
                continue;
            }
            const Battler& target = EffectTarget(s);
            const uint16_t item = GetBattlerHeldItem(target);
            if (target.magicBarrier != 0 || item == 0 || StickyHolder(s) || ItemProtected(target, item) ||
                ItemPocket(item) != kPocketHold1)
                return FinishRule();
            // Also clears the stat and amount left by an earlier use.
            g_taken = {item, 0, 0};
            // The item is not written to the user's record: from here it exists in g_taken alone,
            // and whatever the user holds stays untouched.
            SetPuppetHeldItem(BattlerSlot(target), 0);
            ForgetConsumedItem(TargetSide(s));
            scene.StartItemActivationEffect(user);
            tables.ruleStep = TakeRing;
            continue;
        }
        case TakeRing:
            if (scene.StepItemActivationEffect() == 1) return 1;
            tables.ruleStep = TakeStolenText;
            continue;
        case TakeStolenText:
            ItemText(text, "%s stole %s\\nand equipped it!", user, g_taken.item);
            if (HoldRuleMessage(text)) return 1;
            tables.ruleStep = TakeUse;
            continue;
        case TakeUse:
            // Applies the item's effect, so it must run once. UseTakenItem never returns TakeUse,
            // and no wait comes between the effect and the step change.
            tables.ruleStep = UseTakenItem(s);
            // The sparkle has to be started before its step begins to advance it; the last
            // argument is 0 for a heal and 1 for a cure.
            if (tables.ruleStep == TakeHealSparkle) StartRecoveryEffect(user, 0);
            if (tables.ruleStep == TakeCureSparkle) StartRecoveryEffect(user, 1);
            continue;
        case TakeNothingText:
            if (HoldRuleMessage("But nothing happened!")) return 1;
            return FinishRule();
        case TakeStatChange:
            if (RunStatStageChange(g_taken.stat, user, g_taken.amount, 1, 1, 1, nullptr) == 1) return 1;
            return FinishRule();
        case TakeHealSparkle:
        case TakeCureSparkle:
            if (scene.StepRecoveryEffect() == 1) return 1;
            // Both sparkles share this code, so the step itself still tells which text follows.
            tables.ruleStep = tables.ruleStep == TakeHealSparkle ? TakeHealText : TakeCureText;
            continue;
        case TakeHealText:
        case TakeCureText:
        case TakeLoweredText:
        case TakeReleaseText: {
            // Indexed by distance from TakeHealText: TakeCureText is 16 - 14 = 2, the third entry.
            // The empty string fills the place of TakeCureSparkle (15), which the case above
            // handles.
            static constexpr const char* kFormats[] = {
                "%s healed itself!",
                "",
                "%s's status ailment is cured!",
                "%s's lowered status returned\\nto normal!",
                "%s has been released from the\\nSkill restriction!",
            };
            char name[32];
            EffectName(name, user);
            std::snprintf(text, sizeof text, kFormats[tables.ruleStep - TakeHealText], name);
            if (HoldRuleMessage(text)) return 1;
            return FinishRule();
        }
        case TakeFailure:
            return FailureStep(tables.ruleFrame);
        default:
            return 0;
        }
    }
}

// --- Effect 186: the used-up item back -------------------------------------------------------

int CheckRestoreItem(int32_t s) {
    const Battler& user = EffectUser(s);
    // The user must be empty-handed, so that the restored item replaces nothing.
    return AnswerCheck(IsBattlerActive(user) && GetBattlerHeldItem(user) == 0 && GetBattlerConsumedItem(user) != 0);
}

// Asks again about the held and the consumed item before writing, since the record could otherwise
// lose an item.
int ApplyRestoreItem(int32_t s, int32_t) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        Battler& user = EffectUser(s);
        const uint16_t consumed = GetBattlerConsumedItem(user);
        if (RuleCheckFailed() || GetBattlerHeldItem(user) != 0 || consumed == 0) {
            tables.ruleStep = kStepFailure;
        } else {
            // The consumed item stays recorded.
            SetPuppetHeldItem(BattlerSlot(user), consumed);
            // Read back from the user, so the text names what it now holds.
            g_restoredItem = GetBattlerHeldItem(user);
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(tables.ruleFrame);
    if (tables.ruleStep != kStepShow) return 0;
    char text[kTextSize];
    ItemText(text, "%s reused %s!", UserSide(s), g_restoredItem);
    if (HoldRuleMessage(text)) return 1;
    return FinishRule();
}

// --- Effect 197: the two dolls' items exchanged ----------------------------------------------

int CheckExchangeItems(int32_t s) {
    const Battler& user = EffectUser(s);
    const Battler& target = EffectTarget(s);
    const uint16_t userItem = GetBattlerHeldItem(user);
    const uint16_t targetItem = GetBattlerHeldItem(target);
    // The ability and flag H guard the target's item; the user's own item is not tested against
    // flag H. A target with kAbilityItemThief refuses when it has something to lose, so an
    // empty-handed one can still receive an item. Two empty hands fail.
    const bool answer =
        (target.magicBarrier == 0 || user.ability == kAbilityBarrierPiercer) && IsBattlerActive(target) &&
        IsBattlerActive(user) &&
        (target.ability != kAbilityItemThief || targetItem == 0 || IgnoresOpponentAbility(UserSide(s)) == 1) &&
        (ItemFlagH(targetItem) != 0 || CanUseHeldItem(target) == 0) && (userItem != 0 || targetItem != 0);
    return AnswerCheck(answer);
}

int ApplyExchangeItems(int32_t s, int32_t) {
    // These steps share the switch with kStepFailure, so none of them may have its value; a
    // duplicate case would not compile.
    enum ExchangeItemsStep : int32_t { kSwapItems, kShowUserGained, kShowTargetGained };
    SkillRuleTables& tables = RuleTables();
    char text[kTextSize];
    for (;;) {
        switch (tables.ruleStep) {
        case kSwapItems: {
            tables.ruleFrame = 0;
            Battler& user = EffectUser(s);
            Battler& target = EffectTarget(s);
            // Both items are read before either is written; writing first would lose one of them.
            const uint16_t a = GetBattlerHeldItem(user);
            const uint16_t b = GetBattlerHeldItem(target);
            if (RuleCheckFailed() || BarrierHolds(s) || !IsBattlerActive(user) || !IsBattlerActive(target) ||
                (a == 0 && b == 0)) {
                // The switch picks up the failure step in this same call, so the failure text
                // starts without a lost frame.
                tables.ruleStep = kStepFailure;
                continue;
            }
            g_exchangedA = a;
            g_exchangedB = b;
            SetPuppetHeldItem(BattlerSlot(user), b);
            SetPuppetHeldItem(BattlerSlot(target), a);
            // Both sides forget their used-up item, even a side that gave nothing away.
            ForgetConsumedItem(UserSide(s));
            ForgetConsumedItem(TargetSide(s));
            tables.ruleStep = kShowUserGained;
            continue;
        }
        case kShowUserGained:
            // A side that received nothing gets no text. If the user held item 5 and the target
            // none, B is 0, this step is passed in the same call, and the target's gain of item 5
            // is shown next.
            if (g_exchangedB != 0) {
                ItemText(text, "%s gained %s!", UserSide(s), g_exchangedB);
                if (HoldRuleMessage(text)) return 1;
            }
            tables.ruleStep = kShowTargetGained;
            continue;
        case kShowTargetGained:
            if (g_exchangedA != 0) {
                ItemText(text, "%s gained %s!", TargetSide(s), g_exchangedA);
                if (HoldRuleMessage(text)) return 1;
            }
            // Reached with or without a text for the target, so the window is cleared on both
            // paths before the rule ends.
            GetBattleSceneServices().ClearMessageWindow();
            return FinishRule();
        case kStepFailure:
            return FailureStep(tables.ruleFrame);
        default:
            return 0;
        }
    }
}
