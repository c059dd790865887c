/*
 * Keeps the runtime state of each map tile on two floors and answers from it what is drawn there
 * and who may step there. Movers report tiles, sprites, landings and tracks through the MarkCell
 * functions; RunChipPass then turns these marks into ages, and the ages into chip pictures,
 * overlays and sounds. Marks must be set before the pass of their frame, since the pass ends by
 * moving them to the "before" fields and clearing them. Object ids and the player's mark live in
 * the same cells, and the CanEnter checks combine them with the terrain codes. MapRect bounds
 * nearly all of this and has to be set first.
 */
#include "field/map_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "field/field_cells.h"
#include "field/field_module.h"
#include "field/camera_queue.h"
#include "field/field_objects.h"
#include "field/player_move.h"
#include "field/map_files.h"
#include "field/map_object_ids.h"
#include "framework/sound.h"

MapCell MapCellArray[2 * kCellSide * kCellSide];
CellRect MapRect;
int32_t OutOfMapPattern[4][2][2];

namespace {

// Truncates a tile coordinate toward zero; false for values no map reaches.
bool ToCell(float v, int32_t& out) {
    // Written as a negated test so that NaN fails too; converting NaN or a huge float to an
    // integer is undefined. Truncation takes -0.5 to 0, so a position just left of or above the
    // map still counts as the first column or row.
    if (!(v > -1.0e6f && v < 1.0e6f)) return false;
    out = int32_t(v);
    return true;
}

// Right and bottom are exclusive.
bool InRect(const CellRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The cell of tile coordinates inside a rectangle, else null.
MapCell* CellIn(const CellRect& r, uint8_t floor, float fx, float fy, int32_t* cx = nullptr, int32_t* cy = nullptr) {
    // A null result covers a bad floor, an unusable coordinate and a tile outside the rectangle.
    // cx and cy are written only once the tile lies inside it, so callers that read them preset
    // them.
    int32_t x, y;
    if (floor >= 2 || !ToCell(fx, x) || !ToCell(fy, y) || !InRect(r, x, y)) return nullptr;
    if (cx) *cx = x;
    if (cy) *cy = y;
    return CellAt(floor, x, y);
}

// Ages stop at 127 instead of wrapping to 0, which would look like a fresh entry.
uint8_t Saturate(uint8_t v) { return v >= 127 ? 127 : uint8_t(v + 1); }

int ChipImage(int slot, int chip) {
    // Each slot owns 256 consecutive pictures: slot 2, chip 5 is index 517.
    const int k = slot * 256 + chip;
    return k >= 0 && k < 1024 ? FieldSurfaces.chipImages[k] : 0;
}

// The chip record of a chip cell, or null for a slot beyond the four.
const ChipAttributeRecord* ChipRecord(uint16_t cell) {
    // The high byte of a cell is the slot and the low byte the chip: 0x0203 is chip 3 of slot 2.
    const int slot = cell >> 8;
    return slot < 4 ? &ChipAttributeTables[slot][cell & 0xFF] : nullptr;
}

// Classes 0, 1 and 2 hold a picture for 8, 16 and 32 frames; higher classes count as 2.
int FramesPer(const ChipAttributeRecord& r) { return 8 << (r.speedClass <= 2 ? r.speedClass : 2); }
// A table that never received its file counts one frame per chip.
int FrameCount(const ChipAttributeRecord& r) { return std::clamp<int>(r.frameCount, 1, 4); }

// Sheet or cell numbers out of range give 0, which also stands for no overlay.
int EffectCell(int sheet, int cell) {
    return sheet >= 1 && sheet <= 9 && cell >= 0 && cell < 48 ? FieldCommonImages.chipEffects[sheet][cell] : 0;
}

// Whether the object on a cell keeps the player out.
bool ObjectBlocks(uint16_t id) {
    if (id >= 1 && id <= kLastOperatorObject) return MapObjects[id].blocks != 0;
    // A warp keeps others out only while it is inactive; an active one can be stepped on. Ids
    // outside both ranges never block.
    if (id >= kFirstWarpObject && id <= kLastWarpObject) return FieldObjectState[id].active == 0;
    return false;
}

void DirectionVector(int d, float& x, float& y) {
    static const float kX[5] = {0, 0, -1, 1, 0}, kY[5] = {0, 1, 0, 0, -1};
    x = d >= 0 && d <= 4 ? kX[d] : 0;
    y = d >= 0 && d <= 4 ? kY[d] : 0;
}

// Shows the track left on a tile for 63 frames after it was left, in four stages of 16 frames.
// Cells 0-15 of the sheet are footsteps, 16-31 straight tracks and 32-47 corners, each block with
// four stages per shape.
void UpdateFootprint(MapCell& c, int d) {
    c.overlayOffset[d][0] = c.overlayOffset[d][1] = 0;
    if (c.tileLeft < 1 || c.tileLeft > 63 || !c.trackActive) return;
    if (c.tileLeft == 63) c.trackActive = 0;
    const int t = c.tileLeft / 16;
    const int f = c.trackFacing;
    int cell;
    if (c.trackTurn) {
        const int p = c.trackFootOrPrevious;
        // A corner looks the same from both ends: coming down and turning left joins the same two
        // edges as coming right and turning up, so each pair shares one shape.
        if ((p == 1 && f == 2) || (p == 3 && f == 4)) cell = 32 + t;
        else if ((p == 1 && f == 3) || (p == 2 && f == 4)) cell = 36 + t;
        else if ((p == 4 && f == 2) || (p == 3 && f == 1)) cell = 40 + t;
        else if ((p == 4 && f == 3) || (p == 2 && f == 1)) cell = 44 + t;
        else cell = 12 + 4 * f + t;
    } else {
        cell = 4 * f - 4 + t;
        // The left and right foot sit on either side of the walking line.
        const int side = ((c.trackFootOrPrevious ? f + f / 2 : f % 3 + f) % 4) + 1;
        const float scale = (f == 1 || f == 4) ? 3.0f : 1.0f;
        float vx, vy;
        DirectionVector(side, vx, vy);
        c.overlayOffset[d][0] = vx * scale;
        c.overlayOffset[d][1] = vy * scale;
    }
    // Facing 0 has no track picture, so the image cleared by UpdateCell stays 0.
    if (f != 0) c.overlayImage[d] = EffectCell(d, cell);
}

// Frame of a step-triggered animation (modes 2 and 3) from the frames since
// the sprite entered.
int TriggeredFrame(const ChipAttributeRecord& r, int entered) {
    // Frame 1 shows as soon as the age is 1. With 8 frames per picture and 4 pictures, ages 1-7
    // give 1, 8-15 give 2, 16-23 give 3, and from 24 on the chip rests at 0 again.
    const int s = FramesPer(r);
    if (entered != 0 && entered + s < FrameCount(r) * s) {
        FieldSceneState.triggeredAnim = 1;
        return (entered + s) / s;
    }
    return 0;
}

// Frame of an occupied-door animation (modes 4 and 5).
int DoorFrame(const ChipAttributeRecord& r, const MapCell& c) {
    // Opens while the tile is occupied and then holds the last picture; once it is left, the
    // pictures run backwards. With 8 frames and 4 pictures, entry ages 1-8 show 1, 9-16 show 2 and
    // later ones 3; leaving ages 0-7 show 3, 8-15 show 2, and from 24 on 0.
    const int s = FramesPer(r);
    if (c.tileNow) {
        const int u = c.tileEntered + s - 1;
        if (u < FrameCount(r) * s) {
            FieldSceneState.triggeredAnim = 1;
            return u / s;
        }
        return FrameCount(r) - 1;
    }
    const int u = FrameCount(r) * s - c.tileLeft - 1;
    if (u >= 0) {
        FieldSceneState.triggeredAnim = 1;
        return u / s;
    }
    return 0;
}

void UpdateCell(uint8_t floor, int32_t x, int32_t y) {
    // The result isn't checked for null, so the caller may pass only tiles inside the cell array.
    MapCell& c = *CellAt(floor, x, y);
    // Ages grow before the changes are detected, so the pass that sees an entry leaves the age at
    // 0 and the next one sees 1. Sounds tested against 1 therefore play once per entry.
    c.tileEntered = Saturate(c.tileEntered);
    c.tileLeft = Saturate(c.tileLeft);
    c.landingAge = Saturate(c.landingAge);
    if (c.tileNow && c.tileNow != c.tileBefore) c.tileEntered = 0;
    else if (!c.tileNow && c.tileBefore) c.tileLeft = 0;
    c.spriteEntered = Saturate(c.spriteEntered);
    c.spriteLeft = Saturate(c.spriteLeft);
    if (c.spriteNow && c.spriteNow != c.spriteBefore) c.spriteEntered = 0;
    else if (!c.spriteNow && c.spriteBefore) c.spriteLeft = 0;

    c.overlayImage[DrawKindLanding] = 0;
    if (c.landingActive) {
        c.overlayOffset[DrawKindLanding][0] = c.overlayOffset[DrawKindLanding][1] = -8;
        // A landing marked with age 0 is already 1 here; ages 1-31 give cells 0-3, and age 32 ends
        // it.
        if (c.landingAge >= 1 && c.landingAge <= 31) c.overlayImage[DrawKindLanding] = EffectCell(7, c.landingAge / 8);
        else c.landingActive = 0;
    }

    const bool bottomRow = y + 1 >= MapRect.bottom;
    // The bottom row has no tile below, and chips that follow the tile below then stay at frame 0.
    const MapCell* below = bottomRow ? nullptr : CellAt(floor, x, y + 1);
    for (int k = 0; k < 4; ++k) {
        // Floor 0 uses map layers 0-3 and floor 1 layers 4-7.
        const uint16_t chip = GetMapCell(uint8_t(floor * 4 + k), x, y);
        const ChipAttributeRecord* rp = ChipRecord(chip);
        if (rp == nullptr) {
            c.chipImage[k] = 0;
            continue;
        }
        const ChipAttributeRecord& r = *rp;
        const int d = r.drawKind <= 9 ? r.drawKind : 0;
        c.overlayImage[d] = 0;
        switch (d) {
        case DrawKindGrass:
        case DrawKindCherry:
        case DrawKindPinkCherry:
            c.overlayOffset[d][0] = c.overlayOffset[d][1] = -8;
            if (c.spriteEntered >= 1 && c.spriteEntered <= 31) c.overlayImage[d] = EffectCell(d, c.spriteEntered / 8);
            break;
        case DrawKindRipple:
            // Plays once, in the pass after the entry, and is silent on water terrain or while the
            // player is in boat form.
            if (c.spriteEntered == 1 && (GetTerrainCode(0, float(x), float(y)) & 0xFF) != TerrainWater &&
                PlayerMoveState.moveForm != MoveFormBoat)
                PlaySoundEffect(SoundRipple);
            c.overlayOffset[d][0] = c.overlayOffset[d][1] = -8;
            // The ripple starts five frames late: ages 6-36 become 1-31, which give cells 0-3.
            if (c.spriteEntered >= 6 && c.spriteEntered <= 36) c.overlayImage[d] = EffectCell(4, (c.spriteEntered - 5) / 8);
            break;
        case DrawKindFootprint:
        case DrawKindFootprintSmall:
            UpdateFootprint(c, d);
            break;
        case DrawKindGlow:
            c.overlayOffset[d][0] = -92, c.overlayOffset[d][1] = -92;
            c.overlayImage[d] = EffectCell(8, 0);
            break;
        case DrawKindGlow2:
            c.overlayOffset[d][0] = -92, c.overlayOffset[d][1] = -80;
            c.overlayImage[d] = EffectCell(8, 0);
            break;
        default:
            break;
        }
        int frame = 0;
        switch (r.animMode) {
        case ChipLoop:
            // Looping chips read the shared timer, so equal chips move in step across the map.
            frame = (FieldSceneState.chipTimer / FramesPer(r)) % FrameCount(r);
            break;
        case ChipOnEntry:
            if (d == DrawKindGrass && c.spriteEntered == 1) PlaySoundEffect(SoundGrass);
            frame = TriggeredFrame(r, c.spriteEntered);
            break;
        case ChipOnEntryBelow:
            frame = below ? TriggeredFrame(r, below->spriteEntered) : 0;
            break;
        case ChipOpenWhileHere:
            // The sound plays both when the tile is entered and when it is left. The chip above,
            // which follows this tile, adds no sound of its own.
            if (c.tileEntered == 1 || c.tileLeft == 1) {
                if (r.stepSound == 1) PlaySoundEffect(SoundChipStep1);
                if (r.stepSound == 2) PlaySoundEffect(SoundChipStep2);
            }
            frame = DoorFrame(r, c);
            break;
        case ChipOpenWhileBelow:
            frame = below ? DoorFrame(r, *below) : 0;
            break;
        default:
            break;
        }
        // A frame entry names another chip of the same slot; 0 means nothing is drawn for this
        // layer.
        const uint8_t shown = r.frames[frame & 3];
        c.chipImage[k] = shown != 0 ? ChipImage(chip >> 8, shown) : 0;
    }
}

}  // namespace

MapCell* CellAt(uint8_t floor, int32_t x, int32_t y) {
    // Checks the array's bounds, not MapRect. Cells of one column lie next to each other, so y is
    // the fastest index.
    if (floor >= 2 || x < 0 || y < 0 || x >= kCellSide || y >= kCellSide) return nullptr;
    return &MapCellArray[(size_t(floor) * kCellSide + size_t(x)) * kCellSide + size_t(y)];
}

void ResetMapCells() {
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t x = MapRect.left; x < MapRect.right; ++x)
            for (int32_t y = MapRect.top; y < MapRect.bottom; ++y) {
                MapCell* c = CellAt(floor, x, y);
                if (c == nullptr) continue;
                c->playerMark = 0;
                c->objectId = 0;
                c->tileNow = c->tileBefore = c->spriteNow = c->spriteBefore = 0;
                // Age 127 means long ago: a tile doesn't count as just entered or left when the
                // map appears.
                c->tileEntered = c->tileLeft = c->spriteEntered = c->spriteLeft = 127;
                for (int32_t& image : c->overlayImage) image = 0;
            }
}

