/*
 * Checks how the game's data files become lookup tables: which column lands in which field, what
 * an entry holds when its row or file is missing, and how overlong, short or odd input is treated.
 * The DemoTables tests read the shared tables through their Get functions. The others mostly write
 * small files into a DemoGameCopy, or hand bytes straight to a Parse function, and fill a table of
 * their own. Two pieces of state are shared with the rest of the program, the skill table and the
 * current game folder, and tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/skill_doll.h"
#include "data/tables.h"
#include "data_fixture.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Paths are given with backslashes, as the loaders are asked for them; log lines show them with
// forward slashes, so tests pass them through ShownGamePath before comparing.
const char kSkillBin[] = "dat\\rv_dat6\\doll\\SkillData.sbs";
const char kDollBin[] = "dat\\rv_dat6\\doll\\DollData.dbs";
const char kCompatibility[] = "dat\\rv_dat6\\doll\\Compatibility.csv";
const char kHeights[] = "dat\\rv_dat6\\dollImage\\img\\DollHeight.csv";
const char kItems[] = "dat\\rv_dat6\\item\\ItemData.csv";

// Matches a whole log line, so the text has to include its final line break.
bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The item table read from an ItemData.csv holding `csv`.
ItemTable ItemsFrom(const std::string& csv) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    folder.Write(kItems, csv);
    ItemTable items{};
    LoadItemTable(items);
    return items;
}

// The leading "Row" is the label column, which the type chart skips: Row(2, 4) gives "Row,4,4" and
// a line break.
std::string Row(int cells, int value) {
    std::string row = "Row";
    for (int i = 0; i < cells; ++i) row += "," + std::to_string(value);
    return row + "\r\n";
}

}  // namespace

TEST(DemoTables, ItemsSitInThePocketOfTheirIdRange) {
    const ItemTable& items = GetItemTable();
    // The ids sit on both sides of several pocket limits: 64 and 65, 576 and 577, 640 and 641. Id
    // 0 and ids from 641 on belong to no pocket.
    struct Case {
        int id;
        uint8_t pocket;
    } cases[] = {{0, kNoPocket}, {1, 0}, {64, 0}, {65, 1}, {256, 2}, {300, 3}, {385, 4},
                 {513, 5},       {576, 5}, {577, 6}, {640, 6}, {641, kNoPocket}, {1023, kNoPocket}};
    for (const Case& c : cases) EXPECT_EQ(items.pocket[c.id], c.pocket) << c.id;
    EXPECT_STREQ(TableStringAt(items.names, 513), "Dull Orb");
    EXPECT_EQ(items.flagH[513], 1);
    EXPECT_EQ(items.price[71], 200);
    EXPECT_EQ(items.skillId[385], 1);
    // "\n" in a description becomes a line break (the demo pads every line
    // but the last to the item screen's 44 columns).
    EXPECT_EQ(std::string(TableStringAt(items.descriptions, 71)),
              std::string("Restores 20 HP of").append(27, ' ') + "\none puppet.");
    EXPECT_STREQ(TableStringAt(items.names, 5000 % 65536), "");
}

TEST(DemoTables, SkillsCarryTheirNamesAndOwnIds) {
    const SkillRecord* skills = GetSkillDataTable();
    EXPECT_STREQ(skills[27].name, "Last Resort");
    EXPECT_EQ(skills[27].effectId, 1023);
    EXPECT_EQ(skills[3].effectId, 2);
    EXPECT_EQ(skills[3].effectChance, 10);
    EXPECT_EQ(skills[4].category, kCategoryStatus);
    EXPECT_EQ(skills[2].category, kCategorySpread);
    EXPECT_EQ(skills[8].priority, 1);
    for (int i = 0; i < kSkillCount; ++i) ASSERT_EQ(skills[i].ownIndex, i);
    // Skills past the name file take the default names.
    EXPECT_STREQ(skills[500].name, "Skill500");
    EXPECT_STREQ(TableStringAt(GetSkillNameTable().descriptions, 500), "Skill500");
    // One id past the last gives entry 0, while 1023 still gives its own. Comparing addresses
    // shows that the getter returns the table's record itself and not a copy.
    EXPECT_EQ(&GetSkillData(1024), &skills[0]);
    EXPECT_EQ(&GetSkillData(1023), &skills[1023]);
}

TEST(DemoTables, SpeciesAbilitiesAndNames) {
    const DollRecord& sprig = GetDollSpecies(1);
    EXPECT_STREQ(sprig.name, "Sprigling");
    EXPECT_EQ(sprig.catalogueNumber, 1);
    EXPECT_EQ(sprig.styles[0].kind, 1);
    EXPECT_EQ(sprig.styles[0].startSkills[0], 1);
    EXPECT_STREQ(TableStringAt(GetAbilityTable().names, sprig.styles[0].abilities[0]), "Leaf Guard");
    EXPECT_EQ(GetDollSpecies(0).styles[0].kind, 0);
    EXPECT_EQ(&GetDollSpecies(512), &GetDollSpecies(0));
    const DollNameTable& names = GetDollNameTable();
    EXPECT_STREQ(TableStringAt(names.column1, 2), "Ember");
    EXPECT_STREQ(TableStringAt(names.column2, 2), "Emberkit");
    // Species 6 has no row in the demo files, so its number, padded to three digits, makes the
    // default name; the second list has a pattern of its own.
    EXPECT_STREQ(TableStringAt(names.names, 6), "Doll006");
    EXPECT_STREQ(TableStringAt(names.column1, 6), "Vesk006");
    EXPECT_STREQ(TableStringAt(GetAbilityTable().names, 7), "Ability007");
    const MapNameTable& maps = GetMapNameTable();
    EXPECT_STREQ(TableStringAt(maps.names, 23), "Birchwood Village") << "line n names map n";
    EXPECT_STREQ(TableStringAt(maps.names, 24), "Mistral Road");
    EXPECT_STREQ(TableStringAt(maps.names, 4), "MAP004") << "an empty line keeps the default";
    EXPECT_STREQ(TableStringAt(maps.names, 25), "Dorudaz Hall");
    EXPECT_STREQ(TableStringAt(maps.names, 26), "MAP026") << "past the file's last line too";
    EXPECT_STREQ(TableStringAt(maps.locationColumn2, 60), "bg60_");
}

TEST(DemoTables, TypeChartHalvesItsCells) {
    const TypeChart& chart = GetTypeChart();
    // The file stores twice the factor so that it can use whole numbers: 4 becomes 2.0, 1 becomes
    // 0.5. Halves are exact in a double, so comparing for equality is fine.
    EXPECT_EQ(chart.chart[2][4], 2.0);  // Fire on Nature
    EXPECT_EQ(chart.chart[2][3], 0.5);  // Fire on Water
    EXPECT_EQ(chart.chart[5][7], 0.0);  // Earth on Wind
    EXPECT_EQ(chart.chart[17][17], 1.0);
}

TEST(DemoTables, HeightsAndBackgroundFlags) {
    const DollHeightTable& heights = GetDollHeightTable();
    // A pair of zeros in the file is replaced by 72 and 127. The midpoint follows with integer
    // division: 72 + 55 / 2 = 99.
    const DollHeight& empty = heights.rows[0][0];  // 0, 0 in the file
    EXPECT_EQ(empty.top, 72);
    EXPECT_EQ(empty.bottom, 127);
    EXPECT_EQ(empty.midpoint, 99);
    EXPECT_EQ(heights.rows[2][0].midpoint, 85);  // 50 + (120 - 50) / 2
    // Species after the file's last row.
    EXPECT_EQ(heights.rows[6][0].top, 0);
    EXPECT_EQ(heights.rows[6][0].bottom, 128);
    // Not the 64 that 0 and 128 would give: the midpoint is worked out only for rows the file has.
    EXPECT_EQ(heights.rows[6][0].midpoint, 0);
    TakeLogLines();
    LoadLocationBGFlags();
    EXPECT_TRUE(TakeLogLines().empty());
}

TEST(MissingTables, KeepTheirDefaults) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    std::filesystem::remove_all(folder.folder.path + "/dat");
    TakeLogLines();
    ItemTable items{};
    LoadItemTable(items);
    EXPECT_STREQ(TableStringAt(items.names, 3), "");
    // The pocket stays 0 from the zeroed table, not kNoPocket, because that mark comes from a
    // row's own pocket cell.
    EXPECT_EQ(items.pocket[3], 0);
    SkillNameTable skillNames{};
    LoadSkillNameTable(skillNames);
    EXPECT_STREQ(TableStringAt(skillNames.names, 3), "Skill003");
    DollNameTable dollNames{};
    LoadDollNameTables(dollNames);
    EXPECT_STREQ(TableStringAt(dollNames.names, 511), "Doll511");
    AbilityTable abilities{};
    LoadAbilityTable(abilities);
    EXPECT_STREQ(TableStringAt(abilities.descriptions, 0), "Ability000");
    TypeChart chart{};
    LoadTypeChart(chart);
    EXPECT_EQ(chart.chart[2][4], 1.0);
    MapNameTable maps{};
    LoadMapNameTables(maps);
    EXPECT_STREQ(TableStringAt(maps.names, 12), "MAP012");
    EXPECT_STREQ(TableStringAt(maps.locationColumn1, 60), "location060");
    EXPECT_STREQ(TableStringAt(maps.locationColumn1, 61), "");
    DollHeightTable heights{};
    LoadDollHeightTable(heights);
    // A missing file leaves the zeroed table alone, so bottom is 0 here. The default of 128
    // appears only once a file has been parsed, even one with just a header.
    EXPECT_EQ(heights.rows[0][0].bottom, 0);
    // The text tables are silent.
    EXPECT_TRUE(TakeLogLines().empty());
    LoadLocationBGFlags();
    EXPECT_TRUE(Logged(TakeLogLines(), "dat/rv_dat1/battle/locationBG/locationBGLoadFlag.bin can't be read\n"));
    EXPECT_EQ(GetLocationBgFlags()[0], 0);
}

TEST(BinaryTables, AWronglySizedFileLeavesTheDefaultsWithTheNames) {
    for (int delta : {-1, +1}) {
        DemoGameCopy folder(DemoLayout::PlainFolders);
        std::string skills = folder.Read(kSkillBin);
        std::string dolls = folder.Read(kDollBin);
        // The loaders want these exact sizes; the checks make sure that the one byte taken off or
        // added below is what makes the files wrong.
        ASSERT_EQ(skills.size(), 121856u);
        ASSERT_EQ(dolls.size(), 254464u);
        skills.resize(skills.size() + delta, '\x01');
        dolls.resize(dolls.size() + delta, '\x01');
        folder.Write(kSkillBin, skills);
        folder.Write(kDollBin, dolls);
        TakeLogLines();
        const SkillRecord* table = LoadSkillTable();
        const auto lines = TakeLogLines();
        EXPECT_TRUE(Logged(lines, ShownGamePath(kSkillBin) + " can't be read\n")) << delta;
        // The demo file gives skill 27 effect 1023 and skill 3 effect 2, so an effectId of 0 for
        // both shows that nothing of the refused file was used. ownIndex is still filled in with
        // each id.
        for (int id : {0, 3, 27, 1023}) {
            EXPECT_EQ(table[id].power, 50);
            EXPECT_EQ(table[id].accuracy, 100);
            EXPECT_EQ(table[id].sp, 15);
            EXPECT_EQ(table[id].type, 1);
            EXPECT_EQ(table[id].effectChance, 10);
            EXPECT_EQ(table[id].effectId, 0);
            EXPECT_EQ(table[id].ownIndex, id);
        }
        // Names come from the separate name file, so they are there even when the binary file is
        // refused.
        EXPECT_STREQ(table[3].name, "Cinder Fang");

        // Static keeps the large array off the stack. It also lives on into the second pass, whose
        // load has to fill it over the results of the first.
        static DollRecord dollTable[kSpeciesCount];
        LoadDollTable(dollTable);
        EXPECT_TRUE(Logged(TakeLogLines(), ShownGamePath(kDollBin) + " can't be read\n"));
        EXPECT_STREQ(dollTable[1].name, "Sprigling");
        EXPECT_EQ(dollTable[1].catalogueNumber, 0);
        EXPECT_EQ(dollTable[1].styles[3].baseStats[5], 5);
        EXPECT_EQ(dollTable[1].styles[3].sizeClass, 4);
        EXPECT_EQ(dollTable[1].styles[3].type1, 1);
    }
    // Back to the demo data for the other tests.
    LoadSkillTable();
    // LoadSkillTable fills the table that GetSkillData reads, so the defaults from the loop would
    // otherwise stay for later tests. Effect 1023 shows that the real data is back.
    EXPECT_EQ(GetSkillData(27).effectId, 1023);
}

TEST(BinaryTables, NamesLongerThanTheFieldAreCut) {
    const char* full = TableStringAt(GetSkillNameTable().names, 26);
    // Guards the test itself: with a shorter name in the demo data, the comparison below would no
    // longer show a cut.
    ASSERT_GT(std::strlen(full), 31u);
    EXPECT_EQ(std::string(GetSkillData(26).name), std::string(full, 31));
}

TEST(TypeChartFile, CellsAndShortFiles) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    TypeChart chart{};
    folder.Write(kCompatibility, "header only\r\n");
    LoadTypeChart(chart);
    for (auto& row : chart.chart)
        for (double cell : row) ASSERT_EQ(cell, 1.0);

    // Two rows, the second short: the rest keeps 1.0.
    folder.Write(kCompatibility, "h\r\n" + Row(18, 4) + "Row,1,0,4\r\n");
    // The first line is skipped as a header and the label cell isn't counted, so "Row,1,0,4" fills
    // chart[1][0] to [1][2] with 0.5, 0.0 and 2.0. The cells after them, and the rows after the
    // second, go back to 1.0.
    LoadTypeChart(chart);
    EXPECT_EQ(chart.chart[0][17], 2.0);
    EXPECT_EQ(chart.chart[1][0], 0.5);
    EXPECT_EQ(chart.chart[1][1], 0.0);
    EXPECT_EQ(chart.chart[1][2], 2.0);
    EXPECT_EQ(chart.chart[1][3], 1.0);
    EXPECT_EQ(chart.chart[2][0], 1.0);
}

TEST(HeightFile, ZeroPairsGetTheDefaultRows) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    // After two leading cells, a row holds a top and a bottom for each of four variants. Row 0
    // therefore gives variant 0 the pair 0, 0, which is replaced, and variant 1 the pair 10, 90.
    folder.Write(kHeights, "header\r\n0,a,0,0,10,90,0,0,0,0\r\n1,b,20,100\r\n2,c,none\r\n"
                           "3,d,-99999999999,99999999999,-2147483648,2147483647\r\n");
    DollHeightTable heights{};
    LoadDollHeightTable(heights);
    const DollHeight& v0 = heights.rows[0][0];
    const DollHeight& v1 = heights.rows[0][1];
    EXPECT_EQ(v0.top, 72);
    EXPECT_EQ(v0.bottom, 127);
    EXPECT_EQ(v0.midpoint, 99);
    EXPECT_EQ(v1.top, 10);
    EXPECT_EQ(v1.bottom, 90);
    EXPECT_EQ(v1.midpoint, 50);
    // A short row fills the variants it holds; the others keep 0 and 128.
    EXPECT_EQ(heights.rows[1][0].midpoint, 60);
    EXPECT_EQ(heights.rows[1][1].bottom, 128);
    EXPECT_EQ(heights.rows[1][1].midpoint, 64);
    // A row without a number is still a row: top 0 and bottom 128 give 64.
    for (const DollHeight& v : heights.rows[2]) {
        EXPECT_EQ(v.top, 0);
        EXPECT_EQ(v.bottom, 128);
        EXPECT_EQ(v.midpoint, 64);
    }
    // Numbers a whole 32-bit range apart (the long ones clamped to it) still
    // meet in the middle.
    EXPECT_EQ(heights.rows[3][0].midpoint, -1);
    // The distance from -2147483648 to 2147483647 is 4294967295, too large for 32 bits, so the
    // midpoint needs wider arithmetic: half of it is 2147483647, and added to the top that gives
    // -1.
    EXPECT_EQ(heights.rows[3][1].midpoint, -1);
    // Past the file's last row: 0, 128 and midpoint 0.
    EXPECT_EQ(heights.rows[4][0].bottom, 128);
    EXPECT_EQ(heights.rows[4][0].midpoint, 0);
}

TEST(ItemFile, FlagsAreOneOnlyForExactlyOne) {
    // The cells after id and name are price, pocket, B, C, E, D, F, skill id, H and description.
    // Row 1 sets D to 7 and B to 2, and neither counts as set.
    const ItemTable items = ItemsFrom(
        "header\r\n"
        "0,Zero,5,255,0,0,0,0,0,0,0,-\r\n"
        "1,Odd Flags,10,0,2,1,1,7,2,300,1,Two\\nlines\r\n");
    EXPECT_EQ(items.pocket[0], kNoPocket);
    EXPECT_EQ(items.flagB[1], 0);  // 2 is not 1
    EXPECT_EQ(items.flagC[1], 1);
    EXPECT_EQ(items.flagE[1], 1);  // file order: B, C, E, D
    EXPECT_EQ(items.flagD[1], 0);
    EXPECT_EQ(items.byteF[1], 2);
    EXPECT_EQ(items.skillId[1], 300);
    EXPECT_EQ(items.flagH[1], 1);
    EXPECT_STREQ(TableStringAt(items.descriptions, 1), "Two\nlines");
    EXPECT_STREQ(TableStringAt(items.names, 2), "");
}

// Numbers are read whole, however many characters they are written with; a
// value past the 32-bit range is clamped to it and the row reads on.
TEST(TextFiles, LongNumbersAreReadWhole) {
    const ItemTable items = ItemsFrom(
        "header\r\n"
        "7,Potion,000000000150,1,1,0,0,0,0,0,0,Heals\r\n"
        "8,Dear,99999999999,000000000002,1,0,0,0,0,0000000000000300,1,Very\r\n"
        "9,Owed,-99999999999,1,0,0,0,0,0,0,0,Less\r\n");
    // The row with id 7 fills entry 0: entries go by the row's place after the header, and the id
    // cell doesn't choose them.
    EXPECT_EQ(items.price[0], 150);
    EXPECT_EQ(items.pocket[0], 1);
    EXPECT_EQ(items.flagB[0], 1);
    EXPECT_STREQ(TableStringAt(items.descriptions, 0), "Heals");
    // 99999999999 is clamped to the largest 32-bit value. The fields checked next show that the
    // long number didn't push the later cells out of place.
    EXPECT_EQ(items.price[1], INT32_MAX);
    EXPECT_EQ(items.pocket[1], 2);
    EXPECT_EQ(items.skillId[1], 300);
    EXPECT_EQ(items.flagH[1], 1);
    EXPECT_STREQ(TableStringAt(items.descriptions, 1), "Very");
    EXPECT_EQ(items.price[2], INT32_MIN);
    EXPECT_STREQ(TableStringAt(items.descriptions, 2), "Less");

    SkillNameTable skills{};
    // This table has no header line, so the first row is already entry 0, whatever its id cell
    // says.
    const std::string csv = "000000000005,Name,000000000000,Text\r\n";
    ParseSkillNameTable(std::vector<uint8_t>(csv.begin(), csv.end()), skills);
    EXPECT_STREQ(TableStringAt(skills.names, 0), "Name");
    EXPECT_STREQ(TableStringAt(skills.descriptions, 0), "Text");
}

TEST(TextFiles, LongFieldsAreCutAndTheNextRowStillReads) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    const std::string longName(5000, 'x');
    folder.Write("dat\\rv_dat6\\doll\\AbilityData.csv",
                 "0,Zero,none\r\n1," + longName + ",cut\r\n2,Two," + longName + "\r\n3,Three,third\r\n");
    AbilityTable abilities{};
    LoadAbilityTable(abilities);
    EXPECT_EQ(std::string(TableStringAt(abilities.names, 1)), std::string(1023, 'x'));
    // A name that is cut also ends its row: the cell "cut" isn't read and the description keeps
    // its default. The next row still starts in the right place.
    EXPECT_STREQ(TableStringAt(abilities.descriptions, 1), "Ability001");
    EXPECT_EQ(std::string(TableStringAt(abilities.descriptions, 2)), std::string(1023, 'x'));
    EXPECT_STREQ(TableStringAt(abilities.names, 3), "Three");
    EXPECT_STREQ(TableStringAt(abilities.descriptions, 3), "third");

    folder.Write("dat\\rv_dat5\\name\\MapName.csv", "A\r\n" + longName + "\r\nC\r\n\r\nE\r\n");
    MapNameTable maps{};
    LoadMapNameTables(maps);
    // Map names are cut at 255 characters, not at the 1023 of the ability table.
    EXPECT_EQ(std::string(TableStringAt(maps.names, 1)).size(), 255u);
    EXPECT_STREQ(TableStringAt(maps.names, 2), "C");
    EXPECT_STREQ(TableStringAt(maps.names, 3), "MAP003");  // empty line
    EXPECT_STREQ(TableStringAt(maps.names, 4), "E");
}

TEST(TextFiles, AShortRowNeverReadsIntoTheNextAndBlankLinesAreNoRows) {
    // The blank line and the one with only spaces don't count as rows, so "Next" is entry 1. In
    // the map name list, by contrast, an empty line does use up its number.
    const ItemTable items = ItemsFrom("h\r\n0,Cut,\r\n\r\n  \r\n1,Next,10,1,0,0,0,0,0,0,0,-\r\n");
    EXPECT_STREQ(TableStringAt(items.names, 0), "Cut");
    EXPECT_EQ(items.price[0], 0);  // not the next row's id
    EXPECT_STREQ(TableStringAt(items.names, 1), "Next");
    EXPECT_EQ(items.price[1], 10);
}

TEST(TextFiles, EmptySecondNameListGivesTheVeskPattern) {
    DemoGameCopy folder(DemoLayout::PlainFolders);
    folder.Write("dat\\rv_dat5\\name\\DollNameO.csv", "");
    DollNameTable names{};
    LoadDollNameTables(names);
    // The first, a one-digit and the last species, so that both the zero padding and the end of
    // the table are covered.
    for (uint16_t i : {0, 7, 511}) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "Vesk%03d", i);
        EXPECT_STREQ(TableStringAt(names.column1, i), expected);
        EXPECT_STREQ(TableStringAt(names.column2, i), expected);
    }
}

// Parsed again into the same table, a shorter file gives every entry it
// lacks its default back; rows past the table's count are not read.
TEST(TextFiles, ReparsingRestoresDefaultsAndStopsAtTheTableCount) {
    auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    std::string many;
    // The <= writes one row more than the table holds, and the size check below shows that the
    // extra row is dropped.
    for (int i = 0; i <= kSkillCount; ++i) many += std::to_string(i) + ",Name" + std::to_string(i) + ",0,Text\r\n";
    SkillNameTable skills{};
    ParseSkillNameTable(bytes(many), skills);
    ASSERT_EQ(skills.names.entries.size(), size_t(kSkillCount));
    EXPECT_STREQ(TableStringAt(skills.names, kSkillCount - 1), "Name1023");
    ParseSkillNameTable(bytes("0,Only,0,One\r\n"), skills);
    EXPECT_STREQ(TableStringAt(skills.names, 0), "Only");
    EXPECT_STREQ(TableStringAt(skills.names, 1), "Skill001");
    EXPECT_STREQ(TableStringAt(skills.descriptions, kSkillCount - 1), "Skill1023");

    DollHeightTable heights{};
    // The first two cells aren't numbers, yet the row counts as row 0; its midpoint is 10 + 10 / 2
    // = 15.
    ParseDollHeightTable(bytes("h\r\nx,y,10,20\r\n"), heights);
    EXPECT_EQ(heights.rows[0][0].midpoint, 15);
    // The same table is parsed again with no rows, so the 10, 20 and 15 from before must give way
    // to the defaults.
    ParseDollHeightTable(bytes("h\r\n"), heights);
    EXPECT_EQ(heights.rows[0][0].top, 0);
    EXPECT_EQ(heights.rows[0][0].bottom, 128);
    EXPECT_EQ(heights.rows[0][0].midpoint, 0);
}

TEST(TextFiles, DoubleByteCharactersKeepTheirBackslash) {
    // 0x83 0x5C is one double-byte character whose second byte is a backslash.
    const ItemTable items = ItemsFrom("h\r\n0,A,0,0,0,0,0,0,0,0,0,\x83\x5Cn and\\n\r\n");
    // The first backslash is the second half of a character, so the "n" behind it stays a plain
    // letter. Only the backslash and "n" after "and" turn into a line break.
    EXPECT_STREQ(TableStringAt(items.descriptions, 0), "\x83\x5Cn and\n");
}

// The whole demo game folder packs the data folders into archives; the
// tables read the same through them.
TEST(DemoArchives, TablesReadThroughTheDataArchives) {
    const std::string& game = DemoGameFolder(DemoLayout::Archives);
    // Without the archive in the folder, the loads below wouldn't show that tables can be read
    // through one.
    ASSERT_TRUE(std::filesystem::exists(game + "/dat/rv_dat6.arc"));
    SetGameFolder(game);
    TakeLogLines();
    static DollRecord dollTable[kSpeciesCount];
    LoadDollTable(dollTable);
    ItemTable items{};
    LoadItemTable(items);
    TypeChart chart{};
    LoadTypeChart(chart);
    DollHeightTable heights{};
    LoadDollHeightTable(heights);
    LoadLocationBGFlags();
    // The game folder is shared by the whole test program, so it is set back once the loads are
    // done; the checks below need only the filled tables.
    SetGameFolder(DemoGameFolder(DemoLayout::PlainFolders));
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_EQ(dollTable[1].catalogueNumber, 1);
    EXPECT_EQ(items.pocket[513], 5);
    EXPECT_EQ(chart.chart[2][4], 2.0);
    EXPECT_EQ(heights.rows[1][0].top, 60);
}
