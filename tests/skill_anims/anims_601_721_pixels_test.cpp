// Frames of skills 601-607 and 717-721 through the renderer, on the demo
// sheets, where cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom row(s).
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

const Rgba kBlack{0, 0, 0, 255};

class Frames600To721 : public SkillAnimPixelTest {
protected:
    PixelImage Draw(void (*layer)()) {
        SetDrawTarget(MainScreen);
        SetClearColor(0, 0, 0);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        layer();
        FlushDrawCommands();
        return ReadPixels(MainScreen);
    }
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames600To721, TheBeamsOf604StandUpright40PixelsShortOfTheTargetsCentre) {
    // The set-up, the fade-in (31 calls: all at 255) and five crossing moves
    // of 64: the beams from above stand at the target's centre y - 360 + 320,
    // those from below at y + 40. laser.png cell 10 (122 x 10) turned a
    // quarter about its middle (61, 5) at scale 2: a strip 20 wide and 244
    // tall, its cell x running down the screen and its cell y to the left.
    RunCalls(604, 0, 1 + 31 + 5);
    const Vec2 t = DollCentre(GetBattler(1));
    const PixelImage out = Draw(DrawSkillAnimFront);
    // Beam 0 (from above) at x - 80; 100 above its middle and 2 to the right
    // lies its cell pixel (11, 4): plain cell colour, added over black.
    EXPECT_TRUE(PixelNear(out, Round(t.x - 80.0 + 2.0), Round(t.y - 40.0 - 100.0), DemoCellColour(10), 3, "604-top"));
    // Beam 1 (from below) at x - 64, its middle at y + 40.
    EXPECT_TRUE(PixelNear(out, Round(t.x - 64.0 + 2.0), Round(t.y + 40.0 + 100.0), DemoCellColour(10), 3, "604-bottom"));
    // Under beam 0's lower end (its middle + 122) and 130 above its middle,
    // clear of its neighbours, nothing is drawn.
    EXPECT_TRUE(PixelNear(out, Round(t.x - 80.0 + 2.0), Round(t.y - 40.0 + 130.0), kBlack, 3, "604-gap"));
    EXPECT_TRUE(PixelNear(out, Round(t.x - 80.0 + 2.0), Round(t.y - 40.0 - 130.0), kBlack, 3, "604-end"));
}

TEST_F(Frames600To721, TheDiscOf721LiesOnTheGroundLineFourTimesAsWideAsHigh) {
    // The set-up and the 30 opening calls: the disc is at the target's size
    // class 4, so w = 128: maru.png cell 6 (66 x 66) stretched onto
    // x - 128 .. x + 128, 490 - 32 .. 490 + 32, drawn at level 255.
    RunCalls(721, 0, 1 + 30);
    const float x = DollCentre(GetBattler(1)).x;
    const PixelImage out = Draw(DrawSkillAnimBack);
    // 100 left of the middle on the ground line: the cell's pixel (7, 33),
    // plain cell colour.
    EXPECT_TRUE(PixelNear(out, Round(x - 100.0), 490, DemoCellColour(6), 3, "721-disc"));
    EXPECT_TRUE(PixelNear(out, Round(x + 100.0), 470, DemoCellColour(6), 3, "721-disc"));
    // Above its top edge and beyond its left end nothing is drawn.
    EXPECT_TRUE(PixelNear(out, Round(x - 100.0), 490 - 40, kBlack, 3, "721-disc"));
    EXPECT_TRUE(PixelNear(out, Round(x - 140.0), 490, kBlack, 3, "721-disc"));
}
