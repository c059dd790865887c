// Skill animations of ids 211-234 and 362: whole runs with their exact frame
// counts, the leaf storm's tint and petal cells, the darts that release one
// another, the falling seeds' landing, the fairies following their doll, and
// one frame of each master through the real renderer. The stage: the actor's
// centre at (156, 382), the target's at (804, 382), both of size class 4
// (body radius 128).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

// The calls an f32 ramp of `step` a frame takes to pass below 0 from `top`.
int CallsToFallBelowZero(double top, double step) {
    float v = float(top);
    int calls = 0;
    while (v >= 0.0f) {
        v = float(double(v) - step);
        ++calls;
    }
    return calls;
}

}  // namespace

TEST_F(SkillAnimTest, NatureAnimations211To234TakeTheirExactFrameCounts) {
    // The spotlight grows for 31 frames to its top (4 / 30 a frame, held at
    // 4), holds to frame 88 and shrinks from 89 until it would fall below 0.
    const int light = 88 + CallsToFallBelowZero(4.0, 4.0 / 30.0);
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;  // the target's pose at the end
    };
    const Case cases[] = {
        {211, 1 + 16 + 120 + 16, 2},     // set-up, tint, storm, untint 102 / 6.375
        {212, 1 + 16 + 89 + 11, 2},      // set-up, charge, sweep, fade 128 / 12 -> 11
        {213, 1 + 16 + 42 + 1 + 11, 2},  // the third dart hits at volley frame 26 and fades 16 frames
        {214, 1 + 16 + 90 + 16, 2},      // set-up, ring, ripen and return, fade of the ring's scale 4
        {215, 1 + 61 + 61 + 60, 2},      // set-up, spin up, flight and strike, 30 still + 30 fading
        {216, 1 + 32 + 32 + 32, 0},      // set-up, fade in, hold, fade out
        {217, 1 + 16 + 179 + 16, 0},     // set-up, charge, growth, wilt
        {218, 1 + 16 + 59 + 12, 0},      // set-up, charge, climb, fade 192 / 16
        {219, 1 + 1 + 60 + 79, 0},       // set-up, pose, fall, bloom (48 + 31 falls of 8.5)
        {220, 1 + 16 + std::min(light, 119) + 1, 0},
        {221, 1 + 32 + 90 + 16, 0},      // set-up, tint 64 / 2, swirl, fade
        {222, 1 + 16 + 89 + 16, 0},      // set-up, appear, circle, fade
        {362, 1 + 16 + 120 + 16, 2},     // skill 211's storm
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            ASSERT_FALSE(run.poses.empty());
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], c.targetPose) << c.id;
        }
}

TEST_F(SkillAnimTest, TheLeafStormTintsGreenTo102AndSkill362MixesTwoPetalColours) {
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(211, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[1001], 102.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, 1);
    // From side 1 the leaves start 160 behind the actor on its own side and
    // fly left: leaf 0 after two storm frames.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 2; ++k) ASSERT_EQ(RunSkillAnim(211, 1), 1);
    EXPECT_EQ(SkillAnimPos[0].x, 804.0f + 160.0f - 64.0f);
    EXPECT_EQ(SkillAnimPos[1].x, 964.0f);  // leaf 1 waits for frame 4

    // Skill 362 never sets its actor acting and draws its petals from cells
    // 0-2 and 6-8 only, both groups showing among sixteen petals.
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(362, 0, AnimRunOptions{3000, 0, true});
    for (const auto& poses : run.poses) EXPECT_NE(poses[0], 1);
    std::set<int> cells;
    for (const auto& frame : run.traces)
        for (const DrawCommand& d : frame)
            for (int c = 0; c < 9; ++c)
                if (d.image == SkillEffectSheets.hanabira[c]) cells.insert(c);
    ASSERT_FALSE(cells.empty());
    for (int c : cells) EXPECT_TRUE(c < 3 || c >= 6) << c;
    EXPECT_TRUE(*cells.begin() < 3 && *cells.rbegin() >= 6);
}

