/*
 * Turns talk files and choice lists into the window state, then types, animates and draws that
 * state frame by frame. PrepareTalk loads a text, whose control lines are split into codes left in
 * TalkText and arguments stored in tables. RunTalk then moves TalkWindowState from step to step
 * and, as the typewriter reports each code, takes the next table entry, so codes and entries must
 * stay in the same order. DrawTalkWindow reads the same record and keeps only its own counters
 * there. A list must be parsed before the window reaches its choice.
 */
#include "field/talk_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/sound_ids.h"
#include "data/tables.h"
#include "field/event_program.h"
#include "field/field_module.h"
#include "field/player_images.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/cp932.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/files.h"

TalkWindowStateRecord TalkWindowState;
char TalkText[kTalkTextCapacity];

namespace {

TalkWindowStateRecord& W() { return TalkWindowState; }

// True only for a complete double-byte character, so callers can step two bytes without jumping
// over the terminator.
bool Lead(const char* p) { return IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != 0; }

// A bounded text: appends whole pieces only, never past the capacity.
struct Out {
    char* buffer;
    size_t capacity;
    size_t length = 0;
    bool full = false;
    // Adds all of a piece or none of it, counting one byte for the terminator. With capacity 8 and
    // length 5, two bytes fit but three set full. The flag stays set, so no later, shorter piece
    // can land after a gap.
    bool Add(const char* s, size_t n) {
        if (full || length + n + 1 > capacity) {
            full = true;
            return false;
        }
        std::memcpy(buffer + length, s, n);
        length += n;
        buffer[length] = 0;
        return true;
    }
    bool Add(const char* s) { return Add(s, std::strlen(s)); }
    // May be the second half of a double-byte character. In code page 932 such a byte is 0x40 or
    // more, so testing for a line break can't be fooled by it.
    char Last() const { return length ? buffer[length - 1] : 0; }
};

// Copies at most size - 1 bytes of `s`, never ending inside a double-byte
// character.
void CopyField(char* out, size_t size, const char* s, size_t n) {
    size_t i = 0;
    while (i < n && s[i]) {
        const size_t step = Lead(s + i) ? 2 : 1;
        // The size must be at least 1, since size - 1 would wrap at 0. With size 32 and 30 bytes
        // taken, a double-byte character would need byte 32 of 31 usable ones, so the copy ends at
        // 30.
        if (i + step > size - 1 || i + step > n) break;
        i += step;
    }
    std::memcpy(out, s, i);
    out[i] = 0;
}

// A name put into the text as text: a backslash is written as the
// typewriter's own backslash code, control bytes and a cut-off double-byte
// character are left out, so no name can start a code.
void AddName(Out& out, const char* name, size_t size) {
    for (size_t i = 0; i < size && name[i];) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            if (i + 1 >= size || name[i + 1] == 0) break;  // a character cut in half
            out.Add(name + i, 2);
            i += 2;
        } else if (c == '\\') {
            // The doubled backslash passes the second pass of ApplyTalkReplacements as one pair,
            // so the letter after it in the name isn't read as a code.
            out.Add("\\\\", 2);
            i += 1;
        } else {
            if (c >= 0x20) out.Add(name + i, 1);
            i += 1;
        }
    }
}

// "character_expression" (no "_" means expression 0), checked against the
// stand table: an unknown picture becomes no picture.
void ParseStand(const char* text, uint16_t& character, int32_t& expression) {
    int c = 0, e = 0;
    std::string s = text;
    // "12" becomes "12_0" and gives character 12, expression 0, while "12_3" gives expression 3.
    // Text that isn't a number leaves both at 0, and RunTalk shows no picture for character 0.
    if (s.find('_') == std::string::npos) s += "_0";
    std::sscanf(s.c_str(), "%d_%d", &c, &e);
    if (c < 0 || c >= kStandCharacters || e < 0 || e >= kStandExpressions) {
        LogPrintf("talk stand picture %d_%d is not in the stand table\n", c, e);
        c = 0, e = 0;
    }
    character = uint16_t(c);
    expression = e;
}

