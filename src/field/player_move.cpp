#include "field/player_move.h"

#include <cmath>

#include "data/progress.h"
#include "data/puppet.h"
#include "field/field_module.h"
#include "field/field_objects.h"
#include "field/event_program.h"
#include "field/step_events.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"

PlayerMoveStateRecord PlayerMoveState;
PlayerImagesRecord PlayerImages;

namespace {

PlayerMoveStateRecord& P() { return PlayerMoveState; }

int32_t Standing() { return (P().facing >= 1 && P().facing <= 4 ? P().facing - 1 : 0) * 3; }
int32_t Stepping() { return Standing() + P().foot + 1; }
int32_t DollAdd() { return P().moveForm == MoveFormDoll ? 36 : 0; }
bool InBoat() { return P().moveForm == MoveFormBoat; }

void Move(uint8_t facing, float pixels) {
    const TilePoint v = FacingVector(facing);
    const float speed = 10 * pixels;
    P().pixelX = (P().pixelX * 10 + v.x * speed) / 10;
    P().pixelY = (P().pixelY * 10 + v.y * speed) / 10;
}

void StepTile(uint8_t facing) {
    const TilePoint v = FacingVector(facing);
    P().x += v.x;
    P().y += v.y;
}

// The track on the tile being left: the foot, or the previous facing when
// moving with the doll.
void Track(uint8_t form, uint8_t facing, uint8_t extra, float x, float y) {
    MarkCellTrack(P().floor, form, facing, extra, x, y);
}
uint8_t TrackExtra() { return P().moveForm == MoveFormDoll ? P().previousFacing : P().foot; }

float Arc(double degrees) { return float(-8 * std::sin(degrees * PI / 180.0)); }

void Advance(int32_t length) { P().stepCounter = (P().stepCounter + 1) % length; }

void EmoteSound(uint8_t p) {
    if (p == 13) return;
    PlaySoundEffect(p < 13 ? uint8_t(p + 9) : uint8_t((p - 107) & 0xFF));
}

void RunHandler() {
    PlayerMoveStateRecord& p = P();
    const bool first = p.stepCounter == 0;
    p.offsetX = p.offsetY = 0;
    switch (p.actionKind) {
    case ActBump:
        if (p.actionCounter == 0) {
            p.foot ^= 1;
            PlaySoundEffect(SoundBump);
        }
        p.frame = (p.actionCounter < 16 ? Stepping() : Standing()) + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 32;
        p.stepCounter = 0;
        break;
    case ActTurn:
        p.frame = Stepping() + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 8;
        if (p.actionCounter == 0) p.foot ^= 1;
        Advance(8);
        break;
    case ActWaitLong:
    case ActWaitShort:
        p.frame = Standing() + DollAdd();
        p.actionCounter = 0;
        Advance(p.actionKind == ActWaitLong ? 32 : 8);
        break;
    case ActEmote:
        if (first) EmoteSound(p.actionParameter);
        p.frame = Standing() + DollAdd();
        p.actionCounter = 0;
        Advance(48);
        break;
    case ActWalkInPlace:
        if (p.actionCounter == 0) p.foot ^= 1;
        if (!InBoat()) p.frame = (p.actionCounter < 4 ? Stepping() : Standing()) + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 8;
        Advance(16);
        break;
    case ActHop:
        if (first) PlaySoundEffect(SoundHop);
        p.frame = Standing() + DollAdd();
        p.offsetY = Arc(p.actionCounter * 11.25);
        p.actionCounter = (p.actionCounter + 1) % 16;
        Advance(16);
        if (p.stepCounter == 0) MarkCellLanding(p.floor, p.x, p.y);
        break;
    case ActSpinA:
    case ActSpinB:
        if ((p.actionCounter + 1) % 4 == 0) {
            const int f = p.facing;
            p.facing = uint8_t(((p.actionKind == ActSpinA ? f % 3 + f : f / 2 + f) & 3) + 1);
        }
        p.frame = Standing();
        p.actionCounter = (p.actionCounter + 1) % 16;
        Advance(16);
        break;
    case ActToggleHidden:
        p.hidden = p.hidden ? 0 : 1;
        p.frame = Standing() + DollAdd();
        p.actionCounter = p.stepCounter = 0;
        break;
    case ActChangeForm:
        if (first) {
            if (p.moveForm == MoveFormDoll) {
                p.moveForm = MoveFormWalk;
            } else if (p.moveForm == MoveFormWalk) {
                p.moveForm = MoveFormDoll;
                PlaySoundEffect(SoundFormChange);
                SetObjectActive(kObjectFollower, CurrentMap, 0, 1);
            }
        }
        p.frame = Standing() + DollAdd();
        p.actionCounter = 0;
        Advance(8);
        break;
    case ActWalk: {
        if (first) {
            Track(p.moveForm, p.facing, TrackExtra(), p.x, p.y);
            StepTile(p.facing);
        }
        if (p.actionCounter == 0) p.foot ^= 1;
        Move(p.facing, InBoat() ? 2 : 1);
        const int32_t c = p.actionCounter;
        const bool stepping = p.moveForm == MoveFormDoll ? (c < 8 || (c >= 16 && c < 24)) : c < 8;
        p.frame = (stepping ? Stepping() : Standing()) + DollAdd();
        p.actionCounter = (c + 1) % (p.moveForm == MoveFormDoll ? 32 : 16);
        Advance(InBoat() ? 8 : 16);
        break;
    }
    case ActRun:
    case ActLunge: {
        const bool lunge = p.actionKind == ActLunge;
        const bool doll = p.moveForm == MoveFormDoll;
        if (lunge && p.stepCounter >= 8) {
            if (p.stepCounter == 8) PlaySoundEffect(SoundBump);
            Move(OppositeFacing(p.facing), 1);
            p.offsetY = Arc((p.stepCounter - 7) * 11.25);
        } else {
            if (first) {
                if (!lunge) StepTile(p.facing);
                const TilePoint v = FacingVector(p.facing);
                const float lx = lunge ? p.x : p.x - v.x, ly = lunge ? p.y : p.y - v.y;
                if (doll) Track(p.moveForm, p.facing, p.previousFacing, lx, ly);
                else Track(p.moveForm, p.actionCounter == 0 ? p.facing : 0, p.foot, lx, ly);
            }
            if (p.actionCounter == 0 && !lunge) p.foot ^= 1;
            Move(p.facing, doll && !lunge ? 3.2f : 2.0f);
            p.frame = Standing() + 12 + (p.actionCounter < 8 ? p.foot + 1 : 0) + (doll ? 24 : 0);
        }
        p.actionCounter = (p.actionCounter + 1) % (lunge ? 24 : 16);
        Advance(lunge ? 24 : doll ? 5 : 8);
        if (lunge && p.stepCounter == 0) MarkCellLanding(p.floor, p.x, p.y);
        break;
    }
    case ActSlide:
        if (first) StepTile(p.facing);
        Move(p.facing, 2);
        if (!InBoat()) p.frame = Stepping() + DollAdd();
        p.actionCounter = 1;
        Advance(8);
        if (p.stepCounter == 0) p.actionCounter = 0;
        break;
    case ActStepBack: {
        const uint8_t back = OppositeFacing(p.facing);
        const float fromX = p.x, fromY = p.y;
        if (first) StepTile(back);
        if (p.actionCounter == 0) {
            p.foot ^= 1;
            if (p.moveForm != MoveFormDoll) {
                const TilePoint v = FacingVector(back);
                Track(p.moveForm, p.facing, p.foot, p.x - v.x, p.y - v.y);
            }
        }
        if (first && p.moveForm == MoveFormDoll) Track(p.moveForm, p.facing, p.previousFacing, fromX, fromY);
        Move(back, 1);
        p.frame = (p.actionCounter < 8 ? Stepping() : Standing()) + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 16;
        Advance(16);
        break;
    }
    case ActLedgeJump: {
        if (first) {
            Track(p.moveForm, p.facing, TrackExtra(), p.x, p.y);
            PlaySoundEffect(SoundHop);
        }
        if (p.stepCounter == 0 || p.stepCounter == 8) StepTile(p.facing);
        if (p.actionCounter == 0) p.foot ^= 1;
        Move(p.facing, 2);
        p.offsetY = Arc(p.actionCounter * 11.25);
        const int32_t base = p.actionCounter < 16 ? Stepping() : Standing();
        if (p.moveForm == MoveFormWalk) p.frame = base + 12;
        else if (p.moveForm == MoveFormDoll) p.frame = base + 36;
        else p.frame = base;
        p.actionCounter = (p.actionCounter + 1) % 32;
        Advance(16);
        if (p.stepCounter == 0) MarkCellLanding(p.floor, p.x, p.y);
        break;
    }
    case ActBoardBoat:
        if (first) {
            p.onWater = 1;
            p.moveForm = MoveFormWalk;
            Track(0, p.facing, p.foot, p.x, p.y);
            StepTile(p.facing);
            p.boatX = p.x * 16 + 8;
            p.boatY = p.y * 16 + 8;
            SetObjectActive(kObjectFollower, CurrentMap, 0, 1);
        }
        if (p.stepCounter < 8) {
            p.frame = Standing();
            p.actionCounter = 0;
        } else {
            if (p.actionCounter == 0) p.foot ^= 1;
            Move(p.facing, 1);
            p.offsetY = Arc(p.actionCounter * 11.25);
            p.frame = Stepping();
            p.actionCounter = (p.actionCounter + 1) % 16;
        }
        Advance(24);
        if (p.stepCounter == 0) {
            p.moveForm = MoveFormBoat;
            p.offsetY = 0;
        }
        break;
    case ActLeaveBoat:
        if (first) {
            p.onWater = 0;
            p.moveForm = MoveFormWalk;
            Track(0, p.facing, p.foot, p.x, p.y);
            StepTile(p.facing);
        }
        if (p.actionCounter == 0) p.foot ^= 1;
        Move(p.facing, 1);
        p.offsetY = Arc(p.actionCounter * 11.25);
        p.frame = Stepping();
        p.actionCounter = (p.actionCounter + 1) % 16;
        Advance(16);
        break;
    case ActPaceSlowly:
        if (p.actionCounter == 0) p.foot ^= 1;
        if (!InBoat()) p.frame = (p.actionCounter < 16 ? Stepping() : Standing()) + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 32;
        Advance(64);
        break;
    case ActWarpFlash:
        if (first) p.flash = 1;
        p.frame = Standing() + DollAdd();
        p.actionCounter = (p.actionCounter + 1) % 64;
        if (p.actionCounter == 32) p.hidden = p.hidden ? 0 : 1;
        Advance(64);
        if (p.stepCounter == 0) p.flash = 0;
        break;
    default:  // 0, 12, 21, 24 and unknown kinds stand
        p.frame = Standing() + DollAdd();
        p.actionCounter = p.stepCounter = 0;
        break;
    }
}

TilePoint Beside(uint8_t facing) {
    const TilePoint v = FacingVector(facing >= 1 && facing <= 4 ? facing : 0);
    return {P().x + v.x, P().y + v.y};
}

uint8_t RightOf(uint8_t f) {
    static const uint8_t k[5] = {0, 2, 4, 1, 3};  // down->left, left->up, right->down, up->right
    return f <= 4 ? k[f] : 0;
}
uint8_t LeftOf(uint8_t f) {
    static const uint8_t k[5] = {0, 3, 1, 4, 2};  // down->right, left->down, right->up, up->left
    return f <= 4 ? k[f] : 0;
}

uint8_t DirectionTo(TilePoint t, float x, float y) { return DirectionFromDelta(t.x - x, t.y - y); }

uint8_t TerrainUnderPlayer() { return GetTerrainCode(P().floor, P().x, P().y) & 0xFF; }

}  // namespace

