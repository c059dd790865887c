// Skill animations of the block 807-812 (809 is a member of the triple
// spinning shot, kit/spin_shot.h; 812 runs skill 41's step).
#pragma once

#include <cstdint>

// After an upright aura seven balls fly from the actor into a column at the
// middle of the screen and slide on across the target; three of them are
// drawn as dark orbs that leave trails of glowing sparks.
int SkillAnimStep807(int32_t side);
void SkillAnimDrawFront807(int32_t side);
// A magenta glow fills the screen while an aura grows; eight notes fly from
// the actor in looping arcs to the target and circle it, darkening behind
// the doll and glowing in front of it.
int SkillAnimStep808(int32_t side);
void SkillAnimDrawBack808(int32_t side);
void SkillAnimDrawFront808(int32_t side);
// A tall picture fades in behind the dolls and scrolls upward while the
// target stretches and shrinks in its hit pose.
int SkillAnimStep810(int32_t side);
void SkillAnimDrawBack810(int32_t side);
void SkillAnimDrawFront810(int32_t side);
// An after-image of the actor cycles through five pictures in front of it
// while three dark streaks dash from the actor across the screen.
int SkillAnimStep811(int32_t side);
void SkillAnimDrawFront811(int32_t side);
// A dark three-cell burst at the actor's feet over a ground aura (the step
// and the ground aura are skill 41's and the shared member's).
void SkillAnimDrawFront812(int32_t side);

// 809: the triple spinning shot (kit/spin_shot.h, step SpinShotStep),
// subtracted, with the burst picture 664 loads.
void SkillAnimDrawFront809(int32_t side);
// 812's draw-back: nothing but the ground aura (mgc5.png cell 3) in blend add.
void SkillAnimDrawBack812(int32_t side);
