// The costume screen: which styles the list offers, the preview's frames,
// the message of each step, the ways out and their cancelled flag, and an
// empty list.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/progress.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "draw_compare.h"
#include "frame_key_subsets.h"
#include "menu_fixture.h"
#include "menus/costume.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// The pictures' load flags are global, so the fixture saves those of species 1 before a test and
// puts them back after it. Tests go through Open and Leave for whole visits, or call the list and
// preview functions directly on the global Costume record.
class CostumeTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        std::memcpy(savedFlags, DollPictureCache.loadFlags[1], sizeof savedFlags);
        Costume = {};
    }
    void TearDown() override {
        std::memcpy(DollPictureCache.loadFlags[1], savedFlags, sizeof savedFlags);
        MenuTest::TearDown();
    }
    // Party slot 0 (species 1) with pictures for the styles in `styles`.
    static void Pictures(std::vector<int> styles) {
        // Writes all four flags, so a style left out of `styles` loses the picture an earlier call
        // gave it; {0, 2, 3} gives 1, 0, 1, 1.
        for (int p = 0; p < 4; ++p)
            DollPictureCache.loadFlags[1][p] = std::find(styles.begin(), styles.end(), p) != styles.end();
    }
    // Decodes the record, changes three fields and stores it again, so the puppet's other fields
    // stay as the fixture set them.
    static void SetDoll(uint8_t costume, uint16_t levels, uint8_t fourthFlag) {
        PuppetRecord r{};
        DecodePartyPuppet(0, &r);
        r.costume = costume;
        r.levelUpCount = levels;
        r.partnerMark = fourthFlag;
        SetPartyPuppet(0, &r);
    }
    static std::vector<int> List() { return std::vector<int>(Costume.list, Costume.list + Costume.count); }
    // The party index goes in before the screen opens, because the list is built for the slot it
    // names. A failed ASSERT here returns from Open alone; the calling test runs on.
    void Open(uint8_t partyIndex) {
        PartyMenuResult = partyIndex;
        OpenCostumeScreen();
        CurrentScene = CostumeScene;
        ASSERT_GT(FramesUntil([] { return Costume.state == MenuInput; }), 0);
    }
    // The wait gives up after 60 frames and its result is dropped. A screen that did not close
    // shows as CostumeScene in the value returned, which fails the caller's comparison.
    int Leave() {
        FramesUntil([] { return CurrentScene != CostumeScene; }, 60);
        return CurrentScene;
    }
    // One byte per style; its size is also the length of the copies in SetUp and TearDown.
    uint8_t savedFlags[4];
};

using Glyphs = std::vector<std::pair<int, float>>;  // picture and left edge of each glyph quad
// Keeps drawing order and leaves out heights, so a text is known by its pictures and their exact
// left edges.
Glyphs QuadsDrawn() {
    Glyphs out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) out.push_back({c.image, c.x[0]});
    return out;
}
// The glyphs of each text where the screen draws its message. Every text is
// drawn once first: a new glyph re-cuts the glyph pictures.
std::vector<Glyphs> MessageGlyphs(std::initializer_list<const char*> texts) {
    std::vector<Glyphs> out;
    for (int pass = 0; pass < 2; ++pass)
        for (const char* text : texts) {
            // Clears the trace before each text, so QuadsDrawn returns that text's glyphs and none
            // of the one before.
            ResetDrawTrace();
            SetDrawTarget(MainScreen);
            // Position, scale and font have to match the screen's own message call, since
            // FrameShows compares left edges for equality.
            DrawTextCenteredScaled(412, 648, MakeColor(255, 255, 255), 2.0, 2.0, text, GetSmallFont(0));
            if (pass == 1) out.push_back(QuadsDrawn());
        }
    return out;
}
// Looks for the text as one unbroken run of quads. An empty text would match any frame that drew a
// quad, so the texts passed in must have glyphs.
bool FrameShows(const Glyphs& text) {
    const Glyphs drawn = QuadsDrawn();
    return std::search(drawn.begin(), drawn.end(), text.begin(), text.end()) != drawn.end();
}

