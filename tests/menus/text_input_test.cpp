// The text input screen: the name rule on code page 932 bytes, typing,
// Enter and Backspace at the confirmation, and where the accepted name goes.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "battle_scene/doll_pictures.h"
#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "field/player_images.h"
#include "field/player_move.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/message_list.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "framework/fonts.h"
#include "framework/geometry.h"
#include "data/data_paths.h"
#include "draw_compare.h"
#include "menu_fixture.h"
#include "menus/text_input.h"
#include "support/scene_frames.h"
#include "data/skill_doll.h"
#include "platform/cp932.h"
#include "platform/input.h"
#include "platform/sdl_events.h"
#include "platform/text_input.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "support/pixels.h"

namespace {

TEST(NameRule, CountsCharactersAndRefusesFormatCodesAndLeadingSpaces) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"plain", "Reimu", true},
        {"ten half-width", "abcdefghij", true},
        {"eleven half-width", "abcdefghijk", false},
        {"ten full-width", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1", true},
        {"eleven full-width", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x82\xb3",
         false},
        {"leading full-width space", "\x81\x40" "ab", false},
        {"full-width space later", "a\x81\x40" "b", true},
        {"leading half-width space", " ab", false},
        {"half-width space later", "a b", true},
        {"percent", "a%sb", false},
        {"backslash", "a\\nb", false},
        {"backslash as a second byte", "\x83\x5c\x83\x5c", true},  // the second byte is not examined
        {"percent as a second byte", "\x81\x25", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidName(c.text), c.valid) << c.name;
    EXPECT_FALSE(IsValidName(nullptr));
}

class TextInputFlows : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        TextInputScreen = {};
    }
    void TearDown() override {
        DeleteAllTextInputs();
        InputState.textInputLock = 0;
        MenuTest::TearDown();
    }
    void Open(const char* initial, uint8_t mode, const PuppetRecord* doll = nullptr) {
        OpenTextInput(initial, FieldScene, TextInputMode(mode), doll);
        CurrentScene = TextInputScene;
        ASSERT_GT(FramesUntil([] { return TextInputScreen.state == TextInputEdit; }), 0);
    }
    static void Feed(const SDL_Event& e) { InputHandleSdlEvent(e); }
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        Feed(e);
    }
    // Enter in the field (the kit's editor reads window events).
    void Enter() {
        ClearEffects();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        Feed(e);
        Frames(1);
    }
    // A key the screen reads through its counters.
    void Key(int scanCode) {
        ClearEffects();
        SetScriptedKey(scanCode, true);
        Frames(1);
        SetScriptedKey(scanCode, false);
        Frames(1);
    }
    static std::string FieldText() {
        char text[64] = {};
        GetTextInputString(text, TextInputScreen.field);
        return text;
    }
};

TEST_F(TextInputFlows, ThePlayerNameIsConfirmedTakenBackAndStored) {
    std::strcpy(Progress.playerName, "Old");
    Open("", TextInputPlayerName);
    EXPECT_EQ(InputState.textInputLock, 1);  // the game's buttons read 0 while typing
    Type("Alice");
    Enter();
    EXPECT_EQ(TextInputScreen.state, TextInputConfirm);
    EXPECT_EQ(AllEffects(), std::vector<int>{3});
    EXPECT_EQ(InputState.textInputLock, 0);
    EXPECT_STREQ(Progress.playerName, "Old");  // nothing stored before Enter at the confirmation

    Key(KeyBackspace);
    EXPECT_EQ(TextInputScreen.state, TextInputEdit);
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    EXPECT_EQ(FieldText(), "Alice");  // the entry is still in the field
    EXPECT_EQ(InputState.textInputLock, 1);

    Type("n");
    Enter();
    Key(KeyReturn);
    EXPECT_EQ(AllEffects(), std::vector<int>{3});
    // The fade-out rises by 16 a frame; the screen leaves on the frame after.
    EXPECT_EQ(FramesUntil([] { return CurrentScene == FieldScene; }, 100), 16);
    EXPECT_STREQ(Progress.playerName, "Alicen");
    EXPECT_STREQ(TextInputResult, "Alicen");
    EXPECT_EQ(InputState.textInputLock, 0);
    EXPECT_EQ(TextInputScreen.field, 0);  // the field is deleted when the screen leaves
}

