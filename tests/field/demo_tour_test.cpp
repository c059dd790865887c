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
// menu.png, party.png, bag.png, profile.png, network.png and battle.png
// (scripts/demo-screenshots).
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
#include "skill_anims/kit/work_area.h"
#include "support/scripted_play.h"

#include <SDL2/SDL.h>

namespace {

const char* ScreenshotFolder() {
    const char* folder = std::getenv("DEMO_SCREENSHOTS");
    return folder && *folder ? folder : nullptr;
}

class DemoTour : public ScriptedPlayTest {
protected:
    DemoTour() { graphics = ScreenshotFolder() != nullptr; }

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
        Press(KeyP);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::copy_file(copy->folder.path + "/" + path, std::string(folder) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << name << ": " << ec.message();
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
    // with X.
    void VisitPauseEntry(uint8_t entry, uint8_t scene, const char* shot) {
        while (PauseMenuState.cursor != entry) {
            const uint8_t before = PauseMenuState.cursor;
            Press(KeyRight);
            ASSERT_NE(PauseMenuState.cursor, before) << "entry " << int(entry) << " can't be reached";
        }
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([scene] { return CurrentScene == scene; }, 300)) << "entry " << int(entry);
        for (int i = 0; i < 90; ++i) Frame();  // loaded and faded in
        if (shot) Shot(shot);
        for (int i = 0; i < 20 && CurrentScene == scene; ++i) {
            Press(KeyX);
            for (int k = 0; k < 20; ++k) Frame();
        }
        ASSERT_TRUE(FramesUntil(PauseMenuReady, 600)) << "back from entry " << int(entry);
    }
};

TEST_F(DemoTour, EveryPictureQueuedOnTheWayExistsInTheDemoData) {
    // Title and a new game: the opening event (sex chooser, first party, bag).
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == TitleScene && TitleState.step == TitleInMenu; }, 3000));
    for (int i = 0; i < 40; ++i) Frame();
    Shot("title");
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }));
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_GT(GetItemCount(531), 0) << "the first bag holds sealing items";
    EXPECT_GT(GetItemCount(kPinchFoAtkItem), 0) << "and orbs to hold";

    // The villager west of the start, then the old man north of the pond,
    // whose talk brings in his stand picture.
    Press(KeyLeft);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return TalkWindowState.state != TalkIdle; }, 30));
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 16; }));
    for (int i = 0; i < 30; ++i) Frame();
    Shot("field");  // on the path: the services north of it, the pond and Old Bren south
    ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 11; }));
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return TalkWindowState.state != TalkIdle; }, 60));
    for (int i = 0; i < 50; ++i) Frame();  // his stand picture slides in
    Shot("talk");
    ASSERT_TRUE(ConfirmUntil(FieldIdle));

    // The pause menu and each of its screens, then Save (answered No) and
    // End's question (answered No).
    Press(KeyS);
    ASSERT_TRUE(FramesUntil(PauseMenuReady, 120));
    for (int i = 0; i < 90; ++i) Frame();  // the row's description typed out
    Shot("menu");
    VisitPauseEntry(0, PartyMenuScene, "party");
    VisitPauseEntry(1, ItemScene, "bag");
    VisitPauseEntry(2, ProfileScene, "profile");
    VisitPauseEntry(3, EncyclopediaScene, nullptr);
    VisitPauseEntry(5, OptionsScene, nullptr);
    while (PauseMenuState.cursor != 4) Press(KeyLeft);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogAnswer; }, 300));
    Press(KeyDown);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil(PauseMenuReady, 300));
    Press(KeyDown);
    Press(KeyLeft);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.dialogStep == PauseDialogAnswer; }, 300));
    Press(KeyDown);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil(PauseMenuReady, 300));
    Press(KeyX);
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));

    // Back to the start and the courier east of it: his loan, taken by
    // moving down to it in his list, the network menu, its address page
    // with an address typed, and its settings page.
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyLeft, [] { return PlayerMoveState.x == 12; }));
    ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 12; }));
    Press(KeyRight);
    Press(KeyZ);
    ASSERT_TRUE(ConfirmUntil([] { return TalkWindowState.state == TalkChoosing && TalkWindowState.windowMode == TalkList; },
                             600));
    Press(KeyDown);
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == NetworkScene; }, 600));
    ASSERT_TRUE(FramesUntil(NetworkMenuReady, 600));
    while (NetworkMenu.cursor != 6) Press(KeyDown);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return NetworkMenu.logicPage == NetPageAddressWait; }, 60));
    TypeText("127.0.0.1:5000");
    for (int i = 0; i < 30; ++i) Frame();
    PressEnter();
    ASSERT_TRUE(FramesUntil([] { return NetworkMenu.logicPage == NetPageAddressConfirm; }, 60));
    Press(KeyX);
    ASSERT_TRUE(FramesUntil([] { return NetworkMenu.logicPage == NetPageMain; }, 60));
    for (int i = 0; i < 30; ++i) Frame();
    Shot("network");  // the menu itself, its party, rules and music
    Press(KeyDown);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return NetworkMenu.logicPage == NetPageSettings; }, 60));
    for (int i = 0; i < 30; ++i) Frame();
    Press(KeyX);
    ASSERT_TRUE(FramesUntil([] { return NetworkMenu.logicPage == NetPageMain; }, 60));
    Press(KeyX);
    ASSERT_TRUE(FramesUntil(FieldIdle, 600));

    // The tall grass until a wild doll appears.
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(WalkTheGrassUntilABattle()) << "a wild doll in the grass";
    const auto commandMenu = [] {
        return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
               CommandMenuState.step == CommandStepTop;
    };

    // A skill: its animation is caught in the middle.
    ASSERT_TRUE(ConfirmUntil(commandMenu, 3000));
    Press(KeyZ);  // Fight
    ASSERT_TRUE(FramesUntil([] { return CommandMenuState.step == CommandStepSkillGrid; }, 60));
    Press(KeyZ);  // the first skill
    // The screenshot waits for the animation's main phase (or 3 seconds).
    FramesUntil([] { return SkillAnimPhase >= 1 && SkillAnimFrame >= 6; }, 180);
    Shot("battle");

    // The bag: the battle pocket, the first sealing item, Use.
    ASSERT_TRUE(ConfirmUntil([&] { return commandMenu() || CurrentScene != BattleScene; }, 6000));
    if (CurrentScene == BattleScene) {
        Press(KeyRight);
        Press(KeyRight);
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }, 300));
        for (int i = 0; i < 7 && ItemScreenMemory.pocket != PocketBattle; ++i) Press(KeyD);
        ASSERT_EQ(ItemScreenMemory.pocket, PocketBattle);
        // The list runs in two columns: Right steps along a row, Down a row.
        int at = 0;
        while (at < 64 && ItemEntryAt(at) != 531) ++at;
        ASSERT_LT(at, 64) << "no sealing item in the battle pocket";
        for (int i = 0; i < 32 && ItemScreenMemory.cursor[PocketBattle] / 2 != at / 2; ++i)
            Press(ItemScreenMemory.cursor[PocketBattle] < at ? KeyDown : KeyUp);
        if (ItemScreenMemory.cursor[PocketBattle] != at) Press(at % 2 ? KeyRight : KeyLeft);
        ASSERT_EQ(ItemEntryAt(ItemScreenMemory.cursor[PocketBattle]), 531);
        Press(KeyZ);
        Press(KeyZ);  // Use
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == BattleScene; }, 300));
        // The sealing and what follows it (the catch, or the battle going on
        // to its end), as far as the battle takes it.
        ConfirmUntil([] { return CurrentScene == FieldScene; }, 6000);
    }

    EXPECT_TRUE(unreadFiles.empty()) << ::testing::PrintToString(unreadFiles);
}

}  // namespace
