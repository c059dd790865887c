// The stat points page: each PP buys one effort point of a stat (at most 64
// a stat and 130 in all); points go to the working copy first and are paid
// and written to the party slot only when confirmed.
#include "menus/training.h"

#include "framework/fonts.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

ReinforceStateRecord& r = Reinforce;
const ReinforceImagesRecord& img = ReinforceImages;

constexpr uint8_t kStatRows = 8;  // six stats, confirm, reset
constexpr uint8_t kPreviewLevel = 50;

int EffortSum(const PuppetRecord& record) {
    int sum = 0;
    for (uint8_t e : record.effort) sum += e;
    return sum;
}

// Left and right while held: the menu repeat, and past 32 frames every fourth.
bool EffortRepeat(Button button) {
    const int32_t v = GetButtonCount(button);
    return ButtonRepeat16(button) || (v > 32 && v % 4 == 1);
}

void OpenConfirmation() {
    r.statSubState = StatPointsAsking;
    r.yesNo.Show();
    PlaySoundEffect(SoundConfirm);
}

void StartLeaving() {
    PlaySoundEffect(SoundCancel);
    r.statSubState = StatPointsLeaving;
    FadeReinforceTo(ReinforceStatsPage);
}

void Confirmation(int paid) {
    const YesNoAnswer answer = StepYesNo(r.yesNo);
    if (answer == YesNoWaiting) return;
    if (answer == YesNoYes) {
        PuppetRecord w = DecodeSlot(r.work);
        w.pp = uint16_t(w.pp - paid);
        // The level byte is refreshed; current HP stays as it was.
        CopyAndRefreshSlot(r.work, &w, 0);
        *r.slot = r.work;
    }
    r.statSubState = StatPointsEditing;
}

// Left, else right, on a stat row; answers whether either acted.
bool ChangePoint(int row, int sw, int sp) {
    PuppetRecord w = DecodeSlot(r.work);
    const PuppetRecord p = DecodeSlot(*r.slot);
    if (EffortRepeat(ButtonLeft)) {
        if (w.effort[row] > p.effort[row]) {
            --w.effort[row];
            CopyAndRefreshSlot(r.work, &w, 0);
            r.minusFlash = 1;
            r.flashCounter = 0;
        }
        return true;
    }
    if (EffortRepeat(ButtonRight)) {
        if (sw < kEffortTotalCap && w.effort[row] < kMaxEffort && sw - sp < w.pp) {
            ++w.effort[row];
            CopyAndRefreshSlot(r.work, &w, 0);
            r.plusFlash = 1;
            r.flashCounter = 0;
        }
        return true;
    }
    return false;
}

// Keys of one frame act in turn: a doll switch skips the moves; up wins over
// down; left and right act on the stat row the move left (a frame that
// starts on Return has no row to change); confirm acts where the cursor
// ended (Return leaves); cancel comes last.
void Editing(int sw, int sp) {
    bool leave = false;
    if (!SwitchReinforceDoll()) {
        const bool fromReturn = r.onReturn != 0;
        if (MenuCursorRepeat(ButtonUp)) MoveReinforceFocus(r.statRow, kStatRows, -1);
        else if (MenuCursorRepeat(ButtonDown)) MoveReinforceFocus(r.statRow, kStatRows, 1);
        if (r.onReturn) {
            if (MenuPress(ButtonConfirm)) leave = true;
        } else {
            const bool changed = r.statRow < 6 && !fromReturn && ChangePoint(r.statRow, sw, sp);
            if (!changed && MenuPress(ButtonConfirm)) {
                if (r.statRow < 7) {
                    OpenConfirmation();
                } else {
                    r.work = *r.slot;
                    PlaySoundEffect(SoundConfirm);
                }
            }
        }
    }
    if (leave) {
        StartLeaving();
        return;
    }
    if (ButtonHeld(ButtonConfirm) || !MenuPress(ButtonCancel)) return;
    if (sw != sp) {
        // Unconfirmed points are dropped first; a second press leaves.
        r.work = *r.slot;
        PlaySoundEffect(SoundCancel);
        return;
    }
    StartLeaving();
}

}  // namespace

