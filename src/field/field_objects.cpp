/*
 * Steps, places and draws the objects of a map. RunObjectAction picks the step for an object's
 * action kind from a table and runs one frame of it, which chooses the picture frame and, for a
 * move, shifts the pixel position; the tile position jumps ahead when a move begins and the pixels
 * catch up. A cell holds one object id, and others on that tile hang from it through tileLink, a
 * chain that activation, placing and the follower's return all work on. DrawFieldObject turns the
 * resulting state into the picture and, in its other pass, into a mirrored one.
 */
#include "field/field_objects.h"

#include <cmath>

#include "data/progress.h"
#include "data/puppet_make.h"
#include "field/action_steps.h"
#include "field/field_module.h"
#include "field/party_script.h"
#include "field/player_move.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"

FieldObjectStateRecord FieldObjectState[kObjectCount];
uint16_t CameraFocusObject = 0;

namespace {

constexpr double kDegree = PI / 180.0;

// The mark carries the object's current foot, so it matters whether a step calls this before or
// after changing feet: walking marks first, running changes first.
void TrackMark(const FieldObjectStateRecord& o, uint8_t facing, float x, float y) {
    MarkCellTrack(o.floor, 0, facing, o.foot, x, y);
}

// Height of a jump along half a sine wave. Screen y grows downwards, so up is negative: 90 degrees
// gives -8 pixels, 0 and 180 give 0.
float Arc(double degrees) { return float(-8 * std::sin(degrees * kDegree)); }

// An object's action steps, one frame each; `image` is the object's image id.
// The kinds the player has too run the shared step.

void ObjectStand(FieldObjectStateRecord& o, uint16_t) { o.frame = StandStep(o); }
void ObjectTurn(FieldObjectStateRecord& o, uint16_t) { o.frame = TurnStep(o); }
void ObjectWait(FieldObjectStateRecord& o, uint16_t) { o.frame = WaitStep(o); }
// An object's balloon and hidden toggle clear its action counter; the
// player's run it on.
void ObjectEmote(FieldObjectStateRecord& o, uint16_t) {
    o.actionCounter = 0;
    o.frame = EmoteStep(o);
}
void ObjectWalkInPlace(FieldObjectStateRecord& o, uint16_t) { o.frame = WalkInPlaceStep(o); }
void ObjectHop(FieldObjectStateRecord& o, uint16_t) { o.frame = HopStep(o, Arc(o.actionCounter * 11.25)); }
void ObjectSpin(FieldObjectStateRecord& o, uint16_t) { o.frame = SpinStep(o); }
void ObjectToggleHidden(FieldObjectStateRecord& o, uint16_t) {
    o.actionCounter = 0;
    o.frame = ToggleHiddenStep(o);
}
void ObjectSlide(FieldObjectStateRecord& o, uint16_t) { o.frame = SlideStep(o); }
void ObjectPaceSlowly(FieldObjectStateRecord& o, uint16_t) { o.frame = PaceSlowlyStep(o); }

// Leaves the map in 18 frames, showing its facing's three frames 6 frames
// each; inactive as it ends (its cell entry stays).
void ObjectVanish(FieldObjectStateRecord& o, uint16_t) {
    o.frame = uint8_t(StandingPose(o.facing) + o.actionCounter / 6);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 18);
    AdvanceStep(o, 18);
    // AdvanceStep brings the counter back to 0 after the last frame, which is how the end of the
    // action is recognised. The flag is cleared directly, without SetObjectActive, so the map's
    // stored flag is not touched either.
    if (o.stepCounter == 0) o.active = 0;
}

