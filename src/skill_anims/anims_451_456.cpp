#include "skill_anims/anims_451_456.h"

#include <numbers>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/own_images.h"

// ================================ Skill 451 ===============================================
// Streaks 0-15 (the converging beams), the orb in kBeamMuzzleSlot (ParamA
// pulse, ParamB rising), the beam head in kBeamHeadSlot (ParamA hit).

namespace {
constexpr int kStreaks = 16;
// The gather's counter once the orb has faded out: the next call only ends
// the phase, and the fade begins with the call after.
constexpr int32_t kOrbGone = 1024;
}  // namespace

int SkillAnimStep451(int32_t side) {
    Battler& actor = AnimActor(side);
    float& darkening = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor);
        const double size = DollSize(actor), d = AnimDirection(side);
        const Vec2 g{float(double(a.x) + (size * 32.0 + 64.0) * d), DollCentre(AnimTarget(side)).y};
        SetUpConvergingBeams(0, kStreaks, g);
        SkillAnimPos[kBeamMuzzleSlot] = SkillAnimPos[kBeamHeadSlot] = g;
        SkillAnimScale[kBeamMuzzleSlot] = 0.0f;
        SkillAnimParamA[kBeamMuzzleSlot] = SkillAnimParamB[kBeamMuzzleSlot] = 0.0f;
        SkillAnimVel[kBeamHeadSlot] = Vec2{float(64.0 * d), 0.0f};
        SkillAnimAlpha[kBeamHeadSlot] = SkillAnimParamA[kBeamHeadSlot] = 0.0f;
        actor.tintColour = int32_t(MakeColor(255, 0, 0));
        actor.tintLevel = 0.0f;
        StartChargeAura(Vec2{float(double(a.x) + size * 32.0 * d), g.y});
        darkening = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1:  // charge, 16 frames with the set-up
        darkening = RaisedLevel(darkening, 4.0, 64.0);
        actor.tintLevel = RaisedLevel(actor.tintLevel, 8.0, 128.0);
        // The aura is held at 256 from its 11th frame on.
        ChargeAuraFrame(side, 1.0f, 24.0, 256.0);
        return 1;
    case 2:  // gather (f 1-59), fire (60-159), the orb fading (160 on)
        if (SkillAnimFrame != kOrbGone) {
            const int f = ++SkillAnimFrame;
            TurnChargeAura();
            PulseFactor(SkillAnimParamA[kBeamMuzzleSlot], SkillAnimParamB[kBeamMuzzleSlot]);
            if (f < 60) {
                if (f == 1) PlaySoundEffect(SoundCharge);
                ConvergingBeamsFrame(0, kStreaks, f, 0.2);
                ScaleMuzzle(0.1875, 6.0);
            } else if (f < 160) {
                if (f == 60) PlaySoundEffect(SoundFire);
                RecoilBehindMuzzle(side);
                FireBeamHead(side);
            } else if (ScaleMuzzle(-0.1875, 6.0)) {
                SkillAnimFrame = kOrbGone;
            }
            return 1;
        }
        AdvanceAnimPhase();
        return 1;
    case 3:  // fade
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
        ComeBackFromRecoil(side);
        actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
        TurnChargeAura();
        ShrinkChargeAura(1.0f, 24.0);
        darkening = LoweredLevel(darkening, 4.0);
        if (darkening == 0.0f && SkillAnimScale[kAuraSlot] == 0.0f) {
            actor.tintLevel = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront451(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    DrawUprightAura(s.mgc6[0]);
    DrawConvergingBeams(0, kStreaks, s.laser[5]);
    DrawMuzzleAndBeam(8);
    EndAnimDraw();
}

// ================================ Skill 452 ===============================================

void SkillAnimDrawFront452(int32_t side) { DrawChargedShot(side, 3, SkillEffectSheets.toukokyokushi_2[1]); }

// ================================ Skill 453 ===============================================

int SkillAnimStep453(int32_t side) { return RipeningPodsStep(side); }
void SkillAnimDrawBack453(int32_t) { DrawPodRing(SkillEffectSheets.mgc6[2]); }
void SkillAnimDrawFront453(int32_t) { DrawPodsAndSparks(SkillEffectSheets.tyuudama[8]); }

// ================================ Skill 454 ===============================================

int SkillAnimStep454(int32_t side) { return LanceVolleyStep(side, false, 10); }

void SkillAnimDrawFront454(int32_t side) {
    DrawLanceVolley(side, SkillEffectSheets.mgc6[8], LightJavelinImages, SkillEffectSheets.yari[8], true);
}

// ================================ Skill 455 ===============================================

int SkillAnimStep455(int32_t side) { return LightColumnStep(side); }
void SkillAnimDrawFront455(int32_t) { DrawLightColumnFront(SkillEffectSheets.spotlight); }

// ================================ Skill 456 ===============================================
// Skill 28's volley: three darts at the target's height and 64 below and
// above it, launched 10 frames apart at 46 a frame for 60 frames; a hit
// neither releases the next dart nor stops or fades the dart, and the fade
// leaves them drawn.

int SkillAnimStep456(int32_t side) {
    static const double kDy[3] = {0.0, 64.0, -64.0};
    static const int kLaunch[3] = {0, 10, 20};
    BladeVolleyValues darts{3, kDy, kLaunch, 0.0, 0.0, 89, false, true, true};
    darts.frames = 60;
    darts.fadeHit = false;
    return BladeVolleyStep(side, darts);
}

void SkillAnimDrawFront456(int32_t side) {
    DrawVolleyLayer(side, SkillEffectSheets.mgc6[8], 3, SkillEffectSheets.laser[8]);
}
