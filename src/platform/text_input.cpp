#include "platform/text_input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>

#include "platform/draw.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

struct TextInputRecord {
    int maxBytes = 0;
    bool cancelAllowed = false, singleByteOnly = false, digitsOnly = false, doubleByteOnly = false;
    std::string text;
    int caret = 0;  // byte index, always at a character boundary
    TextInputStatus state = TextInputEditing;
};

std::map<int, TextInputRecord> gInputs;
int gNextInput = 1;
int gActive = -1;
int gFont = -1;
bool gBlink = true;
int gBlinkPeriod = 500;
std::string gComposition;
uint32_t gColours[kInputColourCount] = {};

// A window event for the editors: text, a composition or a key.
struct TypedEvent {
    uint64_t number;  // the event's number (input.h)
    uint32_t type;    // SDL_TEXTINPUT, SDL_TEXTEDITING or SDL_KEYDOWN
    SDL_Keysym key;
    std::string text;  // code page 932
};
// Typing while no field has the keyboard, oldest first, waiting for the next
// field that gets it.
std::deque<TypedEvent> gTyped;
constexpr size_t kMaxTyped = 256;
// An input method has composed text in this run.
bool gImeComposed = false;
// The first and the last of the presses that the game took as its keys
// since the last input sample (by event number; 0 for none).
uint64_t gFirstTaken = 0, gLastTaken = 0;

TextInputRecord* Find(int handle) {
    auto it = gInputs.find(handle);
    return it == gInputs.end() ? nullptr : &it->second;
}

// SDL makes text while its text input is on, and only then, so it stays on
// for typing that comes before a field gets the keyboard. An input method
// that composes takes the keys it composes with from the game, so once one
// has composed, text input is on only while a field has the keyboard.
void UpdateSdlTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const bool on = gActive != -1 || !gImeComposed;
    if (on && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!on && SDL_IsTextInputActive()) SDL_StopTextInput();
}

void Deactivate() {
    gActive = -1;
    gComposition.clear();
    UpdateSdlTextInput();
}

// Inserts code page 932 characters at the caret, those the editor accepts and
// that fit.
void Insert(TextInputRecord& r, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const int n = CharByteCount(text.c_str() + i);
        const std::string ch = text.substr(i, size_t(n));
        i += size_t(n);
        const auto c = uint8_t(ch[0]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) continue;
        if (n == 1 && IsLeadByte(c)) continue;  // half a character
        if (r.singleByteOnly && n != 1) continue;
        if (r.doubleByteOnly && n != 2) continue;
        if (r.digitsOnly && !(n == 1 && c >= '0' && c <= '9')) continue;
        if (int(r.text.size()) + n > r.maxBytes) break;
        r.text.insert(size_t(r.caret), ch);
        r.caret += n;
    }
}

// Byte index of the character before `pos`.
int PreviousChar(const std::string& text, int pos) {
    int i = 0, last = 0;
    while (i < pos) {
        last = i;
        i += CharByteCount(text.c_str() + i);
    }
    return last;
}

void HandleKey(TextInputRecord& r, const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        r.state = TextInputConfirmed;
        Deactivate();
        break;
    case SDLK_ESCAPE:
        if (r.cancelAllowed) {
            r.state = TextInputCancelled;
            Deactivate();
        }
        break;
    case SDLK_BACKSPACE:
        if (r.caret > 0) {
            const int from = PreviousChar(r.text, r.caret);
            r.text.erase(size_t(from), size_t(r.caret - from));
            r.caret = from;
        }
        break;
    case SDLK_DELETE:
        if (r.caret < int(r.text.size())) r.text.erase(size_t(r.caret), size_t(CharByteCount(r.text.c_str() + r.caret)));
        break;
    case SDLK_LEFT:
        if (r.caret > 0) r.caret = PreviousChar(r.text, r.caret);
        break;
    case SDLK_RIGHT:
        if (r.caret < int(r.text.size())) r.caret += CharByteCount(r.text.c_str() + r.caret);
        break;
    case SDLK_HOME: r.caret = 0; break;
    case SDLK_END: r.caret = int(r.text.size()); break;
    case SDLK_v:
        if (key.mod & KMOD_CTRL) Insert(r, GetClipboardText());
        break;
    default: break;
    }
}

