// A frame of skill 456's light darts through the renderer, on the demo
// sheets, where cell N of every sheet is filled with DemoCellColour(N) inside
// a white border, with its index at the top left, an arrow down its middle
// column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

TEST_F(SkillAnimPixelTest, TheLightDartsFlyOneAfterAnotherAtTheTarget) {
    // Set-up, 16 charge calls and flight frames 0-10: dart 0 (at the
    // target's height) has moved 11 times at 46 a frame from the actor's
    // front (centre + 32 x 4 toward the target), dart 1 (64 lower) once in
    // the frame it leaves. Each is cell 8 of laser.png (122 x 10) at scale
    // 4, angle 0: 488 x 40, added at 255 over black.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 16 + 11; ++k) ASSERT_EQ(RunSkillAnim(456, side), 1);
        const double d = side == 1 ? -1.0 : 1.0;
        const double front = DollCentre(GetBattler(side)).x + 128.0 * d;
        const double y = DollCentre(GetBattler(1 - side)).y;
        const double dart0 = front + 11.0 * 46.0 * d, dart1 = front + 46.0 * d;
        const PixelImage out = DrawFront();
        // 200 pixels toward the target from dart 1's centre (clear of the
        // aura, which reaches 64 pixels beside the front), and 160 on from
        // dart 0's: the light colour of the sheet.
        EXPECT_TRUE(PixelNear(out, int(dart1 + 200.0 * d), int(y + 64.0), DemoCellColour(8), 3, "light-darts"));
        EXPECT_TRUE(PixelNear(out, int(dart0 + 160.0 * d), int(y), DemoCellColour(8), 3, "light-darts"));
        // Between the two rows (20 pixels of dart each side of its line) and
        // past dart 1's far end, nothing.
        EXPECT_TRUE(PixelNear(out, int(dart1 + 200.0 * d), int(y + 32.0), Rgba{0, 0, 0, 255}, 3, "light-darts"));
        EXPECT_TRUE(PixelNear(out, int(dart1 + 260.0 * d), int(y + 64.0), Rgba{0, 0, 0, 255}, 3, "light-darts"));
        // Dart 2 (64 higher) has not left: nothing above the target's height.
        EXPECT_TRUE(PixelNear(out, int(dart1 + 200.0 * d), int(y - 64.0), Rgba{0, 0, 0, 255}, 3, "light-darts"));
    }
}