// Removes every "\o", "\s" and "\x" from a plain line.
void AddPlainLine(Out& out, const char* line) {
    for (const char* p = line; *p;) {
        if (Lead(p)) {
            out.Add(p, 2);
            p += 2;
        } else if (p[0] == '\\' && (p[1] == 'o' || p[1] == 's' || p[1] == 'x')) {
            // Each of these codes makes RunTalk take the next table entry. One typed inside a line
            // has no entry of its own and would shift all that follow.
            p += 2;
        } else if (p[0] == '\\' && p[1] != 0) {
            // Copying the pair whole keeps its second byte from being taken as the start of
            // another code: a double backslash followed by "s" stays as it is.
            out.Add(p, 2);
            p += 2;
        } else {
            out.Add(p, 1);
            p += 1;
        }
    }
}

void SplitLines(const char* data, size_t size, std::vector<std::string>& lines) {
    size_t start = 0;
    // Runs one step past the data so that a last line without a line break is still stored.
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            // Data that ends in a line break gives no extra empty line, and empty data gives no
            // lines at all.
            if (i == size && start == size) break;
            size_t end = i;
            if (end > start && data[end - 1] == '\r') --end;
            std::string line(data + start, end - start);
            const size_t zero = line.find('\0');
            if (zero != std::string::npos) line.resize(zero);
            lines.push_back(line);
            start = i + 1;
        }
    }
}

// The next stand character in file order, or 0, no picture, once the table is used up. Expressions
// have their own read position because "\x" takes an expression without a character.
uint16_t TakeStand() {
    TalkWindowStateRecord& w = W();
    return w.standRead < w.standCount ? w.standTable[w.standRead++] : 0;
}
int32_t TakeExpression() {
    TalkWindowStateRecord& w = W();
    return w.expressionRead < w.expressionCount ? w.expressionTable[w.expressionRead++] : 0;
}

// Moves v half of the way to the target; at the target when within 1.
void Halve(float& v, float target) {
    v += (target - v) / 2;
    if (std::fabs(target - v) <= 1) v = target;
}

bool Pressed(Button b) { return GetButtonCount(b) == 1; }
bool ListRepeat(Button b) {
    const int32_t n = GetButtonCount(b);
    // True at counts 1, 33, 41, 49 and so on: one step at once, a pause, then a step every 8
    // counts.
    return n == 1 || (n > 32 && (n - 33) % 8 == 0);
}

// Gives an empty text where the table has none, because AddName reads its name without a null
// test.
const char* NameColumn(const TextTable& table, uint16_t species) {
    const char* s = TableStringAt(table, species);
    return s ? s : "";
}

}  // namespace

// Works in two passes. The first expands the codes into a buffer, the second tidies page breaks,
// which can only be done once "\n" and "\l" have been turned into the breaks they stand for.
void ApplyTalkReplacements(const char* in, char* out, size_t capacity, const TalkNames& names) {
    if (capacity == 0) return;
    std::vector<char> middle(capacity);
    Out a{middle.data(), capacity};
    middle[0] = 0;
    for (const char* p = in; *p;) {
        if (Lead(p)) {
            a.Add(p, 2);
            p += 2;
            continue;
        }
        // A single backslash at the very end has no letter to go with it and is copied as an
        // ordinary byte.
        if (p[0] != '\\' || p[1] == 0) {
            a.Add(p, 1);
            p += 1;
            continue;
        }
        switch (p[1]) {
        case 'n': a.Add("\n", 1); break;
        case 'p': AddName(a, names.player, 32); break;
        case 't': AddName(a, names.parameter, 32); break;
        case 'd': AddName(a, names.doll, 32); break;
        case 'g':
            // A value other than 0 or 1 puts in nothing.
            if (names.sex == 0) a.Add("Girl");
            else if (names.sex == 1) a.Add("Boy");
            break;
        case 'f': AddName(a, names.favouriteCharacter, 64); break;
        case 'q': AddName(a, names.favouriteDoll, 64); break;
        // The size switch gets a page break in front of it, so the two sizes don't share a page.
        case 'l': a.Add("\\c\\l", 4); break;
        // Codes not handled here stay in the text for the typewriter.
        default: a.Add(p, 2); break;
        }
        p += 2;
    }
    // A page break takes the line breaks around it; a middle dot gets a short
    // pause after it.
    Out b{out, capacity};
    out[0] = 0;
    for (const char* p = middle.data(); *p;) {
        if (Lead(p)) {
            b.Add(p, 2);
            if (static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x45) b.Add("\\w", 2);
            p += 2;
        } else if (p[0] == '\\' && p[1] == 'c') {
            // Takes back one line break already written, and the test below skips one that
            // follows. "Hi", a line break, "\c\o" and "Bye" come out as "Hi\c\oBye", so the new
            // page doesn't begin or the old one end with an empty line.
            if (b.Last() == '\n') b.buffer[--b.length] = 0;
            b.Add(p, 2);
            p += 2;
            if (*p == '\n') ++p;
        } else if (p[0] == '\\' && p[1] != 0) {
            b.Add(p, 2);
            p += 2;
        } else {
            b.Add(p, 1);
            p += 1;
        }
    }
    if (a.full || b.full) LogPrintf("talk text longer than %d bytes; cut\n", int(capacity) - 1);
}

