// Rules of the ailments, skill usability, ability triggers and turn order that
// the skill execution calls, with the least bodies that keep a battle going:
// the plain skill record, the plain usability tests, no ability trigger and a
// bare ailment. They go when those rules land.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/skill_doll.h"

// The skill as it works now; 0 = the side's chosen skill. One shared record.
SkillRecord& GetEffectiveSkillRecord(int side, uint16_t skillId);
int CheckSkillUsable(Battler& battler, int slot, uint8_t randomPick, uint16_t opponentAbility);
int CountUsableSkills(Battler& battler, uint8_t randomPick, uint16_t opponentAbility);
int RunForm311Trigger(int side);
int RunForm382Trigger(int side, uint8_t category);
int RunForm379Trigger(int side, uint8_t category, uint16_t effectId);
// 0 nothing happened, 10 nullified, 20 nullified with a reaction, 1 running.
int RunIncomingSkillAbility(int side);
// 0 the ability nullifies the skill, 1 it does not.
int AbilityBlocksSkill(uint16_t ability, int side, uint16_t skillId);
int RunAfterHitAbility(int side);
int RunFastBreakAbility(int side);
int RunDefenderHitAbility(int side, uint8_t critical, double effectiveness);
int RunStatMirrorAbility(int order);
// 0 when the ailment can be inflicted.
int CanInflictAilment(int side, int ailment, uint8_t ignoreTypes, int secondAilment);
int InflictAilmentWithMessage(int ailment, int side, int secondAilment);
