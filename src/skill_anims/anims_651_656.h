// Skill animations of the block 651-656.
#pragma once

#include <cstdint>

// The screen darkens a little, a small star flashes in front of the actor, a
// charge aura opens and a three-cell projectile flies at the target and fades
// where it strikes.
int SkillAnimStep651(int32_t side);
void SkillAnimDrawFront651(int32_t side);
// A seven-cell glow flickers on the actor twice, an aura opens briefly and a
// fist flies at the target and fades where it strikes.
int SkillAnimStep652(int32_t side);
void SkillAnimDrawFront652(int32_t side);
// The screen darkens while three rings shrink onto the actor; it clears while
// the actor lunges forward, an aura opens, a projectile flies at the target
// and the actor slides back while the aura closes.
int SkillAnimStep653(int32_t side);
void SkillAnimDrawFront653(int32_t side);
// A backdrop slides in across the field while two shots leave a charge aura;
// the second leaves early when the first strikes. The draw-front also serves
// skill 673.
int SkillAnimStep654(int32_t side);
void SkillAnimDrawBack654(int32_t side);
void SkillAnimDrawFront654(int32_t side);
// A backdrop fades in and rocks rise through the picture; a beam end swells
// in front of the actor, a second one races to the target with a beam between
// them, a second backdrop replaces the first and the beam end shrinks away.
int SkillAnimStep655(int32_t side);
void SkillAnimDrawBack655(int32_t side);
void SkillAnimDrawFront655(int32_t side);
// A backdrop scrolls down while a three-cell meteor falls onto the target.
int SkillAnimStep656(int32_t side);
void SkillAnimDrawBack656(int32_t side);
void SkillAnimDrawFront656(int32_t side);