void OpenStatPointsPage() {
    r.statSubState = StatPointsEditing;
    r.statRow = 0;
    r.work = *r.slot;
    r.drawPage = ReinforceStatsPage;
    r.yesNo.shown = 0;
}

void StatPointsPageInput() {
    const PuppetRecord w = DecodeSlot(r.work);
    const PuppetRecord p = DecodeSlot(*r.slot);
    const int sw = EffortSum(w), sp = EffortSum(p);
    if (r.flashCounter > 3) {
        r.plusFlash = r.minusFlash = 0;
        r.flashCounter = 60;
    } else {
        ++r.flashCounter;
    }
    switch (r.statSubState) {
    case StatPointsLeaving:
        OpenReinforceMenuPage();
        FadeReinforceIn(ReinforceMenuPage);
        break;
    case StatPointsAsking: Confirmation(sw - sp); break;
    case StatPointsEditing: Editing(sw, sp); break;
    default: break;
    }
}

void DrawStatPointsPage() {
    PuppetRecord w = DecodeSlot(r.work);
    PuppetRecord p = DecodeSlot(*r.slot);
    const uint32_t black = MakeColor(0, 0, 0), blue = MakeColor(16, 16, 224);
    const bool preview = ButtonHeld(ButtonC) || ButtonHeld(ButtonShift);
    DrawDoubled(88, 160, img.statusBase);
    DrawDoubled(88, 122, img.lv50);
    if (preview) {
        SetBlendMode(kBlendAdd, 255);
        DrawDoubled(88, 122, img.lv50);
        SetBlendMode(kBlendAlpha, 255);
    }
    const int font = GetSmallFont(-4);
    char digits[32];
    FormatFullWidthNumber(digits, sizeof digits, kMaxEffort, 1);
    for (int i = 0; i < 6; ++i) {
        const int y = 178 + 50 * i;
        DrawTextScaled(798, y, 2.0, 2.0, digits, black, font);
        const int now = CalcPuppetStat(p, preview ? kPreviewLevel : r.slot->level, i, 0);
        const int after = CalcPuppetStat(w, preview ? kPreviewLevel : r.work.level, i, 0);
        DrawNumberCentred(366, y, now, font, black);
        DrawNumberCentred(546, y, after, font, after != now ? blue : black);
        DrawNumberCentred(724, y, w.effort[i], font, w.effort[i] != p.effort[i] ? blue : black);
    }
    const int sw = EffortSum(w), sp = EffortSum(p);
    DrawNumberCentred(724, 478, sw, font, black);
    FormatFullWidthNumber(digits, sizeof digits, kEffortTotalCap, 1);
    DrawTextScaled(786, 478, 2.0, 2.0, digits, black, font);
    DrawNumberCentred(774, 526, sw - sp, font, sw != sp ? blue : black);
    const int row = r.statRow >= 0 && r.statRow < kStatRows ? r.statRow : 0;
    if (r.plusFlash && img.statusCsr != 0 && img.statusCsr != -1)
        DrawImageStretched(648, 180 + 50 * row, 634, 202 + 50 * row, img.statusCsr, 1);
    if (r.minusFlash) DrawDoubled(258, 180 + 50 * row, img.statusCsr);
    if (!r.onReturn) {
        DrawDoubled(98, 168 + 50 * row, img.statusMenu[row]);
        DrawDoubled(96, 162 + 50 * row, img.csr[0]);
        DrawDoubled(row < 6 ? 852 : 310, 162 + 50 * row, img.csr[1]);
    }
    FormatMenuLine(r.help, sizeof r.help, "%s",
                   r.statSubState == StatPointsAsking ? "Are you sure?" : "Distribute PP to strengthen stats.");
}
