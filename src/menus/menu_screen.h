// The pieces every menu screen shares: the life cycle (set-up, load, fade
// in, input, fade out, free and leave) with its fade step, the screen's
// picture table, the button tests, the row slide, cursor wrapping and bounded
// message lines. A screen keeps its own states and its drawing on top of
// these.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>

#include "battle_scene/menu_field_links.h"
#include "data/sound_ids.h"
#include "framework/input_counters.h"
#include "framework/screen_images.h"
#include "framework/yes_no.h"

// --- Life cycle --------------------------------------------------------------------------
enum MenuState : uint8_t {
    MenuPrepare = 0,  // the screen's own set-up
    MenuLoad = 1,     // queue the pictures, wait until nothing is pending
    MenuFadeIn = 2,   // the black overlay falls by the fade step
    MenuInput = 3,    // the screen's input
    MenuFadeOut = 4,  // the overlay rises by the fade step
    MenuLeave = 5,    // free the pictures, write the next scene
};

struct MenuLifeCycle {
    MenuState state = MenuPrepare;
    int32_t fadeAlpha = 255;
    int32_t fadeStep = 24;
    SceneId nextScene{};  // written into CurrentScene when the screen leaves
};

// State 1: queues the table (loaded rows are skipped) and answers true, with
// the state moved on to the fade-in, once nothing is pending.
bool StepMenuLoad(MenuLifeCycle& menu, const char* folder, std::span<const ScreenImage> images);
// States 2 and 4: one fade step; the fade-in ends in the input state, the
// fade-out in the leave state.
void StepMenuFade(MenuLifeCycle& menu);
// Starts the fade-out toward `nextScene`.
void LeaveMenuTo(MenuLifeCycle& menu, SceneId nextScene);
// State 5: frees the table, writes the next scene, back to the set-up state.
void FinishMenu(MenuLifeCycle& menu, std::span<const ScreenImage> images);

// --- Buttons -----------------------------------------------------------------------------
// Cursor moves: the first frame, then every 16th held frame (1, 17, 33, ...).
inline bool MenuCursorRepeat(Button button) { return ButtonRepeat16(button); }
// Confirmations: a hold count of exactly 1.
inline bool MenuPress(Button button) { return ButtonPressed(button); }

// --- Widgets -----------------------------------------------------------------------------
// A cursor over `count` rows moved by `delta` with wrap-around; a count
// below 1 leaves 0.
int WrapCursor(int cursor, int delta, int count);
// Up and down (pressed or repeating) each move a wrapping cursor with the
// cursor sound, up first; answers true when either moved.
bool StepWrappingList(int8_t& cursor, int count);
// The row slide: a value less than `step` from its target takes the target,
// else it moves by `step` toward it. Answers true once at the target.
bool ApproachRow(float& value, float target, float step);

// The easing of cursors, panels and flying pictures: a third of the
// remaining way per frame, the target once less than 1 away. Answers true
// once at the target.
bool EaseThird(float& value, float target);

// The yes/no box: up chooses yes, down no (cursor sound); confirm answers
// (confirm sound), cancel closes it (cancel sound). The box hides itself
// once answered or cancelled.
struct MenuYesNo {
    uint8_t shown = 0;
    int32_t cursor = 0;  // 0 yes (upper), 1 no (lower)
    void Show() {
        shown = 1;
        cursor = 0;
    }
};
YesNoAnswer StepYesNo(MenuYesNo& box);

// --- Flags and texts ---------------------------------------------------------------------
// CloseAllMenusFlag, which the field's pause menu reads, is the framework's
// (framework/scenes.h): the options screen sets it too.

// Formats a message line into a fixed buffer; the text is cut at the buffer's
// end. Names are only ever arguments, never the format.
__attribute__((format(printf, 3, 4))) void FormatMenuLine(char* out, int size, const char* format, ...);
