// A strike's damage and its consequences, and the faint check.
#include "battle/damage_apply.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/damage.h"
#include "battle/held_item_reactions.h"
#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/skill_usability.h"
#include "battle/skill_exec.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/sound_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

// Lies outside the sixteen step numbers 0 to 15, so a damageStep holding it names no step and
// ApplySkillDamage has nothing more to run for this strike.
constexpr int kDone = 100;

const BattleSceneServices& Scene() { return GetBattleSceneServices(); }

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }

// The blink of a hit doll: 30 frames; answers 1 while it runs.
int StepBlink(Battler& b, int32_t& frames) {
    // Counting comes before the test, so calls 1 to 29 answer 1 and call 30 answers 0. Within each
    // six frames the sprite byte is 1 while the remainder is 0 or 1: frames 1, 6, 7, 12, 13 and so
    // on.
    ++frames;
    if (frames < 30) {
        b.spriteByte = frames % 6 < 2 ? 1 : 0;
        return 1;
    }
    // The byte and the counter both go back to 0 here, because the same counter is handed to the
    // next message or blink.
    b.spriteByte = 0;
    frames = 0;
    return 0;
}

// --- ApplySkillDamage state ---
// The sub-step of the strike step that runs; each step names its own, the
// first of each being 0.
int32_t g_damageSubStep = 0;
// One counter serves the blinks and the messages of all steps in turn. DamageStrike zeroes it and
// StepBlink leaves it at 0; it lives outside DamageFrame because that struct is rebuilt on every
// call.
int32_t g_damageFrames = 0;
int32_t g_ringStep = 0;  // StepItemRing's counter
// Set by DamageStrike when a survival happens and read some frames later by the steps that
// announce it. At most one is set per strike, since each survival needs HP at 0 and leaves it at
// 1.
uint8_t g_enduredByFlag = 0, g_enduredByAbility = 0, g_enduredByChoker = 0, g_enduredByRing = 0;
// The item that fired, noted at the check. DamageReflectBoost needs it because the held item is
// consumed before the stat is chosen.
uint16_t g_reflectItem = 0;

}  // namespace

