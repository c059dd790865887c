// Skill animations of ids 401-405, the first of the thunder block: a bolt
// falling onto the target (401), the bolt thrown sideways while the actor
// recoils (402), a volley of lightning lances (403), four sparks that spread
// and home in (404) and five lightning strikes around the target (405).
#pragma once

#include <cstdint>

int SkillAnimStep401(int32_t side);
void SkillAnimDrawFront401(int32_t side);
int SkillAnimStep402(int32_t side);
void SkillAnimDrawFront402(int32_t side);
int SkillAnimStep403(int32_t side);
void SkillAnimDrawFront403(int32_t side);
int SkillAnimStep404(int32_t side);
void SkillAnimDrawFront404(int32_t side);
int SkillAnimStep405(int32_t side);
void SkillAnimDrawFront405(int32_t side);
