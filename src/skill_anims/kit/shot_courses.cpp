/*
 * Advances thrown or dashing shots one frame a call in the SkillAnim slot arrays, which the
 * courses share. A set-up function first writes each slot's position, step, start frame (ParamB)
 * and contact state (ParamC); the matching frame function reads them to launch, move and strike.
 * The bounce course also drives the phase: its set-up leaves 1, and its frame function raises the
 * counter and closes into 3.
 */
#include "skill_anims/kit/shot_courses.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"

namespace {

// Sprite i's move on frame f; answers whether the point four moves behind it
// is still on the screen.
bool BounceSprite(int32_t side, int i, int32_t f, const BounceCourse& course, OncePerCallSound& tone,
                  OncePerCallSound& strike) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    Vec2& pos = SkillAnimPos[i];
    Vec2& vel = SkillAnimVel[i];
    if (double(f) >= double(SkillAnimParamB[i])) {
        if (f == int32_t(SkillAnimParamB[i])) {
            SkillAnimAlpha[i] = 255.0f;
            tone.Play(uint8_t(course.launch + course.launchStep * i));
        }
        MoveSprite(i);
        vel.y += 1.0;
        SkillAnimAngle[i] = course.tilt(pos.x);
    }
    if (double(pos.y) > kGroundLine) {
        // A fresh upward speed at every touch; re-aimed at the target until
        // its first contact.
        const Vec2 t = DollCentre(target);
        pos.y = float(kGroundLine);
        // Once a contact has reversed the sprite, its x step must survive the ground touch, or it
        // would turn back before reaching the actor.
        if (SkillAnimParamC[i] == 0.0f) vel.x = float((double(t.x) - double(pos.x)) / 28.0);
        // Up is negative, and gravity, added after each move, contributes 0 + 1 + ... + 27 = 378
        // over 28 moves. A target centre 280 above the ground gives -10 - 14 = -24, so -672 + 378
        // = -294: 14 pixels above the centre.
        vel.y = float((double(t.y) - kGroundLine) / 28.0 - 14.0);
    }
    float& contacts = SkillAnimParamC[i];
    const auto reverse = [&vel] { vel = Vec2{-vel.x, -vel.y}; };
    // The contact state gates each test: a sprite still overlapping the target on later frames is
    // in state 1 and does not reverse again.
    if (HitsTarget(side, i) && contacts == 0.0f) {
        contacts = 1.0f;
        reverse();
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    if (HitTestDollImage(actor, pos.x, pos.y, 0.0) && contacts == 1.0f) {
        contacts = 2.0f;
        reverse();
        tone.Play(uint8_t(course.rebound + course.reboundStep * i));
        SetDollPose(target, PoseHit);
    }
    if (HitsTarget(side, i) && contacts == 2.0f) {
        contacts = 3.0f;
        strike.Play(68);
        SetDollPose(target, PoseHit);
    }
    const double x = double(pos.x) - 4.0 * double(vel.x);
    const double y = double(pos.y) - 4.0 * double(vel.y);
    // The rounding matters at the edge: 959.99999999 is inside as a double but becomes 960 as a
    // float.
    if (course.floatTrail) return RectContainsPoint(IntRect{0, 0, 960, 720}, Vec2{float(x), float(y)}) != 0;
    return x >= 0.0 && x < 960.0 && y >= 0.0 && y < 720.0;
}

}  // namespace

void MoveTrailUp(int slot, int trail) {
    // Last copy first: in the opposite order all three would end at the projectile's own position.
    SkillAnimPos[trail + 2] = SkillAnimPos[trail + 1];
    SkillAnimPos[trail + 1] = SkillAnimPos[trail];
    SkillAnimPos[trail] = SkillAnimPos[slot];
}

void SetUpDashStreaks(int32_t side, int count, float x, float y) {
    const float speed = float(32.0 * AnimDirection(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = Vec2{x, float(double(y) - 32.0 + 32.0 * i)};
        SkillAnimVel[i] = Vec2{speed, 0.0f};
        SkillAnimParamB[i] = float(10 * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}

void DashStreaksFrame(int32_t side, int count, int32_t f) {
    for (int i = 0; i < count; ++i) {
        if (f < int32_t(SkillAnimParamB[i])) continue;
        // The state, not an exact frame match, triggers the start, so a streak still appears if
        // its start frame was skipped.
        if (SkillAnimParamC[i] == 0.0f) {
            PlaySoundEffect(82);
            SkillAnimParamC[i] = 1.0f;
            SkillAnimAlpha[i] = 255.0f;
        }
        MoveSprite(i);
        float& length = SkillAnimScale[i];
        length = float(double(length) + 0.2);
        if (length > 2.0f) length = 2.0f;
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 1.0f) {
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamC[i] = 2.0f;
        }
    }
}

void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound) {
    if (moving) MoveSprite(slot);
    else if (SkillAnimParamD[slot] == 0.0f) {
        // ParamD must be 0 before a shot's first call; SetUpShotColumn does not clear it.
        SkillAnimParamD[slot] = 1.0f;
        SkillAnimAlpha[slot] = 255.0f;
        launch.Play(sound);
    }
}

void FlyThroughTarget(int32_t side, int count, int32_t n, uint8_t launchSound) {
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, count, n,
        [&](int k, bool moving) {
            // FlyAtTarget makes the true call only for unstruck shots and the false call for every
            // started one, so moving in the latter alone gives one step a frame, struck or not.
            if (moving) return;
            MoveSprite(k);
            MoveOrLaunchShot(k, false, launch, launchSound);
        },
        [&](int) { strike.Play(SoundHit); }, 0, false);
}

void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        PolarToVector(SkillAnimVel[i], float(direction), speed);
        // `size` only sets the spacing: at 2, shots 0 to 2 start 32 above, level with and 32 below
        // from.y.
        SkillAnimPos[i] = Vec2{from.x, float(double(from.y) - 16.0 * double(size) + 16.0 * double(size) * double(i))};
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 1.0f;
        SkillAnimParamC[i] = 0.0f;
    }
}

void SetUpBounceCourse(int32_t side, int count) {
    const Vec2 p = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = p;
        // Covers half the distance in 28 moves and leaves the rest to the re-aimed bounce: a
        // target 560 away gives 10 a move.
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) * 0.5 / 28.0),
                               float((kGroundLine - double(p.y)) / 28.0 - 14.0)};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * i + 1);
        SkillAnimParamC[i] = 0.0f;
    }
    StartChargeAura(p);
    // The charge counts its 16 frames from 0: a count left by an earlier
    // animation would never meet the 16th.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void BounceCourseFrame(int32_t side, int count, const BounceCourse& course) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 280) {
        SkillAnimPhase = 3;
        CloseAuraClearing(side, count);
        return;
    }
    TurnChargeAura();
    OncePerCallSound tone, strike;
    bool onScreen = false;
    // BounceSprite stands left of || so that it runs for every sprite; the other way round, one
    // sprite on screen would stop the later ones from moving.
    for (int i = 0; i < count; ++i) onScreen = BounceSprite(side, i, f, course, tone, strike) || onScreen;
    if (!onScreen) EndPhaseEarly(1024);
}