// Covers 21 by 21 tiles around the camera, whose offset counts 16 to a tile. With x 30.5 and
// offset 32 the centre is column 32, and columns 22-42 are seen. When clamped beyond the map the
// rectangle is empty, and loops over it do nothing.
CellRect GetViewRect(bool clamp) {
    int32_t cx = 0, cy = 0;
    ToCell(PlayerMoveState.x + CameraOffset[0] / 16, cx);
    ToCell(PlayerMoveState.y + CameraOffset[1] / 16, cy);
    CellRect r{cx - 10, cy - 10, cx + 11, cy + 11};
    if (clamp) {
        r.left = std::max(r.left, MapRect.left);
        r.top = std::max(r.top, MapRect.top);
        r.right = std::min(r.right, MapRect.right);
        r.bottom = std::min(r.bottom, MapRect.bottom);
    }
    return r;
}

CellRect GetViewRectWithMargin(int32_t margin) {
    CellRect r = GetViewRect(false);
    r.left = std::max(r.left - margin, MapRect.left);
    r.top = std::max(r.top - margin, MapRect.top);
    r.right = std::min(r.right + margin, MapRect.right);
    r.bottom = std::min(r.bottom + margin, MapRect.bottom);
    return r;
}

void MarkCellTile(uint8_t floor, uint8_t already, float x, float y) {
    MapCell* c = CellIn(GetViewRect(true), floor, x, y);
    if (c == nullptr) return;
    c->tileNow = 1;
    // For someone who already stood there, both the mark and its predecessor are set, so no entry
    // is detected and no entry animation starts.
    if (already) c->tileBefore = 1, c->tileEntered = 127;
}

