/*
 * Plays a group of skill animations one call at a time: the step functions advance a phase number
 * and a frame counter, and the draw functions show what the steps left behind. Both meet in shared
 * slot arrays (position, speed, scale, alpha and the Param fields), so a skill's set-up, frame and
 * draw code must agree on which slots it uses and what a Param field means there. Set-up writes
 * the launch frames and flags and therefore has to run before the frame code. Some skills hand
 * their phases to the kit's step helpers as callbacks, while 742 and 743 switch on SkillAnimPhase
 * themselves, returning 1 while running and 0 once done.
 */
#include "skill_anims/anims_738_744.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// The upright aura (slot 1000) added at 255 in `auraImage`, then the
// member's sprites: the draw-front shape of 738, 739 and 740.
void DrawAuraAndSprites(int auraImage, void (*sprites)()) {
    BeginAnimDraw();
    // The aura goes down first so that the sprites lie over it. The callback runs between
    // BeginAnimDraw and EndAnimDraw and must not open or close that pair itself.
    DrawUprightAura(auraImage);
    sprites();
    EndAnimDraw();
}

// The fan of 739 and 740: slot s = 3j + k leaves from `from` at `speed`
// along the aim at the target's centre turned by d x (k - 1) x pi / 20,
// drawn turned by pi / 2 from the aim; volley j starts 10 j frames on.
void SetUpFan(int32_t side, Vec2 from, double speed) {
    const Vec2 t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    const double aim = std::atan2(double(t.y) - double(from.y), double(t.x) - double(from.x));
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const int s = 3 * j + k;
            SkillAnimPos[s] = from;
            // With d = 1 the three balls of a volley leave at -9, 0 and +9 degrees from the aim; d
            // = -1 swaps the outer two, so the fan is mirrored for the other side.
            PolarToVector(SkillAnimVel[s], float(aim + d * (double(k) * PI / 20.0 - PI / 20.0)), float(speed));
            SkillAnimAngle[s] = float(aim + PI / 2.0);
            SkillAnimScale[s] = 4.0f;
            SkillAnimAlpha[s] = 0.0f;
            // The nine balls share one starting point, and the launch frames 0, 10 and 20 alone
            // keep the volleys apart. ParamC is the struck flag and has to start at 0.
            SkillAnimParamB[s] = float(10 * j);
            SkillAnimParamC[s] = 0.0f;
        }
}

// --- 738 -------------------------------------------------------------------------------
constexpr int kStars = 4;

// A star's tilt at screen x: pi/8 x sin(-x/64).
float StarTilt(float x) { return float(std::sin(-double(x) * 0.015625) * PI * 0.125); }

// Every star clinks (71) as it leaves and as it turns off the actor.
constexpr BounceCourse kStarCourse{71, 0, 71, 0, StarTilt, true};

void DrawStars() {
    for (int i = 0; i < kStars; ++i) DrawTiltedSprite(i, SkillEffectSheets.hosi[2]);
}

// --- 739 -------------------------------------------------------------------------------
constexpr int kBalls = 9;

// One call of the volleys (at most 60), the counter n: each ball leaves with
// a clink (71) and strikes with 68, one of each a call; once every ball is
// out (none launched counts) the next call closes.
void Volleys739(int32_t side) {
    const int32_t n = SkillAnimFrame;
    // These live for one call only. Three balls share each launch frame, so without them the same
    // sound would be started three times at once.
    OncePerCallSound launch, strike;
    ShotCourseFrame(
        side, kBalls, 60,
        [&](int s, bool move) {
            // The course helper decides whether a ball is under way. The equality test in the
            // other branch picks out the single call in which n reaches the ball's launch frame,
            // and there the ball is shown but not yet moved by this callback.
            if (move) {
                MoveSprite(s);
            } else if (n == int32_t(SkillAnimParamB[s])) {
                SkillAnimAlpha[s] = 255.0f;
                launch.Play(71);
            }
        },
        [&](int) { strike.Play(68); });
}

