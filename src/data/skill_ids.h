// Skill ids (rows of the skill table) that the battle rules test by id rather
// than by effect, each named by the rule that singles it out.
#pragma once

#include <cstdint>

constexpr uint16_t kSkillOwnTypeBonusBoost = 17;  // its own-type bonus is raised x1.3 more
constexpr uint16_t kSkillNoSkillsLeft = 27;       // used by a doll with no usable skill left
constexpr uint16_t kSkillMissesNature = 225;      // no effect on a Nature type
constexpr uint16_t kSkillMissesEarth = 424;       // no effect on an Earth type

// The skills the signature boost item raises x1.2.
inline bool IsSignatureBoostedSkill(uint16_t skill) {
    return skill == 106 || skill == 155 || skill == 206 || skill == 353 || skill == 403 || skill == 454 || skill == 603;
}
