/*
 * Reads the shops' CSV lists: a list's file is opened as text rows, then either the talk numbers
 * of row 0 or the item ids of the later rows are taken. The shared ShopHeader keeps the number of
 * the list read last, which lets LoadShopHeader skip the file when asked for that list again.
 */
#include "data/shop_lists.h"

#include <cstdio>
#include <string>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"

ShopHeaderRecord ShopHeader = {-1, 0, 0, 0};

namespace {

std::string ShopListPath(int32_t list) {
    char path[96];
    std::snprintf(path, sizeof path, "%s\\ItemBuyList%03d.csv", kShopListFolder, int(list));
    return path;
}

// Opens the list's file: false when it cannot be opened. `rows` holds its
// lines, the talk line first.
bool ReadListRows(int32_t list, std::vector<std::string>& rows) {
    UseGameArchiveSettings();
    return ReadCsvRows(ShopListPath(list).c_str(), 0, kCsvEveryLine, rows);
}

void TakeTalks(const std::vector<std::string>& rows, ShopHeaderRecord& header) {
    if (rows.empty()) return;
    unsigned greeting = 0, deal = 0, farewell = 0;
    // All three numbers must parse before one is stored: "12,13" gives 2 here and leaves the
    // header's talks whole.
    if (std::sscanf(rows[0].c_str(), "%u,%u,%u", &greeting, &deal, &farewell) != 3) return;
    header.greetingTalk = uint16_t(greeting);
    header.dealTalk = uint16_t(deal);
    header.farewellTalk = farewell;
}

}  // namespace

ShopHeaderRecord& InitShopHeader() {
    ShopHeader = {-1, 0, 0, 0};
    std::vector<std::string> rows;
    if (ReadListRows(0, rows)) {
        TakeTalks(rows, ShopHeader);
        ShopHeader.listNumber = 0;
    }
    return ShopHeader;
}

ShopHeaderRecord& GetShopHeader() {
    // The static reference makes the first call alone run InitShopHeader, so later calls keep what
    // LoadShopHeader has since put there.
    static ShopHeaderRecord& header = InitShopHeader();
    return header;
}

void LoadShopHeader(int32_t list, ShopHeaderRecord& header) {
    if (list == header.listNumber) return;
    std::vector<std::string> rows;
    if (!ReadListRows(list, rows)) return;
    TakeTalks(rows, header);
    header.listNumber = list;
}

bool ReadShopBuyList(int32_t list, std::vector<uint32_t>& ids) {
    ids.clear();
    std::vector<std::string> rows;
    if (!ReadListRows(list, rows)) return false;
    // Row 0 is the talk line, so ids come from rows 1 to 1024.
    for (size_t i = 1; i < rows.size() && i <= size_t(kShopListLines); ++i) {
        unsigned id = 0;
        if (std::sscanf(rows[i].c_str(), "%u", &id) == 1) ids.push_back(id);
    }
    return true;
}
