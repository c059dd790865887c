// Kit text input: one-line editors for names, addresses and codes, fed by the
// window's text and editing events (an input method's composition shows at the
// caret until it is committed), and the system clipboard.
//
// Texts are code page 932. While an editor is active the keys act on it:
// Enter confirms, Escape cancels (when allowed), Backspace and Delete remove
// a character, Left, Right, Home and End move the caret, Ctrl+V pastes.
// Characters that the editor's limits refuse are dropped; a paste keeps what
// fits. Two-byte characters are never split.
//
// Typing is never lost to a slow frame: what is typed while no field has the
// keyboard (in the frame a field opens, while a screen fades in to it) waits,
// in order, and the next field to get the keyboard takes it first. What was
// typed up to a key press the game took as one of its own keys (TakeKeyPress)
// is the game's and is dropped.
#pragma once

#include <cstdint>
#include <string>

// Answers the handle, or -1 for a maximum below 1.
int MakeTextInput(int maxBytes, int cancelAllowed, int singleByteOnly, int digitsOnly, int doubleByteOnly);
// Replaces the text (cut to the maximum at a character boundary); the caret
// goes to its end. 0, or -1 for an invalid handle.
int SetTextInputString(const char* text, int handle);
// Gives the keyboard to one editor (its state goes back to editing; the
// typing that waits goes to it at once), or to none with -1. 0, or -1 for an
// invalid handle.
int SetActiveTextInput(int handle);
int GetActiveTextInput();  // -1 when none
// Where an editor stands.
enum TextInputStatus : int {
    TextInputInvalid = -1,  // no editor has that handle
    TextInputEditing = 0,
    TextInputConfirmed = 1,
    TextInputCancelled = 2,
};
TextInputStatus CheckTextInput(int handle);
// Copies the text into `buffer`, which must hold the editor's maximum + 1
// bytes. 0, or -1 for an invalid handle.
int GetTextInputString(char* buffer, int handle);
// The text and, while the editor is active, the caret and any composition,
// with the text-input font at (x, y). 0, or -1.
int DrawTextInput(int x, int y, int handle);
int DeleteTextInput(int handle);  // 0, or -1
// Deletes every field and drops the typing that waits.
void DeleteAllTextInputs();

// The game took the key or button press with event number `pressEvent`
// (InputSample names it; 0 does nothing) as one of its own keys while no
// field had the keyboard. When a field gets the keyboard in the same frame,
// it takes what was typed after the first press taken in the frame; when the
// frame ends without one, what was typed up to the last press taken, that
// press's own character included, is dropped.
void TakeKeyPress(uint64_t pressEvent);

// Settings shared by all editors.
void SetTextInputFont(int font);
void SetCaretBlink(int on);
void SetCaretBlinkPeriod(int milliseconds);
// The 17 colours, in this order: normal text, normal caret, conversion text
// background, conversion caret, conversion underline, selected conversion
// text, input-mode text, normal text edge, selected conversion text edge,
// input-mode text edge, candidate window edge, candidate window background,
// selection background, selected text, selected text edge, conversion text,
// conversion text edge.
enum TextInputColourRole {
    kInputNormalText, kInputNormalCaret, kInputConversionBack, kInputConversionCaret, kInputConversionUnderline,
    kInputSelectedConversionText, kInputModeText, kInputNormalTextEdge, kInputSelectedConversionEdge,
    kInputModeTextEdge, kInputCandidateEdge, kInputCandidateBack, kInputSelectionBack, kInputSelectedText,
    kInputSelectedTextEdge, kInputConversionText, kInputConversionTextEdge, kInputColourCount
};
void SetTextInputColours(const uint32_t colours[kInputColourCount]);

// The caret position in bytes (tests).
int GetTextInputCaret(int handle);

// The system clipboard, code page 932. 0, or -1 when it is not available.
int SetClipboardText(const char* text);
std::string GetClipboardText();

// Internal to the platform layer: the input module starts the editors'
// window input with its own, and hands every window event here first, with
// the event's number.
union SDL_Event;
void TextInputStartup();
// Called by SampleInput: a frame ended.
void TextInputSampled();
void TextInputHandleSdlEvent(const SDL_Event& event, uint64_t number);
