/*
 * Runs a demo game one frame at a time for tests, with scripted keys, and notes the sounds the
 * game asks for. SetUp starts the kit before it fills the settings, the party and the menu
 * globals; a test then opens a menu and steps it. Stepping goes through Frames, which appends the
 * sound queue to one list after a completed frame, while Effects reads the queue as it stands.
 * TearDown empties the globals that hold picture handles, since they outlive the kit that made the
 * pictures.
 */
#include "menu_fixture.h"

#include <algorithm>
#include <cstring>

#include "archive/data_file.h"
#include "battle/battle_state.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "menus/items.h"
#include "menus/menu_screen.h"
#include "menus/party_menu.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"

void MenuTest::SetUp() {
    StartDemoSceneKit(graphics);
    // A fatal assertion only leaves the function it stands in, so a failed start has to be noticed
    // here, before the kit is used.
    if (HasFatalFailure()) return;
    CreateWorkScreens();
    SetUpMessageWindow();
    Settings = SettingsDefaults;
    SetDefaultKeyConfig(&Settings.keys);
    Settings.drawingRate = 0;
    std::memset(&Progress, 0, sizeof Progress);  // an empty bag, no flags, whatever earlier tests left
    InitProgressRecord(Progress);
    GivePartyDoll(0, 1, 10);
    GivePartyDoll(1, 2, 8);
    GivePartyDoll(2, 3, 12);
    StartNetworkTimer(90000);
    CloseAllMenusFlag = 0;
    PartyMenuResult = 255;
    PartyMenuCancelled = 0;
    PartyMenu = {};
    InitBattleSides();
    CurrentScene = NoScene;  // no scene runs
}

void ForgetSharedPictures() {
    const auto forget = [](auto& cells) { std::fill(std::begin(cells), std::end(cells), 0); };
    forget(CommonImages.dollIcons), forget(CommonImages.elements), forget(CommonImages.elementBack);
    forget(CommonImages.styleIcon), forget(CommonImages.styleIconH), forget(CommonImages.styleIconL);
}

void LoadSharedPictures() {
    ForgetSharedPictures();
    CommonImagesRecord& c = CommonImages;
    const std::string folder = kCommonGraphicFolder;
    // A failed load is reported with its path and the others are still tried. The count may be
    // smaller than the grid: 18 cells are cut from 4 by 5.
    const auto load = [](const std::string& path, int* cells, int count, int columns, int rows, int w, int h) {
        EXPECT_EQ(LoadImageDivided(path, count, columns, rows, w, h, cells), 0) << path;
    };
    load(std::string(kDollImageFolder) + "\\img\\dollIcon.png", c.dollIcons, 256, 16, 16, 40, 40);
    load(folder + "\\elements.png", c.elements, 18, 4, 5, 32, 18);
    load(folder + "\\elmBack.png", c.elementBack, 18, 4, 5, 180, 60);
    load(folder + "\\styleIcon.png", c.styleIcon, 7, 1, 7, 43, 10);
    load(folder + "\\styleIconH.png", c.styleIconH, 7, 1, 7, 8, 10);
    load(folder + "\\styleIconL.png", c.styleIconL, 7, 1, 7, 65, 17);
}

// The flag makes TearDown clear the handles; the free function of the same name leaves that to its
// caller.
void MenuTest::LoadSharedPictures() {
    ::LoadSharedPictures();
    sharedPicturesLoaded = true;
}

void MenuTest::TearDown() {
    if (sharedPicturesLoaded) ForgetSharedPictures();  // they die with the kit
    // Images are given back and waiting loads dropped while the kit still runs.
    FreePartyMenuImages();
    MarkAllDollImagesForRelease();
    ReleaseMarkedDollImages();
    ClearLoadQueue();
    StopKitForTest();
    // A screen a test left open keeps the handles of pictures that died with
    // the kit; the next test's screen loads its own.
    ItemImages = {};
    SoundShutdown();
    SetGameFolder(".");
    SetLogEcho(true);
}

int MenuTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // A refused frame ends the run early: its sounds are not added, and the answer counts the
        // completed frames only.
        if (!RunSceneFrame()) return i;
        heard.insert(heard.end(), SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    }
    return count;
}

void MenuTest::Press(Button button) {
    heard.clear();
    SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
    Frames(1);
    // The frame with the key up ends the hold, so the next Press counts as a new one.
    SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
    Frames(1);
}

std::vector<int> MenuTest::PressKeys(std::initializer_list<Button> buttons) {
    heard.clear();
    for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
    Frames(1);
    // Copied before the release frame runs, because that frame puts its own requests in the queue.
    const std::vector<int> down = Effects();
    for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
    Frames(1);
    return down;
}

std::vector<int> MenuTest::Effects() const {
    return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
}
std::vector<int> MenuTest::AllEffects() const { return heard; }
void MenuTest::ClearEffects() { heard.clear(); }

void MenuTest::GivePartyDoll(int slot, uint16_t species, uint8_t level, uint16_t heldItem) {
    PuppetRecord record{};
    MakePuppet(0, &record, species, level);
    StampPuppetOwner(1, &record, 1);
    record.heldItem = heldItem;
    SetPartyPuppet(uint32_t(slot), &record);
}

void MenuTest::OpenMenu(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed, uint16_t item,
                        uint16_t cardSkill) {
    OpenPartyMenu(mode, returnScene, cancellable, timed);
    // Set after OpenPartyMenu and before the first frame, so that the menu's first update already
    // finds them.
    PartyMenu.item = item;
    PartyMenu.cardSkill = cardSkill;
    CurrentScene = PartyMenuScene;
    // FramesUntil answers -1 after 600 frames, so a menu that gets stuck fails here.
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }), 0);
}

int MenuTest::RunUntilLeft() {
    // The wait's own answer is dropped: a menu still open after 200 frames shows as PartyMenuScene
    // in the result.
    FramesUntil([] { return CurrentScene != PartyMenuScene; }, 200);
    return CurrentScene;
}
