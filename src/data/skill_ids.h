// Skill ids (rows of the skill table) that the battle rules test by id rather
// than by effect, each named by the rule that singles it out.
#pragma once

#include <cstdint>

constexpr uint16_t kSkillOwnTypeBonusBoost = 17;  // its own-type bonus is raised x1.3 more
constexpr uint16_t kSkillNoSkillsLeft = 27;       // used by a doll with no usable skill left
constexpr uint16_t kSkillMissesNature = 225;      // no effect on a Nature type
constexpr uint16_t kSkillMissesEarth = 424;       // no effect on an Earth type

// The seven javelins that the signature boost item raises x1.2.
constexpr uint16_t kSkillFireJavelin = 106;
constexpr uint16_t kSkillAquaJavelin = 155;
constexpr uint16_t kSkillGrassJavelin = 206;
constexpr uint16_t kSkillWindJavelin = 353;
constexpr uint16_t kSkillSparkJavelin = 403;
constexpr uint16_t kSkillLightJavelin = 454;
constexpr uint16_t kSkillShadowJavelin = 603;
inline bool IsSignatureBoostedSkill(uint16_t skill) {
    return skill == kSkillFireJavelin || skill == kSkillAquaJavelin || skill == kSkillGrassJavelin ||
           skill == kSkillWindJavelin || skill == kSkillSparkJavelin || skill == kSkillLightJavelin ||
           skill == kSkillShadowJavelin;
}
