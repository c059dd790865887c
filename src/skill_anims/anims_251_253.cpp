/*
 * Three skills animate a scene from global slot arrays: step functions advance positions, levels
 * and stage counters, and draw callbacks turn the same slots into images. Skills 251 and 253 pass
 * their set-up and phase functions to ThreePhaseStep, while 252 switches on SkillAnimPhase itself.
 * The slot constants of the skills overlap, so a set-up must run before that skill's frames or
 * draws. Skills 252 and 253 also move the target's own sprite offsets and shake the field, and
 * their closing phases must put both back.
 */
#include "skill_anims/anims_251_253.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/own_images.h"

// The field quake of the earth block: amplitude `amplitude` falls by 0.2 (held
// at 0) and the field's vertical offset jumps between -A/2 and +A/2 every two
// frames of the counter `frame`. Answers true when the amplitude fell below 0
// this frame (it is then 0).
static bool EarthQuakeFrame(float& amplitude, int32_t frame) {
    // A start of 32 lasts about 160 calls. Once it is used up, each further call goes below 0
    // again and answers true again, so a caller must not take the answer as a one-time event.
    amplitude = float(double(amplitude) - 0.2);
    const bool fell = amplitude < 0.0f;
    if (fell) amplitude = 0.0f;
    const double a = amplitude;
    // Frames 0 and 1 give -A/2, frames 2 and 3 give +A/2, and so on. With A at 31.8 on frame 1 the
    // offset is -15.9; a frame later A is 31.6 and the offset +15.8.
    SetFieldShake(0.0f, float(double((frame / 2) % 2) * a - a / 2.0));
    return fell;
}

namespace {

// --- Skill 251: the giant figure -------------------------------------------------------
// The figure (ParamA: landed), three rock columns, the background picture in
// slots 1001 and 1002 (its level and scale in slot 1001), the sway (ParamA
// offset, ParamB step) and the white flash (ParamA its level, which keeps
// rising past 255 while the figure stands; it is drawn at 255 then).
constexpr int kFigure = 0, kColumn = 1, kBackdrop = kScreenTintSlot, kSway = 10, kFlash = 11;

void FigureSetUp() {
    SkillAnimPos[kFigure] = Vec2{480.0f, 0.0f};
    SkillAnimVel[kFigure] = Vec2{0.0f, 4.0f};
    SkillAnimScale[kFigure] = 4.0f;
    SkillAnimAlpha[kFigure] = 255.0f;
    SkillAnimParamA[kFigure] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const int c = kColumn + i;
        // The columns start at 1020, 1900 and 2780 and rise 16 a frame, while the two pictures
        // rise 4. The difference in speed makes the columns look nearer than the background.
        SkillAnimPos[c] = Vec2{480.0f, float(1020.0 + 880.0 * i)};
        SkillAnimVel[c] = Vec2{0.0f, -16.0f};
        SkillAnimScale[c] = 4.0f;
        SkillAnimAlpha[c] = 255.0f;
    }
    SkillAnimParamA[kSway] = 0.0f;
    SkillAnimParamB[kSway] = 5.0f;
    for (int i = 0; i < 2; ++i) {
        SkillAnimPos[kBackdrop + i] = Vec2{480.0f, float(278.0 + 880.0 * i)};
        SkillAnimVel[kBackdrop + i] = Vec2{0.0f, -4.0f};
    }
    SkillAnimScale[kBackdrop] = 4.0f;
    SkillAnimAlpha[kBackdrop] = 0.0f;
    SkillAnimParamA[kFlash] = 0.0f;
}

// Slots [first, last] move up by their velocity and sideways by `dx`.
void ScrollScenery(int first, int last, double dx) {
    for (int s = first; s <= last; ++s) {
        // Only the vertical velocity is used; sideways movement comes from `dx` alone, so the
        // caller can shake several slots in step.
        SkillAnimPos[s].x = float(double(SkillAnimPos[s].x) + dx);
        SkillAnimPos[s].y = float(double(SkillAnimPos[s].y) + double(SkillAnimVel[s].y));
    }
}

