// The encyclopedia's list and cursor, the favourite chooser, and the
// profile's figures and ways out.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/skill_doll.h"
#include "framework/scenes.h"
#include "battle_scene/doll_pictures.h"
#include "draw_compare.h"
#include "frame_key_subsets.h"
#include "framework/load_queue.h"
#include "menu_fixture.h"
#include "menus/encyclopedia.h"
#include "menus/profile.h"
#include "field/player_images.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "support/pixels.h"

namespace {

// The buttons down together for one frame, up again for the next; the sounds
// of the frame they were down.
std::vector<int> PressTogether(MenuTest& t, std::initializer_list<Button> buttons) {
    for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
    t.Frames(1);
    const std::vector<int> heard = t.Effects();
    for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
    t.Frames(1);
    return heard;
}

// Species 1-20 at catalogue numbers 1, 3, 4 ... 21 (number 2 is a gap);
// species 21 has a number past the catalogue.
class EncyclopediaTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        for (int s = 0; s < kSpeciesCount; ++s) {
            DollRecord& r = Species(s);
            saved.push_back(r.catalogueNumber);
            r.catalogueNumber = (s >= 1 && s <= 20) ? uint16_t(s == 1 ? 1 : s + 1) : s == 21 ? 700 : 0;
        }
        std::memset(Progress.caughtBits, 0, sizeof Progress.caughtBits);
        std::memset(Progress.receivedBits, 0, sizeof Progress.receivedBits);
        SetStoryFlag(7, 0);
        EncyclopediaCursor = {};
    }
    void TearDown() override {
        for (int s = 0; s < kSpeciesCount; ++s) Species(s).catalogueNumber = saved[size_t(s)];
        MenuTest::TearDown();
    }
    static DollRecord& Species(int s) { return const_cast<DollRecord&>(GetDollSpecies(uint32_t(s))); }
    void Open(EncyclopediaMode mode) {
        OpenEncyclopedia(mode);
        CurrentScene = EncyclopediaScene;
        ASSERT_GT(FramesUntil([] { return Encyclopedia.state == EncyclopediaInput; }), 0);
    }
    int Leave() {
        FramesUntil([] { return CurrentScene != EncyclopediaScene; }, 60);
        return CurrentScene;
    }
    std::vector<uint16_t> saved;
};

TEST_F(EncyclopediaTest, ListsSpeciesByCatalogueNumberWithGaps) {
    SetCaughtBit(2);
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(Encyclopedia.count, 20);
    EXPECT_EQ(Encyclopedia.list[0], 1);
    EXPECT_EQ(Encyclopedia.list[1], 0);
    EXPECT_EQ(Encyclopedia.list[2], 2);
    EXPECT_EQ(Encyclopedia.visible[0], 0);
    EXPECT_EQ(Encyclopedia.visible[2], 1);
    Press(ButtonConfirm);  // nothing in mode 0
    EXPECT_EQ(Encyclopedia.state, 3);
    Press(ButtonCancel);
    EXPECT_EQ(Leave(), FieldScene);
}

TEST_F(EncyclopediaTest, ReceivedSpeciesBecomeCaughtOnceFlag7IsSet) {
    SetReceivedBit(3);
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(GetCaughtBit(3), 0);
    Press(ButtonCancel);
    Leave();
    SetStoryFlag(7, 1);
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(GetCaughtBit(3), 1);
    EXPECT_EQ(Encyclopedia.visible[3], 1);
}

TEST_F(EncyclopediaTest, PagesByTenAndStopsAtTheEnds) {
    Open(EncyclopediaCaughtList);
    const struct {
        Button button;
        int cursor, scroll;
    } steps[] = {{ButtonPageDown, 10, 5}, {ButtonPageDown, 20, 15}, {ButtonPageDown, 20, 15},
                 {ButtonDown, 20, 15},    {ButtonPageUp, 10, 10},   {ButtonUp, 9, 9},
                 {ButtonPageUp, 0, 0},    {ButtonUp, 0, 0},         {ButtonDown, 1, 0}};
    for (const auto& s : steps) {
        Press(s.button);
        EXPECT_EQ(EncyclopediaCursor.cursor, s.cursor);
        EXPECT_EQ(EncyclopediaCursor.scroll, s.scroll);
    }
}

