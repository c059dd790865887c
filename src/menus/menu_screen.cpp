#include "menus/menu_screen.h"

#include <cstdio>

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
        menu.fadeAlpha -= menu.fadeStep;
        if (menu.fadeAlpha <= 0) {
            menu.fadeAlpha = 0;
            menu.state = MenuInput;
        }
    } else if (menu.state == MenuFadeOut) {
        menu.fadeAlpha += menu.fadeStep;
        if (menu.fadeAlpha >= 255) {
            menu.fadeAlpha = 255;
            menu.state = MenuLeave;
        }
    }
}

void LeaveMenuTo(MenuLifeCycle& menu, uint8_t nextScene) {
    menu.nextScene = nextScene;
    menu.state = MenuFadeOut;
}

void FinishMenu(MenuLifeCycle& menu, std::span<const ScreenImage> images) {
    FreeScreenImages(images);
    CurrentScene = menu.nextScene;
    menu.state = MenuPrepare;
}

int WrapCursor(int cursor, int delta, int count) {
    if (count < 1) return 0;
    int c = (cursor + delta) % count;
    return c < 0 ? c + count : c;
}

bool StepWrappingList(int8_t& cursor, int count) {
    int delta = 0;
    if (MenuCursorRepeat(ButtonUp)) delta = -1;
    else if (MenuCursorRepeat(ButtonDown)) delta = 1;
    if (delta == 0) return false;
    cursor = int8_t(WrapCursor(cursor, delta, count));
    PlaySoundEffect(SoundCursor);
    return true;
}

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

bool EaseThird(float& value, float target) {
    const float gap = target - value;
    if (gap > -1.0f && gap < 1.0f) value = target;
    else value += gap / 3.0f;
    return value == target;
}

void KeepCursorInView(int32_t& cursor, int32_t& top, int count, int visible, int lowestRow) {
    if (count < 1) {
        cursor = top = 0;
        return;
    }
    if (cursor < 0) cursor = 0;
    if (cursor > count - 1) cursor = count - 1;
    if (cursor - top > lowestRow) top = cursor - lowestRow;
    if (cursor < top) top = cursor;
    const int lastTop = count > visible ? count - visible : 0;
    if (top > lastTop) top = lastTop;
    if (top < 0) top = 0;
}

YesNoAnswer StepYesNo(MenuYesNo& box) {
    if (!box.shown) return YesNoWaiting;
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

bool MenuTimedMessage::Step(int32_t duration, bool cancelEnds) {
    ++frames;
    if (frames > duration) return true;
    return MenuPress(ButtonConfirm) || (cancelEnds && MenuPress(ButtonCancel));
}

void FormatMenuLine(char* out, int size, const char* format, ...) {
    if (size < 1) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(out, size_t(size), format, args);
    va_end(args);
}
