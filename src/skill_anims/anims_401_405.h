// Skill animations of ids 401-405, the first of the thunder block: a bolt
// falling onto the target (401), the bolt thrown sideways while the actor
// recoils (402), a volley of lightning lances (403), four sparks that spread
// and home in (404) and five lightning strikes around the target (405).
#pragma once

#include <cstdint>

extern int32_t RakuraiDaiImages[3];       // rakurai_dai.png: 3 x 1 cells of 80 x 80
extern int32_t ToujouKaminariImages[4];   // toujoukaminari.png: 4 x 1 cells of 100 x 100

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
