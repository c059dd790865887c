// Whether the program has a screen to show things on, read from the
// environment only (no window or device is opened to find out).
#pragma once

// True when SDL is told to draw off-screen or nowhere (SDL_VIDEODRIVER is
// "offscreen" or "dummy"): headless runs and tests.
bool VideoDriverIsHeadless();

// True when a desktop can show a window or a message box: the video driver is
// not a headless one and DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplay();
