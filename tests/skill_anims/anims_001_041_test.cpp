// Skill animations of ids 1-41: whole runs with their exact frame counts,
// sounds and poses, the timing rules that the frame counts come from, and a
// frame of each master through the real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "platform/draw.h"
#include "framework/startup.h"
#include "support/pixels.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage, side 0
};

// Frame counts worked out from each animation's phases: set-up call,
// charges, counted phases and the ramps that end them.
const WholeRun kWholeRuns[] = {
    {1, 211},   // charge 16 (the set-up's call is its first), eruption 179, closing 256 / 16
    {12, 219},  // set-up 1, aim 82, shot 60 (the hit), flash 60, fade 16
    {14, 154},  // set-up 1, surprise 32, fall 120, closing 1
    {15, 150},  // gather 30, close in 90, fade 30
    {16, 416},  // set-up 1, gather 115 (a fall of 25 frames from y 180), impact 180, fade 120
    {17, 286},  // set-up 1, rage 76, beam 193 (the muzzle empties 33 frames after w 159), calm 16
    {23, 75},   // wait 16 (the set-up's call is its first), run 59; the call of frame 60 answers 0
    {27, 92},   // glow 16, lunge 59, fade 17 (from the call of frame 60 until the level falls below 0)
    {30, 75},   // as 23
    {34, 183},  // set-up 1, appear 31, flight 61, fade 90 (30 frames turning, then 240 / 4)
    {35, 118},  // charge and spread 46, shots 61, fade 11
    {37, 164},  // set-up 1, pillars 60, beams 91, end 12
    {38, 134},  // set-up 1, pillars 60, beams 61, end 12
    {40, 66},   // set-up 1, shake 31, flash up 17, flash down 17
    {41, 75},   // charge 16, burst 47 (12 full, 11 fading, 24 more), end 12
    {19, 243},  // set-up 1, gather 71 (the aura passes 256 eleven frames after 60), beam 160, closing 11
};


}  // namespace

