// The costume screen: which styles the list offers, the preview's frames,
// the message of each step, the ways out and their cancelled flag, and an
// empty list.
#include <algorithm>
#include <cstring>
#include <initializer_list>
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
#include "menu_fixture.h"
#include "menus/costume.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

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
        for (int p = 0; p < 4; ++p)
            DollPictureCache.loadFlags[1][p] = std::find(styles.begin(), styles.end(), p) != styles.end();
    }
    static void SetDoll(uint8_t costume, uint16_t levels, uint8_t fourthFlag) {
        PuppetRecord r{};
        DecodePartyPuppet(0, &r);
        r.costume = costume;
        r.levelUpCount = levels;
        r.partnerMark = fourthFlag;
        SetPartyPuppet(0, &r);
    }
    static std::vector<int> List() { return std::vector<int>(Costume.list, Costume.list + Costume.count); }
    void Open(uint8_t partyIndex) {
        PartyMenuResult = partyIndex;
        OpenCostumeScreen();
        CurrentScene = CostumeScene;
        ASSERT_GT(FramesUntil([] { return Costume.state == MenuInput; }), 0);
    }
    int Leave() {
        FramesUntil([] { return CurrentScene != CostumeScene; }, 60);
        return CurrentScene;
    }
    uint8_t savedFlags[4];
};

using Glyphs = std::vector<std::pair<int, float>>;  // picture and left edge of each glyph quad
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
            ResetDrawTrace();
            SetDrawTarget(MainScreen);
            DrawTextCenteredScaled(412, 648, MakeColor(255, 255, 255), 2.0, 2.0, text, GetSmallFont(0));
            if (pass == 1) out.push_back(QuadsDrawn());
        }
    return out;
}
bool FrameShows(const Glyphs& text) {
    const Glyphs drawn = QuadsDrawn();
    return std::search(drawn.begin(), drawn.end(), text.begin(), text.end()) != drawn.end();
}

TEST_F(CostumeTest, ListOffersThePictureStylesAndTheFourthWhenUnlocked) {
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
    SetDoll(3, 1, 0);
    BuildCostumeList();
    EXPECT_EQ(Costume.cursor, 2);
    SetDoll(1, 1, 0);
    BuildCostumeList();
    EXPECT_EQ(Costume.cursor, 0);
}

// Keys pressed together each take their turn, with their own sounds: L and R
// come back to the view, up and down to the entry, and on the return button
// a move with confirm still leaves.
TEST_F(CostumeTest, KeysTogetherEachTakeTheirTurn) {
    Pictures({0, 1, 2});
    SetDoll(1, 1, 0);  // wears style 1: the cursor starts on entry 1
    Open(0);
    const int view = Costume.view;
    EXPECT_EQ(PressKeys({ButtonPageUp, ButtonPageDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Costume.view, view);
    ASSERT_EQ(Costume.cursor, 1);
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Costume.cursor, 1);
    EXPECT_EQ(Costume.subState, CostumeList);
    Press(ButtonDown);
    Press(ButtonDown);  // past the last entry: the return button
    ASSERT_EQ(Costume.subState, CostumeReturnButton);
    EXPECT_EQ(PressKeys({ButtonUp, ButtonConfirm}), (std::vector<int>{2, 3}));
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(Costume.cancelled, 1);
}

TEST_F(CostumeTest, ConfirmedChangeStoresTheEntrysStyleAndHeals) {
    Pictures({0, 2, 3});
    SetDoll(0, 1, 0);
    GetPartySlot(0)->hp = 1;
    Open(0);
    Press(ButtonConfirm);
    EXPECT_EQ(AllEffects(), std::vector<int>{5}) << "the worn costume is refused";
    EXPECT_EQ(Costume.subState, CostumeList);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Costume.subState, CostumeConfirm);
    Press(ButtonDown);  // no
    Press(ButtonConfirm);
    EXPECT_EQ(Costume.subState, CostumeList);
    Press(ButtonConfirm);
    Press(ButtonConfirm);  // yes
    EXPECT_EQ(Leave(), FieldScene);
    PuppetRecord r{};
    DecodePartyPuppet(0, &r);
    EXPECT_EQ(r.costume, 2) << "the list entry's style, not its position";
    EXPECT_EQ(Costume.cancelled, 0);
    EXPECT_EQ(GetPartySlot(0)->hp, CalcPuppetStat(r, GetPartySlot(0)->level, 0, 0));
}