// With number 2 missing, the 20 species run to number 21: the last one is
// reached by the cursor and shown on its row, one by one as by pages.
TEST_F(EncyclopediaTest, TheLastSpeciesBeyondAGapIsReachedAndShown) {
    SetCaughtBit(20);
    Open(EncyclopediaCaughtList);
    for (int i = 0; i < 25; ++i) Press(ButtonDown);
    EXPECT_EQ(EncyclopediaCursor.cursor, 20);
    EXPECT_EQ(Encyclopedia.list[EncyclopediaCursor.cursor], 20);
    EXPECT_LT(EncyclopediaCursor.cursor, EncyclopediaCursor.scroll + Encyclopedia.rows);
    EXPECT_EQ(EncyclopediaBarY(), 2 * 206 + 76);  // the bar at the end of its track
}

// Each move is its own rule: keys down in one frame all move the cursor, each
// with its sound; in the chooser cancel with confirm clears the favourite and
// leaves, and the confirm of that frame does nothing.
TEST_F(EncyclopediaTest, KeysDownTogetherEachTakeTheirTurn) {
    const struct {
        const char* name;
        int from;
        std::initializer_list<Button> keys;
        int cursor, scroll, sounds;
    } cases[] = {
        {"up and down", 5, {ButtonUp, ButtonDown}, 5, 1, 2},
        {"down and next page", 0, {ButtonDown, ButtonPageDown}, 11, 6, 2},
        {"next and previous page", 12, {ButtonPageDown, ButtonPageUp}, 10, 10, 2},
        {"up at the top with down", 0, {ButtonUp, ButtonDown}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncyclopediaCursor = {c.from, c.from};
        Open(EncyclopediaCaughtList);
        EncyclopediaCursor = {std::max(c.from - 4, 0), c.from};
        const std::vector<int> heard = PressTogether(*this, c.keys);
        EXPECT_EQ(EncyclopediaCursor.cursor, c.cursor);
        EXPECT_EQ(EncyclopediaCursor.scroll, c.scroll);
        EXPECT_EQ(heard, std::vector<int>(size_t(c.sounds), 2));
        Press(ButtonCancel);
        Leave();
    }
    Progress.favouriteSpecies = 2;
    Open(EncyclopediaFavouriteChooser);
    EXPECT_EQ(PressTogether(*this, {ButtonCancel, ButtonConfirm}), std::vector<int>{4});
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(Progress.favouriteSpecies, 0);
}

TEST_F(EncyclopediaTest, TheChooserStoresOrClearsTheFavourite) {
    Progress.favouriteSpecies = 2;
    Open(EncyclopediaFavouriteChooser);
    EXPECT_EQ(EncyclopediaCursor.cursor, 2);  // catalogue number 3
    EXPECT_EQ(Encyclopedia.visible[0], 1);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(Progress.favouriteSpecies, 3);
    Open(EncyclopediaFavouriteChooser);
    Press(ButtonCancel);
    Leave();
    EXPECT_EQ(Progress.favouriteSpecies, 0);
}

// With number 2 missing, the favourite numbered 21 is at catalogue position
// 20: the chooser opens there, on screen, and a confirm at once keeps it, at
// every opening. A favourite without a catalogue number opens on the first row.
TEST_F(EncyclopediaTest, TheChooserOpensOnTheFavouriteBeyondAGap) {
    Progress.favouriteSpecies = 20;
    for (int opening = 0; opening < 2; ++opening) {
        Open(EncyclopediaFavouriteChooser);
        EXPECT_EQ(EncyclopediaCursor.cursor, 20);
        EXPECT_EQ(Encyclopedia.list[EncyclopediaCursor.cursor], 20);
        EXPECT_GE(EncyclopediaCursor.cursor, EncyclopediaCursor.scroll);
        EXPECT_LT(EncyclopediaCursor.cursor, EncyclopediaCursor.scroll + Encyclopedia.rows);
        if (opening == 1) {
            Press(ButtonUp);
            Press(ButtonDown);
        }
        Press(ButtonConfirm);
        EXPECT_EQ(Leave(), FieldScene);
        EXPECT_EQ(Progress.favouriteSpecies, 20) << "opening " << opening;
    }
    for (uint16_t favourite : {uint16_t(0), uint16_t(21)}) {
        Progress.favouriteSpecies = favourite;
        Open(EncyclopediaFavouriteChooser);
        EXPECT_EQ(EncyclopediaCursor.cursor, 0) << favourite;
        EXPECT_EQ(EncyclopediaCursor.scroll, 0) << favourite;
        Press(ButtonConfirm);
        EXPECT_EQ(Leave(), FieldScene);
        EXPECT_EQ(Progress.favouriteSpecies, 1) << favourite;
    }
}

// Openings in a row: the cursor stays where it was left for the next opening
// of the same mode, and starts at the top after the chooser has been open.
TEST_F(EncyclopediaTest, TheCursorSurvivesOpeningsOfTheSameModeOnly) {
    Open(EncyclopediaCaughtList);
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonCancel);
    EXPECT_EQ(Leave(), FieldScene);
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(EncyclopediaCursor.cursor, 2);
    Press(ButtonCancel);
    Leave();
    Progress.favouriteSpecies = 5;
    Open(EncyclopediaFavouriteChooser);
    EXPECT_EQ(EncyclopediaCursor.cursor, 5);  // the favourite's catalogue number 6
    Press(ButtonCancel);
    Leave();
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(EncyclopediaCursor.cursor, 0);
}

