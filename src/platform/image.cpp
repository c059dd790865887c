/*
 * Decodes PNG, JPEG and TIFF data into RGBA rows, turns them into surfaces and hands out integer
 * handles, each naming a rectangle of a surface. A synchronous load reads, decodes and creates the
 * surface in one call. An asynchronous load reserves its handles at once, lets a loader thread
 * read and decode, and leaves the surface and the table entries to the main thread, which makes
 * them when a finished load is next asked about. Fills, blends and filters are queued as draw
 * commands, so the queue is flushed before pixels are read back or a deleted image's surface is
 * destroyed.
 */
#include "platform/image.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render_internal.h"
#include "platform/window.h"

namespace {

// Pictures larger than this on either side are refused (also guards against
// damaged headers that claim huge sizes).
constexpr int kMaxImageSide = 8192;

// Several entries may share one surface: the cells of a divided picture and derived images differ
// just in their rectangle.
std::unordered_map<int, ImageEntry> gImages;
ImageEntry gBackBuffer;
// Survives ResetImageTable, so a handle kept from before a reset can't match a newer image.
int gNextHandle = 1;  // only ever grows
bool gPremultiplyOnLoad = true;
// Set on the main thread (the game installs its data-file reader as it
// starts loading sounds) while the image loader's thread may be reading
// pictures through it.
std::atomic<KitFileReader> gFileReader{nullptr};
bool gAsyncOn = false;  // asynchronous loading (below)

bool ReadGameFile(std::string_view gamePath, std::vector<uint8_t>& bytes) {
    // The acquire pairs with the release in SetKitFileReader, so the loader thread sees whatever
    // was set up before the reader was installed. Without a reader the plain game file lookup is
    // used.
    const KitFileReader reader = gFileReader.load(std::memory_order_acquire);
    return reader ? reader(gamePath, bytes) : ReadGameFileBytes(gamePath, bytes);
}

// Decoded picture: straight or premultiplied RGBA rows from the top.
struct Picture {
    int width = 0, height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> rgba;
};

// Uses libpng's simplified API, which converts any PNG colour type to 8-bit RGBA. The alpha is
// straight, so the picture's premultiplied flag keeps its default of false.
bool DecodePng(const uint8_t* data, size_t size, Picture& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // The size is checked before the buffer is allocated. Even at the limit, 8192 x 8192 x 4 comes
    // to 268435456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// The base has to stay the first member: the error callback gets a pointer to it and casts that
// back to JpegError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Kept free of C++ objects with destructors between setjmp and longjmp: the
// output vector belongs to the caller.
bool DecodeJpegInto(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    // libjpeg's default error_exit ends the process. Jumping back to the setjmp below turns a
    // damaged file into a plain false instead.
    error.base.error_exit = [](j_common_ptr common) { longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1); };
    error.base.output_message = [](j_common_ptr) {};
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // A libjpeg-turbo colour space that writes four bytes per pixel with opaque alpha, so JPEG
    // rows have the same layout as the other formats.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxImageSide ||
        info.output_height > kMaxImageSide || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    rgba.resize(static_cast<size_t>(*width) * *height * 4);
    while (info.output_scanline < info.output_height) {
        // The row pointer follows output_scanline, which jpeg_read_scanlines advances. At width
        // 100, scanline 3 starts at byte 1200.
        JSAMPROW row = rgba.data() + static_cast<size_t>(info.output_scanline) * *width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Read position over a block of memory, standing in for a file in the libtiff callbacks. The bytes
// belong to the caller and must stay alive until TIFFClose.
struct TiffMemory {
    const uint8_t* data;
    toff_t size;
    toff_t pos;
};

bool DecodeTiff(const uint8_t* data, size_t size, Picture& out) {
    // The handlers are global to libtiff, so the static initialiser clears them once, on the first
    // TIFF; later calls skip it, and C++ makes it run once even if two threads arrive together.
    static const bool handlersOff = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)handlersOff;
    TiffMemory mem{data, static_cast<toff_t>(size), 0};
    // The "m" in the mode turns memory mapping off, so libtiff goes through the read and seek
    // callbacks and the two mapping stubs at the end have nothing to do. Writing answers -1
    // because the source is read-only.
    TIFF* tif = TIFFClientOpen(
        "memory", "rm", reinterpret_cast<thandle_t>(&mem),
        [](thandle_t h, tdata_t buf, tmsize_t n) -> tmsize_t {
            auto* m = reinterpret_cast<TiffMemory*>(h);
            const toff_t left = m->pos < m->size ? m->size - m->pos : 0;
            const tmsize_t take = static_cast<tmsize_t>(std::min<toff_t>(left, static_cast<toff_t>(n)));
            std::memcpy(buf, m->data + m->pos, static_cast<size_t>(take));
            m->pos += static_cast<toff_t>(take);
            return take;
        },
        [](thandle_t, tdata_t, tmsize_t) -> tmsize_t { return -1; },
        [](thandle_t h, toff_t off, int whence) -> toff_t {
            auto* m = reinterpret_cast<TiffMemory*>(h);
            toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
            m->pos = base + off;
            return m->pos;
        },
        [](thandle_t) { return 0; },
        [](thandle_t h) -> toff_t { return reinterpret_cast<TiffMemory*>(h)->size; },
        [](thandle_t, tdata_t*, toff_t*) { return 0; }, [](thandle_t, tdata_t, toff_t) {});
    if (!tif) return false;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    bool ok = w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
    if (ok) {
        out.width = static_cast<int>(w);
        out.height = static_cast<int>(h);
        std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
        // The top-left orientation makes the rows run from the top, as Picture expects; libtiff's
        // plain RGBA reader would start at the bottom.
        ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) != 0;
        if (ok) {
            // Each word holds R in its lowest byte; the reader gives associated alpha.
            out.rgba.resize(raster.size() * 4);
            for (size_t i = 0; i < raster.size(); ++i) {
                out.rgba[i * 4 + 0] = static_cast<uint8_t>(TIFFGetR(raster[i]));
                out.rgba[i * 4 + 1] = static_cast<uint8_t>(TIFFGetG(raster[i]));
                out.rgba[i * 4 + 2] = static_cast<uint8_t>(TIFFGetB(raster[i]));
                out.rgba[i * 4 + 3] = static_cast<uint8_t>(TIFFGetA(raster[i]));
            }
            out.premultiplied = true;
        }
    }
    TIFFClose(tif);
    return ok;
}

// Picks the decoder by the leading bytes, never by a file name. The minimum of 8 bytes keeps the
// signature comparisons inside the data. TIFF has two signatures, one for each byte order;
// anything unknown is refused.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out) {
    if (!data || size < 8) return false;
    if (std::memcmp(data, "\x89PNG", 4) == 0) return DecodePng(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8) {
        out.premultiplied = false;
        return DecodeJpegInto(data, size, &out.width, &out.height, out.rgba);
    }
    if (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0) return DecodeTiff(data, size, out);
    return false;
}