// The screen on the offscreen window with the keyboard as SDL reports it.
class TextInputTypingTest : public TextInputFlows {
protected:
    TextInputTypingTest() { graphics = true; }
};

TEST_F(TextInputTypingTest, TypingFromTheOpeningKeyOnFillsTheFieldThroughItsFadeIn) {
    SetScriptedInput(false);
    CurrentScene = NoScene;  // no scene: the test opens the screen as a menu does on confirm
    // Before one frame: a key typed before the opening key (the game's), the
    // opening key, and the name begun.
    QueueTyping("k");
    QueueTyping("z");
    QueueTyping("Al");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_TRUE(ButtonPressed(ButtonConfirm));
    OpenTextInput("", FieldScene, TextInputPlayerName, nullptr);
    CurrentScene = TextInputScene;
    // One key before each frame of the screen's set-up, loading and fade-in,
    // and before the frame in which the field gets the keyboard.
    std::string typed = "Al";
    const std::string more = "icebergsandwavesrollon";
    bool typedInFade = false;
    for (size_t i = 0; TextInputScreen.state != TextInputEdit; ++i) {
        ASSERT_LT(i, more.size());
        typedInFade = typedInFade || TextInputScreen.state == TextInputFadeIn;
        QueueTyping(more.substr(i, 1).c_str());
        typed += more[i];
        ASSERT_TRUE(RunSceneFrameWithMessages());
    }
    EXPECT_TRUE(typedInFade);
    EXPECT_EQ(FieldText(), typed);
    QueueTyping("X");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    EXPECT_EQ(FieldText(), typed + "X");
}

TEST_F(TextInputFlows, AnInvalidEntryShowsItsMessageAndKeepsTheText) {
    Open("", TextInputPlayerName);
    Type("a%db");
    Enter();
    EXPECT_EQ(TextInputScreen.state, TextInputEdit);
    EXPECT_EQ(TextInputScreen.invalidShown, 1);
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    EXPECT_EQ(FieldText(), "a%db");
    EXPECT_EQ(GetActiveTextInput(), TextInputScreen.field);  // the field keeps the keyboard
    Frames(119);
    EXPECT_EQ(TextInputScreen.invalidShown, 1);
    Frames(1);
    EXPECT_EQ(TextInputScreen.invalidShown, 0);  // shown for 120 frames
    // An empty entry is refused too.
    SetTextInputString("", TextInputScreen.field);
    SetActiveTextInput(TextInputScreen.field);
    Enter();
    EXPECT_EQ(TextInputScreen.state, TextInputEdit);
    EXPECT_EQ(TextInputScreen.invalidShown, 1);
}

TEST_F(TextInputFlows, ANicknameIsLeftForTheCallerWithTheSpeciesInTheCaption) {
    std::strcpy(Progress.playerName, "Me");
    PuppetRecord doll{};
    DecodePartyPuppet(1, &doll);
    Open("Old", TextInputNickname, &doll);
    char species[33] = {};
    std::memcpy(species, GetDollSpecies(doll.species).name, 32);
    // The caption's "\t" became the species name and a space.
    EXPECT_EQ(std::string(TextInputScreen.caption), "Name for " + std::string(species) + " ");
    EXPECT_EQ(FieldText(), "Old");  // the initial text is in the field
    EXPECT_STREQ(TextInputResult, "Old");  // until an entry is accepted
    Type("\xe3\x81\x82");  // あ
    Enter();
    Key(KeyReturn);
    FramesUntil([] { return CurrentScene == FieldScene; }, 100);
    EXPECT_STREQ(TextInputResult, "Old\x82\xa0");
    EXPECT_STREQ(Progress.playerName, "Me");  // only mode 0 stores the name
}

// The demo's shared pictures and the player's walking chips, queued for one
// test and forgotten after it (they die with the kit).
struct PlayerChipsQueued {
    PlayerChipsQueued() {
        LoadSharedPictures();
        CustomPlayerImages = 0;
        QueuePlayerChipImages();
    }
    ~PlayerChipsQueued() { PlayerImages = {}; }
};

