// A screen's pictures as one table: each row names a file of the screen's
// folder and the handle variable it loads into. The screen queues the whole
// table every frame while it loads (rows already loaded are skipped) and frees
// it when it leaves.
#pragma once

#include <span>

enum class ScreenImageKind {
    Whole,    // one picture
    Divided,  // a sheet cut into cells; `handle` points at the first of `cells` variables
    Mask,     // a wipe pattern (QueueMaskImageLoad)
    Movie,    // an Ogg Theora movie bound to an image; loaded at once, not through the queue
};

struct ScreenImage {
    const char* file;  // the name inside the screen's folder
    int* handle;       // 0 not loaded, -1 failed, else a kit handle
    ScreenImageKind kind = ScreenImageKind::Whole;
    // Divided sheets: the cell count and the grid (columns, rows, cell size).
    int cells = 0, columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
};

// Queues the rows in table order with the load queue, as "folder\file".
// Answers 1 when the queue refused a request because it was full, else 0.
int QueueScreenImages(const char* folder, std::span<const ScreenImage> images);
// Frees every row (a divided sheet with its first cell; its other cell
// variables become 0 too) and sets the variables to 0.
void FreeScreenImages(std::span<const ScreenImage> images);
