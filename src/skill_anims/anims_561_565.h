// Skill animations of the block 561-565 (566 is a member of the fanned
// triple volley, kit/fanned_volley.h).
#pragma once

#include <cstdint>

// A flat aura turns above the target; a drop forms there, falls and splashes;
// a puddle spreads under the target, whose picture turns purple, and eight
// bubbles rise from the ground after random delays.
int SkillAnimStep561(int32_t side);
void SkillAnimDrawBack561(int32_t side);
void SkillAnimDrawFront561(int32_t side);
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
// 566: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront566(int32_t side);
