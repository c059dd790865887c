// A frame of skill 608 through the renderer, on the demo sheets, where cell N
// of every sheet is filled with (70 + 67N mod 180, 70 + 131N mod 180,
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

const Rgba kBlack{0, 0, 0, 255};

class Frames608To613 : public SkillAnimPixelTest {
protected:
    static int Round(double v) { return int(std::lround(v)); }
};

}  // namespace

TEST_F(Frames608To613, TheFlamesOf608StandOnTheirFeetAtTheirOwnLevelsAndCells) {
    // Charge 16 calls (the first with the set-up), then burning calls G = 1
    // to 21. Flame 0 counts from G = 2 and has counted 20: faded in by 16 on
    // counts 5-20 to 255, cell 12 + (20 / 2) mod 3 = 13, unflipped
    // ((20 / 8) mod 2 = 0). Flame 1 counts from G = 6: 16 counts, level
    // 12 x 16 = 192, cell 12 + 8 mod 3 = 14. Each hinotama cell (32 x 48) is
    // scaled by 4 about its foot (16, 32), which stands on the flame's point
    // 128 from the target's centre: flame 0 straight above, flame 1 at -18
    // degrees. The darkening (subtract at 64) leaves black black.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 21; ++k) ASSERT_EQ(RunSkillAnim(608, 0), 1) << k;
    const Vec2 t = DollCentre(GetBattler(1));
    const double f0x = t.x, f0y = t.y - 128.0;
    const double a1 = -18.0 * PI / 180.0;
    const double f1x = t.x + 128.0 * std::cos(a1), f1y = t.y + 128.0 * std::sin(a1);
    const PixelImage out = DrawFront();
    // Cell pixel (22, 24) lies 4 x (6, -8) from the foot, (22, 40) 4 x (6, 8)
    // below it, (22, 2) 4 x (6, -30) above it: all plain cell colour.
    EXPECT_TRUE(PixelNear(out, Round(f0x + 24.0), Round(f0y - 32.0), DemoCellColour(13), 3, "608-flame0"));
    EXPECT_TRUE(PixelNear(out, Round(f0x + 24.0), Round(f0y + 32.0), DemoCellColour(13), 3, "608-flame0-below-foot"));
    EXPECT_TRUE(PixelNear(out, Round(f0x + 24.0), Round(f0y - 118.0), DemoCellColour(13), 3, "608-flame0-top"));
    // Above the cell's top (foot - 128) and below its bottom (foot + 64):
    // nothing.
    EXPECT_TRUE(PixelNear(out, Round(f0x + 24.0), Round(f0y - 136.0), kBlack, 3, "608-above"));
    EXPECT_TRUE(PixelNear(out, Round(f0x + 24.0), Round(f0y + 72.0), kBlack, 3, "608-below"));
    EXPECT_TRUE(PixelNear(out, Round(f1x + 24.0), Round(f1y - 32.0), DemoCellColour(14, 192), 3, "608-flame1"));
}
