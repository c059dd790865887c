/*
 * Plays and draws three skill animations: a red-tinted charge that ends in a level beam (17), a
 * lobbed bomb that sets off a chain of eight blasts (18) and the beam again without the tint or
 * marks (19). A step function hands its set-up and phase functions to a shared driver. Set-up
 * fills numbered slots of the global SkillAnim arrays, the phase functions change them using
 * SkillAnimFrame as their clock, and the draw function shows what the slots hold. The skills reuse
 * the same low slot numbers with different meanings, so a skill's set-up has to run before its
 * phases and drawing.
 */
#include "skill_anims/anims_017_019.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"

namespace {

// --- The rays, muzzle and beam of skills 17 and 19 ----------------------------------------
// Rays 0-15: goal the muzzle point, ParamA thickness, ParamB 0 growing /
// 1 drawn back. The muzzle: ParamA pulse, ParamB pulse rising. The beam
// head: ParamA hit.
constexpr int kRay = 0, kRays = 16, kMuzzle = kBeamMuzzleSlot, kHead = kBeamHeadSlot;
// The marks take two slots, 30 and 31, so the lines start at 32.
constexpr int kMarks = 30, kLines = 32;

// Takes x from the actor and y from the target, so the beam leaves level with the target however
// tall the two dolls are. For an actor of size 2 the point lies 2 * 32 + 64 = 128 pixels from its
// centre.
Vec2 MuzzlePoint(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    return Vec2{float(double(a.x) + (ActorSize(side) * 32.0 + 64.0) * AnimDirection(side)), t.y};
}

// Shared by skills 17 and 19. Puts the rays at random points on a circle of 244 pixels around the
// muzzle and leaves rays, muzzle and head at zero scale or alpha, for the phases to bring up.
void BeamSetUp(int32_t side) {
    const Vec2 m = MuzzlePoint(side);
    for (int k = 0; k < kRays; ++k) {
        const int r = kRay + k;
        SkillAnimGoal[r] = m;
        const double phi = double(GetRandom(360)) * PI / 180.0;
        SkillAnimPos[r] = Vec2{float(double(m.x) + std::cos(phi) * 244.0), float(double(m.y) + std::sin(phi) * 244.0)};
        // The angle points from the ray's start back to the muzzle: a ray placed at phi = 0, right
        // of the muzzle, gets an angle of pi.
        SkillAnimAngle[r] = float(std::atan2(double(m.y) - double(SkillAnimPos[r].y), double(m.x) - double(SkillAnimPos[r].x)));
        // The added 10 keeps a ray from vanishing: a roll of 0 still gives 10 / 42, about 0.24 of
        // the full thickness.
        SkillAnimParamA[r] = float(double(GetRandom(32) + 10) / 42.0);
        SkillAnimParamB[r] = 0.0f;
        SkillAnimScale[r] = 0.0f;
    }
    SkillAnimPos[kMuzzle] = m;
    SkillAnimScale[kMuzzle] = 0.0f;
    SkillAnimParamA[kMuzzle] = SkillAnimParamB[kMuzzle] = 0.0f;
    SkillAnimPos[kHead] = m;
    SkillAnimVel[kHead] = Vec2{float(64.0 * AnimDirection(side)), 0.0f};
    SkillAnimAlpha[kHead] = 0.0f;
    SkillAnimParamA[kHead] = 0.0f;
    // The aura sits at the muzzle's height but 64 pixels nearer the actor.
    const Vec2 a = DollCentre(AnimActor(side));
    StartChargeAura(Vec2{float(double(a.x) + ActorSize(side) * 32.0 * AnimDirection(side)), m.y});
}

}  // namespace

namespace {

void DrawRaysAndBeam(int cell) {
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < kRays; ++k) {
        const int r = kRay + k;
        const double scale = SkillAnimScale[r];
        // Thickness is ParamA times the scale, so a ray keeps its proportions as it grows, and one
        // at scale 0 does not show.
        DrawImageRotated3F(SkillAnimPos[r].x, SkillAnimPos[r].y, 122.0f, 5.0f, scale,
                           double(SkillAnimParamA[r]) * scale, double(SkillAnimAngle[r]), SkillEffectSheets.laser[5], 1);
    }
    DrawMuzzleAndBeam(cell);
}

// Works in a cycle of eight calls: count 0 turns the lines on, count 4 turns them off, and the
// counts between leave the alpha alone. The count lives in the slot, so the rhythm carries on from
// the beam phase into the closing one.
void BlinkLines() {
    const int n = int(SkillAnimParamA[kLines]);
    if (n % 8 == 0) SkillAnimAlpha[kLines] = 255.0f;
    else if (n % 8 == 4) SkillAnimAlpha[kLines] = 0.0f;
    SkillAnimParamA[kLines] += 1.0;
}

