// Effects that end a puppet's stay on the field in the middle of a turn: the
// target blown away, or the user withdrawing after its skill (plainly,
// passing its stat stages on, or after lowering the target's attacks). The
// handlers switch nothing themselves: they mark the side's command and
// command packet and rewrite the rest of the phase queue, so that the switch,
// send-out and remaining skill phases of this turn follow; in a wild battle
// the escape phase comes first and ends the battle.
#include <cstdio>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"

namespace {

// The end of every path that switches or escapes.
int CloseAndFinish() {
    GetBattleSceneServices().ClearMessageWindow();
    RuleTables().ruleFrame = 0;
    return FinishRule();
}

bool WildBattle() { return GetBattleState().battleType == BattleWild; }

// How a puppet leaves: blown away by the opponent, or withdrawn by itself.
// The phases that finish the turn after a puppet has been marked to leave.
constexpr uint8_t kRestOfTurn[8] = {
    uint8_t(BattlePhase::PhaseSwitchFirst), uint8_t(BattlePhase::PhaseSendOut),
    uint8_t(BattlePhase::PhaseSwitchSecond), uint8_t(BattlePhase::PhaseSendOut),
    uint8_t(BattlePhase::PhaseSkillFirst), uint8_t(BattlePhase::PhaseSkillSecond),
    uint8_t(BattlePhase::PhaseEndOfTurn), uint8_t(BattlePhase::PhaseTurnStart),
};

void WriteRestOfTurn(int from) {
    uint8_t* queue = GetBattlePhaseQueue();
    for (int i = 0; i < 8; ++i) queue[from + i] = kRestOfTurn[i];
}

void MarkLeaving(int side, LeaveKind kind) {
    GetBattler(side).command = kind;
    CommandPacket& packet = GetCommandPacket(side);
    packet.switchSlot = 255;  // the side chooses its replacement
    if (kind == LeaveBlownAway) packet.draggedOut = 1;
}

// The escape phase starts from its first step, and its roll cannot fail.
void MarkSureEscape() {
    BattleState& state = GetBattleState();
    state.escapeStep = 0;
    state.sureEscape = 1;
}

// Side `side` leaves the field: its replacement is chosen in this turn's switch phase.
void ForceSwitch(int side, LeaveKind kind) {
    MarkLeaving(side, kind);
    WriteRestOfTurn(1);
}

// Side `side` leaves a wild battle: the escape phase ends the battle.
void EscapeWildBattle(int side, LeaveKind kind) {
    MarkLeaving(side, kind);
    GetCommandPacket(side).leaveFlag = 1;
    MarkSureEscape();
    GetBattlePhaseQueue()[1] = uint8_t(BattlePhase::PhaseEscape);
    WriteRestOfTurn(2);
}

// Another puppet of the side (not the one out) can come in; all six slots are asked.
bool ReplacementExists(int side) {
    const BattleSide& battleSide = GetBattleSide(side);
    bool exists = false;
    for (int slot = 0; slot < 6; ++slot) exists = CanSwitchToSlot(slot, battleSide) || exists;
    return exists;
}

// The target's kAbilityRestrains holds the user on the field.
bool RestraintHolds(int32_t side) {
    const Battler& target = EffectTarget(side);
    return target.ability == kAbilityRestrains && IsBattlerActive(target) &&
           IgnoresOpponentAbility(UserSide(side)) == 0;
}

// The target's kSealingThread keeps the user from withdrawing, unless the target
// has one of the trapping abilities.
bool ItemHolds(int32_t side) {
    const Battler& target = EffectTarget(side);
    const uint16_t a = target.ability;
    return a != kAbilityTrapsFoe && a != kAbilityTrapsFighting && a != kAbilityTrapsGrounded &&
           a != kAbilityTrapsNonPoison && BattlerHasItem(target, kSealingThread);
}

void StartBanner(int side) { GetBattleState().bannerFrames[side] = 0; }

int HoldNamed(const char* format, int side) {
    char name[32], text[128];
    EffectName(name, side);
    std::snprintf(text, sizeof text, format, name);
    return HoldRuleMessage(text);
}

// Steps of the withdrawals and blow-aways after their tests.
enum LeaveStep : int32_t {
    StepTests = 0,        // the handler's own tests
    StepBlownText = 1,    // "%s was blown away!", then the wild escape
    StepRanText = 2,      // "%s ran away!", then the wild escape
    StepBanner = 3,       // the restraint: the target's banner,
    StepRestrained = 4,   // then its text
    StepDrops = 5,        // effect 86: the two drops
    StepDropSpAtk = 6,
};

// One frame of the restraint from its banner on; the user stays and may not leave for two turns.
int RunRestraint(int32_t side) {
    SkillRuleTables& tables = RuleTables();
    const int target = TargetSide(side);
    if (tables.ruleStep == StepBanner) {
        if (GetBattleSceneServices().StepAbilityBanner(0, target)) return 1;
        StartBanner(target);
        tables.ruleStep = StepRestrained;
    }
    char user[32], them[32], text[128];
    EffectName(user, UserSide(side));
    EffectName(them, target);
    std::snprintf(text, sizeof text, "%s was restrained by %s!", user, them);
    if (HoldRuleMessage(text)) return 1;
    EffectUser(side).restrictTurns = 2;
    return FinishRule();
}

// The steps every leaving handler shares after its start.
int RunLeaveStep(int32_t side) {
    switch (RuleTables().ruleStep) {
    case StepBlownText:
        if (HoldNamed("%s was blown away!", TargetSide(side))) return 1;
        EscapeWildBattle(TargetSide(side), LeaveBlownAway);
        return CloseAndFinish();
    case StepRanText:
        if (HoldNamed("%s ran away!", UserSide(side))) return 1;
        EscapeWildBattle(UserSide(side), LeaveWithdrawn);
        return CloseAndFinish();
    case StepBanner:
    case StepRestrained:
        return RunRestraint(side);
    case kStepFailure:
        return FailThenFinish();
    default:
        return 0;
    }
}

// --- Blowing the target away ----------------------------------------------------------------

// After the hit, also refused by a barrier, the fountain of life,
// kAbilityUnflinching and kAbilityUnflinching2, and (outside wild battles) a side without replacement.
struct BlowRow {
    uint8_t afterHit;
};

int RunBlowAway(int32_t side, const BlowRow& row) {
    SkillRuleTables& tables = RuleTables();
    NormaliseTargetAilments(side);
    if (tables.ruleStep != StepTests) return RunLeaveStep(side);
    tables.ruleFrame = 0;
    if (RuleCheckFailed()) {
        tables.ruleStep = kStepFailure;
        return FailThenFinish();
    }
    const Battler& target = EffectTarget(side);
    const int targetSide = TargetSide(side);
    if (!IsBattlerActive(target) || target.command != LeaveNone) return FinishRule();
    bool replaced = true;
    if (row.afterHit) {
        if (BarrierHolds(side) || target.fountainOfLife != 0 || target.ability == kAbilityUnflinching ||
            target.ability == kAbilityUnflinching2)
            return FinishRule();
        replaced = ReplacementExists(targetSide);
    }
    if (WildBattle()) {
        tables.ruleStep = StepBlownText;
        return RunLeaveStep(side);
    }
    if (!replaced) return FinishRule();
    ForceSwitch(targetSide, LeaveBlownAway);
    return CloseAndFinish();
}

// --- The user withdrawing --------------------------------------------------------------------

// With `wildEscape` the user runs from a wild battle; with `passesStages` the
// replacement keeps the stat stages and turn state.
struct WithdrawRow {
    uint8_t wildEscape;
    uint8_t passesStages;
};

int ApplyWithdraw(int32_t side, const WithdrawRow& row) {
    SkillRuleTables& tables = RuleTables();
    NormaliseTargetAilments(side);
    if (tables.ruleStep != StepTests) return RunLeaveStep(side);
    tables.ruleFrame = 0;
    if (RuleCheckFailed()) {
        tables.ruleStep = kStepFailure;
        return FailThenFinish();
    }
    if (RestraintHolds(side)) {
        StartBanner(TargetSide(side));
        tables.ruleStep = StepBanner;
        return RunLeaveStep(side);
    }
    if (ItemHolds(side)) return FinishRule();
    Battler& user = EffectUser(side);
    if (!IsBattlerActive(user) || user.command != LeaveNone) return FinishRule();
    const bool replaced = ReplacementExists(UserSide(side));
    if (row.wildEscape && WildBattle() && IsBattlerActive(EffectTarget(side))) {
        tables.ruleStep = StepRanText;
        return RunLeaveStep(side);
    }
    if (!replaced) return FinishRule();
    if (row.passesStages) user.keepStages = 1;
    ForceSwitch(UserSide(side), LeaveWithdrawn);
    return CloseAndFinish();
}

}  // namespace