void DrawColouredBalls() {
    for (int s = 0; s < kBalls; ++s) {
        // Slots 0-2 hold the colours for all nine balls, stored as cell + 1. Ball 5 reads slot 5 %
        // 3 = 2, finds 3 and takes cell 2; a value outside 1-15 draws nothing instead of reading
        // past the sheet.
        const int cell = int(SkillAnimParamD[s % 3]) - 1;
        if (cell < 0 || cell > 14) continue;
        DrawSlotSprite(s, kBlendAdd, SkillEffectSheets.tyuudama[cell], double(SkillAnimScale[s]),
                       double(SkillAnimAngle[s]));
    }
}

// --- 740 -------------------------------------------------------------------------------
constexpr int kBigBall = 100;

// Counter n of the burst.
void Burst740(int32_t side, int32_t n) {
    Battler& target = AnimTarget(side);
    TurnChargeAura();
    // The large ball's ParamC selects the stage: 0 while it flies, 1 from its strike on. Both
    // stages never run in the same call, because the flying one returns early.
    if (SkillAnimParamC[kBigBall] == 0.0f) {
        bool launched = false;
        if (n >= int32_t(SkillAnimParamB[kBigBall])) {
            MoveSprite(kBigBall);
            if (n == int32_t(SkillAnimParamB[kBigBall])) {
                SkillAnimAlpha[kBigBall] = 255.0f;
                PlaySoundEffect(89);
                // Remembered so that a ball which already touches the target in its launch call
                // plays only the launch sound and not the strike sound on top.
                launched = true;
            }
        }
        if (HitsTarget(side, kBigBall)) {
            if (!launched) PlaySoundEffect(71);
            SkillAnimParamC[kBigBall] = 1.0f;
        }
        return;
    }
    LowerLevel(SkillAnimAlpha[kBigBall], 16.0);
    OncePerCallSound strike;
    for (int s = 0; s < kBalls; ++s) {
        // A ball waits on the target's edge until its volley leaves: only a
        // ball on its way is tested, so each volley touches on its first move.
        if (SkillAnimParamB[s] > SkillAnimParamD[kBigBall]) continue;
        // ParamD of the large ball counts calls since its strike and is compared with launch
        // frames 0, 10 and 20. Both hold small whole numbers, which a float stores exactly, so
        // testing for equality is reliable.
        if (SkillAnimParamB[s] == SkillAnimParamD[kBigBall]) SkillAnimAlpha[s] = 255.0f;
        MoveSprite(s);
        // A ball can stay over the doll's picture for many calls; the ParamC flag lets it strike
        // only once.
        if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
            SkillAnimParamC[s] = 1.0f;
            strike.Play(68);
            SetDollPose(target, PoseHit);
        }
    }
    // Counted after the loop, so the first call of this stage still sees 0 and sends the first
    // volley off at once.
    SkillAnimParamD[kBigBall] += 1.0;
}

void DrawBurst() {
    // The layer is given by its first and last slot, so naming kBigBall twice draws that one
    // sprite.
    DrawSpriteLayer(kBigBall, kBigBall, kBlendAdd, SkillEffectSheets.tyuudama[2]);
    DrawSpriteLayer(0, kBalls - 1, kBlendAdd, SkillEffectSheets.tyuudama[2]);
}

// --- 743 -------------------------------------------------------------------------------
constexpr int kOrb = 0, kPillar = 1, kRays = 10, kRayCount = 16;

