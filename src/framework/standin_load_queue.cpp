/*
 * Serves each load request on the spot, with the caller's handle variable as the record of the
 * result: 0 asks for a load, and -1 keeps a failed one from being tried again. Each request also
 * clears overflow, as none is refused here. ReleaseImage puts the variable back to 0, which makes
 * it loadable again.
 */
#include "framework/standin_load_queue.h"

#include <algorithm>
#include <vector>

#include "archive/data_file.h"
#include "platform/image.h"
#include "platform/log.h"

ImageLoadQueueState ImageLoadQueue;

uint8_t QueueImageLoad(const char* path, int* handle) {
    ImageLoadQueue.overflow = 0;
    if (handle && *handle == 0) *handle = LoadImage(path, 0);
    return 0;
}

uint8_t QueueMaskImageLoad(const char* path, int* handle) {
    ImageLoadQueue.overflow = 0;
    if (handle && *handle == 0) *handle = LoadWipeImage(path);
    return 0;
}

uint8_t QueueDividedImageLoad(const char* path, int* handles, int cellCount, int columns, int rows, int cellWidth,
                              int cellHeight) {
    ImageLoadQueue.overflow = 0;
    // The first handle stands for the whole set: it decides whether to load and takes the -1 of a
    // failure.
    if (handles && handles[0] == 0 &&
        LoadImageDivided(path, cellCount, columns, rows, cellWidth, cellHeight, handles, 0) == -1)
        handles[0] = -1;
    return 0;
}

// Sounds and whole files have no loader yet: they fail like a missing file.
uint8_t QueueSoundLoad(const char* path, int* handle, int soundMode) {
    ImageLoadQueue.overflow = 0;
    if (handle && *handle == 0) *handle = -1;
    return 0;
}

uint8_t QueueWholeFileLoad(const char* path, int* handle) {
    ImageLoadQueue.overflow = 0;
    if (handle && *handle == 0) *handle = -1;
    return 0;
}

int32_t CountPendingLoads() {
    const int kitPending = GetPendingLoadCount();
    // An error is passed on alone, since adding the other counts could hide it.
    if (kitPending < 0) return -1;
    return ImageLoadQueue.count + ImageLoadQueue.overflow + kitPending;
}

void RunLoadQueue() {}

void ResetLoadQueueFrame() {
    ImageLoadQueue.takenThisFrame = 0;
    ImageLoadQueue.allowed = 1;
}

void ReleaseImage(int* handle) {
    if (*handle != 0 && *handle != -1) DeleteImage(*handle);
    *handle = 0;
}

int ReadWholeFile(int64_t size, const char* path, void* buffer) {
    if (GetDataFileSize(path) == size) {
        const int file = OpenDataFile(path, 0);
        if (file != 0) {
            // Reading into a separate buffer keeps the caller's memory untouched when fewer bytes
            // arrive than expected.
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            const int64_t got = ReadDataFile(bytes.data(), size, file);
            CloseDataFile(file);
            if (got == size) {
                if (size > 0) std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
                return 0;
            }
        }
    }
    LogPrintf("%s can't be read\n", path);
    return -1;
}
