#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/sdl_events.h"
#include "platform/text_input.h"

namespace {

// ---- Keyboard ----

struct ScancodePair {
    SDL_Scancode sdl;
    KeyCode key;
};

// Every SDL key that has a PC scan code. Keys without one (F16 and up, the
// Korean language keys, ...) are not reported.
constexpr ScancodePair kScancodePairs[] = {
    {SDL_SCANCODE_ESCAPE, KeyEscape},
    {SDL_SCANCODE_1, Key1}, {SDL_SCANCODE_2, Key2}, {SDL_SCANCODE_3, Key3}, {SDL_SCANCODE_4, Key4},
    {SDL_SCANCODE_5, Key5}, {SDL_SCANCODE_6, Key6}, {SDL_SCANCODE_7, Key7}, {SDL_SCANCODE_8, Key8},
    {SDL_SCANCODE_9, Key9}, {SDL_SCANCODE_0, Key0},
    {SDL_SCANCODE_MINUS, KeyMinus}, {SDL_SCANCODE_EQUALS, KeyEquals},
    {SDL_SCANCODE_BACKSPACE, KeyBackspace}, {SDL_SCANCODE_TAB, KeyTab},
    {SDL_SCANCODE_Q, KeyQ}, {SDL_SCANCODE_W, KeyW}, {SDL_SCANCODE_E, KeyE}, {SDL_SCANCODE_R, KeyR},
    {SDL_SCANCODE_T, KeyT}, {SDL_SCANCODE_Y, KeyY}, {SDL_SCANCODE_U, KeyU}, {SDL_SCANCODE_I, KeyI},
    {SDL_SCANCODE_O, KeyO}, {SDL_SCANCODE_P, KeyP},
    {SDL_SCANCODE_LEFTBRACKET, KeyLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KeyRightBracket},
    {SDL_SCANCODE_RETURN, KeyReturn}, {SDL_SCANCODE_LCTRL, KeyLeftControl},
    {SDL_SCANCODE_A, KeyA}, {SDL_SCANCODE_S, KeyS}, {SDL_SCANCODE_D, KeyD}, {SDL_SCANCODE_F, KeyF},
    {SDL_SCANCODE_G, KeyG}, {SDL_SCANCODE_H, KeyH}, {SDL_SCANCODE_J, KeyJ}, {SDL_SCANCODE_K, KeyK},
    {SDL_SCANCODE_L, KeyL},
    {SDL_SCANCODE_SEMICOLON, KeySemicolon}, {SDL_SCANCODE_APOSTROPHE, KeyApostrophe},
    {SDL_SCANCODE_GRAVE, KeyGrave}, {SDL_SCANCODE_LSHIFT, KeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, KeyBackslash}, {SDL_SCANCODE_NONUSHASH, KeyBackslash},
    {SDL_SCANCODE_Z, KeyZ}, {SDL_SCANCODE_X, KeyX}, {SDL_SCANCODE_C, KeyC}, {SDL_SCANCODE_V, KeyV},
    {SDL_SCANCODE_B, KeyB}, {SDL_SCANCODE_N, KeyN}, {SDL_SCANCODE_M, KeyM},
    {SDL_SCANCODE_COMMA, KeyComma}, {SDL_SCANCODE_PERIOD, KeyPeriod}, {SDL_SCANCODE_SLASH, KeySlash},
    {SDL_SCANCODE_RSHIFT, KeyRightShift}, {SDL_SCANCODE_KP_MULTIPLY, KeyPadMultiply},
    {SDL_SCANCODE_LALT, KeyLeftAlt}, {SDL_SCANCODE_SPACE, KeySpace}, {SDL_SCANCODE_CAPSLOCK, KeyCapsLock},
    {SDL_SCANCODE_F1, KeyF1}, {SDL_SCANCODE_F2, KeyF2}, {SDL_SCANCODE_F3, KeyF3}, {SDL_SCANCODE_F4, KeyF4},
    {SDL_SCANCODE_F5, KeyF5}, {SDL_SCANCODE_F6, KeyF6}, {SDL_SCANCODE_F7, KeyF7}, {SDL_SCANCODE_F8, KeyF8},
    {SDL_SCANCODE_F9, KeyF9}, {SDL_SCANCODE_F10, KeyF10}, {SDL_SCANCODE_F11, KeyF11},
    {SDL_SCANCODE_F12, KeyF12}, {SDL_SCANCODE_F13, KeyF13}, {SDL_SCANCODE_F14, KeyF14},
    {SDL_SCANCODE_F15, KeyF15},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, KeyScrollLock},
    {SDL_SCANCODE_KP_7, KeyPad7}, {SDL_SCANCODE_KP_8, KeyPad8}, {SDL_SCANCODE_KP_9, KeyPad9},
    {SDL_SCANCODE_KP_MINUS, KeyPadMinus},
    {SDL_SCANCODE_KP_4, KeyPad4}, {SDL_SCANCODE_KP_5, KeyPad5}, {SDL_SCANCODE_KP_6, KeyPad6},
    {SDL_SCANCODE_KP_PLUS, KeyPadPlus},
    {SDL_SCANCODE_KP_1, KeyPad1}, {SDL_SCANCODE_KP_2, KeyPad2}, {SDL_SCANCODE_KP_3, KeyPad3},
    {SDL_SCANCODE_KP_0, KeyPad0}, {SDL_SCANCODE_KP_PERIOD, KeyPadPeriod},
    {SDL_SCANCODE_KP_ENTER, KeyPadEnter}, {SDL_SCANCODE_KP_DIVIDE, KeyPadDivide},
    {SDL_SCANCODE_KP_EQUALS, KeyPadEquals}, {SDL_SCANCODE_KP_COMMA, KeyPadComma},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyNonUsBackslash},
    {SDL_SCANCODE_INTERNATIONAL1, KeyRo}, {SDL_SCANCODE_INTERNATIONAL2, KeyKana},
    {SDL_SCANCODE_INTERNATIONAL3, KeyYen}, {SDL_SCANCODE_INTERNATIONAL4, KeyConvert},
    {SDL_SCANCODE_INTERNATIONAL5, KeyNoConvert},
    {SDL_SCANCODE_RCTRL, KeyRightControl},
    {SDL_SCANCODE_RALT, KeyRightAlt}, {SDL_SCANCODE_LGUI, KeyLeftGui}, {SDL_SCANCODE_RGUI, KeyRightGui},
    {SDL_SCANCODE_APPLICATION, KeyApps}, {SDL_SCANCODE_MENU, KeyApps},
    {SDL_SCANCODE_PRINTSCREEN, KeyPrintScreen}, {SDL_SCANCODE_SYSREQ, KeyPrintScreen},
    {SDL_SCANCODE_PAUSE, KeyPause},
    {SDL_SCANCODE_INSERT, KeyInsert}, {SDL_SCANCODE_DELETE, KeyDelete}, {SDL_SCANCODE_HOME, KeyHome},
    {SDL_SCANCODE_END, KeyEnd}, {SDL_SCANCODE_PAGEUP, KeyPageUp}, {SDL_SCANCODE_PAGEDOWN, KeyPageDown},
    {SDL_SCANCODE_UP, KeyUp}, {SDL_SCANCODE_DOWN, KeyDown}, {SDL_SCANCODE_LEFT, KeyLeft},
    {SDL_SCANCODE_RIGHT, KeyRight},
    {SDL_SCANCODE_MUTE, KeyMute}, {SDL_SCANCODE_VOLUMEUP, KeyVolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, KeyVolumeDown}, {SDL_SCANCODE_AUDIONEXT, KeyNextTrack},
    {SDL_SCANCODE_AUDIOPREV, KeyPrevTrack}, {SDL_SCANCODE_AUDIOSTOP, KeyMediaStop},
    {SDL_SCANCODE_AUDIOPLAY, KeyPlayPause}, {SDL_SCANCODE_MEDIASELECT, KeyMediaSelect},
    {SDL_SCANCODE_MAIL, KeyMail}, {SDL_SCANCODE_CALCULATOR, KeyCalculator},
    {SDL_SCANCODE_COMPUTER, KeyMyComputer}, {SDL_SCANCODE_AC_SEARCH, KeyWebSearch},
    {SDL_SCANCODE_AC_HOME, KeyWebHome}, {SDL_SCANCODE_AC_BACK, KeyWebBack},
    {SDL_SCANCODE_AC_FORWARD, KeyWebForward}, {SDL_SCANCODE_AC_STOP, KeyWebStop},
    {SDL_SCANCODE_AC_REFRESH, KeyWebRefresh}, {SDL_SCANCODE_AC_BOOKMARKS, KeyWebFavorites},
    {SDL_SCANCODE_POWER, KeyPower}, {SDL_SCANCODE_SLEEP, KeySleep},
};

