/*
 * Moves and draws shadows, crescents, balls, orbs and dark panels for a run of skills, one frame
 * per call. A step picks its work by SkillAnimPhase: phase 0 fills the slot arrays, the later
 * phases count SkillAnimFrame, move the slots, test them against the target and change poses and
 * tint. The draw functions only read what the step left in the slots, so a step has to run before
 * its draw. The arrays, counter and phase are shared between the animations, and ParamA to ParamF
 * mean something else in each, so a set-up must write the fields its later phases read. A step
 * answers 1 while it runs and 0 once it is over.
 */
#include "skill_anims/anims_521_527.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/own_images.h"

namespace {

// The target's picture tint level as a ramp value.
void RaiseTint(Battler& doll, double step, double top) { doll.tintLevel = RaisedLevel(doll.tintLevel, step, top); }

// The 16-frame charge of the aura beside the actor (3 x size up to 32 x size).
void ActorCharge(int32_t side) { ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0); }

// --- 521 -------------------------------------------------------------------------------
constexpr int kShadows = 8;
constexpr int kLastShadow = 7;  // the one under the target

// Spreads the shadows over the ground line in eighths of the way from actor to target. With the
// actor at x 200 and the target at x 760 the stride is 70: shadow 0 stands at 270 and shadow 7 at
// 760, right under the target. The start frames run 1, 5, 9 up to 29, so the row grows toward the
// target.
void SetUp521(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kShadows; ++i) {
        SkillAnimParamD[i] = 0.0f;  // frames shown
        SkillAnimParamC[i] = 0.0f;  // cell
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimPos[i] = Vec2{float(double(a.x) + (i + 1) * (double(t.x) - double(a.x)) * 0.125), float(kGroundLine)};
        SkillAnimParamB[i] = float(1 + 4 * i);  // start frame
    }
    // Only the colour is chosen here; the black becomes visible as Shadows521 raises the tint
    // level.
    AnimTarget(side).tintColour = int32_t(MakeColor(0, 0, 0));
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Shadow i shows one more frame: its cell from the frames shown, d frames a
// cell, five cells in turn.
void ShowShadowFrame(int i) {
    // The last shadow holds each cell twice as long. An ordinary shadow is on cell 1 after 4 shown
    // frames and back on cell 0 after 20; the last one needs 40 for the same round.
    const int d = i == kLastShadow ? 8 : 4;
    SkillAnimParamD[i] += 1.0;
    SkillAnimParamC[i] = float((int(SkillAnimParamD[i]) / d) % 5);
}

// Answers true when the phase is over (the wind-down runs in the same call).
bool Shadows521(int32_t side) {
    // Counted before use, so the first frame of the body is 1. The limit of 180 also serves as the
    // exit: writing 180 into the counter ends the phase on the next call.
    const int32_t n = ++SkillAnimFrame;
    if (n >= 180) {
        SkillAnimPhase = 3;
        return true;
    }
    if (n == 1) PlaySoundEffect(47);
    Battler& target = AnimTarget(side);
    const float f = float(n);
    for (int i = 0; i < kShadows; ++i) {
        const float b = SkillAnimParamB[i];
        float& level = SkillAnimAlpha[i];
        // Both bounds are strict, so a shadow with start frame 1 rises on frames 2 to 16. Those 15
        // steps of 24 are more than the 11 needed to reach 255, the exact value the hold below
        // tests for.
        if (b < f && f < b + 16.0f) {
            // Rising.
            level = RaisedLevel(level, 24.0);
            ShowShadowFrame(i);
            continue;
        }
        // Leaves out shadows that have not started. Without this the last shadow, still at level
        // 0, would drop into the fade below on frame 1, find no tint to take back and end the
        // whole animation at once.
        if (!(f >= b + 16.0f)) continue;
        // Full level is the hold, in which the remaining cells play. Dropping the level to 254
        // leaves the hold for good and lets the fade begin in the same call. An ordinary shadow
        // gets there at 20 shown frames, the last one at 40; by then the target's tint has had
        // time to reach its top of 128.
        if (level == 255.0f) {
            ShowShadowFrame(i);
            if (i == kLastShadow) {
                SetDollPose(target, PoseHit);
                RaiseTint(target, 8.0, 128.0);
            }
            // Played its cells once: it starts to fade.
            if (SkillAnimParamD[i] > 16.0f && SkillAnimParamC[i] == 0.0f) level = 254.0f;
        }
        // A faded shadow comes through here on every later frame and is set to 0 again. For the
        // last shadow this repetition is what takes the target's tint back by 8 a frame: 128 is at
        // 0 after 16 frames, and the next one ends the phase.
        if (level < 255.0f) {
            level -= 16.0;
            if (level < 0.0f) {
                level = 0.0f;
                if (i == kLastShadow) {
                    target.tintLevel = float(double(target.tintLevel) - 8.0);
                    if (target.tintLevel < 0.0f) {
                        target.tintLevel = 0.0f;
                        // The next call counts on to 181, passes the limit and goes to the
                        // closing.
                        SkillAnimFrame = 180;
                    }
                }
            }
        }
    }
    return false;
}

