/*
 * Runs a group of skill animations as small state machines, one step per call, and draws their
 * current state. A step function acts on the shared SkillAnimPhase: phase 0 fills the slots it
 * needs, later phases move them, and the result is 1 while the animation runs and 0 once it is
 * over. The matching draw function only reads the same slots, so a slot's level decides whether
 * its picture shows. The parallel SkillAnim arrays are shared by all of these animations, and a
 * ParamA to ParamF entry means something different in each, so a set-up must write whatever its
 * later phases read. Flights also carry a frame bound, which ends them even when nothing is
 * struck.
 */
#include "skill_anims/anims_675_683.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

int FlipOn(int32_t side) { return side == 1 ? 1 : 0; }

// The point size x 32 in front of the actor's centre (at its height), and
// the same x at the target's height.
Vec2 ThrowPoint(int32_t side) { return UprightAuraPlace(side); }
// Starting at the target's own height lets a shot with no vertical speed reach its centre.
Vec2 ThrowPointAtTarget(int32_t side) { return Vec2{ThrowPoint(side).x, DollCentre(AnimTarget(side)).y}; }

// A level of 0 does not tell a spent projectile from one still waiting, so callers that launch in
// turn can see true before the last one has left. With levels 0, 255, 0 the result is false; with
// a count of 0 it is true.
bool AllLevelsOut(int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimAlpha[i] > 0.0f) return false;
    return true;
}

// --- 675 -------------------------------------------------------------------------------
constexpr int kCards = 5;