TEST_F(EncyclopediaTest, ShortListsKeepTheTopAndTheBarInRange) {
    for (int s = 2; s <= 21; ++s) Species(s).catalogueNumber = 0;
    Open(EncyclopediaCaughtList);
    EXPECT_EQ(Encyclopedia.count, 1);
    EXPECT_EQ(EncyclopediaCursor.scroll, 0);
    EXPECT_EQ(EncyclopediaBarY(), 76);
    EXPECT_EQ(DollCaption(300), "doll300");
}

// The caption box breaks its lines at any letter (a line feed in a caption
// does not break it): the demo's captions are worded so that each break
// falls between two words.
TEST_F(EncyclopediaTest, TheDemoCaptionsBreakBetweenWords) {
    static TextLines lines;
    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '\''; };
    int captions = 0;
    for (int s = 1; s < kSpeciesCount; ++s) {
        char fallback[16];
        std::snprintf(fallback, sizeof fallback, "doll%03d", s);
        const std::string& caption = DollCaption(uint16_t(s));
        if (caption == fallback) continue;
        ++captions;
        SplitTextLines(caption.c_str(), GetMediumFont(0), 928 - 32, 2.0, lines);
        for (int i = 0; i + 1 < lines.count; ++i) {
            const std::string line = lines.line[i], next = lines.line[i + 1];
            if (!line.empty() && !next.empty() && letter(line.back()) && letter(next.front()))
                ADD_FAILURE() << "species " << s << ": " << line << " | " << next;
        }
    }
    EXPECT_GE(captions, 5) << "the demo species' captions";
}

// The caught list drawn: the caught count at the top right, the cost line and
// the names are all drawn at twice the font's size, as the screen's other
// texts are; the count ends at x 930.
class EncyclopediaPixels : public EncyclopediaTest {
protected:
    EncyclopediaPixels() { graphics = true; }
    struct Band {
        float scaleLow = 99, scaleHigh = 0, right = 0;
        int quads = 0;
    };
    // The quads of this frame whose top-left corner lies in the
    // rectangle, with the smallest and largest factor they stretch their
    // picture's cut by.
    static Band QuadsIn(float left, float top, float right, float bottom) {
        Band band;
        for (const DrawCommand& d : GetDrawTrace()) {
            if (d.kind != DrawKind::Quad) continue;
            if (d.x[0] < left || d.x[0] >= right || d.y[0] < top || d.y[0] >= bottom) continue;
            int w = 0, h = 0;
            GetImageSize(d.image, &w, &h);
            const float cut = (d.u[1] - d.u[0]) * float(w);
            if (cut <= 0) continue;
            const float scale = (d.x[1] - d.x[0]) / cut;
            band.scaleLow = std::min(band.scaleLow, scale);
            band.scaleHigh = std::max(band.scaleHigh, scale);
            band.right = std::max(band.right, d.x[1]);
            ++band.quads;
        }
        return band;
    }
};