// The pillar's stages, each running on into the next in the same call.
void RaisePillar() {
    // The stage lives in ParamB of the pillar's slot. Set-up leaves it at 0, which matches none of
    // the tests below, so calling this each frame does nothing until the orb lands and sets it to
    // 1.
    float& width = SkillAnimScale[kPillar];
    float& stage = SkillAnimParamB[kPillar];
    if (stage == 1.0f) {
        // At 0.4 a call the pillar needs about ten calls to open to 4; the clamp removes any
        // overshoot before the hold begins.
        width += 0.4;
        if (width > 4.0f) {
            width = 4.0f;
            stage = 2.0f;
        }
    }
    if (stage == 2.0f) {
        // The test uses the count from before the increment, so the hold ends when that count is
        // 65, on the 66th call of this stage.
        const float held = SkillAnimParamD[kPillar];
        SkillAnimParamD[kPillar] = held + 1.0f;
        if (held > 64.0f) stage = 3.0f;
    }
    if (stage == 3.0f) {
        // Closing is four times slower than opening: 0.1 a call from 4 takes about forty calls.
        width -= 0.1;
        if (width < 0.0f) {
            width = 0.0f;
            SkillAnimFrame = 1000;  // the next call ends the dive
        }
    }
}

}  // namespace

// ================================ Skill 738 ===============================================

int SkillAnimStep738(int32_t side) {
    // Set-up, frame and closing all get the same star count, so the slots that are filled, moved
    // and cleared stay the same ones.
    return ChargedShotStep(
        side, [](int32_t s) { SetUpBounceCourse(s, kStars); },
        [](int32_t s) { BounceCourseFrame(s, kStars, kStarCourse); }, [](int32_t s) { CloseAuraClearing(s, kStars); },
        true);
}

void SkillAnimDrawFront738(int32_t) { DrawAuraAndSprites(SkillEffectSheets.mgc5[13], DrawStars); }

// ================================ Skill 739 ===============================================

int SkillAnimStep739(int32_t side) {
    return ChargedShotStep(
        side,
        [](int32_t side) {
            // The fan starts at the point where the aura stands, so the balls come out of it.
            SetUpFan(side, UprightAuraPlace(side), 24.0);
            // Cell + 1 for the three places within a volley; DrawColouredBalls subtracts the 1
            // again.
            SkillAnimParamD[0] = 2.0f;
            SkillAnimParamD[1] = 4.0f;
            SkillAnimParamD[2] = 3.0f;
            StartChargeAura(UprightAuraPlace(side));
            SkillAnimFrame = 0;
            SkillAnimPhase = 1;
        },
        Volleys739,
        [](int32_t side) { CloseAuraClearing(side, kBalls); });
}

void SkillAnimDrawFront739(int32_t) { DrawAuraAndSprites(SkillEffectSheets.mgc6[13], DrawColouredBalls); }

// ================================ Skill 740 ===============================================

int SkillAnimStep740(int32_t side) {
    return ChargedShotStep(
        side,
        [](int32_t side) {
            const Battler& actor = AnimActor(side);
            const Battler& target = AnimTarget(side);
            const Vec2 a = DollCentre(actor), t = DollCentre(target);
            const double d = AnimDirection(side);
            // The large ball starts in front of the actor but at the height of the target's
            // centre, so a purely horizontal speed carries it into the target.
            const Vec2 q{float(double(a.x) + d * 32.0 * double(DollSize(actor))), t.y};
            // The near side of the target, where the small balls wait. With d = 1, size 2 and a
            // target centre at x = 900 this is 900 - 64 = 836. It has the centre's height as well,
            // so the middle ball of each volley flies level.
            const Vec2 r{float(double(t.x) - d * 32.0 * double(DollSize(target))), t.y};
            SetUpFan(side, r, 8.0);
            SkillAnimPos[kBigBall] = q;
            SkillAnimVel[kBigBall] = Vec2{float(d * 16.0), 0.0f};
            SkillAnimAngle[kBigBall] = float(d * PI / 2.0);
            SkillAnimScale[kBigBall] = 8.0f;
            // A launch frame of 0 makes the ball leave in the first call of the burst phase.
            SkillAnimAlpha[kBigBall] = SkillAnimParamB[kBigBall] = 0.0f;
            SkillAnimParamC[kBigBall] = SkillAnimParamD[kBigBall] = 0.0f;
            StartChargeAura(q);
            SkillAnimFrame = 0;
            SkillAnimPhase = 1;
        },
        [](int32_t side) {
            const int32_t n = SkillAnimFrame;
            // The phase ends on this count alone, whether or not the large ball has struck. If it
            // never strikes, the small balls stay at alpha 0 throughout.
            if (n >= 90) {
                SkillAnimFrame = 0;
                SkillAnimPhase = 3;
                return;
            }
            Burst740(side, n);
            SkillAnimFrame = n + 1;
        },
        [](int32_t side) { CloseAuraClearing(side, kBalls); });
}

