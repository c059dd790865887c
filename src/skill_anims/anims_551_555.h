// Skill animations of the block 551-555 (553 is one of the javelin course's
// members, kit/javelin.h).
#pragma once

#include <cstdint>

#include "skill_anims/kit/layers.h"

// A large aura turns behind the actor; sixteen sparks gather into an orb
// above the target; a drop forms under it, falls and splashes; a puddle
// spreads under the target, whose picture turns purple, and thirty light
// columns rise along the ground from the middle outward.
int SkillAnimStep551(int32_t side);
void SkillAnimDrawBack551(int32_t side);
void SkillAnimDrawFront551(int32_t side);
// After a charge aura a ball is lobbed at the target, bouncing on the ground;
// when it touches the target it vanishes and sixteen bubbles swell around it.
int SkillAnimStep552(int32_t side);
void SkillAnimDrawFront552(int32_t side);
// The screen turns magenta while a ball spins up in front of the actor;
// thirty-two pellets of random size shoot at the target one every five
// frames and fade where they strike.
int SkillAnimStep554(int32_t side);
void SkillAnimDrawBack554(int32_t side);
void SkillAnimDrawFront554(int32_t side);
// An orb swells above the target and bursts into sixteen drops that rain on
// it at random angles and speeds and fade where they reach the ground.
int SkillAnimStep555(int32_t side);
void SkillAnimDrawFront555(int32_t side);

// Three poison javelins (kit/javelin.h): sound 45 on the last hit.
int SkillAnimStep553(int32_t side);
void SkillAnimDrawFront553(int32_t side);