// The picture beside the box: the player's walking chip scaled 3 in mode 0,
// the doll's icon scaled 2 and bobbing 8 pixels every 8 frames in mode 1,
// each with its top-left corner at its place on the 960 x 720 screen.
TEST_F(TextInputFlows, ThePictureIsDrawnScaledFromItsTopLeftCorner) {
    const PlayerChipsQueued chips;
    ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 600), 0);
    PuppetRecord doll{};
    DecodePartyPuppet(0, &doll);
    using Rect = std::tuple<float, float, float, float>;  // left, top, right, bottom
    const auto placed = [](int image, float x, float y, float scale) {
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(image, &w, &h), 0);
        return Rect{x, y, x + float(w) * scale, y + float(h) * scale};
    };
    for (uint8_t sex : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(sex));
        Progress.sex = sex;
        TextInputScreen = {};
        Open("", TextInputPlayerName);
        std::set<Rect> drawn;
        std::set<int> frames;
        for (int frame = 0; frame < 64; ++frame) {
            Frames(1);
            for (const DrawCommand& c : GetDrawTrace())
                if (c.kind == DrawKind::Quad && c.target == MainScreen &&
                    std::count(std::begin(PlayerImages.chips[sex]), std::end(PlayerImages.chips[sex]), c.image)) {
                    drawn.insert(Rect{c.x[0], c.y[0], c.x[2], c.y[2]});
                    frames.insert(c.image);
                }
        }
        EXPECT_EQ(frames.size(), 3u) << "the walking cycle's three frames";
        EXPECT_EQ(drawn, std::set<Rect>{placed(*frames.begin(), 150, 230, 3)});
        DeleteAllTextInputs();
    }
    TextInputScreen = {};
    Open("", TextInputNickname, &doll);
    const int icon = GetDollIconHandle(doll.species);
    std::set<Rect> drawn;
    for (int frame = 0; frame < 16; ++frame) {
        Frames(1);
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.target == MainScreen && c.image == icon)
                drawn.insert(Rect{c.x[0], c.y[0], c.x[2], c.y[2]});
    }
    EXPECT_EQ(drawn, (std::set<Rect>{placed(icon, 150, 237, 2), placed(icon, 150, 245, 2)}));
}

// --- A model of the screen, written from its rules ----------------------------------------

// Text glyph pictures are cut again when a glyph is first met: they are set
// to 0 on both sides; every other picture is compared.
std::vector<DrawCommand> GlyphsAsZero(std::vector<DrawCommand> list, const std::vector<int>& known) {
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && std::find(known.begin(), known.end(), c.image) == known.end()) c.image = 0;
    return list;
}

// The name rule: 1 to 10 characters; no character whose first byte is '%' or
// a backslash (code page 932 lead bytes 81-9F and E0-FC carry a second byte
// that is not looked at); not starting with a space, half- or full-width.
bool ModelValidName(const std::string& text) {
    if (text.empty() || text[0] == ' ' || text.rfind("\x81\x40", 0) == 0) return false;
    int chars = 0;
    for (size_t i = 0; i < text.size(); ++chars) {
        const uint8_t b = uint8_t(text[i]);
        if (b == '%' || b == '\\') return false;
        i += ((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc)) ? 2 : 1;
    }
    return chars <= 10;
}

std::string ModelLine(const char* file, const char* prefix, int count, int index) {
    MessageList list{};
    LoadMessageList(prefix, count, list, file, kMessageFolder);
    const char* line = GetMessageLine(index, list);
    std::string out = line ? line : "";
    FreeMessageList(list);
    return out;
}

std::string ReplaceTab(std::string text, const std::string& with) {
    char buffer[160] = {};
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    ReplaceAllInBuffer("\\t", buffer, sizeof buffer, with.c_str());
    return buffer;
}

struct TextInputModel {
    SceneId returnScene{};
    uint8_t mode = 0, state = 0, invalidShown = 0, lock = 0;
    int32_t messageFrames = 0, alpha = 0, bob = 0;
    std::string initial, entered, result, prompt, invalid, caption, confirmation;
    bool field = false, fieldActive = false, boxQueued = false;
    std::string fieldText;
    PuppetRecord doll{};
    std::vector<int> sounds;
    bool drawn = false;

