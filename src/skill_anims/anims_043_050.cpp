/*
 * Runs skills 43 to 50, which mostly act on the actor itself: a spotlight, plasters with a squash,
 * hops with rings, a burst, tints, a shake, a fade and a swelling. The step functions advance one
 * frame per call through numbered phases, returning 1 while at work and 0 for a phase they don't
 * know. Positions, scales and levels sit in the shared SkillAnim arrays, where the draw functions
 * pick them up, while some steps also change the actor's own sprite fields. Those changes outlive
 * a phase, so the last phases bring the fields back to rest before finishing.
 */
#include "skill_anims/anims_043_050.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/own_images.h"

namespace {

// Slot 100 keeps what a step remembers of the actor's picture and its own
// counters.
constexpr int kKeep = 100;

// Skills 44 and 50 add small amounts to the actor's scale call after call, which gathers rounding
// errors. They end by copying these kept values back, so the picture regains its exact scale; the
// call must therefore come before the first change.
void RememberPictureScale(const Battler& actor) {
    SkillAnimParamD[kKeep] = actor.spriteScaleX;
    SkillAnimParamE[kKeep] = actor.spriteScaleY;
}

}  // namespace

// --- Skill 43 ----------------------------------------------------------------------------------
namespace {

void Close043(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    SetDollPose(actor, PoseNormal);
    // From 64 the tint reaches exactly 0 after 16 calls, and the 17th takes it below 0 and
    // finishes.
    tint -= 4.0;
    if (tint < 0.0f) {
        tint = 0.0f;
        FinishAnimSteps();
    }
}

void SetUp043(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    float& spread = SkillAnimScale[0];
    const Vec2 c = DollCentre(actor);
    // The light's source hangs 256 units, scaled by s, above the actor's centre. Both draw layers
    // take their x from here, and the front one uses this point as the tip of its cone.
    SkillAnimPos[0] = Vec2{c.x, float(double(c.y) - 256.0 * s)};
    spread = 0.0f;
    tint = 0.0f;
    EnterFirstPhase();
}

void Open043(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
    // 16 calls of 4 give exactly 64, so the tint is full in the same call that ends the phase.
    tint += 4.0;
    if (tint > 64.0f) tint = 64.0f;
    if (SkillAnimFrame == 16) AdvanceAnimPhase();
}

void Body043(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& spread = SkillAnimScale[0];
    const int f = ++SkillAnimFrame;
    // Close043 runs in this same call, so the tint starts to fall without an idle frame between
    // the phases.
    if (f >= 120) {
        AdvanceAnimPhase();
        Close043(side);
        return;
    }
    if (f == 1) PlaySoundEffect(105);
    // 30 steps of s / 30 make up s; the 31st call covers rounding and the clamp removes any
    // excess. The light then holds its width through frame 88.
    if (f <= 31) {
        spread += s / 30.0;
        if (spread > s) spread = float(s);
    } else if (f >= 89) {
        spread -= s / 30.0;
        if (spread < 0.0f) {
            spread = 0.0f;
            // Jumps the counter to the end once the light has closed, so the next call counts 121
            // and leaves the phase.
            SkillAnimFrame = 120;
        }
    }
}

}  // namespace

int SkillAnimStep043(int32_t side) {
    return ThreePhaseStep(side, SetUp043, Open043, Body043, Close043, true);
}

namespace {
// Cell 3 of spotlight.png with the middle of its top edge on the ground under L.
void DrawSpotlightPool() {
    DrawImageRotated2F(SkillAnimPos[0].x, float(kGroundLine), 28.0f, 0.0f, double(SkillAnimScale[0]), 0.0,
                       SkillEffectSheets.spotlight[3], 1, 0);
}
}  // namespace

void SkillAnimDrawBack043(int32_t) {
    BeginAnimDraw();
    // Subtracting white darkens all three colour channels alike, which makes the added light stand
    // out.
    DrawTintLayer(255, 255, 255, kBlendSubtract);
    SetBlendMode(kBlendAdd, 255);
    if (SkillAnimScale[0] > 0.0f) {
        DrawImageRotated2F(SkillAnimPos[0].x, float(kGroundLine), 28.0f, 24.0f, double(SkillAnimScale[0]), 0.0,
                           SkillEffectSheets.spotlight[1], 1, 0);
        DrawSpotlightPool();
    }
    EndAnimDraw();
}

