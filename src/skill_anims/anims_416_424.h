// Skill animations of ids 416-424, the last part of the thunder block: a
// thunder cage spinning on the target (416), a volley of three javelins
// (417), three sparks thrown from above the actor (418), three jittering
// lightning chains (419), bolts falling from above the screen (420, 422),
// a fan of talismans (421), a bolt trailed by growing vortices (423) and a
// spinning spark ball on the target (424).
#pragma once

#include <cstdint>

int SkillAnimStep416(int32_t side);
void SkillAnimDrawFront416(int32_t side);
int SkillAnimStep417(int32_t side);
void SkillAnimDrawFront417(int32_t side);
int SkillAnimStep418(int32_t side);
void SkillAnimDrawFront418(int32_t side);
int SkillAnimStep419(int32_t side);
void SkillAnimDrawFront419(int32_t side);
int SkillAnimStep420(int32_t side);
void SkillAnimDrawFront420(int32_t side);
int SkillAnimStep421(int32_t side);
void SkillAnimDrawFront421(int32_t side);
int SkillAnimStep422(int32_t side);
void SkillAnimDrawFront422(int32_t side);
int SkillAnimStep423(int32_t side);
void SkillAnimDrawFront423(int32_t side);
int SkillAnimStep424(int32_t side);
void SkillAnimDrawFront424(int32_t side);
