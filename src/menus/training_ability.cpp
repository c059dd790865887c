// The ability page (another ability of the doll's style for 20 PP, under a
// white flash) and the style page (a doll still in its first style takes
// another one once: 20 PP more and a full refill, under a burst animation).
// Both write the party slot at the peak of their effect.
#include <cmath>
#include <cstring>

#include "battle_scene/doll_pictures.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/geometry.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/training.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"

namespace {

// Runs two menu pages as state machines that share one record, r: an open call sets the page up,
// each input call advances it by one step, and the draw calls show whatever state that left.
// Opening copies the party slot into r.work. The change is then made on a record decoded from
// r.work, refreshed into r.work and copied to *r.slot in a single assignment, so backing out
// before that point leaves the party untouched. The open call has to come first, because input and
// drawing rely on the copy, cursors and counters it sets. The style page also queues the doll's
// pictures on opening and marks them for release on every way out.
ReinforceStateRecord& r = Reinforce;
const ReinforceImagesRecord& img = ReinforceImages;

// A full fade from 0 to 255 takes 22 steps of 12 (21 steps reach 252, the next is clamped), and
// the way down takes as many.
constexpr int kFlashStep = 12;
constexpr int kStyleChangePP = 20;
constexpr int kBurstFrames = 120;
constexpr double kCentreX = 480.0, kCentreY = 360.0;

const char* AbilityName(uint16_t id) { return TableStringAt(GetAbilityTable().names, id); }
const char* AbilityDescription(uint16_t id) { return TableStringAt(GetAbilityTable().descriptions, id); }

// A list of `count` rows with the Return button below it: up and down each
// move from where the one before left the cursor; confirm answers true on a
// row, and on Return sets the leave flag, as cancel does while confirm is not
// held.
bool ListWithReturn(int32_t& cursor, int count, bool& leave) {
    // Cleared on each call, so a caller never sees a stale request to leave.
    leave = false;
    if (MenuCursorRepeat(ButtonUp)) MoveReinforceFocus(cursor, count, -1);
    if (MenuCursorRepeat(ButtonDown)) MoveReinforceFocus(cursor, count, 1);
    bool chosen = false;
    if (MenuPress(ButtonConfirm)) {
        // Read after both moves, so a confirm in the same frame as a move acts on the place the
        // cursor ended on.
        if (r.onReturn) leave = true;
        else chosen = count > 0;
    }
    if (MenuPress(ButtonCancel) && !ButtonHeld(ButtonConfirm)) leave = true;
    return chosen;
}

// --- Ability ---------------------------------------------------------------------------------

void ApplyAbilityChange() {
    PuppetRecord record = DecodeSlot(r.work);
    // The cursor counts listed rows, not ability slots, because empty slots are left out of the
    // list. The doll stores the slot number, so the row is translated through abilitySlots first.
    record.abilitySlot = r.abilitySlots[r.abilityCursor];
    // The result is narrowed to 16 bits and not checked here, so the page counts on being opened
    // with at least kAbilityChangeCost PP.
    record.pp = uint16_t(record.pp - kAbilityChangeCost);
    CopyAndRefreshSlot(r.work, &record, 0);
    *r.slot = r.work;
}

// --- Style -----------------------------------------------------------------------------------

void StartStyleAnimation() {
    // Each particle waits at the centre at level 0 until its own start frame, 20 or later, which
    // staggers the burst. Level 0 also makes its first step in MoveParticles count as a rebirth at
    // full strength.
    for (ReinforceParticle& p : r.particles) {
        p.level = 0;
        p.radius = 0;
        p.x = float(kCentreX);
        p.y = float(kCentreY);
        p.startFrame = GetRandom(49) + 20;
        p.size = GetRandom(5) / 10.0 + 0.5;
    }
    r.glowScale = 1.0;
    r.glowLevel = 255;
    r.emblemLevel = 0;
    // animFrame stays 0 while the screen brightens, since Burst is what advances it. Start frames
    // are therefore counted from the beginning of the burst.
    r.animFrame = 0;
    r.animStep = StyleAnimBrightening;
}

// Runs once, on the step where the overlay reaches full level. It edits the working copy and then
// writes the whole slot back, as the ability change does.
void ApplyStyleChange() {
    PuppetRecord record = DecodeSlot(r.work);
    // Added as an int and capped before narrowing, so a doll within 20 PP of kMaxPP ends at
    // exactly kMaxPP.
    int pp = record.pp + kStyleChangePP;
    record.pp = uint16_t(pp > kMaxPP ? kMaxPP : pp);
    record.style = uint8_t(r.styleCursor);
    // The style has to be looked up after record.style is set, since the test below is about the
    // new style's abilities.
    const DollStyle& style = GetPuppetStyle(record);
    // The doll keeps its ability slot across the change unless the new style has nothing there, in
    // which case it drops to slot 0. With slot 2 and new abilities {7, 9, 0, 0} the doll ends on
    // slot 0, ability 7.
    if (style.abilities[record.abilitySlot < 4 ? record.abilitySlot : 0] == 0) record.abilitySlot = 0;
    CopyAndRefreshSlot(r.work, &record, 0);
    // Refilling comes after the refresh so that it works on the slot already rebuilt for the new
    // style.
    RefillPuppetSlot(r.work);
    *r.slot = r.work;
}

// Sends every started particle outward in a loop. After a rebirth the level falls from 1024 by 24
// a frame and drops below 1 on the 43rd, where the cycle restarts; the radius has grown to 172 by
// then. Drawing caps levels at 255, so a particle looks fully bright for most of its flight and
// fades over the last ten frames.
void MoveParticles() {
    for (int k = 0; k < kStyleParticles; ++k) {
        ReinforceParticle& p = r.particles[k];
        if (p.startFrame > r.animFrame) continue;
        p.level -= 24;
        if (p.level < 1) {
            p.level = 1024;
            p.radius = 0;
        }
        p.radius += 4;
        Vec2 v;
        // The index fixes the direction in sixteenths of a turn, so particle 4 flies a quarter
        // turn away from particle 0, and indices 16 apart share a line.
        PolarToVectorDouble(v, float(p.radius), 2.0 * PI * k / 16.0);
        p.x = float(kCentreX + v.x);
        p.y = float(kCentreY + v.y);
    }
}

// The burst of steps 2 and 3: particles, the emblem and its glow.
void Burst(bool first) {
    ++r.animFrame;
    MoveParticles();
    r.emblemLevel += 48;
    // Rising by 48, the emblem is clamped to 255 on the sixth frame, and the glow starts to fade
    // and grow from that frame on.
    if (r.emblemLevel >= 255) {
        r.emblemLevel = 255;
        // glowLevel is still 255 only on the first frame with a full emblem, because the next line
        // lowers it. Moving this test below the subtraction would silence the sound.
        if (first && r.glowLevel == 255) PlaySoundEffect(kSoundTrainingChange);
        r.glowLevel -= 24;
        if (r.glowLevel < 0) r.glowLevel = 0;
        r.glowScale += 0.01;
    }
}

// Advances the animation by one frame: six frames to brighten, the burst until animFrame passes
// kBurstFrames, then eleven frames to fade. The page itself only moves on once the overlay level
// is back at 0.
void StyleAnimation() {
    switch (r.animStep) {
    case StyleAnimStarting: StartStyleAnimation(); [[fallthrough]];
    case StyleAnimBrightening:
        r.animLevel += 48;
        if (r.animLevel >= 255) {
            r.animLevel = 255;
            r.animStep = StyleAnimBursting;
            // The step has already moved on to the burst, so this cannot run a second time and add
            // the PP twice.
            ApplyStyleChange();
        }
        break;
    case StyleAnimBursting:
        Burst(true);
        if (r.animFrame > kBurstFrames) r.animStep = StyleAnimFading;
        break;
    case StyleAnimFading:
        Burst(false);
        r.animLevel -= 24;
        if (r.animLevel <= 0) {
            r.animLevel = 0;
            r.styleSubState = StyleChanged;
        }
        break;
    default: break;
    }
}

// Balances the QueueDollImages call made on opening, so any new way out of the style page must go
// through here. A style change leaves the species alone, so the working copy still names the
// pictures that were queued.
void CloseStylePage() {
    MarkDollImagesForRelease(DecodeSlot(r.work).species);
    LeaveReinforceToMenu();
}

// Caps a level for SetBlendMode, since particle levels run up to 1024. There is no lower bound, so
// callers must pass values of 0 or more.
int Level(double fraction) {
    const double level = fraction;
    return level > 255.0 ? 255 : int(level);
}

void DrawStyleAnimation() {
    ++r.drawCounter;
    // Every layer below is scaled by this fraction, which makes the whole overlay appear and
    // vanish together. The black tint stops at half strength, so the page stays visible beneath
    // it.
    const double a = r.animLevel / 255.0;
    FillImage(TintScreen, 0, 0, 0, 255);
    SetBlendMode(kBlendAlpha, r.animLevel / 2);
    DrawImage(0, 0, TintScreen, 1);
    for (const ReinforceParticle& p : r.particles) {
        SetBlendMode(kBlendAdd, Level(a * p.level));
        DrawImageRotatedF(p.x, p.y, p.size, 0.0, img.styleObj, 1);
    }
    const PuppetRecord record = DecodeSlot(r.work);
    int picture = 0;
    // Both indices are bounded before the cache is read; the costume falls back to 0. The picture
    // alternates between entries 11 and 12 every 8 draws.
    if (record.species < 512)
        picture = DollPictureCache.handles[record.species][record.costume < 4 ? record.costume : 0]
                                          [11 + (r.drawCounter / 8) % 2];
    // The emblem's level is a factor too, so the glow rises with the emblem instead of starting at
    // full strength: at emblem level 96 and overlay 255 it is 96.
    const double glow = a * r.glowLevel * (r.emblemLevel / 255.0);
    SetBlendMode(kBlendAlpha, r.animLevel);
    DrawImageRotated(480, 232, 4.0, 0.0, picture, 1);
    SetBlendMode(kBlendAdd, Level(glow));
    DrawImageRotated(480, 232, 4.0 * r.glowScale, 0.0, picture, 1);
    SetBlendMode(kBlendAlpha, Level(a * r.emblemLevel));
    DrawImageRotated(481, 489, 2.0, 0.0, img.styleC, 1);
    SetSampleFilter(1);
    SetBlendMode(kBlendAdd, Level(glow));
    DrawImageRotated(481, 489, 2.0 * r.glowScale, 0.0, img.styleC, 1);
    // The filter and the blend mode are global drawing state, so both are put back for whatever is
    // drawn next.
    SetSampleFilter(0);
    SetBlendMode(kBlendAlpha, 255);
}

}  // namespace