// Multiplies two 0..255 values as fractions of 255, rounding to the nearest. Mul255(200, 128) is
// (25600 + 127) / 255 = 100, and 255 leaves the other value unchanged.
uint8_t Mul255(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

void Premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) rgba[i + c] = Mul255(rgba[i + c], rgba[i + 3]);
}

// Reverses Premultiply as far as 8 bits allow: 200 at alpha 128 is stored as 100 and comes back as
// (25500 + 64) / 128 = 199. Fully transparent pixels become black, since their colour is lost. The
// cap at 255 covers colours larger than their alpha, which a drawn surface may hold.
void Unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (rgba[i + c] * 255 + a / 2) / a));
    }
}

// Enters the handle both in the table and in the surface's own list. DeleteImage walks that list
// to remove every handle of a surface, so a handle missing from it would outlive its pixels.
int AddHandle(const std::shared_ptr<Surface>& surface, int x, int y, int w, int h) {
    const int handle = gNextHandle++;
    gImages[handle] = ImageEntry{surface, x, y, w, h};
    surface->handles.push_back(handle);
    return handle;
}

std::shared_ptr<Surface> NewSurface(int width, int height, bool hasAlpha, const uint8_t* pixels) {
    auto surface = std::make_shared<Surface>();
    surface->width = width;
    surface->height = height;
    surface->hasAlpha = hasAlpha;
    // Without GL the surface has its size and no pixels. Loads, handles and size queries still
    // work then, while ReadImagePixels and SaveScreenPng fail.
    if (!GlActive()) return surface;
    std::vector<uint8_t> blank;
    if (!pixels) {
        // A new target starts transparent, or opaque black without alpha.
        blank.assign(static_cast<size_t>(width) * height * 4, 0);
        if (!hasAlpha)
            for (size_t i = 3; i < blank.size(); i += 4) blank[i] = 255;
        pixels = blank.data();
    }
    if (!GlCreateSurface(*surface, pixels)) return nullptr;
    return surface;
}