// Line one is the speaker, line two the first stand picture, the rest the text. The read positions
// are not touched here; PrepareTalk sets them back before the talk runs.
void ParseTalkText(const char* data, size_t size, const TalkNames& names) {
    TalkWindowStateRecord& w = W();
    TalkText[0] = 0;
    w.standCount = w.expressionCount = w.nameCount = 0;
    std::memset(w.standTable, 0, sizeof w.standTable);
    std::memset(w.expressionTable, 0, sizeof w.expressionTable);
    std::memset(w.nameTable, 0, sizeof w.nameTable);
    w.speakerName[0] = 0;
    w.standCharacter = 0;
    w.expression = 0;
    std::vector<std::string> lines;
    // Without data there are no lines, which leaves an empty speaker, no picture and an empty
    // text.
    if (data) SplitLines(data, size, lines);
    if (lines.size() > 0) CopyField(w.speakerName, sizeof w.speakerName, lines[0].c_str(), lines[0].size());
    if (lines.size() > 1) {
        char stand[kTalkLineSize];
        CopyField(stand, sizeof stand, lines[1].c_str(), lines[1].size());
        ParseStand(stand, w.standCharacter, w.expression);
    }
    std::vector<char> raw(kTalkTextCapacity);
    Out out{raw.data(), raw.size()};
    raw[0] = 0;
    for (size_t i = 2; i < lines.size(); ++i) {
        char line[kTalkLineSize];
        CopyField(line, sizeof line, lines[i].c_str(), lines[i].size());
        const bool last = i + 1 == lines.size();
        if (line[0] == '\\' && line[1] == 'o') {
            // When the table is full the code is dropped together with its name, so no code is
            // written without an entry.
            if (w.nameCount < kTalkTableSize) {
                CopyField(w.nameTable[w.nameCount++], kTalkNameSize, line + 2, sizeof line - 2);
                out.Add("\\c\\o", 4);
            }
        } else if (line[0] == '\\' && (line[1] == 's' || line[1] == 'j')) {
            // These lines fill one entry in both tables, so both need room. A text with "\s", "\x"
            // and "\s" lines ends with two characters and three expressions.
            if (w.standCount < kTalkTableSize && w.expressionCount < kTalkTableSize) {
                ParseStand(line + 2, w.standTable[w.standCount], w.expressionTable[w.expressionCount]);
                w.standCount++, w.expressionCount++;
                out.Add(line[1] == 's' ? "\\c\\s" : "\\c\\j", 4);
            }
        } else if (line[0] == '\\' && line[1] == 'x') {
            if (w.expressionCount < kTalkTableSize) {
                // The cast keeps the number from being negative: -1 becomes 65535, so only the
                // upper bound needs a test.
                int32_t e = uint16_t(std::atoi(line + 2));
                if (e >= kStandExpressions) {
                    LogPrintf("talk expression %d is not in the stand table\n", e);
                    e = 0;
                }
                w.expressionTable[w.expressionCount++] = e;
                out.Add("\\c\\x", 4);
            }
        } else {
            if (line[0] == '\\') out.Add(line);
            else AddPlainLine(out, line);
            // The last line gets no line break, so the text doesn't end in an empty line. Control
            // lines add none either.
            if (!last) out.Add("\n", 1);
        }
    }
    // Runs over the joined text, not line by line, since a page break may have to take the line
    // break of the line before it.
    ApplyTalkReplacements(raw.data(), TalkText, sizeof TalkText, names);
}

