/*
 * Plays another run of skill animations over the shared slot arrays, with steps that change the
 * slots and draw functions that read them. Most steps go through ThreePhaseStep, where the set-up
 * fills the slots, the opening fades things in, the body moves them and tests for hits, and the
 * close clears the levels and restores the actor's pose. The sword strikes switch on
 * SkillAnimPhase directly. Slot numbers mean something different in each skill, so a set-up has to
 * write the values its later phases and drawing rely on before they run.
 */
#include "skill_anims/anims_301_309.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// `image` of a slot about the image point (cx, cy), if visible, in `mode`.
void DrawSlotAbout(int slot, int mode, int image, float cx, float cy, double scaleX, double scaleY) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    // Leaves before SetBlendMode, so a hidden slot changes no drawing state. Code that draws after
    // this call must set its own mode and level, as the dent and the ripples do.
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotated3F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, cx, cy, scaleX, scaleY,
                       double(SkillAnimAngle[slot]), image, 1);
}

}  // namespace

// ================================ Skill 301 ===============================================
// The wave in slot 0 (its cell toggle in ParamA); the white flash is the
// screen tint level.
namespace {
// One set of values serves both the set-up and the running wave, so the two can't drift apart.
constexpr ShockWaveValues kFloorWave{34.0, 24.0, 1.0, 0, 45};
}

