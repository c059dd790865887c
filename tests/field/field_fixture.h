// Small map fixtures built in the test: a tile map of any size with 16-bit
// cells, attribute records and chip records; and a fixture that puts the
// field's records back into their program-start state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
#include "framework/sound.h"

inline void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A .fmf of width x height cells and `layers` layers; every cell 0 except the
// placement layers (65535, nothing placed).
struct FmfBuilder {
    uint32_t width, height;
    uint8_t layers = 13, bits = 16;
    std::vector<std::vector<uint16_t>> cells;

    FmfBuilder(uint32_t w, uint32_t h, uint8_t layerCount = 13) : width(w), height(h), layers(layerCount) {
        cells.assign(layerCount, std::vector<uint16_t>(size_t(w) * h, 0));
        for (uint8_t l : {10, 11})
            if (l < layerCount) std::fill(cells[l].begin(), cells[l].end(), 65535);
    }
    FmfBuilder& Set(int layer, uint32_t x, uint32_t y, uint16_t v) {
        cells[layer][size_t(y) * width + x] = v;
        return *this;
    }
    FmfBuilder& FillLayer(int layer, uint16_t v) {
        std::fill(cells[layer].begin(), cells[layer].end(), v);
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(20 + cells.size() * size_t(width) * height * 2, 0);
        std::memcpy(b.data(), "FMF_", 4);
        PutU32(b, 8, width);
        PutU32(b, 12, height);
        b[16] = 16, b[17] = 16, b[18] = layers, b[19] = bits;
        size_t at = 20;
        for (const auto& layer : cells)
            for (uint16_t v : layer) PutU16(b, at, v), at += 2;
        return b;
    }
};

// A .mad with the given chip set in slot 0 and nothing else.
inline std::vector<uint8_t> MadBytes(uint16_t chipSet = 1) {
    std::vector<uint8_t> b(kMapAttributeBytes, 0);
    PutU16(b, 0, chipSet);
    return b;
}

// The field's records as at program start, a map of the given size loaded
// from `fmf`, and the player standing at (px, py).
class FieldRecordsTest : public ::testing::Test {
protected:
    std::vector<uint8_t> fmf;

    void SetUp() override { ResetRecords(); }
    void TearDown() override { ResetRecords(); }

    static void ResetRecords() {
        LoadedFieldMap = FieldMapView{};
        MapRect = CellRect{};
        MapAttributes = {};
        FieldSceneState = {};
        PlayerMoveState = {};
        CameraOffset[0] = CameraOffset[1] = 0;
        for (auto& table : ChipAttributeTables)
            for (ChipAttributeRecord& r : table) r = {};
        for (MapObjectRecord& r : MapObjects) r = {};
        for (FieldObjectStateRecord& o : FieldObjectState) o = {};
        std::fill(std::begin(ObjectDrawRows.count), std::end(ObjectDrawRows.count), 0);
        SoundRequestQueue.length = 0;
        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    }

    // Loads the map into the cell records as a map load does (no files).
    void UseMap(const FmfBuilder& map, float px = 0, float py = 0) {
        fmf = map.Bytes();
        ASSERT_EQ(ParseFmf(fmf.data(), fmf.size(), &LoadedFieldMap), MapFileOk);
        MapRect = CellRect{0, 0, LoadedFieldMap.width, LoadedFieldMap.height};
        ResetMapCells();
        PlayerMoveState.x = px;
        PlayerMoveState.y = py;
        PlayerMoveState.pixelX = px * 16 + 8;
        PlayerMoveState.pixelY = py * 16 + 8;
    }

    static std::vector<int> Effects() {
        return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    }
    static void ClearEffects() {
        SoundRequestQueue.length = 0;
        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    }
};