// A tile ahead in 16 frames, a pixel a frame.
void ObjectWalk(FieldObjectStateRecord& o, uint16_t) {
    if (o.stepCounter == 0) {
        // Marked before StepToNextTile, which changes x and y to the tile ahead; the mark belongs
        // on the tile being left.
        TrackMark(o, o.facing, o.x, o.y);
        StepToNextTile(o, o.facing);
    }
    if (o.actionCounter == 0) o.foot ^= 1;
    MoveWalkerPixels(o, o.facing, 1);
    o.frame = o.actionCounter < 8 ? SteppingPose(o) : StandingPose(o.facing);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 16);
    AdvanceStep(o, 16);
}

// The running pose: doll sheets (images 400-656) change feet every 4 frames,
// the others every 8; image 991 runs in its own rows.
uint8_t RunFrame(const FieldObjectStateRecord& o, uint16_t image) {
    // At counter 5 a doll sheet stands (5 / 4 = 1, odd) while another image still steps (5 / 8 =
    // 0).
    const bool stepping = image >= 400 && image <= 656 ? (o.actionCounter / 4) % 2 == 0 : (o.actionCounter / 8) % 2 == 0;
    uint8_t frame = uint8_t(stepping ? SteppingPose(o) : StandingPose(o.facing));
    if (image == 991) frame = uint8_t(frame + 12);
    return frame;
}

// A tile ahead in 8 frames (5 when fast); a dash takes 2 frames, 8 pixels a
// frame.
void ObjectRun(FieldObjectStateRecord& o, uint16_t image) {
    if (o.stepCounter == 0) StepToNextTile(o, o.facing);
    // One mark per 16 frames of the pose, so on every second tile at 8 frames a tile.
    // StepToNextTile has already moved x and y ahead; taking off the facing vector gives the tile
    // being left.
    if (o.actionCounter == 0) {
        o.foot ^= 1;
        const TilePoint v = FacingVector(o.facing);
        TrackMark(o, o.facing, o.x - v.x, o.y - v.y);
    }
    const bool dash = o.actionKind == ActDash;
    // Speed and duration belong together, since their product must be the 16 pixels of a tile: 2 x
    // 8, 3.2 x 5 and 8 x 2. Changing one alone would leave the pixels out of step with the tile.
    MoveWalkerPixels(o, o.facing, dash ? 8.0f : o.fast ? 3.2f : 2.0f);
    o.frame = RunFrame(o, image);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 16);
    AdvanceStep(o, dash ? 2 : o.fast ? 5 : 8);
}

// A tile back in 16 frames, still facing ahead.
void ObjectStepBack(FieldObjectStateRecord& o, uint16_t) {
    const uint8_t back = OppositeFacing(o.facing);
    if (o.stepCounter == 0) StepToNextTile(o, back);
    if (o.actionCounter == 0) {
        o.foot ^= 1;
        const TilePoint v = FacingVector(back);
        TrackMark(o, o.facing, o.x - v.x, o.y - v.y);
    }
    MoveWalkerPixels(o, back, 1);
    o.frame = o.actionCounter < 8 ? SteppingPose(o) : StandingPose(o.facing);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 16);
    AdvanceStep(o, 16);
}

// Over a ledge: two tiles in 16 frames on an arc, with the hop sound as it
// takes off.
void ObjectLedgeJump(FieldObjectStateRecord& o, uint16_t) {
    if (o.stepCounter == 0) {
        PlaySoundEffect(SoundHop);
        TrackMark(o, o.facing, o.x, o.y);
    }
    // Each tile takes 8 frames at 2 pixels, so the tile position moves on at the start of each
    // half.
    if (o.stepCounter == 0 || o.stepCounter == 8) StepToNextTile(o, o.facing);
    if (o.actionCounter == 0) o.foot ^= 1;
    MoveWalkerPixels(o, o.facing, 2);
    o.offsetY = Arc(o.actionCounter * 11.25);
    o.frame = o.actionCounter < 16 ? SteppingPose(o) : StandingPose(o.facing);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 32);
    AdvanceStep(o, 16);
}

