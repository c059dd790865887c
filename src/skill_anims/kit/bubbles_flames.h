#pragma once

#include <cstdint>

#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

// The eruption, requesting `eruptionSound` as it breaks out (71 for skill 1).
int EruptionStep(int32_t side, uint8_t eruptionSound);
// Its draw-back: the ground crack and the ground aura.
void DrawEruptionBack(int32_t side);

extern int32_t EnkusaImage[9];      // enkusa.png, 1 x 9 cells of 16 x 32 (also drawn by skill 121)
// Five tiles of burning grass in slots first..first + 4, in a row under the
// target from 128 before it (toward the actor) in steps of 64, at y 474:
// tile 0 the row's near end (cells 0-2), tiles 1-3 its middle (3-5), tile 4
// its far end (6-8). A frame cycles each tile's cells every 4 frames within
// its three and ramps its level by `levelStep` (up to 255 or down to 0); the
// layer adds them at their levels, scale 4, mirrored for side 1.
void SetUpGrassRow(int first, int32_t side);
void BurnGrassRow(int first, double levelStep);
void DrawGrassRow(int first, int32_t side);
// Sixteen fire bubbles in slots first..first + 15 around the target's centre,
// started 5 frames apart: they grow by 1/8 a frame, show over their first 8
// frames and burst (sound 68, the target hit) 64 frames after their start.
void SetUpFireBubbles(int first, int32_t side);
void FireBubblesFrame(int first, int32_t side, int counter);
void DrawFireBubbles(int first);

// A puddle: while the slot's level shows, `image` alpha-blended at it onto the
// flat rectangle of half sizes hx x scale and hy x scale about the slot's
// position, corners truncated.
void DrawPuddle(int slot, int image, double hx, double hy);

// Shared with skills 561 and 736: the aura (cell 11 of mgc5.png, or
// `auraImage`) in `form`, then the puddle in slot kPuddleSlot (cell 9 of
// doku.png, or `puddleImage`) while it has a scale and a level.
constexpr int kPuddleSlot = 1;
void DrawAuraAndPuddle(AuraForm form);
void DrawAuraAndPuddle(AuraForm form, int auraImage, int puddleImage);

// Shared with skill 736, on the slots of 561 (0 the drop, 1 the puddle, 2 the
// splash, 3-10 the bubbles, the aura of slot 1000 standing above the target):
// one frame of the drop's course, the first stage that applies: the drop
// forms, falls, splashes (the aura shrinking, the puddle spreading, the
// target's picture turning purple when `tintTarget`), then the bubbles rise.
void DropCourseFrame(int32_t side, bool tintTarget);
// The drop (cell 0 of `cells`), the splash (cells 1-8) while it plays, in the
// blend and sampling left before, then the bubbles added with `bubbleImage`.
void DrawDropSplashBubbles(const int32_t* cells, int bubbleImage);

// Bubble `index` of a row rising from the ground line under the target, in
// `slot`: at x = centre - 32 x size + 8 x size x index, a random start delay
// (0-32 by 8) in SkillAnimParamC and a random rise of size / 6 to 5 x size / 6
// a frame; its scale 4.0, or a random 1.0-3.0 (drawn first) when
// `randomScale`. SkillAnimParamB counts its frames, ParamD those since it
// started.
void SetUpRisingBubble(int slot, int index, const Battler& target, bool randomScale);
// One frame of the bubbles in slots first..first + count - 1: each one past
// its delay rises, fades in by 32 over its first 33 frames and out by 16 after.
void RiseBubbles(int first, int count);
// Eight flames that come up one after another and circle a doll, in slots
// first..first + 7: ParamA orbit angle, ParamB start frame (5j + 1), ParamE
// frames before circling (1), ParamC touched the target, ParamD and ParamF
// the cells. Each waits at `from` (level 0), thrown from there `r` pixels
// along `away` + pi on its start frame.
void SetUpCirclingFlames(int first, Vec2 from, double away, double r);
// Frame g (from 1) of the flames: on its start frame a flame shows where it
// is thrown, 8 pixels higher, at full level (sound `launch` once a call, none
// for 0); from the next it runs round the circle of the target's size x 32
// about `centre`'s picture centre from its lowest point, by -d x pi / 20 a
// frame, the angle brought back into [-pi, pi] with `pi` (the double, or pi
// rounded to a float). A flame that touches the target only marks itself;
// shown ones flicker.
void CircleFlamesFrame(int32_t side, int first, int32_t g, const Battler& centre, uint8_t launch, double pi);
// Bubbles 0..count - 1 scattered over the target's picture, each up to 16 x
// size pixels off its centre either way (x drawn before y): level and size 0,
// ParamB the clock tick it starts on (5i), ParamC the ticks of its fade in
// (`fadeTicks`), ParamD 0 until it bursts.
void SetUpSwellingBubbles(const Battler& target, int count, float fadeTicks);
// Tick `clock` of those bubbles: each started one grows by 1 / ParamC a tick
// (its first tick requests sound 110 through `start`) and fades in by
// 255 / ParamC while its size is at most 1; above 8 it bursts and fades by
// `burstFade` a tick, its first burst requesting sound 68 through `burst`
// (none when null) and setting the target's hit pose.
void SwellBubbles(Battler& target, int count, float clock, double burstFade, OncePerCallSound& start,
                  OncePerCallSound* burst);
// A flame's cells: three, each shown 4 frames (timer ParamD, cell ParamF).
void FlickerFlameSlot(int slot);
