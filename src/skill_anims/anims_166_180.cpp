/*
 * Plays and draws the effects of fifteen skills, some with phases of their own here and some by
 * passing numbers, images or sounds to shared routines. The step functions write positions, levels
 * and counters into slot arrays, and the draw functions turn those slots into images, so a skill's
 * set-up has to come before its first draw. Several body phases end early by setting the frame
 * counter beyond their limit, which the next call then notices. Skills 166 and 180 also change
 * fields of the target itself and have to reset them before they end.
 */
#include "skill_anims/anims_166_180.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

// Sets a blend mode and draws no image. It takes the same argument as the draw functions, so it
// can stand wherever one of those is expected.
void DrawEmptyLayer(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, 255);
    EndAnimDraw();
}

// ================================ Skill 166 ===============================================
// The geyser in slot 0: ParamA start frame, ParamB cell timer, ParamC cell,
// ParamD the target's lift speed. The puddle in slot 50.

namespace {
constexpr int kGeyserPuddle = 50;
}

namespace {

// The puddle shrinks by a thirtieth of the target's size a call, so closing takes about thirty
// calls, as long as opening did.
void Close166(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    SetDollPose(AnimActor(side), PoseNormal);
    SkillAnimScale[kGeyserPuddle] -= st / 30.0;
    if (SkillAnimScale[kGeyserPuddle] <= 0.0f) {
        SkillAnimAlpha[kGeyserPuddle] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp166(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    const Vec2 t = DollCentre(target);
    SkillAnimPos[0] = Vec2{t.x, 369.0f};
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamA[0] = 30.0f;
    SkillAnimParamB[0] = SkillAnimParamC[0] = 0.0f;
    SkillAnimParamD[0] = -32.0f;
    SkillAnimPos[kGeyserPuddle] = Vec2{t.x, float(kGroundLine)};
    SkillAnimScale[kGeyserPuddle] = 0.0f;
    SkillAnimAlpha[kGeyserPuddle] = 255.0f;
    SkillAnimParamA[kGeyserPuddle] = float(st);
    EnterFirstPhase();
}

// The puddle grows to the target's doll size before the geyser gets its level. The geyser still
// stays unseen at first, because its cell is 0 and the front draw skips cell 0.
void Open166(int32_t side) {
    Battler& target = AnimTarget(side);
    const double st = DollSize(target);
    if (++SkillAnimFrame == 1) SetDollPose(AnimActor(side), PoseActing);
    SkillAnimScale[kGeyserPuddle] += st / 30.0;
    if (double(SkillAnimScale[kGeyserPuddle]) >= st) {
        SkillAnimScale[kGeyserPuddle] = float(st);
        SkillAnimAlpha[0] = 255.0f;
        AdvanceAnimPhase();
    }
}

void Body166(int32_t side) {
    Battler& target = AnimTarget(side);
    const int c = SkillAnimFrame;
    if (c > 179) {
        // The flight turns the doll without bringing the angle back, so the offsets and the angle
        // are cleared here. Without this the target would stay tilted after the skill. It is the
        // only way out of the phase, so kPhaseOver has to be above 179.
        target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
        AdvanceAnimPhase();
        return;
    }
    if (c < 30) {
        SkillAnimFrame = c + 1;
        return;
    }
    if (c == 30) PlaySoundEffect(98);
    SkillAnimParamB[0] += 1.0;
    // A cell lasts four calls. Counting from frame 30, cell 1 appears at frame 33 and cell 9 is
    // reached at frame 65, where the level drops to 0 and hides the geyser for good. The timer
    // goes on running after that without any visible effect.
    if (SkillAnimParamB[0] >= 4.0f) {
        SkillAnimParamB[0] = 0.0f;
        SkillAnimParamC[0] += 1.0;
        if (SkillAnimParamC[0] >= 9.0f) SkillAnimParamC[0] = SkillAnimAlpha[0] = 0.0f;
    }
    SetDollPose(target, PoseHit);
    // The lift speed starts at -32 and gains 1 a call, as in a throw under gravity. From an offset
    // of 0 the doll is 528 pixels up after 32 calls, back at 0 after 65, and the 66th call takes
    // it below the ground, which ends the flight. It turns by 10 degrees in each call before that.
    target.spriteY += double(SkillAnimParamD[0]);
    SkillAnimParamD[0] += 1.0;
    SkillAnimFrame = c + 1;
    if (target.spriteY <= 0.0f) {
        target.spriteAngle -= PI / 18.0;
    } else {
        target.spriteY = 0.0f;
        SkillAnimFrame = kPhaseOver;
    }
}

}  // namespace

int SkillAnimStep166(int32_t side) {
    return ThreePhaseStep(side, SetUp166, Open166, Body166, Close166);
}

void SkillAnimDrawBack166(int32_t) {
    BeginAnimDraw();
    DrawPuddle(kGeyserPuddle, SkillEffectSheets.maru[5], 48.0, 12.0);
    EndAnimDraw();
}

void SkillAnimDrawFront166(int32_t) {
    BeginAnimDraw();
    const int cell = int(SkillAnimParamC[0]);
    if (Shown(0) && cell > 0 && cell < 9) DrawAt(0, kBlendAlpha, KanketsusenImage[cell], 0.0);
    EndAnimDraw();
}

// ================================ Skill 167 ===============================================
// Shots 0-2: ParamB launch frame, ParamC hit, ParamD splash timer, ParamF cell.

namespace {

void SetUp167(int32_t side) {
    SetUpLobbedShots(side, 6.0, 16, 0);
    EnterFirstPhase();
}

// A shot flies until it has hit; from then on it stays in place and plays four splash cells of
// four calls each, so it vanishes sixteen calls later. Hits are tested in a second loop, after the
// shots have moved and bounced.
void Lobs167(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 180) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < 3; ++i) {
        if (double(c) >= double(SkillAnimParamB[i])) {
            if (c == int(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(102);
            }
            if (SkillAnimParamC[i] == 0.0f) {
                FlyLobbed(i);
            } else {
                SkillAnimParamD[i] += 1.0;
                if (SkillAnimParamD[i] >= 4.0f) {
                    SkillAnimParamD[i] = 0.0f;
                    SkillAnimParamF[i] += 1.0;
                    if (SkillAnimParamF[i] >= 4.0f) SkillAnimAlpha[i] = 0.0f;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        GroundBounce(i);
        if (SkillAnimParamC[i] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(12);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
    // A shot that has not been launched and one that has finished look alike here if both have
    // level 0. The start frames therefore have to keep at least one shot visible until the last
    // one is launched, or the phase would end too soon.
    if (SkillAnimAlpha[0] <= 0.0f && SkillAnimAlpha[1] <= 0.0f && SkillAnimAlpha[2] <= 0.0f) SkillAnimFrame = kPhaseOver;
}

}  // namespace

int SkillAnimStep167(int32_t side) {
    return ChargedShotStep(side, SetUp167, Lobs167, [](int32_t s) { StandardFadePhase(s, 0, 3); });
}

void SkillAnimDrawFront167(int32_t) {
    DrawAuraAndCellSprites(SkillEffectSheets.mgc5[2], 3, kBlendAlpha, SkillEffectSheets.ekitaiShot, 4, SkillAnimParamF);
}

// ================================ Skill 168 ===============================================
// The burst at the feet of skill 41, its charge starting a call after the set-up.

int SkillAnimStep168(int32_t side) { return FootBurstStep(side, false); }
void SkillAnimDrawFront168(int32_t) { DrawFootBurst(3); }

// ================================ Skill 169 ===============================================
// Beams 0-7: ParamA start frame, ParamB thickness, ParamC state (0 growing
// from above, 1 struck, 2 standing on the ground line).

int SkillAnimStep169(int32_t side) {
    switch (SkillAnimPhase) {
    case 0: {
        const double tx = DollCentre(AnimTarget(side)).x;
        for (int k = 0; k < 8; ++k) {
            const float x = float(tx - 144.0 + 6.0 * double(GetRandom(48)));
            SkillAnimPos[k] = Vec2{x, -32.0f};
            SkillAnimGoal[k] = Vec2{x, float(kGroundLine)};
            // The thickness lies between 10 / 42, about 0.24, and roughly 1, so the beams differ
            // in width but not in length.
            SkillAnimParamB[k] = float(double(GetRandom(32) + 10) / 42.0);
            SkillAnimParamA[k] = float(4 * k);
            SkillAnimAngle[k] = float(-PI / 2.0);
            SkillAnimScale[k] = 0.0f;
            // The level is full from the start; a beam stays unseen until its start frame because
            // its scale is 0.
            SkillAnimAlpha[k] = 255.0f;
            SkillAnimParamC[k] = 0.0f;
        }
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1:
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
        return 1;
    case 2: {
        const int c = SkillAnimFrame;
        OncePerCallSound strike;
        for (int k = 0; k < 8; ++k) {
            if (double(SkillAnimParamA[k]) > double(c)) continue;
            if (c == int(SkillAnimParamA[k])) strike.Play(82);
            // A beam grows for about ten calls, strikes at full length, and shrinks for about ten
            // more. There is no hit test: growing past scale 4 counts as the strike. The last beam
            // starts at frame 28 and so is done before the phase ends at 60.
            if (SkillAnimParamC[k] == 0.0f) {
                SkillAnimScale[k] += 0.4;
                if (SkillAnimScale[k] > 4.0f) {
                    SkillAnimScale[k] = 4.0f;
                    SkillAnimParamC[k] = 1.0f;
                    SetDollPose(AnimTarget(side), PoseHit);
                }
            } else {
                // State 1 lasts until the next call, so the full beam is drawn once while still
                // hanging. The state and the position have to change together, because the draw
                // function picks the pinned end of the image by the state; changing one alone
                // would make the beam jump.
                SkillAnimParamC[k] = 2.0f;
                SkillAnimPos[k] = SkillAnimGoal[k];
                SkillAnimScale[k] -= 0.4;
                if (SkillAnimScale[k] < 0.0f) SkillAnimScale[k] = 0.0f;
            }
        }
        if (++SkillAnimFrame >= 60) AdvanceAnimPhase();
        return 1;
    }
    case 3:
        if (++SkillAnimFrame >= 17) AdvanceAnimPhase();
        return 1;
    case 4:
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

// The beams hang from their top end while they grow and stand on their
// bottom end while they shrink.
void SkillAnimDrawFront169(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 8; ++k) {
        if (!Shown(k)) continue;
        const double scale = SkillAnimScale[k];
        // Turned by -PI / 2, the image has its right end at the top. Pinning x = 122 hangs it from
        // the position, pinning x = 0 stands it there. At scale 4 the length is 122 * 4.8, about
        // 586 pixels, which reaches from -32 down to about 554.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, SkillAnimParamC[k] == 2.0f ? 0.0f : 122.0f, 5.0f,
                           1.2 * scale, double(SkillAnimParamB[k]) * scale, double(SkillAnimAngle[k]),
                           SkillEffectSheets.laser[2], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 170 ===============================================
// The front curtain: copies 0-5 (level and scale of slot 0). The back curtain
// in slot 100.

namespace {
constexpr int kBackCurtain = 100;
// The copies keep their distance of 880 pixels and are not sent back to the top, so a longer phase
// would need more of them. The opening and the closing call this as well, which keeps the rain
// falling while it fades.
void FallCurtain() {
    for (int k = 0; k < 6; ++k) SkillAnimPos[k].y += 32.0;
}
}  // namespace

namespace {

void Close170(int32_t side) {
    FallCurtain();
    SkillAnimAlpha[0] -= 8.5;
    SkillAnimAlpha[kBackCurtain] -= 8.5;
    if (SkillAnimAlpha[0] <= 0.0f && SkillAnimAlpha[kBackCurtain] <= 0.0f) {
        SkillAnimAlpha[0] = SkillAnimAlpha[kBackCurtain] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp170(int32_t side) {
    for (int k = 0; k < 6; ++k) SkillAnimPos[k] = Vec2{480.0f, float(278 - 880 * k)};
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimPos[kBackCurtain] = Vec2{480.0f, 278.0f};
    SkillAnimScale[kBackCurtain] = 4.0f;
    SkillAnimAlpha[kBackCurtain] = 0.0f;
    PlaySoundEffect(146);
    EnterFirstPhase();
}

void Open170(int32_t side) {
    FallCurtain();
    // 8.5 is 255 / 30, so the curtains reach full level together after thirty calls.
    SkillAnimAlpha[0] += 8.5;
    SkillAnimAlpha[kBackCurtain] += 8.5;
    if (SkillAnimAlpha[0] >= 255.0f && SkillAnimAlpha[kBackCurtain] >= 255.0f) {
        SkillAnimAlpha[0] = SkillAnimAlpha[kBackCurtain] = 255.0f;
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
    }
}

void Body170(int32_t side) {
    FallCurtain();
    if (++SkillAnimFrame >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep170(int32_t side) {
    return ThreePhaseStep(side, SetUp170, Open170, Body170, Close170);
}

void SkillAnimDrawBack170(int32_t) {
    BeginAnimDraw();
    if (Shown(kBackCurtain)) {
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kBackCurtain]));
        DrawImageRotated(int(SkillAnimPos[kBackCurtain].x), int(SkillAnimPos[kBackCurtain].y),
                         double(SkillAnimScale[kBackCurtain]), 0.0, RainBackImage, 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront170(int32_t) {
    BeginAnimDraw();
    DrawFallingColumn(RainFrontImage, 0, 6);
    EndAnimDraw();
}

// ================================ Skill 171 ===============================================

namespace {

void Close171(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    FinishAnimSteps();
}

// Sets ten copies in a row, 256 pixels apart. With d = 1 they reach from x = -544 to 1760 and move
// 8 left and 8 down a call. Over the 90 calls of the body phase that is 720 pixels each way, so
// the last copy ends at x = 1040 and the row at y = 1144.
void SetUp171(int32_t side) {
    const double d = AnimDirection(side);
    for (int i = 0; i < 10; ++i) {
        SkillAnimPos[i] = Vec2{float(480.0 - 1024.0 * d + 256.0 * i * d), 424.0f};
        SkillAnimVel[i] = Vec2{float(-8.0 * d), 8.0f};
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
    }
    PlaySoundEffect(144);
    EnterFirstPhase();
}

void Open171(int32_t side) {
    if (SkillAnimFrame >= 16) {
        SetDollPose(AnimActor(side), PoseActing);
        AdvanceAnimPhase();
        return;
    }
    // Sixteen steps of 12.75 give exactly 204, which is 80 percent of full level, so the waves
    // stay slightly transparent. The seventeenth call changes the pose and the phase.
    for (int i = 0; i < 10; ++i) {
        SkillAnimAlpha[i] += 12.75;
        if (SkillAnimAlpha[i] > 204.0f) SkillAnimAlpha[i] = 204.0f;
    }
    ++SkillAnimFrame;
}

void Body171(int32_t side) {
    for (int i = 0; i < 10; ++i) MoveSprite(i);
    if (++SkillAnimFrame >= 90) AdvanceAnimPhase();
}

}  // namespace

int SkillAnimStep171(int32_t side) {
    return ThreePhaseStep(side, SetUp171, Open171, Body171, Close171);
}

void SkillAnimDrawBack171(int32_t) {
    BeginAnimDraw();
    DrawSpriteLayer(0, 9, kBlendAlpha, NamiImage, false);
    EndAnimDraw();
}

// ================================ Skill 172 ===============================================
// Sphere a of pair i in slot i, b in slot 100 + i: SkillAnimGoal orbit centre,
// SkillAnimVel.y rising speed, ParamA orbit angle, ParamE start frame;
// ParamB[i] the pair's depth flag. The ground ring in slot 1000.

int SkillAnimStep172(int32_t side) { return SpiralPairsStep(side, false, 98); }

void SkillAnimDrawBack172(int32_t) { DrawSpiralBack(SkillEffectSheets.mgc5[2], SkillEffectSheets.tyuudama[2]); }
void SkillAnimDrawFront172(int32_t) { DrawSpiralFront(SkillEffectSheets.tyuudama[2]); }

// ================================ Skill 173 ===============================================
// The pool in slot 100: ParamB crack cell, ParamC crack timer, ParamD crack
// level; its second level in SkillAnimAlpha[101].

namespace {
constexpr int kPool = 100;
// Only the level of this slot is used; the second image takes its place and size from the pool's
// slot.
constexpr int kPoolSecond = 101;
}  // namespace

namespace {

void Close173(int32_t side) {
    const double st = DollSize(AnimTarget(side));
    SkillAnimScale[kPool] -= st / 30.0;
    if (SkillAnimScale[kPool] <= 0.0f) {
        SkillAnimParamD[kPool] = SkillAnimAlpha[kPool] = SkillAnimAlpha[kPoolSecond] = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp173(int32_t side) {
    SkillAnimPos[kPool] = Vec2{DollCentre(AnimTarget(side)).x, float(kGroundLine)};
    SkillAnimScale[kPool] = 0.0f;
    SkillAnimAlpha[kPool] = 255.0f;
    SkillAnimAlpha[kPoolSecond] = 0.0f;
    SkillAnimParamB[kPool] = SkillAnimParamC[kPool] = SkillAnimParamD[kPool] = 0.0f;
    SetDollPose(AnimActor(side), PoseActing);
    EnterFirstPhase();
}

// The pool is opaque from set-up on and appears by growing from scale 0. The cracks have a level
// of their own, which jumps from 0 to 255 when the pool has its full size.
void Open173(int32_t side) {
    const double st = DollSize(AnimTarget(side));
    SkillAnimScale[kPool] += st / 30.0;
    if (double(SkillAnimScale[kPool]) >= st) {
        SkillAnimScale[kPool] = float(st);
        PlaySoundEffect(98);
        SkillAnimParamD[kPool] = 255.0f;
        AdvanceAnimPhase();
    }
}

void Body173(int32_t side) {
    if (SkillAnimFrame >= 90) {
        SetDollPose(AnimActor(side), PoseNormal);
        AdvanceAnimPhase();
        return;
    }
    // The crack cell changes after 10 and after 20 calls and then stays at 2. Meanwhile the second
    // image rises by 128 / 90 a call, so it reaches about half level when the phase ends.
    if (SkillAnimParamB[kPool] < 2.0f) {
        SkillAnimParamC[kPool] += 1.0;
        if (SkillAnimParamC[kPool] >= 10.0f) {
            SkillAnimParamC[kPool] = 0.0f;
            SkillAnimParamB[kPool] += 1.0;
        }
    }
    if (SkillAnimAlpha[kPoolSecond] < 128.0f) SkillAnimAlpha[kPoolSecond] += 128.0f / 90.0f;
    ++SkillAnimFrame;
}

}  // namespace

int SkillAnimStep173(int32_t side) {
    return ThreePhaseStep(side, SetUp173, Open173, Body173, Close173);
}

void SkillAnimDrawBack173(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kPool]);
    if (level > 0) {
        const double x = SkillAnimPos[kPool].x, y = SkillAnimPos[kPool].y, s = SkillAnimScale[kPool];
        const int x1 = int(x - 32.0 * s), y1 = int(y - 8.0 * s), x2 = int(x + 32.0 * s), y2 = int(y + 8.0 * s);
        SetBlendMode(kBlendAlpha, level);
        // The square image is squeezed into a rectangle 64 by 16 times the scale, 128 by 32 at
        // scale 2, so it lies flat on the ground. The second image covers the same rectangle, and
        // the cracks come last because subtracting darkens what is already there.
        DrawImageStretched(x1, y1, x2, y2, SkillEffectSheets.maru[9], 1);
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[kPoolSecond]));
        DrawImageStretched(x1, y1, x2, y2, SkillEffectSheets.maru[11], 1);
        SetBlendMode(kBlendSubtract, LevelOf(SkillAnimParamD[kPool]));
        DrawImageRotated2F(SkillAnimPos[kPool].x, SkillAnimPos[kPool].y, 47.0f, 15.0f, s / 2.0, 0.0,
                           SkillEffectSheets.jiware[int(SkillAnimParamB[kPool]) % 3], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 174 ===============================================
// The beast summon (step of skill 122) with genbu.png.

void SkillAnimDrawFront174(int32_t) { DrawBeastSummon(GenbuImage); }

// ================================ Skill 175 ===============================================
// The volley from above the head of skill 123 with launch sound 71.

int SkillAnimStep175(int32_t side) { return ThreeShotVolleyStep(side, 71); }
void SkillAnimDrawFront175(int32_t) { DrawFlatAuraShots(SkillEffectSheets.mgc6[2], SkillEffectSheets.tyuudama[2]); }

// ================================ Skill 176 ===============================================
// The blade volley of skill 28 with three blades, each launched on its own.

int SkillAnimStep176(int32_t side) {
    // Both tables have one entry for each blade. To change the number of blades, change the
    // tables, the count of 3 below and the 3 in the draw function together.
    static const double kDy[3] = {0.0, 64.0, -64.0};
    static const int kLaunch[3] = {0, 10, 20};
    return BladeVolleyStep(side, {3, kDy, kLaunch, PI / 2.0, 0.0, 78, false, false, true});
}

void SkillAnimDrawFront176(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[2], 3, SkillEffectSheets.hisigata[2]);
}

// ================================ Skill 177 ===============================================
// Bubbles 0-1: SkillAnimGoal path point, ParamA launch frame, ParamB hit,
// ParamC burst timer, ParamD cell.

namespace {

// The direction is worked out once, from the aura to the target's centre, and shared by both
// bubbles. The second has half the scale and follows eight frames later.
void SetUp177(int32_t side) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double a = std::atan2(double(t.y) - double(s.y), double(t.x) - double(s.x));
    for (int i = 0; i < 2; ++i) {
        SkillAnimPos[i] = SkillAnimGoal[i] = s;
        PolarToVector(SkillAnimVel[i], float(a), 8.0f);
        SkillAnimAngle[i] = 0.0f;
        SkillAnimScale[i] = i == 0 ? 4.0f : 2.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = float(8 * i);
        SkillAnimParamB[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Swaying177(int32_t side) {
    const double d = AnimDirection(side);
    const int c = SkillAnimFrame;
    if (c >= 90) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < 2; ++i) {
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        if (c == int(SkillAnimParamA[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(71);
        }
        if (SkillAnimParamB[i] == 0.0f) {
            Vec2& path = SkillAnimGoal[i];
            // The path point moves in a straight line and the sway is added only to the drawn
            // position, so it does not build up from call to call. The sine starts at 0 on launch,
            // which avoids a jump, and swings up to 32 pixels; thirteen calls after launch it is
            // close to that peak. A full swing takes about 50 calls.
            path.x += SkillAnimVel[i].x;
            path.y += SkillAnimVel[i].y;
            const double sway = d * (double(c) - double(SkillAnimParamA[i])) / 8.0;
            SkillAnimPos[i] = Vec2{path.x, float(double(path.y) + 32.0 * std::sin(sway))};
            SkillAnimAngle[i] = float(PI / 8.0 * std::sin(-double(SkillAnimPos[i].x) / 64.0));
        } else {
            // After a hit the bubble stops and shows three cells of six calls each, so it is gone
            // eighteen calls later. The phase itself still runs to frame 90.
            SkillAnimParamC[i] += 1.0;
            if (SkillAnimParamC[i] >= 6.0f) {
                SkillAnimParamC[i] = 0.0f;
                SkillAnimParamD[i] += 1.0;
                if (SkillAnimParamD[i] >= 3.0f) SkillAnimAlpha[i] = 0.0f;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (SkillAnimParamB[i] == 0.0f && HitsTarget(side, i)) {
            SkillAnimParamB[i] = 1.0f;
            hit.Play(100);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep177(int32_t side) {
    return ChargedShotStep(side, SetUp177, Swaying177, [](int32_t s) { StandardFadePhase(s, 0, 2); }, true);
}

void SkillAnimDrawFront177(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[2]);
    for (int i = 0; i < 2; ++i)
        if (Shown(i)) DrawAt(i, kBlendAdd, SyabondamaImage[int(SkillAnimParamD[i]) % 3], double(SkillAnimAngle[i]));
    EndAnimDraw();
}

// ================================ Skill 178 ===============================================
// Balls 0-2: ParamB launch frame, ParamC hit, ParamF frames since the hit,
// ParamE cell.

void SkillAnimDrawFront178(int32_t) { DrawMudBalls(SkillEffectSheets.mgc5[3], &SkillEffectSheets.doroyukidama[4]); }

// ================================ Skill 179 ===============================================
// The diamond volley of skill 127, talismans alpha-blended.

void SkillAnimDrawFront179(int32_t) { DrawSpriteFront(0, 8, kBlendAlpha, SkillEffectSheets.fuda[2]); }

// ================================ Skill 180 ===============================================
// Splashes 0-7: ParamB start frame, ParamC cell, ParamD frame count. The
// aura's radius only times the charge and the fade.

// The mud field's step with the colour its large splash tints the target.
static int MudFieldStep(int32_t side, int r, int g, int b) {
    Battler& target = AnimTarget(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double ax = DollCentre(AnimActor(side)).x, tx = DollCentre(target).x;
        for (int k = 0; k < 8; ++k) {
            // The splashes divide the way from the actor to the target into eight equal steps, and
            // the last one lands on the target. With the actor at 200 and the target at 760 they
            // stand at 270, 340 and so on up to 760.
            SkillAnimPos[k] = Vec2{float(ax + double(k + 1) * (tx - ax) / 8.0), float(kGroundLine)};
            SkillAnimScale[k] = 4.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;
            SkillAnimParamB[k] = float(4 * k + 1);
        }
        target.tintColour = int32_t(MakeColor(r, g, b));
        StartChargeAura(UprightAuraPlace(side));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        // The charge begins in the same call as the set-up.
        [[fallthrough]];
    }
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int c = ++SkillAnimFrame;
        if (c >= 180) {
            // The fade starts in this same call. The tint level belongs to the target and not to
            // the slots, so it has to be cleared here or it would stay on the doll.
            AdvanceAnimPhase();
            target.tintLevel = 0.0f;
            return StandardFadePhase(side, 0, 8);
        }
        if (c == 1) PlaySoundEffect(47);
        for (int k = 0; k < 8; ++k) {
            const int start = int(SkillAnimParamB[k]);
            const int period = k == 7 ? 8 : 4;
            float& alpha = SkillAnimAlpha[k];
            float& count = SkillAnimParamD[k];
            if (c <= start) continue;
            // A splash fades in during the fifteen calls after its start frame. At 24 a call it is
            // full on the eleventh. The test after this block compares with exactly 255, so it
            // relies on RaiseLevel stopping at that value.
            if (c < start + 16) {
                RaiseLevel(alpha, 24.0);
                count += 1.0;
                SkillAnimParamC[k] = float((int(count) / period) % 5);
                continue;
            }
            if (alpha == 255.0f) {
                count += 1.0;
                SkillAnimParamC[k] = float((int(count) / period) % 5);
                if (k == 7) {
                    SetDollPose(target, PoseHit);
                    target.tintLevel = RaisedLevel(target.tintLevel, 8.0, 128.0);
                }
                // Cell 0 comes up both at the start and after the five cells have played; count >
                // 16 rules out the first case. The small splashes get here at count 20 and the
                // large one, with its doubled period, at 40. The level 254 marks the splash as
                // fading, so the block below takes over in this very call and the cell no longer
                // changes.
                if (count > 16.0f && SkillAnimParamC[k] == 0.0f) alpha = 254.0f;
            }
            if (alpha < 255.0f) {
                LowerLevel(alpha, 16.0);
                if (k == 7) {
                    target.tintLevel = float(double(target.tintLevel) - 8.0);
                    // The large splash is the last to finish, so the end of its tint ends the
                    // phase. The level has to fall below zero, which from 128 takes seventeen
                    // steps of 8. Setting the counter to 180 makes the next call enter the fade.
                    if (target.tintLevel < 0.0f) {
                        target.tintLevel = 0.0f;
                        SkillAnimFrame = 180;
                    }
                }
            }
        }
        return 1;
    }
    case 3:
        target.tintLevel = 0.0f;
        return StandardFadePhase(side, 0, 8);
    default:
        return 0;
    }
}

int SkillAnimStep180(int32_t side) { return MudFieldStep(side, 153, 105, 69); }

void SkillAnimDrawFront180(int32_t side) {
    BeginAnimDraw();
    for (int k = 0; k < 8; ++k) {
        if (!(SkillAnimAlpha[k] > 0.0f)) continue;
        // Images 0-4 are the small splash and 5-9 the large one on the target. The image point
        // (16, 43) is pinned to the ground line, so the splashes rise from it whatever their
        // scale.
        const int cell = (int(SkillAnimParamC[k]) % 5) + (k == 7 ? 5 : 0);
        SetBlendMode(kBlendAlpha, LevelOf(SkillAnimAlpha[k]));
        DrawImageRotated2F(SkillAnimPos[k].x, SkillAnimPos[k].y, 16.0f, 43.0f, double(SkillAnimScale[k]), 0.0,
                           NukarumiImage[cell], 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