// --- 522 -------------------------------------------------------------------------------
constexpr int kCrescents = 4;

// Lines up the crescents at one point beside the actor, to be launched on frames 1, 9, 17 and 25.
// Apart from the first, each is turned off the line to the target by its random number: 0 gives
// -11.25 degrees, 2 gives the straight line, and each unit adds 5.625 degrees.
void SetUp522(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kCrescents; ++i) {
        SkillAnimPos[i] = UprightAuraPlace(side);
        const int r = GetRandom(5);
        const double aim = AngleTo(SkillAnimPos[i], t);
        // The first flies straight; its random number is drawn all the same.
        SkillAnimParamA[i] = i == 0 ? float(aim) : float(aim - PI / 16.0 + r * PI / 32.0);
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 14.0f);
        // The picture stands a quarter turn ahead of the flight direction; Flight522 adds its spin
        // to this angle and leaves the velocity alone.
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + PI / 2.0);
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * i + 1);  // launch frame
        SkillAnimParamC[i] = 0.0f;              // hit
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The first call only sets the pose and leaves the counter at 1. The second test sees the value
// already incremented, so the sixteenth call starts the flight. The counter goes back to 0 there
// so that the flight's first frame is 1, the launch frame of crescent 0.
void WindUp522(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    else if (SkillAnimFrame == 16) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

// Answers 0 in the call that ends the flight.
int Flight522(int32_t side) {
    // The frame number also drives the spin, half a degree times f: frame 1 adds 0.5 degrees,
    // frame 60 adds 30.
    const int32_t f = ++SkillAnimFrame;
    if (f >= 90) {
        SetDollPose(AnimActor(side), PoseNormal);
        // No fading phase follows this flight, so the levels are put out here in one go.
        for (int i = 0; i < kCrescents; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimPhase = kDonePhase;
        return 0;
    }
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    for (int i = 0; i < kCrescents; ++i) {
        // The spin speeds up frame by frame, launched or not.
        SkillAnimAngle[i] = float(double(SkillAnimAngle[i]) + f * PI / 360.0);
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f >= start) {
            MoveSprite(i);
            if (f == start) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(79);
            }
        }
        // A crescent that has hit flies on and does not hit again.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
    return 1;
}

// --- 523 -------------------------------------------------------------------------------
constexpr int kBalls523 = 8;

// Prepares two fans of four balls over the same four places beside the actor, 30 and 10 above and
// 10 and 30 below its centre height. Multiplying the fan by the direction mirrors it for the other
// side.
void SetUp523(int32_t side) {
    const Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    const double sigma = AnimDirection(side);
    for (int s = 0; s < kBalls523; ++s) {
        // j is the fan and k the place within it. Slot 6 gives j = 1 and k = 2: 10 below the
        // centre, 3 degrees off the line, launched on frame 10 with the rest of the second fan.
        const int j = s / 4, k = s % 4;
        SkillAnimPos[s] = Vec2{UprightAuraPlace(side).x, float(double(a.y) - 30.0 + 20 * k)};
        const double aim = AngleTo(SkillAnimPos[s], t);
        SkillAnimParamD[s] = float(aim);
        // Fanned by -9, -3, +3 and +9 degrees about the line to the target.
        SkillAnimParamF[s] = float(aim + sigma * (k * PI / 30.0 - PI / 20.0));
        const double dir = SkillAnimParamF[s];
        SkillAnimVel[s] = Vec2{float(24.0 * std::cos(dir)), float(24.0 * std::sin(dir))};
        SkillAnimAngle[s] = float(sigma * PI / 2.0);
        SkillAnimScale[s] = 4.0f;
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimParamB[s] = float(10 * j);  // launch frame
        SkillAnimParamC[s] = 0.0f;           // hit
    }
    StartChargeAura(UprightAuraPlace(side));
    target.tintColour = int32_t(MakeColor(0, 0, 0));
    // The hits add to this level, so it has to start from 0. Eight hits of 31 make 248, which
    // stays below 255.
    target.tintLevel = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Ends after 60 frames, or earlier once every ball has faded. The early end can't cut off the
// second fan: the first is lit on frame 0 and needs 16 fading steps from 255, while the second
// starts on frame 10.
void Flight523(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    bool done = true;
    Battler& target = AnimTarget(side);
    // Declared outside the loop, so the four balls launched on the same frame share one sound
    // object.
    OncePerCallSound launch, hit;
    for (int s = 0; s < kBalls523; ++s) {
        const int32_t start = int32_t(SkillAnimParamB[s]);
        if (f >= start) {
            if (f == start) {
                SkillAnimAlpha[s] = 255.0f;
                launch.Play(71);
            }
            // Moves before the hit test below, so a ball is tested where it will be drawn and
            // stays at that spot once it has hit.
            if (SkillAnimParamC[s] == 0.0f) MoveSprite(s);
        }
        // A ball stops where it hits and fades by 16 a frame.
        if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
            SkillAnimParamC[s] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
            target.tintLevel = float(double(target.tintLevel) + 31.0);
        }
        if (SkillAnimParamC[s] == 1.0f) LowerLevel(SkillAnimAlpha[s], 16.0);
        if (SkillAnimAlpha[s] != 0.0f) done = false;
    }
    // 255 is merely past the limit of 60, so the next call starts the wind-down. A ball that
    // misses keeps its level, and then the limit ends the flight.
    SkillAnimFrame = done ? 255 : f + 1;
}

// Lowers the target's tint alongside the common fade of the balls. The fade's answer is not used;
// its end is read from SkillAnimPhase, and whatever tint is left then is cleared so that the
// target does not stay darkened.
void WindDown523(int32_t side) {
    Battler& target = AnimTarget(side);
    target.tintLevel = LoweredLevel(target.tintLevel, 16.0);
    StandardFadePhase(side, 0, kBalls523);
    if (SkillAnimPhase == kAnimStepsOver) target.tintLevel = 0.0f;
}

// --- 525 -------------------------------------------------------------------------------
// SkillAnimAlpha[0] is the level of both panels; the front panel spans
// ParamB..ParamC of slot 0, the back panel ParamD..ParamF.
void DrawPanel(float left, float right) {
    // Both panels take their level from slot 0, so they darken and clear together.
    SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[0]));
    DrawRect(int(left), 0, int(right), 720, MakeColor(0, 0, 0), 1);
}

