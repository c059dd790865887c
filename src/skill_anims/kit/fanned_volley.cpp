#include "skill_anims/kit/fanned_volley.h"

#include <cmath>

#include "framework/geometry.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

namespace {

constexpr int kSprites = 9;
constexpr int kLastFlightFrame = 89;  // the end comes on the call that counts 90
constexpr uint8_t kThrowSound = 71;

void SetUp(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 aim = DollCentre(AnimTarget(side));
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kSprites; ++i) {
        SkillAnimPos[i] = DollCentre(actor);
        SkillAnimPos[i].x = float(double(SkillAnimPos[i].x) + sigma * 32.0 * double(DollSize(actor)));
        // Three directions: the aim line turned by -pi/16, 0 or +pi/16.
        const float d = float(std::atan2(double(aim.y) - double(SkillAnimPos[i].y),
                                         double(aim.x) - double(SkillAnimPos[i].x)) -
                              PI / 16.0 + PI / 16.0 * double(i / 3));
        PolarToVector(SkillAnimVel[i], d, 12.0f);
        SkillAnimAngle[i] = float(double(d) + PI / 2.0);  // the cell's top along the flight
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * (i % 3) + 1);  // the launch frame of its volley
    }
    SkillAnimPhase = 1;
    SkillAnimFrame = 1;
    SetDollPose(actor, PoseActing);
}

void Flight(int32_t side) {
    Battler& target = AnimTarget(side);
    OncePerCallSound thrown, hit;
    const int32_t n = SkillAnimFrame;
    for (int i = 0; i < kSprites; ++i) {
        const int32_t launch = int32_t(SkillAnimParamB[i]);
        if (n >= launch) {
            MoveSprite(i);
            if (n == launch) {
                SkillAnimAlpha[i] = 255.0f;
                thrown.Play(kThrowSound);
            }
        }
        // Every sprite is tested; one not yet thrown or already spent is at
        // level 0 and changes nothing.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimAlpha[i] != 0.0f) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
    }
}

int End(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    for (int i = 0; i < kSprites; ++i) SkillAnimAlpha[i] = 0.0f;
    SkillAnimPhase = kDonePhase;
    return 0;
}

}  // namespace

int VolleyStep(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp(side);
        return 1;
    case 1:  // the wind-up: the actor's pose held for 16 calls in all
        if (++SkillAnimFrame == 16) {
            SkillAnimPhase = 2;
            SkillAnimFrame = 0;
        }
        return 1;
    case 2:
        if (++SkillAnimFrame > kLastFlightFrame) return End(side);
        Flight(side);
        return 1;
    case 3:
        return End(side);
    case 4:
        return 0;
    default:
        return 1;
    }
}

void DrawVolleyFront(int cell, int mode) {
    BeginAnimDraw();
    DrawSpriteLayer(0, kSprites - 1, mode, SkillEffectSheets.fuda[cell]);
    EndAnimDraw();
}
