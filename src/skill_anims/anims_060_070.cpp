/*
 * Runs and draws the skill animations from 60 on: rings, a charge that bursts into beams and hail,
 * a stampede, a swaying glow, a bar with a ground flash, and an eye. As in the block before, the
 * step functions advance SkillAnimPhase and SkillAnimFrame and write the shared slot arrays, which
 * the draw functions read. Skills 63 and 64 run through one set of functions fed by a table of
 * figures, and skill 62 has only its draws here, made from the ring drawing of skill 61.
 * Animations that touch shared battle state, such as poses or the screen shake, restore it in
 * their last phase.
 */
#include "skill_anims/anims_060_070.h"

#include <cmath>

#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// A level that rises to or falls from `limit` by `step`, held there.
void RaiseTo(float& level, double step, double limit) {
    // Only the upper limit is held here; levels that fall are stopped at 0 where they are lowered.
    level += step;
    if (level > limit) level = float(limit);
}

}  // namespace

// --- Skill 60 ------------------------------------------------------------------------------------
int SkillAnimStep060(int32_t side) { return RunLightRing(side, LightRingVariant{23, 68, true}); }
void SkillAnimDrawFront060(int32_t side) { DrawLightRing(side, SkillEffectSheets.fuda, kBlendAlpha); }

// --- Skills 61 and 62: the rising ring ------------------------------------------------------------
namespace {

void Close061(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    if (ShrinkChargeAura(float(s), 4.0)) FinishAnimSteps();
}

void SetUp061(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 ground = GroundAuraPlace(DollCentre(actor).x);
    for (int k = 0; k < 16; ++k) {
        SkillAnimPos[k] = ground;
        SkillAnimScale[k] = 0.0f;
    }
    StartChargeAura(ground);
    EnterFirstPhase();
}

void Open061(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    ChargeAuraFrame(side, float(s), 4.0, 48.0);
}

// The head ring grows to the doll's size on frames 1 to 16, climbs 4 sizes a frame on 17 to 32 and
// shrinks away on 33 to 48. With a size of 1 it climbs 64 pixels. Until frame 63 only the aura and
// the trail go on, which lets the rings behind the head run out.
void Body061(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    const int f = ++SkillAnimFrame;
    if (f >= 64) {
        AdvanceAnimPhase();
        Close061(side);
        return;
    }
    if (f == 1) PlaySoundEffect(88);
    TurnChargeAura();
    ShiftTrail();
    float& head = SkillAnimScale[0];
    if (f <= 16) RaiseTo(head, s / 16.0, s);
    else if (f <= 32) SkillAnimPos[0].y -= s * 4.0;
    else {
        head -= s / 16.0;
        if (head < 0.0f) head = 0.0f;
    }
}

}  // namespace

int SkillAnimStep061(int32_t side) {
    return ThreePhaseStep(side, SetUp061, Open061, Body061, Close061, true);
}

namespace {
void RisingRingBack(int cell) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc5[0]);
    // No level array is passed, because SetUp061 does not fill ParamD and it may hold values left
    // by another skill.
    DrawTrailRings(SkillEffectSheets.kabe[cell], 13.0f, nullptr);
    EndAnimDraw();
}
void RisingRingFront(int cell) {
    BeginAnimDraw();
    DrawTrailRings(SkillEffectSheets.kabe[cell], 1.0f, nullptr);
    EndAnimDraw();
}
}  // namespace

void SkillAnimDrawBack061(int32_t) { RisingRingBack(1); }
void SkillAnimDrawFront061(int32_t) { RisingRingFront(0); }
void SkillAnimDrawBack062(int32_t) { RisingRingBack(3); }
void SkillAnimDrawFront062(int32_t) { RisingRingFront(2); }

