// May a puppet use the skill in a slot now, what does a skill look like in
// the present situation, and may a puppet leave the field.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/skill_doll.h"

// Refusal codes of CheckSkillUsable, in the order they are tested.
enum SkillRefusal : int {
    SkillUsable = 0,
    SkillEmptySlot = 1,
    SkillSlotOutOfRange = 2,
    SkillNoSP = 3,
    SkillNotByRandomPick = 4,
    SkillNeedsNoItem = 5,        // effect 147 while holding an item
    SkillForcedByItem = 6,       // items 265-267 hold the puppet to repeatSlot
    SkillStatusByItem = 7,       // items 287, 288 forbid Status skills
    SkillOnlyOne = 9,            // effect 144 with no other skill
    SkillLocked = 10,
    SkillTaunted = 11,
    SkillCursed = 12,
    SkillClaimed = 13,
    SkillForbiddenByAbility = 14,  // kAbilityNoOneHitKnockOut against effects 88, 89, 134, 138, 189
    SkillOthersUnused = 15,      // effect 144 before the other skills were used
};

// The refusal code of slot `slot` (0-3; anything else answers SkillSlotOutOfRange). The random
// pick flag refuses the charging and calling skills. Resets repeatSlot to -1
// once the battler no longer holds kFocusLockItem, kSpreadLockItem or kSpeedLockItem.
SkillRefusal CheckSkillUsable(Battler& battler, int slot, uint8_t randomPick, uint16_t opponentAbility);
// The slots 0-3 that CheckSkillUsable answers SkillUsable for.
int CountUsableSkills(Battler& battler, uint8_t randomPick, uint16_t opponentAbility);
// The index-th usable slot in slot order (random pick clear); 0 when there
// are not that many.
int GetUsableSkillSlot(Battler& battler, int index, uint16_t opponentAbility);

// The skill (skill id 0: the side's chosenSkill) as it acts now: its type by
// the party, weather, terrain, abilities and magnetic field, its power, its
// priority and effect chance. One shared record, overwritten by every call.
// Writes the battler's typeChangedByAbility.
const SkillRecord& GetEffectiveSkillRecord(int side, uint16_t skillId);

// 1 when the side's puppet may switch out or escape, 0 when it is held.
int CanBattlerLeave(int side);
