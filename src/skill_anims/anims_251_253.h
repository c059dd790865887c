// Skill animations of ids 251-253, the first of the earth block: a giant
// figure that descends from the sky while rock columns rise and the screen
// flashes white (251); stone pillars that burst out of the ground under the
// target and toss it while the field quakes (252); a boulder that falls before
// the target and an eruption that throws it up (253).
#pragma once

#include <cstdint>

int SkillAnimStep251(int32_t side);
void SkillAnimDrawBack251(int32_t side);
void SkillAnimDrawFront251(int32_t side);
int SkillAnimStep252(int32_t side);
void SkillAnimDrawBack252(int32_t side);
void SkillAnimDrawFront252(int32_t side);
int SkillAnimStep253(int32_t side);
void SkillAnimDrawFront253(int32_t side);