TEST_F(EncyclopediaPixels, TheCountAndTheCostAreDrawnAtTheNamesSize) {
    SetCaughtBit(1);
    SetCaughtBit(2);
    Open(EncyclopediaCaughtList);
    Press(ButtonDown);
    Press(ButtonDown);  // species 2, caught
    SetDrawTarget(MainScreen);  // as the frame loop leaves it
    Frames(1);
    KeepScreenshotIfAsked("encyclopedia_caught");
    const struct {
        const char* name;
        Band band;
        int glyphs;
    } texts[] = {
        {"caught count", QuadsIn(600, 0, 960, 60), 7},  // a full-width digit and "Caught"
        {"cost", QuadsIn(660, 460, 960, 520), 7},  // the cost word and two full-width digits
        {"names", QuadsIn(110, 80, 480, 240), 6},
    };
    for (const auto& t : texts) {
        EXPECT_GE(t.band.quads, t.glyphs) << t.name;
        EXPECT_NEAR(t.band.scaleLow, 2.0f, 0.01f) << t.name;
        EXPECT_NEAR(t.band.scaleHigh, 2.0f, 0.01f) << t.name;
    }
    EXPECT_LE(texts[0].band.right, 930.5f);
    EXPECT_GT(texts[0].band.right, 900.0f);
}

// The frame the pictures arrive on runs on into the fade: its first step is
// drawn on that frame, and the screen takes input ten frames later.
using ScreenOpening = MenuTest;

