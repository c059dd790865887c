// Skill animations of ids 201-210, the first of the nature block: two plants
// that toss the target up (201), vines spiralling up around the target (202),
// a charged shot (203), four orbs circling the target under a green tint
// (204), a gathered ball of light bursting into petals (205), the grass lance
// volley (206), seeds that burst out of the target and fly back (207), three
// kunai from the front (208), a petal storm over the whole screen (209) and a
// ring of flowers flying at the target (210).
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t TanburuPlantImage[5];  // tanburuPlant.png, 5 x 1 cells of 84 x 66
extern int32_t GrassJavelinImage[4];  // grassjavelin.png, 4 x 1 cells of 66 x 49
extern int32_t SakurafubukiImage;     // sakurafubuki.png
extern int32_t HanadanImage[4];       // hanadan.png, 2 x 2 cells of 58 x 58

int SkillAnimStep201(int32_t side);
void SkillAnimDrawBack201(int32_t side);
void SkillAnimDrawFront201(int32_t side);
void SkillAnimLoad201();
void SkillAnimFree201();
int SkillAnimStep202(int32_t side);
void SkillAnimDrawBack202(int32_t side);
void SkillAnimDrawFront202(int32_t side);
// The charged shot: the charge sprite in slot 0 (cell index ParamC) and the
// shot in slot 1 (pivot x ParamF), which SkillAnimDrawFront203 reads.
int SkillAnimStep203(int32_t side);
void SkillAnimDrawFront203(int32_t side);
// Its layer: the charge sprite (cell firstChargeCell + its cell index of
// toukokyokushi_1.png) and the shot (`shotImage` about its pivot, mirrored
// for side 1), each added at its level.
void DrawChargedShot(int32_t side, int firstChargeCell, int shotImage);
int SkillAnimStep204(int32_t side);
void SkillAnimDrawFront204(int32_t side);
int SkillAnimStep205(int32_t side);
void SkillAnimDrawFront205(int32_t side);
int SkillAnimStep206(int32_t side);
void SkillAnimDrawFront206(int32_t side);
void SkillAnimLoad206();
void SkillAnimFree206();
int SkillAnimStep207(int32_t side);
void SkillAnimDrawFront207(int32_t side);
// Skill 207's layer in the colour of `cell`: the upright aura (mgc6.png), the
// pod (oodama.png) of slot 0 and the seeds (tyuudama.png) of slots 1-5.
void DrawPodAndSeeds(int cell);
int SkillAnimStep208(int32_t side);
void SkillAnimDrawFront208(int32_t side);
// The swirl of skill 209's nine petals (slots 0-8: base point Goal, orbit
// angle ParamA, layer flag ParamB (1 front), launch frame ParamC, cell
// ParamD, cell timer ParamE) on the ellipse 256 x 64 about a base that rises
// from (480, 426) by 4 a frame: the set-up, and one swirl frame numbered c.
void PetalSwirlSetUp(int32_t side);
void PetalSwirlFrame(int32_t side, int c);
// The petals of the layer `front` (0 back, 1 front) in blend `mode` at their
// levels: cell firstCell + their cell of hanabira.png, angle 0.
void DrawSwirlPetals(float front, int elements, int mode, int firstCell);
int SkillAnimStep209(int32_t side);
void SkillAnimDrawBack209(int32_t side);
void SkillAnimDrawFront209(int32_t side);
void SkillAnimLoad209();
void SkillAnimFree209();
int SkillAnimStep210(int32_t side);
void SkillAnimDrawFront210(int32_t side);
void SkillAnimLoad210();
void SkillAnimFree210();
