// One side's skill, frame by frame. The steps run in a fixed order (ACTION_STEPS);
// a step with nothing to do passes on to the next within the same frame, and
// a step that shows something answers 1 until it is done.
#include "battle/skill_exec.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/damage.h"
#include "battle/damage_apply.h"
#include "battle/held_item_reactions.h"
#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/skill_usability.h"
#include "battle/step_runner.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/skill_ids.h"
#include "data/sound_ids.h"
#include "data/type_ids.h"

namespace {

// One action state serves both sides, so only one action can be under way at a time. It outlives
// each call because an action spreads over many frames.
SkillActionState g_action;
// Holds the counters of the damage, faint and item routines. A step must clear the counter of the
// routine it is about to start, since the last user may have left it anywhere.
SkillSharedState g_shared;

// StepRuleCheck reads 0 as a failed check, so with these default hooks a skill that gets there
// goes straight on to the RuleApply step without dealing damage.
int NoRuleCheck(uint16_t, int) { return 0; }
int NoRuleApply(uint16_t, int, int) { return 0; }
void NoRuleSteps() {}
SkillRuleHooks g_hooks = {NoRuleCheck, NoRuleApply, NoRuleSteps};

// The steps of an action, in the order an action passes them; actionStep
// holds the place of the next one in this list.
#define ACTION_STEPS(X) \
    X(StartAction) \
    X(FormTriggerBefore) \
    X(FormTriggerOnSkill) \
    X(TooDrunk) \
    X(Stopped) \
    X(Recharge) \
    X(Flinched) \
    X(Numbness) \
    X(Confusion) \
    X(Taunt) \
    X(Sealed) \
    X(Hairpin) \
    X(PrepareStrike) \
    X(NoSPLeft) \
    X(NoSkillsLeft) \
    X(UsedMessage) \
    X(TypeChangeAbility) \
    X(Bounce) \
    X(BreakScreens) \
    X(BlowAwayHazards) \
    X(RuleCheck) \
    X(Immunity) \
    X(Guard) \
    X(HitCheck) \
    X(BoostItem) \
    X(WeakenItem) \
    X(Animation) \
    X(StrikeRolls) \
    X(HiddenFaint) \
    X(Damage) \
    X(Thorns) \
    X(RevealActor) \
    X(RevealTarget) \
    X(AfterHitItem) \
    X(TargetFaint) \
    X(ActorFaint) \
    X(DraggedDown) \
    X(ActorFaintAgain) \
    X(RuleApply) \
    X(RevealActorAfter) \
    X(RevealTargetAfter) \
    X(MagicBarrier) \
    X(RecoilAbility) \
    X(StrawDoll) \
    X(ActorFaintAfterRecoil) \
    X(FormTriggerAfter) \
    X(AfterHitAbility) \
    X(FastBreak) \
    X(HeldItemReactions) \
    X(EndOfAction)

// These ids double as indexes into kSteps, which is built from the same list. Pass relies on that
// as well, because it moves on by adding 1.
enum ActionStepId : int32_t { ACTION_STEPS(STEP_ID) };

const BattleSceneServices& Scene() { return GetBattleSceneServices(); }

}  // namespace

SkillActionState& GetSkillActionState() { return g_action; }
SkillSharedState& GetSkillSharedState() { return g_shared; }
SkillRuleHooks& GetSkillRuleHooks() { return g_hooks; }
void ResetSkillRuleHooks() { g_hooks = {NoRuleCheck, NoRuleApply, NoRuleSteps}; }

// This switch and the two below must list the same counters. An effect without one gives
// kNoMultiTurnCounter, for which reading answers kNotCharging and writing does nothing.
int MultiTurnCounterIndex(uint16_t effectId) {
    switch (effectId) {
    case kEffectWindCharge: return kWindCounter;
    case kEffectConcentrate: return kConcentrateCounter;
    case kEffectAbsorbLight: return kLightCounter;
    case kEffectShadowHide: return kShadowCounter;
    case kEffectMistCharge: return kMistCounter;
    default: return kNoMultiTurnCounter;
    }
}

int32_t GetMultiTurnCounter(const Battler& b, int index) {
    switch (index) {
    case kWindCounter: return b.windTurns;
    case kConcentrateCounter: return b.concentrateTurns;
    case kLightCounter: return b.lightTurns;
    case kShadowCounter: return b.shadowTurns;
    case kMistCounter: return b.mistTurns;
    default: return kNotCharging;
    }
}

// Stores the value as it is, without a range check, so the caller has to pass one of the charge
// states or a count that the other steps understand.
void SetMultiTurnCounter(Battler& b, int index, int32_t value) {
    switch (index) {
    case kWindCounter: b.windTurns = value; break;
    case kConcentrateCounter: b.concentrateTurns = value; break;
    case kLightCounter: b.lightTurns = value; break;
    case kShadowCounter: b.shadowTurns = value; break;
    case kMistCounter: b.mistTurns = value; break;
    default: break;
    }
}

void AddSkillSP(int slot, Battler& b, int8_t amount) {
    if (slot < 0 || slot > 3) return;  // -1: no slot; a damaged slot number changes nothing
    // The sum is made in an int, so it can go below 0 or above 255 before it is clamped. With 1 SP
    // left, taking 1 twice gives 0 both times.
    int sp = b.skillSP[slot] + amount;
    // The cap comes from the plain skill data of whatever skill is in the slot now.
    const int cap = GetSkillData(b.skills[slot]).sp;
    if (sp < 0) sp = 0;
    if (sp > cap) sp = cap;
    b.skillSP[slot] = uint8_t(sp);
    // The battler and its party slot each hold the SP, and writing both keeps the count right
    // after the puppet leaves the field.
    BattlerSlot(b).spLeft[slot] = uint8_t(sp);
}

void SnapshotStatStages(int side) {
    // Any side number other than 1 is taken as side 0, which keeps the index inside the two
    // snapshots.
    const int s = side == 1 ? 1 : 0;
    const Battler& b = GetBattler(s);
    // StatHP and StatNull get a plain 0 and GetStatStage isn't asked for them. The other stats
    // keep the stage they have at this moment.
    for (int stat = 0; stat < 10; ++stat)
        g_shared.statSnapshot[s][stat] = stat == StatHP || stat == StatNull ? 0 : int8_t(GetStatStage(stat, b));
}

