// Frames of skills 254-265 and 310-319 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth.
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


class EarthSteelFrames : public SkillAnimPixelTest {
protected:
};

}  // namespace

TEST_F(EarthSteelFrames, TheThrownStoneFliesTurnedAcrossItsCourseOverTheAura) {
    // Throw frame 0: the stone starts 128 before the actor at the target's
    // height and moves 32 on at once, turned a quarter (pi / 2), at full
    // level in blend alpha over the added aura. Its ishi.png cell (32 x 34,
    // the random pick) at scale 4: 12 pixels below its centre lies the cell's
    // plain colour 3 pixels beside the arrow.
    RunCalls(261, 0, 1 + 16 + 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const int cell = int(SkillAnimParamD[0]);
    ASSERT_GE(cell, 0);
    ASSERT_LE(cell, 5);
    const int x = int(std::lround(a.x + 128.0 + 32.0)), y = int(std::lround(t.y));
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x, y + 12, DemoCellColour(cell), 4, "stone"));
    // Its turned length (34 x 4 = 136 across the course) ends 68 above and
    // below; 80 above it only the aura can show, never the stone's colour.
    EXPECT_FALSE(PixelNear(out, x + 8, y - 80, DemoCellColour(cell), 4, "stone"));
}

TEST_F(EarthSteelFrames, RockSpikesStandOnTheirFootOnTheGroundLine) {
    // Spike frame 30: spike 2 (64 past the target's centre, launched in frame
    // 20) shows cell 2 of totsueigan.png (48 x 64) at full level, its foot
    // (24, 64) on the ground line at scale size / 2 = 2: 80 pixels up and 8
    // to the right lies the cell's plain colour; 8 pixels below the ground
    // line nothing of the spike is drawn.
    RunCalls(257, 0, 1 + 16 + 31);
    const int x = int(DollCentre(GetBattler(1)).x) + 64;
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x + 8, 490 - 80, DemoCellColour(2), 4, "spike"));
    EXPECT_TRUE(PixelNear(out, x + 8, 490 - 130, Rgba{0, 0, 0, 255}, 4, "spike"));
}

TEST_F(EarthSteelFrames, RingsCloseOnTheActorAddedAtTheirLevel) {
    // Ring frame 0: ring 0 at full level around the actor's centre, shrunk
    // once by size / 30 to scale 4 - 4 / 30; en.png cell 0 (66 x 66) added
    // over black. 60 pixels left of and 20 below the centre lies the cell's
    // point (33 - 60 / 3.867, 33 + 20 / 3.867) = (17.5, 38.2): plain colour,
    // clear of the border and the arrow; 140 left of it nothing is drawn.
    RunCalls(316, 0, 2 + 1);
    const Vec2 a = DollCentre(GetBattler(0));
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, int(std::lround(a.x)) - 60, int(std::lround(a.y)) + 20, DemoCellColour(0), 4, "ring"));
    EXPECT_TRUE(PixelNear(out, int(std::lround(a.x)) - 140, int(std::lround(a.y)), Rgba{0, 0, 0, 255}, 4, "ring"));
}

TEST_F(EarthSteelFrames, AFallingBeamHangsFromItsTopPoint) {
    // Beam frame 0: beam 0 has grown to scale 0.4 at its top point 28 size
    // classes before the target, y -32; laser.png cell 5 (122 x 10) hangs
    // down from there (its point (122, 5) on the top, turned up the screen):
    // 1.2 x 0.4 x 122 = 58.6 pixels long. 40 pixels below the top point the
    // beam shows, added at 255; 70 below it nothing.
    RunCalls(312, 0, 2 + 1);
    const int x = int(std::lround(DollCentre(GetBattler(1)).x - 112.0));
    const PixelImage out = DrawFront();
    EXPECT_FALSE(PixelNear(out, x, -32 + 40, Rgba{0, 0, 0, 255}, 4, "beam"));
    EXPECT_TRUE(PixelNear(out, x, -32 + 70, Rgba{0, 0, 0, 255}, 4, "beam"));
}
