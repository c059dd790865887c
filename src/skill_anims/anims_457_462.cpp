/*
 * Runs and draws five skill animations, plus the drawing for a sixth, out of shared per-slot
 * arrays such as SkillAnimPos, SkillAnimScale and SkillAnimAlpha. A step function advances one
 * animation by one call, using SkillAnimPhase and SkillAnimFrame to find its place; the draw
 * functions only read what the step left in the slots. Skills 457, 459 and 461 pass a set-up, an
 * opening, a body and a closing function to ThreePhaseStep, while 458 and 460 switch on the phase
 * themselves. The set-up has to run first, because each skill gives the same slot numbers and
 * Param arrays its own meaning.
 */
#include "skill_anims/anims_457_462.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// The slot, if visible, added at its level: `image` at its position, scale
// and angle.
void DrawAdded(int slot, int image, int flip = 0) {
    DrawSlotSprite(slot, kBlendAdd, image, double(SkillAnimScale[slot]), double(SkillAnimAngle[slot]), flip);
}

}  // namespace

// ================================ Skill 457 ===============================================
// Cannon j (0-2): its aura in slot 1000 + j; its orb in slot 10 + j (Scale
// its size, ParamA the pulse factor, ParamB 1 while the pulse rises); its
// beam head in slot 20 + j (ParamC 1 once it has hit); the eight stars of
// cannons 0 and 1 in slots 30 + 8j .. 37 + 8j (ParamC the launch frame).
namespace {
int CannonOrb(int j) { return 10 + j; }
int CannonHead(int j) { return 20 + j; }
// Rows of eight fill slots 30-37 and 38-45. The factor 8 must match the star loops, or cannon 0's
// row would run into cannon 1's.
int CannonStar(int j, int n) { return 30 + 8 * j + n; }

// One fire frame of cannon j: the orb grows while f is below 60, beam and stars fly from 60 to
// 159, and from 160 the stars fade and the orb shrinks. The counter f comes from Body457 by value,
// so all three cannons work on the same frame even when one of them rewrites SkillAnimFrame.
void CannonFireFrame(int32_t side, int j, int f, OncePerCallSound& starSound) {
    const int orb = CannonOrb(j), head = CannonHead(j);
    TurnChargeAura(kAuraSlot + j);
    PulseFactor(SkillAnimParamA[orb], SkillAnimParamB[orb]);
    const int stars = j < 2 ? 8 : 0;
    if (f < 60) {
        if (f == 1) PlaySoundEffect(SoundCharge);
        // The orb gains 0.1875 a frame, so it reaches its full 6.0 in the 32nd frame (f = 31) and
        // holds that size until f = 160.
        SkillAnimScale[orb] += 0.1875;
        if (SkillAnimScale[orb] > 6.0f) SkillAnimScale[orb] = 6.0f;
    } else if (f < 160) {
        if (f == 60) PlaySoundEffect(SoundFire);
        MoveSprite(head);
        // The head flies on after striking, so the flag is what keeps it from striking again in
        // each later frame. Each cannon has its own head and flag.
        if (SkillAnimParamC[head] == 0.0f && HitsTarget(side, head)) {
            SkillAnimParamC[head] = 1.0f;
            SetDollPose(AnimTarget(side), PoseHit);
        }
        for (int n = 0; n < stars; ++n) {
            const int s = CannonStar(j, n);
            // A star waits until its launch frame, turns visible in exactly that frame and moves
            // from then on. Star 0 gets 100 moves (f = 60 to 159), star 7 only 30 (130 to 159).
            if (double(SkillAnimParamC[s]) > double(f)) continue;
            if (double(SkillAnimParamC[s]) == double(f)) {
                SkillAnimAlpha[s] = 255.0f;
                starSound.Play(71);
            }
            SkillAnimAngle[s] += 0.1;
            MoveSprite(s);
        }
    } else {
        for (int n = 0; n < stars; ++n) LowerLevel(SkillAnimAlpha[CannonStar(j, n)], 16.0);
        // From 6.0, 32 steps bring the orb to exactly 0, which is not yet below it; the 33rd, at f
        // = 192, triggers the end. All three orbs change size in step, so they get there in the
        // same call.
        SkillAnimScale[orb] -= 0.1875;
        if (SkillAnimScale[orb] < 0.0f) {
            SkillAnimScale[orb] = 0.0f;
            SkillAnimFrame = 1000;  // the orbs are gone: the next call ends the phase
        }
    }
}

// Draws the aura, then the beam as two end caps with a stretched strip between them. Before f = 60
// the head still sits on the orb, so the strip has no length and the caps coincide as the growing
// orb.
void DrawCannon(int j) {
    const int orb = CannonOrb(j), head = CannonHead(j);
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, SkillEffectSheets.mgc6[8], kAuraSlot + j);
    if (LevelOf(SkillAnimAlpha[head]) <= 0) return;
    const double scale = 0.25 * double(SkillAnimParamA[orb]) * double(SkillAnimScale[orb]);
    SetBlendMode(kBlendAdd, 255);
    DrawImageRotatedF(SkillAnimPos[orb].x, SkillAnimPos[orb].y, scale, 0.0, SkillEffectSheets.beamEnd[8], 1, 0);
    DrawImageRotatedF(SkillAnimPos[head].x, SkillAnimPos[head].y, scale, 0.0, SkillEffectSheets.beamEnd[8], 1, 0);
    // With the quarter turn the image's vertical factor becomes the beam's length. The 16 rows
    // from the anchor at (32, 16) are stretched to reach the head: 640 pixels away gives a factor
    // of 40. When firing left the factor is negative, which turns the strip the other way.
    DrawImageRotated3F(SkillAnimPos[orb].x, SkillAnimPos[orb].y, 32.0f, 16.0f, scale,
                       (double(SkillAnimPos[head].x) - double(SkillAnimPos[orb].x)) / 16.0, PI / 2.0,
                       SkillEffectSheets.beam[8], 1);
}
}  // namespace

