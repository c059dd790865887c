// Lasting conditions of one side: the two screens, Water Veil, the party cure,
// the guards of the turn, the sweep of the user's own side, the speed timer,
// Lucky Rainbow, the Power Spot, the four traps laid on the target's side, the
// three timers at once, and the theft of the target's barrier and screens.
// They live in the side part of the Battler; the damage, the turn order, the
// send-out and the end of the turn read them and count them down.
#include <cstdio>
#include <iterator>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"

namespace {

constexpr int kTextSize = 160;

// "Your side" or "Enemy's side".
const char* SideLabel(int side) { return side == 1 ? "Enemy's side" : "Your side"; }

void NameText(char out[kTextSize], const char* format, int side) {
    char name[32];
    EffectName(name, side);
    std::snprintf(out, kTextSize, format, name);
}

void LabelText(char out[kTextSize], const char* format, int side) { std::snprintf(out, kTextSize, format, SideLabel(side)); }

// The frame-stepped form most of these effects share: on the first frame the
// failure ending when the check failed, else `act` (which may answer false to
// end silently); then the text that `text` writes, held; then the end. With
// `normalise`, the target's ailments are normalised on every call first.
template <typename Act, typename Text>
int ActThenAnnounce(int32_t side, bool normalise, Act act, Text text) {
    if (normalise) NormaliseTargetAilments(side);
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            if (!act()) return FinishRule();
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    if (tables.ruleStep != kStepShow) return 0;
    char message[kTextSize];
    text(message);
    if (HoldRuleMessage(message)) return 1;
    return FinishRule();
}

// --- The screens (90 Field Protect, 91 Field Barrier) ----------------------------------

enum Screen : uint8_t { ScreenProtect, ScreenBarrier };

uint8_t& ScreenTurns(Battler& b, Screen screen) {
    return screen == ScreenProtect ? b.fieldProtectTurns : b.fieldBarrierTurns;
}

int CheckScreen(int32_t side, Screen screen) { return AnswerCheck(ScreenTurns(EffectUser(side), screen) < 1); }

// 5 turns, 8 while the user holds kLongScreenItem.
int ApplyScreen(int32_t side, Screen screen, const char* format) {
    return ActThenAnnounce(
        side, true,
        [&] {
            Battler& user = EffectUser(side);
            ScreenTurns(user, screen) = BattlerHasItem(user, kLongScreenItem) ? 8 : 5;
            return true;
        },
        [&](char* out) { NameText(out, format, UserSide(side)); });
}

// --- The guards of the turn (167 Supernatural Border, 168 Thorned Ivy) ------------------

int ApplyGuard(int32_t side, uint8_t thorns, const char* format) {
    return ActThenAnnounce(
        side, true,
        [&] {
            Battler& user = EffectUser(side);
            user.borderUp = 1;
            if (thorns) user.thornsUp = 1;
            return true;
        },
        [&](char* out) { NameText(out, format, UserSide(side)); });
}

// --- Traps on the target's side -----------------------------------------------------------

enum Trap : uint8_t { TrapStealth, TrapBind, TrapPoison, TrapMine };

struct TrapRow {
    Trap trap;
    int32_t limit;    // layers the side can hold
    const char* format;
};
constexpr TrapRow kTraps[4] = {
    {TrapStealth, 1, "A Stealth Trap is laid on\\n%s!"},
    {TrapBind, 1, "A Bind Trap is laid on\\n%s!"},
    {TrapPoison, 2, "A Poison Trap is laid on\\n%s!"},
    {TrapMine, 3, "A Mine Trap is laid on\\n%s!"},
};

int32_t TrapLayers(const Battler& b, Trap trap) {
    switch (trap) {
    case TrapStealth: return b.stealthTrap;
    case TrapBind: return b.bindTrap;
    case TrapPoison: return b.poisonTrap;
    default: return b.mineTrap;
    }
}

// The two single traps are laid; the layered ones get one layer more.
void LayTrap(Battler& b, Trap trap) {
    switch (trap) {
    case TrapStealth: b.stealthTrap = 1; break;
    case TrapBind: b.bindTrap = 1; break;
    case TrapPoison: b.poisonTrap += 1; break;
    default: b.mineTrap += 1; break;
    }
}

// Traps lie on the side: the target need not be on the field.
int CheckTrap(int32_t side, const TrapRow& row) { return AnswerCheck(TrapLayers(EffectTarget(side), row.trap) < row.limit); }

int ApplyTrap(int32_t side, const TrapRow& row) {
    return ActThenAnnounce(
        side, true,
        [&] {
            LayTrap(EffectTarget(side), row.trap);
            return true;
        },
        [&](char* out) { LabelText(out, row.format, TargetSide(side)); });
}

// --- Effect 142: breaking the target side's screens ----------------------------------------

// The steps of effect 142 in run order.
enum BreakScreensStep : int32_t { kBreakProtect, kShowProtectBroken, kBreakBarrier, kShowBarrierBroken, kEndBreak };

// Step of effect 142 for one screen: the failure ending when the check
// failed; else the screen, when up, comes down and its text follows at
// `holdStep`; otherwise on to `nextStep`.
void BreakScreen(int32_t side, Screen screen, int32_t holdStep, int32_t nextStep) {
    SkillRuleTables& tables = RuleTables();
    tables.ruleFrame = 0;
    if (RuleCheckFailed()) {
        tables.ruleStep = kStepFailure;
        return;
    }
    uint8_t& turns = ScreenTurns(EffectTarget(side), screen);
    if (turns >= 1) {
        turns = 0;
        tables.ruleStep = holdStep;
    } else {
        tables.ruleStep = nextStep;
    }
}

// --- Effect 245: the barrier's move from the target to the user -----------------------------

constexpr float kBarrierGlowStep = 0.0625f;

// The theft of one timer: when the user has none and the target has some, the
// user takes the target's turns.
bool StealTimer(uint8_t& mine, uint8_t& theirs) {
    if (mine > 0 || theirs == 0) return false;
    mine = theirs;
    theirs = 0;
    return true;
}

// The steps of effect 245 in run order: the barrier, then each timer's theft
// and its text. The last text's step passes over kStepFailure and kStepDone.
enum StealBarriersStep : int32_t {
    kStartSteal,
    kFadeTargetBarrier,
    kGrowUserBarrier,
    kShowBarrierStolen,
    kStealFieldProtect,
    kShowFieldProtectStolen,
    kStealFieldBarrier,
    kShowFieldBarrierStolen,
    kStealRainbow,
    kShowRainbowStolen = 11,
};

// The timers effect 245 steals after the barrier, in order: the step that
// tries the theft, the step that announces it, the timer and the text.
struct StolenTimer {
    int32_t tryStep, textStep;
    uint8_t& (*timer)(Battler&);
    const char* text;
};

constexpr StolenTimer kStolenTimers[] = {
    {kStealFieldProtect, kShowFieldProtectStolen, [](Battler& b) -> uint8_t& { return b.fieldProtectTurns; },
     "%s stole Field Protect and\\nbecame more resistant to Focus attack!"},
    {kStealFieldBarrier, kShowFieldBarrierStolen, [](Battler& b) -> uint8_t& { return b.fieldBarrierTurns; },
     "%s stole Field Barrier and\\nbecame more resistant to Spread attack!"},
    {kStealRainbow, kShowRainbowStolen, [](Battler& b) -> uint8_t& { return b.rainbowTurns; }, "%s stole Lucky Rainbow!"},
};

}  // namespace

