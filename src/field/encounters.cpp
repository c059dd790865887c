/*
 * A roll looks at the chips under a position to choose the water or ground table, draws one of its
 * slots and checks that the result is a usable doll. The small functions after it read or write
 * the respawn map and request the loaded operator's meeting music.
 */
#include "field/encounters.h"

#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/skill_doll.h"
#include "field/field_cells.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/sound.h"
#include "platform/random.h"

bool RollWildEncounter(uint8_t floor, float x, float y, uint16_t* species, uint8_t* style, uint8_t* level) {
    if (species == nullptr || style == nullptr || level == nullptr || floor >= 2) return false;
    if (x < float(MapRect.left) || y < float(MapRect.top) || x >= float(MapRect.right) || y >= float(MapRect.bottom))
        return false;
    bool ground = MapAttributes.encounterAnywhere != 0 && PlayerMoveState.moveForm != MoveFormBoat;
    bool water = false;
    const int32_t cx = int32_t(x), cy = int32_t(y);
    for (int k = 0; k < 4; ++k) {
        // Each floor owns four chip layers: floor 0 reads 0-3 and floor 1 reads 4-7.
        const uint16_t chip = GetMapCell(uint8_t(floor * 4 + k), cx, cy);
        // The high byte picks the attribute table and the low byte the entry, so chip 0x0205 is
        // entry 5 of table 2.
        const int slot = chip >> 8;
        if (slot >= 4) continue;
        const uint8_t kind = ChipAttributeTables[slot][chip & 0xFF].groundKind;
        if (kind == 1) ground = true;
        if (kind == 3) water = true;
    }
    const int slot = GetRandom(99);
    const EncounterSlot* table = water ? EncounterSlotTable.water : ground ? EncounterSlotTable.ground : nullptr;
    if (table == nullptr) return false;
    const EncounterSlot& s = table[slot];
    *species = s.species;
    *style = s.style;
    // A slot level of 10 gives 11, 10 or 9. A level of 0 lowered by one wraps to 255, which the
    // range check below refuses.
    const int d = GetRandom(2);
    *level = uint8_t(s.level - d + 1);
    if (*species == 0 || *species >= 512 || *style >= 4) return false;
    if (GetDollSpecies(*species).styles[*style].kind == 0) return false;
    return *level >= 1 && *level <= 100;
}

// The respawn map lives in the event interpreter's field word of the
// progress record.
uint16_t GetRespawnMap() { return Progress.respawnMap; }
void RecordRespawnMap(uint16_t map) { Progress.respawnMap = map; }

void RequestOperatorMeetingMusic() {
    if (DollOperator.meetingMusic == 0) return;
    RequestMusic(DollOperator.meetingMusic, 1);
}