TEST_F(CostumeTest, ListOffersThePictureStylesAndTheFourthWhenUnlocked) {
    // With styles 0 to 2 all pictured, style 3 needs 100 levels or the flag: 99 leaves it out, 100
    // lets it in. Where style 1 has no picture, {0, 2, 3} is offered whole at level count 1
    // without the flag.
    const struct {
        std::vector<int> pictures;
        uint16_t levels;
        uint8_t flag;
        std::vector<int> list;
    } cases[] = {
        {{0, 1, 2, 3}, 1, 0, {0, 1, 2}},
        {{0, 1, 2, 3}, 99, 0, {0, 1, 2}},
        {{0, 1, 2, 3}, 100, 0, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, 1, 1, {0, 1, 2, 3}},
        {{0, 2, 3}, 1, 0, {0, 2, 3}},
        {{0}, 1, 0, {0}},
        {{}, 1, 0, {}},
    };
    for (const auto& c : cases) {
        Pictures(c.pictures);
        SetDoll(0, c.levels, c.flag);
        PartyMenuResult = 0;
        BuildCostumeList();
        EXPECT_EQ(List(), c.list) << "levels " << c.levels << " flag " << int(c.flag);
    }
    // The cursor starts on the worn costume, or on the first entry.
    Pictures({0, 2, 3});
    // Style 3 is the third entry of {0, 2, 3}, so the cursor is 2: a position in the list, not a
    // style number.
    SetDoll(3, 1, 0);
    BuildCostumeList();
    EXPECT_EQ(Costume.cursor, 2);
    // Style 1 is worn but has no entry in {0, 2, 3}, so the cursor falls back to 0.
    SetDoll(1, 1, 0);
    BuildCostumeList();
    EXPECT_EQ(Costume.cursor, 0);
}

