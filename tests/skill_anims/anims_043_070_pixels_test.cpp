// Frames of the masters and templates of skills 43-70 through the renderer,
// on the demo sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {


class AnimFrames : public SkillAnimPixelTest {
protected:
    // The current animation's layers over a plain background.
    PixelImage Draw(int grey, bool back, bool front) {
        SetDrawTarget(MainScreen);
        SetClearColor(grey, grey, grey);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        if (back) DrawSkillAnimBack();
        if (front) DrawSkillAnimFront();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
};

}  // namespace

TEST_F(AnimFrames, TheRingOfLightsShowsEachSpriteOnItsCircle) {
    // After the set-up and the 64 ring frames sprite 0 (tyuudama.png cell 1,
    // 18 x 18 at scale 4) stands 32 x 4 above the actor's centre at 255, added.
    // Its cell point (13, 12), 4 right of the middle and 3 below, lands 16
    // right and 12 below that spot. Skill 60 draws the same place from fuda.png
    // in blend alpha.
    for (uint16_t id : {51, 60}) {
        RunCalls(id, 0, 65);
        const Vec2 c = DollCentre(GetBattler(0));
        const PixelImage out = Draw(0, false, true);
        EXPECT_TRUE(PixelNear(out, int(c.x) + 16, int(c.y) - 128 + 12, DemoCellColour(1), 3, "ring-of-lights"));
        EXPECT_TRUE(PixelNear(out, int(c.x), int(c.y), Rgba{0, 0, 0, 255}, 3, "ring-of-lights"));
    }
}

TEST_F(AnimFrames, HoppingRingsSpreadAtTheActor) {
    // Set-up, two hops of nine frames, then ten ring calls: ring 0 (en.png
    // cell 2, 66 x 66) has grown by 4/30 ten times to scale 4/3 at the
    // actor's centre, added at 255; ring 1 is not out yet. Its cell point
    // (45, 45), 12 right and 12 below the middle, lands 16 right, 16 below.
    RunCalls(45, 1, 29);
    const Vec2 c = DollCentre(GetBattler(1));
    const PixelImage out = Draw(0, false, true);
    EXPECT_TRUE(PixelNear(out, int(c.x) + 16, int(c.y) + 16, DemoCellColour(2), 3, "hop-rings"));
    EXPECT_TRUE(PixelNear(out, int(c.x) + 60, int(c.y), Rgba{0, 0, 0, 255}, 3, "hop-rings"));
}

TEST_F(AnimFrames, TheBandOfLightCrossesTheDarkenedField) {
    // After the gathering the field is darkened by 64 (white subtracted from
    // grey 128) and the band, laser.png cell 5 (122 x 10) stretched 64 times
    // across and to thickness 2, lies 8 x 4 above the actor's centre: 20
    // rows high, opaque at 255.
    RunCalls(53, 0, 17);
    const Vec2 c = DollCentre(GetBattler(0));
    const int band = int(c.y) - 32;
    const PixelImage out = Draw(128, true, false);
    EXPECT_TRUE(PixelNear(out, 480, band + 2, DemoCellColour(5), 3, "band"));
    EXPECT_TRUE(PixelNear(out, 480, band - 40, Rgba{64, 64, 64, 255}, 3, "band"));
}

TEST_F(AnimFrames, ClimbingRingsStandOnTheTargetsGroundPoint) {
    // At the end of the charge the flat aura (mgc5.png cell 12, radius
    // 48 x 4 = 192 about (target x, 490), half as high) lies under the
    // target; the rings are still at scale 0.
    RunCalls(54, 0, 16);
    const Vec2 t = DollCentre(GetBattler(1));
    const PixelImage out = Draw(0, true, false);
    // Turned by 15 degrees the quad still covers the point 40 right of the centre.
    const Rgba seen = out.At(int(t.x) + 40, 490 + 4);
    EXPECT_GT(seen.r + seen.g + seen.b, 60) << seen;
    EXPECT_TRUE(PixelNear(out, int(t.x), 490 - 120, Rgba{0, 0, 0, 255}, 3, "climbing-rings"));
}

TEST_F(AnimFrames, DiamondLinesLeaveFromTheMuzzleAlongTheAim) {
    // The wait (16 calls) and volley frames 1-16: the middle line's first
    // diamond (hisigata.png cell 0, scale 2, turned by aim + 90 degrees) has
    // moved 16 x 12 along the aim from S = centre + (128, 0), clear of the
    // lines beside it (11.25 degrees off) and of its line's second diamond.
    RunCalls(58, 0, 32);
    const Vec2 c = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double sx = c.x + 128.0, sy = c.y;
    const double aim = std::atan2(t.y - sy, t.x - sx);
    const double x = sx + 192.0 * std::cos(aim), y = sy + 192.0 * std::sin(aim);
    // The cell point (12, 12) is (3, 3) from its middle: (6, 6) at scale 2, turned.
    const double turn = aim + PI / 2.0;
    const double px = x + 6.0 * std::cos(turn) - 6.0 * std::sin(turn);
    const double py = y + 6.0 * std::sin(turn) + 6.0 * std::cos(turn);
    const PixelImage out = Draw(0, false, true);
    EXPECT_TRUE(PixelNear(out, int(std::lround(px)), int(std::lround(py)), DemoCellColour(0), 3, "diamond-lines"));
}

TEST_F(AnimFrames, TheGatheringBurstShootsItsBeamsAcrossTheField) {
    // Counter 64 of the burst: the beams have grown 2 a frame from counter 60
    // to the half-width 10. Beam 0 (laser.png cell 1 stretched from
    // P = (centre.x + 128, target.y - 64) 960 to the right, 20 high) shows its
    // cell 600 pixels along, away from the glow, the hail and the aura.
    RunCalls(63, 0, 1 + 16 + 64);
    const Vec2 c = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const PixelImage out = Draw(0, false, true);
    EXPECT_TRUE(PixelNear(out, int(c.x) + 128 + 600, int(t.y) - 64 + 1, DemoCellColour(1), 3, "gathering-burst"));
    EXPECT_TRUE(PixelNear(out, int(c.x) + 128 + 600, int(t.y) - 64 + 14, Rgba{0, 0, 0, 255}, 3, "gathering-burst"));
}
