/*
 * Shows a modal box through SDL, or prints its text to standard error when there is no screen for
 * it or SDL fails. ShowMessageBox first records the box, then decides where it goes, so tests can
 * take the list either way. One mutex guards both the list and the headless override.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "platform/cp932.h"
#include "platform/display.h"

namespace {

std::mutex g_boxMutex;
std::vector<ShownMessageBox> g_shownBoxes;
int g_boxesHeadless = -1;  // -1: decide from the environment
constexpr size_t kMaxKeptBoxes = 256;

bool BoxesHeadless() { return g_boxesHeadless >= 0 ? g_boxesHeadless != 0 : !HasDisplay(); }

}  // namespace

void ShowMessageBox(const char* text, const char* caption) {
    std::string body = Cp932ToUtf8(text ? text : "");
    std::string title = Cp932ToUtf8(caption ? caption : "");
    bool headless;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        if (g_shownBoxes.size() >= kMaxKeptBoxes) g_shownBoxes.erase(g_shownBoxes.begin());
        // The list keeps the caller's original bytes, not the UTF-8 text made for SDL; a null
        // pointer is kept as an empty string.
        g_shownBoxes.push_back({text ? text : "", caption ? caption : ""});
        headless = BoxesHeadless();
    }
    // The lock is already released here: the box blocks until the player answers, and other
    // threads must not wait for that.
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