void SkillAnimDrawFront740(int32_t) { DrawAuraAndSprites(SkillEffectSheets.mgc6[13], DrawBurst); }

// ================================ Skill 742 ===============================================
// Slot 0: ParamB the forward place (from 128), ParamC the backward one (from
// -128), drawing 4 closer after every round of three frames.

int SkillAnimStep742(int32_t side) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        SkillAnimFrame = 0;
        // These are offsets for the actor's picture, where 0 is its own place. They shrink
        // together, so the two outer pictures stay mirrored about the doll.
        SkillAnimParamB[0] = 128.0f;
        SkillAnimParamC[0] = -128.0f;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        PlaySoundEffect(158);
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return 1;
    case 2: {
        const int32_t n = SkillAnimFrame;
        // Ninety calls make thirty rounds. The last round still shows the picture at 128 - 29 x 4
        // = 12 on either side, so the offsets never cross over.
        if (n >= 90) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        // One place is shown per call: for n = 0, 1, 2 the offsets are 128, -128 and 0, for n = 3,
        // 4, 5 they are 124, -124 and 0.
        switch (n % 3) {
        case 0: actor.spriteX = SkillAnimParamB[0]; break;
        case 1: actor.spriteX = SkillAnimParamC[0]; break;
        default:
            actor.spriteX = 0.0f;
            SkillAnimParamB[0] -= 4.0;
            SkillAnimParamC[0] += 4.0;
            break;
        }
        SkillAnimFrame = n + 1;
        return 1;
    }
    case 3:
        // The offset belongs to the battler and outlives the animation, so it has to be 0 before
        // the skill ends.
        actor.spriteX = 0.0f;
        SetDollPose(actor, PoseNormal);
        SkillAnimPhase = kDonePhase;
        return 1;
    default:
        return 0;
    }
}

// ================================ Skill 743 ===============================================

