#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

// The four orbs of slots 0-3 if visible, in `mode` at their levels, `image` at
// their positions and scales, angle 0, mirrored for side 1.
void DrawCirclingOrbs(int32_t side, int mode, int image);
// Skill 15's circling orbs: `gatherSound` as they start to circle the target,
// `closeSound` (0: none) when their closing-in ends.
int CirclingOrbsStep(int32_t side, uint8_t gatherSound, uint8_t closeSound);

// A sphere or puff rising on an orbit around the target: its orbit centre
// (SkillAnimGoal) follows the target's x and rises by `rise`, and the slot is
// placed on the flat ellipse of radii 32 x s and 8 x s about it at the orbit
// angle `phi`.
void RiseOnOrbit(int slot, float targetX, double rise, double s, double phi);
// An orbit angle turned by `turn` and brought back into [-pi, pi].
float TurnOrbitAngle(float phi, double turn);

// Skill 172's rising double spiral around the target (tinting it and hitting
// it at the end of the charge, with `chargeSound`), or around the actor with
// the target left alone.
int SpiralPairsStep(int32_t side, bool aroundActor, uint8_t chargeSound);
// Its layers: the ground aura of `auraImage` and the spheres behind the
// doll, then the spheres in front, all of `sphereImage`.
void DrawSpiralBack(int auraImage, int sphereImage);
void DrawSpiralFront(int sphereImage);
// Bouncing mud balls lobbed at the target: the step of skills 178 and 269.
int LobbedMudBallsStep(int32_t side);

// Shots lobbed from the actor's front: at S, flying to stand 16 pixels above
// the target's centre after 32 frames.
void SetUpLobbedShots(int32_t side, double scale, int launchStep, int launchOffset);
void FlyLobbed(int slot);

// Two elements circling the actor on the ellipse 32 x 8 size classes (slots
// 0 and 1: orbit angle Angle, depth flag ParamF, 1 behind): those of
// `depth`, added at their levels, `image` at their scale (a whole draw
// callback).
void DrawActorOrbiters(int depth, int image);

// Slot 0's angle turned by 0.02 pi a frame (mirrored on side 1), back to 0
// once it reaches a full turn.
void TurnSphere(int32_t side);

// The target orbit of an element whose orbit angle w is SkillAnimAngle and
// depth flag SkillAnimParamF (1: behind the dolls). Placing it puts it at
// centre(target) + (size x 32 cos w, size x 8 sin w); a frame places it, sets
// the flag from the sign of w (kept at 0), turns w by -d x pi / 20 and brings
// it back into [-pi, pi].
void PlaceOnTargetOrbit(int slot, int32_t side);
void TargetOrbitFrame(int slot, int32_t side);
// The turn of an orbit element (angle w in SkillAnimAngle, depth flag in
// SkillAnimParamF): the flag from the sign of w (1 below 0, 0 above, kept at
// exactly 0), then w turned by -d x pi / 20 and brought back into [-pi, pi].
void TurnOrbitElement(int slot, int32_t side);
// The target orbit around another doll (its centre and size class): skill
// 222's fairies circle the actor. The turn still goes by the acting side's
// direction.
void PlaceOnDollOrbit(int slot, const Battler& doll);
void DollOrbitFrame(int slot, int32_t side, const Battler& doll);
// The point at orbit angle w on the flat ellipse around a doll:
// centre + (size x 32 cos w, size x 8 sin w).
Vec2 DollOrbitPoint(const Battler& doll, double w);
// The turn of an orbit angle w with its depth flag (1 behind the dolls): the
// flag from the sign of w (1 below 0, 0 above, kept at exactly 0), then w
// turned by -d x pi / 20 and brought back into [-pi, pi], `pi` being the
// bound and the amount added or taken (the double pi, or pi rounded to f32).
void TurnOrbitAngle(float& w, float& depth, int32_t side, double pi);