// Each SDL key stands in the list once.
constexpr bool ScancodesUnique() {
    for (size_t i = 0; i < std::size(kScancodePairs); ++i)
        for (size_t j = i + 1; j < std::size(kScancodePairs); ++j)
            if (kScancodePairs[i].sdl == kScancodePairs[j].sdl) return false;
    return true;
}
static_assert(ScancodesUnique());

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> MakeScancodeTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> table{};
    for (const ScancodePair& p : kScancodePairs) table[p.sdl] = p.key;
    return table;
}
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScancodeTable = MakeScancodeTable();

// ---- Latches ----

// Inputs as the frame loop samples them, once per frame. Every change of a bit
// since the last sample waits in the bit's queue, and each sample shows the
// next one: a tap between two samples shows down once, then up, and four taps
// within one frame show as four presses over the following eight samples. A
// bit with nothing queued follows the device, so a held input shows down in
// every sample. The queue holds at most MaxQueuedPresses presses; taps beyond
// them are dropped. The queued presses keep the numbers of their events.
struct Latch {
    uint32_t live = 0;   // the device now
    uint32_t shown = 0;  // as the last sample showed it
    // Changes of each bit not shown yet. They alternate, so their number says
    // it all: shown, flipped that many times, is live.
    uint8_t queued[32] = {};
    // The event numbers of each bit's queued presses, oldest first.
    uint64_t presses[32][MaxQueuedPresses] = {};
    uint8_t pressCount[32] = {};

