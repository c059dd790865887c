// The demo game driven headless by key presses through the real scenes and
// the real frame pass (every module registered as the game registers them),
// on a copy of the demo game folder of its own.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/command_packet.h"
#include "battle_net/network_session.h"
#include "battle_scene/command_menu.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/game_hooks.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/title_scene.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl_events.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"
#include "support/table_edits.h"

class ScriptedPlayTest : public ::testing::Test {
protected:
    std::optional<DemoGameCopy> copy;
    bool graphics = false;  // set before SetUp: drawn on the offscreen GL context

    void SetUp() override {
        StartDemoSceneKit(graphics);
        if (HasFatalFailure()) return;
        copy.emplace();  // the save is written into a copy of its own
        // As start-up does: the field's surfaces, its tables, the message
        // window and the work screens.
        ASSERT_EQ(RunGameHooks(HookCreateSurfaces), 0);
        // Start-up's tables: the battle backgrounds' and dolls' load flags
        // among them, or no battle shows its ground or its dolls.
        LoadLocationBGFlags();
        RunGameHooks(HookLoadStartupTables);
        SetUpMessageWindow();
        CreateWorkScreens();
        // The registries: the skill rule tables among them, or no skill
        // does what it should.
        RunGameHooks(HookStartupRegistries);
        // Earlier tests of this program may have built the tables without
        // the demo files: the road reads them from the demo game.
        LoadDollTable(&EditDollSpeciesForTest(0));
        LoadSkillTable();
        LoadItemTable(const_cast<ItemTable&>(GetItemTable()));  // its pockets and names too
        // The map names and the battle backgrounds' picture names: an earlier
        // test's boot may have built them from a folder without them.
        LoadMapNameTables(const_cast<MapNameTable&>(GetMapNameTable()));
        SetDefaultKeyConfig(&Settings.keys);
        LiveKeyConfig = Settings.keys;
        Settings.drawingRate = 0;
        Settings.messageSpeed = 1;
        SettingsConfirmed = 1;
        // As in a fresh process, the boot loads the shared pictures (an
        // earlier test's kit has freed the ones it loaded).
        CommonImages = {};
        // So do the field's: the handles of an earlier test's kit name
        // nothing in this one, and the load queue skips a handle that is
        // already set, so the objects would be drawn from nothing.
        PlayerImages = {};
        FieldCommonImages = {};
        std::memset(ObjectImages, 0, sizeof ObjectImages);
        std::memset(ObjectImage990, 0, sizeof ObjectImage990);
        std::memset(ObjectImage991, 0, sizeof ObjectImage991);
        std::memset(PlayerObjectImages, 0, sizeof PlayerObjectImages);
        // The network session as the program starts it: the address page
        // opens with the last address typed in this process.
        NetworkSession = NetworkSessionRecord{};
        CurrentScene = BootResetScene;
    }
    void TearDown() override {
        WaitSaveThread();
        copy.reset();
        StopKitForTest();
    }

    // The log's lines about files that could not be read (missing pictures
    // among them), kept from every frame; the rest of the log is dropped.
    std::vector<std::string> unreadFiles;

