/*
 * Runs and draws a family of skill animations as small state machines moved on one call at a time.
 * Phase 0 places the pictures in numbered slots of the shared SkillAnim arrays, phases 1 to 3 move
 * them, and the draw callbacks read the same slots to place the sprites. SkillAnimPhase picks the
 * code to run and SkillAnimFrame counts calls inside a phase; several phases act on the first
 * count, so a change of phase goes with a reset of the count. Slots and Param fields change their
 * meaning from skill to skill, so they can be read only after that skill's own set-up.
 */
#include "skill_anims/anims_764_770.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/notes.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

constexpr int kMark = 100;  // Pos, Scale, Alpha; ParamB: cell timer, ParamC: cell, ParamD: cycles

// The mark sits 24 target sizes above the target's centre and 24 to the side against
// AnimDirection: with size 2 and direction 1 that is 48 left and 48 up. It is placed at once but
// stays at alpha 0 until the waves are over.
void SetUp764(int32_t side) {
    SetUpSoundWaves(side);
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double sizeT = DollSize(target);
    SkillAnimPos[kMark] = Vec2{float(double(t.x) - 24.0 * sizeT * AnimDirection(side)), float(double(t.y) - 24.0 * sizeT)};
    SkillAnimScale[kMark] = 4.0f;
    SkillAnimAngle[kMark] = 0.0f;
    SkillAnimAlpha[kMark] = 0.0f;
    SkillAnimParamB[kMark] = SkillAnimParamC[kMark] = SkillAnimParamD[kMark] = 0.0f;
    PlaySoundEffect(kWaveSound);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The waves sent twice; then the mark comes on.
void Waves764() {
    // No phase is set here; the change to phase 2 is left to the kit. Mark764 relies on the alpha
    // set in this call, as it never lights the mark itself.
    if (SoundWavesTwiceFrame()) SkillAnimAlpha[kMark] = 255.0f;
}

// The mark's cells change every 8 calls; three rounds of three cells.
void Mark764() {
    AdvanceCellTimer(SkillAnimParamB[kMark], SkillAnimParamC[kMark], 8);
    // ParamC picks the image, so it wraps to 0 before the next draw. Three cells of 8 calls make a
    // round of 24, and the third round ends after 72.
    if (SkillAnimParamC[kMark] >= 3.0f) {
        SkillAnimParamC[kMark] = 0.0f;
        SkillAnimParamD[kMark] += 1.0;
    }
    if (SkillAnimParamD[kMark] >= 3.0f) {
        SkillAnimAlpha[kMark] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
    }
}

// --- 765 -------------------------------------------------------------------------------
constexpr int kRainNotes = 8;
// This fraction is exact in binary, so sixteen additions give exactly 255 and the sixteenth call
// already passes the test in Darken765.
constexpr double kDarkStep = 15.9375;  // 255 in 16 calls

// The columns stand 192 apart from x = 0. ParamD and ParamF are drawn at random once, here, so a
// note keeps its look for the whole fall.
void SetUp765() {
    for (int i = 0; i < kRainNotes; ++i) {
        SkillAnimPos[i] = Vec2{float(192 * i), 0.0f};
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimVel[i] = Vec2{0.0f, 4.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
    }
    SkillAnimFrame = 0;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimPhase = 1;
}

void Darken765(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    dark += kDarkStep;
    if (dark < 255.0f) return;
    PlaySoundEffect(148);
    SkillAnimPhase = 2;
    dark = 255.0f;
    // Fall765 lights the notes on count 0 alone, so without this reset they would stay invisible.
    SkillAnimFrame = 0;
}

// 150 frames: every note falls 4 a frame, its angle following its height; a
// note below the screen goes out.
void Fall765() {
    const int32_t f = SkillAnimFrame;
    if (f >= 150) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    for (int i = 0; i < kRainNotes; ++i) {
        if (f == 0) SkillAnimAlpha[i] = 255.0f;
        FallSwinging(i);
        if (SkillAnimPos[i].y > 720.0f) SkillAnimAlpha[i] = 0.0f;
    }
    ++SkillAnimFrame;
}

// --- 766, 767, 769: the ring of four notes ---------------------------------------------
constexpr int kRingNotes = 4;
constexpr int kRingCentre = 100;  // Pos: the centre; ParamA: the ring's turn
// The invisible timer in the aura slot: 12 a call up to 128, and back.
constexpr double kRingTimerStep = 12.0;
constexpr double kRingTimerTop = 128.0;

// The ring hangs 16 actor sizes above the doll's centre, its notes a quarter turn apart: with size
// 2 the centre is 32 higher and the radius 64.
void SetUpRing(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const double sizeA = DollSize(actor);
    SkillAnimPos[kRingCentre] = Vec2{a.x, float(double(a.y) - 16.0 * sizeA)};
    SkillAnimParamA[kRingCentre] = 0.0f;
    for (int i = 0; i < kRingNotes; ++i) {
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = float(GetRandom(14) + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = 0.0f;
        SkillAnimParamA[i] = float(i * PI / 2.0);
        // Vel.x holds the ring's radius here, not a speed; RingFrame reads it as r.
        SkillAnimVel[i] = Vec2{float(32.0 * sizeA), 0.0f};
    }
}

// One turn of the ring (f: the counter after its increment). Each note grows
// to scale 4 in 10 calls, holds 65 and fades by 16; once faded the phase ends
// at its next call.
void RingFrame(int32_t f) {
    // A full turn would take 256 calls; the notes are gone after 91, so the ring makes a little
    // over a third of one.
    SkillAnimParamA[kRingCentre] = float(double(SkillAnimParamA[kRingCentre]) + PI / 128.0);
    for (int i = 0; i < kRingNotes; ++i) {
        const double t = double(SkillAnimParamA[i]) + double(SkillAnimParamA[kRingCentre]);
        const double r = SkillAnimVel[i].x;
        // Only a quarter of the radius goes into y, which flattens the circle: radius 64 gives a
        // ring 128 wide and 32 high.
        SkillAnimPos[i] = Vec2{float(double(SkillAnimPos[kRingCentre].x) + r * std::cos(t)),
                               float(double(SkillAnimPos[kRingCentre].y) + 0.25 * r * std::sin(t))};
        // The notes share f and so tilt together, up to 22.5 degrees either way, with one full
        // swing in 64 calls.
        SkillAnimAngle[i] = float(std::sin(f * PI / 32.0) * PI / 8.0);
        switch (int(SkillAnimParamC[i])) {
        case 0:
            SkillAnimScale[i] = float(double(SkillAnimScale[i]) + double(0.4f));
            if (SkillAnimScale[i] > 4.0f) {
                SkillAnimScale[i] = 4.0f;
                SkillAnimParamC[i] = 1.0f;
            }
            break;
        case 1:
            SkillAnimParamF[i] += 1.0;
            if (SkillAnimParamF[i] > 64.0f) SkillAnimParamC[i] = 2.0f;
            break;
        case 2:
            SkillAnimAlpha[i] -= 16.0;
            if (SkillAnimAlpha[i] < 0.0f) {
                SkillAnimAlpha[i] = 0.0f;
                // Jumps past the limit in RingStep, which counts this up to 1025 on the next call
                // and finds it above 280. Alpha 255 drops below 0 on the sixteenth subtraction, so
                // this happens at call 10 + 65 + 16 = 91. The four notes go through their stages
                // in step, so none is cut short.
                SkillAnimFrame = 1024;
            }
            break;
        default: break;
        }
    }
}

// The light rings: each comes on at its start frame with sound 71, grows by
// the actor's size / 30 while lit and, from half the actor's size on, loses
// 12 a call.
void LightRingFrame(int32_t side, int32_t f) {
    const double sizeA = DollSize(AnimActor(side));
    LightRingsFrame(f, sizeA / 30.0, 0.5 * sizeA, kWaveSound);
}

// The course of 766 (lightRings false) and of 767/769 (lightRings true): the
// aura slot's timer opens for 16 calls, the ring plays, the timer closes.
int RingStep(int32_t side, bool lightRings) {
    Battler& actor = AnimActor(side);
    if (SkillAnimPhase == 0) {
        SetUpRing(side);
        if (lightRings) SetUpLightRings(DollCentre(actor), 30);
        else ClearTargetTint(side);
        SkillAnimScale[kAuraSlot] = 0.0f;
        SkillAnimParamC[kAuraSlot] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        // 766 goes straight on to its first charge call, while 767 and 769 start charging one call
        // later.
        if (lightRings) return 1;
    }
    if (SkillAnimPhase == 1) {
        // The aura slot serves only as a timer, since DrawRingLayer does not draw it. Phase 2 has
        // to be set inside this call, as nothing else here leaves phase 1.
        ChargeAuraFrame(side, 1.0f, kRingTimerStep, kRingTimerTop);
        return 1;
    }
    if (SkillAnimPhase == 2) {
        const int32_t f = ++SkillAnimFrame;
        if (f < 280) {
            TurnChargeAura();
            if (f == 1) PlaySoundEffect(88);
            RingFrame(f);
            if (lightRings) LightRingFrame(side, f);
            return 1;
        }
        // Control runs on into phase 3 in the same call, so no call is lost; the zero count
        // triggers the pose change there once.
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
    }
    if (SkillAnimPhase == 3) {
        if (SkillAnimFrame++ == 0) {
            if (!lightRings) ClearTargetTint(side);
            SetDollPose(actor, PoseNormal);
        }
        TurnChargeAura();
        if (ShrinkChargeAura(1.0f, kRingTimerStep)) {
            if (lightRings) PutOutLightRings();
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    }
    // The call that finishes the animation still returns 1; 0 follows once the phase reads 4.
    return SkillAnimPhase == 4 ? 0 : 1;
}

// The ring's notes: lit and grown ones only, each its own sheet and cell.
void DrawRingLayer() {
    for (int i = 0; i < kRingNotes; ++i) {
        if (!(SkillAnimAlpha[i] > 0.0f && SkillAnimScale[i] > 0.0f)) continue;
        // ParamB is stored from 1 while cells count from 0, hence the minus one; ParamD is already
        // the sheet number.
        const int32_t image = NoteSheetImage(int(SkillAnimParamD[i]), int(SkillAnimParamB[i]) - 1);
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    }
}

// The light goes down first, so the notes are drawn over it. 767 and 769 differ only in the sheet
// they pass.
void DrawLightRingsAndRing(int32_t image) {
    BeginAnimDraw();
    DrawLightRings(image);
    DrawRingLayer();
    EndAnimDraw();
}

// --- 768 -------------------------------------------------------------------------------
constexpr int kSwingNotes = 3;
constexpr int kHop = 10;  // Vel: the actor's hop speed; ParamB: landings; ParamC: turns
constexpr uint8_t kHopSound = 28;

void SetUp768(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sizeA = DollSize(actor);
    SetUpSwingingTrio(DollCentre(actor), AnimDirection(side));
    for (int i = 0; i < kSwingNotes; ++i) SkillAnimParamD[i] = float(GetRandom(2) + 1);
    // This start speed belongs with the pull of one size a call in Hop768; together they fix the
    // length of a hop.
    SkillAnimVel[kHop] = Vec2{8.0f, float(-4.0 * sizeA)};
    SkillAnimParamB[kHop] = SkillAnimParamC[kHop] = 0.0f;
    PlaySoundEffect(88);
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Appear768() {
    const int32_t f = SkillAnimFrame;
    if (f >= 30) {
        // This sounds the first take-off. The first three landings in Hop768 sound for the hop
        // that follows, so the fourth is silent.
        PlaySoundEffect(kHopSound);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    SwingTrioIn();
    ++SkillAnimFrame;
}

// Four hops of 9 calls: right, back, on to the left and back, whatever the
// side; the first three landings sound.
void Hop768(int32_t side) {
    for (int i = 0; i < kSwingNotes; ++i) SwingNote(i);
    Battler& actor = AnimActor(side);
    const float size = DollSize(actor);
    actor.spriteX += SkillAnimVel[kHop].x;
    actor.spriteY += SkillAnimVel[kHop].y;
    // The speed changes after the move. With size 2 the moves are -8, -6, -4, -2, 0, 2, 4, 6, 8,
    // which sum to 0 on the ninth call. Changed before the move, the hop would be lower and last 7
    // calls.
    SkillAnimVel[kHop].y += size;
    if (actor.spriteY >= 0.0f) {
        if (SkillAnimParamB[kHop] < 3.0f) PlaySoundEffect(kHopSound);
        actor.spriteY = 0.0f;
        // Each hop covers 9 * 8 = 72. Turning at the first and third landings gives offsets of 72,
        // 0, -72 and 0, so the actor ends where it began; another number of hops or turns could
        // leave it displaced.
        if (SkillAnimParamC[kHop] == 0.0f || SkillAnimParamC[kHop] == 2.0f) SkillAnimVel[kHop].x = -SkillAnimVel[kHop].x;
        SkillAnimVel[kHop].y = float(-4.0 * double(size));
        SkillAnimParamB[kHop] += 1.0;
        SkillAnimParamC[kHop] += 1.0;
    }
    if (SkillAnimParamB[kHop] >= 4.0f) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
    }
}

void Fade768(int32_t side) {
    if (SkillAnimFrame >= 30) {
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
        return;
    }
    // Thirty calls of 8.5 take a level of 255 down to exactly 0, and the pose is restored on the
    // call after.
    for (int i = 0; i < kSwingNotes; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
    ++SkillAnimFrame;
}

// --- 770 -------------------------------------------------------------------------------
constexpr int kDropNotes = 3;

// With size 2 and direction 1 the notes start 48 left of the target's centre, on it and 48 right,
// at y = 0. ParamB is the start frame (0, 6, 12) and ParamC turns 1 at the first touch.
void SetUp770(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x, sizeT = DollSize(target), sigma = AnimDirection(side);
    for (int i = 0; i < kDropNotes; ++i) {
        SkillAnimPos[i] = Vec2{float(tx + sigma * sizeT * (24.0 * i - 24.0)), 0.0f};
        SkillAnimVel[i] = Vec2{0.0f, 8.0f};
        SkillAnimParamB[i] = float(6 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Open770(int32_t side) {
    // The target shows the hit pose before a note has reached it; Drop770 sets the pose again at
    // each note's first touch.
    if (GroundAuraCharge(side)) SetDollPose(AnimTarget(side), PoseHit);
}

// 120 frames: note i comes on at frame 6i and falls 8 a frame; from its first
// touch of the target it shrinks by 2/15 a call, wherever it is.
void Drop770(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 120) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound start;
    for (int i = 0; i < kDropNotes; ++i) {
        const int32_t s = int32_t(SkillAnimParamB[i]);
        if (s > f) continue;
        if (s == f) {
            SkillAnimAlpha[i] = 255.0f;
            start.Play(uint8_t(83 + i));
        }
        SkillAnimPos[i].y += 8.0;
        // ParamC latches the touch. Without it the pose would be set on every call of contact, and
        // the shrinking would stop once the note left the target.
        if (HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SetDollPose(AnimTarget(side), PoseHit);
            SkillAnimParamC[i] = 1.0f;
        }
        if (SkillAnimParamC[i] == 1.0f) {
            // From scale 4 this takes about 30 calls; the clamp keeps the last step from making
            // the scale negative.
            SkillAnimScale[i] = float(double(SkillAnimScale[i]) - double(float(2.0 / 15.0)));
            if (SkillAnimScale[i] < 0.0f) SkillAnimScale[i] = 0.0f;
        }
    }
    ++SkillAnimFrame;
}

// Runs on every call of phase 3, so the pose is simply set again; ending the phase is left to
// CloseGroundAura.
void Close770(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    CloseGroundAura(side);
}

}  // namespace

// --- The sound waves -------------------------------------------------------------------

// --- The rings of light ----------------------------------------------------------------

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep764(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp764,
        [](int32_t) { Waves764(); },
        [](int32_t) { Mark764(); },
        [](int32_t s) {
            // Phase 3 is a single call, because Mark764 has already put the mark out.
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(s), PoseNormal);
        });
}

int SkillAnimStep765(int32_t side) {
    return ThreePhaseStep(
        side,
        [](int32_t) { SetUp765(); },
        Darken765,
        [](int32_t) { Fall765(); },
        [](int32_t s) { LiftLevelToEnd(s, SkillAnimAlpha[kScreenTintSlot], kDarkStep, true); });
}

int SkillAnimStep766(int32_t side) { return RingStep(side, false); }
int SkillAnimStep767(int32_t side) { return RingStep(side, true); }

int SkillAnimStep768(int32_t side) {
    return ThreePhaseStep(side, SetUp768, [](int32_t) { Appear768(); }, Hop768, Fade768);
}

int SkillAnimStep770(int32_t side) { return ThreePhaseStep(side, SetUp770, Open770, Drop770, Close770); }

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront764(int32_t side) {
    BeginAnimDraw();
    DrawSoundWaveLayer(side);
    const int cell = int(SkillAnimParamC[kMark]);
    // Keeps the index within the three images whatever ParamC holds. Alpha, not the cell, hides
    // the mark before and after its rounds.
    if (cell >= 0 && cell < 3)
        DrawSlotSprite(kMark, kBlendAlpha, AseMarkImages[cell], double(SkillAnimScale[kMark]),
                       double(SkillAnimAngle[kMark]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront765(int32_t) {
    BeginAnimDraw();
    DrawNoteLayer(kRainNotes, kNoteCellOfSlot, true);
    EndAnimDraw();
}

// Unlike the other layers this one keeps the sampling filter as it finds it.
void SkillAnimDrawFront766(int32_t) {
    DrawRingLayer();
    EndAnimDraw();
}

void SkillAnimDrawFront767(int32_t) { DrawLightRingsAndRing(SkillEffectSheets.en[4]); }
void SkillAnimDrawFront769(int32_t) { DrawLightRingsAndRing(SkillEffectSheets.en[2]); }

void SkillAnimDrawFront768(int32_t) {
    BeginAnimDraw();
    DrawNoteLayer(8, 2, true);
    EndAnimDraw();
}

// --- Images ----------------------------------------------------------------------------

