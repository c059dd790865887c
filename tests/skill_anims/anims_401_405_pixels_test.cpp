// Frames of skills 401 and 405 through the renderer, on the demo sheets, where
// cell N of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
// 70 + 29N mod 180) inside a white border, with its index at the top left, an
// arrow down its middle column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, TheFallingBoltsSegmentsJoinAboveTheTargetTipLowest) {
    // Set-up, 32 charge frames, the switch, then strike frames 0-24: each
    // segment has fallen 25 x 32 = 800 pixels. rakurai_dai.png cells are
    // 80 x 80, drawn at scale 4 with their bottom centre (40, 80) on the
    // segment's point: the tip (cell 0) spans y 320-640, the body segment
    // above it (cell 1) y 0-320, both 320 wide about the target's x.
    RunCalls(401, 0, 1 + 32 + 1 + 25);
    const int x = int(DollCentre(GetBattler(1)).x);
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, x - 100, 500, DemoCellColour(0), 3, "falling-bolt"));
    EXPECT_TRUE(PixelNear(out, x - 100, 200, DemoCellColour(1), 3, "falling-bolt"));
    EXPECT_TRUE(PixelNear(out, x - 180, 500, Rgba{0, 0, 0, 255}, 3, "falling-bolt"));
}

TEST_F(SkillAnimPixelTest, AStrikeShowsOneColumnSegmentPerFrameSinceItsLaunchOverTheDarkenedScreen) {
    // The 16 charge frames raise the darkening to 64; in strike frame 4 the
    // first column (launched in frame 1, at the target's x - 102.4) has its
    // strike counter at 3: three segments of kaminari.png cell 1 (26 x 48),
    // scale 3 with their top centre (13, 0) at y = -230, -86 and 58, so the
    // column reaches down to y = 202. The others wait.
    RunCalls(405, 0, 16 + 4);
    const double x = double(DollCentre(GetBattler(1)).x) - 102.4;
    const PixelImage out = DrawLayer(false, 200);
    // The grey darkened to 136 first, then the segment added over it:
    // (136 + 137, 136 + 201, 136 + 99), held at 255.
    EXPECT_TRUE(PixelNear(out, int(x - 30.0), 150, Rgba{255, 255, 235, 255}, 3, "strikes"));
    // Below the third segment and far from every column: the grey darkened by 64.
    EXPECT_TRUE(PixelNear(out, int(x - 30.0), 260, Rgba{136, 136, 136, 255}, 3, "strikes"));
    EXPECT_TRUE(PixelNear(out, 900, 700, Rgba{136, 136, 136, 255}, 3, "strikes"));
}