// --- Ability page ------------------------------------------------------------------------------

void OpenAbilityPage() {
    r.work = *r.slot;
    r.drawPage = ReinforceAbilityPage;
    r.abilitySubState = AbilityChoosing;
    r.abilityCursor = 0;
    r.yesNo.shown = 0;
    r.flashLevel = 0;
    const DollStyle& style = GetPuppetStyle(DecodeSlot(r.work));
    r.abilityCount = 0;
    // Empty ability slots are skipped and the original slot number is kept beside each id.
    // Abilities {5, 0, 9, 0} become ids {5, 9} with slots {0, 2}.
    for (int k = 0; k < 4; ++k) {
        if (style.abilities[k] == 0) continue;
        r.abilityIds[r.abilityCount] = style.abilities[k];
        r.abilitySlots[r.abilityCount] = uint8_t(k);
        ++r.abilityCount;
    }
}

void AbilityPageInput() {
    switch (r.abilitySubState) {
    case AbilityChoosing: {
        bool leave = false;
        if (ListWithReturn(r.abilityCursor, r.abilityCount, leave)) {
            // Compared by ability id, so a row that would leave the doll with the ability it
            // already has is refused before any PP is spent.
            if (r.abilityIds[r.abilityCursor] == GetPuppetAbility(DecodeSlot(r.work))) {
                PlaySoundEffect(SoundRefusal);
            } else {
                r.abilitySubState = AbilityAsking;
                r.yesNo.Show();
                PlaySoundEffect(SoundConfirm);
            }
        }
        if (leave) {
            PlaySoundEffect(SoundCancel);
            LeaveReinforceToMenu();
        }
        break;
    }
    case AbilityAsking:
        switch (AskReinforceYesNo(kSoundTrainingChange)) {
        case YesNoYes:
            r.abilitySubState = AbilityFlashing;
            r.flashRising = 1;
            break;
        case YesNoNo:
        case YesNoCancelled: r.abilitySubState = AbilityChoosing; break;
        default: break;
        }
        break;
    // No button is read while the flash runs, so the change cannot be interrupted between its
    // start and its end.
    case AbilityFlashing:
        if (r.flashRising) {
            r.flashLevel += kFlashStep;
            if (r.flashLevel >= 255) {
                r.flashLevel = 255;
                r.flashRising = 0;
                // Applied at the turning point, which is passed once per flash because flashRising
                // has just been cleared.
                ApplyAbilityChange();
            }
        } else {
            r.flashLevel -= kFlashStep;
            if (r.flashLevel <= 0) {
                r.flashLevel = 0;
                r.abilitySubState = AbilityChanged;
            }
        }
        break;
    case AbilityChanged:
        if (MenuPress(ButtonConfirm)) {
            PlaySoundEffect(SoundConfirm);
            LeaveReinforceToMenu();
        } else if (MenuPress(ButtonCancel)) {
            LeaveReinforceToMenu();
        }
        break;
    default: break;
    }
}

