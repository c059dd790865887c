/*
 * Runs and draws ten more skill animations on the shared slot arrays, several of them as thin
 * calls into kit routines that differ in their values alone. The longer ones split into set-up,
 * middle and closing phases handed to ThreePhaseStep or ChargedShotStep, and the set-up must come
 * first because it places the slots and clears the launch and hit marks. Bodies move the slots and
 * count SkillAnimFrame, and the draw functions then show them. Some bodies raise the counter
 * before using it and others after, so launch frames start at 1 or at 0 accordingly.
 */
#include "skill_anims/anims_320_329.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// Looks at count slots from first on; a count of 0 answers false. Slots not yet launched have
// level 0 and count as gone, which callers have to allow for.
bool AnyLevel(int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimAlpha[i] > 0.0f) return true;
    return false;
}

}  // namespace

// ================================ Skill 320 ===============================================
// The flash in slot 0: cell ParamA of kyupin.png, cell timer ParamB.

namespace {

void Close320(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp320(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    const double s = DollSize(actor);
    // The flash sits 16 actor sizes to the side given by the direction and 8 above the centre, at
    // a fixed scale that does not follow the actor's size.
    SkillAnimPos[0] = Vec2{float(double(c.x) + s * 16.0 * AnimDirection(side)), float(double(c.y) - s * 8.0)};
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 255.0f;
    SkillAnimParamA[0] = SkillAnimParamB[0] = 0.0f;
    EnterFirstPhase();
}

void Open320(int32_t side) {
    Battler& actor = AnimActor(side);
    PlaySoundEffect(10);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body320(int32_t side) {
    // The length of this phase comes from the cells, not from SkillAnimFrame. Cells 0 to 3 are
    // shown; when the cell comes to 4 the level is cleared in the same call, so cell 4 is not
    // drawn.
    if (AdvanceCellTimer(SkillAnimParamB[0], SkillAnimParamA[0]) && SkillAnimParamA[0] >= 4.0f) {
        SkillAnimAlpha[0] = 0.0f;
        AdvanceAnimPhase();
    }
}

}  // namespace

int SkillAnimStep320(int32_t side) {
    return ThreePhaseStep(side, SetUp320, Open320, Body320, Close320);
}

void SkillAnimDrawFront320(int32_t) { DrawSparkleFront(0, SkillEffectSheets.kyupin); }

// ================================ Skill 321 ===============================================

int SkillAnimStep321(int32_t side) { return BeastSummonStep(side); }
void SkillAnimDrawFront321(int32_t) { DrawBeastSummon(ByakkoImage); }

// ================================ Skill 322 ===============================================
// Traps 0-2: launch frame ParamA, landed ParamB.

namespace {

void SetUp322(int32_t side) {
    const Vec2 start = UprightAuraPlace(side);
    const Battler& target = AnimTarget(side);
    const double d = AnimDirection(side), ts = DollSize(target), tx = DollCentre(target).x;
    for (int k = 0; k < 3; ++k) {
        // The landing points are one step before the target, on it and one step behind it along
        // the direction, 16 target sizes apart.
        const double x = tx + d * ts * 16.0 * double(k - 1);
        SkillAnimPos[k] = start;
        // Solves a throw of 32 frames under a pull of 1 a frame, where -16 is half the speed
        // gained on the way. For a drop of 320 the speed starts at -6: after 32 moves the trap has
        // come down 304, and the 33rd, at speed 26, carries it to 330 and past the ground line.
        SkillAnimVel[k] = Vec2{float((x - double(start.x)) / 32.0),
                               float((kGroundLine - double(start.y)) / 32.0 - 16.0)};
        SkillAnimScale[k] = 2.0f;
        SkillAnimAngle[k] = SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = float(16 * k);
        SkillAnimParamB[k] = 0.0f;
    }
    StartChargeAura(start);
    EnterFirstPhase();
}

void Bombs322(int32_t side) {
    const int f = SkillAnimFrame;
    TurnChargeAura();
    OncePerCallSound launch;
    for (int k = 0; k < 3; ++k) {
        if (f == int(SkillAnimParamA[k])) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(102);
        }
        // A trap that has landed is skipped from here on, so it lies still although its velocity
        // is left as it was.
        if (double(SkillAnimParamA[k]) > double(f) || SkillAnimParamB[k] != 0.0f) continue;
        MoveSprite(k);
        SkillAnimVel[k].y += 1.0;
        // The last step overshoots the line, so the height is set back onto it before the trap is
        // marked as landed.
        if (double(SkillAnimPos[k].y) > kGroundLine) {
            SkillAnimPos[k].y = float(kGroundLine);
            SkillAnimParamB[k] = 1.0f;
        }
    }
    // The last trap starts in frame 32 and lands about 33 moves later, so all three lie in view
    // for a good while before the 120 frames are over.
    if (++SkillAnimFrame >= 120) AdvanceAnimPhase();
}

void Close322(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    // Sixteen steps of 15.9375 make exactly 255, so a full level reaches 0 in the call that ends
    // this phase. Changing the 16 below means changing this step too.
    for (int k = 0; k < 3; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
    ShrinkChargeAura(DollSize(actor), 3.0);
    if (++SkillAnimFrame >= 16) {
        for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

}  // namespace

int SkillAnimStep322(int32_t side) {
    return ChargedShotStep(side, SetUp322, Bombs322, Close322);
}

void SkillAnimDrawFront322(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc5[5], 3, &SkillEffectSheets.maintrap, false, true);
}

// ================================ Skill 323 ===============================================
// Knives 0-2: launch frame ParamA, hit ParamB.

namespace {

void SetUp323(int32_t side) {
    const Vec2 start = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side)), a = DollCentre(AnimActor(side));
    for (int k = 0; k < 3; ++k) {
        SkillAnimPos[k] = start;
        // The same 32-frame throw as in skill 322, here towards the target's centre. The vertical
        // part is measured from the actor's centre and the horizontal part from the starting
        // place.
        SkillAnimVel[k] = Vec2{float((double(t.x) - double(start.x)) / 32.0),
                               float((double(t.y) - double(a.y)) / 32.0 - 16.0)};
        SkillAnimAngle[k] = 0.0f;
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = float(16 * k);
        SkillAnimParamB[k] = 0.0f;
    }
    StartChargeAura(start);
    EnterFirstPhase();
}

void Knives323(int32_t side) {
    const int f = SkillAnimFrame;
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int k = 0; k < 3; ++k) {
        if (f == int(SkillAnimParamA[k])) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(102);
        }
        if (double(SkillAnimParamA[k]) <= double(f)) {
            if (SkillAnimParamB[k] == 0.0f) {
                MoveSprite(k);
                SkillAnimVel[k].y += 1.0;
                // A turn of 18 degrees a frame, one full spin in 20 frames.
                SkillAnimAngle[k] += PI / 10.0;
            } else {
                // A knife that has hit is hidden one frame after the hit, so it is still seen in
                // the frame in which the target takes PoseHit.
                SkillAnimAlpha[k] = 0.0f;
            }
        }
        if (double(SkillAnimPos[k].y) > kGroundLine) {
            SkillAnimPos[k].y = float(kGroundLine);
            // A bounce keeps four fifths of the speed: a knife falling at 20 leaves the ground at
            // 16 upwards. Setting the height back onto the line first keeps the next frame from
            // finding it below and turning it round again.
            SkillAnimVel[k].y = float(-0.8 * double(SkillAnimVel[k].y));
        }
        // Tested after the move and the bounce, so the hit uses the place where the knife is drawn
        // in this frame.
        if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    // Ends when all three knives have hit and been hidden, or on the 180th call for those that
    // keep bouncing. Waiting knives have level 0 as well, so the 16 frames between launches must
    // stay shorter than a knife's flight, or the phase would end before the later ones leave.
    if (++SkillAnimFrame > 179 || !AnyLevel(0, 3)) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep323(int32_t side) {
    return ChargedShotStep(side, SetUp323, Knives323, [](int32_t s) { StandardFadePhase(s, 0, 3); });
}

void SkillAnimDrawFront323(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc5[5], 3, &SkillEffectSheets.knife[2], false, true);
}

// ================================ Skill 324 ===============================================

int SkillAnimStep324(int32_t side) { return BouncingSeedStep(side, true); }

void SkillAnimDrawFront324(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc5[5], 3, &SkillEffectSheets.ironBall, false, false, kBlendAlpha);
}

