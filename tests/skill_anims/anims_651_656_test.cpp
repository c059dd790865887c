// Skill animations of ids 651-656: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds on
// the frames the courses give, and the doll offsets and early launches the
// courses rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

// On the standard stage the throwing point stands 4 x 32 pixels in front of
// the actor's centre, 520 short of the target's, which counts a strike within
// 128: a projectile at 46 pixels a frame strikes on its 9th move.
constexpr int kMovesToStrike = 9;

}  // namespace

TEST_F(SkillAnimTest, SkillsOf651To656RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    // A struck projectile fades in 16 calls (the strike's own call the
    // first), then one call leaves the phase.
    const int strikeAndFade = kMovesToStrike + 15;
    const Case cases[] = {
        // set-up, 32 darkening + 23 flash + 11 aura, the projectile (raised
        // counter 1-24) and the leaving call, 32 of clearing
        {651, 1 + 66 + strikeAndFade + 1 + 32},
        // set-up, 67, the fist, the aura of 72 closing by 12 a call
        {652, 1 + 67 + strikeAndFade + 1 + 6},
        // set-up, 30 + 60 + 30 + 11, the projectile (counter 0-23), 11
        {653, 1 + 131 + strikeAndFade + 1 + 11},
        // set-up, 32; shot 0 strikes on F = 8 and starts shot 1, which
        // strikes on F = 16 and is out on F = 31; the leaving call; 32
        {654, 1 + 32 + 32 + 1 + 32},
        // set-up, 32; the beam end swells to 29 x 0.1875 and shrinks below 0
        // on its 30th shrinking call (F = 158); the leaving call; 32
        {655, 1 + 32 + 159 + 1 + 32},
        // set-up, 32, 60 falling calls and the leaving call, 32
        {656, 1 + 32 + 60 + 1 + 32},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;      // the actor back to normal
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id;  // the target left hit
        }
}

TEST_F(SkillAnimTest, TheSoundsOf651To656FallOnTheirFrames) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> frames;  // step calls from 0 (the set-up)
    };
    const int s651 = 1 + 66;       // the projectile's first call
    const int s653 = 1 + 131;      // the projectile's first call (F = 0)
    const int s654 = 1 + 32;       // the shots' F = 0
    const int s655 = 1 + 32;       // the beam's F = 0
    const Case cases[] = {
        {651, 10, {1 + 32}},  // the star, once the darkening has reached 64
        {651, 92, {s651}},
        {651, 68, {s651 + kMovesToStrike - 1}},
        {652, 88, {0}},
        {652, 92, {1 + 67}},
        // One ring sound on each ring's start frame (F = 30, 40, 50) and the
        // aura's sound on each of its 11 growing calls (the counter held).
        {653, 71, {1 + 30, 1 + 40, 1 + 50}},
        {653, 29, {121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131}},
        {653, 68, {s653 + kMovesToStrike - 1}},
        // Shot 1 leaves in the call of shot 0's strike, before its own frame.
        {654, 89, {s654, s654 + 8}},
        {654, 68, {s654 + 8, s654 + 16}},
        {655, 74, {s655}},
        {655, 73, {s655 + 29}},
        {656, 91, {1 + 32}},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
        const AnimRun run = RunAnimOnStage(c.id, 0);
        EXPECT_EQ(SoundFrames(run, c.sound), c.frames) << "id " << c.id << " sound " << c.sound;
    }
}

TEST_F(SkillAnimTest, TheMeteorOf656StrikesOnceAndFallsOnUnfaded) {
    // From y = -128 the meteor falls 32 a call from the falling phase's first
    // call; it strikes when it is within 128 of the target's centre.
    const float cy = DollCentre(GetBattler(1)).y;
    const int moves = int(std::ceil(double(cy) / 32.0));
    const AnimRun run = RunAnimOnStage(656, 0);
    EXPECT_EQ(SoundFrames(run, 68), std::vector<int>{1 + 32 + moves - 1});
    EXPECT_EQ(run.poses[size_t(32 + moves - 1)][1], 0);
    EXPECT_EQ(run.poses[size_t(32 + moves)][1], 2);
    // After all 60 falls it is still at 255, far below the screen.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 32 + 60; ++k) ASSERT_EQ(RunSkillAnim(656, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[100], 255.0f);
    EXPECT_EQ(SkillAnimPos[100].y, -128.0f + 60.0f * 32.0f);
}