TEST_F(ScreenOpening, TheFadeBeginsOnTheFrameThePicturesArrive) {
    const struct {
        const char* name;
        void (*open)();
        SceneId scene;
        bool (*loading)();
        int32_t (*alpha)();
        bool (*input)();
    } screens[] = {
        {"encyclopedia", [] { OpenEncyclopedia(EncyclopediaCaughtList); }, EncyclopediaScene,
         [] { return Encyclopedia.state <= EncyclopediaLoading; }, [] { return Encyclopedia.fadeAlpha; },
         [] { return Encyclopedia.state == EncyclopediaInput; }},
        {"profile", OpenProfile, ProfileScene, [] { return Profile.state <= MenuLoad; },
         [] { return Profile.fadeAlpha; }, [] { return Profile.state == MenuInput; }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        CurrentScene = s.scene;
        ASSERT_GT(FramesUntil([&] { return !s.loading(); }), 0);
        EXPECT_EQ(s.alpha(), 255 - 24);
        EXPECT_TRUE(std::any_of(GetDrawTrace().begin(), GetDrawTrace().end(),
                                [](const DrawCommand& c) { return c.kind == DrawKind::Quad; }));
        EXPECT_EQ(FramesUntil(s.input), 10);
        Press(ButtonCancel);
        FramesUntil([&] { return CurrentScene != s.scene; }, 60);
    }
}

using ProfileTest = MenuTest;

TEST_F(ProfileTest, PlayTimeAndWinRate) {
    const struct {
        uint64_t frames;
        const char* text;
    } times[] = {
        {216000, "\x82\x4f" "\x82\x50" "\x81\x40" "\x82\x4f" "\x82\x4f"},
        {216031, "\x82\x4f" "\x82\x50" "\x81\x46" "\x82\x4f" "\x82\x4f"},
        {216000ull * 12 + 3600 * 7, "\x82\x50" "\x82\x51" "\x81\x40" "\x82\x4f" "\x82\x56"},
        {216000ull * 10000, "\x82\x58" "\x82\x58" "\x82\x58" "\x82\x58" "\x81\x40" "\x82\x54" "\x82\x58"},
    };
    char text[64];
    for (const auto& t : times) {
        FormatPlayTime(text, sizeof text, t.frames);
        EXPECT_STREQ(text, t.text) << t.frames;
    }
    std::memset(Progress.resultHistory, 0, sizeof Progress.resultHistory);
    FormatWinRate(text, sizeof text);
    EXPECT_STREQ(text, "0.00%");
    Progress.resultHistory[0] = 1;
    Progress.resultHistory[1] = 255;
    Progress.resultHistory[2] = 1;
    FormatWinRate(text, sizeof text);
    EXPECT_STREQ(text, "66.67%");
}

TEST_F(ProfileTest, CancelReturnsAndSpaceOrSClosesTheMenus) {
    const struct {
        std::initializer_list<Button> keys;
        uint8_t closeAll;
        size_t sounds;
    } cases[] = {
        {{ButtonCancel}, 0, 1},
        {{ButtonSpace}, 1, 1},
        {{ButtonMenu}, 1, 1},
        {{ButtonCancel, ButtonMenu}, 0, 1},  // cancel leaves first: S does nothing more
        {{ButtonSpace, ButtonMenu}, 1, 1},   // one rule
    };
    for (const auto& c : cases) {
        CloseAllMenusFlag = 0;
        OpenProfile();
        CurrentScene = ProfileScene;
        ASSERT_GT(FramesUntil([] { return Profile.state == MenuInput; }), 0);
        EXPECT_EQ(PressTogether(*this, c.keys), std::vector<int>(c.sounds, 4));
        FramesUntil([] { return CurrentScene != ProfileScene; }, 60);
        EXPECT_EQ(CurrentScene, FieldScene);
        EXPECT_EQ(CloseAllMenusFlag, c.closeAll);
    }
}

// The stand picture shows through the clear parts of the half-size surface:
// with the picture setting 1 only the player's picture is drawn, centred at
// x 720 with its bottom at y 890.
class ProfilePixels : public MenuTest {
protected:
    ProfilePixels() { graphics = true; }
};

TEST_F(ProfilePixels, ThePlayersStandPictureShowsThroughTheSurface) {
    Settings.picture = 1;
    Progress.sex = 0;
    SetStoryFlag(105, 0);
    OpenProfile();
    CurrentScene = ProfileScene;
    ASSERT_GT(FramesUntil([] { return Profile.state == MenuInput; }), 0);
    FlushDrawCommands();
    const PixelImage screen = ReadPixels(MainScreen, false);
    const PixelImage stand = ReadPixels(StandImageTable[1000][0], false);
    ASSERT_EQ(screen.width, 960);
    ASSERT_GT(stand.width, 0);
    const int left = 720 - stand.width / 2, top = 890 - stand.height / 2 - stand.height / 2;
    // The head and shoulders, above the party strip: every opaque pixel of
    // the picture is on the screen as it stands.
    int compared = 0;
    for (int y = std::max(0, -top); y < std::min(stand.height, 540 - top); y += 3)
        for (int x = 0; x < stand.width; x += 3) {
            const Rgba c = stand.At(x, y);
            if (c.a != 255 || left + x < 0 || left + x >= 960) continue;
            ASSERT_TRUE(PixelNear(screen, left + x, top + y, {c.r, c.g, c.b, 255}, 3, "profile_stand"))
                << "picture pixel (" << x << ", " << y << ")";
            ++compared;
        }
    EXPECT_GT(compared, 1000);
}

}  // namespace

// --- Every step beside a model of its rules -------------------------------------------------