void RunPlayerAction() { RunHandler(); }

void ResetPlayerMovement() {
    PlayerMoveStateRecord& p = P();
    p = {};
    p.x = float(int16_t(Progress.playerX));
    p.y = float(int16_t(Progress.playerY));
    p.floor = Progress.objectState1[0] < 2 ? Progress.objectState1[0] : 0;
    const uint8_t facing = Progress.objectState2[0];
    p.facing = facing >= 1 && facing <= 4 ? facing : 1;
    p.stepTimer = int32_t(Progress.fieldStateA);
    p.stepTimerEvent = Progress.fieldStateB;
    p.repelSteps = 0;
    RollEncounterSteps();
    p.moveForm = MoveFormWalk;
    p.previousFacing = 1;
}

void PlacePlayerOnMapEntry() {
    PlayerMoveStateRecord& p = P();
    const MapObjectRecord& start = MapObjects[kObjectStartMarker];
    const bool haveStart = start.startX != 0 && start.startY != 0;
    if (p.x == 0 && p.y == 0 && haveStart) {
        p.x = float(start.startX);
        p.y = float(start.startY);
        p.floor = start.startFloor < 2 ? start.startFloor : 0;
    }
    if (p.arrivalObject != 0) {
        // An arrival object that the map does not place leaves the player
        // where the map's start marker puts a player.
        const MapObjectRecord* a = p.arrivalObject < kObjectCount ? &MapObjects[p.arrivalObject] : nullptr;
        if (a != nullptr && (a->startX != 0 || a->startY != 0)) {
            p.x = float(a->startX);
            p.y = float(a->startY);
            p.floor = a->startFloor < 2 ? a->startFloor : 0;
        } else if (haveStart) {
            p.x = float(start.startX);
            p.y = float(start.startY);
            p.floor = start.startFloor < 2 ? start.startFloor : 0;
        }
    }
    p.actionCounter = p.stepCounter = 0;
    p.foot = 0;
    p.pixelX = p.x * 16 + 8;
    p.pixelY = p.y * 16 + 8;
    p.lastX = p.x;
    p.lastY = p.y;
    MarkPlayerCell(p.x, p.y, 1);
    MarkCellTile(p.floor, 1, p.x, p.y);
    MarkCellSprite(p.floor, 1, p.x, p.y);
    if (p.moveForm == MoveFormDoll && MapAttributes.moveFormBan) p.moveForm = MoveFormWalk;
    const uint8_t code = TerrainUnderPlayer();
    if (IsWaterTerrain(code)) {
        p.onWater = 1;
        p.moveForm = MoveFormBoat;
    } else if (code == TerrainNoRun || code == TerrainNoForm || code == TerrainIce) {
        if (p.moveForm != MoveFormWalk) p.onWater = 0;
        p.moveForm = MoveFormWalk;
    } else if (p.moveForm == MoveFormBoat) {
        p.moveForm = MoveFormWalk;
        p.onWater = 0;
    }
    p.boatX = p.pixelX;
    p.boatY = p.pixelY;
    RollEncounterSteps();
    p.followersFrozen = 0;
}