// The cards start at -24, -12, 0, 12 and 24 times the doll size from the actor's centre and share
// one goal 24 sizes above it. Each speed is the card's own distance over 60, so near and far cards
// arrive together. At size 1 the middle card covers 24 in steps of 0.4, and the outer ones about
// 33.94 in steps of about 0.57.
void SetUp675(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sA = DollSize(actor);
    const Vec2 a = DollCentre(actor);
    SkillAnimGoal[0] = Vec2{a.x, float(double(a.y) - 24.0 * sA)};
    SkillAnimAlpha[0] = 0.0f;  // the level of all five
    for (int i = 0; i < kCards; ++i) {
        SkillAnimPos[i] = Vec2{float(double(a.x) + sA * (12.0 * i - 24.0)), a.y};
        SkillAnimScale[i] = float(sA);
        SkillAnimAngle[i] = 0.0f;
        // Every card meets the others after 60 moves.
        const double dx = double(SkillAnimGoal[0].x) - double(SkillAnimPos[i].x);
        const double dy = double(SkillAnimGoal[0].y) - double(SkillAnimPos[i].y);
        PolarToVector(SkillAnimVel[i], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// --- 676, 677, 683: the fist volley --------------------------------------------------------
struct FistVolley {
    // The trail copies begin at slot 6, so projectile slots must stay below that.
    int count;             // projectiles in slots 0..count-1
    double scale;
    uint8_t launchSound;
    // It has to be a frame already past when the strike comes, so that the waiting projectile is
    // due.
    float hurriedLaunch;   // the launch frame a strike gives the next one
    // The waves of 683: animated pictures, no trails, the aura at the
    // target's height, a set-up call of its own, and a bound tested before
    // the frame is counted.
    bool waves;
};
constexpr FistVolley kFist676{1, 4.0, 92, 0.0f, false};
constexpr FistVolley kFist677{2, 4.0, 92, 0.0f, false};
constexpr FistVolley kWaves683{2, 3.0, 89, 1.0f, true};
// The longest flight in frames. Phase 2 ends sooner once every projectile's level is out.
constexpr int32_t kFistFrames = 90;

// The three trail copies of projectile i.
int TrailOf(int i) { return 6 + 6 * i; }

// All projectiles share one start and one horizontal speed of 46 a frame; only the launch frames 0
// and 10 keep two of them apart. AnimDirection gives the sign of both speed and quarter turn, so
// the other side is a mirror image. For fists the trail copies are put on the start as well, or
// the first trail would be drawn from places left in those slots earlier.
void SetUpFists(int32_t side, const FistVolley& m) {
    const Vec2 start = ThrowPointAtTarget(side);
    const double sigma = AnimDirection(side);
    for (int i = 0; i < m.count; ++i) {
        SkillAnimPos[i] = start;
        SkillAnimVel[i] = Vec2{float(sigma * 46.0), 0.0f};
        SkillAnimAngle[i] = float(sigma * double(float(PI * 0.5)));
        SkillAnimScale[i] = float(m.scale);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(10 * i);                 // launch frame
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;     // struck, launched
        if (m.waves) SkillAnimParamF[i] = SkillAnimParamE[i] = 0.0f;  // picture timer, index
        else
            for (int k = 0; k < 3; ++k) SkillAnimPos[TrailOf(i) + k] = start;
    }
    StartChargeAura(m.waves ? start : ThrowPoint(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The trails are stepped before the fists, so they work from the positions of the frame before. A
// strike brings the next launch forward only if there is a next projectile and its launched flag
// is still 0. If the first fist of 677 strikes in frame 6, the launch frame of the second drops
// from 10 to 0, which is already past.
void FlyFists(int32_t side, const FistVolley& m, int32_t n) {
    TurnChargeAura();
    if (!m.waves)
        for (int i = 0; i < m.count; ++i) MoveTrailUp(i, TrailOf(i));
    // Both sounds are made anew in each call, so two projectiles launched or striking in the same
    // frame are heard as one, while a strike in a later frame is heard again.
    OncePerCallSound launch, hit;
    // A struck one stays where it struck and fades.
    FlyAtTarget(
        side, m.count, n,
        [&](int i, bool moving) {
            MoveOrLaunchShot(i, moving, launch, m.launchSound);
            if (!moving && m.waves) CycleCells(SkillAnimParamF[i], SkillAnimParamE[i], 0, 3);
        },
        [&](int i) {
            // A strike sends the next one off at once.
            if (i + 1 < m.count && SkillAnimParamD[i + 1] == 0.0f) SkillAnimParamB[i + 1] = m.hurriedLaunch;
            hit.Play(SoundHit);
        });
}

// Called once per frame until the aura reports that it has closed. Fist levels are cleared only
// then, so a fist cut off by the frame bound can stay on screen while the aura shrinks.
void CloseFists(int32_t side, const FistVolley& m) {
    if (!CloseAuraFrame(side, 3.0)) return;
    if (!m.waves)
        for (int i = 0; i < m.count; ++i) SkillAnimAlpha[i] = 0.0f;
    SkillAnimPhase = kDonePhase;
}

// The fists fall through from set-up into the first aura frame, while the waves spend a call on
// set-up alone. Nothing here leaves phase 1, so that is up to ChargeAuraFrame.
int FistVolleyStep(int32_t side, const FistVolley& m) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpFists(side, m);
        if (m.waves) return 1;
        [[fallthrough]];
    case 1:
        ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0);
        return 1;
    case 2: {
        // The two ways of counting differ by one frame. Counting from 0, the fists fly in frames 0
        // to 88 and the call that counts to 90 already begins closing. The waves fly in frames 0
        // to 89, change phase in the next call and close from the one after.
        const int32_t n = SkillAnimFrame;
        if (m.waves) {
            if (n >= kFistFrames) {
                SkillAnimPhase = 3;
                return 1;
            }
        } else if (++SkillAnimFrame >= kFistFrames) {
            SkillAnimPhase = 3;
            CloseFists(side, m);
            return 1;
        }
        FlyFists(side, m, n);
        if (m.waves) SkillAnimFrame = n + 1;
        // 255 lies beyond the bound of 90, so the next call ends the flight. This must stay below
        // the line that stores n + 1, which would otherwise overwrite it.
        if (AllLevelsOut(0, m.count)) SkillAnimFrame = 255;
        return 1;
    }
    case 3:
        CloseFists(side, m);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void DrawFists(int32_t side, const FistVolley& m) {
    BeginAnimDraw();
    // The aura goes first so that the projectiles lie over it.
    DrawUprightAura(Sheets().mgc6[12]);
    if (!m.waves) SetSampleFilter(0);
    for (int i = 0; i < m.count; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        if (!m.waves) {
            DrawWithTrail(i, TrailOf(i), Sheets().kobusi[i], FlipOn(side));
            continue;
        }
        // The waves are drawn at half width: scale 3 gives 1.5 across and 3 down, before the
        // quarter turn is applied.
        const double scale = SkillAnimScale[i];
        SetBlendMode(kBlendAdd, level);
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 24.0f, 40.0f, 0.5 * scale, scale,
                           double(SkillAnimAngle[i]), Sheets().hadoudan_1[18 + int(SkillAnimParamE[i])], 1,
                           FlipOn(side));
    }
    EndAnimDraw();
}

// --- 678 -------------------------------------------------------------------------------
constexpr int kBalls = 3;
constexpr int32_t kBallFrames = 180;

// Lob678 moves a ball first and then adds 1 to its vertical speed. Over 32 moves the extra 16
// upward makes 512, while the growing speed gives back 0 + 1 + ... + 31 = 496, which leaves the 16
// above the centre. Changing the gravity, the divisor or the order of those two steps moves the
// arc off the target.
void SetUp678(int32_t side) {
    const Vec2 p = ThrowPoint(side), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kBalls; ++i) {
        SkillAnimPos[i] = SkillAnimGoal[i] = p;
        // Over the target's centre after 32 moves, 16 above it.
        SkillAnimVel[i] = Vec2{float((double(t.x) - double(p.x)) * 0.03125),
                               float((double(t.y) - double(p.y)) * 0.03125 - 16.0)};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(16 * i);  // launch frame
        SkillAnimParamC[i] = 0.0f;           // struck
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The flight ends at frame 180, or in the call after all three levels are 0. Because waiting balls
// have level 0 too, ball 2 never leaves if balls 0 and 1 are both out before its launch in frame
// 32.
void Lob678(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= kBallFrames) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    for (int i = 0; i < kBalls; ++i) {
        if (f >= int32_t(SkillAnimParamB[i])) {
            // The test for equality makes the launch happen once, and relies on the frame rising
            // by exactly 1 per call.
            if (f == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(102);
            }
            if (SkillAnimParamC[i] == 0.0f) {
                MoveSprite(i);
                SkillAnimVel[i].y += 1.0;
                SkillAnimAngle[i] = float(double(SkillAnimAngle[i]) + double(float(PI)) / 10.0);
            } else {
                // Shown on the frame of its strike, gone on the next.
                SkillAnimAlpha[i] = 0.0f;
            }
        }
        GroundBounce(i);
        // Tested after the move and the bounce, so the strike is judged at the place that is
        // drawn. The struck flag in ParamC lets each ball count once.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(142);
            SetDollPose(target, PoseHit);
        }
    }
    // A ball not yet launched counts as spent.
    SkillAnimFrame = AllLevelsOut(0, kBalls) ? 255 : f + 1;
}

// --- 679 -------------------------------------------------------------------------------
constexpr int kWindOrbs = 2;
constexpr int32_t kWindFrames = 240;

// The directions are 0 and half a turn, so the orbs leave on opposite sides of the actor. The goal
// is taken here once and is not updated if the target's doll moves later.
void SetUp679(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kWindOrbs; ++i) {
        SkillAnimParamB[i] = 0.0f;                                   // distance from the actor
        SkillAnimParamA[i] = float(i * PI * AnimDirection(side));    // direction
        SkillAnimPos[i] = a;
        SkillAnimGoal[i] = t;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The place is worked out afresh from the actor's current centre plus a growing offset, so the
// orbs follow the actor while they spread. Vel holds that offset here and becomes a real speed
// only at the end of the phase.
void Spread679(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(89);
        SetDollPose(AnimActor(side), PoseActing);
    }
    for (int i = 0; i < kWindOrbs; ++i) {
        RaiseLevel(SkillAnimAlpha[i], 4.0);
        SkillAnimParamB[i] = RaisedLevel(SkillAnimParamB[i], 4.0, 256.0);
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamB[i]);
        const Vec2 a = DollCentre(AnimActor(side));
        SkillAnimPos[i] = Vec2{a.x + SkillAnimVel[i].x, a.y + SkillAnimVel[i].y};
    }
    if (SkillAnimFrame < 60) return;
    for (int i = 0; i < kWindOrbs; ++i) {
        // Sixty steps of 4 bring the level to 240 only, so it is set to full here. The distance
        // likewise ends at 240, short of its limit of 256.
        SkillAnimAlpha[i] = 255.0f;
        // ParamA now changes from the spread direction to the flight direction, aimed from where
        // each orb stands, so the two paths meet at the goal.
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], SkillAnimGoal[i]));
        const double d = SkillAnimParamA[i];
        SkillAnimVel[i] = Vec2{float(32.0 * std::cos(d)), float(32.0 * std::sin(d))};
    }
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

