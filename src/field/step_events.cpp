/*
 * Applies the effects of the tile under the player and counts down the step counters, all on the
 * shared PlayerMoveState record. A framesOnTile of 0 marks a new tile, and the tile's object is
 * handled first because it decides whether currents and ice may move the player and whether the
 * step counts. RollEncounterSteps refills the encounter count whenever it runs out or a repel
 * ends.
 */
#include "field/step_events.h"

#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "field/builtin_events.h"
#include "field/encounters.h"
#include "field/event_opcodes.h"
#include "field/event_program.h"
#include "field/field_objects.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "field/map_object_ids.h"
#include "field/player_move.h"
#include "platform/random.h"

uint8_t NextEventStep() {
    PlayerMoveStateRecord& p = PlayerMoveState;
    uint8_t result = 0;
    const uint16_t obj = GetCellObject(p.floor, p.x, p.y);
    const uint8_t under = GetTerrainCode(p.floor, p.x, p.y) & 0xFF;
    if (p.stepCounter == 0) {
        if (IsWaterTerrain(under)) {
            p.onWater = 1;
            p.moveForm = MoveFormBoat;
        }
        if (p.moveForm == MoveFormDoll && MapAttributes.moveFormBan) p.moveForm = MoveFormWalk;
    }
    const int32_t before = p.framesOnTile;
    p.framesOnTile += 1;
    // ground lets currents and ice act; count lets the step reach the counters below.
    bool ground = true, count = true;
    if (before != 0) {
        ground = count = false;
    } else if (obj >= kFirstWarpObject && obj < kObjectCount) {
        result = 1;
        const MapObjectRecord& r = MapObjects[obj];
        StartWarpProgram(obj, r.payload, r.blocks, r.arrival != 0 ? r.arrival : obj);
        EventInputLock = 1;
        ground = count = false;
    } else if (obj == kObjectRespawnMarker) {
        if (CurrentMap < 512) {
            RecordRespawnMap(CurrentMap);
            SetMapVisited(CurrentMap, 1);
        }
    } else if (obj >= 1 && obj <= kLastOperatorObject && IsStepOnTrigger(obj) && GetObjectPayload(obj) != 0) {
        result = 1;
        EventCommand first;
        LoadEventFile(obj, &first, GetObjectPayload(obj));
        ground = false;
        // When a0 is not 0, the input stays unlocked and the step still counts, though the result
        // is 1 either way.
        if (first.a0 == 0) {
            EventInputLock = 1;
            count = false;
        }
    }
    if (ground) {
        if (under == TerrainCurrent) {
            QueuePlayerAction(ActWalk, 1, 0);
            count = false;
        } else if (under == TerrainIce) {
            const TilePoint a = GetTileAheadOfPlayer();
            // With the way ahead blocked nothing is queued, so the slide ends here.
            if (CanPlayerEnter(a.x, a.y, p.x, p.y)) {
                const uint8_t t = GetTerrainCode(p.floor, a.x, a.y) & 0xFF;
                QueuePlayerAction(IsLedgeTerrain(t) ? ActLedgeJump : ActSlide, 0, 0);
            }
            count = false;
        }
    }
    if (count && IsEncounterTerrain(under)) {
        if (p.repelSteps > 0) {
            p.repelSteps -= 1;
            if (p.repelSteps == 0) {
                p.repelEnded = 1;
                // The fresh roll drops an encounter that came due under the repel; the new count
                // then loses its first step just below.
                RollEncounterSteps();
                p.encounterPending = 0;
            }
        }
        p.encounterSteps -= 1;
        if (p.encounterSteps < 1) {
            p.encounterPending = 1;
            RollEncounterSteps();
        }
        if (p.stepTimer > 0) {
            p.stepTimer -= 1;
            if (p.stepTimer == 0) p.stepTimerExpired = 1;
        }
    }
    // Wraps to 1 and not 0, which would fire the tile again.
    if (p.framesOnTile > 128) p.framesOnTile = 1;
    return result;
}

void RollEncounterSteps() {
    int32_t r = GetRandom(24);
    // Halving high rolls favours short counts: a roll of 20 becomes 10, giving 12 steps, or 36 or
    // 6 with the held items.
    if (r > 12) r /= 2;
    int32_t steps = r + (MapAttributes.encounterAnywhere ? 6 : 2);
    PuppetRecord lead;
    DecodePartyPuppet(0, &lead);
    if (lead.heldItem == kFewerEncountersItem) steps *= 3;
    else if (lead.heldItem == kMoreEncountersItem) steps /= 2;
    PlayerMoveState.encounterSteps = steps;
}