int SkillAnimStep743(int32_t side) {
    Battler& actor = AnimActor(side);
    Battler& target = AnimTarget(side);
    // The alpha of the aura slot serves as the darkening level, which SkillAnimDrawBack743 hands
    // to the tint layer by the same slot.
    float& darkening = SkillAnimAlpha[kAuraSlot];
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor), t = DollCentre(target);
        const Vec2 above{a.x, float(double(a.y) - 64.0 * double(DollSize(actor)))};
        const Vec2 ground{t.x, float(kGroundLine)};
        SkillAnimPos[kOrb] = above;
        SkillAnimGoal[kOrb] = ground;
        SkillAnimParamA[kOrb] =
            float(std::atan2(kGroundLine - double(above.y), double(ground.x) - double(above.x)));
        // Aimed once, here, with 32 a frame along the line from above the actor to the ground
        // under the target. The orb does not steer afterwards.
        PolarToVector(SkillAnimVel[kOrb], SkillAnimParamA[kOrb], 32.0f);
        SkillAnimAngle[kOrb] = float(double(SkillAnimParamA[kOrb]) + PI / 2.0);
        SkillAnimScale[kOrb] = 0.0f;
        SkillAnimAlpha[kOrb] = 255.0f;
        SkillAnimParamB[kOrb] = 1.0f;
        SkillAnimParamC[kOrb] = 0.0f;
        SkillAnimPos[kPillar] = ground;
        SkillAnimAlpha[kPillar] = SkillAnimScale[kPillar] = 0.0f;
        // Stage 0 keeps RaisePillar idle until the orb has landed.
        SkillAnimParamB[kPillar] = SkillAnimParamC[kPillar] = SkillAnimParamD[kPillar] = 0.0f;
        // The rays gather at the very point where the orb swells.
        SetUpConvergingBeams(kRays, kRayCount, above);
        darkening = 0.0f;
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        PlaySoundEffect(SoundCharge);
        return 1;
    }
    case 1: {  // the rays gather
        if (SkillAnimFrame == 0) SetDollPose(actor, PoseActing);
        const int32_t f = ++SkillAnimFrame;
        ConvergingBeamsFrame(kRays, kRayCount, f, double(0.2f));
        darkening += 2.0;
        SkillAnimScale[kOrb] += 0.0625;
        // After 64 calls the sums are already 64 x 2 = 128 and 64 x 0.0625 = 4, so the values set
        // here agree with them and nothing jumps.
        if (f >= 64) {
            SkillAnimPhase = 2;
            darkening = 128.0f;
            SkillAnimFrame = 0;
            SkillAnimScale[kOrb] = 4.0f;
        }
        return 1;
    }
    case 2: {  // the dive and the pillar
        const int32_t f = ++SkillAnimFrame;
        // Reached by counting, or early when RaisePillar sets the counter to 1000 after the pillar
        // has closed.
        if (f >= 240) {
            SkillAnimPhase = 3;
            return 1;
        }
        if (f >= int32_t(SkillAnimParamB[kOrb])) {
            MoveSprite(kOrb);
            if (f == 1) PlaySoundEffect(89);
        }
        // The orb's ParamC runs 0 in flight, 1 after touching the target, 2 after landing. Each
        // step asks for the one before it, so neither can happen twice, and an orb that never
        // touches the target raises no pillar.
        if (HitsTarget(side, kOrb, 64.0) && SkillAnimParamC[kOrb] == 0.0f) {
            SkillAnimParamC[kOrb] = 1.0f;
            SetDollPose(target, PoseHit);
        }
        if (SkillAnimPos[kOrb].y > 474.0f && SkillAnimParamC[kOrb] == 1.0f) {
            SkillAnimParamC[kOrb] = 2.0f;
            SkillAnimAlpha[kOrb] = 0.0f;
            PlaySoundEffect(95);
            SkillAnimParamB[kPillar] = 1.0f;
            // The orb moves up to 32 in a frame and may overshoot the ground point, so the pillar
            // takes the x where it really went under. It is copied once, because the hidden orb
            // keeps moving.
            SkillAnimPos[kPillar].x = SkillAnimPos[kOrb].x;
        }
        RaisePillar();
        return 1;
    }
    case 3:  // the darkening lifts
        SetDollPose(actor, PoseNormal);
        // The phase repeats until the level has run down from 128; only then are the target's
        // picture offsets cleared and the skill marked done.
        if (LowerLevel(darkening, 4.0)) {
            SkillAnimPhase = kDonePhase;
            target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
            SkillAnimAlpha[kOrb] = 0.0f;
        }
        return 1;
    default:
        return 0;
    }
}

void SkillAnimDrawBack743(int32_t) {
    // Subtracting white takes the same amount from each colour channel, which darkens the scene
    // without tinting it.
    DrawTintLayer(255, 255, 255, kBlendSubtract, kAuraSlot);
    EndAnimDraw();
}

void SkillAnimDrawFront743(int32_t) {
    BeginAnimDraw();
    DrawConvergingBeams(kRays, kRayCount, SkillEffectSheets.laser[5]);
    DrawSlotSprite(kOrb, kBlendAdd, MawaruGensouImage, double(SkillAnimScale[kOrb]), double(SkillAnimAngle[kOrb]));
    if (SkillAnimScale[kPillar] > 0.0f) {
        SetBlendMode(kBlendAdd, 255);
        // Only the horizontal scale follows the pillar's width. The vertical one stays at 128, so
        // the pillar thickens and thins without changing its length.
        DrawImageRotated3F(SkillAnimPos[kPillar].x, SkillAnimPos[kPillar].y, 32.0f, 16.0f,
                           double(SkillAnimScale[kPillar]), 128.0, 0.0, SkillEffectSheets.beam[13], 1, 0);
    }
    EndAnimDraw();
}

