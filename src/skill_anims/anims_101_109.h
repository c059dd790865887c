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
extern int32_t EnkusaImage[9];      // enkusa.png, 1 x 9 cells of 16 x 32 (also drawn by skill 121)
extern int32_t FireJavelinImage[4]; // firejavelin.png, 4 x 1 cells of 33 x 44
extern int32_t HienbuyuuImage[3];   // hienbuyuu.png, 3 x 1 cells of 80 x 64
extern int32_t ExplosionImage;      // explosion.png

// Five tiles of burning grass in slots first..first + 4, in a row under the
// target from 128 before it (toward the actor) in steps of 64, at y 474:
// tile 0 the row's near end (cells 0-2), tiles 1-3 its middle (3-5), tile 4
// its far end (6-8). A frame cycles each tile's cells every 4 frames within
// its three and ramps its level by `levelStep` (up to 255 or down to 0); the
// layer adds them at their levels, scale 4, mirrored for side 1.
void SetUpGrassRow(int first, int32_t side);
void BurnGrassRow(int first, double levelStep);
void DrawGrassRow(int first, int32_t side);

// Sixteen fire bubbles in slots first..first + 15 around the target's centre,
// started 5 frames apart: they grow by 1/8 a frame, show over their first 8
// frames and burst (sound 68, the target hit) 64 frames after their start.
void SetUpFireBubbles(int first, int32_t side);
void FireBubblesFrame(int first, int32_t side, int counter);
void DrawFireBubbles(int first);

// The scrolling backdrop of two copies of `image` (slots 40 and 41), drawn
// at the screen tint level while it is above 0: the draw-back of skill 109.
void DrawScrollingBackdrop(int image);

// Skill 101's layer: the upright aura of `auraImage` added at 255, then the
// elements 0..count - 1, each while its level shows, in blend `mode` at it,
// cell (cells[i] mod cellCount) of `sheet` at its position and scale, angle 0.
void DrawAuraAndCellSprites(int auraImage, int count, int mode, const int32_t* sheet, int cellCount,
                            const float* cells);

int SkillAnimStep101(int32_t side);
void SkillAnimDrawFront101(int32_t side);
void SkillAnimLoad101();
void SkillAnimFree101();

int SkillAnimStep102(int32_t side);
void SkillAnimDrawFront102(int32_t side);
void SkillAnimLoad102();
void SkillAnimFree102();

int SkillAnimStep103(int32_t side);
void SkillAnimDrawFront103(int32_t side);

int SkillAnimStep104(int32_t side);
void SkillAnimDrawFront104(int32_t side);

int SkillAnimStep105(int32_t side);
void SkillAnimDrawFront105(int32_t side);
void SkillAnimLoad105();
void SkillAnimFree105();

int SkillAnimStep106(int32_t side);
void SkillAnimDrawFront106(int32_t side);
void SkillAnimLoad106();
void SkillAnimFree106();

int SkillAnimStep107(int32_t side);
void SkillAnimDrawFront107(int32_t side);

int SkillAnimStep108(int32_t side);
void SkillAnimDrawFront108(int32_t side);
void SkillAnimLoad108();
void SkillAnimFree108();

int SkillAnimStep109(int32_t side);
void SkillAnimDrawBack109(int32_t side);
void SkillAnimDrawFront109(int32_t side);
void SkillAnimLoad109();
void SkillAnimFree109();
