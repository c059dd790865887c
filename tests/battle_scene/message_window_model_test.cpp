// The battle message window's three routines against a model written from
// their rules: the whole typewriter record and its text buffer, and the
// message colour, after each call on a window left half-typed, at every
// message speed, twice in a row; the window not set up changes only the
// colour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle_scene/battle_message.h"
#include "battle_scene/battle_scene.h"
#include "framework/settings.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "support/battle_scene_fixture.h"

namespace {

struct Window {
    MessageWindowRecord record{};
    std::vector<char> text;
    uint32_t colour;
};

Window Take() {
    Window w{MessageWindow, {}, BattleSceneState.messageColour};
    if (MessageWindow.text) w.text.assign(MessageWindow.text, MessageWindow.text + MessageWindow.bufferSize);
    return w;
}

bool Same(const Window& a, const Window& b) {
    const MessageWindowRecord &x = a.record, &y = b.record;
    return x.text == y.text && x.lineLength == y.lineLength && x.lineCount == y.lineCount &&
           x.bufferSize == y.bufferSize && x.enabled == y.enabled && x.speed == y.speed && x.state == y.state &&
           x.readPos == y.readPos && x.line == y.line && x.column == y.column && x.paceCounter == y.paceCounter &&
           x.wrapDeferred == y.wrapDeferred && a.text == b.text && a.colour == b.colour;
}

// The model: what the window holds after ClearMessageWindow.
Window ModelClear(Window w, uint8_t speed, int plantedPace = -1) {
    if (w.record.enabled) {
        std::fill(w.text.begin(), w.text.end(), 0);
        w.record.readPos = w.record.line = w.record.column = 0;
        w.record.paceCounter = 0;
        w.record.state = MessageTyping;
        w.record.wrapDeferred = 0;
        w.record.speed = uint8_t(plantedPace >= 0 ? plantedPace : speed == 1 ? 1 : speed - 1);
    }
    w.colour = MakeColor(0, 0, 0);
    return w;
}

uint32_t ModelColour(int value) {
    return value == 0 ? MakeColor(192, 32, 32) : value == 1 ? MakeColor(32, 32, 192) : MakeColor(0, 0, 0);
}

class MessageWindowModel : public BattleSceneTest {
protected:
    // Half a text typed, the colour red: a window with something to clear.
    static void Dirty() {
        ResetMessageWindow(1);
        for (int i = 0; i < 7; ++i) RunMessageTypewriter("Go! Ripplet!\\bAnd a second line of text.", 0, 0);
        BattleSceneState.messageColour = MakeColor(192, 32, 32);
    }
};

TEST_F(MessageWindowModel, ClearingTheWindowMatchesTheModelAtEverySpeed) {
    ASSERT_EQ(MessageWindow.enabled, 1);
    for (uint8_t speed : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(6)}) {
        Settings.messageSpeed = speed;
        EXPECT_EQ(MessageHoldFrames(), speed == 1 ? 60 : 30) << int(speed);
        for (bool enabled : {true, false}) {
            Dirty();
            MessageWindow.enabled = enabled ? 1 : 0;
            for (int visit = 0; visit < 2; ++visit) {
                const Window before = Take();
                ClearMessageWindow();
                EXPECT_TRUE(Same(Take(), ModelClear(before, speed)))
                    << "speed " << int(speed) << (enabled ? "" : ", not set up") << ", visit " << visit;
                // Typing again after the clear starts from the first line.
                if (enabled) RunMessageTypewriter("Again.", 0, 0);
            }
            MessageWindow.enabled = 1;
        }
    }
}

TEST_F(MessageWindowModel, TheColourFollowsTheValuePassed) {
    for (int value : {0, 1, 2, 255, 0}) {
        SetMessageColourBySide(SkillCategory(value));
        EXPECT_EQ(BattleSceneState.messageColour, ModelColour(value)) << value;
    }
}

// A model with a planted mistake (Normal's pace 3 instead of 2) is caught.
TEST_F(MessageWindowModel, APlantedMistakeInTheModelIsCaught) {
    Settings.messageSpeed = 3;
    Dirty();
    const Window before = Take();
    ClearMessageWindow();
    EXPECT_FALSE(Same(Take(), ModelClear(before, 3, 3)));
}

}  // namespace