// The names of the progress record, EventDollRecord and TalkTextParameter.
static TalkNames CurrentTalkNames() {
    // The returned record only points at these buffers, so they must outlive the call. The next
    // call overwrites them.
    static char player[33], parameter[33], doll[33];
    CopyField(player, sizeof player, Progress.playerName, sizeof Progress.playerName);
    CopyField(parameter, sizeof parameter, TalkTextParameter, sizeof TalkTextParameter);
    CopyField(doll, sizeof doll, EventDollRecord.nickname, sizeof EventDollRecord.nickname);
    const DollNameTable& t = GetDollNameTable();
    const uint16_t fav = Progress.favouriteSpecies;
    return TalkNames{player, parameter, doll, Progress.sex, NameColumn(t.column2, fav),
                     NameColumn(t.names, fav)};
}

int LoadTalkText(uint16_t talk) {
    TalkText[0] = 0;
    char path[128];
    // Talk 1234 is file 01234.txt in folder 012.
    FormatPath128(path, "%s\\%03d\\%05d.txt", kTalkScriptFolder, talk / 100, talk);
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes)) {
        LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        // Only the text has been cleared by now; speaker, tables and window step are still those
        // of the talk before.
        return -1;
    }
    ParseTalkText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), CurrentTalkNames());
    TalkWindowStateRecord& w = W();
    QueueStandImages(w.standCharacter);
    // Pictures for later switches are queued up front too, so that "\j" can swap them in the
    // middle of typing, where nothing waits for a load.
    for (int i = 0; i < w.standCount; ++i) QueueStandImages(w.standTable[i]);
    return 0;
}

// Starts a talk that RunTalk then carries on. The window mode isn't set here, so it has to be
// right before the text ends. If the file can't be read, the window step is left alone.
int PrepareTalk(uint16_t talk) {
    if (LoadTalkText(talk) < 0) return -1;
    TalkWindowStateRecord& w = W();
    w.standRead = w.expressionRead = w.nameRead = 0;
    ResetMessageWindow(Settings.messageSpeed);
    // Clears the result of the talk before, which RunTalk would otherwise see as a page waiting
    // for a key.
    w.lastResult = TypewriterClosed;
    w.hideCounter = 0;
    w.state = TalkLoadPictures;
    return 0;
}

void ParseTalkList(const char* data, size_t size, uint16_t format) {
    TalkWindowStateRecord& w = W();
    std::vector<std::string> lines;
    if (data) SplitLines(data, size, lines);
    int shown = 0;
    for (size_t i = 1; i < lines.size() && i <= kTalkListRows; ++i) {
        char line[kTalkLineSize];
        CopyField(line, sizeof line, lines[i].c_str(), lines[i].size());
        TalkListRow row{};
        if (format == 1) {
            // The texts are found by their bounds in the line, so a text
            // longer than a row holds is cut, not the row lost.
            int flagA = 0, flagB = 0, value = 0, a0 = -1, a1 = -1, b0 = -1, b1 = -1;
            // %n and %* don't count in the result, so 3 means both flags and the value were read.
            // "5,9,Yes,No,3" gives bounds 4 to 7 and 8 to 10. An empty text stops the scan, and
            // the row is dropped.
            if (std::sscanf(line, "%d,%d,%n%*[^,]%n,%n%*[^,]%n,%d", &flagA, &flagB, &a0, &a1, &b0, &b1, &value) != 3)
                continue;
            if (flagA < 0 || flagA >= 8192 || !GetStoryFlag(uint32_t(flagA))) continue;
            // The first flag decides whether the row is shown, the second which text it has. A
            // second flag out of range, such as -1, counts as not set and keeps the first text.
            const bool b = flagB >= 0 && flagB < 8192 && GetStoryFlag(uint32_t(flagB));
            CopyField(row.text, sizeof row.text, line + (b ? b0 : a0), size_t(b ? b1 - b0 : a1 - a0));
            row.value = value;
        } else {
            int flag = 0, value = 0, t0 = -1, t1 = -1;
            // "7,Tea,12" gives bounds 2 to 5 and value 12.
            if (std::sscanf(line, "%d,%n%*[^,]%n,%d", &flag, &t0, &t1, &value) != 2) continue;
            if (flag < 0 || flag >= 8192 || !GetStoryFlag(uint32_t(flag))) continue;
            CopyField(row.text, sizeof row.text, line + t0, size_t(t1 - t0));
            row.value = value;
        }
        w.rows[shown++] = row;
    }
    if (shown == 0) {
        // Nothing to choose: one empty row whose choice is the same as
        // cancelling, event file 0.
        w.rows[0] = TalkListRow{};
        w.rowCount = 1;
        w.cancelValue = 0;
    } else {
        w.rowCount = shown;
        // Cancelling has the same effect as choosing the last row shown.
        w.cancelValue = w.rows[shown - 1].value;
    }
    w.cursor = 0;
    w.scrollTop = 0;
}

