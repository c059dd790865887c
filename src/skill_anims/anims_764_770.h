// Skill animations of the block 764-770: sound waves and a mark, notes falling
// in the dark or onto the target, a ring of notes over the actor (with rings
// of light), and swinging notes over a hopping actor.
#pragma once

#include <cstdint>

#include "framework/constants.h"

// Two sound waves spread from the actor toward the target, twice; then a
// three-cell mark plays three times beside the target's head.
int SkillAnimStep764(int32_t side);
void SkillAnimDrawFront764(int32_t side);
// Under a darkened screen eight notes fall at fixed columns, swinging.
int SkillAnimStep765(int32_t side);
void SkillAnimDrawFront765(int32_t side);
// A flat ring of four notes opens above the actor, turns and fades.
int SkillAnimStep766(int32_t side);
void SkillAnimDrawFront766(int32_t side);
// The ring of 766 with three rings of light bursting from the actor; the
// step serves 769 too, whose rings draw in another colour.
int SkillAnimStep767(int32_t side);
void SkillAnimDrawFront767(int32_t side);
void SkillAnimDrawFront769(int32_t side);
// Three notes swing above the actor while it hops four times, to and fro.
int SkillAnimStep768(int32_t side);
void SkillAnimDrawFront768(int32_t side);
// A ground aura opens under the target; three notes fall onto it and shrink
// from where they strike.
int SkillAnimStep770(int32_t side);

