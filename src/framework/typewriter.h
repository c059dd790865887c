// The message typewriter: every text shown letter by letter in the message
// window (battle narration, event and talk texts, prompts) goes through it.
//
// The caller owns the text and calls RunMessageTypewriter with it once per
// frame; the typewriter copies the characters that the pace allows into its
// three-line window, obeys the backslash codes (\b wait for the button, \c
// clear, \e end, \n new line, \w pause, \\ a backslash) and answers a
// TypewriterResult, or the byte after a backslash that is no code of the
// typewriter (a caller's own code, e.g. 'a'), as a signed byte.
// Texts are code page 932; a line breaks before a character that would start
// at column 44 or later, except that one closing mark or space may stay.
#pragma once

#include <cstdint>

// What RunMessageTypewriter answers when it answers no caller's code byte.
enum TypewriterResult : int {
    TypewriterNothing = -1,      // nothing to type: window not set up, or the text is shorter than the read position
    TypewriterClosed = 0,        // the end was acknowledged with the close flag
    TypewriterTyping = 1,
    TypewriterWaitingButton = 2, // at a \b, until the advance flag
    TypewriterAtEnd = 3,         // the whole text is shown, until the close flag
};

// The window's own state between calls.
enum MessageWindowState : uint8_t {
    MessageTyping = 0,
    MessageWaitingButton = 1,
    MessageAtEnd = 2,
};

struct MessageWindowRecord {
    char* text;           // lineCount lines of lineLength bytes, each zero-terminated
    int32_t lineLength;   // 53
    int32_t lineCount;    // 3
    int32_t bufferSize;   // 160
    uint8_t enabled;      // set up (SetUpMessageWindow); while 0 nothing happens
    uint8_t speed;        // a character every speed-th call; 0 everything at once
    MessageWindowState state;
    int32_t readPos;      // next byte of the caller's text
    int32_t line;         // line being filled
    int32_t column;       // byte column in it
    int32_t paceCounter;  // calls counted for the pace
    uint8_t wrapDeferred; // a soft character was let past the wrap column
};
extern MessageWindowRecord MessageWindow;
extern char MessageWindowText[160];
// The pause code's counter; no reset clears it.
extern int32_t MessagePauseCounter;

void ResetMessageWindow(uint8_t speed);
int RunMessageTypewriter(const char* text, uint8_t advance, uint8_t close);
// Draws the lines at (x, y), line i at y + i * (font size + gap), or magnified
// by `scale` (neither 0 nor 1) at y + i * (scale * font size + gap).
void DrawMessageLines(int font, int x, int y, uint32_t colour, int lineGap, double scale);
// The widest line in pixels.
int MeasureMessageWidth(int font);

