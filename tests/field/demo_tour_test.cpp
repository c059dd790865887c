// A tour of the demo game by key presses through the real scenes: a new game
// with its opening event, talks (with and without a stand picture), the pause
// menu and each of its screens, the courier's network menu and its pages, and
// a wild battle with a skill and a sealing item. Every picture a scene queues
// on the way must exist in the demo data: a missing one is logged by the load
// queue, and the log must hold none.
//
// With DEMO_SCREENSHOTS=FOLDER in the environment the tour runs drawn (on the
// offscreen GL context) and takes the game's own screenshots (the P key) at
// its sights, copied into FOLDER as title.png, field.png, talk.png,
// menu.png, bag.png, network.png and battle.png (scripts/demo-screenshots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle_scene/command_menu.h"
#include "field/pause_menu.h"
#include "framework/title_scene.h"
#include "menus/items.h"
#include "menus/network_menu.h"
#include "platform/log.h"
#include "platform/sdl_events.h"
#include "skill_anims/anim_work.h"
#include "road_fixture.h"

#include <SDL2/SDL.h>

namespace {

const char* ScreenshotFolder() {
    const char* folder = std::getenv("DEMO_SCREENSHOTS");
    return folder && *folder ? folder : nullptr;
}

class DemoTour : public DemoRoadTest {
protected:
    std::vector<std::string> missing;  // pictures the log says could not be read

    DemoTour() { graphics = ScreenshotFolder() != nullptr; }

    // Keeps the log's "can't be read" lines; the rest is dropped.
    void CollectLog() {
        for (const std::string& line : TakeLogLines())
            if (line.find("can't be read") != std::string::npos) missing.push_back(line);
    }
    void Step() {
        Frame();
        CollectLog();
    }
    bool Until(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
            if (HasFatalFailure()) return false;
        }
        return done();
    }
    void Tap(int key) {
        SetScriptedKey(key, true);
        Step();
        SetScriptedKey(key, false);
        Step();
    }
    bool ConfirmUntilDone(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; i += 6) {
            if (done()) return true;
            Tap(KeyZ);
            for (int k = 0; k < 4; ++k) Step();
        }
        return done();
    }
    bool HoldUntil(int key, const std::function<bool()>& arrived, int limit = 600) {
        SetScriptedKey(key, true);
        const bool ok = Until(arrived, limit);
        SetScriptedKey(key, false);
        Until([] { return PlayerMoveState.stepCounter == 0; }, 60);
        return ok;
    }
    // The game's own screenshot (P), kept as NAME.png in the folder asked for.
    void Shot(const char* name) {
        const char* folder = ScreenshotFolder();
        if (!folder) return;
        // The game saves under the first free number.
        char path[64];
        for (int n = 0;; ++n) {
            std::snprintf(path, sizeof path, "save/screenshots/rv_tarn_ss%03d.png", n);
            if (!std::filesystem::exists(copy->folder.path + "/" + path)) break;
        }
        Tap(KeyP);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::copy_file(copy->folder.path + "/" + path, std::string(folder) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << name << ": " << ec.message();
    }
    static bool FieldIdle() {
        return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning && !EventRun.running &&
               EventInputLock == 0;
    }
    static bool PauseMenuReady() { return CurrentScene == FieldScene && PauseMenuState.state == PauseMenu; }
    static bool NetworkMenuReady() {
        return CurrentScene == NetworkScene && NetworkMenu.state == NetStateMenu && NetworkMenu.alpha == 0;
    }
    static void TypeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        InputHandleSdlEvent(e);
    }
    static void PressEnter() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        InputHandleSdlEvent(e);
    }
    // Opens the pause menu's entry under the cursor and leaves its screen
    // with X (the options screen from its Leave row).
    void VisitPauseEntry(uint8_t entry, uint8_t scene, const char* shot) {
        while (PauseMenuState.cursor != entry) {
            const uint8_t before = PauseMenuState.cursor;
            Tap(KeyRight);
            ASSERT_NE(PauseMenuState.cursor, before) << "entry " << int(entry) << " can't be reached";
        }
        Tap(KeyZ);
        ASSERT_TRUE(Until([scene] { return CurrentScene == scene; }, 300)) << "entry " << int(entry);
        for (int i = 0; i < 90; ++i) Step();  // loaded and faded in
        if (shot) Shot(shot);
        for (int i = 0; i < 20 && CurrentScene == scene; ++i) {
            Tap(KeyX);
            for (int k = 0; k < 20; ++k) Step();
        }
        ASSERT_TRUE(Until(PauseMenuReady, 600)) << "back from entry " << int(entry);
    }
};

