// Skill animations of the block 620-627 (623 is the fanned triple volley):
// flames (hinotama.png), stone blocks, slanted beams and an opening eye.
// Own images: tsumiiwa.png (624). 627 draws hametsuEye.png (loaded with the
// borrowed images) and lostcrysis_2.png (loaded by skill 506).
#pragma once

#include <cstdint>

// After a charge aura three small flames fly abreast at the target and on
// through it; the target takes its hit pose when the first one touches it.
int SkillAnimStep620(int32_t side);
// Also the draw-front of 622.
void SkillAnimDrawFront620(int32_t side);
// After a charge aura three flames are lobbed one after another; each
// bounces on the ground halfway, hops into the target and hops on along the
// ground until it leaves the screen.
int SkillAnimStep621(int32_t side);
void SkillAnimDrawFront621(int32_t side);
// After a charge aura three flames fly in a narrow fan at the target; each
// stops and fades where it hits.
int SkillAnimStep622(int32_t side);
// Three stone blocks fall one after another from above the screen in front of
// the actor, pile up on the ground and fade out.
int SkillAnimStep624(int32_t side);
void SkillAnimDrawFront624(int32_t side);
// The field dims a little; eight flames come up beside the target and circle
// it while six beams flash across its centre at random slants.
int SkillAnimStep625(int32_t side);
void SkillAnimDrawBack625(int32_t side);
void SkillAnimDrawFront625(int32_t side);
// Two flames circle the actor while its picture fades out and back in.
int SkillAnimStep626(int32_t side);
void SkillAnimDrawFront626(int32_t side);
// The field goes dark behind the dolls; an eye opens near the middle of the
// screen, a second picture comes up behind it later, and all fades out.
// (Its images are loaded with every battle's: earlier ids draw them too.)
int SkillAnimStep627(int32_t side);
void SkillAnimDrawBack627(int32_t side);
// 623: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront623(int32_t side);
