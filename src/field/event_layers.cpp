/*
 * Per-frame state and drawing for what events lay over the field. UpdateLetterboxAndBanner moves
 * the bars and the name banner, the two Step functions advance the fade and the return from
 * battle, and the Draw functions only show the result, apart from the cursor's blink counter.
 * EventLayers holds the bar and banner state, while the fade, message, money window, battle and
 * save state are read from EventRun. FadeOverlay is one shared image, so its users refill it with
 * their own colour before drawing it.
 */
#include "field/event_layers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "data/progress.h"
#include "field/event_program.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "field/sex_chooser.h"
#include "framework/fonts.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"

static void DrawSaveMessageBox();

EventLayersRecord EventLayers;

namespace {

constexpr int32_t kBarHeight = 720 / 12;  // 60
// Ten pixels an update, so the bars need six updates to open or close fully.
constexpr int32_t kBarStep = kBarHeight / 6;

void FillOverlay(int v) { FillImage(FadeOverlay, v, v, v, 255); }

// The banner's name: the map loader keeps the last non-empty map name, so a
// map without a name keeps the banner of the map before.
void CurrentMapName(char out[32]) {
    std::memset(out, 0, 32);
    // Copying 31 bytes into the cleared 32 leaves the last one zero, so the name is terminated
    // even when it fills the buffer.
    std::memcpy(out, MapLoad.bannerText, 31);
}

}  // namespace

void ResetEventLayers() {
    EventLayersRecord& l = EventLayers;
    // The banner starts hidden; a name other than the last one shows it. A
    // game starts with no last name, so its first map's name is shown (when
    // it has one) whatever map the game before it ended on.
    l.bannerPosition = 0;
    l.bannerShowing = 0;
    l.bannerCounter = 0;
    std::memset(l.lastBannerText, 0, sizeof l.lastBannerText);
    l.letterboxHeight = kBarHeight;  // the opening program keeps the bars out
    // Already past the grace period in UpdateLetterboxAndBanner, so the bars start to close on the
    // first update without a letterboxed program.
    l.framesSinceEvent = 30;
}

void UpdateLetterboxAndBanner() {
    EventLayersRecord& l = EventLayers;
    if (EventRun.running && EventRun.letterbox) {
        l.framesSinceEvent = 0;
        l.letterboxHeight = std::min(kBarHeight, l.letterboxHeight + kBarStep);
    } else {
        // The bars hold for seven updates after a letterboxed program (counts 0 to 6) and shrink
        // from the eighth, so a program that follows closely finds them still open.
        if (l.framesSinceEvent > 6) l.letterboxHeight = std::max(0, l.letterboxHeight - kBarStep);
        l.framesSinceEvent = std::min(30, l.framesSinceEvent + 1);
    }

    char name[32];
    CurrentMapName(name);
    bool count = true;
    // A new name restarts the banner from its hidden position, even while the previous one is
    // still sliding.
    if (std::strncmp(name, l.lastBannerText, 32) != 0) {
        l.bannerPosition = 0;
        l.bannerShowing = 1;
        l.bannerCounter = 0;
    } else if (!l.bannerShowing) {
        l.bannerCounter = 0;
        count = false;
    }
    if (count) {
        l.bannerCounter += 1;
        // At 2 pixels an update the banner is fully out at count 30, stays until count 119, and is
        // hidden again at count 149.
        const float target = l.bannerCounter < 120 ? 60.0f : 0.0f;
        if (std::abs(target - l.bannerPosition) <= 2.0f) {
            l.bannerPosition = target;
            if (target == 0.0f) l.bannerShowing = 0;
        } else {
            l.bannerPosition += target > l.bannerPosition ? 2.0f : -2.0f;
        }
    }
    std::memcpy(l.lastBannerText, name, 32);
}

// A step that reaches or passes the target lands on it. From alpha 100 toward 20 by 30 the calls
// give 70, 40 and then 20, and the third answers 0.
int StepFadeOverlay(uint8_t colourKind, int32_t step, int32_t target) {
    EventOverlayRecord& o = EventRun.overlay;
    o.colourKind = colourKind;
    if (step == 0) step = 1;
    if (o.alpha > target) {
        o.alpha -= step;
        if (o.alpha > target) return 1;
    } else if (o.alpha < target) {
        o.alpha += step;
        if (o.alpha < target) return 1;
    }
    o.alpha = target;
    return 0;
}

int StepBattleReturn() {
    int32_t& counter = EventRun.battleFrames;
    // The test uses the value from before the decrement: a counter of 30 answers 1 for 29 calls
    // and ends the transition on the 30th, and a counter of 1 or less ends it at once.
    const int32_t before = counter;
    counter -= 1;
    if (before >= 2) return 1;
    EventRun.battleTransition = 0;
    return 0;
}

void DrawEventOverlay() {
    const EventOverlayRecord& o = EventRun.overlay;
    if (o.alpha <= 0) return;
    SetDrawTarget(MainScreen);
    FillOverlay(o.colourKind == 0 ? 0 : 255);
    SetBlendMode(17, o.alpha);
    DrawImageStretched(0, 0, 960, 720, FadeOverlay, 1);
    SetBlendMode(17, 255);
}

