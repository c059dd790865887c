// A frame of skill 738's bouncing stars through the renderer (the draw-front
// shape that 738, 739 and 740 share: the upright aura, then each sprite
// added at its level), on the demo sheets, where cell N of every sheet is
// filled with DemoCellColour(N) inside a white border, with its index at the
// top left, an arrow down its middle column and an alpha ramp along its
// bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, AStarStandsOnItsFootAndRocksAsItTravels) {
    // The set-up call and 15 more grow the aura; 16 bounce frames follow.
    // Star 0 leaves the throwing point p = (centre of the actor + 32 x 4
    // toward the target) in the first of them with the velocity
    // ((target x - p.x) x 0.5 / 28, (490 - p.y) / 28 - 14); every frame it
    // moves, then gains 1 of downward speed, and is turned by
    // sin(-x / 64) x PI / 8. Cell 2 of hosi.png (18 x 18) at scale 4 stands
    // with its point (9, 17), the middle of its foot, on the position.
    for (int32_t side : {0, 1}) {
        const double d = side == 1 ? -1.0 : 1.0;
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        double x = a.x + 128.0 * d, y = a.y;
        double vx = (t.x - x) * 0.5 / 28.0, vy = (490.0 - y) / 28.0 - 14.0;
        double angle = 0.0;
        for (int f = 1; f <= 16; ++f) {
            x += vx;
            y += vy;
            vy += 1.0;
            angle = std::sin(-x / 64.0) * PI / 8.0;
        }
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 16; ++k) ASSERT_EQ(RunSkillAnim(738, side), 1);
        ASSERT_NEAR(SkillAnimPos[0].x, x, 0.01);
        ASSERT_NEAR(SkillAnimPos[0].y, y, 0.01);
        const PixelImage out = DrawFront();
        // The picture's point (13, 9): 4 right of its middle column and 8
        // above its foot, times 4, turned with the star.
        auto at = [&](double px, double py) {
            return std::pair<int, int>{int(std::lround(x + px * std::cos(angle) - py * std::sin(angle))),
                                       int(std::lround(y + px * std::sin(angle) + py * std::cos(angle)))};
        };
        const auto body = at(16.0, -32.0);
        EXPECT_TRUE(PixelNear(out, body.first, body.second, DemoCellColour(2), 4, "bouncing-stars"));
        // Its foot stands on the position: 20 below it, nothing.
        const auto below = at(16.0, 20.0);
        EXPECT_TRUE(PixelNear(out, below.first, below.second, Rgba{0, 0, 0, 255}, 3, "bouncing-stars"));
    }
}
