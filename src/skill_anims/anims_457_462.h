// Skill animations of ids 457-462 of the light block: three light cannons
// with star showers (457), an arc of light over six pillars (458), a moon
// that turns into three arrows (459), falling star flares (460) and two
// protective fields (461, 462).
#pragma once

#include <cstdint>

extern int32_t MoonBooImages[2];        // moonboo.png: 2 x 1 cells of 26 x 90
extern int32_t StarFlareImages[2];      // starflare.png: 2 x 1 cells of 18 x 86
extern int32_t FieldBarrierImage;       // fieldbarrier_1.png
extern int32_t FieldBarrierBurst[4];    // fieldbarrier_2.png: 4 x 1 cells of 113 x 83
extern int32_t FieldProtectBurst[4];    // fieldprotect_2.png: 4 x 1 cells of 90 x 78

int SkillAnimStep457(int32_t side);
void SkillAnimDrawBack457(int32_t side);
void SkillAnimDrawFront457(int32_t side);
int SkillAnimStep458(int32_t side);
void SkillAnimDrawFront458(int32_t side);
int SkillAnimStep459(int32_t side);
void SkillAnimDrawFront459(int32_t side);
int SkillAnimStep460(int32_t side);
void SkillAnimDrawFront460(int32_t side);
// The protective field of skills 461 and 462.
int SkillAnimStep461(int32_t side);
void SkillAnimDrawFront461(int32_t side);
void SkillAnimDrawFront462(int32_t side);