int32_t UpdatePlayerMovement() {
    PlayerMoveStateRecord& p = P();
    const float oldX = p.x, oldY = p.y;
    MarkPlayerCell(p.x, p.y, 0);
    RunHandler();
    if (p.stepCounter == 0) {
        const uint8_t code = TerrainUnderPlayer();
        if (code == TerrainToFloor0 || code == TerrainToFloor1) {
            p.floor = code == TerrainToFloor0 ? 0 : 1;
            const FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
            PlaceObject(kObjectFollower, f.x, f.y, p.floor);
        }
    }
    MarkPlayerCell(p.x, p.y, 1);
    MarkCellTile(p.floor, 0, p.x, p.y);
    // The player's own walker mark uses pixel / 16 (the other walkers'
    // (pixel - 8) / 16): it reaches the next tile halfway through a step.
    MarkCellSprite(p.floor, 0, p.pixelX / 16, p.pixelY / 16);
    if (p.x != oldX || p.y != oldY) RestoreFollower();
    if (p.moveForm == MoveFormBoat) {
        p.boatCounter = (p.boatCounter + 1) % 64;
        p.frame = Standing() + 24 + p.boatCounter / 32;
        p.boatX = p.pixelX;
        p.boatY = p.pixelY;
    } else {
        p.boatCounter = 0;
    }
    if (!EventInputLock) NextEventStep();
    return p.stepCounter;
}

