// The map transfer: a request records the target map, the arrival object and
// the kind of transition; a small state machine run at the end of every field
// update waits for running chip animations, closes the screen, sends the field
// back to load the new map, places the player and opens the screen again.
#pragma once

#include <cstdint>

enum TransferKind : uint8_t { TransferFade = 0, TransferWipe = 1, TransferSqueeze = 2 };
enum TransferStateId : uint8_t { TransferOpening = 0, TransferArriving = 1, TransferClosing = 2, TransferWaiting = 3 };

struct MapTransferRecord {
    uint8_t active;         // from the request until the screen has opened again
    uint16_t map;           // the map the field loads next
    uint16_t arrival;       // the object the player is placed at
    uint8_t facing;         // 0 keep, 1-4 turn; 5 and above: no arrival placement
    uint8_t kind;           // TransferKind
    uint8_t sound;          // effect 29 when the screen is closed
    TransferStateId state;
    int32_t counter;        // frames into the closing or opening
};
extern MapTransferRecord MapTransfer;

// Records the request (map 0 = this map) and starts loading the target's files.
void StartMapTransfer(uint16_t map, uint16_t arrival, uint8_t facing, uint8_t kind, bool sound);
// One frame of the transfer, at the end of every field update.
void StepMapTransfer();
// The closing and opening picture over everything the field drew.
void DrawMapTransferFade();
