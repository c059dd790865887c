#include "skill_anims/anims_771_777.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/notes.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

constexpr int kFinalPhase = 4;
constexpr int kTwoWaves = 2;

// --- The squash of the actor (771, 773) ------------------------------------------------
// Slot 100: Scale the swing of the scales (0.2), ParamB the calls it takes (30).
constexpr int kSquash = 100;

void SetUpSquash() {
    SkillAnimScale[kSquash] = 0.2f;
    SkillAnimParamB[kSquash] = 30.0f;
}

// A squash call makes the actor's picture narrower and taller by 0.2 / 30, a
// stretch call the other way round.
void Squash(int32_t side, bool squash) {
    Battler& actor = AnimActor(side);
    const double d = double(SkillAnimScale[kSquash]) / double(SkillAnimParamB[kSquash]);
    const double sign = squash ? 1.0 : -1.0;
    actor.spriteScaleX = float(double(actor.spriteScaleX) - sign * d);
    actor.spriteScaleY = float(double(actor.spriteScaleY) + sign * d);
}

// --- 771 -------------------------------------------------------------------------------
// Slot 100: ParamC the squash counter, ParamF 1 once its second sound went.

void SetUp771(int32_t side) {
    SetUpSoundWaves(side);
    SetUpSquash();
    SkillAnimParamC[kSquash] = AnimActor(side).spriteScaleX;
    SkillAnimParamF[kSquash] = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The screen darkens by 4 a call; past 64 (the 17th call) it holds at 64.
void Darken771(int32_t side) {
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark += 4.0;
    if (!(dark > 64.0f)) return;
    PlaySoundEffect(kWaveSound);
    dark = 64.0f;
    SetDollPose(AnimTarget(side), PoseHit);
    AdvanceAnimPhase();
}

// 120 calls of waves; the actor squashes while its counter is below 30 and
// stretches after, the counter starting again at the call of F = 60.
void Waves771(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        AdvanceAnimPhase();
        return;
    }
    SoundWaveFrame(kTwoWaves);
    Squash(side, int(SkillAnimParamC[kSquash]) < 30);
    if (f == 60) {
        SkillAnimParamC[kSquash] = 0.0f;
        if (SkillAnimParamF[kSquash] == 0.0f) {
            PlaySoundEffect(kWaveSound);
            SkillAnimParamF[kSquash] = 1.0f;
        }
    } else {
        SkillAnimParamC[kSquash] += 1.0;
    }
    ++SkillAnimFrame;
}

// --- 772 -------------------------------------------------------------------------------
constexpr int kThreeWaves = 3;

