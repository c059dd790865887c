// Data files cut into rows: line ends, header lines, blank lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data_fixture.h"

// The modes differ in how they treat blanks. kCsvEveryLine keeps a row of two spaces as it is.
// kCsvTableRows drops rows of only spaces or tabs and strips leading blanks but not trailing ones,
// so "  b,c " becomes "b,c ".
TEST(CsvRows, LinesBecomeRowsWithoutTheirLineEnds) {
    using Rows = std::vector<std::string>;
    const struct {
        const char* name;
        std::string text;
        int header;
        CsvRowMode mode;
        Rows rows;
    } cases[] = {
        {"CR LF and LF", "a,1\r\nb,2\nc,3", 0, kCsvTableRows, {"a,1", "b,2", "c,3"}},
        {"header skipped", "id,name\r\n1,x\r\n", 1, kCsvTableRows, {"1,x"}},
        {"only a header", "id,name", 1, kCsvTableRows, {}},
        {"empty file", "", 0, kCsvEveryLine, {}},
        {"blank lines kept", "h\r\na\r\n\r\n  \r\nb\r\n", 1, kCsvEveryLine, {"a", "", "  ", "b"}},
        {"blank lines passed over", "h\r\n\r\na\r\n \t\r\n  b,c \r\n\r\n", 1, kCsvTableRows, {"a", "b,c "}},
        {"a lone CR stays inside", "a\rb\r\n", 0, kCsvEveryLine, {"a\rb"}},
    };
    DemoGameCopy folder(DemoLayout::PlainFolders);
    UseGameArchiveSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("dat\\rv_dat5\\name\\Rows.csv", c.text);
        // The stale row shows that the reader empties the vector first, even for an empty file,
        // which still counts as read.
        Rows rows = {"left over"};
        EXPECT_TRUE(ReadCsvRows("dat\\rv_dat5\\name\\Rows.csv", c.header, c.mode, rows));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CsvRows, AMissingFileHasNoRows) {
    std::vector<std::string> rows = {"left over"};
    // A missing file returns false where an empty one returns true; in both cases the old rows are
    // gone.
    EXPECT_FALSE(ReadCsvRows("dat\\rv_dat5\\name\\Missing.csv", 0, kCsvEveryLine, rows));
    EXPECT_TRUE(rows.empty());
}

// A row "%d,%7[^,\r\n],%d,%[^\r\n]" read field by field: where every number fits,
// the scan takes what std::sscanf takes; a number of any length is read whole.
TEST(CsvRowScan, ReadsAsTheFormatWouldAndTakesEveryDigit) {
    const struct {
        const char* row;
        int fields, first, second;
        const char* name;
        const char* rest;
        bool fits = true;  // every number within an int: std::sscanf agrees
    } cases[] = {
        {"12,Potion,150,Heals", 4, 12, 150, "Potion", "Heals"},
        {" \t+7,a,-3,b\r", 4, 7, -3, "a", "b"},
        {"1,,5,x", 1, 1, 0, "", ""},                 // an empty text matches nothing
        {"1,LongerThan7,5,x", 2, 1, 0, "LongerT", ""},  // cut: the comma is not next
        {"x,a,1,b", 0, 0, 0, "", ""},
        {"-,a,1,b", 0, 0, 0, "", ""},
        {"3 ,a,1,b", 1, 3, 0, "", ""},
        {"3,a,1", 3, 3, 1, "a", ""},
        {"", 0, 0, 0, "", ""},
        {"000000000150,a,000000000000000000000000000009,b", 4, 150, 9, "a", "b"},
        {"2147483647,a,-2147483648,b", 4, INT_MAX, INT_MIN, "a", "b"},
        {"2147483648,a,-2147483649,b", 4, INT_MAX, INT_MIN, "a", "b", false},
        {"99999999999999999999999,a,-99999999999999999999999,b", 4, INT_MAX, INT_MIN, "a", "b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Targets start at 0 or empty, so a field the scan never reached shows its starting value.
        int first = 0, second = 0;
        char name[8] = "", rest[64] = "";
        CsvRowScan scan(c.row);
        // A failed step stops the ones after it: in "1,,5,x" the empty text ends the scan, so
        // second stays 0 although a 5 follows. The size of 8 leaves 7 characters and the
        // terminator, matching %7 in the format.
        scan.Number(first).Comma().Text(name, sizeof name).Comma().Number(second).Comma().Rest(rest, sizeof rest);
        EXPECT_EQ(scan.Fields(), c.fields);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(rest, c.rest);
        // Numbers beyond an int are clamped by the scan, but std::sscanf has no defined result for
        // them, so there is nothing to compare.
        if (!c.fits) continue;
        int f = 0, s = 0;
        char n[8] = "", r[64] = "";
        const int fields = std::sscanf(c.row, "%d,%7[^,\r\n],%d,%63[^\r\n]", &f, n, &s, r);
        // std::sscanf returns EOF, a negative value, for the empty row, where Fields() gives 0.
        EXPECT_EQ(std::max(fields, 0), c.fields);
        EXPECT_EQ(f, c.first);
        EXPECT_EQ(s, c.second);
    }
}

TEST(CsvRowScan, APassedOverTextIsNotCounted) {
    int n = 0;
    EXPECT_EQ(CsvRowScan("Fire,4").SkipText().Comma().Number(n).Fields(), 1);
    EXPECT_EQ(n, 4);
    // SkipText needs at least one character, as Text does, so the scan stops before the 4.
    EXPECT_EQ(CsvRowScan(",4").SkipText().Comma().Number(n).Fields(), 0);
}