// A lunge at the tile ahead without leaving its own, 12 frames: 4 frames
// forward 2 pixels a frame, the bump, 8 frames back on an arc and a landing
// mark.
void ObjectLunge(FieldObjectStateRecord& o, uint16_t) {
    const int s = o.stepCounter;
    if (s < 4) {
        if (s == 0) TrackMark(o, o.actionCounter == 0 ? o.facing : 0, o.x, o.y);
        MoveWalkerPixels(o, o.facing, 2);
    } else {
        if (s == 4) PlaySoundEffect(SoundBump);
        // Eight frames back at 1 pixel undo the four forward at 2, so the object ends on the pixel
        // it left.
        MoveWalkerPixels(o, OppositeFacing(o.facing), 1);
        // Frame 7 is the top of the arc (4 x 22.5 = 90 degrees) and frame 11 is back on the ground
        // (180).
        o.offsetY = Arc((s - 3) * 22.5);
    }
    o.frame = o.actionCounter < 8 ? SteppingPose(o) : StandingPose(o.facing);
    o.actionCounter = uint8_t((o.actionCounter + 1) % 12);
    AdvanceStep(o, 12);
    if (o.stepCounter == 0) MarkCellLanding(o.floor, o.x, o.y);
}

using ObjectActionStep = void (*)(FieldObjectStateRecord&, uint16_t image);
// RunObjectAction indexes this table with the action kind itself, so the entries must stand in the
// order of the kinds. A new kind needs an entry at its own index or the assertion below stops the
// build.
constexpr ActionTableEntry<ObjectActionStep> kObjectActions[] = {
    {ActStand, ObjectStand},
    {ActBump, ObjectStand},             // the player's only
    {ActTurn, ObjectTurn},
    {ActWaitLong, ObjectWait},
    {ActWaitShort, ObjectWait},
    {ActEmote, ObjectEmote},
    {ActWalkInPlace, ObjectWalkInPlace},
    {ActHop, ObjectHop},
    {ActSpinA, ObjectSpin},
    {ActSpinB, ObjectSpin},
    {ActToggleHidden, ObjectToggleHidden},
    {ActChangeForm, ObjectStand},       // the player's only
    {ActVanish, ObjectVanish},
    {ActWalk, ObjectWalk},
    {ActRun, ObjectRun},
    {ActSlide, ObjectSlide},
    {ActStepBack, ObjectStepBack},
    {ActLedgeJump, ObjectLedgeJump},
    {ActBoardBoat, ObjectStand},        // the player's only
    {ActLeaveBoat, ObjectStand},        // the player's only
    {ActLunge, ObjectLunge},
    {ActFaceTarget, ObjectStand},       // no step of its own
    {ActPaceSlowly, ObjectPaceSlowly},
    {ActWarpFlash, ObjectStand},        // the player's only
    {ActDash, ObjectRun},
};
static_assert(CoversEveryActionKind(kObjectActions), "an object step for every action kind, at its index");

// Takes an object out of the cell at its tile, bringing back what stood
// linked below it.
void LeaveCell(uint16_t id) {
    FieldObjectStateRecord& o = FieldObjectState[id];
    const uint16_t head = GetCellObject(o.floor, o.x, o.y);
    if (head == id) {
        SetCellObject(o.floor, 0, 0, o.x, o.y);
        const uint16_t l = o.tileLink;
        if (l != 0 && l < kObjectCount) {
            // The next object becomes the cell's head only if it is active or its id is
            // kFirstMarkerObject or above; those ids count even when inactive.
            if (FieldObjectState[l].active || l >= kFirstMarkerObject) SetCellObject(o.floor, l, 0, o.x, o.y);
            FieldObjectState[l].stacked = 0;
        }
        o.tileLink = 0;
    } else if (head != 0 && head < kObjectCount && FieldObjectState[head].tileLink == id) {
        FieldObjectState[head].tileLink = 0;
        o.stacked = 0;
    }
}