// ================================ Skill 325 ===============================================

int SkillAnimStep325(int32_t side) {
    // One entry per knife in both arrays, matching the count 3 below and the 3 passed by the draw.
    static const double kDy[3] = {0.0, 64.0, -64.0};
    static const int kLaunch[3] = {0, 10, 20};
    return BladeVolleyStep(side, {3, kDy, kLaunch, PI / 2.0, 0.0, 71, true, false});
}

void SkillAnimDrawFront325(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[2], 3, SkillEffectSheets.knife[2]);
}

// ================================ Skill 326 ===============================================
// Beams 0-2: launch frame ParamA, hit ParamB.

namespace {

void SetUp326(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 tc = DollCentre(AnimTarget(side));
    const double s = DollSize(actor);
    for (int k = 0; k < 3; ++k) {
        SkillAnimPos[k] = UprightAuraPlace(side);
        // The angle is taken before the height is shifted, so the three beams share one direction
        // and fly side by side. Shifting first would make them converge on the target's centre.
        const double t = AngleTo(SkillAnimPos[k], tc);
        PolarToVector(SkillAnimVel[k], float(t), 48.0f);
        SkillAnimAngle[k] = float(t);
        SkillAnimPos[k].y += s * 16.0 * double(k - 1);
        SkillAnimScale[k] = 2.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Launches in frames 1, 10 and 19. Body326 raises the counter before it compares, so a
        // launch frame of 0 would not be met and that beam would stay unseen.
        SkillAnimParamA[k] = float(1 + 9 * k);
        SkillAnimParamB[k] = 0.0f;
    }
    StartChargeAura(UprightAuraPlace(side));
    EnterFirstPhase();
}

// The flight: frames 1-89.
void Body326(int32_t side) {
    const int f = ++SkillAnimFrame;
    if (f >= 90) {
        AdvanceAnimPhase();
        // The first fade step runs in the same call that ends the flight, so no frame passes
        // without movement between the two phases.
        StandardFadePhase(side, 0, 3);
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    static const IntRect kWidenedScreen{-130, -130, 1090, 850};
    bool anyInside = false;
    for (int k = 0; k < 3; ++k) {
        const bool launched = double(SkillAnimParamA[k]) <= double(f);
        // Moving comes before the level is raised, so a beam first shows 48 pixels away from its
        // starting place.
        if (launched) MoveSprite(k);
        if (f == int(SkillAnimParamA[k])) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(107);
        }
        // The margin of 130 pixels around the 960 by 720 screen lets a long beam leave completely
        // before it counts as gone, since only its position is tested.
        if (launched && RectContainsPoint(kWidenedScreen, SkillAnimPos[k])) anyInside = true;
        if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
            // Marks the beam so that it strikes once. Its level and velocity stay, and it goes on
            // through the target.
            SkillAnimParamB[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    if (!anyInside) EndPhaseEarly(90);
}

}  // namespace

int SkillAnimStep326(int32_t side) {
    return ChargedShotStep(side, SetUp326, Body326, [](int32_t s) { StandardFadePhase(s, 0, 3); }, true);
}

void SkillAnimDrawFront326(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[5], 3, &SkillEffectSheets.laser[5], false, true);
}

// ================================ Skill 327 ===============================================

int SkillAnimStep327(int32_t side) { return DiamondFanVolleyStep(side, 4.0); }
void SkillAnimDrawFront327(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[5]); }

