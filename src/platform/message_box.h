// Message boxes: the fatal start-up errors and the update question are shown
// to the player in a desktop box.
#pragma once

#include <string>
#include <vector>

// Shows a modal box with an OK button (texts are code page 932). Without a
// display, or when SDL cannot show it, the text goes to standard error.
void ShowMessageBox(const char* text, const char* caption);

struct ShownMessageBox {
    std::string text;
    std::string caption;
};
// Boxes shown since the last call (tests). Thread-safe.
std::vector<ShownMessageBox> TakeShownMessageBoxes();
// Tests: true sends every box to the list and standard error only, never to
// the screen (the default when SDL_VIDEODRIVER is offscreen or dummy).
void SetMessageBoxesHeadless(bool on);

