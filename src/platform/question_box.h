// A modal question with Yes and No buttons.
#pragma once

// Shows `text` (UTF-8) under `caption`: 1 for Yes, 0 for No. Without a display
// (or with SDL_VIDEODRIVER offscreen or dummy) the question goes to standard
// error and is answered No, so an unattended run never takes the Yes path.
int ShowYesNoBox(const char* text, const char* caption);
// Tests: answer every question with `answer` (1 Yes, 0 No) and record it in
// standard error; -1 goes back to asking.
void SetYesNoBoxAnswer(int answer);
