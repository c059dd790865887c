// Skill animations of ids 201-210: whole runs with their exact frame counts,
// the plants' lift, the green tint's ramp, the seeds' pod, the timed-out
// volleys, and the green tint and a seed frame through the real renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

bool Requested(const AnimRun& run, int sound) {
    for (const auto& frame : run.sounds)
        for (int s : frame)
            if (s == sound) return true;
    return false;
}

}  // namespace

TEST_F(SkillAnimTest, NatureAnimationsTakeTheirExactFrameCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        {201, 83},   // set-up 1, grow 16 + hold 30, drop 20, fade 256 / 16
        {202, 198},  // set-up 1, gather 61, spiral 120, fade 16
        {203, 98},   // set-up 1, charge 36, shot 60, end 1
        {204, 210},  // tint 30 x 3.4, circle in 31, close in 89, fade out 30, untint 30
        {207, 117},  // charge 16 (its first call the set-up's), flight 90, fade 32 x 4 / 12 -> 11
        {209, 139},  // set-up 1, storm in 32, swirl 90, fade 16
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            ASSERT_FALSE(run.poses.empty());
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
        }
}

TEST_F(SkillAnimTest, ThePlantsLiftTheTargetBy160PixelsAndSetItDownAgain) {
    ResetSkillAnimWork();
    Battler& target = GetBattler(1);
    float highest = 0.0f;
    int calls = 0;
    while (RunSkillAnim(201, 0)) {
        ++calls;
        highest = std::min(highest, target.spriteY);
        if (calls == 1 + 46 + 4) {
            EXPECT_EQ(target.spriteY, 0.0f);  // four drop frames of 40
        }
    }
    EXPECT_EQ(highest, -160.0f);
    EXPECT_EQ(target.spriteY, 0.0f);
    EXPECT_EQ(target.spriteMode, PoseHit);
}

TEST_F(SkillAnimTest, TheGreenTintHoldsAt102AndTheOrbsCrossTheTargetsCentre) {
    ResetSkillAnimWork();
    int calls = 0;
    while (RunSkillAnim(204, 0) && SkillAnimPhase < 2) ++calls;
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(SkillAnimAlpha[1001], 102.0f);
    while (SkillAnimPhase < 5) ASSERT_EQ(RunSkillAnim(204, 0), 1);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(SkillAnimParamA[k], -9.0f, 1e-4f) << k;
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
}

TEST_F(SkillAnimTest, TheSeedPodKeepsALevelOf15AtTheTargetsCentre) {
    ResetSkillAnimWork();
    while (SkillAnimPhase < 3) ASSERT_EQ(RunSkillAnim(207, 1), 1);
    const Vec2 t = DollCentre(GetBattler(0));
    EXPECT_EQ(SkillAnimAlpha[0], 15.0f);
    EXPECT_NEAR(SkillAnimPos[0].x, t.x, 0.01f);
    EXPECT_NEAR(SkillAnimPos[0].y, t.y, 0.01f);
}

TEST_F(SkillAnimTest, ShotsThatNeverReachTheTargetRunOutTheirFullTime) {
    // The ball flies level at the height the target had at the set-up: lifted
    // after the gather (60 calls), the target is missed and the shot runs out
    // its 89 frames before the 60 petal frames and the end.
    auto missed = [](uint16_t id, int callsBeforeLift) {
        ResetSkillAnimWork();
        int calls = 0;
        for (; calls < callsBeforeLift; ++calls) EXPECT_EQ(RunSkillAnim(id, 0), 1);
        GetBattler(1).spriteY = -3000.0f;
        while (RunSkillAnim(id, 0) && calls < 3000) ++calls;
        EXPECT_NE(GetBattler(1).spriteMode, PoseHit) << id;
        GetBattler(1).spriteY = 0.0f;
        return calls;
    };
    EXPECT_EQ(missed(205, 60), 60 + 89 + 60 + 1);
    // The flowers aim at the target once they have appeared (64 calls); lifted
    // after that, it is missed and the volley times out after 240 frames, then
    // one call clears the levels and one ends.
    EXPECT_EQ(missed(210, 64), 64 + 240 + 1 + 1);
    // On the standard stage both strike.
    for (uint16_t id : {205, 206, 208, 210}) {
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(id, 0);
        EXPECT_TRUE(run.ended) << id;
        EXPECT_TRUE(Requested(run, 68)) << id;
        EXPECT_EQ(run.poses.back()[1], 2) << id;
    }
}

namespace {

using NatureAnimPixels = SkillAnimPixelTest;

// The plain colour of cell c of every demo sheet.

}  // namespace

TEST_F(NatureAnimPixels, TheGreenTintAddsItsLevelInGreenOverTheWholeScreen) {
    // Ten calls of 3.4: level 34 in green alone.
    ResetSkillAnimWork();
    for (int k = 0; k < 10; ++k) ASSERT_EQ(RunSkillAnim(204, 0), 1);
    const PixelImage out = DrawLayer(true);
    for (int x : {0, 480, 959}) EXPECT_TRUE(PixelNear(out, x, 700, Rgba{0, 34, 0, 255}, 1, "green-tint"));
}

TEST_F(NatureAnimPixels, TheSeedPodFliesFromTheActorsFrontTowardTheTarget) {
    // Charge 16 calls, then flight calls c = 0..9: ten moves of a thirtieth
    // of the way from S (the actor's front at its centre's height) to the
    // target's centre. Cell 3 of oodama.png at scale 4 added at 255 over
    // black: its plain colour; the point 12 pixels right of and 12 below its
    // centre lies away from the digits, border and arrow.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 10; ++k) ASSERT_EQ(RunSkillAnim(207, 0), 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const float sx = a.x + 32.0f * 4.0f, sy = a.y;
    const float px = sx + (t.x - sx) / 3.0f, py = sy + (t.y - sy) / 3.0f;
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(px) + 12, int(py) + 12, DemoCellColour(3), 4, "seed-pod"));
}
