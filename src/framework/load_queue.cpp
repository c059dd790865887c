/*
 * Turns load requests into handles a few at a time. Requests go through Push onto a stack of
 * parallel arrays, RunLoadQueue pops them, and LoadEntry calls the loader for the kind, with the
 * result landing directly in the caller's handle variable. Scenes learn of progress from those
 * variables and from CountPendingLoads, which adds the kit's unfinished loads to what is still
 * queued. ResetLoadQueueFrame must run between frames, because it reopens the queue and keeps the
 * tally of frames with a negative pending count.
 */
#include "framework/load_queue.h"

#include <algorithm>
#include <map>
#include <vector>

#include "archive/data_file.h"
#include "framework/loader_files.h"
#include "framework/frame_loop.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/files.h"

ImageLoadQueueState ImageLoadQueue;

namespace {

// Frames in a row in which the kit's pending count was negative. A kit error
// that lasts longer than this counts as failed loads, so no scene waits forever.
constexpr int kNegativePendingGraceFrames = 60;
// Counts frames, not calls: ResetLoadQueueFrame raises it once however often CountPendingLoads saw
// a negative count, and a frame without one sets it back to 0.
int NegativePendingFrames = 0;
bool NegativePendingReported = false;
bool NegativeSeenThisFrame = false;

int (*PendingLoadCountSource)() = GetPendingLoadCount;

// Map nodes stay where they are, so bytes handed out by GetWholeFileData survive the loading or
// release of other files.
std::map<int, std::vector<uint8_t>> WholeFiles;
int NextWholeFile = 1;

uint8_t Push(int32_t kind, const char* path, int* target, const int32_t* cells, int32_t soundMode) {
    ImageLoadQueueState& q = ImageLoadQueue;
    // Tested before the target, so while the queue is full even a request for a finished variable
    // counts as refused.
    if (q.count >= kLoadQueueSize) {
        // Refused requests are only counted, not kept: the caller has to queue them again. With
        // 2048 queued and 3 refused, CountPendingLoads still answers at least 2051 while the kit's
        // count is not negative.
        q.overflow += 1;
        return 1;
    }
    q.overflow = 0;
    // Duplicates are not looked for: a variable that is still 0 can be queued twice, and
    // RunLoadQueue drops the second entry once the first has filled it.
    if (target == nullptr || *target != 0) return 0;
    const int32_t i = q.count;
    q.kind[i] = kind;
    q.path[i] = path ? path : "";
    q.target[i] = target;
    for (int k = 0; k < 5; ++k) q.cells[i][k] = cells ? cells[k] : 0;
    q.soundMode[i] = soundMode;
    q.count += 1;
    return 0;
}

// Sounds read through the data-file layer, so they are found in archives too.
void UseDataFilesForSounds() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallFileFunctions();
}

int LoadDataFileWhole(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes)) {
        LogUnreadableFile(path);
        return -1;
    }
    // Handles count up from 1, which keeps them apart from 0 (not loaded) and -1 (failed).
    const int handle = NextWholeFile++;
    WholeFiles[handle] = std::move(bytes);
    return handle;
}

// Pictures load asynchronously and their handles come back at once; a file
// that is not there at all still fails at once, with -1 in the variable, and
// is logged (a screen then draws without it).
bool PictureMissing(const std::string& path, int32_t* target) {
    // An empty file, size 0, counts as present.
    if (GetDataFileSize(path.c_str()) >= 0) return false;
    LogUnreadableFile(path);
    *target = -1;
    return true;
}

void LoadEntry(int32_t kind, const std::string& path, int32_t* target, const int32_t* cells, int32_t soundMode) {
    if ((kind == LoadKindImage || kind == LoadKindDividedImage || kind == LoadKindMaskImage) && PictureMissing(path, target))
        return;
    switch (kind) {
    case LoadKindImage: *target = LoadImage(path, 0); break;
    case LoadKindDividedImage:
        // The loader fills the cell handles itself. On failure only the first cell is set to -1,
        // and that is the one the queue tests.
        if (LoadImageDivided(path, cells[0], cells[1], cells[2], cells[3], cells[4], target, 0) == -1) *target = -1;
        break;
    case LoadKindSound:
        UseDataFilesForSounds();
        // The mode outlasts the call, so it goes back to 0 right after the load; otherwise the
        // next sound queued with mode 0 would inherit it.
        if (soundMode != 0) SetSoundDataMode(soundMode);
        *target = LoadSound(path, 3, -1);
        if (soundMode != 0) SetSoundDataMode(0);
        break;
    case LoadKindMaskImage: *target = LoadWipeImage(path); break;
    case LoadKindWholeFile: *target = LoadDataFileWhole(path.c_str()); break;
    default:
        LogPrintf("File format of %s is unknown.\n", ShownGamePath(path).c_str());
        *target = -1;
        break;
    }
}

}  // namespace

