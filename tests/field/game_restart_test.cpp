// Games one after another in one process, through the real title, field and
// pause menu: what the field shows and holds at a game's start must not
// depend on the game played before it.
#include <gtest/gtest.h>

#include <algorithm>

#include "field/event_layers.h"
#include "field/map_files.h"
#include "support/scripted_play.h"

namespace {

class GameRestart : public ScriptedPlayTest {
protected:
    // Save, End to the title and Continue; the highest banner position of
    // the frames until the field is at rest again.
    float SaveEndAndContinue() {
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_TRUE(SaveEndAndChooseContinue());
        float highest = 0;
        FramesUntil([&highest] {
            highest = std::max(highest, EventLayers.bannerPosition);
            return FieldIdle();
        }, 600);
        EXPECT_TRUE(FieldIdle());
        return highest;
    }
};

// A fresh start shows the map's name; so does every later start in the same
// process, also on a map of the same name as the one the last game left, and
// the repel steps of the game before are gone; New game after End as well.
TEST_F(GameRestart, EveryStartShowsTheMapNameAndStartsWithoutTheLastGamesRepel) {
    ASSERT_TRUE(NewGameToField());
    ASSERT_EQ(CurrentMap, 23);
    for (int round = 0; round < 2; ++round) {
        PlayerMoveState.repelSteps = 300;
        const float banner = SaveEndAndContinue();
        if (HasFatalFailure()) return;
        ASSERT_EQ(CurrentMap, 23);
        EXPECT_GT(banner, 0.0f) << "Continue " << round + 1 << " shows the name";
        EXPECT_EQ(PlayerMoveState.repelSteps, 0) << "Continue " << round + 1;
    }
    // New game after End, on the map the last game left.
    for (int i = 0; i < 3; ++i) Frame();
    Press(KeyS);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 60));
    ASSERT_TRUE(EndToTheTitle());
    while (TitleState.cursor != 0) Press(KeyUp);
    Press(KeyZ);
    EXPECT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && EventLayers.bannerPosition > 0; }, 300))
        << "the new game shows the name";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(CurrentMap, 23);
}

}  // namespace