namespace {

// Lives for one call only. Whatever must last until the next frame belongs in g_action or
// g_shared, or in the battlers themselves.
struct Frame {
    int user;    // side whose skill this is
    int act;     // acting side (the bouncing side while bounced)
    int tgt;
    Battler* A;
    Battler* T;
    // A copy, since GetEffectiveSkillRecord returns one shared record that its next call
    // overwrites.
    SkillRecord R;
    // The acting and target sides' names as they stood when this pass over
    // the steps began.
    DeferredBattlerName aName, tName;
    // When set, the action runs outside the phase queue, and FinishAction leaves the queue alone.
    uint8_t outOfTurn;
};

const char* ActorName(Frame& f) { return f.aName.Text(); }
const char* TargetName(Frame& f) { return f.tName.Text(); }

// Moves on after a refusal: the action ends through its last step.
void CannotAct(Frame& f) {
    Scene().ClearMessageWindow();
    // With commandArg at -1 the refused action names no slot, so EndOfAction can't bind a lock
    // item's repeat slot to it.
    f.A->commandArg = -1;
    f.A->drunkTurns = 0;
    g_action.actionFrames = 0;
    g_action.actionSubStep = 0;
    // The last step still has to run: it sets actedThisTurn and takes the phase off the queue.
    // Leaving without it would hold the battle in this action.
    g_action.actionStep = kAtEndOfAction;
}

// Clears the sub-step but not actionFrames, so a step that counts frames by itself has to put the
// count back to 0 before it leaves.
void GoTo(int step) {
    g_action.actionStep = step;
    g_action.actionSubStep = 0;
}

int Message(const char* text) { return StepBattleMessage(text, g_action.actionFrames); }

// Sub-steps of a step that does something on its first frame only, then
// shows a message or runs a reaction over the frames after it.
enum OnceSubStep : int32_t { kSubFirst, kSubAfterFirst };

// Sub-steps of a step that starts with the actor's banner: the banner, then
// the step's change and its message.
enum BannerSubStep : int32_t { kBannerStart, kBannerRun, kBannerShown, kBannerActed };

// The banner of a side on the first sub-steps; 1 while it runs.
int Banner(int side) {
    // The banner's frame count is cleared just once. After the banner the sub-step is kBannerShown
    // or later, so the call falls through with 0 and can stay at the head of a step that runs for
    // many frames.
    if (g_action.actionSubStep == kBannerStart) {
        GetBattleState().bannerFrames[side] = 0;
        g_action.actionSubStep = kBannerRun;
    }
    if (g_action.actionSubStep == kBannerRun) {
        if (Scene().StepAbilityBanner(0, side)) return 1;
        g_action.actionSubStep = kBannerShown;
    }
    return 0;
}

// The reveal: the check, the disguise ability's banner, the flash up (the
// disguise drops at its top) and down, the message.
enum RevealSubStep : int32_t {
    kRevealCheck,
    kRevealBanner,
    kRevealBannerRun,
    kRevealFlashUp,
    kRevealFlashDown,
    kRevealMessage,
};

// The reveal steps: a disguised puppet shows itself. 1 while running.
int RevealDisguise(int side) {
    Battler& b = GetBattler(side);
    int32_t& sub = g_action.actionSubStep;
    char name[32], text[128];
    if (sub == kRevealCheck) {
        // A puppet with kAbilityDisguise shows itself only when valueThisTurn is above 0. One that
        // is disguised but has a different ability by now shows itself at the next reveal step,
        // without a banner.
        if (!(b.disguised && !b.fainted && !(b.ability == kAbilityDisguise && b.valueThisTurn <= 0))) return 0;
        sub = b.ability == kAbilityDisguise ? kRevealBanner : kRevealFlashUp;
        if (sub == kRevealBanner) GetBattleState().bannerFrames[side] = 0;
    }
    if (sub == kRevealBanner || sub == kRevealBannerRun) {
        if (Scene().StepAbilityBanner(0, side)) return 1;
        sub = kRevealFlashUp;
    }
    if (sub == kRevealFlashUp) {
        // From 0 the level reaches 240 after 15 frames, and the 16th step to 256 is cut to 255. On
        // the way down 15 frames leave 15, and the 16th goes below 0 and is set to 0.
        b.flashLevel += 16;
        if (b.flashLevel < 255) return 1;
        b.flashLevel = 255;
        // The disguise's name has to be kept before the call below changes shownName. It is stored
        // in g_action because the flash down and the text take many more frames.
        FormatBattlerName(g_action.revealName, side, b.shownName);
        if (BattleSlot* slot = GetActivePartySlot(GetBattleSide(side))) DisguiseBattler(b, *slot);
        sub = kRevealFlashDown;
        return 1;
    }
    if (sub == kRevealFlashDown) {
        b.flashLevel -= 16;
        if (b.flashLevel > 0) return 1;
        b.flashLevel = 0;
        sub = kRevealMessage;
    }
    FormatBattlerName(name, side, b.shownName);
    std::snprintf(text, sizeof text, "%s was actually\\n%s!", g_action.revealName, name);
    if (Message(text)) return 1;
    b.disguised = 0;
    // Both reveal steps of an action use this function, and the next step reads the sub-step from
    // 0 again.
    sub = kRevealCheck;
    return 0;
}

// One routine run every frame until it answers 0, for a list of calls.
template <typename Call>
int RunEach(int count, Call call, void (*reset)()) {
    // The sub-step is the number of the running call. The reset comes only after a call has
    // finished, so the step before must leave the counters clear for the first one. Calls with
    // nothing to do all pass in one frame.
    int32_t& sub = g_action.actionSubStep;
    while (sub < count) {
        if (call(sub)) return 1;
        ++sub;
        reset();
    }
    return 0;
}

void ResetReaction() {
    g_shared.reactionStep = 0;
    GetBattleState().routineStep = GetBattleState().routineFrames = 0;
}

void FinishAction(Frame& f) {
    Scene().ClearMessageWindow();
    // An action run out of turn has no phase of its own in the queue, so popping here would throw
    // away somebody else's.
    if (!f.outOfTurn) PopBattlePhase(GetBattlePhaseQueue());
    g_action.actionStep = kAtStartAction;
    g_action.skillBounced = 0;
}

// The end of the action: another strike or pass, or the bookkeeping that ends it.
// Answers the next step, or -1 when the action is over. Like every step after
// a bounce, it is the acting side's: once a skill was bounced back, the
// bouncer's acted flag, last skill, kFlinchItem's flinch draw and lock and
// repeat slots, and the first user is the target.
int EndOfAction(Frame& f) {
    Battler& A = *f.A;
    Battler& T = *f.T;
    // The roll stands last, so no number is drawn unless the item is held and the target's
    // valueThisTurn is above 0. Moving it forward would shift every later roll of the battle.
    if (BattlerHasItem(A, kFlinchItem) && T.valueThisTurn > 0 && BattleRandom(99) < 10) T.flinched = 1;
    // More strikes of the same skill go back to the animation only. SP, the used-skill text, the
    // immunity, the guard and the hit check aren't gone through again.
    if (A.hitCount > 0) {
        Scene().ResetSkillAnimWork();
        return kAtAnimation;
    }
    // The extra strike of kAbilityDoubleStrike starts at the rolls, so it gets its own critical
    // hit and random factor but no second animation.
    if (g_action.followUp) return kAtStrikeRolls;
    // A charge marked to strike at once goes round again within this action. repeatPass tells
    // StepPrepareStrike that the SP has been paid already.
    bool charged = false;
    for (int i = 0; i < kMultiTurnCounterCount; ++i)
        if (GetMultiTurnCounter(A, i) == kChargeStrikesAtOnce) {
            SetMultiTurnCounter(A, i, kChargeStrikeTurn);
            charged = true;
        }
    if (charged) {
        g_action.repeatPass = 1;
        return kAtPrepareStrike;
    }
    // lastSkillUsed is still the skill of an earlier action here, because this action writes its
    // own further down. The flag is cleared first, so the skill is taken over once.
    if (A.copyLastSkill) {
        A.copyLastSkill = 0;
        A.chosenSkill = GetFieldState().lastSkillUsed;
        g_action.repeatPass = 1;
        return kAtPrepareStrike;
    }
    // The value goes from 2 to 1, so the pass with the foe's skill comes back here, fails this
    // test and is cleared below.
    if (A.copyFoeSkill == 2) {
        A.copyFoeSkill = 1;
        A.chosenSkill = T.chosenSkill;
        g_action.repeatPass = 1;
        return kAtPrepareStrike;
    }
    A.copyFoeSkill = 0;
    A.magneticField = 0;
    // Only the value 2 starts the extra pass. It leaves 1 behind, which keeps StepPrepareStrike
    // from spending SP for the picked skill, and the next time round it becomes 0.
    if (A.randomSkillTurns == 2) {
        if (CountUsableSkills(A, 1, T.ability) > 0) {
            // The draw sets where the search begins, not the final pick. Starting at 2, the slots
            // are tried in the order 2, 3, 0, 1 and the first usable one is taken.
            const int first = BattleRandom(3);
            uint16_t pick = kSkillNoSkillsLeft;
            for (int k = 0; k < 4; ++k) {
                const int slot = (first + k) % 4;
                if (CheckSkillUsable(A, slot, 1, T.ability) == SkillUsable) {
                    pick = A.skills[slot];
                    break;
                }
            }
            A.chosenSkill = pick;
        }
        --A.randomSkillTurns;
        g_action.repeatPass = 1;
        return kAtPrepareStrike;
    }
    A.randomSkillTurns = 0;

    // A puppet that is charging in the shadows keeps its changed sprite until it strikes.
    if (A.shadowTurns != kCharging) Scene().ResetBattlerSprite(A);
    // Has to come before lastUsedSlot is overwritten below. Another slot, or the lack of the item,
    // starts the chain at 0 again.
    if (A.lastUsedSlot == A.commandArg && BattlerHasItem(A, kRepeatBoostItem))
        ++A.sameSkillChain;
    else A.sameSkillChain = 0;
    A.skillUsed = A.chosenSkill;
    T.skillReceived = A.chosenSkill;
    A.lastUsedSlot = A.commandArg;
    // Written only when no further pass follows, so the skill noted is the one of the last pass.
    GetFieldState().lastSkillUsed = A.chosenSkill;
    // Each locked battler is held to its slot unless its own choice was the
    // skill of a doll with no usable skill left.
    for (int k = 0; k < 2; ++k) {
        const int side = k == 0 ? f.act : f.tgt;
        Battler& b = GetBattler(side);
        // The slot is checked against 0 to 3 before it indexes the skills. A lock slot of -1 means
        // that none is set.
        if (b.lockTurns > 0 && b.lockSlot != -1 && b.chosenSkill != kSkillNoSkillsLeft && b.lockSlot >= 0 &&
            b.lockSlot <= 3) {
            CommandPacket& packet = GetCommandPacket(side);
            // The battler and its packet both get the locked slot and skill, so the two can't name
            // different commands.
            b.commandArg = b.lockSlot;
            packet.argument = b.lockSlot;
            packet.skillId = b.skills[b.lockSlot];
            b.chosenSkill = b.skills[b.lockSlot];
        }
    }
    const uint16_t item = GetBattlerHeldItem(A);
    if (CanUseHeldItem(A) && (item == kFocusLockItem || item == kSpreadLockItem || item == kSpeedLockItem)) {
        // The first slot used while the item is held sticks, and later actions don't change it. A
        // refused action has -1 and binds nothing.
        if (A.repeatSlot == -1 && A.commandArg != -1) A.repeatSlot = A.commandArg;
    } else {
        A.repeatSlot = -1;
    }
    // A wild doll or the player leaving through a skill has put the escape
    // phase next: it shows the escape text and ends the battle itself.
    uint8_t* queue = GetBattlePhaseQueue();
    // Entry 0 of the queue is this action's phase, which FinishAction pops, so entry 1 is what
    // runs next. CheckBattleEnd answers 0 when the battle is over.
    if (CheckBattleEnd() == 0 && queue[1] != uint8_t(BattlePhase::PhaseEscape)) {
        queue[1] = uint8_t(BattlePhase::PhaseResult);
        queue[2] = uint8_t(BattlePhase::PhaseWrapUp);
        queue[3] = uint8_t(BattlePhase::PhaseExit);
    }
    // The growing counts of bad poison and heavy burn belong to the ailment. Both sides are
    // checked, so a cured battler starts from 0 if it catches the ailment again.
    for (int side = 0; side < 2; ++side) {
        Battler& b = GetBattler(side);
        PuppetSlot& slot = BattlerSlot(b);
        if (!PuppetSlotHasAilment(AilmentBadlyPoisoned, slot)) b.badPoisonCount = 0;
        if (!PuppetSlotHasAilment(AilmentHeavilyBurned, slot)) b.heavyBurnCount = 0;
    }
    A.actedThisTurn = 1;
    FinishAction(f);
    return -1;
}

// The step's check passed: the action goes on with the step after `step`.
StepResult Pass(int step) {
    // The next step is simply the next entry of ACTION_STEPS and runs in this same frame. A step
    // put between two others is picked up here without a change.
    GoTo(step + 1);
    return kNext;
}

// The actor can't act: `text` is shown, then the action ends.
StepResult RefuseWith(Frame& f, const char* text) {
    // No frame is lost after the text, since the last step follows at once.
    if (Message(text)) return kWait;
    CannotAct(f);
    return kNext;
}

// The same with a text made from `format`: %s the actor's name, a second %s
// the skill's.
StepResult Refuse(Frame& f, const char* format) {
    char text[128];
    // Both names are always passed. A format with a single %s leaves the second one unread, which
    // printf-style calls allow.
    std::snprintf(text, sizeof text, format, ActorName(f), f.R.name);
    return RefuseWith(f, text);
}

// The checks that stop an actor before its skill, one step each: when the
// check's test holds, its text is shown and the actor does nothing more this
// turn; otherwise the action passes on to the next step.
struct Refusal {
    ActionStepId step;
    bool (*refuses)(const Frame& f);
    const char* text;                 // %s the actor, a second %s the skill
    bool bannerFirst = false;         // the actor's ability shows its banner before the text
    bool userStays = false;           // the skill is not used: one that would take its user away leaves it out
};

// The order of these rows has no meaning, since each is found by its step. Which check comes first
// is settled by ACTION_STEPS.
constexpr Refusal kRefusals[] = {
    {kAtTooDrunk, [](const Frame& f) { return f.A->ability == kAbilityDrunkard && f.A->turnParity != 0; },
     "%s is too drunk to move!", true},
    {kAtRecharge, [](const Frame& f) { return f.A->rechargeTurns > 0; }, "%s must recharge!"},
    {kAtFlinched, [](const Frame& f) { return f.A->flinched != 0; }, "%s flinched and was unable to\\nmove!"},
    {kAtTaunt, [](const Frame& f) { return f.A->tauntTurns > 0 && f.R.category == kCategoryStatus; },
     "%s was stimulated by %s!"},
    {kAtSealed,
     [](const Frame& f) {
         const Battler& A = *f.A;
         // The skill for having no skills left is exempt, so a puppet whose slots are sealed can
         // still act with it. The seal goes by slot, not by skill.
         return f.R.effectId != kEffectNoSkillsLeft && A.curseTurns > 0 &&
                (A.commandArg == A.cursedSlotA || A.commandArg == A.cursedSlotB);
     },
     "%s couldn't use the sealed\\n%s!"},
    {kAtHairpin,
     [](const Frame& f) {
         return f.R.category == kCategoryStatus &&
                (BattlerHasItem(*f.A, kFoDefNoStatusItem) || BattlerHasItem(*f.A, kSpDefNoStatusItem));
     },
     "%s couldn't use\\n%s because of its Hairpin!"},
    {kAtNoSPLeft, [](const Frame&) { return g_action.noSPLeft != 0; }, "%s didn't have any SP left for\\n%s!",
     false, true},
};

// Evaluated while compiling. A refusal step without a row gives -1, which the static_assert in
// StepRefusal turns into a build error.
constexpr int RefusalIndex(ActionStepId step) {
    for (size_t i = 0; i < std::size(kRefusals); ++i)
        if (kRefusals[i].step == step) return int(i);
    return -1;
}

template <ActionStepId kStep>
StepResult StepRefusal(Frame& f) {
    constexpr int index = RefusalIndex(kStep);
    static_assert(index >= 0, "a refusal step has its row in kRefusals");
    const Refusal& row = kRefusals[index];
    // The test is made again on each frame of the text, so what it reads has to stay unchanged
    // until the action is refused.
    if (!row.refuses(f)) return Pass(kStep);
    if (row.bannerFirst && Banner(f.act)) return kWait;
    // StepPrepareStrike sets hiddenA before it finds that the SP is short, so a refusal for lack
    // of SP has to take the mark back.
    if (row.userStays) f.A->hiddenA = 0;
    return Refuse(f, row.text);
}

// A disguised puppet of the side shows itself, then the action goes on at
// step `next`.
StepResult Reveal(int side, int next) {
    if (RevealDisguise(side)) return kWait;
    GoTo(next);
    return kNext;
}

StepResult StepStartAction(Frame& f) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    g_shared.firstStrike = 1;
    st.actionSubStep = st.actionFrames = 0;
    st.repeatPass = 0;
    A.hitCount = 0;
    Scene().ClearMessageWindow();
    st.followUp = 0;
    // The flinch is taken away before StepFlinched can see it, for either ability or for the item.
    if (A.ability == kAbilityUnflinching || A.ability == kAbilityUnflinching2 || BattlerHasItem(A, kNoFlinchItem))
        A.flinched = 0;
    // A battler that has acted already, which includes one that entered this turn, drops through
    // to the end and only uses up its phase.
    if (!A.actedThisTurn) {
        // The bond lasts until its owner's next action begins, so it covers the foe's actions in
        // between.
        A.deathBond = 0;
        if (A.chosenSkill != 0 && IsBattlerActive(A)) {
            PuppetSlot& slot = BattlerSlot(A);
            PuppetSlotHasAilment(0, slot);  // a lone second ailment moves first
            // A stop whose count has run out is removed before it can block. The count is read as
            // signed, so a stored 255 is -1 and also counts as run out.
            if (slot.ailment1 == AilmentStopped && int8_t(slot.slotExtra) <= 0) {
                slot.ailment1 = 0;
                slot.slotExtra = 0;
            }
            st.stopTurns = int8_t(slot.slotExtra);
            // stopped and confused are fixed here for the whole action. The counts go down in
            // later steps, which must still know what the action began with.
            st.stopped = st.stopTurns > 0 ? 1 : 0;
            st.confused = A.confusionTurns > 0 ? 1 : 0;
            if (!st.confused) A.confusionTurns = 0;
            state.routineStep = state.routineFrames = 0;
            GoTo(kAtFormTriggerBefore);
            return kWait;
        }
        // With no skill chosen, or with the battler down, the turn counts as taken and no text is
        // shown.
        A.commandArg = -1;
        A.actedThisTurn = 1;
    }
    FinishAction(f);
    return kEnd;
}

