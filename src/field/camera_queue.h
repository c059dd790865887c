// The camera move queue: scripts scroll the field's view tile by tile, wait,
// return to the player or pan to an object; the field runs one step a frame
// and the drawing adds CameraOffset to the view centred on the player.
#pragma once

#include <cstdint>

// What a camera command does. Kinds 1-4 scroll one tile in that Direction.
enum CameraMoveKind : uint8_t {
    CameraIdle = 0,
    CameraScrollDown = 1,
    CameraScrollLeft = 2,
    CameraScrollRight = 3,
    CameraScrollUp = 4,
    CameraWait = 5,      // waits `speed` frames
    CameraReturn = 6,    // back to the player
    CameraToObject = 7,  // to the object
};

struct CameraCommand {
    uint8_t kind;    // a CameraMoveKind (scripts may give others: they do nothing)
    uint8_t speed;
    uint16_t object;
    int32_t value;   // CameraReturn, CameraToObject: non-zero moves the horizontal axis first
};
// The queue's step between commands, and while a move toward a target runs
// (scrolls and waits count their frames instead).
constexpr uint8_t kCameraNextCommand = 0;
constexpr uint8_t kCameraMoving = 1;

struct CameraQueueRecord {
    CameraCommand entries[15];
    uint8_t length, readIndex;
    CameraCommand current;
    uint8_t step;  // frames into the current command, or kCameraMoving; kCameraNextCommand: none runs
};
extern CameraQueueRecord CameraQueue;
extern int32_t CameraBusyCount;
extern float CameraOffset[2];  // pixels

void ResetCameraQueue();
// Appends a command unless 15 are queued.
void QueueCameraMove(CameraMoveKind kind, uint8_t speed, uint16_t object, int32_t value);
void StepCameraQueue();
// The speed a command runs at: 0 counts as 1; apart from waits, rounded up
// to 1, 2, 4, 8 or 16.
uint8_t CameraSpeed(uint8_t kind, uint8_t speed);
