// The shared menu pieces: cursor wrapping, the row slide and the easing, the
// yes/no box and the life cycle's fades.
#include <string>

#include "framework/scenes.h"
#include "menu_fixture.h"
#include "menus/menu_screen.h"
#include "platform/input.h"

namespace {

// The wrapped row is the sum taken modulo the count, so -1 of 3 gives 2. A single row wraps to
// itself, and an empty list gives 0 whatever the cursor was.
TEST(MenuKit, CursorsWrapAroundTheirRows) {
    const struct {
        int cursor, delta, count, expected;
    } cases[] = {{0, -1, 3, 2}, {2, 1, 3, 0}, {1, 1, 3, 2}, {0, 1, 1, 0}, {0, -1, 1, 0}, {4, 1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapCursor(c.cursor, c.delta, c.count), c.expected) << c.cursor << " + " << c.delta << " of " << c.count;
}

TEST(MenuKit, RowsSlideByTheirStepAndSnapToTheTarget) {
    float row = 0;
    EXPECT_FALSE(ApproachRow(row, -16, 3));
    EXPECT_FLOAT_EQ(row, -3);
    // Four more steps go through -6, -9 and -12 to -15, leaving 1, which a full step of 3 would
    // overshoot.
    for (int i = 0; i < 4; ++i) ApproachRow(row, -16, 3);
    EXPECT_FLOAT_EQ(row, -15);
    EXPECT_TRUE(ApproachRow(row, -16, 3));  // less than a step away
    EXPECT_FLOAT_EQ(row, -16);
}

TEST(MenuKit, EasingCoversAThirdOfTheWayAndSnapsWithinOnePixel) {
    float x = 0;
    EXPECT_FALSE(EaseThird(x, 90));
    EXPECT_FLOAT_EQ(x, 30);
    EaseThird(x, 90);
    EXPECT_FLOAT_EQ(x, 50);
    // Starts at 2 for the two calls above. Each call leaves two thirds of the gap (90, 60, 40), so
    // without the snap the loop would have no exact end to reach.
    int frames = 2;
    while (!EaseThird(x, 90)) ++frames;
    EXPECT_FLOAT_EQ(x, 90);
    EXPECT_LT(frames, 20);
}

using MenuKitScreen = MenuTest;

TEST_F(MenuKitScreen, TheYesNoBoxAnswersAndHidesItself) {
    MenuYesNo box{};
    YesNoAnswer answer = YesNoWaiting;
    // The answer is read while the key is down. The frame after the release lets the next press
    // count as a new one.
    const auto pressFor = [&](Button b) {
        SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        answer = StepYesNo(box);
        SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        Frames(1);
    };
    EXPECT_EQ(StepYesNo(box), YesNoWaiting);  // hidden
    box.Show();
    pressFor(ButtonDown);
    EXPECT_EQ(answer, YesNoWaiting);
    EXPECT_EQ(box.cursor, 1);
    pressFor(ButtonConfirm);
    EXPECT_EQ(answer, YesNoNo);
    EXPECT_EQ(box.shown, 0);
    // The last answer left the cursor on No, so confirming without moving also checks that a
    // reopened box starts on Yes.
    box.Show();
    pressFor(ButtonConfirm);
    EXPECT_EQ(answer, YesNoYes);
    box.Show();
    pressFor(ButtonCancel);
    EXPECT_EQ(answer, YesNoCancelled);
    EXPECT_EQ(box.shown, 0);
}

TEST_F(MenuKitScreen, FadesRunByTheirStepAndLeavingWritesTheNextScene) {
    MenuLifeCycle life{};
    life.state = MenuFadeIn;
    life.fadeStep = 24;
    int frames = 0;
    while (life.state == MenuFadeIn) {
        StepMenuFade(life);
        ++frames;
    }
    EXPECT_EQ(frames, 11);  // 255 - 24 x 11 < 0
    // Ten steps leave 15 and the eleventh would give -9, so the alpha is clamped.
    EXPECT_EQ(life.fadeAlpha, 0);
    EXPECT_EQ(life.state, MenuInput);
    LeaveMenuTo(life, StatusScene);
    while (life.state == MenuFadeOut) StepMenuFade(life);
    EXPECT_EQ(life.fadeAlpha, 255);
    ASSERT_EQ(life.state, MenuLeave);
    int handle = 0;
    const ScreenImage none[] = {{"menu\\box.png", &handle}};
    // The scene changes only here, once the screen is black, and the state returns to its start
    // for the next visit.
    FinishMenu(life, none);
    EXPECT_EQ(CurrentScene, StatusScene);
    EXPECT_EQ(life.state, MenuPrepare);
}

TEST_F(MenuKitScreen, MessageLinesAreCutAtTheirBuffer) {
    char line[16];
    const std::string name(40, 'A');
    // Sixteen bytes hold 15 characters and the terminator, so the name alone fills the line.
    FormatMenuLine(line, sizeof line, "%s was given.", name.c_str());
    EXPECT_EQ(std::string(line), std::string(15, 'A'));
}

}  // namespace
