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

// The logical buttons, by the role the screens give them (default keys in
// brackets). The title and the opening also take ButtonSpace as confirm or
// skip; C, Q, E and Left Shift have screen-specific uses.
enum Button : uint8_t {
    ButtonDown = 0,       // (Down)
    ButtonLeft = 1,       // (Left)
    ButtonRight = 2,      // (Right)
    ButtonUp = 3,         // (Up)
    ButtonMenu = 4,       // (S) opens or closes menus
    ButtonConfirm = 5,    // (Z)
    ButtonCancel = 6,     // (X) cancel and back
    ButtonC = 7,          // (C)
    ButtonPageUp = 8,     // (A) previous page or doll
    ButtonPageDown = 9,   // (D) next page or doll
    ButtonQ = 10,         // (Q)
    ButtonE = 11,         // (E)
    ButtonSpace = 12,     // (Space) the second menu button
    ButtonShift = 13,     // (Left Shift)
};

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
int32_t GetButtonCount(Button button);

// The tests screens apply to a button's counter.
// Pressed: the first frame of a press.
bool ButtonPressed(Button button);
// Held: down this frame.
bool ButtonHeld(Button button);
// Released: the frame the button went up.
bool ButtonReleased(Button button);
// Cursor repeat of the menus: the first frame, then every 16th (1, 17, 33, ...).
bool ButtonRepeat16(Button button);
// Fast repeat: the first frame, then every 8th after the 16th (1, 17, 25, 33, ...).
bool ButtonRepeat8(Button button);
// The options screen's cursor: the first frame, then every 16th from the 32nd
// (1, 32, 48, ...).
bool ButtonRepeat16From32(Button button);
// The options screen's volumes: the first frame, then every second from the
// 18th (1, 18, 20, 22, ...).
bool ButtonRepeat2From18(Button button);

// The default assignment: Down, Left, Right, Up, S, Z, X, C, A, D, Q, E,
// Space, Left Shift on the keyboard; joypad 1 with the inputs of the same
// number, except that Space and Left Shift take inputs 13 and 12.
KeyConfig MakeDefaultKeyConfig();
// Writes the default assignment into the live table and into `out`.
KeyConfig* SetDefaultKeyConfig(KeyConfig* out);
// The options screen's key page with button row `selectedRow` (0-13) chosen:
// the first joypad input pressed this frame (lowest joypad, then lowest
// input) is assigned. A direction row takes the joypad for all four
// directions; a button row takes joypad and input, and a row that had them
// gets the selected row's old ones. Answers 1 when something was assigned.
uint8_t CaptureJoypadInput(int selectedRow);
