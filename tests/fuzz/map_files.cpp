// Fuzz target: the map files as the field reads them. The input is taken as
// a tile map, an attribute record, an object file and a chip attribute file;
// a tile map that passes its checks has its edges read, its start
// positions are read and the chip pass runs over it (two frames) with the
// chip records that the same input gives.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "field/field_cells.h"
#include "field/field_module.h"
#include "data/doll_operator.h"
#include "field/builtin_events.h"
#include "field/camera_queue.h"
#include "field/encounters.h"
#include "field/event_layers.h"
#include "field/event_opcodes.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/field_objects.h"
#include "field/map_transfer.h"
#include "field/object_loop.h"
#include "field/pause_menu.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "data/town_map_data.h"
#include "field/weather.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    // The input is already a buffer of exactly its size (libFuzzer's copy, or
    // the replay's), so reading past it is caught.
    const uint8_t* p = size ? data : nullptr;

    MapAttributeRecord attributes{};
    if (ParseMapAttributes(p, size, &attributes) == MapFileOk) {
        EncounterSlotTableRecord slots{};
        BuildEncounterSlots(attributes, &slots);
    }
    static MapObjectRecord objects[kMapObjectCount];
    ParseMapObjects(p, size, objects);
    // The same records in every chip set's table: parsed once, copied.
    ParseChipAttributes(p, size, ChipAttributeTables[0]);
    for (int set = 1; set < 4; ++set) std::copy_n(ChipAttributeTables[0], 256, ChipAttributeTables[set]);

    FieldMapView view{};
    if (ParseFmf(p, size, &view) == MapFileOk) {
        LoadedFieldMap = view;
        MapRect = CellRect{0, 0, view.width, view.height};
        // Every layer's edges, just inside and just outside: the cells that
        // lie furthest in the layer's bytes and the first ones past the map.
        // (A cell's place in the bytes grows with x and y, so the cells
        // within the edges lie between those.)
        uint32_t sum = 0;
        for (uint8_t layer = 0; layer <= kFmfLayersRead; ++layer) {
            for (int32_t y : {-1, 0, view.height - 1, view.height})
                for (int32_t x = -1; x <= view.width; ++x) sum += GetMapCell(layer, x, y);
            for (int32_t x : {-1, 0, view.width - 1, view.width})
                for (int32_t y = -1; y <= view.height; ++y) sum += GetMapCell(layer, x, y);
        }
        (void)sum;
        ResetMapCells();
        PlayerMoveState.x = float(view.width / 2);
        PlayerMoveState.y = float(view.height / 2);
        // Two frames: the player's cell entered, then stood on. The chip
        // timer starts where the input's size puts it (not where the last
        // input left it), so the chips' animation frames vary with inputs.
        FieldSceneState.chipTimer = int32_t(size % 384);
        for (int frame = 0; frame < 2; ++frame) {
            MarkCellTile(0, 0, PlayerMoveState.x, PlayerMoveState.y);
            MarkCellSprite(0, 0, PlayerMoveState.x, PlayerMoveState.y);
            RunChipPass();
            FieldSceneState.chipTimer = (FieldSceneState.chipTimer + 97) % 384;
        }
        for (uint8_t floor = 0; floor < 3; ++floor) {
            GetTerrainCode(floor, 1, 1);
            CanObjectEnter(floor, 1, 1, 1, 1, 0, 1, 0, 0);
        }
        CanPlayerEnter(1, 0, 1, 1);
        LoadedFieldMap = FieldMapView{};
        MapRect = CellRect{};
    }
    for (auto& table : ChipAttributeTables) std::fill(std::begin(table), std::end(table), ChipAttributeRecord{});
    TakeLogLines();
    return 0;
}
