#include "field/player_move.h"

#include <cmath>

#include "data/progress.h"
#include "data/puppet.h"
#include "field/action_steps.h"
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

int32_t Standing() { return StandingPose(P().facing); }
int32_t Stepping() { return SteppingPose(P()); }
int32_t DollAdd() { return P().moveForm == MoveFormDoll ? 36 : 0; }
bool InBoat() { return P().moveForm == MoveFormBoat; }

// The track on the tile being left: the foot, or the previous facing when
// moving with the doll.
void Track(uint8_t form, uint8_t facing, uint8_t extra, float x, float y) {
    MarkCellTrack(P().floor, form, facing, extra, x, y);
}
uint8_t TrackExtra() { return P().moveForm == MoveFormDoll ? P().previousFacing : P().foot; }

float Arc(double degrees) { return float(-8 * std::sin(degrees * PI / 180.0)); }

// The player's action steps, one frame each. The kinds an object has too run
// the shared step and draw its pose in the player's block (the riding doll's
// rows with the doll; in the boat the boat's frame stays).

void PlayerStand(PlayerMoveStateRecord& p) { p.frame = StandStep(p) + DollAdd(); }

// Walking into a wall: the bump sound every 32 frames; the step counter
// stays 0, so a wall never holds the player.
void PlayerBump(PlayerMoveStateRecord& p) {
    if (p.actionCounter == 0) {
        p.foot ^= 1;
        PlaySoundEffect(SoundBump);
    }
    p.frame = (p.actionCounter < 16 ? Stepping() : Standing()) + DollAdd();
    p.actionCounter = (p.actionCounter + 1) % 32;
    p.stepCounter = 0;
}

void PlayerTurn(PlayerMoveStateRecord& p) { p.frame = TurnStep(p) + DollAdd(); }
void PlayerWait(PlayerMoveStateRecord& p) { p.frame = WaitStep(p) + DollAdd(); }
// Unlike an object's, the player's action counter runs on through a
// balloon, a hidden toggle and a form change, for the action after them.
void PlayerEmote(PlayerMoveStateRecord& p) { p.frame = EmoteStep(p) + DollAdd(); }

void PlayerWalkInPlace(PlayerMoveStateRecord& p) {
    const int32_t pose = WalkInPlaceStep(p);
    if (!InBoat()) p.frame = pose + DollAdd();
}

void PlayerHop(PlayerMoveStateRecord& p) { p.frame = HopStep(p, Arc(p.actionCounter * 11.25)) + DollAdd(); }

// The spins show the walking rows even with the doll.
void PlayerSpin(PlayerMoveStateRecord& p) { p.frame = SpinStep(p); }

void PlayerToggleHidden(PlayerMoveStateRecord& p) { p.frame = ToggleHiddenStep(p) + DollAdd(); }

// Gets on the doll or off it in 8 frames; the following doll leaves the map
// as the player mounts it.
void PlayerChangeForm(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) {
        if (p.moveForm == MoveFormDoll) {
            p.moveForm = MoveFormWalk;
        } else if (p.moveForm == MoveFormWalk) {
            p.moveForm = MoveFormDoll;
            PlaySoundEffect(SoundFormChange);
            SetObjectActive(kObjectFollower, CurrentMap, 0, 1);
        }
    }
    p.frame = Standing() + DollAdd();
    AdvanceStep(p, 8);
}

// A tile ahead in 16 frames (8 in the boat, twice as fast); with the doll a
// stride spans two tiles.
void PlayerWalk(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) {
        Track(p.moveForm, p.facing, TrackExtra(), p.x, p.y);
        StepToNextTile(p, p.facing);
    }
    if (p.actionCounter == 0) p.foot ^= 1;
    MoveWalkerPixels(p, p.facing, InBoat() ? 2 : 1);
    const int32_t c = p.actionCounter;
    const bool stepping = p.moveForm == MoveFormDoll ? (c < 8 || (c >= 16 && c < 24)) : c < 8;
    p.frame = (stepping ? Stepping() : Standing()) + DollAdd();
    p.actionCounter = (c + 1) % (p.moveForm == MoveFormDoll ? 32 : 16);
    AdvanceStep(p, InBoat() ? 8 : 16);
}

// The track a run leaves at (x, y): with the doll the previous facing,
// on foot the facing on the run's first frame and the foot.
void RunTrack(float x, float y) {
    const PlayerMoveStateRecord& p = P();
    if (p.moveForm == MoveFormDoll) Track(p.moveForm, p.facing, p.previousFacing, x, y);
    else Track(p.moveForm, p.actionCounter == 0 ? p.facing : 0, p.foot, x, y);
}
// The running rows: on foot 12 on, with the doll 36 on.
int32_t RunFrame() {
    const PlayerMoveStateRecord& p = P();
    return Standing() + 12 + (p.actionCounter < 8 ? p.foot + 1 : 0) + (p.moveForm == MoveFormDoll ? 24 : 0);
}

