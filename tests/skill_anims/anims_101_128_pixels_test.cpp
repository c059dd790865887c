// A frame of each fire master layer of ids 101-128 through the real
// renderer, and the three-shot volley from above the actor's head.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

using FireAnimPixels = SkillAnimPixelTest;

TEST_F(FireAnimPixels, EachMasterLayerDrawsItsPictureWhereItsWordsPutIt) {
    struct Case {
        const char* name;
        uint16_t id;
        int calls;
        bool back;
        int cell;
        Vec2 (*point)();  // a plain point of the picture, worked out from the layout
    };
    static Vec2 a, t;
    a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const Case cases[] = {
        // Pillar 0 in its first frame: 128 in front of the actor, y 260;
        // hibashira.png cell 0 (48 x 128) at scale 4, its point (36, 24).
        {"pillar", 101, 1 + 16 + 1, false, 0, [] { return Vec2{a.x + 128 + 48, 260.0f - 160}; }},
        // The backdrop after 60 gathering frames: copy 0 at y 278 - 240, at
        // level 255; explosion.png cell 0 (240 x 220) at scale 4, its point
        // (150, 175.5).
        {"backdrop", 109, 1 + 60, true, 0, [] { return Vec2{600.0f, 300.0f}; }},
        // The beast after its fade-in: cell 0 of suzaku.png (118 x 102) at
        // (480, 310), scale 4, its point (69, 23.5).
        {"beast", 122, 1 + 16, false, 0, [] { return Vec2{520.0f, 200.0f}; }},
        // Its glow: cell 1 stretched over (224, 410)-(736, 538), beside the
        // beast's picture (x 244-716): its point (2.3, 50.2).
        {"glow", 122, 1 + 16, false, 1, [] { return Vec2{234.0f, 473.0f}; }},
        // Eruption 0 in its first frame: 32 before the target's x, y 340;
        // funka.png cell 0 (30 x 90) at scale 4, its point (23, 45).
        {"eruption", 124, 1 + 1, false, 0, [] { return Vec2{t.x, 340.0f}; }},
        // Sprite 3 once the column stands (20 sweep frames): (480, 328);
        // tyuudama.png cell 1 (18 x 18) at scale 4, its point (13, 9).
        {"column", 118, 1 + 16 + 20, false, 1, [] { return Vec2{496.0f, 328.0f}; }},
        // The orbs after their first orbit frame: orb 0 at angle 0, 128 right
        // of the target's centre, in front; orb 1 at -pi, 128 left, behind.
        // tyuudama.png cell 1 at scale 4, its point (13, 9).
        {"orb-front", 128, 1 + 16 + 1 + 1, false, 1, [] { return Vec2{t.x + 128 + 16, t.y}; }},
        {"orb-back", 128, 1 + 16 + 1 + 1, true, 1, [] { return Vec2{t.x - 128 + 16, t.y}; }},
    };
    for (const Case& c : cases) ExpectCellAfterCalls(c.name, c.id, c.calls, c.back, c.cell, c.point);
}

TEST_F(FireAnimPixels, TheThreeShotVolleyFliesFromAboveTheActorsHeadAtTheTarget) {
    // Shot 0 after 12 volley frames (launched at counter 1), clear of the
    // flat aura: 12 x 16 along the aim from P = centre(actor) - (0, 256), cell
    // (12 - 1) / 2 mod 3 = 2 of hinotama.png (32 x 48) at scale 3, turned by
    // the aim - pi / 2: its point (24, 24) lies 24 along the picture's own x
    // axis.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 12; ++k) ASSERT_EQ(RunSkillAnim(123, 0), 1);
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double px = a.x, py = a.y - 256.0;
    const double aim = std::atan2(t.y - py, t.x - px);
    const double turn = aim - PI / 2.0;
    const double x = px + 192.0 * std::cos(aim) + 24.0 * std::cos(turn);
    const double y = py + 192.0 * std::sin(aim) + 24.0 * std::sin(turn);
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(x), int(y), DemoCellColour(2), 4, "three-shot"));
}