uint8_t QueueImageLoad(const char* path, int* handle) { return Push(LoadKindImage, path, handle, nullptr, 0); }

uint8_t QueueMaskImageLoad(const char* path, int* handle) { return Push(LoadKindMaskImage, path, handle, nullptr, 0); }

uint8_t QueueDividedImageLoad(const char* path, int* handles, int cellCount, int columns, int rows, int cellWidth,
                              int cellHeight) {
    // The order must match the one in which LoadEntry passes cells[0] to cells[4] on.
    const int32_t cells[5] = {cellCount, columns, rows, cellWidth, cellHeight};
    return Push(LoadKindDividedImage, path, handles, cells, 0);
}

uint8_t QueueSoundLoad(const char* path, int* handle, int soundMode) {
    return Push(LoadKindSound, path, handle, nullptr, soundMode);
}

uint8_t QueueWholeFileLoad(const char* path, int* handle) { return Push(LoadKindWholeFile, path, handle, nullptr, 0); }

int32_t CountPendingLoads() {
    const ImageLoadQueueState& q = ImageLoadQueue;
    const int kitPending = PendingLoadCountSource();
    if (kitPending >= 0) return q.count + q.overflow + kitPending;
    NegativeSeenThisFrame = true;
    // The tally is still 0 during the first negative frame, so 60 frames in a row answer -1 and
    // the 61st drops the kit's part. Scenes that wait for exactly 0 keep waiting on -1.
    if (NegativePendingFrames < kNegativePendingGraceFrames) return -1;
    // The kit's loader stays in error: its loads count as failed and the
    // waiting scene goes on with what is queued here.
    if (!NegativePendingReported) {
        NegativePendingReported = true;
        LogPrintf("Asynchronous loading failed (pending count %d).\n", kitPending);
    }
    return q.count + q.overflow;
}

void SetPendingLoadCountSource(int (*source)()) { PendingLoadCountSource = source ? source : GetPendingLoadCount; }

void RunLoadQueue() {
    ImageLoadQueueState& q = ImageLoadQueue;
    SetAsyncLoad(1);
    while (q.count > 0) {
        if (q.allowed == 0) break;
        // The first request of a frame is taken however late it is, so the queue always moves on.
        if (q.takenThisFrame > 0 &&
            (q.budgetSpent != 0 || GetMillisecondCount() - FrameTiming.frameEnd >= 16)) {
            q.budgetSpent = 1;
            q.allowed = 0;
            break;
        }
        q.count -= 1;
        q.takenThisFrame += 1;
        const int32_t i = q.count;
        // Tested again because the variable may have been filled since it was queued.
        if (q.target[i] != nullptr && *q.target[i] == 0)
            LoadEntry(q.kind[i], q.path[i], q.target[i], q.cells[i], q.soundMode[i]);
        q.path[i].clear();
    }
    SetAsyncLoad(0);
}

void ResetLoadQueueFrame() {
    ImageLoadQueue.takenThisFrame = 0;
    ImageLoadQueue.allowed = 1;
    NegativePendingFrames = NegativeSeenThisFrame ? NegativePendingFrames + 1 : 0;
    if (!NegativeSeenThisFrame) NegativePendingReported = false;
    NegativeSeenThisFrame = false;
}

// Leaves handle variables and loads already handed to the kit alone. RunLoadQueue takes nothing
// afterwards until ResetLoadQueueFrame sets `allowed` again.
void ClearLoadQueue() {
    ImageLoadQueueState& q = ImageLoadQueue;
    for (int32_t i = 0; i < q.count; ++i) q.path[i].clear();
    q.count = q.overflow = q.takenThisFrame = 0;
    q.allowed = q.budgetSpent = 0;
    NegativePendingFrames = 0;
    NegativePendingReported = NegativeSeenThisFrame = false;
}

void ReleaseImage(int* handle) {
    if (*handle != 0 && *handle != -1) DeleteImage(*handle);
    *handle = 0;
}

// The pointer holds until this handle is released. For an unknown handle `size` is not written.
const uint8_t* GetWholeFileData(int handle, int64_t* size) {
    auto it = WholeFiles.find(handle);
    if (it == WholeFiles.end()) return nullptr;
    if (size) *size = static_cast<int64_t>(it->second.size());
    return it->second.data();
}

void ReleaseWholeFile(int* handle) {
    WholeFiles.erase(*handle);
    *handle = 0;
}