void MarkCellSprite(uint8_t floor, uint8_t already, float x, float y) {
    MapCell* c = CellIn(GetViewRect(true), floor, x, y);
    if (c == nullptr) return;
    c->spriteNow = 1;
    if (already) c->spriteBefore = 1, c->spriteEntered = 127;
}

void MarkCellLanding(uint8_t floor, float x, float y) {
    MapCell* c = CellIn(GetViewRect(true), floor, x, y);
    if (c == nullptr) return;
    c->landingActive = 1;
    c->landingAge = 0;
}

// footOrPrevious is the foot when turn is 0, and the facing before the turn otherwise. The track
// becomes visible only after the tile has been left.
void MarkCellTrack(uint8_t floor, uint8_t turn, uint8_t facing, uint8_t footOrPrevious, float x, float y) {
    MapCell* c = CellIn(GetViewRect(true), floor, x, y);
    if (c == nullptr) return;
    c->trackActive = 1;
    c->trackTurn = turn;
    c->trackFacing = facing;
    c->trackFootOrPrevious = footOrPrevious;
}

void SetCellObject(uint8_t floor, uint16_t object, uint8_t link, float fx, float fy) {
    int32_t x = 0, y = 0;
    MapCell* c = CellIn(MapRect, floor, fx, fy, &x, &y);
    // Tile (0, 0) stands for "not on the map", so nothing is stored there. The id limit protects
    // the object state array.
    if (c == nullptr || (x == 0 && y == 0) || object >= 1024) return;
    const uint16_t occupant = c->objectId;
    // The newcomer takes the cell and points to the former occupant: 12 arriving on 7 gets
    // tileLink 7, and 7 is marked stacked. An object already stacked gets no new link, since the
    // two could end up pointing at each other.
    if (link && object != 0 && occupant != 0 && occupant != object && !FieldObjectState[object].stacked) {
        FieldObjectState[object].tileLink = occupant;
        FieldObjectState[occupant].stacked = 1;
    }
    c->objectId = object;
}

