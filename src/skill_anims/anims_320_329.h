// Skill animations of ids 320-329, the last of the steel block: a flash at
// the actor (320), the white tiger over a darkened screen (321), traps thrown
// onto the ground (322), thrown knives bouncing on the ground (323), iron
// balls bouncing off the target (324), three knives (325), three beams (326),
// three lines of talismans (327), spikes rising around the actor (328) and an
// iron ball dropped on the target (329).
#pragma once

#include <cstdint>

int SkillAnimStep320(int32_t side);
void SkillAnimDrawFront320(int32_t side);
int SkillAnimStep321(int32_t side);
void SkillAnimDrawFront321(int32_t side);
int SkillAnimStep322(int32_t side);
void SkillAnimDrawFront322(int32_t side);
int SkillAnimStep323(int32_t side);
void SkillAnimDrawFront323(int32_t side);
int SkillAnimStep324(int32_t side);
void SkillAnimDrawFront324(int32_t side);
int SkillAnimStep325(int32_t side);
void SkillAnimDrawFront325(int32_t side);
int SkillAnimStep326(int32_t side);
void SkillAnimDrawFront326(int32_t side);
// Skill 58's three lines of three talismans at scale 4 in slots 0-8: the
// step of skill 327 and of skill 375.
int SkillAnimStep327(int32_t side);
void SkillAnimDrawFront327(int32_t side);
int SkillAnimStep328(int32_t side);
void SkillAnimDrawBack328(int32_t side);
void SkillAnimDrawFront328(int32_t side);
int SkillAnimStep329(int32_t side);
