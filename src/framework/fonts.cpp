/*
 * Makes the three shared fonts, fills in the message window's record, and gives the text input its
 * font, caret and colours. The getters read one record of handles, which holds 0 until
 * SetUpMessageWindow has run. SetUpTextInput takes the large font from that record, so it has to
 * run afterwards.
 */
#include "framework/fonts.h"

#include <cstdint>

#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/text_input.h"

FontHandlesRecord FontHandles{0, 0, 0};

int GetLargeFont() { return FontHandles.large; }
int GetMediumFont() { return FontHandles.medium; }
int GetSmallFont() { return FontHandles.small; }

void SetUpMessageWindow() {
    MessageWindow.text = MessageWindowText;
    MessageWindow.lineLength = 53;
    MessageWindow.lineCount = 3;
    // One byte more than three full lines: 3 x 53 = 159.
    MessageWindow.bufferSize = 160;
    MessageWindow.enabled = 1;
    // A second start-up in one run makes the fonts again.
    for (int font : {FontHandles.large, FontHandles.medium, FontHandles.small})
        if (IsFontHandleValid(font)) DeleteFontToHandle(font);
    // The record is overwritten here, so the deletion above has to come first; otherwise the
    // earlier handles would be lost.
    FontHandles.large = CreateFontToHandle("MS Gothic", 19, -1, -1, -1, -1, 0, -1);
    FontHandles.medium = CreateFontToHandle("MS Gothic", 16, -1, -1, -1, -1, 0, -1);
    FontHandles.small = CreateFontToHandle("MS Gothic", 14, -1, -1, -1, -1, 0, -1);
    SetFontSpacing(-1, FontHandles.large);
}

void SetUpTextInput() {
    SetFontSpacing(-1, FontHandles.large);
    SetTextInputFont(FontHandles.large);
    SetCaretBlink(1);
    SetCaretBlinkPeriod(500);
    static const uint8_t kColours[kInputColourCount][3] = {
        {0, 0, 0},       {0, 0, 0},     {220, 220, 220}, {0, 0, 0},       {0, 0, 0}, {192, 192, 255},
        {0, 0, 0},       {255, 255, 255}, {0, 0, 0},     {0, 0, 0},       {0, 0, 0}, {255, 255, 255},
        {0, 0, 255},     {255, 255, 255}, {0, 0, 0},     {0, 0, 0},       {0, 0, 0},
    };
    uint32_t colours[kInputColourCount];
    for (int i = 0; i < kInputColourCount; ++i) colours[i] = MakeColor(kColours[i][0], kColours[i][1], kColours[i][2]);
    SetTextInputColours(colours);
}