// A tile ahead in 8 frames, 2 pixels a frame; with the doll in 5 frames,
// 3.2 pixels a frame.
void PlayerRun(PlayerMoveStateRecord& p) {
    const bool doll = p.moveForm == MoveFormDoll;
    if (p.stepCounter == 0) {
        StepToNextTile(p, p.facing);
        const TilePoint v = FacingVector(p.facing);
        RunTrack(p.x - v.x, p.y - v.y);
    }
    if (p.actionCounter == 0) p.foot ^= 1;
    MoveWalkerPixels(p, p.facing, doll ? 3.2f : 2.0f);
    p.frame = RunFrame();
    p.actionCounter = (p.actionCounter + 1) % 16;
    AdvanceStep(p, doll ? 5 : 8);
}

// A lunge at the tile ahead without leaving its own, 24 frames: 8 frames
// forward 2 pixels a frame, the bump, 16 frames back on an arc and a landing
// mark.
void PlayerLunge(PlayerMoveStateRecord& p) {
    if (p.stepCounter >= 8) {
        if (p.stepCounter == 8) PlaySoundEffect(SoundBump);
        MoveWalkerPixels(p, OppositeFacing(p.facing), 1);
        p.offsetY = Arc((p.stepCounter - 7) * 11.25);
    } else {
        if (p.stepCounter == 0) RunTrack(p.x, p.y);
        MoveWalkerPixels(p, p.facing, 2.0f);
        p.frame = RunFrame();
    }
    p.actionCounter = (p.actionCounter + 1) % 24;
    AdvanceStep(p, 24);
    if (p.stepCounter == 0) MarkCellLanding(p.floor, p.x, p.y);
}

void PlayerSlide(PlayerMoveStateRecord& p) {
    const int32_t pose = SlideStep(p);
    if (!InBoat()) p.frame = pose + DollAdd();
}

// A tile back in 16 frames, still facing ahead.
void PlayerStepBack(PlayerMoveStateRecord& p) {
    const bool first = p.stepCounter == 0;
    const uint8_t back = OppositeFacing(p.facing);
    const float fromX = p.x, fromY = p.y;
    if (first) StepToNextTile(p, back);
    if (p.actionCounter == 0) {
        p.foot ^= 1;
        if (p.moveForm != MoveFormDoll) {
            const TilePoint v = FacingVector(back);
            Track(p.moveForm, p.facing, p.foot, p.x - v.x, p.y - v.y);
        }
    }
    if (first && p.moveForm == MoveFormDoll) Track(p.moveForm, p.facing, p.previousFacing, fromX, fromY);
    MoveWalkerPixels(p, back, 1);
    p.frame = (p.actionCounter < 8 ? Stepping() : Standing()) + DollAdd();
    p.actionCounter = (p.actionCounter + 1) % 16;
    AdvanceStep(p, 16);
}

// Over a ledge: two tiles in 16 frames on an arc, the hop sound as it takes
// off and a landing mark as it ends.
void PlayerLedgeJump(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) {
        Track(p.moveForm, p.facing, TrackExtra(), p.x, p.y);
        PlaySoundEffect(SoundHop);
    }
    if (p.stepCounter == 0 || p.stepCounter == 8) StepToNextTile(p, p.facing);
    if (p.actionCounter == 0) p.foot ^= 1;
    MoveWalkerPixels(p, p.facing, 2);
    p.offsetY = Arc(p.actionCounter * 11.25);
    const int32_t base = p.actionCounter < 16 ? Stepping() : Standing();
    if (p.moveForm == MoveFormWalk) p.frame = base + 12;
    else if (p.moveForm == MoveFormDoll) p.frame = base + 36;
    else p.frame = base;
    p.actionCounter = (p.actionCounter + 1) % 32;
    AdvanceStep(p, 16);
    if (p.stepCounter == 0) MarkCellLanding(p.floor, p.x, p.y);
}

// The first frame of a step between land and water: on foot for the step,
// the track left and the tile ahead taken.
void StartShoreStep(PlayerMoveStateRecord& p, uint8_t onWater) {
    p.onWater = onWater;
    p.moveForm = MoveFormWalk;
    Track(0, p.facing, p.foot, p.x, p.y);
    StepToNextTile(p, p.facing);
}
// A frame of the hop across the shore: a pixel a frame on a 16-frame arc.
void HopAcrossShore(PlayerMoveStateRecord& p) {
    if (p.actionCounter == 0) p.foot ^= 1;
    MoveWalkerPixels(p, p.facing, 1);
    p.offsetY = Arc(p.actionCounter * 11.25);
    p.frame = Stepping();
    p.actionCounter = (p.actionCounter + 1) % 16;
}