// True when `object` is already linked somewhere below `head` on its tile
// (refreshing such an object must not link it again: it would link to itself
// and stay in the cell after it walked away).
bool HangsUnder(uint16_t head, uint16_t object) {
    uint16_t l = FieldObjectState[head].tileLink;
    // The number of links followed is capped at the number of objects, so a chain that closes on
    // itself still ends.
    for (int seen = 0; l != 0 && l < kObjectCount && seen < kObjectCount; ++seen) {
        if (l == object) return true;
        l = FieldObjectState[l].tileLink;
    }
    return false;
}

}  // namespace

TilePoint FacingVector(uint8_t facing) {
    Vec2 v;
    GetDirectionVector(v, facing);
    return {v.x, v.y};
}

uint8_t OppositeFacing(uint8_t facing) {
    static const uint8_t kOpposite[5] = {0, 4, 3, 2, 1};
    return facing <= 4 ? kOpposite[facing] : 0;
}

void RunObjectAction(uint16_t object) {
    if (!IsActingObject(object)) return;
    FieldObjectStateRecord& o = FieldObjectState[object];
    // Steps that jump set offsetY anew on each frame; without the reset the last height would stay
    // after the action ends.
    o.offsetX = o.offsetY = 0;
    const ObjectActionStep step = o.actionKind < kActionKinds ? kObjectActions[o.actionKind].step : ObjectStand;
    step(o, MapObjects[object].image);
}

void QueueObjectAction(uint16_t object, uint8_t kind, uint8_t direction, uint8_t parameter) {
    if (object >= kObjectCount) return;
    FieldObjectStateRecord& o = FieldObjectState[object];
    // A request is dropped without notice if the object's tile is outside the view, the object is
    // inactive or its queue is full, so callers cannot count on it being taken.
    const CellRect area = GetViewRectWithMargin(0);
    const int32_t x = int32_t(o.x), y = int32_t(o.y);
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
    if (!o.active || o.queueLength >= kActionQueueLength) return;
    o.queue[o.queueLength++] = {kind, direction, parameter};
    // The active flag is passed back unchanged: the call puts the object into its cell or chain
    // again if it is missing there, and the last argument keeps the map's stored flag as it is.
    SetObjectActive(object, CurrentMap, o.active, 1);
}

// Switches an object on or off and updates its cell. Map 0 stands for the current map; for another
// map just the stored flag changes, and with noSave set not even that.
void SetObjectActive(uint16_t object, uint16_t map, uint8_t active, uint8_t noSave) {
    if (object >= kObjectCount) return;
    if (map == 0) map = CurrentMap;
    if (map == CurrentMap) {
        FieldObjectStateRecord& o = FieldObjectState[object];
        o.active = active ? 1 : 0;
        const uint16_t head = GetCellObject(o.floor, o.x, o.y);
        // Ids from kFirstWarpObject up skip this branch when switched off and go through the ones
        // below, so they keep or regain their place in the cell while inactive.
        if (!o.active && object < kFirstWarpObject) {
            if (head == object) {
                SetCellObject(o.floor, 0, 0, o.x, o.y);
                const uint16_t l = o.tileLink;
                if (l != 0 && l < kObjectCount) {
                    if (FieldObjectState[l].active) SetCellObject(o.floor, l, 0, o.x, o.y);
                    FieldObjectState[l].stacked = 0;
                }
                o.tileLink = 0;
            }
        } else if (head == 0) {
            o.stacked = 0;
            SetCellObject(o.floor, object, 0, o.x, o.y);
        } else if (head != object && head < kObjectCount && !HangsUnder(head, object)) {
            // Inserted right below the head: if A heads the cell with B under it, adding C gives
            // A, C, B. The head's old link must be taken over before it is overwritten.
            o.tileLink = FieldObjectState[head].tileLink;
            FieldObjectState[head].tileLink = object;
            o.stacked = 1;
        }
    }
    if (!noSave) SetMapObjectActive(map, object, active ? 1 : 0);
}

