/*
 * Supplies the set-up, flight and wind-down of a three-javelin attack, which JavelinStep hands to
 * ChargedShotStep to run by phase. Slots 0-2 hold the javelins and slot 100 the impact, whose
 * level stays at 0 until the last javelin hits. The flight ends when the impact has played or
 * after 90 frames, whichever comes first, and the wind-down then closes the aura. DrawJavelinFront
 * reads the same slots and changes none of them.
 */
#include "skill_anims/kit/javelin.h"

#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

int32_t DokuyaImages[4];
int32_t ShadowJavelinImages[4];

namespace {

constexpr int kJavelins = 3;
constexpr int kImpact = 100;
constexpr int32_t kFlightFrames = 90;
constexpr uint8_t kLaunchSound = 139;

void SetUp(int32_t side) {
    const Battler& actor = AnimActor(side);
    const Battler& target = AnimTarget(side);
    const double sigma = AnimDirection(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(target);
    for (int i = 0; i < kJavelins; ++i) {
        SkillAnimPos[i].x = float(double(a.x) + sigma * 32.0 * double(DollSize(actor)));
        SkillAnimVel[i] = Vec2{float(sigma * 46.0), 0.0f};
        SkillAnimAngle[i] = float(sigma * PI / 2.0);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // The launch frames are 0, 10 and 20, which leaves the last javelin 70 of the 90 flight
        // frames.
        SkillAnimParamB[i] = float(10 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = 0.0f;
    }
    SkillAnimPos[0].y = float(double(t.y) - 64.0);
    SkillAnimPos[1].y = float(double(t.y) + 64.0);
    // The centre line belongs to the last javelin because its hit sets off the impact.
    SkillAnimPos[2].y = t.y;
    // The impact's place is fixed here and does not follow the target afterwards.
    SkillAnimPos[kImpact] = t;
    SkillAnimScale[kImpact] = DollSize(target);
    SkillAnimAngle[kImpact] = SkillAnimAlpha[kImpact] = SkillAnimParamB[kImpact] = SkillAnimParamC[kImpact] = 0.0f;
    StartChargeAura(UprightAuraPlace(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Flight(int32_t side, uint8_t lastHitSound) {
    Battler& target = AnimTarget(side);
    const int32_t f = SkillAnimFrame;
    if (f >= kFlightFrames) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    // The launch sound and the last javelin's sound share one request a call.
    OncePerCallSound launchOrLast, hit;
    for (int i = 0; i < kJavelins; ++i) {
        if (f >= int32_t(SkillAnimParamB[i])) {
            MoveSprite(i);
            // The launch test stays true on every later frame, so ParamD limits the showing and
            // the sound to the first.
            if (SkillAnimParamD[i] == 0.0f) {
                SkillAnimParamD[i] = 1.0f;
                SkillAnimAlpha[i] = 255.0f;
                launchOrLast.Play(kLaunchSound);
            }
        }
        // A javelin flies on after its hit and counts it once.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            hit.Play(SoundHit);
            SetDollPose(target, PoseHit);
            if (i == kJavelins - 1) {
                launchOrLast.Play(lastHitSound);
                SkillAnimAlpha[kImpact] = 255.0f;
            }
        }
    }
    // The impact: cell 0 for the hit frame and two more, then cells 1-3 for
    // four frames each.
    SkillAnimFrame = RunImpactCells(kImpact, 4) ? 255 : f + 1;
}

void WindDown(int32_t side) {
    const int closed = CloseAuraFrame(side, 3.0);
    // The impact goes dark on the first wind-down call, while the javelins keep their level until
    // the aura has closed; nothing moves them in this phase.
    SkillAnimAlpha[kImpact] = 0.0f;
    if (closed) {
        SkillAnimPhase = kDonePhase;
        for (int i = 0; i < kJavelins; ++i) SkillAnimAlpha[i] = 0.0f;
    }
}

}  // namespace

int JavelinStep(int32_t side, uint8_t lastHitSound) {
    // The sound is captured by value because the flight callback receives only the side.
    return ChargedShotStep(side, SetUp, [lastHitSound](int32_t s) { Flight(s, lastHitSound); }, WindDown);
}

void DrawJavelinFront(int32_t side, int auraImage, const int32_t* impactCells, int javelinImage) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, auraImage);
    const int level = LevelOf(SkillAnimAlpha[kImpact]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        DrawImageRotatedF(SkillAnimPos[kImpact].x, SkillAnimPos[kImpact].y, double(SkillAnimScale[kImpact]),
                          double(SkillAnimAngle[kImpact]), impactCells[int(SkillAnimParamC[kImpact])], 1,
                          side == 1 ? 1 : 0);
    }
    DrawSpriteLayer(0, kJavelins - 1, kBlendAdd, javelinImage);
    EndAnimDraw();
}
