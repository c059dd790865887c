/*
 * Runs and draws ten skill animations, all keeping their state in the shared slot arrays
 * (SkillAnimPos, SkillAnimAlpha, SkillAnimParamA and so on). Each step function hands its phases
 * to a kit routine: ThreePhaseStep takes set-up, open, body and close in that order, although the
 * close is defined first in the text, and ChargedShotStep takes set-up, volley and fade. The
 * set-up has to fill each slot field that the later phases and the draw read, since the arrays are
 * reused between animations. Bodies advance SkillAnimFrame themselves, and the draw functions turn
 * the slots into images without changing them.
 */
#include "skill_anims/anims_310_319.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

namespace {

// The one-frame start of the animations without a charge.
void StartFrame(int32_t side) {
    // Used as a whole opening phase: it moves the phase on in the same call, so the body begins
    // with the next one.
    SetDollPose(AnimActor(side), PoseActing);
    AdvanceAnimPhase();
}

// The one-frame end: the actor back to normal, the next call answers 0.
void EndFrame(int32_t side) {
    // Only the actor's pose is restored. A target that a body has put into PoseHit is not touched
    // here.
    SetDollPose(AnimActor(side), PoseNormal);
    FinishAnimSteps();
}

}  // namespace

// ================================ Skill 310 ===============================================

int SkillAnimStep310(int32_t side) {
    // Both arrays hold one entry per blade, so their length has to agree with the count 2 in the
    // values below and with the 2 that the draw passes.
    static const double kDy[2] = {0.0, 0.0};
    static const int kLaunch[2] = {0, 10};
    BladeVolleyValues blades{2, kDy, kLaunch, PI / 2.0, 0.0, 107, false, false};
    blades.hitSound = 142;
    return BladeVolleyStep(side, blades);
}

void SkillAnimDrawFront310(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[1], 2, &SkillEffectSheets.hikariken[1], false, true);
}

// ================================ Skill 311 ===============================================
// Bolts: the left bolt of pair j in slot j, the right one in slot 5 + j;
// ParamA launch frame. Each draws its height, then its direction.
namespace {
// Leaves angle and velocity unset, so AimBolt must follow for the same slot. The height is a
// multiple of ten from 160 down the screen: a draw of 7 gives 230. Calling the two in this order
// also fixes the order of the random draws.
void SetUpBolt(int slot, float x, int launch) {
    SkillAnimPos[slot] = Vec2{x, float(160 + 10 * GetRandom(20))};
    SkillAnimScale[slot] = 4.0f;
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = float(launch);
}
// The same angle turns the image and sets the velocity, so a bolt points along its path. The speed
// is 100 pixels a frame, which takes a nearly level bolt across the 960 pixel width in about ten
// frames.
void AimBolt(int slot, double direction) {
    SkillAnimAngle[slot] = float(direction);
    PolarToVector(SkillAnimVel[slot], float(direction), 100.0f);
}
}  // namespace

