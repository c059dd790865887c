// The demo's talk texts as the game loads and types them: each is read by the
// real talk loader from the packed demo folder, with the names a player may
// have, and typed through the message typewriter one character a call; the
// window's wrap must never cut a word in two, no line of a talk file is cut
// by the loader, and the English texts hold no character of another script.
// The demo maps' names as a player reads them, the names of the items a
// player can be given, the shops' stock, and the item descriptions as the
// item screen's box lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "field/event_program.h"
#include "field/map_files.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/loader_files.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"
#include "support/demo_game.h"
#include "demo_maps.h"

namespace {

bool WordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

// Where a wrap falls between two lines of drawn text: the end of one and the
// start of the next, when that cuts a word in two or leaves the new line
// starting with a space.
std::string BadWrap(const std::string& before, const std::string& after) {
    if (before.empty() || after.empty()) return "";
    if (after.front() == ' ') return "a line starting with a space: \"" + after + "\"";
    if (WordByte(before.back()) && WordByte(after.front())) return before + " | " + after;
    return "";
}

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
    for (std::string path; std::getline(manifest, path);) {
        if (path.rfind(folder, 0) != 0 || path.size() < 9) continue;
        talks.push_back(std::stoi(path.substr(path.size() - 9, 5)));
        // The loader reads each line of the file into a buffer of its own
        // size: a longer line is cut short.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
        const std::string file(bytes.begin(), bytes.end());
        for (size_t from = 0, end; from < file.size(); from = end + 1) {
            end = std::min(file.find('\n', from), file.size());
            std::string line = file.substr(from, end - from);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            EXPECT_LT(line.size(), size_t(kTalkLineSize)) << path << ": " << line;
        }
    }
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

// The texts the game's own built-in programs type (a locked door, deep water
// with and without the boat, rough ground, an item out of place, a repel
// used, worn off and offered again) are in the demo: facing the village pond
// with Z types talk 3.
TEST(DemoTexts, EveryTextOfTheGamesBuiltInProgramsIsInTheDemo) {
    std::ifstream manifest(DemoGameFolder() + "/manifest.txt");
    const std::string folder = "dat\\rv_dat5\\script\\talk\\000\\";
    std::vector<int> talks;
    for (std::string path; std::getline(manifest, path);)
        if (path.rfind(folder, 0) == 0 && path.size() >= 9) talks.push_back(std::stoi(path.substr(path.size() - 9, 5)));
    for (int talk = 1; talk <= 8; ++talk)
        EXPECT_NE(std::find(talks.begin(), talks.end(), talk), talks.end()) << "talk " << talk;
}

// The favourite chooser asks "Who's your favorite Lanternfall character?":
// every text of the demo a player reads (talks, lists, names, descriptions)
// spells the word as the question does.
TEST(DemoTexts, EveryDemoTextSpellsFavoriteAsTheChoosersQuestionDoes) {
    const DemoFolderInUse demo;
    std::ifstream manifest(DemoGameFolder() + "/manifest.txt");
    int texts = 0;
    for (std::string path; std::getline(manifest, path);) {
        const std::string kind = path.size() > 4 ? path.substr(path.size() - 4) : "";
        if (kind != ".txt" && kind != ".csv") continue;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
        std::string text(bytes.begin(), bytes.end());
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        ++texts;
        for (size_t at = text.find("favourite"); at != std::string::npos; at = text.find("favourite", at + 1)) {
            const std::string shown(bytes.begin() + long(at), bytes.begin() + long(std::min(at + 40, bytes.size())));
            ADD_FAILURE() << path << ": \"" << shown << "\"";
        }
    }
    EXPECT_GT(texts, 20) << "the demo's texts were not found";
}

// Each map of the demo is named in the map-name table (line n for map n) as
// its banner names it: a doll met there reads as a place, never as "MAP023".
TEST(DemoTexts, EveryDemoMapHasItsBannerNameInTheMapNameTable) {
    const DemoFolderInUse demo;
    static MapNameTable names;
    LoadMapNameTables(names);
    const int maps = ForEachMap([&](int map, const MapAttributeRecord& attributes) {
        const std::string banner(attributes.name, strnlen(attributes.name, sizeof attributes.name));
        EXPECT_FALSE(banner.empty()) << "map " << map;
        EXPECT_EQ(TableStringAt(names.names, uint16_t(map)), banner) << "map " << map;
    });
    EXPECT_GE(maps, 2) << "the demo's maps were not found";
}

// A doll a player is given or catches is offered its species' name as its
// nickname: every species in the demo's encyclopedia has a name the name
// check takes, so that Enter keeps it.
TEST(DemoTexts, EveryDemoSpeciesNameIsANicknameThePlayerCanKeep) {
    const DemoFolderInUse demo;
    static DollRecord dolls[kSpeciesCount]{};
    LoadDollTable(dolls);
    int named = 0;
    for (int species = 1; species < kSpeciesCount; ++species) {
        if (dolls[species].catalogueNumber == 0) continue;
        ++named;
        EXPECT_TRUE(IsValidName(dolls[species].name)) << "species " << species << ": " << dolls[species].name;
    }
    EXPECT_GE(named, 5) << "the demo's species were not found";
}

// Every item the demo can put in a player's bag has its own name and a
// description: the event gifts, the shops' lists, what the demo's species
// drop after a battle, what the dolls of its party scripts hold, and what a
// network battle gives (item 37).
TEST(DemoTexts, EveryItemAPlayerCanReceiveHasANameAndADescription) {
    SetLogEcho(false);
    const std::string previous = GetGameFolder();
    SetGameFolder(DemoGameFolder());
    InstallFileFunctions();
    UseGameArchiveSettings();
    static ItemTable items;  // the demo's own tables, whatever an earlier test loaded
    LoadItemTable(items);
    static DollRecord dolls[kSpeciesCount]{};
    LoadDollTable(dolls);
    std::vector<std::pair<int, std::string>> received{{37, "the network battle's reward"}};
    std::ifstream manifest(DemoGameFolder() + "/manifest.txt");
    const std::string script = "dat\\rv_dat5\\script\\";
    for (std::string path; std::getline(manifest, path);) {
        if (path.rfind(script, 0) != 0) continue;
        std::vector<uint8_t> bytes;
        if (path.find("\\event\\") != std::string::npos) {
            ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
            for (size_t at = 0; at + 20 <= bytes.size(); at += 20)
                if (bytes[at] == 20) received.emplace_back(bytes[at + 2] | bytes[at + 3] << 8, path);  // a gift
                else if (bytes[at] == 19 && (bytes[at + 2] | bytes[at + 3] << 8) == 0)  // a partner, holding its ribbon
                    received.emplace_back(kTrainedBoostItem, path);
        } else if (path.find("\\shop\\") != std::string::npos) {
            ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
            const std::string text(bytes.begin(), bytes.end());
            size_t line = text.find('\n');  // after the header
            while (line != std::string::npos && line + 1 < text.size()) {
                const int id = std::atoi(text.c_str() + line + 1);
                if (id > 0 && id < kItemCount && items.pocket[id] != kNoPocket) received.emplace_back(id, path);
                line = text.find('\n', line + 1);
            }
        } else if (path.find("\\party\\") != std::string::npos) {
            ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
            for (size_t at = 0; at + sizeof(StoredPuppet) <= bytes.size(); at += sizeof(StoredPuppet)) {
                StoredPuppet stored{};
                std::memcpy(&stored, bytes.data() + at, sizeof stored);
                PuppetRecord record{};
                DecodePuppetRecord(&stored, &record);
                const uint16_t held = record.heldItem;
                if (record.species != 0 && held != 0) received.emplace_back(held, path);
            }
        }
    }
    for (int species = 1; species < kSpeciesCount; ++species)
        for (int i = 0; i < 4; ++i) {
            const uint16_t drop = dolls[species].dropItems[i];
            if (drop != 0) received.emplace_back(drop, "a drop of species " + std::to_string(species));
        }
    EXPECT_GT(received.size(), 20u) << "the demo's files were not found";
    for (const auto& [item, from] : received) {
        ASSERT_TRUE(item > 0 && item < kItemCount) << item << " from " << from;
        const std::string name = TableStringAt(items.names, uint16_t(item));
        const std::string description = TableStringAt(items.descriptions, uint16_t(item));
        EXPECT_NE(name, "Item" + std::to_string(item)) << "from " << from;
        EXPECT_FALSE(name.empty()) << item << " from " << from;
        EXPECT_NE(description, "-") << name << " (" << item << ") from " << from;
        EXPECT_FALSE(description.empty()) << name << " (" << item << ") from " << from;
    }
    SetGameFolder(previous);
    TakeLogLines();
    SetLogEcho(true);
}

// The shops the demo's event pages open (a shop command names its buy list):
// each list is there, and every item it puts on sale (no key item ever is)
// has a name and a price; one without a price would be given away, up to 255
// at a time.
TEST(DemoTexts, EveryShopAnEventPageOpensSellsNamedItemsWithAPrice) {
    const DemoFolderInUse demo;
    static ItemTable items;
    LoadItemTable(items);
    std::ifstream manifest(DemoGameFolder() + "/manifest.txt");
    std::vector<int> lists;
    for (std::string path; std::getline(manifest, path);) {
        if (path.rfind("dat\\rv_dat5\\script\\", 0) != 0 || path.find("\\event\\") == std::string::npos) continue;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeDataFile(path.c_str(), bytes)) << path;
        for (size_t at = 0; at + 20 <= bytes.size(); at += 20)
            if (bytes[at] == uint8_t(EventOp::Shop)) lists.push_back(bytes[at + 2] | bytes[at + 3] << 8);
    }
    EXPECT_FALSE(lists.empty()) << "no event page opens a shop";
    for (int list : lists) {
        char path[64];
        std::snprintf(path, sizeof path, "dat\\rv_dat5\\script\\shop\\ItemBuyList%03d.csv", list);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeDataFile(path, bytes)) << path;
        const std::string text(bytes.begin(), bytes.end());
        int onSale = 0;
        for (size_t line = text.find('\n'); line != std::string::npos && line + 1 < text.size();
             line = text.find('\n', line + 1)) {
            const int id = std::atoi(text.c_str() + line + 1);
            if (id <= 0 || id >= kItemCount || items.pocket[id] == kNoPocket || items.pocket[id] == kPocketKey) continue;
            ++onSale;
            EXPECT_NE(TableStringAt(items.names, uint16_t(id)), "Item" + std::to_string(id)) << path;
            EXPECT_GT(items.price[id], 0) << TableStringAt(items.names, uint16_t(id)) << " in " << path;
        }
        EXPECT_GT(onSale, 0) << path << " sells nothing";
    }
}

