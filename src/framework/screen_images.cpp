/*
 * Turns a screen's picture table into load requests and later frees the same pictures, both
 * working through the handle variables the rows point at. Rows run in table order, and a refused
 * one doesn't stop those after it.
 */
#include "framework/screen_images.h"

#include <string>

#include "framework/load_queue.h"
#include "platform/movie.h"

int QueueScreenImages(const char* folder, std::span<const ScreenImage> images) {
    int refused = 0;
    for (const ScreenImage& row : images) {
        const std::string path = std::string(folder) + "\\" + row.file;
        switch (row.kind) {
        case ScreenImageKind::Whole: refused |= QueueImageLoad(path.c_str(), row.handle); break;
        case ScreenImageKind::Divided:
            refused |= QueueDividedImageLoad(path.c_str(), row.handle, row.cells, row.columns, row.rows, row.cellWidth,
                                             row.cellHeight);
            break;
        case ScreenImageKind::Mask: refused |= QueueMaskImageLoad(path.c_str(), row.handle); break;
        case ScreenImageKind::Movie:
            // Only a 0 handle loads, so a failed movie (-1) isn't tried again on every frame.
            if (*row.handle == 0) *row.handle = LoadMovie(path);
            break;
        }
    }
    return refused;
}

void FreeScreenImages(std::span<const ScreenImage> images) {
    for (const ScreenImage& row : images) {
        if (row.kind == ScreenImageKind::Movie) {
            if (*row.handle != 0 && *row.handle != -1) DeleteMovie(*row.handle);
            *row.handle = 0;
            continue;
        }
        // Deleting the first cell frees the whole sheet.
        ReleaseImage(row.handle);
        // Rows that leave cells at 0, as single pictures can, skip this loop.
        for (int i = 1; i < row.cells; ++i) row.handle[i] = 0;
    }
}
