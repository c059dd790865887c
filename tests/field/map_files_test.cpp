// The map file parsers on small fixtures: every check of the tile map, the
// attribute record and its encounter tables, the object and chip records, and
// the object start positions from the placement layers.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace {

// One row of the table: the bytes handed to ParseFmf and the code it must return, with a label
// that a failed check prints.
struct FmfCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int expected;
};

// Works on a copy, so the good map stays whole for the other rows. resize would also grow a vector
// with zeros, so size has to stay below the fixture's length.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
}
// at is not checked here and has to lie inside the fixture.
std::vector<uint8_t> With(std::vector<uint8_t> b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

TEST(MapFiles, TileMapChecksRefuseEveryMapThatDoesNotFit) {
    const std::vector<uint8_t> good = FmfBuilder(4, 8).Bytes();
    // One layer takes 64 bytes, and the cuts below count the layers from byte 20. Layer 5 then
    // starts at 20 + 320 = 340, and the cut at 343 leaves it three bytes.
    const size_t layer = 4 * 8 * 2;
    std::vector<uint8_t> wide = FmfBuilder(4, 8).Bytes();
    // The width sits at byte 8 and the height at byte 12. These edits touch the header alone; the
    // cell data behind it keeps the size of a 4 x 8 map.
    PutU32(wide, 8, 513);
    std::vector<uint8_t> empty = FmfBuilder(4, 8).Bytes();
    PutU32(empty, 12, 0);
    // A layer of this width would take 0x80000000 x 8 x 2 bytes, which is 0 in 32 bits, so a
    // 32-bit check would find room for it in any file.
    std::vector<uint8_t> huge = FmfBuilder(4, 8).Bytes();
    PutU32(huge, 8, 0x80000000u);  // would overflow a size computed in 32 bits
    // A bad header, or data that ends inside an early layer, gives MapErrorTileMap; a sound header
    // with the last layers missing or cut gives MapErrorLayers. The last two rows are about layer
    // 12. It holds the out-of-map pattern, four layers of 2 x 2 chips stacked in columns 0 and 1
    // of rows 0 to 7, so a narrower or lower map has no place for it.
    const std::vector<FmfCase> cases = {
        {"a good map", good, MapFileOk},
        {"14 layers, the last ignored", FmfBuilder(4, 8, 14).Bytes(), MapFileOk},
        {"no bytes", {}, MapErrorTileMap},
        {"a header cut short", Cut(good, 19), MapErrorTileMap},
        {"bad magic", With(good, 3, 'X'), MapErrorTileMap},
        {"width 513", wide, MapErrorTileMap},
        {"height 0", empty, MapErrorTileMap},
        {"a width past any file", huge, MapErrorTileMap},
        {"8 bits per cell", With(good, 19, 8), MapErrorTileMap},
        {"32 bits per cell", With(good, 19, 32), MapErrorTileMap},
        {"layer data cut inside layer 5", Cut(good, 20 + 5 * layer + 3), MapErrorTileMap},
        {"too few layers", FmfBuilder(4, 8, 12).Bytes(), MapErrorLayers},
        {"13 layers named, 12 present", Cut(good, 20 + 12 * layer), MapErrorLayers},
        {"layer 12 cut by one byte", Cut(good, good.size() - 1), MapErrorLayers},
        {"1 column: no room for the 2 x 8 pattern", FmfBuilder(1, 8).Bytes(), MapErrorLayers},
        {"7 rows: no room for the 2 x 8 pattern", FmfBuilder(4, 7).Bytes(), MapErrorLayers},
    };
    for (const FmfCase& c : cases) {
        FieldMapView view{};
        view.width = -7;  // untouched on refusal
        EXPECT_EQ(ParseFmf(c.bytes.data(), c.bytes.size(), &view), c.expected) << c.what;
        if (c.expected != MapFileOk) {
            EXPECT_EQ(view.width, -7) << c.what;
        }
    }
}

TEST(MapFiles, TileMapViewReadsCellsRowByRow) {
    // Width and height differ on purpose of order: cell (2, 1) is number 1 x 3 + 2 = 5 when rows
    // are stored one after another, but 2 x 8 + 1 = 17 by columns. The two bytes of 0x0105 differ
    // as well, which shows their order.
    std::vector<uint8_t> bytes = FmfBuilder(3, 8).Set(0, 2, 1, 0x0105).Set(12, 1, 7, 0x0009).Set(9, 0, 0, 14).Bytes();
    FieldMapView view{};
    ASSERT_EQ(ParseFmf(bytes.data(), bytes.size(), &view), MapFileOk);
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 8);
    EXPECT_EQ(view.layerCount, 13);
    // GetMapCell takes no view and reads the global one, so the parsed view has to be put there
    // first and is emptied again at the end.
    LoadedFieldMap = view;
    EXPECT_EQ(GetMapCell(0, 2, 1), 0x0105);
    EXPECT_EQ(GetMapCell(12, 1, 7), 0x0009);
    EXPECT_EQ(GetMapCell(9, 0, 0), 14);
    // Layer 10 holds object numbers, and 65535 lies past the 1024 object records.
    EXPECT_EQ(GetMapCell(10, 0, 0), 65535);
    EXPECT_EQ(GetMapCell(13, 0, 0), 0);  // later layers are not read
    LoadedFieldMap = FieldMapView{};
}