namespace encyclopedia_frame_model {

using frame_key_subsets::SoundLog;

// One frame of the encyclopedia as its rules say. The cursor runs to the last
// catalogue position that holds a species (a missing number is a row it
// passes over), as the screen keeps it.
struct Model {
    EncyclopediaStateRecord& e = Encyclopedia;
    EncyclopediaCursorRecord& c = EncyclopediaCursor;
    SoundLog sounds;

    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    static bool Repeat(Button b, int every) {
        const int32_t n = GetButtonCount(b);
        return n == 1 || (n > 24 && n % every == 1);
    }
    void Input() {
        const int last = e.span - 1;
        if (Repeat(ButtonUp, 8) && c.cursor > 0) {
            c.cursor -= 1;
            if (c.cursor < c.scroll) c.scroll -= 1;
            sounds.Play(2);
        }
        if (Repeat(ButtonDown, 8) && c.cursor < last) {
            c.cursor += 1;
            if (c.cursor == c.scroll + e.rows - 1) c.scroll += 1;
            sounds.Play(2);
        }
        if (Repeat(ButtonPageDown, 16) && c.cursor < last) {
            c.cursor = std::min(c.cursor + 10, last);
            if (c.cursor > c.scroll + e.rows - 2) c.scroll = c.cursor - e.rows + 2;
            sounds.Play(2);
        }
        if (Repeat(ButtonPageUp, 16) && c.cursor > 0) {
            c.cursor = std::max(c.cursor - 10, 0);
            if (c.cursor < c.scroll) c.scroll = c.cursor;
            sounds.Play(2);
        }
        const uint16_t under = e.list[c.cursor];
        for (int s = 0; s < kSpeciesCount; ++s)
            if (s != under) MarkDollImagesForRelease(uint16_t(s));
        if (e.mode == EncyclopediaCaughtList && under != 0) QueueDollImages(under);
        if (Pressed(ButtonCancel)) {
            sounds.Play(4);
            if (e.mode == EncyclopediaFavouriteChooser) Progress.favouriteSpecies = 0;
            e.state = EncyclopediaFading, e.fadeOut = 1, e.stateAfterFade = EncyclopediaLeaving;
            return;  // leaving: the confirm of this frame does nothing
        }
        if (e.mode == EncyclopediaFavouriteChooser && Pressed(ButtonConfirm)) {
            if (under < 512) Progress.favouriteSpecies = under;
            sounds.Play(3);
            e.state = EncyclopediaFading, e.fadeOut = 1, e.stateAfterFade = EncyclopediaLeaving;
        }
    }
    void Frame() {
        if (e.state == EncyclopediaFading) {
            e.fadeAlpha += e.fadeOut ? 24 : -24;
            if (e.fadeAlpha >= 255 && e.fadeOut) e.fadeAlpha = 255, e.state = e.stateAfterFade;
            if (e.fadeAlpha <= 0 && !e.fadeOut) e.fadeAlpha = 0, e.state = e.stateAfterFade;
        } else if (e.state == EncyclopediaInput) {
            Input();
        } else {
            return;
        }
        DrawEncyclopedia();
    }
};

}  // namespace encyclopedia_frame_model

