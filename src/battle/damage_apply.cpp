// A strike's damage and its consequences, the faint check, and the held items
// that act on their own.
#include "battle/damage_apply.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/damage.h"
#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/skill_usability.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/sound_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

constexpr int kDone = 100;

const BattleSceneServices& Scene() { return GetBattleSceneServices(); }

void Name(char out[32], int side) { FormatBattlerName(out, side, GetBattler(side).shownName); }

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }
const char* TypeName(int type) { return kTypeNames[type >= 0 && type < kTypeCount ? type : 0]; }

// The blink of a hit doll: 30 frames; answers 1 while it runs.
int StepBlink(Battler& b, int32_t& frames) {
    ++frames;
    if (frames < 30) {
        b.spriteByte = frames % 6 < 2 ? 1 : 0;
        return 1;
    }
    b.spriteByte = 0;
    frames = 0;
    return 0;
}

// The ring on a side's doll: started on sub-step 0, stepped until done.
int StepRing(int side, int32_t& sub) {
    if (sub == 0) {
        Scene().StartItemActivationEffect(side);
        sub = 1;
    }
    if (Scene().StepItemActivationEffect()) return 1;
    sub = 0;
    return 0;
}

bool Either252() { return GetBattler(0).ability == kAbilityNoItems || GetBattler(1).ability == kAbilityNoItems; }

// --- ApplySkillDamage state ---
int32_t g_damageSubStep = 0;
int32_t g_damageFrames = 0;
int32_t g_ringStep = 0;
uint8_t g_enduredByFlag = 0, g_enduredByAbility = 0, g_enduredByItem198 = 0, g_enduredByItem276 = 0;
uint16_t g_reflectItem = 0;

}  // namespace

void ConsumeHeldItem(Battler& b) {
    const uint16_t item = GetBattlerHeldItem(b);
    if (item == 0) return;
    SetBattlerConsumedItem(b, item);
    SetPuppetHeldItem(BattlerSlot(b), 0);
}