uint8_t IsObjectActive(uint16_t object) { return object < kObjectCount ? FieldObjectState[object].active : 0; }

bool IsObjectBusy(uint16_t object) {
    if (object >= kObjectCount) return false;
    const FieldObjectStateRecord& o = FieldObjectState[object];
    return o.active && (o.stepCounter != 0 || o.queueLength != 0);
}

void SetObjectMovement(uint16_t object, uint8_t movementType, uint32_t moveRate) {
    if (!(object < kFirstMarkerObject || (object >= kObjectTournamentOpponent && object <= kObjectPartnerDoll))) return;
    FieldObjectStateRecord& o = FieldObjectState[object];
    o.movementType = movementType;
    // Rate 0 leaves the old rate, and one too large for a byte becomes 0: 40 is stored as 40, 300
    // as 0.
    if (moveRate != 0) o.moveRate = moveRate > 255 ? 0 : uint8_t(moveRate);
}

TilePoint GetObjectTilePos(uint16_t object) {
    const FieldObjectStateRecord& o = FieldObjectState[object < kObjectCount ? object : 0];
    return {o.x, o.y};
}

uint8_t GetObjectFacing(uint16_t object) { return FieldObjectState[object < kObjectCount ? object : 0].facing; }

TilePoint GetTileAheadOfObject(uint16_t object) {
    const FieldObjectStateRecord& o = FieldObjectState[object < kObjectCount ? object : 0];
    const TilePoint v = FacingVector(o.facing);
    return {o.x + v.x, o.y + v.y};
}

void PlaceObject(uint16_t object, float x, float y, uint8_t floor) {
    // Coordinates of 0 or less are refused as well as those past the map. Written as a negated
    // test, it also refuses NaN, for which these comparisons are false.
    if (object >= kObjectCount || !(x > 0 && x < MapLoad.width && y > 0 && y < MapLoad.height)) return;
    FieldObjectStateRecord& o = FieldObjectState[object];
    // Must come before the new position is stored: LeaveCell looks the object up under its old
    // tile, and afterwards its id would be left behind there.
    LeaveCell(object);
    o.stacked = 0;
    o.x = x;
    o.y = y;
    if (floor < 2) o.floor = floor;
    SetCellObject(o.floor, object, 1, o.x, o.y);
    o.pixelX = o.x * 16 + 8;
    o.pixelY = o.y * 16 + 8;
    o.stepCounter = 0;
    o.actionCounter = 0;
}

static void PlaceFollower(float x, float y, uint8_t floor) { PlaceObject(kObjectFollower, x, y, floor); }

uint16_t GetObjectPayload(uint16_t object) { return object < kObjectCount ? MapObjects[object].payload : 0; }
uint8_t IsStepOnTrigger(uint16_t object) { return object < kObjectCount ? MapObjects[object].stepOn : 0; }

TilePoint GetFocusObjectPixelPos() {
    const FieldObjectStateRecord& o = FieldObjectState[CameraFocusObject < kObjectCount ? CameraFocusObject : 0];
    return {o.pixelX, o.pixelY};
}

uint8_t DirectionToObject(uint16_t object, float x, float y) {
    const TilePoint p = GetObjectTilePos(object);
    return DirectionFromDelta(p.x - x, p.y - y);
}

int32_t DistanceToPlayer(uint16_t object) {
    const TilePoint p = GetObjectTilePos(object);
    // Each axis is cut to whole tiles before adding: 1.5 across and 1.5 down count as 2, not 3.
    return int32_t(std::fabs(PlayerMoveState.x - p.x)) + int32_t(std::fabs(PlayerMoveState.y - p.y));
}