    void Set(uint32_t now, uint64_t event) {
        for (uint32_t changed = live ^ now; changed != 0; changed &= changed - 1) {
            const int bit = std::countr_zero(changed);
            uint8_t& count = queued[bit];
            ++count;
            // The presses among the changes: the first one is a press when
            // the bit was shown up.
            const bool firstIsPress = ((shown >> bit) & 1u) == 0;
            if ((count + (firstIsPress ? 1 : 0)) / 2 > MaxQueuedPresses) {
                count -= 2;  // this press and the release before it
            } else if (((now >> bit) & 1u) != 0 && pressCount[bit] < MaxQueuedPresses) {
                presses[bit][pressCount[bit]++] = event;
            }
        }
        live = now;
    }
    // Shows the next change of every bit; `pressed` gets the event number of
    // each press shown now (0 for the other bits).
    uint32_t Sample(uint64_t pressed[32]) {
        for (int bit = 0; bit < 32; ++bit) {
            pressed[bit] = 0;
            if (queued[bit] == 0) continue;
            shown ^= 1u << bit;
            --queued[bit];
            if (((shown >> bit) & 1u) == 0 || pressCount[bit] == 0) continue;
            pressed[bit] = presses[bit][0];
            std::copy(presses[bit] + 1, presses[bit] + pressCount[bit], presses[bit]);
            --pressCount[bit];
        }
        return shown;
    }
};

// The number of the window event being handled (events are numbered from 1).
uint64_t g_eventNumber;

// The 256 keys, 32 to a latch.
Latch g_keyLatches[8];
uint8_t g_keys[256];
int g_mouseButtons;
Latch g_mouseLatch;  // bit 0 left, 1 right, 2 middle

void SetKey(int code, bool down) {
    g_keys[code] = down;
    Latch& latch = g_keyLatches[code / 32];
    const uint32_t bit = 1u << (code % 32);
    latch.Set(down ? latch.live | bit : latch.live & ~bit, g_eventNumber);
}

// ---- Joypads ----

// A stick or trigger counts past half of its range.
constexpr int kAxisThreshold = 16384;

// Game controller button -> state-word bit; 0-3 are the d-pad directions.
// Buttons that a newer SDL may add stay at -1 (not reported).
constexpr std::array<int8_t, SDL_CONTROLLER_BUTTON_MAX> MakeControllerButtonBits() {
    std::array<int8_t, SDL_CONTROLLER_BUTTON_MAX> bits{};
    for (int8_t& b : bits) b = -1;
    const std::pair<SDL_GameControllerButton, int8_t> pairs[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
        {SDL_CONTROLLER_BUTTON_Y, 4}, {SDL_CONTROLLER_BUTTON_A, 5}, {SDL_CONTROLLER_BUTTON_B, 6},
        {SDL_CONTROLLER_BUTTON_X, 7}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9}, {SDL_CONTROLLER_BUTTON_BACK, 12},
        {SDL_CONTROLLER_BUTTON_START, 13}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, 14},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 15}, {SDL_CONTROLLER_BUTTON_GUIDE, 16},
        {SDL_CONTROLLER_BUTTON_MISC1, 17}, {SDL_CONTROLLER_BUTTON_PADDLE1, 18},
        {SDL_CONTROLLER_BUTTON_PADDLE2, 19}, {SDL_CONTROLLER_BUTTON_PADDLE3, 20},
        {SDL_CONTROLLER_BUTTON_PADDLE4, 21}, {SDL_CONTROLLER_BUTTON_TOUCHPAD, 22},
    };
    for (auto [button, bit] : pairs) bits[button] = bit;
    return bits;
}
constexpr std::array<int8_t, SDL_CONTROLLER_BUTTON_MAX> kControllerButtonBits = MakeControllerButtonBits();
// Triggers pressed past half way count as buttons.
constexpr int kLeftTriggerBit = 10, kRightTriggerBit = 11;
constexpr int kMaxHats = 4;