void Fly679(int32_t side) {
    if (SkillAnimFrame >= kWindFrames) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    Battler& target = AnimTarget(side);
    OncePerCallSound hit;
    for (int i = 0; i < kWindOrbs; ++i) {
        // An orb that struck has level 0 and is skipped from then on, which keeps it from striking
        // twice.
        if (!(SkillAnimAlpha[i] > 0.0f)) continue;
        MoveSprite(i);
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0)) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
    // The count below still runs after this, so Close679 is entered with frame 1 when both orbs
    // struck, but with frame 0 when the bound ended the flight.
    if (AllLevelsOut(0, kWindOrbs)) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
    }
    ++SkillAnimFrame;
}

// --- 682 -------------------------------------------------------------------------------
constexpr int kCharge = 0;   // the charge picture; the ball is drawn at its place
// Only the scale of this slot is used. It lies outside the needles' slots 1 to 8, so growing the
// ball cannot disturb them.
constexpr int kBallScale = 10;
constexpr int kFirstNeedle = 1;
constexpr int kLastNeedle = 8;
constexpr int32_t kVolleyFrames = 60;

// ParamB and ParamC mean picture timer and index in slot 0, but launch frame and struck flag in
// slots 1 to 8. A random draw of 0 aims 11.25 degrees to one side, each further step adds 5.625,
// and a draw of 2 aims straight at the target. The picture is turned a quarter turn further than
// the flight direction. Launch frames run 0, 4, 8 up to 28.
void SetUp682(int32_t side) {
    const Vec2 p = ThrowPointAtTarget(side), t = DollCentre(AnimTarget(side));
    SkillAnimPos[kCharge] = p;
    SkillAnimScale[kCharge] = 4.0f;
    SkillAnimAlpha[kCharge] = 255.0f;
    SkillAnimParamB[kCharge] = SkillAnimParamC[kCharge] = 0.0f;  // picture timer, index
    for (int j = kFirstNeedle; j <= kLastNeedle; ++j) {
        SkillAnimPos[j] = p;
        const float aim = float(AngleTo(p, t) + (double(GetRandom(4)) * PI / 32.0 - PI / 16.0));
        SkillAnimParamA[j] = aim;
        PolarToVector(SkillAnimVel[j], aim, 32.0f);
        SkillAnimAngle[j] = float(PI * 0.5 + double(aim));
        SkillAnimScale[j] = 4.0f;
        SkillAnimAlpha[j] = 0.0f;
        SkillAnimParamB[j] = float(4 * (j - 1));          // launch frame
        SkillAnimParamC[j] = SkillAnimParamD[j] = 0.0f;   // struck, launched
    }
    SkillAnimScale[kBallScale] = 0.0f;
    PlaySoundEffect(SoundCharge);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The picture changes every 4 calls through three cells: timer 4 gives index 1, 11 gives 2 and 12
// gives 0 again. The ball needs about 40 calls to pass 4.0; it is then held at 4.0, the charge
// picture goes out and the volley begins.
void Charge682() {
    SkillAnimParamB[kCharge] += 1.0;
    SkillAnimParamC[kCharge] = float((int(SkillAnimParamB[kCharge]) / 4) % 3);
    float& ball = SkillAnimScale[kBallScale];
    ball = float(double(ball) + double(0.1f));
    if (ball > 4.0f) {
        ball = 4.0f;
        SkillAnimAlpha[kCharge] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
    }
}

void Volley682(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= kVolleyFrames) {
        SkillAnimPhase = kDonePhase;
        return;
    }
    // At 0.1 a frame the ball is gone after about 40 of the 60 frames, while the last needles are
    // still flying.
    LowerLevel(SkillAnimScale[kBallScale], double(0.1f));
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    for (int j = kFirstNeedle; j <= kLastNeedle; ++j) {
        if (f >= int32_t(SkillAnimParamB[j])) {
            // A needle moves in its launch frame too, so it is first seen 32 away from the ball's
            // centre.
            MoveSprite(j);
            if (SkillAnimParamD[j] == 0.0f) {
                SkillAnimParamD[j] = 1.0f;
                SkillAnimAlpha[j] = 255.0f;
                launch.Play(89);
            }
        }
        // A needle flies on after its strike and counts it once.
        if (HitTestDollImage(target, SkillAnimPos[j].x, SkillAnimPos[j].y, 0.0) && SkillAnimParamC[j] == 0.0f) {
            SkillAnimParamC[j] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
    SkillAnimFrame = f + 1;
}

}  // namespace

// --- 675 -------------------------------------------------------------------------------

int SkillAnimStep675(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp675(side);
        return 1;
    case 1:
        // 255 / 8.5 = 30, so fading in and fading out take 30 calls each.
        SkillAnimAlpha[0] += 8.5;
        if (SkillAnimAlpha[0] >= 255.0f) {
            SkillAnimAlpha[0] = 255.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        // The call that finds 60 moves nothing, so the cards make exactly the 60 moves their
        // speeds were divided by. Change both numbers together.
        if (SkillAnimFrame >= 60) {
            PlaySoundEffect(88);
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        ++SkillAnimFrame;
        for (int i = 0; i < kCards; ++i) MoveSprite(i);
        return 1;
    case 3:
        SkillAnimAlpha[0] -= 8.5;
        if (SkillAnimAlpha[0] <= 0.0f) {
            SkillAnimAlpha[0] = 0.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront675(int32_t side) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int i = 0; i < kCards; ++i)
            DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]),
                              double(SkillAnimAngle[i]), Sheets().fuda[1], 1, FlipOn(side));
    }
    EndAnimDraw();
}