// Keys pressed together each take their turn, with their own sounds: L and R
// come back to the view, up and down to the entry; from the return button up
// comes back to the last entry and confirm asks about it.
TEST_F(CostumeTest, KeysTogetherEachTakeTheirTurn) {
    Pictures({0, 1, 2});
    SetDoll(1, 1, 0);  // wears style 1: the cursor starts on entry 1
    Open(0);
    const int view = Costume.view;
    // Two sounds show that both keys acted; without them an unchanged view could also mean that
    // neither did.
    EXPECT_EQ(PressKeys({ButtonPageUp, ButtonPageDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Costume.view, view);
    ASSERT_EQ(Costume.cursor, 1);
    // Starts from entry 1 because up must have an entry above it: 1 to 0, then back to 1. From
    // entry 0, up would go to the return button instead.
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Costume.cursor, 1);
    EXPECT_EQ(Costume.subState, CostumeList);
    Press(ButtonDown);
    Press(ButtonDown);  // past the last entry: the return button
    ASSERT_EQ(Costume.subState, CostumeReturnButton);
    // Up lands on entry 2, whose style 2 is not the worn style 1, so confirm asks (sound 3) rather
    // than refuses (sound 5).
    EXPECT_EQ(PressKeys({ButtonUp, ButtonConfirm}), (std::vector<int>{2, 3}));
    EXPECT_EQ(Costume.subState, CostumeConfirm);
    EXPECT_EQ(Costume.cursor, 2);
    EXPECT_EQ(Costume.state, MenuInput);
}

// Down onto the return button with confirm leaves there, cancelled; cancel
// with confirm on a style not worn leaves without asking; the question's
// answer ends the frame: called off with cancel, the confirm of the same
// frame neither answers it nor asks it again; from the return button, a
// question asked by confirm is called off by the cancel after it.
TEST_F(CostumeTest, KeysAfterAMoveActWhereItLeftAndNothingActsAfterLeaving) {
    Pictures({0, 1, 2});
    SetDoll(0, 1, 0);
    // The keys are held down together, so their order in a row is only for reading; the screen's
    // own order for the sub-state decides. On the list cancel comes before confirm, on the return
    // button after it.
    const struct {
        const char* name;
        CostumeSubState from;
        int cursor;
        std::initializer_list<Button> keys;
        std::vector<int> sounds;
        CostumeSubState subState;
        MenuState state;
        uint8_t cancelled;
    } cases[] = {
        {"down onto the return button, confirm", CostumeList, 2, {ButtonDown, ButtonConfirm}, {2, 3},
         CostumeReturnButton, MenuFadeOut, 1},
        {"cancel and confirm on a style not worn", CostumeList, 1, {ButtonCancel, ButtonConfirm}, {4}, CostumeList,
         MenuFadeOut, 1},
        {"cancel and confirm in the question", CostumeConfirm, 1, {ButtonCancel, ButtonConfirm}, {4}, CostumeList,
         MenuInput, 0},
        {"up, cancel and confirm on yes in the question", CostumeConfirm, 1, {ButtonUp, ButtonCancel, ButtonConfirm},
         {2, 4}, CostumeList, MenuInput, 0},
        {"up to the entry, confirm, cancel from the return button", CostumeReturnButton, 0,
         {ButtonUp, ButtonConfirm, ButtonCancel}, {2, 3, 4}, CostumeList, MenuInput, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0);
        // Sets the step directly on an opened screen. Answer 1 is "no", so the row with up turns
        // it to "yes" first, and a confirm that slipped past the cancel would store a change
        // there.
        Costume.subState = c.from;
        Costume.cursor = c.cursor;
        Costume.answerCursor = 1;
        EXPECT_EQ(PressKeys(c.keys), c.sounds);
        EXPECT_EQ(Costume.subState, c.subState);
        EXPECT_EQ(Costume.state, c.state);
        EXPECT_EQ(Costume.cancelled, c.cancelled);
        PuppetRecord worn{};
        DecodePartyPuppet(0, &worn);
        EXPECT_EQ(worn.costume, 0) << "no change is stored";
        // Some rows end with the screen still taking input; forcing the fade lets them all close
        // before the next row opens it again.
        Costume.state = MenuFadeOut;
        EXPECT_EQ(Leave(), FieldScene);
    }
}

TEST_F(CostumeTest, ConfirmedChangeStoresTheEntrysStyleAndHeals) {
    Pictures({0, 2, 3});
    SetDoll(0, 1, 0);
    // Drops HP to 1 so that the full HP checked at the end can only come from the change.
    GetPartySlot(0)->hp = 1;
    Open(0);
    Press(ButtonConfirm);
    EXPECT_EQ(AllEffects(), std::vector<int>{5}) << "the worn costume is refused";
    EXPECT_EQ(Costume.subState, CostumeList);
    // Moves to entry 1, which holds style 2; position and style differ here, so storing the cursor
    // by mistake would give 1.
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Costume.subState, CostumeConfirm);
    Press(ButtonDown);  // no
    Press(ButtonConfirm);
    EXPECT_EQ(Costume.subState, CostumeList);
    // Asking again puts the answer back on "yes", although "no" was chosen last time, so the
    // second confirm accepts.
    Press(ButtonConfirm);
    Press(ButtonConfirm);  // yes
    EXPECT_EQ(Leave(), FieldScene);
    PuppetRecord r{};
    DecodePartyPuppet(0, &r);
    EXPECT_EQ(r.costume, 2) << "the list entry's style, not its position";
    EXPECT_EQ(Costume.cancelled, 0);
    // The expected HP is worked out from the record read back after the change, so it belongs to
    // the new costume.
    EXPECT_EQ(GetPartySlot(0)->hp, CalcPuppetStat(r, GetPartySlot(0)->level, 0, 0));
}

