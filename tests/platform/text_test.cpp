// Kit fonts, text drawing and text input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sdl_events.h"
#include "platform/text.h"
#include "platform/text_input.h"
#include "support/harness.h"
#include "support/pixels.h"

namespace {

#define HIRA_A "\x82\xa0"  // あ
#define KAN "\x8a\xbf"     // 漢
#define JI "\x8e\x9a"      // 字

int Font(int size, int type = -1) { return CreateFontToHandle("MS Gothic", size, -1, type, -1, -1, 0); }

int QuadCount() {
    int n = 0;
    for (const DrawCommand& c : GetDrawTrace()) n += c.kind == DrawKind::Quad;
    return n;
}

TEST(Fonts, TheGothicFaceServesEveryName) {
    EXPECT_FALSE(GetFontFilePath().empty());
    const int font = CreateFontToHandle("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 19, -1, -1, -1, -1, 0);
    ASSERT_NE(font, -1);
    FontInfo info{};
    ASSERT_EQ(GetFontInfo(font, &info), 0);
    EXPECT_EQ(info.size, 19);
    EXPECT_EQ(IsFontHandleValid(font), 1);
    EXPECT_EQ(DeleteFontToHandle(font), 0);
    EXPECT_EQ(IsFontHandleValid(font), 0);
    EXPECT_EQ(GetTextWidth("a", 1, font), -1);
    EXPECT_EQ(DrawText(0, 0, "a", 0, font), -1);
}

TEST(Fonts, WidthsCountWholeCharactersAndSpacing) {
    const int font = Font(16);
    const int narrow = GetTextWidth("a", 1, font), wide = GetTextWidth(HIRA_A, 2, font);
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(wide, 2 * narrow) << "the face is fixed pitch";
    EXPECT_EQ(GetTextWidth("a" HIRA_A "b", 4, font), narrow + wide + narrow);
    EXPECT_EQ(GetTextWidth("a" HIRA_A "b", 2, font), narrow) << "a cut two-byte character counts nothing";
    EXPECT_EQ(GetTextWidth("ab", 10, font), 2 * narrow) << "the terminator ends the text";
    SetFontSpacing(-1, font);
    EXPECT_EQ(GetTextWidth("a" HIRA_A, 3, font), narrow + wide - 2);
    DeleteFontToHandle(font);
}

TEST_F(KitNoGraphicsTest, DrawingAddsAQuadPerVisibleGlyphAndKeepsTheDrawState) {
    const int font = Font(16);
    SetDrawBrightness(255, 128, 0);
    ResetDrawTrace();
    ASSERT_EQ(DrawText(10, 20, "A " HIRA_A "\x01", MakeColor(0, 0, 0), font), 0);
    EXPECT_EQ(QuadCount(), 2);  // the space and the control byte draw nothing
    for (const DrawCommand& c : GetDrawTrace()) {
        EXPECT_EQ(c.brightness[1], 128);
        EXPECT_GE(c.x[0], 10.0f);
        EXPECT_GE(c.y[0], 20.0f);
    }
    // Magnified text lands twice as far from its origin.
    ResetDrawTrace();
    DrawTextScaled(0, 0, 2.0, 2.0, "aa", 0, font);
    const int narrow = GetTextWidth("a", 1, font);
    ASSERT_EQ(QuadCount(), 2);
    EXPECT_FLOAT_EQ(GetDrawTrace()[1].x[0] - GetDrawTrace()[0].x[0], float(2 * narrow));
    // An edge font draws the outlines under the letters.
    const int edged = Font(16, kFontTypeAntialiasedEdge);
    ResetDrawTrace();
    DrawText(0, 0, "ab", 0, edged, MakeColor(255, 255, 255));
    EXPECT_EQ(QuadCount(), 4);
    SetDrawBrightness(255, 255, 255);
    DeleteFontToHandle(font);
    DeleteFontToHandle(edged);
}

TEST_F(KitNoGraphicsTest, FormattedTextIsCutOnAWholeCharacter) {
    const int font = Font(16);
    std::string longText(1022, 'a');
    longText += HIRA_A;  // its second byte would be the 1024th
    ResetDrawTrace();
    EXPECT_EQ(DrawTextFormatScaled(0, 0, 1.0, 1.0, 0, font, "%s", longText.c_str()), 0);
    EXPECT_EQ(QuadCount(), 1022);
    DeleteFontToHandle(font);
}

// A line of mixed ASCII and Japanese text through the real renderer, compared
// with the kept picture. UPDATE_GOLDEN=1 writes the picture anew.
TEST_F(KitTest, AMixedLineIsLegible) {
    const int font = Font(19);
    const int target = MakeRenderTarget(320, 32, 0);
    ASSERT_GT(target, 0);
    SetDrawTarget(target);
    SetClearColor(255, 255, 255);
    ClearDrawTarget();
    SetBlendMode(kBlendAlpha, 255);
    const char* text = "Hello, " HIRA_A "\x82\xa2\x82\xa4 " KAN JI " 123!";
    ASSERT_EQ(DrawText(4, 6, text, MakeColor(0, 0, 0), font), 0);
    const PixelImage actual = ReadPixels(target, false);
    SetDrawTarget(kBackBuffer);
    ASSERT_EQ(actual.width, 320);

    // Ink falls in every character's cell, none in the spaces.
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int y = 0; y < actual.height; ++y)
            for (int x = x0; x < x1; ++x) ink += actual.At(x, y).r < 128;
        return ink;
    };
    int x = 4;
    for (const char* p = text; *p;) {
        const int n = CharByteCount(p);
        const int w = GetTextWidth(p, n, font);
        if (*p == ' ') EXPECT_EQ(inkIn(x, x + w), 0) << "space at " << x;
        else EXPECT_GT(inkIn(x, x + w), 3) << "character at " << x;
        x += w;
        p += n;
    }

