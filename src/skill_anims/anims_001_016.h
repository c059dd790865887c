// Skill animations of ids 1 and 11-16: an eruption under the target (1), a
// charged wave bullet (11), a sniper's sight and beam (12), a ring of
// talismans gathering into the wave bullet (13), objects falling on the
// target (14), four orbs circling the target (15) and a gathering star that
// falls and crushes (16).
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t ChargeOrangeImage[16];  // charge_orange.png, 8 x 2 cells of 96 x 96
extern int32_t SyoujunImage[3];        // syoujun.png, 3 x 1 cells of 37 x 37
extern int32_t SurpriseImage;          // surprise.png
extern int32_t SpeedLines2Image;       // syuutyuusen2.png

// The eruption, requesting `eruptionSound` as it breaks out (71 for skill 1).
int EruptionStep(int32_t side, uint8_t eruptionSound);
// The four orbs of slots 0-3 if visible, in `mode` at their levels, `image` at
// their positions and scales, angle 0, mirrored for side 1.
void DrawCirclingOrbs(int32_t side, int mode, int image);

int SkillAnimStep001(int32_t side);
void SkillAnimDrawBack001(int32_t side);
void SkillAnimDrawFront001(int32_t side);

int SkillAnimStep011(int32_t side);
void SkillAnimDrawFront011(int32_t side);
void SkillAnimLoad011();
void SkillAnimFree011();

int SkillAnimStep012(int32_t side);
void SkillAnimDrawFront012(int32_t side);
void SkillAnimLoad012();
void SkillAnimFree012();

int SkillAnimStep013(int32_t side);
void SkillAnimDrawFront013(int32_t side);

int SkillAnimStep014(int32_t side);
void SkillAnimDrawFront014(int32_t side);
void SkillAnimLoad014();
void SkillAnimFree014();

// Skill 15's circling orbs: `gatherSound` as they start to circle the target,
// `closeSound` (0: none) when their closing-in ends.
int CirclingOrbsStep(int32_t side, uint8_t gatherSound, uint8_t closeSound);
int SkillAnimStep015(int32_t side);
void SkillAnimDrawFront015(int32_t side);

int SkillAnimStep016(int32_t side);
void SkillAnimDrawFront016(int32_t side);
void SkillAnimLoad016();
void SkillAnimFree016();