// --- 676, 677, 683 ---------------------------------------------------------------------

int SkillAnimStep676(int32_t side) { return FistVolleyStep(side, kFist676); }
void SkillAnimDrawFront676(int32_t side) { DrawFists(side, kFist676); }
int SkillAnimStep677(int32_t side) { return FistVolleyStep(side, kFist677); }
void SkillAnimDrawFront677(int32_t side) { DrawFists(side, kFist677); }
int SkillAnimStep683(int32_t side) { return FistVolleyStep(side, kWaves683); }
void SkillAnimDrawFront683(int32_t side) { DrawFists(side, kWaves683); }

// --- 678 -------------------------------------------------------------------------------

int SkillAnimStep678(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp678(side);
        return 1;
    case 1:
        ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0);
        return 1;
    case 2:
        Lob678(side);
        return 1;
    case 3:
        if (CloseAuraFrame(side, 3.0)) {
            // Balls still in flight at the bound are cleared only when the aura has closed.
            for (int i = 0; i < kBalls; ++i) SkillAnimAlpha[i] = 0.0f;
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront678(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc5[12]);
    DrawSpriteLayer(0, kBalls - 1, kBlendAdd, Sheets().hikariken[12]);
    EndAnimDraw();
}

// --- 679 -------------------------------------------------------------------------------

