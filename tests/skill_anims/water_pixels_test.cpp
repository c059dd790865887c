// Frames of the water templates through the renderer, on the demo sheets,
// where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth. The stage: the actor's centre at (156, 382), the
// target's at (804, 382), both of size class 4 (body radius 128).
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {


const double kHalfPi = std::asin(1.0);

using WaterAnimPixels = SkillAnimPixelTest;

// The calls the geyser's puddle takes to spread: it grows by 4/30 a frame
// (stored in single precision) until it reaches 4.
int PuddleSpreadCalls() {
    float scale = 0.0f;
    int calls = 0;
    while (scale < 4.0f) {
        scale = float(double(scale) + 4.0 / 30.0);
        ++calls;
    }
    return calls;
}

}  // namespace

TEST_F(WaterAnimPixels, EachTemplateDrawsItsPictureWhereItsWordsPutIt) {
    struct Case {
        const char* name;
        uint16_t id;
        int32_t side;
        int calls;
        bool back;
        int cell;
        double x, y;  // a plain point of the picture, worked out from the layout
    };
    // A point at (du, dv) from a picture's middle, scaled and turned by `turn`.
    auto at = [](double x, double y, double du, double dv, double scale, double turn) {
        return std::pair<double, double>{x + scale * (du * std::cos(turn) - dv * std::sin(turn)),
                                         y + scale * (du * std::sin(turn) + dv * std::cos(turn))};
    };
    // Skill 157: the cutter leaves (156 + 128, 382) at 46 a frame after the
    // set-up call and the 16 charge frames; five throw frames take it to
    // x 514, short of the target's body. cutter.png cell 2 (50 x 50) turned
    // by pi/2 at scale 4: its point (37.5, 25) lies 50 below the position.
    // From side 1 it leaves (804 - 128, 382) leftward, turned by -pi/2.
    const auto cutter0 = at(284.0 + 5 * 46.0, 382.0, 12.5, 0.0, 4.0, kHalfPi);
    const auto cutter1 = at(676.0 - 5 * 46.0, 382.0, 12.5, 0.0, 4.0, -kHalfPi);
    // Skill 159: P = (284, 382), the aim along +x, 16 a frame; shot 0 leaves
    // at volley frame 1 and after 12 frames stands at x 476 (shot 1 at 332).
    // kometubu.png cell 2 (18 x 18) at scale 4, turned by the aim + pi/2:
    // its point (13.5, 9) lies 18 below the position.
    const auto shot = at(284.0 + 12 * 16.0, 382.0, 4.5, 0.0, 4.0, kHalfPi);
    // Skill 166: the puddle, full, is cell 5 of maru.png (66 x 66) stretched
    // over (804 +- 192, 490 +- 48); 96 right of the middle is its point
    // (49.5, 33). The jet shows cell 1 of kanketsusen.png (82 x 81) at
    // (804, 369), scale 4, once its timer has run 4 frames from c = 30:
    // its point (61.5, 40.5) is 82 to the right.
    const int spread = PuddleSpreadCalls();
    // Skill 167: S = (284, 382), velocity (520 / 32, 0 / 32 - 16), gravity 1
    // after each move; shot 0 moves from volley frame 0: after 8 moves
    // (414, 382 - 128 + 28). ekitaiShot.png cell 0 (32 x 32), scale 6,
    // alpha-blended: its point (24, 16) lies 48 right, clear of the aura.
    const auto lob = at(284.0 + 8 * 16.25, 382.0 - 8 * 16.0 + 28.0, 8.0, 0.0, 6.0, 0.0);
    // Skill 178: the same throw with launch frame 1 counted from the start of
    // each call; after 8 volley calls (414, 282). doroyukidama.png cell 4
    // (32 x 32) at scale 3: its point (24, 16) lies 24 right.
    const auto ball = at(284.0 + 8 * 16.25, 382.0 - 8 * 16.0 + 28.0, 8.0, 0.0, 3.0, 0.0);
    // Skill 172: after the set-up, the 16 charge frames and 16 rise frames
    // sphere a of pair 0 was placed at phi = pi - 15 pi / 20 = pi / 4 around
    // (804, 426 - 16 x 4): (804 + 128 cos, 362 + 32 sin), in front (phi > 0)
    // at 255. After 26 rise frames it was placed at phi = -pi / 4 around
    // (804, 322): behind. tyuudama.png cell 2 (18 x 18) at scale 3: its point
    // (13.5, 6) lies 13.5 right and 9 up.
    const double r45 = std::sqrt(0.5);
    const auto sphereFront = at(804.0 + 128.0 * r45, 362.0 + 32.0 * r45, 4.5, -3.0, 3.0, 0.0);
    const auto sphereBack = at(804.0 + 128.0 * r45, 322.0 - 32.0 * r45, 4.5, -3.0, 3.0, 0.0);
    // Skill 180: splash 0 stands at x = 156 + (804 - 156) / 8 = 237 on the
    // ground line; at volley call 12 it has risen 11 frames (level 255, cell
    // floor(11 / 4) = 2). nukarumi.png (32 x 48) with its point (16, 43) on
    // (237, 490), scale 4: the point (8, 24) lies 32 left, 76 up, clear of
    // splash 1 at x 318.
    const Case cases[] = {
        {"cutter", 157, 0, 1 + 16 + 5, false, 2, cutter0.first, cutter0.second},
        {"cutter-side-1", 157, 1, 1 + 16 + 5, false, 2, cutter1.first, cutter1.second},
        {"front-volley", 159, 0, 16 + 12, false, 2, shot.first, shot.second},
        {"puddle", 166, 0, 1 + spread + 34, true, 5, 900.0, 490.0},
        {"jet", 166, 0, 1 + spread + 34, false, 1, 804.0 + 82.0, 369.0},
        {"lobbed-shot", 167, 0, 1 + 16 + 8, false, 0, lob.first, lob.second},
        {"spiral-front", 172, 0, 1 + 16 + 16, false, 2, sphereFront.first, sphereFront.second},
        {"spiral-back", 172, 0, 1 + 16 + 26, true, 2, sphereBack.first, sphereBack.second},
        {"mud-ball", 178, 0, 16 + 8, false, 4, ball.first, ball.second},
        {"mud-splash", 180, 0, 16 + 12, false, 2, 237.0 - 32.0, 490.0 - 76.0},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{});  // the geyser leaves the target lifted when cut short
        ResetSkillAnimWork();
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(RunSkillAnim(c.id, c.side), 1) << c.name << " call " << k;
        const PixelImage out = DrawLayer(c.back);
        EXPECT_TRUE(PixelNear(out, int(std::lround(c.x)), int(std::lround(c.y)), DemoCellColour(c.cell), 4, c.name));
    }
}
