// The animations of skills 457-462: whole runs with their frame counts,
// sounds and poses, and what their descriptions pin down: the cannons' shared
// sounds, the pillars from the actor's side, the moon's half way, the flares'
// early end and the fields that end at level 15.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, Skills457To462RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (call, id) of the ids listed in `ids`
        std::initializer_list<int> ids;
        int strike;  // the first call after which the target shows hit (-1: never, -2: not fixed)
        int acting;  // the first call after which the actor acts
    };
    const Case cases[] = {
        // set-up, 16 charge frames, fire f = 0..192 and the call that ends
        // it, 17 fading frames; the three cannons' 74 (f = 1) and 73 (f = 60)
        // each queued twice of three
        {457, 228, {{18, 74}, {18, 74}, {77, 73}, {77, 73}}, {73, 74}, -2, 1},
        // set-up, 16 + 1 darkening, 16 arc frames and the call after them
        // that sets the acting pose, pillars 0-149 + 1, narrowing and fading
        // frames 0-166; a pillar every 20 frames, the fifth striking
        {458, 353, {{0, 74}, {35, 73}, {55, 73}, {75, 73}, {95, 73}, {115, 73}, {115, 68}, {135, 73}},
         {68, 73, 74}, 115, 34},
        // set-up, 16 charge frames, moon and arrows b = 0..85 + 1, the aura
        // of 128 closing by 12 in 11 frames
        {459, 115, {{17, 92}, {63, 89}}, {89, 92}, -2, 1},
        // set-up, the burst's 16 frames, 90 rising + 1, 60 falling + 1
        {461, 169, {{1, 108}}, {108}, -1, 1},
        {462, 169, {{1, 108}}, {108}, -1, 1},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundsOf(run, c.ids), c.sounds) << c.id << " side " << side;
            if (c.strike != -2) EXPECT_EQ(FirstPose(run, 1 - side, 2), c.strike) << c.id << " side " << side;
            else EXPECT_GE(FirstPose(run, 1 - side, 2), 0) << c.id << " side " << side;
            EXPECT_EQ(FirstPose(run, side, 1), c.acting) << c.id << " side " << side;
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
        }
    }
}

TEST_F(SkillAnimTest, ThePillarsRiseFromTheActorsSideAndTheOneAt240Strikes) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 35 + 81; ++k) RunSkillAnim(458, side);  // pillar frames 0-80
        // Pillar k stands 80 + 160k from the actor's side of the screen; the
        // fifth (x = 720 for side 0, 240 for side 1) has just begun.
        const float fifth = side == 0 ? 720.0f : 240.0f;
        int started = 0;
        for (int k = 0; k < 6; ++k) {
            const float x = side == 0 ? 80.0f + 160.0f * k : 880.0f - 160.0f * k;
            EXPECT_EQ(SkillAnimPos[k].x, x) << k;
            if (SkillAnimParamA[k] > 0.0f) ++started;
            if (x == fifth) {
                EXPECT_FLOAT_EQ(SkillAnimParamA[k], 1.0f / 15.0f);
            }
        }
        EXPECT_EQ(started, 5);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, PoseHit);
        GetBattler(1 - side).spriteMode = PoseNormal;
    }
}

TEST_F(SkillAnimTest, TheMoonStopsHalfWayToTheTargetAndFades) {
    const Vec2 t = DollCentre(GetBattler(1)), a = DollCentre(GetBattler(0));
    const double startX = a.x + 128.0;
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 30; ++k) RunSkillAnim(459, 0);
    EXPECT_NEAR(SkillAnimPos[0].x, (startX + t.x) / 2.0, 0.01);
    for (int k = 0; k < 16; ++k) RunSkillAnim(459, 0);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
}

TEST_F(SkillAnimTest, TheStarFlaresEndTheCallAfterTheLastOneHits) {
    for (int32_t side : {0, 1}) {
        const AnimRun run = RunAnimOnStage(460, side);
        ASSERT_TRUE(run.ended);
        EXPECT_TRUE(run.faults.empty());
        // Launched in fall frames 1, 10 and 19 (the set-up call is frame 1).
        EXPECT_EQ(SoundsOf(run, {71}), (std::vector<std::pair<int, int>>{{0, 71}, {9, 71}, {18, 71}}));
        const std::vector<int> hits = SoundFrames(run, 68);
        ASSERT_FALSE(hits.empty());
        ASSERT_LT(hits.back(), 89);
        // The call after the last hit ends the fall, the next ends the animation.
        EXPECT_EQ(run.framesRunning, hits.back() + 3) << side;
        EXPECT_EQ(FirstPose(run, side, 1), 0);
        EXPECT_EQ(run.poses.back()[size_t(side)], 0);
    }
    // Flares that all miss fall for 89 frames; the call that counts 90 ends
    // the fall, the next ends the animation.
    AnimStage high;
    high.offset[1].y = 2000.0f;
    Stage(high);
    const AnimRun miss = RunAnimOnStage(460, 0);
    EXPECT_TRUE(SoundFrames(miss, 68).empty());
    EXPECT_EQ(miss.framesRunning, 91);
}

// Every flare due falls before any is tested, so the first flare striking in
// the third one's launch frame (a small actor, a large target) is heard after
// that launch.
TEST_F(SkillAnimTest, AFlareStrikingAsTheNextFallsIsHeardAfterItsLaunch) {
    using Heard = std::vector<std::pair<int, int>>;
    Stage(AnimStage{{1.0f, 8.0f}});
    const AnimRun run = RunAnimOnStage(460, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    EXPECT_EQ(SoundsOf(run, {71, 68}), (Heard{{0, 71}, {9, 71}, {18, 71}, {18, 68}, {23, 68}, {32, 68}}));
}

TEST_F(SkillAnimTest, TheProtectiveFieldsEndWithTheFieldStillAt15) {
    for (uint16_t id : {461, 462}) {
        ResetSkillAnimWork();
        std::vector<float> field;
        while (RunSkillAnim(id, 0)) field.push_back(SkillAnimAlpha[0]);
        ASSERT_EQ(field.size(), 169u);
        EXPECT_EQ(field[17 + 63], 255.0f);  // held at 255 from the 64th rising frame
        EXPECT_EQ(field.back(), 15.0f);
    }
}
