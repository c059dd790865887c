// One frame of each plant-and-water master of ids 211-234 through the real
// renderer. The stage: the actor's centre at (156, 382), the target's at
// (804, 382), both of size class 4 (body radius 128).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {


using Nature211Pixels = SkillAnimPixelTest;

// A point at (du, dv) picture pixels from a picture's middle, scaled and
// turned by `turn`.
std::pair<double, double> At(double x, double y, double du, double dv, double scale, double turn) {
    return {x + scale * (du * std::cos(turn) - dv * std::sin(turn)), y + scale * (du * std::sin(turn) + dv * std::cos(turn))};
}

}  // namespace

TEST_F(Nature211Pixels, EachTemplateDrawsItsPictureWhereItsWordsPutIt) {
    // Skill 211: leaf 0 starts 160 behind the actor (x -4) at the target's
    // height + (GetRandom(20) - 10) x 16, turned by GetRandom(18) x pi / 18,
    // and flies 32 a frame from storm frame 0; after 2 storm frames it is at
    // x 60, cell 3 of hanabira.png (22 x 16), alpha at 255, scale 4. The
    // generator is seeded just before the set-up: its first two draws are
    // leaf 0's.
    SeedRandom(5);
    const int rise = GetRandom(20), turnSteps = GetRandom(18);
    const double leafTurn = turnSteps * PI / 18.0;
    const auto leaf = At(60.0, 382.0 + (rise - 10) * 16.0, 5.0, 3.0, 4.0, leafTurn);
    // Skill 214: pod 0 sits on the diagonal pi / 4 at 30 x 4 from the
    // target's centre; its fourth spark arrives at ripening frame 45, making
    // it scale 4: cell 3 of tyuudama.png (18 x 18) added at 255; its point
    // 7 right of and 6 above the middle lies 28 right, beyond the reach of a
    // pod of scale 3.
    const double r45 = 120.0 * std::sqrt(0.5);
    const auto pod = At(804.0 + r45, 382.0 + r45, 7.0, -6.0, 4.0, 0.0);
    // Skill 216: the forest (the demo's 120 x 160 picture) with its point
    // (60, 150) on (156, 490) at scale 4, at 255 once faded in (32 frames):
    // its point (80, 90) lies at (156 + 80, 490 - 240).
    // Skill 219: seed 0 at x 804 - 64 falls from -128 by 16 a frame from the
    // first fall frame; after 20, y 192; cell 3 of hisigata.png (18 x 18)
    // turned by pi / 4 at scale 4.
    const auto seed = At(740.0, 192.0, 4.5, 4.5, 4.0, PI / 4.0);
    struct Case {
        const char* name;
        uint16_t id;
        int calls;
        bool back;
        Rgba colour;
        double x, y;
    };
    // Skill 223: copy 1 at (156, 278) moves 8 down each call after the
    // set-up; faded in after 32 it stands at y 534, the demo's 240 x 144
    // picture at scale 4 added at 255: its point (60, -30) from the middle
    // lies at (396, 414), out of copy 2's reach 576 higher.
    // Skill 225: drop 0 starts at (804 - 128 + 8, 382 - 128), scale 1, from
    // rain frame 1, falling 4 and swaying 4 cos(age pi / 11.25) a frame:
    // after two, cell 10 of tyuudama.png; its point (3, 3) from the middle.
    const double dropX = 684.0 + 4.0 * std::cos(PI / 11.25) + 4.0 * std::cos(2.0 * PI / 11.25);
    // Skill 230: seed 0 leaves S = (284, 382) in throw frame 1 with velocity
    // (520 / 32, -16), gravity 1 after each move: after 8 frames at
    // (414, 382 - 100); cell 1 of tyuudama.png at scale 3, clear of the
    // upright aura (half its 128 radius wide about x 284).
    // Skill 222: after the 16 appear frames the fairies stand at 255 on the
    // actor's ellipse at angles 0 and -pi: (156 + 128, 382) and
    // (156 - 128, 382), both in front; the demo's 24 x 24 yousei.png at
    // scale 4, its point (5, -5) from the middle 20 right and up.
    const Case cases[] = {
        {"fairy", 222, 1 + 16, false, DemoCellColour(0), 284.0 + 20.0, 382.0 - 20.0},
        {"fairy-opposite", 222, 1 + 16, false, DemoCellColour(0), 28.0 + 20.0, 382.0 - 20.0},
        {"leaf-storm", 211, 1 + 16 + 2, false, DemoCellColour(3), leaf.first, leaf.second},
        {"scrolling-rain", 223, 1 + 32, true, DemoCellColour(0), 396.0, 414.0},
        {"drop", 225, 16 + 2, false, DemoCellColour(10), dropX + 3.0, 262.0 + 3.0},
        {"bouncing-seed", 230, 1 + 16 + 8, false, DemoCellColour(1), 414.0 + 12.0, 282.0 - 9.0},
        {"ripe-pod", 214, 1 + 16 + 46, false, DemoCellColour(3), pod.first, pod.second},
        {"forest", 216, 1 + 32, true, DemoCellColour(0), 236.0, 250.0},
        {"falling-seed", 219, 2 + 20, false, DemoCellColour(3), seed.first, seed.second},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{});
        ResetSkillAnimWork();
        SeedRandom(5);
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name << " call " << k;
        const PixelImage out = DrawLayer(c.back);
        EXPECT_TRUE(PixelNear(out, int(std::lround(c.x)), int(std::lround(c.y)), c.colour, 4, c.name));
    }
}
