// Skill animations of ids 211-222 and 362: whole runs with their exact frame
// counts, the leaf storm's tint and petal cells, the darts that release one
// another, the falling seeds' landing and the fairies following their doll.
// The stage: the actor's centre at (156, 382), the target's at (804, 382),
// both of size class 4 (body radius 128).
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
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
        for (int32_t side : {0, 1}) ExpectEndPoses(runs[size_t(side)], side, 0, c.targetPose);
    }
}

TEST_F(SkillAnimTest, TheLeafStormTintsGreenTo102AndSkill362MixesTwoPetalColours) {
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16; ++k) ASSERT_EQ(RunSkillAnim(211, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[1001], 102.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseActing);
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