namespace {

void Close301(int32_t side) {
    Battler& actor = AnimActor(side);
    float& flash = SkillAnimAlpha[kScreenTintSlot];
    // From 160 the flash takes 32 calls to go. The wave's level is cleared only with the last of
    // them.
    flash -= 5.0;
    if (flash <= 0.0f) {
        flash = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp301(int32_t side) {
    float& flash = SkillAnimAlpha[kScreenTintSlot];
    ShockWaveSetUp(side, kFloorWave);
    flash = 0.0f;
    EnterFirstPhase();
}

// The flash rises for 32 frames, the set-up's included.
void Open301(int32_t side) {
    Battler& actor = AnimActor(side);
    float& flash = SkillAnimAlpha[kScreenTintSlot];
    flash += 5.0;
    // The sum reaches 160 on the 32nd call, the same call that ends the phase below. With fewer
    // calls or a smaller step the actor would not take its pose.
    if (flash >= 160.0f) {
        flash = 160.0f;
        SetDollPose(actor, PoseActing);
    }
    if (++SkillAnimFrame >= 32) AdvanceAnimPhase();
}

void Body301(int32_t side) {
    const int f = ++SkillAnimFrame;
    // The wave gets frames 1-59. The 60th call is already the first of the fade, so the flash
    // drops to 155 without an idle frame between.
    if (f >= 60) {
        AdvanceAnimPhase();
        Close301(side);
        return;
    }
    ShockWaveRunFrame(side, f, kFloorWave);
}

}  // namespace

int SkillAnimStep301(int32_t side) {
    return ThreePhaseStep(side, SetUp301, Open301, Body301, Close301, true);
}

void SkillAnimDrawBack301(int32_t) {
    if (!(SkillAnimAlpha[kScreenTintSlot] > 0.0f)) return;
    DrawTintLayer(255, 255, 255, kBlendAlpha);
    // Restores full opacity, so that the tint's level does not carry over into whatever is drawn
    // next.
    SetBlendMode(kBlendAlpha, 255);
}

void SkillAnimDrawFront301(int32_t side) { DrawShockWave(side, &SkillEffectSheets.shockWave_2[4]); }

// ================================ Skill 302 ===============================================
// Mirrors 0-3; each one's beam: level ParamA, length ParamB, width ParamC.
namespace {
}

int SkillAnimStep302(int32_t side) { return MirrorBeamStep(side, 108); }

void SkillAnimDrawFront302(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 4; ++k) {
        const double scale = SkillAnimScale[k];
        // The mirror is drawn at half width, so a scale of 4 gives 2 across and 4 up. Its beam
        // follows at once and lies over it.
        DrawSlotAbout(k, kBlendAlpha, ReflectionMirrorImage, 9.0f, 10.5f, scale / 2.0, scale);
        DrawMirrorBeam(k);
    }
    EndAnimDraw();
}

// ================================ Skill 303 ===============================================
// Balls 0-3: orbit radius ParamA, orbit angle ParamB.
namespace {
// Shared by the three phases, which differ only in how level and radius change per frame; a
// negative `levelStep` fades. Positions are worked out afresh around the target's centre, so the
// ring stays with the target.
void OrbitBalls(int32_t side, double levelStep, double radiusStep) {
    const Vec2 t = DollCentre(AnimTarget(side));
    // 7.2 degrees a frame, so a full circle takes 50 frames; the direction factor turns it the
    // other way round for the other side.
    const double turn = 0.04 * PI * AnimDirection(side);
    for (int k = 0; k < 4; ++k) {
        SkillAnimAlpha[k] += levelStep;
        SkillAnimParamA[k] -= radiusStep;
        SkillAnimParamB[k] += turn;
        const double r = SkillAnimParamA[k], a = SkillAnimParamB[k];
        SkillAnimPos[k] = Vec2{float(double(t.x) + r * std::cos(a)), float(double(t.y) + r * std::sin(a))};
    }
}
}  // namespace

namespace {

// Fading.
void Close303(int32_t side) {
    Battler& actor = AnimActor(side);
    // Thirty calls at 8 take 240 off 255, and SetLevels removes the last 15. The radius, 30 by
    // now, shrinks to 0 in the same time, so the balls vanish at the target's centre.
    if (PhaseOver(30)) {
        SetLevels(0, 4, 0.0f);
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    OrbitBalls(side, -8.0, 1.0);
}

void SetUp303(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int k = 0; k < 4; ++k) {
        SkillAnimParamA[k] = 150.0f;
        // Quarter turns apart, so the four balls stay evenly spaced as long as they get the same
        // turn.
        SkillAnimParamB[k] = float(double(k) * PI / 2.0 * d);
        const double r = SkillAnimParamA[k], a = SkillAnimParamB[k];
        // Placed here as well, so the slots hold a proper position before OrbitBalls first runs.
        SkillAnimPos[k] = Vec2{float(double(t.x) + r * std::cos(a)), float(double(t.y) + r * std::sin(a))};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
    }
    EnterFirstPhase();
}

// Circling in view.
void Open303(int32_t side) {
    Battler& actor = AnimActor(side);
    // Thirty steps of 8 reach only 240, so the level is rounded up to 255 here. The target takes
    // its hit pose now, before the balls close in.
    if (PhaseOver(30)) {
        SetDollPose(AnimTarget(side), PoseHit);
        SetLevels(0, 4, 255.0f);
        return;
    }
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(89);
        SetDollPose(actor, PoseActing);
    }
    OrbitBalls(side, 8.0, 0.0);
}

// Closing in.
void Body303(int32_t side) {
    // No other line here leaves the phase, so the change comes with PhaseOver. Sixty frames at 2
    // bring the radius from 150 to 30, which the fade then uses up.
    if (PhaseOver(60)) return;
    ++SkillAnimFrame;
    OrbitBalls(side, 0.0, 2.0);
}

}  // namespace

int SkillAnimStep303(int32_t side) {
    return ThreePhaseStep(side, SetUp303, Open303, Body303, Close303);
}

void SkillAnimDrawFront303(int32_t side) { DrawCirclingOrbs(side, kBlendAlpha, SkillEffectSheets.ironBall); }

// ================================ Skill 304 ===============================================
// Pieces 0-15: launch frame ParamA, bounce state ParamB (0 first fall, 1
// bouncing, 2 flung), hit ParamC. The ball in slot 100: launch frame ParamA,
// landed ParamB, landing counter ParamC, dent cell ParamE, dent level ParamF.
namespace {
// The ball's slot lies far from the pieces, because both use ParamA, ParamB and ParamC with
// meanings of their own.
constexpr int kPieces = 16, kBall = 100;

}  // namespace

int SkillAnimStep304(int32_t side) { return IronBallDropStep(side, kPieces, 65, 8.0, false); }

