// Skill animations of ids 110-119: whole runs with their exact frame counts
// and the rules they rest on: a hit that sends the next shot off, the
// target orbit.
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
    {110, 211},  // as skill 1
    {111, 199},  // set-up 1, two sweeps of 90 + 1, fade 16
    // charge 16 (the set-up's call its first), volley 92 (javelin 4's lava
    // column burns out on counter 92; the next call is the close's first),
    // close 11
    {112, 119},
    {114, 206},  // charge 16 (the set-up's call its first), flight 179, close 11 (from the call of 180)
    {115, 163},  // set-up 1, kindling 33 + 1, carrying 61 + 1, burning out 65 + 1
    {118, 89},   // set-up 1, charge 16, sweep 60 + 1, close 11
    {119, 124},  // fade-in 16 (the set-up's call its first), switch 1, orbit 90, fade-out 16 + 1
};

}  // namespace

TEST_F(SkillAnimTest, FireAnimations110To119TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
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
    EXPECT_EQ(int(SoundFrames(run, 92).size()), 1);
    // Each hit shot fades by 16 from its hit on: 16 frames, then the volley
    // ends, and the closing takes 11.
    EXPECT_EQ(run.framesRunning, volley + 16 + 1 + 11);
}

TEST_F(SkillAnimTest, AFireSpriteHittingInALaterSpritesLaunchFrameIsHeardAfterTheLaunch) {
    // Every sprite flies before any is tested. With the target 260 pixels
    // nearer, earlier sprites hit in the launch frames of sprites 6 and 7
    // (counter 31 and 36: calls 46 and 51, the set-up's call being the
    // charge's first).
    Stage(AnimStage{{4.0f, 4.0f}, {{0.0f, 0.0f}, {260.0f, 0.0f}}});
    const AnimRun run = RunAnimOnStage(114, 0);
    ASSERT_TRUE(run.ended && run.faults.empty());
    ASSERT_GT(run.sounds.size(), 51u);
    EXPECT_EQ(run.sounds[46], (std::vector<int>{75, 68}));
    EXPECT_EQ(run.sounds[51], (std::vector<int>{75, 68}));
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
