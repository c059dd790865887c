// The four shared courses that several skill ids play: the fanned triple
// volley, the javelins, the triple spinning shot and the orb ring burst. Whole
// runs with their call counts, sounds and poses on the standard stage (size
// class 4 on both sides), and one frame of each through the real renderer.
// Also the order of a frame's sounds in the bouncing seeds of skills 230 and
// 324.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

// On the standard stage side 0's throwing point stands 4 x 32 pixels in front
// of its centre, 520 pixels short of the target's centre; a sprite flying at
// the target's height at 46 pixels a frame is within the target's 128 pixels
// on its 9th move.
constexpr int kMovesToHit = 9;

}  // namespace

TEST_F(SkillAnimTest, EveryMemberOfTheSharedCoursesRunsItsWholeCount) {
    struct Case {
        uint16_t id;
        int framesRunning;
    };
    // 553/603: set-up 1, charge 16, flight F = 0-43 (the middle javelin hits
    // on F = 20 + 8 and its impact runs out 15 frames later), the leaving
    // call 1, wind-down 11 (128 by 12 a call). 664/809 likewise, with a burst
    // of 23 frames: F = 0-51. 716 and 820 as their timelines say.
    const Case cases[] = {
        {524, 105}, {566, 105}, {623, 105}, {680, 105}, {741, 105}, {782, 105}, {817, 105},
        {553, 73},  {603, 73},  {664, 81},  {809, 81},  {716, 210}, {820, 143},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;  // the actor back to normal
            EXPECT_EQ(run.poses.back()[1 - side], c.id == 820 ? 0 : 2) << "id " << c.id;  // left hit (820 never hits)
        }
}

// Every seed due is thrown before any is tested against the target, so a seed
// that strikes in the frame the next one is thrown is heard after the throw.
// A small thrower and a large target moved toward it: each seed strikes just
// as the next leaves.
TEST_F(SkillAnimTest, ABouncingSeedStrikingInTheNextOnesThrowFrameIsHeardAfterIt) {
    using Heard = std::vector<std::pair<int, int>>;
    for (uint16_t id : {230, 324}) {
        SCOPED_TRACE(id);
        AnimStage stage{{1.0f, 5.0f}};
        stage.offset[1] = Vec2{280.0f, -80.0f};
        Stage(stage);
        const AnimRun run = RunAnimOnStage(id, 0);
        ASSERT_TRUE(run.ended && run.faults.empty());
        EXPECT_EQ(SoundsOf(run, {102, 68}), (Heard{{17, 102}, {33, 102}, {33, 68}, {49, 102}, {49, 68}, {65, 68}}));
    }
}

TEST_F(SkillAnimTest, TheVolleyThrowsThreeVolleysEightFramesApartWithOneSoundEach) {
    const AnimRun run = RunAnimOnStage(524, 0);
    // Calls 17, 25 and 33: flight frames 1, 9 and 17.
    EXPECT_EQ(SoundFrames(run, 71), (std::vector<int>{16, 24, 32}));
    for (const auto& sounds : run.sounds) EXPECT_LE(sounds.size(), 1u);
    // The actor acts from the set-up's call on.
    EXPECT_EQ(run.poses[0][0], 1);
    EXPECT_EQ(run.poses[103][0], 1);
    // The middle direction of each volley flies straight at the target's
    // centre and hits it: at least one hit sound per volley.
    EXPECT_GE(SoundFrames(run, 68).size(), 3u);
}

TEST_F(SkillAnimTest, TheJavelinsSoundTheirLaunchesAndHitsAndTheLastOneItsOwn) {
    // The outer javelins pass 64 pixels off the centre: within 128 once
    // 110.9 pixels away, on their 9th move too.
    for (const auto& [id, own] : {std::pair<uint16_t, int>{553, 45}, {603, 47}}) {
        const AnimRun run = RunAnimOnStage(id, 0);
        const int flight = 17;  // the call index of F = 0
        EXPECT_EQ(SoundFrames(run, 139), (std::vector<int>{flight, flight + 10, flight + 20})) << id;
        EXPECT_EQ(SoundFrames(run, 68), (std::vector<int>{flight + kMovesToHit - 1, flight + 10 + kMovesToHit - 1,
                                                     flight + 20 + kMovesToHit - 1}))
            << id;
        EXPECT_EQ(SoundFrames(run, own), (std::vector<int>{flight + 20 + kMovesToHit - 1})) << id;
    }
}

TEST_F(SkillAnimTest, TheSpinningShotsStopAndFadeWhereTheyStrike) {
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 9; ++k) ASSERT_EQ(RunSkillAnim(664, 0), 1);
    // F = 8: shot 0 has struck on its 9th move and does not move on.
    const float struck = SkillAnimPos[0].x;
    EXPECT_EQ(SkillAnimParamC[0], 1.0f);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f - 16.0f);
    ASSERT_EQ(RunSkillAnim(664, 0), 1);
    EXPECT_EQ(SkillAnimPos[0].x, struck);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f - 32.0f);
    // It spins on: 10 turns of pi/18 (as f32) so far.
    EXPECT_NEAR(SkillAnimAngle[0], 10 * float(PI / 18.0), 1e-5);
    // Side 1 spins the other way.
    ResetSkillAnimWork();
    for (int k = 0; k < 17 + 3; ++k) ASSERT_EQ(RunSkillAnim(809, 1), 1);
    EXPECT_NEAR(SkillAnimAngle[0], -3 * float(PI / 18.0), 1e-5);
}