// Loads a picture into a new surface: as a picture (premultiplied when the
// option is on) or as a wipe mask (straight grey values).
std::shared_ptr<Surface> LoadSurface(const void* data, size_t size, bool mask) {
    if (!IsKitStarted()) return nullptr;
    Picture picture;
    if (!DecodePicture(static_cast<const uint8_t*>(data), size, picture)) return nullptr;
    // Masks stay straight whatever the option says, because their grey values are data that must
    // not be scaled by alpha. The two lines below convert only when the decoder's form differs
    // from the wanted one: TIFF arrives premultiplied, PNG and JPEG straight.
    const bool wantPremultiplied = mask ? false : gPremultiplyOnLoad;
    if (picture.premultiplied && !wantPremultiplied) Unpremultiply(picture.rgba);
    if (!picture.premultiplied && wantPremultiplied) Premultiply(picture.rgba);
    return NewSurface(picture.width, picture.height, true, picture.rgba.data());
}

int LoadWhole(const void* data, size_t size, bool mask) {
    auto surface = LoadSurface(data, size, mask);
    if (!surface) return -1;
    return AddHandle(surface, 0, 0, surface->width, surface->height);
}

int LoadPathAsync(std::string_view gamePath, bool mask);

int LoadPath(std::string_view gamePath, bool mask) {
    // Before the kit has started, the call takes the synchronous path, where LoadSurface refuses
    // it with -1.
    if (gAsyncOn && IsKitStarted()) return LoadPathAsync(gamePath, mask);
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(gamePath, bytes)) return -1;
    return LoadWhole(bytes.data(), bytes.size(), mask);
}

void FreeSurface(Surface& surface) {
    FlushDrawCommands();  // commands still waiting may use these pixels
    GlDestroySurface(surface);
}

// ---- Asynchronous loading ------------------------------------------------------
// While it is on, picture loads hand out their handles at once and a loader
// thread reads and decodes the file; the pixels become a surface on the main
// thread (the only one that may touch the image table or GL) the next time
// anything asks about the load or uses the handle.

struct AsyncJob {
    // One requested load. The main thread fills in the request before the job is queued, and the
    // loader thread then owns `picture` and `ok` until it sets `done`. After that the main thread
    // may read them. `deleted` stays with the main thread throughout.
    std::string path;
    bool mask = false;
    bool premultiply = true;
    int cellCount = 0, columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;  // cellCount 0: one picture
    int firstHandle = 0;
    int handleCount = 1;
    bool deleted = false;            // deleted while loading: freed when it completes (main thread)
    std::atomic<bool> done{false};   // set by the loader thread
    bool ok = false;                 // written before `done`
    Picture picture;
};