TEST_F(CostumeTest, TheMessageAsksByStepAndAConfirmedChangeLeavesWithoutOne) {
    Pictures({0, 1, 2});
    SetDoll(0, 1, 0);
    Open(0);
    const std::vector<Glyphs> texts =
        MessageGlyphs({"Which costume will you use?(Change: L/R buttons)", "Is this costume okay?"});
    const Glyphs &which = texts[0], &okay = texts[1];
    // Checks both texts each time, so a frame showing both messages, or the wrong one, fails as
    // well.
    const auto shown = [&] { return std::make_pair(FrameShows(which), FrameShows(okay)); };
    // The trace still holds the question as MessageGlyphs drew it last; a frame of the screen has
    // to replace it before anything is compared.
    Frames(1);
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the list";
    Press(ButtonUp);
    ASSERT_EQ(Costume.subState, CostumeReturnButton);
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the return button";
    // From the return button down goes to entry 0, the worn style, which confirm would refuse; the
    // second down reaches entry 1.
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonConfirm);
    ASSERT_EQ(Costume.subState, CostumeConfirm);
    EXPECT_EQ(shown(), std::make_pair(false, true)) << "the question";
    Press(ButtonConfirm);  // yes
    int drawn = 0;
    // Steps one frame at a time to look at each fading frame, with a limit of 60 in case the
    // screen does not close.
    for (int frame = 0; frame < 60 && CurrentScene == CostumeScene; ++frame) {
        if (Costume.state == MenuFadeOut) {
            ++drawn;
            EXPECT_EQ(shown(), std::make_pair(false, false)) << "fading out after the change, frame " << frame;
        }
        Frames(1);
    }
    // Shows that the loop really compared fading frames. At 24 a step the overlay needs 11 steps
    // to pass 254, as 10 give only 240.
    EXPECT_GT(drawn, 8);
    EXPECT_EQ(CurrentScene, FieldScene);
}

TEST_F(CostumeTest, CancelAndTheReturnButtonLeaveCancelled) {
    Pictures({0, 1, 2});
    Open(0);
    Press(ButtonCancel);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(Costume.cancelled, 1);

    Open(0);
    // Opening has to clear the flag the first visit left at 1.
    EXPECT_EQ(Costume.cancelled, 0);
    Press(ButtonUp);
    EXPECT_EQ(Costume.subState, CostumeReturnButton);
    Press(ButtonCancel);  // nothing on the return button
    EXPECT_EQ(Costume.state, 3);
    Press(ButtonUp);
    EXPECT_EQ(Costume.cursor, 2);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(Costume.cancelled, 1);
}

TEST_F(CostumeTest, EmptyListStillLeaves) {
    // Both indices give species 0 and so no entries; 255 also covers the top of the byte's range.
    for (uint8_t index : {uint8_t(6), uint8_t(255)}) {
        Open(index);
        EXPECT_EQ(Costume.species, 0);
        EXPECT_EQ(Costume.count, 0);
        // With no entries the last position is -1, which cursor 0 is already past, so down goes
        // straight to the return button.
        Press(ButtonDown);
        EXPECT_EQ(Costume.subState, CostumeReturnButton);
        Press(ButtonUp);
        EXPECT_EQ(Costume.subState, CostumeList);
        // Coming up from the return button selects the last entry, count - 1; for an empty list
        // this must be 0, not -1.
        EXPECT_EQ(Costume.cursor, 0);
        Press(ButtonConfirm);
        EXPECT_EQ(Costume.subState, CostumeList);
        Press(ButtonUp);
        Press(ButtonConfirm);
        EXPECT_EQ(Leave(), FieldScene);
        EXPECT_EQ(Costume.cancelled, 1);
    }
    // Here the slot holds a puppet and the list is empty for want of pictures; cancel must work
    // from the list itself.
    Pictures({});
    Open(0);
    Press(ButtonCancel);
    EXPECT_EQ(Leave(), FieldScene);
}