StepResult StepFormTriggerBefore(Frame& f) {
    BattleState& state = GetBattleState();
    const SkillRecord& R = f.R;
    if (RunAppearanceFormTrigger(f.act, R.category)) return kWait;
    // The trigger of the next step uses the same two counters, so it has to find them at 0.
    state.routineStep = state.routineFrames = 0;
    GoTo(kAtFormTriggerOnSkill);
    return kNext;
}

StepResult StepFormTriggerOnSkill(Frame& f) {
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    if (RunStatsFormTrigger(f.act, R.category, e)) return kWait;
    return Pass(kAtFormTriggerOnSkill);
}

constexpr StepFunction<Frame> StepTooDrunk = StepRefusal<kAtTooDrunk>;
constexpr StepFunction<Frame> StepRecharge = StepRefusal<kAtRecharge>;
constexpr StepFunction<Frame> StepFlinched = StepRefusal<kAtFlinched>;

enum StoppedSubStep : int32_t { kStoppedCount, kStoppedAnimation, kStoppedMessage };

StepResult StepStopped(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (!st.stopped) {
        return Pass(kAtStopped);
    }
    PuppetSlot& slot = BattlerSlot(A);
    if (sub == kStoppedCount) {
        // With a count of 2, one action leaves 1 and the puppet stays stopped, while
        // kAbilityWakesFast brings it to 0 and lets it move in this very action.
        st.stopTurns = int8_t(st.stopTurns - (A.ability == kAbilityWakesFast ? 2 : 1));
        // Written back to the party slot, so the count goes on in the next turn.
        slot.slotExtra = uint8_t(st.stopTurns);
        if (st.stopTurns <= 0) {
            // The ailment may be in either byte. Only the one that holds Stopped is cleared, and
            // the other ailment stays.
            if (slot.ailment1 == AilmentStopped) slot.ailment1 = 0;
            else if (slot.ailment2 == AilmentStopped) slot.ailment2 = 0;
            slot.slotExtra = 0;
            st.stopTurns = 0;
        }
        sub = kStoppedAnimation;
    }
    if (sub == kStoppedAnimation) {
        if (st.stopTurns != 0 && Scene().PlayAilmentAnimation(AilmentStopped, f.act)) return kWait;
        sub = kStoppedMessage;
    }
    std::snprintf(text, sizeof text, st.stopTurns == 0 ? "%s could move again!" : "%s is stopped!",
                  ActorName(f));
    if (Message(text)) return kWait;
    // A skill with kEffectRandomSkills works while its user is stopped, so after the text the
    // action goes on to the next step.
    if (st.stopTurns != 0 && e != kEffectRandomSkills)
        CannotAct(f);
    else
        GoTo(kAtStopped + 1);
    return kNext;
}

