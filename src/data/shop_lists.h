// The shops' buy lists ("script\shop\ItemBuyList%03d.csv" of the script
// folder): line 1 names the shop's three talks (greeting, after a deal,
// farewell), every later line an item id on sale followed by any text. The
// shop event reads the talks from the ShopHeader (GetShopHeader); the item
// screen reads the ids when it opens a shop.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kShopListLines = 1024;

struct ShopHeaderRecord {
    int32_t listNumber;     // -1 until a list was read
    uint16_t greetingTalk;  // talk numbers, 0 = none
    uint16_t dealTalk;
    uint32_t farewellTalk;
};
extern ShopHeaderRecord ShopHeader;

// The header := list 0's talks (list number 0), or list number -1 and no
// talks when that file cannot be opened. Answers the header.
ShopHeaderRecord& InitShopHeader();
// The ShopHeader, filled from list 0 (InitShopHeader) on its first use in the
// run; a shop whose own list cannot be read keeps the talks read before.
ShopHeaderRecord& GetShopHeader();
// Reads list `list`'s talks into `header` when the number differs from the
// header's; a file that cannot be opened leaves the header as it was, an
// empty or broken first line keeps the old talks.
void LoadShopHeader(int32_t list, ShopHeaderRecord& header);
// The item ids of list `list` in file order (at most 1024 lines after the
// first; lines that do not start with a number are passed over). False when
// the file cannot be opened.
bool ReadShopBuyList(int32_t list, std::vector<uint32_t>& ids);