// --- 526 -------------------------------------------------------------------------------
constexpr int kOrbs526 = 4;

// Places two orbs behind the actor and two in front, at uneven heights, all aimed at the target's
// centre. The distances must be complete before the speeds can be worked out, and the speeds
// before the velocities, hence the separate loops.
void SetUp526(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double sigma = AnimDirection(side);
    const double dx[kOrbs526] = {-sigma * 100.0, -sigma * 100.0, sigma * 100.0, sigma * 100.0};
    const double dy[kOrbs526] = {-128.0, 32.0, -192.0, 96.0};
    for (int i = 0; i < kOrbs526; ++i) {
        SkillAnimPos[i] = Vec2{float(double(a.x) + dx[i]), float(double(a.y) + dy[i])};
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], t));
        const double ex = double(t.x) - double(SkillAnimPos[i].x), ey = double(t.y) - double(SkillAnimPos[i].y);
        SkillAnimParamD[i] = float(std::sqrt(ex * ex + ey * ey));
    }
    // Speeds in proportion to the distances, so that all arrive together.
    // When orb 0 already stands on the target's centre there is no proportion
    // to keep: every orb flies at orb 0's speed.
    SkillAnimParamC[0] = 36.0f;
    // Starts at 1 because orb 0 sets the measure. If orb 0 has 720 pixels to go at 36 a frame and
    // another orb 540, that one gets 27, and both need 20 frames from their own launch.
    for (int i = 1; i < kOrbs526; ++i)
        SkillAnimParamC[i] =
            SkillAnimParamD[0] > 0.0f
                ? float(double(SkillAnimParamD[i]) * double(SkillAnimParamC[0]) / double(SkillAnimParamD[0]))
                : SkillAnimParamC[0];
    for (int i = 0; i < kOrbs526; ++i) {
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamC[i]);
        SkillAnimAngle[i] = float(double(SkillAnimParamA[i]) + PI / 2.0);
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = float(8 * i);  // launch frame
        SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Shows the orbs and darkens the screen over 32 calls. The darkness gains 8 a call, so it is at
