// Keyboard, joypad and mouse state as the game reads it once per frame.
//
// Keys are the 256 PC (set-1) scan codes that DirectInput uses: the plain code,
// and 0x80 + the code for keys sent with the E0 prefix (arrows, the right-hand
// modifiers, keypad Enter and /, the navigation block).
//
// Joypads are numbered from 1. Each answers a 32-bit state word:
//   bit 0 down, 1 left, 2 right, 3 up: the d-pad (or a plain joystick's first
//     hat) and the left stick (a plain joystick's axes 0 and 1) past half way;
//   bits 4-31 the buttons. On a game controller, in this order:
//     4 Y (north), 5 A (south), 6 B (east), 7 X (west), 8 left shoulder,
//     9 right shoulder, 10 left trigger, 11 right trigger (pressed past half
//     way), 12 Back, 13 Start, 14 left stick press, 15 right stick press,
//     16 Guide, 17 Misc, 18-21 paddles 1-4, 22 touchpad.
//   With the default key assignment this gives A confirm, B cancel, Y menu,
//   the shoulders page up and down, Start the title's confirm.
//   On a plain joystick button i (from 0) is bit 4 + i, up to bit 31.
#pragma once

#include <cstdint>

enum KeyCode : uint8_t {
    KeyEscape = 0x01, Key1 = 0x02, Key2 = 0x03, Key3 = 0x04, Key4 = 0x05, Key5 = 0x06, Key6 = 0x07,
    Key7 = 0x08, Key8 = 0x09, Key9 = 0x0A, Key0 = 0x0B, KeyMinus = 0x0C, KeyEquals = 0x0D,
    KeyBackspace = 0x0E, KeyTab = 0x0F,
    KeyQ = 0x10, KeyW = 0x11, KeyE = 0x12, KeyR = 0x13, KeyT = 0x14, KeyY = 0x15, KeyU = 0x16,
    KeyI = 0x17, KeyO = 0x18, KeyP = 0x19, KeyLeftBracket = 0x1A, KeyRightBracket = 0x1B,
    KeyReturn = 0x1C, KeyLeftControl = 0x1D,
    KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20, KeyF = 0x21, KeyG = 0x22, KeyH = 0x23, KeyJ = 0x24,
    KeyK = 0x25, KeyL = 0x26, KeySemicolon = 0x27, KeyApostrophe = 0x28, KeyGrave = 0x29,
    KeyLeftShift = 0x2A, KeyBackslash = 0x2B,
    KeyZ = 0x2C, KeyX = 0x2D, KeyC = 0x2E, KeyV = 0x2F, KeyB = 0x30, KeyN = 0x31, KeyM = 0x32,
    KeyComma = 0x33, KeyPeriod = 0x34, KeySlash = 0x35, KeyRightShift = 0x36, KeyPadMultiply = 0x37,
    KeyLeftAlt = 0x38, KeySpace = 0x39, KeyCapsLock = 0x3A,
    KeyF1 = 0x3B, KeyF2 = 0x3C, KeyF3 = 0x3D, KeyF4 = 0x3E, KeyF5 = 0x3F, KeyF6 = 0x40, KeyF7 = 0x41,
    KeyF8 = 0x42, KeyF9 = 0x43, KeyF10 = 0x44, KeyNumLock = 0x45, KeyScrollLock = 0x46,
    KeyPad7 = 0x47, KeyPad8 = 0x48, KeyPad9 = 0x49, KeyPadMinus = 0x4A, KeyPad4 = 0x4B, KeyPad5 = 0x4C,
    KeyPad6 = 0x4D, KeyPadPlus = 0x4E, KeyPad1 = 0x4F, KeyPad2 = 0x50, KeyPad3 = 0x51, KeyPad0 = 0x52,
    KeyPadPeriod = 0x53, KeyNonUsBackslash = 0x56, KeyF11 = 0x57, KeyF12 = 0x58,
    KeyF13 = 0x64, KeyF14 = 0x65, KeyF15 = 0x66,
    KeyKana = 0x70, KeyRo = 0x73, KeyConvert = 0x79, KeyNoConvert = 0x7B, KeyYen = 0x7D,
    KeyPadEquals = 0x8D, KeyPrevTrack = 0x90, KeyNextTrack = 0x99,
    KeyPadEnter = 0x9C, KeyRightControl = 0x9D, KeyMute = 0xA0, KeyCalculator = 0xA1,
    KeyPlayPause = 0xA2, KeyMediaStop = 0xA4, KeyVolumeDown = 0xAE, KeyVolumeUp = 0xB0,
    KeyWebHome = 0xB2, KeyPadComma = 0xB3, KeyPadDivide = 0xB5, KeyPrintScreen = 0xB7,
    KeyRightAlt = 0xB8, KeyPause = 0xC5, KeyHome = 0xC7, KeyUp = 0xC8, KeyPageUp = 0xC9,
    KeyLeft = 0xCB, KeyRight = 0xCD, KeyEnd = 0xCF, KeyDown = 0xD0, KeyPageDown = 0xD1,
    KeyInsert = 0xD2, KeyDelete = 0xD3, KeyLeftGui = 0xDB, KeyRightGui = 0xDC, KeyApps = 0xDD,
    KeyPower = 0xDE, KeySleep = 0xDF, KeyWake = 0xE3, KeyWebSearch = 0xE5, KeyWebFavorites = 0xE6,
    KeyWebRefresh = 0xE7, KeyWebStop = 0xE8, KeyWebForward = 0xE9, KeyWebBack = 0xEA,
    KeyMyComputer = 0xEB, KeyMail = 0xEC, KeyMediaSelect = 0xED,
};