StepResult StepNumbness(Frame& f) {
    SkillActionState& st = g_action;
    int32_t& sub = g_action.actionSubStep;
    // Numbness lets the actor pass: nothing here decides to stop it.
    if (sub == kSubFirst) st.confusedBlocked = 0;
    return Pass(kAtNumbness);
}

enum ConfusionSubStep : int32_t { kConfusionRoll, kConfusionAnimation, kConfusionMessage, kConfusionBlocked };

StepResult StepConfusion(Frame& f) {
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (st.confused) {
        if (sub == kConfusionRoll) {
            if (A.confusionTurns > 0) --A.confusionTurns;
            // Drawn once and kept for the frames that follow. It is drawn even when the count has
            // just reached 0, although the result isn't used then.
            st.confusedBlocked = BattleRandom(1) == 0 ? 1 : 0;
            sub = kConfusionAnimation;
        }
        if (sub == kConfusionAnimation) {
            if (A.confusionTurns > 0 && Scene().PlayAilmentAnimation(AilmentConfusion, f.act)) return kWait;
            sub = kConfusionMessage;
        }
        if (sub == kConfusionMessage) {
            // A count of 1 has become 0 by now, so the puppet snaps out and acts in the same
            // action. Only with turns left does the roll decide.
            if (A.confusionTurns > 0) {
                std::snprintf(text, sizeof text, "%s is confused!", ActorName(f));
                if (Message(text)) return kWait;
                sub = kConfusionBlocked;
            } else {
                std::snprintf(text, sizeof text, "%s snapped out of its\\nconfusion!", ActorName(f));
                if (Message(text)) return kWait;
                return Pass(kAtConfusion);
            }
        }
        if (st.confusedBlocked) return Refuse(f, "%s was too confused to move!");
    }
    return Pass(kAtConfusion);
}

constexpr StepFunction<Frame> StepTaunt = StepRefusal<kAtTaunt>;
constexpr StepFunction<Frame> StepSealed = StepRefusal<kAtSealed>;
constexpr StepFunction<Frame> StepHairpin = StepRefusal<kAtHairpin>;