void LoadTalkList(uint16_t list, uint16_t format) {
    TalkWindowStateRecord& w = W();
    char path[128];
    FormatPath128(path, "%s\\%04d.csv", kListScriptFolder, list);
    std::vector<uint8_t> bytes;
    w.cursor = 0;
    w.scrollTop = 0;
    if (!ReadWholeDataFile(path, bytes)) {
        LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        w.rowCount = 1;
        return;
    }
    ParseTalkList(reinterpret_cast<const char*>(bytes.data()), bytes.size(), format);
}

void ResetTalkWindow() {
    TalkWindowStateRecord& w = W();
    // Beyond the limit of 2 in DrawTalkWindow, so the window vanishes at once, without the two
    // frames it otherwise stays after a talk.
    w.hideCounter = 30;
    w.largeText = 0;
    w.standRead = w.expressionRead = w.nameRead = 0;
    ResetMessageWindow(Settings.messageSpeed);
    w.state = TalkIdle;
    w.lastResult = TypewriterClosed;
    FreeStandImages();
}

// Does one frame of the talk and answers TalkRunning until it is over. A non-zero noAdvance stops
// the keys from turning pages, a non-zero hold from closing the window. TalkAnsweredNo and
// TalkChoseBuy are the same number, so the caller must know the window mode to read the answer.
TalkResult RunTalk(uint8_t hold, uint8_t noAdvance) {
    TalkWindowStateRecord& w = W();
    uint8_t advance = 0, close = 0;
    if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) {
        advance = noAdvance == 0;
        close = hold == 0;
    }
    // Direction keys can only close the text; they never turn a page.
    if (w.directionDismissal &&
        (Pressed(ButtonUp) || Pressed(ButtonDown) || Pressed(ButtonLeft) || Pressed(ButtonRight)))
        close = hold == 0;
    w.hold = hold;
    // Developer trace: the talk window's step (a TalkWindowStep) and mode as
    // this frame finds them.
    static std::string tracedTalk;
    TraceOnChange(tracedTalk, "talk state %d mode %d", int(w.state), int(w.windowMode));
    switch (w.state) {
    case TalkIdle:
        // Also releases pictures that the No, Buy and Sell answers leave loaded.
        FreeStandImages();
        w.nameRead = w.standRead = 0;
        w.entryCounter = 0;
        return TalkDone;
    case TalkLoadPictures:
        if (CountPendingLoads() != 0) return TalkRunning;
        w.state = TalkStandIn;
        w.standOffset = 20;
        w.standAlpha = 0;
        [[fallthrough]];
    case TalkStandIn:
        // Typing waits for at least 11 counts, even without a picture. The count goes on through a
        // picture switch, so there only the fade is waited for.
        w.entryCounter += 1;
        if (w.standCharacter != 0) {
            Halve(w.standOffset, 0);
            Halve(w.standAlpha, 255);
            if (w.standAlpha != 255) return TalkRunning;
        }
        if (w.entryCounter >= 11) w.state = TalkTyping;
        return TalkRunning;
    case TalkTyping: {
        // Must come before the typewriter runs: lastResult still tells what the key press is
        // answering.
        if ((w.lastResult == TypewriterWaitingButton || w.lastResult == TypewriterAtEnd) && advance) PlaySoundEffect(SoundMessageNext);
        const int r = RunMessageTypewriter(TalkText, advance, close);
        w.lastResult = r;
        switch (r) {
        case TypewriterClosed:
        case TypewriterNothing:
            w.switchPending = 0;
            w.state = TalkStandOut;
            break;
        case 'j':
            // "\j" changes the picture in place, without the fade that "\s" goes through.
            w.standCharacter = TakeStand();
            w.expression = TakeExpression();
            break;
        case 'l': w.largeText = !w.largeText; break;
        case 'o':
            if (w.nameRead < w.nameCount) std::memcpy(w.speakerName, w.nameTable[w.nameRead++], kTalkNameSize);
            else w.speakerName[0] = 0;
            break;
        case 's':
            // Marks the fade-out as a switch, so that the stand-out step goes back to loading
            // instead of ending the talk. The closing case writes 0 for the same reason.
            w.switchPending = 1;
            w.state = TalkStandOut;
            break;
        case 'x': w.expression = TakeExpression(); break;
        default: break;
        }
        return TalkRunning;
    }
    case TalkStandOut:
        if (w.standCharacter != 0) {
            Halve(w.standOffset, 20);
            Halve(w.standAlpha, 0);
            if (w.standAlpha != 0) return TalkRunning;
            w.standCharacter = 0;
            w.standAlpha = 0;
            w.expression = 0;
        }
        w.state = TalkIdle;
        if (w.switchPending) {
            // Read only now, when the old picture is invisible. The speaker and the typed text are
            // left alone, and typing resumes after the new picture has faded in.
            w.standCharacter = TakeStand();
            w.expression = TakeExpression();
            w.state = TalkLoadPictures;
            return TalkRunning;
        }
        if (w.windowMode == TalkPlain) {
            FreeStandImages();
            return TalkDone;
        }
        w.state = TalkChoosing;
        w.cursor = 0;
        return TalkRunning;
    case TalkChoosing: {
        const bool confirm = Pressed(ButtonConfirm), cancel = Pressed(ButtonCancel);
        if (w.windowMode == TalkYesNo) {
            // Each key acts in turn, with its sound also where the cursor
            // already is.
            if (Pressed(ButtonUp)) w.cursor = 0, PlaySoundEffect(SoundCursor);
            if (Pressed(ButtonDown)) w.cursor = 1, PlaySoundEffect(SoundCursor);
            // Uses the cursor as this frame's keys have left it. Confirm is tested before cancel
            // and wins if both are pressed.
            if (confirm) {
                PlaySoundEffect(SoundConfirm);
                w.state = TalkIdle;
                if (w.cursor == 1) return TalkAnsweredNo;
                FreeStandImages();
                return TalkDone;
            }
            if (cancel) {
                PlaySoundEffect(SoundCancel);
                w.state = TalkIdle;
                return TalkAnsweredNo;
            }
            return TalkRunning;
        }
        if (w.windowMode == TalkShop) {
            // Adding 2 modulo 3 is one step back without going below 0: from Buy at 0 the cursor
            // wraps to Leave at 2.
            if (Pressed(ButtonUp)) w.cursor = uint8_t((w.cursor + 2) % 3), PlaySoundEffect(SoundCursor);
            if (Pressed(ButtonDown)) w.cursor = uint8_t((w.cursor + 1) % 3), PlaySoundEffect(SoundCursor);
            if (confirm) {
                PlaySoundEffect(SoundConfirm);
                w.state = TalkIdle;
                if (w.cursor == 0) return TalkChoseBuy;
                if (w.cursor == 1) return TalkChoseSell;
                FreeStandImages();
                return TalkDone;
            }
            if (cancel) {
                PlaySoundEffect(SoundCancel);
                w.state = TalkIdle;
                FreeStandImages();
                return TalkDone;
            }
            return TalkRunning;
        }
        if (w.windowMode == TalkList) {
            // Bounds the count to 1 to 32 before the cursor is used as an index into the rows.
            const int rows = w.rowCount < 1 ? 1 : w.rowCount > kTalkListRows ? kTalkListRows : w.rowCount;
            if (ListRepeat(ButtonUp) && w.cursor > 0) w.cursor -= 1, PlaySoundEffect(SoundCursor);
            if (ListRepeat(ButtonDown) && w.cursor < rows - 1) w.cursor += 1, PlaySoundEffect(SoundCursor);
            if (w.cursor >= rows) w.cursor = uint8_t(rows - 1);
            // Keeps the cursor among the five visible rows. One step per row is enough to catch up
            // from any distance: cursor 7 with scrollTop 0 ends at scrollTop 3.
            for (int i = 0; i < rows; ++i) {
                if (w.cursor - w.scrollTop > 4) w.scrollTop += 1;
                if (w.cursor - w.scrollTop < 0) w.scrollTop -= 1;
            }
            if (confirm) {
                PlaySoundEffect(SoundConfirm);
                w.state = TalkIdle;
                w.chosenValue = w.rows[w.cursor].value;
                FreeStandImages();
                return TalkDone;
            }
            if (cancel) {
                PlaySoundEffect(SoundCancel);
                w.state = TalkIdle;
                w.chosenValue = w.cancelValue;
                FreeStandImages();
                return TalkDone;
            }
            return TalkRunning;
        }
        return TalkRunning;
    }
    default: return TalkRunning;
    }
}