// 128 after 16 and holds there. The orbs' levels are not capped here; the first frame of Flight526
// sets them to exactly 255.
void Gather526(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    for (int i = 0; i < kOrbs526; ++i) SkillAnimAlpha[i] += kFadeStep;
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark += 8.0;
    if (dark > 128.0f) dark = 128.0f;
    if (SkillAnimFrame >= 32) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

void Flight526(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 60) {
        SkillAnimPhase = 3;
        return;
    }
    // The correction below can be negative: a target of size 2 gives +36, one of size 4 gives -28.
    Battler& target = AnimTarget(side);
    // A test radius of 100 pixels whatever the target's size.
    const double extra = 100.0 - 32.0 * double(DollSize(target));
    OncePerCallSound launch, hit;
    for (int i = 0; i < kOrbs526; ++i) {
        // All orbs are lit on the first frame, whatever their launch frame, and the later ones
        // wait in place until theirs comes.
        if (f == 1) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(150);
        }
        if (f >= int32_t(SkillAnimParamB[i])) MoveSprite(i);
        // The level doubles as the hit mark: an orb put out by its hit keeps moving unseen and
        // fails this test from then on.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, extra) && SkillAnimAlpha[i] != 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
}

// The strict comparison costs one extra call: 16 steps bring 128 to 0, and the seventeenth goes
// below it and ends the animation. The actor's pose is set back on each of these calls, not just
// the last.
void Lighten526(int32_t side) {
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark -= 8.0;
    if (dark < 0.0f) {
        dark = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
    SetDollPose(AnimActor(side), PoseNormal);
}

// --- 527 -------------------------------------------------------------------------------
constexpr int kShadow = 0;

// Puts the shadow on the ground line under the target at the target's own size, which Blacken527
// then shrinks away.
void SetUp527(int32_t side) {
    const Battler& target = AnimTarget(side);
    SkillAnimPos[kShadow] = Vec2{DollCentre(target).x, float(kGroundLine)};
    SkillAnimScale[kShadow] = DollSize(target);
    SkillAnimFrame = 0;
    SkillAnimParamB[kShadow] = 0.0f;  // stage of phase 2
    SkillAnimAlpha[kShadow] = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimPhase = 1;
}

// Brings up the shadow and freezes the target in its hit pose once the level passes 255. The
// counter is not reset on the way out, so the 400-frame limit of Blacken527 includes the frames
// spent here.
void FadeIn527(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        SetDollPose(AnimActor(side), PoseActing);
        PlaySoundEffect(47);
    }
    float& level = SkillAnimAlpha[kShadow];
    level += kFadeStep;
    if (level > 255.0f) {
        level = 255.0f;
        SetDollPose(AnimTarget(side), PoseHitStill);
        SkillAnimPhase = 2;
    }
}

