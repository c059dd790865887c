// Skill animations of ids 17-19: an angry doll that gathers rays into a muzzle
// of light, fires a beam and recoils (17), a lobbed bomb bursting into a chain
// of explosions (18), and the gathering of rays and the beam alone (19).
#pragma once

#include <cstdint>

int SkillAnimStep017(int32_t side);
void SkillAnimDrawFront017(int32_t side);

int SkillAnimStep018(int32_t side);
void SkillAnimDrawFront018(int32_t side);

int SkillAnimStep019(int32_t side);
void SkillAnimDrawFront019(int32_t side);
