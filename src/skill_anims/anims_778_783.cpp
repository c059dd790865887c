#include "skill_anims/anims_778_783.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/notes.h"
#include "skill_anims/kit/work_area.h"
#include "platform/draw.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

constexpr int kFinalPhase = kAuraClosedPhase;

// The aura beside the actor toward the target, closed and unturned.
void SetUpAuraPoint(int32_t side) { StartChargeAura(UprightAuraPlace(side)); }

// 16 frames: the actor acting from the first, the aura growing by 3 x its
// size up to 32 x its size.
void ChargeUp(int32_t side) { ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0); }

// Slot i of the note sprites: its place at the front of the actor, level 0,
// scale 4, upright.
void PlaceAtFront(int i, int32_t side) {
    SkillAnimPos[i] = UprightAuraPlace(side);
    SkillAnimScale[i] = 4.0f;
    SkillAnimAngle[i] = 0.0f;
    SkillAnimAlpha[i] = 0.0f;
}

// --- 778 -------------------------------------------------------------------------------
// Slots 0-3: the bouncing course's sprites, with ParamD each note's cell + 1
// and ParamF its sheet (1 or 2).
constexpr int kBouncers = 4;

// Note i leaves with tone 86 - i and turns off the actor with tone 83 + i.
constexpr BounceCourse kNoteCourse{86, -1, 83, 1, SwingAt, false};

void SetUp778(int32_t side) {
    SetUpBounceCourse(side, kBouncers);
    for (int i = 0; i < kBouncers; ++i) {
        SkillAnimAngle[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(14) + 1);
        SkillAnimParamF[i] = float(GetRandom(1) + 1);
    }
}

// --- 779 and 780 -----------------------------------------------------------------------
// Slots 0-2: Goal the point on the straight line, ParamB the counter on which
// the note leaves, ParamC 1 once it has struck, ParamD its cell + 1, ParamF
// its sheet (1-3).
constexpr int kWaveNotes = 3;
constexpr int32_t kWaveFrames = 120;

// The notes of 779 stand 32 px below, above and below the actor's centre and
// leave 4 counts apart; those of 780 aim from the front of the actor, are
// then stacked 16 size units apart from above and leave 9 counts apart.
void SetUpWaveNotes(int32_t side, bool stacked) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double sizeA = DollSize(actor);
    for (int i = 0; i < kWaveNotes; ++i) {
        PlaceAtFront(i, side);
        if (!stacked) SkillAnimPos[i].y = float(double(a.y) + (i == 1 ? -32.0 : 32.0));
        PolarToVector(SkillAnimVel[i], float(AngleTo(SkillAnimPos[i], t)), 8.0f);
        if (stacked) {
            SkillAnimPos[i].y = float(double(a.y) - 16.0 * sizeA);
            SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) + 16.0 * sizeA * i);
        }
        SkillAnimGoal[i] = SkillAnimPos[i];
        SkillAnimParamB[i] = float((stacked ? 9 : 4) * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(14) + 1);
        SkillAnimParamF[i] = float(GetRandom(2) + 1);
    }
    SetUpAuraPoint(side);
    // 780's charge follows at once and counts from 0 like 779's.
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 119 calls of flight; on the 120th count 779 waits a call before closing,
// 780 starts closing.
void RideWaves(int32_t side, bool stacked) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= kWaveFrames) {
        SkillAnimPhase = 3;
        if (stacked) CloseAuraClearing(side, kWaveNotes);
        else SkillAnimFrame = 0;
        return;
    }
    TurnChargeAura();
    WaveNotesFrame(side, kWaveNotes, f, true, true);
}