// --- Skills 63 and 64: the gathering burst -----------------------------------------------------
// Beams in slots 0-4 (start Pos, end Goal, Angle, half-width ParamA); the hail
// in slots 10-73 (launch ParamA, hit ParamB, cell ParamC, drawing Angle);
// streaks in slots 100-115 (drawing Angle, thickness ParamA, start ParamB,
// retracting ParamC); the glow in slot 120 at G (pulse ParamA, pulse up
// ParamB).
namespace {

constexpr int kHail = 10, kStreaks = 100, kGlow = 120;

// Holds the figures in which skills 63 and 64 differ. Set-up, frames and drawing have to be given
// the same record, since the counts decide which slots were filled.
struct GatheringBurst {
    bool sweeping;  // skill 64: four sweeping beams from the actor's height
    int beams;
    // Added per frame up to frame 119, held at the limit, then taken off per frame from 140. Both
    // records fill the width in 5 frames and empty it in 10 (10 at 1, 20 at 2), so it is 0 at
    // frame 149, just before the burst ends.
    double widthGrowth, widthLimit, widthShrink;
    // Hail starts at slot 10 and streaks at slot 100, so more than 90 pieces would overwrite the
    // streaks.
    int hail;
    const int32_t* hailSheet;
    int auraCell;
};
const GatheringBurst kSkill063{false, 5, 2.0, 10.0, 1.0, 32, SkillEffectSheets.uroko, 14};
const GatheringBurst kSkill064{true, 4, 4.0, 20.0, 2.0, 64, SkillEffectSheets.tyuudama, 0};

// Places everything for the whole run, so later frames need only the counter. The sweeping form
// fans its beams from the actor's height towards the target; the other sends level beams at the
// target's height, 32 pixels apart, from 64 above it to 64 below.
void SetUpGatheringBurst(int32_t side, const GatheringBurst& burst) {
    const Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor), ct = DollCentre(AnimTarget(side));
    const double s = DollSize(actor), d = AnimDirection(side);
    const float front = float(double(c.x) + s * 32.0 * d);
    if (burst.sweeping) {
        const Vec2 start{front, c.y};
        const double aim = AngleTo(start, ct);
        for (int k = 0; k < burst.beams; ++k) {
            const double a = aim - 3.0 * PI / 32.0 + k * PI / 16.0;
            SkillAnimPos[k] = start;
            SkillAnimGoal[k] = Vec2{float(double(start.x) + 960.0 * std::cos(a)), float(double(start.y) + 960.0 * std::sin(a))};
        }
    } else {
        for (int k = 0; k < burst.beams; ++k) {
            SkillAnimPos[k] = Vec2{front, float(double(ct.y) - 64.0 + 32.0 * k)};
            SkillAnimGoal[k] = Vec2{float(double(SkillAnimPos[k].x) + 960.0 * d), SkillAnimPos[k].y};
        }
    }
    for (int k = 0; k < burst.beams; ++k) {
        SkillAnimAngle[k] = float(AngleTo(SkillAnimPos[k], SkillAnimGoal[k]));
        SkillAnimParamA[k] = 0.0f;
    }
    for (int j = 0; j < burst.hail; ++j) {
        const int i = kHail + j;
        if (burst.sweeping) {
            SkillAnimPos[i] = Vec2{front, ct.y};
            // A draw of 0 lies 15 PI / 128 to one side of the aim and a draw of 15 as far to the
            // other.
            const double a = AngleTo(SkillAnimPos[i], ct) - 15.0 * PI / 128.0 + GetRandom(15) * PI / 64.0;
            PolarToVector(SkillAnimVel[i], float(a), 32.0f);
            // One piece a frame, launched on frames 61 to 124. The other form launches 32 pieces
            // on every second frame, 61 to 123, so both use about the same stretch of the burst.
            SkillAnimParamA[i] = float(j + 61);
        } else {
            SkillAnimPos[i] = Vec2{front, float(double(ct.y) - 64.0 + 16.0 * GetRandom(7))};
            SkillAnimVel[i] = Vec2{float(32.0 * d), 0.0f};
            SkillAnimParamA[i] = float(2 * j + 61);
        }
        SkillAnimScale[i] = 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = float(1 + GetRandom(5));
        SkillAnimAngle[i] = float(PI / 2.0 * d);
    }
    const Vec2 g{burst.sweeping ? front : float(double(c.x) + (s * 32.0 + 64.0) * d), ct.y};
    for (int j = 0; j < 16; ++j) {
        const int i = kStreaks + j;
        const double a = GetRandom(360) * PI / 180.0;
        // The streaks start on a circle of 244 pixels round the glow, with their angle pointing
        // outwards from it. That radius is tied to the pivot and full scale in
        // GatheringBurstFront.
        SkillAnimPos[i] = Vec2{float(double(g.x) + 244.0 * std::cos(a)), float(double(g.y) + 244.0 * std::sin(a))};
        SkillAnimAngle[i] = float(AngleTo(g, SkillAnimPos[i]));
        SkillAnimParamA[i] = float((GetRandom(32) + 10) / 42.0);
        // GatheringFrame tests for less than the counter, so streak j starts on frame 2j + 2. The
        // last starts on frame 32 and needs a little over twenty frames to grow and shrink, which
        // leaves it gone before the burst at 60.
        SkillAnimParamB[i] = float(2 * j + 1);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimScale[i] = 0.0f;
    }
    SkillAnimPos[kGlow] = g;
    SkillAnimScale[kGlow] = 0.0f;
    SkillAnimParamA[kGlow] = 0.0f;
    SkillAnimParamB[kGlow] = 0.0f;
    StartChargeAura(Vec2{front, burst.sweeping ? c.y : ct.y});
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

// Makes the glow throb and grow while the streaks run into it. The pulse starts at 0, is lifted to
// 0.95 on the first frame, then goes 0.97, 0.99, 1 and back down 0.98, 0.96, 0.95. It is kept
// apart from the scale, and the two are multiplied when drawn.
void GatheringFrame(int f) {
    float& pulse = SkillAnimParamA[kGlow];
    if (SkillAnimParamB[kGlow] == 0.0f) {
        pulse -= 0.02;
        if (pulse < 0.95f) {
            pulse = 0.95f;
            SkillAnimParamB[kGlow] = 1.0f;
        }
    } else {
        pulse += 0.02;
        if (pulse > 1.0f) {
            pulse = 1.0f;
            SkillAnimParamB[kGlow] = 0.0f;
        }
    }
    if (f == 1) PlaySoundEffect(SoundCharge);
    for (int i = kStreaks; i < kStreaks + 16; ++i) {
        if (!(SkillAnimParamB[i] < f)) continue;
        if (SkillAnimParamC[i] == 0.0f) {
            SkillAnimScale[i] += 0.2;
            if (SkillAnimScale[i] > 2.0f) {
                SkillAnimScale[i] = 2.0f;
                SkillAnimParamC[i] = 1.0f;
            }
        } else {
            // From here the streak is anchored at the glow instead of the rim, so it shrinks into
            // the centre.
            SkillAnimPos[i] = SkillAnimPos[kGlow];
            SkillAnimScale[i] -= 0.2;
            if (SkillAnimScale[i] < 0.0f) SkillAnimScale[i] = 0.0f;
        }
    }
    RaiseTo(SkillAnimScale[kGlow], 0.1875, 6.0);
}

// Runs one frame of the burst, counted on from the gathering, so the first call has f = 60. The
// hit pose at frame 70 comes by the clock; hail that touches the doll sets it as well. The glow
// loses in 32 frames what it gained in 32.
void BurstFrame(int32_t side, const GatheringBurst& burst, int f) {
    Battler& target = AnimTarget(side);
    TurnChargeAura();
    if (f == 61) PlaySoundEffect(82);
    if (f == 70) SetDollPose(target, PoseHit);
    if (burst.sweeping) SweepBeams(0, burst.beams, f);
    for (int k = 0; k < burst.beams; ++k) {
        float& w = SkillAnimParamA[k];
        if (f <= 119) RaiseTo(w, burst.widthGrowth, burst.widthLimit);
        else if (f >= 140) {
            w -= burst.widthShrink;
            if (w < 0.0f) w = 0.0f;
        }
    }
    OncePerCallSound shown, hit;
    for (int i = kHail; i < kHail + burst.hail; ++i) {
        if (SkillAnimParamA[i] <= f) MoveSprite(i);
        if (SkillAnimParamA[i] == f) {
            SkillAnimAlpha[i] = 255.0f;
            shown.Play(71);
        }
    }
    for (int i = kHail; i < kHail + burst.hail; ++i)
        if (SkillAnimParamB[i] == 0.0f && HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0)) {
            // The mark lets a piece strike only once; it stays visible and flies on.
            SkillAnimParamB[i] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
    SkillAnimScale[kGlow] -= 0.1875;
    if (SkillAnimScale[kGlow] < 0.0f) SkillAnimScale[kGlow] = 0.0f;
}

int GatheringBurstStep(int32_t side, const GatheringBurst& burst) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SetUpGatheringBurst(side, burst);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        // The sweeping form runs its first aura frame in the set-up call; the other form starts it
        // on the next call.
        if (!burst.sweeping) return 1;
        [[fallthrough]];
    case 1:
        RaiseTo(tint, 4.0, 64.0);
        // No phase change is written here because ChargeAuraFrame makes it once the aura is grown.
        ChargeAuraFrame(side, float(s), 3.0, 32.0);
        return 1;
    case 2: {
        const int f = ++SkillAnimFrame;
        if (f < 60) GatheringFrame(f);
        else {
            // Counter 60 is the burst's first frame, in the same call.
            SkillAnimPhase = 3;
            // The phase was set directly so that the counter runs on from 60. The hail's launch
            // frames and the limits in BurstFrame are all counted from the start of the gathering,
            // so a restarted counter would delay them.
            BurstFrame(side, burst, f);
        }
        return 1;
    }
    case 3: {
        const int f = ++SkillAnimFrame;
        if (f >= 150) {
            AdvanceAnimPhase();
            return 1;
        }
        BurstFrame(side, burst, f);
        return 1;
    }
    case 4:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
        TurnChargeAura();
        LowerLevel(tint, 4.0);
        if (ShrinkChargeAura(float(s), 3.0)) {
            // The aura alone decides the end, so any tint still left is dropped here.
            tint = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void GatheringBurstFront(const GatheringBurst& burst) {
    const SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, sheets.mgc6[burst.auraCell]);
    SetBlendMode(kBlendAdd, 255);
    for (int i = kStreaks; i < kStreaks + 16; ++i) {
        const double scale = SkillAnimScale[i];
        // The pivot makes the streak grow inwards and then shrink inwards. At full scale 2 a pivot
        // of 122 puts the image's left edge 244 pixels from the rim, exactly at the glow; with the
        // anchor moved to the glow and the pivot at 0, the far end draws in.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, SkillAnimParamC[i] == 0.0f ? 122.0f : 0.0f, 5.0f, scale,
                           scale * double(SkillAnimParamA[i]), double(SkillAnimAngle[i]), sheets.laser[5], 1, 0);
    }
    DrawImageRotatedF(SkillAnimPos[kGlow].x, SkillAnimPos[kGlow].y,
                      double(SkillAnimParamA[kGlow]) * double(SkillAnimScale[kGlow]), 0.0, sheets.beamEnd[1], 1, 0);
    for (int k = 0; k < burst.beams; ++k)
        DrawBeamQuad(sheets.laser[1 + k], SkillAnimPos[k], SkillAnimGoal[k], SkillAnimAngle[k], SkillAnimParamA[k]);
    // Hail comes last because it changes the blend level piece by piece, while everything above
    // shares level 255.
    for (int i = kHail; i < kHail + burst.hail; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAdd, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, 2.0, double(SkillAnimAngle[i]),
                          burst.hailSheet[int(SkillAnimParamC[i])], 1, 0);
    }
    EndAnimDraw();
}

}  // namespace