// Looks up one frame and gives 0 for numbers outside the tables. Images 401 to 899 have several
// sheets, each starting 36 slots after the one before: image 450, sheet 2, frame 5 is slot 77. For
// the others the sheet number does not change the result.
int ObjectFrameHandle(uint32_t image, uint32_t sheet, uint32_t frame) {
    if (frame >= 36 || sheet >= 4) return 0;
    if (image == 991) return frame < 24 ? ObjectImage991[frame] : 0;
    if (image >= 990) return 0;
    if (image >= 401 && image <= 899) return ObjectImages[image][sheet * 36 + frame];
    return ObjectImages[image][frame];
}

int GetObjectImageHandle(uint32_t image) {
    if (image == 1000 || image == 1001) return PlayerImages.chips[image - 1000][0];
    if (image >= 1024) return -1;
    if (image == 990) return ObjectImage990[0];
    if (image == 991) return ObjectImage991[0];
    return image < 990 ? ObjectImages[image][0] : -1;
}

int GetCharaFrameHandle(uint32_t chara, uint32_t sheet, uint32_t frame) {
    if (frame >= 36 || chara + 400 >= 1024 || sheet >= 4) return -1;
    return ObjectFrameHandle(chara + 400, sheet, frame);
}

bool CanLeadDollFollow() {
    PuppetRecord lead;
    DecodePartyPuppet(0, &lead);
    return Progress.party[0].hp > 0 && lead.species != 0;
}

void RestoreFollower() {
    FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
    const PlayerMoveStateRecord& p = PlayerMoveState;
    if ((!f.active || f.stacked) && p.moveForm == MoveFormWalk && p.actionKind != ActBoardBoat &&
        p.actionKind != ActLeaveBoat) {
        const TilePoint behind = GetTileBehindPlayer();
        // Only a tile the follower can be put on: a player who arrives beside
        // the map's top row or left column (a warp there) has none behind
        // him, and the follower must not be switched on where it can't stand.
        const bool placeable = behind.x > 0 && behind.x < MapLoad.width && behind.y > 0 && behind.y < MapLoad.height;
        if (placeable && CanObjectEnter(p.floor, 0, 1, behind.x, behind.y, behind.x, behind.y, behind.x, behind.y) &&
            CanLeadDollFollow()) {
            // An active object that hung under the follower gets the old cell before the follower
            // leaves, and the link is cut so it is not carried to the new tile.
            const uint16_t l = f.tileLink;
            if (l != 0 && l < kObjectCount) {
                if (FieldObjectState[l].active) SetCellObject(f.floor, l, 0, f.x, f.y);
                f.tileLink = 0;
            }
            // Switched on first, at its old tile; PlaceObject then takes it out of there and into
            // the new cell.
            SetObjectActive(kObjectFollower, CurrentMap, 1, 1);
            PlaceFollower(behind.x, behind.y, p.floor);
            f.facing = p.facing;
        }
    }
    // Runs on every call, moved or not: if the follower's cell is empty but an active object is
    // still linked below it, that object gets the cell.
    if (GetCellObject(f.floor, f.x, f.y) == 0 && f.tileLink != 0) {
        const uint16_t l = f.tileLink;
        if (l < kObjectCount && FieldObjectState[l].active) SetCellObject(f.floor, l, 0, f.x, f.y);
        f.tileLink = 0;
    }
}

int EmoteIconFrame(uint8_t icon, int32_t step) {
    // Each frame lasts 6 steps. At step 30 the quotient is 5: icon 11 loops to frame 1, while the
    // others hold frame 3, which they reach at step 18.
    const int f = step / 6;
    return icon == 11 ? f % 4 : (f > 3 ? 3 : f);
}

bool IsActingObject(uint16_t id) {
    return (id >= 1 && id <= kLastOperatorObject) || (id >= kObjectTournamentOpponent && id <= kObjectPartnerDoll);
}

Image990AnimationRecord Image990Animation;

