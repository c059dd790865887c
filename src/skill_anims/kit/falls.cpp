/*
 * Plays and draws effects that sweep along the ground or drop from above: a shock wave, a tiled
 * column, an ice block, bouncing stones and an iron ball with loose pieces. All state lives in the
 * shared SkillAnim slot arrays, and ParamA to ParamF mean something different in each effect, so
 * two effects must not hold the same slots at once. Step functions choose their work from
 * SkillAnimPhase and SkillAnimFrame and answer 0 once done, while the frame functions advance one
 * effect for a caller that keeps the phases. Draw functions only read the slots, so the set-up has
 * to run first.
 */
#include "skill_anims/kit/falls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/battle_state.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"

void ShockWaveSetUp(int32_t side, const ShockWaveValues& v) {
    const double size = ActorSize(side);
    SkillAnimPos[0] = Vec2{DollCentre(AnimActor(side)).x, float(kGroundLine - v.yPerSize * size)};
    SkillAnimVel[0] = Vec2{float(v.speed * AnimDirection(side)), 0.0f};
    SkillAnimAngle[0] = 0.0f;
    SkillAnimScale[0] = float(size * v.scalePerSize);
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimParamA[0] = 0.0f;
}

void ShockWaveRunFrame(int32_t side, int f, const ShockWaveValues& v) {
    MoveSprite(0);
    // Flips between 0 and 1 on each call, and DrawShockWave uses it as the cell index. The set-up
    // leaves 0, so the first visible frame shows cell 1.
    SkillAnimParamA[0] = SkillAnimParamA[0] == 0.0f ? 1.0f : 0.0f;
    if (f == 1) {
        SkillAnimAlpha[0] = 255.0f;
        PlaySoundEffect(89);
        if (v.secondSound) PlaySoundEffect(v.secondSound);
    }
    // The strike goes by the frame count alone, with no hit test. ShockWaveStep passes only frames
    // 1 to 59, so a strike frame outside that range would never hit.
    if (f == v.strikeFrame) {
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
    }
}

int ShockWaveStep(int32_t side, const ShockWaveValues& v) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0:
        ShockWaveSetUp(side, v);
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        // The set-up call also counts as the first wind-up frame, so the pose is held for 16 calls
        // in all, not 17.
        [[fallthrough]];
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        if (SkillAnimFrame >= 16) AdvanceAnimPhase();
        return 1;
    case 2: {
        const int f = ++SkillAnimFrame;
        // The 60th call cleans up and answers 0 without moving the wave, which therefore runs for
        // 59 frames.
        if (f >= 60) {
            SetDollPose(actor, PoseNormal);
            SkillAnimAlpha[0] = 0.0f;
            FinishAnimSteps();
            return 0;
        }
        ShockWaveRunFrame(side, f, v);
        return 1;
    }
    default:
        return 0;
    }
}

void DrawShockWave(int32_t side, const int32_t* cells) {
    BeginAnimDraw();
    DrawSlotSprite(0, kBlendAdd, cells[int(SkillAnimParamA[0]) & 1], double(SkillAnimScale[0]), double(SkillAnimAngle[0]),
             side == 1 ? 1 : 0);
    EndAnimDraw();
}

void DrawFallingColumn(int image, int first, int count) {
    const int level = LevelOf(SkillAnimAlpha[first]);
    if (level <= 0) return;
    SetBlendMode(kBlendAlpha, level);
    for (int k = first; k < first + count; ++k)
        DrawImageRotated(int(SkillAnimPos[k].x), int(SkillAnimPos[k].y), double(SkillAnimScale[first]), 0.0, image, 1,
                         0);
}

// Leaves the level at 0, and IceBlockFrame never raises it, so the caller has to show the block
// itself.
void IceBlockSetUp(int32_t side, int slot) {
    SkillAnimPos[slot] = DollCentre(AnimTarget(side));
    SkillAnimScale[slot] = SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = SkillAnimParamB[slot] = 0.0f;
}

int IceBlockFrame(int32_t side, int slot) {
    const double st = DollSize(AnimTarget(side));
    // Grows by a sixteenth of the target's size a frame and is then held at full size, which it
    // reaches after 16 frames.
    SkillAnimScale[slot] += st * 0.0625;
    if (double(SkillAnimScale[slot]) > st) SkillAnimScale[slot] = float(st);
    SkillAnimParamA[slot] += 1.0;
    const int age = int(SkillAnimParamA[slot]);
    // Integer division gives each crack stage four frames: ages 17-19 still give 0, 20-23 give 1,
    // 24-27 give 2 and 28-31 give 3. From age 32 the value is 4 or more, which DrawIceBlock no
    // longer overlays.
    if (age >= 17) SkillAnimParamB[slot] = float((age - 16) / 4);
    // The age test comes first, so the level is left alone until frame 65 and melts only from then
    // on.
    if (age >= 65 && LowerLevel(SkillAnimAlpha[slot], 8.0)) return 1;
    return 0;
}