TEST_F(CostumeTest, PreviewFramesByView) {
    Costume = {};
    // Each call steps the preview once, so out[i] is the frame after i + 1 steps. The counter
    // carries on between calls unless the view changes.
    auto frames = [](int view, int count) {
        Costume.view = view;
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(StepCostumePreviewFrame());
        return out;
    };
    // View 0 walks 0, 1, 2, 1 by 14 counts and starts over after 56.
    std::vector<int> walk = frames(0, 113);
    EXPECT_EQ(walk[1], 0);
    EXPECT_EQ(walk[14], 1);
    EXPECT_EQ(walk[28], 2);
    EXPECT_EQ(walk[42], 1);
    // Count 56 is still shown, and the next step starts again at 0. A round is therefore 57 steps,
    // and index 71 is count 14 of the second one.
    EXPECT_EQ(walk[56], 0);
    EXPECT_EQ(walk[57], 0);
    EXPECT_EQ(walk[71], 1);
    const std::vector<int> v1 = frames(1, 210);  // counter restarts on the change
    EXPECT_EQ(v1[0], 5);
    EXPECT_EQ(v1[8], 4);
    EXPECT_EQ(v1[16], 3);
    EXPECT_EQ(v1[130], 5);
    // The walk repeats 0, 1, 2, 1, so step 10 is 10 % 4 = 2, the third of the four: frame 2.
    EXPECT_EQ(v1[140], 2);   // walking: 140 / 14 = 10
    EXPECT_EQ(v1[192], 5);
    // A round here is 193 steps, so index 201 is count 8 again and shows 4, as index 8 did.
    EXPECT_EQ(v1[193], 5);   // started over
    EXPECT_EQ(v1[201], 4);
    const std::vector<int> v2 = frames(2, 200);
    EXPECT_EQ(v2[0], 6);
    EXPECT_EQ(v2[8], 7);
    EXPECT_EQ(v2[127], 7);
    // Step 9 is 9 % 4 = 1, the second of the four: frame 1.
    EXPECT_EQ(v2[130], 1);   // 130 / 14 = 9
    EXPECT_EQ(v2[192], 6);
}

// The preview counts drawn frames: a frame the pacing leaves undrawn moves
// nothing.
TEST_F(CostumeTest, ThePreviewStandsStillOnUndrawnFrames) {
    Pictures({0, 1, 2});
    Open(0);
    Frames(3);
    // Taken after a few drawn frames, so that a counter wrongly reset to 0 would show as well as
    // one that moved on.
    const int counted = Costume.viewCounter;
    DrawFrameFlag = 0;
    // Calls the scene's update directly with the flag at 0, then sets the flag back so that later
    // frames draw.
    for (int i = 0; i < 3; ++i) CostumeSceneUpdate();
    DrawFrameFlag = 1;
    EXPECT_EQ(Costume.viewCounter, counted);
    Frames(1);
    EXPECT_EQ(Costume.viewCounter, counted + 1);
}

TEST_F(CostumeTest, LAndRStepTheView) {
    Pictures({0, 1, 2});
    Open(0);
    // The view goes round three values: up from 0 gives 2, then two downs give 0 and 1.
    Press(ButtonPageUp);
    EXPECT_EQ(Costume.view, 2);
    Press(ButtonPageDown);
    Press(ButtonPageDown);
    EXPECT_EQ(Costume.view, 1);
}

}  // namespace

// --- Every step beside a model of its rules -------------------------------------------------

namespace costume_frame_model {

using frame_key_subsets::SoundLog;

// One frame of the screen as its rules say, on the screen's record.
struct Model {
    // A reference to the global record, not a copy: running the model overwrites Costume, so the
    // test must lay the start again before each side runs.
    CostumeStateRecord& m = Costume;
    SoundLog sounds;

