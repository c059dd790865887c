/*
 * Runs the map's objects once per frame around the visible area. For each object found in a cell,
 * DecideObjectAction picks the next action from sight, movement type or queued actions, and
 * StepFieldObject lifts the object out of its cell, runs the action and puts it back. Decisions
 * pass between the helpers through the shared ObjectLoop record, whose decision fields hold for
 * one object at a time. ResetFieldObjects has to set up the states and fill the cells first,
 * because the loop finds objects through the cells.
 */
#include "field/object_loop.h"

#include "data/progress.h"
#include "data/save_file.h"
#include "field/camera_queue.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_module.h"
#include "field/field_objects.h"
#include "data/doll_operator.h"
#include "field/builtin_events.h"
#include "field/encounters.h"
#include "field/event_program.h"
#include "field/map_transfer.h"
#include "field/player_move.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "field/map_object_ids.h"
#include "framework/geometry.h"
#include "platform/random.h"

ObjectLoopRecord ObjectLoop;

namespace {

// Positions are cut to whole cells; the left and top edges belong to the rectangle, the right and
// bottom edges do not.
bool InRect(const CellRect& r, float fx, float fy) {
    const int32_t x = int32_t(fx), y = int32_t(fy);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool PlayerIdle() { return PlayerMoveState.stepCounter == 0 && PlayerMoveState.queueLength == 0; }

// The row comes from the pixel position, not the cell, so it follows where the object is drawn
// during a step.
void AddToDrawRow(uint16_t id) {
    const FieldObjectStateRecord& o = FieldObjectState[id];
    AddObjectToDrawRow(DrawRowOf(o.pixelY), id);
}

// Looks along the facing for the player; sets the sight state on a sighting.
void CheckSight(uint16_t id, FieldObjectStateRecord& o, MapObjectRecord& r) {
    bool watches = false;
    // Event and talk objects need their sight switched on, while operators watch until defeated.
    // Payloads above 2047 watch regardless of defeat. Ids from 768 up never watch.
    if (id < kFirstOperatorObject) watches = r.sightRange && r.payload && r.sightEnabled;
    else if (id < kFirstMarkerObject) watches = r.sightRange && r.payload && (!IsOperatorDefeated(r.payload) || r.payload > 2047);
    if (!watches) return;
    const TilePoint v = FacingVector(o.facing);
    // The player is noticed only on terrain with the same code as the object's own cell.
    const uint8_t ownCode = GetTerrainCode(o.floor, o.x, o.y) & 0xFF;
    const int range = r.sightRange < 6 ? r.sightRange : 6;
    float px = o.x, py = o.y;
    for (int i = 1; i <= range; ++i) {
        const float qx = o.x + v.x * float(i), qy = o.y + v.y * float(i);
        // The player is looked for before the entry test, so it does not matter whether that cell
        // could be entered. With the player three cells ahead, sightSteps becomes 3.
        if (IsPlayerCell(o.floor, qx, qy) && (GetTerrainCode(o.floor, qx, qy) & 0xFF) == ownCode) {
            // The lock also holds back CheckSight for the objects handled after this one, so
            // sightSteps keeps this object's distance until the reaction reads it.
            EventInputLock = 1;
            o.sightState = SightSpotted;
            ObjectLoop.sightSteps = i;
            return;
        }
        // The first cell that can't be entered ends the look, so an obstacle hides a player behind
        // it.
        if (!CanObjectEnter(o.floor, 0, 0, qx, qy, px, py, o.startX, o.startY)) return;
        px = qx, py = qy;
    }
}

// Asks for a turn on the spot. When the object already faces that way, direction 0 makes
// TakeDecision let it stand.
void KeepFacing(uint8_t facing, const FieldObjectStateRecord& o) {
    ObjectLoop.nextDirection = facing;
    if (o.facing == facing) ObjectLoop.nextDirection = 0;
    else ObjectLoop.turn = 1;
}

void FollowDecision(uint16_t id, FieldObjectStateRecord& o);

void RandomDecision(uint16_t id, FieldObjectStateRecord& o) {
    ObjectLoopRecord& L = ObjectLoop;
    if (GetRandom(o.moveRate) != 0 || o.sightState != SightWatching) return;
    // Sets the range of the direction draw: rate 55 gives 20, rate 205 gives 5, which is raised to
    // 6. A result of 1 to 4 is a direction, and 5 or more keeps the present facing.
    int b = (255 - o.moveRate) / 10;
    if (b < 6) b = 6;
    int c = GetRandom(b) + 1;
    if (c >= 5) c = o.facing;
    const uint8_t type = o.movementType;
    switch (type) {
    // The values of these four movement types serve directly as facing codes.
    case MoveKeepFacingDown: case MoveKeepFacingLeft: case MoveKeepFacingRight: case MoveKeepFacingUp:
        KeepFacing(type, o);
        break;
    case MoveLookAround: KeepFacing(uint8_t(c), o); break;
    case MoveWander: case MoveWanderRunning: L.nextDirection = uint8_t(c); L.run = type == MoveWanderRunning; break;
    case MoveWatchPlayer: KeepFacing(L.directionToPlayer, o); break;
    case MoveWalkToPlayer: case MoveRunToPlayer:
        L.nextDirection = L.directionToPlayer;
        L.run = type == MoveRunToPlayer;
        break;
    case MoveTurnAway: case MoveWalkAway: case MoveRunAway: {
        int d = 0;
        // Looks for a direction that can be entered and does not lead to the player. The limit
        // keeps a boxed-in object from looping forever; the last draw then stands, and
        // TakeDecision still tests the cell before a walk.
        for (int tries = 0; tries < 512; ++tries) {
            d = GetRandom(10);
            if (d == 0 || d >= 5) d = o.facing;
            const TilePoint v = FacingVector(uint8_t(d));
            if (CanObjectEnter(o.floor, 0, 0, o.x + v.x, o.y + v.y, o.x, o.y, o.startX, o.startY) &&
                d != L.directionToPlayer)
                break;
        }
        if (type == MoveTurnAway) KeepFacing(uint8_t(d), o);
        else {
            L.nextDirection = uint8_t(d);
            L.run = type == MoveRunAway;
        }
        break;
    }
    case MoveSpin: case MoveSpinBack:
        // A spin's "direction" is the way it turns.
        L.nextDirection = type == MoveSpin ? TurnAnticlockwise : TurnClockwise;
        // TakeDecision tests nextDirection for 0 before it looks at spin, so both turn values must
        // be nonzero.
        L.spin = 1;
        break;
    // The emote flag is tested ahead of the direction, so having no direction does not turn this
    // into standing.
    case MoveEmote: L.nextDirection = DirNone; L.emote = 1; break;
    case MoveFollowPlayer: FollowDecision(id, o); break;
    default: break;
    }
}

void FollowDecision(uint16_t id, FieldObjectStateRecord& o) {
    ObjectLoopRecord& L = ObjectLoop;
    // Leaving nextDirection at 0 makes a frozen follower stand.
    if (PlayerMoveState.followersFrozen) return;
    uint8_t d = L.directionToPlayer;
    // Without a direct direction, the tiles behind, ahead, right and left of the player are tried
    // in that order, and the first nonzero answer wins. The last resort is to keep the facing.
    if (d == 0) d = DirectionToTileBehindPlayer(o.x, o.y);
    if (d == 0) d = DirectionToTileAheadOfPlayer(o.x, o.y);
    if (d == 0) d = DirectionToTileRightOfPlayer(o.x, o.y);
    if (d == 0) d = DirectionToTileLeftOfPlayer(o.x, o.y);
    if (d == 0) d = o.facing;
    L.nextDirection = d;
    const int32_t dist = DistanceToPlayer(id);
    const uint8_t kind = PlayerMoveState.actionKind;
    // Beyond distance 2 the follower runs in any case. At exactly 2 it walks only while the
    // player's action is a walk; closer in, it runs only when the player runs or turns.
    L.run = dist > 2 || (dist > 1 && kind != ActWalk) || kind == ActRun || kind == ActTurn;
}

// The object saw the player: balloon, walk up, the player waits and turns,
// the view pans over when the object is far.
void SpottedReaction(uint16_t id, FieldObjectStateRecord& o) {
    const int32_t steps = ObjectLoop.sightSteps;
    // The direction from the player to the object, used to turn the player and to pan the view.
    const uint8_t w = DirectionToObject(id, PlayerMoveState.x, PlayerMoveState.y);
    QueueObjectAction(id, ActEmote, 0, 13);
    // One walk fewer than the distance, so the object stops next to the player: sighted at 3, it
    // walks 2 cells.
    for (int32_t i = 0; i < steps - 1; ++i) QueueObjectAction(id, ActWalk, 0, 0);
    // Drops the player's pending actions so that the wait and the turn come next.
    PlayerMoveState.queueLength = PlayerMoveState.queueRead = 0;
    QueuePlayerAction(ActWaitLong, 0, 0);
    if (PlayerMoveState.facing != w) QueuePlayerAction(ActTurn, w, 0);
    // Cells to pan beyond what needs no pan. As sight ends at 6, direction 4 pans up to 3 cells,
    // direction 1 at most 1, and the sideways directions none.
    const int32_t k = steps - (w == 4 ? 3 : w == 1 ? 5 : 6);
    if (k > 0) {
        for (int32_t i = 0; i < k; ++i) QueueCameraMove(CameraMoveKind(w), uint8_t(k), 0, 0);
        // The division is in whole numbers: k = 2 gives 31 - 8 * 2 = 15, and k = 3 gives 31 - 5 *
        // 3 = 16.
        const int32_t wait = 31 - (16 / k) * k;
        if (wait > 0) QueueCameraMove(CameraWait, uint8_t(wait), 0, 0);
        QueueCameraMove(CameraReturn, 1, 0, 0);
    }
    if (id >= kFirstOperatorObject && id <= kLastOperatorObject) {
        LoadDollOperator(MapObjects[id].payload, 0);
        RequestOperatorMeetingMusic();
    }
    // Leaving the spotted state makes this reaction run once per sighting.
    o.sightState = SightWalkingUp;
}

void TakeDecision(uint16_t id, FieldObjectStateRecord& o, MapObjectRecord& r) {
    ObjectLoopRecord& L = ObjectLoop;
    // The walk up is over when the player, the camera and the object have all finished. If the
    // player is then not in the cell ahead, the state stays and the test is repeated at the next
    // decision.
    if (o.sightState == SightWalkingUp && PlayerIdle() && CameraBusyCount == 0 && !IsObjectBusy(id)) {
        const uint8_t face = DirectionFromDelta(PlayerMoveState.x - o.x, PlayerMoveState.y - o.y);
        if (face != 0) o.facing = face;
        const TilePoint ahead = GetTileAheadOfObject(id);
        if (IsPlayerCell(o.floor, ahead.x, ahead.y)) {
            o.sightState = SightWatching;
            if (id >= kFirstOperatorObject) {
                StartOperatorBattleProgram(id, r.payload);
            } else if (id < kFirstTalkObject) {
                // Switches the sight off before the event starts, so the object does not spot the
                // player again. Operators skip this, as their sight depends on the defeat record.
                r.sightEnabled = 0;
                LoadEventFile(id, nullptr, r.payload);
            } else {
                r.sightEnabled = 0;
                StartTalkProgram(r.payload);
            }
        }
    }
    if (o.cancel) {
        // Forgetting the walk matters for midWalk below: a cancelled walker has to turn before it
        // sets off in a new direction.
        o.actionKind = ActStand;
        r.sightEnabled = 0;
        o.cancel = 0;
    }
    // Queued actions come before the object's own decision and are taken without an entry test.
    if (o.queueRead < o.queueLength) {
        const QueuedAction a = o.queue[o.queueRead++];
        o.actionKind = a.kind;
        if (a.direction != 0) o.facing = a.direction;
        // Facing the target is resolved here at once and carried out as standing.
        if (a.kind == ActFaceTarget) {
            const uint8_t face = DirectionFromDelta(PlayerMoveState.x - o.x, PlayerMoveState.y - o.y);
            if (face != 0) o.facing = face;
            o.actionKind = ActStand;
        }
        o.actionParameter = a.parameter;
        const TilePoint ahead = GetTileAheadOfObject(id);
        // UpdateFieldObjects visits only cells inside this rectangle, so an object that left it
        // would no longer be updated. The action becomes a stand and the rest of the queue is
        // dropped.
        if (!InRect(GetViewRectWithMargin(0), ahead.x, ahead.y)) {
            o.actionKind = ActStand;
            o.queueLength = 0;
        }
    } else if (L.emote) {
        o.actionKind = ActEmote;
    } else if (L.nextDirection == 0) {
        o.actionKind = ActStand;
    } else if (L.turn) {
        o.facing = L.nextDirection;
        o.actionKind = ActTurn;
    } else if (L.spin) {
        o.actionKind = ActWaitShort;
        // The sense of the turn is stored before the call, because TurnDirection is passed only
        // the facing.
        ObjectTurnMode = L.nextDirection;
        o.facing = TurnDirection(o.facing);
    } else {
        // An object already walking or running may change direction without a turn; one that
        // stands has to turn first. The follower is exempt.
        const bool midWalk = o.actionKind == ActWalk || o.actionKind == ActRun;
        if (midWalk || o.facing == L.nextDirection || id == kObjectFollower) {
            o.facing = L.nextDirection;
            o.fast = 0;
            // Standing is the result when the cell ahead can't be entered.
            o.actionKind = ActStand;
            const TilePoint ahead = GetTileAheadOfObject(id);
            if (id == kObjectFollower) {
                const bool canEnter = CanObjectEnter(o.floor, 0, 1, ahead.x, ahead.y, o.x, o.y, o.x, o.y);
                // Outside this rectangle the follower walks on even where entry is refused, so
                // obstacles there can't hold it back.
                if (canEnter || !InRect(GetViewRectWithMargin(-1), o.x, o.y)) {
                    // Adding run (0 or 1) relies on ActRun directly following ActWalk.
                    o.actionKind = uint8_t(ActWalk + L.run);
                    if (DistanceToPlayer(kObjectFollower) > 2) o.fast = 1;
                    const uint8_t code = GetTerrainCode(o.floor, ahead.x, ahead.y) & 0xFF;
                    if (IsLedgeTerrain(code)) {
                        o.actionCounter = 0;
                        o.actionKind = ActLedgeJump;
                    }
                }
            } else if (CanObjectEnter(o.floor, r.freeRoaming == 0, 0, ahead.x, ahead.y, o.x, o.y, o.startX, o.startY)) {
                o.actionKind = uint8_t(ActWalk + L.run);
            }
        } else {
            o.facing = L.nextDirection;
            o.actionKind = ActTurn;
        }
    }
    // Rewinds a used-up queue so its slots can be filled again. This also finishes the dropping of
    // a queue above, which clears only the length.
    if (o.queueRead >= o.queueLength) o.queueRead = o.queueLength = 0;
}

}  // namespace

void ResetFieldObjects() {
    // Saved positions count only right after loading a save, on the saved map and outside a
    // transfer; otherwise objects go to their starting places.
    const bool restore = SaveLoadedFlag && CurrentMap == Progress.currentMap && !MapTransfer.active;
    // A pass of its own, so no link from the previous map is left when the second loop begins to
    // fill the cells.
    for (int id = 1; id < kObjectCount; ++id) {
        FieldObjectState[id].tileLink = 0;
        FieldObjectState[id].stacked = 0;
    }
    for (int id = 1; id < kObjectCount; ++id) {
        FieldObjectStateRecord& o = FieldObjectState[id];
        const MapObjectRecord& r = MapObjects[id];
        o.queueLength = o.queueRead = 0;
        o.active = IsMapObjectActive(CurrentMap, uint32_t(id)) ? 1 : 0;
        if (IsActingObject(uint16_t(id)) && id != kObjectFollower) {
            o.movementType = r.movement;
            o.moveRate = r.moveRate;
            o.hidden = 0;
        } else if (id == kObjectFollower) {
            o.movementType = MoveFollowPlayer;
            o.moveRate = 0;
            // The follower starts switched off, whatever the map's activity test returned.
            o.active = 0;
            o.hidden = 0;
        } else {
            o.movementType = MoveNone;
            o.moveRate = r.moveRate;
        }
        o.startX = float(r.startX);
        o.startY = float(r.startY);
        o.startFloor = r.startFloor;
        // A saved position of 0, 0 counts as none and falls back to the start position.
        if (!restore || (Progress.objectX[id] == 0 && Progress.objectY[id] == 0)) {
            o.x = o.startX;
            o.y = o.startY;
            o.floor = o.startFloor;
            // Movement types 2 to 4 also give the starting facing; all others start with 1.
            o.facing = r.movement == 2 || r.movement == 3 || r.movement == 4 ? r.movement : 1;
        } else {
            o.x = float(int16_t(Progress.objectX[id]));
            o.y = float(int16_t(Progress.objectY[id]));
            o.floor = Progress.objectState1[id] < 2 ? Progress.objectState1[id] : 0;
            const uint8_t f = Progress.objectState2[id];
            o.facing = f >= 1 && f <= 4 ? f : 1;
        }
        // Cell 0, 0 stands for "not on the map", the same rule StepFieldObject applies.
        if (o.x == 0 && o.y == 0) o.active = 0;
        o.actionKind = o.foot = o.actionCounter = o.stepCounter = o.cancel = 0;
        o.sightState = SightWatching;
        o.fast = 0;
        o.offsetX = o.offsetY = 0;
        // Three frames per facing: facing 3 starts at frame 6.
        o.frame = uint8_t((o.facing - 1) * 3);
        // The middle of a 16-pixel cell: cell 5 gives 88.
        o.pixelX = o.x * 16 + 8;
        o.pixelY = o.y * 16 + 8;
        // Warps go into their cells even when inactive; other objects only when active.
        if (id >= kFirstWarpObject || o.active) {
            SetCellObject(o.floor, uint16_t(id), 1, o.x, o.y);
            if (IsActingObject(uint16_t(id))) {
                MarkCellTile(o.floor, 1, o.x, o.y);
                MarkCellSprite(o.floor, 1, o.x, o.y);
            }
        }
    }
    FieldObjectState[0].active = 0;
}

static void DecideObjectAction(uint16_t id) {
    if (!IsActingObject(id) && id != 0) return;
    if (id == 0) return;
    ObjectLoopRecord& L = ObjectLoop;
    FieldObjectStateRecord& o = FieldObjectState[id];
    MapObjectRecord& r = MapObjects[id];
    L.directionToPlayer = DirectionFromDelta(PlayerMoveState.x - o.x, PlayerMoveState.y - o.y);
    // The record is shared, so the previous object's choice must be cleared. A held object keeps
    // these zeros and stands unless it has queued actions.
    L.nextDirection = L.turn = L.spin = L.emote = L.run = 0;
    // A lock or running event stops sight and free movement, but not queued actions, and it never
    // holds the follower.
    const bool held = (EventInputLock || IsEventProgramRunning()) && id != kObjectFollower;
    if (!held) {
        if (o.sightState == SightWatching) CheckSight(id, o, r);
        RandomDecision(id, o);
    }
    if (o.sightState == SightSpotted && PlayerIdle()) SpottedReaction(id, o);
    // New actions are chosen only between steps, so a step under way is not cut short.
    if (o.stepCounter == 0) TakeDecision(id, o, r);
}

// Works on ObjectLoop.current, which the caller sets first.
void StepFieldObject() {
    const uint16_t id = ObjectLoop.current;
    if (id >= kObjectCount) return;
    FieldObjectStateRecord& e = FieldObjectState[id];
    // The cell must be cleared before the action runs, while x and y still name the old cell. An
    // object linked underneath is then put back into it.
    SetCellObject(e.floor, 0, 0, e.x, e.y);
    const uint16_t l = e.tileLink;
    if (l != 0 && l < kObjectCount) {
        if (FieldObjectState[l].active || l >= kFirstMarkerObject) SetCellObject(e.floor, l, 0, e.x, e.y);
        FieldObjectState[l].stacked = 0;
    }
    e.tileLink = 0;
    if (IsActingObject(id)) RunObjectAction(id);
    // Written as a negated test so that a position that is not a number also fails. Such objects
    // move to 0, 0 and go inactive.
    if (!(e.x >= 0 && e.y >= 0 && e.x < MapLoad.width && e.y < MapLoad.height) || (e.x == 0 && e.y == 0)) {
        e.x = e.y = 0;
        e.active = 0;
    }
    if (e.active || id >= kFirstWarpObject) {
        // The follower takes over the player's floor; other objects change floor through the
        // terrain they stand on.
        if (id == kObjectFollower) {
            e.floor = PlayerMoveState.floor;
        } else {
            const uint8_t code = GetTerrainCode(e.floor, e.x, e.y) & 0xFF;
            if (code == TerrainToFloor0) e.floor = 0;
            if (code == TerrainToFloor1) e.floor = 1;
        }
        SetCellObject(e.floor, id, 1, e.x, e.y);
        if (IsActingObject(id) && MapObjects[id].stepOn == 0) {
            MarkCellTile(e.floor, 0, e.x, e.y);
            // Turns pixels back into cells, so the sprite mark follows the drawn position: pixel
            // 88 gives cell 5.
            MarkCellSprite(e.floor, 0, (e.pixelX - 8) / 16, (e.pixelY - 8) / 16);
        }
    }
}

void UpdateFieldObjects() {
    ObjectLoopRecord& L = ObjectLoop;
    // An object that steps into a cell scanned later would be met again in the same frame; these
    // marks keep it to one update.
    for (uint8_t& u : L.updated) u = 0;
    const CellRect area = GetViewRectWithMargin(0);
    const CellRect visible = GetViewRect(true);
    FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
    // The follower goes first, and only when its cell really holds it. It is marked as updated
    // afterwards either way, so the scan below passes over it.
    if (f.active && GetCellObject(f.floor, f.x, f.y) == kObjectFollower) {
        L.current = kObjectFollower;
        DecideObjectAction(kObjectFollower);
        StepFieldObject();
        if (InRect(visible, f.x, f.y)) AddToDrawRow(kObjectFollower);
    }
    // Every frame, also while it is off: a follower linked under another
    // object comes back into the cell when that object steps off (linked
    // followers always do), and only this takes it out again.
    if (!CanLeadDollFollow()) SetObjectActive(kObjectFollower, CurrentMap, 0, 1);
    L.updated[kObjectFollower] = 1;
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t x = area.left; x < area.right; ++x)
            for (int32_t y = area.top; y < area.bottom; ++y) {
                const uint16_t id = GetCellObject(floor, float(x), float(y));
                if (id == 0 || id >= kObjectCount || L.updated[id]) continue;
                // Inactive objects are skipped, except warps, which stay in their cells while
                // inactive.
                if (id < kFirstWarpObject && !FieldObjectState[id].active) continue;
                L.current = id;
                DecideObjectAction(id);
                StepFieldObject();
                // Also an object that went inactive in its step (a vanish
                // shows its last picture in the frame it ends), and markers
                // and warps, whose drawing draws nothing.
                const FieldObjectStateRecord& o = FieldObjectState[id];
                if (InRect(visible, o.x, o.y)) AddToDrawRow(id);
                L.updated[id] = 1;
            }
}
