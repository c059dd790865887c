// Courses of shots that fly at the target frame by frame: trails, the
// fly-at-target and shot-course frames, dash streaks, shot columns, piercing
// shots and the bounce course.
#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// The three trail copies in slots trail..trail + 2 move up: the last takes the
// middle's place, the middle the first's, the first the projectile's.
void MoveTrailUp(int slot, int trail);
// Frame n for the projectiles of slots 0..count-1 that fly at the target
// (SkillAnimParamB start frame, ParamC struck): each started one is moved while
// it has not struck (onStart(k, true)) and then launched if it is not yet
// (onStart(k, false)); every one, started or not, is tested for its first
// strike (onHit(k), the target's hit pose), and those that struck lose 16 of
// level a frame (unless `fadeStruck` is false: they fly on through the target).
// The slots may begin at `first`.
template <typename Start, typename Hit>
void FlyAtTarget(int32_t side, int count, int32_t n, Start onStart, Hit onHit, int first = 0, bool fadeStruck = true) {
    Battler& target = AnimTarget(side);
    for (int k = first; k < first + count; ++k) {
        if (n >= int32_t(SkillAnimParamB[k])) {
            if (SkillAnimParamC[k] == 0.0f) onStart(k, true);
            onStart(k, false);
        }
        if (HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0) && SkillAnimParamC[k] == 0.0f) {
            SkillAnimParamC[k] = 1.0f;
            onHit(k);
            SetDollPose(target, PoseHit);
        }
        if (fadeStruck && SkillAnimParamC[k] == 1.0f) LowerLevel(SkillAnimAlpha[k], 16.0);
    }
}
// One call of the shots of slots 0..count-1 that fly at the target for at
// most `length` calls (counter F): once F reaches `length` the closing phase
// (3) begins, the counter kept. Otherwise the aura turns, the shots fly
// (FlyAtTarget with onStart and onHit) and the counter goes up by one, or to
// 255 once every shot's level is 0 (the next call ends the phase).
template <typename Start, typename Hit>
void ShotCourseFrame(int32_t side, int count, int32_t length, Start onStart, Hit onHit) {
    const int32_t f = SkillAnimFrame;
    if (f >= length) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    FlyAtTarget(side, count, f, onStart, onHit);
    bool done = true;
    for (int k = 0; k < count; ++k)
        if (SkillAnimAlpha[k] != 0.0f) done = false;
    SkillAnimFrame = done ? 255 : f + 1;
}
// Streaks 0..count - 1 that dash from (x, y - 32 + 32i) at 32 pixels a frame
// toward the target: ParamB the frame each starts on (10i + 1), ParamC its
// state (0 waiting, 1 running, 2 struck), Scale its length (0), level 255.
void SetUpDashStreaks(int32_t side, int count, float x, float y);
// Frame f of the streaks: each started one shows (sound 82) on its first
// frame, moves and grows by 0.2 up to 2.0; its first touch of the target
// requests sound 68 and sets the hit pose.
void DashStreaksFrame(int32_t side, int count, int32_t f);
// The usual start of a shot that FlyAtTarget flies: moved while `moving`;
// otherwise, the first time (ParamD marks it launched), shown at full level
// with sound `sound` (once a call through `launch`).
void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound);
// Frame n of shots 0..count - 1 that fly on through the target at full
// level (FlyAtTarget): each started one moves, struck or not, and shows on
// its first frame with `launchSound` (once a call); its first touch of the
// target plays sound 68 (once a call) and sets the hit pose, before a later
// shot of the same frame starts.
void FlyThroughTarget(int32_t side, int count, int32_t n, uint8_t launchSound);
// `count` shots set off in a column from `from`: shot i starts 16 x size
// pixels above it, lowered by 16 x size x i, and flies `speed` pixels a frame
// along `direction`; scale 2, level 0, start frame 1, not struck.
void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size);
// One frame of the shots of slots 0..count-1 that fly on through the target:
// the counter goes up first and at 90 the closing phase (3) begins with the
// counter at 0 (the answer false). Otherwise the aura turns and every started
// shot moves, shows at full level on its start frame (sound `launchSound`
// once a call) and then `flying(k)`; a shot's first touch of the target
// plays `hitSound` (once a call), calls `onHit(k)` and sets the hit pose.
template <typename Flying, typename Hit>
bool PiercingShotsFrame(int32_t side, int count, uint8_t launchSound, uint8_t hitSound, Flying flying, Hit onHit) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return false;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    FlyAtTarget(
        side, count, g,
        [&](int k, bool unstruck) {
            if (unstruck) return;
            MoveSprite(k);
            if (g == int32_t(SkillAnimParamB[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(launchSound);
            }
            flying(k);
        },
        [&](int k) {
            hit.Play(hitSound);
            onHit(k);
        },
        0, false);
    return true;
}
// Sprites 0..count - 1 thrown one after another from the aura beside the actor
// (ParamB the frame each leaves, 8 apart from 1; ParamC its bounce state: 0
// out, 1 back from the target, 2 out again, 3 flying on):
// each falls in an arc onto the ground line and bounces there toward the
// target (its x step re-aimed at the target until its first contact), turns
// back off the target, off the actor, and flies on past the target at its
// third contact.
struct BounceCourse {
    // The tones of sprite i: launch + launchStep x i when it leaves,
    // rebound + reboundStep x i when it turns off the actor.
    uint8_t launch;
    int launchStep;
    uint8_t rebound;
    int reboundStep;
    // The sprite's angle at screen x while it flies.
    float (*tilt)(float x);
    // With `floatTrail` the point four moves behind a sprite is rounded to
    // floats before it is tested against the screen.
    bool floatTrail;
};
// Each sprite at the upright aura place, level 0 and scale 4, with a step of
// half the way to the target's x in 28 frames and up from the ground line;
// the aura started there, the counter at 0 and phase 1 (the charge) next.
void SetUpBounceCourse(int32_t side, int count);
// One call of the course (phase 2) with the counter raised first: the aura
// turns and the sprites fly (sound 68 at a strike on the target, the tones
// and the hit poses as above, one sound of each kind a call); once no
// sprite's point four moves behind is on the screen, the next call closes.
// At frame 280 the closing (phase 3) begins in the same call.
void BounceCourseFrame(int32_t side, int count, const BounceCourse& course);
