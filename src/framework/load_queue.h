// The load queue: scenes queue their pictures, sounds and map files here and
// wait until everything has arrived; the frame loop works the queue off a
// little every frame with the kit's asynchronous loading on, so loading never
// freezes the screen.
//
// Handle variables: 0 not loaded, -1 a failed load, anything else a kit
// handle. A variable that is not 0 counts as done, so a scene may queue its
// whole list every frame and only what is still missing is queued again.
#pragma once

#include <cstdint>
#include <string>

#include "archive/data_file.h"  // ReadWholeFile

enum LoadKind : int32_t {
    LoadKindImage = 0,
    LoadKindDividedImage = 1,
    LoadKindSound = 2,
    LoadKindMaskImage = 3,
    LoadKindWholeFile = 4,
};

constexpr int32_t kLoadQueueSize = 2048;

// A stack: the newest request is worked first.
struct ImageLoadQueueState {
    int32_t count = 0;          // queued requests, 0-2048
    int32_t overflow = 0;       // refused requests since the last accepted one
    int32_t kind[kLoadQueueSize];
    std::string path[kLoadQueueSize];
    int32_t* target[kLoadQueueSize];    // the caller's handle variable (first cell of a divided image)
    int32_t cells[kLoadQueueSize][5];   // divided images: cell count, columns, rows, cell width, height
    int32_t soundMode[kLoadQueueSize];  // sounds: 0 decoded into memory, 3 streamed
    int32_t takenThisFrame = 0; // requests taken in the current frame
    uint8_t allowed = 0;        // 1 when the queue may be worked this frame
    uint8_t budgetSpent = 0;    // 1 once this frame's time budget ran out
};
extern ImageLoadQueueState ImageLoadQueue;

// Each answers 1 when the queue was full (the request was refused), else 0.
// A handle variable that is not 0 is left alone.
uint8_t QueueImageLoad(const char* path, int* handle);
uint8_t QueueMaskImageLoad(const char* path, int* handle);
uint8_t QueueDividedImageLoad(const char* path, int* handles, int cellCount, int columns, int rows,
                              int cellWidth, int cellHeight);
uint8_t QueueSoundLoad(const char* path, int* handle, int soundMode);
// A whole file read into memory: the variable receives a whole-file handle
// (see GetWholeFileData).
uint8_t QueueWholeFileLoad(const char* path, int* handle);

// Requests not finished yet (queued, refused while full, or still loading);
// -1 when the kit's pending count is negative.
int32_t CountPendingLoads();
// Where CountPendingLoads reads the kit's pending count (GetPendingLoadCount
// unless a test installs another; nullptr restores it).
void SetPendingLoadCountSource(int (*source)());
// Works the queue; once per frame from the frame loop.
void RunLoadQueue();
// End of a frame pass: the next frame may take requests again.
void ResetLoadQueueFrame();
// Empties the queue (program start, tests).
void ClearLoadQueue();

// Deletes the image behind a handle variable (unless 0 or -1) and sets it to 0.
void ReleaseImage(int* handle);

// Whole files loaded by the queue: the bytes of a handle (null for an
// invalid one) and their release. ReleaseWholeFile sets the variable to 0.
const uint8_t* GetWholeFileData(int handle, int64_t* size);
void ReleaseWholeFile(int* handle);