// Queue and worker shared by the two threads; `waiting`, `stop`, `hold` and `busy` are guarded by
// `mutex`. The one condition variable serves both directions: new work or a changed flag wakes the
// thread, and a finished job wakes WaitAsyncLoads.
struct AsyncLoader {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<AsyncJob>> waiting;  // for the thread
    std::thread thread;
    bool stop = false;
    bool hold = false;
    int busy = 0;  // jobs the thread has taken and not finished
    ~AsyncLoader() { Stop(); }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            // Jobs not yet taken are dropped. One already being decoded runs to its end, because
            // the thread looks at `stop` between jobs, so the join may wait for a whole picture.
            waiting.clear();
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
        // Cleared after the join so that the next SubmitAsyncJob can start a fresh thread.
        stop = false;
    }
};
AsyncLoader gLoader;
int gAsyncSettles = -1;  // -1: decide from the environment
// Main thread only: loads not finished yet, and their handles.
std::vector<std::shared_ptr<AsyncJob>> gPendingJobs;
std::unordered_map<int, std::shared_ptr<AsyncJob>> gPendingHandles;

// Runs on the loader thread, so it touches just the job and the file reader, not the image table
// or GL. It does the conversions LoadSurface does, but by the option copied into the job.
void RunAsyncJob(AsyncJob& job) {
    std::vector<uint8_t> bytes;
    bool ok = ReadGameFile(job.path, bytes) && DecodePicture(bytes.data(), bytes.size(), job.picture);
    if (ok) {
        if (job.picture.premultiplied && !job.premultiply) Unpremultiply(job.picture.rgba);
        if (!job.picture.premultiplied && job.premultiply) Premultiply(job.picture.rgba);
        job.picture.premultiplied = job.premultiply;
        // The picture's size is known only now, so a divided load checks here that its grid fits.
        // The 64-bit products keep large cell sizes from overflowing.
        if (job.cellCount > 0)
            ok = static_cast<int64_t>(job.columns) * job.cellWidth <= job.picture.width &&
                 static_cast<int64_t>(job.rows) * job.cellHeight <= job.picture.height;
    }
    job.ok = ok;
}

void LoaderThread() {
    std::unique_lock lock(gLoader.mutex);
    for (;;) {
        gLoader.changed.wait(lock, [] { return gLoader.stop || (!gLoader.hold && !gLoader.waiting.empty()); });
        if (gLoader.stop) return;
        std::shared_ptr<AsyncJob> job = gLoader.waiting.front();
        gLoader.waiting.pop_front();
        gLoader.busy += 1;
        // The lock is released while decoding, so the main thread can queue more loads meanwhile.
        // `busy` keeps the job visible to WaitAsyncLoads although it has left the queue.
        lock.unlock();
        RunAsyncJob(*job);
        lock.lock();
        // Set after the result is complete: a main thread that sees `done` also sees `ok` and the
        // pixels.
        job->done = true;
        gLoader.busy -= 1;
        gLoader.changed.notify_all();
    }
}

void SubmitAsyncJob(const std::shared_ptr<AsyncJob>& job) {
    // Registered before the thread can see the job, so each handle is known as pending from the
    // start. The thread itself is started by the first job.
    for (int i = 0; i < job->handleCount; ++i) gPendingHandles[job->firstHandle + i] = job;
    gPendingJobs.push_back(job);
    {
        std::lock_guard lock(gLoader.mutex);
        gLoader.waiting.push_back(job);
        if (!gLoader.thread.joinable()) gLoader.thread = std::thread(LoaderThread);
    }
    gLoader.changed.notify_all();
}

