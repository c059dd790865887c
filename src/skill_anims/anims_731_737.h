// Skill animations of the block 731-737.
#pragma once

#include <cstdint>

// Four sparks spread from the target's centre along the diagonals, stop,
// fly into the actor's centre and fade there.
int SkillAnimStep731(int32_t side);
void SkillAnimDrawFront731(int32_t side);
// A flickering reflection fades in beside each doll, the two facing each
// other, plays its five cells and fades out (behind the dolls).
int SkillAnimStep732(int32_t side);
void SkillAnimDrawBack732(int32_t side);
// Under a light darkening a large glowing ball swells at the top middle of
// the screen.
int SkillAnimStep733(int32_t side);
void SkillAnimDrawFront733(int32_t side);
// The screen turns black and a turning emblem (734) or an opening eye (735)
// stands in the middle of the field behind the dolls; then all fades back.
int SkillAnimStep734(int32_t side);
void SkillAnimDrawBack734(int32_t side);
int SkillAnimStep735(int32_t side);
void SkillAnimDrawBack735(int32_t side);
// A halo over the target drops a drop that splashes on the ground, balls
// rise from it, and sleep marks float beside the target.
int SkillAnimStep736(int32_t side);
void SkillAnimDrawBack736(int32_t side);
void SkillAnimDrawFront736(int32_t side);
// Nine diamonds fly from three points round the actor; near the target each
// turns into a ball and shoots straight into it.
int SkillAnimStep737(int32_t side);
void SkillAnimDrawFront737(int32_t side);