namespace {

// One strike's values, taken when the call begins.
struct DamageFrame {
    int as, ds;  // attacking and defending side
    Battler* A;
    Battler* D;
    SkillRecord R;
    double eff;
    DeferredBattlerName dName, aName;
};

// What a step tells the loop: show this frame and come back (kWait), the
// strike is over (kEnd), or run the step now in damageStep (kNext).
enum DamageStep { kWait, kEnd, kNext };

// 0
DamageStep DamageStrike(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    const int as = f.as;
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    A.spriteMode = 0;
    g_damageFrames = 0;
    g_damageSubStep = 0;
    g_ringStep = 0;
    g_enduredByFlag = g_enduredByAbility = g_enduredByItem198 = g_enduredByItem276 = 0;
    if (R.category == kCategoryStatus) {
        D.spriteMode = 0;
        step = kDone;
        return kEnd;
    }
    int d = CalcDamage(nullptr, nullptr, nullptr, as, action.randomFactor, action.criticalHit, nullptr, 0);
    if (R.effectId == kEffectSelfFaintHP) d = DamageBattlerHP(A, 999);
    A.charged = 0;
    A.strikeBoostFlag = 0;
    D.strikeGuardFlag = 0;
    D.valueThisTurn = 0;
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
    A.damageThisTurn = uint16_t(d);
    // Survivals at 1 HP.
    PuppetSlot& dSlot = BattlerSlot(D);
    const int dMax = GetBattlerMaxHP(D);
    if (GetBattleState().battleType == BattleSpecialWild && dSlot.hp <= 0) HealPuppetSlot(1, dSlot);
    if (dSlot.hp <= 0 && D.endureUp) {
        HealBattlerHP(D, 1);
        g_enduredByFlag = 1;
        --D.valueThisTurn;
    }
    if (dSlot.hp <= 0 && (D.ability == kAbilityNoCriticals || D.ability == kAbilityNoOneHitKnockOut) &&
        !IgnoresOpponentAbility(as) && D.valueThisTurn >= dMax) {
        HealBattlerHP(D, 1);
        g_enduredByAbility = 1;
        --D.valueThisTurn;
    }
    if (dSlot.hp <= 0 && !Either252() && CanUseHeldItem(D) && GetBattlerHeldItem(D) == 198 &&
        D.valueThisTurn >= dMax) {
        HealBattlerHP(D, 1);
        g_enduredByItem198 = 1;
        --D.valueThisTurn;
        ConsumeHeldItem(D);
    }
    if (CanUseHeldItem(D) && GetBattlerHeldItem(D) == 276) {
        const int r = BattleRandom(99);  // drawn on every strike the item is held through
        if (r < 10 && D.valueThisTurn >= dMax && dSlot.hp <= 0) {
            HealBattlerHP(D, 1);
            g_enduredByItem276 = 1;
            --D.valueThisTurn;
        }
    }
    D.spriteMode = 3;
    Scene().RequestSoundEffect(eff > 1.0 ? SoundDamageStrong : eff < 1.0 ? SoundDamageWeak : SoundDamage);
    step = 1;
    return kWait;
}

// 1
DamageStep DamageBlink(DamageFrame& f) {
    Battler& A = *f.A;
    Battler& D = *f.D;
    int32_t& step = GetSkillSharedState().damageStep;
    if (StepBlink(D, g_damageFrames)) return kWait;
    A.spriteMode = D.spriteMode = 0;
    Scene().ClearMessageWindow();
    step = 2;
    return kNext;
}

// 2
DamageStep DamageCriticalHit(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    int32_t& step = GetSkillSharedState().damageStep;
    if (action.criticalHit == 1 && StepBattleMessage("Critical hit!", g_damageFrames)) return kWait;
    step = 3;
    return kNext;
}

// 3
DamageStep DamageOneHitKO(DamageFrame& f) {
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    int32_t& step = GetSkillSharedState().damageStep;
    if (R.effectId == kEffectOneHitKnockOut && BattlerSlot(D).hp == 0 &&
        StepBattleMessage("It's a one-hit KO!", g_damageFrames))
        return kWait;
    step = 4;
    return kNext;
}

// 4
DamageStep DamageBarrier(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    if (shared.firstStrike && eff != 1.0 &&
        StepBattleMessage(eff > 1.0 ? "The skill passed through the barrier!"
                                    : "Skill couldn't penetrate the barrier!",
                          g_damageFrames))
        return kWait;
    GetBattleState().routineStep = GetBattleState().routineFrames = 0;
    step = 5;
    return kNext;
}

// 5
DamageStep DamageDefenderAbility(DamageFrame& f) {
    const SkillActionState& action = GetSkillActionState();
    const int ds = f.ds;
    Battler& D = *f.D;
    const double eff = f.eff;
    int32_t& step = GetSkillSharedState().damageStep;
    if (D.valueThisTurn > 0 && RunDefenderHitAbility(ds, action.criticalHit, eff) == 1) return kWait;
    step = 6;
    return kNext;
}

// 6
DamageStep DamageMagicBarrier(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    Battler& D = *f.D;
    int32_t& step = GetSkillSharedState().damageStep;
    if (shared.firstStrike && D.magicBarrier && D.valueThisTurn == 0 &&
        StepBattleMessage("Damage was blocked by the Magic Barrier!", g_damageFrames))
        return kWait;
    step = 7;
    return kNext;
}

// 7
DamageStep DamageEnduredByFlag(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    std::snprintf(text, sizeof text, "%s \"courageously\" endured the\\nattack!", dName.Text());
    if (shared.firstStrike && g_enduredByFlag && StepBattleMessage(text, g_damageFrames)) return kWait;
    step = 8;
    return kNext;
}

// 8
DamageStep DamageEnduredByAbility(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    const int ds = f.ds;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_enduredByAbility) {
        if (g_damageSubStep == 0) {
            GetBattleState().bannerFrames[ds] = 0;
            g_damageSubStep = 1;
        }
        if (g_damageSubStep == 1) {
            if (Scene().StepAbilityBanner(0, ds)) return kWait;
            g_damageSubStep = 2;
        }
        std::snprintf(text, sizeof text, "%s endured the attack!", dName.Text());
        if (shared.firstStrike && StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = 0;
    }
    step = 9;
    return kNext;
}

// 9
DamageStep DamageEnduredByItem(DamageFrame& f) {
    const int ds = f.ds;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_enduredByItem198 || g_enduredByItem276) {
        if (g_damageSubStep == 0) {
            if (StepRing(ds, g_ringStep)) return kWait;
            g_damageSubStep = 1;
        }
        std::snprintf(text, sizeof text, g_enduredByItem198 ? "%s hung on with its Black\\nChoker!"
                                                            : "%s hung on with its Black\\nRing!",
                      dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = 0;
    }
    step = 10;
    return kNext;
}

// 10
DamageStep DamageFloatingStone(DamageFrame& f) {
    Battler& D = *f.D;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == 0 && D.valueThisTurn > 0 && GetBattlerHeldItem(D) == 219) {
        SetPuppetHeldItem(BattlerSlot(D), 0);
        g_damageSubStep = 1;
    }
    if (g_damageSubStep == 1) {
        std::snprintf(text, sizeof text, "%s's Floating Stone\\nshattered...", dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        g_damageSubStep = 0;
    }
    step = 11;
    return kNext;
}

// 11
DamageStep DamageRetreatManual(DamageFrame& f) {
    const int ds = f.ds;
    Battler& D = *f.D;
    const double eff = f.eff;
    char text[128];
    DeferredBattlerName& dName = f.dName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == 0) {
        if (!(GetBattlerHeldItem(D) == 220 && !Either252() && eff > 1.0 && IsBattlerActive(D) &&
              D.valueThisTurn > 0)) {
            step = 12;
            return kNext;
        }
        g_damageSubStep = 1;
    }
    if (g_damageSubStep == 1) {
        if (StepRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        g_damageSubStep = 2;
    }
    if (g_damageSubStep == 2) {
        std::snprintf(text, sizeof text, "%s followed the Retreat\\nManual's instructions!", dName.Text());
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = 3;
    }
    if (g_damageSubStep == 3) {
        if (RunStatStageChange(StatFoAtk, ds, 2, 1, 1, 1, nullptr)) return kWait;
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = 4;
    }
    if (RunStatStageChange(StatSpAtk, ds, 2, 1, 1, 1, nullptr)) return kWait;
    g_damageSubStep = 0;
    step = 12;
    return kNext;
}

// 12
DamageStep DamageThornCharm(DamageFrame& f) {
    const int ds = f.ds;
    Battler& A = *f.A;
    Battler& D = *f.D;
    char text[128];
    DeferredBattlerName& aName = f.aName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == 0) {
        if (!(D.valueThisTurn > 0 && GetBattlerHeldItem(D) == 184 && !Either252() && IsBattlerActive(A) &&
              A.ability != kAbilityNoIndirectDamage)) {
            step = 13;
            return kNext;
        }
        g_damageSubStep = 1;
    }
    if (g_damageSubStep == 1) {
        if (StepRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 8);
        Scene().RequestSoundEffect(SoundDamage);
        g_damageSubStep = 2;
    }
    if (g_damageSubStep == 2) {
        if (StepBlink(A, g_damageFrames)) return kWait;
        g_damageSubStep = 3;
    }
    std::snprintf(text, sizeof text, "%s took damage from the Thorn\\nCharm!", aName.Text());
    if (StepBattleMessage(text, g_damageFrames)) return kWait;
    g_damageSubStep = 0;
    step = 13;
    return kNext;
}