namespace {

// After the bound the orbs still flying go out first; the actor's pose goes
// back to normal in the next call.
void Close679(int32_t side) {
    // Frame 0 means the bound was reached with an orb still lit. Fly679 hands over frame 1 when
    // both have struck, and this step is then skipped.
    if (SkillAnimFrame == 0) {
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        SkillAnimFrame = 1;
        return;
    }
    SetDollPose(AnimActor(side), PoseNormal);
    SkillAnimPhase = kDonePhase;
}

}  // namespace

int SkillAnimStep679(int32_t side) { return ThreePhaseStep(side, SetUp679, Spread679, Fly679, Close679); }

void SkillAnimDrawFront679(int32_t side) {
    BeginAnimDraw();
    // The orbs keep this fixed tilt of 45 degrees, mirrored by side, whatever direction they fly
    // in.
    const double angle = PI * -0.25 * AnimDirection(side);
    for (int i = 0; i < kWindOrbs; ++i)
        DrawSlotSprite(i, kBlendAdd, Sheets().kazeuzudan[12], double(SkillAnimScale[i]), angle, FlipOn(side));
    EndAnimDraw();
}

// --- 681 -------------------------------------------------------------------------------

int SkillAnimStep681(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        // Speed and gravity both scale with the doll, so a larger one leaps higher in the same
        // time. At size 1 the leap peaks at 55 and returns to 0 on move 21, as 21 x 10 = 210 = 0 +
        // 1 + ... + 20.
        SkillAnimVel[0].y = float(-10.0 * double(DollSize(actor)));
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        PlaySoundEffect(28);
        SetDollPose(actor, PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return 1;
    case 2:
        // Rising, turning 20 degrees a frame, until it is back on the ground.
        actor.spriteAngle = float(double(actor.spriteAngle) + double(float(PI / -9.0)));
        actor.spriteY = float(double(actor.spriteY) + double(SkillAnimVel[0].y));
        SkillAnimVel[0].y = float(double(SkillAnimVel[0].y) + double(DollSize(actor)));
        if (actor.spriteY >= 0.0f) {
            // Landing seldom falls on a full turn or exactly on the ground, so both values are set
            // to 0 to leave the doll upright and in place.
            actor.spriteAngle = actor.spriteY = 0.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
        }
        return 1;
    case 3:
        if (SkillAnimFrame >= 30) {
            SetDollPose(actor, PoseNormal);
            SkillAnimPhase = kDonePhase;
        } else {
            ++SkillAnimFrame;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// --- 682 -------------------------------------------------------------------------------

int SkillAnimStep682(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp682(side);
        return 1;
    case 1:
        Charge682();
        return 1;
    case 2:
        // Phase 2 lasts no call of its own: the first volley frame runs in the same call.
        SkillAnimPhase = 3;
        [[fallthrough]];
    case 3:
        Volley682(side);
        return 1;
    case 4:
        // This animation ends in phase 5 rather than 4, because one more call puts the actor back
        // to its normal pose before 0 is returned.
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = 5;
        return 1;
    case 5:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront682(int32_t side) {
    BeginAnimDraw();
    // The scale is cut to a whole number for this test, so the ball shows only from scale 1 on:
    // about the first ten calls of its growth, and the last ones of its shrinking, draw nothing.
    if (int(SkillAnimScale[kBallScale]) > 0) {
        SetBlendMode(kBlendAdd, 255);
        DrawImageRotatedF(SkillAnimPos[kCharge].x, SkillAnimPos[kCharge].y, double(SkillAnimScale[kBallScale]), 0.0,
                          Sheets().oodama[4], 1);
    }
    DrawSlotSprite(kCharge, kBlendAdd, Sheets().toukokyokushi_1[3 + int(SkillAnimParamC[kCharge])],
                   double(SkillAnimScale[kCharge]), double(SkillAnimAngle[kCharge]));
    for (int j = kFirstNeedle; j <= kLastNeedle; ++j) {
        const int level = LevelOf(SkillAnimAlpha[j]);
        if (level <= 0) continue;
        const double scale = SkillAnimScale[j];
        SetBlendMode(kBlendAddStraight, level);
        DrawImageRotated3F(SkillAnimPos[j].x, SkillAnimPos[j].y, 9.0f, 18.0f, scale, scale,
                           double(SkillAnimAngle[j]), Sheets().shot[4], 1, FlipOn(side));
    }
    EndAnimDraw();
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 12.
void SkillAnimDrawFront680(int32_t) { DrawVolleyFront(12, kBlendAlpha); }