int WaveStep(int32_t side, bool stacked) {
    switch (SkillAnimPhase) {
    case 0:
        SetUpWaveNotes(side, stacked);
        if (stacked) ChargeUp(side);
        return 1;
    case 1: ChargeUp(side); return 1;
    case 2: RideWaves(side, stacked); return 1;
    case 3: CloseAuraClearing(side, kWaveNotes); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

// --- 781 -------------------------------------------------------------------------------
// Slots 0-8, volley i / 3 and fan place i % 3: ParamB the counter on which
// the note leaves, ParamC 1 once it has struck, ParamD its sheet (1-3),
// ParamF its cell + 1.
constexpr int kVolleyNotes = 9;
constexpr int32_t kVolleyFrames = 60;

void SetUp781(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kVolleyNotes; ++i) {
        const int volley = i / 3, place = i % 3;
        PlaceAtFront(i, side);
        const double aim = AngleTo(SkillAnimPos[i], t);
        const double phi = aim + sigma * double(float(place * PI / 20.0 - PI / 20.0));
        PolarToVector(SkillAnimVel[i], float(phi), 32.0f);
        SkillAnimAngle[i] = side == 1 ? float(phi - double(float(PI))) : float(phi);
        SkillAnimParamB[i] = float(8 * volley);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
    }
    SetUpAuraPoint(side);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 60 counts: a volley every 8, each note flying 32 px a call until it
// strikes and fading by 16 from there. Once every note has left, struck and
// faded, the next call closes.
void Volleys781(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= kVolleyFrames) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound tone, hit;
    FlyAtTarget(
        side, kVolleyNotes, f,
        [&](int i, bool moving) {
            if (moving) MoveSprite(i);
            else if (f == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                tone.Play(uint8_t(83 + i / 3));
            }
        },
        [&](int) { hit.Play(SoundHit); });
    bool done = true;
    for (int i = 0; i < kVolleyNotes; ++i)
        if (SkillAnimAlpha[i] != 0.0f || double(f) < double(SkillAnimParamB[i])) done = false;
    ++SkillAnimFrame;
    if (done) EndPhaseEarly(255);
}

// --- 783 -------------------------------------------------------------------------------
// Slots 0-2: Goal.y the height to rise to, ParamB the swing's phase, ParamC
// its step, ParamD the sheet (1-3), ParamF the cell + 1.
constexpr int kRisers = 3;

void SetUp783(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side));
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kRisers; ++i) {
        SkillAnimPos[i] = Vec2{float(double(a.x) + sigma * (96.0 * i - 96.0)), float(kGroundLine)};
        SkillAnimGoal[i].y = float(double(a.y) - 96.0);
        if (i == 1) SkillAnimGoal[i].y = float(double(SkillAnimGoal[i].y) - 16.0);
        SkillAnimParamC[i] = i == 1 ? -8.0f : 8.0f;
        SkillAnimVel[i] = Vec2{0.0f, float((double(SkillAnimGoal[i].y) - kGroundLine) / 30.0)};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 30 calls fading in by 8.5 (the swing's phase running on), 30 rising to
// their heights, the actor acting from the first rise; then they stand there.
void Rise783(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        for (int i = 0; i < kRisers; ++i) SkillAnimPos[i].y = SkillAnimGoal[i].y;
        AdvanceAnimPhase();
        return;
    }
    for (int i = 0; i < kRisers; ++i) {
        if (f < 30) {
            SkillAnimParamB[i] += SkillAnimParamC[i];
            if (SkillAnimAlpha[i] < 255.0f) RaiseLevel(SkillAnimAlpha[i], 8.5);
        } else {
            SkillAnimPos[i].y += SkillAnimVel[i].y;
        }
    }
    if (f == 30) SetDollPose(AnimActor(side), PoseActing);
    ++SkillAnimFrame;
}

// 60 calls of swinging, a tone every 20.
void Swing783() {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    if (f % 20 == 0) PlaySoundEffect(uint8_t(83 + f / 20));
    for (int i = 0; i < kRisers; ++i) {
        SkillAnimAngle[i] = SwingOf(double(SkillAnimParamB[i]) * 0.015625);
        SkillAnimParamB[i] += SkillAnimParamC[i];
    }
    ++SkillAnimFrame;
}

// 30 calls fading out by 8.5, then the call that ends.
void Fade783(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kFinalPhase;
        return;
    }
    for (int i = 0; i < kRisers; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
    ++SkillAnimFrame;
}

}  // namespace

// --- The wave notes (also 777's) -------------------------------------------------------

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep778(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp778(side);
        ChargeUp(side);
        return 1;
    case 1: ChargeUp(side); return 1;
    case 2: BounceCourseFrame(side, kBouncers, kNoteCourse); return 1;
    case 3: CloseAuraClearing(side, kBouncers); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep779(int32_t side) { return WaveStep(side, false); }
int SkillAnimStep780(int32_t side) { return WaveStep(side, true); }

int SkillAnimStep781(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp781(side); return 1;
    case 1: ChargeUp(side); return 1;
    case 2: Volleys781(side); return 1;
    case 3: CloseAuraClearing(side, kVolleyNotes); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep783(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp783(side); return 1;
    case 1: Rise783(side); return 1;
    case 2: Swing783(); return 1;
    case 3: Fade783(side); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

// --- Draw callbacks --------------------------------------------------------------------

// The notes swing about the bottom middle of their cells.
void SkillAnimDrawFront778(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc5[10]);
    for (int i = 0; i < kBouncers; ++i)
        DrawTiltedSprite(i, NoteSheetImage(int(SkillAnimParamF[i]), int(SkillAnimParamD[i]) - 1));
    EndAnimDraw();
}

void SkillAnimDrawFront779(int32_t) {
    DrawAuraAndNotes(SkillEffectSheets.mgc6[14], kWaveNotes, SkillAnimParamF, SkillAnimParamD);
}
void SkillAnimDrawFront780(int32_t) {
    DrawAuraAndNotes(SkillEffectSheets.mgc6[5], kWaveNotes, SkillAnimParamF, SkillAnimParamD);
}
void SkillAnimDrawFront781(int32_t) {
    DrawAuraAndNotes(SkillEffectSheets.mgc6[14], kVolleyNotes, SkillAnimParamD, SkillAnimParamF);
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 14.
void SkillAnimDrawFront782(int32_t) { DrawVolleyFront(14, kBlendAlpha); }
