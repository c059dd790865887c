// Frames of the masters of skills 301-309 through the renderer, on the demo
// sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {


class SteelFrames : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(SteelFrames, EachMirrorsBeamRunsFromTheMirrorTowardTheTarget) {
    // After the rise and the 60 beam frames: mirror 0 stands 150 above the
    // actor's centre; its beam, laser.png cell 2 (122 x 10) with its point
    // (0, 5) on the mirror, 10 times as long and 4 times as thick, points at
    // the target's centre, added at 255. 200 pixels along it and 2 to its
    // right-hand side lies cell row 5, plain.
    RunCalls(302, 0, 92);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double mx = a.x, my = a.y - 150.0;
    const double aim = std::atan2(t.y - my, t.x - mx);
    const double x = mx + 200.0 * std::cos(aim) - 2.0 * std::sin(aim);
    const double y = my + 200.0 * std::sin(aim) + 2.0 * std::cos(aim);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x), Round(y), DemoCellColour(2), 3, "mirror-beam"));
    // 30 pixels off the beam's line, on the side away from the other beams,
    // nothing is drawn.
    EXPECT_TRUE(PixelNear(out, Round(mx + 200.0 * std::cos(aim) + 30.0 * std::sin(aim)),
                          Round(my + 200.0 * std::sin(aim) - 30.0 * std::cos(aim)), Rgba{0, 0, 0, 255}, 3,
                          "mirror-beam"));
}

TEST_F(SteelFrames, SwordsShowTurnedAcrossTheirFlightWhenTheStrikeBegins) {
    // Strike frame 1: the swords, at 255 and still at their starting places,
    // point along their flight (angle = aim + 90 degrees). Sword 0 stands 100
    // behind and 128 above the actor's centre; hikariken.png cell 1 (32 x 50)
    // at scale 4: the cell point 8 left of its middle column lands 32 along
    // the sprite's turned x axis on the near side, added over black.
    RunCalls(307, 0, 35);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double sx = a.x - 100.0, sy = a.y - 128.0;
    const double angle = std::atan2(t.y - sy, t.x - sx) + PI / 2.0;
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(sx - 32.0 * std::cos(angle)), Round(sy - 32.0 * std::sin(angle)), DemoCellColour(1), 3,
                          "swords"));
    EXPECT_TRUE(PixelNear(out, Round(sx), Round(sy - 120.0), Rgba{0, 0, 0, 255}, 3, "swords"));
}

TEST_F(SteelFrames, TheLandedIronBallSitsOnTheGroundLineUnderItsDent) {
    // The charge (16 calls) and drop frames 1-102: the ball landed in frame
    // 99 at (target x, 490) and the dent shows cell 1 from its fourth landing
    // frame. The pieces are put out of sight to look at the ball alone.
    RunCalls(304, 0, 16 + 102);
    for (int k = 0; k < 16; ++k) SkillAnimAlpha[k] = 0.0f;
    const Vec2 t = DollCentre(GetBattler(1));
    const PixelImage out = DrawFront();
    // ironBall_dai.png (the demo's 128 x 128) with its point (36, 64) on the
    // landing point at scale 4: its pixel (26, 9) lands 40 left, 220 above.
    EXPECT_TRUE(PixelNear(out, int(t.x) - 40, 490 - 220, DemoCellColour(0), 3, "iron-ball"));
    // hekomi.png cell 1 (96 x 64) with its point (48, 48) there, at the
    // ball's scale, over the ball: its pixel (30, 40) lands 72 left, 32 above.
    EXPECT_TRUE(PixelNear(out, int(t.x) - 72, 490 - 32, DemoCellColour(1), 3, "iron-ball"));
}