int CheckFieldProtect(int32_t s) { return CheckScreen(s, ScreenProtect); }
int CheckFieldBarrier(int32_t s) { return CheckScreen(s, ScreenBarrier); }
int ApplyFieldProtect(int32_t s, int32_t) {
    return ApplyScreen(s, ScreenProtect, "%s's Field Protection will\\nweaken Focus skills!");
}
int ApplyFieldBarrier(int32_t s, int32_t) {
    return ApplyScreen(s, ScreenBarrier, "%s's Field Barrier will\\nweaken Spread skills!");
}

// The whole party of the user cured of its ailments (the battler's own
// counters stay). Side 0's text says "Your" in place of a name.
int ApplyCurePartyAilments(int32_t s, int32_t) {
    return ActThenAnnounce(
        s, true,
        [&] {
            BattleSide& own = GetBattleSide(UserSide(s));
            for (BattleSlot& slot : own.slots) {
                slot.puppet.ailment1 = 0;
                slot.puppet.ailment2 = 0;
                slot.puppet.slotExtra = 0;
            }
            return true;
        },
        [&](char* out) {
            if (UserSide(s) == 0) std::snprintf(out, kTextSize, "All of %s's Puppets' stats\\nreturned to normal!", "Your");
            else NameText(out, "All of %s's Puppets' stats\\nreturned to normal!", 1);
        });
}