uint16_t GetCellObject(uint8_t floor, float fx, float fy) {
    int32_t x = 0, y = 0;
    const MapCell* c = CellIn(MapRect, floor, fx, fy, &x, &y);
    return c == nullptr || (x == 0 && y == 0) ? 0 : c->objectId;
}

void MarkPlayerCell(float x, float y, uint8_t value) {
    // Unlike the marks above, this one works anywhere on the map, not just in view.
    if (MapCell* c = CellIn(MapRect, PlayerMoveState.floor, x, y)) c->playerMark = value;
}

uint8_t IsPlayerCell(uint8_t floor, float x, float y) {
    const MapCell* c = CellIn(MapRect, floor, x, y);
    return c ? c->playerMark : 0;
}

uint16_t GetTerrainCode(uint8_t floor, float fx, float fy) {
    int32_t x = 0, y = 0;
    if (CellIn(MapRect, floor, fx, fy, &x, &y) == nullptr) return TerrainOutside;
    // Terrain lies in map layers 8 and 9. The full cell value is returned; the movement checks
    // compare only its low byte.
    return GetMapCell(uint8_t(8 + floor), x, y);
}

static bool TerrainAllows(uint8_t to, uint8_t from, float toX, float toY, float fromX, float fromY) {
    // Ground and raised tiles never join directly; a tile with a default code between them links
    // the two, as it can be entered from anywhere. Ledges are one-way: y grows downward, so a
    // downward ledge lets 5 to 6 pass but not 6 to 5.
    switch (to) {
    case TerrainGround: return from != TerrainRaised;
    case TerrainRaised: return from != TerrainGround && from != TerrainWater && from != TerrainIce;
    case TerrainWall:
    case TerrainSign: return false;
    case TerrainLedgeDown: return fromY < toY;
    case TerrainLedgeLeft: return fromX > toX;
    case TerrainLedgeRight: return fromX < toX;
    case TerrainLedgeUp: return fromY > toY;
    case TerrainWater:
    case TerrainCurrent: return from == TerrainWater;
    case TerrainIce: return from != TerrainRaised;
    default: return true;  // 2, 11-14, 16 and above
    }
}