// The decoded picture becomes a surface under the handles handed out.
void FinishAsyncJob(const std::shared_ptr<AsyncJob>& job) {
    // The job leaves the pending lists whatever its result. After a failure or a deletion its
    // handles have no entry anywhere, and FindImage answers null for them.
    for (int i = 0; i < job->handleCount; ++i) gPendingHandles.erase(job->firstHandle + i);
    gPendingJobs.erase(std::remove(gPendingJobs.begin(), gPendingJobs.end(), job), gPendingJobs.end());
    if (!job->ok) {
        LogUnreadableFile(job->path);
        return;
    }
    if (job->deleted || !IsKitStarted()) return;
    const Picture& p = job->picture;
    auto surface = NewSurface(p.width, p.height, true, p.rgba.data());
    if (!surface) return;
    for (int i = 0; i < job->handleCount; ++i) {
        const int handle = job->firstHandle + i;
        const bool cells = job->cellCount > 0;
        // Cells are numbered row by row. With 4 columns of 32 x 48 cells, cell 5 lies at x = (5 %
        // 4) * 32 = 32 and y = (5 / 4) * 48 = 48.
        const int x = cells ? (i % job->columns) * job->cellWidth : 0;
        const int y = cells ? (i / job->columns) * job->cellHeight : 0;
        gImages[handle] = ImageEntry{surface, x, y, cells ? job->cellWidth : p.width, cells ? job->cellHeight : p.height};
        surface->handles.push_back(handle);
    }
}

void FinishReadyAsyncLoads() {
    // Works on a copy, because FinishAsyncJob erases from gPendingJobs and would invalidate the
    // loop's iterators.
    const std::vector<std::shared_ptr<AsyncJob>> jobs = gPendingJobs;
    for (const auto& job : jobs)
        if (job->done) FinishAsyncJob(job);
}

bool AsyncSettles() {
    if (gAsyncSettles >= 0) return gAsyncSettles != 0;
    return VideoDriverIsHeadless();
}

std::shared_ptr<AsyncJob> NewAsyncJob(std::string_view gamePath, bool mask, int handleCount) {
    auto job = std::make_shared<AsyncJob>();
    job->path = std::string(gamePath);
    job->mask = mask;
    // The option is copied when the load is requested. A later SetPremultiplyOnLoad doesn't change
    // loads under way, and the loader thread never reads the global.
    job->premultiply = mask ? false : gPremultiplyOnLoad;
    job->handleCount = handleCount;
    // Reserves a run of consecutive handles: with gNextHandle at 7 and four cells, the job gets 7
    // to 10 and the next image 11. They stay used up even if the load fails.
    job->firstHandle = gNextHandle;
    gNextHandle += handleCount;
    return job;
}

int LoadPathAsync(std::string_view gamePath, bool mask) {
    auto job = NewAsyncJob(gamePath, mask, 1);
    SubmitAsyncJob(job);
    return job->firstHandle;
}

}  // namespace

// Main thread only, as it may create a surface and change the table. Null means unknown, deleted,
// failed or still loading; GetHandleLoadState tells the last case apart.
ImageEntry* FindImage(int handle) {
    if (handle == kBackBuffer) return gBackBuffer.surface ? &gBackBuffer : nullptr;
    auto it = gImages.find(handle);
    if (it != gImages.end()) return &it->second;
    // A handle whose load has just completed gets its pixels when first used.
    auto pending = gPendingHandles.find(handle);
    if (pending == gPendingHandles.end() || !pending->second->done) return nullptr;
    // Passes its own shared_ptr: FinishAsyncJob erases the map element, and a reference into the
    // map would dangle halfway through.
    FinishAsyncJob(std::shared_ptr<AsyncJob>(pending->second));
    it = gImages.find(handle);
    return it == gImages.end() ? nullptr : &it->second;
}

void ResetImageTable() {
    // Loads still running are dropped with the table.
    gLoader.Stop();
    gPendingJobs.clear();
    gPendingHandles.clear();
    for (auto& [handle, entry] : gImages)
        if (entry.surface) GlDestroySurface(*entry.surface);
    gImages.clear();
    if (gBackBuffer.surface) GlDestroySurface(*gBackBuffer.surface);
    gBackBuffer = ImageEntry{};
}