TEST_F(SkillAnimTest, EachDartThatHitsSendsTheNextOneOffInTheFollowingFrame) {
    // The darts leave x 284 at 46 a frame. Dart 0 (at the target's height)
    // enters the body radius on its ninth move, volley frame 8; dart 1, 64
    // lower, needs x >= 804 - sqrt(128^2 - 64^2), also nine moves, so it
    // starts at frame 9 and hits at 17; dart 2 starts at 18 and hits at 26.
    // Volley frame c is call 17 + c.
    const AnimRun run = RunAnimOnStage(213, 0);
    EXPECT_EQ(SoundFrames(run, 92), (std::vector<int>{17, 26, 35}));
    EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{25, 34, 43}));
}

TEST_F(SkillAnimTest, FallingSeedsLandJustBelowTheGroundLineAndStay) {
    // From y -128 at 16 a frame: 39 moves reach 496. Seed 0 starts with the
    // fall, seed 2 twenty frames later.
    ResetSkillAnimWork();
    for (int k = 0; k < 2 + 39; ++k) ASSERT_EQ(RunSkillAnim(219, 0), 1);
    EXPECT_EQ(SkillAnimPos[0].y, 496.0f);
    EXPECT_EQ(SkillAnimPos[2].y, 496.0f - 20 * 16.0f);
    for (int k = 0; k < 20; ++k) ASSERT_EQ(RunSkillAnim(219, 0), 1);
    EXPECT_EQ(SkillAnimPos[0].y, 496.0f);
    EXPECT_EQ(SkillAnimPos[2].y, 496.0f);
    EXPECT_EQ(SkillAnimPos[2].x, 804.0f + 16.0f * 4.0f);
}

TEST_F(SkillAnimTest, TheFairiesFollowTheActorWhenItsPictureMoves) {
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 10; ++k) ASSERT_EQ(RunSkillAnim(222, 0), 1);
    GetBattler(0).spriteX = 40.0f;  // the picture moves 40 toward the target
    ASSERT_EQ(RunSkillAnim(222, 0), 1);
    const Vec2 c = DollCentre(GetBattler(0));
    EXPECT_EQ(c.x, 196.0f);
    for (int k = 0; k < 2; ++k) {
        // On the ellipse 128 x 32 about the moved centre.
        const double dx = (double(SkillAnimPos[k].x) - c.x) / 128.0, dy = (double(SkillAnimPos[k].y) - c.y) / 32.0;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-4) << k;
    }
    GetBattler(0).spriteX = 0.0f;
}

TEST_F(SkillAnimTest, NatureAnimations223To234TakeTheirExactFrameCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
        int targetPose;
    };
    const Case cases[] = {
        {223, 1 + 32 + 60 + 32, 0},       // set-up, fade in, pour, fade out
        {224, 1 + 32 + 60 + 32, 0},
        {225, 16 + 89 + 1, 0},            // the set-up call is the first wait frame; rain; end
        {226, 16 + 89 + 1, 0},
        {234, 16 + 89 + 1, 0},
        {228, 1 + 16 + 89 + 16, 0},       // skill 222's circle
        {229, 1 + 16 + 110 + 11, 2},      // set-up, charge, burst, fade 128 / 12 -> 11
        {232, 1 + 16 + 179 + 12, 2},      // set-up, charge, cloud, fade 192 / 16
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            ASSERT_FALSE(run.poses.empty());
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], c.targetPose) << c.id;
        }
    // The beast, the seeds, the fans and the talismans end by their own
    // courses; they run clean, strike the target and end with the actor at
    // rest.
    for (uint16_t id : {227, 230, 231, 233})
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(id)});
            const AnimRun run = RunAnimOnStage(id, side);
            EXPECT_TRUE(run.ended) << id;
            EXPECT_TRUE(run.faults.empty()) << id;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << id;
        }
}

TEST_F(SkillAnimTest, TheRainPictureScrollsEightAFrameKeepingItsCopies576Apart) {
    // 223 pours downward with its later copies above; 224 rises with them
    // below. Every call after the set-up moves them: 32 + 60 + 32 moves.
    for (uint16_t id : {223, 224}) {
        ResetSkillAnimWork();
        while (RunSkillAnim(id, 0)) {
        }
        const float dir = id == 223 ? 1.0f : -1.0f;
        EXPECT_EQ(SkillAnimPos[1001].y, 278.0f + dir * 8.0f * 124.0f) << id;
        EXPECT_EQ(SkillAnimPos[1002].y - SkillAnimPos[1001].y, -dir * 576.0f) << id;
        EXPECT_EQ(SkillAnimPos[1003].y - SkillAnimPos[1002].y, -dir * 576.0f) << id;
        EXPECT_EQ(SkillAnimPos[1001].x, 156.0f) << id;
    }
}

