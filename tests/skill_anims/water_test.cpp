// The water skills' whole runs: their lengths as their phases add up, the
// geyser's lift of the target, and the poses they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, WaterAnimationsRunTheFramesTheirPhasesAddUpTo) {
    struct Case {
        uint16_t id;
        int running;  // step calls answering 1
    };
    const Case cases[] = {
        {162, 1 + 16 + 175},       // set-up, wait, rain cut short once the ice block has melted (age 96)
        {164, 1 + 1 + 60 + 16 + 1},  // set-up, pause, rising, fade, the pose call
        {169, 1 + 1 + 60 + 17 + 1},  // set-up, pose, strikes, rest, the pose call
        {170, 1 + 30 + 90 + 30},     // set-up, fade in by 8.5, rain, fade out
        {171, 1 + 16 + 1 + 90 + 1},  // set-up, fade in, pose, rolling, the pose call
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{});
            RunWholeCount(c.id, side, c.running);
        }
}

TEST_F(SkillAnimTest, TheIcePillarsNeverSetTheActorActing) {
    const AnimRun run = RunAnimOnStage(164, 0);
    ASSERT_FALSE(run.poses.empty());
    for (const auto& poses : run.poses) EXPECT_NE(poses[0], PoseActing);
    EXPECT_EQ(run.poses.back()[1], PoseHit);
}

TEST_F(SkillAnimTest, TheGeyserLiftsTheTargetTo528AndSetsItDownExactly) {
    Battler& target = AnimTarget(0);
    ResetSkillAnimWork();
    float lowest = 0.0f, angle = 0.0f;
    int frames = 0;
    while (RunSkillAnim(166, 0) == 1 && frames < 1000) {
        lowest = std::min(lowest, target.spriteY);
        angle = std::min(angle, target.spriteAngle);
        ++frames;
    }
    RunSkillAnim(0, 0);
    EXPECT_EQ(lowest, -528.0f);
    EXPECT_LT(angle, -6.0f);  // 65 turns of -pi/18
    EXPECT_EQ(target.spriteY, 0.0f);
    EXPECT_EQ(target.spriteX, 0.0f);
    EXPECT_EQ(target.spriteAngle, 0.0f);
    EXPECT_EQ(target.spriteMode, PoseHit);
}

namespace {

// The run with every request of `from` turned into `to`.
std::vector<std::vector<int>> WithSound(std::vector<std::vector<int>> sounds, int from, int to) {
    for (auto& frame : sounds) std::replace(frame.begin(), frame.end(), from, to);
    return sounds;
}

}  // namespace

TEST_F(SkillAnimTest, WaterSkillsOnAnotherSkillsStepRunItWithTheirOwnSounds) {
    struct Case {
        uint16_t id, master;
        int masterSound, ownSound;  // 0: the same sounds
    };
    const Case cases[] = {
        {155, 106, 46, 45},  // the lance volley, impact sound 45
        {174, 122, 0, 0},    // the beast summon
        {175, 123, 75, 71},  // the volley from above the head, launch sound 71
        {179, 127, 0, 0},    // the diamond lines
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{});
            const AnimRun master = RunAnimOnStage(c.master, side);
            Stage(AnimStage{});
            const AnimRun own = RunAnimOnStage(c.id, side);
            EXPECT_TRUE(own.ended && own.faults.empty()) << "id " << c.id;
            EXPECT_EQ(own.framesRunning, master.framesRunning) << "id " << c.id << " side " << side;
            EXPECT_EQ(own.sounds, WithSound(master.sounds, c.masterSound, c.ownSound)) << "id " << c.id;
            EXPECT_EQ(own.poses, master.poses) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheFeetBurstOf168StartsItsChargeOneCallLaterThanSkill41) {
    for (int32_t side : {0, 1}) {
        const AnimRun burst = RunAnimOnStage(41, side);
        const AnimRun late = RunAnimOnStage(168, side);
        ASSERT_TRUE(late.ended);
        EXPECT_EQ(late.framesRunning, burst.framesRunning + 1);
        ASSERT_EQ(late.sounds.size(), burst.sounds.size() + 1);
        EXPECT_TRUE(late.sounds[0].empty());
        EXPECT_EQ(late.poses[0][0], PoseNormal);  // the set-up call only sets up
        EXPECT_EQ(std::vector<std::vector<int>>(late.sounds.begin() + 1, late.sounds.end()), burst.sounds);
    }
}

TEST_F(SkillAnimTest, TheThreeBladesLaunchTenFramesApartWhateverHitsFirst) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(176, side);
        ASSERT_TRUE(run.ended && run.faults.empty());
        std::vector<int> launches, hits;
        for (int f = 0; f < int(run.sounds.size()); ++f)
            for (int s : run.sounds[f]) {
                if (s == 78) launches.push_back(f);
                if (s == 68) hits.push_back(f);
                EXPECT_NE(s, 107) << "frame " << f;  // skill 28's launch sound
            }
        ASSERT_EQ(launches.size(), 3u);
        EXPECT_EQ(launches[1] - launches[0], 10);
        EXPECT_EQ(launches[2] - launches[1], 10);
        // The first blade hits before the second is due: with skill 28 that
        // hit would have sent the second off at once.
        ASSERT_FALSE(hits.empty());
        EXPECT_LT(hits[0], launches[1]);
        EXPECT_EQ(run.poses.back()[1 - side], PoseHit);
    }
}

// Every ball flies before any is tested: a ball that hits in a later ball's
// launch frame is heard after the launch (skill 269 runs the same step).
TEST_F(SkillAnimTest, AMudBallHittingInTheNextOnesLaunchFrameIsHeardAfterIt) {
    using Heard = std::vector<std::pair<int, int>>;
    for (uint16_t id : {178, 269}) {
        SCOPED_TRACE(id);
        Stage(AnimStage{{8.0f, 8.0f}});
        const AnimRun run = RunAnimOnStage(id, 0);
        ASSERT_TRUE(run.ended && run.faults.empty());
        EXPECT_EQ(SoundsOf(run, {102, 68}), (Heard{{16, 102}, {32, 102}, {32, 68}, {48, 102}, {48, 68}, {64, 68}}));
    }
}

// The charge lights the three cutters as it ends; they are drawn from the
// flight's first call on, where it puts them around the moving centre,
// never before they have a place.
TEST_F(SkillAnimTest, TheOrbitingCuttersShowOnlyWhereTheFlightPutsThem) {
    AnimRunOptions keep;
    keep.keepTraces = true;
    for (int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        Stage(AnimStage{});
        const AnimRun run = RunAnimOnStage(158, side, keep);
        ASSERT_TRUE(run.ended && run.faults.empty());
        EXPECT_EQ(SoundFrames(run, 107), (std::vector<int>{16}));  // the charge's last call
        int first = -1;
        for (size_t f = 0; f < run.traces.size(); ++f) {
            int cutters = 0;
            for (const DrawCommand& cmd : run.traces[f]) {
                if (cmd.image != SkillEffectSheets.cutter[2]) continue;
                ++cutters;
                const float cx = (cmd.x[0] + cmd.x[2]) / 2, cy = (cmd.y[0] + cmd.y[2]) / 2;
                EXPECT_GT(std::abs(cx) + std::abs(cy), 150.0f) << "frame " << f;
            }
            if (cutters > 0 && first < 0) {
                first = int(f);
                EXPECT_EQ(cutters, 3);
            }
        }
        EXPECT_EQ(first, 17);
    }
}