namespace {

// One strike's values, taken when the call begins.
struct DamageFrame {
    int as, ds;  // attacking and defending side
    Battler* A;
    Battler* D;
    // A copy of the attacker's effective record, refreshed on each call and not kept from the
    // first frame of the strike.
    SkillRecord R;
    double eff;
    DeferredBattlerName dName, aName;
};

// The steps of a strike, in the order a strike passes them; damageStep holds
// the place of the next one in this list, and kDone or any other number
// outside it ends the strike.
#define DAMAGE_STEPS(X) \
    X(Strike) \
    X(Blink) \
    X(CriticalHit) \
    X(OneHitKO) \
    X(Barrier) \
    X(DefenderAbility) \
    X(MagicBarrier) \
    X(EnduredByFlag) \
    X(EnduredByAbility) \
    X(EnduredByItem) \
    X(FloatingStone) \
    X(RetreatManual) \
    X(ThornCharm) \
    X(ReflectBoost) \
    X(Reflection) \
    X(Done)

// Built from the same list as kDamageSteps, so a step's number is also its index in that table. A
// step inserted into the list shifts both together, but the steps before and after it still name
// their successor by hand.
enum DamageStepId : int32_t { DAMAGE_STEPS(STEP_ID) };

// Does all the arithmetic of a strike in a single call: damage, barrier, HP loss and survivals.
// The later steps only show the outcome or react to it, so they must not be reached without the
// values and flags set here. A status skill ends at once, without passing DamageDone, and so
// leaves firstStrike as it was.
StepResult DamageStrike(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    const int as = f.as;
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    A.spriteMode = PoseNormal;
    // The counters and flags still hold whatever the previous strike left, so they are cleared
    // before anything can return.
    g_damageFrames = 0;
    g_damageSubStep = 0;
    g_ringStep = 0;
    g_enduredByFlag = g_enduredByAbility = g_enduredByChoker = g_enduredByRing = 0;
    if (R.category == kCategoryStatus) {
        D.spriteMode = PoseNormal;
        step = kDone;
        return kEnd;
    }
    int d = CalcDamage(nullptr, nullptr, nullptr, as, action.randomFactor, action.criticalHit, nullptr, 0);
    // The attacker loses the HP first, and the amount DamageBattlerHP answers replaces the
    // calculated damage.
    if (R.effectId == kEffectSelfFaintHP) d = DamageBattlerHP(A, 999);
    A.charged = 0;
    A.strikeBoostFlag = 0;
    D.strikeGuardFlag = 0;
    // Must be 0 before the barrier test: when the barrier takes the strike nothing else writes it,
    // and the later steps read 0 as "no HP was lost".
    D.valueThisTurn = 0;
    // The barrier takes the whole strike, even one stronger than itself. With strength 50 and
    // damage 80, left is -30, d becomes 50 and the strength 0, and the other 30 never reach the
    // HP. With damage 30 the strength drops to 20. The listed effects and the piercing ability go
    // straight to the HP branch.
    if (D.magicBarrier && R.effectId != kEffectShadowHide && R.effectId != kEffectAfterStatus &&
        R.effectId != kEffectPiercesBarrier && A.ability != kAbilityBarrierPiercer) {
        const int left = int(D.barrierStrength) - d;
        if (left < 0) {
            d = D.barrierStrength;
            D.barrierStrength = 0;
        } else {
            D.barrierStrength = uint16_t(left);
        }
    } else {
        d = DamageBattlerHP(D, d);
        if (BattlerSlot(D).hp == 0) D.revengeTurns = 2;
        D.valueThisTurn = uint16_t(d);
    }
    // Also counts what the barrier absorbed, whereas D.valueThisTurn counts HP only.
    A.damageThisTurn = uint16_t(d);
    // Survivals at 1 HP.
    PuppetSlot& dSlot = BattlerSlot(D);
    const int dMax = GetBattlerMaxHP(D);
    // Comes before the other survivals, which all need HP at 0, so none of them fires or uses up
    // an item in a special wild battle. CheckFaint then treats 1 HP as the end of that battle.
    if (GetBattleState().battleType == BattleSpecialWild && dSlot.hp <= 0) HealPuppetSlot(1, dSlot);
    // The order of these tests is their priority: endure flag, ability, Black Choker, Black Ring.
    // Each one gives back 1 HP and takes 1 off valueThisTurn, so that the value stays the net
    // loss.
    if (dSlot.hp <= 0 && D.endureUp) {
        HealBattlerHP(D, 1);
        g_enduredByFlag = 1;
        --D.valueThisTurn;
    }
    // Unlike the endure flag, this asks for a loss of at least the maximum HP: with a maximum of
    // 120, a value of 120 passes and 90 does not.
    if (dSlot.hp <= 0 && (D.ability == kAbilityNoCriticals || D.ability == kAbilityNoOneHitKnockOut) &&
        !IgnoresOpponentAbility(as) && D.valueThisTurn >= dMax) {
        HealBattlerHP(D, 1);
        g_enduredByAbility = 1;
        --D.valueThisTurn;
    }
    if (dSlot.hp <= 0 && !HeldItemsStopped() && CanUseHeldItem(D) && GetBattlerHeldItem(D) == kBlackChoker &&
        D.valueThisTurn >= dMax) {
        HealBattlerHP(D, 1);
        g_enduredByChoker = 1;
        --D.valueThisTurn;
        // The item is gone from here on, so DamageEnduredByItem has to go by the flag and cannot
        // look at the held item.
        ConsumeHeldItem(D);
    }
    if (CanUseHeldItem(D) && GetBattlerHeldItem(D) == kBlackRing) {
        // Drawing only when the HP is at 0 would change how many random numbers a strike takes.
        const int r = BattleRandom(99);  // drawn on every strike the item is held through
        if (r < 10 && D.valueThisTurn >= dMax && dSlot.hp <= 0) {
            HealBattlerHP(D, 1);
            g_enduredByRing = 1;
            --D.valueThisTurn;
        }
    }
    D.spriteMode = PoseHitStill;
    // An effectiveness of 2.0 picks the strong sound, 0.5 the weak one, and exactly 1.0 the plain
    // one.
    Scene().RequestSoundEffect(eff > 1.0 ? SoundDamageStrong : eff < 1.0 ? SoundDamageWeak : SoundDamage);
    step = kAtBlink;
    return kWait;
}

// Re-entered each frame until the blink has run its 30 frames, then puts both battlers back in the
// normal pose and empties the message window for the messages that follow.
StepResult DamageBlink(DamageFrame& f) {
    Battler& A = *f.A;
    Battler& D = *f.D;
    int32_t& step = GetSkillSharedState().damageStep;
    if (StepBlink(D, g_damageFrames)) return kWait;
    A.spriteMode = D.spriteMode = PoseNormal;
    Scene().ClearMessageWindow();
    step = kAtCriticalHit;
    return kNext;
}

// The flag is tested before the message is stepped, so a strike that is not critical passes
// through without waiting a frame. The other message steps are built the same way.
StepResult DamageCriticalHit(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    int32_t& step = GetSkillSharedState().damageStep;
    if (action.criticalHit == 1 && StepBattleMessage("Critical hit!", g_damageFrames)) return kWait;
    step = kAtOneHitKO;
    return kNext;
}

// Looks at the HP after the survivals, so a defender brought back to 1 HP gets no knock-out
// message.
StepResult DamageOneHitKO(DamageFrame& f) {
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    int32_t& step = GetSkillSharedState().damageStep;
    if (R.effectId == kEffectOneHitKnockOut && BattlerSlot(D).hp == 0 &&
        StepBattleMessage("It's a one-hit KO!", g_damageFrames))
        return kWait;
    step = kAtBarrier;
    return kNext;
}

// Speaks only on the first strike and only when the effectiveness differs from 1.0; a neutral hit
// passes silently.
StepResult DamageBarrier(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    if (shared.firstStrike && eff != 1.0 &&
        StepBattleMessage(eff > 1.0 ? "The skill passed through the barrier!"
                                    : "Skill couldn't penetrate the barrier!",
                          g_damageFrames))
        return kWait;
    // Cleared on the one pass that leaves this step. DamageDefenderAbility is entered again on
    // every frame it waits, so a reset there would start the routine over each time.
    GetBattleState().routineStep = GetBattleState().routineFrames = 0;
    step = kAtDefenderAbility;
    return kNext;
}

// A strike that cost no HP, such as one the barrier took, does not set off the ability. Only the
// answer 1 waits; any other value moves on.
StepResult DamageDefenderAbility(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    const int ds = f.ds;
    Battler& D = *f.D;
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    if (D.valueThisTurn > 0 && RunDefenderHitAbility(ds, action.criticalHit, eff) == 1) return kWait;
    step = kAtMagicBarrier;
    return kNext;
}

// Recognises an absorbed strike by the standing barrier together with a valueThisTurn still at 0.
StepResult DamageMagicBarrier(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    Battler& D = *f.D;
    int32_t& step = GetSkillSharedState().damageStep;
    if (shared.firstStrike && D.magicBarrier && D.valueThisTurn == 0 &&
        StepBattleMessage("Damage was blocked by the Magic Barrier!", g_damageFrames))
        return kWait;
    step = kAtEnduredByFlag;
    return kNext;
}

StepResult DamageEnduredByFlag(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    // The doubled backslash puts a backslash and the letter n into the text, not a line feed. The
    // text is rebuilt on each call because the buffer does not outlive it.
    std::snprintf(text, sizeof text, "%s \"courageously\" endured the\\nattack!", dName.Text());
    if (shared.firstStrike && g_enduredByFlag && StepBattleMessage(text, g_damageFrames)) return kWait;
    step = kAtEnduredByAbility;
    return kNext;
}

// The ability that kept the defender at 1 HP: its banner, then the message.
enum EnduredByAbilitySubStep : int32_t { kEnduredBannerStart, kEnduredBanner, kEnduredMessage };

// The banner runs on any strike the ability endured, but the message only on the first. The
// sub-step must be back at 0 on leaving, since the next step reads the same variable as its own
// first sub-step.
StepResult DamageEnduredByAbility(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    const int ds = f.ds;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_enduredByAbility) {
        if (g_damageSubStep == kEnduredBannerStart) {
            // Done in a sub-step of its own so that the banner's counter is zeroed once and not on
            // every frame the banner waits.
            GetBattleState().bannerFrames[ds] = 0;
            g_damageSubStep = kEnduredBanner;
        }
        if (g_damageSubStep == kEnduredBanner) {
            if (Scene().StepAbilityBanner(0, ds)) return kWait;
            g_damageSubStep = kEnduredMessage;
        }
        std::snprintf(text, sizeof text, "%s endured the attack!", dName.Text());
        if (shared.firstStrike && StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = kEnduredBannerStart;
    }
    step = kAtEnduredByItem;
    return kNext;
}

// The held item that kept the defender at 1 HP: its ring, then the message.
enum EnduredByItemSubStep : int32_t { kHungOnRing, kHungOnMessage };

// Goes by the flags from DamageStrike. The ring finishes before the message starts, and the
// message is not limited to the first strike.
StepResult DamageEnduredByItem(DamageFrame& f) {
    const int ds = f.ds;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_enduredByChoker || g_enduredByRing) {
        if (g_damageSubStep == kHungOnRing) {
            if (StepItemRing(ds, g_ringStep)) return kWait;
            g_damageSubStep = kHungOnMessage;
        }
        std::snprintf(text, sizeof text,
                      g_enduredByChoker ? "%s hung on with its Black\\nChoker!" : "%s hung on with its Black\\nRing!",
                      dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = kHungOnRing;
    }
    step = kAtFloatingStone;
    return kNext;
}

// The Floating Stone: the check that drops it, then its message.
enum FloatingStoneSubStep : int32_t { kStoneCheck, kStoneMessage };

// Removes the stone as soon as the check passes and moves the sub-step on in the same call. The
// check could not succeed again on the next frame, so it is the sub-step that keeps the message
// running.
StepResult DamageFloatingStone(DamageFrame& f) {
    Battler& D = *f.D;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == kStoneCheck && D.valueThisTurn > 0 && GetBattlerHeldItem(D) == kFloatStone) {
        SetPuppetHeldItem(BattlerSlot(D), 0);
        g_damageSubStep = kStoneMessage;
    }
    if (g_damageSubStep == kStoneMessage) {
        std::snprintf(text, sizeof text, "%s's Floating Stone\\nshattered...", dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = kStoneCheck;
    }
    step = kAtRetreatManual;
    return kNext;
}

// The Retreat Manual: the check, its ring, the message, then the two raises.
enum RetreatManualSubStep : int32_t { kRetreatCheck, kRetreatRing, kRetreatMessage, kRetreatFoAtk, kRetreatSpAtk };

// The conditions are tested only in the first sub-step. Once the item is consumed they would fail,
// so later frames rely on the sub-step alone. Each sub-step that finishes falls into the next
// within the same call.
StepResult DamageRetreatManual(DamageFrame& f) {
    const int ds = f.ds;
    Battler& D = *f.D;
    const double eff = f.eff;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == kRetreatCheck) {
        if (!(GetBattlerHeldItem(D) == kRetreatManual && !HeldItemsStopped() && eff > 1.0 && IsBattlerActive(D) &&
              D.valueThisTurn > 0)) {
            step = kAtThornCharm;
            return kNext;
        }
        g_damageSubStep = kRetreatRing;
    }
    if (g_damageSubStep == kRetreatRing) {
        if (StepItemRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        g_damageSubStep = kRetreatMessage;
    }
    if (g_damageSubStep == kRetreatMessage) {
        std::snprintf(text, sizeof text, "%s followed the Retreat\\nManual's instructions!", dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        // Each of the two stat changes needs its step counter at 0 when it begins, hence the
        // second reset between them.
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = kRetreatFoAtk;
    }
    if (g_damageSubStep == kRetreatFoAtk) {
        if (RunStatStageChange(StatFoAtk, ds, 2, 1, 1, 1, nullptr)) return kWait;
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = kRetreatSpAtk;
    }
    if (RunStatStageChange(StatSpAtk, ds, 2, 1, 1, 1, nullptr)) return kWait;
    g_damageSubStep = kRetreatCheck;
    step = kAtThornCharm;
    return kNext;
}

// The Thorn Charm: the check, its ring and the damage, the blink, the message.
enum ThornCharmSubStep : int32_t { kThornCheck, kThornRing, kThornBlink, kThornMessage };

// The attacker is hurt once, on the call where the ring ends; the sub-step moves on right after
// it, so the blink and message frames cannot repeat the damage.
StepResult DamageThornCharm(DamageFrame& f) {
    const int ds = f.ds;
    Battler& A = *f.A;
    Battler& D = *f.D;
    char text[128];
    DeferredBattlerName& aName = f.aName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == kThornCheck) {
        if (!(D.valueThisTurn > 0 && GetBattlerHeldItem(D) == kThornCharm && !HeldItemsStopped() &&
              IsBattlerActive(A) && TakesIndirectDamage(A))) {
            step = kAtReflectBoost;
            return kNext;
        }
        g_damageSubStep = kThornRing;
    }
    if (g_damageSubStep == kThornRing) {
        if (StepItemRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        // Integer division rounds down: a maximum of 100 HP gives 12, and a maximum below 8 gives
        // 0.
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 8);
        Scene().RequestSoundEffect(SoundDamage);
        g_damageSubStep = kThornBlink;
    }
    if (g_damageSubStep == kThornBlink) {
        if (StepBlink(A, g_damageFrames)) return kWait;
        g_damageSubStep = kThornMessage;
    }
    std::snprintf(text, sizeof text, "%s took damage from the Thorn\\nCharm!", aName.Text());
    if (StepBattleMessage(text, g_damageFrames)) return kWait;
    g_damageSubStep = kThornCheck;
    step = kAtReflectBoost;
    return kNext;
}

// The defence items a hit uses up: the check, the ring, the raise.
enum ReflectBoostSubStep : int32_t { kBoostCheck, kBoostRing, kBoostStat };

// Pairs the skill's category with the matching item: a focus hit with kFocusHitFoDefItem raises
// StatFoDef, a spread hit with kSpreadHitSpDefItem raises StatSpDef. Any other pairing goes
// straight on to DamageReflection.
StepResult DamageReflectBoost(DamageFrame& f) {
    const int ds = f.ds;
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == kBoostCheck) {
        const uint16_t item = GetBattlerHeldItem(D);
        const bool focus = R.category == kCategoryFocus, spread = R.category == kCategorySpread;
        if (!(D.valueThisTurn > 0 && CanUseHeldItem(D) && !HeldItemsStopped() && IsBattlerActive(A) &&
              ((focus && item == kFocusHitFoDefItem) || (spread && item == kSpreadHitSpDefItem)))) {
            step = kAtReflection;
            return kNext;
        }
        // Kept because the item is consumed after the ring, while the stat is still being chosen
        // on each later frame.
        g_reflectItem = item;
        g_damageSubStep = kBoostRing;
    }
    if (g_damageSubStep == kBoostRing) {
        if (StepItemRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = kBoostStat;
    }
    if (RunStatStageChange(g_reflectItem == kFocusHitFoDefItem ? StatFoDef : StatSpDef, ds, 1, 1, 1, 1, nullptr))
        return kWait;
    g_damageSubStep = kBoostCheck;
    step = kAtReflection;
    return kNext;
}

// The reflecting held items: the check and the damage, the blink, the message.
enum ReflectionSubStep : int32_t { kReflectionCheck, kReflectionBlink, kReflectionMessage };

// The holder keeps the item, so it can answer every strike that costs HP. Damage and blink come
// with each such strike, the message only with the first. An item consumed by an earlier step no
// longer matches here.
StepResult DamageReflection(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    char text[128];
    DeferredBattlerName& aName = f.aName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == kReflectionCheck) {
        const uint16_t item = GetBattlerHeldItem(D);
        // The power limit is inclusive: 70 still recoils, 71 does not. The two mark items look
        // only at the skill's mark index and ignore its power.
        if (!(D.valueThisTurn > 0 && IsBattlerActive(A) && TakesIndirectDamage(A) &&
              ((item == kWeakHitRecoilItem && R.power <= 70) || (item == kMarkRecoilItem1 && R.markIndex == 1) ||
               (item == kMarkRecoilItem2 && R.markIndex == 2)))) {
            step = kAtDone;
            return kNext;
        }
        g_reflectItem = item;
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 8);
        Scene().RequestSoundEffect(SoundDamage);
        g_damageSubStep = kReflectionBlink;
    }
    if (g_damageSubStep == kReflectionBlink) {
        if (StepBlink(A, g_damageFrames)) return kWait;
        g_damageSubStep = kReflectionMessage;
    }
    if (shared.firstStrike) {
        std::snprintf(text, sizeof text, "%s took damage from %s's\\nreflection!", aName.Text(),
                      ItemName(g_reflectItem));
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
    }
    g_damageSubStep = kReflectionCheck;
    step = kAtDone;
    return kNext;
}

