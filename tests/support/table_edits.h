// Tests that change a table record for their own cases: the record as the
// game reads it, to change in place. The test puts it back.
#pragma once

#include <cstdint>

#include "data/skill_doll.h"

// Ids of 1024 or more give skill 0.
inline SkillRecord& EditSkillDataForTest(uint32_t skillId) {
    return const_cast<SkillRecord&>(GetSkillData(skillId));
}

// The species record that the game reads (the one that also keeps the skill
// card marks it found). Ids of 512 or more give species 0.
inline DollRecord& EditDollSpeciesForTest(uint32_t species) { return GetDollSpeciesForCardMarks(species); }