void SkillAnimDrawBack304(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Full, kBlendAdd, SkillEffectSheets.mgc8[5]);
    EndAnimDraw();
}

void SkillAnimDrawFront304(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    const double scale = SkillAnimScale[kBall];
    DrawSlotAbout(kBall, kBlendAlpha, s.ironBall_dai, 36.0f, 64.0f, scale, scale);
    // The dent has its own level in ParamF, apart from the ball's, so it can show or fade
    // independently. It is drawn after the ball and covers it.
    const int dent = LevelOf(SkillAnimParamF[kBall]);
    if (dent > 0) {
        SetBlendMode(kBlendAlpha, dent);
        // The clamp keeps the index within the two dent pictures whatever ParamE holds. The angle
        // is fixed at 0, so the dent does not turn with the ball.
        DrawImageRotated3F(SkillAnimPos[kBall].x, SkillAnimPos[kBall].y, 48.0f, 48.0f, scale, scale, 0.0,
                           s.hekomi[std::clamp(int(SkillAnimParamE[kBall]), 0, 1)], 1);
    }
    // Drawn last, so the pieces pass in front of both the ball and the dent.
    DrawSpriteLayer(0, kPieces - 1, kBlendAlpha, s.oodama[5]);
    EndAnimDraw();
}

// ================================ Skill 305 ===============================================
// Elements 0-2: beam level in SkillAnimAlpha, width ParamA, width step ParamB,
// ripple level ParamC, start frame ParamD.

namespace {

// Ends in a single call without a fade, since the beams have already narrowed away during the
// body.
void Close305(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp305(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    // Two beams tilted by 22.5 degrees either way and one level; the factor swaps the tilted pair
    // by side.
    const double angles[3] = {PI / 8.0 * d, -PI / 8.0 * d, 0.0};
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = t;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAngle[i] = float(angles[i]);
        // Full level from the start, yet nothing shows: the width in ParamA is 0 until the beam's
        // start frame.
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamA[i] = 0.0f;
        SkillAnimParamB[i] = 0.2f;
        SkillAnimParamC[i] = 0.0f;
        // Starts on frames 0, 20 and 40, so one beam is nearly gone when the next begins.
        SkillAnimParamD[i] = float(20 * i);
    }
    EnterFirstPhase();
}

void Open305(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

// Frames 0-59.
void Body305(int32_t side) {
    if (PhaseOver(60)) return;
    // Takes the count before raising it, so the first call is frame 0 and matches the start frame
    // of beam 0.
    const int f = SkillAnimFrame++;
    OncePerCallSound start;
    for (int i = 0; i < 3; ++i) {
        if (double(SkillAnimParamD[i]) > double(f)) continue;
        // Equality is exact here because both sides are small whole numbers. It holds for one
        // frame per beam, which is what starts its sound and ripple once.
        if (double(SkillAnimParamD[i]) == double(f)) {
            start.Play(141);
            SkillAnimParamC[i] = 255.0f;
        }
        // One scale serves the beam's length and the ripple's size, so both keep growing together
        // from 4.
        SkillAnimScale[i] += 0.2;
        SkillAnimParamA[i] += double(SkillAnimParamB[i]);
        // The sign of the step doubles as the state. A beam widens by 0.2 for ten frames to about
        // 2, turns once, and narrows again; the test for a positive step keeps the hit pose to one
        // moment per beam.
        if (SkillAnimParamB[i] > 0.0f && SkillAnimParamA[i] >= 2.0f) {
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamB[i] = -SkillAnimParamB[i];
        }
        // The width goes on falling below 0 afterwards, so the levels are held at 0 to keep a
        // negative scale from being drawn.
        if (SkillAnimParamA[i] < 0.0f) SkillAnimAlpha[i] = SkillAnimParamC[i] = 0.0f;
    }
}

}  // namespace

int SkillAnimStep305(int32_t side) {
    return ThreePhaseStep(side, SetUp305, Open305, Body305, Close305);
}

void SkillAnimDrawFront305(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < 3; ++i) {
        DrawSlotAbout(i, kBlendAdd, SkillEffectSheets.laser[2], 61.0f, 5.0f, double(SkillAnimScale[i]),
                      double(SkillAnimParamA[i]));
        const int ripple = LevelOf(SkillAnimParamC[i]);
        if (ripple <= 0) continue;
        SetBlendMode(kBlendAdd, ripple);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), 0.0, HamonImage, 1);
    }
    EndAnimDraw();
}