bool CanPlayerEnter(float toX, float toY, float fromX, float fromY) {
    const uint8_t floor = PlayerMoveState.floor;
    const MapCell* c = CellIn(MapRect, floor, toX, toY);
    if (c == nullptr || ObjectBlocks(c->objectId)) return false;
    const uint8_t to = GetTerrainCode(floor, toX, toY) & 0xFF, from = GetTerrainCode(floor, fromX, fromY) & 0xFF;
    return TerrainAllows(to, from, toX, toY, fromX, fromY);
}

bool CanObjectEnter(uint8_t floor, uint8_t leash, uint8_t fullCheck, float toX, float toY, float fromX, float fromY,
                    float startX, float startY) {
    const MapCell* c = CellIn(MapRect, floor, toX, toY);
    if (c == nullptr || c->playerMark) return false;
    const uint8_t to = GetTerrainCode(floor, toX, toY) & 0xFF, from = GetTerrainCode(floor, fromX, fromY) & 0xFF;
    if (fullCheck) {
        if (ObjectBlocks(c->objectId) || !TerrainAllows(to, from, toX, toY, fromX, fromY)) return false;
        // The object would change floors here, so the same tile on the other floor must be free as
        // well. The subtraction relies on the two codes being consecutive.
        if (to == TerrainToFloor0 || to == TerrainToFloor1) {
            const MapCell* other = CellIn(MapRect, uint8_t(to - TerrainToFloor0), toX, toY);
            if (other == nullptr || other->playerMark || ObjectBlocks(other->objectId)) return false;
        }
        return true;
    }
    // The simple check is stricter: even an object that doesn't block keeps others out, and the
    // terrain code must stay the same. The leash allows 3 tiles from the start on each axis, so
    // from x 10 it permits 13 but not 14.
    if (c->objectId != 0) return false;
    if (leash && (std::fabs(toX - startX) > 3 || std::fabs(toY - startY) > 3)) return false;
    return to == from;
}

