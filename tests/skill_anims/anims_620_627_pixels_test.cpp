// Frames of skills 621, 624, 625 and 627 through the renderer, on the demo sheets,
// where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(SkillAnimPixelTest, TheBouncingFlameOf621StandsOnThePointNearItsFoot) {
    // Charge 16 (with the set-up), flight calls G = 1 .. 33: flame 0 has just
    // landed on the ground line 33 x 8.125 on from its start 128 in front of
    // the actor, having counted 33 frames: cell 12 + (33 / 2) mod 3 = 13 of
    // hinotama.png (32 x 48), scaled by 4 about its point (16, 42), added at
    // 255. Flame 1 (started at G = 17) is still 130 behind it.
    ResetSkillAnimWork();
    for (int call = 0; call < 16 + 33; ++call) ASSERT_EQ(RunSkillAnim(621, 0), 1) << call;
    const double x = DollCentre(GetBattler(0)).x + 128.0 + 33.0 * 8.125;
    const PixelImage out = DrawFront();
    // Cell point (24, 8): 4 x (8, -34) from the foot point; (24, 30):
    // 4 x (8, -12).
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 32.0)), 490 - 136, DemoCellColour(13), 6, "621-flame-top"));
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 32.0)), 490 - 48, DemoCellColour(13), 6, "621-flame"));
    // Above its top (4 x 42 above the point) and right of its side (64): nothing.
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 32.0)), 490 - 176, kBlack, 0, "621-above"));
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 72.0)), 490 - 48, kBlack, 0, "621-right"));
}

TEST_F(SkillAnimPixelTest, TheBlocksOf624PileUpBottomCellLowestAndMirrorOnSide1) {
    // Set-up, the actor's pose, falling frames 0-57: the three blocks rest
    // centred 128 in front of the actor at 490, 466 and 442, each
    // tsumiiwa.png (34 x 16) at scale 4, at 255 in blend alpha, drawn lowest
    // first: the lowest shows cell 2, the middle cell 1, the top cell 0.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        for (int call = 0; call < 60; ++call) ASSERT_EQ(RunSkillAnim(624, side), 1) << call;
        const int xc = int(std::lround(DollCentre(GetBattler(side)).x + 128.0 * sigma));
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, xc + 20, 510, DemoCellColour(2), 6, "624-lowest")) << side;
        EXPECT_TRUE(PixelNear(out, xc + 20, 480, DemoCellColour(1), 6, "624-middle")) << side;
        EXPECT_TRUE(PixelNear(out, xc + 20, 430, DemoCellColour(0), 6, "624-top")) << side;
        // The lowest block's cell row 14 (y 514-518) fades in from the cell's
        // left: bright toward +x on side 0, toward -x when mirrored on side 1.
        const Rgba toward = out.At(xc + int(48 * sigma), 516), away = out.At(xc - int(52 * sigma), 516);
        EXPECT_GT(toward.r, away.r + 100) << side;
    }
}

TEST_F(SkillAnimPixelTest, TheLevelBeamOf625LiesAcrossTheTargetAtItsWidest) {
    // Set-up, charge 16, then G = 1 .. 84: beam 2 (always level) started at
    // G = 75 and is on its 10th frame, 1 + 10 x 0.2 = 3 times as long and
    // 10 x 0.2 = 2 times as wide as laser.png cell 2 (122 x 10), centred on
    // the target's centre (pivot (61, 5)), added at 255. Beam 1 vanished at
    // G = 70, beam 3 starts at G = 100. The flames circle the target (size
    // class 1) at 32: with their 128-wide pictures they stay within 96 of its
    // centre across.
    Stage(AnimStage{{4.0f, 1.0f}, {}, 625});
    ResetSkillAnimWork();
    for (int call = 0; call < 1 + 16 + 84; ++call) ASSERT_EQ(RunSkillAnim(625, 0), 1) << call;
    const Vec2 t = DollCentre(GetBattler(1));
    const int x = int(std::lround(t.x)), y = int(std::lround(t.y));
    const PixelImage out = DrawFront();
    // 150 to the right is cell point (61 + 50, 5.5): plain cell colour; 150
    // to the left (11, 5.5) too.
    EXPECT_TRUE(PixelNear(out, x + 150, y + 1, DemoCellColour(2), 6, "625-beam"));
    EXPECT_TRUE(PixelNear(out, x - 150, y + 1, DemoCellColour(2), 6, "625-beam-left"));
    // 12 below the centre is past its width (10 below), 200 to the left past
    // its end (183): nothing.
    EXPECT_TRUE(PixelNear(out, x + 150, y + 12, kBlack, 0, "625-below"));
    EXPECT_TRUE(PixelNear(out, x - 200, y + 1, kBlack, 0, "625-past-end"));
}

TEST_F(SkillAnimPixelTest, TheEyeOf627FadesInAndOpensInFrontOfTheSecondPicture) {
    // Set-up and 8 fade-in calls: the eye at 8 x 15.9375 = 127.5, drawn at
    // 127 in blend alpha, cell 0 (90 x 32, scale 4) centred at (480, 300).
    // Cell point (60, 12) is 4 x (15, -4) from its centre.
    ResetSkillAnimWork();
    for (int call = 0; call < 9; ++call) ASSERT_EQ(RunSkillAnim(627, 0), 1);
    PixelImage out = DrawBack();
    EXPECT_TRUE(PixelNear(out, 540, 284, DemoCellColour(0, 127), 4, "627-eye-fading"));
    EXPECT_TRUE(PixelNear(out, 720, 480, kBlack, 0, "627-no-picture-yet"));

    // Phase 2 from call 17; on its frame 64 (call 81) the second picture
    // comes up at 255: lostcrysis_2.png (240 x 180) at scale 4 fills the
    // screen about (480, 360); the eye (cell 2 by now) stays on top.
    for (int call = 9; call < 82; ++call) ASSERT_EQ(RunSkillAnim(627, 0), 1);
    out = DrawBack();
    // (720, 480) is picture point (180, 120).
    EXPECT_TRUE(PixelNear(out, 720, 480, DemoCellColour(0), 4, "627-picture"));
    EXPECT_TRUE(PixelNear(out, 540, 284, DemoCellColour(2), 4, "627-eye-open"));
}