struct PadSlot {
    bool used;        // a device has held this number
    bool open;        // ... and still does
    bool controller;  // opened as a game controller, else as a plain joystick
    SDL_JoystickID id;
    SDL_GameController* gameController;
    SDL_Joystick* joystick;
    uint32_t buttons;  // the word's bits as the buttons and d-pad report them
    int16_t stickX, stickY;
    int16_t leftTrigger, rightTrigger;
    uint8_t hats[kMaxHats];  // SDL hat bits (plain joysticks)
    Latch word;              // the state word
    Latch hat;               // the direction bits of hat 0
};

PadSlot g_pads[MaxJoypads + 1];  // index 0 unused: pads are numbered from 1
bool g_subsystemStarted;

// ---- Scripted input ----

bool g_scripted;
uint8_t g_scriptedKeys[256];
uint32_t g_scriptedWords[MaxJoypads + 1];
int g_scriptedPovs[MaxJoypads + 1];
int g_scriptedMouse;
int g_scriptedCount;

void ClearScripted() {
    std::memset(g_scriptedKeys, 0, sizeof g_scriptedKeys);
    std::memset(g_scriptedWords, 0, sizeof g_scriptedWords);
    for (int& pov : g_scriptedPovs) pov = -1;
    g_scriptedMouse = 0;
    g_scriptedCount = 0;
}

uint32_t HatBits(uint8_t hat) {
    uint32_t bits = 0;
    if (hat & SDL_HAT_DOWN) bits |= PadDown;
    if (hat & SDL_HAT_LEFT) bits |= PadLeft;
    if (hat & SDL_HAT_RIGHT) bits |= PadRight;
    if (hat & SDL_HAT_UP) bits |= PadUp;
    return bits;
}

// Hundredths of a degree from direction bits; opposite directions cancel.
int PovFromBits(uint32_t bits) {
    int vertical = ((bits & PadUp) ? 1 : 0) - ((bits & PadDown) ? 1 : 0);
    int horizontal = ((bits & PadRight) ? 1 : 0) - ((bits & PadLeft) ? 1 : 0);
    // Indexed by [vertical + 1][horizontal + 1].
    static constexpr int kAngles[3][3] = {{22500, 18000, 13500}, {27000, -1, 9000}, {31500, 0, 4500}};
    return kAngles[vertical + 1][horizontal + 1];
}

uint32_t StickBits(int x, int y) {
    uint32_t bits = 0;
    if (y > kAxisThreshold) bits |= PadDown;
    if (x < -kAxisThreshold) bits |= PadLeft;
    if (x > kAxisThreshold) bits |= PadRight;
    if (y < -kAxisThreshold) bits |= PadUp;
    return bits;
}

uint32_t PadWord(const PadSlot& pad) {
    if (!pad.open) return 0;
    uint32_t word = pad.buttons | StickBits(pad.stickX, pad.stickY);
    if (pad.controller) {
        if (pad.leftTrigger > kAxisThreshold) word |= 1u << kLeftTriggerBit;
        if (pad.rightTrigger > kAxisThreshold) word |= 1u << kRightTriggerBit;
    } else {
        word |= HatBits(pad.hats[0]);
    }
    return word;
}

// Direction bits of hat 0: a game controller's d-pad, a plain joystick's first hat.
uint32_t Hat0Bits(const PadSlot& pad) {
    if (!pad.open) return 0;
    return pad.controller ? pad.buttons & 0xf : HatBits(pad.hats[0]);
}

// After every event of a pad: its latches follow the new state.
void LatchPad(PadSlot& pad) {
    pad.word.Set(PadWord(pad), g_eventNumber);
    pad.hat.Set(Hat0Bits(pad), g_eventNumber);
}

