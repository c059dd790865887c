// The demo maps' wild dolls as the encounter roll meets them: every slot of a
// map's grass and water tables names a style its species has and a level the
// roll can start, one level either side; a slot that fails either is one the
// roll turns down without a battle, silently, on every step that draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "field/map_files.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/demo_game.h"
#include "demo_maps.h"

namespace {

TEST(DemoEncounters, EveryWildDollSlotOfTheDemoMapsStartsABattle) {
    const DemoFolderInUse demo;
    static DollRecord dolls[kSpeciesCount];  // the demo's own table, whatever an earlier test loaded
    LoadDollTable(dolls);
    int slots = 0;
    std::set<std::string> refused;  // one line for each table entry, however many slots it fills
    ForEachMap([&](int map, const MapAttributeRecord& attributes) {
        EncounterSlotTableRecord table{};
        BuildEncounterSlots(attributes, &table);
        for (const EncounterSlot* kind : {table.ground, table.water})
            for (int s = 0; s < kEncounterSlots; ++s) {
                const EncounterSlot& slot = kind[s];
                if (slot.species == 0) continue;
                ++slots;
                const std::string what = "map " + std::to_string(map) + (kind == table.ground ? " grass" : " water") +
                                         ": species " + std::to_string(slot.species) + " style " +
                                         std::to_string(slot.style) + " level " + std::to_string(slot.level);
                if (slot.species >= kSpeciesCount || slot.style >= 4 || dolls[slot.species].styles[slot.style].kind == 0)
                    refused.insert(what + ": the species has no such style");
                if (slot.level - 1 < 1 || slot.level + 1 > 100) refused.insert(what + ": a roll's level outside 1-100");
            }
    });
    for (const std::string& line : refused) ADD_FAILURE() << line;
    EXPECT_GT(slots, 0) << "the demo's maps list no wild dolls";
}

}  // namespace
