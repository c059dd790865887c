// Frames of skills 457 and 458 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

class LightFrames : public SkillAnimPixelTest {
protected:
};

// Cell 8, the light colour.
const Rgba kCell8{246, 218, 122, 255};

}  // namespace

TEST_F(LightFrames, ACannonsBeamStretchesFromItsOrbToItsHeadTowardTheTarget) {
    // Side 1: set-up, 16 charge frames and fire frames 0-69. Cannon 0 stands
    // at -90 degrees about G = (actor x + 64, target y): its orb 16 left of
    // that and 32 x 4 above, at (actor x + 48, target y - 128). Its head has
    // flown 10 x 64 pixels to the left; the beam body (beam.png cell 8,
    // 64 x 16, about 1.5 wide at orb size 6) joins the two, added at 255.
    RunCalls(457, 1, 1 + 16 + 70);
    const Vec2 a = DollCentre(GetBattler(1)), t = DollCentre(GetBattler(0));
    const int orbX = int(a.x) + 48, y = int(t.y) - 128;
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, orbX - 350, y + 20, kCell8, 3, "cannon-beam"));
    EXPECT_TRUE(PixelNear(out, orbX - 350, y + 70, Rgba{0, 0, 0, 255}, 3, "cannon-beam"));
}

TEST_F(LightFrames, TheFirstPillarStandsAtTheActorsEdgeOfTheScreen) {
    // Side 0: set-up, 16 + 1 darkening, 16 arc frames, the acting call after
    // them and pillar frames 0-40: pillar 0 at x = 80 has reached width 2,
    // beam.png cell 8 (64 x 16) hanging from y = 0 at x scale 2 and y scale
    // 48, added at the arc's 255. Pillar 1 at x = 240, begun in frame 20, is
    // 1.4 wide (x 195-285).
    RunCalls(458, 0, 35 + 41);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, 40, 400, kCell8, 3, "pillars"));
    EXPECT_TRUE(PixelNear(out, 170, 400, Rgba{0, 0, 0, 255}, 3, "pillars"));
    EXPECT_TRUE(PixelNear(out, 260, 400, kCell8, 3, "pillars"));
}
