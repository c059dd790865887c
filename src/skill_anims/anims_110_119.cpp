/*
 * Plays the fire and lava animations of ids 110-119, each as a step function that advances one
 * frame per call and draw functions that paint the result. The steps hand per-skill phase
 * functions (set-up, opening, body, close) to shared phase drivers, which call them according to
 * the current phase. All state lives in the shared SkillAnim arrays, whose slots and Param fields
 * mean something different in each skill, so a set-up has to reset what its own skill reads. Draw
 * functions must use the same slot numbers as the set-up and the phases.
 */
#include "skill_anims/anims_110_119.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/volleys.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// --- Lava columns (skills 112 and 113) ------------------------------------------------
// A column: ParamA cell, ParamB cell timer, ParamC started.
void SetUpLavaColumn(int i) {
    // Only the height is fixed here; x stays 0 until StartLavaColumn gives the column its place.
    // With level 0 and ParamC 0 the column is neither drawn nor advanced.
    SkillAnimPos[i] = Vec2{0.0f, 340.0f};
    SkillAnimScale[i] = 4.0f;
    SkillAnimAlpha[i] = 0.0f;
    SkillAnimParamA[i] = SkillAnimParamB[i] = SkillAnimParamC[i] = 0.0f;
}

// Starts a column that SetUpLavaColumn has prepared. The cell and its timer are not reset here, so
// starting a burnt-out column again would show nothing new. The caller passes one sound object for
// the whole frame, so columns starting together share one sound.
void StartLavaColumn(int i, float x, OncePerCallSound& sound) {
    SkillAnimPos[i].x = x;
    SkillAnimParamC[i] = 1.0f;
    SkillAnimAlpha[i] = 255.0f;
    sound.Play(75);
}

// A started column's frame: its cells 0-6 four frames each; answers 1 in the
// frame its seventh cell has burnt out while it still showed.
int LavaColumnFrame(int i) {
    // A column still waiting or already at cell 7 is left alone. This makes the answer 1 come at
    // most once per set-up, which the counting in skill 113 depends on.
    if (SkillAnimParamC[i] == 0.0f || SkillAnimParamA[i] >= 7.0f) return 0;
    if (!AdvanceCellTimer(SkillAnimParamB[i], SkillAnimParamA[i]) || SkillAnimParamA[i] < 7.0f) return 0;
    // Read before the level is cleared, or the answer would be 0 every time.
    const bool showed = SkillAnimAlpha[i] > 0.0f;
    SkillAnimAlpha[i] = 0.0f;
    return showed ? 1 : 0;
}

void DrawLavaColumn(int i) {
    if (LevelOf(SkillAnimAlpha[i]) <= 0) return;
    // The remainder keeps the index within the seven cells even if the cell counter stands at 7.
    DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.funka[int(SkillAnimParamA[i]) % 7], 4.0, 0.0);
}

// A flame's cells 0-2, four frames each.
void CycleFlame(int i) { CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], 0, 3); }

}  // namespace

// ================================ Skill 110 ===============================================

int SkillAnimStep110(int32_t side) { return EruptionStep(side, 80); }
void SkillAnimDrawBack110(int32_t side) { DrawEruptionBack(side); }

// ================================ Skill 111 ===============================================
// Row A in 0-3, row B in 4-7: ParamA cell, ParamB cell timer, ParamC the
// first of its three cells, ParamD 1 when row B is in front of the dolls.
namespace {
// First slot of row B; row A's tile i and row B's tile i are always this far apart.
constexpr int kRowB = 4;

// Each row just outside the screen edge it enters from, tile 0 leading.
void PlaceWallRows(float yA, float yB) {
    // Tiles stand 384 apart: row A at -192, -576, -960 and -1344, row B mirrored at 1152, 1536,
    // 1920 and 2304. At 32 a frame a sweep of 90 frames covers 2880, which takes row A's last tile
    // from -1344 to 1536.
    for (int i = 0; i < 4; ++i) {
        SkillAnimPos[i] = Vec2{float(-192.0 - 384.0 * i), yA};
        SkillAnimPos[kRowB + i] = Vec2{float(1152.0 + 384.0 * i), yB};
    }
}

// A sweep's frame: sound 80 at its start, both rows moving and burning.
void WallSweepFrame(int c) {
    if (c == 0) PlaySoundEffect(80);
    for (int i = 0; i < 8; ++i) {
        MoveSprite(i);
        // Each tile loops through its own three cells, beginning at the one stored in ParamC.
        CycleCells(SkillAnimParamB[i], SkillAnimParamA[i], int(SkillAnimParamC[i]), 3);
    }
}
}  // namespace