void QueuePlayerAction(uint8_t kind, uint8_t direction, uint8_t parameter) {
    PlayerMoveStateRecord& p = P();
    if (p.queueLength >= kActionQueueLength) return;
    p.queue[p.queueLength++] = {kind, direction, parameter};
    if (!p.followersFrozen && kind == ActStepBack)
        QueueObjectAction(kObjectFollower, ActStepBack, direction, parameter);
}

bool IsPlayerBusy() { return P().stepCounter != 0 || P().queueLength != 0; }

void PlacePlayer(float x, float y, uint8_t floor) {
    PlayerMoveStateRecord& p = P();
    if (!(x > 0 && x < MapLoad.width && y > 0 && y < MapLoad.height)) return;
    MarkPlayerCell(p.x, p.y, 0);
    p.x = x;
    p.y = y;
    if (floor < 2) p.floor = floor;
    MarkPlayerCell(p.x, p.y, 1);
    p.pixelX = x * 16 + 8;
    p.pixelY = y * 16 + 8;
}

TilePoint GetTileAheadOfPlayer() { return Beside(P().facing); }
TilePoint GetTileBehindPlayer() { return Beside(OppositeFacing(P().facing)); }
TilePoint GetTileRightOfPlayer() { return Beside(RightOf(P().facing)); }
TilePoint GetTileLeftOfPlayer() { return Beside(LeftOf(P().facing)); }
uint8_t DirectionToTileBehindPlayer(float x, float y) { return DirectionTo(GetTileBehindPlayer(), x, y); }
uint8_t DirectionToTileAheadOfPlayer(float x, float y) { return DirectionTo(GetTileAheadOfPlayer(), x, y); }
uint8_t DirectionToTileRightOfPlayer(float x, float y) { return DirectionTo(GetTileRightOfPlayer(), x, y); }
uint8_t DirectionToTileLeftOfPlayer(float x, float y) { return DirectionTo(GetTileLeftOfPlayer(), x, y); }