// 13
DamageStep DamageReflectBoost(DamageFrame& f) {
    const int ds = f.ds;
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == 0) {
        const uint16_t item = GetBattlerHeldItem(D);
        const bool focus = R.category == kCategoryFocus, spread = R.category == kCategorySpread;
        if (!(D.valueThisTurn > 0 && CanUseHeldItem(D) && !Either252() && IsBattlerActive(A) &&
              ((focus && item == kFocusHitFoDefItem) || (spread && item == kSpreadHitSpDefItem)))) {
            step = 14;
            return kNext;
        }
        g_reflectItem = item;
        g_damageSubStep = 1;
    }
    if (g_damageSubStep == 1) {
        if (StepRing(ds, g_ringStep)) return kWait;
        ConsumeHeldItem(D);
        GetBattleState().statChangeStep = 0;
        g_damageSubStep = 2;
    }
    if (RunStatStageChange(g_reflectItem == kFocusHitFoDefItem ? StatFoDef : StatSpDef, ds, 1, 1, 1, 1, nullptr))
        return kWait;
    g_damageSubStep = 0;
    step = 14;
    return kNext;
}

// 14
DamageStep DamageReflection(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    Battler& A = *f.A;
    Battler& D = *f.D;
    const SkillRecord& R = f.R;
    char text[128];
    DeferredBattlerName& aName = f.aName;
    int32_t& step = GetSkillSharedState().damageStep;
    if (g_damageSubStep == 0) {
        const uint16_t item = GetBattlerHeldItem(D);
        if (!(D.valueThisTurn > 0 && IsBattlerActive(A) && A.ability != kAbilityNoIndirectDamage &&
              ((item == kWeakHitRecoilItem && R.power <= 70) || (item == kMarkRecoilItem1 && R.markIndex == 1) ||
               (item == kMarkRecoilItem2 && R.markIndex == 2)))) {
            step = 15;
            return kNext;
        }
        g_reflectItem = item;
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 8);
        Scene().RequestSoundEffect(SoundDamage);
        g_damageSubStep = 1;
    }
    if (g_damageSubStep == 1) {
        if (StepBlink(A, g_damageFrames)) return kWait;
        g_damageSubStep = 2;
    }
    if (shared.firstStrike) {
        std::snprintf(text, sizeof text, "%s took damage from %s's\\nreflection!", aName.Text(),
                      ItemName(g_reflectItem));
        if (StepBattleMessage(text, g_damageFrames)) return kWait;
    }
    g_damageSubStep = 0;
    step = 15;
    return kNext;
}