void DrawEventLayer() {
    EventLayersRecord& l = EventLayers;
    SetDrawTarget(MainScreen);
    const int32_t h = l.letterboxHeight;
    if (h > 0) {
        FillOverlay(0);
        DrawImageStretched(0, 0, 960, h, FadeOverlay, 0);
        DrawImageStretched(0, 720 - h, 960, 720, FadeOverlay, 0);
    }
    if (l.bannerPosition != 0.0f) {
        char name[32];
        CurrentMapName(name);
        const int font = GetLargeFont(-1);
        const int w = GetTextWidth(name, int(std::strlen(name)), font);
        // The text is drawn at double size with 30 pixels on either side: a width of 100 makes a
        // 260-pixel plate starting at x 700.
        const int x = 960 - (2 * w + 60);
        const int p = int(l.bannerPosition);
        DrawImageStretched(x, p - 60, 960, p, FieldCommonImages.mapNameBase, 1);
        DrawTextScaled(x + 30, p - 48, 2.0, 2.0, name, MakeColor(0, 0, 0), font);
    }
    const PictureHandleRecord& pic = PictureHandle;
    if (pic.alpha > 0 && pic.handle != 0 && pic.handle != -1) {
        SetBlendMode(17, pic.alpha);
        DrawImage(0, 0, pic.handle, 1);
        SetBlendMode(17, 255);
    }
    if (EventRun.messageShown) {
        const int font = GetLargeFont(0);
        // The width is for single size, so at scale 2.0 the text spans 480 - w to 480 + w and is
        // centred on the screen.
        const int w = MeasureMessageWidth(font);
        DrawMessageLines(font, 480 - w, 350, MakeColor(255, 255, 255), 3, 2.0);
        if (EventRun.messageResult == TypewriterWaitingButton || EventRun.messageResult == TypewriterAtEnd) {
            l.cursorBlink = (l.cursorBlink + 1) % 48;
            DrawImageRotated(480 + w + 16, l.cursorBlink < 24 ? 422 : 418, 2.0, 0.0, CommonImages.cursorW, 1);
        }
    }
    DrawSexChooser();
    DrawSaveMessageBox();
}

void DrawMoneyWindow() {
    if (!EventRun.moneyWindow) return;
    SetDrawTarget(MainScreen);
    char digits[48], text[64];
    FormatFullWidthNumber(digits, sizeof digits, int32_t(Progress.money), 0);
    std::snprintf(text, sizeof text, "%s \x89\x7e", digits);  // the currency character, code page 932
    const int font = GetLargeFont(-1);
    const uint32_t black = MakeColor(0, 0, 0);
    DrawImageStretched(450, 10, 950, 70, FieldCommonImages.mapNameBase, 1);
    DrawTextScaled(460, 22, 2.0, 2.0, "Money", black, font);
    const int w = GetTextWidth(text, int(std::strlen(text)), font);
    DrawTextScaled(940 - 2 * w, 22, 2.0, 2.0, text, black, font);
}

void DrawBattleTransition() {
    const EventRunStateRecord& r = EventRun;
    if (!r.battleTransition) return;
    SetDrawTarget(MainScreen);
    const int32_t counter = r.battleFrames;
    const uint32_t black = MakeColor(0, 0, 0);
    if (r.battleStep == BattleStepReturn) {
        FillOverlay(0);
        // The counter runs down here: 30 is fully black, 15 gives alpha 127 and 0 shows the field.
        SetBlendMode(17, std::clamp(counter * 255 / 30, 0, 255));
        DrawImageStretched(0, 0, 960, 720, FadeOverlay, 1);
    } else if (r.battleKind == BattleWild || r.battleKind == BattleSpecialWild) {
        static const int kDelay[6] = {0, 4, 2, 5, 1, 3};
        FillOverlay(0);
        for (int i = 0; i < 6; ++i) {
            // Strip i starts to darken at count 10 * kDelay[i] and is black ten counts later. At
            // count 25 strips 0 and 4 are black, strip 2 is at 127 and the others are clear; the
            // whole screen is black at 60.
            SetBlendMode(17, std::clamp((counter - 10 * kDelay[i]) * 255 / 10, 0, 255));
            DrawImageStretched(0, 120 * i, 960, 120 * i + 120, FadeOverlay, 1);
        }
    } else if (r.battleKind == BattleOperator) {
        for (int i = 0; i < 8; ++i) {
            // Even columns grow down from the top and odd ones up from the bottom, 12 pixels a
            // count, so they cover the 720 lines at count 60.
            if (i % 2 == 0) DrawRect(120 * i, 0, 120 * i + 120, 12 * counter, black, 1);
            else DrawRect(120 * i, 720 - 12 * counter, 120 * i + 120, 720, black, 1);
        }
    }
    SetBlendMode(17, 255);
}

static void DrawSaveMessageBox() {
    if (EventRun.saveStep != SaveStepSaving && EventRun.saveStep != SaveStepResult) return;
    // The box is laid out on the 480 by 360 surface and then doubled onto MainScreen. The target
    // has to go back to MainScreen before that copy, and later drawing relies on it too.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImageStretched(0, 272, 480, 360, CommonImages.textBox, 1);
    DrawMessageLines(GetLargeFont(-1), 15, 284, MakeColor(0, 0, 0), 3, 1.0);
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
}
