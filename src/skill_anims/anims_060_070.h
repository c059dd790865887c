// Skill animations of the block 60-70: a ring of talismans, a ring rising
// around the actor, gathering bursts of beams and hail, a stampede of fluff
// balls, a sway under a glow, the record bar, the eye over a darkened field,
// and the pillars of skills 37 and 38 over another aura.
#pragma once

#include <cstdint>

int SkillAnimStep060(int32_t side);
void SkillAnimDrawFront060(int32_t side);
int SkillAnimStep061(int32_t side);
void SkillAnimDrawBack061(int32_t side);
void SkillAnimDrawFront061(int32_t side);
void SkillAnimDrawBack062(int32_t side);
void SkillAnimDrawFront062(int32_t side);
int SkillAnimStep063(int32_t side);
void SkillAnimDrawFront063(int32_t side);
int SkillAnimStep064(int32_t side);
void SkillAnimDrawFront064(int32_t side);
int SkillAnimStep065(int32_t side);
void SkillAnimDrawFront065(int32_t side);
int SkillAnimStep066(int32_t side);
void SkillAnimDrawFront066(int32_t side);
int SkillAnimStep067(int32_t side);
void SkillAnimDrawFront067(int32_t side);
int SkillAnimStep068(int32_t side);
void SkillAnimDrawFront068(int32_t side);
void SkillAnimDrawBack069(int32_t side);

// The full-screen darkening by the screen tint level, leaving the sampling as
// it found it (also the draw-back of skills 801 and 806).
void DrawScreenDarkenKeepMode(int32_t side);