// Onto the water in 24 frames: the boat launched on the tile ahead, 8 frames
// standing, then a hop into it; the player is in the boat as it ends.
void PlayerBoardBoat(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) {
        StartShoreStep(p, 1);
        p.boatX = p.x * 16 + 8;
        p.boatY = p.y * 16 + 8;
        SetObjectActive(kObjectFollower, CurrentMap, 0, 1);
    }
    if (p.stepCounter < 8) {
        p.frame = Standing();
        p.actionCounter = 0;
    } else {
        HopAcrossShore(p);
    }
    AdvanceStep(p, 24);
    if (p.stepCounter == 0) {
        p.moveForm = MoveFormBoat;
        p.offsetY = 0;
    }
}

// A hop from the boat onto the shore ahead in 16 frames.
void PlayerLeaveBoat(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) StartShoreStep(p, 0);
    HopAcrossShore(p);
    AdvanceStep(p, 16);
}

void PlayerPaceSlowly(PlayerMoveStateRecord& p) {
    const int32_t pose = PaceSlowlyStep(p);
    if (!InBoat()) p.frame = pose + DollAdd();
}

// The warp flash for 64 frames; the player hides or shows at its height.
void PlayerWarpFlash(PlayerMoveStateRecord& p) {
    if (p.stepCounter == 0) p.flash = 1;
    p.frame = Standing() + DollAdd();
    p.actionCounter = (p.actionCounter + 1) % 64;
    if (p.actionCounter == 32) p.hidden = p.hidden ? 0 : 1;
    AdvanceStep(p, 64);
    if (p.stepCounter == 0) p.flash = 0;
}

using PlayerActionStep = void (*)(PlayerMoveStateRecord&);
constexpr ActionTableEntry<PlayerActionStep> kPlayerActions[] = {
    {ActStand, PlayerStand},
    {ActBump, PlayerBump},
    {ActTurn, PlayerTurn},
    {ActWaitLong, PlayerWait},
    {ActWaitShort, PlayerWait},
    {ActEmote, PlayerEmote},
    {ActWalkInPlace, PlayerWalkInPlace},
    {ActHop, PlayerHop},
    {ActSpinA, PlayerSpin},
    {ActSpinB, PlayerSpin},
    {ActToggleHidden, PlayerToggleHidden},
    {ActChangeForm, PlayerChangeForm},
    {ActVanish, PlayerStand},           // objects only
    {ActWalk, PlayerWalk},
    {ActRun, PlayerRun},
    {ActSlide, PlayerSlide},
    {ActStepBack, PlayerStepBack},
    {ActLedgeJump, PlayerLedgeJump},
    {ActBoardBoat, PlayerBoardBoat},
    {ActLeaveBoat, PlayerLeaveBoat},
    {ActLunge, PlayerLunge},
    {ActFaceTarget, PlayerStand},       // the player's is queued as a turn
    {ActPaceSlowly, PlayerPaceSlowly},
    {ActWarpFlash, PlayerWarpFlash},
    {ActDash, PlayerStand},             // objects only
};
static_assert(CoversEveryActionKind(kPlayerActions), "a player step for every action kind, at its index");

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

void RunPlayerAction() {
    PlayerMoveStateRecord& p = P();
    p.offsetX = p.offsetY = 0;
    const PlayerActionStep step = p.actionKind < kActionKinds ? kPlayerActions[p.actionKind].step : PlayerStand;
    step(p);
}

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
    // A map that bans the doll form puts the player on foot, off any boat.
    if (p.moveForm == MoveFormDoll && MapAttributes.moveFormBan) {
        p.moveForm = MoveFormWalk;
        p.onWater = 0;
    }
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
    RunPlayerAction();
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
static TilePoint GetTileRightOfPlayer() { return Beside(RightOf(P().facing)); }
static TilePoint GetTileLeftOfPlayer() { return Beside(LeftOf(P().facing)); }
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

PlayerWalkCycleRecord PlayerWalkCycle;

int GetPlayerWalkFrame(uint32_t set) {
    static const int kFrames[4] = {0, 1, 0, 2};
    const int frame = kFrames[(PlayerWalkCycle.counter / 16) % 4];
    return PlayerImages.chips[set > 1 ? 0 : set][frame];
}

void AdvancePlayerWalkFrame() { PlayerWalkCycle.counter = (PlayerWalkCycle.counter + 1) % 128; }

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