// The record keeps the ground entries as separate arrays: ten species of two bytes from 14, ten
// levels from 34, ten styles from 44 and ten weights from 54. Entry 1 therefore writes bytes 16
// and 17, 35, 45 and 55. An eleventh entry would run into the next array.
std::vector<uint8_t> MadWithGround(std::initializer_list<std::array<int, 4>> entries) {
    std::vector<uint8_t> mad = MadBytes();
    int i = 0;
    for (const auto& e : entries) {  // species, level, style, weight
        PutU16(mad, 14 + 2 * i, uint16_t(e[0]));
        mad[34 + i] = uint8_t(e[1]), mad[44 + i] = uint8_t(e[2]), mad[54 + i] = uint8_t(e[3]);
        ++i;
    }
    return mad;
}

// Counts of each species over the 100 slots (0 = empty).
std::map<int, int> SlotCounts(const EncounterSlot (&slots)[100]) {
    // A species without a slot gets no key, so comparing the whole map also catches a species that
    // should not be there.
    std::map<int, int> counts;
    for (const EncounterSlot& s : slots) counts[s.species] += 1;
    return counts;
}

TEST(MapFiles, EncounterWeightsFillTheSlotsInOrder) {
    struct Case {
        const char* what;
        std::vector<uint8_t> mad;
        std::map<int, int> counts;
    };
    const std::vector<Case> cases = {
        {"60 and 60: the second is cut at 100", MadWithGround({{1, 5, 0, 60}, {2, 6, 1, 60}}), {{1, 60}, {2, 40}}},
        {"30 in all leaves 70 empty", MadWithGround({{1, 5, 0, 10}, {2, 6, 0, 20}}), {{0, 70}, {1, 10}, {2, 20}}},
        {"an entry of species 0 is skipped with its weight", MadWithGround({{1, 5, 0, 50}, {0, 6, 0, 50}, {3, 7, 0, 50}}),
         {{1, 50}, {3, 50}}},
        {"no entries", MadBytes(), {{0, 100}}},
    };
    for (const Case& c : cases) {
        MapAttributeRecord a{};
        ASSERT_EQ(ParseMapAttributes(c.mad.data(), c.mad.size(), &a), MapFileOk) << c.what;
        EncounterSlotTableRecord table{};
        BuildEncounterSlots(a, &table);
        EXPECT_EQ(SlotCounts(table.ground), c.counts) << c.what;
    }
    MapAttributeRecord a{};
    // The counts say nothing about order, so the first case is looked at again on both sides of
    // the border: slot 59 is the last of the first entry and slot 60 the first of the second.
    const std::vector<uint8_t> mad = MadWithGround({{1, 5, 0, 60}, {2, 6, 1, 60}});
    ASSERT_EQ(ParseMapAttributes(mad.data(), mad.size(), &a), MapFileOk);
    EncounterSlotTableRecord table{};
    BuildEncounterSlots(a, &table);
    EXPECT_EQ(table.ground[59].species, 1);
    EXPECT_EQ(table.ground[59].level, 5);
    EXPECT_EQ(table.ground[60].species, 2);
    EXPECT_EQ(table.ground[60].level, 6);
    EXPECT_EQ(table.ground[60].style, 1);
}

TEST(MapFiles, WaterSlotsComeFromTheirOwnList) {
    std::vector<uint8_t> mad = MadBytes();
    // The water arrays hold five entries: species from 64, levels from 74, styles from 79, weights
    // from 84. Entries 1 to 3 keep species 0 and are skipped, so entry 4 follows entry 0 directly
    // and its 200 is cut to the 75 slots left.
    PutU16(mad, 64, 3);  // water entry 0: species 3, level 9, style 2, weight 25
    mad[74] = 9, mad[79] = 2, mad[84] = 25;
    PutU16(mad, 72, 7);  // water entry 4: species 7, weight 200
    mad[78] = 4, mad[88] = 200;
    MapAttributeRecord a{};
    ASSERT_EQ(ParseMapAttributes(mad.data(), mad.size(), &a), MapFileOk);
    EncounterSlotTableRecord table{};
    BuildEncounterSlots(a, &table);
    EXPECT_EQ(SlotCounts(table.water), (std::map<int, int>{{3, 25}, {7, 75}}));
    EXPECT_EQ(table.water[0].style, 2);
    EXPECT_EQ(table.water[99].level, 4);
    EXPECT_EQ(SlotCounts(table.ground), (std::map<int, int>{{0, 100}}));
}