TEST_F(SkillAnimTest, TheActorOf653LungesAndTheProjectileLeavesFromWhereItStands) {
    for (int32_t side : {0, 1}) {
        Battler& actor = GetBattler(side);
        const float restX = DollCentre(actor).x;
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        // The set-up, 30 calls of darkening and 60 of rings: still in place.
        for (int k = 0; k < 1 + 90; ++k) ASSERT_EQ(RunSkillAnim(653, side), 1);
        EXPECT_EQ(actor.spriteX, 0.0f);
        // The lunge: 4 a call, held at 20.
        ASSERT_EQ(RunSkillAnim(653, side), 1);
        EXPECT_EQ(actor.spriteX, 4.0f);
        for (int k = 0; k < 29 + 11; ++k) ASSERT_EQ(RunSkillAnim(653, side), 1);
        EXPECT_EQ(actor.spriteX, 20.0f);
        EXPECT_EQ(SkillAnimPhase, 2);
        // The projectile and the aura stand 128 in front of the moved picture.
        EXPECT_FLOAT_EQ(SkillAnimPos[100].x, float(restX + sigma * (20.0 + 128.0)));
        EXPECT_FLOAT_EQ(SkillAnimPos[1000].x, SkillAnimPos[100].x);
        EXPECT_EQ(SkillAnimScale[1000], 128.0f);
        while (RunSkillAnim(653, side)) {
        }
        EXPECT_EQ(actor.spriteX, 0.0f);  // slid back
        EXPECT_EQ(SkillAnimAlpha[1001], 0.0f);
    }
}

TEST_F(SkillAnimTest, TheAuraOf652StopsAt18TimesTheSizeBeforeTheFistFlies) {
    ResetSkillAnimWork();
    // The glow's two cycles of 28 calls: hidden from the 56th on.
    for (int k = 0; k < 1 + 55; ++k) ASSERT_EQ(RunSkillAnim(652, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
    ASSERT_EQ(RunSkillAnim(652, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    for (int k = 0; k < 4 + 6 + 1; ++k) ASSERT_EQ(RunSkillAnim(652, 0), 1);
    EXPECT_EQ(SkillAnimPhase, 2);
    EXPECT_EQ(SkillAnimScale[1000], 72.0f);
}

TEST_F(SkillAnimTest, TheDollFieldsThat653And626MoveAreAtRestForTheNextAnimation) {
    // 653 lunges the actor's picture and 626 fades it; 615 leaves its actor
    // in the acting pose. Run back to back on one stage, each leaves the doll
    // as the next one needs it, and a second run of each draws and sounds
    // exactly as its first.
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, 653});
        const Battler& actor = GetBattler(side);
        std::vector<AnimRun> runs;
        for (int round = 0; round < 2; ++round)
            for (uint16_t id : {653, 626, 615}) {
                runs.push_back(RunAnimOnStage(id, side));
                const AnimRun& run = runs.back();
                SCOPED_TRACE(testing::Message() << "id " << id << " side " << side << " round " << round);
                EXPECT_TRUE(run.ended);
                EXPECT_TRUE(run.faults.empty());
                EXPECT_EQ(actor.spriteX, 0.0f);
                EXPECT_EQ(actor.spriteAlpha, 255.0f);
                EXPECT_EQ(actor.spriteMode, id == 615 ? 1 : 0);
            }
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "run " << k << " side " << side);
            EXPECT_EQ(runs[k + 3].framesRunning, runs[k].framesRunning);
            EXPECT_EQ(runs[k + 3].traceHashes, runs[k].traceHashes);
            EXPECT_EQ(runs[k + 3].sounds, runs[k].sounds);
        }
    }
}
