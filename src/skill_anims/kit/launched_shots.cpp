#include "skill_anims/kit/launched_shots.h"

#include <algorithm>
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
#include "skill_anims/kit/shot_courses.h"

namespace {

constexpr int32_t kShotFrames = 90;

constexpr int kStar = 0;

constexpr int kTwinShots = 2;

}  // namespace

void SetUpFlashStar(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side), size = DollSize(actor);
    const Vec2 a = DollCentre(actor);
    SkillAnimPos[kStar] = Vec2{float(double(a.x) + 16.0 * size * sigma), float(double(a.y) - 16.0 * size)};
    SkillAnimScale[kStar] = 4.0f;
    SkillAnimAlpha[kStar] = 0.0f;
    SkillAnimParamB[kStar] = SkillAnimParamC[kStar] = 0.0f;  // timer, cell
    SkillAnimParamD[kStar] = SkillAnimParamE[kStar] = 0.0f;  // sounded, reversed
    SkillAnimParamF[kStar] = 1.0f;                           // cell step
}

// The darkening to 64, then the star: cells 0, 1, 2 and back to 1 six calls
// each (the first five), gone as it reaches cell 0 again; then the aura grows
// to 32 x size.
void FlashStarPhase(int32_t side) {
    float& dark = SkillAnimAlpha[kScreenTintSlot];
    if (dark < 64.0f) {
        dark += 2.0;
        return;
    }
    dark = 64.0f;
    if (SkillAnimParamD[kStar] == 0.0f) {
        PlaySoundEffect(10);
        SkillAnimAlpha[kStar] = 255.0f;
        SkillAnimParamD[kStar] = 1.0f;
    }
    float& cell = SkillAnimParamC[kStar];
    SkillAnimParamB[kStar] += 1.0;
    if (SkillAnimParamB[kStar] >= 6.0f) {
        SkillAnimParamB[kStar] = 0.0f;
        cell += double(SkillAnimParamF[kStar]);
        if (cell >= 2.0f) {
            SkillAnimParamF[kStar] = -SkillAnimParamF[kStar];
            SkillAnimParamE[kStar] = 1.0f;
        }
        if (cell < 0.0f) cell = 0.0f;
    }
    if (cell != 0.0f || SkillAnimParamE[kStar] != 1.0f) return;
    SkillAnimAlpha[kStar] = 0.0f;
    OpenAuraFrame(DollSize(AnimActor(side)));
}

void DrawFlashStar() {
    if (SkillAnimParamC[kStar] <= 2.0f)
        DrawSlotSprite(kStar, kBlendAlpha, Sheets().kiran[int(SkillAnimParamC[kStar])],
                       double(SkillAnimScale[kStar]), 0.0);
}

// --- The projectile of 651, 652, 653 and 660 (and 666-668) ------------------------------------
// It waits in front of the actor at the target's height for its start frame,
// then flies at 46 a frame toward the target, turned a quarter, at scale 4.
void SetUpLaunchedProjectile(int32_t side, float startFrame, int slot) {
    const double sigma = AnimDirection(side);
    SkillAnimPos[slot] = ActorFrontAtTarget(side);
    SkillAnimVel[slot] = Vec2{float(46.0 * sigma), 0.0f};
    SkillAnimAngle[slot] = float(sigma * (PI * 0.5));
    SkillAnimScale[slot] = 4.0f;
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamB[slot] = startFrame;
    SkillAnimParamC[slot] = SkillAnimParamD[slot] = 0.0f;  // struck, started
    SkillAnimParamF[slot] = SkillAnimParamE[slot] = 0.0f;  // cell timer, cell
}

// Strike and fade: the first strike sounds, sets the target's hit pose and
// stops the projectile; a struck one loses 16 of level a call, and once its
// level is out the phase ends at its next call.
static void StrikeAndFade(int32_t side, int slot) {
    Battler& target = AnimTarget(side);
    if (HitTestDollImage(target, SkillAnimPos[slot].x, SkillAnimPos[slot].y, 0.0) && SkillAnimParamC[slot] == 0.0f) {
        SkillAnimParamC[slot] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(target, PoseHit);
    }
    if (SkillAnimParamC[slot] == 1.0f) LowerLevel(SkillAnimAlpha[slot], 16.0);
    if (SkillAnimAlpha[slot] == 0.0f) EndPhaseEarly(kPhaseOver);
}

// The projectile's phase (at most 90 frames): the aura turning, the projectile
// moving, starting with its sound and (`cells`) cycling cells 0-2 four calls
// each, then striking and fading. `countedFirst`: the frame tested against the
// bounds is the counter after its raise (651, 652), else before it (653).
// `zeroCounter`: the counter goes back to 0 as the phase ends.
void LaunchedProjectilePhase(int32_t side, bool cells, bool countedFirst, uint8_t launchSound, int slot,
                        bool zeroCounter) {
    const int32_t before = SkillAnimFrame;
    const int32_t f = countedFirst ? before + 1 : before;
    if (f >= kShotFrames) {
        if (zeroCounter) SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    if (f >= int32_t(SkillAnimParamB[slot])) {
        if (SkillAnimParamC[slot] == 0.0f) MoveSprite(slot);
        if (SkillAnimParamD[slot] == 0.0f) {
            SkillAnimParamD[slot] = 1.0f;
            SkillAnimAlpha[slot] = 255.0f;
            PlaySoundEffect(launchSound);
        }
        if (cells) CycleCells(SkillAnimParamF[slot], SkillAnimParamE[slot], 0, 3);
    }
    SkillAnimFrame = before + 1;
    StrikeAndFade(side, slot);
}

// Added at its level, mirrored on side 1.
void DrawLaunchedProjectile(int32_t side, int image, int slot) {
    DrawSlotSprite(slot, kBlendAdd, image, double(SkillAnimScale[slot]), double(SkillAnimAngle[slot]),
                   side == 1 ? 1 : 0);
}

// --- The two shots of 654 (and 673) ------------------------------------------------------------
void SetUpTwinShots(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sigma = AnimDirection(side);
    const double x = double(DollCentre(actor).x) + 32.0 * double(DollSize(actor)) * sigma;
    const double y = DollCentre(AnimTarget(side)).y;
    for (int k = 0; k < kTwinShots; ++k) {
        SkillAnimPos[k] = Vec2{float(x), float(y + 64.0 * k - 32.0)};
        SkillAnimVel[k] = Vec2{float(46.0 * sigma), 0.0f};
        SkillAnimAngle[k] = float(sigma * (PI * 0.5));
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamB[k] = float(10 * k);              // start frame
        SkillAnimParamC[k] = SkillAnimParamD[k] = 0.0f;  // struck, started
    }
}

// The strike of the first shot starts the second at once.
void TwinShotsPhase(int32_t side, int32_t length) {
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kTwinShots, length,
        [&](int k, bool moving) { MoveOrLaunchShot(k, moving, launch, 89); },
        [&](int k) {
            if (k == 0) SkillAnimParamB[1] = 1.0f;
            strike.Play(SoundHit);
        });
}