bool CanLaunchBoat() {
    const TilePoint a = GetTileAheadOfPlayer();
    const uint8_t ahead = GetTerrainCode(P().floor, a.x, a.y) & 0xFF, under = TerrainUnderPlayer();
    return ahead == TerrainWater && under != TerrainWater && under != TerrainRaised && P().moveForm != MoveFormBoat;
}

bool CanChangeMoveForm() {
    const uint8_t under = TerrainUnderPlayer();
    return P().moveForm != MoveFormBoat && under != TerrainNoRun && under != TerrainNoForm && under != TerrainIce &&
           !MapAttributes.moveFormBan;
}

int GetPlayerWalkFrame(uint32_t set) {
    static int32_t counter = 0;
    static const int kFrames[4] = {0, 1, 0, 2};
    const int frame = kFrames[(counter / 16) % 4];
    counter = (counter + 1) % 128;
    return PlayerImages.chips[set > 1 ? 0 : set][frame];
}

int RidingDollFrame(int32_t playerFrame) {
    // Frames of the spins and other standing poses lie below the doll
    // blocks; they show the doll's own walking block instead of a frame
    // before the sheet.
    int32_t f = playerFrame - 12;
    if (f < 0) f = playerFrame;
    if (f < 0) f = 0;
    return f > 35 ? 35 : f;
}

void DrawPlayer(int pass, float cameraX, float cameraY) {
    const PlayerMoveStateRecord& p = P();
    if (p.hidden) return;
    if (pass == 1 && p.floor != 0) return;
    const int set = Progress.sex > 1 ? 0 : Progress.sex;
    const int32_t frame = p.frame < 0 ? 0 : p.frame > 47 ? 47 : p.frame;
    const float baseX = p.pixelX + cameraX - 16, baseY = p.pixelY + cameraY - 24;
    const float boatBaseX = p.boatX + cameraX - 16, boatBaseY = p.boatY + cameraY - 24;
    const int facing = p.facing >= 1 && p.facing <= 4 ? p.facing - 1 : 0;
    const int player = PlayerImages.chips[set][frame];
    int doll = -1;
    const bool withDoll = p.moveForm != MoveFormWalk && CanLeadDollFollow();
    if (withDoll) {
        PuppetRecord lead;
        DecodePartyPuppet(0, &lead);
        doll = GetCharaFrameHandle(lead.species, lead.costume, uint32_t(RidingDollFrame(frame)));
    }
    // Who is drawn in front depends on the form and the facing.
    const bool dollFirst = p.moveForm == MoveFormDoll ? facing == 0 : facing != 0;
    int order[2] = {player, -1};
    if (withDoll) {
        order[0] = dollFirst ? doll : player;
        order[1] = dollFirst ? player : doll;
    }
    if (pass == 0) {
        if (p.onWater) {
            const float off = p.moveForm == MoveFormBoat ? p.offsetY : 0;
            DrawImage(int(boatBaseX), int(boatBaseY + off), PlayerImages.boat[facing * 2 + p.boatCounter / 32], 1);
        }
        for (int image : order)
            if (image != -1) DrawImage(int(baseX + p.offsetX), int(baseY + p.offsetY), image, 1);
        return;
    }
    const float top = 4 * (baseY + 60 - p.offsetY);
    for (int image : order)
        if (image != -1) DrawImageStretchedF(4 * baseX, top, 4 * baseX + 128, top - 128, image, 1);
    if (p.onWater) {
        const float by = boatBaseY - (p.moveForm == MoveFormBoat ? p.offsetY : 0);
        DrawImageStretchedF(4 * boatBaseX, 4 * (by + 4), 4 * boatBaseX + 128, 4 * (by + 4) + 128,
                            PlayerImages.boat[facing * 2 + 8 + p.boatCounter / 32], 1);
    }
}

void DrawPlayerOverlay(float cameraX, float cameraY) {
    const PlayerMoveStateRecord& p = P();
    const float baseX = p.pixelX + cameraX - 16, baseY = p.pixelY + cameraY - 24;
    if (p.actionKind == ActEmote && p.stepCounter != 0 && p.actionParameter < kEmoteIcons)
        DrawImage(int(baseX + p.offsetX + 8), int(baseY + p.offsetY - 8),
                  FieldCommonImages.emotes[p.actionParameter][EmoteIconFrame(p.actionParameter, p.stepCounter)], 1);
    if (p.flash) {
        const int32_t c = p.actionCounter;
        const double v = c <= 32 ? c : 64 - c;
        DrawImageRotated3F(baseX + p.offsetX + 16, baseY + p.offsetY + 16, 16, 16, 1.0, v / 32, 0, PlayerImages.flash,
                           1, 0);
    }
}