    void Open(const char* text, SceneId back, uint8_t m, const PuppetRecord* d) {
        returnScene = back, mode = m, state = 0, invalidShown = 0, messageFrames = 121;
        initial = text && std::strlen(text) < 32 ? text : "";
        if (d) doll = *d;
        else doll = PuppetRecord{}, InitPuppetRecord(doll);
        entered.clear();
        result = initial;  // the caller's text stands until an entry is accepted
    }
    // One frame: `typed` reaches the field with the keyboard, `fieldEnter`
    // confirms it, `fieldBack` takes its last letter back; `backspace` and
    // `enter` are the raw keys pressed now.
    void Frame(const std::string& typed, bool fieldEnter, bool fieldBack, bool backspace, bool enter) {
        sounds.clear();
        drawn = false;
        if (fieldActive) fieldText += typed;
        if (fieldActive && fieldBack && !fieldText.empty()) fieldText.pop_back();
        const bool confirmed = fieldEnter && fieldActive;
        if (confirmed) fieldActive = false;
        switch (state) {
        case 0:
            lock = 1;
            if (!field) field = true, fieldText = initial;
            prompt = ModelLine("TextInputMessage.txt", "message", 4, mode);
            invalid = ModelLine("TextInputMessage.txt", "message", 4, 3);
            caption = ModelLine("TextInputCaption.txt", "caption", 3, mode);
            if (mode == 1) {
                char name[33] = {};
                std::memcpy(name, GetDollSpecies(doll.species).name, 32);
                caption = ReplaceTab(caption, std::string(name) + " ");
            }
            alpha = 255;
            state = 1;
            return;
        case 1:
            if (!boxQueued) {  // queued now, loaded by the frame's load step
                boxQueued = true;
                return;
            }
            state = 2;
            [[fallthrough]];
        case 2:
            alpha -= 16;
            if (alpha < 1) alpha = 0, fieldActive = true, state = 3;
            break;
        case 3:
            if (++messageFrames == 120) invalidShown = 0;
            if (confirmed) {
                if (ModelValidName(fieldText)) {
                    entered = fieldText;
                    confirmation = ReplaceTab(ModelLine("TextInputCheckMessage.txt", "message", 1, 0), entered);
                    lock = 0;
                    state = 4;
                    sounds.push_back(3);
                } else {
                    fieldActive = true;
                    invalidShown = 1;
                    messageFrames = 0;
                    sounds.push_back(4);
                }
            }
            break;
        case 4:
            if (lock == 0 && backspace) {
                fieldActive = true, state = 3, lock = 1;
                sounds.push_back(4);
            } else if (enter) {
                state = 5;
                sounds.push_back(3);
                result = entered;
            }
            break;
        case 5:
            alpha += 16;
            if (alpha >= 255) alpha = 255, state = 6;
            break;
        default:
            lock = 0, fieldActive = false, field = false, boxQueued = false;
            return;
        }
        drawn = true;
    }
    // The frame's drawing; `walkFrame` is the player's walking picture the
    // frame shows.
    void Draw(int inputBox, int fieldHandle, int walkFrame) {
        const uint32_t black = MakeColor(0, 0, 0);
        SetDrawTarget(HalfScreen);
        ClearDrawTarget();
        DrawImage(0, 0, CommonImages.menuBack, 1);
        DrawImageStretched(0, 272, 480, 360, CommonImages.textBox, 1);
        DrawMessageLines(GetLargeFont(-1), 15, 284, black, 3, 1.0);
        int w = 0, h = 0;
        GetImageSize(inputBox, &w, &h);
        DrawImage(240 - w / 2, 160 - h / 2, inputBox, 1);
        DrawWrappedText(120, 128, 400, caption.c_str(), black, GetMediumFont(-1));
        if (state == 3) DrawTextInput(80, 178, fieldHandle);
        SetDrawTarget(MainScreen);
        DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
        if (mode == 1) {
            bob = (bob + 1) % 16;
            DrawImageScaled(150, 245 - (bob / 8) * 8, GetDollIconHandle(doll.species < 512 ? doll.species : 0), 2.0f, 1);
        } else if (mode == 0) {
            DrawImageScaled(150, 230, walkFrame, 3.0f, 1);
        }
        if (alpha > 0) {
            FillImage(FadeOverlay, 0, 0, 0, 255);
            SetBlendMode(kBlendAlpha, alpha);
            DrawImage(0, 0, FadeOverlay, 0);
            SetBlendMode(kBlendAlpha, 255);
        }
    }
};