void DrawIceBlock(int slot) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    const int crack = int(SkillAnimParamB[slot]);
    const Vec2 p = SkillAnimPos[slot];
    const double scale = SkillAnimScale[slot];
    SetBlendMode(kBlendAdd, level);
    DrawImageRotatedF(p.x, p.y, scale, 0.0, SkillEffectSheets.touketu[0], 1, 0);
    // The crack is added over the whole block and does not replace it; the range test also keeps
    // the index within the crack cells.
    if (crack >= 1 && crack <= 3) DrawImageRotatedF(p.x, p.y, scale, 0.0, SkillEffectSheets.touketu[crack], 1, 0);
}

namespace {

// ================================ Skill 571 ===============================================
// The column: slots 1001-1012; the fall speed SkillAnimVel[1001].y, the scale
// SkillAnimScale[1001] and the level SkillAnimAlpha[1001] are common to all.
constexpr int kColumn = 1001;

constexpr int kColumnCount = 12;

constexpr int32_t kColumnHold = 120;

constexpr uint8_t kColumnSound = 147;

void FallColumn() { MoveColumnTiles(kColumn, kColumnCount); }

}  // namespace

int FallingColumnStep(int32_t side, int unreadRandoms, uint8_t secondSound) {
    float& level = SkillAnimAlpha[kColumn];
    switch (SkillAnimPhase) {
    case 0:
        // Values nothing reads; drawing them keeps the generator's course.
        for (int i = 0; i < unreadRandoms; ++i) SkillAnimParamA[i] = float(GetRandom(30));
        // Tiles are stacked upwards 880 pixels apart: the first at 278, the next at -602, the last
        // at -9402. At 24 pixels a frame a new tile arrives about every 37 frames, so the stack
        // outlasts the 120-frame hold, in which it falls 2880 pixels.
        for (int n = 0; n < kColumnCount; ++n) SkillAnimPos[kColumn + n] = Vec2{480.0f, float(278.0 - 880.0 * n)};
        SkillAnimVel[kColumn].y = 24.0f;
        SkillAnimScale[kColumn] = 4.0f;
        level = 0.0f;
        PlaySoundEffect(kColumnSound);
        if (secondSound != 0) PlaySoundEffect(secondSound);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        return 1;
    case 1:
        FallColumn();
        level = float(double(level) + kFadeStep);
        if (level >= 255.0f) {
            level = 255.0f;
            SkillAnimFrame = 0;
            SkillAnimPhase = 2;
        }
        return 1;
    case 2:
        // The counter runs from 0 to 119 while the column falls; the call that finds 120 only
        // changes the phase, so the tiles stand still for that one call.
        if (SkillAnimFrame >= kColumnHold) {
            SkillAnimFrame = 0;
            SkillAnimPhase = 3;
            return 1;
        }
        FallColumn();
        SkillAnimFrame += 1;
        return 1;
    case 3:
        FallColumn();
        level = float(double(level) - kFadeStep);
        if (level < 0.0f) level = 0.0f;
        if (level <= 0.0f) {
            SetDollPose(AnimActor(side), PoseNormal);
            SkillAnimPhase = kDonePhase;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void DrawAt(int slot, int mode, int image, double angle, int flip) {
    SetBlendMode(mode, LevelOf(SkillAnimAlpha[slot]));
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]), angle, image, 1, flip);
}

// Putting the element exactly on the line matters as much as turning its speed. One that lands 19
// pixels too low at speed 20 rebounds at 16 and would still be 3 pixels below, so the next call
// would turn it down again.
void GroundBounce(int slot) {
    if (double(SkillAnimPos[slot].y) <= kGroundLine) return;
    SkillAnimPos[slot].y = float(kGroundLine);
    SkillAnimVel[slot].y = float(-double(0.8f) * double(SkillAnimVel[slot].y));
}

void DrawMudBalls(int auraImage, const int32_t* cells) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    for (int i = 0; i < 3; ++i) {
        const int cell = int(SkillAnimParamE[i]);
        // A ball whose cell has reached 4 is past its last picture; the test also keeps the index
        // inside `cells`.
        if (Shown(i) && cell < 4) DrawAt(i, kBlendAlpha, cells[cell], 0.0);
    }
    EndAnimDraw();
}

