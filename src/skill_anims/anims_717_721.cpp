/*
 * Runs and draws the animations of skills 717-721, a set of charge beams, two kinds of rising
 * sprites, side sparks under a tint, and stars over a disc. A step function moves one animation on
 * by a frame through SkillAnimPhase and SkillAnimFrame; phase 0 fills the slots, so it has to come
 * before the later phases and the drawing. Position, scale, level and parameters live in the
 * shared SkillAnim arrays, indexed by slot, and the draw functions read them back from there. For
 * 718-721 the step returns 1 while the animation runs and 0 in phase 4.
 */
#include "skill_anims/anims_717_721.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"

namespace {

// pi as the 32-bit float some angles are stepped with.

int Flip(int32_t side) { return side == 1 ? 1 : 0; }

// Sprites started on the ground line at random places around the actor:
// x = centre + 6 r - 96 (r = 0-32), rising 8 a frame, start frame 4 i.
void SetUpRisers(int32_t side, int count, float angle) {
    // With r = 0, 16 and 32 the sprite starts at 96 to the left, in the middle and 96 to the right
    // of the actor. The delay of 4 i spreads 16 sprites over frames 0-60 and 6 sprites over frames
    // 0-20.
    const double ax = DollCentre(AnimActor(side)).x;
    for (int i = 0; i < count; ++i) {
        const int r = GetRandom(32);
        SkillAnimPos[i] = Vec2{float(ax + 6.0 * r - 96.0), float(kGroundLine)};
        SkillAnimVel[i] = Vec2{0.0f, -8.0f};
        SkillAnimParamB[i] = float(4 * i);
        SkillAnimAngle[i] = angle;
        SkillAnimScale[i] = 4.0f;
        // Level 0 hides the sprite until RiseFrame reaches its start frame.
        SkillAnimAlpha[i] = 0.0f;
    }
}

// Frame `f` of the risers 0..count-1 that have started: the first frame at
// 255 with the sound (once a call), then up by their velocity and `more`
// (their cells, their fade).
template <typename More>
void RiseFrame(int count, int32_t f, uint8_t sound, More more) {
    // One object serves the whole loop, so sprites that share a start frame, such as a pair of
    // 720's sparks, give one sound between them.
    OncePerCallSound start;
    for (int i = 0; i < count; ++i) {
        // The exact float comparison below works because the start frames are small whole numbers.
        // The caller must raise f by one a call: a skipped start frame would leave that sprite at
        // level 0 for the whole animation.
        if (float(f) < SkillAnimParamB[i]) continue;
        if (float(f) == SkillAnimParamB[i]) {
            SkillAnimAlpha[i] = 255.0f;
            start.Play(sound);
        }
        // Also run on the start frame, so the first picture already has one step of motion and
        // fade: a puff of 719 is first drawn at 255 - 8.5 = 246.5.
        more(i);
    }
}

// --- 717 -------------------------------------------------------------------------------
// Beam k: aura 1000 + k (ParamD its cell + 1, ParamF its size factor), orb
// 100 + k (ParamB and ParamC the pulse, ParamD the fire frame), head 105 + k
// (ParamB its hit).
constexpr int kBeams = 5;
constexpr int kOrbs = 100;
// Orbs take slots 100-104 and heads 105-109 without a gap, so raising kBeams means moving this
// base too.
constexpr int kHeads = 105;

// Places beam 0 in front of the actor and beams 1-4 on an arc around a point 64 behind it, all
// based on the height of the target's centre. Whatever BeamFrame and the draw read must be set
// here, as the slots are shared with other animations.
void SetUp717(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double sign = AnimDirection(side);
    const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double targetSize = DollSize(AnimTarget(side)), actorSize = DollSize(actor);
    const Vec2 g{float(double(a.x) - sign * 64.0), t.y};
    for (int j = 0; j < 4; ++j) {
        // The arc lies on the side away from the target. For sign 1 the angles are -90, -135, -225
        // and -270 degrees: top, upper back, lower back, bottom. The extra quarter pi from j = 2
        // on skips the spot straight behind, -180.
        const double angle = -PI / 2.0 - sign * (j * PI / 4.0) - (j >= 2 ? sign * PI / 4.0 : 0.0);
        const double ox = 0.5 * 32.0 * targetSize * std::cos(angle), oy = 32.0 * targetSize * std::sin(angle);
        // Orb and head start on the same point, so the beam between them has no length yet; their
        // aura stands 16 further back.
        for (int slot : {kOrbs + 1 + j, kHeads + 1 + j})
            SkillAnimPos[slot] = Vec2{float(double(g.x) + sign * 16.0 + ox), float(double(g.y) + oy)};
        SkillAnimPos[kAuraSlot + 1 + j] = Vec2{float(double(g.x) + ox), float(double(g.y) + oy)};
        for (int slot : {kOrbs + 1 + j, kHeads + 1 + j})
            SkillAnimScale[slot] = SkillAnimParamB[slot] = SkillAnimParamC[slot] = 0.0f;
        SkillAnimVel[kHeads + 1 + j] = Vec2{float(sign * 64.0), 0.0f};
        SkillAnimAlpha[kHeads + 1 + j] = 255.0f;
        SkillAnimParamF[kAuraSlot + 1 + j] = 0.8f;
    }
    const Vec2 front{float(double(a.x) + sign * (32.0 * actorSize + 64.0)), t.y};
    SkillAnimPos[kOrbs] = SkillAnimPos[kHeads] = front;
    SkillAnimVel[kHeads] = Vec2{float(sign * 64.0), 0.0f};
    // The draw skips orb, head and beam while the head's level is 0, so beam 0 starts out hidden.
    // The other four start at level 255 but with size and pulse 0, which makes their drawn scale
    // 0.
    SkillAnimAlpha[kHeads] = 0.0f;
    for (int slot : {kOrbs, kHeads}) SkillAnimScale[slot] = SkillAnimParamB[slot] = SkillAnimParamC[slot] = 0.0f;
    // The top and bottom beams (1 and 4) fire at frame 60, the two between them at 70 and the main
    // beam last at 80.
    const float fireFrames[kBeams] = {80.0f, 60.0f, 70.0f, 70.0f, 60.0f};
    const float cells[kBeams] = {2.0f, 8.0f, 3.0f, 14.0f, 4.0f};
    for (int k = 0; k < kBeams; ++k) SkillAnimParamD[kOrbs + k] = fireFrames[k];
    StartChargeAura(Vec2{float(double(a.x) + sign * 32.0 * actorSize), t.y});
    SkillAnimParamF[kAuraSlot] = 1.0f;
    // Stored one higher than the cell: the draw takes 1 off, so 2, 8, 3, 14 and 4 pick cells 1, 7,
    // 2, 13 and 3, the same for aura, orb and beam.
    for (int k = 0; k < kBeams; ++k) SkillAnimParamD[kAuraSlot + k] = cells[k];
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void GrowAuras717(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    for (int k = 0; k < kBeams; ++k) {
        const int aura = kAuraSlot + k;
        const double factor = SkillAnimParamF[aura];
        // Step and limit share the factor, so all sizes fill up together: 8 a frame to 96 for the
        // main aura and 6.4 a frame to 76.8 for the small ones, 12 frames from 0 in both cases.
        SkillAnimScale[aura] = float(double(SkillAnimScale[aura]) + 8.0 * factor);
        if (double(SkillAnimScale[aura]) > 96.0 * factor) SkillAnimScale[aura] = float(96.0 * factor);
        TurnChargeAura(aura);
    }
    // The growth needs 12 frames from 0, which leaves the auras a short stand at full size before
    // the beams begin.
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

void Beams717(int32_t side) {
    int32_t f = SkillAnimFrame;
    // Upper limit of the phase; it normally ends sooner, through the jump of f when the main orb
    // closes.
    if (f >= 240) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    for (int k = 0; k < kBeams; ++k) {
        const int orb = kOrbs + k, head = kHeads + k;
        TurnChargeAura(kAuraSlot + k);
        const BeamCourse course{int32_t(SkillAnimParamD[orb]), 100, 0.1875f, 0.1875, 6.0, true};
        // The main orb closes last: the beams are over.
        if (BeamFrame(side, orb, head, f, course) && k == 0) f = 1024;
    }
    // After the main orb has closed this stores 1025, so the next call meets the limit of 240 and
    // goes on to the shrinking.
    SkillAnimFrame = f + 1;
}

void ShrinkAuras717(int32_t side) {
    for (int k = 0; k < kBeams; ++k) {
        const int aura = kAuraSlot + k;
        TurnChargeAura(aura);
        // Shrinks by the same factor as the growth, so large and small auras reach 0 together
        // after 12 frames. The clamp keeps the scale from going negative in the frames left before
        // the phase ends.
        SkillAnimScale[aura] = float(double(SkillAnimScale[aura]) - 8.0 * double(SkillAnimParamF[aura]));
        if (SkillAnimScale[aura] < 0.0f) SkillAnimScale[aura] = 0.0f;
    }
    if (++SkillAnimFrame > 16) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = kDonePhase;
    }
}

// --- 720 -------------------------------------------------------------------------------
constexpr int kSparks = 6;

// --- 721 -------------------------------------------------------------------------------
// Balls 0-7 (ParamB frames since the disc opened, ParamC delay, ParamD frames
// risen), stars 50 and 51 (ParamA orbit angle), the disc in slot 100 (ParamB
// its full size: the target's size class).
constexpr int kBalls = 8;
constexpr int kStars = 50;
constexpr int kDisc = 100;

// A star on its flat ellipse 32 x size above the target's centre.
void PlaceStar(int slot, int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double size = DollSize(target), a = SkillAnimParamA[slot];
    // The orbit is 16 x size to either side and a quarter of that up and down. For size 2 the star
    // swings 32 sideways and 8 vertically around a point 64 above the target's centre.
    SkillAnimPos[slot] = Vec2{float(double(t.x) + 16.0 * size * std::cos(a)),
                              float(double(t.y) - 32.0 * size + 0.25 * 16.0 * size * std::sin(a))};
}

void SetUp721(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < kBalls; ++i) {
        // Eight balls 8 x size apart, from -32 x size to +24 x size around the target's centre.
        SkillAnimPos[i] = Vec2{float(double(t.x) + size * (8.0 * i - 32.0)), float(kGroundLine)};
        // GetRandom can return its limit, so scales run from 1 to 3 in quarters, the delays below
        // are 0, 8, 16, 24 or 32 frames, and the upward speed is 1 to 5 sixths of the target's
        // size.
        SkillAnimScale[i] = float(1.0 + 0.25 * GetRandom(8));
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimParamC[i] = float(8 * GetRandom(4));
        SkillAnimParamD[i] = 0.0f;
        SkillAnimVel[i] = Vec2{0.0f, float(-(double(1 + GetRandom(4)) * size) / 6.0)};
    }
    for (int k = 0; k < 2; ++k) {
        const int star = kStars + k;
        // The second star starts half a turn from the first, and since both turn by the same step
        // they stay opposite each other.
        SkillAnimParamA[star] = float(-AnimDirection(side) * kPiF * k);
        PlaceStar(star, side);
        SkillAnimAngle[star] = 0.0f;
        SkillAnimScale[star] = 4.0f;
        SkillAnimAlpha[star] = 0.0f;
    }
    SkillAnimPos[kDisc] = Vec2{t.x, float(kGroundLine)};
    SkillAnimScale[kDisc] = 0.0f;
    SkillAnimAlpha[kDisc] = 255.0f;
    // Kept as the goal for the opening and as the measure of the step, a thirtieth of it per
    // frame, when opening and closing.
    SkillAnimParamB[kDisc] = float(size);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

void Circle721(int32_t side) {
    if (++SkillAnimFrame >= 90) {
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimAlpha[kStars] = SkillAnimAlpha[kStars + 1] = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    // A twentieth of pi a frame makes a full orbit in 40 frames. The sign follows the actor's
    // direction, so the stars circle the opposite way for the other side.
    const double turn = AnimDirection(side) * double(float(PI / 20.0));
    for (int star : {kStars, kStars + 1}) {
        PlaceStar(star, side);
        float& a = SkillAnimParamA[star];
        a = float(double(a) - turn);
        // Wraps the angle back by a whole turn, which leaves the star's place unchanged and keeps
        // the value small.
        if (double(a) > PI) a = float(double(a) - 2.0 * PI);
        else if (double(a) < -PI) a = float(double(a) + 2.0 * PI);
    }
    // Called in this phase alone, so the balls' delays count from the moment the disc is fully
    // open.
    RiseBubbles(0, kBalls);
}

}  // namespace

// ================================ Skill 717 ===============================================

int SkillAnimStep717(int32_t side) { return ThreePhaseStep(side, SetUp717, GrowAuras717, Beams717, ShrinkAuras717); }

// Each aura, then (while its head is shown) its orb, its head and the beam
// between them: beam.png's 64 x 16 cell turned a quarter about its bottom
// centre on the orb, stretched over the distance to the head.
void SkillAnimDrawFront717(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    for (int k = 0; k < kBeams; ++k) {
        const int cell = int(SkillAnimParamD[kAuraSlot + k]) - 1;
        DrawAuraLayer(AuraForm::Upright, kBlendAdd, s.mgc6[cell], kAuraSlot + k);
        if (!(SkillAnimAlpha[kHeads + k] > 0.0f)) continue;
        SetBlendMode(kBlendAdd, 255);
        const Vec2 orb = SkillAnimPos[kOrbs + k], head = SkillAnimPos[kHeads + k];
        // The pulse and size of the orb set the thickness of orb, head and beam alike; the main
        // beam gets 0.6 and the others 0.25.
        const double scale =
            double(SkillAnimParamB[kOrbs + k]) * double(SkillAnimScale[kOrbs + k]) * (k == 0 ? 0.6 : 0.25);
        DrawImageRotatedF(orb.x, orb.y, scale, 0.0, s.beamEnd[cell], 1);
        DrawImageRotatedF(head.x, head.y, scale, 0.0, s.beamEnd[cell], 1);
        // After the quarter turn the cell's height of 16 lies along the beam, so the distance
        // times 1/16 is the stretch: a head 320 away gives 20. A head to the left gives a negative
        // stretch, which flips the beam to that side. Only x counts, so the beam is level at the
        // orb's height.
        DrawImageRotated3F(orb.x, orb.y, 32.0f, 16.0f, scale, (double(head.x) - double(orb.x)) * 0.0625, PI / 2.0,
                           s.beam[cell], 1);
    }
    EndAnimDraw();
}

// ================================ Skill 718 ===============================================

int SkillAnimStep718(int32_t side) {
    float& darkness = SkillAnimAlpha[kScreenTintSlot];
    switch (SkillAnimPhase) {
    case 0:
        SetUpRisers(side, 16, float(PI / 2.0));
        for (int i = 0; i < 16; ++i) SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        darkness = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        // 32 calls bring the tint to exactly 64; the 33rd passes it, is set back to 64 and starts
        // the sparkles.
        darkness += 2.0;
        if (darkness > 64.0f) {
            darkness = 64.0f;
            SetDollPose(AnimActor(side), PoseActing);
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        // The last sparkle starts at frame 60 and lasts 32 frames, so all are out before 100. More
        // sparkles or a slower fade would need a longer phase.
        if (SkillAnimFrame >= 100) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // A sparkle's level runs out 32 frames after its start and is held
        // at 0 from then on (it is not drawn at 0 or below either way).
        RiseFrame(16, SkillAnimFrame, 10, [](int i) {
            SkillAnimPos[i].y += SkillAnimVel[i].y;
            CycleCells(SkillAnimParamC[i], SkillAnimParamD[i], 0, 3);
            LowerLevel(SkillAnimAlpha[i], kFadeStep);
        });
        ++SkillAnimFrame;
        return 1;
    case 3:
        darkness -= 2.0;
        if (darkness < 0.0f) {
            darkness = 0.0f;
            SkillAnimPhase = kDonePhase;
            SetDollPose(AnimActor(side), PoseNormal);
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront718(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < 16; ++i)
        if (LevelOf(SkillAnimAlpha[i]) > 0)
            DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.kiran[int(SkillAnimParamD[i])], SkillAnimScale[i], 0.0,
                           Flip(side));
    EndAnimDraw();
}

// ================================ Skill 719 ===============================================

int SkillAnimStep719(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SetUpRisers(side, 6, 0.0f);
        SetDollPose(actor, PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return 1;
    case 2:
        // 60 steps of 4.25 take the actor from 255 to 0, just as the phase ends; setting 0 here
        // gives the return a fixed starting point. The last puff, started at frame 20, is out by
        // frame 50.
        if (SkillAnimFrame >= 60) {
            actor.spriteAlpha = 0.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // A puff is out 30 frames after its start; its level is held at 0
        // from then on.
        RiseFrame(6, SkillAnimFrame, 39, [](int i) {
            SkillAnimPos[i].y += SkillAnimVel[i].y;
            LowerLevel(SkillAnimAlpha[i], 8.5);
        });
        ++SkillAnimFrame;
        actor.spriteAlpha = float(double(actor.spriteAlpha) - 4.25);
        return 1;
    case 3:
        // Twice the speed of the vanishing: 30 calls reach 255, and the next one passes it, is
        // clamped and ends the animation.
        actor.spriteAlpha = float(double(actor.spriteAlpha) + 8.5);
        if (actor.spriteAlpha > 255.0f) {
            SkillAnimPhase = kDonePhase;
            SetDollPose(actor, PoseNormal);
            actor.spriteAlpha = 255.0f;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront719(int32_t side) {
    BeginAnimDraw();
    // The slot range includes both ends and must match the 6 risers set up in phase 0.
    DrawSpriteLayer(0, 5, kBlendAdd, SkillEffectSheets.kemuridan[0], false, Flip(side));
    EndAnimDraw();
}

// ================================ Skill 720 ===============================================

int SkillAnimStep720(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor);
        const double size = DollSize(actor);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 2; ++k) {
                // Pair j starts at frame 4 j, with k = 0 on the left moving left and k = 1 on the
                // right moving right, so three pairs burst outward at frames 0, 4 and 8.
                const int s = 2 * j + k;
                SkillAnimPos[s] = Vec2{float(double(a.x) + size * (64.0 * k - 32.0)), float(double(a.y) - 16.0 * size)};
                SkillAnimVel[s] = Vec2{k == 0 ? -4.0f : 4.0f, 0.0f};
                SkillAnimParamB[s] = float(4 * j);
                SkillAnimAngle[s] = float(double(GetRandom(18)) * (kPiF / 18.0));
                SkillAnimScale[s] = 4.0f;
                SkillAnimAlpha[s] = 0.0f;
                SkillAnimParamC[s] = 0.0f;
                SkillAnimParamD[s] = 2.0f;
            }
        actor.tintColour = int32_t(MakeColor(255, 255, 255));
        actor.tintLevel = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    }
    case 1:
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseActing);
        // Reaches 128 after 32 calls; the 33rd passes it, is clamped and lets the sparks begin.
        // The tint then holds at 128 until phase 3 lowers it at the same rate.
        actor.tintLevel = float(double(actor.tintLevel) + 4.0);
        if (actor.tintLevel > 128.0f) {
            actor.tintLevel = 128.0f;
            actor.spriteX = 0.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        if (SkillAnimFrame >= 60) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // Each spark shows cells 2, 1 and 0 and is gone when it would show
        // the cell before 0.
        RiseFrame(kSparks, SkillAnimFrame, 10, [](int s) {
            SkillAnimPos[s].x += SkillAnimVel[s].x;
            SkillAnimParamC[s] += 1.0;
            // Four frames per cell, so a spark lasts 12 frames at full level and the last pair is
            // gone by frame 20 of the 60.
            if (SkillAnimParamC[s] >= 4.0f) {
                SkillAnimParamD[s] -= 1.0;
                SkillAnimParamC[s] = 0.0f;
            }
            // Must happen in the same call that takes the cell below 0: the draw uses the cell as
            // an index into kiran and is held back by the level alone.
            if (SkillAnimParamD[s] < 0.0f) SkillAnimAlpha[s] = 0.0f;
        });
        ++SkillAnimFrame;
        return 1;
    case 3:
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
        actor.tintLevel = float(double(actor.tintLevel) - 4.0);
        if (actor.tintLevel < 0.0f) {
            actor.tintLevel = 0.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = kDonePhase;
            SetDollPose(actor, PoseNormal);
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillAnimDrawFront720(int32_t side) {
    BeginAnimDraw();
    for (int s = 0; s < kSparks; ++s)
        if (LevelOf(SkillAnimAlpha[s]) > 0)
            DrawSlotSprite(s, kBlendAdd, SkillEffectSheets.kiran[int(SkillAnimParamD[s])], SkillAnimScale[s],
                           SkillAnimAngle[s], Flip(side));
    EndAnimDraw();
}

// ================================ Skill 721 ===============================================

int SkillAnimStep721(int32_t side) {
    switch (SkillAnimPhase) {
    case 0:
        SetUp721(side);
        return 1;
    case 1:
        // Opens in about 30 frames whatever the target's size. The test below clamps to the full
        // size, so rounding in the steps does not add up, and the phase change makes both sounds
        // play once.
        SkillAnimScale[kDisc] = float(double(SkillAnimScale[kDisc]) + double(SkillAnimParamB[kDisc]) / 30.0);
        if (SkillAnimScale[kDisc] >= SkillAnimParamB[kDisc]) {
            SkillAnimScale[kDisc] = SkillAnimParamB[kDisc];
            PlaySoundEffect(45);
            PlaySoundEffect(55);
            SkillAnimFrame = 0;
            SkillAnimAlpha[kStars] = SkillAnimAlpha[kStars + 1] = 255.0f;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        Circle721(side);
        return 1;
    case 3:
        SkillAnimScale[kDisc] = float(double(SkillAnimScale[kDisc]) - double(SkillAnimParamB[kDisc]) / 30.0);
        if (SkillAnimScale[kDisc] <= 0.0f) {
            // Hides the disc through its level, since the last step may leave the scale slightly
            // below 0.
            SkillAnimAlpha[kDisc] = 0.0f;
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The disc: maru.png cell 6 stretched four times as wide as high, lying on
// the ground line.
void SkillAnimDrawBack721(int32_t) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[kDisc]);
    if (level > 0) {
        SetBlendMode(kBlendAlpha, level);
        const Vec2 c = SkillAnimPos[kDisc];
        // Half the width; the half height is a quarter of it. For size 2 the open disc covers 128
        // x 32, centred on the ground line.
        const double w = 32.0 * double(SkillAnimScale[kDisc]);
        DrawImageStretched(int(double(c.x) - w), int(double(c.y) - w / 4.0), int(double(c.x) + w),
                           int(double(c.y) + w / 4.0), SkillEffectSheets.maru[6], 1);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront721(int32_t) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    // The stars have level 255 during the circling alone, so drawing them in the other phases
    // shows nothing.
    DrawSpriteLayer(kStars, kStars + 1, kBlendAlpha, s.hosi[8], false);
    DrawSpriteLayer(0, kBalls - 1, kBlendAdd, s.tyuudama[2], false);
    EndAnimDraw();
}