void FigureDescentFrame() {
    float& sway = SkillAnimParamA[kSway];
    float& step = SkillAnimParamB[kSway];
    sway = float(double(sway) + double(step));
    // The step turns round before it is used, so the scenery's sideways offset runs -5, -10, -5, 0
    // and repeats every four calls. The sway value only times the turn; positions change by the
    // step.
    if (sway >= 5.0f || sway <= -5.0f) step = -step;
    ScrollScenery(kBackdrop, kBackdrop + 1, step);
    ScrollScenery(kColumn, kColumn + 2, step);
    // While it descends the figure takes the same sideways step as the scenery and shakes with it.
    // Once it reaches the ground line this branch is skipped and it stands still while the scenery
    // goes on moving.
    if (SkillAnimPos[kFigure].y < float(kGroundLine)) {
        SkillAnimPos[kFigure].x = float(double(SkillAnimPos[kFigure].x) + double(step));
        SkillAnimPos[kFigure].y = float(double(SkillAnimPos[kFigure].y) + double(SkillAnimVel[kFigure].y));
        return;
    }
    // The landed flag keeps the landing sound to a single play, because the code below runs on
    // every frame until the phase ends.
    if (SkillAnimParamA[kFigure] == 0.0f) {
        SkillAnimParamA[kFigure] = 1.0f;
        PlaySoundEffect(109);
    }
    SkillAnimParamA[kFlash] = float(double(SkillAnimParamA[kFlash]) + kFadeStep);
    if (SkillAnimParamA[kFlash] < 255.0f) return;
    // The counter moves only once the flash has reached 255, so the full white lasts 32 calls
    // however long the descent took.
    if (++SkillAnimFrame < 32) return;
    // Everything is hidden while the screen is still full white, so the scene vanishes unseen and
    // Close251 uncovers the plain field.
    SkillAnimAlpha[kFigure] = 0.0f;
    for (int i = 0; i < 3; ++i) SkillAnimAlpha[kColumn + i] = 0.0f;
    SkillAnimAlpha[kBackdrop] = 0.0f;
    AdvanceAnimPhase();
}

// --- Skill 252: the stone pillars ----------------------------------------------------
// The great pillar, four small pillars (ParamA cell, ParamB cell counter), the
// dust (ParamA size factor, ParamB mirrored), the toss (velocity of kToss) and
// the quake's state (ParamA amplitude, ParamB stage, ParamC stage counter).
constexpr int kGreatPillar = 0, kSmallPillar = 1, kDust = 5, kToss = 6, kQuake = 7;
// The quake's counter jumps here once the field is still; it ends past 279.
constexpr int32_t kQuakeStill = 1024, kQuakeLastFrame = 279;

void PillarsSetUp(int32_t side) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const Vec2 g{t.x, float(kGroundLine)};
    auto pillar = [](int slot, Vec2 at) {
        SkillAnimPos[slot] = at;
        SkillAnimScale[slot] = 4.0f;
        SkillAnimAlpha[slot] = 0.0f;
        SkillAnimParamA[slot] = SkillAnimParamB[slot] = 0.0f;
    };
    pillar(kGreatPillar, g);
    for (int k = 0; k < 4; ++k) {
        // The four small pillars stand on the front half of an ellipse around the target's foot,
        // at 22.5, 67.5, 112.5 and 157.5 degrees. That puts them about 118, 49, -49 and -118
        // pixels sideways and 24, 59, 59 and 24 below the ground line.
        const double phi = PI / 8.0 + double(k) * PI / 4.0;
        pillar(kSmallPillar + k,
               Vec2{float(double(t.x) + 128.0 * std::cos(phi)), float(kGroundLine + 64.0 * std::sin(phi))});
    }
    SkillAnimPos[kDust] = g;
    SkillAnimAlpha[kDust] = 0.0f;
    SkillAnimParamA[kDust] = 5.0f;
    SkillAnimParamB[kDust] = 0.0f;
    SkillAnimVel[kToss] = Vec2{0.0f, -32.0f};
    StartChargeAura(g);
    SkillAnimParamA[kQuake] = 32.0f;
    SkillAnimParamB[kQuake] = 0.0f;
    SkillAnimParamC[kQuake] = 0.0f;
}

