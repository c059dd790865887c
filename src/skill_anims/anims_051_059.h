// Skill animations of the block 51-59: a ring of lights, a flickering aura, a
// sparkle in a band of light, rings climbing the target, parting rings,
// diamond volleys and sweeping beams.
#pragma once

#include <cstdint>

#include "framework/constants.h"

int SkillAnimStep051(int32_t side);
void SkillAnimDrawFront051(int32_t side);
int SkillAnimStep052(int32_t side);
void SkillAnimDrawFront052(int32_t side);
int SkillAnimStep053(int32_t side);
void SkillAnimDrawBack053(int32_t side);
void SkillAnimDrawFront053(int32_t side);
int SkillAnimStep054(int32_t side);
void SkillAnimDrawBack054(int32_t side);
void SkillAnimDrawFront054(int32_t side);
int SkillAnimStep055(int32_t side);
void SkillAnimDrawBack055(int32_t side);
void SkillAnimDrawFront055(int32_t side);
int SkillAnimStep056(int32_t side);
void SkillAnimDrawFront056(int32_t side);
int SkillAnimStep057(int32_t side);
void SkillAnimDrawFront057(int32_t side);
int SkillAnimStep058(int32_t side);
int SkillAnimStep059(int32_t side);
void SkillAnimDrawFront059(int32_t side);