void DrawAbilityPage() {
    // Read from the working copy, so the heading and the shaded row switch to the new ability at
    // the peak of the flash.
    const PuppetRecord record = DecodeSlot(r.work);
    const uint16_t own = GetPuppetAbility(record);
    const uint32_t black = MakeColor(0, 0, 0);
    DrawImageRotated(479, 365, 2.0, 0.0, img.ablBase, 1);
    const int large = GetLargeFont(0);
    DrawTextCenteredScaled(480, 186, black, 2.0, 2.0, AbilityName(own), large);
    for (int row = 0; row < 3; ++row) {
        const int y = 260 + 48 * row;
        if (row < r.abilityCount) {
            // The doll's present ability gets a half-strength mask, matching the row that input
            // refuses. Rows with no ability get the mask at full strength.
            if (r.abilityIds[row] == own) {
                SetBlendMode(kBlendAlpha, 128);
                DrawDoubled(264, y, img.ablMask);
                SetBlendMode(kBlendAlpha, 255);
            }
            DrawTextCenteredScaled(480, y + 2, black, 2.0, 2.0, AbilityName(r.abilityIds[row]), GetLargeFont(0));
        } else {
            DrawDoubled(264, y, img.ablMask);
        }
    }
    // With the cursor on Return or with no abilities there is no row to describe, so r.help is
    // left as it was.
    if (r.onReturn || r.abilityCount == 0) return;
    const int c = r.abilityCursor >= 0 && r.abilityCursor < r.abilityCount ? r.abilityCursor : 0;
    DrawDoubled(258, 252 + 48 * c, img.csr[0]);
    DrawDoubled(678, 252 + 48 * c, img.csr[1]);
    const uint16_t id = r.abilityIds[c];
    DrawWrappedTextScaled(188, 458, 770, AbilityDescription(id), black, GetMediumFont(0), 2.0, 2.0);
    switch (r.abilitySubState) {
    case AbilityChoosing: FormatMenuLine(r.help, sizeof r.help, "Which ability will change?"); break;
    case AbilityAsking:
    case AbilityFlashing: FormatMenuLine(r.help, sizeof r.help, "Change ability to %s?", AbilityName(id)); break;
    // The cursor does not move after the question is asked, so its row still names the ability
    // that was just applied.
    case AbilityChanged: FormatMenuLine(r.help, sizeof r.help, "The ability has become %s!", AbilityName(id)); break;
    default: break;
    }
}