    // A count of 1 is the first frame of a press, so a key held longer does nothing more.
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    static uint8_t Worn() {
        PuppetRecord r{};
        DecodePartyPuppet(PartyMenuResult, &r);
        return r.costume;
    }
    // A stored change leaves the state at MenuInput until the next frame, so CostumeDone has to be
    // tested too, or later keys would still act.
    bool Leaving() const { return m.state != MenuInput || m.subState == CostumeDone; }
    void List(Button key) {
        // Adding 2 modulo 3 is one step back without going negative: 0 gives 2.
        if (key == ButtonPageUp) m.view = (m.view + 2) % 3, sounds.Play(2);
        if (key == ButtonPageDown) m.view = (m.view + 1) % 3, sounds.Play(2);
        if (key == ButtonUp) {
            if (m.cursor == 0 || m.count == 0) m.subState = CostumeReturnButton;
            else m.cursor -= 1;
            sounds.Play(2);
        }
        if (key == ButtonDown) {
            if (m.cursor >= m.count - 1) m.subState = CostumeReturnButton;
            else m.cursor += 1;
            sounds.Play(2);
        }
        if (key == ButtonCancel) sounds.Play(4), m.cancelled = 1, m.state = MenuFadeOut;
        // An empty list makes confirm silent, and keeps list[cursor] from being read when it holds
        // no entry.
        if (key == ButtonConfirm && m.count > 0) {
            if (m.list[m.cursor] == Worn()) sounds.Play(5);
            else m.subState = CostumeConfirm, m.answerCursor = 0, sounds.Play(3);
        }
    }
    void ReturnButton(Button key) {
        if (key == ButtonUp) m.cursor = m.count > 0 ? m.count - 1 : 0, m.subState = CostumeList, sounds.Play(2);
        if (key == ButtonDown) m.cursor = 0, m.subState = CostumeList, sounds.Play(2);
        if (key == ButtonConfirm) sounds.Play(3), m.cancelled = 1, m.state = MenuFadeOut;
    }
    void Question(Button key) {
        // The exclusive or swaps 0 (yes) and 1 (no), so up and down do the same.
        if (key == ButtonUp || key == ButtonDown) m.answerCursor ^= 1, sounds.Play(2);
        if (key == ButtonCancel) m.subState = CostumeList, sounds.Play(4);
        if (key == ButtonConfirm) {
            // A question over an empty list is treated as "no", because there is no entry to
            // store. Sound 3 plays for either answer.
            if (m.answerCursor == 1 || m.count == 0) {
                m.subState = CostumeList;
            } else {
                PuppetRecord r{};
                DecodePartyPuppet(PartyMenuResult, &r);
                r.costume = m.list[m.cursor];
                SetPartyPuppet(PartyMenuResult, &r);
                m.subState = CostumeDone;
            }
            sounds.Play(3);
        }
    }
    // The sub-state at the start of the frame picks which keys are read and in what order; the
    // sub-state at each key's turn decides what that key does.
    void Input() {
        std::vector<Button> keys;
        bool upOrDown = false;
        switch (m.subState) {
        case CostumeList: keys = {ButtonPageUp, ButtonPageDown, ButtonUp, ButtonDown, ButtonCancel, ButtonConfirm}; break;
        case CostumeReturnButton:
            // Happens on each frame spent on the return button, before any key. A question asked
            // later in the same frame sets the answer to 0 again.
            m.answerCursor = 1;
            keys = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};
            break;
        case CostumeConfirm:
            // Up stands for up or down here, so pressing both swaps the answer once; two swaps
            // would cancel out.
            keys = {ButtonUp, ButtonCancel, ButtonConfirm};
            upOrDown = true;
            break;
        // Reached by CostumeDone on the frame after a change: it reads no keys and starts the
        // fade.
        default: m.state = MenuFadeOut; return;
        }
        for (Button key : keys) {
            if (Leaving()) return;
            const bool pressed = upOrDown && key == ButtonUp ? Pressed(ButtonUp) || Pressed(ButtonDown) : Pressed(key);
            if (!pressed) continue;
            // From the return button with up, confirm and cancel held, up is handled there,
            // confirm by the list and cancel by the question, all in one frame.
            if (m.subState == CostumeList) {
                List(key);
            } else if (m.subState == CostumeReturnButton) {
                ReturnButton(key);
            } else if (m.subState == CostumeConfirm) {
                Question(key);
                if (key == ButtonCancel || key == ButtonConfirm) return;  // answered: the frame's keys end
            }
        }
    }
    // With no loads pending, set-up, loading and the first fade step all fall in one frame. While
    // loads are pending, and in states not listed, it returns before drawing.
    void Frame() {
        switch (m.state) {
        case MenuPrepare:
            BuildCostumeList();
            m.state = MenuLoad;
            [[fallthrough]];
        case MenuLoad:
            if (CountPendingLoads() != 0) return;
            m.state = MenuFadeIn;
            [[fallthrough]];
        case MenuFadeIn:
            m.overlayAlpha -= 24;
            if (m.overlayAlpha <= 0) m.overlayAlpha = 0, m.state = MenuInput;
            break;
        case MenuInput: Input(); break;
        case MenuFadeOut:
            m.overlayAlpha += 24;
            // From 230 a step gives 254, which still fades; from 231 it gives 255 and the screen
            // moves on to leave.
            if (m.overlayAlpha > 254) m.overlayAlpha = 255, m.state = MenuLeave;
            break;
        default: return;
        }
        DrawCostumeScreen();
    }
};

}  // namespace costume_frame_model

