// Frames of skills 266-278 through the renderer, on the demo images, where
// cell N of every sheet (and a whole image, as cell 0) is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "support/pixels.h"

namespace {
const Rgba kBlack{0, 0, 0, 255};

class EarthEndFrames : public SkillAnimPixelTest {};

}  // namespace

TEST_F(EarthEndFrames, TheSandBandCopiesStand1080ApartAndMoveWithTheActor) {
    // The first sweep frame: the band at full level has moved 33 times by 8
    // toward the target. kousa.png (240 x 64) at scale 4 is 960 wide, so 120
    // pixels lie bare between two copies. Side 0: copy 0 at 480 + 264 = 744
    // spans 264-1224, copy 1 at -336 ends at 144. Side 1: copy 0 at 216
    // spans -264-696, copy 1 at 1296 begins at 816.
    RunCalls(268, 0, 1 + 33);
    PixelImage out = DrawBack();
    EXPECT_TRUE(PixelNear(out, 744 + 40, 278, DemoCellColour(0), 4, "band 0"));
    EXPECT_TRUE(PixelNear(out, 200, 278, kBlack, 4, "gap"));
    EXPECT_TRUE(PixelNear(out, 100, 278, DemoCellColour(0), 4, "band 1"));
    RunCalls(268, 1, 1 + 33);
    out = DrawBack();
    EXPECT_TRUE(PixelNear(out, 216 - 40, 278, DemoCellColour(0), 4, "band 0"));
    EXPECT_TRUE(PixelNear(out, 760, 278, kBlack, 4, "gap"));
    EXPECT_TRUE(PixelNear(out, 200, 278 + 140, kBlack, 4, "below the band"));
}

TEST_F(EarthEndFrames, TheNearestEruptionStandsOnItsFootTwiceAsTallAsWide) {
    // Quake frame 18: eruption 4 (at 162 degrees on the ellipse around the
    // target's foot, nearest the actor of side 0) shows its first frame, cell
    // 0 of funka.png (30 x 90), added at 255 onto black, its foot (15, 86) on
    // its place, 4 wide and 8 tall: 20 cell rows above the foot lie 160
    // pixels up, 3 columns right of it 12 pixels right.
    RunCalls(276, 0, 16 + 18);
    const double gx = DollCentre(GetBattler(1)).x;
    const double e = PI / 10.0 + 4.0 * PI / 5.0;
    const int x = int(std::floor(gx + 160.0 * std::cos(e))), y = int(std::floor(490.0 + 80.0 * std::sin(e)));
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x + 12, y - 160, DemoCellColour(0), 6, "eruption"));
    EXPECT_TRUE(PixelNear(out, x + 12, y - 360, DemoCellColour(0), 6, "eruption top"));
    // 15 columns right of the foot (60 pixels) the cell ends.
    EXPECT_TRUE(PixelNear(out, x + 70, y - 160, kBlack, 6, "beside the eruption"));
    // The farthest one has not begun.
    const double ef = PI / 10.0;
    EXPECT_TRUE(PixelNear(out, int(gx + 160.0 * std::cos(ef)) - 30, int(490.0 + 80.0 * std::sin(ef)) - 160, kBlack, 6,
                          "farthest"));
}

TEST_F(EarthEndFrames, TheFrontLightHangsFromTheTopCentreAtFullLevel) {
    // Front-light frame 60: its level reaches 255. ougon2.png (270 x 180) hangs
    // from its top centre (135, 0) at (480, 0), scale 4: it covers x -60 to
    // 1020 and y 0 to 720; 40 pixels beside the arrow its plain colour shows.
    RunCalls(277, 0, 1 + 61 + 60);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, 480 + 40, 300, DemoCellColour(0), 4, "front light"));
    EXPECT_TRUE(PixelNear(out, 40, 300, DemoCellColour(0), 4, "front light"));
}

TEST_F(EarthEndFrames, TheEarthBallGrowsAboveTheActorsHead) {
    // The end of the growth: cell 4 of oodama2.png (34 x 34) at scale 8 (272
    // wide) 256 pixels above the actor's centre, added at 255, turned along
    // its course; 50 pixels across the course from its centre lies its colour.
    RunCalls(278, 0, 1 + 32);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double py = double(a.y) - 256.0;
    const double theta = std::atan2(double(t.y) - py, double(t.x) - double(a.x));
    const int x = int(double(a.x) - 50.0 * std::sin(theta)), y = int(py + 50.0 * std::cos(theta));
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x, y, DemoCellColour(4), 6, "ball"));
    EXPECT_TRUE(PixelNear(out, int(a.x), int(py) + 200, kBlack, 6, "below the ball"));
}
