// Skill animations of ids 211-222, the middle of the nature block: a storm of
// leaves under a green tint (211), seven rainbow beams (212), three darts
// under a white tint (213), sparks ripening into pods that fly to the actor
// (214), a spinning leaf disc (215), a forest behind the actor (216), a seed
// that swells, drops and sprouts (217), thorny rings climbing the actor
// (218), seeds falling onto the target (219), a spotlight (220), petals
// swirling under a pink tint (221) and two fairies circling the actor (222).
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t KonohanorasenmichiImage;  // konohanorasenmichi.png
extern int32_t ShinrinyokuImage;         // shinrinyoku.png
extern int32_t IbaranotsutaImage[2];     // ibaranotsuta.png, 2 x 1 cells of 55 x 14
extern int32_t YouseiImage;              // yousei.png

// The storm of leaves: sixteen leaves fly through the target from behind the
// actor under the green tint (slots 0-15: cell ParamA, cell timer ParamB,
// hit ParamC, launch frame ParamD, first cell ParamE). With `randomCells`
// each leaf takes cells 0-2 or 6-8 at random (else 3-5); `actorActs` sets
// the actor acting at the set-up.
int LeafStormStep(int32_t side, bool randomCells, bool actorActs);
// Each leaf while its level shows, alpha-blended at it: its cell of
// hanabira.png at its position, scale and angle (a whole draw callback).
void DrawLeafStorm();

// Two elements circling the actor on the ellipse 32 x 8 size classes (slots
// 0 and 1: orbit angle Angle, depth flag ParamF, 1 behind): those of
// `depth`, added at their levels, `image` at their scale (a whole draw
// callback).
void DrawActorOrbiters(int depth, int image);

// The forest's draw: slot 0 while its level shows, added at it, `image`
// turned about its point (pivotX, 150) at the slot's scale.
void DrawForestBack(int image, float pivotX);

int SkillAnimStep211(int32_t side);
void SkillAnimDrawFront211(int32_t side);
int SkillAnimStep212(int32_t side);
void SkillAnimDrawFront212(int32_t side);
int SkillAnimStep213(int32_t side);
void SkillAnimDrawFront213(int32_t side);
int SkillAnimStep214(int32_t side);
void SkillAnimDrawBack214(int32_t side);
void SkillAnimDrawFront214(int32_t side);
// Its layers: the ring on the target added at 255 in `image`, and the pods
// and their sparks added at their levels in `image`.
void DrawPodRing(int image);
void DrawPodsAndSparks(int image);
int SkillAnimStep215(int32_t side);
void SkillAnimDrawFront215(int32_t side);
void SkillAnimLoad215();
void SkillAnimFree215();
int SkillAnimStep216(int32_t side);
void SkillAnimDrawBack216(int32_t side);
void SkillAnimLoad216();
void SkillAnimFree216();
int SkillAnimStep217(int32_t side);
void SkillAnimDrawBack217(int32_t side);
void SkillAnimDrawFront217(int32_t side);
int SkillAnimStep218(int32_t side);
void SkillAnimDrawBack218(int32_t side);
void SkillAnimDrawFront218(int32_t side);
void SkillAnimLoad218();
void SkillAnimFree218();
// Skill 219's three objects falling beside the target, drawn at `scale` and
// `angle`, and the ring that blooms under it; the ring's last fade ends below
// level 0, or at 0 already with `endAtZero`.
int FallingSeedsStep(int32_t side, double scale, double angle, bool endAtZero);
int SkillAnimStep219(int32_t side);
// The blooming ring's layer: the ground aura of `image` added at the ring's level.
void DrawGroundRingBack(int image);
void SkillAnimDrawBack219(int32_t side);
void SkillAnimDrawFront219(int32_t side);
int SkillAnimStep220(int32_t side);
void SkillAnimDrawBack220(int32_t side);
int SkillAnimStep221(int32_t side);
void SkillAnimDrawBack221(int32_t side);
void SkillAnimDrawFront221(int32_t side);
int SkillAnimStep222(int32_t side);
void SkillAnimDrawBack222(int32_t side);
void SkillAnimDrawFront222(int32_t side);
void SkillAnimLoad222();
void SkillAnimFree222();
