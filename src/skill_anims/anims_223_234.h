// Skill animations of ids 223-234, the last of the nature block: a healing
// rain (223) or a rising wind (224) scrolling over the field, drops falling
// on the target in three colours (225, 226, 234), the blue dragon over a
// darkened screen (227), two sprites circling the actor (228), pods bursting
// into seeds that fly back (229), bouncing seeds (230), two fans of orbs
// (231), a cloud of petals darting at the target (232) and three lines of
// talismans (233).
#pragma once

#include <cstdint>

int SkillAnimStep223(int32_t side);
void SkillAnimDrawBack223(int32_t side);
int SkillAnimStep224(int32_t side);
void SkillAnimDrawBack224(int32_t side);
int SkillAnimStep225(int32_t side);
void SkillAnimDrawFront225(int32_t side);
void SkillAnimDrawFront226(int32_t side);
int SkillAnimStep227(int32_t side);
void SkillAnimDrawFront227(int32_t side);
void SkillAnimDrawBack228(int32_t side);
void SkillAnimDrawFront228(int32_t side);
int SkillAnimStep229(int32_t side);
void SkillAnimDrawFront229(int32_t side);
int SkillAnimStep230(int32_t side);
void SkillAnimDrawFront230(int32_t side);
int SkillAnimStep231(int32_t side);
void SkillAnimDrawFront231(int32_t side);
int SkillAnimStep232(int32_t side);
void SkillAnimDrawBack232(int32_t side);
void SkillAnimDrawFront232(int32_t side);
void SkillAnimDrawFront233(int32_t side);
void SkillAnimDrawFront234(int32_t side);
// Three lines of talismans: the diamond fan volley (kit/plants.h) at spread 4.
int SkillAnimStep233(int32_t side);