TEST(MapFiles, AttributeRecordIsReadByOffsetAndChecked) {
    std::vector<uint8_t> mad = MadBytes(23);
    PutU16(mad, 6, 40);
    mad[8] = 4, mad[9] = 12, mad[10] = 44, mad[11] = 1, mad[12] = 1, mad[121] = 1;
    std::memcpy(&mad[89], "Birchwood", 9);
    mad[138] = 0xEE;  // reserved
    MapAttributeRecord a{};
    ASSERT_EQ(ParseMapAttributes(mad.data(), mad.size(), &a), MapFileOk);
    EXPECT_EQ(a.chipSets[0], 23);
    EXPECT_EQ(a.chipSets[3], 40);
    EXPECT_EQ(std::vector<int>({a.weather, a.music, a.location, a.moveFormBan, a.encounterAnywhere, a.travelBan}),
              std::vector<int>({4, 12, 44, 1, 1, 1}));
    // The name field is 32 bytes, from 89 up to the travel ban at 121. Copying all 32 into a
    // string first gives the comparison a terminator even when the field has none.
    EXPECT_STREQ(std::string(a.name, 32).c_str(), "Birchwood");

    // Short records are refused. An entry naming a style that no doll has
    // (4 and above) is kept as it stands: the encounter roll refuses it.
    MapAttributeRecord untouched{};
    untouched.music = 99;
    // These 138 bytes lack just the reserved byte at 138, and the record is still refused.
    EXPECT_EQ(ParseMapAttributes(mad.data(), 138, &untouched), MapErrorAttributes);
    EXPECT_EQ(ParseMapAttributes(nullptr, 0, &untouched), MapErrorAttributes);
    EXPECT_EQ(untouched.music, 99);
    std::vector<uint8_t> bigStyles = MadWithGround({{1, 5, 4, 10}, {2, 6, 255, 90}});
    // This is water entry 1. Entry 0 has species 0 and takes no slots, so the style 200 is
    // expected from slot 0 on.
    PutU16(bigStyles, 66, 2);
    bigStyles[80] = 200, bigStyles[85] = 100;
    MapAttributeRecord big{};
    ASSERT_EQ(ParseMapAttributes(bigStyles.data(), bigStyles.size(), &big), MapFileOk);
    EXPECT_EQ(std::vector<int>({big.groundStyle[0], big.groundStyle[1], big.waterStyle[1]}),
              std::vector<int>({4, 255, 200}));
    EncounterSlotTableRecord slots{};
    BuildEncounterSlots(big, &slots);
    EXPECT_EQ(std::vector<int>({slots.ground[0].style, slots.ground[10].style, slots.water[0].style}),
              std::vector<int>({4, 255, 200}));
}

TEST(MapFiles, ObjectRecordsNeedExactly1024Records) {
    std::vector<uint8_t> obs(20480, 0);
    // Each record takes 20 bytes, so record 896 starts at byte 17920. The values 412 and 768 do
    // not fit in one byte, which shows that both bytes of those fields are read.
    const size_t at = 896 * 20;
    PutU16(obs, at, 412);
    obs[at + 2] = 3, obs[at + 3] = 2;
    PutU16(obs, at + 4, 24);
    PutU16(obs, at + 6, 768);
    obs[at + 8] = 5, obs[at + 10] = 6, obs[at + 11] = 1, obs[at + 12] = 1, obs[at + 13] = 1;
    static MapObjectRecord records[1024];
    ASSERT_TRUE(ParseMapObjects(obs.data(), obs.size(), records));
    const MapObjectRecord& r = records[896];
    EXPECT_EQ(std::vector<int>({r.image, r.movement, r.moveRate, r.payload, r.arrival, r.blocks, r.sightRange, r.stepOn,
                                r.sightEnabled, r.freeRoaming}),
              std::vector<int>({412, 3, 2, 24, 768, 5, 6, 1, 1, 1}));
    // A mark that both refused calls, one byte too long and one too short, must leave in place.
    records[1].image = 77;
    obs.push_back(0);
    EXPECT_FALSE(ParseMapObjects(obs.data(), obs.size(), records));
    EXPECT_FALSE(ParseMapObjects(obs.data(), 20479, records));
    EXPECT_EQ(records[1].image, 77);
}