PadSlot* FindPad(SDL_JoystickID id, bool controller) {
    for (int i = 1; i <= MaxJoypads; ++i)
        if (g_pads[i].open && g_pads[i].id == id && g_pads[i].controller == controller) return &g_pads[i];
    return nullptr;
}

void ClosePad(PadSlot& pad) {
    if (pad.gameController) SDL_GameControllerClose(pad.gameController);
    else if (pad.joystick) SDL_JoystickClose(pad.joystick);
    bool used = pad.used;
    pad = PadSlot{};
    pad.used = used;
}

// Opens the device at SDL's device index into the first free number (a number
// whose pad was unplugged is free again). Devices beyond sixteen are ignored.
void OpenPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    for (int i = 1; i <= MaxJoypads; ++i)
        if (g_pads[i].open && g_pads[i].id == id) return;  // already open
    PadSlot* slot = nullptr;
    for (int i = 1; i <= MaxJoypads && !slot; ++i)
        if (!g_pads[i].open) slot = &g_pads[i];
    if (!slot) return;
    PadSlot pad{};
    if (SDL_IsGameController(deviceIndex)) {
        pad.gameController = SDL_GameControllerOpen(deviceIndex);
        pad.controller = pad.gameController != nullptr;
    }
    pad.joystick = pad.gameController ? SDL_GameControllerGetJoystick(pad.gameController)
                                      : SDL_JoystickOpen(deviceIndex);
    if (!pad.joystick) return;
    pad.id = SDL_JoystickInstanceID(pad.joystick);
    pad.used = pad.open = true;
    *slot = pad;
}

void SetBit(uint32_t& word, int bit, bool on) {
    if (on) word |= 1u << bit;
    else word &= ~(1u << bit);
}

void HandleControllerEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (PadSlot* pad = FindPad(e.cbutton.which, true)) {
            int bit = e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX ? kControllerButtonBits[e.cbutton.button] : -1;
            if (bit >= 0) SetBit(pad->buttons, bit, e.type == SDL_CONTROLLERBUTTONDOWN);
            LatchPad(*pad);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (PadSlot* pad = FindPad(e.caxis.which, true)) {
            switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: pad->stickX = e.caxis.value; break;
            case SDL_CONTROLLER_AXIS_LEFTY: pad->stickY = e.caxis.value; break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad->leftTrigger = e.caxis.value; break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad->rightTrigger = e.caxis.value; break;
            default: break;
            }
            LatchPad(*pad);
        }
        break;
    default: break;
    }
}

// Plain joysticks only: a game controller's own joystick events are ignored.
void HandleJoystickEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (PadSlot* pad = FindPad(e.jbutton.which, false)) {
            if (e.jbutton.button < 28) SetBit(pad->buttons, 4 + e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            LatchPad(*pad);
        }
        break;
    case SDL_JOYAXISMOTION:
        if (PadSlot* pad = FindPad(e.jaxis.which, false)) {
            if (e.jaxis.axis == 0) pad->stickX = e.jaxis.value;
            if (e.jaxis.axis == 1) pad->stickY = e.jaxis.value;
            LatchPad(*pad);
        }
        break;
    case SDL_JOYHATMOTION:
        if (PadSlot* pad = FindPad(e.jhat.which, false)) {
            if (e.jhat.hat < kMaxHats) pad->hats[e.jhat.hat] = e.jhat.value;
            LatchPad(*pad);
        }
        break;
    default: break;
    }
}

}  // namespace

void InputStartup() {
    std::memset(g_keys, 0, sizeof g_keys);
    for (Latch& latch : g_keyLatches) latch = Latch{};
    g_mouseButtons = 0;
    g_mouseLatch = Latch{};
    TextInputStartup();
    if (!g_subsystemStarted) g_subsystemStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!g_subsystemStarted) return;
    int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices; ++i) OpenPad(i);
}