// The fades and the input of both modes, with the cursor at the ends, beside
// a gap, by the scroll edges, under every set of the six buttons it reads held
// 1, 17, 25 and 33 frames, beside the model: the whole record and cursor, the
// favourite (the progress record), the picture cache's marks, the next scene,
// the sounds and the whole draw list, over two visits of each mode in a row.
TEST_F(EncyclopediaTest, EveryKeySetInEveryStepFollowsTheModel) {
    namespace fk = frame_key_subsets;
    static constexpr Button kKeys[] = {ButtonDown, ButtonUp, ButtonPageUp, ButtonPageDown, ButtonConfirm, ButtonCancel};
    for (int s = 1; s <= 20; s += 2) SetCaughtBit(uint32_t(s));
    Progress.favouriteSpecies = 4;
    struct Start {
        std::string name;
        EncyclopediaState state;
        int32_t cursor, scroll, alpha;
        uint8_t fadeOut;
    };
    std::vector<Start> starts;
    for (const auto& [cursor, scroll] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {1, 0}, {1, 1}, {5, 0}, {5, 5}, {6, 1}, {9, 4}, {10, 5}, {11, 11}, {14, 14}, {19, 14}, {20, 14}, {20, 20}})
        starts.push_back({"cursor " + std::to_string(cursor) + " top " + std::to_string(scroll), EncyclopediaInput,
                          cursor, scroll, 0, 0});
    for (int alpha : {255, 24, 0}) starts.push_back({"fading in at " + std::to_string(alpha), EncyclopediaFading, 3, 0, alpha, 0});
    for (int alpha : {0, 231, 232}) starts.push_back({"fading out at " + std::to_string(alpha), EncyclopediaFading, 3, 0, alpha, 1});

    DollPictureCacheRecord* cache = new DollPictureCacheRecord;
    int compared = 0;
    for (EncyclopediaMode mode : {EncyclopediaCaughtList, EncyclopediaFavouriteChooser})
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(std::string(mode ? "chooser" : "caught list") + (visit ? ", second visit" : ", first visit"));
            Open(mode);
            std::memcpy(cache, &DollPictureCache, sizeof *cache);
            EncyclopediaStateRecord opened{};
            std::memcpy(&opened, &Encyclopedia, sizeof opened);
            const uint16_t favourite = Progress.favouriteSpecies;
            for (const Start& start : starts) {
                const auto lay = [&] {
                    ClearLoadQueue();
                    std::memcpy(&DollPictureCache, cache, sizeof *cache);
                    std::memcpy(&Encyclopedia, &opened, sizeof opened);
                    Encyclopedia.state = start.state, Encyclopedia.fadeAlpha = start.alpha;
                    Encyclopedia.fadeOut = start.fadeOut;
                    Encyclopedia.stateAfterFade = start.fadeOut ? EncyclopediaLeaving : EncyclopediaInput;
                    EncyclopediaCursor = {start.scroll, start.cursor};
                    Progress.favouriteSpecies = favourite;
                    CurrentScene = EncyclopediaScene;
                };
                struct Parts {
                    EncyclopediaStateRecord record{};
                    EncyclopediaCursorRecord cursor{};
                    uint16_t favourite;
                    std::vector<uint8_t> marks;
                };
                const auto take = [] {
                    Parts o;
                    std::memcpy(&o.record, &Encyclopedia, sizeof o.record);
                    o.cursor = EncyclopediaCursor;
                    o.favourite = Progress.favouriteSpecies;
                    const uint8_t* marks = &DollPictureCache.inUse[0][0];
                    o.marks.assign(marks, marks + sizeof DollPictureCache.inUse + sizeof DollPictureCache.releasePending);
                    return o;
                };
                const auto model = [] {
                    encyclopedia_frame_model::Model model;
                    model.Frame();
                    return model.sounds.ids;
                };
                const auto compare = [](const Parts& code, const Parts& want) {
                    EXPECT_EQ(std::memcmp(&code.record, &want.record, sizeof code.record), 0)
                        << "state " << int(code.record.state) << "/" << int(want.record.state) << " alpha "
                        << code.record.fadeAlpha << "/" << want.record.fadeAlpha;
                    EXPECT_EQ(code.cursor.cursor, want.cursor.cursor);
                    EXPECT_EQ(code.cursor.scroll, want.cursor.scroll);
                    EXPECT_EQ(code.favourite, want.favourite);
                    EXPECT_TRUE(code.marks == want.marks);
                };
                compared += fk::EveryKeySetBeside(kKeys, {1, 17, 25, 33}, start.name, lay, EncyclopediaSceneUpdate, model,
                                                  take, compare);
                if (HasFailure()) break;
            }
            fk::ReleaseKeys();
            ClearLoadQueue();
            std::memcpy(&DollPictureCache, cache, sizeof *cache);
            std::memcpy(&Encyclopedia, &opened, sizeof opened);
            Progress.favouriteSpecies = favourite;
            if (HasFailure()) break;
            Press(ButtonCancel);
            EXPECT_EQ(Leave(), FieldScene);
            Progress.favouriteSpecies = favourite;
        }
    delete cache;
    fk::ReleaseKeys();
    EXPECT_EQ(compared, 2 * 2 * 19 * 4 * 64);
}

