// Stand-in for the image load queue: same names and handle convention
// (0 not loaded, -1 failed, else a kit handle), but every request is loaded
// at once, synchronously, so nothing is ever pending. The real queue replaces
// this file and its .cpp.
#pragma once

#include <cstdint>

struct ImageLoadQueueState {
    int32_t count = 0;          // queued requests (always 0 here)
    int32_t overflow = 0;       // refused requests since the last accepted one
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
uint8_t QueueWholeFileLoad(const char* path, int* handle);

// Requests not yet finished; -1 when the kit reports an error.
int32_t CountPendingLoads();
// Works the queue; once per frame from the frame loop.
void RunLoadQueue();
// End of a frame pass: the next frame may take requests again.
void ResetLoadQueueFrame();

// Deletes the image behind a handle variable (unless 0 or -1) and sets it to 0.
void ReleaseImage(int* handle);

// Reads a data file of exactly `size` bytes into `buffer`: 0, or -1 (logged
// "%s can't be read\n", buffer untouched) when it is missing or of another size.
int ReadWholeFile(int64_t size, const char* path, void* buffer);
