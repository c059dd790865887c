/*
 * Moves sound waves and musical notes through the work-area slots, one step a call, and draws the
 * waves. A set-up function fills the slots once, the frame functions then advance them, and the
 * draw layer only reads the result. SkillAnimParamB and SkillAnimParamC mean different things to
 * the two kinds of note: start count and struck flag for the wave notes, swing phase and speed for
 * the swinging ones. A slot must therefore be set up afresh before it passes from one kind to the
 * other.
 */
#include "skill_anims/kit/notes.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

namespace {


constexpr int kWaves = 2;

}  // namespace

int32_t NoiseImage = 0;

void SetUpSoundWaves(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    // The offset grows with the doll, so the waves start at its edge: at size 4 it is 96 pixels.
    const double front = double(a.x) + 24.0 * double(DollSize(actor)) * AnimDirection(side);
    for (int i = 0; i < kWaves; ++i) {
        SkillAnimPos[i] = Vec2{float(front), float(double(a.y) + 192.0 * i - 96.0)};
        SkillAnimScale[i] = 0.0f;
        SkillAnimAngle[i] = side == 1 ? float(PI) : 0.0f;
        SkillAnimAlpha[i] = 255.0f;
    }
}

// A wave grows for 29 calls from level 255 down to 8.5 and starts again on
// the 30th.
void SoundWaveFrame(int count) {
    for (int i = 0; i < count; ++i) {
        SkillAnimScale[i] = float(double(SkillAnimScale[i]) + double(float(2.0 / 15.0)));
        SkillAnimAlpha[i] -= 8.5;
        // Thirty steps of 2/15 make about 4, and 30 steps of 8.5 make 255, so a wave reaches full
        // width just as it fades out. Resetting both together keeps them in step.
        if (SkillAnimScale[i] > 4.0f) {
            SkillAnimScale[i] = 0.0f;
            SkillAnimAlpha[i] = 255.0f;
        }
    }
}

bool SoundWavesTwiceFrame() {
    const int32_t f = SkillAnimFrame;
    // Counts 0 to 59 each grow the waves once, and count 60 only changes the phase.
    if (f >= 60) {
        AdvanceAnimPhase();
        return true;
    }
    SoundWaveFrame();
    // The first pair used up counts 0 to 29, so count 30 is the second pair's first growth. The
    // first pair's sound is not played here.
    if (f == 30) PlaySoundEffect(kWaveSound);
    ++SkillAnimFrame;
    return false;
}

// The band grows from the actor toward the target, up to 4 times its width;
// the upper wave is mirrored on side 0, the lower on side 1.
void DrawSoundWaveLayer(int32_t side, int count, bool mirrored) {
    for (int i = 0; i < count; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAlpha, level);
        // The pivot is the middle of the image's left edge, which holds the near end still while
        // the width grows. The angle of pi on side 1 makes the same image grow leftward.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0f, 8.5f, double(SkillAnimScale[i]), 4.0,
                           double(SkillAnimAngle[i]), NoiseImage, 1, mirrored && i == side ? 1 : 0);
    }
}

// pi/8 x the sine of `arg`, the argument and the sine taken as floats.
float SwingOf(double arg) {
    const float s = float(std::sin(double(float(arg))));
    return float(double(s) * PI * 0.125);
}

// The tilt of a note at screen x: up to pi/8 either way as x goes.
float SwingAt(float x) { return SwingOf(-double(x) * 0.015625); }

void WaveNotesFrame(int32_t side, int count, int32_t f, bool strikes, bool floatTilt) {
    const double sigma = AnimDirection(side);
    OncePerCallSound tone, hit;
    for (int i = 0; i < count; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (f >= start) {
            SkillAnimGoal[i].x = float(double(SkillAnimGoal[i].x) + double(SkillAnimVel[i].x));
            SkillAnimGoal[i].y = float(double(SkillAnimGoal[i].y) + double(SkillAnimVel[i].y));
            // The sway is added to a copy, so SkillAnimGoal stays on the straight line and the
            // offsets do not pile up. It is 0 on the starting count and about 15 pixels four
            // counts later.
            SkillAnimPos[i] = SkillAnimGoal[i];
            SkillAnimPos[i].y = float(double(SkillAnimPos[i].y) +
                                      32.0 * std::sin((double(f) - double(SkillAnimParamB[i])) * 0.125 * sigma));
            if (f == start) {
                tone.Play(uint8_t(83 + i));
                SkillAnimAlpha[i] = 255.0f;
            }
        }
        // Waiting notes are tilted too, so SkillAnimPos must be set before they leave. At x 480
        // the tilt is about -0.37.
        SkillAnimAngle[i] = floatTilt ? SwingAt(SkillAnimPos[i].x)
                                      : float(std::sin(-double(SkillAnimPos[i].x) / 64.0) * PI / 8.0);
        // The flag must start at 0; setting it makes a note strike once, however long it touches
        // the target.
        if (strikes && HitsTarget(side, i) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
}

void SwingByPhase(float& angle, float& phase, float speed) {
    // The angle uses the phase from before this step, so a phase of 0 starts upright. At speed 8 a
    // full swing takes about 50 calls.
    angle = float(std::sin(double(phase) / 64.0) * PI / 8.0);
    phase += speed;
}

void SetUpSwingingTrio(Vec2 centre, double direction) {
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = Vec2{float(double(centre.x) + direction * (96.0 * i - 96.0)),
                               float(double(centre.y) - (i == 1 ? 112.0 : 96.0))};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        // Opposite speeds give opposite phases, and so mirrored angles, because the sine is odd.
        SkillAnimParamC[i] = i == 1 ? -8.0f : 8.0f;
    }
}

void SwingTrioIn() {
    for (int i = 0; i < 3; ++i) {
        SwingNote(i);
        // From level 0 this takes 30 calls; the swing goes on afterwards.
        if (SkillAnimAlpha[i] < 255.0f) RaiseLevel(SkillAnimAlpha[i], 8.5);
    }
}

void FallSwinging(int slot) {
    SkillAnimPos[slot].y += 4.0;
    // The angle depends on the height just reached, not on a stored phase, and repeats about every
    // 402 pixels.
    SkillAnimAngle[slot] = float(std::cos(double(SkillAnimPos[slot].y) / 64.0) * PI / 8.0);
}
