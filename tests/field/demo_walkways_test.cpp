// Where the demo's walkers can go, by the field's own passability tests over
// each demo map as it loads: the player from every place the game puts him
// on the map (start, arrivals, respawn), and every object that walks by
// itself from its start within its leash. Nobody reaches a cell under floor
// 0's upper chip layer (roofs and tree crowns, drawn over whoever stands
// there, so that only a head shows), and the village house's door stays in
// reach.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "field/field_cells.h"
#include "field/map_cells.h"
#include "field/map_object_ids.h"
#include "field/player_move.h"
#include "demo_maps.h"

namespace {

using Cell = std::pair<int, int>;

// The cells reached from `starts` by steps to the four neighbours that
// `canEnter (to, from)` allows.
template <typename CanEnter>
std::set<Cell> Reach(const std::vector<Cell>& starts, CanEnter canEnter) {
    std::set<Cell> reached(starts.begin(), starts.end());
    std::deque<Cell> open(starts.begin(), starts.end());
    while (!open.empty()) {
        const Cell from = open.front();
        open.pop_front();
        for (const Cell& step : {Cell{0, 1}, Cell{0, -1}, Cell{1, 0}, Cell{-1, 0}}) {
            const Cell to{from.first + step.first, from.second + step.second};
            if (reached.count(to) || !canEnter(to, from)) continue;
            reached.insert(to);
            open.push_back(to);
        }
    }
    return reached;
}

// Movement types that walk by themselves: wander, towards and away from the
// player, walking or running.
bool WalksByItself(uint8_t movement) {
    return movement == 6 || movement == 7 || movement == 9 || movement == 10 || movement == 12 || movement == 13;
}

TEST(DemoWalkways, NobodyStandsUnderARoofOrATreeCrownAndTheHouseDoorIsInReach) {
    const DemoFolderInUse demo;
    const PlayerMoveStateRecord player = PlayerMoveState;
    PlayerMoveState = {};  // the player's floor 0
    int walkers = 0;
    bool doorChecked = false;
    ForEachMap([&](int map, const MapAttributeRecord&) {
        char base[64];
        std::snprintf(base, sizeof base, "%s\\data\\%03d\\%03d.", kMapDataFolder, map, map);
        std::vector<uint8_t> fmf, obs;
        ASSERT_TRUE(ReadWholeDataFile((std::string(base) + "fmf").c_str(), fmf)) << map;
        ASSERT_TRUE(ReadWholeDataFile((std::string(base) + "obs").c_str(), obs)) << map;
        ASSERT_EQ(ParseFmf(fmf.data(), fmf.size(), &LoadedFieldMap), MapFileOk) << map;
        static MapObjectRecord objects[kMapObjectCount];
        ASSERT_TRUE(ParseMapObjects(obs.data(), obs.size(), objects)) << map;
        const int width = LoadedFieldMap.width, height = LoadedFieldMap.height;
        MapRect = CellRect{0, 0, width, height};
        ResetMapCells();  // no object in any cell, no player mark

        std::vector<Cell> playerStarts;
        std::vector<std::pair<uint16_t, Cell>> walkerStarts;
        Cell respawn{-1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint16_t id = GetMapCell(10, x, y);
                if (id >= kMapObjectCount) continue;
                // Arrival markers, the respawn point and the start.
                if ((id >= kFirstMarkerObject && id < kObjectTournamentOpponent) || id == kObjectRespawnMarker ||
                    id == kObjectStartMarker)
                    playerStarts.push_back({x, y});
                if (id == kObjectRespawnMarker) respawn = {x, y};
                if (id <= kLastOperatorObject && WalksByItself(objects[id].movement)) walkerStarts.push_back({id, {x, y}});
            }
        ASSERT_FALSE(playerStarts.empty()) << "map " << map << " puts the player nowhere";
        const auto covered = [](const Cell& c) { return GetMapCell(3, c.first, c.second) != 0; };
        const auto report = [&](const std::set<Cell>& reached, const std::string& who) {
            for (const Cell& c : reached)
                if (covered(c))
                    ADD_FAILURE() << "map " << map << ": " << who << " reaches (" << c.first << "," << c.second
                                  << ") under the upper layer";
        };

        const std::set<Cell> byPlayer = Reach(playerStarts, [](const Cell& to, const Cell& from) {
            return CanPlayerEnter(float(to.first), float(to.second), float(from.first), float(from.second));
        });
        report(byPlayer, "the player");
        for (const auto& [id, start] : walkerStarts) {
            const uint8_t leash = objects[id].freeRoaming == 0;
            const std::set<Cell> byObject = Reach({start}, [&, start = start](const Cell& to, const Cell& from) {
                return CanObjectEnter(0, leash, 0, float(to.first), float(to.second), float(from.first),
                                      float(from.second), float(start.first), float(start.second));
            });
            report(byObject, "object " + std::to_string(id));
            ++walkers;
        }
        // Birchwood Village's house: its door is the cell above the respawn
        // point.
        if (map == 23) {
            ASSERT_NE(respawn.first, -1) << "the village has no respawn point";
            const Cell door{respawn.first, respawn.second - 1};
            EXPECT_TRUE(byPlayer.count(door)) << "the door (" << door.first << "," << door.second << ")";
            EXPECT_FALSE(covered(door));
            doorChecked = true;
        }
        LoadedFieldMap = FieldMapView{};
        MapRect = CellRect{};
    });
    PlayerMoveState = player;
    EXPECT_TRUE(doorChecked) << "the demo's village was not found";
    EXPECT_GT(walkers, 0) << "no object walks by itself on the demo's maps";
}

}  // namespace
