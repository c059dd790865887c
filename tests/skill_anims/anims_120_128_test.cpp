// Skill animations of ids 120-128: whole runs with their exact frame counts
// and the rule they rest on: a volley that ends when nothing shows.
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
    {120, 124},  // as 119
    {121, 101},  // set-up 1, start 1, burning 80 + 1, fade 17 + 1
    {122, 94},   // set-up 1, fade in 16, hold 60, fade out 17 (the level drops below 0 in the 17th)
    {124, 41},   // set-up 1, eruptions 38 (the second's seventh cell burns out at counter 37), switch 1, end 1
    {125, 37},   // set-up 1, burning 34 (the second ball's second cycle ends at counter 33), switch 1, end 1
    {126, 184},  // set-up 1, start 1, bubbling 180 + 1, end 1
    {127, 105},  // wait 16 (the set-up's call its first), volley 89; the call of 90 answers 0
    {128, 125},  // set-up 1, fade-in 16, switch 1, orbit 90, fade-out 16 + 1
};

}  // namespace

TEST_F(SkillAnimTest, FireAnimations120To128TakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns) RunWholeFromBothSides(w.id, w.framesRunning, 4.0f, 4.0f, w.id);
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
    EXPECT_EQ(int(SoundFrames(run, 75).size()), 1);  // shots 1 and 2 never leave
    ASSERT_FALSE(SoundFrames(run, 68).empty());
    EXPECT_EQ(SoundFrames(run, 68).front(), 16 + hitAt - 1);
    EXPECT_EQ(run.framesRunning, 16 + hitAt + 11);
}
