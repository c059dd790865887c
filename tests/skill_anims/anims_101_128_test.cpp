// Skill animations of ids 101-128: whole runs with their exact frame counts,
// the rules that decide where the counts come from (a picture level brought
// back exactly, a hit that sends the next shot off, a volley that ends when
// nothing shows, the target orbit), and a frame of each master layer through
// the real renderer.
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

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage (size class 4 on both sides)
};

// Worked out from each animation's phases; the charge radius of size 4 is
// 128, which a closing of 12 a frame takes 11 frames to bring to 0.
const WholeRun kWholeRuns[] = {
    {101, 119},  // set-up 1, charge 16, pillars 90 + the switching call, fade 11
    {103, 258},  // set-up 1, gathering 60, bursts 180 + 1, fade 102 / 6.375 = 16
    {105, 111},  // set-up 1, kindle 1, burning 90 + 1, fade 17 + the call that finds 17
    {108, 244},  // set-up 1, crossing 120 + 1, bursting 120 + 1, end 1
    {109, 185},  // set-up 1, gathering 60, blasts 91 + 1, fade 255 / 7.96875 = 32
    {110, 211},  // as skill 1
    {111, 199},  // set-up 1, two sweeps of 90 + 1, fade 16
    {114, 206},  // charge 16 (the set-up's call its first), flight 179, close 11 (from the call of 180)
    {115, 163},  // set-up 1, kindling 33 + 1, carrying 61 + 1, burning out 65 + 1
    {118, 89},   // set-up 1, charge 16, sweep 60 + 1, close 11
    {119, 124},  // fade-in 16 (the set-up's call its first), switch 1, orbit 90, fade-out 16 + 1
    {120, 124},  // as 119
    {121, 101},  // set-up 1, start 1, burning 80 + 1, fade 17 + 1
    {122, 94},   // set-up 1, fade in 16, hold 60, fade out 17 (the level drops below 0 in the 17th)
    {124, 41},   // set-up 1, eruptions 38 (the second's seventh cell burns out at counter 37), switch 1, end 1
    {125, 37},   // set-up 1, burning 34 (the second ball's second cycle ends at counter 33), switch 1, end 1
    {126, 184},  // set-up 1, start 1, bubbling 180 + 1, end 1
    {127, 105},  // wait 16 (the set-up's call its first), volley 89; the call of 90 answers 0
    {128, 125},  // set-up 1, fade-in 16, switch 1, orbit 90, fade-out 16 + 1
};

int FirstFrameWithSound(const AnimRun& run, int sound) {
    for (size_t f = 0; f < run.sounds.size(); ++f)
        for (int s : run.sounds[f])
            if (s == sound) return int(f);
    return -1;
}