StepResult StepPrepareStrike(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    Battler& T = *f.T;
    // Taken anew for each pass, so a second skill in the same action is compared with the stages
    // it started from.
    SnapshotStatStages(0);
    SnapshotStatStages(1);
    // These belong to one pass. Without the reset, a charge turn's noDamage would also cancel the
    // strike that follows in the same action.
    st.chargeTurn = st.strikeTurn = st.noAnimation = st.noDamage = st.blockedByGuard = st.guardBreakable = 0;
    // A skill on the user itself or on the field isn't stopped by the target's border or shield.
    if (IsAimedAtOpponent(R)) {
        st.blockedByGuard = T.borderUp ? 1 : 0;
        st.guardBreakable = T.forceShieldUp ? 1 : 0;
    }
    A.hiddenA = 0;
    if (IsTwoTurnEffect(e)) {
        // A running counter makes this the strike. Otherwise it is the charging turn, with no
        // animation, no damage and no guard in its way, and StepUsedMessage shows no text for it.
        if (GetMultiTurnCounter(A, MultiTurnCounterIndex(e)) != 0) {
            st.strikeTurn = 1;
        } else {
            st.chargeTurn = st.noAnimation = st.noDamage = 1;
            st.blockedByGuard = 0;
        }
    } else if (e == kEffectHalfDefence || e == kEffectSelfFaintWeaken || e == kEffectWhiteLilyDance ||
               e == kEffectSideGuards) {
        // The user pays for these effects with its own HP. The mark is only set here;
        // StepHiddenFaint takes the HP, and a failed rule check, a bounce or a lack of SP lifts
        // the mark first.
        A.hiddenA = 1;
    } else if (e == kEffectUseLastSkill) {
        st.noAnimation = 1;
    }
    if (R.category == kCategoryStatus || !IsBattlerActive(T)) st.noDamage = 1;
    st.noSPLeft = 0;
    const int slot = A.commandArg;
    // Nothing is paid for the strike after a charge, a repeated pass, a random pick, a skill that
    // goes on through drunkTurns, or an action without a slot.
    const bool spends = !st.strikeTurn && A.randomSkillTurns == 0 && !st.repeatPass && A.drunkTurns == 0 &&
                        slot != -1;
    if (spends && slot >= 0 && slot <= 3) {
        if (A.skillSP[slot] <= 0) {
            st.noSPLeft = 1;
        } else {
            AddSkillSP(slot, A, -1);
            // One use can cost up to 3 SP: itself, the target's kAbilityUnreasonable and the
            // user's bad weakness. A skill with 2 left still goes through, since AddSkillSP stops
            // at 0.
            if (T.ability == kAbilityUnreasonable) AddSkillSP(slot, A, -1);
            PuppetSlot& ps = BattlerSlot(A);
            if (ps.ailment1 == AilmentBadlyWeakened || ps.ailment2 == AilmentBadlyWeakened) AddSkillSP(slot, A, -1);
            A.skillFlags[slot] = 1;
        }
    }
    return Pass(kAtPrepareStrike);
}

constexpr StepFunction<Frame> StepNoSPLeft = StepRefusal<kAtNoSPLeft>;

StepResult StepNoSkillsLeft(Frame& f) {
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    char text[128];
    // Unlike a refusal, this text doesn't end the action. The puppet goes on and uses the skill it
    // was left with.
    if (e == kEffectNoSkillsLeft) {
        std::snprintf(text, sizeof text, "%s has no skills left!", ActorName(f));
        if (Message(text)) return kWait;
        A.drunkTurns = 0;
    }
    return Pass(kAtNoSkillsLeft);
}

StepResult StepUsedMessage(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (!st.chargeTurn) {
        if (sub == kSubFirst) {
            Scene().SetMessageColourBySide(SkillCategory(R.category));
            sub = kSubAfterFirst;
        }
        std::snprintf(text, sizeof text, "%s used %s!", ActorName(f), R.name);
        // Held, but the window stays: the next texts follow the used-skill line.
        if (Scene().RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return kWait;
        // Once the text is typed, a hold of 60 gives 60 waiting frames, and the 61st goes on with
        // the count back at 0.
        if (++st.actionFrames <= Scene().MessageHoldFrames()) return kWait;
        st.actionFrames = 0;
    }
    return Pass(kAtUsedMessage);
}

StepResult StepTypeChangeAbility(Frame& f) {
    const SkillRecord& R = f.R;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (A.ability == kAbilityTakesSkillType && !(A.type1 == R.type && A.type2 == TypeNone)) {
        if (Banner(f.act)) return kWait;
        if (sub == kBannerShown) {
            A.type1 = R.type;
            A.type2 = TypeNone;
            sub = kBannerActed;
        }
        std::snprintf(text, sizeof text, "%s has become %s-type!", ActorName(f),
                      kTypeNames[R.type < kTypeCount ? R.type : 0]);
        if (Message(text)) return kWait;
    }
    GoTo(kAtBounce);
    return kNext;
}

enum BounceSubStep : int32_t { kBounceCheck, kBounceBannerStart, kBounceBanner, kBounceMessage };

StepResult StepBounce(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (sub == kBounceCheck) {
        const bool bounceable = R.category == kCategoryStatus && HasBounceableAim(R) && IsBattlerActive(T);
        // The ability fails against an actor that ignores it and while the target's border is up.
        // mirageUp has neither limit and bounces the skill without a banner.
        const bool byAbility = T.ability == kAbilityBouncesSkills && !IgnoresOpponentAbility(f.act) && !T.borderUp;
        if (!bounceable || !(byAbility || T.mirageUp)) {
            return Pass(kAtBounce);
        }
        sub = byAbility ? kBounceBannerStart : kBounceMessage;
    }
    if (sub == kBounceBannerStart) {
        GetBattleState().bannerFrames[f.tgt] = 0;
        sub = kBounceBanner;
    }
    if (sub == kBounceBanner) {
        if (Scene().StepAbilityBanner(0, f.tgt)) return kWait;
        sub = kBounceMessage;
    }
    std::snprintf(text, sizeof text, "%s bounced %s back!", TargetName(f), R.name);
    if (Message(text)) return kWait;
    // A skill its user leaves the field with (kAtPrepareStrike) takes nobody
    // away once bounced: the bouncer answers it, and only the acting side's
    // mark is taken at kAtHiddenFaint. Kept, the mark would keep the user off
    // the field for good, neither acting nor fainting, and the battle could
    // never end.
    f.A->hiddenA = 0;
    // The function that fills the frame in ExecuteSkillAction reads this flag and makes the
    // bouncer the acting side, while user and R stay with the side that chose the skill.
    st.skillBounced = 1;
    return Pass(kAtBounce);
}

StepResult StepBreakScreens(Frame& f) {
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // The first frame sets both turn counts to 0, so the sub-step has to keep this condition true
    // while the text is shown.
    if (e == kEffectBreakScreens &&
        (T.fieldProtectTurns > 0 || T.fieldBarrierTurns > 0 || sub == kSubAfterFirst)) {
        T.fieldProtectTurns = T.fieldBarrierTurns = 0;
        sub = kSubAfterFirst;
        std::snprintf(text, sizeof text, "%s broke through the screens!", ActorName(f));
        if (Message(text)) return kWait;
    }
    return Pass(kAtBreakScreens);
}

StepResult StepBlowAwayHazards(Frame& f) {
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // This comes before the immunity and hit checks, so the hazards are gone even if the skill
    // then misses.
    if (e == kEffectClearOwnSide) {
        if (sub == kSubFirst) {
            A.drainSeeded = 0;
            A.stealthTrap = A.bindTrap = 0;
            A.poisonTrap = A.mineTrap = 0;
            A.bindSkill = 0;
            A.bindTurns = A.restrictTurns = 0;
            sub = kSubAfterFirst;
        }
        std::snprintf(text, sizeof text, "%s blew away the surrounding\\nhazards!", ActorName(f));
        if (Message(text)) return kWait;
    }
    return Pass(kAtBlowAwayHazards);
}

StepResult StepRuleCheck(Frame& f) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    // A failed check passes over immunity, guard and damage. StepRuleApply still runs the apply
    // hook for it, because checkPassed is 0 there and the strike doesn't count as failed.
    if (GetSkillRuleHooks().RunSkillRuleCheck(e, f.act) == 0) {
        st.checkPassed = 0;
        // A skill that doesn't work must not cost its user the HP that StepHiddenFaint would take.
        A.hiddenA = 0;
        Scene().ClearMessageWindow();
        GetSkillRuleHooks().ResetSkillRuleSteps();
        A.drunkTurns = 0;
        GoTo(kAtRuleApply);
        return kNext;
    }
    st.checkPassed = 1;
    // The skill is read from the user but noted for the acting side, so a bounced status skill
    // counts for the bouncer.
    if (GetSkillData(GetBattler(f.user).chosenSkill).category == kCategoryStatus)
        g_shared.statusSkillUsed[A.sideIndex == 1 ? 1 : 0] = 1;
    state.routineStep = state.routineFrames = 0;
    return Pass(kAtRuleCheck);
}

// The immunity: the effectiveness, the target's ability, the message, then
// the banner and the stat changes of an ability that reacts.
enum ImmunitySubStep : int32_t {
    kImmunityEffectiveness,
    kImmunityAbility,
    kImmunityMessage,
    kImmunityBanner,
    kImmunityStat,
    kImmunitySecondStat,
};

