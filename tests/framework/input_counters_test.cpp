// Hold counters of keys, joypad inputs and the hat; logical buttons through
// the key assignment; joypad capture on the options screen's key page; taps
// shorter than a frame, from the devices' events as the frame loop samples them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "framework/input_counters.h"
#include "framework/settings.h"
#include "framework_fixture.h"
#include "platform/input.h"
#include "platform/sdl_events.h"

namespace {

class InputCounters : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        SetScriptedInput(true);
        SetScriptedJoypadCount(2);
        InputState.joypadCount = 2;
        KeyConfig defaults{};
        SetDefaultKeyConfig(&defaults);
    }
    void TearDown() override {
        SetScriptedInput(false);
        FrameworkTest::TearDown();
    }
    // Runs one frame per entry of `down` and collects what `read` answers.
    template <class Set, class Read>
    std::vector<int32_t> Trace(const std::vector<bool>& down, Set set, Read read) {
        std::vector<int32_t> seen;
        for (bool d : down) {
            set(d);
            UpdateInputCounters();
            seen.push_back(read());
        }
        return seen;
    }
};

// The last press comes on the frame right after a release: it counts from 1 too.
const std::vector<bool> kPressHoldRelease = {true, true, true, false, false, true, false, true};
const std::vector<int32_t> kCounts = {1, 2, 3, -1, 0, 1, -1, 1};

TEST_F(InputCounters, KeysPadInputsAndTheHatCountOneRisingThenMinusOneOnRelease) {
    EXPECT_EQ(Trace(kPressHoldRelease, [](bool d) { SetScriptedKey(KeyP, d); }, [] { return GetKeyCount(KeyP); }),
              kCounts);
    EXPECT_EQ(Trace(kPressHoldRelease, [](bool d) { SetScriptedPad(2, d ? 1u << 9 : 0, -1); },
                    [] { return InputState.padCounters[2][9]; }),
              kCounts);
    struct HatCase {
        int angle;
        int input;  // -1: no direction
    };
    for (const HatCase& c : {HatCase{18000, 0}, HatCase{27000, 1}, HatCase{9000, 2}, HatCase{0, 3}, HatCase{4500, -1}}) {
        for (int input = 0; input < 4; ++input) {
            SetScriptedPad(1, 0, -1);
            UpdateInputCounters();
            UpdateInputCounters();
            const std::vector<int32_t> seen = Trace(
                kPressHoldRelease, [&](bool d) { SetScriptedPad(1, 0, d ? c.angle : -1); },
                [&] { return InputState.padCounters[1][input]; });
            EXPECT_EQ(seen, input == c.input ? kCounts : std::vector<int32_t>(8, 0)) << c.angle << " " << input;
        }
    }
    EXPECT_EQ(InputState.padCounters[0][0], 0);  // joypad number 0 means none
}

TEST_F(InputCounters, AButtonTakesTheLargerCounterAndShowsEitherRelease) {
    // Confirm is Z and joypad 1 input 5.
    const std::vector<int32_t> seen = Trace(
        {true, true, true, true, false, false},
        [](bool d) {
            static int frame = 0;
            SetScriptedKey(KeyZ, d && frame < 2);  // the key goes up first
            SetScriptedPad(1, d ? 1u << 5 : 0, -1);
            ++frame;
        },
        [] { return GetButtonCount(ButtonConfirm); });
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, -1, 0}));
    SetScriptedKey(KeyZ, true);
    UpdateInputCounters();
    EXPECT_EQ(GetButtonCount(ButtonConfirm), 1);
    SetScriptedKey(KeyZ, false);
    UpdateInputCounters();
    EXPECT_EQ(GetButtonCount(ButtonConfirm), -1);
    EXPECT_EQ(GetButtonCount(static_cast<Button>(kButtonCount)), 0);
}

TEST_F(InputCounters, TheTextInputLockHidesHeldKeysWhileTheyKeepCounting) {
    SetScriptedKey(KeyZ, true);
    SetScriptedKey(KeyEscape, true);
    UpdateInputCounters();
    InputState.textInputLock = 1;
    UpdateInputCounters();
    EXPECT_EQ(GetButtonCount(ButtonConfirm), 0);
    EXPECT_EQ(GetKeyCount(KeyEscape), 0);
    InputState.textInputLock = 0;
    EXPECT_EQ(GetButtonCount(ButtonConfirm), 2);
}