// The item screen draws the description of the item under the cursor in its
// bottom box (medium font, from x 10 to 368, the first line at y 290 of the
// box's 276-360), breaking a line wherever the next character would not fit,
// inside a word or not. Every description of the demo fits in three lines
// with a margin below them, and no break cuts a word or starts a line with a
// space.
TEST(DemoTexts, EveryItemDescriptionFitsTheItemScreensBoxWithNoWordCut) {
    const DemoFolderInUse demo;
    SetUpMessageWindow();  // the fonts
    static ItemTable items;
    LoadItemTable(items);
    FontInfo font{};
    ASSERT_EQ(GetFontInfo(GetMediumFont(0), &font), 0);
    const int lineHeight = font.size;
    static TextLines lines;
    int described = 0;
    for (int item = 1; item < kItemCount; ++item) {
        const std::string name = TableStringAt(items.names, uint16_t(item));
        const char* description = TableStringAt(items.descriptions, uint16_t(item));
        if (std::strcmp(description, "-") == 0) continue;
        ++described;
        SplitTextLines(description, GetMediumFont(0), 368 - 10, 1.0, lines);
        EXPECT_LE(290 + lines.count * lineHeight, 360 - 14) << name << ": " << lines.count << " lines";
        for (int i = 0; i + 1 < lines.count; ++i) {
            const std::string fault = BadWrap(lines.line[i], lines.line[i + 1]);
            EXPECT_EQ(fault, "") << name << " (" << item << ")";
        }
    }
    EXPECT_GT(described, 10) << "the demo's item descriptions were not found";
}

}  // namespace
