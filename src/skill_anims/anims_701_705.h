// Skill animations of the block 701-705.
#pragma once

#include <cstdint>

// A charge aura opens in front of the actor; four stars, one big and three
// small, fly at the target one after another, spinning, and fade where they
// strike.
int SkillAnimStep701(int32_t side);
void SkillAnimDrawFront701(int32_t side);
// The big star (hoshi_dai.png); skill 711 loads it too.
// A ground aura opens under the target under a light darkening; a picture
// rises to the top of the target, then two strands of lights wind upward
// around it, passing behind and in front of the doll.
int SkillAnimStep702(int32_t side);
void SkillAnimDrawBack702(int32_t side);
void SkillAnimDrawFront702(int32_t side);
// A pink tint while a row of 61 light pillars along the bottom of the screen
// rises and falls as a travelling wave.
int SkillAnimStep703(int32_t side);
// The pink tint at the screen tint level (also skill 715's draw-back).
void SkillAnimDrawBack703(int32_t side);
void SkillAnimDrawFront703(int32_t side);
// The actor fades out; three beams strike down from above next to and onto
// the target and sink into the ground; the actor fades back in.
int SkillAnimStep704(int32_t side);
void SkillAnimDrawFront704(int32_t side);
// A charge aura opens in front of the actor; three blades fly through the
// target at its height.
int SkillAnimStep705(int32_t side);
void SkillAnimDrawFront705(int32_t side);