void SetUp772(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    for (int i = 0; i < kThreeWaves; ++i) {
        SkillAnimParamB[i] = float(32.0 * double(DollSize(actor)));
        SkillAnimParamA[i] = float(-PI * i / 2.0);
        Vec2 off{};
        PolarToVector(off, SkillAnimParamA[i], SkillAnimParamB[i]);
        SkillAnimPos[i] = Vec2{float(double(a.x) + double(off.x)), float(double(a.y) + double(off.y))};
        SkillAnimAngle[i] = SkillAnimParamA[i];
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
    SetUpLightRings(a, 0);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 16 calls, the actor acting from the first; the last shows the target hit
// with `sound`.
void Gather(int32_t side, uint8_t sound) {
    if (SkillAnimFrame++ == 0) {
        SetDollPose(AnimActor(side), PoseActing);
        return;
    }
    if (SkillAnimFrame < 16) return;
    SetDollPose(AnimTarget(side), PoseHit);
    PlaySoundEffect(sound);
    AdvanceAnimPhase();
}

void Burst772(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    SoundWaveFrame(kThreeWaves);
    const double sizeA = DollSize(AnimActor(side));
    LightRingsFrame(f, sizeA / 30.0, 0.5 * sizeA, 0);
    ++SkillAnimFrame;
}

// 62 calls with the rings out; the last puts both dolls at rest.
void Rest772(int32_t side) {
    const int32_t before = SkillAnimFrame++;
    PutOutLightRings();
    if (before <= 60) return;
    SetDollPose(AnimActor(side), PoseNormal);
    SetDollPose(AnimTarget(side), PoseNormal);
    SkillAnimPhase = kFinalPhase;
}

// --- 773 and 776: anger marks ----------------------------------------------------------
// Slots 50 and 51: ParamB the flash's start, ParamC its timer.
constexpr int kMarks = 50;
constexpr int kMarkCount773 = 2;

void SetUpMark(int s, Vec2 at, float size) {
    SkillAnimPos[s] = at;
    SkillAnimScale[s] = size;
    SkillAnimAngle[s] = float(PI / 4.0);
    SkillAnimAlpha[s] = 0.0f;
}

void SetUp773(int32_t side) {
    SetUpSoundWaves(side);
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const double sizeA = DollSize(actor), sigma = AnimDirection(side);
    for (int k = 0; k < kMarkCount773; ++k) {
        const int s = kMarks + k;
        SetUpMark(s, Vec2{float(double(a.x) + sigma * sizeA * (24.0 * k - 8.0)), float(double(a.y) + sizeA * (4.0 * k - 24.0))},
                  float(sizeA));
        SkillAnimParamB[s] = float(16 * k);
        SkillAnimParamC[s] = 0.0f;
    }
    SetUpSquash();
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

// The red tint rises by 6.375 for 16 calls; then 64 calls in which each mark
// flashes for 8 calls from its start on a timer of 33, and the call that
// sends the first waves.
void Flash773(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    tint += 6.375;
    if (tint <= 102.0f) return;
    tint = 102.0f;
    if (SkillAnimFrame >= 64) {
        SkillAnimAlpha[kMarks] = SkillAnimAlpha[kMarks + 1] = 0.0f;
        PlaySoundEffect(kWaveSound);
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
        return;
    }
    for (int k = 0; k < kMarkCount773; ++k) {
        const int s = kMarks + k;
        if (SkillAnimParamB[s] <= SkillAnimParamC[s]) {
            if (SkillAnimParamB[s] == SkillAnimParamC[s]) {
                PlaySoundEffect(SoundHit);
                SkillAnimAlpha[s] = 255.0f;
            }
            if (double(SkillAnimParamC[s]) >= double(SkillAnimParamB[s]) + 8.0) SkillAnimAlpha[s] = 0.0f;
        }
        if (SkillAnimParamC[s] == 32.0f) SkillAnimParamC[s] = 0.0f;
        else SkillAnimParamC[s] += 1.0;
    }
    ++SkillAnimFrame;
}

// 60 calls of waves, the actor squashing for 30 and stretching back for 30.
void Waves773(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    SoundWaveFrame(kTwoWaves);
    Squash(side, f < 30);
    ++SkillAnimFrame;
}

void SetUp776(int32_t side) {
    SetUpSoundWaves(side);
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const double sizeA = DollSize(actor);
    SetUpMark(kMarks,
              Vec2{float(double(a.x) - 8.0 * sizeA * AnimDirection(side)), float(double(a.y) - 24.0 * sizeA)},
              float(sizeA));
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

constexpr double kMarkStep = 15.9375;  // 255 in 16 calls

void MarkIn776(int32_t side) {
    float& level = SkillAnimAlpha[kMarks];
    level += kMarkStep;
    if (level < 255.0f) return;
    PlaySoundEffect(kWaveSound);
    SetDollPose(AnimTarget(side), PoseHit);
    level = 255.0f;
    AdvanceAnimPhase();
}

// The marks of slots 50.. (cell 0 of the anger mark, blended at their levels),
// then the two waves, mirrored by side.
void DrawMarksAndWaves(int32_t side, int marks) {
    BeginAnimDraw();
    for (int k = 0; k < marks; ++k) {
        const int s = kMarks + k;
        DrawSlotSprite(s, kBlendAlpha, AngerMarkImages[0], double(SkillAnimScale[s]), double(SkillAnimAngle[s]));
    }
    DrawSoundWaveLayer(side, kTwoWaves, true);
    EndAnimDraw();
}

// --- 774 -------------------------------------------------------------------------------
// Slots 0 and 1: ParamA the place on the orbit, ParamB 1 while behind the
// target, ParamD the swing's phase, ParamF its speed.
constexpr int kCirclers = 2;

// On the flat orbit around the target at the slot's orbit angle.
void PlaceOnOrbit774(int i, int32_t side) { SkillAnimPos[i] = DollOrbitPoint(AnimTarget(side), SkillAnimParamA[i]); }

void SetUp774(int32_t side) {
    for (int i = 0; i < kCirclers; ++i) {
        SkillAnimParamA[i] = float(i * PI);
        PlaceOnOrbit774(i, side);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        SkillAnimParamF[i] = 8.0f;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 16 calls fading in by 15.9375, the actor acting; then the call that sounds.
void FadeIn774(int32_t side) {
    if (SkillAnimFrame >= 16) {
        PlaySoundEffect(83);
        AdvanceAnimPhase();
        return;
    }
    SetDollPose(AnimActor(side), PoseActing);
    for (int i = 0; i < kCirclers; ++i) RaiseLevel(SkillAnimAlpha[i], kMarkStep);
    ++SkillAnimFrame;
}

// 59 calls circling by pi/60 (the half of the orbit with a negative angle is
// the far one); then 60 swinging in place, with a tone on the first.
void Circle774(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 120) {
        AdvanceAnimPhase();
        return;
    }
    if (f < 60) {
        for (int i = 0; i < kCirclers; ++i) {
            PlaceOnOrbit774(i, side);
            float& w = SkillAnimParamA[i];
            if (w < 0.0f) SkillAnimParamB[i] = 1.0f;
            else if (w > 0.0f) SkillAnimParamB[i] = 0.0f;
            w = float(double(w) + double(float(PI / 60.0)));
            if (double(w) > PI) w = float(double(w) - 2.0 * PI);
            else if (double(w) < -PI) w = float(double(w) + 2.0 * PI);
        }
        return;
    }
    if (f == 60) PlaySoundEffect(83);
    for (int i = 0; i < kCirclers; ++i) SwingByPhase(SkillAnimAngle[i], SkillAnimParamD[i], SkillAnimParamF[i]);
}

void FadeOut774(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = kFinalPhase;
        return;
    }
    for (int i = 0; i < kCirclers; ++i) LowerLevel(SkillAnimAlpha[i], kMarkStep);
    ++SkillAnimFrame;
}

// The notes on the far (behind: 1) or near (0) half of the orbit; slot 0
// shows cell 1 of the second note sheet, slot 1 cell 2.
void DrawCirclers(float behind) {
    for (int i = 0; i < kCirclers; ++i) {
        if (SkillAnimParamB[i] != behind) continue;
        DrawSlotSprite(i, kBlendAdd, NoteSheetImage(2, 1 + i), double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    }
}

// --- 775 -------------------------------------------------------------------------------
// Slot 1002: the speed lines (Pos, Scale, Alpha; ParamB their blink counter).
constexpr int kSpeedLines = 1002;
// The battle field's centre, without the shake.
constexpr Vec2 kFieldCentre{480.0f, 278.0f};

void SetUp775(int32_t side) {
    SetUpLightRings(DollCentre(AnimActor(side)), 0);
    for (int j = 0; j < kLightRingCount; ++j) SkillAnimParamC[kLightRingSlot + j] = 16.0f;
    SkillAnimPos[kSpeedLines] = kFieldCentre;
    SkillAnimScale[kSpeedLines] = 4.0f;
    SkillAnimAlpha[kSpeedLines] = 0.0f;
    SkillAnimParamB[kSpeedLines] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 60 calls: the rings grow by 16/30 and fade from 8 on; the lines blink on
// for 4 calls and off for 4, starting on.
void Burst775() {
    const int32_t f = SkillAnimFrame;
    if (f >= 60) {
        AdvanceAnimPhase();
        return;
    }
    const double numerator = SkillAnimParamC[kLightRingSlot];
    LightRingsFrame(f, numerator / 30.0, 0.5 * numerator, 0);
    const int n = int(SkillAnimParamB[kSpeedLines]) % 8;
    if (n == 0) SkillAnimAlpha[kSpeedLines] = 255.0f;
    if (n == 4) SkillAnimAlpha[kSpeedLines] = 0.0f;
    SkillAnimParamB[kSpeedLines] += 1.0;
    ++SkillAnimFrame;
}

// One call: the actor at rest, the rings out; the lines stay lit.
void End775(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseNormal);
    PutOutLightRings();
    SkillAnimPhase = kFinalPhase;
}

// --- 777 -------------------------------------------------------------------------------
// Slots 0-4 ride waves like 779's notes (ParamA their direction, ParamD the
// cell + 1, ParamF the sheet); slot 1001 the picture behind the dolls.
constexpr int kPictureNotes = 5;
constexpr int kPicture = kScreenTintSlot;

void SetUp777(int32_t side) {
    const Vec2 front = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kPictureNotes; ++i) {
        SkillAnimPos[i] = front;
        SkillAnimParamA[i] = float(AngleTo(SkillAnimPos[i], t));
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 8.0f);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimGoal[i] = SkillAnimPos[i];
        SkillAnimParamB[i] = float(10 * i + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(14) + 1);
        SkillAnimParamF[i] = float(GetRandom(2) + 1);
    }
    StartChargeAura(front);
    SkillAnimPos[kPicture] = kFieldCentre;
    SkillAnimScale[kPicture] = 4.0f;
    SkillAnimAlpha[kPicture] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The standard charge while the picture comes up by 8 a call to 128.
void Charge777(int32_t side) {
    SkillAnimAlpha[kPicture] = RaisedLevel(SkillAnimAlpha[kPicture], 8.0, 128.0);
    ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0);
}

// 149 counts of the notes riding their waves (never hit-tested).
void Ride777(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 150) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    WaveNotesFrame(side, kPictureNotes, f, false, false);
}

// 16 calls: the aura closes and the picture goes by 8 a call.
void Close777(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    float& picture = SkillAnimAlpha[kPicture];
    picture -= 8.0;
    SetDollPose(actor, PoseNormal);
    if (picture > 0.0f) return;
    picture = 0.0f;
    for (int i = 0; i < kPictureNotes; ++i) SkillAnimAlpha[i] = 0.0f;
    SkillAnimPhase = kFinalPhase;
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep771(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp771(side); return 1;
    case 1: Darken771(side); return 1;
    case 2: Waves771(side); return 1;
    case 3: LiftLevelToEnd(side, SkillAnimAlpha[kScreenTintSlot], 4.0); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep772(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp772(side); return 1;
    case 1: Gather(side, 148); return 1;
    case 2: Burst772(side); return 1;
    case 3: Rest772(side); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep773(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp773(side); return 1;
    case 1: Flash773(side); return 1;
    case 2: Waves773(side); return 1;
    case 3: LiftLevelToEnd(side, SkillAnimAlpha[kScreenTintSlot], 6.375); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep774(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp774(side); return 1;
    case 1: FadeIn774(side); return 1;
    case 2: Circle774(side); return 1;
    case 3: FadeOut774(side); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep775(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp775(side); return 1;
    case 1: Gather(side, 143); return 1;
    case 2: Burst775(); return 1;
    case 3: End775(side); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep776(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp776(side); return 1;
    case 1: MarkIn776(side); return 1;
    case 2: SoundWavesTwiceFrame(); return 1;
    case 3: LiftLevelToEnd(side, SkillAnimAlpha[kMarks], kMarkStep); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

int SkillAnimStep777(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: SetUp777(side); return 1;
    case 1: Charge777(side); return 1;
    case 2: Ride777(side); return 1;
    case 3: Close777(side); return 1;
    case kFinalPhase: return 0;
    default: return 1;
    }
}

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront771(int32_t side) { DrawMarksAndWaves(side, 0); }

// The rings of light, then three waves that no side mirrors.
void SkillAnimDrawFront772(int32_t side) {
    BeginAnimDraw();
    DrawLightRings(SkillEffectSheets.en[2]);
    DrawSoundWaveLayer(side, kThreeWaves, false);
    EndAnimDraw();
}

void SkillAnimDrawFront773(int32_t side) { DrawMarksAndWaves(side, kMarkCount773); }
void SkillAnimDrawFront776(int32_t side) { DrawMarksAndWaves(side, 1); }

void SkillAnimDrawBack774(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawCirclers(1.0f);
    EndAnimDraw();
}

void SkillAnimDrawFront774(int32_t) {
    BeginAnimDraw();
    DrawCirclers(0.0f);
    EndAnimDraw();
}

// The rings of light, then the speed lines over the field (mirrored on side 1).
void SkillAnimDrawFront775(int32_t side) {
    BeginAnimDraw();
    DrawLightRings(SkillEffectSheets.en[2]);
    DrawSlotSprite(kSpeedLines, kBlendAlpha, SkillEffectSheets.syuutyuusen1, double(SkillAnimScale[kSpeedLines]), 0.0,
                   side == 1 ? 1 : 0);
    EndAnimDraw();
}

// The picture laid behind the dolls at the field's centre.
void SkillAnimDrawBack777(int32_t) {
    BeginAnimDraw();
    DrawBackdropLayer(kPicture, ShiromomoImage, 1, 0);
    EndAnimDraw();
}

void SkillAnimDrawFront777(int32_t) {
    DrawAuraAndNotes(SkillEffectSheets.mgc6[14], kPictureNotes, SkillAnimParamF, SkillAnimParamD);
}

// --- Images ----------------------------------------------------------------------------

