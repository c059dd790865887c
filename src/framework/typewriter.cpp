/*
 * Keeps all typing progress in the shared MessageWindow record, so each call of
 * RunMessageTypewriter resumes at the byte where the last one stopped. It reads codes and
 * characters there, and AppendMessageChar and NewMessageLine put the results into a grid of
 * fixed-length lines, which DrawMessageLines and MeasureMessageWidth only read. Since the read
 * position outlives the text it belongs to, ResetMessageWindow has to run before a new text is
 * typed from its start.
 */
#include "framework/typewriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/startup.h"
#include "platform/text.h"

char MessageWindowText[160];
MessageWindowRecord MessageWindow{};
int32_t MessagePauseCounter = 0;

namespace {

char* LineAt(int line) { return MessageWindow.text + ptrdiff_t(line) * MessageWindow.lineLength; }

// Closing marks and spaces that may stay on a full line once: a space, and
// the two-byte "。", "、", "？", "！" and the ideographic space.
bool IsSoftChar(const unsigned char* c, int n) {
    if (n == 1) return c[0] == ' ';
    if (n != 2 || c[0] != 0x81) return false;
    return c[1] == 0x42 || c[1] == 0x41 || c[1] == 0x48 || c[1] == 0x49 || c[1] == 0x40;
}

// Results of RunMessageTypewriter that a caller's code byte must not be
// mistaken for.
bool IsResultCode(int code) { return code >= TypewriterNothing && code <= TypewriterAtEnd; }

}  // namespace

// Does nothing while the window is not enabled, so its text pointer and buffer size are not used
// before they are set up.
void ResetMessageWindow(uint8_t speed) {
    MessageWindowRecord& w = MessageWindow;
    if (!w.enabled) return;
    std::memset(w.text, 0, size_t(w.bufferSize));
    w.column = w.line = w.readPos = 0;
    w.state = MessageTyping;
    w.paceCounter = 0;
    w.wrapDeferred = 0;
    w.speed = speed;
}

// The typewriter's own steps.
static void NewMessageLine() {
    MessageWindowRecord& w = MessageWindow;
    w.line += 1;
    w.column = 0;
    if (w.line < w.lineCount) return;
    for (int k = 1; k < w.lineCount; ++k) {
        const int from = k * w.lineLength, to = (k - 1) * w.lineLength;
        const int n = std::min(w.lineLength, w.bufferSize - from);
        if (n <= 0) break;
        std::memmove(w.text + to, w.text + from, size_t(n));
        std::memset(w.text + from, 0, size_t(n));
    }
    w.line -= 1;
}

static void AppendMessageChar(const char* text) {
    MessageWindowRecord& w = MessageWindow;
    const auto* c = reinterpret_cast<const unsigned char*>(text + w.readPos);
    // At least one byte is taken, so the read position moves on with every character.
    const int n = std::max(1, CharByteCount(text + w.readPos));
    // With 53-byte lines the limit is column 44. A "。" arriving at column 45 stays and fills the
    // line to 47; whatever follows wraps, even another soft character.
    if (w.column >= w.lineLength - 9) {
        if (IsSoftChar(c, n) && w.wrapDeferred == 0) {
            w.wrapDeferred = 1;
        } else {
            NewMessageLine();
            w.wrapDeferred = 0;
        }
    }
    // The wrap rule keeps a line to 47 bytes; this only guards a window set up
    // with other sizes.
    if (w.column + n + 1 > w.lineLength) NewMessageLine();
    char* line = LineAt(w.line);
    std::memcpy(line + w.column, c, size_t(n));
    w.readPos += n;
    line[w.column + n] = 0;
    w.column += n;
}