// Frames 1 to `frames` of holding a button, then one frame released: the
// frames on which `test` answers true.
std::vector<int> FramesWhere(bool (*test)(Button), int frames) {
    std::vector<int> seen;
    for (int frame = 1; frame <= frames + 1; ++frame) {
        SetScriptedPad(1, frame <= frames ? PadDown : 0, -1);
        UpdateInputCounters();
        if (test(ButtonDown)) seen.push_back(frame);
    }
    return seen;
}

// `head`, then every `step`th frame from `first` up to `last`.
std::vector<int> FramesFrom(std::vector<int> head, int first, int step, int last) {
    for (int f = first; f <= last; f += step) head.push_back(f);
    return head;
}

TEST_F(InputCounters, TheScreensTestsOfAHeldButton) {
    const struct {
        const char* name;
        bool (*test)(Button);
        std::vector<int> frames;
    } cases[] = {
        {"pressed", ButtonPressed, {1}},
        {"held", ButtonHeld, FramesFrom({}, 1, 1, 50)},
        {"released", ButtonReleased, {51}},
        {"every 16th", ButtonRepeat16, {1, 17, 33, 49}},
        {"every 8th after 16", ButtonRepeat8, {1, 17, 25, 33, 41, 49}},
        {"every 16th from 32", ButtonRepeat16From32, {1, 32, 48}},
        {"every second from 18", ButtonRepeat2From18, FramesFrom({1}, 18, 2, 50)},
    };
    for (const auto& c : cases) EXPECT_EQ(FramesWhere(c.test, 50), c.frames) << c.name;
}

TEST_F(InputCounters, CaptureGivesADirectionRowTheJoypadOfAllFourDirections) {
    SetScriptedPad(2, 1u << 12, -1);  // a button of joypad 2
    UpdateInputCounters();
    EXPECT_EQ(CaptureJoypadInput(ButtonLeft), 1);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(LiveKeyConfig.padNumbers[b], 2);
        EXPECT_EQ(LiveKeyConfig.padInputs[b], b);  // inputs unchanged
    }
    EXPECT_EQ(LiveKeyConfig.padNumbers[ButtonMenu], 1);
    UpdateInputCounters();  // held: not a press any more
    EXPECT_EQ(CaptureJoypadInput(ButtonLeft), 0);
}

TEST_F(InputCounters, CaptureSwapsAButtonRowWithTheRowThatHadTheInput) {
    // Joypad 1 input 7 belongs to C by default; assign it to confirm.
    SetScriptedPad(1, 1u << 7, -1);
    UpdateInputCounters();
    EXPECT_EQ(CaptureJoypadInput(ButtonConfirm), 1);
    EXPECT_EQ(LiveKeyConfig.padInputs[ButtonConfirm], 7);
    EXPECT_EQ(LiveKeyConfig.padInputs[ButtonC], 5);  // confirm's old input
    EXPECT_EQ(LiveKeyConfig.padNumbers[ButtonC], 1);

    // Both joypads pressed: the lowest joypad, then the lowest input, wins.
    SetScriptedPad(1, 0, -1);
    UpdateInputCounters();
    SetScriptedPad(2, 1u << 20, -1);
    SetScriptedPad(1, (1u << 30) | (1u << 25), -1);
    UpdateInputCounters();
    EXPECT_EQ(CaptureJoypadInput(ButtonQ), 1);
    EXPECT_EQ(LiveKeyConfig.padNumbers[ButtonQ], 1);
    EXPECT_EQ(LiveKeyConfig.padInputs[ButtonQ], 25);
}

TEST_F(InputCounters, CaptureRefusesADirectionForAButtonRowAndWorksOnlyWithJoypads) {
    const KeyConfig before = LiveKeyConfig;
    SetScriptedPad(1, PadLeft, -1);
    UpdateInputCounters();
    EXPECT_EQ(CaptureJoypadInput(ButtonCancel), 0);
    EXPECT_EQ(0, std::memcmp(&before, &LiveKeyConfig, sizeof before));
    InputState.joypadCount = 0;
    SetScriptedPad(1, 0, -1);
    UpdateInputCounters();
    SetScriptedPad(1, 1u << 8, -1);
    UpdateInputCounters();
    EXPECT_EQ(CaptureJoypadInput(ButtonCancel), 0);
}

// The devices themselves, not scripted: SDL's events go to the input layer as
// the window's message pump hands them over, and each frame's counters come
// from UpdateInputCounters as the frame loop calls it. The joypad is a
// virtual game controller (SDL's virtual joystick driver works headless).
class CountersFromDevices : public FrameworkTest {
protected:
    int index = -1;
    SDL_JoystickID controller = -1;

