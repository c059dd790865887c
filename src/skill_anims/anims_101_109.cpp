/*
 * Plays the skill animations 101 to 109, advancing one frame per call of a step function, while
 * separate draw functions show what the steps left behind. Sprites live in the shared SkillAnim
 * arrays, and an animation gives slots and ParamA to ParamF its own meaning: slot 20 is the ball
 * of skill 102 but a burst of skill 103. A set-up fills the slots and enters the first phase; an
 * opening, a body and a close follow, mostly timed by SkillAnimFrame, and the close calls
 * FinishAnimSteps. Because slots are reused, a set-up has to write whatever its later phases and
 * draw code read.
 */
#include "skill_anims/anims_101_109.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// --- Gathering streaks (skills 103, 105 and 109) --------------------------------------
// A streak: SkillAnimGoal the point it closes in on, ParamA its thickness
// factor, ParamB 0 growing / 1 retracting, ParamC its start counter; its
// scale grows to 2 and it then shrinks into the goal.
void SetUpGatheringStreaks(int first, Vec2 g, int startStep) {
    // The start points lie on a ring of radius 244 around the goal, which is the 122 pixel pivot
    // of DrawStreak times the full scale of 2. A full-grown streak therefore just reaches the
    // goal; change one of these numbers and the others must follow.
    for (int k = 0; k < 16; ++k) {
        const int i = first + k;
        const double a = double(GetRandom(360)) * PI / 180.0;
        SkillAnimGoal[i] = g;
        SkillAnimPos[i] = Vec2{float(double(g.x) + 244.0 * std::cos(a)), float(double(g.y) + 244.0 * std::sin(a))};
        SkillAnimAngle[i] = float(std::atan2(double(SkillAnimPos[i].y) - double(g.y),
                                             double(SkillAnimPos[i].x) - double(g.x)));
        // The 10 keeps a draw of 0 at 10 / 42, about 0.24 of the thickness, so no streak is a bare
        // line.
        SkillAnimParamA[i] = float(double(GetRandom(32) + 10) / 42.0);
        // With a startStep of 2 the counters are 1, 3, 5 up to 31, so the streaks set off two
        // frames apart.
        SkillAnimParamC[i] = float(startStep * k + 1);
        SkillAnimParamB[i] = 0.0f;
        SkillAnimScale[i] = 0.0f;
    }
}

// One frame of a streak; answers 1 in the frame it turns to retracting.
int StreakFrame(int i) {
    // Growth from 0 to 2 in steps of 0.2 takes about ten frames. The frame that passes 2 clamps
    // the scale and flips ParamB, so the answer 1 comes once per streak; Body105 uses it as its
    // hit signal.
    if (SkillAnimParamB[i] == 0.0f) {
        SkillAnimScale[i] += 0.2;
        if (SkillAnimScale[i] <= 2.0f) return 0;
        SkillAnimScale[i] = 2.0f;
        SkillAnimParamB[i] = 1.0f;
        return 1;
    }
    // The anchor moves from the far end to the goal, matching the other pivot DrawStreak picks for
    // a retracting streak, so the shrinking runs toward the goal.
    SkillAnimPos[i] = SkillAnimGoal[i];
    LowerLevel(SkillAnimScale[i], 0.2);
    return 0;
}

// Streaks whose start counter lies below the counter.
void GatheringStreaksFrame(int first, int counter) {
    // The test is strict: a streak with start counter 31 first moves at counter 32. Body105 does
    // its own comparison and also moves a streak in the frame where the two are equal.
    for (int i = first; i < first + 16; ++i)
        if (double(SkillAnimParamC[i]) < double(counter)) StreakFrame(i);
}

// A streak of laser.png cell 1 from its far end (growing) or from the goal
// (retracting): x scale `lengthFactor` x scale, y scale scale x thickness.
void DrawStreak(int i, double lengthFactor, double angle) {
    // The pivot decides which end stays fixed: x 122 holds the far end while the streak grows
    // inward, x 0 holds the goal end while it retracts. The angle points from the goal outward, so
    // both cases lie on the same line.
    const double scale = SkillAnimScale[i];
    const bool retracting = SkillAnimParamB[i] != 0.0f;
    DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, retracting ? 0.0f : 122.0f, 5.0f, scale * lengthFactor,
                       scale * double(SkillAnimParamA[i]), angle, SkillEffectSheets.laser[1], 1);
}

// No level is read here. A streak that has not started is hidden by its scale of 0, so the set-up
// must reset the scales.
void DrawGatheringStreaks(int first) {
    SetBlendMode(kBlendAdd, 255);
    for (int i = first; i < first + 16; ++i) DrawStreak(i, 1.0, double(SkillAnimAngle[i]));
}