// The aura lying at the pillars' foot grows by 16 a frame up to 256.
void RumbleFrame(int32_t side) {
    if (SkillAnimFrame == 0) SetDollPose(AnimActor(side), PoseActing);
    // Sixteen frames of 16 are enough to grow from 0 to 256, so the aura is at full size when the
    // phase ends.
    SkillAnimScale[kAuraSlot] = std::min(256.0f, float(double(SkillAnimScale[kAuraSlot]) + 16.0));
    TurnChargeAura();
    if (++SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// The target thrown up by `velocity`, jittering sideways and spinning by
// `spin` while in the air; landed, it stays on the ground.
void TossTarget(Battler& target, Vec2& velocity, int32_t frame, double spin) {
    SetDollPose(target, PoseHit);
    // With the starting speed of -32 the height peaks at 528 above the ground, returns to exactly
    // 0 on the 65th call and is clamped on the 66th. The velocity is kept in the caller's slot and
    // goes on growing, so later calls are clamped again.
    target.spriteY = float(double(target.spriteY) + double(velocity.y));
    velocity.y = float(double(velocity.y) + 1.0);
    // The sideways offset is set on every call, landed or not, from `frame` alone: four frames at
    // 0, then four at one doll size.
    target.spriteX = float(double(DollSize(target)) * double((frame / 4) % 2));
    if (target.spriteY <= 0.0f)
        target.spriteAngle = float(double(target.spriteAngle) + spin);
    else
        target.spriteY = 0.0f;
}

void FadePillars(int first, int last) {
    for (int s = first; s <= last; ++s) LowerLevel(SkillAnimAlpha[s], 8.0);
}

void PillarStageFrame(int32_t side) {
    float& stage = SkillAnimParamB[kQuake];
    float& counter = SkillAnimParamC[kQuake];
    const int32_t f = SkillAnimFrame;
    if (stage == 0.0f) {
        SkillAnimAlpha[kDust] = 255.0f;
        for (int k = 0; k < 4; ++k) SkillAnimAlpha[kSmallPillar + k] = 255.0f;
        for (int k = 0; k < 4; ++k) {
            const int p = kSmallPillar + k;
            SkillAnimParamB[p] = float(double(SkillAnimParamB[p]) + 1.0);
            const int cell = int(SkillAnimParamB[p]) / 4;
            // Cells 0, 1 and 2 are shown while the counter is below 12. From 12 on the cell stays
            // at 2, the last one used, and the shared stage counter starts.
            if (cell < 3) {
                SkillAnimParamA[p] = float(cell);
                continue;
            }
            SkillAnimParamA[p] = 2.0f;
            // All four pillars add to the same counter, so it rises by 4 a frame and passes 64 on
            // the 17th such frame, frame 28 of the quake. The first pillar resets it there and the
            // other three still add theirs, so it leaves this stage at 3, not 0.
            counter = float(double(counter) + 1.0);
            if (counter > 64.0f) {
                counter = 0.0f;
                stage = 1.0f;
            }
        }
        return;
    }
    if (stage == 1.0f) {
        for (int k = 0; k < 4; ++k) {
            const int p = kSmallPillar + k;
            SkillAnimAlpha[p] = float(double(SkillAnimAlpha[p]) - 8.0);
            // Each pillar loses its 8 here, but only the first one below 64 changes the stage.
            // From 255 that takes 24 frames, down to 63. The dust is relit and made smaller at the
            // same moment, as a fresh cloud for the great pillar.
            if (stage == 1.0f && SkillAnimAlpha[p] < 64.0f) {
                stage = 2.0f;
                SkillAnimAlpha[kDust] = 255.0f;
                SkillAnimParamA[kDust] = 4.0f;
            }
        }
        return;
    }
    Battler& target = AnimTarget(side);
    if (stage == 4.0f) {
        // From stage 2 on the small pillars keep fading. Only stage 4 includes the great pillar,
        // because stage 2 sets it back to 255 on each of its frames.
        FadePillars(kGreatPillar, kSmallPillar + 3);
    } else {
        FadePillars(kSmallPillar, kSmallPillar + 3);
        if (stage == 2.0f) {
            SkillAnimAlpha[kGreatPillar] = 255.0f;
            // The counter is 0 only on the first frame of the stage, so the sound plays once.
            if (SkillAnimParamB[kGreatPillar] == 0.0f) PlaySoundEffect(111);
            SkillAnimParamB[kGreatPillar] = float(double(SkillAnimParamB[kGreatPillar]) + 1.0);
            // Two frames a cell: counts 2 and 3 give cell 1, 4 and 5 give cell 2, and 6 ends the
            // stage with cell 2 kept.
            const int cell = int(SkillAnimParamB[kGreatPillar]) / 2;
            if (cell >= 3) {
                SkillAnimParamA[kGreatPillar] = 2.0f;
                stage = 3.0f;
            } else {
                SkillAnimParamA[kGreatPillar] = float(cell);
            }
        } else {
            counter = float(double(counter) + 1.0);
            // The counter enters at the 3 left over from stage 0, so it reaches 33 after 30 frames
            // rather than 33.
            if (counter > 32.0f) {
                counter = 0.0f;
                stage = 4.0f;
            }
        }
    }
    TossTarget(target, SkillAnimVel[kToss], f, -PI / 16.0);
}

// The dust flips every four frames, thins by 1 and spreads by 0.05.
void DustFrame(double fade) {
    SkillAnimParamB[kDust] = float((SkillAnimFrame / 4) % 2);
    LowerLevel(SkillAnimAlpha[kDust], fade);
    SkillAnimParamA[kDust] = float(double(SkillAnimParamA[kDust]) + 0.05);
}

void QuakeFrame(int32_t side) {
    ++SkillAnimFrame;
    if (SkillAnimFrame == 1) {
        PlaySoundEffect(110);
        PlaySoundEffect(112);
    }
    TurnChargeAura();
    // Runs before the stage code so that the jump takes effect in this same call. An amplitude of
    // 32 is used up after about 160 frames, the counter becomes 1024, and the check against 279
    // below ends the phase.
    if (EarthQuakeFrame(SkillAnimParamA[kQuake], SkillAnimFrame)) SkillAnimFrame = kQuakeStill;
    PillarStageFrame(side);
    DustFrame(1.0);
    if (SkillAnimFrame > kQuakeLastFrame) AdvanceAnimPhase();
}

void PillarsSettleFrame(int32_t side) {
    ++SkillAnimFrame;
    DustFrame(4.0);
    ClearFieldShake();
    Battler& target = AnimTarget(side);
    // The toss leaves the target turned by 65 steps of PI / 16, a little over two full turns, and
    // possibly pushed sideways. Without this reset it would stay tilted after the animation.
    target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
    TurnChargeAura();
    LowerLevel(SkillAnimScale[kAuraSlot], 16.0);
    SetDollPose(AnimActor(side), PoseNormal);
    // Both must be gone. The aura needs 16 frames from 256, while the dust, relit in the middle of
    // the quake, still has a level near 146 and takes about 37, so the dust normally decides the
    // length.
    if (SkillAnimScale[kAuraSlot] == 0.0f && SkillAnimAlpha[kDust] <= 0.0f) {
        for (int s = kGreatPillar; s <= kSmallPillar + 3; ++s) SkillAnimAlpha[s] = 0.0f;
        FinishAnimSteps();
    }
}

void DrawPillar(int slot, const int32_t* cells, float cx, float cy) {
    if (!Shown(slot)) return;
    SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[slot]));
    DrawImageRotated2F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, cx, cy, double(SkillAnimScale[slot]), 0.0,
                       cells[int(SkillAnimParamA[slot])], 1, 0);
}