namespace {

void Close311(int32_t side) {
    EndFrame(side);
}

void SetUp311(int32_t side) {
    for (int j = 0; j < 5; ++j) {
        SetUpBolt(j, 0.0f, 5 * j);
        // Left bolts head right at 10 degrees plus 5 for each step drawn, right bolts head left at
        // 190 degrees minus 5 for each step. A draw of 2 gives 20 degrees on the left and exactly
        // 180 on the right.
        AimBolt(j, PI / 18.0 + PI / 36.0 * double(GetRandom(4)));
        // Right bolts start five frames after the left bolt of their pair, so they share a frame
        // with the next left bolt: slots 1 and 5 both start in frame 5. The last start is slot 9
        // in frame 25, well inside the 60 frames of the body.
        SetUpBolt(5 + j, 960.0f, 5 * j + 5);
        AimBolt(5 + j, PI + PI / 18.0 - PI / 36.0 * double(GetRandom(4)));
    }
    EnterFirstPhase();
}

void Open311(int32_t side) {
    StartFrame(side);
}

// The crossfire.
void Body311(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(60)) return;
    OncePerCallSound launch;
    for (int k = 0; k < 10; ++k) {
        if (double(SkillAnimParamA[k]) > double(c)) continue;
        // The move comes before the launch test, so a bolt first appears one step in from its
        // edge. Nothing lowers its level afterwards; it leaves the view by flying out of the
        // screen.
        MoveSprite(k);
        if (double(SkillAnimParamA[k]) == double(c)) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(141);
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep311(int32_t side) {
    return ThreePhaseStep(side, SetUp311, Open311, Body311, Close311);
}

void SkillAnimDrawFront311(int32_t) {
    BeginAnimDraw();
    for (int k = 0; k < 10; ++k) {
        const int level = LevelOf(SkillAnimAlpha[k]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[k];
        // The pivot (61, 5) lies halfway between the ends 0 and 122 that skill 312 uses for its
        // laser image, so the bolt turns about its middle. It is stretched twice as much in length
        // as in thickness.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, 61.0f, 5.0f, 2.0 * scale, scale,
                           double(SkillAnimAngle[k]), SkillEffectSheets.laser[2], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 312 ===============================================
// Beams 0-7: SkillAnimGoal ground point, ParamA thickness, ParamB 0 falling /
// 1 sinking / 2 sunk, ParamC start frame.
namespace {

// The wait.
void Close312(int32_t side) {
    // Counts on SkillAnimFrame being back at 0 when the phase begins: 17 calls then only count and
    // the 18th ends the animation.
    if (SkillAnimFrame >= 17) {
        EndFrame(side);
        return;
    }
    ++SkillAnimFrame;
}

void SetUp312(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x, st = DollSize(target), d = AnimDirection(side);
    for (int i = 0; i < 8; ++i) {
        // The factors run -28, -20 and so on up to 28, so the eight beams stand evenly around the
        // target's centre, 8 target sizes apart. Multiplying by the direction mirrors the row, and
        // with it the order of falling, for the other side.
        const float x = float(tx + st * d * double(8 * i - 28));
        SkillAnimPos[i] = Vec2{x, -32.0f};
        SkillAnimGoal[i] = Vec2{x, float(kGroundLine)};
        SkillAnimAngle[i] = float(-PI / 2.0);
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        // A thickness factor that never falls below 10/42, about 0.24, so no beam gets too thin to
        // see. A draw of 11 gives 0.5.
        SkillAnimParamA[i] = float(double(GetRandom(32) + 10) / 42.0);
        SkillAnimParamB[i] = 0.0f;
        // Beams start in frames 0, 4 and so on up to 28. Growing and shrinking take about ten
        // frames each, so even the last one is done near frame 50, before the body's 60 are over.
        SkillAnimParamC[i] = float(4 * i);
    }
    EnterFirstPhase();
}

void Open312(int32_t side) {
    StartFrame(side);
}

// The beams.
void Body312(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(60)) return;
    OncePerCallSound drop;
    for (int i = 0; i < 8; ++i) {
        if (double(SkillAnimParamC[i]) > double(c)) continue;
        if (double(SkillAnimParamC[i]) == double(c)) drop.Play(82);
        float& scale = SkillAnimScale[i];
        if (SkillAnimParamB[i] == 0.0f) {
            // Growth of 0.4 a frame reaches the full 4.0 after about ten frames. The target is put
            // into PoseHit at that moment, once for each beam, because the state then changes and
            // this branch is not entered again.
            scale = float(double(scale) + 0.4);
            if (scale > 4.0f) {
                SetDollPose(AnimTarget(side), PoseHit);
                scale = 4.0f;
                SkillAnimParamB[i] = 1.0f;
            }
        } else if (SkillAnimParamB[i] == 1.0f) {
            // The anchor moves from above the screen to the ground point, so the shrinking beam
            // draws in towards the ground and not back up to where it came from.
            SkillAnimPos[i] = SkillAnimGoal[i];
            scale = float(double(scale) - 0.4);
            if (scale < 0.0f) {
                scale = 0.0f;
                SkillAnimParamB[i] = 2.0f;
            }
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep312(int32_t side) {
    return ThreePhaseStep(side, SetUp312, Open312, Body312, Close312);
}

void SkillAnimDrawFront312(int32_t) {
    BeginAnimDraw();
    // One full level serves all the beams, as SkillAnimAlpha is not read here. Beams not yet
    // started and beams already sunk are hidden by their scale of 0 alone.
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < 8; ++i) {
        const double scale = SkillAnimScale[i];
        // At -90 degrees the image's x axis points up the screen. Pinned at x 122 the beam hangs
        // down from its position, pinned at x 0 it stands up from it, which is what the falling
        // and the sinking beam need in turn.
        const float cx = SkillAnimParamB[i] == 0.0f ? 122.0f : 0.0f;
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, cx, 5.0f, 1.2 * scale,
                           double(SkillAnimParamA[i]) * scale, double(SkillAnimAngle[i]), SkillEffectSheets.laser[5],
                           1);
    }
    EndAnimDraw();
}

// ================================ Skill 313 ===============================================
// Shots 0-8 (row g, turn j in slot 3j + g): ParamA launch frame, ParamB hit.
namespace {

// Three rows, 16 actor sizes apart, start behind the actor. Each shot is aimed from its own row at
// the target's centre, so the rows converge there. The aim is taken once, here, and a target that
// moves later is not followed.
void SetUp313(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double sa = DollSize(actor), d = AnimDirection(side);
    const float bx = float(double(a.x) - 32.0 * sa * d);
    for (int j = 0; j < 3; ++j)
        for (int g = 0; g < 3; ++g) {
            const int k = 3 * j + g;
            const Vec2 s{bx, float(double(a.y) + 16.0 * sa * double(g - 1))};
            const double dir = AngleTo(s, t);
            SkillAnimPos[k] = s;
            SkillAnimVel[k] = Vec2{float(48.0 * std::cos(dir)), float(48.0 * std::sin(dir))};
            SkillAnimAngle[k] = float(dir);
            SkillAnimScale[k] = 2.0f;
            SkillAnimAlpha[k] = 0.0f;
            // The launches are 8 frames apart: 1, 9, 17, then 25 for the next turn, up to 65 for
            // slot 8. They start at 1 because Volley313 raises the counter before comparing.
            SkillAnimParamA[k] = float(24 * j + 8 * g + 1);
            SkillAnimParamB[k] = 0.0f;
        }
    StartChargeAura(Vec2{bx, a.y});
    EnterFirstPhase();
}

void Volley313(int32_t side) {
    if (PhaseOver(89)) return;
    const int f = ++SkillAnimFrame;
    TurnChargeAura();
    Battler& target = AnimTarget(side);
    OncePerCallSound launch, hit;
    bool anyInside = false;
    static const IntRect kGrownScreen{-130, -130, 1090, 850};
    // Every shot due moves before any is tested, so a frame's launch is
    // heard before its hits.
    for (int k = 0; k < 9; ++k) {
        if (double(SkillAnimParamA[k]) > double(f)) continue;
        MoveSprite(k);
        if (double(SkillAnimParamA[k]) == double(f)) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(107);
        }
        // Only launched shots count here. The spacing of the launches must stay shorter than a
        // shot's way out of the grown screen, or the phase would move on while later shots are
        // still waiting.
        if (RectContainsPoint(kGrownScreen, SkillAnimPos[k])) anyInside = true;
    }
    for (int k = 0; k < 9; ++k) {
        // ParamB lets each shot hit once only. A shot that has hit keeps its level and its course
        // and flies on through the target.
        if (SkillAnimParamB[k] != 0.0f || !HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0))
            continue;
        SkillAnimParamB[k] = 1.0f;
        hit.Play(68);
        SetDollPose(target, PoseHit);
    }
    // Once every launched shot has left the grown screen the fade begins
    // with the next call.
    if (!anyInside) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep313(int32_t side) {
    return ChargedShotStep(side, SetUp313, Volley313, [](int32_t s) { StandardFadePhase(s, 0, 9); });
}

void SkillAnimDrawBack313(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[1]);
    EndAnimDraw();
}

// The two numbers here are the first and the last slot, so 0 and 8 mean nine shots, whereas the
// fade above is given 9 for the same slots.
void SkillAnimDrawFront313(int32_t) { DrawSpriteFront(0, 8, kBlendAdd, SkillEffectSheets.laser[1]); }

// ================================ Skill 314 ===============================================

namespace {
// Binds the two extra arguments, as HitAndFadeVolleyStep is handed a set-up that takes the side
// alone.
void GearsSetUp(int32_t side) { AimedShotsSetUp(side, 24.0, false); }
}  // namespace

int SkillAnimStep314(int32_t side) { return HitAndFadeVolleyStep(side, GearsSetUp, 3, 60, 92, false, 0.1); }

void SkillAnimDrawFront314(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[5]);
    for (int i = 0; i < 3; ++i) {
        // The two images of a gear lie on the same spot and get opposite angles, so one turn value
        // in the slot makes them spin against each other.
        const double scale = SkillAnimScale[i], angle = SkillAnimAngle[i];
        DrawSlotSprite(i, kBlendAlpha, ShakegearImage[0], scale, angle);
        DrawSlotSprite(i, kBlendAlpha, ShakegearImage[1], scale, -angle);
    }
    EndAnimDraw();
}

// ================================ Skill 315 ===============================================

int SkillAnimStep315(int32_t side) { return FrontVolleyStep(side, FrontVolleyValues{24.0, 9, 90, true, 71}); }

void SkillAnimDrawFront315(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[5], 3, &SkillEffectSheets.kunai[5], false, true);
}

// Rings 0-2: ParamA start frame; the level falls below 0 and is not held
// there.
namespace {

void Close316(int32_t side) {
    EndFrame(side);
}

void SetUp316(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    for (int i = 0; i < 3; ++i) {
        SkillAnimPos[i] = DollCentre(actor);
        SkillAnimScale[i] = float(sa);
        SkillAnimAlpha[i] = 0.0f;
        // The rings start in frames 0, 10 and 20. ShrinkingRingsFrame receives the whole ParamA
        // array for this, so these values have to stay in the first slots.
        SkillAnimParamA[i] = float(10 * i);
    }
    EnterFirstPhase();
}

void Open316(int32_t side) {
    PlaySoundEffect(35);
    StartFrame(side);
}

// The rings.
void Body316(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    const int c = SkillAnimFrame;
    if (PhaseOver(60)) return;
    ShrinkingRingsFrame(c, sa, SkillAnimParamA);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep316(int32_t side) {
    return ThreePhaseStep(side, SetUp316, Open316, Body316, Close316);
}

void SkillAnimDrawFront316(int32_t) { DrawRingsFront(0, 2, SkillEffectSheets.en[0], SkillAnimAlpha); }

// ================================ Skills 317 and 318 ======================================
// The focus lines in slot 0: ParamA cell, ParamB cell timer.
namespace {
// The level stays 0 until FocusLinesFrame raises it in frame 0 of the body, so nothing shows
// during the opening phase. The starting cell depends on which way the caller will step: 5 for
// counting down, 0 for counting up.
void SetUpFocusLines(int32_t side, float cell) {
    const Battler& actor = AnimActor(side);
    SkillAnimPos[0] = DollCentre(actor);
    SkillAnimScale[0] = DollSize(actor);
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamA[0] = cell;
    SkillAnimParamB[0] = 0.0f;
}

// One frame of the lines (counter c from 0): shown with sound 107 in frame
// 0; then, while shown, the cell steps by `cellStep` every 4 frames, the
// level falls by 12 once the cell has come to `fadeFrom` and is 0 at
// `lastCell`.
void FocusLinesFrame(int c, double cellStep, float fadeFrom, float lastCell) {
    float& level = SkillAnimAlpha[0];
    float& cell = SkillAnimParamA[0];
    float& timer = SkillAnimParamB[0];
    if (c == 0) {
        level = 255.0f;
        PlaySoundEffect(107);
    }
    // Once the level is 0 the cell and the timer stand still, so the cell does not run on past the
    // last one.
    if (!(level > 0.0f)) return;
    timer += 1.0;
    if (timer >= 4.0f) {
        cell = float(double(cell) + cellStep);
        timer = 0.0f;
    }
    // With skill 317's values the cell goes from 5 to 4 in frame 3 and to 3 in frame 7, where the
    // fade starts with 243. It comes to 0 in frame 19, where the next line cuts a level of 99 to
    // 0.
    if (cellStep < 0.0 ? cell <= fadeFrom : cell >= fadeFrom) LowerLevel(level, 12.0);
    if (cell == lastCell) level = 0.0f;
}
}  // namespace

namespace {

void Close317(int32_t side) {
    SkillAnimAlpha[0] = 0.0f;
    EndFrame(side);
}

void SetUp317(int32_t side) {
    SetUpFocusLines(side, 5.0f);
    EnterFirstPhase();
}

void Open317(int32_t side) {
    StartFrame(side);
}

// The lines.
void Body317(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(24)) return;
    FocusLinesFrame(c, -1.0, 3.0f, 0.0f);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep317(int32_t side) {
    return ThreePhaseStep(side, SetUp317, Open317, Body317, Close317);
}

void SkillAnimDrawFront317(int32_t) {
    BeginAnimDraw();
    const int cell = int(SkillAnimParamA[0]);
    // The bound is needed for skill 318, whose cell counts up to 6, one past the six cells of the
    // sheet, in the frame that puts out the lines.
    if (cell >= 0 && cell < 6)
        DrawSlotSprite(0, kBlendAdd, SkillEffectSheets.syuutyuusen[cell], double(SkillAnimScale[0]), 0.0);
    EndAnimDraw();
}

namespace {

// The return.
void Close318(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SkillAnimAlpha[0] = 0.0f;
    // The end of this phase hangs on the tint alone. From 102 it needs about 30 calls, while the
    // actor's offset of at most 5 sizes is back at 0 after about five, so the actor is home long
    // before the finish.
    tint = float(double(tint) - 3.4);
    actor.spriteX = float(double(actor.spriteX) - sa);
    if (actor.spriteX < 0.0f) actor.spriteX = 0.0f;
    if (tint < 0.0f) {
        tint = 0.0f;
        EndFrame(side);
        return;
    }
}

void SetUp318(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SetUpFocusLines(side, 0.0f);
    tint = 0.0f;
    EnterFirstPhase();
}

// The tint comes.
void Open318(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // Steps of 3.4 reach 102 after about 30 calls. The actor keeps its pose until the tint is
    // complete, and the lunge starts with the following call.
    tint = float(double(tint) + 3.4);
    if (tint > 102.0f) {
        tint = 102.0f;
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
    }
}

// The lunge.
void Body318(int32_t side) {
    Battler& actor = AnimActor(side);
    const double sa = DollSize(actor);
    const int c = SkillAnimFrame;
    if (PhaseOver(24)) return;
    actor.spriteX = float(double(actor.spriteX) + sa);
    if (double(actor.spriteX) > 5.0 * sa) actor.spriteX = float(5.0 * sa);
    // Taken after the lunge step so that the lines use the actor's centre of this same frame.
    // Frame 0 needs its own test, because the level is still 0 until FocusLinesFrame raises it
    // just below.
    if (c == 0 || SkillAnimAlpha[0] > 0.0f) SkillAnimPos[0] = DollCentre(actor);
    // Counting up, the cell reaches 3 in frame 11 and 6 in frame 23, the last frame of this body,
    // so the 24 frames must not be shortened without changing the cell timing.
    FocusLinesFrame(c, 1.0, 3.0f, 6.0f);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep318(int32_t side) {
    return ThreePhaseStep(side, SetUp318, Open318, Body318, Close318);
}

// ================================ Skill 319 ===============================================

namespace {

// Glowing down; the pose and the colour stay.
void Close319(int32_t side) {
    Battler& actor = AnimActor(side);
    // From 255 the fifteenth step leaves 15 and the sixteenth goes below 0, so the glow fades in
    // 16 calls, as many as it took to rise. FinishAnimSteps is called directly because EndFrame
    // would reset the pose.
    actor.tintLevel = float(double(actor.tintLevel) - 16.0);
    if (actor.tintLevel < 0.0f) {
        actor.tintLevel = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp319(int32_t side) {
    Battler& actor = AnimActor(side);
    // The colour is set while the level is 0, so the change itself cannot be seen.
    actor.tintColour = int32_t(MakeColor(170, 170, 190));
    actor.tintLevel = 0.0f;
    PlaySoundEffect(108);
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

// Glowing up.
void Open319(int32_t side) {
    Battler& actor = AnimActor(side);
    actor.tintLevel = float(double(actor.tintLevel) + 16.0);
    if (actor.tintLevel > 255.0f) {
        actor.tintLevel = 255.0f;
        AdvanceAnimPhase();
    }
}

// Holding.
void Body319(int32_t side) {
    if (!PhaseOver(30)) ++SkillAnimFrame;
}

}  // namespace

int SkillAnimStep319(int32_t side) {
    return ThreePhaseStep(side, SetUp319, Open319, Body319, Close319);
}