uint32_t Colour(int role) { return gColours[role]; }

// Drops the typing up to the press with event number `press`, the press's
// own character included (it follows its key).
void DropTypingUpTo(uint64_t press) {
    bool pressDropped = false;
    while (!gTyped.empty() && gTyped.front().number <= press) {
        pressDropped = gTyped.front().number == press && gTyped.front().type == SDL_KEYDOWN;
        gTyped.pop_front();
    }
    if (pressDropped && !gTyped.empty() && gTyped.front().type == SDL_TEXTINPUT) gTyped.pop_front();
}

// Applies an event to the field with the keyboard.
void Apply(const TypedEvent& e) {
    TextInputRecord* r = Find(gActive);
    if (!r) return;
    switch (e.type) {
    case SDL_TEXTINPUT:
        gComposition.clear();
        Insert(*r, e.text);
        break;
    case SDL_TEXTEDITING: gComposition = e.text; break;
    case SDL_KEYDOWN:
        // While a composition runs the input method owns the keys.
        if (gComposition.empty()) HandleKey(*r, e.key);
        break;
    default: break;
    }
}

}  // namespace

int MakeTextInput(int maxBytes, int cancelAllowed, int singleByteOnly, int digitsOnly, int doubleByteOnly) {
    if (maxBytes < 1) return -1;
    TextInputRecord r;
    r.maxBytes = maxBytes;
    r.cancelAllowed = cancelAllowed != 0;
    r.singleByteOnly = singleByteOnly != 0;
    r.digitsOnly = digitsOnly != 0;
    r.doubleByteOnly = doubleByteOnly != 0;
    const int id = gNextInput++;
    gInputs[id] = r;
    return id;
}

int SetTextInputString(const char* text, int handle) {
    TextInputRecord* r = Find(handle);
    if (!r) return -1;
    r->text.clear();
    for (int i = 0; text && text[i] != 0;) {
        const int n = CharByteCount(text + i);
        if (int(r->text.size()) + n > r->maxBytes) break;
        r->text.append(text + i, size_t(n));
        i += n;
    }
    r->caret = int(r->text.size());
    return 0;
}

int SetActiveTextInput(int handle) {
    if (handle == -1) {
        Deactivate();
        return 0;
    }
    TextInputRecord* r = Find(handle);
    if (!r) return -1;
    r->state = TextInputEditing;
    gActive = handle;
    gComposition.clear();
    UpdateSdlTextInput();
    // What was typed while no field had the keyboard comes first, from the
    // first press the game took in this frame on (which of them opened the
    // field is not known), until an Enter in it confirms the field.
    DropTypingUpTo(gFirstTaken);
    gFirstTaken = gLastTaken = 0;
    while (!gTyped.empty() && gActive == handle) {
        const TypedEvent e = gTyped.front();
        gTyped.pop_front();
        Apply(e);
    }
    return 0;
}

int GetActiveTextInput() { return gActive; }

TextInputStatus CheckTextInput(int handle) {
    TextInputRecord* r = Find(handle);
    return r ? r->state : TextInputInvalid;
}

int GetTextInputString(char* buffer, int handle) {
    TextInputRecord* r = Find(handle);
    if (!r || !buffer) return -1;
    std::copy(r->text.begin(), r->text.end(), buffer);
    buffer[r->text.size()] = 0;
    return 0;
}

int GetTextInputCaret(int handle) {
    TextInputRecord* r = Find(handle);
    return r ? r->caret : -1;
}