int SkillAnimStep063(int32_t side) { return GatheringBurstStep(side, kSkill063); }
int SkillAnimStep064(int32_t side) { return GatheringBurstStep(side, kSkill064); }
void SkillAnimDrawFront063(int32_t) { GatheringBurstFront(kSkill063); }
void SkillAnimDrawFront064(int32_t) { GatheringBurstFront(kSkill064); }

// Darkens by subtracting white, then leaves plain alpha blending at full level for whatever is
// drawn next.
void DrawScreenDarkenKeepMode(int32_t) {
    int r = 0, g = 0, b = 0;
    SplitColor(MakeColor(255, 255, 255), &r, &g, &b);
    DrawTintLayer(r, g, b, kBlendSubtract);
    SetBlendMode(kBlendAlpha, 255);
}

// --- Skill 65: the stampede ------------------------------------------------------------------------
// Runners in slots 0-15 (cell ParamA, hit ParamB); splashes in slots 100-227
// (raised ParamB, level ParamC: it falls to -1); the splashes' cell offset in
// ParamA of slot 99.
namespace {
constexpr int kRunners = 0, kSplashes = 100, kSplashCount = 128, kSplashCell = 99;
}

int SkillAnimStep065(int32_t side) {
    Battler& actor = AnimActor(side);
    const double d = AnimDirection(side);
    switch (SkillAnimPhase) {
    case 0:
        for (int i = 0; i < 16; ++i) {
            const int r = kRunners + i;
            // The index is reversed on one side so that slot 0 leads the row whichever way it
            // runs. With d = 1 the row spans x from -1440 to -540, and slot 0 takes -540.
            const int m = side == 1 ? i : 15 - i;
            const double y = i == 0 || i == 8 ? 458.0 : 410.0 - 48.0 * GetRandom(4);
            SkillAnimPos[r] = Vec2{float(60.0 * m - 1440.0 * d), float(y)};
            SkillAnimVel[r] = Vec2{float(16.0 * d), 0.0f};
            SkillAnimScale[r] = 4.0f;
            SkillAnimParamA[r] = float(GetRandom(7));
            SkillAnimParamB[r] = 0.0f;
        }
        for (int j = 0; j < kSplashCount; ++j) {
            const int i = kSplashes + j;
            // The integer division puts two splashes on each spot, 15 pixels apart, so 128 of them
            // cover x from 0 to 945.
            SkillAnimPos[i] = Vec2{float(15 * (j / 2)), float(kGroundLine)};
            SkillAnimVel[i] = Vec2{float(-4.0 * d), float(-GetRandom(8))};
            SkillAnimScale[i] = 0.0f;
            // An unraised splash already has full level but scale 0, so it does not show until a
            // runner passes.
            SkillAnimParamC[i] = 255.0f;
            SkillAnimParamB[i] = 0.0f;
        }
        SetDollPose(actor, PoseActing);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f < 180) {
            if (f == 5) PlaySoundEffect(112);
            // Shakes for two frames out of four. The height swells to 8 at frame 75, is back to 0
            // at 150 and then grows the opposite way until the end.
            ScreenShake.y = (f / 2) % 2 == 1 ? float(8.0 * std::sin(f * PI / 150.0)) : 0.0f;
            OncePerCallSound hit;
            Battler& target = AnimTarget(side);
            for (int r = kRunners; r < kRunners + 16; ++r) {
                MoveSprite(r);
                if (SkillAnimParamB[r] == 0.0f && HitTestDollImage(target, SkillAnimPos[r].x, SkillAnimPos[r].y, 0.0)) {
                    SkillAnimParamB[r] = 1.0f;
                    hit.Play(68);
                    SetDollPose(target, PoseHit);
                }
            }
            SkillAnimParamA[kSplashCell] = float((f / 8) % 2);
            for (int j = 0; j < kSplashCount; ++j) {
                const int i = kSplashes + j;
                if (SkillAnimParamB[i] == 0.0f || SkillAnimParamC[i] <= 0.0f) {
                    const float runner = SkillAnimPos[kRunners + (side == 1 ? 15 - j % 16 : j % 16)].x;
                    // A splash is raised once its own runner has passed it, and which side counts
                    // as passed depends on the running direction. Each runner serves every
                    // sixteenth splash.
                    if (side == 1 ? runner < SkillAnimPos[i].x : SkillAnimPos[i].x < runner) {
                        SkillAnimParamB[i] = 1.0f;
                        SkillAnimScale[i] = 2.0f;
                    }
                }
                if (SkillAnimParamB[i] != 0.0f && SkillAnimParamC[i] > 0.0f) {
                    MoveSprite(i);
                    SkillAnimScale[i] += 0.1;
                    // Thirty-two frames of 8 take the level from 255 to -1, while the scale grows
                    // from 2 to about 5.2. After that the splash no longer moves or shows.
                    SkillAnimParamC[i] -= 8.0;
                }
            }
            return 1;
        }
        SetDollPose(actor, PoseNormal);
        // Frame 179 leaves a shake of about -4.6 behind, which would stay on the field if it were
        // not cleared.
        ClearFieldShake();
        FinishAnimSteps();
        return 1;
    }
    default:
        return 0;
    }
}

