// Skill animations of ids 351-361: whole runs with their exact frame counts,
// the whirlwind's lift of the target's picture, the tint the swaying
// whirlwinds drain, the band that scrolls toward the opponent, and the order
// of a wind blade's throw and strike sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage (size class 4 on both sides)
};

const WholeRun kWholeRuns[] = {
    {351, 180},  // charge 16 (the set-up's call its first), whirl 152 (the level runs out at 152), end 192 / 16 = 12
    {352, 213},  // set-up 1, rise 90, rain 90, end 255 / 7.96875 = 32
    {355, 150},  // gather 30 (the set-up's call its first), close in 90, fade 30
    {358, 93},   // set-up 1, charge 16, sway 60, end 16
    {359, 185},  // set-up 1, band in 32, storm 120, band out 32
    {360, 147},  // charge 16 (the set-up's call its first), flight 119 + the switching call, close 128 / 12 -> 11
};

}  // namespace

TEST_F(SkillAnimTest, WindAnimationsTakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

TEST_F(SkillAnimTest, TheWhirlwindLiftsTheTargetBouncesItAndSetsItBack) {
    Battler& target = GetBattler(1);
    ResetSkillAnimWork();
    std::vector<float> ys, xs;
    while (RunSkillAnim(351, 0)) ys.push_back(target.spriteY), xs.push_back(target.spriteX);
    // 31 frames of rising from -32: 31 + 30 + ... + 1 pixels.
    EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), -496.0f);
    // The first whirl frame (after the 16 charge frames) shakes the picture to +4.
    EXPECT_EQ(xs[16], 4.0f);
    EXPECT_EQ(xs[17], -4.0f);
    // After the bounces of 8, 4, 2 and 1 it rests on the ground, shaking.
    EXPECT_EQ(ys[16 + 151], 0.0f);
    EXPECT_EQ(target.spriteX, 0.0f);
    EXPECT_EQ(target.spriteY, 0.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
}

// The ring grows by the target's size class and closes by the actor's: an
// actor of size class 0 (a species record that gives 0) closes it in the
// first end frame instead of never, and the picture is still set back.
TEST_F(SkillAnimTest, TheWhirlwindEndsWhenTheActorHasSizeClassZero) {
    const std::array<AnimRun, 2> runs = RunWholeFromBothSides(351, 16 + 152 + 1, 0.0f, 4.0f);
    for (int32_t side : {0, 1}) {
        EXPECT_TRUE(runs[side].ended) << "side " << side;
        EXPECT_EQ(runs[side].poses.back()[side], PoseNormal) << "side " << side;
    }
    EXPECT_EQ(SkillAnimScale[kAuraSlot], 0.0f);
    EXPECT_EQ(GetBattler(0).spriteX, 0.0f);
    EXPECT_EQ(GetBattler(0).spriteY, 0.0f);
}

TEST_F(SkillAnimTest, TheSwayingWhirlwindsOnlyLowerTheTargetsTint) {
    for (float before : {200.0f, 40.0f}) {
        GetBattler(1).tintLevel = before;
        ResetSkillAnimWork();
        while (RunSkillAnim(358, 0)) {
        }
        // 16 end frames of 8, never below 0.
        EXPECT_EQ(GetBattler(1).tintLevel, std::max(0.0f, before - 128.0f));
    }
}

TEST_F(SkillAnimTest, TheWindBandScrollsTowardTheOpponentWithCopiesTrailingBehind) {
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        RunSkillAnim(360, side);
        // The set-up call also moves the band once by 48 x d.
        EXPECT_EQ(SkillAnimPos[1001].x, float(480.0 + 48.0 * d));
        EXPECT_EQ(SkillAnimPos[1003].x, float(480.0 - 2160.0 * d + 48.0 * d));
        EXPECT_EQ(SkillAnimAlpha[1001], 15.9375f);
        while (RunSkillAnim(360, side)) {
        }
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
    }
}

// Every blade due moves before any is tested, so a blade that strikes in the
// frame the next one is thrown is heard after that throw (flight frame 21
// here: a small actor and a small target close by).
TEST_F(SkillAnimTest, AWindBladeStrikingAsTheNextIsThrownIsHeardAfterIt) {
    using Heard = std::vector<std::pair<int, int>>;
    AnimStage stage{{1.0f, 1.0f}};
    stage.offset[1].x = -220.0f;
    Stage(stage);
    const AnimRun run = RunAnimOnStage(360, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    const Heard heard = SoundsOf(run, {79, 68});
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(Heard(heard.begin(), heard.begin() + 4), (Heard{{16, 79}, {26, 79}, {36, 79}, {36, 68}}));
}