void InputShutdown() {
    for (int i = 1; i <= MaxJoypads; ++i) {
        ClosePad(g_pads[i]);
        g_pads[i] = PadSlot{};
    }
    if (g_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_subsystemStarted = false;
}

void InputHandleSdlEvent(const SDL_Event& e) {
    ++g_eventNumber;
    TextInputHandleSdlEvent(e, g_eventNumber);  // the text editors see keys and text first
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key's auto-repeat is no new press.
        if (e.key.repeat != 0) break;
        int scancode = e.key.keysym.scancode;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES && kScancodeTable[scancode])
            SetKey(kScancodeTable[scancode], e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                  : e.button.button == SDL_BUTTON_RIGHT  ? 2
                  : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                         : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) g_mouseButtons |= bit;
        else g_mouseButtons &= ~bit;
        g_mouseLatch.Set(uint32_t(g_mouseButtons), g_eventNumber);
        break;
    }
    case SDL_JOYDEVICEADDED:
        if (g_subsystemStarted) OpenPad(e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        for (int i = 1; i <= MaxJoypads; ++i)
            if (g_pads[i].open && g_pads[i].id == e.jdevice.which) ClosePad(g_pads[i]);
        break;
    default:
        HandleControllerEvent(e);
        HandleJoystickEvent(e);
        break;
    }
}

int GetKeyState(char out[256]) {
    const uint8_t* keys = g_scripted ? g_scriptedKeys : g_keys;
    for (int i = 0; i < 256; ++i) out[i] = char(keys[i] ? 1 : 0);
    return 0;
}

int GetJoypadCount() {
    if (g_scripted) return g_scriptedCount;
    int count = 0;
    for (int i = 1; i <= MaxJoypads; ++i)
        if (g_pads[i].used) count = i;
    return count;
}

uint32_t GetJoypadState(int pad) {
    if (pad < 1 || pad > MaxJoypads) return 0;
    return g_scripted ? g_scriptedWords[pad] : PadWord(g_pads[pad]);
}

int GetJoypadPov(int pad, int hat) {
    if (pad < 1 || pad > MaxJoypads || hat < 0) return -1;
    if (g_scripted) return hat == 0 ? g_scriptedPovs[pad] : -1;
    const PadSlot& slot = g_pads[pad];
    if (!slot.open) return -1;
    if (slot.controller) return hat == 0 ? PovFromBits(slot.buttons & 0xf) : -1;
    return hat < kMaxHats ? PovFromBits(HatBits(slot.hats[hat])) : -1;
}

int GetMouseButtons() { return g_scripted ? g_scriptedMouse : g_mouseButtons; }

int SampleMouseButtons() {
    uint64_t pressed[32];
    const uint32_t shown = g_mouseLatch.Sample(pressed);
    return g_scripted ? g_scriptedMouse : int(shown);
}

void SampleInput(InputSample& out) {
    TextInputSampled();
    uint64_t pressed[32];
    for (int pad = 1; pad <= MaxJoypads; ++pad) {
        // Every pad's latches are sampled, so none carries an old tap forward.
        PadSlot& slot = g_pads[pad];
        const uint32_t word = slot.word.Sample(pressed);
        for (int bit = 0; bit < 32; ++bit) out.padPresses[pad][bit] = g_scripted || !slot.open ? 0 : pressed[bit];
        const uint32_t hat = slot.hat.Sample(pressed);  // the same presses as the word's direction bits
        out.padWords[pad] = g_scripted ? g_scriptedWords[pad] : slot.open ? word : 0;
        out.padPovs[pad] = g_scripted ? g_scriptedPovs[pad] : slot.open ? PovFromBits(hat) : -1;
    }
    out.padWords[0] = 0;
    out.padPovs[0] = -1;
    std::fill(std::begin(out.padPresses[0]), std::end(out.padPresses[0]), 0);
    for (int latch = 0; latch < 8; ++latch) {
        const uint32_t bits = g_keyLatches[latch].Sample(pressed);
        for (int i = 0; i < 32; ++i) {
            const int code = latch * 32 + i;
            out.keys[code] = g_scripted ? (g_scriptedKeys[code] ? 1 : 0) : ((bits >> i) & 1u);
            out.keyPresses[code] = g_scripted ? 0 : pressed[i];
        }
    }
}

void SetScriptedInput(bool on) {
    ClearScripted();
    g_scripted = on;
}

void SetScriptedKey(int scanCode, bool down) {
    if (scanCode >= 0 && scanCode < 256) g_scriptedKeys[scanCode] = down;
}

void SetScriptedPad(int pad, uint32_t word, int pov) {
    if (pad < 1 || pad > MaxJoypads) return;
    g_scriptedWords[pad] = word;
    g_scriptedPovs[pad] = pov;
}

void SetScriptedMouseButtons(int buttons) { g_scriptedMouse = buttons & 7; }
void SetScriptedJoypadCount(int count) { g_scriptedCount = count < 0 ? 0 : count > MaxJoypads ? MaxJoypads : count; }
