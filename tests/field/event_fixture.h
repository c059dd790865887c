// Event pages on the small test map: a page is written command by command
// (or as a 640-byte file in a temporary game folder) and run frame by frame
// through the interpreter with scripted buttons.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "field/builtin_events.h"
#include "field/event_opcodes.h"
#include "field/event_program.h"
#include "field/party_script.h"
#include "field/talk_script.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_folder.h"
#include "walk_fixture.h"

struct Cmd {
    uint8_t opcode;
    uint16_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0;
    uint8_t a0 = 0;
};

inline EventCommand MakeCommand(const Cmd& c) {
    EventCommand e{};
    e.opcode = c.opcode;
    e.a0 = c.a0;
    e.a1 = c.a1, e.a2 = c.a2, e.a3 = c.a3, e.a4 = c.a4, e.a5 = c.a5;
    return e;
}

// The 640-byte image of a page whose first commands are `commands`.
inline std::vector<uint8_t> PageBytes(const std::vector<Cmd>& commands) {
    EventProgramRecord page{};
    for (size_t i = 0; i < commands.size() && i < 32; ++i) page.commands[i] = MakeCommand(commands[i]);
    std::vector<uint8_t> bytes(sizeof page);
    std::memcpy(bytes.data(), &page, sizeof page);
    return bytes;
}

class EventTest : public WalkTest {
protected:
    TempFolder folder;
    FmfBuilder map{12, 12};
    // The game's own link to the tournament, registered once per program:
    // later tests play the tournament through it.
    TournamentLinkRecord keptTournamentLink{};

    void SetUp() override {
        SetLogEcho(false);
        TakeLogLines();
        SetGameFolder(folder.path);
        InstallFileFunctions();
        UseGameArchiveSettings();
        WalkTest::SetUp();
        ClearLoadQueue();
        Enter(map, 5, 5, 1);
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        EventRun = {};
        EventRun.running = 0;
        PictureHandle = {};
        SoundRequestQueue.length = 0;
        CurrentScene = FieldScene;
        keptTournamentLink = TournamentLink;
        TournamentLink = {};
        TakeLogLines();
    }
    void TearDown() override {
        TournamentLink = keptTournamentLink;
        WalkTest::TearDown();
        SetGameFolder(".");
        SetLogEcho(true);
    }
    void WriteFile(const std::string& gamePath, const std::string& bytes) {
        std::string host = folder.path + "/";
        for (char c : gamePath) host += c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        std::ofstream(host, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    void WriteFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        WriteFile(gamePath, std::string(bytes.begin(), bytes.end()));
    }
    // Writes the page into the program and starts it (object `object`).
    void Start(const std::vector<Cmd>& commands, uint16_t object = 0) {
        ClearEventProgram(EventProgram);
        for (size_t i = 0; i < commands.size(); ++i) EventProgram.commands[i] = MakeCommand(commands[i]);
        StartEventProgram(object, 1);
    }
    void Put(int index, const Cmd& c) { EventProgram.commands[index] = MakeCommand(c); }
    // One interpreter frame with the buttons as held.
    void Run() {
        UpdateInputCounters();
        ClearEffects();
        RunEventCommands();
    }
    void Runs(int n) {
        for (int i = 0; i < n; ++i) Run();
    }
    static bool Flag(uint32_t f) { return GetStoryFlag(f) != 0; }
};
