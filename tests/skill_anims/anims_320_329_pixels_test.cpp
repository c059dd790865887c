// A frame of the thrown knives (the master of their family) through the
// renderer, on the demo sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, ThrownKnifeTurnsAlongItsArcAtFullLevel) {
    // Flight frame 10 (call 1 + 16 + 11): knife 0 left at frame 0 from 128
    // pixels in front of the actor's centre and has moved 11 times, its
    // vertical speed growing by 1 after each move and its angle by pi/10.
    // knife.png cell 2 (16 x 32) at scale 4: the cell point (12, 24), plain
    // cell colour, lies (16, 32) from the centre in the knife's turned axes;
    // added over black.
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double sx = a.x + 128.0, sy = a.y;
    const double vx = (t.x - sx) / 32.0, vy = (t.y - a.y) / 32.0 - 16.0;
    const double x = sx + 11.0 * vx, y = sy + 11.0 * vy + 55.0;
    const double angle = 11.0 * PI / 10.0;
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 11; ++k) ASSERT_EQ(RunSkillAnim(323, 0), 1) << k;
    const PixelImage out = DrawFront();
    const double px = x + 16.0 * std::cos(angle) - 32.0 * std::sin(angle);
    const double py = y + 16.0 * std::sin(angle) + 32.0 * std::cos(angle);
    EXPECT_TRUE(PixelNear(out, int(std::lround(px)), int(std::lround(py)), DemoCellColour(2), 3, "thrown-knife"));
    // 300 pixels beyond the knife nothing is drawn.
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 300.0)), int(std::lround(y)), Rgba{0, 0, 0, 255}, 3,
                          "thrown-knife"));
}