// The right and bottom edges are fixed at 472 and 265, so only left and top follow the contents.
// The corners keep their 6 by 6 pixels while the edges and the middle are stretched.
void DrawListFrame(int image, int left, int top) {
    const int srcX[4] = {0, 6, 168, 174}, srcY[4] = {0, 6, 70, 76};
    const int dstX[4] = {left, left + 6, 466, 472}, dstY[4] = {top, top + 6, 259, 265};
    // The nine slices share the picture's pixels and live as long as it does
    // (deleting one would free the picture itself), so they are cut once per
    // picture and cut again only when it was replaced or freed.
    static int source = 0;
    static int pieces[9] = {};
    if (image != source || !IsImageValid(pieces[0])) {
        source = image;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                pieces[r * 3 + c] =
                    DeriveImage(srcX[c], srcY[r], srcX[c + 1] - srcX[c], srcY[r + 1] - srcY[r], image);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (pieces[r * 3 + c] > 0)
                DrawImageStretched(dstX[c], dstY[r], dstX[c + 1], dstY[r + 1], pieces[r * 3 + c], 1);
}

void DrawTalkWindow() {
    TalkWindowStateRecord& w = W();
    // An idle window is still drawn for two frames, with the counter at 1 and 2, which bridges a
    // short gap between talks.
    if (w.state != TalkIdle) w.hideCounter = 0;
    else if (w.hideCounter < 30) w.hideCounter += 1;
    if (w.state == TalkIdle && w.hideCounter > 2) return;
    static int layer = -1;
    // Made once and kept. If that fails, nothing is drawn and the next call tries again.
    if (layer < 0) layer = MakeRenderTarget(480, 360, 1);
    if (layer < 0) return;
    const int previous = GetDrawTarget();
    SetDrawTarget(layer);
    FillImage(layer, 0, 0, 0, 0);
    const int font = GetLargeFont(-1);
    const uint32_t black = MakeColor(0, 0, 0);
    int boxWidth = 0;
    if (w.speakerName[0]) {
        int width = GetTextWidth(w.speakerName, int(std::strlen(w.speakerName)), font);
        const int own = width;
        // Short names are centred in a width of 70. A 40 wide name starts at 35 - 20 + 8 = 23 in a
        // box 78 wide; a 100 wide one starts at 8 in a box of 108.
        if (width < 70) width = 70;
        boxWidth = width + 8;
        DrawText(width / 2 - own / 2 + 8, 253, w.speakerName, black, font);
    }
    // One cursor picture serves every purpose: turned by this angle beside a choice, by half a
    // turn above a list, and unturned below it.
    const double up = -PI / 2;
    if (w.state == TalkChoosing && w.windowMode == TalkYesNo) {
        DrawImage(380, 211, CommonImages.yesNoBox, 1);
        DrawText(404, 217, "Yes", black, font);
        DrawText(404, 239, "No", black, font);
        DrawImageRotated(400, 226 + 22 * w.cursor, 1.0, up, CommonImages.cursor, 1);
    } else if (w.state == TalkChoosing && w.windowMode == TalkShop) {
        DrawImage(380, 189, CommonImages.shopBox, 1);
        DrawText(404, 195, "Buy", black, font);
        DrawText(404, 217, "Sell", black, font);
        DrawText(404, 239, "Leave", black, font);
        DrawImageRotated(400, 204 + 22 * w.cursor, 1.0, up, CommonImages.cursor, 1);
    } else if (w.state == TalkChoosing && w.windowMode == TalkList) {
        const int n = w.rowCount;
        // The last visible row stays at y 239 whatever the count: one row starts at 239, four at
        // 173, five or more at 151.
        const int top = n > 4 ? 151 : 261 - 22 * n;
        int widest = 0;
        // Measures the hidden rows too, so the frame keeps its width while the list scrolls.
        for (int i = 0; i < n; ++i) {
            const int tw = GetTextWidth(w.rows[i].text, int(std::strlen(w.rows[i].text)), font);
            if (tw > widest) widest = tw;
        }
        DrawListFrame(CommonImages.listBox, 418 - widest, top - 6);
        const int s = w.scrollTop;
        for (int i = s; i <= s + 4 && i < n; ++i)
            DrawText(496 - (widest + 54), top + 22 * (i - s), w.rows[i].text, black, font);
        DrawImageRotated(490 - (widest + 54), top + 22 * (w.cursor - s) + 9, 1.0, up, CommonImages.cursor, 1);
        w.arrowCounter += 1;
        // Moves both arrows by one pixel every 32 draws, in opposite directions.
        const int k = (w.arrowCounter / 32) % 2;
        if (s > 0) DrawImageRotated(456, top + 2 + k, 1.0, -2 * up, CommonImages.cursor, 1);
        if (s + 4 < n - 1) DrawImageRotated(456, 257 - k, 1.0, 0.0, CommonImages.cursor, 1);
    }
    DrawMessageLines(font, 15, 284, black, 3, w.largeText ? 3.0 : 1.0);
    if ((w.lastResult == TypewriterWaitingButton || w.lastResult == TypewriterAtEnd) && w.state == TalkTyping && !w.hold) {
        w.pageCursorCounter = (w.pageCursorCounter + 1) % 48;
        DrawImage(466, w.pageCursorCounter > 23 ? 348 : 352, CommonImages.cursor, 1);
    }
    // What follows goes to the caller's target at full size. The order matters: picture, name box,
    // text box, then the layer, so that no box covers the text.
    SetDrawTarget(previous);
    // Both numbers are checked again before they index the image table.
    if (w.state != TalkLoadPictures && w.standCharacter != 0 && w.standCharacter < kStandCharacters && w.expression >= 0 &&
        w.expression < kStandExpressions) {
        const int stand = StandImageTable[w.standCharacter][w.expression];
        int sw = 0, sh = 0;
        GetImageSize(stand, &sw, &sh);
        SetSampleFilter(1);
        SetBlendMode(17, int(w.standAlpha));
        DrawImageRotated(int(760 + w.standOffset), 900 - sh / 2, 1.0, 0.0, stand, 1);
        SetBlendMode(17, 255);
        // Puts full opacity back, or the boxes drawn next would fade with the picture.
        SetSampleFilter(0);
    }
    if (w.speakerName[0]) {
        DrawImageStretched(0, 498, 2 * boxWidth, 544, FieldCommonImages.nameBox[0], 0);
        int nw = 0, nh = 0;
        GetImageSize(FieldCommonImages.nameBox[1], &nw, &nh);
        DrawImageStretched(2 * boxWidth, 498, 2 * boxWidth + 2 * nw, 498 + 2 * nh, FieldCommonImages.nameBox[1], 1);
    }
    DrawImageStretched(0, 544, 960, 720, CommonImages.textBox, 1);
    // The 480 by 360 layer is doubled to 960 by 720, which is why the name box above uses 2 *
    // boxWidth.
    DrawImageStretched(0, 0, 960, 720, layer, 1);
}
