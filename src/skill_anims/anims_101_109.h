// Skill animations of ids 101-109, the first of the fire block: fire pillars
// marching across the field (101), fire balls (102, 104), flames gathering on
// the target and bursting (103), burning grass with rising flames (105), fire
// javelins (106), a hail of fire sprites (107), three dancing flames crossing
// the screen (108) and an explosion over the whole screen (109).
#pragma once

#include <cstdint>

int SkillAnimStep101(int32_t side);
void SkillAnimDrawFront101(int32_t side);

int SkillAnimStep102(int32_t side);
void SkillAnimDrawFront102(int32_t side);

int SkillAnimStep103(int32_t side);
void SkillAnimDrawFront103(int32_t side);

int SkillAnimStep104(int32_t side);
void SkillAnimDrawFront104(int32_t side);

int SkillAnimStep105(int32_t side);
void SkillAnimDrawFront105(int32_t side);

int SkillAnimStep106(int32_t side);
void SkillAnimDrawFront106(int32_t side);

int SkillAnimStep107(int32_t side);
void SkillAnimDrawFront107(int32_t side);

int SkillAnimStep108(int32_t side);
void SkillAnimDrawFront108(int32_t side);

int SkillAnimStep109(int32_t side);
void SkillAnimDrawBack109(int32_t side);
void SkillAnimDrawFront109(int32_t side);
