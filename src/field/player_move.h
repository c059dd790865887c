// The player on the field: its state record with the step-event fields of
// the control, its own queue and table of action handlers, the per-frame
// movement, the tile and direction helpers, placing the player on a map and
// drawing it with the boat and the riding doll.
#pragma once

#include <cstdint>

#include "field/field_objects.h"

enum MoveFormId : uint8_t { MoveFormWalk = 0, MoveFormDoll = 1, MoveFormBoat = 2 };

struct PlayerMoveStateRecord {
    float x, y;                // tile position
    float lastX, lastY;        // seen by the previous control frame
    float pixelX, pixelY;      // drawn centre
    float boatX, boatY;        // boat sprite centre
    float offsetX, offsetY;    // hop and jump arcs
    uint8_t facing;            // 1 down, 2 left, 3 right, 4 up
    uint8_t previousFacing;
    uint8_t floor;
    uint8_t actionKind;
    int32_t actionCounter;
    int32_t stepCounter;       // 0 = the action is over
    uint8_t foot;
    int32_t frame;             // 0-47 of the chip set
    uint8_t actionParameter;
    uint8_t moveForm;          // MoveFormId
    uint8_t onWater;
    int32_t boatCounter;       // 0-63
    uint8_t hidden;
    uint8_t flash;
    QueuedAction queue[kActionQueueLength];
    uint8_t queueLength, queueRead;
    uint8_t followersFrozen;
    uint16_t arrivalObject;
    // Step events.
    int32_t encounterSteps;
    uint8_t encounterPending;
    int32_t repelSteps;        // 0 none, -1 after a repel ended
    uint8_t repelEnded;
    uint16_t lastRepelItem;
    int32_t stepTimer;         // -1 after it fired
    uint16_t stepTimerEvent;
    uint8_t stepTimerExpired;
    uint8_t fieldItemRequest;
    uint16_t fieldItem;
    uint16_t travelMap;
    int32_t framesOnTile;
    uint8_t pauseRequest;
    uint8_t talkRequest, groundPrompt, formToggleRequest;
};
extern PlayerMoveStateRecord PlayerMoveState;

// The player's walking chips (girl, boy), boat sheet and flash picture.
struct PlayerImagesRecord {
    int chips[2][48];
    int boat[16];
    int flash;
};
extern PlayerImagesRecord PlayerImages;

void ResetPlayerMovement();
void PlacePlayerOnMapEntry();
int32_t UpdatePlayerMovement();
void QueuePlayerAction(uint8_t kind, uint8_t direction, uint8_t parameter);
bool IsPlayerBusy();
void PlacePlayer(float x, float y, uint8_t floor);
TilePoint GetTileAheadOfPlayer();
TilePoint GetTileBehindPlayer();
uint8_t DirectionToTileBehindPlayer(float x, float y);
uint8_t DirectionToTileAheadOfPlayer(float x, float y);
uint8_t DirectionToTileRightOfPlayer(float x, float y);
uint8_t DirectionToTileLeftOfPlayer(float x, float y);
bool CanLaunchBoat();
bool CanChangeMoveForm();
// The player's front-facing walk shown beside the name entry: the frame
// handle for chip set `set` (above 1 means 0) at the cycle's counter (0-127;
// frames 0, 1, 0, 2 for 16 counts each), and the step that moves the counter
// on once per frame shown. The counter is kept from one showing to the next.
struct PlayerWalkCycleRecord {
    int32_t counter;
};
extern PlayerWalkCycleRecord PlayerWalkCycle;
int GetPlayerWalkFrame(uint32_t set);
void AdvancePlayerWalkFrame();
// One frame of the player's current action: the step of its kind from the
// player's action table (kinds beyond the table stand).
void RunPlayerAction();
void DrawPlayer(int pass, float cameraX, float cameraY);
void DrawPlayerOverlay(float cameraX, float cameraY);
// The lead doll's frame on its character sheet for a player frame; always
// within the sheet's 36 frames.
int RidingDollFrame(int32_t playerFrame);