// ================================ Skill 306 ===============================================
// Bolt segments 0-6 (0 the head, 6 the tail); the curtain halves in slots 20
// (upper) and 21 (lower); the bolt's first hit in ParamA of slot 30.
namespace {
// The curtain and the hit flag lie outside segments 0-6, so loops over the segments don't touch
// them.
constexpr int kSegments = 7, kUpperHalf = 20, kLowerHalf = 21, kBoltHit = 30;
}

namespace {

// The curtain parts.
void Close306(int32_t side) {
    Battler& actor = AnimActor(side);
    MoveSprite(kUpperHalf);
    MoveSprite(kLowerHalf);
    // Waits for both halves, as the seam is rarely in the middle. With the seam at y 300 the upper
    // half needs 7 calls at 48 pixels and the lower one 9, so the ninth call ends it.
    if (SkillAnimPos[kUpperHalf].y <= 0.0f && SkillAnimPos[kLowerHalf].y >= 720.0f) {
        SetLevels(0, kSegments, 0.0f);
        SkillAnimAlpha[kUpperHalf] = SkillAnimAlpha[kLowerHalf] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp306(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    // The target's height sets both the seam of the curtain and the path of the bolt, so the bolt
    // runs along the seam.
    const float y = DollCentre(AnimTarget(side)).y;
    for (int h : {kUpperHalf, kLowerHalf}) {
        SkillAnimPos[h] = Vec2{480.0f, y};
        SkillAnimScale[h] = 1.0f;
        SkillAnimAlpha[h] = 0.0f;
    }
    SkillAnimVel[kUpperHalf] = Vec2{0.0f, -48.0f};
    SkillAnimVel[kLowerHalf] = Vec2{0.0f, 48.0f};
    for (int k = 0; k < kSegments; ++k) {
        // For a direction of 1 the head starts at x 0 and the others trail off screen by 192 each,
        // the tail at -1152. A direction of -1 mirrors this from x 960.
        SkillAnimPos[k] = Vec2{float(480.0 - 480.0 * d - 192.0 * double(k) * d), y};
        SkillAnimVel[k] = Vec2{float(128.0 * d), 0.0f};
        SkillAnimScale[k] = 4.0f;
        SkillAnimAngle[k] = float(PI / 2.0 * d);
        SkillAnimAlpha[k] = 255.0f;
    }
    SkillAnimParamA[kBoltHit] = 0.0f;
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// The curtain closes and holds.
void Open306(int32_t side) {
    if (PhaseOver(60)) return;
    ++SkillAnimFrame;
    // Thirty calls of 8.5 make 255, so the curtain is closed for the second half of the 60 frames.
    RaiseLevel(SkillAnimAlpha[kUpperHalf], 8.5);
    RaiseLevel(SkillAnimAlpha[kLowerHalf], 8.5);
}

// The bolt: frames 0-59 at most.
void Body306(int32_t side) {
    if (PhaseOver(60)) return;
    if (SkillAnimFrame++ == 0) PlaySoundEffect(152);
    // With direction 1 the tail stands at 896 after 16 moves and at 1024 after 17, so the 17th
    // call finds nothing inside and ends the phase. The limit of 60 is only a fallback.
    bool inside = false;
    for (int k = 0; k < kSegments; ++k) {
        MoveSprite(k);
        // One flag for the whole bolt: whichever segment touches first counts, and those behind it
        // pass without a second sound.
        if (SkillAnimParamA[kBoltHit] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamA[kBoltHit] = 1.0f;
            PlaySoundEffect(141);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    for (int k = 0; k < kSegments; ++k)
        if (SkillAnimPos[k].x >= 0.0f && SkillAnimPos[k].x <= 960.0f) inside = true;
    // Once the bolt has crossed the screen the curtain parts from the next
    // call on.
    if (!inside) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep306(int32_t side) {
    return ThreePhaseStep(side, SetUp306, Open306, Body306, Close306);
}

void SkillAnimDrawFront306(int32_t) {
    SetSampleFilter(0);
    // The upper half hangs from its bottom edge and the lower one from its top edge, so with equal
    // positions they meet at the seam.
    const struct {
        int slot;
        float pivotY;
    } halves[2] = {{kUpperHalf, 720.0f}, {kLowerHalf, 0.0f}};
    for (const auto& h : halves) {
        const int level = LevelOf(SkillAnimAlpha[h.slot]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotated2F(SkillAnimPos[h.slot].x, SkillAnimPos[h.slot].y, 480.0f, h.pivotY, 1.0, 0.0, AnmakuImage, 0);
    }
    for (int k = 0; k < kSegments; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAlpha, level);
        // The head gets cell 0, the tail cell 2 and the five between them cell 1.
        const int cell = k == 0 ? 0 : k == kSegments - 1 ? 2 : 1;
        DrawImageRotated2F(SkillAnimPos[k].x, SkillAnimPos[k].y, 13.0f, 0.0f, double(SkillAnimScale[k]),
                           double(SkillAnimAngle[k]), SkillEffectSheets.kaminari[cell], 1);
    }
    EndAnimDraw();
}

// ================================ Skills 307 and 309 ======================================
// Swords 0-3: the direction to the target in ParamA.

// The four swords that strike together, with the sound of the strike's first
// frame (150 for skill 307, 71 for skill 309).
static int SwordStrikeStep(int32_t side, uint8_t strikeSound) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double d = AnimDirection(side);
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        // Two swords start on one side of the actor and two on the other, mirrored by the
        // direction, at four different heights.
        const double dx[4] = {-100.0 * d, -100.0 * d, 100.0 * d, 100.0 * d};
        const double dy[4] = {-128.0, 32.0, -192.0, 96.0};
        // Set by sword 0, so that one must be handled first, and its distance must not be 0
        // because the others divide by it. With distances of 400 and 300 the second sword flies at
        // 36 * 300 / 400, or 27 pixels a frame.
        double firstDistance = 0.0;
        for (int k = 0; k < 4; ++k) {
            SkillAnimPos[k] = Vec2{float(double(a.x) + dx[k]), float(double(a.y) + dy[k])};
            const double ex = double(t.x) - double(SkillAnimPos[k].x), ey = double(t.y) - double(SkillAnimPos[k].y);
            const double dir = std::atan2(ey, ex), distance = std::sqrt(ex * ex + ey * ey);
            if (k == 0) firstDistance = distance;
            // Every sword arrives with the first, which flies 36 pixels a frame.
            const double speed = k == 0 ? 36.0 : 36.0 * distance / firstDistance;
            PolarToVector(SkillAnimVel[k], float(dir), float(speed));
            // Kept apart from the angle, which the spin changes, so the sword can be pointed at
            // the target again afterwards.
            SkillAnimParamA[k] = float(dir);
            SkillAnimAngle[k] = float(dir + PI / 2.0);
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:  // the swords appear turning
        if (PhaseOver(32)) {
            // The 32 turns add up to a full circle; setting the angle afresh removes the rounding
            // they gathered. The levels drop to 0 until the strike's first frame shows the swords
            // again.
            for (int k = 0; k < 4; ++k) SkillAnimAngle[k] = float(double(SkillAnimParamA[k]) + PI / 2.0);
            SetLevels(0, 4, 0.0f);
            return 1;
        }
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        for (int k = 0; k < 4; ++k) {
            SkillAnimAngle[k] += PI / 16.0;
            SkillAnimAlpha[k] += kFadeStep;
        }
        return 1;
    case 2: {  // the strike: frames 1-44
        if (PhaseOver(44)) return 1;
        const int f = ++SkillAnimFrame;
        if (f == 1) {
            SetLevels(0, 4, 255.0f);
            PlaySoundEffect(strikeSound);
        }
        // A hit 100 pixels from the target's centre, whatever its size.
        const double extra = 100.0 - 32.0 * double(DollSize(AnimTarget(side)));
        // Stands outside the loop to cover the four swords together, since they arrive at the same
        // time and several can hit in one call.
        OncePerCallSound hit;
        for (int k = 0; k < 4; ++k) {
            // The swords hang still for 20 frames and fly during frames 21-44. That is 24 moves,
            // so the first covers at most 864 pixels.
            if (f >= 21) MoveSprite(k);
            // The level test comes first because a sword that has hit is hidden but goes on
            // moving; without it the sword would hit again.
            if (LevelOf(SkillAnimAlpha[k]) > 0 && HitsTarget(side, k, extra)) {
                SkillAnimAlpha[k] = 0.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
        }
        return 1;
    }
    case 3:
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

int SkillAnimStep307(int32_t side) { return SwordStrikeStep(side, 150); }
void SkillAnimDrawFront307(int32_t) { DrawSpriteFront(0, 3, kBlendAdd, SkillEffectSheets.hikariken[1]); }
int SkillAnimStep309(int32_t side) { return SwordStrikeStep(side, 71); }
void SkillAnimDrawFront309(int32_t) { DrawSpriteFront(0, 3, kBlendAdd, SkillEffectSheets.kunai[5]); }

// ================================ Skill 308 ===============================================
// Bars 0-11: column c, upper (i 0) or lower (i 1) in slot 2c + i.

namespace {

// Fading.
void Close308(int32_t side) {
    Battler& actor = AnimActor(side);
    // Thirty steps of 8.5 take off exactly 255; SetLevels then fixes the level at 0 for certain.
    if (PhaseOver(30)) {
        SetLevels(0, 12, 0.0f);
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return;
    }
    ++SkillAnimFrame;
    for (int k = 0; k < 12; ++k) SkillAnimAlpha[k] -= 8.5;
}

void SetUp308(int32_t side) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 2; ++i) {
            const int k = 2 * c + i;
            // Upper bars stand at -80, -48 and so on to 80 from the target's centre, lower ones 16
            // further along, from -64 to 96. The two rows therefore interlock instead of
            // colliding, starting 360 pixels above and below the centre.
            SkillAnimPos[k] = Vec2{float(double(t.x) - (80.0 - 16.0 * double(i)) * d + 32.0 * double(c) * d),
                                   float(double(t.y) - 360.0 + 720.0 * double(i))};
            SkillAnimVel[k] = Vec2{0.0f, i == 0 ? 64.0f : -64.0f};
            SkillAnimScale[k] = 2.0f;
            // A quarter turn stands the bar upright, along its line of travel.
            SkillAnimAngle[k] = float(PI / 2.0);
            SkillAnimAlpha[k] = 0.0f;
        }
    EnterFirstPhase();
}

// The bars rise into view.
void Open308(int32_t side) {
    Battler& actor = AnimActor(side);
    // The bars stay in place while they appear; their velocity is not used until the sweep.
    if (PhaseOver(30)) {
        SetLevels(0, 12, 255.0f);
        return;
    }
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(150);
        SetDollPose(actor, PoseActing);
    }
    for (int k = 0; k < 12; ++k) SkillAnimAlpha[k] += 8.5;
}

// The sweep: frames 0-14.
void Body308(int32_t side) {
    if (PhaseOver(15)) return;
    const int f = SkillAnimFrame++;
    for (int k = 0; k < 12; ++k) MoveSprite(k);
    // The hit goes by the frame and not by a hit test. On this ninth call the bars have moved 576
    // pixels, well past the centre 360 away, so it comes out the same for any target size.
    if (f == 8) {
        PlaySoundEffect(141);
        SetDollPose(AnimTarget(side), PoseHit);
    }
}

}  // namespace

int SkillAnimStep308(int32_t side) {
    return ThreePhaseStep(side, SetUp308, Open308, Body308, Close308);
}

void SkillAnimDrawFront308(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 12; ++k) {
        const double scale = SkillAnimScale[k];
        DrawSlotAbout(k, kBlendAdd, SkillEffectSheets.laser[1], 61.0f, 5.0f, scale, scale);
    }
    EndAnimDraw();
}
