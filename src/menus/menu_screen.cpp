/*
 * Drives a menu's life cycle and supplies its cursor, easing, yes/no and text helpers. The state
 * in MenuLifeCycle passes from loading through fade-in to input, then through fade-out to leaving,
 * where FinishMenu switches scene. The steps do not wait: the caller repeats them until the state
 * or return value changes.
 */
#include "menus/menu_screen.h"

#include <cstdio>
#include <utility>

#include "framework/scenes.h"
#include "framework/sound.h"

bool StepMenuLoad(MenuLifeCycle& menu, const char* folder, std::span<const ScreenImage> images) {
    QueueScreenImages(folder, images);
    if (LoadsPending()) return false;
    menu.state = MenuFadeIn;
    return true;
}

void StepMenuFade(MenuLifeCycle& menu) {
    if (menu.state == MenuFadeIn) {
        if (StepFadeIn(menu.fadeAlpha, menu.fadeStep)) menu.state = MenuInput;
    } else if (menu.state == MenuFadeOut) {
        if (StepFadeOut(menu.fadeAlpha, menu.fadeStep)) menu.state = MenuLeave;
    }
}

// Only records the target; CurrentScene stays unchanged until FinishMenu, so the fade-out still
// belongs to this menu.
void LeaveMenuTo(MenuLifeCycle& menu, SceneId nextScene) {
    menu.nextScene = nextScene;
    menu.state = MenuFadeOut;
}

// Needs nextScene already set. Returning to MenuPrepare lets the next opening start afresh.
void FinishMenu(MenuLifeCycle& menu, std::span<const ScreenImage> images) {
    FreeScreenImages(images);
    CurrentScene = menu.nextScene;
    menu.state = MenuPrepare;
}

// The remainder keeps the sign of the sum: cursor 0, delta -1, count 5 gives -1, then 4. An empty
// list gives 0.
int WrapCursor(int cursor, int delta, int count) {
    if (count < 1) return 0;
    int c = (cursor + delta) % count;
    return c < 0 ? c + count : c;
}

bool StepWrappingList(int8_t& cursor, int count) {
    bool moved = false;
    for (const auto& [button, delta] : {std::pair{ButtonUp, -1}, std::pair{ButtonDown, 1}}) {
        if (!MenuCursorRepeat(button)) continue;
        cursor = int8_t(WrapCursor(cursor, delta, count));
        PlaySoundEffect(SoundCursor);
        moved = true;
    }
    return moved;
}

// Snapping the last partial step prevents overshoot and makes the exact float comparison succeed.
bool ApproachRow(float& value, float target, float step) {
    if (value < target) {
        if (target - value < step) value = target;
        else value += step;
    } else if (value > target) {
        if (value - target < step) value = target;
        else value -= step;
    }
    return value == target;
}

// A gap of 9 shrinks to 6, then 4; below 1 it snaps, ending the ever smaller steps.
bool EaseThird(float& value, float target) {
    const float gap = target - value;
    if (gap > -1.0f && gap < 1.0f) value = target;
    else value += gap / 3.0f;
    return value == target;
}

YesNoAnswer StepYesNo(MenuYesNo& box) {
    if (!box.shown) return YesNoWaiting;
    // Arrows come first, so a confirm in the same call answers with the newly chosen row.
    if (MenuPress(ButtonUp)) {
        box.cursor = 0;
        PlaySoundEffect(SoundCursor);
    } else if (MenuPress(ButtonDown)) {
        box.cursor = 1;
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        box.shown = 0;
        PlaySoundEffect(SoundConfirm);
        return box.cursor == 0 ? YesNoYes : YesNoNo;
    }
    if (MenuPress(ButtonCancel)) {
        box.shown = 0;
        PlaySoundEffect(SoundCancel);
        return YesNoCancelled;
    }
    return YesNoWaiting;
}

void FormatMenuLine(char* out, int size, const char* format, ...) {
    // Leaves the buffer untouched when it has no room even for the terminator; longer text is cut
    // to fit.
    if (size < 1) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(out, size_t(size), format, args);
    va_end(args);
}