TEST_F(CostumeTest, TheMessageAsksByStepAndAConfirmedChangeLeavesWithoutOne) {
    Pictures({0, 1, 2});
    SetDoll(0, 1, 0);
    Open(0);
    const std::vector<Glyphs> texts =
        MessageGlyphs({"Which costume will you use?(Change: L/R buttons)", "Is this costume okay?"});
    const Glyphs &which = texts[0], &okay = texts[1];
    const auto shown = [&] { return std::make_pair(FrameShows(which), FrameShows(okay)); };
    Frames(1);
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the list";
    Press(ButtonUp);
    ASSERT_EQ(Costume.subState, CostumeReturnButton);
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the return button";
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonConfirm);
    ASSERT_EQ(Costume.subState, CostumeConfirm);
    EXPECT_EQ(shown(), std::make_pair(false, true)) << "the question";
    Press(ButtonConfirm);  // yes
    int drawn = 0;
    for (int frame = 0; frame < 60 && CurrentScene == CostumeScene; ++frame) {
        if (Costume.state == MenuFadeOut) {
            ++drawn;
            EXPECT_EQ(shown(), std::make_pair(false, false)) << "fading out after the change, frame " << frame;
        }
        Frames(1);
    }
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
    for (uint8_t index : {uint8_t(6), uint8_t(255)}) {
        Open(index);
        EXPECT_EQ(Costume.species, 0);
        EXPECT_EQ(Costume.count, 0);
        Press(ButtonDown);
        EXPECT_EQ(Costume.subState, CostumeReturnButton);
        Press(ButtonUp);
        EXPECT_EQ(Costume.subState, CostumeList);
        EXPECT_EQ(Costume.cursor, 0);
        Press(ButtonConfirm);
        EXPECT_EQ(Costume.subState, CostumeList);
        Press(ButtonUp);
        Press(ButtonConfirm);
        EXPECT_EQ(Leave(), FieldScene);
        EXPECT_EQ(Costume.cancelled, 1);
    }
    Pictures({});
    Open(0);
    Press(ButtonCancel);
    EXPECT_EQ(Leave(), FieldScene);
}

TEST_F(CostumeTest, PreviewFramesByView) {
    Costume = {};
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
    EXPECT_EQ(walk[56], 0);
    EXPECT_EQ(walk[57], 0);
    EXPECT_EQ(walk[71], 1);
    const std::vector<int> v1 = frames(1, 210);  // counter restarts on the change
    EXPECT_EQ(v1[0], 5);
    EXPECT_EQ(v1[8], 4);
    EXPECT_EQ(v1[16], 3);
    EXPECT_EQ(v1[130], 5);
    EXPECT_EQ(v1[140], 2);   // walking: 140 / 14 = 10
    EXPECT_EQ(v1[192], 5);
    EXPECT_EQ(v1[193], 5);   // started over
    EXPECT_EQ(v1[201], 4);
    const std::vector<int> v2 = frames(2, 200);
    EXPECT_EQ(v2[0], 6);
    EXPECT_EQ(v2[8], 7);
    EXPECT_EQ(v2[127], 7);
    EXPECT_EQ(v2[130], 1);   // 130 / 14 = 9
    EXPECT_EQ(v2[192], 6);
}

// The preview counts drawn frames: a frame the pacing leaves undrawn moves
// nothing.
TEST_F(CostumeTest, ThePreviewStandsStillOnUndrawnFrames) {
    Pictures({0, 1, 2});
    Open(0);
    Frames(3);
    const int counted = Costume.viewCounter;
    DrawFrameFlag = 0;
    for (int i = 0; i < 3; ++i) CostumeSceneUpdate();
    DrawFrameFlag = 1;
    EXPECT_EQ(Costume.viewCounter, counted);
    Frames(1);
    EXPECT_EQ(Costume.viewCounter, counted + 1);
}

TEST_F(CostumeTest, LAndRStepTheView) {
    Pictures({0, 1, 2});
    Open(0);
    Press(ButtonPageUp);
    EXPECT_EQ(Costume.view, 2);
    Press(ButtonPageDown);
    Press(ButtonPageDown);
    EXPECT_EQ(Costume.view, 1);
}

}  // namespace
