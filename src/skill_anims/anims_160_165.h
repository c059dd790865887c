// Skill animations of ids 160-165, water skills: a cannon of falling water
// (160), a breath of water jets (161), a rain of ice needles with an ice block
// (162) or in white light (163), ice pillars (164) and a rising spiral of mist
// (165).
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t WaterCanonImage;    // waterCanon.png
extern int32_t AquaBreathImage;    // aquaBreath.png
extern int32_t HyougokuImage[6];   // hyougoku.png, 3 x 2 cells of 38 x 63

// A sphere or puff rising on an orbit around the target: its orbit centre
// (SkillAnimGoal) follows the target's x and rises by `rise`, and the slot is
// placed on the flat ellipse of radii 32 x s and 8 x s about it at the orbit
// angle `phi`.
void RiseOnOrbit(int slot, float targetX, double rise, double s, double phi);
// An orbit angle turned by `turn` and brought back into [-pi, pi].
float TurnOrbitAngle(float phi, double turn);

int SkillAnimStep160(int32_t side);
void SkillAnimDrawBack160(int32_t side);
void SkillAnimDrawFront160(int32_t side);
void SkillAnimLoad160();
void SkillAnimFree160();

int SkillAnimStep161(int32_t side);
void SkillAnimDrawBack161(int32_t side);
void SkillAnimDrawFront161(int32_t side);
void SkillAnimLoad161();
void SkillAnimFree161();

int SkillAnimStep162(int32_t side);
void SkillAnimDrawFront162(int32_t side);

int SkillAnimStep163(int32_t side);
void SkillAnimDrawFront163(int32_t side);

int SkillAnimStep164(int32_t side);
void SkillAnimDrawFront164(int32_t side);
void SkillAnimLoad164();

int SkillAnimStep165(int32_t side);
void SkillAnimDrawBack165(int32_t side);
void SkillAnimDrawFront165(int32_t side);
