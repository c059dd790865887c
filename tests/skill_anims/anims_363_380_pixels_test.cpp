// Frames of the wind ring (the master of its family) and of the calm pictures
// through the renderer, on the demo images, where a whole image is filled
// with (70, 70, 70) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, WindRingAddedAtItsLevelTurnedAboutTheActor) {
    // After the set-up and 30 appearing frames the ring (junpuu.png, 96 x 96
    // at scale 4) stands at the actor's centre at level 4 x 30 = 120, turned
    // by 30 x 0.04 pi. Its point (24, 60), plain colour, lies (-24, 12) x 4
    // from the centre in the turned axes; added over black it shows at 120/255.
    const Vec2 c = DollCentre(GetBattler(0));
    const double pi = std::acos(-1.0), angle = 30.0 * 0.04 * pi;
    ResetSkillAnimWork();
    for (int k = 0; k < 31; ++k) ASSERT_EQ(RunSkillAnim(368, 0), 1);
    const PixelImage out = DrawFront();
    const double ox = -96.0, oy = 48.0;
    const double px = c.x + ox * std::cos(angle) - oy * std::sin(angle);
    const double py = c.y + ox * std::sin(angle) + oy * std::cos(angle);
    const int v = int(std::lround(70.0 * 120.0 / 255.0));
    EXPECT_TRUE(PixelNear(out, int(std::lround(px)), int(std::lround(py)), Rgba{v, v, v, 255}, 3, "wind-ring"));
    // The point opposite the centre is the ring too; the screen corner is black.
    EXPECT_TRUE(PixelNear(out, int(std::lround(2.0 * c.x - px)), int(std::lround(2.0 * c.y - py)),
                          Rgba{v, v, v, 255}, 3, "wind-ring-opposite"));
    EXPECT_TRUE(PixelNear(out, 2, 2, Rgba{0, 0, 0, 255}, 3, "corner"));
}

TEST_F(SkillAnimPixelTest, CalmPicturesHangFromTheTopAtHalfLevel) {
    // After the set-up, 61 frames of picture 1 and 61 of picture 2 both are
    // at level 128, at (480, 0) at scale 4: nagi1.png (270 x 40) with its
    // point (135, 0) there, covering y 0-160, and nagi2.png (270 x 167) with
    // its point (135, 83.5) there. Each plain point shows at 70 x 128/255
    // over black.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 61 + 61; ++k) ASSERT_EQ(RunSkillAnim(370, 0), 1);
    ASSERT_EQ(SkillAnimAlpha[1], 128.0f);
    const PixelImage out = DrawBack();
    const int half = int(std::lround(70.0 * 128.0 / 255.0));
    // Picture 1's point (60, 20) alone would be half; picture 2 lies over it
    // at half level: 35 + (70 - 35) / 2.
    const int both = int(std::lround(70.0 * 128.0 / 255.0 + (70.0 - 70.0 * 128.0 / 255.0) * 128.0 / 255.0));
    EXPECT_TRUE(PixelNear(out, int(480 + (60 - 135) * 4), 20 * 4, Rgba{both, both, both, 255}, 3, "both"));
    // Picture 2's point (60, 125), below picture 1: (180, 166).
    EXPECT_TRUE(PixelNear(out, int(480 + (60 - 135) * 4), int(std::lround((125.0 - 83.5) * 4.0)),
                          Rgba{half, half, half, 255}, 3, "picture-2"));
    // Below picture 2 (y > 334) nothing is drawn.
    EXPECT_TRUE(PixelNear(out, 480, 400, Rgba{0, 0, 0, 255}, 3, "below"));
}

TEST_F(SkillAnimPixelTest, LightColumnStandsOnTheScreenCentreWithItsPoolOnTheGround) {
    // Light frame 9 (call 16 + 9): width factor 10 x 0.3 = 3, level 255, no
    // flash yet. Cell 0 of spotlight_2.png (56 x 24) stretched from
    // (480 - 84, 0) to (480 + 84, 490); cell 3 at (480, 490) from its point
    // (28, 0) at scale 3, covering x 396-564 and y 490-562. Added over black.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 10; ++k) ASSERT_EQ(RunSkillAnim(380, side), 1);
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, 450, 200, DemoCellColour(0), 4, "column"));
        EXPECT_TRUE(PixelNear(out, 390, 200, Rgba{0, 0, 0, 255}, 3, "left-of-column"));
        EXPECT_TRUE(PixelNear(out, 570, 200, Rgba{0, 0, 0, 255}, 3, "right-of-column"));
        EXPECT_TRUE(PixelNear(out, 450, 520, DemoCellColour(3), 4, "pool"));
    }
}
