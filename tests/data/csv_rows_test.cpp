// Data files cut into rows: line ends, header lines, blank lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data_fixture.h"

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
        Rows rows = {"left over"};
        EXPECT_TRUE(ReadCsvRows("dat\\rv_dat5\\name\\Rows.csv", c.header, c.mode, rows));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CsvRows, AMissingFileHasNoRows) {
    std::vector<std::string> rows = {"left over"};
    EXPECT_FALSE(ReadCsvRows("dat\\rv_dat5\\name\\Missing.csv", 0, kCsvEveryLine, rows));
    EXPECT_TRUE(rows.empty());
}