// Direction bits of the joypad state word.
constexpr uint32_t PadDown = 1u << 0, PadLeft = 1u << 1, PadRight = 1u << 2, PadUp = 1u << 3;
constexpr int MaxJoypads = 16;

// The queries below answer the devices as they are now. The frame loop reads
// SampleInput and SampleMouseButtons instead, once per frame.

// Copies the keyboard state of all 256 scan codes (1 = down). Answers 0.
int GetKeyState(char out[256]);

// Joypads found so far (the game reads this once at start-up). Pads that were
// unplugged keep their number and read as released.
int GetJoypadCount();
// The state word of joypad `pad` (1 = first); 0 for a pad that doesn't exist.
uint32_t GetJoypadState(int pad);
// Hat `hat` (from 0) of joypad `pad` in hundredths of a degree clockwise from
// up: 0 up, 4500 up-right, 9000 right, ... 31500 up-left; -1 centred or no such
// hat. A game controller's hat 0 is its d-pad.
int GetJoypadPov(int pad, int hat);
// Bit 0 left, bit 1 right, bit 2 middle.
int GetMouseButtons();

// The keys and joypads as one frame sees them. Presses and releases are
// queued from SDL's events and each sample takes the next change of every
// input, so no tap is lost however long a frame takes: an input pressed and
// released again between two samples shows down in the first sample after the
// press and up in the next one (one press); two taps between two samples show
// down, up, down, up (two presses); an input shown down that is released and
// pressed again shows up once, then down (a second press). Up to
// MaxQueuedPresses presses of one input wait to be shown (taps beyond them
// are dropped); a key's auto-repeat adds none. An input held across samples
// shows as the device has it.
//
// Window events are numbered in the order they arrive (from 1), and the
// sample names, for each input it shows newly pressed, the number of the
// event that pressed it (0 for the others, and always 0 for scripted input):
// the frame loop keeps typing in order with the presses the game takes by it
// (text_input.h, TakeKeyPress).
constexpr int MaxQueuedPresses = 4;
struct InputSample {
    uint8_t keys[256];                   // by scan code, 1 = down
    uint32_t padWords[MaxJoypads + 1];   // state words of joypads 1-16 (0 for none); [0] is 0
    int padPovs[MaxJoypads + 1];         // hat 0 of joypads 1-16 (-1 centred); [0] is -1
    uint64_t keyPresses[256];            // event numbers of the presses shown newly, by scan code
    uint64_t padPresses[MaxJoypads + 1][32];  // ... by joypad and state-word bit; [0] all 0
};
// Takes the sample (a frame ends, for the text editors too): each input's next
// queued change, or its state. While scripted input is on the sample is the
// scripted state.
void SampleInput(InputSample& out);
// The mouse buttons as one frame sees them (bits as GetMouseButtons), queued
// as SampleInput queues keys: each call takes the next press or release of
// every button, so a click shorter than a frame shows down in one call and up
// in the next, and a double click within one frame shows down, up, down, up.
// The frame loop calls it once per frame. While scripted input is on it
// answers the scripted buttons.
int SampleMouseButtons();

// Scripted input for tests and the harness: while on, the queries above answer
// the scripted state instead of the devices (which keep being tracked).
// Switching it on clears the scripted state.
void SetScriptedInput(bool on);
void SetScriptedKey(int scanCode, bool down);
void SetScriptedPad(int pad, uint32_t word, int pov);  // pad 1-16; pov for hat 0
void SetScriptedMouseButtons(int buttons);
void SetScriptedJoypadCount(int count);