// The screen beside its model, two visits in a row for each way through it:
// the whole state record, the sounds, the entry left for the caller and the
// whole draw list of every frame.
TEST_F(TextInputFlows, EveryFrameFollowsTheModelOfTheScreen) {
    const PlayerChipsQueued chips;
    ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 600), 0);
    PuppetRecord doll{};
    DecodePartyPuppet(1, &doll);
    struct Step {
        const char* typed;
        // 'E' Enter and 'D' Backspace in the field; 'B' Backspace and 'R' Enter
        // on their counters (the confirmation's keys); '.' none.
        char key;
        int frames;
    };
    struct Case {
        const char* name;
        uint8_t mode;
        const char* initial;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a name taken back, then accepted", 0, "",
         {{"", '.', 5}, {"Alice", 'E', 3}, {"", 'B', 2}, {"n", 'E', 2}, {"", 'R', 20}}},
        {"two nicknames refused, then one accepted", 1, "",
         {{"", 'E', 125}, {"Bob%", 'E', 4}, {"", 'D', 1}, {"", 'B', 1}, {"", 'E', 3}, {"", 'R', 20}}},
        {"a box name kept", 2, "Box 01", {{"", 'E', 2}, {"", 'R', 20}}},
    };
    int compared = 0;
    TextInputModel model;  // the bob counter runs on from one visit to the next
    model.bob = TextInputScreen.bobCounter;
    for (const Case& c : cases) {
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(std::string(c.name) + (visit ? ", second visit" : ""));
            OpenTextInput(c.initial, FieldScene, TextInputMode(c.mode), c.mode == 1 ? &doll : nullptr);
            model.Open(c.initial, FieldScene, c.mode, c.mode == 1 ? &doll : nullptr);
            CurrentScene = TextInputScene;
            std::vector<std::pair<std::string, char>> frames;
            for (int i = 0; i < 40; ++i) frames.push_back({"", '.'});  // to editing
            for (const Step& st : c.steps) {
                frames.push_back({st.typed, st.key});
                for (int i = 0; i < st.frames; ++i) frames.push_back({"", '.'});
            }
            for (int i = 0; i < 40; ++i) frames.push_back({"", '.'});
            for (const auto& [typed, key] : frames) {
                if (CurrentScene != TextInputScene) break;
                // What the frame's input brings: typing and Enter reach the
                // field with the keyboard; the raw keys go through their counters.
                if (*typed.c_str()) Type(typed.c_str());
                if (key == 'E' || key == 'D') {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = key == 'E' ? SDLK_RETURN : SDLK_BACKSPACE;
                    Feed(e);
                }
                const int scan = key == 'B' ? KeyBackspace : key == 'R' ? KeyReturn : -1;
                if (scan >= 0) SetScriptedKey(scan, true);
                const int walkFrame = GetPlayerWalkFrame(Progress.sex);
                ClearEffects();
                Frames(1);
                if (scan >= 0) SetScriptedKey(scan, false);
                const std::vector<DrawCommand> drawn = GetDrawTrace();
                model.Frame(typed, key == 'E', key == 'D', key == 'B', key == 'R');
                const TextInputStateRecord& t = TextInputScreen;
                const auto text = [](const char* p) { return std::string(p); };
                EXPECT_EQ(int(t.state), int(model.state));
                EXPECT_EQ(int(t.invalidShown), int(model.invalidShown));
                EXPECT_EQ(t.messageFrames, model.messageFrames);
                EXPECT_EQ(t.fadeAlpha, model.alpha);
                EXPECT_EQ(text(t.initialText), model.initial);
                EXPECT_EQ(text(t.candidate), model.entered);
                if (model.state > 0) {
                    EXPECT_EQ(text(t.prompt), model.prompt);
                    EXPECT_EQ(text(t.invalidMessage), model.invalid);
                    EXPECT_EQ(text(t.caption), model.caption);
                }
                if (model.state >= 4) { EXPECT_EQ(text(t.confirmation), model.confirmation); }
                EXPECT_EQ(int(t.mode), int(model.mode));
                EXPECT_EQ(int(t.returnScene), int(model.returnScene));
                EXPECT_EQ(std::memcmp(&t.doll, &model.doll, sizeof t.doll), 0);
                EXPECT_EQ(t.field != 0 && t.field != -1, model.field);
                EXPECT_EQ(int(InputState.textInputLock), int(model.lock));
                EXPECT_EQ(text(TextInputResult), model.result);
                if (model.field) { EXPECT_EQ(FieldText(), model.fieldText); }
                EXPECT_EQ(AllEffects(), model.sounds);
                std::vector<DrawCommand> expected;
                if (model.drawn) {
                    if (!drawn.empty()) SetBlendMode(drawn[0].blendMode, drawn[0].blendLevel);
                    expected = ModelDrawList([&] { model.Draw(t.inputBox, t.field, walkFrame); });
                }
                EXPECT_EQ(t.bobCounter, model.bob);
                std::vector<int> known = {CommonImages.menuBack, CommonImages.textBox, t.inputBox, HalfScreen,
                                          FadeOverlay, walkFrame, GetDollIconHandle(doll.species)};
                EXPECT_EQ(DrawListDifference(GlyphsAsZero(drawn, known), GlyphsAsZero(expected, known)), "")
                    << "state " << int(model.state);
                ++compared;
            }
            EXPECT_EQ(CurrentScene, FieldScene);
            if (c.mode == 0) { EXPECT_EQ(std::string(Progress.playerName), "Alicen"); }
            CurrentScene = NoScene;
        }
    }
    EXPECT_GT(compared, 300);
}