// --- Fire balls with a trail (skills 102 and 104) -------------------------------------
// The ball in kBall, its trail in kTrail..kTrail + 2; ParamA hit, ParamB
// launched, ParamC its launch counter.
constexpr int kBall = 20, kTrail = 21;

// The ball starts at level 0 and is shown by FireBallFrame at launch. The three trail slots are
// placed on the ball too, so the trail does not begin at positions left by an earlier animation.
void SetUpFireBall(Vec2 at, Vec2 velocity, double angle, double scale) {
    SkillAnimPos[kBall] = at;
    SkillAnimVel[kBall] = velocity;
    SkillAnimAngle[kBall] = float(angle);
    SkillAnimScale[kBall] = float(scale);
    SkillAnimAlpha[kBall] = 0.0f;
    SkillAnimParamA[kBall] = SkillAnimParamB[kBall] = 0.0f;
    SkillAnimParamC[kBall] = 1.0f;
    for (int k = 0; k < 3; ++k) SkillAnimPos[kTrail + k] = at;
}

// The trail moves up and, from the launch counter on, the ball flies
// (`stopsOnHit`: no more once it has hit); its first flight shows it with
// sound 75; its first hit requests sound 68 and hits the target.
void FireBallFrame(int32_t side, int counter, bool stopsOnHit) {
    // This comes before the ball moves, so the trail works from where the ball stood in the last
    // frame.
    MoveTrailUp(kBall, kTrail);
    // Read before this frame's flight and hit test. A ball that stops on its hit therefore stands
    // still from the following call on, and the hit block below can run just once.
    const bool hit = SkillAnimParamA[kBall] != 0.0f;
    if (double(counter) >= double(SkillAnimParamC[kBall]) && !(stopsOnHit && hit)) {
        MoveSprite(kBall);
        if (SkillAnimParamB[kBall] == 0.0f) {
            SkillAnimParamB[kBall] = 1.0f;
            SkillAnimAlpha[kBall] = 255.0f;
            PlaySoundEffect(75);
        }
    }
    if (!hit && HitsTarget(side, kBall)) {
        SkillAnimParamA[kBall] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
}

// --- Skill 102's flames ---------------------------------------------------------------
// Flames 0-11: ParamA cell, ParamB cell timer, ParamD orbit angle, ParamE
// orbit radius, ParamF level. Their level climbs past 255 (it is drawn as
// 255), so it is kept apart from the level slots.
constexpr int kFlames = 12;

// Screen y grows downward, so an orbit angle of -PI / 2 lies straight above the centre.
void PlaceFlame(int i, Vec2 centre) {
    const double phi = SkillAnimParamD[i], r = SkillAnimParamE[i];
    SkillAnimPos[i] = Vec2{float(double(centre.x) + r * std::cos(phi)), float(double(centre.y) + r * std::sin(phi))};
}

}  // namespace

// --- Shared with skill 121 --------------------------------------------------------------

// --- Shared with skill 126 --------------------------------------------------------------
// A bubble: ParamA burst, ParamC its start counter.

// ================================ Skill 101 ===============================================
// Pillars 0-7: ParamA cell, ParamB cell timer, ParamC appear counter,
// SkillAnimVel the jump that takes a burnt-out pillar off the screen.