// The shadow shrinks away while the target's picture turns black (stage 0),
// then the picture returns to its colours (stage 1).
void Blacken527(int32_t side) {
    // An upper limit; normally the phase ends when the tint has gone down again in stage 1.
    if (++SkillAnimFrame >= 400) {
        SkillAnimPhase = 3;
        return;
    }
    Battler& target = AnimTarget(side);
    if (SkillAnimParamB[kShadow] == 0.0f) {
        // A thirty-second of the target's size per call, so the shadow is gone after 32 calls
        // whatever that size is. A size of 3 loses 0.09375 each time.
        LowerLevel(SkillAnimScale[kShadow], double(DollSize(target)) * 0.03125);
        target.tintColour = int32_t(MakeColor(0, 0, 0));
        target.tintLevel = float(double(target.tintLevel) + kFadeStep);
        if (target.tintLevel > 255.0f) {
            target.tintLevel = 255.0f;
            SkillAnimParamB[kShadow] = 1.0f;
        }
    } else {
        target.tintLevel = float(double(target.tintLevel) - kFadeStep);
        if (target.tintLevel < 0.0f) {
            target.tintLevel = 0.0f;
            SkillAnimPhase = 3;
        }
    }
}

}  // namespace

// --- 521 -------------------------------------------------------------------------------
int SkillAnimStep521(int32_t side) {
    // The first call sets up and already runs a charge frame. The charge itself moves the phase on
    // to 2. When the shadows are done the closing starts in the same call, so no frame is lost
    // between them.
    switch (SkillAnimPhase) {
    case 0:
        SetUp521(side);
        [[fallthrough]];
    case 1:
        ActorCharge(side);
        return 1;
    case 2:
        if (!Shadows521(side)) return 1;
        [[fallthrough]];
    case 3:
        // Also covers a body that ran into its frame limit with some tint left on the target.
        AnimTarget(side).tintLevel = 0.0f;
        return StandardFadePhase(side, 0, kShadows);
    default:
        return 0;
    }
}

void SkillAnimDrawFront521(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < kShadows; ++i) {
        if (!(SkillAnimAlpha[i] > 0.0f)) continue;
        // Drawn subtractively, standing on the ground line from the point
        // (16, 43) of the cell; the last shadow from the second row.
        SetBlendMode(kBlendSubtract, LevelOf(SkillAnimAlpha[i]));
        // The first five pictures belong to the ordinary shadows, the next five to the last one:
        // its cell 3 is picture 8.
        const int cell = int(SkillAnimParamC[i]) + (i == kLastShadow ? 5 : 0);
        DrawImageRotated2F(SkillAnimPos[i].x, SkillAnimPos[i].y, 16.0f, 43.0f, double(SkillAnimScale[i]), 0.0,
                           KageImages[cell], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// --- 522 -------------------------------------------------------------------------------
int SkillAnimStep522(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp522(side);
        [[fallthrough]];
    case 1:
        WindUp522(side);
        return 1;
    case 2:
        // Passes on the flight's 0, so the step reports its end in the very call that puts out the
        // crescents.
        return Flight522(side);
    default:
        return 0;
    }
}

void SkillAnimDrawFront522(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kCrescents - 1, kBlendAdd, Sheets().moon[8]);
    EndAnimDraw();
}