StepResult StepImmunity(Frame& f) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (sub == kImmunityEffectiveness) {
        // Id 0 means the attacker's own chosen skill. After a bounce the attacker is the bouncer,
        // whose choice is a different skill, so the user's skill is named instead.
        st.effectiveness = CalcTypeEffectiveness(f.act, nullptr,
                                                 st.skillBounced ? GetBattler(f.user).chosenSkill : 0, nullptr);
        if ((R.type == TypeEarth && BattlerHasItem(T, kFloatStone) && IsAimedAtOpponent(R)) ||
            (e == kEffectTargetFlinches && BattlerHasItem(T, kNoFlinchItem)))
            st.effectiveness = 0.0;
        sub = kImmunityAbility;
    }
    if (sub == kImmunityAbility) {
        // The routine runs once per frame until it stops answering 1. A catch with a reaction
        // leaves without the not-affected text, and a plain catch goes on to it.
        const int answer = RunIncomingSkillAbility(f.tgt);
        if (answer == 1) return kWait;
        if (answer == kIncomingCaughtReacted) {
            st.effectiveness = 0.0;
            A.drunkTurns = 0;
            GoTo(kAtStrikeRolls);
            return kNext;
        }
        if (answer == kIncomingCaught) {
            st.effectiveness = 0.0;
            A.drunkTurns = 0;
        } else if (answer == 0 && st.effectiveness != 0.0) {
            // No ability caught the skill and the effectiveness isn't 0, so this is the way of an
            // ordinary hit.
            GoTo(kAtGuard);
            return kNext;
        } else if (answer != 0) {
            return kWait;  // still running
        }
        sub = kImmunityMessage;
    }
    if (sub == kImmunityMessage) {
        std::snprintf(text, sizeof text, "%s wasn't affected...", TargetName(f));
        if (Message(text)) return kWait;
        const uint16_t ab = T.ability;
        // The five abilities that raise a stat are tested as a range, so their ids have to stay
        // next to each other, from kAbilityHitRaisesFoAtk to kAbilityHitRaisesSpeed.
        const bool reacts = !IgnoresOpponentAbility(f.act) &&
                            (ab == kAbilityLowersFoAtkOfWeakHitters || ab == kAbilityLowersAttackOfWeakHitters ||
                             (ab >= kAbilityHitRaisesFoAtk && ab <= kAbilityHitRaisesSpeed));
        if (!reacts) {
            // The action isn't cut off: the rolls are still drawn, and the effectiveness of 0
            // makes the damage and effect steps do nothing for this strike.
            GoTo(kAtStrikeRolls);
            return kNext;
        }
        GetBattleState().bannerFrames[f.tgt] = 0;
        sub = kImmunityBanner;
    }
    if (sub == kImmunityBanner) {
        if (Scene().StepAbilityBanner(0, f.tgt)) return kWait;
        state.statChangeStep = 0;
        sub = kImmunityStat;
    }
    const uint16_t ab = T.ability;
    if (sub == kImmunityStat) {
        // The two lowering abilities change the acting side's stage, the raising ones the target's
        // own. An id with no branch leaves 0 and passes on.
        int r = 0;
        if (ab == kAbilityLowersFoAtkOfWeakHitters)
            r = RunStatStageChange(StatFoAtk, f.act, -1, 1, 1, 0, nullptr);
        else if (ab == kAbilityLowersAttackOfWeakHitters)
            r = RunStatStageChange(R.category == kCategoryFocus ? StatFoAtk : StatSpAtk, f.act, -1, 1, 1, 0, nullptr);
        else if (ab == kAbilityHitRaisesFoAtk)
            r = RunStatStageChange(StatFoAtk, f.tgt, 1, 1, 1, 1, nullptr);
        else if (ab == kAbilityHitRaisesFoDef)
            r = RunStatStageChange(StatFoDef, f.tgt, 1, 1, 1, 1, nullptr);
        else if (ab == kAbilityHitRaisesSpAtk)
            r = RunStatStageChange(StatSpAtk, f.tgt, 1, 1, 1, 1, nullptr);
        else if (ab == kAbilityHitRaisesSpDef)
            r = RunStatStageChange(StatSpDef, f.tgt, 1, 1, 1, 1, nullptr);
        else if (ab == kAbilityHitRaisesSpeed)
            r = RunStatStageChange(StatSpeed, f.tgt, 1, 1, 1, 1, nullptr);
        if (r) return kWait;
        state.statChangeStep = 0;
        sub = kImmunitySecondStat;
    }
    // kAbilityHitRaisesFoDef raises SpDef as well, after FoDef. statChangeStep was cleared in
    // between, so the second change runs as a routine of its own.
    if (sub == kImmunitySecondStat && ab == kAbilityHitRaisesFoDef &&
        RunStatStageChange(StatSpDef, f.tgt, 1, 1, 1, 1, nullptr))
        return kWait;
    GoTo(kAtStrikeRolls);
    return kNext;
}

// The guard: the check, then the message of a broken or a blocking guard.
enum GuardSubStep : int32_t { kGuardCheck, kGuardBroken, kGuardBlocked };

StepResult StepGuard(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // On Byakko terrain every skill breaks a guard, whatever its effect.
    const bool breaks = e == kEffectShadowHide || e == kEffectPiercesShield || e == kEffectAfterStatus ||
                        GetFieldState().terrain == TerrainByakko;
    if (sub == kGuardCheck) {
        // The guard falls as a whole, thorns included. Both flags are cleared too, or the damage
        // and effect steps would still take the strike as blocked.
        if ((st.guardBreakable || st.blockedByGuard) && breaks) {
            T.borderUp = T.forceShieldUp = 0;
            T.protectChain = 0;
            T.thornsUp = 0;
            st.blockedByGuard = st.guardBreakable = 0;
            // From the next frame on only the sub-step remembers what happened here, because the
            // flags that led to it are gone.
            sub = kGuardBroken;
        } else if (st.blockedByGuard) {
            sub = kGuardBlocked;
        } else {
            GoTo(kAtHitCheck);
            return kNext;
        }
    }
    if (sub == kGuardBroken) {
        std::snprintf(text, sizeof text, "%s's barrier couldn't block\\nthe attack!", TargetName(f));
        if (Message(text)) return kWait;
        GoTo(kAtHitCheck);
        return kNext;
    }
    std::snprintf(text, sizeof text, "%s's barrier blocked the\\nattack!", TargetName(f));
    if (Message(text)) return kWait;
    A.drunkTurns = 0;
    // blockedByGuard stays set. It keeps the damage and the effect away from the target, and
    // StepThorns needs it to hurt the attacker.
    GoTo(kAtStrikeRolls);
    return kNext;
}

StepResult StepHitCheck(Frame& f) {
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    if (sub == kSubFirst) {
        // The result is kept, so the text of a miss can run over many frames without a new roll.
        st.hitFlag = HitCheck(f.act);
        sub = kSubAfterFirst;
    }
    if (!st.hitFlag) {
        if (Message("But it missed.")) return kWait;
        A.drunkTurns = 0;
        GoTo(kAtStrikeRolls);
        return kNext;
    }
    return Pass(kAtHitCheck);
}

StepResult StepBoostItem(Frame& f) {
    SkillActionState& st = g_action;
    int32_t& sub = g_action.actionSubStep;
    if (sub == kSubFirst) {
        g_shared.reactionStep = 0;
        sub = kSubAfterFirst;
    }
    // Skills that do no damage don't set off the item, so it isn't used up by a status skill or a
    // charging turn.
    if (!st.noDamage && BoostItemReaction(f.act)) return kWait;
    GoTo(kAtWeakenItem);
    return kNext;
}

StepResult StepWeakenItem(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    int32_t& sub = g_action.actionSubStep;
    if (sub == kSubFirst) {
        g_shared.reactionStep = 0;
        sub = kSubAfterFirst;
    }
    if (!st.noDamage && WeakenItemReaction(f.tgt, R)) return kWait;
    // The animation's work data is cleared here and not in StepAnimation, which runs over many
    // frames and would restart itself.
    Scene().ResetSkillAnimWork();
    GoTo(kAtAnimation);
    return kNext;
}