namespace {

// Eight pillars stand 96 pixels apart, starting in front of the actor, with appear counters 0, 4,
// 8 up to 28. The jump of 768 is 8 x 96, so pillar i lands where a pillar i + 8 would stand; keep
// it in step with the count and the spacing.
void SetUp101(int32_t side) {
    const double s = ActorSize(side), d = AnimDirection(side);
    const Vec2 a = DollCentre(AnimActor(side));
    for (int i = 0; i < 8; ++i) {
        SkillAnimPos[i] = Vec2{float(double(a.x) + s * 32.0 * d + 96.0 * i * d), 260.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = float(4 * i);
        SkillAnimVel[i] = Vec2{float(768.0 * d), 0.0f};
    }
    StartChargeAura(UprightAuraPlace(side));
    EnterFirstPhase();
}

// The usual charge, a roar as it ends.
void Charge101(int32_t side) {
    // StandardChargePhase moves the phase on by itself. Finding a phase other than 1 after the
    // call means the charge has just ended, so the roar sounds once.
    StandardChargePhase(side);
    if (SkillAnimPhase != 1) PlaySoundEffect(80);
}

void Pillars101(int32_t side) {
    // The counter is read here and raised at the end, so the first frame runs with 0. Pillar 0 has
    // appear counter 0 and is shown by an equality test, so raising the counter first would leave
    // it hidden.
    const int c = SkillAnimFrame;
    if (PhaseOver(90)) return;
    TurnChargeAura();
    for (int i = 0; i < 8; ++i) {
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        if (double(SkillAnimParamC[i]) == double(c)) SkillAnimAlpha[i] = 255.0f;
        // Past the last cell, 5, the pillar goes back to cell 0 and jumps by its velocity.
        // MoveSprite is called here alone, so a pillar stands still while it burns.
        if (AdvanceCellTimer(SkillAnimParamB[i], SkillAnimParamA[i]) && SkillAnimParamA[i] >= 6.0f) {
            SkillAnimParamA[i] = 0.0f;
            MoveSprite(i);
        }
    }
    // The hit follows the counter and does not test where the target stands: pillar 5 appears at 4
    // x 5 = 20. A change to the appear step of 4 has to change this number as well.
    if (c == 20) {  // pillar 5 comes into view
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    SkillAnimFrame = c + 1;
}

// The pillars keep the cell they had, as nothing advances them here, and stay visible until the
// aura has shrunk away. Their levels are then cleared in the same frame that ends the animation.
void Close101(int32_t side) {
    TurnChargeAura();
    SetDollPose(AnimActor(side), PoseNormal);
    if (ShrinkChargeAura(float(ActorSize(side)), 3.0)) {
        for (int i = 0; i < 8; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
    }
}

}  // namespace

int SkillAnimStep101(int32_t side) { return ThreePhaseStep(side, SetUp101, Charge101, Pillars101, Close101); }

// The cell count of 6 matches the wrap in Pillars101, which keeps ParamA at 0 to 5.
void SkillAnimDrawFront101(int32_t) {
    DrawAuraAndCellSprites(SkillEffectSheets.mgc5[1], 8, kBlendAdd, HibashiraImage, 6, SkillAnimParamA);
}

// ================================ Skill 102 ===============================================

namespace {

void Close102(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The second test ends the phase even if the tint is already 0 on entry, whatever LowerLevel
    // answers. From the cap of 102 the fade takes 102 / 6.375 = 16 frames.
    if (LowerLevel(tint, 6.375) || tint == 0.0f) {
        tint = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp102(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kFlames; ++i) {
        // Twelve flames 30 degrees apart fill the circle. The 100 adds whole turns plus 120
        // degrees, so for direction 1 flame 0 starts at 3000 - 90 = 2910, that is 30 degrees; the
        // ring as a whole looks the same without it.
        SkillAnimParamD[i] = float(double(100 + i) * PI / 6.0 * d - PI / 2.0);
        SkillAnimParamE[i] = 120.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamF[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
        // PlaceFlame replaces this position in the first opening frame. Until then ParamF is 0 and
        // the draw skips the flame.
        SkillAnimPos[i] = Vec2{float(double(a.x) + 120.0), a.y};
    }
    // The ball starts in front of the actor but at the target's height, so a purely horizontal
    // flight of 46 pixels per frame can meet the target.
    SetUpFireBall(Vec2{float(double(a.x) + ActorSize(side) * 32.0 * d), t.y}, Vec2{float(46.0 * d), 0.0f},
                  PI / 2.0 * d, 3.0);
    tint = 0.0f;
    PlaySoundEffect(46);
    EnterFirstPhase();
}

void Open102(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const int c = SkillAnimFrame;
    // Counters 0 to 64 animate the flames. At 65 their levels are still above 255, so they must be
    // cleared here or they would stay lit at the centre through the body.
    if (c >= 65) {
        for (int i = 0; i < kFlames; ++i) SkillAnimParamF[i] = 0.0f;
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return;
    }
    const Vec2 a = DollCentre(actor);
    for (int i = 0; i < kFlames; ++i) {
        CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], 0, 3);
        // Counters 0 to 32 add 33 x 15.9375, about 526, passing full brightness after 16 frames.
        // Counters 33 to 64 take off 32 x 7.96875 = 255, leaving about 271, while the radius drops
        // 32 x 3.75 = 120 to 0. The flames thus close in at full brightness; clamping ParamF at
        // 255 would make them fade out on the way.
        if (c <= 32) {
            SkillAnimParamF[i] += 15.9375;
        } else {
            SkillAnimParamE[i] -= 3.75;
            SkillAnimParamF[i] -= 7.96875;
        }
        SkillAnimParamD[i] = float(double(SkillAnimParamD[i]) + 0.02 * PI * d);
        PlaceFlame(i, a);
    }
    // The tint reaches its cap of 102 after 16 frames and holds there, which leaves the field
    // partly visible.
    RaiseLevel(tint, 6.375);
    if (tint > 102.0f) tint = 102.0f;
    SkillAnimFrame = c + 1;
}

void Body102(int32_t side) {
    // Raised before use, so the ball sees 1 in the first body frame, equal to its launch counter,
    // and flies at once. A ball that hits nothing is ended by the limit of 90.
    const int c = ++SkillAnimFrame;
    if (PhaseOver(90)) return;
    FireBallFrame(side, c, true);
    // The fade begins in the frame of the hit itself, since FireBallFrame has just set ParamA.
    // Steps of 16 leave 15 after fifteen frames, and the sixteenth goes to -1 and ends the phase.
    if (SkillAnimParamA[kBall] != 0.0f) {
        SkillAnimAlpha[kBall] -= 16.0;
        // The ball gone, the fade's first frame is the next call.
        if (SkillAnimAlpha[kBall] < 0.0f) {
            SkillAnimAlpha[kBall] = 0.0f;
            AdvanceAnimPhase();
        }
    }
}

}  // namespace

int SkillAnimStep102(int32_t side) {
    return ThreePhaseStep(side, SetUp102, Open102, Body102, Close102);
}

void SkillAnimDrawFront102(int32_t side) {
    const int flip = side == 1 ? 1 : 0;
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, 255);
    for (int i = 0; i < kFlames; ++i) {
        // A level of 0 or less is skipped, which hides the ring both before it lights up and after
        // Open102 has cleared it.
        const int level = LevelOf(SkillAnimParamF[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);  // above 255 it adds at 255
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, 4.0, 0.0,
                          SkillEffectSheets.hinotama[int(SkillAnimParamA[i]) % 3], 1, flip);
    }
    DrawWithTrail(kBall, kTrail, EndanImage, flip);
    EndAnimDraw();
}

// ================================ Skill 103 ===============================================
// Streaks 0-15, bursts 16-31.
namespace {
constexpr int kBursts = 16;
}  // namespace

namespace {

void Close103(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The first closing frame hides the bursts in slots 16 to 31 at once, while the darkening
    // takes its further frames to lift.
    if (SkillAnimFrame++ == 0)
        for (int i = 0; i < 32; ++i) SkillAnimAlpha[i] = 0.0f;
    if (LowerLevel(tint, 6.375) || tint == 0.0f) {
        tint = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp103(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The streaks close in on the target, not on the actor, and the bursts use the slots right
    // after their sixteen.
    SetUpGatheringStreaks(0, DollCentre(AnimTarget(side)), 2);
    SetUpFireBubbles(kBursts, side);
    tint = 0.0f;
    EnterFirstPhase();
}

void Open103(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const int c = ++SkillAnimFrame;
    if (c == 1) PlaySoundEffect(41);
    // The last streak moves from counter 32 on and needs about twenty frames to grow and retract,
    // so the gathering is over before the phase ends at 60. A larger start step would cut into
    // that margin.
    GatheringStreaksFrame(0, c);
    RaiseLevel(tint, 6.375);
    if (tint > 102.0f) tint = 102.0f;
    if (c >= 60) {
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
    }
}

void Body103(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(180)) return;
    FireBubblesFrame(kBursts, side, c);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep103(int32_t side) {
    return ThreePhaseStep(side, SetUp103, Open103, Body103, Close103);
}

void SkillAnimDrawFront103(int32_t) {
    BeginAnimDraw();
    DrawGatheringStreaks(0);
    DrawFireBubbles(kBursts);
    EndAnimDraw();
}

// ================================ Skill 104 ===============================================
// The orb in kOrb: SkillAnimGoal its resting point, ParamA its full scale,
// ParamB the actor's picture level when the animation began.
namespace {
// Slot 30 keeps the orb clear of the ball and its trail in slots 20 to 23, which the same
// animation uses.
constexpr int kOrb = 30;
}  // namespace

namespace {

void Close104(int32_t side) {
    Battler& actor = AnimActor(side);
    float& full = SkillAnimParamA[kOrb];
    float& remembered = SkillAnimParamB[kOrb];
    const float rest = SkillAnimGoal[kOrb].y;
    // The orb waits above the screen, where Body104 put it, and sinks 8 pixels per frame to its
    // resting height. The actor stays faded until it has landed.
    if (SkillAnimPos[kOrb].y < rest) {
        SkillAnimPos[kOrb].y += 8.0;
        return;
    }
    SkillAnimPos[kOrb].y = rest;
    // Over about 30 frames the orb shrinks as the actor's picture returns. Both have to finish,
    // because the two rounded sums need not arrive in the same frame; the picture level is then
    // set to the remembered value exactly.
    SkillAnimScale[kOrb] = float(double(SkillAnimScale[kOrb]) - double(full) / 30.0);
    actor.spriteAlpha = RaisedLevel(actor.spriteAlpha, double(remembered) / 30.0);
    if (actor.spriteAlpha >= remembered && SkillAnimScale[kOrb] <= 0.0f) {
        SkillAnimScale[kOrb] = 0.0f;
        SetDollPose(actor, PoseNormal);
        actor.spriteAlpha = remembered;
        FinishAnimSteps();
    }
}

void SetUp104(int32_t side) {
    Battler& actor = AnimActor(side);
    float& full = SkillAnimParamA[kOrb];
    float& remembered = SkillAnimParamB[kOrb];
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double angle = std::atan2(double(t.y) - double(a.y), double(t.x) - double(a.x));
    // The velocity splits a speed of 46 along the line to the target. The quarter turn added to
    // the heading is the same rule as in skill 102, where a flight to the right has heading 0 and
    // angle PI / 2.
    SetUpFireBall(a, Vec2{float(46.0 * std::cos(angle)), float(46.0 * std::sin(angle))}, angle + PI / 2.0, 4.0);
    SkillAnimPos[kOrb] = SkillAnimGoal[kOrb] = a;
    SkillAnimScale[kOrb] = 0.0f;
    SkillAnimAlpha[kOrb] = 0.0f;
    full = float(ActorSize(side) * 2.0);
    // Taken before Open104 begins to lower the level; Close104 needs it to give the actor back the
    // picture it had, which may be below 255.
    remembered = actor.spriteAlpha;
    EnterFirstPhase();
}

void Open104(int32_t side) {
    Battler& actor = AnimActor(side);
    float& full = SkillAnimParamA[kOrb];
    float& remembered = SkillAnimParamB[kOrb];
    const int c = SkillAnimFrame;
    // Counters 0 to 30 make 31 steps of one thirtieth. The extra step covers rounding, and the
    // clamp below keeps the orb at its full scale.
    if (c > 30) {
        SetDollPose(actor, PoseActing);
        // The orb vanishes together with the actor it has covered, but its scale is kept for its
        // return in Body104.
        SkillAnimAlpha[kOrb] = 0.0f;
        AdvanceAnimPhase();
        return;
    }
    if (c == 0) {
        SkillAnimAlpha[kOrb] = 255.0f;
        PlaySoundEffect(41);
    }
    SkillAnimScale[kOrb] = float(double(SkillAnimScale[kOrb]) + double(full) / 30.0);
    if (SkillAnimScale[kOrb] > full) SkillAnimScale[kOrb] = full;
    actor.spriteAlpha = LoweredLevel(actor.spriteAlpha, double(remembered) / 30.0);
    SkillAnimFrame = c + 1;
}

void Body104(int32_t side) {
    const int c = ++SkillAnimFrame;
    // After 59 frames of flight the orb is shown again, lifted above the top edge by 34 times its
    // scale: an actor size of 1 gives scale 2 and y -68. The x is untouched, so it comes down
    // where the actor stood.
    if (c > 59) {
        SkillAnimAlpha[kOrb] = 255.0f;
        SkillAnimPos[kOrb].y = float(-(double(SkillAnimScale[kOrb]) * 34.0));
        AdvanceAnimPhase();
        return;
    }
    // With false the ball flies on after its hit, and nothing here fades it. Its 59 frames cover
    // 59 x 46 = 2714 pixels.
    FireBallFrame(side, c, false);
}

}  // namespace

int SkillAnimStep104(int32_t side) {
    return ThreePhaseStep(side, SetUp104, Open104, Body104, Close104);
}

void SkillAnimDrawFront104(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(kOrb, kBlendAdd, SkillEffectSheets.oodama[8], double(SkillAnimScale[kOrb]), 0.0);
    DrawWithTrail(kBall, kTrail, EndanImage, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 105 ===============================================
// Flame streaks 0-15 (their top point the goal), grass tiles 16-20.
namespace {
constexpr int kTiles = 16;
}  // namespace

namespace {

void Close105(int32_t side) {
    Battler& actor = AnimActor(side);
    // Seventeen calls take back what Body105 added to the grass; sixteen steps of 15.9375 already
    // make 255.
    if (SkillAnimFrame <= 16) {
        BurnGrassRow(kTiles, -15.9375);
        ++SkillAnimFrame;
        return;
    }
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp105(int32_t side) {
    const double x = DollCentre(AnimTarget(side)).x;
    for (int k = 0; k < 16; ++k) {
        // Steps of 6 pixels over a draw of 32 spread the streaks across 192 pixels, and the -96
        // centres that span on the target.
        const float fx = float(x + 6.0 * double(GetRandom(32)) - 96.0);
        SkillAnimPos[k] = Vec2{fx, float(kGroundLine)};
        SkillAnimGoal[k] = Vec2{fx, 64.0f};
        SkillAnimAngle[k] = float(PI / 2.0);
        SkillAnimParamA[k] = 1.0f;
        // The start counters run 1, 5, 9 up to 61. The last streak needs about twenty frames, so
        // it is done shortly before the body's limit of 90.
        SkillAnimParamC[k] = float(4 * k + 1);
        SkillAnimParamB[k] = 0.0f;
        SkillAnimScale[k] = 0.0f;
        // Unlike the gathering streaks, these are tested for a level above 0 when drawn, so it has
        // to be set here.
        SkillAnimAlpha[k] = 255.0f;
    }
    SetUpGrassRow(kTiles, side);
    EnterFirstPhase();
}

// This phase lasts a single frame: it roars, sets the pose and moves on.
void Open105(int32_t side) {
    Battler& actor = AnimActor(side);
    PlaySoundEffect(80);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body105(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(90)) return;
    BurnGrassRow(kTiles, 15.9375);
    OncePerCallSound rise;
    for (int k = 0; k < 16; ++k) {
        if (double(SkillAnimParamC[k]) > double(c)) continue;
        if (double(SkillAnimParamC[k]) == double(c)) rise.Play(82);
        // The target is struck as a streak reaches full height, not when it starts, so the hit
        // pose is set once for each of the sixteen.
        if (StreakFrame(k)) SetDollPose(AnimTarget(side), PoseHit);
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep105(int32_t side) {
    return ThreePhaseStep(side, SetUp105, Open105, Body105, Close105);
}

// At angle PI / 2 a growing streak is pinned at the ground line and climbs. The length factor of
// 1.5 gives 122 x 1.5 x 2 = 366 pixels at full scale; afterwards it hangs from the goal at y 64
// and shrinks upward.
void SkillAnimDrawFront105(int32_t side) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 16; ++k)
        if (SkillAnimAlpha[k] > 0.0f) DrawStreak(k, 1.5, PI / 2.0);
    DrawGrassRow(kTiles, side);
    EndAnimDraw();
}

// ================================ Skill 106 ===============================================

int SkillAnimStep106(int32_t side) { return LanceVolleyStep(side, false, 46); }

void SkillAnimDrawFront106(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[1], FireJavelinImage, SkillEffectSheets.yari[1], true);
}

// ================================ Skill 107 ===============================================
// Sprites 0-23: ParamA launch counter.

namespace {

void SetUp107(int32_t side) {
    const double s = ActorSize(side), d = AnimDirection(side);
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double offsets[3] = {-64.0, 0.0, 64.0};
    for (int n = 0; n < 8; ++n)
        for (int m = 0; m < 3; ++m) {
            const int i = 3 * n + m;
            const Vec2 start{float(double(a.x) + s * 32.0 * d), float(double(a.y) + offsets[m])};
            // The same offset is added at both ends, so the three lanes run parallel instead of
            // meeting at the target's centre.
            const double aim = std::atan2(double(t.y) + offsets[m] - double(start.y), double(t.x) - double(start.x));
            SkillAnimPos[i] = start;
            SkillAnimVel[i] = Vec2{float(16.0 * std::cos(aim)), float(16.0 * std::sin(aim))};
            SkillAnimAngle[i] = float(aim + PI / 2.0);
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            // Integer division interleaves the eight rounds: n = 0 to 7 gives 1, 10, 19, 4, 13,
            // 22, 7, 16. Sorted, a round of three leaves every 3 frames from counter 1 to 22.
            SkillAnimParamA[i] = float(9 * n - 24 * (n / 3) + 1);
        }
    StartChargeAura(UprightAuraPlace(side));
    EnterFirstPhase();
}

void Volley107(int32_t side) {
    // Raised first, so the first frame has counter 1, the launch counter of the earliest round.
    const int c = ++SkillAnimFrame;
    if (c > 89) {
        AdvanceAnimPhase();
        return;
    }
    // No sprite left: the fade's first frame is the next call.
    if (!LaunchThenStrikeFrame(side, c, 24, 71)) AdvanceAnimPhase();
}

// The end clears the levels of the first three sprites only; the others have
// hit or flown off the screen by then.
void Fade107(int32_t side) { StandardFadePhase(side, 0, 3); }

}  // namespace

int SkillAnimStep107(int32_t side) { return ChargedShotStep(side, SetUp107, Volley107, Fade107); }

void SkillAnimDrawFront107(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[1], 24, &SkillEffectSheets.tyuudama[8], false, true);
}

// ================================ Skill 108 ===============================================
// Flames 0-2 (ParamA cell, ParamB cell timer); sparks of row r at
// 10 + 12 r + v (ParamA burst, ParamC start counter, ParamD growth divisor).
namespace {
constexpr int kSparks = 10;
// Rows of 12 slots follow each other from slot 10, so row 2 ends at slot 45, clear of the flames
// in 0 to 2.
int Spark(int row, int v) { return kSparks + 12 * row + v; }
}  // namespace

namespace {

void Close108(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    FinishAnimSteps();
}

void SetUp108(int32_t side) {
    // The outer flames fly right and the middle one left. At 20 pixels per frame the 1280 pixels
    // between the two start positions take 64 frames, well within the 120 of the opening.
    const Vec2 starts[3] = {{-160.0f, 426.0f}, {1120.0f, 298.0f}, {-160.0f, 170.0f}};
    const float speeds[3] = {20.0f, -20.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = starts[i];
        SkillAnimVel[i] = Vec2{speeds[i], 0.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
    }
    for (int v = 0; v < 12; ++v) {
        // The middle row is laid out from the right, so its sparks appear in the same direction as
        // its flame flies, one column every 5 frames.
        const Vec2 at[3] = {{float(60 + 80 * v), 426.0f}, {float(900 - 80 * v), 298.0f}, {float(60 + 80 * v), 170.0f}};
        for (int r = 0; r < 3; ++r) {
            const int i = Spark(r, v);
            SkillAnimPos[i] = at[r];
            SkillAnimScale[i] = 2.0f;
            SkillAnimAlpha[i] = 0.0f;
            SkillAnimParamC[i] = float(5 * v);
            SkillAnimParamD[i] = 4.0f;
            SkillAnimParamA[i] = 0.0f;
        }
    }
    EnterFirstPhase();
}

void Open108(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(120)) return;
    for (int i = 0; i < 3; ++i) {
        MoveSprite(i);
        CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], 0, 3);
    }
    // The three rows share their start counters, so three sparks appear in the same frame; this
    // lets their sound play once for that frame.
    OncePerCallSound appear;
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 11; ++v) {
            const int i = Spark(r, v);
            if (double(SkillAnimParamC[i]) > double(c)) continue;
            // At 8 per frame a spark needs 32 frames to full level. The last column handled starts
            // at 50 and is lit by 81, before the phase ends.
            RaiseLevel(SkillAnimAlpha[i], 8.0);
            if (double(SkillAnimParamC[i]) == double(c)) appear.Play(71);
        }
    SkillAnimFrame = c + 1;
}

void Body108(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(120)) return;
    OncePerCallSound grow, burst;
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 11; ++v) {
            const int i = Spark(r, v);
            // The start counters of the opening serve again, as the frame counter begins anew with
            // the phase.
            if (double(SkillAnimParamC[i]) <= double(c)) {
                SkillAnimScale[i] = float(double(SkillAnimScale[i]) + 1.0 / double(SkillAnimParamD[i]));
                if (double(SkillAnimParamC[i]) == double(c)) grow.Play(110);
            }
            // Growing from 2 by 1 / 4 per frame, a spark is at 16 after 56 steps and above it on
            // the 57th. The column starting at 50 bursts at 106 and is gone after four steps of
            // 63.75, at 109, just inside the limit of 120; a slower growth would be cut off.
            if (SkillAnimScale[i] > 16.0f) {
                LowerLevel(SkillAnimAlpha[i], 63.75);
                // The flag limits the burst sound and the hit to the first frame past 16, since
                // the scale keeps growing while the spark fades.
                if (SkillAnimParamA[i] == 0.0f) {
                    SkillAnimParamA[i] = 1.0f;
                    burst.Play(68);
                    SetDollPose(AnimTarget(side), PoseHit);
                }
            }
        }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep108(int32_t side) {
    return ThreePhaseStep(side, SetUp108, Open108, Body108, Close108);
}

void SkillAnimDrawFront108(int32_t) {
    BeginAnimDraw();
    // The middle flame is mirrored because it flies the other way.
    for (int i = 0; i < 3; ++i)
        DrawSlotSprite(i, kBlendAdd, HienbuyuuImage[int(SkillAnimParamA[i]) % 3], double(SkillAnimScale[i]), 0.0,
                       i == 1 ? 1 : 0);
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 11; ++v) {
            const int i = Spark(r, v);
            DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.tyuudama[1], double(SkillAnimScale[i]), 0.0);
        }
    EndAnimDraw();
}

// ================================ Skill 109 ===============================================
// Streaks 0-15; blasts A_i at 16 + i and B_i at 24 + i (ParamA cell, ParamB
// cell timer, ParamC start counter); the backdrop copies in 40 and 41.
namespace {
constexpr int kBlasts = 16, kBackdrop = 40;

// Both copies move together, so their distance of 880 pixels stays. The opening takes 60 steps,
// the body 91 and a close from full tint 32: 183 x 4 = 732 pixels, less than one copy's distance,
// so no wrapping is needed. Longer phases would call for it.
void RaiseBackdrop() {
    for (int i = kBackdrop; i < kBackdrop + 2; ++i) SkillAnimPos[i].y -= 4.0;
}
}  // namespace

namespace {

void Close109(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    RaiseBackdrop();
    // The tint level is the backdrop's opacity here, so lowering it fades the picture out; from
    // 255 that is 32 frames.
    if (LowerLevel(tint, 7.96875) || tint == 0.0f) {
        tint = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp109(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SetUpGatheringStreaks(0, Vec2{480.0f, 360.0f}, 2);
    for (int i = 0; i < 8; ++i) {
        // The blasts form a wave of two arms, the second being the first mirrored through the
        // point 480, 360. For i = 3 the sine is 1, giving 720, 400 and 240, 320. Both arms share
        // the start counters 0, 10 up to 70, so they spread outward in pairs.
        const double rise = 40.0 * std::sin(double(i) * PI / 6.0);
        SkillAnimPos[kBlasts + i] = Vec2{float(480.0 + 80.0 * i), float(360.0 + rise)};
        SkillAnimPos[kBlasts + 8 + i] = Vec2{float(480.0 - 80.0 * i), float(360.0 - rise)};
        for (int b : {kBlasts + i, kBlasts + 8 + i}) {
            SkillAnimScale[b] = 6.0f;
            SkillAnimAlpha[b] = 0.0f;
            SkillAnimParamA[b] = SkillAnimParamB[b] = 0.0f;
            SkillAnimParamC[b] = float(10 * i);
        }
    }
    SkillAnimPos[kBackdrop] = Vec2{480.0f, 278.0f};
    SkillAnimPos[kBackdrop + 1] = Vec2{480.0f, 1158.0f};
    SkillAnimScale[kBackdrop] = SkillAnimScale[kBackdrop + 1] = 4.0f;
    tint = 0.0f;
    EnterFirstPhase();
}

void Open109(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const int c = ++SkillAnimFrame;
    if (c == 1) {
        PlaySoundEffect(41);
        SetDollPose(actor, PoseActing);
    }
    // The streaks close in on the point where the first pair of blasts will go off.
    GatheringStreaksFrame(0, c);
    RaiseBackdrop();
    RaiseLevel(tint, 7.96875);
    if (c > 59) AdvanceAnimPhase();
}

void Body109(int32_t side) {
    const int c = SkillAnimFrame;
    if (c > 90) {
        AdvanceAnimPhase();
        return;
    }
    RaiseBackdrop();
    OncePerCallSound blast;
    for (int b = kBlasts; b < kBlasts + 16; ++b) {
        // The level is set before the test below, so a blast's cell timer already runs in the
        // frame it appears.
        if (double(SkillAnimParamC[b]) == double(c)) {
            SkillAnimAlpha[b] = 255.0f;
            blast.Play(111);
        }
        // The level test keeps a finished blast from running again, as its start counter stays
        // below the counter. Its cell is left at 6, which the draw brings back into range with % 6
        // while the level of 0 hides it.
        if (double(SkillAnimParamC[b]) <= double(c) && SkillAnimAlpha[b] > 0.0f &&
            AdvanceCellTimer(SkillAnimParamB[b], SkillAnimParamA[b]) && SkillAnimParamA[b] >= 6.0f)
            SkillAnimAlpha[b] = 0.0f;
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep109(int32_t side) {
    return ThreePhaseStep(side, SetUp109, Open109, Body109, Close109);
}

// The scrolling backdrop of two copies of `image` (slots 40 and 41), drawn
// at the screen tint level while it is above 0: the draw-back of skill 109.
static void DrawScrollingBackdrop(int image) {
    // The copies are drawn at their own fixed scale of 4; the phases change just their height and
    // the shared tint level.
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kScreenTintSlot]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        for (int i = kBackdrop; i < kBackdrop + 2; ++i)
            DrawImageRotated(int(SkillAnimPos[i].x), int(SkillAnimPos[i].y), 4.0, 0.0, image, 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawBack109(int32_t) { DrawScrollingBackdrop(ExplosionImage); }

void SkillAnimDrawFront109(int32_t) {
    BeginAnimDraw();
    DrawGatheringStreaks(0);
    for (int b = kBlasts; b < kBlasts + 16; ++b)
        DrawSlotSprite(b, kBlendAdd, SkillEffectSheets.bakuhatsu_s[int(SkillAnimParamA[b]) % 6], 6.0, 0.0);
    EndAnimDraw();
}