void SkillAnimDrawFront043(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    const double spread = SkillAnimScale[0];
    if (spread > 0.0) {
        const Vec2 l = SkillAnimPos[0];
        const float ground = float(kGroundLine);
        // The first two corners coincide at the light's source, so the picture is squeezed into a
        // triangle. With a spread of 1 its base on the ground is 56 wide, 28 to each side.
        DrawImageQuadF(l.x, l.y, l.x, l.y, float(double(l.x) + 28.0 * spread), ground,
                       float(double(l.x) - 28.0 * spread), ground, SkillEffectSheets.spotlight[1], 1);
        DrawSpotlightPool();
    }
    EndAnimDraw();
}

// --- Skill 44 ----------------------------------------------------------------------------------
// Plasters in slots 0-2 (launch frame ParamA).
int SkillAnimStep044(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor);
    const double squash = 0.2 / 30.0;
    // Shared by phases 2 and 3 so that the plasters keep falling while the actor is squeezed and
    // then recovers. The speed starts at -12 and gains 1 a call: a plaster rises 78 in its first
    // 12 calls and is back at its starting height after 25.
    auto fall = [] {
        for (int k = 0; k < 3; ++k) {
            SkillAnimPos[k].x += SkillAnimVel[k].x;
            SkillAnimPos[k].y += SkillAnimVel[k].y;
            SkillAnimVel[k].y += 1.0;
        }
    };
    switch (SkillAnimPhase) {
    case 0:
        for (int k = 0; k < 3; ++k) {
            const int rx = GetRandom(32);
            const int ry = GetRandom(32);
            // A draw of 0 gives an offset of -96 from the centre, 16 gives 0 and 32 gives +96. The
            // sideways speed is a tenth of that offset, so a plaster at +96 later flies off at 9.6
            // a call, away from the actor.
            SkillAnimPos[k] = Vec2{float(double(c.x) + 2.0 * (3.0 * rx - 48.0)),
                                   float(double(c.y) + 2.0 * (3.0 * ry - 48.0))};
            SkillAnimVel[k] = Vec2{float(0.1 * (double(SkillAnimPos[k].x) - double(c.x))), -12.0f};
            SkillAnimAngle[k] = float(double(GetRandom(90)) * PI / 180.0);
            SkillAnimScale[k] = 8.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimParamA[k] = float(10 * k);
        }
        RememberPictureScale(actor);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1: {
        const int count = SkillAnimFrame;
        if (count == 60) {
            PlaySoundEffect(106);
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound stick;
        for (int k = 0; k < 3; ++k) {
            if (SkillAnimParamA[k] > count) continue;
            // Shrinking from 8 to 4 takes 30 calls of 2/15, and 30 rises of 8.5 make 255, so a
            // plaster lands at full level. The last one launches at count 20 and has settled
            // before count 60.
            SkillAnimScale[k] -= 2.0 / 15.0;
            if (SkillAnimScale[k] < 4.0f) SkillAnimScale[k] = 4.0f;
            RaiseLevel(SkillAnimAlpha[k], 8.5);
            if (SkillAnimParamA[k] == count) stick.Play(71);
        }
        ++SkillAnimFrame;
        return 1;
    }
    case 2:
        if (SkillAnimFrame == 30) {
            // Sets the squeezed scale outright instead of trusting the sum of 30 small steps.
            // Width loses what height gains, 0.2 in all.
            actor.spriteScaleX = float(double(SkillAnimParamD[kKeep]) - 0.2);
            actor.spriteScaleY = float(double(SkillAnimParamE[kKeep]) + 0.2);
            AdvanceAnimPhase();
            return 1;
        }
        actor.spriteScaleX -= squash;
        actor.spriteScaleY += squash;
        fall();
        ++SkillAnimFrame;
        return 1;
    case 3:
        if (SkillAnimFrame == 30) {
            actor.spriteScaleX = SkillAnimParamD[kKeep];
            actor.spriteScaleY = SkillAnimParamE[kKeep];
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
            return 1;
        }
        actor.spriteScaleX += squash;
        actor.spriteScaleY -= squash;
        fall();
        ++SkillAnimFrame;
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront044(int32_t) { DrawSpriteFront(0, 2, kBlendAlpha, BansoukouImage); }

// --- Skill 45 ----------------------------------------------------------------------------------
// Rings in slots 0-1 (launch frame ParamA, level ParamD: it falls below 0);
// the hop speed and the landings in ParamA/ParamB of slot 100.
int SkillAnimStep045(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& speed = SkillAnimParamA[kKeep];
    float& landings = SkillAnimParamB[kKeep];
    // Phase 1 makes two hops, phase 2 spreads the rings and phase 3 clears them.
    switch (SkillAnimPhase) {
    case 0:
        for (int k = 0; k < 2; ++k) {
            SkillAnimPos[k] = DollCentre(actor);
            SkillAnimScale[k] = 0.0f;
            SkillAnimParamD[k] = 0.0f;
            SkillAnimParamA[k] = float(10 * k);
        }
        speed = float(-4.0 * s);
        landings = 0.0f;
        PlaySoundEffect(28);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1:
        // For s = 1 the heights run -4, -7, -9, -10, -10, -9, -7, -4, 0, so a hop from 0 lands in
        // its ninth call. Start speed and gain both scale with s, which changes the height but not
        // the time.
        actor.spriteY += speed;
        speed += s;
        if (actor.spriteY >= 0.0f) {
            actor.spriteY = 0.0f;
            speed = float(-4.0 * s);
            landings += 1.0;
            // The first hop's sound came from phase 0; this one belongs to the second hop, which
            // starts at the first landing.
            if (landings == 1.0f) PlaySoundEffect(28);
            if (landings == 2.0f) {
                SetDollPose(actor, PoseActing);
                AdvanceAnimPhase();
            }
        }
        return 1;
    case 2: {
        const int count = SkillAnimFrame;
        if (count == 60) {
            AdvanceAnimPhase();
            return 1;
        }
        OncePerCallSound shown;
        for (int k = 0; k < 2; ++k) {
            if (SkillAnimParamA[k] == count) {
                SkillAnimParamD[k] = 255.0f;
                shown.Play(71);
            }
            // A ring that has not launched has level 0 and stays at scale 0. Once launched it
            // needs about 15 calls to reach s / 2, then goes on growing while it fades, to about
            // 1.2 s.
            if (SkillAnimParamD[k] > 0.0f) SkillAnimScale[k] += s / 30.0;
            // Nothing stops the level at 0: the scale stays above s / 2, so 12 is taken off in
            // each remaining call. Phase 3 therefore sets both levels back to 0.
            if (SkillAnimScale[k] >= s / 2.0) SkillAnimParamD[k] -= 12.0;
        }
        ++SkillAnimFrame;
        return 1;
    }
    case 3:
        SkillAnimParamD[0] = SkillAnimParamD[1] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront045(int32_t) { DrawRingsFront(0, 1, SkillEffectSheets.en[2]); }

// --- Skill 46 ----------------------------------------------------------------------------------
void SkillAnimDrawBack046(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc5[2]); }
// Shows cells 6 to 8 of the burst, driven by the counter and level that RunFootBurst keeps in slot
// 0.
void SkillAnimDrawFront046(int32_t) { DrawFootBurst(6); }

// --- Skill 47 ----------------------------------------------------------------------------------
// The sparkle in slot 0 (as skill 53 keeps it).
int SkillAnimStep047(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 c = DollCentre(actor);
        // Places the sparkle 16 units to the side given by AnimDirection and 16 above the centre,
        // both scaled by s.
        StartSparkle(0, Vec2{float(double(c.x) + 16.0 * s * AnimDirection(side)), float(double(c.y) - 16.0 * s)});
        actor.tintColour = int32_t(MakeColor(255, 255, 255));
        actor.tintLevel = 0.0f;
        tint = 0.0f;
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        tint += 2.0;
        if (tint > 64.0f) tint = 64.0f;
        actor.tintLevel += 4.0;
        // The actor's tint sets the length of this phase: 32 calls of 4 reach 128, and the 33rd
        // passes it and is clamped. The screen tint, at 2 a call, gets to 64 in the same 32 calls.
        if (actor.tintLevel > 128.0f) {
            PlaySoundEffect(10);
            actor.spriteX = 0.0f;
            actor.tintLevel = 128.0f;
            SkillAnimAlpha[0] = 255.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (RunSparkleCycle(0)) AdvanceAnimPhase();
        return 1;
    case 3:
        if (++SkillAnimFrame == 1) {
            SkillAnimAlpha[0] = 0.0f;
            SetDollPose(actor, PoseNormal);
        }
        LowerLevel(tint, 2.0);
        actor.tintLevel -= 4.0;
        // The actor's tint also decides the end: 128 falls below 0 in the 33rd call.
        if (actor.tintLevel < 0.0f) {
            actor.tintLevel = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawFront047(int32_t) { DrawSparkleFront(0); }

// --- Skill 48 ----------------------------------------------------------------------------------
int SkillAnimStep048(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    float& speed = SkillAnimParamA[kKeep];
    switch (SkillAnimPhase) {
    case 0:
        speed = float(s);
        actor.tintColour = int32_t(MakeColor(255, 0, 0));
        actor.tintLevel = 0.0f;
        PlaySoundEffect(29);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1:
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return 1;
    case 2:
        actor.spriteX += speed;
        // The test is strict, so for s = 1 the actor goes 1, 2, 3, 4 before turning back and
        // swings between 4 and -4, a full swing taking 16 calls.
        if (actor.spriteX < -3.0 * s || actor.spriteX > 3.0 * s) speed = -speed;
        actor.tintLevel += 4.0;
        if (actor.tintLevel > 128.0f) {
            // The tint ends the shake in its 33rd call, when the actor is off centre again (at 1
            // for s = 1), so its x has to be put back.
            actor.spriteX = 0.0f;
            actor.tintLevel = 128.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        actor.tintLevel -= 4.0;
        if (actor.tintLevel < 0.0f) {
            actor.tintLevel = 0.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// --- Skill 49 ----------------------------------------------------------------------------------
int SkillAnimStep049(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    case 1:
        PlaySoundEffect(14);
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return 1;
    case 2:
        // From 255 the picture reaches exactly 0 after 30 calls; the 31st goes below, is clamped
        // and starts the return, which takes as long.
        actor.spriteAlpha -= 8.5;
        if (actor.spriteAlpha < 0.0f) {
            actor.spriteAlpha = 0.0f;
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        actor.spriteAlpha += 8.5;
        if (actor.spriteAlpha > 255.0f) {
            actor.spriteAlpha = 255.0f;
            SetDollPose(actor, PoseNormal);
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// --- Skill 50 ----------------------------------------------------------------------------------
int SkillAnimStep050(int32_t side) {
    Battler& actor = AnimActor(side);
    const double s = DollSize(actor);
    const double swell = 0.2 / 24.0;
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 c = DollCentre(actor);
        // Height and size carry the factor 1.2 to suit the actor, whose scale will have grown by
        // 0.2 when the burst begins.
        SkillAnimPos[0] = Vec2{c.x, float(kGroundLine - 8.0 * 1.2 * s)};
        SkillAnimScale[0] = float(1.2 * s);
        SkillAnimAngle[0] = 0.0f;
        SkillAnimAlpha[0] = 0.0f;
        // RunFootBurst needs its counter at 0 on entry. Phase 3 leaves it at 37, so this reset is
        // what allows the skill to play again.
        SkillAnimParamB[0] = 0.0f;
        RememberPictureScale(actor);
        SkillAnimFrame = 0;
        AdvanceAnimPhase();
        return 1;
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        actor.spriteScaleX += swell;
        actor.spriteScaleY += swell;
        if (SkillAnimFrame == 24) {
            // 24 steps of 0.2 / 24 add up to 0.2; setting the sum outright drops their rounding
            // error. The actor then stays swollen for the 47 calls of the burst.
            actor.spriteScaleX = float(double(SkillAnimParamD[kKeep]) + 0.2);
            actor.spriteScaleY = float(double(SkillAnimParamE[kKeep]) + 0.2);
            AdvanceAnimPhase();
        }
        return 1;
    case 2:
        if (RunFootBurst()) AdvanceAnimPhase();
        return 1;
    case 3:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseNormal);
        actor.spriteScaleX -= swell;
        actor.spriteScaleY -= swell;
        if (SkillAnimFrame == 24) {
            actor.spriteScaleX = SkillAnimParamD[kKeep];
            actor.spriteScaleY = SkillAnimParamE[kKeep];
            // With the counter past 12 and the level at 0, DrawFootBurst picks no cell and draws
            // nothing.
            SkillAnimAlpha[0] = 0.0f;
            FinishAnimSteps();
        }
        return 1;
    default:
        return 0;
    }
}

// Cells 12 to 14, in the same order as the other bursts.
void SkillAnimDrawFront050(int32_t) { DrawFootBurst(12); }
