// The camera move queue: scripts scroll the field's view tile by tile, wait,
// return to the player or pan to an object; the field runs one step a frame
// and the drawing adds CameraOffset to the view centred on the player.
#pragma once

#include <cstdint>

struct CameraCommand {
    uint8_t kind;    // 1-4 scroll one tile, 5 wait, 6 back to the player, 7 to the object
    uint8_t speed;
    uint16_t object;
    int32_t value;   // 6 and 7: non-zero moves the horizontal axis first
};
struct CameraQueueRecord {
    CameraCommand entries[15];
    uint8_t length, readIndex;
    CameraCommand current;
    uint8_t step;
};
extern CameraQueueRecord CameraQueue;
extern int32_t CameraBusyCount;
extern float CameraOffset[2];  // pixels

void ResetCameraQueue();
// Appends a command unless 15 are queued.
void QueueCameraMove(uint8_t kind, uint8_t speed, uint16_t object, int32_t value);
void StepCameraQueue();
// The speed a command runs at: 0 counts as 1; apart from waits, rounded up
// to 1, 2, 4, 8 or 16.
uint8_t CameraSpeed(uint8_t kind, uint8_t speed);