// Works on a target that has another puppet to come in, or in a wild battle.
int CheckBlowAway(int32_t side) {
    const Battler& target = EffectTarget(side);
    if (!IsBattlerActive(target) || target.fountainOfLife != 0) return AnswerCheck(0);
    return AnswerCheck(ReplacementExists(TargetSide(side)) || WildBattle());
}

int ApplyBlowAway(int32_t s, int32_t) { return RunBlowAway(s, {0}); }
int ApplyBlowAwayHit(int32_t s, int32_t) { return RunBlowAway(s, {1}); }

// Works for a user on the field with another puppet to come in (no wild-battle exception).
int CheckWithdrawPassStages(int32_t side) {
    return AnswerCheck(IsBattlerActive(EffectUser(side)) && ReplacementExists(UserSide(side)));
}

int ApplyHitAndWithdraw(int32_t s, int32_t) { return ApplyWithdraw(s, {1, 0}); }
int ApplyWithdrawPassStages(int32_t s, int32_t) { return ApplyWithdraw(s, {0, 1}); }

// --- Lowering the target's attacks, then withdrawing ------------------------------------------

int CheckLowerAndWithdraw(int32_t side) {
    const Battler& target = EffectTarget(side);
    return AnswerCheck(target.waterVeilTurns < 1 && !BarrierHolds(side) && IsBattlerActive(target));
}

