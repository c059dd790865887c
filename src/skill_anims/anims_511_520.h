// Skill animations of the block 511-520 and of skill 528.
#pragma once

#include <cstdint>

// Four pictures open one after another left and right of the target, play
// their three cells and fade.
int SkillAnimStep511(int32_t side);
void SkillAnimDrawFront511(int32_t side);
// Skill 507's course with three striking arrows spread over the target's
// height (loads and frees with 507's callbacks).
int SkillAnimStep512(int32_t side);
void SkillAnimDrawFront512(int32_t side);
// After a dark aura, four small creatures hop one after another to the
// target, strike it and hop back.
int SkillAnimStep513(int32_t side);
void SkillAnimDrawFront513(int32_t side);
// A picture fades in over the whole field, stays and fades out slowly.
int SkillAnimStep514(int32_t side);
void SkillAnimDrawBack514(int32_t side);
// Four flickering flames appear one after another around the actor, burn and
// fade.
int SkillAnimStep515(int32_t side);
void SkillAnimDrawFront515(int32_t side);
// A ring of light gathers on the ground under the actor and a burst flares on
// its feet (the ground aura draw-back SkillAnimDrawBack516).
int SkillAnimStep516(int32_t side);
void SkillAnimDrawFront516(int32_t side);
// A ring of light gathers on the ground under the target, turns and shrinks
// away (drawn by the ground aura draw-back SkillAnimDrawBack517).
int SkillAnimStep517(int32_t side);
// After a dark aura, a swirling black mist forms over the target, pulses and
// fades. The step also serves skill 567.
int SkillAnimStep518(int32_t side);
void SkillAnimDrawFront518(int32_t side);
// A wide band of mist drifts across the field away from the actor, fades in,
// drifts and fades out. The step also serves skill 528, whose band is
// koumu.png drawn with the sampling in force.
int SkillAnimStep519(int32_t side);
void SkillAnimDrawBack519(int32_t side);
void SkillAnimDrawBack528(int32_t side);
// After a dark aura, three dark balls are lobbed at the target, bounce on the
// ground and roll on; one that touches the target vanishes.
int SkillAnimStep520(int32_t side);
void SkillAnimDrawFront520(int32_t side);
// 516's draw-back: nothing but the ground aura (mgc5.png cell 11) in blend add.
void SkillAnimDrawBack516(int32_t side);
// 517's draw-back: nothing but the ground aura (mgc6.png cell 2) in blend add.
void SkillAnimDrawBack517(int32_t side);