// ================================ Skill 328 ===============================================
// Spikes 0-3 (0-1 the back row, 2-3 the front): width SkillAnimScale, growth
// frame ParamA. The ring in slot 4: radius SkillAnimScale.

namespace {
constexpr int kRing = 4;
}  // namespace

namespace {

// The ring closes.
void Close328(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    // From the full radius this takes about 30 calls, as long as the spreading did. The pose needs
    // no reset here, because Body328 has already put it back.
    SkillAnimScale[kRing] -= s / 30.0;
    if (SkillAnimScale[kRing] <= 0.0f) {
        SkillAnimAlpha[kRing] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp328(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    const Vec2 c = DollCentre(actor);
    const double d = AnimDirection(side);
    for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 2; ++col) {
            const int k = 2 * r + col;
            // The columns stand 10 actor sizes to either side in the back row and, by the factor
            // 1.5, 15 in the front row. The back row is 6 sizes above the ground line and the
            // front row 6 below it, which gives the group its depth.
            SkillAnimPos[k] = Vec2{float(double(c.x) + d * s * (20.0 * col - 10.0) * (1.0 + r / 2.0)),
                                   float(kGroundLine - 6.0 * s + 12.0 * s * r)};
            SkillAnimScale[k] = 0.0f;
            SkillAnimAngle[k] = 0.0f;
            // The level is set from the start; a spike stays unseen until it grows because its
            // width is 0.
            SkillAnimAlpha[k] = 192.0f;
            // The spikes come up one after another in frames 0, 10, 20 and 30, the back row first.
            SkillAnimParamA[k] = float(10 * k);
        }
    }
    SkillAnimPos[kRing] = Vec2{c.x, float(kGroundLine)};
    SkillAnimScale[kRing] = 0.0f;
    SkillAnimAlpha[kRing] = 192.0f;
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// The ring spreads.
void Open328(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    SkillAnimScale[kRing] += s / 30.0;
    // Rounding can leave the sum a little over the actor's size, so the radius is set to it
    // exactly. The sound belongs to this moment, when the ring is fully open.
    if (double(SkillAnimScale[kRing]) >= s) {
        SkillAnimScale[kRing] = float(s);
        PlaySoundEffect(SoundCharge);
        AdvanceAnimPhase();
    }
}

// The spikes: frames 0-89.
void Body328(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    const int f = SkillAnimFrame;
    if (f < 60) {
        for (int k = 0; k < 4; ++k) {
            if (double(SkillAnimParamA[k]) > double(f)) continue;
            // An eighth of the size a frame gives full width after eight frames, so the last
            // spike, starting in frame 30, is complete by about frame 37 and all stand until 60.
            SkillAnimScale[k] += s * 0.125;
            if (double(SkillAnimScale[k]) > s) SkillAnimScale[k] = float(s);
        }
    } else {
        // Thirty frames of 6.4 take the level from 192 to 0 just as the phase ends at 90. The set
        // to 0 below removes what rounding may leave.
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] -= 6.4;
    }
    if (++SkillAnimFrame >= 90) {
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[k] = 0.0f;
        SetDollPose(actor, PoseNormal);
        AdvanceAnimPhase();
    }
}

}  // namespace

