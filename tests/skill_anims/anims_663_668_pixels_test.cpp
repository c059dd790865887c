// Frames of skills 663, 665 and 668 through the renderer, on the demo sheets,
// where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/constants.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using Frames663 = SkillAnimPixelTest;
const Rgba kBlack{0, 0, 0, 255};

int Round(double v) { return int(std::lround(v)); }

}  // namespace

TEST_F(Frames663, The663FragmentsRingTheTargetAroundTheFaintOrb) {
    // After the set-up, 16 charging calls, 30 of glide and 15 of burst the
    // fragments (tyuudama cell 12, 18 x 18 at scale 4) stand 15 x 8 = 120
    // from the target's centre at 0, 72, 144... degrees, added at 255; the
    // orb (oodama cell 12, 34 x 34 at scale 4) sits on the centre at 15.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 30 + 15; ++k) ASSERT_EQ(RunSkillAnim(663, 0), 1);
    const Vec2 t = DollCentre(GetBattler(1));
    const PixelImage out = DrawFront();
    // 12 right of and 10 below fragment 0's middle: the cell's fill.
    EXPECT_TRUE(PixelNear(out, Round(t.x + 120.0 + 12.0), Round(t.y + 10.0), DemoCellColour(12), 3, "frag-663"));
    const double w = 2.0 * M_PI / 5.0;
    EXPECT_TRUE(PixelNear(out, Round(t.x + 120.0 * std::cos(w) + 12.0), Round(t.y + 120.0 * std::sin(w) + 10.0),
                          DemoCellColour(12), 3, "frag-663"));
    // The orb at level 15; between orb and fragment nothing.
    EXPECT_TRUE(PixelNear(out, Round(t.x + 30.0), Round(t.y + 20.0), DemoCellColour(12, 15), 3, "frag-663"));
    EXPECT_TRUE(PixelNear(out, Round(t.x + 78.0), Round(t.y + 10.0), kBlack, 3, "frag-663"));
}

TEST_F(Frames663, The665BeamRunsSidewaysFromItsNearEndToItsTip) {
    // Four calls into the beams (e = 33): beam 0's near end stands
    // (24 x 4 + 64) = 160 before the actor's centre and 8 x 4 = 32 above the
    // target's; its tip has raced 4 x 64 = 256 on toward the target. The end
    // swelled 29 times by 0.1 (2.9) and its pulse stands at 0.99, so the beam
    // (beam cell 1, 64 x 16, standing on its bottom middle) is
    // 64 x 0.99 x 2.9 x 0.25 = 46 wide and 16 x 256 / 16 = 256 long, turned
    // to lie along the way to the target, added at 255.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        for (int k = 0; k < 1 + 66 + 33; ++k) ASSERT_EQ(RunSkillAnim(665, side), 1);
        const double sigma = side == 1 ? -1.0 : 1.0;
        const double x0 = DollCentre(GetBattler(side)).x + 160.0 * sigma;
        const double y0 = DollCentre(GetBattler(1 - side)).y - 32.0;
        const PixelImage out = DrawFront();
        // Half-way along, 10 off its middle line (clear of the arrow).
        EXPECT_TRUE(PixelNear(out, Round(x0 + 128.0 * sigma), Round(y0 + 10.0), DemoCellColour(1), 3, "beam-665"))
            << "side " << side;
        // Beside the beam (half its width is 23) and past the tip's end
        // picture (23 either side of the tip): nothing.
        EXPECT_TRUE(PixelNear(out, Round(x0 + 128.0 * sigma), Round(y0 - 30.0), kBlack, 3, "beam-665"))
            << "side " << side;
        EXPECT_TRUE(PixelNear(out, Round(x0 + 290.0 * sigma), Round(y0 + 10.0), kBlack, 3, "beam-665"))
            << "side " << side;
    }
}

TEST_F(Frames663, The668BoltIsSqueezedToHalfItsWidth) {
    // Two calls into the flight the bolt (hadoudan_1 cell 18, 48 x 80,
    // pivot at its middle) stands 2 x 46 past 4 x 32 before the actor, at
    // the target's height, turned a quarter toward the target: its length
    // (80 x 4) lies along x, its width squeezed to 48 x 4 x 0.5 = 96 across.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 2; ++k) ASSERT_EQ(RunSkillAnim(668, 0), 1);
    const double x = DollCentre(GetBattler(0)).x + 128.0 + 92.0;
    const double y = DollCentre(GetBattler(1)).y;
    const PixelImage out = DrawFront();
    EXPECT_TRUE(PixelNear(out, Round(x + 40.0), Round(y + 40.0), DemoCellColour(18), 3, "bolt-668"));
    EXPECT_TRUE(PixelNear(out, Round(x + 40.0), Round(y - 40.0), DemoCellColour(18), 3, "bolt-668"));
    // Unsqueezed it would reach 96 either side.
    EXPECT_TRUE(PixelNear(out, Round(x + 40.0), Round(y + 60.0), kBlack, 3, "bolt-668"));
    EXPECT_TRUE(PixelNear(out, Round(x + 40.0), Round(y - 60.0), kBlack, 3, "bolt-668"));
}