TEST_F(SkillAnimTest, TheOrbRingDarkensTheTintedDollsAndBurstsFiveTimes) {
    const AnimRun run = RunAnimOnStage(716, 0);
    EXPECT_EQ(SoundFrames(run, 93), (std::vector<int>{16}));
    // Orb k bursts on phase-2 frame 96 + 4k, the call 17 + 96 + 4k.
    EXPECT_EQ(SoundFrames(run, 82), (std::vector<int>{112, 116, 120, 124, 128}));
    EXPECT_EQ(run.poses[111][1], 0);
    EXPECT_EQ(run.poses[112][1], 2);

    // The target's tint reaches 255 on frame 31, and the actor's stays 0
    // (716); 820 darkens both alike.
    for (const uint16_t id : {716, 820}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 32; ++k) ASSERT_EQ(RunSkillAnim(id, 0), 1);
        EXPECT_EQ(GetBattler(1).tintLevel, 255.0f) << id;
        EXPECT_EQ(GetBattler(1).tintColour, 0) << id;
        EXPECT_EQ(GetBattler(0).tintLevel, id == 820 ? 255.0f : 0.0f) << id;
        while (RunSkillAnim(id, 0)) {
        }
        EXPECT_EQ(GetBattler(1).tintLevel, 0.0f) << id;
        EXPECT_EQ(GetBattler(0).tintLevel, 0.0f) << id;
    }
}

// The lance volley of skill 26 and every skill that throws it: all three
// lances fly before any is tested. With the target pushed back two moves, a
// lance hits on its 11th move, in the frame the next lance is launched: the
// launch is heard first.
TEST_F(SkillAnimTest, ALanceHittingInTheNextOnesLaunchFrameIsHeardAfterIt) {
    using Heard = std::vector<std::pair<int, int>>;
    // Volley frame c is the call 17 + c; launches on c = 0, 10 and 20.
    const Heard expected{{17, 139}, {27, 139}, {27, 68}, {37, 139}, {37, 68}, {47, 68}};
    for (uint16_t id : {26, 106, 155, 206, 254, 353, 403, 454}) {
        SCOPED_TRACE(id);
        Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {-92.0f, 0.0f}}});
        const AnimRun run = RunAnimOnStage(id, 0);
        ASSERT_TRUE(run.ended && run.faults.empty());
        EXPECT_EQ(SoundsOf(run, {139, 68}), expected);
    }
}

// A volley run from side 0 on the standard stage with the target moved
// `offset` pixels along x (toward the actor when negative): the sounds of
// call `call`.
class VolleyFrameTest : public SkillAnimTest {
protected:
    std::vector<int> SoundsOfCall(uint16_t id, float offset, int call) {
        Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {offset, 0.0f}}});
        const AnimRun run = RunAnimOnStage(id, 0);
        EXPECT_TRUE(run.ended && run.faults.empty());
        if (size_t(call) >= run.sounds.size()) {
            ADD_FAILURE() << "the run has only " << run.sounds.size() << " calls";
            return {};
        }
        return run.sounds[size_t(call)];
    }
};

// The hit-and-fade volley of skills 32, 33, 36 and 39 and the skills that
// throw it with other values: every projectile moves and launches before any
// is tested. On each stage a projectile hits in the frame a later one is
// launched: the launch is heard first.
TEST_F(VolleyFrameTest, AHitAndFadeProjectileHittingInALaterLaunchFrameIsHeardAfterIt) {
    struct Case {
        uint16_t id;
        int launchSound;
        float offset;
        int frame;
    };
    const Case cases[] = {
        {32, 71, -296.0f, 52}, {33, 71, -104.0f, 27}, {36, 71, -108.0f, 37},  {39, 71, -40.0f, 27},
        {116, 92, -288.0f, 47}, {231, 71, 136.0f, 27}, {271, 92, 136.0f, 27}, {314, 92, -40.0f, 37},
        {472, 71, 132.0f, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SoundsOfCall(c.id, c.offset, c.frame), (std::vector<int>{c.launchSound, 68}));
    }
}

// Skill 116: a shot's first hit sends the next one, still waiting, off in
// the same frame; its launch is heard after the hit. With the target 240
// pixels nearer each shot hits on its 6th move, before the next is due.
TEST_F(SkillAnimTest, AFireShotsHitLaunchesTheNextShotInItsFrame) {
    using Heard = std::vector<std::pair<int, int>>;
    Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {240.0f, 0.0f}}});
    const AnimRun run = RunAnimOnStage(116, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    EXPECT_EQ(SoundFrames(run), (Heard{{17, 92}, {23, 68}, {23, 92}, {29, 68}, {29, 92}, {35, 68}, {35, 92},
                                       {41, 68}, {41, 92}, {47, 68}}));
}

