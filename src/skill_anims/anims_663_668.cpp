/*
 * Plays the skill animations as small state machines that advance by one call at a time. A set-up
 * fills numbered slots of the shared SkillAnim arrays, clears SkillAnimFrame and starts phase 1;
 * later phase functions move those slots, and the closing ones lead to kDonePhase. The kit's step
 * drivers receive these functions as arguments and choose which one runs. The draw callbacks only
 * read the slots, so whatever a phase leaves in level, scale or cell is what appears.
 * SkillAnimFrame counts calls within a phase and has to be zeroed whenever the phase changes.
 */
#include "skill_anims/anims_663_668.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/spin_shot.h"
#include "skill_anims/kit/launched_shots.h"

namespace {

void DrawAura() { DrawUprightAura(Sheets().mgc6[12]); }

// --- 663 -------------------------------------------------------------------------------
constexpr int kOrb = 100;
constexpr int kFragments = 5;  // slots 0-4
// Bounds on SkillAnimFrame in Burst663, each being the first call of the next stage. The end of
// the spread is not among them: it comes from the fragments' own count, 30 + 15 = 45.
constexpr int32_t kGlideEnd = 30;
constexpr int32_t kRestEnd = 60;
constexpr int32_t kReturnEnd = 90;

// The orb and the fragments are fully placed here but kept at level 0, so nothing of them shows
// until Burst663 raises the levels. The fragments already wait at the target's centre, where the
// orb will arrive.
void SetUp663(int32_t side) {
    const Vec2 front = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    SkillAnimPos[kOrb] = front;
    SkillAnimParamB[kOrb] = 30.0f;  // calls of the glide
    AimInFrames(kOrb, t, SkillAnimParamC[kOrb], SkillAnimParamA[kOrb], SkillAnimParamB[kOrb]);
    SkillAnimAngle[kOrb] = 0.0f;
    SkillAnimScale[kOrb] = 4.0f;
    SkillAnimAlpha[kOrb] = 0.0f;
    // A fifth of a full turn, 72 degrees, so fragment 2 leaves at 144 degrees.
    const float fifth = float(2.0 * PI / 5.0);
    for (int i = 0; i < kFragments; ++i) {
        SkillAnimPos[i] = t;
        SkillAnimParamA[i] = float(double(fifth) * i);
        SkillAnimAngle[i] = 0.0f;
        // Burst663 reads this count from fragment 0 alone, so it has to be the same for all five.
        // At speed 8, 15 calls carry a fragment 120 from the target's centre.
        SkillAnimParamB[i] = 15.0f;  // calls of the spread
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 8.0f);
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
    }
    StartChargeAura(front);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The orb glides for 30 calls, bursts into the fragments, which spread for 15
// and rest until F = 60; then they fly back into the actor's centre in 30.
void Burst663(int32_t side) {
    const int32_t f = SkillAnimFrame;
    // Tested before anything moves, so the call with F = 90 only switches the phase.
    if (f >= kReturnEnd) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    if (f < kGlideEnd) {
        MoveSprite(kOrb);
        if (f == 0) {
            SkillAnimAlpha[kOrb] = 255.0f;
            PlaySoundEffect(89);
        }
    } else if (double(f) < double(kGlideEnd) + double(SkillAnimParamB[0])) {
        // The spread covers F = 30 to 44. From 45 to 59 no branch applies, which is what makes the
        // fragments rest.
        if (f == kGlideEnd) {
            for (int i = 0; i < kFragments; ++i) SkillAnimAlpha[i] = 255.0f;
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        // Lowered on these calls only: the orb stays faintly at level 15.
        LowerLevel(SkillAnimAlpha[kOrb], 16.0);
        for (int i = 0; i < kFragments; ++i) MoveSprite(i);
        // Within the spread this holds at F = 32, 36, 40 and 44, so the sound plays four times.
        if (f % 4 == 0) PlaySoundEffect(138);
    } else if (f >= kRestEnd) {
        // Aimed once, from where the fragments rest, and before this call's move: F = 60 to 89
        // then gives exactly the 30 moves asked for.
        if (f == kRestEnd) {
            const Vec2 home = DollCentre(AnimActor(side));
            for (int i = 0; i < kFragments; ++i) AimInFrames(i, home, SkillAnimParamD[i], SkillAnimParamA[i], 30.0);
        }
        for (int i = 0; i < kFragments; ++i) MoveSprite(i);
    }
    SkillAnimFrame = f + 1;
}

// The fragments fade by 255 / 16 and shrink by a quarter a call while the
// aura closes (no lower limit); they are cut to 0 when it is closed.
void Close663(int32_t side) {
    const int closed = CloseAuraFrame(side, 3.0);
    for (int i = 0; i < kFragments; ++i) {
        // Both values run out together: 16 x 15.9375 = 255 and 16 x 0.25 = 4, the starting level
        // and scale. If the aura takes longer to close they go negative, hence the cut to 0 below.
        SkillAnimAlpha[i] -= 15.9375;
        SkillAnimScale[i] -= 0.25;
    }
    if (!closed) return;
    for (int i = 0; i < kFragments; ++i) SkillAnimAlpha[i] = SkillAnimScale[i] = 0.0f;
    SkillAnimScale[kAuraSlot] = 0.0f;
    SkillAnimPhase = kDonePhase;
}

// --- 665 -------------------------------------------------------------------------------
constexpr int kBeamEnds = 100;  // 100, 101
constexpr int kBeamTips = 102;  // 102, 103
constexpr int kBeams665 = 2;
constexpr int32_t kBeamPhaseEnd = 239;
// Any value of at least kBeamPhaseEnd would do: written to SkillAnimFrame, it makes the next call
// of Beams665 end the phase.
constexpr int32_t kBeamsOver = 1024;
constexpr BeamCourse kCourse665{30, 90, 0.1f, 0.1, 3.0, true};

// The beams start in front of the actor but at the target's height, because the tips race purely
// sideways and could not make up a difference in y.
void SetUp665(int32_t side) {
    Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side), size = DollSize(actor), targetSize = DollSize(target);
    SetUpFlashStar(side);
    const double x = double(DollCentre(actor).x) + (24.0 * size + 64.0) * sigma;
    const double y = DollCentre(target).y;
    for (int k = 0; k < kBeams665; ++k) {
        const int end = kBeamEnds + k, tip = kBeamTips + k;
        // Beam 0 lies 8 x target size above the target's centre and beam 1 the same distance below
        // it, so the pair stays centred and spreads with the target's size.
        SkillAnimPos[end] = Vec2{float(x), float(y + 16.0 * targetSize * k - 8.0 * targetSize)};
        SkillAnimScale[end] = SkillAnimParamB[end] = SkillAnimParamC[end] = 0.0f;
        SkillAnimPos[tip] = SkillAnimPos[end];
        SkillAnimVel[tip] = Vec2{float(64.0 * sigma), 0.0f};
        SkillAnimAlpha[tip] = SkillAnimScale[tip] = SkillAnimParamB[tip] = SkillAnimParamC[tip] = 0.0f;
    }
    // The aura keeps the size 1.0 of the reset until it grows.
    SkillAnimParamC[kAuraSlot] = 0.0f;
    // Moved from its usual height to that of the beams.
    SkillAnimPos[kAuraSlot] = Vec2{UprightAuraPlace(side).x, float(y)};
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

// 29 calls of swelling, 90 of the racing tips, then the ends shrink away.
void Beams665(int32_t side) {
    const int32_t f = SkillAnimFrame;
    SkillAnimFrame = f + 1;
    // The course counts from 1 while SkillAnimFrame counts from 0, so a start frame of 30 leaves
    // 29 calls of swelling.
    int32_t e = f + 1;
    if (f >= kBeamPhaseEnd) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    TurnChargeAura();
    for (int k = 0; k < kBeams665; ++k) {
        // The first beam to report its end finishes the phase for both. If that is beam 0, beam 1
        // already gets 1024 in this same call.
        if (BeamFrame(side, kBeamEnds + k, kBeamTips + k, e, kCourse665)) SkillAnimFrame = e = kBeamsOver;
    }
}

// The aura closes while the darkening clears by 4 a call.
void Close665(int32_t side) {
    // The result is not used: the clearing of the darkening alone decides when the step is done.
    CloseAuraFrame(side, 3.0);
    if (LowerLevel(SkillAnimAlpha[kScreenTintSlot], 4.0)) SkillAnimPhase = kDonePhase;
}

// --- 666-668 ---------------------------------------------------------------------------
constexpr int kBolt = 0;
constexpr int kFlash = 100;
constexpr int32_t kFlashEnd = 23;

void SetUpBolt(int32_t side) {
    // Has to come first, since the aura is then started at the bolt's position.
    SetUpLaunchedProjectile(side, 0.0f, kBolt);
    StartChargeAura(SkillAnimPos[kBolt]);
}

// Serves 666 and 667 alike, which differ only in the picture drawn. The flash is centred on the
// actor and scaled with it, and stays hidden until the first call of Flash666.
void SetUp666(int32_t side) {
    Battler& actor = AnimActor(side);
    SetUpBolt(side);
    SkillAnimPos[kFlash] = DollCentre(actor);
    SkillAnimAlpha[kFlash] = 0.0f;
    SkillAnimScale[kFlash] = DollSize(actor);
    SkillAnimParamB[kFlash] = SkillAnimParamC[kFlash] = 0.0f;  // timer, cell
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The flash runs through its six cells four calls each, fading by 12 a call
// from the fourth; from F = 24 the aura grows to 32 x size.
void Flash666(int32_t side) {
    // Up to F = 23 this function counts the calls itself, even once the flash is gone, so the
    // aura's start does not depend on the fade. After that it hands over to OpenAuraFrame and
    // touches neither frame nor phase.
    const int32_t f = SkillAnimFrame;
    if (f <= kFlashEnd) {
        float& level = SkillAnimAlpha[kFlash];
        if (f == 0) {
            PlaySoundEffect(107);
            level = 255.0f;
        } else if (level <= 0.0f) {
            SkillAnimFrame = f + 1;
            return;
        }
        AdvanceCellTimer(SkillAnimParamB[kFlash], SkillAnimParamC[kFlash]);
        if (SkillAnimParamC[kFlash] >= 3.0f) level -= 12.0;
        // The fade alone would not finish in time: twelve calls take 144 off 255. The cut also
        // guards the drawing, which uses the cell as an index into six pictures and skips it only
        // at level 0.
        if (SkillAnimParamC[kFlash] >= 6.0f) level = 0.0f;
        SkillAnimFrame = f + 1;
        return;
    }
    OpenAuraFrame(DollSize(AnimActor(side)));
}

// Later pictures cover earlier ones, so the projectile passes over the flash and the flash over
// the aura. The caller picks the projectile's picture.
void DrawFront666(int32_t side, int image) {
    BeginAnimDraw();
    DrawAura();
    if (SkillAnimAlpha[kFlash] > 0.0f) {
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[kFlash]));
        DrawImageRotatedF(SkillAnimPos[kFlash].x, SkillAnimPos[kFlash].y, double(SkillAnimScale[kFlash]), 0.0,
                          Sheets().syuutyuusen[int(SkillAnimParamC[kFlash])], 1, 0);
    }
    DrawLaunchedProjectile(side, image, kBolt);
    EndAnimDraw();
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep663(int32_t side) { return ChargedStep(side, SetUp663, Burst663, Close663); }

int SkillAnimStep665(int32_t side) { return ThreePhaseStep(side, SetUp665, FlashStarPhase, Beams665, Close665); }

// 666 and 667: the bolt leaves with sound 92, 668's with sound 89.
int SkillAnimStep666(int32_t side) {
    // The lambdas fix the extra arguments, because the driver passes nothing but the side.
    return ThreePhaseStep(
        side, SetUp666, Flash666, [](int32_t s) { LaunchedProjectilePhase(s, true, false, 92, kBolt, false); },
        [](int32_t s) { CloseAuraClearing(s, 0); });
}

int SkillAnimStep668(int32_t side) {
    return ChargedShotStep(
        side,
        [](int32_t s) {
            // Without a flash to prepare, the set-up is just the bolt and its aura.
            SetUpBolt(s);
            EnterFirstPhase();
        },
        [](int32_t s) { LaunchedProjectilePhase(s, true, false, 89, kBolt, false); },
        [](int32_t s) { CloseAuraClearing(s, 0); });
}

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront663(int32_t) {
    BeginAnimDraw();
    DrawAura();
    DrawSlotSprite(kOrb, kBlendAdd, Sheets().oodama[12], double(SkillAnimScale[kOrb]), 0.0);
    DrawSpriteLayer(0, kFragments - 1, kBlendAdd, Sheets().tyuudama[12], false);
    EndAnimDraw();
}

void SkillAnimDrawFront665(int32_t) {
    BeginAnimDraw();
    DrawAura();  // leaves blend add at 255
    for (int k = 0; k < kBeams665; ++k) {
        const int end = kBeamEnds + k, cell = 1 + k;
        // Both factors are 0 after the set-up, so an end has no size until both have grown. Values
        // of 2 and 1 would give a scale of 0.5.
        const double s = double(SkillAnimParamB[end]) * double(SkillAnimScale[end]) * 0.25;
        // No blend mode is set before this draw, so the aura has to be drawn first.
        DrawImageRotatedF(SkillAnimPos[end].x, SkillAnimPos[end].y, s, 0.0, Sheets().beamEnd[cell], 1, 0);
        // While its beam shows, the end is drawn a second time.
        DrawBeam(end, kBeamTips + k, 0.25, Sheets().beamEnd[cell], Sheets().beam[cell], true, true);
    }
    DrawFlashStar();
    EndAnimDraw();
}

void SkillAnimDrawFront666(int32_t side) {
    // The bolt's cell counter starts at picture 3 of the sheet.
    DrawFront666(side, Sheets().hadoudan_3[3 + int(SkillAnimParamE[kBolt])]);
}

// The fist is a single picture, so the cell counter plays no part.
void SkillAnimDrawFront667(int32_t side) { DrawFront666(side, Sheets().kobusi[0]); }

void SkillAnimDrawFront668(int32_t side) {
    BeginAnimDraw();
    DrawAura();
    const int level = LevelOf(SkillAnimAlpha[kBolt]);
    if (level > 0) {
        const double scale = SkillAnimScale[kBolt];
        SetBlendMode(kBlendAdd, level);
        // The pivot (24, 40) is given in the picture's own pixels. Only the horizontal scale is
        // halved, and this happens before the rotation, so the bolt stays thin across its own
        // width at whatever angle it flies: a scale of 4 draws it at 2 by 4.
        DrawImageRotated3F(SkillAnimPos[kBolt].x, SkillAnimPos[kBolt].y, 24.0f, 40.0f, scale * 0.5, scale,
                           double(SkillAnimAngle[kBolt]), Sheets().hadoudan_1[18 + int(SkillAnimParamE[kBolt])], 1,
                           side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// --- 664: the triple spinning shot (kit/spin_shot.h), added ---------------------------
void SkillAnimDrawFront664(int32_t side) {
    DrawSpinShotFront(side, SkillEffectSheets.mgc6[12], SkillEffectSheets.uzudan[12], kBlendAdd, BreakShotImages);
}
