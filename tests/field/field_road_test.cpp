// The whole road on the demo game, headless, driven by key presses through
// the real scenes: boot and title, a new game with the opening event (the
// sex chooser and the first party), a talk, the warp east and back, a grass
// encounter fought through the battle scene, a save from the pause menu,
// back to the title, and Continue: the progress loaded equals the one saved.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/command_menu.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "data/skill_doll.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "framework/input_counters.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/title_scene.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"
#include "support/scripted_play.h"

namespace {

using FieldRoad = ScriptedPlayTest;

TEST_F(FieldRoad, NewGameToBattleToSaveAndContinueKeepsTheProgress) {
    // Boot, opening and title.
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == TitleScene; }, 3000)) << int(CurrentScene);
    ASSERT_TRUE(FramesUntil([] { return TitleState.step == TitleInMenu; }, 200));
    Press(KeyZ);  // New game
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }));
    EXPECT_EQ(CurrentMap, 23);

    // The opening event: confirm the sex chooser and its question, read the
    // welcome; it gives the first party and opens the menu's save.
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_TRUE(GetStoryFlag(100));
    PuppetRecord lead{};
    ASSERT_NE(DecodePartyPuppet(0, &lead), nullptr);
    EXPECT_NE(lead.species, 0);

    // A talk with the villager standing west of the start.
    Press(KeyLeft);
    FramesUntil([] { return PlayerMoveState.stepCounter == 0; }, 30);
    ASSERT_EQ(PlayerMoveState.facing, 2);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return TalkWindowState.state != TalkIdle; }, 30)) << "the talk opens";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));

    // East along the path to the warp, onto the road, and back.
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    EXPECT_EQ(PlayerMoveState.y, 14);
    ASSERT_TRUE(Walk(KeyLeft, [] { return CurrentMap == 23; }, 600));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    EXPECT_EQ(PlayerMoveState.y, 10);

    // West to the tall grass and back and forth in it until a doll appears.
    ASSERT_TRUE(WalkTheGrassUntilABattle()) << "a wild doll in the grass";

    // The battle: to its command menu, then run from the wild doll (the
    // strong lead makes the escape sure).
    ASSERT_TRUE(ConfirmUntil(
        [] {
            return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                   CommandMenuState.step == CommandStepTop;
        },
        3000));
    Press(KeyLeft);
    Press(KeyZ);
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; }, 20000))
        << "phase " << int(GetBattlePhaseQueue()[0]);
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 600));
    EXPECT_EQ(GetBattleState().lastBattleResult, 1) << "escaped: not beaten";

    // Save from the pause menu: party, bag, profile, encyclopedia, save.
    Press(KeyS);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 60));
    for (int i = 0; i < 4; ++i) Press(KeyRight);
    ASSERT_EQ(PauseMenuState.cursor, 4);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogAnswer; }, 300));
    Press(KeyZ);  // Yes
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogSaved; }, 600));
    EXPECT_EQ(LastSaveResult, 0);
    ProgressRecord saved{};
    std::memcpy(&saved, &StagedSaveImage.progress, sizeof saved);
    EXPECT_EQ(saved.currentMap, 23);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 300));

    // End, Yes: back to the title.
    ASSERT_TRUE(EndToTheTitle());
    EXPECT_EQ(TitleState.savePresent, 1);

    // Continue (the cursor stays on New game after the game's first save:
    // the title's check before it found none): the progress loaded is the
    // one saved (its play time aside).
    EXPECT_EQ(TitleState.cursor, 0);
    Press(KeyDown);
    ASSERT_EQ(TitleState.cursor, 1);
    std::memset(&Progress, 0, sizeof Progress);
    SetScriptedKey(KeyZ, true);
    Frame();
    SetScriptedKey(KeyZ, false);
    ProgressRecord loaded{};
    std::memcpy(&loaded, &Progress, sizeof loaded);
    loaded.playTimeFrames = saved.playTimeFrames;
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }));
    EXPECT_EQ(CurrentMap, saved.currentMap);
    EXPECT_EQ(PlayerMoveState.x, float(int16_t(saved.playerX)));
    EXPECT_EQ(PlayerMoveState.y, float(int16_t(saved.playerY)));
}

}  // namespace
