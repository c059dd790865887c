// Frames of the bouncing notes of skill 778 (swung about the bottom middle of
// their cells) and of the wave notes of skill 780 (the layer 779 and 781
// share) through the renderer, on the demo sheets, where cell N of every
// sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180)
// inside a white border, with its index at the top left, an arrow down its
// middle column and an alpha ramp along its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames778 = SkillAnimPixelTest;
using Frames780 = SkillAnimPixelTest;

// The point (dx, dy) from a sprite's pin, turned by a.
void Turned(double dx, double dy, double a, double& x, double& y) {
    x = dx * std::cos(a) - dy * std::sin(a);
    y = dx * std::sin(a) + dy * std::cos(a);
}

}  // namespace

TEST_F(Frames778, TheFirstNoteSwingsAboutTheBottomMiddleOfItsCell) {
    // The set-up and 15 more charging calls, then 12 counts of throwing:
    // note 0 left the front of the actor (128 px toward the target) on the
    // count 1 with (half the way to the target's x in 28, (490 - y) / 28 - 14)
    // and has moved 12 times, falling 1 faster each time. It stands pinned at
    // the bottom middle of its 18 x 18 cell, (9, 17), at scale 4, turned by
    // pi/8 x sin(-x/64), added at 255 over black. The cell point (5.5, 11.5),
    // (-14, -22) from the pin at scale 4, lies in its fill.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        for (int k = 0; k < 16 + 12; ++k) ASSERT_EQ(RunSkillAnim(778, side), 1);
        double x = a.x + 128.0 * sigma, y = a.y;
        const double vx = (t.x - x) * 0.5 / 28.0;
        double vy = (490.0 - a.y) / 28.0 - 14.0;
        for (int k = 0; k < 12; ++k) {
            x += vx;
            y += vy;
            vy += 1.0;
        }
        const double turn = std::sin(-x / 64.0) * PI / 8.0;
        double ox = 0.0, oy = 0.0;
        Turned(-14.0, -22.0, turn, ox, oy);
        const int cell = int(SkillAnimParamD[0]) - 1;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(std::lround(x + ox)), int(std::lround(y + oy)), DemoCellColour(cell), 3, "notes-778"))
            << "side " << side;
        // Below the pin nothing of the note is drawn.
        EXPECT_TRUE(PixelNear(out, int(std::lround(x)), int(std::lround(y + 12.0)), Rgba{0, 0, 0, 255}, 3, "notes-778"))
            << "side " << side;
    }
}

TEST_F(Frames780, TheFirstNoteRidesItsWaveAboveTheActorsFront) {
    // The set-up (the charge's first call), 15 more charging calls and 11
    // counts of flight: note 0 stands 16 size units (64 px) above the actor's
    // centre at its front (128 px toward the target) and has ridden 11 steps
    // of 8 px aimed from the front of the centre at the target's centre,
    // swaying by 32 sin(10/8) (the other way on side 1). It is centred there
    // at scale 4, turned by pi/8 x sin(-x/64), added at 255 over black; the
    // cell point (5.5, 11.5), (-14, 10) from the cell's middle at scale 4,
    // lies in its fill.
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        ResetSkillAnimWork();
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        for (int k = 0; k < 16 + 11; ++k) ASSERT_EQ(RunSkillAnim(780, side), 1);
        const double x0 = a.x + 128.0 * sigma;
        const double aim = std::atan2(t.y - a.y, t.x - x0);
        const double x = x0 + 11.0 * 8.0 * std::cos(aim);
        const double y = a.y - 64.0 + 11.0 * 8.0 * std::sin(aim) + 32.0 * std::sin(10.0 * 0.125 * sigma);
        const double turn = std::sin(-x / 64.0) * PI / 8.0;
        double ox = 0.0, oy = 0.0;
        Turned(-14.0, 10.0, turn, ox, oy);
        const int cell = int(SkillAnimParamD[0]) - 1;
        const PixelImage out = DrawFront();
        EXPECT_TRUE(PixelNear(out, int(std::lround(x + ox)), int(std::lround(y + oy)), DemoCellColour(cell), 3, "notes-780"))
            << "side " << side;
    }
}