int CountSound(const AnimRun& run, int sound) {
    int n = 0;
    for (const std::vector<int>& frame : run.sounds)
        for (int s : frame) n += s == sound ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(SkillAnimTest, FireAnimationsTakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
}

TEST_F(SkillAnimTest, TheFireBallDollComesBackAtExactlyItsFormerLevel) {
    // A level of 200 is no whole multiple of its thirtieths.
    Battler& actor = GetBattler(0);
    actor.spriteAlpha = 200.0f;
    ResetSkillAnimWork();
    std::vector<float> levels;
    while (RunSkillAnim(104, 0)) levels.push_back(actor.spriteAlpha);
    // After the set-up, 31 vanish frames: 200 - 31 x 200 / 30 is below 0.
    ASSERT_GT(levels.size(), 33u);
    EXPECT_EQ(levels[31], 0.0f);
    EXPECT_EQ(levels.back(), 200.0f);
    EXPECT_EQ(actor.spriteMode, 0);
    EXPECT_EQ(GetBattler(1).spriteMode, 2);
}

TEST_F(SkillAnimTest, AFireShotThatHitsSendsTheWaitingNextShotOffAtOnce) {
    // Dolls side by side: the shots start inside the target's body, so shot 0
    // hits as it leaves and the hit sends every next shot off in that frame.
    Stage(AnimStage{{4.0f, 4.0f}, {{300.0f, 0.0f}, {300.0f, 0.0f}}, 7});
    const AnimRun run = RunAnimOnStage(116, 0);
    ASSERT_TRUE(run.ended);
    const int volley = 1 + 16;  // the set-up call and the charge
    ASSERT_GT(run.sounds.size(), size_t(volley));
    EXPECT_EQ(run.sounds[volley], (std::vector<int>{92, 68}));
    EXPECT_EQ(CountSound(run, 92), 1);
    // Each hit shot fades by 16 from its hit on: 16 frames, then the volley
    // ends, and the closing takes 11.
    EXPECT_EQ(run.framesRunning, volley + 16 + 1 + 11);
}

TEST_F(SkillAnimTest, TheThreeShotVolleyEndsWhenNoShotShowsBeforeTheNextLaunch) {
    // Target straight below the point above the actor's head: shot 0 (16 a
    // frame from counter 1) hits once it is within 128 of the target's centre.
    Stage(AnimStage{{4.0f, 4.0f}, {{300.0f, 0.0f}, {300.0f, 0.0f}}, 3});
    const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
    const double px = a.x, py = a.y - 256.0;
    const double dist = std::hypot(t.x - px, t.y - py);
    int hitAt = 1;
    while (dist - 16.0 * hitAt > 128.0) ++hitAt;
    ASSERT_LT(hitAt, 10);  // before shot 1 leaves
    const AnimRun run = RunAnimOnStage(123, 0);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(CountSound(run, 75), 1);  // shots 1 and 2 never leave
    EXPECT_EQ(FirstFrameWithSound(run, 68), 16 + hitAt - 1);
    EXPECT_EQ(run.framesRunning, 16 + hitAt + 11);
}

TEST_F(SkillAnimTest, TheTargetOrbitPlacesTurnsAndWrapsItsElements) {
    struct Case {
        int32_t side;
        float w;
        float flagBefore;
        double expectedW;
        float expectedFlag;
    };
    const Case cases[] = {
        {0, float(PI / 2.0), 1.0f, PI / 2.0 - PI / 20.0, 0.0f},   // lower half: in front
        {0, float(-PI / 2.0), 0.0f, -PI / 2.0 - PI / 20.0, 1.0f},  // upper half: behind
        {0, 0.0f, 1.0f, -PI / 20.0, 1.0f},                           // on the axis: the flag stays
        {0, float(-PI + 0.01), 1.0f, -PI + 0.01 - PI / 20.0 + 2.0 * PI, 1.0f},  // wraps below -pi
        {1, float(PI - 0.01), 0.0f, PI - 0.01 + PI / 20.0 - 2.0 * PI, 0.0f},    // side 1 turns the other way
    };
    const Vec2 t0 = DollCentre(GetBattler(1)), t1 = DollCentre(GetBattler(0));
    for (const Case& c : cases) {
        SkillAnimAngle[5] = c.w;
        SkillAnimParamF[5] = c.flagBefore;
        TargetOrbitFrame(5, c.side);
        const Vec2 t = c.side == 0 ? t0 : t1;
        EXPECT_NEAR(SkillAnimPos[5].x, t.x + 128.0 * std::cos(double(c.w)), 1e-3) << c.w;
        EXPECT_NEAR(SkillAnimPos[5].y, t.y + 32.0 * std::sin(double(c.w)), 1e-3) << c.w;
        EXPECT_NEAR(SkillAnimAngle[5], c.expectedW, 1e-5) << c.w;
        EXPECT_EQ(SkillAnimParamF[5], c.expectedFlag) << c.w;
    }
}

TEST_F(SkillAnimTest, TheFireJavelinFlashIsMirroredForSideOneOnly) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        int calls = 0;
        while (SkillAnimAlpha[3] == 0.0f && calls < 200 && RunSkillAnim(106, side)) ++calls;
        ASSERT_GT(SkillAnimAlpha[3], 0.0f) << side;
        ResetDrawTrace();
        DrawSkillAnimFront();
        const DrawCommand* flash = nullptr;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.blendMode == kBlendAlpha && c.blendLevel == 255 && c.image != 0)
                flash = flash ? flash : &c;
        ASSERT_NE(flash, nullptr) << side;
        EXPECT_EQ(flash->u[0] > flash->u[1], side == 1) << side;
        // Drawn upright: its top edge level.
        EXPECT_NEAR(flash->y[0], flash->y[1], 1e-3) << side;
    }
}

using FireAnimPixels = SkillAnimPixelTest;

namespace {
// The plain colour of cell c of every demo sheet.
}  // namespace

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
    for (const Case& c : cases) {
        ResetSkillAnimWork();
        for (int k = 0; k < c.calls; ++k) ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name;
        const PixelImage out = DrawLayer(c.back);
        const Vec2 p = c.point();
        EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(c.cell), 4, c.name));
    }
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
