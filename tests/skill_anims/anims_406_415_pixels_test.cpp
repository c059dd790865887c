// Frames of skills 406 and 411 through the renderer, on the demo sheets, where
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
TEST_F(SkillAnimPixelTest, TheDiscCoversTheDarkenedScreenFromAboveTheMiddle) {
    // Set-up and 17 darkening frames: the darkening at 64 and the disc at
    // 255, unturned, cell 0 of godcry.png (320 x 320) at scale 4 centred on
    // (480, 180) for either side: grey 200 darkened to 136, then the cell's
    // (70, 70, 70) added.
    for (int32_t side : {0, 1}) {
        RunCalls(406, side, 18);
        const PixelImage out = DrawLayer(false, 200);
        EXPECT_TRUE(PixelNear(out, 700, 600, Rgba{206, 206, 206, 255}, 3, "disc"));
        EXPECT_TRUE(PixelNear(out, 40, 80, Rgba{206, 206, 206, 255}, 3, "disc"));
    }
}

TEST_F(SkillAnimPixelTest, TheCrossingBoltsHeadsLeadTheirSegmentsAlongTheirFlight) {
    // Set-up, the sound frame and 16 strike frames: both bolts at 255. Bolt A
    // started 128 left of and above the target's centre, flying at 45 degrees
    // down toward the target's side at 4 x 6 = 24 pixels a frame. Its head
    // segment is cell 0 of rakurai_syo.png (26 x 48) at scale 4, turned so
    // that its 192-pixel length lies along the flight: 48 pixels behind the
    // head and 28 to one side of the line lies plain cell 0.
    RunCalls(411, 0, 18);
    const Vec2 t = DollCentre(GetBattler(1));
    const double u = std::sqrt(0.5);
    const double hx = t.x - 128.0 + 16 * 24.0 * u, hy = t.y - 128.0 + 16 * 24.0 * u;
    const PixelImage out = DrawFront();
    for (double side : {-1.0, 1.0}) {
        const double x = hx - 48.0 * u + side * 28.0 * u, y = hy - 48.0 * u - side * 28.0 * u;
        EXPECT_TRUE(PixelNear(out, int(std::lround(x)), int(std::lround(y)), DemoCellColour(0), 3, "crossing-bolts"));
    }
    // 80 pixels to the side of the line nothing is drawn.
    EXPECT_TRUE(PixelNear(out, int(std::lround(hx - 48.0 * u - 80.0 * u)), int(std::lround(hy - 48.0 * u + 80.0 * u)),
                          Rgba{0, 0, 0, 255}, 3, "crossing-bolts"));
}