TEST_F(DemoTour, EveryPictureQueuedOnTheWayExistsInTheDemoData) {
    // Title and a new game: the opening event (sex chooser, first party, bag).
    ASSERT_TRUE(Until([] { return CurrentScene == TitleScene && TitleState.step == 3; }, 3000));
    for (int i = 0; i < 40; ++i) Step();
    Shot("title");
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }));
    ASSERT_TRUE(ConfirmUntilDone(FieldIdle));
    EXPECT_GT(GetItemCount(531), 0) << "the first bag holds sealing items";
    EXPECT_GT(GetItemCount(513), 0) << "and battle items";

    // The villager west of the start, then the old man north of the pond,
    // whose talk brings in his stand picture.
    Tap(KeyLeft);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return TalkWindowState.state != 0; }, 30));
    for (int i = 0; i < 30; ++i) Step();
    Shot("field");
    ASSERT_TRUE(ConfirmUntilDone(FieldIdle));
    ASSERT_TRUE(HoldUntil(KeyUp, [] { return PlayerMoveState.y == 7; }));
    ASSERT_TRUE(HoldUntil(KeyRight, [] { return PlayerMoveState.x == 14; }));
    Tap(KeyUp);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return TalkWindowState.state != 0; }, 60));
    for (int i = 0; i < 120; ++i) Step();
    Shot("talk");
    ASSERT_TRUE(ConfirmUntilDone(FieldIdle));

    // The pause menu and each of its screens, then Save (answered No) and
    // End's question (answered No).
    Tap(KeyS);
    ASSERT_TRUE(Until(PauseMenuReady, 120));
    Shot("menu");
    VisitPauseEntry(0, PartyMenuScene, "party");
    VisitPauseEntry(1, ItemScene, "bag");
    VisitPauseEntry(2, ProfileScene, nullptr);
    VisitPauseEntry(3, EncyclopediaScene, nullptr);
    VisitPauseEntry(5, OptionsScene, nullptr);
    while (PauseMenuState.cursor != 4) Tap(KeyLeft);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return PauseMenuState.dialogStep == 1; }, 300));
    Tap(KeyDown);
    Tap(KeyZ);
    ASSERT_TRUE(Until(PauseMenuReady, 300));
    Tap(KeyDown);
    Tap(KeyLeft);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return PauseMenuState.dialogStep == 1; }, 300));
    Tap(KeyDown);
    Tap(KeyZ);
    ASSERT_TRUE(Until(PauseMenuReady, 300));
    Tap(KeyX);
    ASSERT_TRUE(Until(FieldIdle, 300));

    // Back to the start and the courier east of it: the network menu, its
    // address page with an address typed, and its settings page.
    ASSERT_TRUE(HoldUntil(KeyDown, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(HoldUntil(KeyLeft, [] { return PlayerMoveState.x == 12; }));
    ASSERT_TRUE(HoldUntil(KeyDown, [] { return PlayerMoveState.y == 12; }));
    Tap(KeyRight);
    Tap(KeyZ);
    ASSERT_TRUE(ConfirmUntilDone([] { return CurrentScene == NetworkScene; }, 600));
    ASSERT_TRUE(Until(NetworkMenuReady, 600));
    while (NetworkMenu.cursor != 6) Tap(KeyDown);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return NetworkMenu.logicPage == NetPageAddressWait; }, 60));
    TypeText("127.0.0.1:5000");
    for (int i = 0; i < 30; ++i) Step();
    PressEnter();
    ASSERT_TRUE(Until([] { return NetworkMenu.logicPage == NetPageAddressConfirm; }, 60));
    for (int i = 0; i < 10; ++i) Step();
    Shot("network");  // the typed address, asked to be confirmed (no screenshots while typing)
    Tap(KeyX);
    ASSERT_TRUE(Until([] { return NetworkMenu.logicPage == NetPageMain; }, 60));
    Tap(KeyDown);
    Tap(KeyZ);
    ASSERT_TRUE(Until([] { return NetworkMenu.logicPage == NetPageSettings; }, 60));
    for (int i = 0; i < 30; ++i) Step();
    Tap(KeyX);
    ASSERT_TRUE(Until([] { return NetworkMenu.logicPage == NetPageMain; }, 60));
    Tap(KeyX);
    ASSERT_TRUE(Until(FieldIdle, 600));

    // The tall grass until a wild doll appears.
    ASSERT_TRUE(HoldUntil(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(HoldUntil(KeyLeft, [] { return PlayerMoveState.x <= 8; }, 1500));
    bool down = true;
    for (int i = 0; i < 60 && CurrentScene != BattleScene; ++i) {
        HoldUntil(down ? KeyDown : KeyUp, [&] {
            return CurrentScene == BattleScene || (down ? PlayerMoveState.y >= 16 : PlayerMoveState.y <= 11);
        });
        down = !down;
    }
    ASSERT_TRUE(Until([] { return CurrentScene == BattleScene; }, 200)) << "a wild doll in the grass";
    const auto commandMenu = [] { return GetBattlePhaseQueue()[0] == 6 && CommandMenuState.step == 1; };

    // A skill: its animation is caught in the middle.
    ASSERT_TRUE(ConfirmUntilDone(commandMenu, 3000));
    Tap(KeyZ);  // Fight
    ASSERT_TRUE(Until([] { return CommandMenuState.step == 2; }, 60));
    Tap(KeyZ);  // the first skill
    // The screenshot waits for the animation's main phase (or 3 seconds).
    Until([] { return SkillAnimPhase >= 1 && SkillAnimFrame >= 6; }, 180);
    Shot("battle");

    // The bag: the battle pocket, the first sealing item, Use.
    ASSERT_TRUE(ConfirmUntilDone([&] { return commandMenu() || CurrentScene != BattleScene; }, 6000));
    if (CurrentScene == BattleScene) {
        Tap(KeyRight);
        Tap(KeyRight);
        Tap(KeyZ);
        ASSERT_TRUE(Until([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }, 300));
        for (int i = 0; i < 7 && ItemScreenMemory.pocket != PocketBattle; ++i) Tap(KeyD);
        ASSERT_EQ(ItemScreenMemory.pocket, PocketBattle);
        while (ItemEntryAt(ItemScreenMemory.cursor[PocketBattle]) != 531) {
            const int before = ItemScreenMemory.cursor[PocketBattle];
            Tap(KeyDown);
            ASSERT_NE(ItemScreenMemory.cursor[PocketBattle], before) << "no sealing item in the battle pocket";
        }
        Tap(KeyZ);
        Tap(KeyZ);  // Use
        ASSERT_TRUE(Until([] { return CurrentScene == BattleScene; }, 300));
        // The sealing and what follows it (the catch, or the battle going on
        // to its end), as far as the battle takes it.
        ConfirmUntilDone([] { return CurrentScene == FieldScene; }, 6000);
    }

    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
