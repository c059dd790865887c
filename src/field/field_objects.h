// The map's objects while the map is shown: their runtime state, the queue of
// pending actions, the 25 action kinds that move and animate an object one
// frame at a time, the operations that scripts and the player's controls use,
// and the drawing of one object's sprite, reflection and emote balloon.
#pragma once

#include <cstdint>

#include "field/map_object_ids.h"

constexpr int kObjectCount = 1024;
constexpr int kActionQueueLength = 15;
constexpr int kEmoteIcons = 19;

// The action kinds of objects and the player (the player gives some numbers
// meanings of its own: 1 bump, 11 change form, 18 board, 19 leave the boat,
// 23 warp flash).
enum ObjectActionKind : uint8_t {
    ActStand = 0, ActBump = 1, ActTurn = 2, ActWaitLong = 3, ActWaitShort = 4, ActEmote = 5,
    ActWalkInPlace = 6, ActHop = 7, ActSpinA = 8, ActSpinB = 9, ActToggleHidden = 10, ActChangeForm = 11,
    ActVanish = 12, ActWalk = 13, ActRun = 14, ActSlide = 15, ActStepBack = 16, ActLedgeJump = 17,
    ActBoardBoat = 18, ActLeaveBoat = 19, ActLunge = 20, ActFaceTarget = 21, ActPaceSlowly = 22,
    ActWarpFlash = 23, ActDash = 24,
};
constexpr int kActionKinds = 25;

struct QueuedAction {
    uint8_t kind, direction, parameter;
};

// How an object moves when it takes a decision (copied from its map record;
// 0 and 18 and above do nothing).
enum ObjectMovementType : uint8_t {
    MoveNone = 0,
    MoveKeepFacingDown = 1,  // 1-4: turn back to that Direction when facing elsewhere
    MoveKeepFacingLeft = 2,
    MoveKeepFacingRight = 3,
    MoveKeepFacingUp = 4,
    MoveLookAround = 5,
    MoveWander = 6,
    MoveWanderRunning = 7,
    MoveWatchPlayer = 8,
    MoveWalkToPlayer = 9,
    MoveRunToPlayer = 10,
    MoveTurnAway = 11,
    MoveWalkAway = 12,
    MoveRunAway = 13,
    MoveSpin = 14,           // a quarter turn each decision: down, right, up, left
    MoveSpinBack = 15,       // down, left, up, right
    MoveEmote = 16,
    MoveFollowPlayer = 17,   // the follower
};

// An operator's watch for the player.
enum ObjectSightState : uint8_t {
    SightWatching = 0,
    SightSpotted = 1,    // saw the player; the reaction starts once the player stands
    SightWalkingUp = 2,  // walks up to the player, then talks
};

struct FieldObjectStateRecord {
    float x, y;            // tile position; (0, 0) = not on the map
    float startX, startY;
    float pixelX, pixelY;  // drawn centre
    float offsetX, offsetY;
    uint8_t floor, startFloor;
    uint8_t facing;        // 1 down, 2 left, 3 right, 4 up
    uint8_t actionKind;
    uint8_t actionCounter;
    uint8_t stepCounter;   // 0 = the action is over
    uint8_t foot;
    uint8_t frame;
    uint8_t actionParameter;
    uint8_t fast;
    uint8_t movementType;  // an ObjectMovementType
    uint8_t moveRate;
    uint8_t active;
    uint8_t hidden;
    uint16_t tileLink;     // the next object on the same tile
    uint8_t stacked;       // linked below another object on its tile
    QueuedAction queue[kActionQueueLength];
    uint8_t queueLength, queueRead;
    uint8_t cancel;        // the player talked to it
    ObjectSightState sightState;
};
extern FieldObjectStateRecord FieldObjectState[kObjectCount];

struct TilePoint {
    float x, y;
};

// Direction vector of a facing (1 down, 2 left, 3 right, 4 up; others none).
TilePoint FacingVector(uint8_t facing);
uint8_t OppositeFacing(uint8_t facing);

void QueueObjectAction(uint16_t object, uint8_t kind, uint8_t direction, uint8_t parameter);
// Map 0 is the current map; other maps only change the saved bit.
void SetObjectActive(uint16_t object, uint16_t map, uint8_t active, uint8_t noSave);
uint8_t IsObjectActive(uint16_t object);
bool IsObjectBusy(uint16_t object);
void SetObjectMovement(uint16_t object, uint8_t movementType, uint32_t moveRate);
TilePoint GetObjectTilePos(uint16_t object);
uint8_t GetObjectFacing(uint16_t object);
TilePoint GetTileAheadOfObject(uint16_t object);
void PlaceObject(uint16_t object, float x, float y, uint8_t floor);
uint16_t GetObjectPayload(uint16_t object);
uint8_t IsStepOnTrigger(uint16_t object);
// The object the camera queue pans to (its current command's object).
extern uint16_t CameraFocusObject;
TilePoint GetFocusObjectPixelPos();
uint8_t DirectionToObject(uint16_t object, float x, float y);
int32_t DistanceToPlayer(uint16_t object);
// The first cell of object picture `image` (facing down, standing); 1000 and
// 1001 the first cell of the player's girl and boy walking chips; -1 beyond.
// The network menu shows a player's chosen figure with it.
int GetObjectImageHandle(uint32_t image);
int GetCharaFrameHandle(uint32_t chara, uint32_t sheet, uint32_t frame);
void RestoreFollower();
bool CanLeadDollFollow();

// The objects that act and move: ids 1-767 and the tournament opponent, the
// follower and the partner doll (891-893).
bool IsActingObject(uint16_t id);
// One frame of an object's current action (ids 1-767 and 891-893): the step
// of its kind from the objects' action table (kinds beyond the table stand).
void RunObjectAction(uint16_t object);

void DrawFieldObject(uint16_t object, int pass, float cameraX, float cameraY);
// Image 990's walk: one counter (0-15) and one remembered position serve
// every object with that image. Each drawing moves the counter on while the
// position differs from the one drawn before and sets it back to 0 when it is
// the same; the frame shown is counter / 4.
struct Image990AnimationRecord {
    float lastX, lastY;
    int32_t counter;
};
extern Image990AnimationRecord Image990Animation;
int StepImage990Animation(float pixelX, float pixelY);
void DrawObjectEmote(uint16_t object, float cameraX, float cameraY);
// The emote icon frame of a balloon shown `step` frames.
int EmoteIconFrame(uint8_t icon, int32_t step);
// The picture of an object image id and frame on a sheet; 0 for ids, sheets
// or frames outside the loaded tables.
int ObjectFrameHandle(uint32_t image, uint32_t sheet, uint32_t frame);
