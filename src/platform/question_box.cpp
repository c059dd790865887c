/*
 * Writes each question to standard error first, then answers from the scripted value if one is
 * set, otherwise from an SDL message box.
 */
#include "platform/question_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/display.h"

namespace {

int gScriptedAnswer = -1;

}  // namespace

void SetYesNoBoxAnswer(int answer) { gScriptedAnswer = answer; }

int ShowYesNoBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (gScriptedAnswer >= 0) return gScriptedAnswer;
    if (!HasDisplay()) return 0;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // Without SDL video there is no window to ask for, so the box gets no parent.
    SDL_Window* owner = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, owner, caption, text, 2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return 0;
    // Closing the box without a button leaves -1 here, which counts as No.
    return pressed == 1 ? 1 : 0;
}