// 15
DamageStep DamageDone(DamageFrame& f) {
    SkillSharedState& shared = GetSkillSharedState();
    int32_t& step = GetSkillSharedState().damageStep;
    step = kDone;
    shared.firstStrike = 0;
    return kEnd;
}

using DamageStepFunction = DamageStep (*)(DamageFrame& f);

// By step number (damageStep); kDone and any other number end the strike.
constexpr DamageStepFunction kDamageSteps[] = {
    DamageStrike,            // 0
    DamageBlink,             // 1
    DamageCriticalHit,       // 2
    DamageOneHitKO,          // 3
    DamageBarrier,           // 4
    DamageDefenderAbility,   // 5
    DamageMagicBarrier,      // 6
    DamageEnduredByFlag,     // 7
    DamageEnduredByAbility,  // 8
    DamageEnduredByItem,     // 9
    DamageFloatingStone,     // 10
    DamageRetreatManual,     // 11
    DamageThornCharm,        // 12
    DamageReflectBoost,      // 13
    DamageReflection,        // 14
    DamageDone,              // 15
};

}  // namespace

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
    const int32_t& step = GetSkillSharedState().damageStep;

    for (;;) {
        if (step < 0 || step >= int32_t(std::size(kDamageSteps))) return 0;
        switch (kDamageSteps[step](f)) {
        case kWait: return 1;
        case kEnd: return 0;
        case kNext: break;
        }
    }
}

int CheckFaint(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& b = GetBattler(s);
    if (shared.faintStep == 0) shared.faintStep = 1;  // the faint animation's counter starts afresh
    if (GetBattleState().battleType == BattleSpecialWild) {
        Scene().ClearMessageWindow();
        if (BattlerSlot(b).hp <= 1) {
            GetCommandPacket(s).leaveFlag = 1;
            return 10;
        }
        return 0;
    }
    if (BattlerSlot(b).hp <= 0 && !b.fainted) {
        if (Scene().RunFaintAnimation(s)) return 1;
    }
    Scene().ClearMessageWindow();
    return 0;
}

// --- Held-item reactions ---------------------------------------------------------------

namespace {

int32_t g_reactionFrames = 0;
int32_t g_reactionSub = 0;
int32_t g_reactionRing = 0;
uint16_t g_reactionItem = 0;
int g_reactionHolder = 0;

// A reaction begins with its item: the ring and message counters start over
// and the reaction moves to its first step.
void BeginReaction(uint16_t item) {
    g_reactionItem = item;
    g_reactionRing = 0;
    g_reactionFrames = 0;
    GetSkillSharedState().reactionStep = 1;
}

struct StatRaise {
    int stat;
    int amount;
};
StatRaise g_statRaiseList[10];
int g_statRaiseCount = 0;
int g_statRaiseNext = 0;

int HolderOfOrder(int order) {
    const BattleState& state = GetBattleState();
    const BattleSide* side = order == 0 ? state.switchFirst : state.switchSecond;
    if (!side) return order == 0 ? 1 : 0;
    return side->sideIndex == 1 ? 1 : 0;
}

}  // namespace