StepResult StepAnimation(Frame& f) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    // In a network battle the setting that hides animations is passed over and they are shown.
    const bool show = !Scene().hideSkillAnimations || state.battleType == BattleNetwork;
    if (!st.noAnimation && show) {
        if (sub == kSubFirst) {
            // The skill is the user's, but it is shown from the acting side, so a bounced skill
            // flies back from the bouncer.
            if (Scene().RunSkillAnim(GetBattler(f.user).chosenSkill, f.act)) return kWait;
            Scene().RunSkillAnim(0, f.act);
            sub = kSubAfterFirst;
        }
    }
    if (A.shadowTurns != kCharging) Scene().ResetBattlerSprite(A);
    GoTo(kAtStrikeRolls);
    return kNext;
}

StepResult StepStrikeRolls(Frame& f) {
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    Scene().ClearMessageWindow();
    if (st.hitFlag && st.effectiveness != 0.0 && !st.blockedByGuard && !st.noDamage)
        Scene().ResetBattlerSprite(A);
    // Drawn for every action that gets here, also after a miss, a guard or an immunity.
    st.criticalHit = RollCriticalHit(nullptr, nullptr, f.act, nullptr, nullptr, 0, 1);
    st.randomFactor = BattleRandom(15) + 85;
    GetSkillRuleHooks().ResetSkillRuleSteps();
    // Both routines start anew for each strike, since a multi-hit skill and an extra strike pass
    // through here again.
    g_shared.damageStep = 0;
    g_shared.faintStep = 0;
    GoTo(kAtHiddenFaint);
    return kNext;
}

StepResult StepHiddenFaint(Frame& f) {
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    if (sub == kSubFirst) {
        if (A.hiddenA) {
            PuppetSlot& slot = BattlerSlot(A);
            // Taking 999 brings a puppet with 999 HP or less to 0: 300 becomes 0, while 1200 would
            // become 201.
            slot.hp = int16_t(slot.hp > 999 ? slot.hp - 999 : 0);
        }
        g_shared.faintStep = 0;
        sub = kSubAfterFirst;
    }
    const int r = CheckFaint(f.act);
    // The special wild ending doesn't hold this step, and any other nonzero answer waits. The
    // later faint steps wait for 1 only.
    if (r != 0 && r != kFaintEndsSpecialWild) return kWait;
    g_shared.faintStep = 0;
    GoTo(kAtDamage);
    return kNext;
}

StepResult StepDamage(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    if (st.hitFlag && st.effectiveness > 0.0 && !st.blockedByGuard) {
        A.spriteMode = PoseNormal;
        if (st.noDamage) {
            T.spriteMode = PoseNormal;
        } else {
            if (ApplySkillDamage(f.act)) return kWait;
            // The bond marks the attacker when its target goes down. The HP is taken later, in
            // StepDraggedDown, after the ordinary faint checks, and the bond is used up here.
            if (!IsBattlerActive(T) && T.deathBond && IsBattlerActive(A)) {
                A.hiddenB = 1;
                T.deathBond = 0;
            }
        }
    } else if (e == kEffectRecoilBlow && TakesIndirectDamage(A)) {
        if (sub == kSubFirst) {
            DamageBattlerHP(A, GetBattlerMaxHP(A) / 2);
            sub = kSubAfterFirst;
        }
        std::snprintf(text, sizeof text, "%s is hit with recoil from the\\nskill!", ActorName(f));
        if (Message(text)) return kWait;
    }
    GoTo(kAtThorns);
    return kNext;
}

StepResult StepThorns(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    Battler& A = *f.A;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // The conditions are tested on the first frame only, because the damage may bring the actor
    // down and the text has to finish all the same.
    if (sub == kSubFirst) {
        if (!(st.blockedByGuard && T.thornsUp && IsBattlerActive(A) && R.power >= 100 &&
              TakesIndirectDamage(A))) {
            GoTo(kAtRevealActor);
            return kNext;
        }
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 8);
        Scene().RequestSoundEffect(SoundDamage);
        sub = kSubAfterFirst;
    }
    std::snprintf(text, sizeof text, "%s took damage from the\\nthorns!", ActorName(f));
    if (Message(text)) return kWait;
    Scene().ResetBattlerSprite(A);
    GoTo(kAtRevealActor);
    return kNext;
}

StepResult StepRevealActor(Frame& f) { return Reveal(f.act, kAtRevealTarget); }

StepResult StepRevealTarget(Frame& f) { return Reveal(f.tgt, kAtAfterHitItem); }

StepResult StepAfterHitItem(Frame& f) {
    SkillActionState& st = g_action;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    // A strike that missed, had no effect or was blocked gives the target's item nothing to react
    // to.
    if (st.hitFlag && st.effectiveness != 0.0 && !st.blockedByGuard && T.valueThisTurn > 0) {
        if (sub == kSubFirst) {
            g_shared.reactionStep = 0;
            sub = kSubAfterFirst;
        }
        if (AfterHitItemReaction(f.tgt) == 1) return kWait;
    }
    g_shared.faintStep = 0;
    GoTo(kAtTargetFaint);
    return kNext;
}

StepResult StepTargetFaint(Frame& f) {
    // The target falls before the actor when both are down. The faint counter is cleared after
    // each check, since the next one uses it too.
    if (CheckFaint(f.tgt) == 1) return kWait;
    g_shared.faintStep = 0;
    GoTo(kAtActorFaint);
    return kNext;
}

StepResult StepActorFaint(Frame& f) {
    if (CheckFaint(f.act) == 1) return kWait;
    g_shared.faintStep = 0;
    GoTo(kAtDraggedDown);
    return kNext;
}

StepResult StepDraggedDown(Frame& f) {
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // The mark is taken off on the first frame, so the sub-step keeps the text going on the later
    // ones.
    if (A.hiddenB || sub == kSubAfterFirst) {
        if (sub == kSubFirst) {
            A.hiddenB = 0;
            PuppetSlot& slot = BattlerSlot(A);
            slot.hp = int16_t(slot.hp > 999 ? slot.hp - 999 : 0);
            sub = kSubAfterFirst;
        }
        std::snprintf(text, sizeof text, "%s was dragged down by the\\ndead...", ActorName(f));
        if (Message(text)) return kWait;
    }
    g_shared.faintStep = 0;
    GoTo(kAtActorFaintAgain);
    return kNext;
}

StepResult StepActorFaintAgain(Frame& f) {
    if (CheckFaint(f.act) == 1) return kWait;
    // faintStep isn't cleared here. StepStrawDoll does that before the next faint check.
    GoTo(kAtRuleApply);
    return kNext;
}

StepResult StepRuleApply(Frame& f) {
    SkillActionState& st = g_action;
    const SkillRecord& R = f.R;
    const uint16_t e = R.effectId;
    Battler& A = *f.A;
    Battler& T = *f.T;
    int32_t& sub = g_action.actionSubStep;
    if (sub == kSubFirst) {
        GetSkillRuleHooks().ResetSkillRuleSteps();
        // Only a strike that passed its rule check can fail in this sense. A skill whose check
        // failed goes on to the apply hook.
        const bool failedStrike =
            st.checkPassed && (!st.hitFlag || st.effectiveness == 0.0 || st.blockedByGuard);
        // An extra strike does damage only and doesn't bring the skill's effect a second time.
        // With followUp cleared and this early way out, a third strike can't follow.
        if (st.followUp || failedStrike) {
            st.followUp = 0;
            // A failed strike ends any charge that is under way, so the next use has to charge
            // again. Counters at 0 or below are left as they are.
            for (int i = 0; i < kMultiTurnCounterCount; ++i)
                if (GetMultiTurnCounter(A, i) > 0) SetMultiTurnCounter(A, i, 0);
            GoTo(kAtRevealActorAfter);
            return kNext;
        }
        sub = kSubAfterFirst;
    }
    // Doubled without a cap, so 30 becomes 60 and 60 becomes 120. The hook has to cope with values
    // above 100.
    const int chance = A.ability == kAbilityDoubleChance ? 2 * R.effectChance : R.effectChance;
    if (GetSkillRuleHooks().RunSkillRuleApply(e, f.act, chance) == 1) return kWait;
    // The extra strike needs damage done, both battlers still up and no further hits of a
    // multi-hit skill to come.
    if (A.ability == kAbilityDoubleStrike && A.damageThisTurn > 0 && IsBattlerActive(A) && IsBattlerActive(T) &&
        A.hitCount == 0)
        st.followUp = 1;
    GoTo(kAtRevealActorAfter);
    return kNext;
}