// The stones' rain, shared with 270 and 272.
void StoneRainFrame(int32_t side, int count, int rainFrames, bool bounceOffTarget) {
    const int c = SkillAnimFrame;
    if (PhaseOver(rainFrames)) return;
    Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x;
    OncePerCallSound fall, hit;
    for (int i = 0; i < count; ++i) {
        // Launch frames are compared with the counter before its raise, so 0 is the first. They
        // must be whole numbers: the equality below is what makes a stone visible, and a
        // fractional one would fall unseen.
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        if (double(SkillAnimParamA[i]) == double(c)) {
            SkillAnimAlpha[i] = 255.0f;
            fall.Play(113);
        }
        SkillAnimVel[i].y = float(double(SkillAnimVel[i].y) + 1.0);
        MoveSprite(i);
        // Reach grows with the stone's scale: at scale 2 it is 18 pixels, so the stone rebounds
        // once its centre is less than 18 above the ground line.
        const double reach = 9.0 * double(SkillAnimScale[i]);
        const Vec2 p = SkillAnimPos[i];
        // Pushed away from the target's centre line by a tenth of the distance.
        const auto pushAway = [&] { SkillAnimVel[i].x = float(double(SkillAnimVel[i].x) - (tx - double(p.x)) * 0.1); };
        if (SkillAnimParamB[i] == 0.0f &&
            HitTestDollImage(target, float(double(p.x) - reach), float(double(p.y) - reach), 0.0)) {
            SkillAnimParamB[i] = 1.0f;
            if (bounceOffTarget) {
                SkillAnimVel[i].y = -12.0f;
                pushAway();
            }
            hit.Play(68);
            SetDollPose(target, PoseHit);
        }
        // ParamC allows a single rebound. The stone is not put back on the floor, so without the
        // flag it could be thrown up again on the next frame; after its second fall it drops out
        // through the floor.
        if (SkillAnimParamC[i] == 0.0f && double(p.y) > kGroundLine - reach) {
            SkillAnimParamC[i] = 1.0f;
            SkillAnimVel[i].y = -12.0f;
            if (!bounceOffTarget) pushAway();
        }
    }
    SkillAnimFrame = c + 1;
}

