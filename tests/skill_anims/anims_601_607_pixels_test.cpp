// Frames of skills 601-607 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with
// (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside a white
// border, with its index at the top left, an arrow down its middle column and
// an alpha ramp along its bottom row(s).
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames601To607 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};
int Round(double v) { return int(std::lround(v)); }

}  // namespace

TEST_F(Frames601To607, TheBeamsOf604StandUpright40PixelsShortOfTheTargetsCentre) {
    // The set-up, the fade-in (31 calls: all at 255) and five crossing moves
    // of 64: the beams from above stand at the target's centre y - 360 + 320,
    // those from below at y + 40. laser.png cell 10 (122 x 10) turned a
    // quarter about its middle (61, 5) at scale 2: a strip 20 wide and 244
    // tall, its cell x running down the screen and its cell y to the left.
    RunCalls(604, 0, 1 + 31 + 5);
    const Vec2 t = DollCentre(GetBattler(1));
    const PixelImage out = DrawFront();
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
