// Skill animations of ids 17-19: an angry doll that gathers rays into a muzzle
// of light, fires a beam and recoils (17), a lobbed bomb bursting into a chain
// of explosions (18), and the gathering of rays and the beam alone (19).
#pragma once

#include <cstdint>

extern int32_t PunpunImage;  // punpun.png, the anger mark (also drawn by skill 25)

// The gathered beam that skills 17, 19, 21 and 24 share: rays in slots 0-15
// (goal the muzzle point, ParamA thickness, ParamB 0 growing / 1 drawn back),
// the muzzle ball in slot 20 (ParamA pulse, ParamB pulse rising) and the beam
// head in slot 21 (ParamA hit).
constexpr int kBeamMuzzleSlot = 20, kBeamHeadSlot = 21;
// Ray k runs once `count` exceeds 2k + 1: it grows by 0.2 to 2, then stands
// at its goal and shrinks by 0.2 to 0.
void RunRays(int count);
// The head shows and moves; its first touch of the target sets the target's
// pose to 2.
void FireBeamHead(int32_t side);
// The muzzle's scale += step, held at `top`; answers 1 (and holds it at 0)
// when it would fall below 0.
int ScaleMuzzle(double step, double top);
// The recoil while the beam fires: the actor's picture moves back by its size
// class a frame, to 5 size classes at most, and the muzzle (32 x size + 64
// in front of it) and the aura (32 x size) follow its centre in x.
void RecoilBehindMuzzle(int32_t side);
// The way back: forward by its size class a frame up to its place.
void ComeBackFromRecoil(int32_t side);
// Added at 255: the muzzle ball (cell of beamEnd.png) at pulse x scale, and
// while the head shows, the same cell at the head and the beam (cell of
// beam.png) stretched from the muzzle to the head.
void DrawMuzzleAndBeam(int cell);

int SkillAnimStep017(int32_t side);
void SkillAnimDrawFront017(int32_t side);
void SkillAnimLoad017();
void SkillAnimFree017();

int SkillAnimStep018(int32_t side);
void SkillAnimDrawFront018(int32_t side);

int SkillAnimStep019(int32_t side);
void SkillAnimDrawFront019(int32_t side);