// --- Skill 253: the boulder and the eruption --------------------------------------------
// The boulder (ParamA launch frame, ParamB hit), the eruption (ParamA started,
// ParamB cell, ParamC cell counter), the toss (velocity of kBoulderToss,
// ParamA landed) and the quake amplitude (ParamA of kBoulderQuake).
constexpr int kBoulder = 0, kEruption = 1, kBoulderToss = 2, kBoulderQuake = 3;
constexpr int32_t kFallLastFrame = 119;

void BoulderSetUp(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const Vec2 p{a.x, float(double(a.y) - 64.0 * double(DollSize(actor)))};
    // The aim is at the ground line under the target, not at its body. The vertical part comes
    // first in atan2, and y grows downward, so a boulder above the ground gets a downward course.
    const double dir = std::atan2(kGroundLine - double(p.y), double(t.x) - double(p.x));
    SkillAnimPos[kBoulder] = p;
    PolarToVector(SkillAnimVel[kBoulder], float(dir), 32.0f);
    SkillAnimAngle[kBoulder] = float(dir + PI / 2.0);
    SkillAnimScale[kBoulder] = 0.0f;
    SkillAnimAlpha[kBoulder] = 255.0f;
    SkillAnimParamA[kBoulder] = 1.0f;
    SkillAnimParamB[kBoulder] = 0.0f;
    SkillAnimPos[kEruption] = Vec2{0.0f, 550.0f};
    SkillAnimScale[kEruption] = 8.0f;
    SkillAnimAlpha[kEruption] = 0.0f;
    SkillAnimParamA[kEruption] = SkillAnimParamB[kEruption] = SkillAnimParamC[kEruption] = 0.0f;
    SkillAnimVel[kBoulderToss] = Vec2{0.0f, -32.0f};
    SkillAnimParamA[kBoulderToss] = 0.0f;
    SkillAnimParamA[kBoulderQuake] = 32.0f;
}