    const std::string golden = std::string(std::getenv("TEST_SOURCE_DIR") ? std::getenv("TEST_SOURCE_DIR") : "..") +
                               "/tests/platform/golden/text_line.png";
    if (std::getenv("UPDATE_GOLDEN")) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodePngBytes(actual.width, actual.height, 4, actual.rgba.data(), -1, png));
        std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const int expectedImage = LoadImageFromMemory(bytes.data(), bytes.size());
    ASSERT_GT(expectedImage, 0);
    EXPECT_TRUE(ImagesNear(actual, ReadPixels(expectedImage, false), 48, "text_line"));
    DeleteFontToHandle(font);
}

// --- Text input ---------------------------------------------------------------

void Feed(const SDL_Event& e) { InputHandleSdlEvent(e); }

void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    Feed(e);
}

void Compose(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    Feed(e);
}

void Press(SDL_Keycode key, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Feed(e);
}

std::string Text(int handle) {
    char buffer[64] = {};
    GetTextInputString(buffer, handle);
    return buffer;
}

// The editors with the keyboard as the game starts them: no key held or
// queued, no typing waiting, whatever the tests before left.
class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override { InputStartup(); }
    void TearDown() override {
        DeleteAllTextInputs();
        InputShutdown();
    }
};

TEST_F(TextInputTest, TypingEditsTheActiveFieldOnly) {
    const int a = MakeTextInput(8, 0, 0, 0, 0), b = MakeTextInput(8, 0, 0, 0, 0);
    ASSERT_EQ(SetActiveTextInput(a), 0);
    Type("x\xe3\x81\x82y");  // x あ y
    EXPECT_EQ(Text(a), "x" HIRA_A "y");
    EXPECT_EQ(Text(b), "");
    Press(SDLK_LEFT);
    Press(SDLK_BACKSPACE);  // removes the whole two-byte character
    EXPECT_EQ(Text(a), "xy");
    EXPECT_EQ(GetTextInputCaret(a), 1);
    Type("\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82");  // four more: only three fit in 8 bytes
    EXPECT_EQ(Text(a), "x" HIRA_A HIRA_A HIRA_A "y");
    Press(SDLK_HOME);
    Press(SDLK_DELETE);
    EXPECT_EQ(Text(a), HIRA_A HIRA_A HIRA_A "y");
    EXPECT_EQ(CheckTextInput(a), 0);
}

TEST_F(TextInputTest, EnterConfirmsEscapeCancelsWhenAllowed) {
    const int plain = MakeTextInput(32, 0, 0, 0, 0), cancellable = MakeTextInput(32, 1, 0, 0, 0);
    SetActiveTextInput(plain);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(CheckTextInput(plain), 0);
    // A composition owns Enter until it is committed.
    Compose("\xe3\x81\x8b");
    Press(SDLK_RETURN);
    EXPECT_EQ(CheckTextInput(plain), 0);
    Type("\xe3\x81\x8b");
    Press(SDLK_RETURN);
    EXPECT_EQ(CheckTextInput(plain), 1);
    EXPECT_EQ(GetActiveTextInput(), -1);
    Type("z");  // no field has the keyboard now
    EXPECT_EQ(Text(plain), "\x82\xa9");
    SetActiveTextInput(cancellable);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(CheckTextInput(cancellable), 2);
    SetActiveTextInput(cancellable);
    EXPECT_EQ(CheckTextInput(cancellable), 0);
    EXPECT_EQ(CheckTextInput(12345), -1);
}