namespace {

constexpr int kPieces = 16, kBall = 100;

// ParamB is the piece's stage. At 0 the first landing halves the rebound and picks a random
// sideways speed from -4 to 3; at 1 each further landing halves both speeds until the piece
// settles. At 2, set when the ball lands, neither branch applies and the piece falls through the
// floor.
void MovePiece(int k) {
    SkillAnimAngle[k] += 1.0;
    SkillAnimVel[k].y += 1.0;
    MoveSprite(k);
    const float floor = float(kGroundLine - 19.0 * double(SkillAnimScale[k]));
    if (SkillAnimPos[k].y <= floor) return;
    if (SkillAnimParamB[k] == 0.0f) {
        SkillAnimPos[k].y = floor;
        SkillAnimVel[k].y = float(-0.5 * double(SkillAnimVel[k].y));
        SkillAnimVel[k].x = float(GetRandom(7) - 4);
        SkillAnimParamB[k] = 1.0f;
    } else if (SkillAnimParamB[k] == 1.0f) {
        SkillAnimPos[k].y = floor;
        SkillAnimVel[k].y = float(-0.5 * double(SkillAnimVel[k].y));
        SkillAnimVel[k].x = float(0.5 * double(SkillAnimVel[k].x));
    }
}

void DropFrame(int32_t side, int f, int pieces) {
    if (f == 1) PlaySoundEffect(108);
    OncePerCallSound hit;
    for (int k = 0; k < pieces; ++k) {
        if (double(SkillAnimParamA[k]) <= double(f)) {
            if (double(SkillAnimParamA[k]) == double(f)) SkillAnimAlpha[k] = 255.0f;
            MovePiece(k);
        }
        if (SkillAnimParamC[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamC[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    // The ball starts at -128 and gains 1 of speed a frame, so it needs 35 moves to pass the
    // ground line at 490 (1 + 2 + ... + 35 = 630, more than the 618 to cover).
    if (SkillAnimParamB[kBall] == 0.0f) {
        if (double(SkillAnimParamA[kBall]) == double(f)) SkillAnimAlpha[kBall] = 255.0f;
        if (double(SkillAnimParamA[kBall]) <= double(f)) {
            SkillAnimVel[kBall].y += 1.0;
            MoveSprite(kBall);
            if (double(SkillAnimPos[kBall].y) > kGroundLine) {
                SkillAnimPos[kBall].y = float(kGroundLine);
                SkillAnimParamB[kBall] = 1.0f;
                // The landing sound gives way when a piece has already requested its hit sound in
                // this frame.
                if (!hit.requested) PlaySoundEffect(109);
                SetDollPose(AnimTarget(side), PoseHit);
                for (int k = 0; k < pieces; ++k) {
                    SkillAnimParamB[k] = 2.0f;
                    SkillAnimVel[k] = Vec2{float(GetRandom(31) - 16), -16.0f};
                }
            }
        }
    }
    if (SkillAnimParamB[kBall] == 0.0f) return;
    // Counts from the landing call itself, which is 1. The cell in ParamE is 0 for counts 1-3 and
    // 1 from then on. Fading starts at 33 and takes 8 a call, so a level of 255 runs out at count
    // 64.
    const float counter = SkillAnimParamC[kBall] += 1.0;
    SkillAnimParamE[kBall] = std::min(1.0f, std::floor(counter / 4.0f));
    if (counter <= 32.0f) {
        SkillAnimParamF[kBall] = 255.0f;
        return;
    }
    LowerLevel(SkillAnimParamF[kBall], 8.0);
    SkillAnimAlpha[kBall] -= 8.0;
    if (SkillAnimAlpha[kBall] < 0.0f) {
        // The ball has faded: the drop ends here, and the next call is the
        // closing's first frame.
        SkillAnimAlpha[kBall] = 0.0f;
        AdvanceAnimPhase();
    }
}

}  // namespace

int IronBallDropStep(int32_t side, int pieces, int ballLaunch, double tintRise, bool endFrameAtOnce) {
    Battler& actor = AnimActor(side);
    const float size = DollSize(actor);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 t = DollCentre(AnimTarget(side));
        const double ts = DollSize(AnimTarget(side));
        for (int k = 0; k < pieces; ++k) {
            // The integer division k / 2 drops the pieces in pairs, one column per pair. For a
            // target of size 2 the columns stand 16 pixels apart, from 60 left of its centre to 52
            // right of it with 16 pieces.
            SkillAnimPos[k] = Vec2{float(double(t.x) - 32.0 * ts + 8.0 * ts * double(k / 2) + 4.0), -128.0f};
            SkillAnimVel[k] = Vec2{};
            SkillAnimAngle[k] = 0.0f;
            SkillAnimAlpha[k] = 0.0f;
            SkillAnimScale[k] = float(1 + GetRandom(3));
            SkillAnimParamA[k] = float(1 + GetRandom(16));
            SkillAnimParamB[k] = SkillAnimParamC[k] = 0.0f;
        }
        SkillAnimPos[kBall] = Vec2{t.x, -128.0f};
        SkillAnimVel[kBall] = Vec2{};
        SkillAnimAlpha[kBall] = 0.0f;
        SkillAnimScale[kBall] = 4.0f;
        SkillAnimParamA[kBall] = float(ballLaunch);
        SkillAnimParamB[kBall] = SkillAnimParamC[kBall] = 0.0f;
        SkillAnimParamE[kBall] = SkillAnimParamF[kBall] = 0.0f;
        actor.tintColour = int32_t(MakeColor(255, 0, 0));
        actor.tintLevel = 0.0f;
        StartChargeAura(DollCentre(actor));
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        [[fallthrough]];
    }
    case 1:  // charge: 16 frames, the set-up's included
        if (tintRise != 0.0) actor.tintLevel = RaisedLevel(actor.tintLevel, tintRise, 128.0);
        ChargeAuraFrame(side, size, 4.0, 48.0);
        return 1;
    case 2:  // the drop: frames 1-239 at most
        if (!PhaseOver(239)) {
            TurnChargeAura();
            DropFrame(side, ++SkillAnimFrame, pieces);
            return 1;
        }
        if (!endFrameAtOnce) return 1;
        [[fallthrough]];
    case 3:
        if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
        actor.tintLevel = LoweredLevel(actor.tintLevel, 8.0);
        TurnChargeAura();
        // The aura must be shrunk before the tint is tested: with the operands swapped, the aura
        // would not start shrinking until the tint had gone.
        if (ShrinkChargeAura(size, 4.0) && actor.tintLevel == 0.0f) FinishAnimSteps();
        return 1;
    default:
        return 0;
    }
}

int32_t SannruiImage;

// Unlike the overload that takes a first slot, this one is tied to the slots of FallingColumnStep
// and takes its level from the caller, not from the slot.
void DrawFallingColumn(int mode, int level) {
    SetBlendMode(mode, level);
    for (int n = 0; n < kColumnCount; ++n)
        DrawImageRotated(int(SkillAnimPos[kColumn + n].x), int(SkillAnimPos[kColumn + n].y),
                         double(SkillAnimScale[kColumn]), 0.0, SannruiImage, 1);
}

// Only the first tile's speed is read, so all tiles move equally and their spacing never changes;
// speeds stored in the other slots have no effect.
void MoveColumnTiles(int first, int count) {
    for (int k = first; k < first + count; ++k)
        SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + double(SkillAnimVel[first].y));
}