// The runners are drawn in whatever blend mode is current on entry; only the splashes set their
// own.
void SkillAnimDrawFront065(int32_t side) {
    const SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    for (int r = kRunners; r < kRunners + 16; ++r)
        DrawImageRotatedF(SkillAnimPos[r].x, SkillAnimPos[r].y, 4.0, 0.0, sheets.kedama[int(SkillAnimParamA[r])], 1,
                          side == 1 ? 1 : 0);
    const int cell = 2 + int(SkillAnimParamA[kSplashCell]);
    for (int i = kSplashes; i < kSplashes + kSplashCount; ++i) {
        const int level = LevelOf(SkillAnimParamC[i]);
        if (level <= 0) continue;
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]), 0.0, sheets.overTsuchi[cell],
                          1, 0);
    }
    EndAnimDraw();
}

// --- Skill 66: the sway under a glow ---------------------------------------------------------------
// The glow in slot 0; the sway direction in ParamA of slot 0.
int SkillAnimStep066(int32_t side) {
    Battler& actor = AnimActor(side);
    float& glow = SkillAnimScale[0];
    float& direction = SkillAnimParamA[0];
    switch (SkillAnimPhase) {
    case 0:
        direction = 1.0f;
        actor.tintColour = int32_t(MakeColor(255, 0, 0));
        actor.tintLevel = 0.0f;
        SkillAnimPos[0] = DollCentre(actor);
        glow = 0.0f;
        PlaySoundEffect(29);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1:
        glow += 0.2;
        if (glow >= 4.0f) {
            glow = 4.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        actor.spriteX += direction;
        // The doll turns at 19 or -19, one step past the limit; the next step brings it back to
        // 18, which does not turn it again. From 0 it turns on calls 19 and 57 and stands at -3 on
        // call 73, so it is then set to 0.
        if (actor.spriteX < -18.0f || actor.spriteX > 18.0f) direction = -direction;
        if (SkillAnimFrame < 72) ++SkillAnimFrame;
        else {
            PlaySoundEffect(32);
            actor.spriteX = 0.0f;
            AdvanceAnimPhase();
        }
        SkillAnimPos[0] = DollCentre(actor);
        return 1;
    case 3:
        glow -= 0.2;
        if (glow <= 0.0f) {
            glow = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront066(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), 0.0,
                      SkillEffectSheets.tyuudama[1], 1, 0);
    EndAnimDraw();
}

// --- Skill 67: the record bar and a ground flash ---------------------------------------------------
// The flash in slot 0 as the burst at the feet keeps it; the bar in slot 1
// (half-width ParamA).
int SkillAnimStep067(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& bar = SkillAnimAlpha[1];
    float& halfWidth = SkillAnimParamA[1];
    switch (SkillAnimPhase) {
    case 0:
        SetUpFootBurst(side);
        SkillAnimPos[1] = DollCentre(actor);
        bar = 0.0f;
        halfWidth = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        [[fallthrough]];
    case 1:
        bar += 15.9375;
        if (ChargeAuraFrame(side, float(s), 3.0, 36.0)) {
            // The level rises by 255 / 16 a frame with no limit of its own, so the end of the
            // charge fixes it at full.
            bar = 255.0f;
            PlaySoundEffect(139);
        }
        return 1;
    case 2:
        // An actor of size class 0 has a bar of width 0, which is at its
        // full width at once (it could never grow past it).
        halfWidth += s * 4.0;
        // The limit test is strict: with s = 1 the eighth call gives 32 and passes, the ninth
        // gives 36 and is cut back. Later calls overshoot again in the same way, which keeps the
        // counter running, so the bar is held until the 17th such call.
        if (halfWidth > s * 32.0 || !(s > 0.0)) {
            halfWidth = float(s * 32.0);
            if (++SkillAnimFrame > 16) AdvanceAnimPhase();
        }
        return 1;
    case 3:
        bar -= 15.9375;
        if (bar < 0.0f) {
            bar = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 4:
        TurnChargeAura();
        if (RunFootBurst()) AdvanceAnimPhase();
        return 1;
    case 5:
        if (CloseFootBurst(side)) FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront067(int32_t) {
    DrawFootBurst(15);
    const int level = LevelOf(SkillAnimAlpha[1]);
    // Returning before BeginAnimDraw keeps the begin and end calls paired.
    if (level <= 0) return;
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, level);
    const float x = SkillAnimPos[1].x, y = SkillAnimPos[1].y;
    const double w = SkillAnimParamA[1];
    DrawImageRotated3F(float(x - w), y, 4.0f, 9.0f, 4.0, 4.0, 0.0, RecordBarImages[0], 1, 0);
    // The middle piece is scaled by w / 2 about a pivot of 2, so it starts at x - w; for w = 32
    // the scale is 16. The left end has its pivot at 4 and the right end at 0, so they meet the
    // middle without a gap as the bar widens.
    DrawImageRotated3F(x, y, 2.0f, 9.0f, w / 2.0, 4.0, 0.0, RecordBarImages[1], 1, 0);
    DrawImageRotated3F(float(x + w), y, 0.0f, 9.0f, 4.0, 4.0, 0.0, RecordBarImages[2], 1, 0);
    EndAnimDraw();
}

// --- Skill 68: the eye -----------------------------------------------------------------------------
// The eye in slot 0: cell ParamA, cell timer ParamB.
int SkillAnimStep068(int32_t side) {
    Battler& actor = AnimActor(side);
    float& eye = SkillAnimAlpha[0];
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimPos[0] = DollCentre(actor);
        SkillAnimScale[0] = 2.0f;
        SkillAnimAngle[0] = 0.0f;
        eye = 0.0f;
        SkillAnimParamA[0] = SkillAnimParamB[0] = 0.0f;
        SetDollPose(actor, PoseActing);
        tint = 0.0f;
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1:
        eye += 15.9375;
        tint += 15.9375;
        // Eye and tint rise in step and both reach 255 on the sixteenth frame, so testing one is
        // enough.
        if (eye >= 255.0f) {
            PlaySoundEffect(32);
            eye = tint = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (SkillAnimFrame > 89) {
            AdvanceAnimPhase();
            return 1;
        }
        ++SkillAnimFrame;
        // The cell moves on every 4 frames and stops at 2, which it reaches after 8; the eye then
        // stays on that cell until 90 frames are counted. There is no wrap, so the index stays
        // within 0 to 2.
        if (SkillAnimParamA[0] < 2.0f) {
            SkillAnimParamB[0] += 1.0;
            if (SkillAnimParamB[0] >= 4.0f) {
                SkillAnimParamB[0] = 0.0f;
                SkillAnimParamA[0] += 1.0;
            }
        }
        return 1;
    case 3:
        // Fading out takes 17 frames, 255 / 15.
        eye -= 15.0;
        tint -= 15.0;
        if (eye <= 0.0f) {
            eye = tint = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront068(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[0]);
    if (level >= 1) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[0].x, SkillAnimPos[0].y, double(SkillAnimScale[0]), double(SkillAnimAngle[0]),
                          HametsuEyeImages[int(SkillAnimParamA[0])], 1, 0);
    }
    EndAnimDraw();
}

// --- Skills 69 and 70 ------------------------------------------------------------------------------
void SkillAnimDrawBack069(int32_t) { DrawPillarsBack(SkillEffectSheets.mgc5[8]); }