// A key typed as a keyboard reports it: its press, its character, its release.
void Tap(SDL_Scancode key, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    Feed(e);
    Type(utf8);
    e.type = SDL_KEYUP;
    Feed(e);
}

InputSample Sample() {
    InputSample sample{};
    SampleInput(sample);
    return sample;
}

TEST_F(TextInputTest, TypingWaitsForTheNextFieldAfterTheKeysTheGameTook) {
    const int field = MakeTextInput(16, 0, 0, 0, 0);
    // In one frame: "k", then the key that opens the field, then "a" and "b"
    // (the game reads the opening key and "a" as its keys).
    Tap(SDL_SCANCODE_K, "k");
    Tap(SDL_SCANCODE_Z, "z");
    Tap(SDL_SCANCODE_A, "a");
    Tap(SDL_SCANCODE_B, "b");
    InputSample frame = Sample();
    ASSERT_NE(frame.keyPresses[KeyZ], 0u);
    EXPECT_LT(frame.keyPresses[KeyZ], frame.keyPresses[KeyA]);  // numbered as they came
    TakeKeyPress(frame.keyPresses[KeyA]);
    TakeKeyPress(frame.keyPresses[KeyZ]);
    // Which of them opened the field is not known: it takes what followed the first.
    SetActiveTextInput(field);
    EXPECT_EQ(Text(field), "ab");
    Tap(SDL_SCANCODE_C, "c");  // while the field has the keyboard
    EXPECT_EQ(Text(field), "abc");
    SetActiveTextInput(-1);

    // A frame that ends without a field getting the keyboard: what was typed
    // up to the last key the game took, that key's character included, was
    // the game's; the rest waits through the frames after it.
    Tap(SDL_SCANCODE_Q, "q");
    Tap(SDL_SCANCODE_D, "d");
    Tap(SDL_SCANCODE_E, "e");
    frame = Sample();
    TakeKeyPress(frame.keyPresses[KeyQ]);
    TakeKeyPress(frame.keyPresses[KeyD]);
    Sample();
    Tap(SDL_SCANCODE_F, "f");
    Sample();
    Sample();
    SetActiveTextInput(field);
    EXPECT_EQ(Text(field), "abcef");
    EXPECT_EQ(CheckTextInput(field), 0);

    // An Enter among the waiting keys confirms the field; what follows it waits on.
    SetActiveTextInput(-1);
    Tap(SDL_SCANCODE_G, "g");
    Press(SDLK_RETURN);
    Tap(SDL_SCANCODE_H, "h");
    SetActiveTextInput(field);
    EXPECT_EQ(CheckTextInput(field), 1);
    EXPECT_EQ(Text(field), "abcefg");
    SetActiveTextInput(field);
    EXPECT_EQ(Text(field), "abcefgh");
}

TEST_F(KitTest, TextStaysOnForTypingUntilAnInputMethodComposes) {
    const int field = MakeTextInput(16, 0, 0, 0, 0);
    EXPECT_TRUE(SDL_IsTextInputActive());  // typing before a field has the keyboard is made too
    SetActiveTextInput(field);
    Type("a");
    Press(SDLK_RETURN);
    EXPECT_TRUE(SDL_IsTextInputActive());
    // An input method that composes is off while no field has the keyboard,
    // so that it cannot hold the game's keys.
    SetActiveTextInput(field);
    Compose("\xe3\x81\x8b");
    Type("\xe3\x81\x8b");
    Press(SDLK_RETURN);
    EXPECT_EQ(Text(field), "a\x82\xa9");
    EXPECT_FALSE(SDL_IsTextInputActive());
    SetActiveTextInput(field);
    EXPECT_TRUE(SDL_IsTextInputActive());
    DeleteAllTextInputs();
}

TEST_F(TextInputTest, CharacterLimitsAndInitialText) {
    const int digits = MakeTextInput(4, 0, 0, 1, 0), wide = MakeTextInput(5, 0, 0, 0, 1);
    SetActiveTextInput(digits);
    Type("1a2\xe3\x81\x82" "3456");
    EXPECT_EQ(Text(digits), "1234");
    SetActiveTextInput(wide);
    Type("a\xe3\x81\x82" "b");
    EXPECT_EQ(Text(wide), HIRA_A);
    // An initial text is cut at a whole character.
    EXPECT_EQ(SetTextInputString("ab" HIRA_A HIRA_A, wide), 0);
    EXPECT_EQ(Text(wide), "ab" HIRA_A);
    EXPECT_EQ(MakeTextInput(0, 0, 0, 0, 0), -1);
}

