// Skill animations of the block 501-510.
#pragma once

#include <cstdint>

#include "framework/constants.h"

// Own images: yoiyami.png (501), lostcrysis_2.png (506, also drawn by skill
// 278), darkarrow.png (507 and 512: 2 cells of 26 x 90 in one row),
// ankokuenbu.png (509), spotlight_2.png (510, also drawn by skill 380: 4
// cells of 56 x 24, 2 x 2).
extern int32_t YoiyamiImage;
extern int32_t LostCrysisImage;
extern int32_t DarkArrowImages[2];
extern int32_t AnkokuenbuImage;
extern int32_t Spotlight2Images[4];

// Sixteen beams of light converge on the screen centre under a picture fading
// in over the field, then two rows of glowing orbs swell outward from it.
int SkillAnimStep501(int32_t side);
void SkillAnimDrawBack501(int32_t side);
void SkillAnimDrawFront501(int32_t side);
void SkillAnimLoad501();
void SkillAnimFree501();
// A dark orb charges in front of the actor, a pulsing one grows farther out
// and a dark beam shoots from it across the target.
int SkillAnimStep502(int32_t side);
void SkillAnimDrawFront502(int32_t side);
// After a dark aura, three glowing orbs fly at the target one after another;
// each hit darkens the target's picture.
int SkillAnimStep503(int32_t side);
void SkillAnimDrawFront503(int32_t side);
// Four glowing rings spread from the actor along the diagonals, then dart at
// the target and vanish as they hit.
int SkillAnimStep504(int32_t side);
void SkillAnimDrawFront504(int32_t side);
// After a dark aura, three volleys of three growing rings roll at the target.
int SkillAnimStep505(int32_t side);
void SkillAnimDrawFront505(int32_t side);
// The screen darkens while an orb swells above the actor; it flies at the
// target and on the hit a picture fades in over the field and out again.
int SkillAnimStep506(int32_t side);
void SkillAnimDrawBack506(int32_t side);
void SkillAnimDrawFront506(int32_t side);
void SkillAnimLoad506();
void SkillAnimFree506();
// After a dark aura, a dark arrow rises in a spinning arc and turns into a
// second arrow that flies at the target.
int SkillAnimStep507(int32_t side);
void SkillAnimDrawFront507(int32_t side);
void SkillAnimLoad507();
void SkillAnimFree507();
// After a dark aura, three small dark orbs fly at the target ten frames apart.
int SkillAnimStep508(int32_t side);
void SkillAnimDrawFront508(int32_t side);
// A dark picture fades in over the field and a wide aura gathers behind the
// actor; eighteen streaks of light shoot through the actor at the target and
// on off the screen.
int SkillAnimStep509(int32_t side);
void SkillAnimDrawBack509(int32_t side);
void SkillAnimDrawFront509(int32_t side);
void SkillAnimLoad509();
void SkillAnimFree509();
// A ring gathers under the target, a pillar of light falls on it and sixteen
// pairs of small lights spiral up around it while the screen darkens a little.
int SkillAnimStep510(int32_t side);
void SkillAnimDrawBack510(int32_t side);
void SkillAnimDrawFront510(int32_t side);
void SkillAnimLoad510();
void SkillAnimFree510();

// --- Shared with skills 511-520 ----------------------------------------------------------
// One frame of a hopping arc: the velocity, then a lift of sin(arc phase) x 10
// on y, and the arc phase on by -pi / 60.
void ArcStep(Vec2& pos, float& arc, Vec2 vel);
// A picture laid over the field: centred on SkillAnimPos[1001] (set to
// (480, 278)) at scale SkillAnimScale[1001] (4), drawn at the level
// SkillAnimAlpha[1001] (0 at the start) in blend alpha while it truncates
// above 0, at the position cut to whole pixels.
void StartFieldPicture();
void DrawFieldPicture(int image);
// The charged course: the set-up (returning 1), the usual 16-frame charge of
// the aura beside the actor (3 x size up to 32 x size), the animation's body
// as phase 2, then its own closing or the usual one (the aura shrinking by
// 3 x the actor's size, the actor's pose back to normal) as phase 3.
int ChargedStep(int32_t side, void (*setUp)(int32_t), void (*body)(int32_t), void (*close)(int32_t) = nullptr);
// Skill 507's course with `arrows` striking arrows (1 or 3) in slots 0..: the
// rising arrow (slot 100) arcs up and turns, the striking arrows take its
// place after 30 frames and fly at 24 a frame; and its draw-front.
int ArrowCourseStep(int32_t side, int arrows);
void DrawArrowCourse(int32_t side, int arrows);