// --- Style page --------------------------------------------------------------------------------

void OpenStylePage() {
    r.work = *r.slot;
    r.drawPage = ReinforceStylePage;
    r.styleSubState = StyleChoosing;
    r.styleCursor = 0;
    r.yesNo.shown = 0;
    r.flashLevel = 0;
    ComputeReinforceRefusals();
    // DrawStylePage takes any level of 1 or more as a running animation, so it must be 0 before
    // the first draw.
    r.animLevel = 0;
    // Asked for on opening because the animation draws the doll's own pictures later.
    QueueDollImages(DecodeSlot(r.work).species);
}

void StylePageInput() {
    switch (r.styleSubState) {
    case StyleChoosing: {
        bool leave = false;
        if (ListWithReturn(r.styleCursor, r.styleCount, leave)) {
            // Row 0 is the first style, the one a doll on this page still has, so choosing it
            // would change nothing.
            if (r.styleCursor == 0) {
                PlaySoundEffect(SoundRefusal);
            } else {
                r.styleSubState = StyleAsking;
                r.yesNo.Show();
                PlaySoundEffect(SoundConfirm);
            }
        }
        if (leave) {
            PlaySoundEffect(SoundCancel);
            CloseStylePage();
        }
        break;
    }
    case StyleAsking:
        switch (AskReinforceYesNo(0)) {
        case YesNoYes:
            r.styleSubState = StyleAnimating;
            // Only the step is set here. The animation's first frame runs on the next input call,
            // and StartStyleAnimation then resets the rest of its state.
            r.animStep = StyleAnimStarting;
            break;
        case YesNoNo:
        case YesNoCancelled: r.styleSubState = StyleChoosing; break;
        default: break;
        }
        break;
    case StyleAnimating: StyleAnimation(); break;
    case StyleChanged:
        if (MenuPress(ButtonConfirm)) {
            PlaySoundEffect(SoundConfirm);
            CloseStylePage();
        } else if (MenuPress(ButtonCancel)) {
            CloseStylePage();
        }
        break;
    default: break;
    }
}