int StepImage990Animation(float pixelX, float pixelY) {
    Image990AnimationRecord& a = Image990Animation;
    // The counter advances by calls, so the pace depends on one call per drawn frame. The caller
    // divides it by 4: a moving object shows each of the four frames for 4 calls, and one that
    // stands returns to the first.
    if (pixelX != a.lastX || pixelY != a.lastY) a.counter = (a.counter + 1) % 16;
    else a.counter = 0;
    a.lastX = pixelX, a.lastY = pixelY;
    return a.counter;
}

void DrawFieldObject(uint16_t object, int pass, float cameraX, float cameraY) {
    if (object >= kObjectCount) return;
    FieldObjectStateRecord& o = FieldObjectState[object];
    MapObjectRecord& r = MapObjects[object];
    uint32_t sheet = 0;
    // The partner doll, the follower and the tournament opponent get their image at drawing time.
    // It is written into the map's object record, from which RunObjectAction passes it to the
    // steps. Species 50 gives image 450.
    if (object == kObjectPartnerDoll) {
        if (Progress.favouriteSpecies >= 512) return;
        sheet = PartnerGiftRecord.costume;
        r.image = uint16_t(Progress.favouriteSpecies + 400);
    } else if (object == kObjectFollower) {
        PuppetRecord lead;
        DecodePartyPuppet(0, &lead);
        if (lead.species >= 512) return;
        sheet = lead.costume;
        r.image = uint16_t(lead.species + 400);
    } else if (object == kObjectTournamentOpponent) {
        r.image = TournamentLink.pickedEntrantImage ? TournamentLink.pickedEntrantImage() : 0;
    } else if (object < 1 || object > kLastOperatorObject) {
        return;
    }
    // A sheet or image out of the tables draws nothing instead of reading
    // beyond them.
    if (sheet >= 4) return;
    // Sets the 32 x 32 frame around the tile's centre so that their lower edges meet: before the
    // camera is added, a centre at y 88 gives rows 64 to 95, and the tile ends at 95 too.
    const float baseX = o.pixelX + cameraX - 16, baseY = o.pixelY + cameraY - 24;
    if (pass == 0) {
        if (o.hidden) return;
        if (r.image == 990) {
            DrawImage(int(o.pixelX + cameraX - 48), int(o.pixelY + cameraY - 32),
                      ObjectImage990[StepImage990Animation(o.pixelX, o.pixelY) / 4], 1);
            return;
        }
        DrawImage(int(baseX + o.offsetX), int(baseY + o.offsetY), ObjectFrameHandle(r.image, sheet, o.frame), 1);
        DrawObjectEmote(object, cameraX, cameraY);
        return;
    }
    if (o.hidden || o.floor != 0 || r.image == 990) return;
    // The mirrored picture is four times as large and upside down, since its second y is 128 above
    // the first: with baseY 64 it runs from 496 up to 368. Subtracting offsetY moves it down as
    // the object jumps up; -8 shifts it 32 pixels lower.
    const float top = 4 * (baseY + 60 - o.offsetY);
    DrawImageStretchedF(4 * baseX, top, 4 * baseX + 128, top - 128, ObjectFrameHandle(r.image, sheet, o.frame), 1);
}

void DrawObjectEmote(uint16_t object, float cameraX, float cameraY) {
    if (object >= kObjectCount) return;
    const FieldObjectStateRecord& o = FieldObjectState[object];
    if (o.actionKind != ActEmote || o.stepCounter == 0 || o.actionParameter >= kEmoteIcons) return;
    // The 8 added centres the 16-pixel balloon over the 32-pixel frame, and the 8 taken off lifts
    // half of it above the frame's top.
    const float x = o.pixelX + cameraX - 16 + o.offsetX + 8, y = o.pixelY + cameraY - 24 + o.offsetY - 8;
    DrawImage(int(x), int(y), FieldCommonImages.emotes[o.actionParameter][EmoteIconFrame(o.actionParameter, o.stepCounter)], 1);
}