    void Frame() {
        ASSERT_EQ(RunFramePass(), 0);
        // A save thread ends on its own time: let it finish between frames.
        while (IsSaveThreadRunning()) std::this_thread::yield();
        for (const std::string& line : TakeLogLines())
            if (line.find("can't be read") != std::string::npos) unreadFiles.push_back(line);
    }
    // Frames until `done` holds; false after `limit` frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
            if (HasFatalFailure()) return false;
        }
        return done();
    }
    void Press(int key) {
        SetScriptedKey(key, true);
        Frame();
        SetScriptedKey(key, false);
        Frame();
    }
    // Accepts the text input's text: Enter as its text field sees it (an SDL
    // key event) and as the key press its confirmation waits for.
    void AcceptTextInput() {
        SendReturnToTextField();
        Press(KeyReturn);
    }
    // From the field: S, Save, Yes, until the pause menu is back after its
    // result (0 when the file was written).
    bool SaveFromThePauseMenu() {
        Press(KeyS);
        if (!FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 60)) return false;
        while (PauseMenuState.cursor != 4) Press(KeyRight);
        Press(KeyZ);
        if (!FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogAnswer; }, 300)) return false;
        Press(KeyZ);  // Yes
        if (!FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogSaved; }, 600)) return false;
        return FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 300);
    }
    // From the pause menu: End, Yes, until the title takes keys.
    bool EndToTheTitle() {
        Press(KeyDown);
        Press(KeyLeft);
        Press(KeyZ);
        if (!FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogAnswer; }, 300)) return false;
        Press(KeyUp);
        Press(KeyZ);
        return FramesUntil([] { return CurrentScene == TitleScene && TitleState.step == TitleInMenu; }, 600);
    }
    // From the field: Save (written), End, and Continue chosen at the title,
    // whose cursor may still start on New game after a game's first save.
    bool SaveEndAndChooseContinue() {
        if (!SaveFromThePauseMenu() || LastSaveResult != 0 || !EndToTheTitle()) return false;
        if (TitleState.cursor == 0) Press(KeyDown);
        if (TitleState.cursor != 1) return false;
        Press(KeyZ);
        return true;
    }
    // Set: at a battle's command menu, ConfirmUntil moves the cursor to
    // Fight first, so that its confirms fight with the first skill.
    bool fightAtCommandMenu = false;
    // Presses Z every few frames until `done` holds; the text input (a
    // gift's nickname) takes Enter, which keeps the name it offers.
    bool ConfirmUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int i = 0; i < limit; i += 6) {
            if (done()) return true;
            if (CurrentScene == TextInputScene) {
                AcceptTextInput();
                continue;
            }
            if (fightAtCommandMenu && CurrentScene == BattleScene &&
                GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                CommandMenuState.step == CommandStepTop)
                while (GetCommandPacket(0).menuCommand != 0) Press(KeyLeft);
            Press(KeyZ);
            for (int k = 0; k < 4; ++k) Frame();
        }
        return done();
    }
    // Holds a direction until the player's tile satisfies `arrived`.
    bool Walk(int key, const std::function<bool()>& arrived, int limit = 600) {
        SetScriptedKey(key, true);
        const bool ok = FramesUntil(arrived, limit);
        SetScriptedKey(key, false);
        FramesUntil([] { return PlayerMoveState.stepCounter == 0; }, 60);
        return ok;
    }
    // From the path, west into the village's tall grass and up and down in
    // it until a wild doll appears (false when none does).
    bool WalkTheGrassUntilABattle() {
        if (!Walk(KeyLeft, [] { return PlayerMoveState.x <= 8; }, 1500)) return false;
        bool down = true;
        for (int i = 0; i < 60 && CurrentScene != BattleScene; ++i) {
            Walk(down ? KeyDown : KeyUp, [&] {
                return CurrentScene == BattleScene || (down ? PlayerMoveState.y >= 16 : PlayerMoveState.y <= 11);
            });
            down = !down;
        }
        return FramesUntil([] { return CurrentScene == BattleScene; }, 200);
    }
    // Boot, the title's New game and the opening event, to the field at rest.
    bool NewGameToField() {
        if (!FramesUntil([] { return CurrentScene == TitleScene && TitleState.step == TitleInMenu; }, 3200))
            return false;
        Press(KeyZ);
        if (!FramesUntil([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }))
            return false;
        return ConfirmUntil(FieldIdle);
    }
    // The party becomes one level-1 doll: it loses every battle.
    static void WeakParty() {
        PuppetRecord weak{};
        MakePuppet(0, &weak, 1, 1);
        StampPuppetOwner(1, &weak, 1);
        SetPartyPuppet(0, &weak);
        while (CountPartyPuppets() > 1) RemovePartyPuppet(1);
    }
    // The lead doll becomes a trained one (level 12): with its first skill
    // alone it wins the demo's battles.
    static void TrainedLead() {
        PuppetRecord trained{};
        MakePuppet(0, &trained, 1, 12);
        StampPuppetOwner(1, &trained, 23);
        SetPartyPuppet(0, &trained);
    }
    // From the start to Mistral Road and into its trainer's sight, until her
    // battle begins.
    void WalkIntoTheRoadsTrainer() {
        ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
        ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
        ASSERT_TRUE(FramesUntil(FieldIdle, 300));
        PlayerMoveState.repelSteps = 500;  // no wild doll on the way to her
        ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 10; }));
        ASSERT_TRUE(Walk(KeyUp, [] { return EventRun.running != 0; }));
        ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == BattleScene; }, 1200)) << "she walks up and battles";
    }
    static bool FieldIdle() {
        return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning && !EventRun.running &&
               EventInputLock == 0;
    }
};

// A play-through from a new game: booted, New game chosen on the title and
// the opening event read through, the field at rest; its battles are fought
// with the first skill.
class NewGamePlayTest : public ScriptedPlayTest {
protected:
    void SetUp() override {
        ScriptedPlayTest::SetUp();
        if (HasFatalFailure()) return;
        fightAtCommandMenu = true;
        ASSERT_TRUE(NewGameToField());
    }
};
