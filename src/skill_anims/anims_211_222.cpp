/*
 * Steps and draws the battle effects of skills 211 to 222. The step functions change the shared
 * SkillAnim arrays, indexed by slot, and the back and front draw functions read those slots to
 * place sprites behind or before the dolls. Longer effects hand four callbacks to ThreePhaseStep:
 * a set-up, an opening, a body and a closing. A callback stays in charge until it calls
 * EnterFirstPhase, AdvanceAnimPhase or, in the closing, FinishAnimSteps. Callbacks that test
 * SkillAnimFrame count on it starting from 0 in their phase. The shorter effects pass their
 * numbers straight to a kit function.
 */
#include "skill_anims/anims_211_222.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

// ================================ Skill 211 ===============================================

int SkillAnimStep211(int32_t side) { return LeafStormStep(side, false, true); }
void SkillAnimDrawFront211(int32_t) { DrawLeafStorm(); }

// ================================ Skill 212 ===============================================
// Beams 0-6: origin Pos, far end Goal, Angle, width ParamA, laser.png cell
// ParamB. The glow in slot 10.

namespace {
constexpr int kBeams = 7, kGlow = 10;
}  // namespace

namespace {

// Fade.
void Close212(int32_t side) {
    Battler& actor = AnimActor(side);
    const float sa = DollSize(actor);
    // The post-increment makes this true on the first fade frame only, so the pose is reset once
    // while the aura goes on shrinking.
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    // Takes off per frame what Open212 added, so a glow of sa / 2 needs 16 frames to vanish. The
    // end of the phase hangs on the aura alone.
    LowerLevel(SkillAnimScale[kGlow], double(sa) / 32.0);
    if (ShrinkChargeAura(sa, 3.0)) FinishAnimSteps();
}

// Lays out the fan before anything is visible: the beams get their ends, angle and cell but no
// width, and the glow gets a place but no size. Body212 opens the beams later.
void SetUp212(int32_t side) {
    const Vec2 o = UprightAuraPlace(side);
    const double aim = AngleTo(o, DollCentre(AnimTarget(side)));
    // One laser.png cell per beam, so the list must stay kBeams long. The values are kept as
    // floats in ParamB and turned back into an index when drawn.
    static const int kCells[kBeams] = {1, 12, 7, 6, 3, 2, 11};
    for (int k = 0; k < kBeams; ++k) {
        SkillAnimPos[k] = o;
        Vec2 reach;
        // Neighbouring beams lie PI / 16 apart. Beam 1 gets PI / 16 - 3 PI / 32 = -PI / 32 and
        // beam 2 gets +PI / 32, so the line to the target's centre runs midway between these two.
        PolarToVector(reach, float(aim + double(k) * PI / 16.0 - 3.0 * PI / 32.0), 960.0f);
        SkillAnimGoal[k] = Vec2{float(double(o.x) + double(reach.x)), float(double(o.y) + double(reach.y))};
        // Taken from the stored end points rather than from the formula above, so that the angle
        // agrees with the rounded Goal the beam quad is drawn to.
        SkillAnimAngle[k] = float(AngleTo(o, SkillAnimGoal[k]));
        SkillAnimParamA[k] = 0.0f;
        SkillAnimParamB[k] = float(kCells[k]);
    }
    StartChargeAura(o);
    SkillAnimPos[kGlow] = o;
    SkillAnimScale[kGlow] = 0.0f;
    SkillAnimAlpha[kGlow] = 255.0f;
    EnterFirstPhase();
}

// Charge, 16 frames.
void Open212(int32_t side) {
    Battler& actor = AnimActor(side);
    const float sa = DollSize(actor);
    const int f = ++SkillAnimFrame;
    if (f == 1) SetDollPose(actor, PoseActing);
    GrowChargeAura(sa, 3.0, 32.0);
    TurnChargeAura();
    // Sixteen steps of sa / 32 make sa / 2, so the glow reaches full size on the last charge
    // frame.
    RaiseTo(SkillAnimScale[kGlow], double(sa) / 32.0, double(sa) / 2.0);
    if (f >= 16) {
        // Sets the exact full size whatever the growth steps added up to, so the sweep and the
        // fade start from a known radius.
        SkillAnimScale[kAuraSlot] = float(32.0 * double(sa));
        AdvanceAnimPhase();
    }
}

// Sweep, frames 1-89.
void Body212(int32_t side) {
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    SweepBeams(0, kBeams, f, 360.0 / 7.0);
    if (f == 1) PlaySoundEffect(82);
    if (f == 10) SetDollPose(AnimTarget(side), PoseHit);
    for (int k = 0; k < kBeams; ++k) {
        // The width goes 4, 8, 12, 16, 20 in frames 1 to 5 and then holds. From frame 80 it loses
        // 2 per frame, so ten frames bring it to 0 on frame 89, just as the phase ends. Changing
        // the length, the width or the step alone would cut the beams off while still visible.
        if (f <= 59) RaiseTo(SkillAnimParamA[k], 4.0, 20.0);
        else if (f >= 80) LowerLevel(SkillAnimParamA[k], 2.0);
    }
    if (f >= 89) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep212(int32_t side) {
    return ThreePhaseStep(side, SetUp212, Open212, Body212, Close212);
}

// Draws the aura first, then the glow at the same origin, then the beams over both. The beam width
// is 0 until the sweep starts.
void SkillAnimDrawFront212(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawUprightAura(HanadanImage[0]);
    DrawSlotSprite(kGlow, kBlendAdd, SkillEffectSheets.tyuudama[12], double(SkillAnimScale[kGlow]), 0.0);
    // The beams keep whatever blend the draws above left.
    for (int k = 0; k < kBeams; ++k)
        DrawBeamQuad(SkillEffectSheets.laser[int(SkillAnimParamB[k]) % 15], SkillAnimPos[k], SkillAnimGoal[k],
                     double(SkillAnimAngle[k]), double(SkillAnimParamA[k]));
    EndAnimDraw();
}

// ================================ Skill 213 ===============================================
// Darts 0-2 of the blade volley; the white tint's level rises with the charge
// and falls with the fade.

namespace {
// Sideways offsets and launch frames of the three darts: one on the centre line at once, one 64 to
// one side after 10 frames, one 64 to the other after 20. Both arrays need as many entries as the
// count that opens kDarts.
const double kDartDy[3] = {0.0, 64.0, -64.0};
const int kDartLaunch[3] = {0, 10, 20};
const BladeVolleyValues kDarts{3, kDartDy, kDartLaunch, PI / 2.0, 0.0, 92, true, false, true};
}  // namespace

int SkillAnimStep213(int32_t side) {
    // The screen darkens to 64 while the aura charges and lightens again in
    // the fade.
    const auto setUp = [](int32_t s) {
        // The dart slots are laid out first, then the aura and the tint. EnterFirstPhase comes
        // last, once all that the charge reads has its starting value.
        BladeVolleySetUp(s, kDarts);
        StartChargeAura(UprightAuraPlace(s));
        SkillAnimAlpha[kScreenTintSlot] = 0.0f;
        EnterFirstPhase();
    };
    const auto charge = [](int32_t s) {
        StandardChargePhase(s);
        // Steps of 4 reach 64 after 16 frames.
        RaiseTo(SkillAnimAlpha[kScreenTintSlot], 4.0, 64.0);
    };
    const auto fade = [](int32_t s) {
        float& tint = SkillAnimAlpha[kScreenTintSlot];
        LowerLevel(tint, 4.0);
        BladeVolleyFade(s, kDarts);
        // BladeVolleyFade decides when the effect ends. Once it has moved the phase on from 3,
        // this fade runs no more, so whatever tint is left is cleared here instead of staying on
        // the screen.
        if (SkillAnimPhase != 3) tint = 0.0f;
    };
    return ThreePhaseStep(side, setUp, charge, [](int32_t s) { BladeVolley(s, kDarts); }, fade);
}

void SkillAnimDrawFront213(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[3], 3, SkillEffectSheets.oodama[2]);
}

// ================================ Skill 214 ===============================================
// Pods 0-3 (return velocity Vel, ripe ParamA); pod i's sparks in slots
// 10 + 4i + j (launch frame ParamA); the ring in slot 30.

void SkillAnimDrawBack214(int32_t) { DrawPodRing(SkillEffectSheets.mgc6[3]); }

// With four sparks to a pod, the last one, i = 3 and j = 3, sits in slot 10 + 12 + 3 = 25, clear
// of the ring in slot 30.
void SkillAnimDrawFront214(int32_t) { DrawPodsAndSparks(SkillEffectSheets.tyuudama[3]); }

// ================================ Skill 215 ===============================================

int SkillAnimStep215(int32_t side) { return SpinFlightStep(side, SpinFlightValues{61, 61, 4.0, 107}); }

void SkillAnimDrawFront215(int32_t side) { DrawSpinningSprite(side, KonohanorasenmichiImage); }

// ================================ Skill 216 ===============================================
// The forest in slot 0.

namespace {

// Fade out.
void Close216(int32_t side) {
    Battler& actor = AnimActor(side);
    // The length of this fade follows from kFadeStep, not from the frame counter. The level is
    // clamped to 0 before the effect finishes, so no negative level is left behind.
    SkillAnimAlpha[0] -= kFadeStep;
    if (SkillAnimAlpha[0] <= 0.0f) {
        SkillAnimAlpha[0] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

// Stands the forest on the ground line at the actor's x, fully transparent. Pose and sound start
// here rather than on the first frame of the opening, which only raises the level.
void SetUp216(int32_t side) {
    Battler& actor = AnimActor(side);
    SkillAnimPos[0] = Vec2{DollCentre(actor).x, float(kGroundLine)};
    SkillAnimScale[0] = 4.0f;
    SkillAnimAngle[0] = SkillAnimAlpha[0] = 0.0f;
    PlaySoundEffect(105);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// Fade in.
void Open216(int32_t side) {
    SkillAnimAlpha[0] += kFadeStep;
    // Clamps before advancing, so the hold shows exactly 255 and the closing fade starts from
    // there. SkillAnimFrame is left alone, which gives the hold its full 32 counts.
    if (SkillAnimAlpha[0] >= 255.0f) {
        SkillAnimAlpha[0] = 255.0f;
        AdvanceAnimPhase();
    }
}

// Hold, 32 frames.
void Body216(int32_t side) {
    if (++SkillAnimFrame >= 32) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep216(int32_t side) {
    return ThreePhaseStep(side, SetUp216, Open216, Body216, Close216);
}

// The forest has only this back layer, so the dolls stay in front of it.
void SkillAnimDrawBack216(int32_t) { DrawForestBack(ShinrinyokuImage, 60.0f); }

// ================================ Skill 217 ===============================================
// The seed in slot 0, the sprout in 1, the splash in 2 (counter ParamA);
// sparkles 3-6 (cell ParamA, cell timer ParamB, delay ParamC, own frame
// counter ParamD). The flat aura over the actor's head.

namespace {
// kSparkles is the first of four slots in a row, 3 to 6. The loops add 0 to 3 to it, so a new slot
// has to go after 6.
constexpr int kSeed = 0, kSprout = 1, kSplash = 2, kSparkles = 3;
}  // namespace

namespace {

// Wilt.
void Close217(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    // A full-grown sprout of scale sa shrinks away in 16 frames, and that ends the effect. The
    // aura needs no shrinking here, as Body217 has already lowered it.
    SkillAnimScale[kSprout] = float(double(SkillAnimScale[kSprout]) - sa / 16.0);
    if (SkillAnimScale[kSprout] <= 0.0f) {
        SkillAnimScale[kSprout] = 0.0f;
        FinishAnimSteps();
    }
}

// Puts the seed over the actor's head, inside the aura, and the sprout, splash and sparkles on the
// ground line at size or level 0. Body217 tells its stages apart by these values, so they must all
// be reset here.
void SetUp217(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    const Vec2 a = DollCentre(actor);
    const Vec2 head{a.x, float(double(a.y) - 32.0 * sa)};
    SkillAnimPos[kSeed] = head;
    SkillAnimScale[kSeed] = 0.0f;
    SkillAnimAlpha[kSeed] = 255.0f;
    // Starting speed of the fall. It stays unused until the seed has finished growing.
    SkillAnimVel[kSeed] = Vec2{0.0f, 1.0f};
    for (int s : {kSprout, kSplash}) {
        SkillAnimPos[s] = Vec2{a.x, float(kGroundLine)};
        SkillAnimScale[s] = 0.0f;
        SkillAnimAlpha[s] = 255.0f;
    }
    SkillAnimParamA[kSplash] = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const int s = kSparkles + k;
        // Spreads the sparkles evenly around the actor: -12, -4, 4 and 12 times sa for k = 0 to 3.
        SkillAnimPos[s].x = float(double(a.x) + double(8 * k - 12) * sa);
        SkillAnimPos[s].y = float(kGroundLine - double(GetRandom(4) - 2) * sa);
        SkillAnimScale[s] = float(double(GetRandom(8)) * 0.5 + 1.0);
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimParamA[s] = SkillAnimParamB[s] = SkillAnimParamD[s] = 0.0f;
        // Delays are multiples of 8 frames, counted from the start of the sparkle stage. They are
        // whole numbers, which the equality test against ParamD in Body217 relies on.
        SkillAnimParamC[s] = float(GetRandom(4) * 8);
    }
    StartChargeAura(head);
    EnterFirstPhase();
}

// Charge, 16 frames.
void Open217(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    const int f = ++SkillAnimFrame;
    if (f == 1) SetDollPose(actor, PoseActing);
    GrowChargeAura(float(sa), 3.0, 32.0);
    TurnChargeAura();
    if (f >= 16) {
        SkillAnimScale[kAuraSlot] = float(32.0 * sa);
        AdvanceAnimPhase();
    }
}

// Growth, frames 1-179.
void Body217(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    const double landing = kGroundLine - 14.0 * sa;
    // The stages follow from the state of the slots, not from the frame number. The level test
    // matters after the landing: the seed's scale is then 0 again, and without the test it would
    // start to grow anew. The scale is compared with float(sa) because it is stored as a float and
    // might never reach the double.
    if (SkillAnimScale[kSeed] < float(sa) && SkillAnimAlpha[kSeed] > 0.0f) {
        RaiseTo(SkillAnimScale[kSeed], sa / 16.0, sa);
    } else if (double(SkillAnimPos[kSeed].y) < landing) {
        // Moves first and speeds up afterwards, so the fall covers 1, 2, 3 and so on per frame,
        // whatever the actor's size.
        MoveSprite(kSeed);
        SkillAnimVel[kSeed].y += 1.0;
        if (double(SkillAnimPos[kSeed].y) >= landing) SkillAnimPos[kSeed].y = float(landing);
    } else if (SkillAnimParamA[kSplash] < 8.0f) {
        // From 32 sa, steps of sa empty the aura in 32 frames, the same time the splash takes.
        LowerLevel(SkillAnimScale[kAuraSlot], sa);
        // Hides the seed for good, and the zero level also keeps the growth branch above from
        // running again.
        SkillAnimScale[kSeed] = SkillAnimAlpha[kSeed] = 0.0f;
        RaiseTo(SkillAnimScale[kSprout], sa / 16.0, sa);
        SkillAnimScale[kSplash] = float(sa);
        // The counter is 0 only on the first splash frame, so the sound plays once.
        if (SkillAnimParamA[kSplash] == 0.0f) PlaySoundEffect(96);
        // A quarter per frame holds each splash cell for 4 frames, and the eight cells last 32.
        // The quarter is exact in a float, so the counter lands on 8 and opens the sparkle stage.
        SkillAnimParamA[kSplash] += 0.25;
    } else {
        LowerLevel(SkillAnimScale[kAuraSlot], sa);
        // Declared outside the loop so that sparkles with the same delay share one sound.
        OncePerCallSound pop;
        for (int s = kSparkles; s < kSparkles + 4; ++s) {
            // ParamD rises on every frame of this stage, shown or not, so it equals the delay just
            // once and each sparkle appears a single time.
            if (SkillAnimParamD[s] == SkillAnimParamC[s]) {
                SkillAnimAlpha[s] = 255.0f;
                pop.Play(10);
            }
            if (LevelOf(SkillAnimAlpha[s]) > 0 && AdvanceCellTimer(SkillAnimParamB[s], SkillAnimParamA[s]) &&
                SkillAnimParamA[s] >= 3.0f) {
                // After cells 0 to 2 the sparkle is hidden. Resetting the cell keeps the index in
                // range, and the zero level stops its timer.
                SkillAnimParamA[s] = 0.0f;
                SkillAnimAlpha[s] = 0.0f;
            }
            SkillAnimParamD[s] += 1.0;
        }
    }
    // The phase ends by frame count, whichever stage the chain above has reached.
    if (f >= 179) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep217(int32_t side) {
    return ThreePhaseStep(side, SetUp217, Open217, Body217, Close217);
}

// The sprout is drawn over the aura and behind the dolls. Its cell, 9, follows the splash cells 1
// to 8.
void SkillAnimDrawBack217(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[3]);
    SetBlendMode(kBlendAlpha, 255);
    if (SkillAnimScale[kSprout] > 0.0f && SkillAnimAlpha[kSprout] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kSprout].x, SkillAnimPos[kSprout].y, 32.0f, 39.0f,
                           double(SkillAnimScale[kSprout]), 0.0, SkillEffectSheets.suiteki[9], 1);
    EndAnimDraw();
}

void SkillAnimDrawFront217(int32_t) {
    // The seed and the splash are drawn in whatever blend and sampling the
    // dolls' drawing left behind.
    const SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    if (SkillAnimScale[kSeed] > 0.0f && SkillAnimAlpha[kSeed] > 0.0f)
        DrawImageRotated2F(SkillAnimPos[kSeed].x, SkillAnimPos[kSeed].y, 33.0f, 18.0f, double(SkillAnimScale[kSeed]),
                           0.0, sheets.suiteki[0], 1);
    // The limit of 8 keeps the index right: a counter of 7.75 gives cell 8, the last of the
    // splash, while 8 would give cell 9, which is the sprout.
    const float counter = SkillAnimParamA[kSplash];
    if (SkillAnimScale[kSplash] > 0.0f && SkillAnimAlpha[kSplash] > 0.0f && counter < 8.0f)
        DrawImageRotated2F(SkillAnimPos[kSplash].x, SkillAnimPos[kSplash].y, 32.0f, 39.0f,
                           double(SkillAnimScale[kSplash]), 0.0, sheets.suiteki[1 + int(counter)], 1);
    for (int s = kSparkles; s < kSparkles + 4; ++s)
        DrawSlotSprite(s, kBlendAdd, sheets.kiran[int(SkillAnimParamA[s]) % 3], double(SkillAnimScale[s]), 0.0);
    EndAnimDraw();
}

// ================================ Skill 218 ===============================================
// The trail of sixteen points in slots 0-15 (point 0 the head), levels in
// SkillAnimAlpha; the flat aura under the actor.

namespace {

// Fade.
void Close218(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    // 15.9375 is 255 / 16, so a full level is gone after 16 frames. The effect itself ends when
    // the aura has shrunk.
    for (int k = 0; k < 16; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
    TurnChargeAura();
    if (ShrinkChargeAura(float(sa), 4.0)) FinishAnimSteps();
}

// Stacks all sixteen points on the actor's ground spot at size 0. The head leads the motion but
// has level 0, while the fifteen points behind it start at full level.
void SetUp218(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 ground = GroundAuraPlace(DollCentre(actor).x);
    for (int k = 0; k < 16; ++k) {
        SkillAnimPos[k] = ground;
        SkillAnimScale[k] = 0.0f;
        SkillAnimAlpha[k] = k == 0 ? 0.0f : 255.0f;
    }
    StartChargeAura(ground);
    EnterFirstPhase();
}

// Charge, 16 frames.
void Open218(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    ChargeAuraFrame(side, float(sa), 4.0, 48.0);
}

// Climb, frames 1-59.
void Body218(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    const int f = ++SkillAnimFrame;
    if (f == 1) PlaySoundEffect(106);
    TurnChargeAura();
    // The trail is shifted before the head changes, so the points behind it take over where it was
    // and not where it is about to go. Shifting stops with the climb at frame 31, and the trail
    // then stands still until frame 59.
    if (f <= 31) ShiftTrail();
    // The head grows to sa on the ground in frames 1 to 16, then rises 4 sa per frame in frames 17
    // to 31. That is 15 steps, one for each point behind it, and 60 sa in height.
    if (f <= 16) RaiseTo(SkillAnimScale[0], sa / 16.0, sa);
    else if (f <= 31) SkillAnimPos[0].y = float(double(SkillAnimPos[0].y) - 4.0 * sa);
    if (f >= 59) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep218(int32_t side) {
    return ThreePhaseStep(side, SetUp218, Open218, Body218, Close218);
}

void SkillAnimDrawBack218(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[3]);
    DrawTrailRings(IbaranotsutaImage[1], 13.0f, SkillAnimAlpha, kBlendAlpha);
    EndAnimDraw();
}

// Draws the same trail as the back layer with the other image, so the rings pass both behind and
// in front of the doll.
void SkillAnimDrawFront218(int32_t) {
    BeginAnimDraw();
    DrawTrailRings(IbaranotsutaImage[0], 1.0f, SkillAnimAlpha, kBlendAlpha);
    EndAnimDraw();
}

// ================================ Skill 219 ===============================================
// Seeds 0-2 (launch frame ParamA, landed ParamB); the ring is the flat aura,
// its level in SkillAnimAlpha of the aura's slot.

int SkillAnimStep219(int32_t side) { return FallingSeedsStep(side, 4.0, PI / 4.0, false); }

void SkillAnimDrawBack219(int32_t) { DrawGroundRingBack(SkillEffectSheets.mgc6[3]); }

void SkillAnimDrawFront219(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 2, kBlendAdd, SkillEffectSheets.hisigata[3]);
    EndAnimDraw();
}

// ================================ Skill 220 ===============================================
// The light's top in SkillAnimPos[0], its width factor in SkillAnimScale[0]
// (read by the spotlight's draw-front).

namespace {

// End.
void Close220(int32_t side) {
    // Lasts a single frame, as Body220 has already closed the light.
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp220(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    float& width = SkillAnimScale[0];
    const Vec2 a = DollCentre(actor);
    // The top lies 256 sa above the actor's centre, so it scales with the doll. The width starts
    // at 0, which keeps the light unseen during the wait.
    SkillAnimPos[0] = Vec2{a.x, float(double(a.y) - 256.0 * sa)};
    width = 0.0f;
    EnterFirstPhase();
}

// Wait, 16 frames.
void Open220(int32_t side) {
    Battler& actor = AnimActor(side);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// Light, frames 1-119.
void Body220(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = SizeOf(actor);
    float& width = SkillAnimScale[0];
    const int f = ++SkillAnimFrame;
    if (f == 1) PlaySoundEffect(105);
    // Steps of sa / 30 open the light in about 30 frames, and frame 31 is a spare one for
    // rounding. Closing from frame 89 takes 30 steps as well, so the width is about 0 at frame
    // 118. Depending on rounding it drops below 0 there or on frame 119, and either way it is
    // clamped to 0 before the phase ends.
    bool over = f >= 119;
    if (f <= 31) {
        RaiseTo(width, sa / 30.0, sa);
    } else if (f >= 89) {
        width = float(double(width) - sa / 30.0);
        if (width < 0.0f) {
            width = 0.0f;
            over = true;
        }
    }
    if (over) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep220(int32_t side) {
    return ThreePhaseStep(side, SetUp220, Open220, Body220, Close220);
}

void SkillAnimDrawBack220(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    const double width = SkillAnimScale[0];
    if (width > 0.0) {
        const float x = SkillAnimPos[0].x, ground = float(kGroundLine);
        // Both images are pinned to the same ground point. The first has its pivot 24 pixels down,
        // so that part stands above the line, and the second has it on its top edge and hangs
        // below. Scaling by the width therefore keeps them joined.
        DrawImageRotated2F(x, ground, 28.0f, 24.0f, width, 0.0, SkillEffectSheets.spotlight[1], 1);
        DrawImageRotated2F(x, ground, 28.0f, 0.0f, width, 0.0, SkillEffectSheets.spotlight[3], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 221 ===============================================
// Skill 209's nine petals (slots 0-8) under a pink tint.

namespace {

// Fade, 16 frames.
void Close221(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const int f = ++SkillAnimFrame;
    // The tint falls from 64 by 4 and the petals from 255 by 255 / 16, so both are gone after the
    // same 16 frames. The zeros written at the end clear any remainder.
    LowerLevel(tint, 4.0);
    for (int i = 0; i < 9; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    if (f >= 16) {
        SetDollPose(actor, PoseNormal);
        tint = 0.0f;
        for (int i = 0; i < 9; ++i) SkillAnimAlpha[i] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp221(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    PetalSwirlSetUp(side);
    tint = 0.0f;
    EnterFirstPhase();
}

// Tint.
void Open221(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    // Steps of 2 take 32 frames to reach 64. The sound waits for the full tint, so it comes right
    // before the swirl.
    tint += 2.0;
    if (tint >= 64.0f) {
        tint = 64.0f;
        PlaySoundEffect(149);
        AdvanceAnimPhase();
    }
}

// Swirl, frames 0-89.
void Body221(int32_t side) {
    // Counts from 0, unlike the bodies that increment first, because PetalSwirlFrame gets the old
    // value. Testing c + 1 gives exactly 90 frames, 0 to 89.
    const int c = SkillAnimFrame++;
    PetalSwirlFrame(side, c);
    if (c + 1 >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep221(int32_t side) {
    return ThreePhaseStep(side, SetUp221, Open221, Body221, Close221);
}

// The tint goes down first, so the petals of this layer and the dolls keep their own colours above
// it.
void SkillAnimDrawBack221(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 135, 170, kBlendAlpha);
    DrawSwirlPetals(0.0f, 9, kBlendAlpha, 0);
    EndAnimDraw();
}

void SkillAnimDrawFront221(int32_t) {
    BeginAnimDraw();
    DrawSwirlPetals(1.0f, 16, kBlendAdd, 0);
    EndAnimDraw();
}

// ================================ Skill 222 ===============================================
// Two fairies in slots 0 and 1 on the actor's orbit.

namespace {

// Fade, 16 frames.
void Close222(int32_t side) {
    Battler& actor = AnimActor(side);
    // Mirrors the appearance: 16 steps of 15.9375 take off exactly 255.
    for (int k = 0; k < 2; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
    if (++SkillAnimFrame >= 16) {
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp222(int32_t side) {
    Battler& actor = AnimActor(side);
    for (int k = 0; k < 2; ++k) {
        // The second fairy starts half a turn from the first, with the sign following the side.
        // The angle is set before PlaceOnDollOrbit, which is given only the slot and the actor.
        SkillAnimAngle[k] = float(k == 0 ? 0.0 : -PI * AnimDirection(side));
        PlaceOnDollOrbit(k, actor);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamF[k] = 0.0f;
    }
    EnterFirstPhase();
}

// Appear, 16 frames.
void Open222(int32_t side) {
    Battler& actor = AnimActor(side);
    // Set again on every frame of the phase, which changes nothing after the first and saves a
    // frame test.
    SetDollPose(actor, PoseActing);
    for (int k = 0; k < 2; ++k) RaiseLevel(SkillAnimAlpha[k], 15.9375);
    if (++SkillAnimFrame >= 16) {
        PlaySoundEffect(103);
        AdvanceAnimPhase();
    }
}

// Circle, frames 1-89.
void Body222(int32_t side) {
    Battler& actor = AnimActor(side);
    // Both fairies take the same orbit step each frame, so neither is favoured by the order of the
    // loop.
    for (int k = 0; k < 2; ++k) DollOrbitFrame(k, side, actor);
    if (++SkillAnimFrame >= 89) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep222(int32_t side) {
    return ThreePhaseStep(side, SetUp222, Open222, Body222, Close222);
}

// The two layers split the fairies by the first argument, so one can pass behind the actor while
// the other is in front.
void SkillAnimDrawBack222(int32_t) { DrawActorOrbiters(1, YouseiImage); }
void SkillAnimDrawFront222(int32_t) { DrawActorOrbiters(0, YouseiImage); }