// --- 523 -------------------------------------------------------------------------------
int SkillAnimStep523(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        // Returns without charging, so the aura's first charge frame falls in the next call.
        SetUp523(side);
        return 1;
    case 1:
        ActorCharge(side);
        return 1;
    case 2:
        Flight523(side);
        return 1;
    case 3:
        WindDown523(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront523(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, Sheets().mgc6[9]);
    DrawSpriteLayer(0, kBalls523 - 1, kBlendAdd, Sheets().tyuudama[9], false);
    EndAnimDraw();
}

// --- 525 -------------------------------------------------------------------------------
int SkillAnimStep525(int32_t side) {
    // The two levels follow one another: the screen tint fills in phase 1, the panels in phase 2,
    // and both go down together in phase 3.
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    float& panels = SkillAnimAlpha[0];
    switch (SkillAnimPhase) {
    case 0: {
        // The front panel covers the actor's half, the back panel the target's.
        const bool left = side != 1;
        SkillAnimParamB[0] = left ? 0.0f : 480.0f;
        SkillAnimParamC[0] = left ? 480.0f : 960.0f;
        SkillAnimParamD[0] = left ? 480.0f : 0.0f;
        SkillAnimParamF[0] = left ? 960.0f : 480.0f;
        SkillAnimFrame = 0;
        panels = 0.0f;
        dark = 0.0f;
        SkillAnimPhase = 1;
        return 1;
    }
    case 1:
        // The counter is only a mark here, so that the pose is set once; the length of this phase
        // comes from the tint level.
        if (SkillAnimFrame == 0) {
            SetDollPose(AnimActor(side), PoseActing);
            SkillAnimFrame = 1;
        }
        dark += kFadeStep;
        if (dark >= 255.0f) {
            dark = 255.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        // Entered with the counter at 0, this gives 90 calls that raise or hold the panels; the
        // next one only changes the phase.
        if (SkillAnimFrame >= 90) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        panels += kFadeStep;
        if (panels >= 255.0f) panels = 255.0f;
        ++SkillAnimFrame;
        return 1;
    case 3:
        // 60 steps of 4.25 bring both levels to 0 exactly.
        LowerLevel(panels, 4.25);
        // The tint decides when the phase ends. It enters at exactly 255 because phase 1 caps it
        // there.
        dark -= 4.25;
        if (dark <= 0.0f) {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    default:
        return 0;
    }
}

// Subtracting white pulls the colours down to black as the level rises. The panel goes on top of
// that tint, so this order matters.
void SkillAnimDrawBack525(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawPanel(SkillAnimParamD[0], SkillAnimParamF[0]);
    EndAnimDraw();
}

void SkillAnimDrawFront525(int32_t) {
    BeginAnimDraw();
    DrawPanel(SkillAnimParamB[0], SkillAnimParamC[0]);
    EndAnimDraw();
}

// --- 526 -------------------------------------------------------------------------------
int SkillAnimStep526(int32_t side) { return ThreePhaseStep(side, SetUp526, Gather526, Flight526, Lighten526); }

void SkillAnimDrawFront526(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kOrbs526 - 1, kBlendAdd, Sheets().hikariken[10]);
    EndAnimDraw();
}

// --- 527 -------------------------------------------------------------------------------
int SkillAnimStep527(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp527(side);
        return 1;
    case 1:
        FadeIn527(side);
        return 1;
    case 2:
        Blacken527(side);
        return 1;
    case 3:
        // Both ways out of Blacken527, the frame limit and the finished stage 1, lead here, so the
        // actor's pose is put back in either case.
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
        return 1;
    default:
        return 0;
    }
}

// The shadow's level stays at 255 after the fade-in; it disappears because its scale goes down to
// 0.
void SkillAnimDrawBack527(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kShadow]));
    DrawImageRotated(int(SkillAnimPos[kShadow].x), int(SkillAnimPos[kShadow].y), double(SkillAnimScale[kShadow]), 0.0,
                     ShadowImage, 1, 0);
    EndAnimDraw();
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 9.
void SkillAnimDrawFront524(int32_t) { DrawVolleyFront(9, kBlendAlpha); }