TEST_F(SkillAnimTest, WholeRunsTakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

TEST_F(SkillAnimTest, TheEruptionShakesTheFieldEveryTwoFramesAndStillsItInItsClosing) {
    ResetSkillAnimWork();
    std::vector<float> shake;
    while (RunSkillAnim(1, 0)) shake.push_back(ScreenShake.y);
    ASSERT_EQ(shake.size(), 211u);
    // Eruption frame n (call 16 + n - 1): amplitude 32 - 0.2 n, sign by
    // floor(n / 2) mod 2: + on frames 2-3, - on 4-5.
    for (int n : {1, 2, 3, 4, 5, 100, 101, 102, 103}) {
        const float amplitude = float(32.0 - 0.2 * n);
        const float expected = float(((n / 2) % 2 - 0.5) * amplitude);
        EXPECT_NEAR(shake[size_t(15 + n)], expected, 0.01f) << n;
    }
    for (size_t f = 16 + 179; f < shake.size(); ++f) EXPECT_EQ(shake[f], 0.0f) << f;
    EXPECT_EQ(GetBattler(0).spriteMode, 0);
    EXPECT_EQ(GetBattler(1).spriteMode, 2);  // hit by the lava, left to the battle rules
}

TEST_F(SkillAnimTest, TheWaveBulletFadesOverSixteenFramesAfterItsHit) {
    ResetSkillAnimWork();
    int hitFrame = -1;
    std::vector<float> levels;
    for (int frame = 0; frame < 400 && RunSkillAnim(11, 0); ++frame) {
        if (hitFrame < 0 && GetBattler(1).spriteMode == 2) hitFrame = frame;
        if (hitFrame >= 0) levels.push_back(SkillAnimAlpha[0]);
    }
    ASSERT_GE(hitFrame, 0);
    // 255 less 16 from the hit's own frame on: 239, 223, ... 15, 0, then the
    // closing frame.
    ASSERT_EQ(levels.size(), 17u);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(levels[size_t(k)], float(239 - 16 * k)) << k;
    EXPECT_EQ(levels[15], 0.0f);
}

TEST_F(SkillAnimTest, TheLanceVolleyEndsSixteenFramesAfterTheMiddleLanceHits) {
    const AnimRun run = RunAnimOnStage(26, 0);
    ASSERT_TRUE(run.ended);
    int impact = -1;
    for (size_t f = 0; f < run.sounds.size() && impact < 0; ++f)
        for (int s : run.sounds[f])
            if (s == 142) impact = int(f);
    ASSERT_GE(impact, 0);
    // The flash runs 16 calls from the hit; then one switching call and the
    // fade of 32 x 4 / (3 x 4) = 11 calls.
    EXPECT_EQ(run.framesRunning, impact + 16 + 1 + 11);
}

TEST_F(SkillAnimTest, FourOrbsThatAllHitEndOneCallLaterThanTheTimeOutWouldLeaveThem) {
    const AnimRun hit = RunAnimOnStage(22, 0);
    ASSERT_TRUE(hit.ended);
    // All four hit: end takes one call before the final 0.
    int lastHit = -1;
    for (size_t f = 0; f < hit.sounds.size(); ++f)
        for (int s : hit.sounds[f])
            if (s == 68) lastHit = int(f);
    EXPECT_EQ(hit.framesRunning, lastHit + 2);
    // The target lifted far away once the orbs are aimed: they fly past, the
    // volley times out after 240 calls and the end then takes two.
    ResetSkillAnimWork();
    int calls = 0;
    for (; calls < 1 + 64; ++calls) ASSERT_EQ(RunSkillAnim(22, 0), 1);
    GetBattler(1).spriteY = -3000.0f;
    while (RunSkillAnim(22, 0)) ++calls;
    EXPECT_EQ(calls, 1 + 64 + 241 + 2);
}

using AnimMasterPixels = SkillAnimPixelTest;

namespace {
// The plain colour of cell c of every demo sheet.
}  // namespace

TEST_F(AnimMasterPixels, EachMasterDrawsItsSpriteWhereItsWordsPutIt) {
    struct Case {
        const char* name;
        uint16_t id;
        int calls;
        bool back;
        int cell;
        Vec2 (*point)();  // a plain point of the sprite, worked out from the layout
    };
    const Vec2 actor = DollCentre(GetBattler(0)), target = DollCentre(GetBattler(1));
    static Vec2 a, t;
    a = actor, t = target;
    static double pi;
    pi = PI;
    const Case cases[] = {
        // Orb 0 after the 30 gathering frames: radius 120, angle 30 x 0.02 pi;
        // cell 0 of oodama.png (34 x 34) at scale 4, its point (25, 17).
        {"circling-orbs", 15, 30, false, 0,
         [] { return Vec2{float(t.x + 120 * std::cos(0.6 * pi) + 32), float(t.y + 120 * std::sin(0.6 * pi))}; }},
        // The shock wave's first run frame: 32 pixels on from the actor's x,
        // 34 x 4 above the ground; cell 3 (the toggle is 1) of shockWave.png
        // (144 x 80) at scale 4, its point (108, 40).
        {"shock-wave", 23, 17, false, 3, [] { return Vec2{a.x + 32 + 144, 490.0f - 136}; }},
        // The burst's first frame: bale.png cell 15 (64 x 48) at scale 4, 32
        // above the ground under the actor, its point (48, 24).
        {"feet-burst", 41, 17, false, 15, [] { return Vec2{a.x + 64, 490.0f - 32}; }},
        // Lance 0 after six volley calls: 6 x 46 on from in front of the actor,
        // 64 above the target's centre, yari.png cell 13 (32 x 96) turned a
        // quarter clockwise at scale 4: its point (24, 48) lies 32 below.
        {"lance", 26, 1 + 16 + 6, false, 13, [] { return Vec2{a.x + 128 + 276, t.y - 64 + 32}; }},
    };
    for (const Case& c : cases) {
        ResetSkillAnimWork();
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name;
        const PixelImage out = DrawLayer(c.back);
        const Vec2 p = c.point();
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(c.cell), 4, c.name));
    }
}

TEST_F(AnimMasterPixels, TheWhiteTintAddsItsLevelOverTheWholeScreen) {
    // Skill 12: the hit 143 calls in, then 15.9375 more each flash frame:
    // after four, 63.75, drawn at 63.
    ResetSkillAnimWork();
    for (int k = 0; k < 143 + 4; ++k) ASSERT_EQ(RunSkillAnim(12, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[1001], 63.75f);
    const PixelImage out = DrawLayer(true);
    for (int x : {0, 480, 959}) EXPECT_TRUE(PixelNear(out, x, 700, Rgba{63, 63, 63, 255}, 1, "white-tint"));
}