// Breaks Field Protect, then Field Barrier, of the target's side, each with
// its text; ends one frame after the last text (at once when none was shown).
int ApplyBreakScreens(int32_t s, int32_t) {
    SkillRuleTables& tables = RuleTables();
    char text[kTextSize];
    for (;;) {
        switch (tables.ruleStep) {
        case kBreakProtect:
            BreakScreen(s, ScreenProtect, kShowProtectBroken, kBreakBarrier);
            continue;
        case kShowProtectBroken:
            LabelText(text, "%s's Field Protect was broken!", TargetSide(s));
            if (HoldRuleMessage(text)) return 1;
            BreakScreen(s, ScreenBarrier, kShowBarrierBroken, kEndBreak);
            if (tables.ruleStep == kEndBreak) return 1;  // the end follows a frame after the last text
            continue;
        case kBreakBarrier:
            BreakScreen(s, ScreenBarrier, kShowBarrierBroken, kEndBreak);
            continue;
        case kShowBarrierBroken:
            LabelText(text, "%s's Field Barrier was broken!", TargetSide(s));
            if (HoldRuleMessage(text)) return 1;
            tables.ruleStep = kEndBreak;
            return 1;
        case kEndBreak:
            return FinishRule();
        case kStepFailure:
            return FailThenFinish();
        default:
            return 0;
        }
    }
}

// Water Veil for 5 turns; nothing while it is up. The text holds a real line
// feed between its two sentences.
int ApplyWaterVeil(int32_t s, int32_t) {
    return ActThenAnnounce(
        s, true,
        [&] {
            Battler& user = EffectUser(s);
            if (user.waterVeilTurns > 0) return false;
            user.waterVeilTurns = 5;
            return true;
        },
        [&](char* out) { NameText(out, "%s is protected by Water Veil!\nIts stats can't be lowered!", UserSide(s)); });
}

int ApplySupernaturalBorder(int32_t s, int32_t) { return ApplyGuard(s, 0, "%s is protected by the\\nSupernatural Border!"); }
int ApplyThornedIvy(int32_t s, int32_t) { return ApplyGuard(s, 1, "%s is covered in Thorned Ivy!"); }

// The seeds, traps and bindings of the user's own side swept away; the text
// is the skill execution's.
int ApplyClearOwnSide(int32_t s, int32_t) {
    NormaliseTargetAilments(s);
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        tables.ruleFrame = 0;
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            Battler& user = EffectUser(s);
            user.drainSeeded = 0;
            user.mineTrap = 0;
            user.poisonTrap = 0;
            user.stealthTrap = 0;
            user.bindTrap = 0;
            user.bindSkill = 0;
            user.bindTurns = 0;
            user.restrictTurns = 0;
            return FinishRule();
        }
    }
    if (tables.ruleStep == kStepFailure) return FailThenFinish();
    return 0;
}

// Wind God's Grace: 5 turns, 6 under a Calm that is not suppressed.
int CheckWindGodsGrace(int32_t s) { return AnswerCheck(EffectUser(s).tailwindTurns < 1); }
int ApplyWindGodsGrace(int32_t s, int32_t) {
    return ActThenAnnounce(
        s, true,
        [&] {
            const FieldState& field = GetFieldState();
            EffectUser(s).tailwindTurns = field.weather == WeatherCalm && field.weatherSuppressed == 0 ? 6 : 5;
            return true;
        },
        [&](char* out) {
            if (UserSide(s) == 0) std::snprintf(out, kTextSize, "Wind God's Grace hastens %s Puppets!", "Your");
            else NameText(out, "Wind God's Grace hastens %s Puppets!", 1);
        });
}