// Tests the target's command where the other withdrawals test the user's,
// and does not ask whether the user is on the field.
int ApplyLowerAndWithdraw(int32_t side, int32_t) {
    SkillRuleTables& tables = RuleTables();
    NormaliseTargetAilments(side);
    const int target = TargetSide(side);
    switch (tables.ruleStep) {
    case StepTests:
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
            return FailThenFinish();
        }
        if (!IsBattlerActive(EffectTarget(side))) return FinishRule();
        SharedGlowDone() = 0;
        BeginStageChange();
        tables.ruleStep = StepDrops;
        [[fallthrough]];
    case StepDrops:
        if (RunGroupedStageChange(StatFoAtk, target, -1, 1, 0)) return 1;
        BeginStageChange();
        tables.ruleStep = StepDropSpAtk;
        [[fallthrough]];
    case StepDropSpAtk: {
        if (RunGroupedStageChange(StatSpAtk, target, -1, 1, 0)) return 1;
        // What follows the drops; a later rule overrides an earlier one.
        enum { End, Withdraw, RunAway, Restrain } next = End;
        if (ReplacementExists(UserSide(side))) next = Withdraw;
        if (WildBattle() && IsBattlerActive(EffectTarget(side))) next = RunAway;
        if (EffectTarget(side).command != LeaveNone) next = End;
        if (ItemHolds(side)) next = End;
        if (RestraintHolds(side)) next = Restrain;
        switch (next) {
        case Withdraw:
            ForceSwitch(UserSide(side), LeaveWithdrawn);
            GetBattleSceneServices().ClearMessageWindow();
            return FinishRule();
        case RunAway:
            tables.ruleStep = StepRanText;
            return RunLeaveStep(side);
        case Restrain:
            StartBanner(target);
            tables.ruleStep = StepBanner;
            return RunLeaveStep(side);
        case End:
            return FinishRule();
        }
        return FinishRule();
    }
    default:
        return RunLeaveStep(side);
    }
}
