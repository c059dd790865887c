// x11-grab --pid PID [--timeout SECONDS] FILE
//
// Waits until a mapped top-level window of process PID (by _NET_WM_PID)
// appears on $DISPLAY and writes what the window shows to FILE as a binary
// PPM (P6, 8 bits per channel): the picture as the player sees it, taken
// whenever asked, whatever frame the program is on. The window is raised
// above the others first. The file is written
// under a temporary name and renamed, so a reader never sees half of it.
// Exit code 0 when written, 1 on timeout or a failed read or write, 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x11_window.h"

namespace {

const char* const kUsage = "usage: x11-grab --pid PID [--timeout SECONDS] FILE\n";

// The lowest set bit and the width of a channel mask (a 24-bit TrueColor
// visual has 8 bits per channel; others are scaled to 8 bits).
void MaskShape(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    if (mask == 0) return;
    while (!(mask & 1)) mask >>= 1, ++*shift;
    while (mask & 1) mask >>= 1, ++*bits;
}

unsigned char Channel(unsigned long pixel, int shift, int bits) {
    if (bits == 0) return 0;
    const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
    return static_cast<unsigned char>(v * 255 / ((1ul << bits) - 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    long pid = -1;
    double timeout = 20;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        if (std::strcmp(argv[first], "--pid") == 0) pid = std::atol(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0) timeout = std::atof(argv[first + 1]);
        else break;
    }
    if (pid <= 0 || first + 1 != argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = argv[first];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-grab: cannot open the display\n");
        return 2;
    }
    const Window window = x11_window::WaitForWindow(display, pid, timeout, "x11-grab");
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display, window, &attributes)) {
        XCloseDisplay(display);
        return 1;
    }
    // A window under another shows nothing of its own: bring it to the top
    // (the program draws it again on its next frames; a caller that needs
    // a drawn picture asks again).
    XRaiseWindow(display, window);
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x11-grab: the window could not be read\n");
        XCloseDisplay(display);
        return 1;
    }
    int rs, rb, gs, gb, bs, bb;
    MaskShape(image->red_mask, &rs, &rb);
    MaskShape(image->green_mask, &gs, &gb);
    MaskShape(image->blue_mask, &bs, &bb);
    const int width = image->width, height = image->height;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgb[at++] = Channel(p, rs, rb);
            rgb[at++] = Channel(p, gs, gb);
            rgb[at++] = Channel(p, bs, bb);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    const std::string temporary = path + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    bool ok = out != nullptr;
    if (ok) {
        ok = std::fprintf(out, "P6\n%d %d\n255\n", width, height) > 0 &&
             std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "x11-grab: %s could not be written\n", path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