TEST_F(KitTest, PastingFromTheClipboard) {
    const int field = MakeTextInput(32, 0, 0, 0, 0);
    ASSERT_EQ(SetClipboardText("copy " HIRA_A), 0);
    EXPECT_EQ(GetClipboardText(), "copy " HIRA_A);
    SetActiveTextInput(field);
    Press(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(Text(field), "copy " HIRA_A);
    DeleteAllTextInputs();
}

TEST_F(KitNoGraphicsTest, DrawingAFieldShowsTextAndCaret) {
    const int font = Font(19);
    SetTextInputFont(font);
    SetCaretBlink(0);
    const int field = MakeTextInput(32, 0, 0, 0, 0);
    SetTextInputString("ab", field);
    ResetDrawTrace();
    DrawTextInput(80, 178, field);
    EXPECT_EQ(QuadCount(), 2);  // letters only: the field is not active
    SetActiveTextInput(field);
    ResetDrawTrace();
    DrawTextInput(80, 178, field);
    int solids = 0;
    for (const DrawCommand& c : GetDrawTrace()) solids += c.kind == DrawKind::Solid;
    EXPECT_EQ(solids, 1);  // the caret
    DeleteAllTextInputs();
    DeleteFontToHandle(font);
}

// Lines below the baseline: the underscore of a file name ("261214_104206.rep")
// draws at every size the screens use, in both kinds of font, as a quad of the
// kit and into a picture, and its ink lies under the letters' baseline.
TEST_F(KitNoGraphicsTest, AnUnderscoreDrawsBelowTheBaselineAtEverySize) {
    for (const int size : {14, 16, 19}) {
        for (const int type : {kFontTypeAntialiased, kFontTypeNormal}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", type " + std::to_string(type));
            const int font = Font(size, type);
            ResetDrawTrace();
            DrawText(0, 0, "a_b", 0, font);
            ASSERT_EQ(QuadCount(), 3);
            const DrawCommand& a = GetDrawTrace()[0];
            const DrawCommand& line = GetDrawTrace()[1];
            EXPECT_GE(line.y[0], a.y[2]) << "the line starts where the a's ink ends, at the baseline";
            EXPECT_LE(line.y[2], float(size));
            const int w = 3 * GetTextWidth("a", 1, font);
            std::vector<uint8_t> px(size_t(w) * size * 4, 0);
            ASSERT_EQ(DrawTextToPixels(px.data(), w, size, 0, 0, "_", 0xFFFFFF, font), 0);
            int inked = 0;
            for (size_t i = 3; i < px.size(); i += 4) inked += px[i] > 64;
            EXPECT_GE(inked, GetTextWidth("a", 1, font) / 2);
            DeleteFontToHandle(font);
        }
    }
}

}  // namespace

// Text drawn into a picture in memory (no kit): the letters land where
// DrawText would put them, blended over the picture, and nothing is written
// outside it.
TEST(TextPixels, DrawsIntoAPictureAndClipsAtItsEdges) {
    const int font = CreateFontToHandle("MS Gothic", 19, -1, -1, -1, -1, 0);
    ASSERT_GT(font, 0);
    constexpr int kWidth = 64, kHeight = 32;
    // An opaque grey picture with a guard row after it.
    std::vector<uint8_t> px(size_t(kWidth) * (kHeight + 1) * 4, 128);
    for (size_t i = 3; i < size_t(kWidth) * kHeight * 4; i += 4) px[i] = 255;
    for (size_t i = size_t(kWidth) * kHeight * 4; i < px.size(); ++i) px[i] = 7;
    ASSERT_EQ(DrawTextToPixels(px.data(), kWidth, kHeight, 4, 6, "HI", 0x000000, font), 0);
    const int textWidth = GetTextWidth("HI", 2, font);
    int dark = 0, darkOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &px[(size_t(y) * kWidth + x) * 4];
            if (p[0] >= 64) continue;
            EXPECT_EQ(p[3], 255);  // over an opaque picture it stays opaque
            const bool inside = x >= 4 && x < 4 + textWidth && y >= 6 && y < 6 + 19;
            ++(inside ? dark : darkOutside);
        }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(darkOutside, 0);

    // Partly outside on every side: clipped, the guard row untouched.
    DrawTextToPixels(px.data(), kWidth, kHeight, -8, -10, "WIDE TEXT OFF THE EDGES", 0xFFFFFF, font);
    DrawTextToPixels(px.data(), kWidth, kHeight, 50, 25, "WIDE", 0xFFFFFF, font);
    for (size_t i = size_t(kWidth) * kHeight * 4; i < px.size(); ++i) ASSERT_EQ(px[i], 7);
    EXPECT_EQ(DrawTextToPixels(px.data(), kWidth, kHeight, 0, 0, "x", 0, -5), -1);
    DeleteFontToHandle(font);
}
