#include "platform/message_box.h"

#include <SDL.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// ---- Message boxes ----

std::mutex g_boxMutex;
std::vector<ShownMessageBox> g_shownBoxes;
int g_boxesHeadless = -1;  // -1: decide from the environment
constexpr size_t kMaxKeptBoxes = 256;

bool BoxesHeadless() {
    if (g_boxesHeadless >= 0) return g_boxesHeadless != 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

// Code page 932 to UTF-8 for the desktop; plain ASCII passes as it is, and a
// text that does not convert is shown with its bytes unchanged.
std::string ToUtf8(const char* text) {
    std::string in = text ? text : "";
    bool ascii = true;
    for (unsigned char c : in) ascii = ascii && c < 0x80;
    if (ascii) return in;
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) return in;
    std::string out(in.size() * 3 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    ::iconv_close(cd);
    if (r == size_t(-1)) return in;
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

// ---- Message boxes ----

void ShowMessageBox(const char* text, const char* caption) {
    std::string body = ToUtf8(text);
    std::string title = ToUtf8(caption);
    bool headless;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        if (g_shownBoxes.size() >= kMaxKeptBoxes) g_shownBoxes.erase(g_shownBoxes.begin());
        g_shownBoxes.push_back({text ? text : "", caption ? caption : ""});
        headless = BoxesHeadless();
    }
    if (!headless) {
        // Owned by the game's window when there is one (the window that holds
        // the GL context); before the window exists the box stands alone.
        SDL_Window* owner = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
        if (SDL_ShowSimpleMessageBox(0, title.c_str(), body.c_str(), owner) == 0) return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    std::vector<ShownMessageBox> boxes;
    boxes.swap(g_shownBoxes);
    return boxes;
}

void SetMessageBoxesHeadless(bool on) {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxesHeadless = on ? 1 : 0;
}