// ================================ Skill 744 ===============================================

namespace {

void Close744(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseNormal);
    SkillAnimPhase = kDonePhase;
}

void SetUp744(int32_t side) {
    Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < 2; ++i) {
        // Both pictures start above the screen, shifted sideways by a random amount that grows
        // with the target: a draw of 20 on size 2 gives 2 x 5 = 10.
        SkillAnimPos[i] = Vec2{float(double(t.x) + size * double(GetRandom(30) - 15)), -128.0f};
        SkillAnimVel[i] = Vec2{0.0f, 0.0f};
        SkillAnimAngle[i] = SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamB[i] = float(4 * i);
        SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        SkillAnimParamF[i] = float(GetRandom(5));  // drawn, never read
    }
    EnterFirstPhase();
}

void Open744(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    SkillAnimFrame = 0;
    // The opening lasts a single call: it sets the pose and passes straight on to the fall.
    SkillAnimPhase = 2;
}

void Body744(int32_t side) {
    Battler& target = AnimTarget(side);
    const int32_t n = SkillAnimFrame;
    if (n >= 100) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    const Vec2 t = DollCentre(target);
    OncePerCallSound fall, strike;
    for (int i = 0; i < 2; ++i) {
        if (SkillAnimParamB[i] > float(n)) continue;
        if (SkillAnimParamB[i] == float(n)) {
            SkillAnimAlpha[i] = 255.0f;
            fall.Play(113);
        }
        // Speed grows before the move, so the falls are 1, 2, 3 and so on. After 24 calls a
        // picture has dropped 300, from -128 to 172.
        SkillAnimVel[i].y += 1.0;
        MoveSprite(i);
        // The contact point: 9 x scale up and to the left of the centre.
        Vec2 c;
        // With scale 4 the tested point lies 36 left of and 36 above the picture's position.
        SubtractScalarVec2(c, SkillAnimPos[i], float(9.0 * double(SkillAnimScale[i])));
        if (HitTestDollImage(target, c.x, c.y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            // If both pictures strike in one call, the pair of sounds is still played only once.
            if (!strike.requested) {
                PlaySoundEffect(5);
                strike.Play(68);
            }
            SetDollPose(target, PoseHit);
        }
        // Tested anew after the pose change above, with ParamD as its own flag, so a picture
        // rebounds once and then falls on through the doll.
        if (HitTestDollImage(target, c.x, c.y, 0.0) && SkillAnimParamD[i] == 0.0f) {
            SkillAnimVel[i].y = -12.0f;
            // Pushes the picture away from the target's middle: 40 to the right of it, the term is
            // -(-40) x 0.1, a speed of 4 to the right.
            SkillAnimVel[i].x = float(double(SkillAnimVel[i].x) - (double(t.x) - double(SkillAnimPos[i].x)) * 0.1);
            SkillAnimParamD[i] = 1.0f;
        }
    }
    SkillAnimFrame = n + 1;
}

}  // namespace

int SkillAnimStep744(int32_t side) {
    return ThreePhaseStep(side, SetUp744, Open744, Body744, Close744);
}

void SkillAnimDrawFront744(int32_t) {
    BeginAnimDraw();
    // Drawn at a fixed scale of 2; the slot's own scale of 4 serves only for the contact point in
    // Body744.
    for (int i = 0; i < 2; ++i)
        DrawSlotSprite(i, kBlendAlpha, WordBreakImage, 2.0, double(SkillAnimAngle[i]));
    EndAnimDraw();
}

// The fanned triple volley (step VolleyStep) in fuda.png cell 13.
void SkillAnimDrawFront741(int32_t) { DrawVolleyFront(13, kBlendAlpha); }
