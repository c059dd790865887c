// Skill animations of the block 722-730.
#pragma once

#include <cstdint>

// Under a light darkening two turning rings lie on the ground, one under each
// doll, and slide past each other to the other doll (also skill 725's step).
int SkillAnimStep722(int32_t side);
// The darkening and the two rings: mgc6.png cell 1 (722) or cell 2 (725).
void SkillAnimDrawBack722(int32_t side);
void SkillAnimDrawBack725(int32_t side);
// A large emblem fades in above the field, turns and fades out: mean.png
// cell 0 (723) or 1 (726) turning 4 degrees a frame (also skill 726's step),
// crosschange.png (724) turning 6 degrees a frame.
int SkillAnimStep723(int32_t side);
void SkillAnimDrawFront723(int32_t side);
void SkillAnimDrawFront726(int32_t side);
int SkillAnimStep724(int32_t side);
void SkillAnimDrawFront724(int32_t side);
// The actor's own picture swells by a fifth while turning half transparent,
// holds, and returns.
int SkillAnimStep727(int32_t side);
// Under a full darkening a dark silhouette rises from the bottom of the screen
// at the target's x and a second one sinks from the top at the actor's x.
int SkillAnimStep728(int32_t side);
void SkillAnimDrawFront728(int32_t side);
// The emblem of 724 fades in over the actor and turns there.
int SkillAnimStep729(int32_t side);
void SkillAnimDrawFront729(int32_t side);
// A ground aura grows at the actor, slides to the target, where a burst plays
// (drawn by skill 168's draw-front), and shrinks away.
int SkillAnimStep730(int32_t side);

// 730's draw-back: nothing but the ground aura (mgc5.png cell 2) in blend add.
void SkillAnimDrawBack730(int32_t side);