StepResult StepRevealActorAfter(Frame& f) { return Reveal(f.act, kAtRevealTargetAfter); }

StepResult StepRevealTargetAfter(Frame& f) { return Reveal(f.tgt, kAtMagicBarrier); }

StepResult StepMagicBarrier(Frame& f) {
    Battler& T = *f.T;
    // The barrier breaks after the strike that used up its strength, and the test keeps a target
    // without a barrier from showing anything.
    if (T.barrierStrength <= 0 && T.magicBarrier && Scene().BreakMagicBarrier(f.tgt)) return kWait;
    GoTo(kAtRecoilAbility);
    return kNext;
}

StepResult StepRecoilAbility(Frame& f) {
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // With hitCount at 0 the recoil comes once, after the last hit of a multi-hit skill.
    if (IsBattlerActive(A) && A.damageThisTurn > 0 && A.hitCount == 0 && A.ability == kAbilityDamageRecoil) {
        if (Banner(f.act)) return kWait;
        if (sub == kBannerShown) {
            DamageBattlerHP(A, GetBattlerMaxHP(A) / 10);
            sub = kBannerActed;
        }
    }
    // Stands outside the test above, because the recoil may bring the actor down, which would make
    // that test fail while the text is still up.
    if (sub == kBannerActed) {
        std::snprintf(text, sizeof text, "%s is hit with recoil.", ActorName(f));
        if (Message(text)) return kWait;
    }
    GoTo(kAtStrawDoll);
    return kNext;
}

StepResult StepStrawDoll(Frame& f) {
    Battler& A = *f.A;
    int32_t& sub = g_action.actionSubStep;
    char text[128];
    // The item takes a tenth of max HP, rounded down, so 95 gives 9. The sub-step in the test
    // keeps the loss to a single time while the text runs.
    if (sub == kSubFirst && IsBattlerActive(A) && A.damageThisTurn > 0 && BattlerHasItem(A, kLifeCostItem) &&
        A.hitCount == 0 && TakesIndirectDamage(A)) {
        DamageBattlerHP(A, GetBattlerMaxHP(A) / 10);
        sub = kSubAfterFirst;
    }
    if (sub == kSubAfterFirst) {
        std::snprintf(text, sizeof text, "%s gave some of its life to\\nthe Straw Doll.", ActorName(f));
        if (Message(text)) return kWait;
    }
    g_shared.faintStep = 0;
    GoTo(kAtActorFaintAfterRecoil);
    return kNext;
}

StepResult StepActorFaintAfterRecoil(Frame& f) {
    BattleState& state = GetBattleState();
    if (CheckFaint(f.act) == 1) return kWait;
    // StepFormTriggerAfter starts its first routine without a reset of its own, so the counters
    // have to be cleared here.
    state.routineStep = state.routineFrames = 0;
    GoTo(kAtFormTriggerAfter);
    return kNext;
}

StepResult StepFormTriggerAfter(Frame& f) {
    // The acting side changes form first, then the target. The counters are cleared between the
    // two by the function passed in.
    if (RunEach(2, [&](int k) { return RunHalfHPFormTrigger(k == 0 ? f.act : f.tgt); },
                [] { GetBattleState().routineStep = GetBattleState().routineFrames = 0; }))
        return kWait;
    GoTo(kAtAfterHitAbility);
    return kNext;
}

StepResult StepAfterHitAbility(Frame& f) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    Battler& A = *f.A;
    Battler& T = *f.T;
    if (st.hitFlag && st.effectiveness != 0.0 && !st.blockedByGuard && T.valueThisTurn > 0 &&
        IsBattlerActive(A) && RunAfterHitAbility(f.act))
        return kWait;
    state.routineStep = state.routineFrames = 0;
    GoTo(kAtFastBreak);
    return kNext;
}

StepResult StepFastBreak(Frame& f) {
    if (RunFastBreakAbility(f.act)) return kWait;
    // RunEach resets only after a call, so the first held item reaction needs this one.
    ResetReaction();
    GoTo(kAtHeldItemReactions);
    return kNext;
}

StepResult StepHeldItemReactions(Frame& f) {
    // The calls run as held items for order 0, 1, 0, 1 and then stat mirrors for 0 and 1. The
    // second round lets an item answer what the other side's item did in the first.
    if (RunEach(6,
                [](int k) {
                    static constexpr int kOrderIndex[6] = {0, 1, 0, 1, 0, 1};
                    return k < 4 ? HeldItemReaction(kOrderIndex[k]) : RunStatMirrorAbility(kOrderIndex[k]);
                },
                ResetReaction))
        return kWait;
    GoTo(kAtEndOfAction);
    return kNext;
}

StepResult StepEndOfAction(Frame& f) {
    // R is the user's skill record, also while bounced.
    const uint16_t skillBefore = GetBattler(f.user).chosenSkill;
    // EndOfAction may put another skill into chosenSkill, which is why the old one is read before
    // the call.
    const int next = EndOfAction(f);
    if (next < 0) return kEnd;
    GoTo(next);
    // A pass with another skill (the battle's last skill taken over, the
    // foe's skill, a random pick) starts in the next frame, which reads
    // that skill's record: run on this frame's record, a skill whose
    // effect takes over a skill would take it over again and again.
    if (next == kAtPrepareStrike && GetBattler(f.user).chosenSkill != skillBefore) return kWait;
    return kNext;
}

// A step number that is out of range ends the action.
StepResult StepOutOfRange(Frame&) {
    // The way out leads through the last step, so the phase is still popped and the counters go
    // back to the start.
    GoTo(kAtEndOfAction);
    return kNext;
}

// Run in list order from the step stored in actionStep, so an action picks up in each frame where
// the last one stopped.
constexpr StepFunction<Frame> kSteps[] = {ACTION_STEPS(STEP_FUNCTION)};

}  // namespace

int ExecuteSkillAction(int order, uint8_t outOfTurn) {
    BattleState& state = GetBattleState();
    SkillActionState& st = g_action;
    // Built anew on every call, so a skill changed in the last frame is read with its own record
    // in this one.
    Frame f;
    const BattleSide* userSide = order == 1 ? state.turnSecond : state.turnFirst;
    // When no turn order has been set, the order number itself serves as the side.
    f.user = userSide ? (userSide->sideIndex == 1 ? 1 : 0) : (order == 1 ? 1 : 0);
    f.outOfTurn = outOfTurn;
    // Id 0 asks for the user's chosen skill. The record is fetched once per call and stays the
    // same for all steps run in it.
    std::memcpy(&f.R, &GetEffectiveSkillRecord(f.user, 0), sizeof f.R);

    return RunSteps(
        kSteps, st.actionStep, f,
        [](Frame& frame) {
            // From the bounce on, the bouncing side acts.
            frame.act = g_action.skillBounced ? 1 - frame.user : frame.user;
            frame.tgt = 1 - frame.act;
            frame.A = &GetBattler(frame.act);
            frame.T = &GetBattler(frame.tgt);
            frame.aName.Take(frame.act, frame.A->shownName);
            frame.tName.Take(frame.tgt, frame.T->shownName);
        },
        StepOutOfRange);
}
