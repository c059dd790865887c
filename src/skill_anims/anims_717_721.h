// Skill animations of the block 717-721 (shared sheets only).
#pragma once

#include <cstdint>

// Five auras grow, one in front of the actor and four on a half ring behind
// it; an orb swells in each and one after another each fires a beam across the
// field at the target's height; the orbs then shrink away.
int SkillAnimStep717(int32_t side);
void SkillAnimDrawFront717(int32_t side);
// The screen darkens a quarter and sixteen sparkles rise from the ground
// around the actor.
int SkillAnimStep718(int32_t side);
void SkillAnimDrawFront718(int32_t side);
// The actor's picture fades out while six puffs rise around it, then back in.
int SkillAnimStep719(int32_t side);
void SkillAnimDrawFront719(int32_t side);
// The actor's picture glows white while three pairs of sparks burst sideways.
int SkillAnimStep720(int32_t side);
void SkillAnimDrawFront720(int32_t side);
// A disc opens on the ground under the target, two stars circle above its
// head and small balls rise around it; then the disc closes.
int SkillAnimStep721(int32_t side);
void SkillAnimDrawBack721(int32_t side);
void SkillAnimDrawFront721(int32_t side);