// Lucky Rainbow for 5 turns; a pending delayed ailment is called off.
int CheckLuckyRainbow(int32_t s) { return AnswerCheck(EffectUser(s).rainbowTurns < 1); }
int ApplyLuckyRainbow(int32_t s, int32_t) {
    return ActThenAnnounce(
        s, true,
        [&] {
            Battler& user = EffectUser(s);
            user.rainbowTurns = 5;
            user.delayedAilmentTurns = 0;
            return true;
        },
        [&](char* out) { LabelText(out, "A Lucky Rainbow shines on %s!", UserSide(s)); });
}

// The Power Spot acts in 2 turns with half the user's max HP (at least 1); a
// second call while one is pending queues another.
int ApplyPowerSpot(int32_t s, int32_t) {
    return ActThenAnnounce(
        s, true,
        [&] {
            Battler& user = EffectUser(s);
            int half = GetBattlerMaxHP(user) / 2;
            if (half < 1) half = 1;
            if (user.powerSpotTurns > 0) {
                user.powerSpotFlag = 1;
                user.powerSpotB = uint16_t(half);
            } else {
                user.powerSpotTurns = 2;
                user.powerSpotA = uint16_t(half);
            }
            return true;
        },
        [&](char* out) { LabelText(out, "Power Spot has appeared around\\n%s!", UserSide(s)); });
}

int CheckStealthTrap(int32_t s) { return CheckTrap(s, kTraps[TrapStealth]); }
int CheckBindTrap(int32_t s) { return CheckTrap(s, kTraps[TrapBind]); }
int CheckPoisonTrap(int32_t s) { return CheckTrap(s, kTraps[TrapPoison]); }
int CheckMineTrap(int32_t s) { return CheckTrap(s, kTraps[TrapMine]); }
int ApplyStealthTrap(int32_t s, int32_t) { return ApplyTrap(s, kTraps[TrapStealth]); }
int ApplyBindTrap(int32_t s, int32_t) { return ApplyTrap(s, kTraps[TrapBind]); }
int ApplyPoisonTrap(int32_t s, int32_t) { return ApplyTrap(s, kTraps[TrapPoison]); }
int ApplyMineTrap(int32_t s, int32_t) { return ApplyTrap(s, kTraps[TrapMine]); }

// Field Protect, Field Barrier and Lucky Rainbow at once, each that is not up
// yet. kAbilityNoOneHitKnockOut on either side forbids it.
int CheckSideGuards(int32_t s) {
    const Battler& user = EffectUser(s);
    const Battler& target = EffectTarget(s);
    if (!(user.fieldBarrierTurns < 1 || user.fieldProtectTurns < 1 || user.rainbowTurns < 1)) return AnswerCheck(0);
    if (IsBattlerActive(target) && target.ability == kAbilityNoOneHitKnockOut) return AnswerCheck(0);
    return AnswerCheck(user.ability != kAbilityNoOneHitKnockOut);
}

int ApplySideGuards(int32_t s, int32_t) {
    enum SideGuardsStep : int32_t {
        kDeployFieldProtect,
        kShowFieldProtect,
        kDeployFieldBarrier,
        kShowFieldBarrier,
        kDeployRainbow,
        kShowRainbow,
    };
    NormaliseTargetAilments(s);
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(s);
    char text[kTextSize];
    for (;;) {
        switch (tables.ruleStep) {
        case kDeployFieldProtect:
            tables.ruleFrame = 0;
            if (RuleCheckFailed()) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            if (user.fieldProtectTurns == 0) {
                user.fieldProtectTurns = 5;
                tables.ruleStep = kShowFieldProtect;
            } else {
                tables.ruleStep = kDeployFieldBarrier;
            }
            continue;
        case kShowFieldProtect:
            LabelText(text, "Field Protect is deployed to\\n%s and became more resistant\\nto Focus skills!", UserSide(s));
            if (HoldRuleMessage(text)) return 1;
            tables.ruleStep = kDeployFieldBarrier;
            continue;
        case kDeployFieldBarrier:
            if (user.fieldBarrierTurns == 0) {
                user.fieldBarrierTurns = 5;
                tables.ruleStep = kShowFieldBarrier;
            } else {
                tables.ruleStep = kDeployRainbow;
            }
            continue;
        case kShowFieldBarrier:
            LabelText(text, "Field Barrier is deployed to\\n%s and became more resistant\\nto Spread skills!", UserSide(s));
            if (HoldRuleMessage(text)) return 1;
            tables.ruleStep = kDeployRainbow;
            continue;
        case kDeployRainbow:
            if (user.rainbowTurns != 0) return FinishRule();
            user.rainbowTurns = 5;
            tables.ruleStep = kShowRainbow;
            continue;
        case kShowRainbow:
            LabelText(text, "A Lucky Rainbow shines on %s!", UserSide(s));
            if (HoldRuleMessage(text)) return 1;
            return FinishRule();
        case kStepFailure:
            return FailThenFinish();
        default:
            return 0;
        }
    }
}

