/*
 * Feeds SDL events to the input layer and checks what comes out of its two kinds of reading: the
 * live queries, which give the state after the last event, and the per-frame samples, which hold
 * back quick presses so that each one shows. Keyboard, mouse and most pad events are built by hand
 * and handed over directly; plugging pads in and out goes through SDL's virtual joysticks and its
 * event queue. The layer's state is global, so the fixtures start it before each test and shut it
 * down afterwards. Scripted input, once switched on, takes the place of the devices in both kinds
 * of reading.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sdl_events.h"

namespace {

void Feed(const SDL_Event& e) { InputHandleSdlEvent(e); }

// The event starts zeroed, so its repeat field stays 0. A second Key(code, true) therefore looks
// like a fresh press, and the input layer has to notice by itself that the key is already down.
void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Feed(e);
}

// Lists the codes in ascending order, so expected lists must be sorted by code and not by the
// order of pressing. This reads the live state and uses up no queued press: a tap still shows in a
// later sample after this has been called.
std::vector<int> KeysDown() {
    char keys[256];
    EXPECT_EQ(GetKeyState(keys), 0);
    std::vector<int> down;
    for (int i = 0; i < 256; ++i)
        if (keys[i]) down.push_back(i);
    return down;
}

// `id` is the instance id from Attach, not the device index. The event goes straight to the input
// layer, so its effect can be checked at once without pumping, and the virtual device itself stays
// as it was.
void ControllerButton(SDL_JoystickID id, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id;
    e.cbutton.button = uint8_t(button);
    Feed(e);
}

// `value` must fit a signed 16-bit number, -32768 to 32767, as it is narrowed without a check.
void ControllerAxis(SDL_JoystickID id, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id;
    e.caxis.axis = uint8_t(axis);
    e.caxis.value = int16_t(value);
    Feed(e);
}

void JoyButton(SDL_JoystickID id, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = id;
    e.jbutton.button = uint8_t(button);
    Feed(e);
}

// `value` is one of SDL's hat masks, in which a diagonal such as SDL_HAT_RIGHTUP combines two
// direction bits.
void JoyHat(SDL_JoystickID id, int hat, int value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = id;
    e.jhat.hat = uint8_t(hat);
    e.jhat.value = uint8_t(value);
    Feed(e);
}

void JoyAxis(SDL_JoystickID id, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = id;
    e.jaxis.axis = uint8_t(axis);
    e.jaxis.value = int16_t(value);
    Feed(e);
}

// SDL_JoystickUpdate comes first so that changes made to virtual devices become events; the loop
// then empties the queue into the input layer. Adding and removing pads reaches the layer this
// way, so it has to run after every attach or detach before the pads are queried.
void PumpIntoInput() {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Feed(e);
}

// The frame loop's view: one sample per frame.
InputSample Sample() {
    InputSample sample{};
    // Taking a sample moves the queued presses on by one step, so two calls in a row can differ
    // with no event between them. The number of calls in a test is part of what it checks.
    SampleInput(sample);
    return sample;
}

// Each call is one whole frame for all keys and pads, not a plain look at the state. An extra call
// inside a test would swallow a press or release that a later line expects.
std::vector<int> SampledKeys() {
    const InputSample sample = Sample();
    std::vector<int> down;
    for (int i = 0; i < 256; ++i)
        if (sample.keys[i]) down.push_back(i);
    return down;
}

// Samples until what plugging the pads in latched has been shown.
void SettleSamples() {
    for (int i = 0; i < 3; ++i) Sample();
}

// The keyboard and the mouse as the game starts with them: nothing held,
// nothing queued, whatever the tests before left.
class FreshInput : public testing::Test {
protected:
    void SetUp() override { InputStartup(); }
    void TearDown() override { InputShutdown(); }
};
// These four share the same set-up and differ only in the suite name under which gtest lists and
// filters their tests.
class Keyboard : public FreshInput {};
class Mouse : public FreshInput {};
class ScriptedInput : public FreshInput {};
class KeySamples : public FreshInput {};

// Input started on SDL's joystick layer, with virtual devices plugged in by
// the tests (SDL's virtual joystick driver works headless).
class Pads : public testing::Test {
protected:
    void SetUp() override {
        InputStartup();
        // Handles the added events of devices already present, so that they are counted in `base`
        // and not mistaken later for pads a test attached.
        PumpIntoInput();
        base = GetJoypadCount();  // pads of the machine itself come first
    }
    void TearDown() override {
        // Goes from the last attached to the first, because `attached` holds device indices and
        // removing a device moves those behind it down by one. In the other order the remaining
        // indices would point at the wrong devices.
        for (auto it = attached.rbegin(); it != attached.rend(); ++it) SDL_JoystickDetachVirtual(*it);
        PumpIntoInput();
        InputShutdown();
    }
    // Plugs in a virtual device; answers its instance id.
    SDL_JoystickID Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The added event has to be handled before returning, since the tests ask for the new
        // pad's number and state straight away.
        PumpIntoInput();
        // The index is kept for detaching, while the id returned below is what events carry; the
        // two are not interchangeable.
        attached.push_back(index);
        return SDL_JoystickGetDeviceInstanceID(index);
    }
    // The number of the n-th virtual pad.
    int Pad(int n) const { return base + n; }
    // Device indices in the order of attaching. A test that detaches a pad itself must also take
    // its entry out, or TearDown would detach that index a second time.
    std::vector<int> attached;
    // The number of pads found before the test adds its own. Pads are numbered from 1, so with a
    // base of 2 the first virtual pad is number 3, and Pad(n) is also the expected count once n
    // virtual pads are plugged in.
    int base = 0;
};

}  // namespace

TEST_F(Keyboard, SdlScancodesBecomePcScanCodes) {
    // Keys that come in two places differ by 0x80: Return is 0x1C and the keypad's Enter 0x9C,
    // left Ctrl 0x1D and right Ctrl 0x9D, slash 0x35 and the keypad's divide 0xB5. Num Lock (0x45)
    // and Pause (0xC5) are apart by the same amount, so losing that bit would merge different
    // keys.
    const std::pair<SDL_Scancode, int> table[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F},
        {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
        {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    };
    for (auto [sdl, code] : table) {
        Key(sdl, true);
        // Comparing the whole list also proves that no second code was set and that nothing is
        // left over from the row before.
        EXPECT_EQ(KeysDown(), std::vector<int>{code}) << SDL_GetScancodeName(sdl);
        Key(sdl, true);  // a key repeat changes nothing
        Key(sdl, false);
        EXPECT_TRUE(KeysDown().empty()) << SDL_GetScancodeName(sdl);
    }
}

TEST_F(Keyboard, TheDefaultButtonKeysAreHeldTogether) {
    const SDL_Scancode keys[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,
                                 SDL_SCANCODE_S, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
                                 SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_Q, SDL_SCANCODE_E,
                                 SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT};
    for (SDL_Scancode k : keys) Key(k, true);
    // All fourteen keys must show at once, sorted by code: Down is pressed first, but its 0xD0
    // comes last.
    EXPECT_EQ(KeysDown(), (std::vector<int>{0x10, 0x12, 0x1E, 0x1F, 0x20, 0x2A, 0x2C, 0x2D, 0x2E, 0x39, 0xC8,
                                            0xCB, 0xCD, 0xD0}));
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(KeysDown().size(), 13u);
    for (SDL_Scancode k : keys) Key(k, false);
    EXPECT_TRUE(KeysDown().empty());
}

TEST_F(Keyboard, EveryMappedKeyHasItsOwnCode) {
    // Walk all SDL scancodes: letters, digits and F1-F12 must all be mapped,
    // and two keys share a code only where they are the same key.
    std::map<int, std::set<int>> byCode;
    // Each key is pressed alone and released before the next, so any code seen belongs to that
    // key. A scancode without a mapping gives an empty list and is left out of byCode.
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        Key(SDL_Scancode(sdl), true);
        std::vector<int> down = KeysDown();
        Key(SDL_Scancode(sdl), false);
        ASSERT_LE(down.size(), 1u) << sdl;
        if (!down.empty()) byCode[down[0]].insert(sdl);
    }
    for (int sdl = SDL_SCANCODE_A; sdl <= SDL_SCANCODE_0; ++sdl) {  // A-Z, 1-9, 0
        bool found = false;
        for (auto& [code, sdls] : byCode) found = found || sdls.count(sdl);
        EXPECT_TRUE(found) << SDL_GetScancodeName(SDL_Scancode(sdl));
    }
    // Groups are compared as whole sets, so a third key landing on one of these codes forms a
    // group that isn't listed and fails. The pairs may share a code but are not required to.
    const std::set<std::set<int>> sameKey = {
        {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
        {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_MENU},
        {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SYSREQ},
    };
    for (auto& [code, sdls] : byCode) {
        if (sdls.size() > 1) {
            EXPECT_TRUE(sameKey.count(sdls)) << "code " << code;
        }
    }
    // A floor on the number of distinct codes, which catches a large part of the mapping going
    // missing, something the check on shared codes would not notice.
    EXPECT_GE(byCode.size(), 120u);
}

TEST_F(Mouse, ButtonsAreBitsLeftRightMiddle) {
    // SDL numbers the buttons left 1, middle 2, right 3, so the bit can't be had by shifting the
    // button number: that would give the middle button 2 instead of 4. The first side button must
    // leave the word at 0.
    const std::pair<int, int> table[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4},
                                         {SDL_BUTTON_X1, 0}};
    for (auto [button, bit] : table) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = uint8_t(button);
        Feed(e);
        EXPECT_EQ(GetMouseButtons(), bit) << button;
        e.type = SDL_MOUSEBUTTONUP;
        Feed(e);
        EXPECT_EQ(GetMouseButtons(), 0) << button;
    }
}

void MouseButton(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = uint8_t(button);
    Feed(e);
}

TEST_F(Mouse, EveryPressAndReleaseShowsInTheSamplesAfterIt) {
    constexpr int L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT;
    // `events` are pairs of button and pressed state, all fed before the first sample; `samples`
    // holds the button word expected from each sample after that.
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> events;  // all between two samples
        std::vector<int> samples;
    };
    // The cases run in this order on one state with no reset between them. The held press leaves
    // the right button down, and the next two cases start from there, so they can't be reordered
    // or dropped on their own.
    const Case cases[] = {
        {"a click shorter than a frame", {{L, true}, {L, false}}, {1, 0, 0}},
        {"a double click within one frame", {{L, true}, {L, false}, {L, true}, {L, false}}, {1, 0, 1, 0, 0}},
        {"both buttons clicked", {{L, true}, {R, true}, {R, false}, {L, false}}, {3, 0, 0}},
        {"a press held", {{R, true}}, {2, 2, 2}},
        {"... let go and pressed again", {{R, false}, {R, true}}, {0, 2, 2}},
        {"... let go", {{R, false}}, {0, 0}},
        {"five clicks: four wait",
         {{L, true}, {L, false}, {L, true}, {L, false}, {L, true}, {L, false}, {L, true}, {L, false},
          {L, true}, {L, false}},
         {1, 0, 1, 0, 1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        for (auto [button, down] : c.events) MouseButton(button, down);
        std::vector<int> shown;
        // Takes as many samples as the case lists. The closing zeros matter: after five clicks the
        // first eight samples show four presses and four releases, and the ninth must stay 0
        // because the fifth click was dropped.
        for (size_t i = 0; i < c.samples.size(); ++i) shown.push_back(SampleMouseButtons());
        EXPECT_EQ(shown, c.samples) << c.what;
    }
    EXPECT_EQ(GetMouseButtons(), 0);
}

TEST_F(Pads, ControllerButtonsAndDirectionsMakeTheStateWord) {
    SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_EQ(GetJoypadCount(), Pad(1));
    EXPECT_EQ(GetJoypadState(Pad(1)), 0u);

    // Bits 10 and 11 are absent here because they belong to the triggers, which arrive as axes and
    // are checked further down.
    const std::pair<int, uint32_t> buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight}, {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
        {SDL_CONTROLLER_BUTTON_Y, 1u << 4}, {SDL_CONTROLLER_BUTTON_A, 1u << 5},
        {SDL_CONTROLLER_BUTTON_B, 1u << 6}, {SDL_CONTROLLER_BUTTON_X, 1u << 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1u << 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1u << 9},
        {SDL_CONTROLLER_BUTTON_BACK, 1u << 12}, {SDL_CONTROLLER_BUTTON_START, 1u << 13},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 1u << 14}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1u << 15},
        {SDL_CONTROLLER_BUTTON_GUIDE, 1u << 16}, {SDL_CONTROLLER_BUTTON_MISC1, 1u << 17},
        {SDL_CONTROLLER_BUTTON_PADDLE1, 1u << 18}, {SDL_CONTROLLER_BUTTON_PADDLE4, 1u << 21},
        {SDL_CONTROLLER_BUTTON_TOUCHPAD, 1u << 22},
    };
    for (auto [button, bit] : buttons) {
        ControllerButton(id, button, true);
        EXPECT_EQ(GetJoypadState(Pad(1)), bit) << button;
        ControllerButton(id, button, false);
        EXPECT_EQ(GetJoypadState(Pad(1)), 0u) << button;
    }
    ControllerButton(id, SDL_CONTROLLER_BUTTON_A, true);
    ControllerButton(id, SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(GetJoypadState(Pad(1)), (1u << 5) | (1u << 13));
    ControllerButton(id, SDL_CONTROLLER_BUTTON_A, false);
    ControllerButton(id, SDL_CONTROLLER_BUTTON_START, false);

    // Stick and triggers count past half their range.
    const struct {
        // Half of 32767 is about 16384, so 16000 gives nothing in either direction while 20000
        // gives one. Positive Y is down. The right stick has no place in the word, even at full
        // deflection.
        int axis, value;
        uint32_t word;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, PadLeft}, {SDL_CONTROLLER_AXIS_LEFTX, 20000, PadRight},
        {SDL_CONTROLLER_AXIS_LEFTX, 16000, 0},        {SDL_CONTROLLER_AXIS_LEFTX, -16000, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, PadDown},  {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadUp},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},       {SDL_CONTROLLER_AXIS_RIGHTY, -32768, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, 1u << 10}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, 1u << 11},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10000, 0},
    };
    for (auto a : axes) {
        ControllerAxis(id, a.axis, a.value);
        EXPECT_EQ(GetJoypadState(Pad(1)), a.word) << a.axis << " " << a.value;
        // Back to rest, so that the next row's word can't contain a direction left over from this
        // one.
        ControllerAxis(id, a.axis, 0);
    }
    // The stick alone moves no hat.
    ControllerAxis(id, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The state word merges the stick with the d-pad, but the hat angle comes from the d-pad
    // alone; -1 means no direction.
    EXPECT_EQ(GetJoypadPov(Pad(1), 0), -1);
    ControllerAxis(id, SDL_CONTROLLER_AXIS_LEFTX, 0);

    // The controller's own joystick events do not count twice.
    JoyButton(id, 0, true);
    JoyHat(id, 0, SDL_HAT_UP);
    EXPECT_EQ(GetJoypadState(Pad(1)), 0u);
}

TEST_F(Pads, DpadGivesTheHatAngle) {
    SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    const int up = SDL_CONTROLLER_BUTTON_DPAD_UP, down = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
              left = SDL_CONTROLLER_BUTTON_DPAD_LEFT, right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    // Angles are hundredths of a degree, clockwise from up, so right is 9000 and up is 0, which
    // must not be confused with -1 for nothing held. Opposite directions cancel: up with down
    // gives -1, and up, down and left together leave just left, 27000.
    const struct {
        std::vector<int> held;
        int angle;
    } table[] = {
        {{}, -1},          {{up}, 0},           {{up, right}, 4500},  {{right}, 9000},
        {{down, right}, 13500}, {{down}, 18000}, {{down, left}, 22500}, {{left}, 27000},
        {{up, left}, 31500}, {{up, down}, -1},  {{up, down, left}, 27000},
    };
    for (const auto& row : table) {
        for (int b : row.held) ControllerButton(id, b, true);
        EXPECT_EQ(GetJoypadPov(Pad(1), 0), row.angle) << row.held.size();
        for (int b : row.held) ControllerButton(id, b, false);
    }
    EXPECT_EQ(GetJoypadPov(Pad(1), 1), -1);  // a controller has one hat, its d-pad
}

TEST_F(Pads, PlainJoystickButtonsHatsAndAxes) {
    // The controller goes in first to make the plain joystick pad 2, so the last check can show
    // that events are told apart by device.
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 32, 2);
    ASSERT_EQ(GetJoypadCount(), Pad(2));

    // Joystick button n sets bit 4 + n. Button 27 takes bit 31, the last one of the 32-bit word;
    // button 28 would need bit 32 and has to be dropped, as a shift that far is undefined.
    for (int button : {0, 1, 5, 27}) {
        JoyButton(id, button, true);
        EXPECT_EQ(GetJoypadState(Pad(2)), 1u << (4 + button)) << button;
        JoyButton(id, button, false);
    }
    JoyButton(id, 28, true);  // beyond the word
    EXPECT_EQ(GetJoypadState(Pad(2)), 0u);
    JoyButton(id, 28, false);

    const std::pair<int, int> hats[] = {
        {SDL_HAT_CENTERED, -1}, {SDL_HAT_UP, 0}, {SDL_HAT_RIGHTUP, 4500}, {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500},
    };
    for (int hat : {0, 1}) {
        for (auto [value, angle] : hats) {
            JoyHat(id, hat, value);
            EXPECT_EQ(GetJoypadPov(Pad(2), hat), angle) << hat << " " << value;
        }
    }
    JoyHat(id, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(GetJoypadState(Pad(2)), PadLeft | PadUp);  // the first hat moves the directions
    JoyHat(id, 0, SDL_HAT_CENTERED);
    JoyHat(id, 1, SDL_HAT_DOWN);
    EXPECT_EQ(GetJoypadState(Pad(2)), 0u);  // the second one doesn't
    // This device has two hats, numbered 0 and 1, so asking for hat 2 answers as a centred hat
    // would.
    EXPECT_EQ(GetJoypadPov(Pad(2), 2), -1);

    // Axes 0 and 1 act as the X and Y of a stick, with negative Y as up. Hat 1 is still held down
    // here and must not mix into the word.
    JoyAxis(id, 0, 30000);
    JoyAxis(id, 1, -30000);
    EXPECT_EQ(GetJoypadState(Pad(2)), PadRight | PadUp);
    EXPECT_EQ(GetJoypadState(Pad(1)), 0u);  // the other pad is untouched
}

TEST_F(Pads, UnpluggedPadKeepsItsNumberAndAReturningPadTakesItBack) {
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_JoystickID second = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    JoyButton(second, 0, true);
    JoyHat(second, 0, SDL_HAT_UP);
    ASSERT_EQ(GetJoypadState(Pad(2)), (1u << 4) | PadUp);

    SDL_JoystickDetachVirtual(attached[1]);
    attached.pop_back();
    PumpIntoInput();
    // The count doesn't drop, so the numbers of the other pads stay as they were while this one is
    // away.
    EXPECT_EQ(GetJoypadCount(), Pad(2));
    EXPECT_EQ(GetJoypadState(Pad(2)), 0u);  // reads as released
    EXPECT_EQ(GetJoypadPov(Pad(2), 0), -1);
    JoyButton(second, 1, true);        // stale events of the old device are ignored
    EXPECT_EQ(GetJoypadState(Pad(2)), 0u);

    // SDL gives a device that is plugged in again a new instance id, so the pad has to be matched
    // to its free number by something other than the id. The old id stays dead while the new one
    // drives pad 2: button 2 sets bit 4 + 2 = 6.
    SDL_JoystickID again = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    EXPECT_EQ(GetJoypadCount(), Pad(2));
    JoyButton(again, 2, true);
    EXPECT_EQ(GetJoypadState(Pad(2)), 1u << 6);
}

// Here the state is changed on the virtual device and SDL makes the events itself, which covers
// the path through its controller mapping that the hand-built events skip. Nothing reaches the
// word until PumpIntoInput runs.
TEST_F(Pads, RealControllerEventsReachTheWord) {
    SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    // SDL finds a joystick by its id only while it is open, so a non-null result also shows that
    // the input layer has opened the pad.
    SDL_Joystick* device = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(device, nullptr);
    // A virtual controller's buttons and axes come in SDL's controller order.
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    PumpIntoInput();
    EXPECT_EQ(GetJoypadState(Pad(1)), (1u << 6) | PadUp);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTY, 0);
    PumpIntoInput();
    EXPECT_EQ(GetJoypadState(Pad(1)), 0u);
}

TEST_F(Pads, PadsPresentAtStartUpAreCounted) {
    // Undoes the start made by SetUp, so that both devices are already there when input starts
    // again.
    InputShutdown();
    int a = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    int b = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    // These two don't go through Attach, so their indices are recorded here for TearDown to
    // detach.
    attached = {a, b};
    InputStartup();
    // The count must be right before any event has been pumped, which means start-up itself looks
    // for the devices.
    EXPECT_EQ(GetJoypadCount(), Pad(2));
    PumpIntoInput();  // the added events that follow open nothing twice
    EXPECT_EQ(GetJoypadCount(), Pad(2));
}

TEST_F(Pads, QueriesOutsideThePadsAnswerNothing) {
    // Numbers start at 1, so 0 is already outside, and with no virtual pad attached Pad(1) is one
    // past the last. None of these may read beyond the pad storage.
    for (int pad : {-1, 0, Pad(1), 17, 1000}) {
        EXPECT_EQ(GetJoypadState(pad), 0u) << pad;
        EXPECT_EQ(GetJoypadPov(pad, 0), -1) << pad;
    }
    EXPECT_EQ(GetJoypadPov(1, -1), -1);
}

TEST_F(ScriptedInput, ReplacesTheDevicesWhileOn) {
    Key(SDL_SCANCODE_Z, true);
    SetScriptedInput(true);
    EXPECT_TRUE(KeysDown().empty());  // the real Z is hidden
    SetScriptedKey(KeyX, true);
    SetScriptedKey(KeyLeftShift, true);
    // There are 256 key codes, 0 to 255, so 300 and -1 fall outside on either side and must change
    // nothing.
    SetScriptedKey(300, true);  // ignored
    SetScriptedKey(-1, true);
    EXPECT_EQ(KeysDown(), (std::vector<int>{KeyLeftShift, KeyX}));
    SetScriptedKey(KeyX, false);
    EXPECT_EQ(KeysDown(), std::vector<int>{KeyLeftShift});

    SetScriptedJoypadCount(2);
    // The word and the angle are set apart and neither is worked out from the other: up in the
    // word goes with 9000, which is right, and both are returned as given. Pad 1, left unset,
    // reads as released and centred.
    SetScriptedPad(2, PadUp | (1u << 5), 9000);
    EXPECT_EQ(GetJoypadCount(), 2);
    EXPECT_EQ(GetJoypadState(2), PadUp | (1u << 5));
    EXPECT_EQ(GetJoypadPov(2, 0), 9000);
    EXPECT_EQ(GetJoypadPov(2, 1), -1);
    EXPECT_EQ(GetJoypadPov(1, 0), -1);
    EXPECT_EQ(GetJoypadState(1), 0u);
    // 5 is the left button, 1, plus the middle one, 4.
    SetScriptedMouseButtons(5);
    EXPECT_EQ(GetMouseButtons(), 5);

    Key(SDL_SCANCODE_Z, false);  // devices keep being tracked meanwhile
    Key(SDL_SCANCODE_P, true);
    SetScriptedInput(false);
    // Z was released and P pressed while the script was in charge, so the return to the devices
    // shows just P. Had the layer stopped following events, Z would now be stuck down.
    EXPECT_EQ(KeysDown(), std::vector<int>{KeyP});
    EXPECT_EQ(GetMouseButtons(), 0);
    Key(SDL_SCANCODE_P, false);

    SetScriptedInput(true);  // starts clean
    // The left Shift, the two pads and the mouse buttons of the first script must not come back
    // when scripting is switched on again.
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_EQ(GetJoypadCount(), 0);
    SetScriptedInput(false);
}

namespace {

// Taps on a busy machine: a press and its release that both fall between two
// samples show as a press in the first sample and a release in the next.
TEST_F(KeySamples, ATapBetweenTwoSamplesShowsDownOnceThenUp) {
    SetScriptedInput(false);
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_TRUE(KeysDown().empty());  // the device itself is up again
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyZ});
    EXPECT_TRUE(SampledKeys().empty());
    EXPECT_TRUE(SampledKeys().empty());
}

// `taps` taps of `code` between two samples; then the samples until the key
// has shown up twice in a row, as a string: 'D' down, '.' up.
std::string TapsThenSamples(SDL_Scancode code, int key, int taps) {
    for (int i = 0; i < taps; ++i) {
        Key(code, true);
        Key(code, false);
    }
    std::string shown;
    // Two samples up in a row mark the end, since queued taps have a single up between them. The
    // size test comes first because size() - 2 would wrap around on a shorter string. The key must
    // be up when the taps are done, or the loop would not end; on return its queue is empty.
    while (shown.size() < 2 || shown.substr(shown.size() - 2) != "..")
        shown += Sample().keys[key] ? 'D' : '.';
    return shown;
}

TEST_F(KeySamples, EveryTapBetweenTwoSamplesShowsAsItsOwnPressUpToTheQueuesBound) {
    SetScriptedInput(false);
    // Each tap takes two samples, so four taps give "D.D.D.D." and one more '.' to confirm the
    // end. Three taps beyond MaxQueuedPresses give the same string: the surplus is dropped rather
    // than shown late.
    const std::pair<int, const char*> table[] = {
        {1, "D.."},
        {2, "D.D.."},
        {4, "D.D.D.D.."},  // four quick taps on a slow frame: four presses
        {MaxQueuedPresses + 3, "D.D.D.D.."},  // a flood keeps the bound
    };
    for (auto [taps, shown] : table) EXPECT_EQ(TapsThenSamples(SDL_SCANCODE_DOWN, KeyDown, taps), shown) << taps;
    // Taps while earlier ones are still being shown join the queue.
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyZ});
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    // The first tap has been shown down but not yet up, hence the leading '.'. The second tap and
    // the one made by this call then follow as "D.D.", and the last '.' ends the loop.
    EXPECT_EQ(TapsThenSamples(SDL_SCANCODE_Z, KeyZ, 1), ".D.D..");
    // Keys queue apart: a tap of one key leaves another's queue alone.
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_X, true);
    Key(SDL_SCANCODE_X, false);
    // Both keys show their first press in the same sample, although X was tapped after both taps
    // of Up. X has nothing more to show, while Up still owes a release and a second press.
    EXPECT_EQ(SampledKeys(), (std::vector<int>{KeyX, KeyUp}));
    EXPECT_TRUE(SampledKeys().empty());
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyUp});
    EXPECT_TRUE(SampledKeys().empty());
}

TEST_F(KeySamples, AHeldKeysAutoRepeatQueuesNoPress) {
    SetScriptedInput(false);
    const auto repeat = [](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        // The flag that Key leaves at 0; SDL sets it on the presses it sends for a key kept down.
        e.key.repeat = 1;
        Feed(e);
    };
    Key(SDL_SCANCODE_DOWN, true);
    for (int i = 0; i < 10; ++i) repeat(SDL_SCANCODE_DOWN);
    // Had the ten repeats been queued, further presses would turn up in the samples after the
    // release.
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown});
    Key(SDL_SCANCODE_DOWN, false);
    // A repeat that comes after the release presses nothing.
    repeat(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_TRUE(SampledKeys().empty());
    EXPECT_TRUE(SampledKeys().empty());
}

TEST_F(KeySamples, AHeldKeyShowsDownEverySampleAndARepressBetweenTwoSamplesShowsUpOnceThenDown) {
    SetScriptedInput(false);
    Key(SDL_SCANCODE_DOWN, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown}) << i;
    Key(SDL_SCANCODE_DOWN, true);  // a key repeat changes nothing
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown});
    // Let go and pressed again before the next sample: the release shows,
    // then the second press.
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_DOWN, true);
    // The release has to take a sample of its own; otherwise the key would look held throughout
    // and the second press would be lost.
    EXPECT_TRUE(SampledKeys().empty());
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown});
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown});
    // ... also when it is let go again at once: one more press, then up.
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_DOWN, false);
    // The last sample showed the key down, so the three events come out one per sample: up, down,
    // up. The live state is already up at this point.
    EXPECT_TRUE(SampledKeys().empty());
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyDown});
    EXPECT_TRUE(SampledKeys().empty());
    // A tap of another key leaves a held one alone.
    Key(SDL_SCANCODE_X, true);
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyX});
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(SampledKeys(), (std::vector<int>{KeyZ, KeyX}));
    EXPECT_EQ(SampledKeys(), std::vector<int>{KeyX});
    Key(SDL_SCANCODE_X, false);
    EXPECT_TRUE(SampledKeys().empty());
}

TEST_F(KeySamples, ScriptedInputIsSampledAsItStands) {
    // A script's changes don't pass through the press queues: the key set here is down in the next
    // sample, and once cleared it is up in the one after.
    SetScriptedInput(true);
    SetScriptedKey(KeyS, true);
    SetScriptedJoypadCount(1);
    SetScriptedPad(1, PadLeft, 27000);
    const InputSample sample = Sample();
    EXPECT_EQ(sample.keys[KeyS], 1);
    // padWords and padPovs are indexed by the pad's number, so pad 1 is at index 1. Pad 2 lies
    // beyond the scripted count and has a centred hat.
    EXPECT_EQ(sample.padWords[1], PadLeft);
    EXPECT_EQ(sample.padPovs[1], 27000);
    EXPECT_EQ(sample.padPovs[2], -1);
    SetScriptedKey(KeyS, false);
    EXPECT_EQ(Sample().keys[KeyS], 0);
    SetScriptedInput(false);
}

}  // namespace

TEST_F(Pads, ATapOfAButtonTheDpadAHatOrTheStickBetweenTwoSamplesShowsDownOnceThenUp) {
    SDL_JoystickID controller = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_JoystickID joystick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    SetScriptedInput(false);
    SettleSamples();
    // Each call takes a new sample, which moves both pads on by a frame even though just one of
    // them is returned, as its state word and the angle of its hat.
    const auto shown = [this](int n) {
        const InputSample sample = Sample();
        return std::pair(sample.padWords[Pad(n)], sample.padPovs[Pad(n)]);
    };
    const std::pair<uint32_t, int> none{0u, -1};

    ControllerButton(controller, SDL_CONTROLLER_BUTTON_A, true);
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(shown(1), std::pair(1u << 5, -1));
    EXPECT_EQ(shown(1), none);

    ControllerButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    // The tap is held back in the word and in the angle alike, and both must appear in the same
    // sample. The 0 here is the angle for up, not the absence of one.
    EXPECT_EQ(shown(1), std::pair(PadUp, 0));
    EXPECT_EQ(shown(1), none);

    ControllerAxis(controller, SDL_CONTROLLER_AXIS_LEFTX, -30000);  // a flick of the stick
    ControllerAxis(controller, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(shown(1), std::pair(PadLeft, -1));
    EXPECT_EQ(shown(1), none);

    JoyHat(joystick, 0, SDL_HAT_DOWN);
    JoyHat(joystick, 0, SDL_HAT_CENTERED);
    JoyButton(joystick, 2, true);
    JoyButton(joystick, 2, false);
    // The hat was centred again before the button went down, yet both show together: each part of
    // the pad keeps its own pending press. Button 2 is bit 6, and down is 18000.
    EXPECT_EQ(shown(2), std::pair(PadDown | (1u << 6), 18000));
    EXPECT_EQ(shown(2), none);

    // Held, let go and pressed again between two samples: up once, then down.
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(shown(1), std::pair(1u << 6, -1));
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_B, false);
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_B, true);
    // As with the keys, the release gets one sample of its own before the second press shows, and
    // from then on the button reads as held.
    EXPECT_EQ(shown(1), none);
    EXPECT_EQ(shown(1), std::pair(1u << 6, -1));
    EXPECT_EQ(shown(1), std::pair(1u << 6, -1));
    ControllerButton(controller, SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(shown(1), none);

    // Two taps of the d-pad between two samples: two presses, on the hat too.
    for (int i = 0; i < 2; ++i) {
        ControllerButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        ControllerButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    }
    EXPECT_EQ(shown(1), std::pair(PadRight, 9000));
    EXPECT_EQ(shown(1), none);
    // The second tap comes back with its angle as well, so the hat queues its presses in step with
    // the direction bits.
    EXPECT_EQ(shown(1), std::pair(PadRight, 9000));
    EXPECT_EQ(shown(1), none);

    // A pad unplugged with a tap still latched shows nothing.
    JoyButton(joystick, 0, true);
    SDL_JoystickDetachVirtual(attached[1]);
    attached.pop_back();
    PumpIntoInput();
    EXPECT_EQ(shown(2), none);
}
