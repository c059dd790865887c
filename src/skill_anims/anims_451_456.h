// Skill animations of ids 451-456, the first of the light block: light
// gathered into an orb and fired as a beam while the actor recoils (451), a
// charged shot (452), sparks on the target that ripen into pods (453), a
// volley of light lances (454), a column of light falling over the field
// (455) and three light darts (456).
#pragma once

#include <cstdint>

// Streaks 0-15 gather into the orb (the converging beams), the orb and the
// beam head in the slots of the gathered beam (20 and 21); the screen
// darkening in the screen tint level; the actor tinted red.
int SkillAnimStep451(int32_t side);
void SkillAnimDrawFront451(int32_t side);
// Runs skill 203's charged shot.
void SkillAnimDrawFront452(int32_t side);
// Skill 214's ring and pods in the light colour.
int SkillAnimStep453(int32_t side);
void SkillAnimDrawBack453(int32_t side);
void SkillAnimDrawFront453(int32_t side);
// Skill 26's lance volley with the flash upright and sound 10.
int SkillAnimStep454(int32_t side);
void SkillAnimDrawFront454(int32_t side);
// Skill 380's column of light, drawn from the shared spotlight sheet.
int SkillAnimStep455(int32_t side);
void SkillAnimDrawFront455(int32_t side);
// Three light darts in slots 0-2 fly at the target 10 frames apart and fly on
// through it.
int SkillAnimStep456(int32_t side);
void SkillAnimDrawFront456(int32_t side);