// The target's Magic Barrier, Field Protect, Field Barrier and Lucky Rainbow,
// each that the user lacks. No on-the-field test: they lie on the side.
int CheckStealBarriers(int32_t s) {
    const Battler& user = EffectUser(s);
    const Battler& target = EffectTarget(s);
    return AnswerCheck((user.magicBarrier == 0 && target.magicBarrier != 0) ||
                       (user.fieldBarrierTurns < 1 && target.fieldBarrierTurns > 0) ||
                       (user.fieldProtectTurns < 1 && target.fieldProtectTurns > 0) ||
                       (user.rainbowTurns < 1 && target.rainbowTurns > 0));
}

int ApplyStealBarriers(int32_t s, int32_t) {
    NormaliseTargetAilments(s);
    SkillRuleTables& tables = RuleTables();
    Battler& user = EffectUser(s);
    Battler& target = EffectTarget(s);
    char text[kTextSize];
    for (;;) {
        switch (tables.ruleStep) {
        case kStartSteal:
            tables.ruleFrame = 0;
            if (RuleCheckFailed()) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            tables.ruleStep =
                user.magicBarrier == 0 && target.magicBarrier != 0 ? kFadeTargetBarrier : kStealFieldProtect;
            continue;
        case kFadeTargetBarrier:
            // The target's barrier fades, one step a frame; at nothing it moves over.
            target.barrierGlowA -= kBarrierGlowStep;
            if (target.barrierGlowA > 0.0f) return 1;
            target.barrierGlowA = 0.0f;
            target.barrierGlowB = 0.0f;
            user.barrierGlowA = 0.0f;
            user.magicBarrier = 1;
            user.barrierGlowB = 255.0f;
            user.barrierStrength = target.barrierStrength;
            target.barrierStrength = 0;
            target.magicBarrier = 0;
            tables.ruleStep = kGrowUserBarrier;
            return 1;
        case kGrowUserBarrier:
            // ... and grows on the user.
            user.barrierGlowA += kBarrierGlowStep;
            if (user.barrierGlowA < 1.0f) return 1;
            user.barrierGlowA = 1.0f;
            tables.ruleStep = kShowBarrierStolen;
            continue;
        case kShowBarrierStolen:
            NameText(text, "%s stole Magic Barrier!", UserSide(s));
            if (HoldRuleMessage(text)) return 1;
            tables.ruleStep = kStealFieldProtect;
            continue;
        case kStepFailure:
            return FailThenFinish();
        default: {
            // The timers, one after the other; after the last one the rule ends.
            size_t i = 0;
            while (i < std::size(kStolenTimers) && tables.ruleStep != kStolenTimers[i].tryStep &&
                   tables.ruleStep != kStolenTimers[i].textStep)
                ++i;
            if (i == std::size(kStolenTimers)) return 0;
            const StolenTimer& t = kStolenTimers[i];
            if (tables.ruleStep == t.tryStep) {
                if (StealTimer(t.timer(user), t.timer(target))) {
                    tables.ruleStep = t.textStep;
                    continue;
                }
            } else {
                NameText(text, t.text, UserSide(s));
                if (HoldRuleMessage(text)) return 1;
            }
            if (i + 1 == std::size(kStolenTimers)) return FinishRule();
            tables.ruleStep = kStolenTimers[i + 1].tryStep;
            continue;
        }
        }
    }
}