// The volley from the actor's front of skill 159 and the skills that throw
// it with other values: each shot moves and is tested before the next one
// moves. On each stage a shot hits in the frame a later one is launched: the
// hit is heard first.
TEST_F(VolleyFrameTest, AFrontVolleyShotHittingInALaterLaunchFrameIsHeardBeforeIt) {
    struct Case {
        uint16_t id;
        float offset;
        int frame;
    };
    const Case cases[] = {{159, 92.0f, 34}, {208, 168.0f, 34}, {315, -60.0f, 34}, {371, 264.0f, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SoundsOfCall(c.id, c.offset, c.frame), (std::vector<int>{68, 71}));
    }
}

class TemplatePixels : public SkillAnimPixelTest {
protected:
    PixelImage DrawFront(int grey = 0) {
        SetDrawTarget(MainScreen);
        SetClearColor(grey, grey, grey);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        DrawSkillAnimFront();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
};

namespace {

// The plain colour of cell c of every demo sheet.

// The screen point of a sprite drawn centred at `centre`, scaled by `scale`
// and turned by `angle`: a plain point `local` pixels off its cell's middle.
Vec2 SpritePoint(Vec2 centre, double scale, double angle, double lx, double ly) {
    const double x = lx * scale, y = ly * scale;
    return Vec2{float(centre.x + x * std::cos(angle) - y * std::sin(angle)),
                float(centre.y + x * std::sin(angle) + y * std::cos(angle))};
}

}  // namespace

TEST_F(TemplatePixels, EachSharedCourseDrawsItsSpriteWhereItsWordsPutIt) {
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const Vec2 start{a.x + 128.0f, a.y};  // the throwing point
    const Rgba black{0, 0, 0, 255};
    // The volley (524) on flight frame 5: volley 0 has made 5 moves of 12;
    // its last slot (6, turned +pi/16 from the aim line) is drawn on top.
    // fuda.png cell 9 (18 x 18) at scale 4, its top along the flight; a plain
    // point 4 right of its middle and 2 below.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 5; ++k) ASSERT_EQ(RunSkillAnim(524, 0), 1);
        const double d = std::atan2(double(t.y) - start.y, double(t.x) - start.x) + PI / 16.0;
        const Vec2 c{float(start.x + 60.0 * std::cos(d)), float(start.y + 60.0 * std::sin(d))};
        const Vec2 p = SpritePoint(c, 4.0, d + PI / 2.0, 4, 2);
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(9), 4, "volley"));
        // Nothing is drawn behind the throwing point: volleys 1 and 2 are at
        // level 0 there.
        EXPECT_TRUE(PixelNear(out, int(start.x - 60.0 * std::cos(d)), int(start.y), black, 0, "volley"));
    }
    // The javelins (553) on flight frame 4: javelin 0 has made 5 moves of
    // 46, 64 above the target's centre; yadan.png cell 11 (16 x 48) at scale
    // 4, turned a quarter clockwise, added; a plain point 4 right of its
    // middle and 6 below.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 17 + 5; ++k) ASSERT_EQ(RunSkillAnim(553, 0), 1);
        const Vec2 p = SpritePoint(Vec2{start.x + 230.0f, t.y - 64.0f}, 4.0, PI / 2.0, 4, 6);
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(11), 4, "javelin"));
        // Javelin 1 is not launched yet: nothing 64 below.
        EXPECT_TRUE(PixelNear(out, int(start.x + 230.0f), int(t.y + 64.0f), black, 0, "javelin"));
    }
    // The spinning shot (664) on shot frame 4: shot 0 has made 5 moves of 46
    // at the target's height and turned 5 x 10 degrees; uzudan.png cell 12
    // (61 x 61) at scale 4, added; a plain point 14.5 right of its middle
    // and 9.5 below.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 17 + 5; ++k) ASSERT_EQ(RunSkillAnim(664, 0), 1);
        const Vec2 p = SpritePoint(Vec2{start.x + 230.0f, t.y}, 4.0, 5 * double(float(PI / 18.0)), 14.5, 9.5);
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(12), 4, "spin-shot"));
    }
    // The orb ring (716) on phase-2 frame 52: orb 0, 4 x 32 straight above
    // the target's centre, has just reached 255 and is not turned over (its
    // timer 20); oodama.png cell 5 (34 x 34) at scale 4 subtracted from
    // white; a plain point 8 right of its middle and 3 below.
    {
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 53; ++k) ASSERT_EQ(RunSkillAnim(716, 0), 1);
        const Vec2 p = SpritePoint(Vec2{t.x, t.y - 128.0f}, 4.0, 0.0, 8, 3);
        const PixelImage out = DrawFront(255);
        const Rgba cell = DemoCellColour(5);
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), Rgba{255 - cell.r, 255 - cell.g, 255 - cell.b, 255}, 4,
                              "orb-ring"));
    }
}