void RunChipPass() {
    for (int k = 0; k < 4; ++k)
        for (int py = 0; py < 2; ++py)
            for (int px = 0; px < 2; ++px) {
                // Layer 12 holds the 2 by 2 pattern for outside the map, its four drawing layers
                // stacked in rows 0-7: layer 3 uses rows 6 and 7.
                const uint16_t chip = GetMapCell(12, px, 2 * k + py);
                const ChipAttributeRecord* r = ChipRecord(chip);
                int image = 0;
                if (r != nullptr) {
                    const uint8_t shown = r->frames[(FieldSceneState.chipTimer / FramesPer(*r)) % FrameCount(*r)];
                    if (shown != 0) image = ChipImage(chip >> 8, shown);
                }
                OutOfMapPattern[k][py][px] = image;
            }
    const CellRect view = GetViewRect(true);
    FieldSceneState.view = view;
    // Runs from the bottom up because a cell may read the ages of the one below. Updated first,
    // the lower cell keeps both halves of a door in the same frame.
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t y = view.bottom - 1; y >= view.top; --y)
            for (int32_t x = view.right - 1; x >= view.left; --x) UpdateCell(floor, x, y);
    // Needs its own loop: clearing tileNow during the updates would make the tile above see an
    // empty doorway.
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t y = view.top; y < view.bottom; ++y)
            for (int32_t x = view.left; x < view.right; ++x) {
                MapCell& c = *CellAt(floor, x, y);
                c.tileBefore = c.tileNow;
                c.tileNow = 0;
                c.spriteBefore = c.spriteNow;
                c.spriteNow = 0;
            }
}
