// The three shared fonts, the message window's set-up and the kit's text
// input set-up, all made once at start-up.
#pragma once

struct FontHandlesRecord {
    int large;   // 19 pixels
    int medium;  // 16 pixels
    int small;   // 14 pixels
};
extern FontHandlesRecord FontHandles;

// The shared fonts. Getting one changes nothing: a screen sets the letter
// spacing it draws with (SetFontSpacing), and the spacing stays on the shared
// font until it is set again.
int GetLargeFont();
int GetMediumFont();
int GetSmallFont();

// Points the message window at its text area (3 lines of 53 bytes in 160),
// enables it, and makes the three fonts (a font that cannot be made is -1).
void SetUpMessageWindow();
// The large font (spacing -1) for the text input, a caret blinking every 500
// ms, and the text input's colours.
void SetUpTextInput();