namespace {

void Close111(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    // The opening leaves the tint at 102, so it is gone after 102 / 6.375 = 16 calls. The second
    // test also ends the phase if the tint was already 0.
    if (LowerLevel(tint, 6.375) || tint == 0.0f) {
        tint = 0.0f;
        for (int i = 0; i < 8; ++i) SkillAnimAlpha[i] = 0.0f;
        SetDollPose(actor, PoseNormal);
        FinishAnimSteps();
    }
}

void SetUp111(int32_t side) {
    Battler& actor = AnimActor(side);
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    PlaceWallRows(426.0f, 270.0f);
    for (int i = 0; i < 8; ++i) {
        const int tile = i % 4;
        SkillAnimVel[i] = Vec2{i < kRowB ? 32.0f : -32.0f, 0.0f};
        SkillAnimScale[i] = 8.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = 0.0f;
        // The leading tile burns with cells 0-2, the last with 6-8 and the two between with 3-5,
        // so a row has a front, a middle and a tail.
        SkillAnimParamC[i] = float(tile == 0 ? 0 : tile == 3 ? 6 : 3);
        SkillAnimParamA[i] = SkillAnimParamC[i];
        SkillAnimParamD[i] = 0.0f;
    }
    SetDollPose(actor, PoseActing);
    tint = 0.0f;
    EnterFirstPhase();
}

void Open111(int32_t side) {
    float& tint = SkillAnimAlpha[kScreenTintSlot];
    const int c = SkillAnimFrame;
    // Frames 0-89 are the first sweep, with the rows at different heights. This call only prepares
    // the second: both rows go back to their edges at one height, and ParamD moves row B from the
    // back drawing to the front one.
    if (c >= 90) {
        PlaceWallRows(330.0f, 330.0f);
        for (int i = kRowB; i < 8; ++i) SkillAnimParamD[i] = 1.0f;
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
        return;
    }
    RaiseLevel(tint, 6.375);
    // The cap is reached after 16 frames; the tint then stays there until the close.
    if (tint > 102.0f) tint = 102.0f;
    WallSweepFrame(c);
    SkillAnimFrame = c + 1;
}

void Body111(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(90)) return;
    // The second sweep moves exactly like the first, and its frame 0 plays the sound again.
    WallSweepFrame(c);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep111(int32_t side) {
    return ThreePhaseStep(side, SetUp111, Open111, Body111, Close111);
}

void SkillAnimDrawBack111(int32_t) {
    BeginAnimDraw();
    DrawTintLayer(255, 0, 0, kBlendAdd);
    // Row B is drawn here only during the first sweep. The front drawing tests the same flag the
    // other way round, so a tile never appears in both.
    for (int i = kRowB; i < 8; ++i)
        if (SkillAnimParamD[i] == 0.0f)
            DrawSlotSprite(i, kBlendAdd, InfernoImage[int(SkillAnimParamA[i]) % 9], double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

void SkillAnimDrawFront111(int32_t) {
    BeginAnimDraw();
    for (int i = 0; i < 4; ++i) {
        DrawSlotSprite(i, kBlendAdd, InfernoImage[int(SkillAnimParamA[i]) % 9], double(SkillAnimScale[i]), 0.0, 1);
        // Tiles of the two rows are drawn in turn, so where the rows cross a higher tile number
        // lies over a lower one.
        const int b = kRowB + i;
        if (SkillAnimParamD[b] != 0.0f)
            DrawSlotSprite(b, kBlendAdd, InfernoImage[int(SkillAnimParamA[b]) % 9], double(SkillAnimScale[b]), 0.0);
    }
    EndAnimDraw();
}

// ================================ Skill 112 ===============================================
// Javelins 0-4 (ParamA launch counter, ParamB hit), lava columns 10-14.
namespace {
// First lava column slot, used by skills 112 and 113 alike. It leaves slots 0-9 for the javelins
// or streaks.
constexpr int kColumns = 10;
}  // namespace

namespace {

void SetUp112(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double st = DollSize(AnimTarget(side)), d = AnimDirection(side);
    const Vec2 s{a.x, float(double(a.y) - ActorSize(side) * 64.0)};
    for (int k = 0; k < 5; ++k) {
        // The landing points are spread by the target's size, at -12, -4, 4, 12 and 20 times it,
        // mirrored by the direction. Each javelin gets its own angle to its point at the common
        // speed of 32.
        const Vec2 ground{float(double(t.x) + st * double(8 * k - 12) * d), float(kGroundLine)};
        const double angle = AngleTo(s, ground);
        SkillAnimPos[k] = s;
        SkillAnimVel[k] = Vec2{float(32.0 * std::cos(angle)), float(32.0 * std::sin(angle))};
        // The sprite is turned a quarter turn further than its flight direction.
        SkillAnimAngle[k] = float(angle + PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Launch frames are 1, 11, 21, 31 and 41. They start at 1 because the counter is raised
        // before it is compared, so a value of 0 would never match and the javelin would stay
        // unseen.
        SkillAnimParamA[k] = float(10 * k + 1);
        SkillAnimParamB[k] = 0.0f;
        SetUpLavaColumn(kColumns + k);
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Javelins112(int32_t side) {
    const int c = ++SkillAnimFrame;
    if (c > 119) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    // Made anew in each call, so several javelins hitting or landing in one frame give one thud,
    // while the next frame can sound again.
    OncePerCallSound launch, thud, column;
    for (int k = 0; k < 5; ++k) {
        if (double(SkillAnimParamA[k]) <= double(c)) {
            MoveSprite(k);
            if (double(SkillAnimParamA[k]) == double(c)) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(139);
            }
        }
        // ParamB lets a javelin count its hit once. It is not stopped by it: it flies on to the
        // ground, where it raises its column.
        if (SkillAnimParamB[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamB[k] = 1.0f;
            thud.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        // The javelin keeps moving below the ground after landing, so the height test stays true.
        // The level test is what limits each javelin to one column.
        if (SkillAnimPos[k].y > 474.0f && SkillAnimAlpha[k] != 0.0f) {
            SkillAnimAlpha[k] = 0.0f;
            thud.Play(68);
            StartLavaColumn(kColumns + k, SkillAnimPos[k].x, column);
        }
        // Runs for every column in each frame; those not yet started return at once.
        LavaColumnFrame(kColumns + k);
    }
    // The last column burnt out: the close's first frame is the next call.
    if (SkillAnimParamA[kColumns + 4] >= 7.0f) AdvanceAnimPhase();
}

void Fade112(int32_t side) { StandardFadePhase(side, 0, 0); }

}  // namespace

int SkillAnimStep112(int32_t side) { return ChargedShotStep(side, SetUp112, Javelins112, Fade112, true); }

void SkillAnimDrawFront112(int32_t) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, SkillEffectSheets.mgc6[1]);
    // The aura comes first, so javelins and columns are painted over it.
    for (int k = 0; k < 5; ++k) {
        DrawSlotSprite(k, kBlendAdd, SkillEffectSheets.yari[1], double(SkillAnimScale[k]), double(SkillAnimAngle[k]));
        DrawLavaColumn(kColumns + k);
    }
    EndAnimDraw();
}

// ================================ Skill 113 ===============================================
// Streaks 0-7 (SkillAnimGoal the ground point, ParamA thickness, ParamB
// retracting, ParamC start counter), lava columns 10-17, ParamA of slot 20
// the burnt-out columns.
namespace {
// Lies beyond the last column slot, 17, so the count cannot collide with a column's cell.
constexpr int kBurntOut = 20;
}  // namespace

namespace {

void Close113(int32_t side) {
    Battler& actor = AnimActor(side);
    // Holds for 17 calls, counters 0 to 16, before the actor's pose goes back to normal.
    if (SkillAnimFrame <= 16) {
        ++SkillAnimFrame;
        return;
    }
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp113(int32_t side) {
    const double x = DollCentre(AnimTarget(side)).x;
    for (int k = 0; k < 8; ++k) {
        // The random part spans 288 and the 144 taken off centres it, so streaks fall up to about
        // 144 to either side of the target.
        const float xk = float(x + 6.0 * double(GetRandom(48)) - 144.0);
        SkillAnimPos[k] = Vec2{xk, -32.0f};
        SkillAnimGoal[k] = Vec2{xk, float(kGroundLine)};
        SkillAnimAngle[k] = float(-PI / 2.0);
        SkillAnimParamA[k] = float(double(GetRandom(32) + 10) / 42.0);
        // Streaks start at frames 1, 5, 9 and so on up to 29.
        SkillAnimParamC[k] = float(4 * k + 1);
        SkillAnimParamB[k] = 0.0f;
        // A streak is hidden by its zero length, not by its level, which stays at 255 throughout.
        SkillAnimScale[k] = 0.0f;
        SkillAnimAlpha[k] = 255.0f;
        SetUpLavaColumn(kColumns + k);
    }
    SkillAnimParamA[kBurntOut] = 0.0f;
    EnterFirstPhase();
}

// Lasts a single call: it sets the pose and passes straight on.
void Open113(int32_t side) {
    Battler& actor = AnimActor(side);
    SetDollPose(actor, PoseActing);
    AdvanceAnimPhase();
}

void Body113(int32_t side) {
    const int c = SkillAnimFrame;
    if (c > 89) {
        AdvanceAnimPhase();
        return;
    }
    OncePerCallSound fall, column;
    for (int k = 0; k < 8; ++k) {
        if (double(SkillAnimParamC[k]) <= double(c)) {
            if (double(SkillAnimParamC[k]) == double(c)) fall.Play(82);
            if (SkillAnimParamB[k] == 0.0f) {
                // Growth of 0.4 a frame reaches the full length of 4 in about ten frames. Only
                // then does the target take its hit pose and the streak turn to retracting.
                SkillAnimScale[k] += 0.4;
                if (SkillAnimScale[k] > 4.0f) {
                    SkillAnimScale[k] = 4.0f;
                    SetDollPose(AnimTarget(side), PoseHit);
                    SkillAnimParamB[k] = 1.0f;
                }
            } else {
                // The anchor jumps from the top of the screen to the ground point. Together with
                // the other pivot in the drawing this makes the streak shrink down into the ground
                // instead of back up.
                SkillAnimPos[k] = SkillAnimGoal[k];
                SkillAnimScale[k] -= 0.4;
                if (SkillAnimScale[k] < 0.0f) {
                    SkillAnimScale[k] = 0.0f;
                    // A spent streak falls below 0 and is put back to 0 in every later frame, so
                    // this line is reached again and again. The started flag keeps the column from
                    // being started twice.
                    if (SkillAnimParamC[kColumns + k] == 0.0f)
                        StartLavaColumn(kColumns + k, SkillAnimPos[k].x, column);
                }
            }
        }
        if (LavaColumnFrame(kColumns + k)) SkillAnimParamA[kBurntOut] += 1.0;
    }
    // Ends the phase early once all eight columns have burnt out. The last streak starts at 29,
    // needs about 20 frames to grow and shrink and 28 for its column, so this comes before the
    // limit of 89.
    if (SkillAnimParamA[kBurntOut] >= 8.0f) SkillAnimFrame = kPhaseOver;
    ++SkillAnimFrame;
}

}  // namespace

int SkillAnimStep113(int32_t side) {
    return ThreePhaseStep(side, SetUp113, Open113, Body113, Close113);
}

void SkillAnimDrawFront113(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAdd, 255);
    for (int k = 0; k < 8; ++k) {
        const double scale = SkillAnimScale[k];
        const bool retracting = SkillAnimParamB[k] != 0.0f;
        // The image is turned to stand upright. With the pivot at 122 it hangs down from the
        // anchor, and with the pivot at 0 it rises from it. Length follows the scale times 1.2,
        // thickness the scale times the random ParamA.
        DrawImageRotated3F(SkillAnimPos[k].x, SkillAnimPos[k].y, retracting ? 0.0f : 122.0f, 5.0f, scale * 1.2,
                           scale * double(SkillAnimParamA[k]), -PI / 2.0, SkillEffectSheets.laser[1], 1);
        DrawLavaColumn(kColumns + k);
    }
    EndAnimDraw();
}

// ================================ Skill 114 ===============================================
// Sprites 0-7: ParamA cell, ParamB cell timer, ParamC launch counter, ParamD
// wave angle, ParamE hit, ParamF depth flag, SkillAnimAngle the orbit angle.

namespace {

void SetUp114(int32_t side) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    for (int k = 0; k < 8; ++k) {
        SkillAnimPos[k] = s;
        // The speed is a sixtieth of the distance, to match the 60 frames of flight in Orbits114;
        // change both together.
        PolarToVector(SkillAnimVel[k], float(AngleTo(s, t)), float(DistanceTo(s, t) / 60.0));
        SkillAnimParamD[k] = float(-PI / 2.0);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Launches at frames 1, 6, 11 and so on up to 36, compared with a counter that is raised
        // first.
        SkillAnimParamC[k] = float(5 * k + 1);
        SkillAnimParamA[k] = SkillAnimParamB[k] = SkillAnimParamE[k] = SkillAnimParamF[k] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Fade114(int32_t side) {
    for (int k = 0; k < 8; ++k) LowerLevel(SkillAnimAlpha[k], 15.9375);
    StandardFadePhase(side, 0, 8);
}

// The orbits' last frame is the fade's first.
void Orbits114(int32_t side) {
    const int c = ++SkillAnimFrame;
    if (c >= 180) {
        AdvanceAnimPhase();
        // The fade is run in this same call, so no frame passes without one of the two.
        Fade114(side);
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    // Every sprite flies (or orbits) first; then each is tested, so a hit in
    // a later sprite's launch frame is heard after the launch.
    for (int k = 0; k < 8; ++k) {
        const int launchAt = int(SkillAnimParamC[k]);
        if (launchAt > c) continue;
        if (c < launchAt + 60) {
            MoveSprite(k);
            // The wave angle turns by PI / 30 a frame, one full turn in the 60 frames of flight.
            // The offsets therefore cancel out, and the sprite still arrives at the target's
            // centre after rising first and dipping later.
            SkillAnimPos[k].y = float(double(SkillAnimPos[k].y) + 16.0 * std::sin(double(SkillAnimParamD[k])));
            SkillAnimParamD[k] = float(double(SkillAnimParamD[k]) - PI / 30.0);
            if (c == launchAt) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(75);
            }
        } else {
            // Gives the orbit its starting angle once, before the first orbit frame uses it. The
            // last sprite, launched at 36, gets here at frame 96.
            if (c == launchAt + 60) SkillAnimAngle[k] = float(PI / 2.0);
            TargetOrbitFrame(k, side);
        }
    }
    for (int k = 0; k < 8; ++k) {
        // ParamE lets each sprite hit once, although it goes on circling the target.
        if (SkillAnimParamE[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamE[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        if (SkillAnimAlpha[k] > 0.0f) CycleFlame(k);
    }
    // The sound of frame 120 gives way to a hit sound asked for in the same frame.
    if (c == 120 && !hit.requested) PlaySoundEffect(80);
}

}  // namespace

int SkillAnimStep114(int32_t side) { return ChargedShotStep(side, SetUp114, Orbits114, Fade114, true); }

void SkillAnimDrawBack114(int32_t) {
    BeginAnimDraw();
    // Sprites whose depth flag is 1 belong behind the dolls; the front drawing asks for those with
    // 0.
    DrawOrbitLayer(8, 1, SkillEffectSheets.hinotama, true, false);
    EndAnimDraw();
}

void SkillAnimDrawFront114(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[1]);
    DrawOrbitLayer(8, 0, SkillEffectSheets.hinotama, true, false);
    EndAnimDraw();
}

// ================================ Skill 115 ===============================================
// Flames 0-11 (ParamA cell, ParamB cell timer, ParamD ring angle); the ring's
// centre and velocity in slot 20.
namespace {
// Slot 20 is not a sprite. It carries the moving centre, clear of the flames in slots 0-11.
constexpr int kRing = 20;

void TurnRing(int32_t side) {
    // Places the flames afresh around the centre at radius 120, so moving the centre carries the
    // whole ring along. A step of 0.02 PI is 3.6 degrees, or 100 frames for a turn, and its sense
    // follows the direction.
    const Vec2 c = SkillAnimPos[kRing];
    for (int i = 0; i < 12; ++i) {
        SkillAnimParamD[i] = float(double(SkillAnimParamD[i]) + 0.02 * PI * AnimDirection(side));
        const double phi = SkillAnimParamD[i];
        SkillAnimPos[i] = Vec2{float(double(c.x) + 120.0 * std::cos(phi)), float(double(c.y) + 120.0 * std::sin(phi))};
        CycleFlame(i);
    }
}
}  // namespace

namespace {

void Close115(int32_t side) {
    Battler& actor = AnimActor(side);
    const int c = SkillAnimFrame;
    // The ring turns at full level for counters 0-48 and fades during 49-64, which is 16 frames of
    // 15.9375 and so exactly 255.
    if (c >= 65) {
        for (int i = 0; i < 12; ++i) SkillAnimAlpha[i] = 0.0f;
        SetDollPose(actor, PoseNormal);
        SkillAnimFrame = 0;
        FinishAnimSteps();
        return;
    }
    TurnRing(side);
    if (c >= 49)
        for (int i = 0; i < 12; ++i) LowerLevel(SkillAnimAlpha[i], 15.9375);
    SkillAnimFrame = c + 1;
}

void SetUp115(int32_t side) {
    Battler& actor = AnimActor(side);
    const Vec2 c = DollCentre(actor), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    SkillAnimPos[kRing] = c;
    PolarToVector(SkillAnimVel[kRing], float(AngleTo(c, t)), float(DistanceTo(c, t) / 60.0));
    for (int i = 0; i < 12; ++i) {
        SkillAnimParamD[i] = float(-PI / 2.0 + double(i) * PI / 6.0 * d);
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimParamA[i] = SkillAnimParamB[i] = 0.0f;
        // A placeholder only: the first TurnRing of the opening puts each flame at its own angle
        // before it has moved on.
        SkillAnimPos[i] = Vec2{float(double(c.x) + 120.0), c.y};
    }
    EnterFirstPhase();
}

void Open115(int32_t side) {
    Battler& actor = AnimActor(side);
    const int c = SkillAnimFrame;
    if (c >= 33) {
        PlaySoundEffect(75);
        SetDollPose(actor, PoseActing);
        AdvanceAnimPhase();
        return;
    }
    // Full level is reached after 16 of these 33 frames; the ring then just turns around the actor
    // until it sets off.
    for (int i = 0; i < 12; ++i) RaiseLevel(SkillAnimAlpha[i], 15.9375);
    TurnRing(side);
    SkillAnimFrame = c + 1;
}

void Body115(int32_t side) {
    const int c = SkillAnimFrame;
    if (c >= 61) {
        PlaySoundEffect(80);
        SetDollPose(AnimTarget(side), PoseHit);
        AdvanceAnimPhase();
        return;
    }
    // The centre moves first, so the flames are placed around its new position in the same frame.
    MoveSprite(kRing);
    TurnRing(side);
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep115(int32_t side) {
    return ThreePhaseStep(side, SetUp115, Open115, Body115, Close115);
}

void SkillAnimDrawFront115(int32_t) {
    BeginAnimDraw();
    SetBlendMode(kBlendAlpha, 255);
    for (int i = 0; i < 12; ++i)
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.hinotama[int(SkillAnimParamA[i]) % 3],
                       double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

// ================================ Skill 116 ===============================================

namespace {
// Binds the stream's settings so that the volley step gets a set-up taking only the side. The shot
// count of 5 has to agree with the one in the step and in the drawing.
void FireShotsSetUp(int32_t side) { OrbStreamSetUp(side, 5, 24.0, 4.0, 10, false); }
}  // namespace

int SkillAnimStep116(int32_t side) { return HitAndFadeVolleyStep(side, FireShotsSetUp, 5, 90, 92, true); }

void SkillAnimDrawFront116(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[1], 5, &SkillEffectSheets.oodama[1], false, true);
}

// ================================ Skill 117 ===============================================
// Balls 0-2 (ParamA cell, ParamB cell timer, ParamC launch counter, ParamD
// hit, ParamE launched); ball k's trail in 10 + 3k .. 12 + 3k.
namespace {
// Three trail slots per ball: 10-12, 13-15 and 16-18.
constexpr int kBallTrails = 10;

// Shared by the timed launch and the early one after a hit, so both set the launched flag, show
// the ball and ask for the sound. Moving the ball is left to the caller.
void LaunchBall(int k, OncePerCallSound& sound) {
    SkillAnimParamE[k] = 1.0f;
    SkillAnimAlpha[k] = 255.0f;
    sound.Play(92);
}
}  // namespace

namespace {

void SetUp117(int32_t side) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    const float x = float(double(a.x) + ActorSize(side) * 32.0 * d);
    const double dy[3] = {0.0, 64.0, -64.0};
    for (int k = 0; k < 3; ++k) {
        // The balls start at the target's height and 64 to either side of it, not at the actor's
        // height, because they fly level.
        SkillAnimPos[k] = Vec2{x, float(double(t.y) + dy[k])};
        // The trail starts on the ball itself, so no leftover positions are drawn behind it at
        // launch.
        for (int j = 0; j < 3; ++j) SkillAnimPos[kBallTrails + 3 * k + j] = SkillAnimPos[k];
        SkillAnimVel[k] = Vec2{float(46.0 * d), 0.0f};
        SkillAnimAngle[k] = float(PI / 2.0 * d);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        // Launch frames are 0, 10 and 20. Here the counter is read before it is raised, so 0 is
        // the first frame.
        SkillAnimParamC[k] = float(10 * k);
        SkillAnimParamA[k] = SkillAnimParamB[k] = SkillAnimParamD[k] = SkillAnimParamE[k] = 0.0f;
    }
    StartChargeAura(Vec2{x, t.y});
    EnterFirstPhase();
}

void Balls117(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(90)) return;
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int k = 0; k < 3; ++k) {
        // Done before the ball moves, so the trail takes up the position the ball is about to
        // leave.
        MoveTrailUp(k, kBallTrails + 3 * k);
        // A ball that has hit stops where it is and fades there.
        if (double(SkillAnimParamC[k]) <= double(c) && SkillAnimParamD[k] == 0.0f) {
            MoveSprite(k);
            if (SkillAnimParamE[k] == 0.0f) LaunchBall(k, launch);
        }
        if (SkillAnimParamE[k] != 0.0f) CycleFlame(k);
    }
    for (int k = 0; k < 3; ++k) {
        if (SkillAnimParamD[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamD[k] = 1.0f;
            // The next ball, still waiting, leaves at once (and flies from
            // the next frame on).
            if (k + 1 < 3 && SkillAnimParamE[k + 1] == 0.0f) {
                // If ball 0 hits at frame 7, for example, ball 1's launch frame drops from 10 to
                // 7. A ball already in flight keeps its own.
                SkillAnimParamC[k + 1] = float(c);
                LaunchBall(k + 1, launch);
            }
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
        if (SkillAnimParamD[k] != 0.0f) LowerLevel(SkillAnimAlpha[k], 16.0);
    }
    SkillAnimFrame = c + 1;
    // Ends early when the three balls are dark. It cannot fire too soon: ball 0 shows from frame
    // 0, and a ball only darkens after a hit, which has already launched the next one.
    if (SkillAnimAlpha[0] == 0.0f && SkillAnimAlpha[1] == 0.0f && SkillAnimAlpha[2] == 0.0f) SkillAnimFrame = kPhaseOver;
}

}  // namespace

int SkillAnimStep117(int32_t side) {
    return ChargedShotStep(side, SetUp117, Balls117, [](int32_t s) { StandardFadePhase(s, 0, 0); });
}

void SkillAnimDrawFront117(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[1]);
    // The balls use cells 3-5 of their sheet, so 3 is added to the running cell of 0-2.
    for (int k = 0; k < 3; ++k)
        DrawWithTrail(k, kBallTrails + 3 * k, SkillEffectSheets.hadoudan_2[3 + int(SkillAnimParamA[k]) % 3],
                      side == 1 ? 1 : 0);
    EndAnimDraw();
}

// ================================ Skill 118 ===============================================
// Sprites 0-6 (ParamA hit).

namespace {

void SetUp118(int32_t side) {
    const Vec2 s = UprightAuraPlace(side);
    for (int k = 0; k < 7; ++k) {
        // The goals form a column at x 480 with heights from 490 up to 166, 54 apart. Dividing by
        // 20 brings the sprites there together, whatever their distance.
        const Vec2 goal{480.0f, float(490.0 - 54.0 * k)};
        SkillAnimPos[k] = s;
        PolarToVector(SkillAnimVel[k], float(AngleTo(s, goal)), float(DistanceTo(s, goal) / 20.0));
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = 0.0f;
    }
    StartChargeAura(s);
    EnterFirstPhase();
}

void Volley118(int32_t side) {
    const int c = SkillAnimFrame;
    if (PhaseOver(60)) return;
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int k = 0; k < 7; ++k) {
        // All seven leave in the first frame, with one launch sound between them.
        if (c == 0) {
            SkillAnimAlpha[k] = 255.0f;
            launch.Play(92);
        }
        // Frames 0-19 are the 20 moves to the column; from 20 on the sprites go level at 16 a
        // frame, keeping their spacing.
        if (c <= 19) MoveSprite(k);
        else SkillAnimPos[k].x = float(double(SkillAnimPos[k].x) + 16.0 * AnimDirection(side));
        // Counted once per sprite; a hit neither stops nor hides it.
        if (SkillAnimParamA[k] == 0.0f && HitsTarget(side, k)) {
            SkillAnimParamA[k] = 1.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    }
    SkillAnimFrame = c + 1;
}

}  // namespace

int SkillAnimStep118(int32_t side) {
    return ChargedShotStep(side, SetUp118, Volley118, [](int32_t s) { StandardFadePhase(s, 0, 7); });
}

void SkillAnimDrawFront118(int32_t) {
    DrawAuraAndShots(SkillEffectSheets.mgc6[1], 7, &SkillEffectSheets.tyuudama[1], false, false);
}

// ================================ Skill 119 ===============================================
// Flames 0-7: ParamA cell, ParamB cell timer, ParamF depth flag,
// SkillAnimAngle the orbit angle.

namespace {

void Close119(int32_t side) {
    Battler& actor = AnimActor(side);
    // Sixteen calls of 15.9375 bring the level from 255 to 0 while the flames still flicker, but
    // they no longer circle.
    if (SkillAnimFrame < 16) {
        for (int k = 0; k < 8; ++k) {
            LowerLevel(SkillAnimAlpha[k], 15.9375);
            if (SkillAnimAlpha[k] > 0.0f) CycleFlame(k);
        }
        ++SkillAnimFrame;
        return;
    }
    for (int k = 0; k < 8; ++k) SkillAnimAlpha[k] = 0.0f;
    SetDollPose(actor, PoseNormal);
    FinishAnimSteps();
}

void SetUp119(int32_t side) {
    Battler& actor = AnimActor(side);
    for (int k = 0; k < 8; ++k) {
        // The flames are spaced 45 degrees apart, the order mirrored by the direction. The angle
        // has to be set before the flame is placed on the orbit.
        SkillAnimAngle[k] = float(PI / 2.0 - double(k) * AnimDirection(side) * PI / 4.0);
        PlaceOnTargetOrbit(k, side);
        SkillAnimScale[k] = 4.0f;
        SkillAnimAlpha[k] = 0.0f;
        SkillAnimParamA[k] = SkillAnimParamB[k] = SkillAnimParamF[k] = 0.0f;
    }
    SetDollPose(actor, PoseActing);
    EnterFirstPhase();
}

void Open119(int32_t side) {
    Battler& actor = AnimActor(side);
    // The flames fade in on their places over 16 frames; the circling starts only with the body,
    // after the hit pose and sound.
    if (SkillAnimFrame < 16) {
        SetDollPose(actor, PoseActing);
        for (int k = 0; k < 8; ++k) {
            RaiseLevel(SkillAnimAlpha[k], 15.9375);
            if (SkillAnimAlpha[k] > 0.0f) CycleFlame(k);
        }
        ++SkillAnimFrame;
        return;
    }
    PlaySoundEffect(80);
    SetDollPose(AnimTarget(side), PoseHit);
    AdvanceAnimPhase();
}

void Body119(int32_t side) {
    // Raised before the test, so the flames circle in frames 1 to 89 and the call that reaches 90
    // only changes the phase.
    const int c = ++SkillAnimFrame;
    if (c >= 90) {
        AdvanceAnimPhase();
        return;
    }
    for (int k = 0; k < 8; ++k) {
        TargetOrbitFrame(k, side);
        if (SkillAnimAlpha[k] > 0.0f) CycleFlame(k);
    }
}

}  // namespace

int SkillAnimStep119(int32_t side) {
    return ThreePhaseStep(side, SetUp119, Open119, Body119, Close119, true);
}

void SkillAnimDrawBack119(int32_t) {
    BeginAnimDraw();
    // The two drawings share the eight flames by depth flag, 1 behind the dolls and 0 in front, so
    // a circling flame passes around the target.
    DrawOrbitLayer(8, 1, SkillEffectSheets.hinotama, true, true);
    EndAnimDraw();
}

void SkillAnimDrawFront119(int32_t) {
    BeginAnimDraw();
    DrawOrbitLayer(8, 0, SkillEffectSheets.hinotama, true, true);
    EndAnimDraw();
}