// Each step of the screen takes every set of the raw keys it reads (Enter and
// Backspace), held 1 or 17 frames, as the model of its rules does: editing
// (the field still open, confirmed with a good or a bad name), the
// confirmation and the fade out, in each mode, two visits in a row. The
// whole state record, the input lock, the entry left for the caller, the
// player's name, the field's keyboard, the sounds and the frame's drawing.
TEST_F(TextInputFlows, EachStepTakesEveryKeySetOfAFrameAsItsModel) {
    const PlayerChipsQueued chips;
    ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 600), 0);
    PuppetRecord doll{};
    DecodePartyPuppet(1, &doll);
    enum Variant { Editing, GoodName, BadName, Confirming, FadingOut };
    const char* const kVariantNames[] = {"editing", "a good name entered", "a bad name entered", "confirming",
                                         "fading out"};
    const int keys[2] = {KeyReturn, KeyBackspace};
    for (uint8_t mode = 0; mode < 3; ++mode)
        for (int visit = 0; visit < 2; ++visit) {
            OpenTextInput("", FieldScene, TextInputMode(mode), mode == 1 ? &doll : nullptr);
            CurrentScene = TextInputScene;
            ASSERT_GT(FramesUntil([] { return TextInputScreen.state == TextInputEdit; }), 0);
            const TextInputStateRecord base = TextInputScreen;
            char baseName[32];
            std::memcpy(baseName, Progress.playerName, 32);
            char baseResult[sizeof TextInputResult];
            std::memcpy(baseResult, TextInputResult, sizeof baseResult);
            const int field = TextInputScreen.field;
            auto prepare = [&](Variant v) {
                std::memcpy(&TextInputScreen, &base, sizeof base);
                std::memcpy(Progress.playerName, baseName, 32);
                std::memcpy(TextInputResult, baseResult, sizeof baseResult);
                TextInputStateRecord& t = TextInputScreen;
                SetTextInputString(v == BadName ? "Ann%" : "Ann", field);
                SetActiveTextInput(field);
                InputState.textInputLock = 1;
                if (v == Editing) t.messageFrames = 119, t.invalidShown = 1;
                if (v == GoodName || v == BadName) {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = SDLK_RETURN;
                    Feed(e);
                }
                if (v == Confirming || v == FadingOut) {
                    std::strcpy(t.candidate, "Ann");
                    SetActiveTextInput(-1);
                    InputState.textInputLock = 0;
                    t.state = v == Confirming ? TextInputConfirm : TextInputFadeOut;
                    t.fadeAlpha = v == Confirming ? 0 : 100;
                }
                SoundRequestQueue.length = 0;
                std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
            };
            for (Variant v : {Editing, GoodName, BadName, Confirming, FadingOut})
                for (int32_t count : {1, 17})
                    for (int mask = 0; mask < 4; ++mask) {
                        auto setKeys = [&] {
                            std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
                            for (int i = 0; i < 2; ++i)
                                if (mask >> i & 1) InputState.keyCounters[keys[i]] = count;
                        };
                        prepare(v);
                        const TextInputStateRecord before = TextInputScreen;
                        const uint8_t lockBefore = InputState.textInputLock;
                        const int walkFrame = GetPlayerWalkFrame(Progress.sex);
                        setKeys();
                        ResetDrawTrace();
                        TextInputSceneUpdate();
                        const TextInputStateRecord program = TextInputScreen;
                        const std::vector<int> programSounds(SoundRequestQueue.ids,
                                                             SoundRequestQueue.ids + SoundRequestQueue.length);
                        const std::vector<DrawCommand> drawn = GetDrawTrace();
                        const std::string programResult = TextInputResult, programName = Progress.playerName;
                        const uint8_t programLock = InputState.textInputLock;
                        const int programActive = GetActiveTextInput();
                        std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);

                        // The model, from the record as the frame found it.
                        prepare(v);
                        TextInputModel model;
                        model.returnScene = before.returnScene, model.mode = mode, model.state = uint8_t(before.state);
                        model.invalidShown = before.invalidShown, model.lock = lockBefore;
                        model.messageFrames = before.messageFrames, model.alpha = before.fadeAlpha;
                        model.bob = before.bobCounter, model.field = true, model.fieldActive = lockBefore == 1;
                        model.fieldText = v == BadName ? "Ann%" : "Ann";
                        model.entered = before.candidate, model.result = baseResult;
                        model.prompt = before.prompt, model.invalid = before.invalidMessage;
                        model.caption = before.caption, model.confirmation = before.confirmation;
                        model.doll = before.doll;
                        const bool enter = (mask & 1) && count == 1, backspace = (mask & 2) && count == 1;
                        model.Frame("", v == GoodName || v == BadName, false, lockBefore ? false : backspace,
                                    lockBefore ? false : enter);
                        // The model's field takes the keyboard or gives it up as the model says.
                        if (model.fieldActive != (GetActiveTextInput() == field))
                            SetActiveTextInput(model.fieldActive ? field : -1);
                        std::vector<DrawCommand> expected;
                        if (model.drawn) {
                            if (!drawn.empty()) SetBlendMode(drawn[0].blendMode, drawn[0].blendLevel);
                            expected = ModelDrawList([&] { model.Draw(before.inputBox, field, walkFrame); });
                        }
                        TextInputStateRecord want = before;
                        want.state = TextInputStep(model.state);
                        want.invalidShown = model.invalidShown;
                        want.messageFrames = model.messageFrames;
                        want.fadeAlpha = model.alpha;
                        want.bobCounter = model.bob;
                        std::memset(want.candidate, 0, sizeof want.candidate);
                        std::memcpy(want.candidate, model.entered.c_str(), model.entered.size());
                        std::memset(want.confirmation, 0, sizeof want.confirmation);
                        std::memcpy(want.confirmation, model.confirmation.c_str(), model.confirmation.size());
                        std::string wantName(baseName, strnlen(baseName, 32));
                        if (mode == 0 && model.state == 5 && before.state == TextInputConfirm) wantName = model.result;

                        const std::string where = std::string(kVariantNames[v]) + ", mode " + std::to_string(mode) +
                                                  ", Enter " + std::to_string(mask & 1) + " Backspace " +
                                                  std::to_string(mask >> 1) + " held " + std::to_string(count) +
                                                  ", visit " + std::to_string(visit + 1);
                        EXPECT_EQ(std::memcmp(&program, &want, sizeof want), 0)
                            << where << ": state " << int(program.state) << " vs " << int(want.state);
                        EXPECT_EQ(programSounds, model.sounds) << where;
                        EXPECT_EQ(int(programLock), int(model.lock)) << where;
                        EXPECT_EQ(programActive == field, model.fieldActive) << where;
                        EXPECT_EQ(programResult, model.result) << where;
                        EXPECT_EQ(programName, wantName) << where;
                        const std::vector<int> known = {CommonImages.menuBack, CommonImages.textBox, before.inputBox,
                                                        HalfScreen, FadeOverlay, walkFrame,
                                                        GetDollIconHandle(doll.species)};
                        EXPECT_EQ(DrawListDifference(GlyphsAsZero(drawn, known), GlyphsAsZero(expected, known)), "")
                            << where;
                    }
            prepare(Editing);
            SetActiveTextInput(-1);
            TextInputScreen.state = TextInputLeave;
            TextInputSceneUpdate();
            EXPECT_EQ(CurrentScene, FieldScene);
            std::memcpy(Progress.playerName, baseName, 32);
            CurrentScene = NoScene;
        }
}

