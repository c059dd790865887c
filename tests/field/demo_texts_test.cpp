// The demo's talk texts as the game loads and types them: each is read by the
// real talk loader from the packed demo folder, with the names a player may
// have, and typed through the message typewriter one character a call; the
// window's wrap must never cut a word in two, and the English texts hold no
// character of another script. The demo maps' names as a player reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/tables.h"
#include "field/event_program.h"
#include "field/map_files.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/loader_files.h"
#include "framework/typewriter.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/demo_game.h"

namespace {

bool WordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

// Types `text` at the slowest pace (one character a call, the button pressed
// only at its waits) and answers each wrap that fell inside a word, as the
// line it ended and the character that went to the next line.
std::vector<std::string> WordsCutByTheWrap(const char* text) {
    ResetMessageWindow(1);
    std::vector<std::string> cuts;
    for (int call = 0; call < 100000; ++call) {
        const int before = MessageWindow.readPos, column = MessageWindow.column;
        const std::string line(MessageWindow.text + MessageWindow.line * MessageWindow.lineLength);
        const int r = RunMessageTypewriter(text, 0, 0);
        if (r == 3 || r == -1) break;
        if (r == 2) {
            RunMessageTypewriter(text, 1, 0);
            continue;
        }
        const std::string typed(text + before, text + MessageWindow.readPos);
        const bool ownBreak = typed.find('\n') != std::string::npos || typed.find("\\n") != std::string::npos ||
                              typed.find("\\c") != std::string::npos;
        const bool wrapped = !ownBreak && column > 0 && MessageWindow.column < column;
        if (wrapped && !line.empty() && WordByte(line.back()) && WordByte(typed.back()))
            cuts.push_back(line + " | " + typed.back());
    }
    return cuts;
}

TEST(DemoTexts, NoTalkTextHasAWordCutByTheWrapForNamesUpToTenLetters) {
    SetLogEcho(false);
    const std::string previous = GetGameFolder();
    SetGameFolder(DemoGameFolder());
    InstallFileFunctions();
    UseGameArchiveSettings();
    SetUpMessageWindow();
    std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", "Great Seal Tag x10");
    // The talk texts the demo wrote, by the folder's list of written files.
    std::vector<int> talks;
    std::ifstream manifest(DemoGameFolder() + "/manifest.txt");
    const std::string folder = "dat\\rv_dat5\\script\\talk\\";
    for (std::string path; std::getline(manifest, path);)
        if (path.rfind(folder, 0) == 0 && path.size() >= 9) talks.push_back(std::stoi(path.substr(path.size() - 9, 5)));
    EXPECT_GT(talks.size(), 20u) << "the demo's talk texts were not found";
    for (const char* player : {"Al", "Rowan", "Maximilian"}) {
        std::snprintf(Progress.playerName, sizeof Progress.playerName, "%s", player);
        for (int talk : talks) {
            ASSERT_EQ(LoadTalkText(uint16_t(talk)), 0) << talk;
            for (const std::string& cut : WordsCutByTheWrap(TalkText))
                ADD_FAILURE() << "talk " << talk << " with the name " << player << ": " << cut;
            // A double-byte character (a Japanese middle dot, say) in an
            // English text shows as a glyph of another script.
            for (const char* c = TalkText; *c != 0; ++c)
                if (static_cast<unsigned char>(*c) >= 0x80) {
                    ADD_FAILURE() << "talk " << talk << " holds byte 0x" << std::hex
                                  << int(static_cast<unsigned char>(*c)) << std::dec << ": " << TalkText;
                    break;
                }
        }
    }
    SetGameFolder(previous);
    TakeLogLines();
    SetLogEcho(true);
}

// Each map of the demo is named in the map-name table (line n for map n) as
// its banner names it: a doll met there reads as a place, never as "MAP023".
TEST(DemoTexts, EveryDemoMapHasItsBannerNameInTheMapNameTable) {
    SetLogEcho(false);
    const std::string previous = GetGameFolder();
    SetGameFolder(DemoGameFolder());
    InstallFileFunctions();
    UseGameArchiveSettings();
    static MapNameTable names;
    LoadMapNameTables(names);
    int maps = 0;
    for (int map = 1; map < kMapCount; ++map) {
        char path[64];
        std::snprintf(path, sizeof path, "%s\\data\\%03d\\%03d.mad", kMapDataFolder, map, map);
        std::vector<uint8_t> bytes;
        if (!ReadWholeDataFile(path, bytes)) continue;
        MapAttributeRecord attributes{};
        ASSERT_EQ(ParseMapAttributes(bytes.data(), bytes.size(), &attributes), MapFileOk) << path;
        const std::string banner(attributes.name, strnlen(attributes.name, sizeof attributes.name));
        EXPECT_FALSE(banner.empty()) << "map " << map;
        EXPECT_EQ(TableStringAt(names.names, uint16_t(map)), banner) << "map " << map;
        ++maps;
    }
    EXPECT_GE(maps, 2) << "the demo's maps were not found";
    SetGameFolder(previous);
    TakeLogLines();
    SetLogEcho(true);
}

}  // namespace