void BoulderFallFrame(int32_t side) {
    // The call after the target lands only ends the phase.
    if (SkillAnimParamA[kBoulderToss] != 0.0f) {
        AdvanceAnimPhase();
        return;
    }
    const int32_t f = ++SkillAnimFrame;
    Battler& target = AnimTarget(side);
    if (double(f) >= double(SkillAnimParamA[kBoulder])) {
        if (f == 1) PlaySoundEffect(89);
        MoveSprite(kBoulder);
    }
    // This contact only changes the target's pose, and only once. The toss and the quake wait for
    // the boulder to reach the ground, so they happen even if the boulder never touches the doll.
    if (SkillAnimParamB[kBoulder] == 0.0f &&
        HitTestDollImage(target, SkillAnimPos[kBoulder].x, SkillAnimPos[kBoulder].y, 0.0)) {
        SkillAnimParamB[kBoulder] = 1.0f;
        SetDollPose(target, PoseHit);
    }
    if (SkillAnimParamA[kEruption] == 0.0f) {
        if (SkillAnimPos[kBoulder].y > 474.0f && Shown(kBoulder)) {
            SkillAnimAlpha[kBoulder] = 0.0f;
            PlaySoundEffect(SoundHit);
            // The place is copied at the moment of impact because MoveSprite goes on moving the
            // hidden boulder in later frames.
            SkillAnimPos[kEruption].x = SkillAnimPos[kBoulder].x;
            SkillAnimParamA[kEruption] = 1.0f;
            SkillAnimAlpha[kEruption] = 255.0f;
            PlaySoundEffect(80);
        }
    } else {
        SkillAnimParamC[kEruption] = float(double(SkillAnimParamC[kEruption]) + 1.0);
        const int cell = int(SkillAnimParamC[kEruption]) / 4;
        // Seven cells of four frames: the count 27 gives cell 6, and 28 hides the eruption. The
        // index is left at 6 so that it never points past the cells used. The toss and the quake
        // go on after the picture is gone.
        if (cell >= 7) {
            SkillAnimParamB[kEruption] = 6.0f;
            SkillAnimAlpha[kEruption] = 0.0f;
        } else {
            SkillAnimParamB[kEruption] = float(cell);
        }
        SetDollPose(target, PoseHit);
        Vec2& v = SkillAnimVel[kBoulderToss];
        target.spriteY = float(double(target.spriteY) + double(v.y));
        v.y = float(double(v.y) + 1.0);
        // With a start of -32 and 1 added per call, the target comes down on the 66th call after
        // the impact. The flag set then ends the phase at the start of the next call.
        if (target.spriteY <= 0.0f) {
            target.spriteAngle = float(double(target.spriteAngle) - PI / 18.0);
        } else {
            target.spriteY = 0.0f;
            SkillAnimParamA[kBoulderToss] = 1.0f;
        }
        EarthQuakeFrame(SkillAnimParamA[kBoulderQuake], f);
    }
    // An upper limit that ends the phase even if the target has not landed by frame 119.
    if (f >= kFallLastFrame) AdvanceAnimPhase();
}

}  // namespace

