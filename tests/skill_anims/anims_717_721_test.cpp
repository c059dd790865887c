// Skill animations of ids 717-721: whole runs with the call counts their
// phases give on the standard stage (size class 4 on both sides), and the
// behaviours those counts rest on.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

TEST_F(SkillAnimTest, SkillsOf717To721RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    const Case cases[] = {
        // set-up 1, auras 16, beams F = 0-212 (the main orb closed) and the
        // leaving call, auras shrinking 17: not the 240-frame limit
        {717, 1 + 16 + 213 + 1 + 17},
        {718, 1 + 33 + 100 + 1 + 33},  // darkening by 2 passes 64 on its 33rd call
        {719, 1 + 1 + 60 + 1 + 31},    // the actor back above 255 on its 31st call
        {720, 1 + 33 + 60 + 1 + 33},   // the glow by 4 passes 128 on its 33rd call
        {721, 1 + 30 + 90 + 30},       // the disc opens in 30 calls at size class 4
    };
    for (const Case& c : cases) RunWholeFromBothSides(c.id, c.framesRunning, 4.0f, 4.0f, c.id);
}

// What an animation leaves on the dolls outlives it: the battle draws the
// pictures from it and the next animation starts from it. Every animation of
// 717-770 (741 is the shared volley's) leaves each doll's offsets, scales,
// angle, levels and tint level as it found them and the actor at rest, and a
// second run in a row, on what the first left and with the counter it left,
// plays exactly as the first (the tint colours aside: 720 paints the actor's
// white, 755 and 766 the target's black).
TEST_F(SkillAnimTest, SkillsOf717To770LeaveTheDollsPicturesAsTheyFoundThem) {
    const auto picture = [](int side) {
        const Battler& b = GetBattler(side);
        return std::array<float, 8>{b.spriteX,     b.spriteY,     b.spriteScaleX,  b.spriteScaleY,
                                    b.spriteAngle, b.spriteAlpha, b.spriteLevelB, b.tintLevel};
    };
    int checked = 0;
    for (int id = 717; id <= 770; ++id) {
        if (id == 741 || (id > 744 && id < 751)) continue;
        for (int32_t side : {0, 1}) {
            const std::string what = "id " + std::to_string(id) + " side " + std::to_string(side);
            const uint32_t seed = uint32_t(id * 16 + side);
            Stage(AnimStage{{4.0f, 2.0f}, {}, seed});
            const auto actorBefore = picture(side), targetBefore = picture(1 - side);
            const AnimRun first = RunAnimOnStage(id, side);
            ASSERT_TRUE(first.ended) << what;
            EXPECT_EQ(picture(side), actorBefore) << what;
            EXPECT_EQ(picture(1 - side), targetBefore) << what;
            EXPECT_EQ(first.poses.back()[size_t(side)], PoseNormal) << what;

            // The battle puts the target's hit pose back before the next action.
            GetBattler(0).spriteMode = GetBattler(1).spriteMode = PoseNormal;
            SeedRandom(seed);
            const AnimRun second = RunAnimOnStage(id, side, {3000, SkillAnimFrame, false});
            EXPECT_EQ(second.framesRunning, first.framesRunning) << what;
            EXPECT_EQ(second.traceHashes, first.traceHashes) << what;
            EXPECT_EQ(second.sounds, first.sounds) << what;
            EXPECT_EQ(second.poses, first.poses) << what;
            EXPECT_EQ(picture(side), actorBefore) << what;
            EXPECT_EQ(picture(1 - side), targetBefore) << what;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * (27 + 20));  // 717-744 but 741, 751-770
}

TEST_F(SkillAnimTest, TheBeamsOf717FireInThreeWavesAndStrikeTheTargetOnce) {
    const AnimRun run = RunAnimOnStage(717, 0);
    // Beam frame F is call 17 + F (from 0). All five orbs ask for sound 74
    // on F = 1 and the queue keeps two; beams 1 and 4 fire on F = 60, 2 and
    // 3 on F = 70, the main beam on F = 80.
    EXPECT_EQ(SoundFrames(run, 74), (std::vector<int>{18, 18}));
    EXPECT_EQ(SoundFrames(run, 73), (std::vector<int>{77, 77, 87, 87, 97}));
    EXPECT_EQ(run.poses[1][0], 1);
    EXPECT_EQ(run.poses[76][1], 0);
    EXPECT_EQ(run.poses.back()[1], 2);
    EXPECT_EQ(run.poses.back()[0], 0);

    // The heads run along the rows the set-up found at the target's height:
    // set up against a target lifted 1000 pixels that then steps back down,
    // none of them comes near it.
    Stage(AnimStage{{4.0f, 4.0f}, {Vec2{}, Vec2{0.0f, -1000.0f}}, 717});
    ResetSkillAnimWork();
    bool hit = false;
    int calls = 0;
    while (RunSkillAnim(717, 0)) {
        if (++calls == 1) GetBattler(1).spriteY = 0.0f;
        hit = hit || GetBattler(1).spriteMode == PoseHit;
    }
    EXPECT_FALSE(hit);
}

TEST_F(SkillAnimTest, TheSparklesOf718StartFourFramesApartUnderAQuarterDarkening) {
    const AnimRun run = RunAnimOnStage(718, 1);
    std::vector<int> starts;
    for (int i = 0; i < 16; ++i) starts.push_back(34 + 4 * i);
    EXPECT_EQ(SoundFrames(run, 10), starts);
    EXPECT_EQ(run.poses[32][1], 0);  // the actor is side 1
    EXPECT_EQ(run.poses[33][1], 1);

    ResetSkillAnimWork();
    for (int k = 0; k < 34; ++k) RunSkillAnim(718, 1);
    EXPECT_EQ(SkillAnimAlpha[1001], 64.0f);
    // A sparkle shows cell 0 for three frames, then each cell for four.
    std::vector<int> cells;
    for (int k = 0; k < 12; ++k) {
        RunSkillAnim(718, 1);
        cells.push_back(int(SkillAnimParamD[0]));
    }
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
}

TEST_F(SkillAnimTest, TheActorOf719FadesOutOverSixtyFramesAndBackOverThirty) {
    ResetSkillAnimWork();
    std::vector<float> alpha;
    while (RunSkillAnim(719, 0)) alpha.push_back(GetBattler(0).spriteAlpha);
    ASSERT_EQ(alpha.size(), 94u);
    EXPECT_EQ(alpha[1], 255.0f);
    EXPECT_EQ(alpha[2], 250.75f);
    EXPECT_EQ(alpha[31], 127.5f);
    EXPECT_EQ(alpha[62], 0.0f);
    EXPECT_EQ(alpha[63], 8.5f);
    EXPECT_EQ(alpha[92], 255.0f);
    EXPECT_EQ(alpha[93], 255.0f);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
}

TEST_F(SkillAnimTest, TheGlowOf720RisesTo128AndItsSparksAreGoneBeforeItFades) {
    ResetSkillAnimWork();
    std::vector<float> tint;
    bool sparksLeft = false;
    while (RunSkillAnim(720, 0)) {
        tint.push_back(GetBattler(0).tintLevel);
        if (SkillAnimPhase == 3)
            for (int s = 0; s < 6; ++s) sparksLeft = sparksLeft || SkillAnimAlpha[s] > 0.0f;
    }
    ASSERT_EQ(tint.size(), 128u);
    EXPECT_EQ(tint[1], 4.0f);
    EXPECT_EQ(tint[32], 128.0f);
    EXPECT_EQ(tint[33], 128.0f);
    EXPECT_EQ(tint[95], 124.0f);
    EXPECT_EQ(tint.back(), 0.0f);
    EXPECT_FALSE(sparksLeft);
    EXPECT_EQ(GetBattler(0).tintColour, int32_t(MakeColor(255, 255, 255)));
}

TEST_F(SkillAnimTest, TheDiscOf721OpensIn30CallsOr31AtSizeClass3) {
    struct Case {
        float size;
        int openingCalls;
    };
    for (const Case& c : {Case{1.0f, 30}, Case{2.0f, 30}, Case{3.0f, 31}, Case{4.0f, 30}}) {
        Stage(AnimStage{{c.size, c.size}, {}, 721});
        const AnimRun run = RunAnimOnStage(721, 0);
        EXPECT_EQ(SoundFrames(run, 45), std::vector<int>{c.openingCalls}) << c.size;
        EXPECT_EQ(SoundFrames(run, 55), std::vector<int>{c.openingCalls}) << c.size;
    }
}

TEST_F(SkillAnimTest, TheStarsOf721CircleOppositeEachOtherOnceIn40Frames) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 31; ++k) RunSkillAnim(721, side);
        const Vec2 t = DollCentre(GetBattler(1 - side));
        RunSkillAnim(721, side);
        const Vec2 first = SkillAnimPos[50];
        // Star 0 starts in front of the target's centre (+x, 64 to the side),
        // star 1 opposite, both 128 above it.
        EXPECT_NEAR(first.x, t.x + 64.0f, 1e-3) << side;
        EXPECT_NEAR(first.y, t.y - 128.0f, 1e-3) << side;
        EXPECT_NEAR(SkillAnimPos[51].x, t.x - 64.0f, 1e-3) << side;
        // A quarter turn later (10 frames) star 0 stands 16 above or below
        // the ellipse's centre line: up (toward -y) for side 0, down for side 1.
        for (int k = 0; k < 10; ++k) RunSkillAnim(721, side);
        EXPECT_NEAR(SkillAnimPos[50].x, t.x, 1e-2) << side;
        EXPECT_NEAR(SkillAnimPos[50].y, t.y - 128.0f + (side == 0 ? -16.0f : 16.0f), 1e-2) << side;
        for (int k = 0; k < 30; ++k) RunSkillAnim(721, side);
        EXPECT_NEAR(SkillAnimPos[50].x, first.x, 1e-2) << side;
        EXPECT_NEAR(SkillAnimPos[50].y, first.y, 1e-2) << side;
    }
}
