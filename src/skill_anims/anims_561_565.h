// Skill animations of the block 561-565 (566 is a member of the fanned
// triple volley, kit/volley.h).
#pragma once

#include <cstdint>

// A flat aura turns above the target; a drop forms there, falls and splashes;
// a puddle spreads under the target, whose picture turns purple, and eight
// bubbles rise from the ground after random delays.
int SkillAnimStep561(int32_t side);
void SkillAnimDrawBack561(int32_t side);
void SkillAnimDrawFront561(int32_t side);
// Shared with skill 736, on the slots of 561 (0 the drop, 1 the puddle, 2 the
// splash, 3-10 the bubbles, the aura of slot 1000 standing above the target):
// one frame of the drop's course, the first stage that applies: the drop
// forms, falls, splashes (the aura shrinking, the puddle spreading, the
// target's picture turning purple when `tintTarget`), then the bubbles rise.
void DropCourseFrame(int32_t side, bool tintTarget);
// The drop (cell 0 of `cells`), the splash (cells 1-8) while it plays, in the
// blend and sampling left before, then the bubbles added with `bubbleImage`.
void DrawDropSplashBubbles(const int32_t* cells, int bubbleImage);
// After a charge aura three smoke shots fly at the target one after another,
// swaying up and down and tilting as they go, and fly on through it.
int SkillAnimStep562(int32_t side);
void SkillAnimDrawFront562(int32_t side);
// After a charge aura three blobs are lobbed at the target, bouncing on the
// ground; a blob that touches the target stops and plays a four-cell splash.
int SkillAnimStep563(int32_t side);
void SkillAnimDrawFront563(int32_t side);
// After a charge aura three volleys of three pellets, fanned around the line
// to the target, shoot at it; a pellet stops where it strikes and fades.
int SkillAnimStep564(int32_t side);
void SkillAnimDrawFront564(int32_t side);
// Two volleys of three slower smoke shots that fly on through the target.
int SkillAnimStep565(int32_t side);
void SkillAnimDrawFront565(int32_t side);