void DrawStylePage() {
    const uint32_t black = MakeColor(0, 0, 0);
    DrawDoubled(40, 150, img.styleList);
    DrawDoubled(366, 150, img.styleStatusBase);
    for (int i = 0; i < r.styleCount && i < 4; ++i)
        if (r.styleKinds[i] < 7) DrawDoubled(80, 202 + 54 * i, CommonImages.styleIconH[r.styleKinds[i]]);
    if (!r.onReturn) {
        const int c = r.styleCursor >= 0 && r.styleCursor < 4 ? r.styleCursor : 0;
        DrawDoubled(50, 188 + 54 * c, img.csr[0]);
        DrawDoubled(324, 188 + 54 * c, img.csr[1]);
        // The style under the cursor as the doll would have it.
        PuppetRecord preview = DecodeSlot(*r.slot);
        // Rows stand for style numbers directly, the same mapping ApplyStyleChange uses. The
        // preview is a local record and is never written back.
        preview.style = uint8_t(c);
        PuppetSlot previewSlot{};
        // previewSlot starts zeroed and is filled by this call; the stat calculation below takes
        // its level from it.
        CopyAndRefreshSlot(previewSlot, &preview, 1);
        const DollStyle& style = GetPuppetStyle(preview);
        if (style.type1 < kTypeCount) DrawDoubled(532, 166, CommonImages.elements[style.type1]);
        // A second type of 0 means the style has one type, so no icon is drawn for it.
        if (style.type2 != 0 && style.type2 < kTypeCount) DrawDoubled(612, 166, CommonImages.elements[style.type2]);
        uint16_t ability = style.abilities[preview.abilitySlot < 4 ? preview.abilitySlot : 0];
        // The same fallback to slot 0 as in ApplyStyleChange, so the preview shows the ability the
        // doll will really end up with.
        if (ability == 0) ability = style.abilities[0];
        DrawTextCenteredScaled(718, 392, black, 2.0, 2.0, AbilityName(ability), GetMediumFont(0));
        DrawWrappedTextScaled(394, 446, 922, AbilityDescription(ability), black, GetSmallFont(0), 2.0, 2.0);
        const int numbers = GetSmallFont(-4);
        // Stats 0 to 2 fill the left column and 3 to 5 the right: stat 4 lands at x 840, y 282.
        for (int j = 0; j < 6; ++j)
            DrawNumberCentred(572 + 268 * (j / 3), 226 + 56 * (j % 3), CalcPuppetStat(preview, previewSlot.level, j, 0),
                              numbers, black);
        switch (r.styleSubState) {
        case StyleChoosing: FormatMenuLine(r.help, sizeof r.help, "Which style will you change to?"); break;
        case StyleAsking:
        case StyleAnimating: FormatMenuLine(r.help, sizeof r.help, "Is this style change okay?"); break;
        case StyleChanged:
            FormatMenuLine(r.help, sizeof r.help, "%s has style changed!", NicknameOf(DecodeSlot(*r.slot)).text);
            break;
        default: break;
        }
    }
    // Drawn last, so that the overlay covers the page, and on the level alone, so that it lasts
    // through the final fade.
    if (r.animLevel >= 1) DrawStyleAnimation();
}