TEST_F(SkillAnimTest, DropsFadeOnlyBelowTheTargetsCentreAndTheFourthRowStartsAtFrame25) {
    // Drops start 128 above the centre and fall 4 a frame: 32 frames pass
    // before the first row is below it. The set-up call is wait frame 1;
    // rain frame f is call 15 + f.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 24; ++k) ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    EXPECT_EQ(SkillAnimAlpha[12], 0.0f);  // the fourth row waits for frame 25
    ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[12], 255.0f);
    for (int k = 0; k < 7; ++k) ASSERT_EQ(RunSkillAnim(225, 0), 1);  // rain frame 32: y = 382
    EXPECT_EQ(SkillAnimPos[0].y, 382.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    ASSERT_EQ(RunSkillAnim(225, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 239.0f);
}

TEST_F(SkillAnimTest, ThePodsArriveFiveFramesApartAndKeepALevelOf15) {
    // Charge calls 1-16 follow the set-up; burst frame c is call 17 + c. The
    // pods land at c = 30, 35 and 40, the seeds burst at 50.
    const AnimRun run = RunAnimOnStage(229, 0);
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{17, 22, 27}));
    EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{47, 52, 57}));
    EXPECT_EQ(SoundFrames(run, 138), (std::vector<int>{67}));
    ResetSkillAnimWork();
    while (SkillAnimPhase < 3) ASSERT_EQ(RunSkillAnim(229, 1), 1);
    const Vec2 t = DollCentre(GetBattler(0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SkillAnimAlpha[k], 15.0f) << k;
        EXPECT_NEAR(SkillAnimPos[k].x, t.x, 0.01f) << k;
        EXPECT_NEAR(SkillAnimPos[k].y, t.y, 0.01f) << k;
    }
}

TEST_F(SkillAnimTest, AMissedSeedBouncesOnTheGroundAtFourFifthsOfItsSpeed) {
    // The target lifted out of reach after the throw is aimed: the seeds
    // fall past it to the ground line and bounce; the throw still ends by
    // its own rule.
    ResetSkillAnimWork();
    ASSERT_EQ(RunSkillAnim(230, 0), 1);
    GetBattler(1).spriteY = -3000.0f;
    float before = 0.0f;
    bool bounced = false;
    int calls = 0;
    while (RunSkillAnim(230, 0) && calls < 400) {
        ++calls;
        if (SkillAnimPhase == 2 && SkillAnimPos[0].y == 490.0f && !bounced && SkillAnimVel[0].y < 0.0f) {
            bounced = true;
            EXPECT_FLOAT_EQ(SkillAnimVel[0].y, -0.8f * before);
        }
        before = SkillAnimVel[0].y + 1.0f;  // its speed before the next move's gravity
    }
    GetBattler(1).spriteY = 0.0f;
    EXPECT_TRUE(bounced);
    EXPECT_LT(calls, 1 + 16 + 179 + 11 + 1);
    EXPECT_NE(GetBattler(1).spriteMode, 2);
}

namespace {


using Nature211Pixels = SkillAnimPixelTest;

// A point at (du, dv) picture pixels from a picture's middle, scaled and
// turned by `turn`.
std::pair<double, double> At(double x, double y, double du, double dv, double scale, double turn) {
    return {x + scale * (du * std::cos(turn) - dv * std::sin(turn)), y + scale * (du * std::sin(turn) + dv * std::cos(turn))};
}

}  // namespace

