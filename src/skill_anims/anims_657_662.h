// Skill animations of the block 657-662.
#pragma once

#include <cstdint>

// The actor's picture fades out under a swelling sphere; the sphere flies off
// the top, a backdrop fades in, a projectile crosses the screen through the
// target, the backdrop fades out and the sphere drops back, shrinks and gives
// the picture back.
int SkillAnimStep657(int32_t side);
void SkillAnimDrawBack657(int32_t side);
void SkillAnimDrawFront657(int32_t side);
// An opaque backdrop fades in; a giant fist falls onto the target and fades,
// then eight blasts burst one after another around it.
int SkillAnimStep658(int32_t side);
void SkillAnimDrawBack658(int32_t side);
void SkillAnimDrawFront658(int32_t side);
// A ground aura opens under the target; a fist shoots up out of the ground and
// the target is thrown up spinning and shaking, lands, and the aura closes.
// The draw-back is the ground aura SkillAnimDrawBack659.
int SkillAnimStep659(int32_t side);
void SkillAnimDrawFront659(int32_t side);
// Two orbs spiral in onto the actor, then a projectile flies at the target and
// fades where it strikes.
int SkillAnimStep660(int32_t side);
void SkillAnimDrawFront660(int32_t side);
// After a charge aura three blades fly one after another at three heights
// through the target.
int SkillAnimStep661(int32_t side);
void SkillAnimDrawFront661(int32_t side);
// After a charge aura three waves roll one after another at the target,
// stretching as they go, and fade where they strike.
int SkillAnimStep662(int32_t side);
void SkillAnimDrawFront662(int32_t side);
// 659's draw-back: nothing but the ground aura (mgc6.png cell 12) in blend add.
void SkillAnimDrawBack659(int32_t side);
