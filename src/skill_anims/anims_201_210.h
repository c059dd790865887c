// Skill animations of ids 201-210, the first of the nature block: two plants
// that toss the target up (201), vines spiralling up around the target (202),
// a charged shot (203), four orbs circling the target under a green tint
// (204), a gathered ball of light bursting into petals (205), the grass lance
// volley (206), seeds that burst out of the target and fly back (207), three
// kunai from the front (208), a petal storm over the whole screen (209) and a
// ring of flowers flying at the target (210).
#pragma once

#include <cstdint>

int SkillAnimStep201(int32_t side);
void SkillAnimDrawBack201(int32_t side);
void SkillAnimDrawFront201(int32_t side);
int SkillAnimStep202(int32_t side);
void SkillAnimDrawBack202(int32_t side);
void SkillAnimDrawFront202(int32_t side);
// The charged shot: the charge sprite in slot 0 (cell index ParamC) and the
// shot in slot 1 (pivot x ParamF), which SkillAnimDrawFront203 reads.
int SkillAnimStep203(int32_t side);
void SkillAnimDrawFront203(int32_t side);
int SkillAnimStep204(int32_t side);
void SkillAnimDrawFront204(int32_t side);
int SkillAnimStep205(int32_t side);
void SkillAnimDrawFront205(int32_t side);
int SkillAnimStep206(int32_t side);
void SkillAnimDrawFront206(int32_t side);
void SkillAnimDrawFront207(int32_t side);
int SkillAnimStep208(int32_t side);
void SkillAnimDrawFront208(int32_t side);
int SkillAnimStep209(int32_t side);
void SkillAnimDrawBack209(int32_t side);
void SkillAnimDrawFront209(int32_t side);
int SkillAnimStep210(int32_t side);
void SkillAnimDrawFront210(int32_t side);