bool CreateBackBuffer(int width, int height) {
    auto surface = NewSurface(width, height, false, nullptr);
    if (!surface) return false;
    // Kept outside gImages, so ImageCount leaves it out, and DeleteImage and DeriveImage refuse
    // its handle.
    gBackBuffer = ImageEntry{surface, 0, 0, width, height};
    return true;
}

void SetKitFileReader(KitFileReader reader) { gFileReader.store(reader, std::memory_order_release); }
void SetPremultiplyOnLoad(int on) { gPremultiplyOnLoad = on != 0; }
void SetImageCreationOption(int) {}

int LoadImage(std::string_view gamePath, int) { return LoadPath(gamePath, false); }
int LoadImageFromMemory(const void* data, size_t size) { return LoadWhole(data, size, false); }
int LoadWipeImage(std::string_view gamePath) { return LoadPath(gamePath, true); }
int LoadWipeImageFromMemory(const void* data, size_t size) { return LoadWhole(data, size, true); }

// Cuts one picture into cells that share its surface. Fewer cells than columns * rows are allowed,
// and so is a margin at the right or bottom, but the grid may not exceed the picture. On failure
// `handles` is left untouched.
int LoadImageDividedFromMemory(const void* data, size_t size, int cellCount, int columns, int rows, int cellWidth,
                               int cellHeight, int* handles) {
    if (!handles || cellCount <= 0 || columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        cellCount > columns * rows)
        return -1;
    auto surface = LoadSurface(data, size, false);
    if (!surface) return -1;
    if (static_cast<int64_t>(columns) * cellWidth > surface->width ||
        static_cast<int64_t>(rows) * cellHeight > surface->height) {
        // No handle refers to the surface yet, so DeleteImage could never reach it; it has to be
        // destroyed here.
        GlDestroySurface(*surface);
        return -1;
    }
    for (int i = 0; i < cellCount; ++i)
        handles[i] = AddHandle(surface, (i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
    return 0;
}

int LoadImageDivided(std::string_view gamePath, int cellCount, int columns, int rows, int cellWidth, int cellHeight,
                     int* handles, int) {
    if (gAsyncOn && IsKitStarted()) {
        if (!handles || cellCount <= 0 || columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
            cellCount > columns * rows)
            return -1;
        auto job = NewAsyncJob(gamePath, false, cellCount);
        job->cellCount = cellCount;
        job->columns = columns;
        job->rows = rows;
        job->cellWidth = cellWidth;
        job->cellHeight = cellHeight;
        // The handles are given out before the file is read, so 0 here means no more than a valid
        // request. A missing file or a grid that doesn't fit shows later, as -1 from
        // GetHandleLoadState.
        for (int i = 0; i < cellCount; ++i) handles[i] = job->firstHandle + i;
        SubmitAsyncJob(job);
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(gamePath, bytes)) return -1;
    return LoadImageDividedFromMemory(bytes.data(), bytes.size(), cellCount, columns, rows, cellWidth, cellHeight,
                                      handles);
}

void SetAsyncLoad(int on) {
    gAsyncOn = on != 0;
    // Where loads settle (set by SetAsyncLoadSettles, or by default with a headless video driver),
    // switching off blocks until the queued pictures are ready. Elsewhere they go on loading in
    // the background.
    if (!gAsyncOn && AsyncSettles()) WaitAsyncLoads();
}

void SetAsyncLoadSettles(int settles) { gAsyncSettles = settles; }

int GetPendingLoadCount() {
    FinishReadyAsyncLoads();
    return static_cast<int>(gPendingJobs.size());
}

// Answers 1 while loading, 0 when usable and -1 when failed, deleted or unknown. A handle deleted
// during its load still answers 1 until the thread is done with it.
int GetHandleLoadState(int image) {
    FinishReadyAsyncLoads();
    if (gPendingHandles.count(image) != 0) return 1;
    return FindImage(image) ? 0 : -1;
}

void WaitAsyncLoads() {
    {
        std::unique_lock lock(gLoader.mutex);
        // A held loader takes no jobs, so waiting for an empty queue might never end.
        if (gLoader.hold) return;
        gLoader.changed.wait(lock, [] { return gLoader.waiting.empty() && gLoader.busy == 0; });
    }
    FinishReadyAsyncLoads();
}

// While held, new loads pile up in the queue, though a job already taken still completes. The
// notification lets the thread pick up the backlog on release.
void HoldAsyncLoader(bool hold) {
    {
        std::lock_guard lock(gLoader.mutex);
        gLoader.hold = hold;
    }
    gLoader.changed.notify_all();
}

int MakeRenderTarget(int width, int height, int hasAlpha) {
    if (!IsKitStarted() || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
    auto surface = NewSurface(width, height, hasAlpha != 0, nullptr);
    if (!surface) return -1;
    return AddHandle(surface, 0, 0, width, height);
}

int MakeImageFromPixels(int width, int height, const uint8_t* premultipliedRgba) {
    if (!IsKitStarted() || !premultipliedRgba || width <= 0 || height <= 0 || width > kMaxImageSide ||
        height > kMaxImageSide)
        return -1;
    auto surface = NewSurface(width, height, true, premultipliedRgba);
    if (!surface) return -1;
    return AddHandle(surface, 0, 0, width, height);
}

int DeriveImage(int x, int y, int width, int height, int image) {
    ImageEntry* parent = image == kBackBuffer ? nullptr : FindImage(image);
    if (!parent || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > parent->width ||
        y + height > parent->height)
        return -1;
    // The parent's offset is added, so rectangles nest: deriving (10, 5) from an image at (32, 48)
    // starts at (42, 53) on the surface. The pixels are shared, and drawing into one shows in the
    // other.
    const ImageEntry copy = *parent;  // AddHandle may rehash the table
    return AddHandle(copy.surface, copy.x + x, copy.y + y, width, height);
}

int DeleteImage(int image) {
    // Still loading: nothing to free yet; the load ends in nothing.
    auto pending = gPendingHandles.find(image);
    if (pending != gPendingHandles.end() && !pending->second->done) {
        // The flag belongs to the whole job, so deleting one cell of a divided picture during its
        // load drops the other cells too.
        pending->second->deleted = true;
        return 0;
    }
    ImageEntry* entry = image == kBackBuffer ? nullptr : FindImage(image);
    if (!entry) return -1;
    // Held by its own pointer, because erasing the handles destroys the entry and the table's
    // references. Every handle of the surface goes, including derived images and sibling cells.
    std::shared_ptr<Surface> surface = entry->surface;
    FreeSurface(*surface);
    for (int handle : surface->handles) gImages.erase(handle);
    surface->handles.clear();
    return 0;
}

int GetImageSize(int image, int* width, int* height) {
    ImageEntry* entry = FindImage(image);
    if (!entry) return -1;
    if (width) *width = entry->width;
    if (height) *height = entry->height;
    return 0;
}

bool IsImageValid(int image) { return FindImage(image) != nullptr; }
int ImageCount() { return static_cast<int>(gImages.size()); }

// Queues the fill instead of drawing it; the pixels change when the commands are flushed. Values
// outside 0..255 are clamped, so 300 becomes 255 and -5 becomes 0.
int FillImage(int image, int r, int g, int b, int a) {
    if (!FindImage(image)) return -1;
    DrawCommand c{};
    c.kind = DrawKind::Fill;
    c.target = image;
    const int values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) c.colour[i] = static_cast<uint8_t>(std::clamp(values[i], 0, 255));
    PushDrawCommand(c);
    return 0;
}

int ImageBlendCopy(int source, int blendImage, int destination, int ratio, int type, int selectR, int selectG,
                   int selectB, int selectA) {
    if (!FindImage(source) || !FindImage(blendImage) || !FindImage(destination)) return -1;
    if (type != kImageBlendChannelSelect && type != kImageBlendScreen && type != kImageBlendHardLight) return -1;
    const int selectors[4] = {selectR, selectG, selectB, selectA};
    for (int s : selectors)
        if (s < 0 || s > 7) return -1;
    DrawCommand c{};
    c.kind = DrawKind::BlendCopy;
    c.target = destination;
    c.image = source;
    c.mask = blendImage;
    // The command's param slots hold the ratio in 0, the type in 1 and the four channel selectors,
    // each 0 to 7, in 2 to 5 in the order R, G, B, A.
    c.param[0] = std::clamp(ratio, 0, 255);
    c.param[1] = type;
    for (int i = 0; i < 4; ++i) c.param[2 + i] = selectors[i];
    PushDrawCommand(c);
    return 0;
}

int ImageFilter(int image, int type) {
    if (!FindImage(image) || (type != kImageFilterPremultiply && type != kImageFilterUnpremultiply)) return -1;
    DrawCommand c{};
    c.kind = DrawKind::Filter;
    c.target = image;
    c.image = image;
    c.param[0] = type;
    PushDrawCommand(c);
    return 0;
}

bool ReadImagePixels(int image, std::vector<uint8_t>& rgba, bool premultiplied) {
    ImageEntry* entry = FindImage(image);
    if (!entry || !GlActive()) return false;
    // Fills and blends queued earlier have to reach the surface first, or the pixels read would be
    // out of date.
    FlushDrawCommands();
    if (!GlReadPixels(*entry->surface, entry->x, entry->y, entry->width, entry->height, rgba)) return false;
    if (!premultiplied) Unpremultiply(rgba);
    return true;
}

bool EncodePngBytes(int width, int height, int channels, const uint8_t* pixels, int compression,
                    std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    out.clear();
    // libpng reports errors by jumping back here, so a failure in any later call frees the
    // structures and answers false. `out` may then hold the start of a file.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    // A level outside 0 to 9 leaves libpng's default in place.
    if (compression >= 0 && compression <= 9) png_set_compression_level(png, compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Saves part of the current draw target. The right and bottom edges are exclusive, and the
// rectangle is first clipped to the target: x from -5 to 20 gives 20 columns. If nothing is left,
// it answers -1 before any file is opened.
int SaveScreenPng(int x1, int y1, int x2, int y2, std::string_view gamePath, int compression) {
    ImageEntry* entry = FindImage(GetDrawTarget());
    if (!entry || !GlActive()) return -1;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, entry->width);
    y2 = std::min(y2, entry->height);
    if (x2 <= x1 || y2 <= y1) return -1;
    const std::string host = MapGamePath(gamePath);
    if (host.empty()) return -1;
    FlushDrawCommands();
    std::vector<uint8_t> rgba;
    const int w = x2 - x1, h = y2 - y1;
    if (!GlReadPixels(*entry->surface, entry->x + x1, entry->y + y1, w, h, rgba)) return -1;
    Unpremultiply(rgba);
    const int channels = entry->surface->hasAlpha ? 4 : 3;
    if (channels == 3) {
        // Drops the alpha byte in place. This works from front to back because pixel i is written
        // at i * 3, never beyond its source at i * 4, so no unread pixel is overwritten.
        for (size_t i = 0, n = rgba.size() / 4; i < n; ++i)
            for (int c = 0; c < 3; ++c) rgba[i * 3 + c] = rgba[i * 4 + c];
        rgba.resize(rgba.size() / 4 * 3);
    }
    std::vector<uint8_t> png;
    if (!EncodePngBytes(w, h, channels, rgba.data(), compression, png)) return -1;
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : -1;
}