int DrawTextInput(int x, int y, int handle) {
    TextInputRecord* r = Find(handle);
    if (!r) return -1;
    const int font = gFont;
    const bool active = handle == gActive;
    auto width = [&](const std::string& s) {
        const int w = GetTextWidth(s.c_str(), int(s.size()), font);
        return w < 0 ? 0 : w;
    };
    FontInfo info{};
    const int height = GetFontInfo(font, &info) == 0 ? info.size : 16;
    const std::string before = r->text.substr(0, size_t(r->caret)), after = r->text.substr(size_t(r->caret));
    int pen = x;
    DrawText(pen, y, before.c_str(), Colour(kInputNormalText), font, Colour(kInputNormalTextEdge));
    pen += width(before);
    const int caretX = pen + (active ? width(gComposition) : 0);
    if (active && !gComposition.empty()) {
        const int w = width(gComposition);
        DrawRect(pen, y, pen + w, y + height, Colour(kInputConversionBack), 1);
        DrawText(pen, y, gComposition.c_str(), Colour(kInputConversionText), font, Colour(kInputConversionTextEdge));
        DrawRect(pen, y + height - 1, pen + w, y + height, Colour(kInputConversionUnderline), 1);
        pen += w;
    }
    DrawText(pen, y, after.c_str(), Colour(kInputNormalText), font, Colour(kInputNormalTextEdge));
    const bool caretShown = !gBlink || gBlinkPeriod <= 0 || (GetMillisecondCount() / gBlinkPeriod) % 2 == 0;
    if (active && caretShown) {
        const uint32_t caret = gComposition.empty() ? Colour(kInputNormalCaret) : Colour(kInputConversionCaret);
        DrawRect(caretX, y, caretX + 2, y + height, caret, 1);
    }
    return 0;
}

int DeleteTextInput(int handle) {
    if (!Find(handle)) return -1;
    if (handle == gActive) Deactivate();
    gInputs.erase(handle);
    return 0;
}

void DeleteAllTextInputs() {
    if (gActive != -1) Deactivate();
    gInputs.clear();
    gTyped.clear();
    gFirstTaken = gLastTaken = 0;
}

void TakeKeyPress(uint64_t pressEvent) {
    if (pressEvent == 0 || gActive != -1) return;
    if (gFirstTaken == 0 || pressEvent < gFirstTaken) gFirstTaken = pressEvent;
    gLastTaken = std::max(gLastTaken, pressEvent);
}

void SetTextInputFont(int font) { gFont = font; }
void SetCaretBlink(int on) { gBlink = on != 0; }
void SetCaretBlinkPeriod(int milliseconds) { gBlinkPeriod = milliseconds; }
void SetTextInputColours(const uint32_t colours[kInputColourCount]) {
    std::copy(colours, colours + kInputColourCount, gColours);
}

int SetClipboardText(const char* text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return -1;
    return SDL_SetClipboardText(Cp932ToUtf8(text ? text : "").c_str()) == 0 ? 0 : -1;
}

std::string GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return {};
    std::string out = Utf8ToCp932(utf8);
    SDL_free(utf8);
    return out;
}

void TextInputSampled() {
    // The frame ended with no field getting the keyboard: every press the
    // game took in it was its own.
    DropTypingUpTo(gLastTaken);
    gFirstTaken = gLastTaken = 0;
}

void TextInputStartup() {
    gFirstTaken = gLastTaken = 0;
    gTyped.clear();
    gComposition.clear();
    gImeComposed = false;
    UpdateSdlTextInput();
}

void TextInputHandleSdlEvent(const SDL_Event& e, uint64_t number) {
    TypedEvent typed{number, e.type, {}, {}};
    switch (e.type) {
    case SDL_TEXTINPUT: typed.text = Utf8ToCp932(e.text.text); break;
    case SDL_TEXTEDITING:
        typed.text = Utf8ToCp932(e.edit.text);
        if (!typed.text.empty()) gImeComposed = true;
        break;
    case SDL_KEYDOWN: typed.key = e.key.keysym; break;
    default: return;
    }
    if (Find(gActive)) {
        Apply(typed);
        return;
    }
    gTyped.push_back(std::move(typed));
    if (gTyped.size() > kMaxTyped) gTyped.pop_front();
}