int SkillAnimStep328(int32_t side) {
    return ThreePhaseStep(side, SetUp328, Open328, Body328, Close328);
}

namespace {

// The spikes of one row, added at their levels, standing on their point.
void DrawSpikeRow(int first, double s) {
    // Covers two slots from first: 0 for the row behind the actor, 2 for the row in front. The
    // Back and Front draws each take one, so the actor stands between them.
    for (int k = first; k < first + 2; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        // Only the horizontal scale comes from the slot. The height is the actor's size
        // throughout, so a spike opens sideways from a line at its full height.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 4.0f, 42.0f, double(SkillAnimScale[k]), s, 0.0,
                           Bale2Image, 1, 0);
    }
}

}  // namespace

void SkillAnimDrawBack328(int32_t side) {
    BeginAnimDraw();
    const int ring = LevelOf(SkillAnimAlpha[kRing]);
    if (ring > 0) {
        // The radius is a scale factor: the ring is 64 wide and 16 high for each unit of it, a
        // flat ellipse that looks as if it lay on the ground. It is drawn before the spikes so
        // that they stand on top of it.
        const double x = SkillAnimPos[kRing].x, y = SkillAnimPos[kRing].y, r = SkillAnimScale[kRing];
        SetBlendMode(kBlendAdd, ring);
        DrawImageStretched(int(x - 32.0 * r), int(y - 8.0 * r), int(x + 32.0 * r), int(y + 8.0 * r),
                           SkillEffectSheets.maru[0], 1);
    }
    DrawSpikeRow(0, DollSize(AnimActor(side)));
    EndAnimDraw();
}

void SkillAnimDrawFront328(int32_t side) {
    BeginAnimDraw();
    DrawSpikeRow(2, DollSize(AnimActor(side)));
    EndAnimDraw();
}

// ================================ Skill 329 ===============================================
// Skill 304's drop without the metal pieces: the ball falls from the first
// drop frame and the actor's red tint stays at 0.

int SkillAnimStep329(int32_t side) { return IronBallDropStep(side, 0, 1, 0.0, true); }
