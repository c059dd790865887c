// The answer of a yes/no question: every yes/no box of the screens (the
// menus' box, the item screen's, the pause menu's save and end dialogs)
// answers in these terms.
#pragma once

enum YesNoAnswer { YesNoWaiting = -1, YesNoYes = 0, YesNoNo = 1, YesNoCancelled = 2 };

// No, or the question was cancelled.
constexpr bool IsNoOrCancelled(YesNoAnswer answer) { return answer == YesNoNo || answer == YesNoCancelled; }
