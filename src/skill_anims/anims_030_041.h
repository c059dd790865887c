// Skill animations of ids 30-41: smaller ground shock waves (30, 31), a
// stream of orbs (32), fans of orbs and scales (33, 36), a spinning triangle
// (34), orbs turning into aimed shots (35), pillars of light that rise around
// the actor and then strike the target (37, 38), three aimed scales (39), a
// shaking red flash (40) and a burst at the actor's feet (41).
#pragma once

#include <cstdint>

#include "platform/draw.h"

int SkillAnimStep030(int32_t side);
void SkillAnimDrawFront030(int32_t side);
void SkillAnimDrawFront031(int32_t side);
int SkillAnimStep032(int32_t side);
void SkillAnimDrawFront032(int32_t side);
int SkillAnimStep033(int32_t side);
void SkillAnimDrawFront033(int32_t side);
int SkillAnimStep034(int32_t side);
void SkillAnimDrawFront034(int32_t side);
int SkillAnimStep035(int32_t side);
void SkillAnimDrawFront035(int32_t side);
int SkillAnimStep036(int32_t side);
void SkillAnimDrawFront036(int32_t side);
int SkillAnimStep037(int32_t side);
int SkillAnimStep038(int32_t side);
void SkillAnimDrawBack037(int32_t side);
void SkillAnimDrawFront037(int32_t side);
int SkillAnimStep039(int32_t side);
void SkillAnimDrawFront039(int32_t side);
int SkillAnimStep040(int32_t side);
int SkillAnimStep041(int32_t side);
void SkillAnimDrawBack041(int32_t side);
void SkillAnimDrawFront041(int32_t side);