TEST(MapFiles, ChipRecordsAreReadAndKeptInsideWhatDrawingCanUse) {
    std::vector<uint8_t> chp(6656, 0);
    // Writes one record of 26 bytes; 256 of them make the 6656. The mode takes four bytes from an
    // odd offset, 5.
    auto record = [&](int chip, std::array<uint8_t, 4> frames, uint8_t ground, uint32_t mode, uint8_t kind,
                      uint8_t speed, uint8_t count, uint8_t sound) {
        const size_t at = size_t(chip) * 26;
        for (int i = 0; i < 4; ++i) chp[at + i] = frames[i];
        chp[at + 4] = ground;
        PutU32(chp, at + 5, mode);
        chp[at + 9] = kind, chp[at + 10] = speed, chp[at + 11] = count, chp[at + 12] = sound;
    };
    record(2, {2, 3, 4, 5}, 1, 2, 1, 0, 4, 0);
    // There are ten overlay kinds, three speeds and four frames, so kind 12 becomes 0, speed 7
    // becomes 2 and count 9 becomes 4, while the mode is kept and reads as -1. In the next record
    // a count of 0 has to become 1, since a looping chip takes a remainder by it.
    record(200, {9, 0, 0, 0}, 3, 0xFFFFFFFF, 12, 7, 9, 2);  // out of the format's range
    record(255, {1, 0, 0, 0}, 0, 1, 0, 1, 0, 0);            // a count of 0 reads as 1
    static ChipAttributeRecord table[256];
    ASSERT_TRUE(ParseChipAttributes(chp.data(), chp.size(), table));
    EXPECT_EQ(std::vector<int>({table[2].frames[3], table[2].groundKind, table[2].animMode, table[2].drawKind,
                                table[2].speedClass, table[2].frameCount}),
              std::vector<int>({5, 1, 2, 1, 0, 4}));
    EXPECT_EQ(std::vector<int>({table[200].animMode, table[200].drawKind, table[200].speedClass,
                                table[200].frameCount, table[200].stepSound}),
              std::vector<int>({-1, 0, 2, 4, 2}));
    EXPECT_EQ(table[255].frameCount, 1);
    table[0].groundKind = 42;
    EXPECT_FALSE(ParseChipAttributes(chp.data(), 6655, table));
    EXPECT_EQ(table[0].groundKind, 42);
    // Unlike the object records, which need their exact size, chip records may be followed by more
    // bytes.
    chp.resize(7000);  // more than one file's records: the first 6656 bytes count
    EXPECT_TRUE(ParseChipAttributes(chp.data(), chp.size(), table));
}

class MapContents : public FieldRecordsTest {};

TEST_F(MapContents, LaterPlacementsWinAndUnplacedObjectsStartAtTheCorner) {
    FmfBuilder map(4, 8);
    // Placements are read floor by floor, column by column and down each column, and the last one
    // wins. Object 7 must end at (2, 0); a scan by rows would end at (1, 5).
    map.Set(10, 1, 5, 7).Set(10, 2, 0, 7);  // column 2 comes after column 1
    map.Set(10, 3, 1, 9).Set(10, 3, 6, 9);  // row 6 after row 1 in one column
    map.Set(11, 0, 3, 9);                   // floor 1 after floor 0
    // 1023 is the last object number; 1024 names no record and has to be passed over.
    map.Set(10, 2, 2, 1023).Set(10, 1, 1, 1024);
    fmf = map.Bytes();
    ASSERT_EQ(ParseFmf(fmf.data(), fmf.size(), &LoadedFieldMap), MapFileOk);
    MapObjects[5].startX = 3;  // a start from an earlier map is cleared
    MapLoad.requestedMap = 0;  // no .obs in the working folder: no objects
    LoadMapContents();
    EXPECT_EQ(std::vector<int>({MapObjects[7].startFloor, MapObjects[7].startX, MapObjects[7].startY}),
              std::vector<int>({0, 2, 0}));
    EXPECT_EQ(std::vector<int>({MapObjects[9].startFloor, MapObjects[9].startX, MapObjects[9].startY}),
              std::vector<int>({1, 0, 3}));
    EXPECT_EQ(MapObjects[1023].startX, 2);
    EXPECT_EQ(std::vector<int>({MapObjects[5].startFloor, MapObjects[5].startX, MapObjects[5].startY}),
              std::vector<int>({0, 0, 0}));
    EXPECT_EQ(MapRect.right, 4);
    EXPECT_EQ(MapRect.bottom, 8);
}

}  // namespace
