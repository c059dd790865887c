// Skill animations of the block 663-668 (664 is the spinning shot template).
#pragma once

#include <cstdint>

// After a charge aura an orb glides to the target's centre and bursts into
// five fragments, which spread, rest, fly back into the actor and fade.
int SkillAnimStep663(int32_t side);
void SkillAnimDrawFront663(int32_t side);
// Under a light darkening a small star flashes in front of the actor and an
// aura opens; two pulsing beam ends swell, their far ends race to the target
// drawing two beams, and the beam ends shrink away.
int SkillAnimStep665(int32_t side);
void SkillAnimDrawFront665(int32_t side);
// A six-cell flash bursts on the actor, an aura opens and a projectile flies
// at the target and fades where it strikes: a three-cell bolt (666) or a fist
// (667), on one step.
int SkillAnimStep666(int32_t side);
void SkillAnimDrawFront666(int32_t side);
void SkillAnimDrawFront667(int32_t side);
// After a charge aura a three-cell bolt squeezed to half its width flies at
// the target and fades where it strikes.
int SkillAnimStep668(int32_t side);
void SkillAnimDrawFront668(int32_t side);
// 664: the triple spinning shot (kit/spin_shot.h, step SpinShotStep), added;
// it loads the burst picture that 809 draws too.
void SkillAnimDrawFront664(int32_t side);
