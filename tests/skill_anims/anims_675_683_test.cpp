// Skill animations 675-679 and 681-683: whole runs with the call counts their
// timelines give, the sounds that mark launches and strikes, the leap's
// course, and a frame of the fist volley through the real renderer.
//
// The standard stage: size class 4 on both sides, both centres at one
// height; the throwing point stands 128 pixels in front of the actor, 520
// short of the target's centre, which counts a strike within 128.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimTest, SkillsOf675To683RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize;
        int framesRunning;
    };
    const Case cases[] = {
        // Set-up 1, fade in 30, gathering 60, the sound call, fade out 30.
        {675, 4.0f, 122},
        // Set-up with the first charge call, 15 more; the fist strikes on its
        // 9th move (n = 8) and is out 16 frames later (n = 23); the aura
        // closes in 11 calls (128 by 12), the first of them the next call.
        {676, 4.0f, 51},
        // The second fist leaves on n = 8 and strikes on n = 16, out on 31.
        {677, 4.0f, 59},
        // As 677 with a set-up call of its own and a call that only leaves
        // the flight.
        {683, 4.0f, 61},
        // Set-up 1, charge 16; the balls, 16 frames apart, strike on their
        // 27th move (F = 26, 42, 58) and are gone a frame later; F = 0-59,
        // the leaving call, closing 11.
        {678, 4.0f, 89},
        // Set-up 1, spreading 60; orb 0 (240 in front) strikes on its 9th
        // move of 32, orb 1 (240 behind) on its 24th; the closing call.
        {679, 4.0f, 86},
        // Set-up 1, the call that leaps, landing on the 21st leap call, rest 31.
        {681, 4.0f, 54},
        {681, 0.0f, 34},  // no leap: lands on the first leap call
        // Set-up 1, charging 41, volley 60, the leaving call, the pose call.
        {682, 4.0f, 104},
    };
    for (const Case& c : cases) {
        const std::array<AnimRun, 2> runs = RunWholeFromBothSides(c.id, c.framesRunning, c.actorSize);
        for (int32_t side : {0, 1}) EXPECT_EQ(runs[size_t(side)].poses.back()[size_t(side)], 0) << "id " << c.id;
    }
}

TEST_F(SkillAnimTest, LaunchesAndStrikesOf675To683SoundOnTheirFrames) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> frames;  // step calls from 0
    };
    const Case cases[] = {
        {675, 88, {91}},
        // Flight frame n is call 16 + n; a strike sends the next fist off at once.
        {677, 92, {16, 24}},
        {677, 68, {24, 32}},
        // Flight frame n is call 17 + n.
        {683, 89, {17, 25}},
        {683, 68, {25, 33}},
        {678, 102, {17, 33, 49}},
        {678, 142, {43, 59, 75}},
        {679, 89, {1}},
        {679, 68, {69, 84}},
        {682, 74, {0}},
        {682, 89, {42, 46, 50, 54, 58, 62, 66, 70}},
        {681, 28, {1}},
    };
    for (const Case& c : cases) {
        const AnimRun run = RunAnimOnStage(c.id, 0);
        EXPECT_EQ(SoundFrames(run, c.sound), c.frames) << "id " << c.id << " sound " << c.sound;
    }
}

TEST_F(SkillAnimTest, TheLeapOf681SpinsTheDollUpAndSetsItDownWhereItStood) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        Battler& actor = GetBattler(side);
        float highest = 0.0f;
        int turning = 0;
        while (RunSkillAnim(681, side)) {
            highest = std::min(highest, actor.spriteY);
            if (actor.spriteAngle != 0.0f) ++turning;
        }
        // 4 x (-10n + n(n - 1) / 2) is lowest at n = 10 and 11.
        EXPECT_EQ(highest, -220.0f);
        EXPECT_EQ(turning, 20);  // the 21st leap call lands it
        EXPECT_EQ(actor.spriteY, 0.0f);
        EXPECT_EQ(actor.spriteAngle, 0.0f);
    }
}

using Anims675To683Pixels = SkillAnimPixelTest;

TEST_F(Anims675To683Pixels, TheFistFliesAtTheTargetsHeightAheadOfItsTrail) {
    // 676 on flight frame 3: the fist has made 4 moves of 46 from the
    // throwing point at the target's height. kobusi.png cell 0 (32 x 64) at
    // scale 4, turned a quarter clockwise, added at 255 with nearest
    // sampling: a plain point 8 right of the cell's middle and 25 above it
    // lands 100 ahead of the centre and 32 below it, beyond the trail copies
    // (46, 92 and 138 behind, 128 long each way).
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 4; ++k) ASSERT_EQ(RunSkillAnim(676, 0), 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const Vec2 fist{a.x + 128.0f + 4 * 46.0f, t.y};
    SetDrawTarget(MainScreen);
    SetClearColor(0, 0, 0);
    ClearDrawTarget();
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    DrawSkillAnimFront();
    FlushDrawCommands();
    const PixelImage out = ReadPixels(MainScreen);
    const Rgba cell0{70, 70, 70, 255};
    EXPECT_TRUE(PixelNear(out, int(fist.x + 100.0f), int(fist.y + 32.0f), cell0, 4, "fist"));
    // Past its nose (128 ahead) nothing is drawn.
    EXPECT_TRUE(PixelNear(out, int(fist.x + 140.0f), int(fist.y + 32.0f), Rgba{0, 0, 0, 255}, 0, "fist"));
}