namespace {

// Fade, 17 frames.
void Close457(int32_t side) {
    // At 8 a frame a radius of 96 closes in 12 frames, so the auras are gone before the 17th frame
    // ends the animation.
    for (int j = 0; j < 3; ++j) {
        TurnChargeAura(kAuraSlot + j);
        float& r = SkillAnimScale[kAuraSlot + j];
        r -= 8.0;
        if (r < 0.0f) r = 0.0f;
    }
    if (++SkillAnimFrame >= 17) EndWithActorBack(side);
}

// Places the cannons around a point 64 behind the actor but at the target's height, so that the
// beams, which fly level, pass through the target. The spread is scaled by the target's size, not
// the actor's.
void SetUp457(int32_t side) {
    const double d = AnimDirection(side);
    const Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    const Vec2 t = DollCentre(target);
    const double gx = double(DollCentre(AnimActor(side)).x) - 64.0 * d, gy = t.y;
    for (int j = 0; j < 3; ++j) {
        // The three angles are 120 degrees apart, starting at the top. For j = 0, 1, 2 the heights
        // are -32, +16 and +16 times the target's size; d mirrors the order, so cannon 1 is the
        // rear one and cannon 2 the forward one on either side.
        const double a = -PI / 2.0 - (2.0 * PI / 3.0) * j * d;
        const double ox = 16.0 * st * std::cos(a), oy = 32.0 * st * std::sin(a);
        SkillAnimPos[kAuraSlot + j] = Vec2{float(gx + ox), float(gy + oy)};
        SkillAnimParamC[kAuraSlot + j] = 0.0f;
        const int orb = CannonOrb(j), head = CannonHead(j);
        const Vec2 at{float(gx + 16.0 * d + ox), float(gy + oy)};
        SkillAnimPos[orb] = at;
        SkillAnimScale[orb] = SkillAnimParamA[orb] = SkillAnimParamB[orb] = 0.0f;
        SkillAnimPos[head] = at;
        SkillAnimAlpha[head] = 255.0f;
        SkillAnimVel[head] = Vec2{float(64.0 * d), 0.0f};
        SkillAnimParamC[head] = 0.0f;
        // Cannon 2 has no stars, matching the star count in CannonFireFrame.
        if (j == 2) continue;
        for (int n = 0; n < 8; ++n) {
            const int s = CannonStar(j, n);
            SkillAnimPos[s] = at;
            SkillAnimScale[s] = 4.0f;
            SkillAnimAngle[s] = SkillAnimAlpha[s] = 0.0f;
            // Directions start at -45 degrees and go up in steps of 18. The factor d is applied to
            // both velocity components, so the other side gets the opposite direction at the same
            // speed of 12.
            const double dir = -PI / 4.0 + 0.1 * PI * GetRandom(5);
            SkillAnimVel[s] = Vec2{float(12.0 * d * std::cos(dir)), float(12.0 * d * std::sin(dir))};
            // Launch frames run from 60, the frame the beam fires, to 130 in tens. They are equal
            // for cannons 0 and 1, which is why both cannons share one starSound object.
            SkillAnimParamC[s] = float(60 + 10 * n);
        }
    }
    EnterFirstPhase();
}

// Charge.
void Open457(int32_t side) {
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
    for (int j = 0; j < 3; ++j) {
        float& r = SkillAnimScale[kAuraSlot + j];
        r += 8.0;
        if (r > 96.0f) r = 96.0f;
        TurnChargeAura(kAuraSlot + j);
    }
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

// Fire: f = 0, 1, 2, ... until the call after the orbs are gone.
void Body457(int32_t side) {
    // The 1000 is not a length: the counter only gets there when CannonFireFrame sets it. The two
    // numbers must stay equal or the phase would run on after the orbs have gone.
    if (PhaseOver(1000)) return;
    const int f = SkillAnimFrame++;
    OncePerCallSound starSound;
    for (int j = 0; j < 3; ++j) CannonFireFrame(side, j, f, starSound);
}

}  // namespace

int SkillAnimStep457(int32_t side) {
    return ThreePhaseStep(side, SetUp457, Open457, Body457, Close457);
}

void SkillAnimDrawBack457(int32_t) {
    BeginAnimDraw();
    // Cannon 2 goes into the back layer and the other two into the front one, which puts the actor
    // inside the group.
    DrawCannon(2);
    EndAnimDraw();
}

void SkillAnimDrawFront457(int32_t) {
    BeginAnimDraw();
    for (int j = 0; j < 2; ++j) {
        DrawCannon(j);
        for (int n = 0; n < 8; ++n) DrawAdded(CannonStar(j, n), SkillEffectSheets.hosi[8]);
    }
    EndAnimDraw();
}

// ================================ Skill 458 ===============================================
// Pillars 0-5 (ParamA the width, ParamB the height factor, ParamC the start
// frame); the arc in slot 6; the darkening is the screen tint level.
namespace {
constexpr int kArc = 6;
constexpr double kPillarStep = 1.0 / 15.0;
}

int SkillAnimStep458(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const double d = AnimDirection(side);
        for (int k = 0; k < 6; ++k) {
            // The columns stand at x = 80, 240, 400, 560, 720 and 880 for d = 1 and in reverse
            // order for d = -1, so the sweep always runs in the direction of the attack.
            SkillAnimPos[k] = Vec2{float(480.0 - 400.0 * d + 160.0 * k * d), 0.0f};
            SkillAnimParamA[k] = 0.0f;
            SkillAnimParamB[k] = 48.0f;
            SkillAnimAlpha[k] = 255.0f;
            SkillAnimParamC[k] = float(20 * k);
        }
        SkillAnimPos[kArc] = Vec2{480.0f, 0.0f};
        SkillAnimScale[kArc] = 4.0f;
        SkillAnimAlpha[kArc] = 0.0f;
        tint = 0.0f;
        PlaySoundEffect(SoundCharge);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:  // darken
        if (PhaseOver(16)) return 1;
        ++SkillAnimFrame;
        // Sixteen frames of 4 give exactly the limit of 64; the fade in phase 4 takes the same 16
        // steps back down.
        tint += 4.0;
        if (tint > 64.0f) tint = 64.0f;
        return 1;
    case 2:  // the arc appears; the call after its 16th frame puts the actor in its acting pose
        if (PhaseOver(16)) {
            SetDollPose(AnimActor(side), PoseActing);
            return 1;
        }
        ++SkillAnimFrame;
        RaiseLevel(SkillAnimAlpha[kArc], 15.9375);
        return 1;
    case 3: {  // the pillars widen, frames 0-149
        if (PhaseOver(150)) return 1;
        const int c = SkillAnimFrame++;
        for (int k = 0; k < 6; ++k) {
            const int start = int(SkillAnimParamC[k]);
            if (c < start) continue;
            if (c == start) {
                PlaySoundEffect(SoundFire);
                // The hit is a matter of timing, not of a position test: it comes with pillar 4's
                // start at frame 80, when the sweep has reached x = 720 (240 for the other side).
                if (k == 4) {
                    PlaySoundEffect(SoundHit);
                    SetDollPose(AnimTarget(side), PoseHit);
                }
            }
            // A fifteenth a frame takes about 30 frames to reach the full width of 2. The last
            // pillar starts at frame 100, so it is full by about frame 130, inside the 150 of this
            // phase.
            SkillAnimParamA[k] = float(double(SkillAnimParamA[k]) + kPillarStep);
            if (SkillAnimParamA[k] > 2.0f) SkillAnimParamA[k] = 2.0f;
        }
        return 1;
    }
    case 4: {  // the pillars narrow (frames 0-149), then the fade (150-165)
        const int c = SkillAnimFrame++;
        if (c >= 166) {
            tint = 0.0f;
            EndWithActorBack(side);
            return 1;
        }
        if (c < 150) {
            for (int k = 0; k < 6; ++k) {
                // The pillars narrow in the order they widened, using the same start frames, so
                // each stays at full width until its own turn comes.
                if (c < int(SkillAnimParamC[k])) continue;
                SkillAnimParamA[k] = float(double(SkillAnimParamA[k]) - kPillarStep);
                if (SkillAnimParamA[k] < 0.0f) SkillAnimParamA[k] = 0.0f;
            }
        } else {
            LowerLevel(tint, 4.0);
            LowerLevel(SkillAnimAlpha[kArc], 15.9375);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void SkillAnimDrawFront458(int32_t) {
    BeginAnimDraw();
    const int arc = LevelOf(SkillAnimAlpha[kArc]);
    if (arc > 0) {
        SetBlendMode(kBlendAdd, arc);
        // Place and scale are written out here, so changing slot 6's position or scale in the
        // set-up would not move the arc; only its level is read.
        DrawImageRotated2F(480.0f, 0.0f, 135.0f, 46.0f, 4.0, 0.0, ArcLightImage, 1, 0);
    }
    // The pillars in whatever blend the arc set.
    for (int k = 0; k < 6; ++k) {
        if (LevelOf(SkillAnimAlpha[k]) <= 0) continue;
        // The anchor is at the image's top edge, so a pillar hangs from the top of the screen and
        // widens to both sides of its x. Its level stays at 255 throughout; a width of 0 is what
        // hides it before its start and after it has narrowed.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 32.0f, 0.0f, double(SkillAnimParamA[k]),
                           double(SkillAnimParamB[k]), 0.0, SkillEffectSheets.beam[8], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 459 ===============================================
// The moon in slot 0 (ParamA its wobble phase); arrows 1-3 (ParamC 1 once
// they have hit); the charge aura.

namespace {

// Fade.
void Close459(int32_t side) {
    if (CloseAuraFrame(side, 3.0)) FinishAnimSteps();
}

void SetUp459(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 m = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    SkillAnimPos[0] = m;
    SkillAnimScale[0] = 4.0f;
    SkillAnimAngle[0] = SkillAnimAlpha[0] = 0.0f;
    const double dist = std::hypot(double(t.x) - double(m.x), double(t.y) - double(m.y));
    // The speed would cover the whole way to the target in 60 frames, but the moon only flies for
    // 30, so it stops halfway, where the arrows take over.
    PolarToVector(SkillAnimVel[0], float(AngleTo(m, t)), float(dist / 60.0));
    SkillAnimParamA[0] = float(-PI / 2.0);
    for (int k = 1; k <= 3; ++k) {
        SkillAnimPos[k] = DollCentre(actor);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAngle[k] = SkillAnimAlpha[k] = SkillAnimParamC[k] = 0.0f;
    }
    StartChargeAura(m);
    EnterFirstPhase();
}

void Open459(int32_t side) {
    Battler& actor = AnimActor(side);
    ChargeAuraFrame(side, DollSize(actor), 3.0, 32.0);
}

// The moon and the arrows, b = 0..85.
void Body459(int32_t side) {
    const double d = AnimDirection(side);
    if (PhaseOver(86)) return;
    const int b = SkillAnimFrame++;
    TurnChargeAura();
    if (b < 30) {
        if (b == 0) {
            SkillAnimAlpha[0] = 255.0f;
            PlaySoundEffect(92);
        }
        MoveSprite(0);
        // The phase runs from -90 towards -180 degrees, 3 a frame, so the lift starts at 10 pixels
        // and dies away to almost nothing. Over the 30 frames it adds up to about 196 pixels above
        // the straight line.
        SkillAnimPos[0].y = float(double(SkillAnimPos[0].y) + 10.0 * std::sin(double(SkillAnimParamA[0])));
        SkillAnimParamA[0] = float(double(SkillAnimParamA[0]) - PI / 60.0);
        SkillAnimAngle[0] = float(double(SkillAnimAngle[0]) + 0.1 * d);
    } else if (b < 46) {
        LowerLevel(SkillAnimAlpha[0], 15.9375);
        // The arrows can only be placed and aimed now, since they leave from where the moon has
        // stopped. They stay there while they fade in and the moon fades out, 16 frames at 15.9375
        // for the full 255.
        if (b == 30) {
            const Battler& target = AnimTarget(side);
            const Vec2 t = DollCentre(target);
            const double st = DollSize(target);
            for (int k = 0; k < 3; ++k) {
                const int arrow = 1 + k;
                SkillAnimPos[arrow] = SkillAnimPos[0];
                // The goals lie 16 times the target's size above its centre, on it and below it,
                // so the arrows fan out from one point.
                const Vec2 goal{t.x, float(double(t.y) - 16.0 * st + 16.0 * st * k)};
                const double a = AimSprite(arrow, goal, 24.0);
                SkillAnimAngle[arrow] = float(a + PI / 2.0);
            }
        }
        for (int arrow = 1; arrow <= 3; ++arrow) RaiseLevel(SkillAnimAlpha[arrow], 15.9375);
    } else {
        if (b == 46) PlaySoundEffect(89);
        OncePerCallSound hit;
        for (int arrow = 1; arrow <= 3; ++arrow) {
            // The test comes before the move, so it judges the place shown in the previous frame.
            // A struck arrow keeps flying; its flag only stops a second hit.
            if (SkillAnimParamC[arrow] == 0.0f && HitsTarget(side, arrow)) {
                SkillAnimParamC[arrow] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
            MoveSprite(arrow);
        }
    }
}

}  // namespace

int SkillAnimStep459(int32_t side) {
    return ThreePhaseStep(side, SetUp459, Open459, Body459, Close459);
}

void SkillAnimDrawFront459(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[8]);
    DrawAdded(0, SkillEffectSheets.moon[8], side == 1 ? 1 : 0);
    for (int arrow = 1; arrow <= 3; ++arrow) DrawAdded(arrow, MoonBooImages[0]);
    EndAnimDraw();
}

// ================================ Skill 460 ===============================================
// Flares 0-2 (ParamC the launch frame); ParamD[0] 1 when the last frame
// ended with every flare gone.

int SkillAnimStep460(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: {
        const Battler& target = AnimTarget(side);
        const Vec2 t = DollCentre(target);
        const double st = DollSize(target), d = AnimDirection(side);
        for (int k = 0; k < 3; ++k) {
            // The flares start above the screen, each 16 sizes short of its own goal along x, so
            // all three come down at a slant in the direction of the attack.
            SkillAnimPos[k] = Vec2{float(double(t.x) + st * d * (16.0 * k - 32.0)), -200.0f};
            const double off = st * d * (16.0 * k - 16.0);
            const double a = AimSprite(k, Vec2{float(double(t.x) + off), float(double(t.y) + off)}, 16.0);
            SkillAnimAngle[k] = float(a + PI / 2.0);
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            // Launch frames are 1, 10 and 19. The counter is raised before it is used, so 1 is the
            // first value it can match, and the set-up call falls through and launches flare 0
            // itself.
            SkillAnimParamC[k] = float(9 * k + 1);
        }
        SkillAnimParamD[0] = 0.0f;
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1: {  // the fall
        const int f = ++SkillAnimFrame;
        // Either the time is up or the previous frame left no flare; this call only changes the
        // phase, so the end comes one call later.
        if (f >= 90 || SkillAnimParamD[0] != 0.0f) {
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound launch, hit;
        bool anyLeft = false;
        // Every flare due falls before any is tested, so a frame's launch is
        // heard before its hits.
        for (int k = 0; k < 3; ++k) {
            const int start = int(SkillAnimParamC[k]);
            if (f < start) continue;
            MoveSprite(k);
            if (f == start) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(71);
            }
        }
        for (int k = 0; k < 3; ++k) {
            // A level of 0 means either not launched yet or already gone, so neither kind is
            // tested for a hit.
            if (SkillAnimAlpha[k] != 0.0f && HitsTarget(side, k)) {
                SkillAnimAlpha[k] = 0.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(side), PoseHit);
            }
            if (SkillAnimAlpha[k] != 0.0f) anyLeft = true;
        }
        // Waiting flares count as gone here, so one flare must still be falling when the next is
        // launched. The spacing sees to that: in 9 frames at 16 a flare covers 144 pixels, less
        // than the 200 it starts above the screen.
        if (!anyLeft) SkillAnimParamD[0] = 1.0f;
        return 1;
    }
    case 2:  // the end
        // Hides the flares that missed and were still flying when the time ran out.
        for (int k = 0; k < 3; ++k) SkillAnimAlpha[k] = 0.0f;
        EndWithActorBack(side);
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront460(int32_t) {
    // Drawn with the sampling as it stands.
    for (int k = 0; k < 3; ++k) DrawAdded(k, StarFlareImages[0]);
    EndAnimDraw();
}

// ================================ Skills 461 and 462 ======================================
// The field in slot 0, the burst in slot 1 (ParamA its cell, ParamB its
// cell timer).

namespace {

// The field falls to 15.
void Close461(int32_t side) {
    if (PhaseOver(60)) {
        EndWithActorBack(side);
        return;
    }
    ++SkillAnimFrame;
    LowerLevel(SkillAnimAlpha[0], 4.0);
    LowerLevel(SkillAnimAlpha[1], 4.0);
}

void SetUp461(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor);
    const float s = DollSize(actor);
    SkillAnimPos[0] = SkillAnimPos[1] = a;
    SkillAnimScale[0] = SkillAnimScale[1] = s;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimAlpha[1] = 255.0f;
    SkillAnimParamA[1] = SkillAnimParamB[1] = 0.0f;
    EnterFirstPhase();
}

// The burst.
void Open461(int32_t side) {
    if (++SkillAnimFrame == 1) {
        PlaySoundEffect(108);
        SetDollPose(AnimActor(side), PoseActing);
    }
    AdvanceCellTimer(SkillAnimParamB[1], SkillAnimParamA[1]);
    // The burst has no fixed frame count; it ends when the timer moves the cell on to 4, past the
    // last image.
    if (SkillAnimParamA[1] >= 4.0f) {
        SkillAnimAlpha[1] = 0.0f;
        AdvanceAnimPhase();
    }
}

// The field rises.
void Body461(int32_t side) {
    if (PhaseOver(90)) return;
    ++SkillAnimFrame;
    // At 4 a frame the field needs 64 of the 90 frames to reach 255 and stands at full strength
    // for the rest.
    RaiseLevel(SkillAnimAlpha[0], 4.0);
}

}  // namespace

int SkillAnimStep461(int32_t side) {
    return ThreePhaseStep(side, SetUp461, Open461, Body461, Close461);
}

namespace {
// Both skills share this drawing and the slots as SetUp461 lays them out, differing only in their
// images. The mask keeps the index within 0-3 even after the cell has reached 4.
void DrawFieldAndBurst(int field, const int32_t* burst) {
    BeginAnimDraw();
    DrawSlotSprite(0, kBlendAdd, field, double(SkillAnimScale[0]), 0.0);
    DrawSlotSprite(1, kBlendAdd, burst[int(SkillAnimParamA[1]) & 3], double(SkillAnimScale[1]), 0.0);
    EndAnimDraw();
}
}  // namespace

void SkillAnimDrawFront461(int32_t) { DrawFieldAndBurst(FieldBarrierImage, FieldBarrierBurst); }
void SkillAnimDrawFront462(int32_t) { DrawFieldAndBurst(FieldProtectImage, FieldProtectBurst); }

