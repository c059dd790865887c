// Input counters and the key configuration: once per frame the keyboard and
// up to sixteen joypads become hold counters, and the 14 logical buttons read
// them through the live key assignment.
//
// A hold counter is 1 on the first frame of a press, rises while held, is -1
// on the frame of release and 0 otherwise.
#pragma once

#include <cstdint>

#include "framework/settings.h"

constexpr int kButtonCount = 14;

struct InputStateRecord {
    uint8_t keyStates[256];       // this frame's keyboard state by scan code (1 = down)
    int32_t keyCounters[256];     // hold counter per scan code
    int32_t joypadCount;          // joypads found at start-up
    int32_t padCounters[17][32];  // per joypad number and input; row 0 (no joypad) stays 0
    uint8_t textInputLock;        // while 1 every key and button query answers 0
};
extern InputStateRecord InputState;
// The live button assignment that GetButtonCount reads.
extern KeyConfig LiveKeyConfig;

// Once per frame, after the messages were pumped.
void UpdateInputCounters();
int32_t GetKeyCount(uint8_t scanCode);
// The larger of the button's key and joypad counters; the smaller when both
// are below 1, so the release of either shows as -1.
int32_t GetButtonCount(uint8_t button);
// Writes the default assignment into the live table and into `out`.
KeyConfig* SetDefaultKeyConfig(KeyConfig* out);
// The options screen's key page with button row `selectedRow` (0-13) chosen:
// the first joypad input pressed this frame (lowest joypad, then lowest
// input) is assigned. A direction row takes the joypad for all four
// directions; a button row takes joypad and input, and a row that had them
// gets the selected row's old ones. Answers 1 when something was assigned.
uint8_t CaptureJoypadInput(int selectedRow);