// Clearing firstStrike silences the messages that test it for the following strikes of the skill.
// damageStep stays at kDone, so it must be set back to 0 before another strike can run.
StepResult DamageDone(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    int32_t& step = GetSkillSharedState().damageStep;
    step = kDone;
    shared.firstStrike = 0;
    return kEnd;
}

#define DAMAGE_STEP_FUNCTION(name) Damage##name,
// Indexed by damageStep. Each name in the list needs a function called Damage plus that name, or
// the table does not compile.
constexpr StepFunction<DamageFrame> kDamageSteps[] = {DAMAGE_STEPS(DAMAGE_STEP_FUNCTION)};
#undef DAMAGE_STEP_FUNCTION

}  // namespace

// Advances the strike by one call: it rebuilds the frame from the current battle state, then runs
// from the step stored in damageStep until one waits or ends. Anything that has to last from one
// call to the next therefore belongs in the shared state or the file's globals, not in
// DamageFrame. Any side other than 1 counts as 0.
int ApplySkillDamage(int side) {
    DamageFrame f;
    f.as = side == 1 ? 1 : 0;
    f.ds = 1 - f.as;
    f.A = &GetBattler(f.as);
    f.D = &GetBattler(f.ds);
    std::memcpy(&f.R, &GetEffectiveSkillRecord(f.as, 0), sizeof f.R);
    f.eff = GetSkillActionState().effectiveness;
    f.dName.Take(f.ds, f.D->shownName);
    f.aName.Take(f.as, f.A->shownName);
    return RunSteps(
        kDamageSteps, GetSkillSharedState().damageStep, f, [](DamageFrame&) {}, [](DamageFrame&) { return kEnd; });
}

// Answers 1 while the faint animation runs, 0 when there is nothing left to wait for, and
// kFaintEndsSpecialWild when a special wild battle is over. It is meant to be called again as long
// as it answers 1.
int CheckFaint(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& b = GetBattler(s);
    if (shared.faintStep == 0) shared.faintStep = 1;  // the faint animation's counter starts afresh
    if (GetBattleState().battleType == BattleSpecialWild) {
        Scene().ClearMessageWindow();
        // The limit is 1 and not 0 because DamageStrike lifts a beaten defender back to 1 HP in
        // this battle type; no faint animation is played.
        if (BattlerSlot(b).hp <= 1) {
            GetCommandPacket(s).leaveFlag = 1;
            return kFaintEndsSpecialWild;
        }
        return 0;
    }
    // The fainted flag keeps the animation from running again for a battler already marked. The
    // message window is cleared only after the animation has finished, as the return comes first.
    if (BattlerSlot(b).hp <= 0 && !b.fainted) {
        if (Scene().RunFaintAnimation(s)) return 1;
    }
    Scene().ClearMessageWindow();
    return 0;
}
