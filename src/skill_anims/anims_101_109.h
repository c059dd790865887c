// Skill animations of ids 101-109, the first of the fire block: fire pillars
// marching across the field (101), fire balls (102, 104), flames gathering on
// the target and bursting (103), burning grass with rising flames (105), fire
// javelins (106), a hail of fire sprites (107), three dancing flames crossing
// the screen (108) and an explosion over the whole screen (109).
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t HibashiraImage[6];   // hibashira.png, 6 x 1 cells of 48 x 128
extern int32_t EndanImage;          // endan.png
extern int32_t FireJavelinImage[4]; // firejavelin.png, 4 x 1 cells of 33 x 44
extern int32_t HienbuyuuImage[3];   // hienbuyuu.png, 3 x 1 cells of 80 x 64
extern int32_t ExplosionImage;      // explosion.png

// The scrolling backdrop of two copies of `image` (slots 40 and 41), drawn
// at the screen tint level while it is above 0: the draw-back of skill 109.
void DrawScrollingBackdrop(int image);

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
