// A frame of the ring of notes of skill 766 (the course 767 and 769 share)
// through the renderer, on the demo sheets, where cell N of every sheet is
// filled with (70 + 67N mod 180, 70 + 131N mod 180, 70 + 29N mod 180) inside
// a white border, with its index at the top left, an arrow down its middle
// column and an alpha ramp along its bottom eighth.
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

using Frames766 = SkillAnimPixelTest;

}  // namespace

TEST_F(Frames766, TheRingsNotesStandOnAFlatCircleAboveTheActor) {
    // After the 16 opening calls and 10 of the ring: the ring's centre is 16
    // size units (64 px) above the actor's centre, its radius 32 size units
    // (128 px), flattened to a quarter vertically; it has turned 10 x pi/128,
    // so note i stands at angle i x pi/2 + 10 pi/128 on it. Each note is at
    // scale 4, turned by sin(10 pi/32) x pi/8, added over black at 255 from
    // cell ParamB - 1 of its sheet. A point 14 left of and 10 below the
    // middle of the upright note lies in the cell's fill on every sheet;
    // notes 0 and 2 lie clear of the other two.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 16 + 10; ++k) ASSERT_EQ(RunSkillAnim(766, side), 1);
        const Vec2 c = DollCentre(GetBattler(side));
        const double a = std::sin(10.0 * PI / 32.0) * PI / 8.0;
        const PixelImage out = DrawFront();
        for (int i : {0, 2}) {
            const double t = i * PI / 2.0 + 10.0 * PI / 128.0;
            const double nx = c.x + 128.0 * std::cos(t), ny = c.y - 64.0 + 32.0 * std::sin(t);
            const double lx = -14.0, ly = 10.0;
            const double x = nx + lx * std::cos(a) - ly * std::sin(a);
            const double y = ny + lx * std::sin(a) + ly * std::cos(a);
            const int cell = int(SkillAnimParamB[i]) - 1;
            EXPECT_TRUE(PixelNear(out, int(std::lround(x)), int(std::lround(y)), DemoCellColour(cell), 3, "ring-766"))
                << "side " << side << " note " << i;
        }
        // Well above the ring the screen stays black.
        EXPECT_TRUE(PixelNear(out, int(c.x), int(c.y - 164.0), Rgba{0, 0, 0, 255}, 3, "ring-766")) << side;
    }
}

namespace {

using Frames764 = SkillAnimPixelTest;

}  // namespace

TEST_F(Frames764, TheUpperWaveGrowsFromTheActorsFrontTowardTheTarget) {
    // After the set-up and 15 calls of growth the upper wave stands 96 px
    // above the actor's centre and 24 size units (96 px) before it, at
    // horizontal scale 15 x 2/15 = 2 and vertical scale 4, level
    // 255 - 15 x 8.5 = 127.5 (127), blended over black. Its picture (32 x 17,
    // pinned at (0, 8.5) of the mirrored picture on side 0) reaches 64 px
    // toward the target and 34 px up and down. The point 40 px toward the
    // target and 10 below the pin lies in the fill (column 11 of the
    // original picture, row 11).
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 15; ++k) ASSERT_EQ(RunSkillAnim(764, 0), 1);
    const Vec2 a = DollCentre(GetBattler(0));
    const double x = a.x + 96.0 + 40.0, y = a.y - 96.0 + 10.0;
    const Rgba fill = DemoCellColour(0);
    const Rgba expected{fill.r * 127 / 255, fill.g * 127 / 255, fill.b * 127 / 255, 255};
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, int(x), int(y), expected, 4, "waves-764"));
    // Behind the pin (toward the actor) nothing is drawn.
    EXPECT_TRUE(PixelNear(out, int(a.x + 96.0 - 10.0), int(y), Rgba{0, 0, 0, 255}, 3, "waves-764"));
}
