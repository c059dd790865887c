// Screen and math constants shared by every source file, and the program's
// version numbers.
//
// They are compile-time values, so no source file can see them before they are
// set (C++ gives no order for dynamic initialisation across files).
#pragma once

#include <cstdint>

#include "platform/draw.h"

// Two floats: positions, sizes and velocities. Default (0, 0).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// The logical screen that every frame is drawn into.
inline constexpr Vec2 ScreenSize{960.0f, 720.0f};
// 6 x asin(0.5) in double precision: one unit in the last place above the
// nearest double to pi. The game's angle arithmetic uses this exact value.
inline constexpr double PI = 3.1415926535897935601;
inline constexpr Vec2 ScreenCenter{ScreenSize.x * 0.5f, ScreenSize.y * 0.5f};
inline constexpr Vec2 ScreenQuarter{ScreenSize.x * 0.25f, ScreenSize.y * 0.25f};

inline constexpr IntRect ScreenRect{0, 0, static_cast<int32_t>(ScreenSize.x), static_cast<int32_t>(ScreenSize.y)};

// The window's text at start-up; the frame loop's title starts with it.
inline constexpr const char* kWindowText = "Ostranwelder-Brindlecast-";

// Shown in the window title and on the title screen, compared with the latest
// published version, and sent to network peers.
inline constexpr double ProgramVersion = 1.103;
// The number that dat\rv_dat6\ver.bin must hold.
inline constexpr int32_t DataVersion = 22103;
