/*
 * Keeps one hold counter per key and per joypad input, advanced by UpdateInputCounters, and
 * answers logical buttons from them through LiveKeyConfig.
 */
#include "framework/standin_input.h"

#include <algorithm>

#include "platform/input.h"

InputStateRecord InputState;
KeyConfig LiveKeyConfig;

namespace {

// Row 0 is never counted and stays 0, so pad number 0 (none) needs no test of its own.
int32_t PadCounters[17][32];

void Count(int32_t& counter, bool down) {
    if (down) counter += 1;
    else counter = counter > 0 ? -1 : 0;
}

}  // namespace

void UpdateInputCounters() {
    char keys[256];
    GetKeyState(keys);
    for (int code = 0; code < 256; ++code) Count(InputState.keyCounters[code], keys[code] != 0);
    const int pads = std::min(InputState.joypadCount, 16);
    for (int pad = 1; pad <= pads; ++pad) {
        const uint32_t word = GetJoypadState(pad);
        const int pov = GetJoypadPov(pad, 0);
        // Angles are hundredths of a degree and must match exactly, so a diagonal such as 4500
        // presses none of the four.
        const bool hat[4] = {pov == 18000, pov == 27000, pov == 9000, pov == 0};
        for (int input = 0; input < 32; ++input) {
            const bool down = ((word >> input) & 1u) != 0 || (input < 4 && hat[input]);
            Count(PadCounters[pad][input], down);
        }
    }
}

int32_t GetKeyCount(uint8_t scanCode) {
    return InputState.textInputLock ? 0 : InputState.keyCounters[scanCode];
}

int32_t GetButtonCount(uint8_t button) {
    if (InputState.textInputLock || button >= 14) return 0;
    const int32_t k = InputState.keyCounters[LiveKeyConfig.keyCodes[button]];
    const int pad = LiveKeyConfig.padNumbers[button], input = LiveKeyConfig.padInputs[button];
    const int32_t c = (pad <= 16 && input <= 31) ? PadCounters[pad][input] : 0;
    // With neither held, a release (-1) wins over 0. With one still held at 5, the answer is 5
    // even if the other was just released.
    if (c < 1 && k < 1) return std::min(c, k);
    return std::max(c, k);
}

KeyConfig* SetDefaultKeyConfig(KeyConfig* out) {
    LiveKeyConfig = MakeDefaultKeyConfig();
    *out = LiveKeyConfig;
    return out;
}