void DrawAlphaSprite(int slot, int image, double scale, int flip = 0) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(kBlendAlpha, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, scale, 0.0, image, 1, flip);
}

// --- Skill 18 --------------------------------------------------------------------------
// The bomb: ParamA launch frame, ParamB hit. Explosions 10-17: ParamA delay,
// ParamB counter, ParamC timer, ParamD cell.
constexpr int kBomb = 0, kBlast = 10, kBlasts = 8;

}  // namespace

// ================================ Skill 17 ================================================

namespace {

// Calm.
void Close017(int32_t side) {
    // Ends on a frame count, not on the aura's result. The 16 frames match the fades: a tint of
    // 128 falling by 8 and a darkening of 64 falling by 4 both need 16. Change these steps, or the
    // limits in Open017, together with the count, or the levels will jump to 0 at the end.
    Battler& actor = AnimActor(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    TurnChargeAura();
    ShrinkChargeAura(1.0f, 24.0);
    ComeBackFromRecoil(side);
    actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
    darkening = LoweredLevel(darkening, 4.0);
    BlinkLines();
    if (++SkillAnimFrame >= 16) {
        SkillAnimScale[kAuraSlot] = darkening = SkillAnimParamA[kLines] = 0.0f;
        actor.tintLevel = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp017(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side), d = AnimDirection(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    BeamSetUp(side);
    const Vec2 a = DollCentre(actor);
    for (int i = 0; i < 2; ++i) {
        // Mirrored by the direction, so slot 30 is behind the actor's centre and slot 31 ahead of
        // it, 48 pixels each way for size 2.
        const double side24 = (i == 0 ? -1.0 : 1.0) * size * 24.0 * d;
        SkillAnimPos[kMarks + i] = Vec2{float(double(a.x) + side24), float(double(a.y) - size * 24.0)};
        SkillAnimScale[kMarks + i] = SkillAnimAlpha[kMarks + i] = 0.0f;
    }
    actor.tintColour = int32_t(MakeColor(255, 0, 0));
    actor.tintLevel = 0.0f;
    darkening = 0.0f;
    SkillAnimPos[kLines] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kLines] = 4.0f;
    SkillAnimAlpha[kLines] = SkillAnimParamA[kLines] = 0.0f;
    EnterFirstPhase();
}

// Rage.
void Open017(int32_t side) {
    Battler& actor = AnimActor(side);
    const double size = ActorSize(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    const int w = SkillAnimFrame++, a = w + 1;
    if (w == 0) {
        SkillAnimAlpha[kMarks] = SkillAnimAlpha[kMarks + 1] = 255.0f;
        SetDollPose(actor, PoseActing);
        PlaySoundEffect(SoundHit);
    }
    if (a == 16) SkillAnimAlpha[kMarks] = SkillAnimAlpha[kMarks + 1] = 255.0f;
    if (a < 16) SkillAnimScale[kMarks] = SkillAnimScale[kMarks + 1] = float(size * double(a) / 16.0);
    else if (a <= 31) SkillAnimScale[kMarks] = SkillAnimScale[kMarks + 1] = float(size * double(a - 16) / 16.0);
    if (a > 40) SkillAnimAlpha[kMarks] = SkillAnimAlpha[kMarks + 1] = 0.0f;
    darkening = RaisedLevel(darkening, 4.0, 64.0);
    actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
    GrowChargeAura(1.0f, 24.0, 256.0);
    TurnChargeAura();
    if (a > 75) {
        SkillAnimScale[kAuraSlot] = 256.0f;
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
    }
}

// Beam.
void Body017(int32_t side) {
    const int w = SkillAnimFrame;
    if (w >= 239) {
        AdvanceAnimPhase();
        return;
    }
    SkillAnimFrame = w + 1;
    TurnChargeAura();
    PulseFactor(SkillAnimParamA[kMuzzle], SkillAnimParamB[kMuzzle]);
    if (w < 59) {
        if (w == 0) PlaySoundEffect(SoundCharge);
        RunRays(w);
        ScaleMuzzle(0.1875, 6.0);
    } else if (w < 159) {
        if (w == 59) PlaySoundEffect(SoundFire);
        RecoilBehindMuzzle(side);
        FireBeamHead(side);
        BlinkLines();
    } else {
        BlinkLines();
        if (ScaleMuzzle(-0.1875, 6.0)) EndPhaseEarly(239);
    }
}

}  // namespace

int SkillAnimStep017(int32_t side) {
    return ThreePhaseStep(side, SetUp017, Open017, Body017, Close017);
}

// The subtractive layer comes first so that it darkens only what was drawn before it, and the
// aura, marks, beam and lines go on top at full strength.
void SkillAnimDrawFront017(int32_t side) {
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawUprightAura(SkillEffectSheets.mgc6[0]);
    for (int i = 0; i < 2; ++i)
        DrawAlphaSprite(kMarks + i, PunpunImage, double(SkillAnimScale[kMarks + i]), side == 1 ? 1 : 0);
    DrawRaysAndBeam(12);
    DrawAlphaSprite(kLines, SkillEffectSheets.syuutyuusen1, 4.0);
    EndAnimDraw();
}


// ================================ Skill 18 ================================================

namespace {

// Blast slots 10-15 are ray slots in skills 17 and 19, so the fields used here are all written
// afresh.
void SetUp018(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    const double size = ActorSize(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    const double st = DollSize(target);
    const Vec2 start{float(double(a.x) + size * 32.0 * AnimDirection(side)), a.y};
    SkillAnimPos[kBomb] = start;
    // Aims for the target in 32 moves. Gravity adds 1 after each move, so the fall over 32 moves
    // is 0 + 1 + ... + 31 = 496, while the -16 lifts the bomb by 512. Without a bounce or an
    // earlier hit it is then level with the target in x and 16 pixels above its centre. A change
    // to the gravity in Throw018 needs a new lift here.
    SkillAnimVel[kBomb] = Vec2{float((double(t.x) - double(start.x)) / 32.0),
                               float((double(t.y) - double(start.y)) / 32.0 - 16.0)};
    SkillAnimScale[kBomb] = 6.0f;
    SkillAnimAlpha[kBomb] = 0.0f;
    SkillAnimParamA[kBomb] = 1.0f;
    SkillAnimParamB[kBomb] = 0.0f;
    for (int k = 0; k < kBlasts; ++k) {
        const int b = kBlast + k;
        const double ox = double(GetRandom(32) - 16) * st;
        const double oy = double(GetRandom(32) - 16) * st;
        SkillAnimPos[b] = Vec2{float(double(t.x) + ox), float(double(t.y) + oy)};
        SkillAnimScale[b] = 4.0f;
        SkillAnimAlpha[b] = 0.0f;
        // The blasts start 0, 5, 10 and so on up to 35 frames after the hit.
        SkillAnimParamA[b] = float(5 * k);
        SkillAnimParamB[b] = SkillAnimParamC[b] = SkillAnimParamD[b] = 0.0f;
    }
    StartChargeAura(start);
    EnterFirstPhase();
}

void Throw018(int32_t side) {
    Battler& target = AnimTarget(side);
    const int c = SkillAnimFrame;
    if (c >= 239) {
        AdvanceAnimPhase();
        return;
    }
    SkillAnimFrame = c + 1;
    TurnChargeAura();
    OncePerCallSound loud;
    // The bomb flies on, hidden, after its hit: the phase ends once the
    // chain has run out and it has left the screen.
    const bool hitBefore = SkillAnimParamB[kBomb] != 0.0f;
    if (double(c) >= double(SkillAnimParamA[kBomb])) {
        if (c == int(SkillAnimParamA[kBomb])) {
            SkillAnimAlpha[kBomb] = 255.0f;
            loud.Play(102);
        }
        MoveSprite(kBomb);
        SkillAnimVel[kBomb].y += 1.0;
        // Putting the bomb back on the line matters because the rebound is weaker than the fall:
        // left below it, the bomb could still be under the line next frame and be turned downwards
        // again. A fall at 20 rebounds at 16.
        if (double(SkillAnimPos[kBomb].y) > kGroundLine) {
            SkillAnimPos[kBomb].y = float(kGroundLine);
            SkillAnimVel[kBomb].y = float(-0.8 * double(SkillAnimVel[kBomb].y));
        }
    }
    // The flag lets the hit count once; otherwise the sound and pose would repeat for as long as
    // the bomb overlaps the doll.
    if (!hitBefore && HitTestDollImage(target, SkillAnimPos[kBomb].x, SkillAnimPos[kBomb].y, 0.0)) {
        SkillAnimParamB[kBomb] = 1.0f;
        SkillAnimAlpha[kBomb] = 0.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(target, PoseHit);
    }
    bool showing = false;
    if (SkillAnimParamB[kBomb] != 0.0f) {
        for (int k = 0; k < kBlasts; ++k) {
            const int b = kBlast + k;
            // ParamB counts frames since the hit and equals the delay just once, so a finished
            // blast does not restart. The values are small whole numbers, which floats compare
            // exactly.
            if (SkillAnimParamA[b] <= SkillAnimParamB[b]) {
                if (SkillAnimParamA[b] == SkillAnimParamB[b]) {
                    SkillAnimAlpha[b] = 255.0f;
                    loud.Play(110);
                }
                if (LevelOf(SkillAnimAlpha[b]) > 0) {
                    // The timer is 1 in the frame the blast appears, and the cell moves on at 4,
                    // 8, 12 and so on. At 24 the cell would be 6, past the last one, so the blast
                    // is hidden instead.
                    SkillAnimParamC[b] += 1.0;
                    if (int(SkillAnimParamC[b]) % 4 == 0) SkillAnimParamD[b] += 1.0;
                    if (SkillAnimParamD[b] >= 6.0f) SkillAnimAlpha[b] = 0.0f;
                }
            }
            SkillAnimParamB[b] += 1.0;
        }
    }
    // Blast 0 appears in the same call as the hit, and the 5-frame gaps are shorter than a blast's
    // life, so this stays true until the whole chain is over. Gaps longer than that life could let
    // the phase end between two blasts.
    for (int k = 0; k < kBlasts; ++k) showing = showing || LevelOf(SkillAnimAlpha[kBlast + k]) > 0;
    // Tests the point four frames behind the bomb, so that the bomb is well outside the screen
    // before the phase ends. Moving right at 20 a frame, it is still counted as inside at x = 1000
    // (920) and as gone at 1040 (960).
    const double px = double(SkillAnimPos[kBomb].x) - 4.0 * double(SkillAnimVel[kBomb].x);
    const double py = double(SkillAnimPos[kBomb].y) - 4.0 * double(SkillAnimVel[kBomb].y);
    if (!showing && !(px >= 0.0 && px < 960.0 && py >= 0.0 && py < 720.0)) EndPhaseEarly(239);
}

void Close018(int32_t side) {
    TurnChargeAura();
    SkillAnimAlpha[kBlast] = 0.0f;
    SetDollPose(AnimActor(side), PoseNormal);
    if (ShrinkChargeAura(float(ActorSize(side)), 3.0)) {
        SkillAnimAlpha[kBomb] = 0.0f;
        FinishAnimSteps();
    }
}

}  // namespace

int SkillAnimStep018(int32_t side) { return ChargedShotStep(side, SetUp018, Throw018, Close018); }

void SkillAnimDrawFront018(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawUprightAura(s.mgc5[0]);
    int level = LevelOf(SkillAnimAlpha[kBomb]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[kBomb].x, SkillAnimPos[kBomb].y, 6.0, 0.0, s.tyuudama[0], 1);
    }
    for (int k = 0; k < kBlasts; ++k) {
        const int b = kBlast + k;
        level = LevelOf(SkillAnimAlpha[b]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[b].x, SkillAnimPos[b].y, 4.0, 0.0, s.bakuhatsu_s[int(SkillAnimParamD[b]) % 6], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 19 ================================================

namespace {

// Has no tint or darkening to undo, so the aura's shrinking alone decides when the animation
// finishes.
void Close019(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    if (ShrinkChargeAura(1.0f, 24.0)) {
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp019(int32_t side) {
    BeamSetUp(side);
    EnterFirstPhase();
}

// Gather.
void Open019(int32_t side) {
    Battler& actor = AnimActor(side);
    const int c = SkillAnimFrame++;
    if (c == 0) {
        PlaySoundEffect(41);
        SetDollPose(actor, PoseActing);
    }
    RunRays(c);
    if (c >= 60) {
        TurnChargeAura();
        SkillAnimScale[kAuraSlot] += 24.0;
        if (SkillAnimScale[kAuraSlot] > 256.0f) {
            SkillAnimScale[kAuraSlot] = 256.0f;
            AdvanceAnimPhase();
        }
    }
}

// Beam.
void Body019(int32_t side) {
    const int w = SkillAnimFrame;
    if (w >= 239) {
        AdvanceAnimPhase();
        return;
    }
    SkillAnimFrame = w + 1;
    TurnChargeAura();
    PulseFactor(SkillAnimParamA[kMuzzle], SkillAnimParamB[kMuzzle]);
    if (w < 29) {
        if (w == 0) PlaySoundEffect(SoundCharge);
        ScaleMuzzle(0.1875, 6.0);
    } else if (w < 129) {
        if (w == 29) PlaySoundEffect(SoundFire);
        FireBeamHead(side);
    } else if (ScaleMuzzle(-0.1875, 6.0)) {
        EndPhaseEarly(239);
    }
}

}  // namespace

int SkillAnimStep019(int32_t side) {
    return ThreePhaseStep(side, SetUp019, Open019, Body019, Close019);
}

void SkillAnimDrawFront019(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[0]);
    DrawRaysAndBeam(5);
    EndAnimDraw();
}