TEST_F(Nature211Pixels, EachTemplateDrawsItsPictureWhereItsWordsPutIt) {
    // Skill 211: leaf 0 starts 160 behind the actor (x -4) at the target's
    // height + (GetRandom(20) - 10) x 16, turned by GetRandom(18) x pi / 18,
    // and flies 32 a frame from storm frame 0; after 2 storm frames it is at
    // x 60, cell 3 of hanabira.png (22 x 16), alpha at 255, scale 4. The
    // generator is seeded just before the set-up: its first two draws are
    // leaf 0's.
    SeedRandom(5);
    const int rise = GetRandom(20), turnSteps = GetRandom(18);
    const double leafTurn = turnSteps * PI / 18.0;
    const auto leaf = At(60.0, 382.0 + (rise - 10) * 16.0, 5.0, 3.0, 4.0, leafTurn);
    // Skill 214: pod 0 sits on the diagonal pi / 4 at 30 x 4 from the
    // target's centre; its fourth spark arrives at ripening frame 45, making
    // it scale 4: cell 3 of tyuudama.png (18 x 18) added at 255; its point
    // 7 right of and 6 above the middle lies 28 right, beyond the reach of a
    // pod of scale 3.
    const double r45 = 120.0 * std::sqrt(0.5);
    const auto pod = At(804.0 + r45, 382.0 + r45, 7.0, -6.0, 4.0, 0.0);
    // Skill 216: the forest (the demo's 120 x 160 picture) with its point
    // (60, 150) on (156, 490) at scale 4, at 255 once faded in (32 frames):
    // its point (80, 90) lies at (156 + 80, 490 - 240).
    // Skill 219: seed 0 at x 804 - 64 falls from -128 by 16 a frame from the
    // first fall frame; after 20, y 192; cell 3 of hisigata.png (18 x 18)
    // turned by pi / 4 at scale 4.
    const auto seed = At(740.0, 192.0, 4.5, 4.5, 4.0, PI / 4.0);
    struct Case {
        const char* name;
        uint16_t id;
        int calls;
        bool back;
        Rgba colour;
        double x, y;
    };
    // Skill 223: copy 1 at (156, 278) moves 8 down each call after the
    // set-up; faded in after 32 it stands at y 534, the demo's 240 x 144
    // picture at scale 4 added at 255: its point (60, -30) from the middle
    // lies at (396, 414), out of copy 2's reach 576 higher.
    // Skill 225: drop 0 starts at (804 - 128 + 8, 382 - 128), scale 1, from
    // rain frame 1, falling 4 and swaying 4 cos(age pi / 11.25) a frame:
    // after two, cell 10 of tyuudama.png; its point (3, 3) from the middle.
    const double dropX = 684.0 + 4.0 * std::cos(PI / 11.25) + 4.0 * std::cos(2.0 * PI / 11.25);
    // Skill 230: seed 0 leaves S = (284, 382) in throw frame 1 with velocity
    // (520 / 32, -16), gravity 1 after each move: after 8 frames at
    // (414, 382 - 100); cell 1 of tyuudama.png at scale 3, clear of the
    // upright aura (half its 128 radius wide about x 284).
    // Skill 222: after the 16 appear frames the fairies stand at 255 on the
    // actor's ellipse at angles 0 and -pi: (156 + 128, 382) and
    // (156 - 128, 382), both in front; the demo's 24 x 24 yousei.png at
    // scale 4, its point (5, -5) from the middle 20 right and up.
    const Case cases[] = {
        {"fairy", 222, 1 + 16, false, DemoCellColour(0), 284.0 + 20.0, 382.0 - 20.0},
        {"fairy-opposite", 222, 1 + 16, false, DemoCellColour(0), 28.0 + 20.0, 382.0 - 20.0},
        {"leaf-storm", 211, 1 + 16 + 2, false, DemoCellColour(3), leaf.first, leaf.second},
        {"scrolling-rain", 223, 1 + 32, true, DemoCellColour(0), 396.0, 414.0},
        {"drop", 225, 16 + 2, false, DemoCellColour(10), dropX + 3.0, 262.0 + 3.0},
        {"bouncing-seed", 230, 1 + 16 + 8, false, DemoCellColour(1), 414.0 + 12.0, 282.0 - 9.0},
        {"ripe-pod", 214, 1 + 16 + 46, false, DemoCellColour(3), pod.first, pod.second},
        {"forest", 216, 1 + 32, true, DemoCellColour(0), 236.0, 250.0},
        {"falling-seed", 219, 2 + 20, false, DemoCellColour(3), seed.first, seed.second},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{});
        ResetSkillAnimWork();
        SeedRandom(5);
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name << " call " << k;
        const PixelImage out = DrawLayer(c.back);
        EXPECT_TRUE(PixelNear(out, int(std::lround(c.x)), int(std::lround(c.y)), c.colour, 4, c.name));
    }
}
