// Skill animations of the block 778-783 (782 is the shared volley): notes
// bouncing between the dolls, notes riding waves or fanned volleys to the
// target, and notes rising and swinging around the actor.
#pragma once

#include <cstdint>

// An upright aura grows at the actor; four notes are thrown one after another
// in arcs, bounce on the ground toward the target, rebound off it to the actor
// and back, until all have left the screen.
int SkillAnimStep778(int32_t side);
void SkillAnimDrawFront778(int32_t side);
// Three notes fly from the actor to the target along waves, one after another.
int SkillAnimStep779(int32_t side);
void SkillAnimDrawFront779(int32_t side);
// The same with the three notes stacked above one another and launched
// further apart.
int SkillAnimStep780(int32_t side);
void SkillAnimDrawFront780(int32_t side);
// Nine notes in three volleys of three, each fanned over three directions,
// shoot at the target and fade where they strike.
int SkillAnimStep781(int32_t side);
void SkillAnimDrawFront781(int32_t side);
// Three notes fade in on the ground line around the actor, rise, swing to
// three tones and fade out (drawn by 762's note layer).
int SkillAnimStep783(int32_t side);

// 782: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront782(int32_t side);
