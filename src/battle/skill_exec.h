// One side's skill for the turn, frame by frame (ExecuteSkillAction, declared
// with the phase handlers): whether the puppet can act, the SP it spends, the
// used-skill message, the rule check of the skill's effect, immunity, guards,
// the hit check, the animation, the damage, the effect rule, recoil and the
// held-item reactions, and the bookkeeping for the next turn.
//
// The skill effect rules live above the battle rules: the executor reaches
// them through SkillRuleHooks, which the rule tables fill when they are
// registered at start-up. Until then every effect fails its check and its
// apply stage ends at once.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

// The executor's working record. Its step counters survive a battle start:
// the send-out and switch phases reset actionStep, and every action ends by
// setting it back to 0.
struct SkillActionState {
    int32_t actionStep;     // 0-49, 0 = start of a new action
    int32_t actionSubStep;
    int32_t actionFrames;   // frames a finished message has been held
    uint8_t hitFlag;
    uint8_t checkPassed;
    uint8_t noSPLeft;
    uint8_t guardBreakable;
    uint8_t blockedByGuard;
    uint8_t noDamage;
    uint8_t noAnimation;
    uint8_t strikeTurn;
    uint8_t chargeTurn;
    uint8_t confused;
    uint8_t confusedBlocked;
    uint8_t stopped;
    int8_t stopTurns;
    uint8_t followUp;
    uint8_t repeatPass;
    double effectiveness;
    uint8_t criticalHit;
    int32_t randomFactor;   // 85-100
    char revealName[32];
    uint8_t skillBounced;   // acting and target sides exchanged for the rest of the action
};
SkillActionState& GetSkillActionState();

// Values shared by the executor, the damage rules, the held-item reactions and
// the effect rules. A battle start clears all of it and every turn start
// clears statusSkillUsed; within a battle the rest is set before it is read,
// but for statSnapshot, which the stat mirror and the stage-copying item read
// at send-outs and turn ends as the last action left it.
struct SkillSharedState {
    uint8_t effectSucceeded;     // answer of the last check handler
    uint8_t firstStrike;         // 1 during the first strike of an action
    uint8_t statusSkillUsed[2];  // by side index: a Status skill was used this turn
    int32_t faintStep;           // CheckFaint
    int32_t damageStep;          // ApplySkillDamage
    int32_t reactionStep;        // the held-item reactions
    int8_t statSnapshot[2][10];  // per side, the stages by stat type before the action
};
SkillSharedState& GetSkillSharedState();

// How the executor reaches the skill effect rules.
struct SkillRuleHooks {
    int (*RunSkillRuleCheck)(uint16_t effectId, int side);
    int (*RunSkillRuleApply)(uint16_t effectId, int side, int chance);
    // Sets the apply handlers' step counters (ruleStep, subStep) to 0.
    void (*ResetSkillRuleSteps)();
};
SkillRuleHooks& GetSkillRuleHooks();
// Back to the hooks of a program without rule tables.
void ResetSkillRuleHooks();

// The charge counters of the two-turn skills, by index.
enum MultiTurnCounter : int {
    kNoMultiTurnCounter = -1,  // an effect that is not a two-turn one
    kWindCounter,              // windTurns
    kConcentrateCounter,       // concentrateTurns
    kLightCounter,             // lightTurns
    kShadowCounter,            // shadowTurns
    kMistCounter,              // mistTurns
    kMultiTurnCounterCount
};
// A charge counter's values: the charge turn leaves kCharging, which the end
// of turn counts down to kChargeStrikeTurn; kChargeStrikesAtOnce (charged in
// the skill's own weather, or by a full-charge item or a fast break) strikes
// in the same action.
enum ChargeCounterValue : int32_t { kNotCharging, kChargeStrikeTurn, kCharging, kChargeStrikesAtOnce };
// Which counter a two-turn effect (IsTwoTurnEffect) uses; any other effect
// has none: kNoMultiTurnCounter.
int MultiTurnCounterIndex(uint16_t effectId);
// A counter by index; kNoMultiTurnCounter (or any other index outside the
// counters) reads kNotCharging and is never written.
int32_t GetMultiTurnCounter(const Battler& battler, int index);
void SetMultiTurnCounter(Battler& battler, int index, int32_t value);
// Adds to the SP of a skill slot (held to 0..the skill's SP); slots 0-3 also
// write the active puppet's SP byte; slot -1 does nothing.
void AddSkillSP(int slot, Battler& battler, int8_t amount);
// The side's stages into its entries of statSnapshot, by stat type.
void SnapshotStatStages(int side);
