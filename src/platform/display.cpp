/*
 * Answers from environment variables, read afresh at each call; a display variable that is set but
 * empty counts as no display.
 */
#include "platform/display.h"

#include <cstdlib>
#include <cstring>

bool VideoDriverIsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HasDisplay() {
    if (VideoDriverIsHeadless()) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