    void SetUp() override {
        FrameworkTest::SetUp();
        SetScriptedInput(false);
        InputStartup();
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        Pump();
        controller = SDL_JoystickGetDeviceInstanceID(index);
        InputState.joypadCount = GetJoypadCount();
        KeyConfig keys{};
        SetDefaultKeyConfig(&keys);
        for (uint16_t& pad : LiveKeyConfig.padNumbers) pad = static_cast<uint16_t>(InputState.joypadCount);
        for (int i = 0; i < 3; ++i) UpdateInputCounters();  // nothing left latched from before
    }
    void TearDown() override {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        Pump();
        InputShutdown();
        FrameworkTest::TearDown();
    }
    static void Pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) InputHandleSdlEvent(e);
    }
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        InputHandleSdlEvent(e);
    }
    void PadButton(int button, bool down) const {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = controller;
        e.cbutton.button = uint8_t(button);
        InputHandleSdlEvent(e);
    }
    // One frame: the counter `button` shows after it.
    static int32_t Frame(Button button) {
        UpdateInputCounters();
        return GetButtonCount(button);
    }
};

TEST_F(CountersFromDevices, APressAndReleaseBetweenTwoFramesCountAsOnePress) {
    // Z on the keyboard.
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(Frame(ButtonConfirm), 1);
    EXPECT_EQ(Frame(ButtonConfirm), -1);
    EXPECT_EQ(Frame(ButtonConfirm), 0);
    // A on the joypad.
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Frame(ButtonConfirm), 1);
    EXPECT_EQ(Frame(ButtonConfirm), -1);
    EXPECT_EQ(Frame(ButtonConfirm), 0);
    // The d-pad, which also moves the hat.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(Frame(ButtonRight), 1);
    EXPECT_EQ(Frame(ButtonRight), -1);
    // Two taps of Down in the time of one frame, then one in the next: two presses.
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_DOWN, false);
    EXPECT_EQ(Frame(ButtonDown), 1);
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_DOWN, false);
    EXPECT_EQ(Frame(ButtonDown), -1);
    EXPECT_EQ(Frame(ButtonDown), 1);
    EXPECT_EQ(Frame(ButtonDown), -1);
    EXPECT_EQ(Frame(ButtonDown), 0);
}

TEST_F(CountersFromDevices, FourTapsWithinOneFrameAreFourPressesOnTheFollowingFrames) {
    for (bool pad : {false, true}) {
        for (int tap = 0; tap < 4; ++tap) {
            for (bool down : {true, false}) {
                if (pad) PadButton(SDL_CONTROLLER_BUTTON_A, down);
                else Key(SDL_SCANCODE_Z, down);
            }
        }
        std::vector<int32_t> counts;
        int presses = 0;
        for (int frame = 0; frame < 9; ++frame) {
            counts.push_back(Frame(ButtonConfirm));
            presses += ButtonPressed(ButtonConfirm);
        }
        EXPECT_EQ(counts, (std::vector<int32_t>{1, -1, 1, -1, 1, -1, 1, -1, 0})) << pad;
        EXPECT_EQ(presses, 4) << pad;
    }
}

TEST_F(CountersFromDevices, HeldInputsKeepTheCountersRules) {
    for (bool pad : {false, true}) {
        const auto set = [&](bool down) {
            if (pad) PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, down);
            else Key(SDL_SCANCODE_DOWN, down);
        };
        set(true);
        std::vector<int> repeats;
        for (int frame = 1; frame <= 49; ++frame) {
            EXPECT_EQ(Frame(ButtonDown), frame) << pad;
            if (ButtonRepeat16(ButtonDown)) repeats.push_back(frame);
        }
        EXPECT_EQ(repeats, (std::vector<int>{1, 17, 33, 49})) << pad;
        // Let go and pressed again within one frame: the release shows, then a new press.
        set(false);
        set(true);
        EXPECT_EQ(Frame(ButtonDown), -1) << pad;
        EXPECT_EQ(Frame(ButtonDown), 1) << pad;
        EXPECT_EQ(Frame(ButtonDown), 2) << pad;
        set(false);
        EXPECT_EQ(Frame(ButtonDown), -1) << pad;
        EXPECT_EQ(Frame(ButtonDown), 0) << pad;
    }
    // The key and the joypad together: the larger counter, either release.
    Key(SDL_SCANCODE_Z, true);
    EXPECT_EQ(Frame(ButtonConfirm), 1);
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Frame(ButtonConfirm), 2);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(Frame(ButtonConfirm), 2);  // the joypad's counter
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Frame(ButtonConfirm), -1);
}

}  // namespace
