// The field's shared helpers: turning by the object movement's mode, and the
// loaded map's cells.
#include <gtest/gtest.h>

#include <vector>

#include "field/field_cells.h"

namespace {

TEST(FieldCells, TurnsFollowTheObjectMovementsMode) {
    ObjectTurnMode = 3;
    EXPECT_EQ((std::vector<int>{TurnDirection(0), TurnDirection(1), TurnDirection(2), TurnDirection(4),
                                TurnDirection(3)}),
              (std::vector<int>{0, 2, 4, 3, 1}));
    ObjectTurnMode = 2;
    EXPECT_EQ((std::vector<int>{TurnDirection(1), TurnDirection(3), TurnDirection(4), TurnDirection(2)}),
              (std::vector<int>{3, 4, 2, 1}));
    ObjectTurnMode = 1;
    EXPECT_EQ(TurnDirection(1), 0);
    ObjectTurnMode = 0;
}

TEST(FieldCells, MapCellsReadTheirLayerAndStayInsideTheMap) {
    // 3 x 2 cells, 2 layers of 16-bit cells: layer l, cell i holds 100 l + i.
    std::vector<uint8_t> data;
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 6; ++i) {
            data.push_back(uint8_t(100 * l + i));
            data.push_back(0x12);
        }
    LoadedFieldMap = FieldMapView{};
    EXPECT_EQ(GetMapCell(0, 0, 0), 0);  // no map loaded
    LoadedFieldMap = FieldMapView{3, 2, 2, 16, data.data(), data.size()};
    EXPECT_EQ(GetMapCell(0, 2, 1), 0x1205);
    EXPECT_EQ(GetMapCell(1, 1, 0), 0x1200 + 101);
    EXPECT_EQ(GetMapCell(2, 0, 0), 0);   // no such layer
    EXPECT_EQ(GetMapCell(0, 3, 0), 0);   // right of the map
    EXPECT_EQ(GetMapCell(0, 0, -1), 0);  // above it
    EXPECT_EQ(GetMapCell(1, 2, 2), 0);   // below it
    LoadedFieldMap = FieldMapView{};
}

}  // namespace