// --- Skill 251 ------------------------------------------------------------------------

namespace {

// The white flash fades.
void Close251(int32_t side) {
    Battler& actor = AnimActor(side);
    // The level starts above 255 by the steps added during the 32-call hold, so the screen stays
    // full white for about as many frames before it visibly fades.
    SkillAnimParamA[kFlash] = float(double(SkillAnimParamA[kFlash]) - kFadeStep);
    if (SkillAnimParamA[kFlash] <= 0.0f) {
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp251(int32_t side) {
    FigureSetUp();
    EnterFirstPhase();
}

// The picture fades in as it scrolls.
void Open251(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
    ScrollScenery(kBackdrop, kBackdrop + 1, 0.0);
    SkillAnimAlpha[kBackdrop] = float(double(SkillAnimAlpha[kBackdrop]) + kFadeStep);
    if (SkillAnimAlpha[kBackdrop] > 255.0f) {
        SkillAnimAlpha[kBackdrop] = 255.0f;
        PlaySoundEffect(112);
        AdvanceAnimPhase();
    }
}

void Body251(int32_t side) {
    FigureDescentFrame();
}

}  // namespace

int SkillAnimStep251(int32_t side) {
    return ThreePhaseStep(side, SetUp251, Open251, Body251, Close251);
}

void SkillAnimDrawBack251(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kBackdrop]);
    if (level > 0) {
        // The level of the first slot serves both copies; FigureSetUp gives the second one no
        // level of its own.
        SetBlendMode(kBlendAlpha, level);
        for (int i = kBackdrop; i < kBackdrop + 2; ++i)
            DrawImageRotated(int(std::lround(SkillAnimPos[i].x)), int(std::lround(SkillAnimPos[i].y)), 4.0, 0.0,
                             ShintendouchiImage, 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront251(int32_t) {
    BeginAnimDraw();
    if (Shown(kFigure)) {
        const Vec2 p = SkillAnimPos[kFigure];
        const double scale = SkillAnimScale[kFigure];
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kFigure]));
        DrawImageRotated2F(p.x, p.y, 116.5f, 144.0f, scale, 0.0, ShintendouchiImage0, 1, 0);
        DrawImageRotated2F(p.x, p.y, 117.5f, 125.0f, scale, 0.0, ShintendouchiImage1, 1, 0);
    }
    if (Shown(kColumn)) {
        // One level covers the three columns, which is correct only as long as they are shown and
        // hidden together, as the set-up and the end of the descent do.
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kColumn]));
        for (int i = 0; i < 3; ++i)
            DrawImageRotatedF(SkillAnimPos[kColumn + i].x, SkillAnimPos[kColumn + i].y, 4.0, 0.0,
                              SkillEffectSheets.iwa_temae, 1, 0);
    }
    // The flash keeps rising past full white while the figure stands; it is
    // drawn at full white then.
    FillImage(TintScreen, 255, 255, 255, 255);
    SetBlendMode(kBlendAdd, std::min(255, LevelOf(SkillAnimParamA[kFlash])));
    DrawImage(0, 0, TintScreen, 1);
    EndAnimDraw();
}

