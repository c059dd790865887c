// Skill animations of the block 771-777: sound waves with a squashing actor,
// rings of light and anger marks; notes circling the target; rings of light
// under blinking speed lines; notes riding waves over a picture.
#pragma once

#include <cstdint>

// Under a darkened screen two sound waves spread from the actor four times
// while its picture squashes and stretches.
int SkillAnimStep771(int32_t side);
void SkillAnimDrawFront771(int32_t side);
// Three sound waves spread from the actor to the right, upward and to the
// left, and three rings of light burst from it.
int SkillAnimStep772(int32_t side);
void SkillAnimDrawFront772(int32_t side);
// Under a red tint two anger marks flash beside the actor's head; then two
// sound waves spread while the actor squashes and stretches. Its load
// callback also serves 776, whose mark is freed here.
int SkillAnimStep773(int32_t side);
void SkillAnimDrawFront773(int32_t side);
// Two notes circle the target, passing behind and in front of it, then stop
// and swing.
int SkillAnimStep774(int32_t side);
void SkillAnimDrawBack774(int32_t side);
void SkillAnimDrawFront774(int32_t side);
// Three rings of light burst from the actor while speed lines blink over the
// battle field.
int SkillAnimStep775(int32_t side);
void SkillAnimDrawFront775(int32_t side);
// An anger mark fades in beside the actor's head while two sound waves
// spread, and fades out.
int SkillAnimStep776(int32_t side);
void SkillAnimDrawFront776(int32_t side);
// After an upright aura grows at the actor, five notes wave their way toward
// the target over a large picture laid behind the dolls.
int SkillAnimStep777(int32_t side);
void SkillAnimDrawBack777(int32_t side);
void SkillAnimDrawFront777(int32_t side);