int RunMessageTypewriter(const char* text, uint8_t advance, uint8_t close) {
    MessageWindowRecord& w = MessageWindow;
    // Steps that take no time continue the loop; a return ends the frame's work. In fast mode one
    // call therefore runs on to the next \b, caller's code or end.
    for (;;) {
        if (!w.enabled || !text) return TypewriterNothing;
        // A position equal to the length is let through, because the terminator must still be read
        // to reach the end state.
        if (size_t(w.readPos) > std::strlen(text)) return TypewriterNothing;
        if (w.state == MessageWaitingButton) {
            if (!advance) return TypewriterWaitingButton;
            // The button press uses up this call; typing resumes with the next one.
            w.state = MessageTyping;
            return TypewriterTyping;
        }
        if (w.state == MessageAtEnd) {
            if (!close) return TypewriterAtEnd;
            w.state = MessageTyping;
            return TypewriterClosed;
        }
        const auto c = static_cast<unsigned char>(text[w.readPos]);
        if (c == 0) {
            // The read position stays on the terminator, so after a close the same text ends again
            // at once unless the window is reset.
            w.state = MessageAtEnd;
            return TypewriterAtEnd;
        }
        if (c == '\n') {
            NewMessageLine();
            w.readPos += 1;
            continue;
        }
        const bool fast = w.speed == 0 || advance;
        if (c == '\\') {
            const auto d = static_cast<unsigned char>(text[w.readPos + 1]);
            switch (d) {
            // A lone backslash at the end is stepped over, and the next pass finds the terminator.
            case '\0': w.readPos += 1; continue;
            case '\\':
                // At speed 3 the calls counted 3, 6, 9 type a character and the others only count.
                if (!fast && ++w.paceCounter % w.speed != 0) return TypewriterTyping;
                w.readPos += 1;
                AppendMessageChar(text);
                if (fast) continue;
                return TypewriterTyping;
            case 'b':
                // Moved past the code before waiting, or the same \b would stop the text again
                // after the button.
                w.readPos += 2;
                w.state = MessageWaitingButton;
                return TypewriterWaitingButton;
            case 'c':
                std::memset(w.text, 0, size_t(w.bufferSize));
                w.line = w.column = 0;
                w.readPos += 2;
                continue;
            case 'e': w.state = MessageAtEnd; return TypewriterAtEnd;
            case 'n':
                NewMessageLine();
                w.readPos += 2;
                continue;
            case 'w':
                if (fast) {
                    w.readPos += 2;
                    continue;
                }
                // At speed 3 the pause lasts six calls when the counter starts from 0. Speed 0
                // counts as fast and never gets here, so the divisor is not zero.
                MessagePauseCounter = (MessagePauseCounter + 1) % (2 * w.speed);
                if (MessagePauseCounter == 0) w.readPos += 2;
                return TypewriterTyping;
            default:
                if (CharByteCount(text + w.readPos + 1) == 2) {
                    w.readPos += 1;  // the backslash is dropped; the character is typed
                    continue;
                }
                // The code is passed before it is returned, so the caller gets it once.
                w.readPos += 2;
                // A code byte that reads like one of the results above
                // (bytes 1-3 and 0xFF) has no meaning: it is skipped.
                if (IsResultCode(static_cast<int8_t>(d))) continue;
                return static_cast<int8_t>(d);
            }
        }
        if (!fast && ++w.paceCounter % w.speed != 0) return TypewriterTyping;
        AppendMessageChar(text);
        if (!fast) return TypewriterTyping;
    }
}

void DrawMessageLines(int font, int x, int y, uint32_t colour, int lineGap, double scale) {
    const MessageWindowRecord& w = MessageWindow;
    if (!w.enabled || w.lineLength <= 0) return;
    if (!IsFontHandleValid(font)) font = DefaultFont;
    FontInfo info{};
    const int size = GetFontInfo(font, &info) == 0 ? info.size : 0;
    // One byte longer than a line, so the copy stays terminated even if a line fills its whole
    // length.
    std::string line(size_t(w.lineLength) + 1, '\0');
    for (int i = 0; i < w.lineCount; ++i) {
        std::memcpy(line.data(), w.text + ptrdiff_t(i) * w.lineLength, size_t(w.lineLength));
        if (scale != 0.0 && scale != 1.0)
            DrawTextScaled(x, int(y + i * (scale * size + lineGap)), scale, scale, line.c_str(), colour, font);
        else
            DrawText(x, y + i * (size + lineGap), line.c_str(), colour, font);
    }
}

int MeasureMessageWidth(int font) {
    const MessageWindowRecord& w = MessageWindow;
    if (!w.enabled || w.lineLength <= 0) return 0;
    int widest = 0;
    for (int i = 0; i < w.lineCount; ++i) {
        const char* line = w.text + ptrdiff_t(i) * w.lineLength;
        // The length is capped at the line's own bytes, so a full line is not measured on into the
        // next.
        widest = std::max(widest, GetTextWidth(line, int(strnlen(line, size_t(w.lineLength))), font));
    }
    return widest;
}
