#include "framework/input_counters.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/text_input.h"

InputStateRecord InputState;
KeyConfig LiveKeyConfig;

namespace {

// A press on the frame right after a release (counter -1) starts at 1 too,
// so that press is never lost.
void Count(int32_t& counter, bool down) {
    if (down) counter = counter > 0 ? counter + 1 : 1;
    else counter = counter > 0 ? -1 : 0;
}

int PadCount() { return std::min(InputState.joypadCount, MaxPadNumber); }

// The event numbers of the presses whose first frame this is (0 for none).
// A query that answers such a press (counter 1) takes it as the game's, so
// that the typing before it never goes to a text field.
uint64_t gKeyPresses[256];
uint64_t gPadPresses[MaxPadNumber + 1][MaxPadInput + 1];

constexpr uint8_t kDefaultKeyCodes[kButtonCount] = {KeyDown, KeyLeft, KeyRight, KeyUp,    KeyS,     KeyZ,     KeyX,
                                                    KeyC,    KeyA,    KeyD,     KeyQ,     KeyE,     KeySpace, KeyLeftShift};
// Space and Left Shift take joypad inputs 13 and 12: crossed on purpose.
constexpr uint8_t kDefaultPadInputs[kButtonCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12};

}  // namespace

void UpdateInputCounters() {
    // One sample a frame: a tap shorter than a frame still shows as one press.
    InputSample sample;
    SampleInput(sample);
    for (int code = 0; code < 256; ++code) {
        InputState.keyStates[code] = sample.keys[code] != 0 ? 1 : 0;
        Count(InputState.keyCounters[code], sample.keys[code] != 0);
        gKeyPresses[code] = sample.keyPresses[code];
    }
    for (int pad = 1; pad <= PadCount(); ++pad) {
        const int pov = sample.padPovs[pad];
        const uint32_t word = sample.padWords[pad];
        // Only the four straight hat angles count; a diagonal names no direction.
        const bool hat[4] = {pov == 18000, pov == 27000, pov == 9000, pov == 0};
        for (int input = 0; input < 32; ++input) {
            const bool down = ((word >> input) & 1u) != 0 || (input < 4 && hat[input]);
            Count(InputState.padCounters[pad][input], down);
            gPadPresses[pad][input] = sample.padPresses[pad][input];
        }
    }
}

int32_t GetKeyCount(uint8_t scanCode) {
    if (InputState.textInputLock) return 0;
    const int32_t k = InputState.keyCounters[scanCode];
    if (k == 1) TakeKeyPress(gKeyPresses[scanCode]);
    return k;
}

int32_t GetButtonCount(Button button) {
    if (InputState.textInputLock || button >= kButtonCount) return 0;
    const int32_t k = InputState.keyCounters[LiveKeyConfig.keyCodes[button]];
    const int pad = LiveKeyConfig.padNumbers[button], input = LiveKeyConfig.padInputs[button];
    // Numbers from a settings file are taken as they are; outside the
    // counters they read as never pressed.
    const int32_t c = (pad <= MaxPadNumber && input <= MaxPadInput) ? InputState.padCounters[pad][input] : 0;
    if (c < 1 && k < 1) return std::min(c, k);
    const int32_t count = std::max(c, k);
    if (count == 1) {
        if (k == 1) TakeKeyPress(gKeyPresses[LiveKeyConfig.keyCodes[button]]);
        if (c == 1) TakeKeyPress(gPadPresses[pad][input]);
    }
    return count;
}

bool ButtonPressed(Button button) { return GetButtonCount(button) == 1; }
bool ButtonHeld(Button button) { return GetButtonCount(button) >= 1; }
bool ButtonReleased(Button button) { return GetButtonCount(button) == -1; }

bool ButtonRepeat16(Button button) {
    const int32_t v = GetButtonCount(button);
    return v > 0 && v % 16 == 1;
}

bool ButtonRepeat8(Button button) {
    const int32_t v = GetButtonCount(button);
    return v == 1 || (v > 16 && v % 8 == 1);
}

bool ButtonRepeat16From32(Button button) {
    const int32_t v = GetButtonCount(button);
    return v == 1 || (v > 16 && v % 16 == 0);
}

bool ButtonRepeat2From18(Button button) {
    const int32_t v = GetButtonCount(button);
    return v == 1 || (v > 16 && v % 2 == 0);
}

KeyConfig MakeDefaultKeyConfig() {
    KeyConfig keys{};
    for (int b = 0; b < kButtonCount; ++b) {
        keys.keyCodes[b] = kDefaultKeyCodes[b];
        keys.padNumbers[b] = 1;
        keys.padInputs[b] = kDefaultPadInputs[b];
    }
    return keys;
}

KeyConfig* SetDefaultKeyConfig(KeyConfig* out) {
    LiveKeyConfig = MakeDefaultKeyConfig();
    *out = LiveKeyConfig;
    return out;
}

uint8_t CaptureJoypadInput(int selectedRow) {
    if (InputState.joypadCount < 1 || selectedRow < 0 || selectedRow >= kButtonCount) return 0;
    int foundPad = 0, foundInput = 0;
    for (int pad = 1; pad <= PadCount() && foundPad == 0; ++pad)
        for (int input = 0; input < 32; ++input)
            if (InputState.padCounters[pad][input] == 1) {
                foundPad = pad;
                foundInput = input;
                break;
            }
    if (foundPad == 0) return 0;
    KeyConfig& k = LiveKeyConfig;
    if (selectedRow < 4) {
        for (int b = 0; b < 4; ++b) k.padNumbers[b] = static_cast<uint16_t>(foundPad);
        return 1;
    }
    if (foundInput < 4) return 0;
    const uint16_t oldPad = k.padNumbers[selectedRow];
    const uint8_t oldInput = k.padInputs[selectedRow];
    for (int b = 4; b < kButtonCount; ++b)
        if (k.padNumbers[b] == foundPad && k.padInputs[b] == foundInput) {
            k.padNumbers[b] = oldPad;
            k.padInputs[b] = oldInput;
        }
    k.padNumbers[selectedRow] = static_cast<uint16_t>(foundPad);
    k.padInputs[selectedRow] = static_cast<uint8_t>(foundInput);
    return 1;
}