// --- Skill 252 ------------------------------------------------------------------------

int SkillAnimStep252(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        PillarsSetUp(side);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        // The set-up call also runs the first rumble frame. The frame counter must be 0 by then,
        // since RumbleFrame poses the actor only at 0.
        RumbleFrame(side);
        return 1;
    case 1:
        RumbleFrame(side);
        return 1;
    case 2:
        QuakeFrame(side);
        return 1;
    case 3:
        PillarsSettleFrame(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack252(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc6[12]); }

void SkillAnimDrawFront252(int32_t) {
    DrawPillar(kGreatPillar, SkillEffectSheets.isibasira_dai, 40.0f, 78.0f);
    // Pillars 0 and 3 stand higher on the screen, 24 below the ground line against 59 for 1 and 2.
    // Drawing them first lets the nearer pair cover them.
    for (int k : {0, 3, 1, 2}) DrawPillar(kSmallPillar + k, SkillEffectSheets.isibasira, 16.0f, 64.0f);
    BeginAnimDraw();
    if (Shown(kDust)) {
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kDust]));
        DrawImageRotated2F(SkillAnimPos[kDust].x, SkillAnimPos[kDust].y, 49.0f, 12.0f,
                           double(SkillAnimParamA[kDust]), 0.0, SkillEffectSheets.tutikemuri, 1,
                           SkillAnimParamB[kDust] == 1.0f ? 1 : 0);
    }
    EndAnimDraw();
}

// --- Skill 253 ------------------------------------------------------------------------

namespace {

void Close253(int32_t side) {
    Battler& actor = AnimActor(side);
    // The landing normally comes long before the amplitude of 32 has run out: 66 calls take only
    // about 13 off it. The field is still shaking at that point, so it is stopped here.
    ClearFieldShake();
    Battler& target = AnimTarget(side);
    // A full toss leaves the target turned by 65 steps of 10 degrees, so the angle has to be
    // cleared along with the offsets.
    target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
    SkillAnimAlpha[kBoulder] = 0.0f;
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp253(int32_t side) {
    BoulderSetUp(side);
    EnterFirstPhase();
}

// The boulder swells above the actor.
void Open253(int32_t side) {
    Battler& actor = AnimActor(side);
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
    SkillAnimScale[kBoulder] = float(double(SkillAnimScale[kBoulder]) + 0.25);
    // Thirty-two steps of 0.25 from 0 make exactly 8, the size at which the boulder is launched.
    if (SkillAnimFrame >= 32) {
        SkillAnimScale[kBoulder] = 8.0f;
        AdvanceAnimPhase();
    }
}

void Body253(int32_t side) {
    BoulderFallFrame(side);
}

}  // namespace

int SkillAnimStep253(int32_t side) {
    return ThreePhaseStep(side, SetUp253, Open253, Body253, Close253);
}

void SkillAnimDrawFront253(int32_t) {
    BeginAnimDraw();
    if (Shown(kBoulder)) {
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[kBoulder]));
        DrawImageRotatedF(SkillAnimPos[kBoulder].x, SkillAnimPos[kBoulder].y, double(SkillAnimScale[kBoulder]),
                          double(SkillAnimAngle[kBoulder]), SkillEffectSheets.oodama[12], 1, 0);
    }
    if (Shown(kEruption)) {
        const double scale = SkillAnimScale[kEruption];
        SetBlendMode(kBlendAdd, LevelOf(SkillAnimAlpha[kEruption]));
        // The width is scaled twice as much as the height: at scale 8 the cell is drawn 16 times
        // as wide and 8 times as high.
        DrawImageRotated3F(SkillAnimPos[kEruption].x, SkillAnimPos[kEruption].y, 15.0f, 90.0f, 2.0 * scale, scale,
                           0.0, SkillEffectSheets.funka_2[int(SkillAnimParamB[kEruption])], 1, 0);
    }
    EndAnimDraw();
}