// Drawn: the input box holds the typed text well inside its bottom edge, and
// the picture at its corner (the player or the doll) keeps clear of the
// caption and of the field.
TEST_F(TextInputTypingTest, TheFieldLiesInsideTheBoxAndThePictureKeepsClearOfTheText) {
    const PlayerChipsQueued chips;
    ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 600), 0);
    PuppetRecord doll{};
    DecodePartyPuppet(0, &doll);
    for (uint8_t mode : {uint8_t(TextInputPlayerName), uint8_t(TextInputNickname)}) {
        SCOPED_TRACE(int(mode));
        TextInputScreen = {};
        Open("Leafy", mode, &doll);
        Frames(9);  // the icon bobs and the player walks: every height and frame
        float box[4] = {-1, -1, -1, -1};
        // The picture's opaque pixels, in the work surface's pixels (the
        // picture is drawn on the main screen, at twice this size).
        float opaque[4] = {1e9f, 1e9f, -1e9f, -1e9f};
        for (int frame = 0; frame < 64; ++frame) {
            Frames(1);
            for (const DrawCommand& c : GetDrawTrace()) {
                if (c.kind != DrawKind::Quad) continue;
                if (c.target == HalfScreen && c.image == TextInputScreen.inputBox)
                    box[0] = c.x[0], box[1] = c.y[0], box[2] = c.x[2], box[3] = c.y[2];
                const float w = c.x[2] - c.x[0], h = c.y[2] - c.y[0];
                if (c.target == HalfScreen || c.image == HalfScreen || c.image <= 0 || w > 200 || h > 200) continue;
                const PixelImage picture = ReadPixels(c.image, false);
                for (int y = 0; y < picture.height; ++y)
                    for (int x = 0; x < picture.width; ++x) {
                        if (picture.At(x, y).a == 0) continue;
                        const float sx = (c.x[0] + w * float(x) / float(picture.width)) / 2;
                        const float sy = (c.y[0] + h * float(y) / float(picture.height)) / 2;
                        const float ex = sx + w / float(picture.width) / 2, ey = sy + h / float(picture.height) / 2;
                        opaque[0] = std::min(opaque[0], sx), opaque[1] = std::min(opaque[1], sy);
                        opaque[2] = std::max(opaque[2], ex), opaque[3] = std::max(opaque[3], ey);
                    }
            }
        }
        KeepScreenshotIfAsked(mode == TextInputNickname ? "name_entry" : "player_name_entry");
        ASSERT_GE(box[0], 0.0f);
        ASSERT_LT(opaque[0], opaque[2]) << "no picture beside the box";
        EXPECT_LE(opaque[2], 120.0f) << "the picture reaches the caption, which begins at x 120";
        EXPECT_LE(opaque[3], 178.0f) << "the picture reaches the field's line at y 178";
        const PixelImage image = ReadPixels(TextInputScreen.inputBox, false);
        // The typed line, 19 pixels high from (80, 178), and the box's
        // lowest opaque row under its first letter.
        int bottom = -1;
        for (int y = 0; y < image.height; ++y)
            if (image.At(80 - int(box[0]), y).a > 0) bottom = int(box[1]) + y;
        EXPECT_GE(bottom, 178 + 19 + 4) << "the field keeps clear of the box's bottom edge";
        if (mode == TextInputNickname) {
            Enter();
            ASSERT_EQ(TextInputScreen.state, TextInputConfirm);
            Frames(60);
            KeepScreenshotIfAsked("name_confirm");
        }
        DeleteAllTextInputs();
        DeleteImage(TextInputScreen.inputBox);
    }
}

}  // namespace
