// Stand-in for the input counters and key configuration: hold counters for
// the keyboard and the joypads, the logical buttons through the live key
// table, and its defaults. No joypad capture for the options screen yet. The
// real input code replaces this file and its .cpp.
#pragma once

#include <cstdint>

#include "framework/settings.h"

struct InputStateRecord {
    int32_t keyCounters[256]; // hold counter per scan code
    int32_t joypadCount;      // joypads found at start-up
    uint8_t textInputLock;    // while 1 every query answers 0
};
extern InputStateRecord InputState;
// The live button assignment that GetButtonCount reads.
extern KeyConfig LiveKeyConfig;

// Once per frame: 1 on the first frame of a press, rising while held, -1 on
// the frame of release, 0 otherwise.
void UpdateInputCounters();
int32_t GetKeyCount(uint8_t scanCode);
int32_t GetButtonCount(uint8_t button);
// Writes the default assignment into the live table and into `out`.
KeyConfig* SetDefaultKeyConfig(KeyConfig* out);