// The fades, the set-up and every sub-state with lists of three, four and no
// entries, under every set of the six buttons it reads (each is read by its
// first frame only), beside the model: the whole record, the party of the
// progress record (the slot a change rewrites), the next scene, the sounds
// and the whole draw list, over two visits of the screen in a row.
TEST_F(CostumeTest, EveryKeySetInEveryStepFollowsTheModel) {
    namespace fk = frame_key_subsets;
    static constexpr Button kKeys[] = {ButtonDown, ButtonUp, ButtonConfirm, ButtonCancel, ButtonPageUp, ButtonPageDown};
    Pictures({0, 1, 2, 3});
    SetDoll(1, 100, 0);  // wears style 1; four styles offered
    struct Start {
        std::string name;
        CostumeStateRecord record{};
        uint8_t party;
    };
    std::vector<Start> starts;
    const auto add = [&](std::string name, MenuState state, CostumeSubState sub, int count, int cursor, int answer,
                         int view, int alpha, uint8_t party = 0) {
        CostumeStateRecord r{};
        // Zeroes the padding between fields too, since the records are later compared byte by
        // byte.
        std::memset(&r, 0, sizeof r);
        r.state = state, r.returnScene = FieldScene, r.species = party == 0 ? 1 : 0;
        for (int i = 0; i < count; ++i) r.list[i] = uint8_t(i);
        r.count = count, r.cursor = cursor, r.subState = sub, r.answerCursor = answer, r.view = view;
        // An equal previous view keeps the preview from restarting, and count 30 puts it partway
        // through its walk.
        r.previousView = view, r.viewCounter = 30, r.overlayAlpha = alpha;
        starts.push_back({name, r, party});
    };
    for (int count : {3, 4}) {
        const std::string list = std::to_string(count) + " entries";
        for (int cursor = 0; cursor < count; ++cursor)
            for (int view = 0; view < 3; view += 2)
                add(list + ", cursor " + std::to_string(cursor) + ", view " + std::to_string(view), MenuInput,
                    CostumeList, count, cursor, 0, view, 0);
        for (int answer = 0; answer < 2; ++answer) {
            add(list + ", return button, answer " + std::to_string(answer), MenuInput, CostumeReturnButton, count,
                count - 1, answer, 1, 0);
            // The worn style is 1 and entry i holds style i, so a "yes" on entry 0 or 2 is a real
            // change.
            for (int cursor : {0, 2})
                add(list + ", question on " + std::to_string(cursor) + ", answer " + std::to_string(answer), MenuInput,
                    CostumeConfirm, count, cursor, answer, 0, 0);
        }
        add(list + ", changed", MenuInput, CostumeDone, count, 2, 0, 0, 0);
    }
    add("empty list", MenuInput, CostumeList, 0, 0, 0, 0, 0, 6);
    add("empty list, return button", MenuInput, CostumeReturnButton, 0, 0, 0, 0, 0, 6);
    add("empty list, question", MenuInput, CostumeConfirm, 0, 0, 0, 0, 0, 6);
    // A step takes 255 to 231, still fading; 24 to exactly 0; and 10 to -14, which must be held at
    // 0.
    for (int alpha : {255, 24, 10}) add("fading in at " + std::to_string(alpha), MenuFadeIn, CostumeList, 3, 1, 0, 0, alpha);
    for (int alpha : {0, 230, 231}) add("fading out at " + std::to_string(alpha), MenuFadeOut, CostumeDone, 3, 1, 0, 0, alpha);
    add("set-up", MenuPrepare, CostumeList, 0, 0, 0, 0, 0);

    int compared = 0;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        Open(0);
        const fk::ProgressParts progress = fk::ProgressParts::Take();
        for (const Start& start : starts) {
            // Runs before either side: the model and the screen both write the record and the
            // party, so each needs the same start.
            const auto lay = [&] {
                progress.Put();
                std::memcpy(&Costume, &start.record, sizeof Costume);
                PartyMenuResult = start.party;
                CurrentScene = CostumeScene;
            };
            struct Parts {
                CostumeStateRecord record{};
                fk::ProgressParts progress;
            };
            const auto take = [] {
                Parts o;
                // Copied as raw bytes so that the padding survives for the memcmp in compare.
                std::memcpy(&o.record, &Costume, sizeof o.record);
                o.progress = fk::ProgressParts::Take();
                return o;
            };
            const auto model = [] {
                costume_frame_model::Model model;
                model.Frame();
                return model.sounds.ids;
            };
            // The record is judged as a whole, while the message names only its main fields; a
            // failure with equal pairs lies in another one, such as the overlay or the preview
            // counter.
            const auto compare = [](const Parts& code, const Parts& want) {
                EXPECT_EQ(std::memcmp(&code.record, &want.record, sizeof code.record), 0)
                    << "state " << int(code.record.state) << "/" << int(want.record.state) << " sub-state "
                    << code.record.subState << "/" << want.record.subState << " cursor " << code.record.cursor << "/"
                    << want.record.cursor << " answer " << code.record.answerCursor << "/" << want.record.answerCursor
                    << " view " << code.record.view << "/" << want.record.view << " cancelled "
                    << int(code.record.cancelled) << "/" << int(want.record.cancelled);
                EXPECT_TRUE(code.progress == want.progress);
            };
            compared += fk::EveryKeySetBeside(kKeys, {1}, start.name, lay, CostumeSceneUpdate, model, take, compare);
            // Stops at the first start that fails, so one broken rule does not repeat its message
            // through the rest.
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
        fk::ReleaseKeys();
        progress.Put();
        PartyMenuResult = 0;
        // The last start left a made-up record behind. A rebuilt list and an open input state let
        // cancel close the visit the ordinary way before the next one opens.
        BuildCostumeList();
        Costume.state = MenuInput, Costume.overlayAlpha = 0;
        Press(ButtonCancel);
        EXPECT_EQ(Leave(), FieldScene);
    }
    // A failure leaves the loop before the release inside it, so keys may still be held here.
    fk::ReleaseKeys();
    // 38 starts with 64 key sets each make 2432 comparisons a visit and 4864 in two, so a single
    // visit would not pass.
    EXPECT_GT(compared, 4000);
}
