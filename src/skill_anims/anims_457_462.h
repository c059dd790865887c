// Skill animations of ids 457-462 of the light block: three light cannons
// with star showers (457), an arc of light over six pillars (458), a moon
// that turns into three arrows (459), falling star flares (460) and two
// protective fields (461, 462).
#pragma once

#include <cstdint>

int SkillAnimStep457(int32_t side);
void SkillAnimDrawBack457(int32_t side);
void SkillAnimDrawFront457(int32_t side);
int SkillAnimStep458(int32_t side);
void SkillAnimDrawFront458(int32_t side);
int SkillAnimStep459(int32_t side);
void SkillAnimDrawFront459(int32_t side);
int SkillAnimStep460(int32_t side);
void SkillAnimDrawFront460(int32_t side);
// The protective field of skills 461 and 462.
int SkillAnimStep461(int32_t side);
void SkillAnimDrawFront461(int32_t side);
void SkillAnimDrawFront462(int32_t side);
