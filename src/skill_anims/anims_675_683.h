// Skill animations of the block 675-683 (680 is a member of the fanned
// triple volley, kit/fanned_volley.h). All draw cells of the shared sheets.
#pragma once

#include <cstdint>

// Five cards in a row across the actor fade in, gather above it and fade out.
int SkillAnimStep675(int32_t side);
void SkillAnimDrawFront675(int32_t side);
// After a charge aura a fist with a three-image trail flies into the target
// (677: two fists; 683: two animated waves, without trails).
int SkillAnimStep676(int32_t side);
void SkillAnimDrawFront676(int32_t side);
int SkillAnimStep677(int32_t side);
void SkillAnimDrawFront677(int32_t side);
int SkillAnimStep683(int32_t side);
void SkillAnimDrawFront683(int32_t side);
// Three glowing balls are lobbed in arcs at the target, bouncing on the
// ground if they miss.
int SkillAnimStep678(int32_t side);
void SkillAnimDrawFront678(int32_t side);
// Two wind orbs slide out to both sides of the actor, then fly at the target.
int SkillAnimStep679(int32_t side);
void SkillAnimDrawFront679(int32_t side);
// The actor's doll leaps up spinning and lands; nothing is drawn.
int SkillAnimStep681(int32_t side);
// A charge picture and a growing ball in front of the actor; eight needles
// are fired at the target with a random spread.
int SkillAnimStep682(int32_t side);
void SkillAnimDrawFront682(int32_t side);
// 680: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront680(int32_t side);
