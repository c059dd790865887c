/*
 * Gives each framework test a game folder of its own and puts the process-wide state back to a
 * known start, since those globals outlive a single test. SetUp resets the records and points game
 * paths at the folder; TearDown stops the kit and the sound, then undoes the global switches. A
 * derived fixture that overrides either one has to call it as well. The file helpers wait for the
 * settings writer before touching the disk, so a test does not race a write still under way.
 */
#include "framework_fixture.h"
#include "game_modules.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/opening_scene.h"
#include "framework/sound.h"
#include "framework/title_scene.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "support/harness.h"

void FrameworkTest::SetUp() {
    RegisterGameModules();
    SetLogEcho(false);
    SetMessageBoxesHeadless(true);
    // The returned lines are dropped, so a test that reads the log sees its own lines and not an
    // earlier test's.
    TakeLogLines();
    ForgetUnreadableFiles();
    TakeShownMessageBoxes();
    SetGameFolder(folder.path);
    ResetFrameLoopState();
    CurrentScene = BootResetScene;
    LoadingScreen = {};
    CommonImages = {};
    // The opening and the title as at program start: no movie or picture of
    // an earlier test's kit, no save found by an earlier check.
    OpeningState = {};
    TitleState = {};
    TitleImages = {};
    SettingsConfirmed = 0;
    InputState = {};
    ClearLoadQueue();
    ResetSoundState();
}

bool FrameworkTest::StartKitWithoutGraphics() {
    KitHarnessOptions options;
    options.graphics = false;
    return StartKitForTest(options);
}

void FrameworkTest::TearDown() {
    StopKitForTest();
    SoundShutdown();
    // A write of the settings handed over by the test (the options screen's
    // Leave) may still run on the settings writer, which reads the hook.
    FinishSettingsWrites();
    FileWriteFaultHook = nullptr;
    // The folder member is destroyed with the fixture, after TearDown, so game paths must stop
    // pointing into it here.
    SetGameFolder(".");
    SetLogEcho(true);
}

// A file that cannot be opened gives an empty vector, just like an empty file; GameFileExists
// tells the two apart.
std::vector<uint8_t> FrameworkTest::ReadGameFile(const std::string& gamePath) const {
    FinishSettingsWrites();  // the settings writer's thread
    std::ifstream in(GamePathUnder(folder.path, gamePath), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool FrameworkTest::GameFileExists(const std::string& gamePath) const {
    FinishSettingsWrites();
    return std::filesystem::exists(GamePathUnder(folder.path, gamePath));
}

void FrameworkTest::WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) const {
    FinishSettingsWrites();
    const std::filesystem::path host(GamePathUnder(folder.path, gamePath));
    // An ofstream creates no directories, so a path such as save\x.cnf needs its parent made
    // first.
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void FrameworkTest::WriteGameText(const std::string& gamePath, const std::string& text) const {
    WriteGameFile(gamePath, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> DefaultSettingsBytes() {
    std::vector<uint8_t> b(410, 0);
    const uint8_t head[13] = {0x00, 0x00, 0x70, 0x44,  // 960.0f
                              0x00, 0x00, 0x34, 0x44,  // 720.0f
                              1, 30, 30, 3, 0};        // windowed, volumes, speed, animations
    std::copy(std::begin(head), std::end(head), b.begin());
    const uint8_t keys[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D, 0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    std::copy(std::begin(keys), std::end(keys), b.begin() + 13);
    // Only the low byte of each u16 is set: the last is at 27 + 2 * 13 = 53, its high byte 54
    // stays zero from the fill, and the next table starts at 55.
    for (int i = 0; i < 14; ++i) b[27 + 2 * i] = 1;  // joypad 1, u16
    const uint8_t inputs[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12};
    // The last two entries are 13 then 12, out of sequence; bytes 69 to 409 stay zero.
    std::copy(std::begin(inputs), std::end(inputs), b.begin() + 55);
    return b;
}