namespace profile_frame_model {

// One frame of the profile as its rules say.
struct Model {
    ProfileStateRecord& s = Profile;
    frame_key_subsets::SoundLog sounds;
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    void Frame() {
        switch (s.state) {
        case MenuFadeIn:
            s.fadeAlpha -= 24;
            if (s.fadeAlpha <= 0) s.fadeAlpha = 0, s.state = MenuInput;
            break;
        case MenuInput:
            if (s.returnScene != FieldScene) break;
            if (Pressed(ButtonCancel)) {
                s.state = MenuFadeOut, sounds.Play(4);
                break;  // leaving: SPACE or S does nothing more
            }
            if (Pressed(ButtonSpace) || Pressed(ButtonMenu)) CloseAllMenusFlag = 1, s.state = MenuFadeOut, sounds.Play(4);
            break;
        case MenuFadeOut:
            s.fadeAlpha += 24;
            if (s.fadeAlpha > 254) s.fadeAlpha = 255, s.state = MenuLeave;
            break;
        default: return;
        }
        DrawProfile();
    }
};

}  // namespace profile_frame_model

// The fades and the input, opened from the field and from elsewhere, under
// every set of the three buttons it reads (each is read by its first frame
// only), beside the model: the whole record, the flag that closes the menus,
// the next scene, the sounds and the whole draw list, over two visits in a
// row.
TEST_F(ProfileTest, EveryKeySetInEveryStepFollowsTheModel) {
    namespace fk = frame_key_subsets;
    static constexpr Button kKeys[] = {ButtonCancel, ButtonSpace, ButtonMenu};
    const struct {
        const char* name;
        MenuState state;
        SceneId returnScene;
        int32_t alpha;
    } starts[] = {
        {"input", MenuInput, FieldScene, 0},          {"input, not from the field", MenuInput, BattleScene, 0},
        {"fading in", MenuFadeIn, FieldScene, 255},   {"fading in, last step", MenuFadeIn, FieldScene, 20},
        {"fading out", MenuFadeOut, FieldScene, 0},   {"fading out, last step", MenuFadeOut, FieldScene, 231},
    };
    int compared = 0;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        OpenProfile();
        CurrentScene = ProfileScene;
        ASSERT_GT(FramesUntil([] { return Profile.state == MenuInput; }), 0);
        ProfileStateRecord opened{};
        std::memcpy(&opened, &Profile, sizeof opened);
        for (const auto& start : starts) {
            const auto begin = [&](unsigned mask, int32_t count) {
                std::memcpy(&Profile, &opened, sizeof opened);
                Profile.state = start.state, Profile.returnScene = start.returnScene, Profile.fadeAlpha = start.alpha;
                CloseAllMenusFlag = 0;
                CurrentScene = ProfileScene;
                fk::HoldKeys(kKeys, mask, count);
                fk::ClearSoundQueue();
                ResetDrawTrace();
            };
            for (int32_t count : {1})
                for (unsigned mask = 0; mask < 8; ++mask) {
                    SCOPED_TRACE(std::string(start.name) + ", " + fk::DescribeKeys(kKeys, mask, count));
                    begin(mask, count);
                    ProfileSceneUpdate();
                    ProfileStateRecord code{};
                    std::memcpy(&code, &Profile, sizeof code);
                    const uint8_t codeClose = CloseAllMenusFlag;
                    const SceneId codeScene = CurrentScene;
                    const std::vector<int> codeSounds = fk::QueuedSounds();
                    const std::vector<DrawCommand> codeDraws = GetDrawTrace();
                    begin(mask, count);
                    profile_frame_model::Model model;
                    model.Frame();
                    EXPECT_EQ(std::memcmp(&code, &Profile, sizeof code), 0)
                        << "state " << int(code.state) << "/" << int(Profile.state);
                    EXPECT_EQ(codeClose, CloseAllMenusFlag);
                    EXPECT_EQ(codeScene, CurrentScene);
                    EXPECT_EQ(codeSounds, model.sounds.ids);
                    EXPECT_EQ(DrawListDifference(codeDraws, GetDrawTrace()), "");
                    ++compared;
                }
        }
        fk::ReleaseKeys();
        std::memcpy(&Profile, &opened, sizeof opened);
        CloseAllMenusFlag = 0;
        Press(ButtonCancel);
        FramesUntil([] { return CurrentScene != ProfileScene; }, 60);
        EXPECT_EQ(CurrentScene, FieldScene);
    }
    fk::ReleaseKeys();
    EXPECT_EQ(compared, 2 * 6 * 8);
}
