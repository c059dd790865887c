#include "skill_anims/kit/throws.h"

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

// The point in front of the actor at the target's height from which the
// volleys of 701 and 705 leave.
Vec2 ThrowPoint(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    return Vec2{float(double(a.x) + AnimDirection(side) * 32.0 * double(DollSize(actor))), t.y};
}

constexpr int kStars = 4;

void SetUpStarVolley(int32_t side) {
    const double rows[kStars] = {0.0, 0.0, 16.0, -16.0};
    SetUpThrows(side, kStars, rows, 16.0, 0.0f, 6);
}

// The stars spin 10 degrees a frame when `spinning`; the launch sound is
// star 0's alone (89) or, with `everyLaunch`, every launch's once a call.
void StarVolleyFrame(int32_t side, int32_t f, bool spinning, uint8_t launchSound, bool everyLaunch) {
    const double turn = AnimDirection(side) * double(float(PI / 18.0));
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kStars, f,
        [&](int k, bool move) {
            if (move) {
                MoveSprite(k);
                return;
            }
            if (SkillAnimParamD[k] == 0.0f) {
                SkillAnimParamD[k] = 1.0f;
                SkillAnimAlpha[k] = 255.0f;
                if (everyLaunch) launch.Play(launchSound);
                else if (k == 0) PlaySoundEffect(launchSound);
            }
            if (spinning) SkillAnimAngle[k] = float(double(SkillAnimAngle[k]) + turn);
        },
        [&](int k) {
            // The next star's launch frame becomes 1: it leaves in this same
            // call, or on frame 1 after a strike on frame 0.
            if (k + 1 < kStars && SkillAnimParamD[k + 1] == 0.0f) SkillAnimParamB[k + 1] = 1.0f;
            strike.Play(68);
        });
    SkillAnimFrame = f + 1;
    bool allOut = true;
    for (int k = 0; k < kStars; ++k) allOut = allOut && SkillAnimAlpha[k] == 0.0f;
    if (allOut) EndPhaseEarly(255);
}

}  // namespace

// Projectiles 0..count-1 at the throw point, shifted down by rows[i], flying
// toward the target at `speed`, launched `launchStep` frames apart; the charge
// aura at the throw point.
void SetUpThrows(int32_t side, int count, const double* rows, double speed, float angle, int launchStep) {
    const Vec2 p = ThrowPoint(side);
    const double sign = AnimDirection(side);
    for (int i = 0; i < count; ++i) {
        SkillAnimPos[i] = Vec2{p.x, float(double(p.y) + rows[i])};
        SkillAnimVel[i] = Vec2{float(sign * speed), 0.0f};
        SkillAnimAngle[i] = angle;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(launchStep * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.0f;
    }
    StartChargeAura(p);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

int StarVolleyStep(int32_t side, bool spinning, uint8_t launchSound, bool soundEveryLaunch) {
    return ThrowStep(side, SetUpStarVolley, [=](int32_t f) { StarVolleyFrame(side, f, spinning, launchSound, soundEveryLaunch); });
}

void DrawStarVolley(int bigImage, int smallImage) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[13]);
    DrawSlotSprite(0, kBlendAdd, bigImage, SkillAnimScale[0], SkillAnimAngle[0]);
    DrawSpriteLayer(1, 3, kBlendAdd, smallImage);
    EndAnimDraw();
}