int BoostItemReaction(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& H = GetBattler(s);
    char text[128];
    if (shared.reactionStep == 0) {
        const SkillRecord& R = GetEffectiveSkillRecord(s, 0);
        const uint16_t item = GetBattlerHeldItem(H);
        const bool match =
            (item >= kFirstBoostItem && item <= kLastBoostItem && R.type == item - kBoostItemTypeOffset) ||
            (item == kWarpedBoostItem && R.type == TypeWarped);
        if (R.category == kCategoryStatus || !match || !CanUseHeldItem(H) || Either252()) {
            shared.reactionStep = kDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (shared.reactionStep == 1) {
        if (StepRing(s, g_reactionRing)) return 1;
        Scene().ClearMessageWindow();
        ConsumeHeldItem(H);
        H.strikeBoostFlag = 1;
        shared.reactionStep = 2;
    }
    if (shared.reactionStep == 2) {
        const char* type =
            g_reactionItem == kWarpedBoostItem ? "Warped" : TypeName(g_reactionItem - kBoostItemTypeOffset);
        std::snprintf(text, sizeof text, "%s boosted the power of its\\n%s-type skill!", ItemName(g_reactionItem), type);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        shared.reactionStep = kDone;
    }
    return 0;
}

int WeakenItemReaction(int side, const SkillRecord& skill) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0;
    Battler& H = GetBattler(s);
    char text[128], name[32];
    Name(name, s);
    if (shared.reactionStep == 0) {
        const uint16_t item = GetBattlerHeldItem(H);
        const bool match =
            (item >= kFirstResistItem && item <= kLastResistItem && skill.type == item - kResistItemTypeOffset) ||
            (item == kWarpedResistItem && skill.type == TypeWarped);
        if (H.magicBarrier || !IsBattlerActive(H) || !match || !CanUseHeldItem(H) || Either252()) {
            shared.reactionStep = kDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (shared.reactionStep == 1) {
        if (StepRing(s, g_reactionRing)) return 1;
        H.strikeGuardFlag = 1;
        ConsumeHeldItem(H);
        shared.reactionStep = 2;
    }
    if (shared.reactionStep == 2) {
        std::snprintf(text, sizeof text, "%s used %s\\nto weaken the %s-type skill!", name, ItemName(g_reactionItem),
                      TypeName(skill.type));
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        shared.reactionStep = kDone;
    }
    return 0;
}

namespace {

bool HasOtherPuppet(const BattleSide& side) {
    for (int i = 0; i < 6; ++i)
        if (CanSwitchToSlot(i, side)) return true;
    return false;
}

}  // namespace

int AfterHitItemReaction(int side) {
    SkillSharedState& shared = GetSkillSharedState();
    const int s = side == 1 ? 1 : 0, o = 1 - s;
    Battler& H = GetBattler(s);
    Battler& A = GetBattler(o);
    char text[128], hName[32], aName[32];
    Name(hName, s);
    Name(aName, o);
    if (shared.reactionStep == 0) {
        const uint16_t item = GetBattlerHeldItem(H);
        const bool notWild = GetBattleState().battleType != BattleWild;
        bool go = false;
        if (!CanUseHeldItem(H) || Either252()) go = false;
        else if (item == kEjectFoeItem)
            go = IsBattlerActive(A) && notWild && A.command == 0 && HasOtherPuppet(GetBattleSide(o));
        else if (item == kEjectSelfItem)
            go = IsBattlerActive(H) && notWild && H.command == 0 && HasOtherPuppet(GetBattleSide(s));
        if (!go) {
            shared.reactionStep = kDone;
            return 0;
        }
        BeginReaction(item);
    }
    if (shared.reactionStep == 1) {
        if (StepRing(s, g_reactionRing)) return 1;
        ConsumeHeldItem(H);
        shared.reactionStep = 2;
    }
    if (shared.reactionStep == 2) {
        if (g_reactionItem == kEjectFoeItem)
            std::snprintf(text, sizeof text, "%s executed its %s\\non the attacker!", hName, aName);
        else std::snprintf(text, sizeof text, "%s obeyed %s!", hName, ItemName(g_reactionItem));
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        if (g_reactionItem == kEjectFoeItem) {
            GetCommandPacket(o).switchKind = 1;
            GetCommandPacket(o).switchSlot = 255;
            A.command = 3;
        } else {
            H.command = 2;
            GetCommandPacket(s).switchSlot = 255;
        }
        // The switch happens at once; the turn then goes on.
        static constexpr uint8_t kAfter[8] = {10, 4, 11, 4, 12, 13, 14, 5};
        std::memcpy(GetBattlePhaseQueue() + 1, kAfter, sizeof kAfter);
        shared.reactionStep = kDone;
    }
    return 0;
}

int HeldItemReaction(int order) {
    SkillSharedState& shared = GetSkillSharedState();
    BattleState& state = GetBattleState();
    char text[128], name[32];
    if (shared.reactionStep == 0) {
        const int s = HolderOfOrder(order);
        g_reactionHolder = s;
        Battler& H = GetBattler(s);
        Battler& O = GetBattler(1 - s);
        g_statRaiseCount = g_statRaiseNext = 0;
        g_reactionSub = 0;
        const uint16_t item = GetBattlerHeldItem(H);
        PuppetSlot& slot = BattlerSlot(H);
        PuppetSlotHasAilment(0, slot);  // a lone second ailment moves first
        // Most puppets hold nothing that looks at HP: the maximum is worked
        // out only for the items that do.
        auto pinch = [&] {
            const int maxHP = GetBattlerMaxHP(H);
            return slot.hp <= (H.ability == kAbilityEarlyPinchItems ? maxHP / 2 : maxHP / 4);
        };
        auto has = [&](int a) { return PuppetSlotHasAilment(a, slot) != 0; };
        bool go = false;
        if (IsBattlerActive(H) && CanUseHeldItem(H) && !Either252()) {
            if (item >= kFirstPinchStatItem && item <= kPinchCriticalItem) {
                go = pinch();
                g_statRaiseList[g_statRaiseCount++] = {
                    item == kPinchCriticalItem ? int(StatCritRate) : item - kPinchStatItemOffset, 1};
            } else if (item == kPinchAccuracyItem || item == kPinchEvasionItem) {
                go = pinch();
                g_statRaiseList[g_statRaiseCount++] = {
                    item == kPinchAccuracyItem ? int(StatAccuracy) : int(StatEvasion), 1};
            } else if (item == kPinchRandomStatItem) {
                go = pinch();
                if (go) {
                    int stat = StatSpeed;
                    for (int tries = 0; tries < 1025; ++tries) {
                        const int v = BattleRandom(8) + 1;
                        if ((v <= StatSpeed || v == StatAccuracy || v == StatEvasion) && ChangeStatStage(H, 2, v, 1, O.ability) != 0) {
                            stat = v;
                            break;
                        }
                    }
                    g_statRaiseList[g_statRaiseCount++] = {stat, 2};
                }
            } else if (item == kHalfHPHealItem || item == kHalfHPTwentyItem) {
                go = slot.hp <= GetBattlerMaxHP(H) / 2 &&
                     (BattlerHealthState(H) == 0 ||
                      (GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer));
            } else if (item == kCureAllItem) {
                go = !has(AilmentNone) || H.confusionTurns > 0;
            } else if (item == kCureParalysisItem) {
                go = has(AilmentParalyzed) || has(AilmentShocked);
            } else if (item == kCureStopItem) {
                go = has(AilmentStopped);
            } else if (item == kCurePoisonItem) {
                go = has(AilmentPoisoned) || has(AilmentBadlyPoisoned);
            } else if (item == kCureBurnItem) {
                go = has(AilmentBurned) || has(AilmentHeavilyBurned);
            } else if (item == kCureBlindnessItem) {
                go = has(AilmentBlinded);
            } else if (item == kCureFearItem) {
                go = has(AilmentScared);
            } else if (item == kCureWeaknessItem) {
                go = has(AilmentWeakened) || has(AilmentBadlyWeakened);
            } else if (item == kCureConfusionItem) {
                go = H.confusionTurns > 0;
            } else if (item == kUnsealItem) {
                go = H.lockTurns > 0 || H.tauntTurns > 0 || H.curseTurns > 0 || H.claimFlag;
            } else if (item == kStageResetItem) {
                for (int stat = 0; stat <= StatCritRate; ++stat) go = go || GetStatStage(stat, H) < 0;
            } else if (item == kFullChargeItem) {
                for (int i = 0; i < 5; ++i) go = go || GetMultiTurnCounter(H, i) == 2;
            } else if (item == kMirrorRiseItem) {
                if (IsBattlerActive(O)) {
                    for (int stat = 0; stat <= StatCritRate; ++stat) {
                        const int diff = GetStatStage(stat, O) - shared.statSnapshot[1 - s][stat];
                        if (diff > 0 && g_statRaiseCount < 10) g_statRaiseList[g_statRaiseCount++] = {stat, diff};
                    }
                    go = g_statRaiseCount > 0;
                }
            }
        }
        if (!go) {
            shared.reactionStep = kDone;
            return 0;
        }
        BeginReaction(item);
    }
    const int s = g_reactionHolder;
    Battler& H = GetBattler(s);
    Name(name, s);
    const uint16_t item = g_reactionItem;
    const char* itemName = ItemName(item);
    PuppetSlot& slot = BattlerSlot(H);
    const int maxHP = GetBattlerMaxHP(H);
    const bool drained = GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer;
    switch (shared.reactionStep) {
    case 1:
        if (StepRing(s, g_reactionRing)) return 1;
        ConsumeHeldItem(H);
        shared.reactionStep = 2;
        g_reactionSub = 0;
        if (item == kHalfHPHealItem || item == kHalfHPTwentyItem) {
            if (!drained) {
                HealBattlerHP(H, item == kHalfHPHealItem ? maxHP / 4 : 20);
                StartRecoveryEffect(s, 0);
                shared.reactionStep = 3;
            } else if (H.ability != kAbilityNoIndirectDamage) {
                const int loss = item == kHalfHPHealItem ? maxHP / 4 : (maxHP / 4 < 20 ? maxHP / 4 : 20);
                DamageBattlerHP(H, loss);
            }
        } else if (item >= kFirstCureItem && item <= kLastCureItem) {
            const bool all = (item == kCureAllItem) ||
                             (item == kCureParalysisItem && PuppetSlotHasAilment(AilmentShocked, slot)) ||
                             item == kCureStopItem ||
                             (item == kCurePoisonItem && PuppetSlotHasAilment(AilmentBadlyPoisoned, slot)) ||
                             (item == kCureBurnItem && PuppetSlotHasAilment(AilmentHeavilyBurned, slot)) ||
                             (item == kCureWeaknessItem && PuppetSlotHasAilment(AilmentBadlyWeakened, slot));
            static constexpr uint8_t kCured[9] = {AilmentNone,    AilmentParalyzed, AilmentStopped, AilmentPoisoned, AilmentBurned,
                                                  AilmentBlinded, AilmentScared,    AilmentWeakened, AilmentNone};
            if (all) {
                slot.ailment1 = slot.ailment2 = 0;
                slot.slotExtra = 0;
            } else if (const uint8_t a = kCured[item - kFirstCureItem]) {
                if (slot.ailment1 == a) slot.ailment1 = 0;
                else if (slot.ailment2 == a) slot.ailment2 = 0;
            }
            H.confusionTurns = 0;
            StartRecoveryEffect(s, 1);
            shared.reactionStep = 3;
        } else if (item == kUnsealItem) {
            H.lockTurns = H.tauntTurns = H.curseTurns = 0;
            H.lockSlot = H.cursedSlotA = H.cursedSlotB = -1;
            H.claimFlag = 0;
        } else if (item == kStageResetItem) {
            for (int stat = 0; stat <= StatCritRate; ++stat)
                if (GetStatStage(stat, H) < 0) SetStatStage(H, 0, stat);
        } else if (item == kFullChargeItem) {
            for (int i = 0; i < 5; ++i)
                if (GetMultiTurnCounter(H, i) == 2) SetMultiTurnCounter(H, i, 3);
        }
        return 1;
    case 3:
        if (Scene().StepRecoveryEffect()) return 1;
        shared.reactionStep = 2;
        [[fallthrough]];
    case 2: {
        if (item == kHalfHPHealItem || item == kHalfHPTwentyItem) {
            if (!drained) std::snprintf(text, sizeof text, "%s recovered HP with\\n%s!", name, itemName);
            else if (H.ability != kAbilityNoIndirectDamage)
                std::snprintf(text, sizeof text, "%s's health was drained by\\n%s...", name, itemName);
            else std::snprintf(text, sizeof text, "%s used %s,\\nbut it had no effect...", name, itemName);
        } else if (item >= kFirstCureItem && item <= kLastCureItem) {
            std::snprintf(text, sizeof text, "%s's %s healed its status!", name, itemName);
        } else if (item == kUnsealItem) {
            std::snprintf(text, sizeof text, "%s has unsealed its skills\\nusing its %s!", name, itemName);
        } else if (item == kStageResetItem) {
            std::snprintf(text, sizeof text, "%s returned its status to\\nnormal using its %s!", name, itemName);
        } else if (item == kFullChargeItem) {
            std::snprintf(text, sizeof text, "%s became fully charged due to\\nits %s!", name, itemName);
        } else if (item == kMirrorRiseItem) {
            std::snprintf(text, sizeof text, "%s's %s reacted!", name, itemName);
        } else {
            std::snprintf(text, sizeof text, "%s used %s!", name, itemName);
        }
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        state.statChangeStep = 0;
        shared.reactionStep = 4;
        return 1;
    }
    case 4:
        while (g_statRaiseNext < g_statRaiseCount) {
            const StatRaise& r = g_statRaiseList[g_statRaiseNext];
            if (RunStatStageChange(r.stat, s, r.amount, 1, 1, 1, nullptr)) return 1;
            state.statChangeStep = 0;
            ++g_statRaiseNext;
        }
        shared.reactionStep = kDone;
        return 0;
    default:
        return 0;
    }
}

int EndOfTurnItemReaction(int order) {
    SkillSharedState& shared = GetSkillSharedState();
    char text[128], name[32];
    if (shared.reactionStep == 0) {
        const int s = HolderOfOrder(order);
        g_reactionHolder = s;
        Battler& H = GetBattler(s);
        uint16_t item = GetBattlerHeldItem(H);
        const bool drained = GetFieldState().terrain == TerrainSuzaku && H.ability != kAbilitySuzakuHealer;
        bool go = false;
        g_reactionSub = 0;
        if (IsBattlerActive(H) && CanUseHeldItem(H)) {
            if (item == kPoisonTypeHealItem && (H.type1 == TypePoison || H.type2 == TypePoison))
                item = kTurnEndHealItem;
            if (item == kTurnEndHealItem) {
                go = BattlerHealthState(H) == 0 || drained;
                g_reactionSub = drained ? 2 : 1;  // 1 heals, 2 drains
            } else if (item == kPoisonTypeHealItem) {
                go = H.ability != kAbilityNoIndirectDamage;
                g_reactionSub = 3;
            } else if (item == kSelfPoisonItem || item == kSelfBurnItem) {
                go = CanInflictAilment(s, item == kSelfPoisonItem ? AilmentBadlyPoisoned : AilmentHeavilyBurned, 0,
                                       0) == 0;
                g_reactionSub = 4;
            }
        }
        if (!go) {
            shared.reactionStep = kDone;
            return 0;
        }
        BeginReaction(GetBattlerHeldItem(H));
    }
    const int s = g_reactionHolder;
    Battler& H = GetBattler(s);
    Name(name, s);
    const char* itemName = ItemName(g_reactionItem);
    const int maxHP = GetBattlerMaxHP(H);
    switch (g_reactionSub * 10 + shared.reactionStep) {
    case 11:
        HealBattlerHP(H, maxHP / 16);
        StartRecoveryEffect(s, 0);
        shared.reactionStep = 2;
        return 1;
    case 12:
        if (Scene().StepRecoveryEffect()) return 1;
        shared.reactionStep = 3;
        [[fallthrough]];
    case 13:
        std::snprintf(text, sizeof text, "%s recovered HP with\\n%s!", name, itemName);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        break;
    case 21:
        if (H.ability == kAbilityNoIndirectDamage) break;
        DamageBattlerHP(H, maxHP / 16);
        shared.reactionStep = 2;
        [[fallthrough]];
    case 22:
        std::snprintf(text, sizeof text, "%s's health is taken by\\n%s...", name, itemName);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        break;
    case 31:
        DamageBattlerHP(H, maxHP / 16);
        shared.reactionStep = 2;
        [[fallthrough]];
    case 32:
        if (Scene().PlayAilmentAnimation(AilmentPoisoned, s)) return 1;
        shared.reactionStep = 3;
        [[fallthrough]];
    case 33:
        std::snprintf(text, sizeof text, "%s took damage from\\n%s!", name, itemName);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        break;
    case 41:
        if (StepRing(s, g_reactionRing)) return 1;
        shared.reactionStep = 2;
        [[fallthrough]];
    case 42:
        std::snprintf(text, sizeof text, "%s's %s took\\nits effect!", name, itemName);
        if (StepBattleMessage(text, g_reactionFrames)) return 1;
        shared.reactionStep = 3;
        return 1;
    case 43:
        if (InflictAilmentWithMessage(g_reactionItem == kSelfPoisonItem ? AilmentBadlyPoisoned : AilmentHeavilyBurned,
                                      s, 0))
            return 1;
        break;
    default:
        break;
    }
    shared.reactionStep = kDone;
    return 0;
}
