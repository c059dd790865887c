// Skill animations of ids 251-253, the first of the earth block: a giant
// figure that descends from the sky while rock columns rise and the screen
// flashes white (251); stone pillars that burst out of the ground under the
// target and toss it while the field quakes (252); a boulder that falls before
// the target and an eruption that throws it up (253).
#pragma once

#include <cstdint>

// The field quake of the earth block: amplitude `amplitude` falls by 0.2 (held
// at 0) and the field's vertical offset jumps between -A/2 and +A/2 every two
// frames of the counter `frame`. Answers true when the amplitude fell below 0
// this frame (it is then 0).
bool EarthQuakeFrame(float& amplitude, int32_t frame);

int SkillAnimStep251(int32_t side);
void SkillAnimDrawBack251(int32_t side);
void SkillAnimDrawFront251(int32_t side);
int SkillAnimStep252(int32_t side);
void SkillAnimDrawBack252(int32_t side);
void SkillAnimDrawFront252(int32_t side);
int SkillAnimStep253(int32_t side);
void SkillAnimDrawFront253(int32_t side);
