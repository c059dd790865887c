// Keys pressed together on every page of the training screen: each input
// step beside a model written from the page's rules in their order, run over
// every set of the buttons the step reads, held for one frame and for a
// repeat, in every sub-state, on two visits of the page. The record, the
// party, the pending skill, the picture marks, the sounds and the whole
// frame drawn must be the model's.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle_scene/doll_pictures.h"
#include "data/tables.h"
#include "draw_compare.h"
#include "framework/frame_loop.h"
#include "framework/sound.h"
#include "key_set_runs.h"
#include "training_fixture.h"
#include "training_model.h"

namespace training_keys {

// The models write straight into the live record. Compare restores the same starting state before
// the real step and again before the model, then compares copies taken after each.
ReinforceStateRecord& R = Reinforce;

// Counts come from InputState.keyCounters, which SetButtons fills before each run, so the real
// step and the model read the same values.
int Count(Button b) { return GetButtonCount(b); }
bool Pressed(Button b) { return Count(b) == 1; }
bool Held(Button b) { return Count(b) > 0; }
// True on counts 1, 17, 33 and so on. Most starts therefore hold their buttons for 1 frame, a
// fresh press, or for 17, the first repeat, where Pressed is already false.
bool Repeat(Button b) { return Count(b) > 0 && Count(b) % 16 == 1; }

// The sounds a model requests, kept as the queue keeps them (two of an id a
// frame at most).
std::vector<int> sounds;
void Sound(int id) {
    // Id 0 means no sound, which lets YesNo(0) answer yes silently. A third request for an id in
    // the same frame is dropped, as in the queue.
    if (id != 0 && std::count(sounds.begin(), sounds.end(), id) < 2) sounds.push_back(id);
}

PuppetRecord Decode(const PuppetSlot& slot) { return training_model::Decoded(slot); }

// The cursor through its rows and the Return button below them: from Return
// up to the last row, down to row 0; from a row up to the one above (row 0
// onto Return), down to the one below (the last row onto Return).
void Focus(int32_t& cursor, int rows, int delta) {
    if (R.onReturn) {
        // The max keeps the cursor at 0 when the list has no rows, where rows - 1 would be -1.
        cursor = delta < 0 ? std::max(rows - 1, 0) : 0;
        R.onReturn = 0;
    } else if (delta < 0) {
        if (cursor == 0) R.onReturn = 1;
        else --cursor;
    } else {
        // Moving onto Return leaves the cursor where it was: with 5 rows, down from row 4 sets
        // onReturn and keeps cursor 4. The comparison with >= also sends an empty list straight to
        // Return.
        if (cursor >= rows - 1) R.onReturn = 1;
        else ++cursor;
    }
    Sound(2);
}
void FadeOut(ReinforceState next) {
    // The page named here is stepped again once the screen is black, and its sub-state then
    // decides what is opened. Callers therefore pair this with a leaving or opening sub-state, and
    // often name the page they are already on.
    R.nextState = next, R.fadeToBlack = 1, R.fadeAlpha = 0, R.state = ReinforceFade;
}
// fadeAlpha is left alone, so the picture brightens from the level the fade to black ended on. The
// starts that model such a frame set it to 255 for that reason.
void FadeIn(ReinforceState next) { R.nextState = next, R.fadeToBlack = 0, R.state = ReinforceFade; }
void LeaveToMenu() {
    // The list page's step does the actual return to the menu, so the ability and style pages
    // leave through it too: black, then SkillListLeaving, then OpenReinforceMenuPage.
    R.listSubState = SkillListLeaving;
    FadeOut(ReinforceLevelListPage);
}
// Buttons 9 and 8: the next (previous) party slot holding a doll, sound 2.
bool SwitchDoll() {
    // Five steps forward modulo 6 is one step back: from slot 0 the search visits 5, 4, 3, 2, 1
    // and 0. Page down wins when both buttons are pressed.
    const int step = Pressed(ButtonPageDown) ? 1 : Pressed(ButtonPageUp) ? 5 : 0;
    if (step == 0) return false;
    // The sixth try is the slot already shown, so a lone doll finds itself. Even then work is
    // reloaded from the party, dropping unsaved points, and the sound plays.
    for (int k = 1; k <= 6; ++k) {
        const int index = (R.shownSlot + step * k) % 6;
        if (Decode(*GetPartySlot(uint32_t(index))).species != 0) {
            // shownSlot, slot and work must change together: the pages edit work, compare it with
            // *slot and write back through slot.
            R.shownSlot = uint8_t(index), R.slot = GetPartySlot(uint32_t(index)), R.work = *R.slot;
            break;
        }
    }
    Sound(2);
    return true;
}
// The box of the skill, ability and style pages: up gives yes and down no,
// each with sound 2; confirm answers (yes or no), else cancel closes; the
// answer is the frame's last key.
enum Answer { Waiting, Yes, No };
// yesSound differs by page: 3 for skills, kSoundTrainingChange for an ability and 0 for a style.
// Up and down are handled before confirm, so down with confirm in one frame answers no.
Answer YesNo(int yesSound) {
    if (Pressed(ButtonUp)) R.yesNo.cursor = 0, Sound(2);
    if (Pressed(ButtonDown)) R.yesNo.cursor = 1, Sound(2);
    // The box is hidden before returning, so a caller that needs it on screen for longer must set
    // shown again, as the skill list does on yes.
    if (Pressed(ButtonConfirm)) {
        R.yesNo.shown = 0;
        Sound(R.yesNo.cursor == 0 ? yesSound : 3);
        return R.yesNo.cursor == 0 ? Yes : No;
    }
    if (Pressed(ButtonCancel)) {
        R.yesNo.shown = 0, Sound(4);
        return No;
    }
    return Waiting;
}

// --- The menu page -------------------------------------------------------------------------

void Refusals() {
    // The refusals are judged on the party record, not on the working copy, and are worked out
    // again on every menu frame.
    const PuppetRecord p = Decode(*R.slot);
    const DollRecord& species = GetDollSpecies(p.species);
    R.styleCount = 0;
    std::memset(R.styleKinds, 0, sizeof R.styleKinds);
    // Styles are counted up to the first one with kind 0, or to four. The kinds are cleared first
    // so that a species with fewer styles leaves no old entries behind.
    while (R.styleCount < 4 && species.styles[R.styleCount].kind != 0)
        R.styleKinds[R.styleCount] = species.styles[R.styleCount].kind, ++R.styleCount;
    const int level = LevelFromExp(BuildExpTables(), p.species, p.exp);
    // The first reason that applies wins: fewer than two styles gives 1, a style already changed
    // gives 2, a level below 30 gives 3. A level 10 doll in style 0 with two styles gets 3, and at
    // level 30 it gets 0.
    R.styleRefusal = R.styleCount < 2 ? 1 : p.style != 0 ? 2 : level < 30 ? 3 : 0;
    const DollStyle& style = species.styles[p.style < 4 ? p.style : 0];
    // Slot numbers of 4 and above fall back to entry 0, which keeps the read inside the four-entry
    // table.
    const uint16_t own = style.abilities[p.abilitySlot < 4 ? p.abilitySlot : 0];
    R.otherAbilityCount = 0;
    for (int k = 0; k < 4; ++k)
        if (style.abilities[k] != 0 && style.abilities[k] != own) {
            // The ability and its slot number are stored side by side because the two indexes
            // drift apart once the doll's own ability or an empty entry is skipped. If slot 0 is
            // its own, slot 1 becomes entry 0.
            R.otherAbilities[R.otherAbilityCount] = style.abilities[k];
            R.otherAbilitySlots[R.otherAbilityCount++] = uint8_t(k);
        }
    // Too few PP outranks having no other ability: a doll with 5 PP and no alternative gets 2, not
    // 1.
    R.abilityRefusal = p.pp < 20 ? 2 : R.otherAbilityCount == 0 ? 1 : 0;
}

void MenuStep() {
    Refusals();
    // This is the frame after the fade to black. The chosen page is built while nothing can be
    // seen, then the screen fades in on it; no button is read.
    if (R.menuSubState == TrainingMenuOpening) {
        // This table and kOpen are both indexed by the menu cursor and must keep the same order,
        // or one page would be prepared and another shown.
        static const ReinforceState kPage[] = {ReinforceStatsPage, ReinforceLevelListPage, ReinforceCardListPage,
                                               ReinforceAbilityPage, ReinforceStylePage};
        static void (*const kOpen[])() = {OpenStatPointsPage, BuildLevelSkillList, BuildSkillCardList,
                                          OpenAbilityPage, OpenStylePage};
        kOpen[R.menuCursor]();
        FadeIn(kPage[R.menuCursor]);
        return;
    }
    if (R.menuSubState != TrainingMenuChoosing) {
        // A refusal message takes confirm or cancel and nothing else. Both together still give one
        // sound, and the key that closes the message does not act on the menu below it.
        if (Pressed(ButtonCancel) || Pressed(ButtonConfirm)) Sound(4), R.menuSubState = TrainingMenuChoosing;
        return;
    }
    bool leave = false;
    // A change of doll uses up the frame for the rows and for confirm, but not for cancel: page
    // down with cancel plays 2 and then 4 and leaves.
    if (!SwitchDoll()) {
        // Remembered before anything moves. Up and down together on Return go to the last row and
        // stop there; without this, down would carry the focus from row 4 straight back onto
        // Return.
        const bool fromReturn = R.onReturn;
        if (Repeat(ButtonUp)) Focus(R.menuCursor, 5, -1);
        if (Repeat(ButtonDown) && !(fromReturn && Repeat(ButtonUp))) Focus(R.menuCursor, 5, 1);
        if (Pressed(ButtonConfirm)) {
            if (R.onReturn) {
                leave = true;
            } else if (R.menuCursor == 3 && R.abilityRefusal != 0) {
                // Commands 3 and 4 are the two that can be refused. Confirm does not return here,
                // so cancel pressed in the same frame still adds sound 4 and starts the fade out.
                R.menuSubState = TrainingMenuAbilityRefused, Sound(5);
            } else if (R.menuCursor == 4 && R.styleRefusal != 0) {
                R.menuSubState = TrainingMenuStyleRefused, Sound(5);
            } else {
                // The fade leads back to the menu page itself, whose next step sees
                // TrainingMenuOpening and opens the page under the cursor. Returning here makes
                // confirm win over cancel.
                FadeOut(ReinforceMenuPage), R.menuSubState = TrainingMenuOpening, Sound(3);
                return;
            }
        }
    }
    if (Pressed(ButtonCancel) || leave) Sound(4), FadeOut(ReinforceLeave);
}

// --- The stat points page ------------------------------------------------------------------

int Sum(const PuppetRecord& record) {
    int n = 0;
    for (uint8_t e : record.effort) n += e;
    return n;
}
// Adds a faster repeat after 32 frames: counts 1, 17 and 33, then 37, 41, 45. The starts hold 37
// because Repeat is false there (37 % 16 is 5), so the fast repeat is tested alone.
bool EffortRepeat(Button b) { return Repeat(b) || (Count(b) > 32 && Count(b) % 4 == 1); }

void StatsStep() {
    PuppetRecord w = Decode(R.work);
    const PuppetRecord p = Decode(*R.slot);
    // The difference sw - sp is the number of points added but not yet saved, one PP each. Both
    // sums are taken before this frame's input, so the cancel check below judges the page as it
    // was when the frame began, even after a change of doll.
    const int sw = Sum(w), sp = Sum(p);
    // The arrow flash is aged before input, so a point changed in this frame restarts it at 0. It
    // stays lit while the counter climbs to 4, and the next frame clears it and parks the counter
    // at 60, where this branch keeps holding it.
    if (R.flashCounter > 3) R.plusFlash = R.minusFlash = 0, R.flashCounter = 60;
    else ++R.flashCounter;
    // Reached after the fade to black that the last line of this function's input part starts. The
    // menu is prepared while the screen is dark.
    if (R.statSubState == StatPointsLeaving) {
        OpenReinforceMenuPage();
        FadeIn(ReinforceMenuPage);
        return;
    }
    if (R.statSubState == StatPointsAsking) {
        // Unlike YesNo, up hides down here: both in one frame leave the cursor on yes with a
        // single sound.
        if (Pressed(ButtonUp)) R.yesNo.cursor = 0, Sound(2);
        else if (Pressed(ButtonDown)) R.yesNo.cursor = 1, Sound(2);
        if (Pressed(ButtonConfirm)) {
            if (R.yesNo.cursor == 0) {
                w = Decode(R.work);
                // PP is paid on saving, not as each point is added. Three unsaved points on a doll
                // with 6 PP leave it 3.
                w.pp = uint16_t(w.pp - (sw - sp));
                // The paid record and the level go into work first, because the party slot is then
                // overwritten with the whole of work.
                EncodePuppetRecord(&R.work.stored, &w);
                R.work.level = uint8_t(LevelFromExp(BuildExpTables(), w.species, w.exp));
                *R.slot = R.work;
            }
            // Confirm closes the box with sound 3 for either answer; a no leaves the added points
            // in place, still unsaved.
            R.statSubState = StatPointsEditing, R.yesNo.shown = 0, Sound(3);
        } else if (Pressed(ButtonCancel)) {
            R.statSubState = StatPointsEditing, R.yesNo.shown = 0, Sound(4);
        }
        return;
    }
    bool leave = false;
    if (!SwitchDoll()) {
        // In the frame that leaves Return, left and right are not applied to the row just reached,
        // so no point changes on a row that was not yet selected.
        const bool fromReturn = R.onReturn;
        if (Repeat(ButtonUp)) Focus(R.statRow, 8, -1);
        else if (Repeat(ButtonDown)) Focus(R.statRow, 8, 1);
        // Read after the move, so down with confirm on row 7 steps onto Return and leaves in the
        // same frame.
        if (R.onReturn) {
            leave = Pressed(ButtonConfirm);
        } else {
            bool acted = false;
            const int i = R.statRow;
            // Rows 0 to 5 hold the points and left is tried before right. Either one marks the
            // frame as used, even when a limit stops the change, and confirm is then ignored.
            if (!fromReturn && i < 6 && EffortRepeat(ButtonLeft)) {
                acted = true;
                // Left takes back points added since the last save and stops at the party's value,
                // so saved points cannot be removed here.
                if (w.effort[i] > p.effort[i]) {
                    --w.effort[i];
                    CopyAndRefreshSlot(R.work, &w, 0);
                    R.minusFlash = 1, R.flashCounter = 0;
                }
            } else if (!fromReturn && i < 6 && EffortRepeat(ButtonRight)) {
                acted = true;
                // Three limits apply: 130 points in all, 64 in one row, and no more unsaved points
                // than PP. With 6 PP, a sixth point passes since 5 < 6, and a seventh is stopped
                // since 6 < 6 is false.
                if (sw < 130 && w.effort[i] < 64 && sw - sp < w.pp) {
                    ++w.effort[i];
                    CopyAndRefreshSlot(R.work, &w, 0);
                    R.plusFlash = 1, R.flashCounter = 0;
                }
            }
            if (!acted && Pressed(ButtonConfirm)) {
                // Rows 0 to 6 ask whether to save; row 7 throws the unsaved points away at once,
                // without asking.
                if (i < 7) R.statSubState = StatPointsAsking, R.yesNo.Show(), Sound(3);
                else R.work = *R.slot, Sound(3);
            }
        }
    }
    // Confirm blocks cancel for as long as it is held, not just on its first frame.
    const bool cancel = Pressed(ButtonCancel) && !Held(ButtonConfirm);
    // With unsaved points, cancel first restores the saved record and stays on the page; a second
    // cancel leaves. Return skips this and leaves directly, so the added points are not saved.
    if (cancel && sw != sp && !leave) {
        R.work = *R.slot, Sound(4);
    } else if (cancel || leave) {
        Sound(4);
        // The fade returns to this same page, where StatPointsLeaving then opens the menu.
        FadeOut(ReinforceStatsPage);
        R.statSubState = StatPointsLeaving;
    }
}

// --- The skill list and skill slot pages ---------------------------------------------------

bool ListStep(Button b) {
    const int v = Count(b);
    // Steps on counts 1, 13 and 25, then from 30 on every sixth frame: 31, 37, 43. A count of 0
    // gives remainder 0, so an idle button does not step.
    return (v < 30 && v % 12 == 1) || (v >= 30 && v % 6 == 1);
}
// Jumps by seven, and moves off Return, keep the slower pace throughout: 1, 13, 25, 37.
bool ListJump(Button b) { return Count(b) % 12 == 1; }
void Rebuild() {
    // listKind 0 is the card list; the other kind is the level-up list, whose skills cost PP.
    if (R.listKind == 0) BuildSkillCardList();
    else BuildLevelSkillList();
}
int Price(int entry) {
    // Entry 0 is the forget entry and is free. The others are priced from the skill and the level
    // at which it is learnt.
    return entry <= 0 ? 0 : SkillLearnCost(GetSkillData(R.listSkills[entry]), R.learnLevels[entry]);
}

void ListStepModel() {
    switch (R.listSubState) {
    case SkillListBrowsing: {
        // The list belongs to the doll, so it is rebuilt before anything reads lastIndex. Unlike
        // on the menu, the other buttons still act on the new list in this frame.
        if (SwitchDoll()) Rebuild();
        const int rows = R.lastIndex + 1;
        bool leave = false;
        // The branch is picked by where the focus was at the start. Up can move onto Return inside
        // it, which is why the two jumps check onReturn again.
        if (!R.onReturn) {
            if (ListStep(ButtonUp)) Focus(R.listCursor, rows, -1);
            if (ListStep(ButtonDown)) Focus(R.listCursor, rows, 1);
            // Jumps stop at the ends and sound even if nothing moves. From entry 9, left goes to
            // 2; from entry 3 it goes to 0.
            if (!R.onReturn && ListJump(ButtonLeft)) R.listCursor = std::max(R.listCursor - 7, 0), Sound(2);
            if (!R.onReturn && ListJump(ButtonRight)) R.listCursor = std::min(R.listCursor + 7, R.lastIndex), Sound(2);
        } else {
            // On Return the slower pace applies in both directions. At count 31 ListStep would be
            // true, but ListJump is not, and the focus stays.
            if (ListJump(ButtonUp)) Focus(R.listCursor, rows, -1);
            if (ListJump(ButtonDown)) Focus(R.listCursor, rows, 1);
        }
        if (Pressed(ButtonConfirm)) {
            if (R.onReturn) {
                leave = true;
            } else {
                const PuppetRecord w = Decode(R.work);
                const int known = (w.skills[0] != 0) + (w.skills[1] != 0) + (w.skills[2] != 0) + (w.skills[3] != 0);
                // Forgetting needs at least two known skills, so a doll cannot be left with none.
                // This is tested before the price, and the price matters on the level-up list
                // alone.
                if (R.listSkills[R.listCursor] == 0 && known < 2) R.listSubState = SkillListForgetRefused, R.refusalTimer = 0;
                else if (R.listKind == 1 && Price(R.listCursor) > w.pp) R.listSubState = SkillListPPRefused, R.refusalTimer = 0;
                else R.listSubState = SkillListAsking, R.yesNo.Show();
                // One sound covers all three outcomes, so a refusal sounds the same as the
                // question here.
                Sound(3);
            }
        }
        if (leave || (Pressed(ButtonCancel) && !Held(ButtonConfirm))) Sound(4), LeaveToMenu();
        break;
    }
    // Also the way out of the ability and style pages, which fade to this page with this sub-state
    // set.
    case SkillListLeaving:
        OpenReinforceMenuPage();
        FadeIn(ReinforceMenuPage);
        break;
    case SkillListAsking:
        switch (YesNo(3)) {
        case Yes:
            // YesNo has just hidden the box; it is shown again so that it stays on the picture
            // while the screen darkens.
            R.yesNo.shown = 1;  // up through the fade to black
            // The chosen skill travels to the slot page in this global, outside the screen's
            // record. The value 0 means that a skill is to be forgotten.
            ReinforcePendingSkill = R.listSkills[R.listCursor];
            FadeOut(ReinforceLevelListPage);
            R.listSubState = SkillListOpeningSlots;
            break;
        case No: R.listSubState = SkillListBrowsing; break;
        default: break;
        }
        break;
    case SkillListOpeningSlots:
        OpenSkillSlotPage();
        FadeIn(ReinforceSlotPage);
        break;
    default:
        // Refusal messages ignore the buttons and close by themselves. A timer of 60 becomes 61
        // and closes the message, while 0 becomes 1 and keeps it, which is why the starts use
        // those two values.
        if (++R.refusalTimer > 60) R.refusalTimer = 0, R.listSubState = SkillListBrowsing;
        break;
    }
    // Seven entries fit in the window, and this runs after every sub-state. With top 0, moving to
    // entry 9 gives top 3; moving from there to entry 2 gives top 2.
    if (R.listTop + 6 < R.listCursor) R.listTop = R.listCursor - 6;
    if (R.listCursor < R.listTop) R.listTop = R.listCursor;
}

void CloseSlots() {
    // Opened from the menu, the page fades back to itself and SkillSlotPageBack reopens the list.
    // In the other mode there is no list to return to, so the whole screen is left.
    R.slotSubState = SkillSlotPageBack;
    FadeOut(R.mode == ReinforceFromMenu ? ReinforceSlotPage : ReinforceLeave);
}

void SlotStepModel() {
    switch (R.slotSubState) {
    case SkillSlotPageChoosing: {
        bool leave = false;
        if (Repeat(ButtonUp)) Focus(R.slotCursor, R.slotRows, -1);
        if (Repeat(ButtonDown)) Focus(R.slotCursor, R.slotRows, 1);
        if (Pressed(ButtonConfirm)) {
            // Confirm needs at least one row; with none, and the focus not on Return, it does
            // nothing and makes no sound.
            if (R.onReturn) leave = true;
            else if (R.slotRows > 0) R.slotSubState = SkillSlotPageAsking, R.yesNo.Show(), Sound(3);
        }
        if (leave || (Pressed(ButtonCancel) && !Held(ButtonConfirm))) Sound(4), CloseSlots();
        break;
    }
    case SkillSlotPageBack:
        // The lists depend on the doll's record, which this page may have changed, so they are
        // rebuilt before being shown again.
        Rebuild();
        FadeIn(R.listKind == 0 ? ReinforceCardListPage : ReinforceLevelListPage);
        break;
    case SkillSlotPageAsking:
        switch (YesNo(3)) {
        case Yes: {
            const int c = R.slotCursor;
            // The change starts from the party's record, not from work, and work is refreshed from
            // the party at the end.
            PuppetRecord record = Decode(*R.slot);
            const uint16_t pending = ReinforcePendingSkill;
            record.skills[c] = pending;
            // Forgetting writes 0 into the row and skips both lines below: no SP is set and no PP
            // is taken.
            if (pending != 0) {
                R.slot->spLeft[c] = GetSkillData(pending).sp;
                // PP is charged for the level-up list alone. The price comes from listCursor, so
                // that cursor must still stand on the chosen entry while the slot page is open.
                if (R.listKind == 1) record.pp = uint16_t(record.pp - Price(R.listCursor));
            }
            CopyAndRefreshSlot(*R.slot, &record, 0);
            // Called once the new record is in the party slot; work is copied after it so that it
            // includes whatever this call changed.
            CloseSkillGap();
            R.work = *R.slot;
            R.slotSubState = SkillSlotPageResult;
            break;
        }
        case No: R.slotSubState = SkillSlotPageChoosing; break;
        default: break;
        }
        break;
    case SkillSlotPageResult:
        // Confirm and cancel do the same here, with sound 3 rather than the usual cancel sound 4.
        if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) Sound(3), CloseSlots();
        break;
    default: break;
    }
}

// --- The ability and style pages -----------------------------------------------------------

// Choosing on a list with Return: answers the row confirmed, -1 for none;
// `leave` when Return was confirmed or cancel pressed without confirm held.
int ChooseRow(int32_t& cursor, int count, bool& leave) {
    // Movement comes first, so down with confirm on row 0 returns row 1. Up and down together from
    // a middle row end where they began, with two sounds.
    if (Repeat(ButtonUp)) Focus(cursor, count, -1);
    if (Repeat(ButtonDown)) Focus(cursor, count, 1);
    int row = -1;
    if (Pressed(ButtonConfirm)) {
        if (R.onReturn) leave = true;
        else row = cursor;
    }
    // A held confirm suppresses cancel, so a confirmed row and leave do not come out of the same
    // call.
    if (Pressed(ButtonCancel) && !Held(ButtonConfirm)) leave = true;
    return row;
}

void AbilityStepModel() {
    switch (R.abilitySubState) {
    case AbilityChoosing: {
        bool leave = false;
        const int row = ChooseRow(R.abilityCursor, R.abilityCount, leave);
        // The comparison is by ability id, not by slot number. The ability the doll already has
        // gets sound 5 and no question.
        if (row >= 0 && R.abilityIds[row] == GetPuppetAbility(Decode(R.work))) Sound(5);
        else if (row >= 0) R.abilitySubState = AbilityAsking, R.yesNo.Show(), Sound(3);
        if (leave) Sound(4), LeaveToMenu();
        break;
    }
    case AbilityAsking:
        switch (YesNo(kSoundTrainingChange)) {
        case Yes: R.abilitySubState = AbilityFlashing, R.flashRising = 1; break;
        case No: R.abilitySubState = AbilityChoosing; break;
        default: break;
        }
        break;
    case AbilityFlashing:
        if (R.flashRising) {
            // The level climbs by 12 a frame: 21 frames reach 252, and the 22nd makes 264, which
            // is cut to 255.
            R.flashLevel += 12;
            if (R.flashLevel >= 255) {
                R.flashLevel = 255, R.flashRising = 0;
                // The ability and its price are written at the peak, on the single frame where the
                // level reaches 255 and the direction turns, so the 20 PP are taken once.
                PuppetRecord record = Decode(R.work);
                record.abilitySlot = R.abilitySlots[R.abilityCursor];
                // No PP check is made here. The menu refuses this page to a doll with fewer than
                // 20 PP, and the subtraction relies on that.
                record.pp = uint16_t(record.pp - 20);
                CopyAndRefreshSlot(R.work, &record, 0);
                *R.slot = R.work;
            }
        } else {
            R.flashLevel -= 12;
            // Falling takes 22 frames as well: 255 less 21 times 12 is 3, and the next step gives
            // -9, which is set to 0 and ends the flash.
            if (R.flashLevel <= 0) R.flashLevel = 0, R.abilitySubState = AbilityChanged;
        }
        break;
    case AbilityChanged:
        // Both keys leave the result; confirm has a sound and cancel is silent.
        if (Pressed(ButtonConfirm)) Sound(3), LeaveToMenu();
        else if (Pressed(ButtonCancel)) LeaveToMenu();
        break;
    }
}

void CloseStyle() {
    // The release marks for the doll's pictures are part of what World compares, so leaving out
    // this call would show up as a difference in picture marks.
    MarkDollImagesForRelease(Decode(R.work).species);
    LeaveToMenu();
}

// The choosing, asking and result steps (the animation reads no button).
void StyleStepModel() {
    switch (R.styleSubState) {
    case StyleChoosing: {
        bool leave = false;
        const int row = ChooseRow(R.styleCursor, R.styleCount, leave);
        // Row 0 can be refused without looking at the record, because the menu admits only dolls
        // still in style 0.
        if (row == 0) Sound(5);
        else if (row > 0) R.styleSubState = StyleAsking, R.yesNo.Show(), Sound(3);
        if (leave) Sound(4), CloseStyle();
        break;
    }
    case StyleAsking:
        // Yes is silent because the change sound belongs to the burst that follows. No and cancel
        // keep their sounds, 3 and 4.
        switch (YesNo(0)) {
        case Yes: R.styleSubState = StyleAnimating, R.animStep = StyleAnimStarting; break;
        case No: R.styleSubState = StyleChoosing; break;
        default: break;
        }
        break;
    case StyleChanged:
        if (Pressed(ButtonConfirm)) Sound(3), CloseStyle();
        else if (Pressed(ButtonCancel)) CloseStyle();
        break;
    default: break;
    }
}

// --- The harness ---------------------------------------------------------------------------

// Everything an input step may write.
struct World {
    ReinforceStateRecord screen{};
    PuppetSlot party[6]{};
    uint16_t pending;
    uint8_t inUse[512][4], releasePending[512][4];
    static World Take() {
        World w;
        // Copied byte by byte, since Difference compares raw bytes and a plain assignment need not
        // carry over the padding between members.
        std::memcpy(&w.screen, &Reinforce, sizeof w.screen);
        for (int i = 0; i < 6; ++i) w.party[i] = *GetPartySlot(uint32_t(i));
        w.pending = ReinforcePendingSkill;
        std::memcpy(w.inUse, DollPictureCache.inUse, sizeof w.inUse);
        std::memcpy(w.releasePending, DollPictureCache.releasePending, sizeof w.releasePending);
        return w;
    }
    // The exact reverse of Take. A new piece of state written by an input step has to be added to
    // Take, Put and Difference together, or one run would leak into the next.
    void Put() const {
        std::memcpy(&Reinforce, &screen, sizeof screen);
        for (int i = 0; i < 6; ++i) *GetPartySlot(uint32_t(i)) = party[i];
        ReinforcePendingSkill = pending;
        std::memcpy(DollPictureCache.inUse, inUse, sizeof inUse);
        std::memcpy(DollPictureCache.releasePending, releasePending, sizeof releasePending);
    }
    std::string Difference(const World& o) const {
        const ReinforceStateRecord &a = screen, &b = o.screen;
        // Answers with the first thing that differs, or an empty string. In each pair the left
        // value belongs to the object called on, here the real screen, and the right one to the
        // model.
        if (std::memcmp(&a, &b, sizeof a) != 0) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(&a);
            const unsigned char* q = reinterpret_cast<const unsigned char*>(&b);
            // The search needs no end check because memcmp has already found a differing byte.
            size_t at = 0;
            while (p[at] == q[at]) ++at;
            return "record byte " + std::to_string(at) + ": state " + std::to_string(a.state) + "/" +
                   std::to_string(b.state) + " return " + std::to_string(a.onReturn) + "/" +
                   std::to_string(b.onReturn) + " cursors " + std::to_string(a.menuCursor) + "," +
                   std::to_string(a.statRow) + "," + std::to_string(a.listCursor) + "," +
                   std::to_string(a.slotCursor) + "," + std::to_string(a.abilityCursor) + "," +
                   std::to_string(a.styleCursor) + " / " + std::to_string(b.menuCursor) + "," +
                   std::to_string(b.statRow) + "," + std::to_string(b.listCursor) + "," +
                   std::to_string(b.slotCursor) + "," + std::to_string(b.abilityCursor) + "," +
                   std::to_string(b.styleCursor) + " shown slot " + std::to_string(a.shownSlot) + "/" +
                   std::to_string(b.shownSlot);
        }
        if (std::memcmp(party, o.party, sizeof party) != 0) return "party slots";
        if (pending != o.pending) return "pending skill " + std::to_string(pending) + "/" + std::to_string(o.pending);
        if (std::memcmp(inUse, o.inUse, sizeof inUse) != 0 ||
            std::memcmp(releasePending, o.releasePending, sizeof releasePending) != 0)
            return "picture marks";
        return "";
    }
};

// Glyph pictures are cut when a glyph is first met, so their numbers are
// left out; every other picture is compared.
std::vector<DrawCommand> Unglyphed(std::vector<DrawCommand> list) {
    std::vector<int> known;
    // The screen's image record is read as one flat run of ints, so it must hold nothing but image
    // numbers.
    const int* images = reinterpret_cast<const int*>(&ReinforceImages);
    known.assign(images, images + sizeof ReinforceImages / sizeof(int));
    known.insert(known.end(), std::begin(CommonImages.styleIcon), std::end(CommonImages.styleIcon));
    known.insert(known.end(), std::begin(CommonImages.dollIcons), std::end(CommonImages.dollIcons));
    known.insert(known.end(), std::begin(CommonImages.elements), std::end(CommonImages.elements));
    known.push_back(CommonImages.menuBack);
    known.push_back(FadeOverlay);
    known.push_back(TintScreen);
    known.push_back(HalfScreen);
    // Unknown numbers become 0 in both lists while the rest of each quad is kept, so a misplaced
    // glyph is still noticed.
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && std::find(known.begin(), known.end(), c.image) == known.end()) c.image = 0;
    return list;
}

void SetButtons(uint32_t bits, const std::vector<Button>& read, int held) {
    // All buttons are cleared first, so nothing is left from the previous set. Bit k stands for
    // read[k]: with kBoxButtons, bits 5 (binary 101) holds up and confirm.
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t k = 0; k < read.size(); ++k)
        if (bits & (1u << k)) InputState.keyCounters[LiveKeyConfig.keyCodes[read[k]]] = held;
}

// One start of a page: its name, what it sets on the page as opened, the
// buttons its step reads and how long they are held.
struct Start {
    std::string name;
    std::function<void()> set;
    // An empty list still gives one run, since 1 << 0 is 1: the step with no button held. The
    // opening and leaving frames use this.
    std::vector<Button> read;
    std::vector<int> held;
};

const std::vector<Button> kMenuButtons = {ButtonPageDown, ButtonPageUp,  ButtonUp,
                                          ButtonDown,     ButtonConfirm, ButtonCancel};
// Eight buttons make 256 sets for each held count, against 64 for the menu's six and 16 for the
// box's four. Extra starts and held counts on these pages are the costly ones.
const std::vector<Button> kPageButtons = {ButtonPageDown, ButtonPageUp, ButtonUp,      ButtonDown,
                                          ButtonLeft,     ButtonRight,  ButtonConfirm, ButtonCancel};
const std::vector<Button> kBoxButtons = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};

class TrainingKeys : public TrainingTest {
protected:
    // Opens the page of `command` (-1 the menu) on party slot 0 for each
    // visit, puts each start in place and compares every button set.
    void Compare(int command, const std::vector<Start>& starts, void (*model)(), bool drawModel = true) {
        int compared = 0, mismatches = 0;
        // The party the test set up is kept here, because starts call SetDoll and the steps
        // themselves write to the party.
        PuppetSlot party[6]{};
        for (int i = 0; i < 6; ++i) party[i] = *GetPartySlot(uint32_t(i));
        // The images are freed after every start, so each start opens the screen anew, and the
        // second visit repeats them all after a full round of opening and freeing.
        for (int visit = 0; visit < 2; ++visit) {
            for (const Start& start : starts) {
                SCOPED_TRACE(start.name + (visit ? ", second visit" : ""));
                for (int i = 0; i < 6; ++i) *GetPartySlot(uint32_t(i)) = party[i];
                Open(ReinforceFromMenu, 0);
                if (command >= 0) OpenCommand(command);
                ASSERT_TRUE(Settled());
                // The start is applied after the page has opened and settled, so it overrides what
                // opening set. The snapshot taken next is the common origin of every run.
                start.set();
                const World before = World::Take();
                for (int held : start.held) {
                    for (uint32_t bits = 0; bits < (1u << start.read.size()); ++bits) {
                        before.Put();
                        SetButtons(bits, start.read, held);
                        ResetDrawTrace();
                        SoundRequestQueue.length = 0;
                        // The per-id counts must be cleared along with the length: they limit
                        // repeats, and leftovers from an earlier set would swallow sounds in this
                        // one.
                        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
                        DrawFrameFlag = 1;
                        // Called directly and not through a whole frame, so that the counters just
                        // set are read as they are and exactly one step runs.
                        ReinforceSceneUpdate();
                        // Sounds, drawing and state must all be copied out before the model
                        // starts, since the model overwrites the same globals.
                        World real = World::Take();
                        const std::vector<int> heard(SoundRequestQueue.ids,
                                                     SoundRequestQueue.ids + SoundRequestQueue.length);
                        const std::vector<DrawCommand> drawn = GetDrawTrace();

                        before.Put();
                        sounds.clear();
                        model();
                        // The help text and the draw counter are written while drawing, which the
                        // model does not do. Taking the real values keeps them out of the record
                        // comparison.
                        std::memcpy(Reinforce.help, real.screen.help, sizeof Reinforce.help);  // the drawing's
                        Reinforce.drawCounter = real.screen.drawCounter;
                        const World expected = World::Take();
                        std::string drawing;
                        // The model draws every page but the style page.
                        if (drawModel && Reinforce.drawPage != ReinforceStylePage) {
                            // The picture is drawn from a copy of the model's record, and the
                            // expected state was taken before this, so drawing cannot affect that
                            // comparison.
                            const ReinforceStateRecord m = Reinforce;
                            const uint16_t pending = ReinforcePendingSkill;
                            const std::vector<DrawCommand> modelled =
                                ModelDrawList([&] { training_model::SkillFrame(m, pending, 0); });
                            drawing = DrawListDifference(Unglyphed(drawn), Unglyphed(modelled));
                        }
                        const std::string record = real.Difference(expected);
                        if (!key_set_runs::KeySetAsModelled(record, heard, sounds, drawing,
                                                            key_set_runs::KeySetName(held, bits, start.read), compared,
                                                            mismatches))
                            break;
                    }
                    // The break above leaves just the loop over button sets; this one stops the
                    // remaining held counts once a start has more than three mismatches.
                    if (mismatches > 3) break;
                }
                // Buttons, state, images and scene are all put back, so that the next start opens
                // the screen from the same conditions.
                SetButtons(0, start.read, 0);
                before.Put();
                FreeReinforceImages();
                CurrentScene = NoScene;
                ReinforcePendingSkill = 0;
                // Reset for each start, so one bad start does not use up the allowance of the
                // next. The compared count keeps growing.
                mismatches = 0;
            }
        }
        // Guards against a test that passes because no set was ever compared.
        EXPECT_GT(compared, 0);
    }
};

}  // namespace training_keys

namespace {

using training_keys::Start;
using training_keys::TrainingKeys;
using training_keys::kMenuButtons;
using training_keys::kPageButtons;
using training_keys::kBoxButtons;

// The menu: each command row and Return, for a doll every command is open to
// and one refused the ability (PP 5) and the style (level 10); the refusal
// messages; the frame that opens each page.
TEST_F(TrainingKeys, TheMenuPageTakesEveryKeySetAsItsRulesGive) {
    std::vector<Start> starts;
    for (const DollSpec& doll : {DollSpec{1, 30, 0, 50}, DollSpec{1, 10, 0, 5}}) {
        const std::string who = doll.pp == 50 ? "open doll" : "refused doll";
        for (int row = 0; row <= 5; ++row)
            starts.push_back({who + (row == 5 ? ", on Return" : ", row " + std::to_string(row)),
                              [doll, row] {
                                  SetDoll(0, doll);
                                  // SetDoll changes the party behind a page that is already open,
                                  // so work has to be loaded again to match.
                                  Reinforce.work = *GetPartySlot(0);
                                  Reinforce.menuCursor = row == 5 ? 4 : row;
                                  Reinforce.onReturn = row == 5;
                              },
                              kMenuButtons, {1, 17}});
    }
    for (TrainingMenuStep sub : {TrainingMenuStyleRefused, TrainingMenuAbilityRefused})
        starts.push_back({"refusal shown " + std::to_string(sub),
                          [sub] {
                              SetDoll(0, {1, 10, 0, 5});
                              Reinforce.work = *GetPartySlot(0);
                              Reinforce.menuCursor = sub == TrainingMenuStyleRefused ? 4 : 3;
                              Reinforce.menuSubState = sub;
                          },
                          kMenuButtons, {1}});
    for (int row = 0; row < 5; ++row)
        starts.push_back({"opening command " + std::to_string(row),
                          [row] {
                              SetDoll(0, {1, 30, 0, 50});
                              Reinforce.menuCursor = row;
                              Reinforce.menuSubState = TrainingMenuOpening;
                              // The value a finished fade to black leaves. FadeIn does not set it,
                              // so without this the frame would not resemble a real opening.
                              Reinforce.fadeAlpha = 255;
                          },
                          {}, {1}});
    Compare(-1, starts, training_keys::MenuStep);
}

// The stat points page: every row and Return with and without points added,
// at the caps, the yes/no box on yes and on no, and the frame that leaves.
TEST_F(TrainingKeys, TheStatPointsPageTakesEveryKeySetAsItsRulesGive) {
    std::vector<Start> starts;
    // Adds points to work and not to the party, so they count as unsaved.
    const auto points = [](int row, int added) {
        PuppetRecord w = Work();
        w.effort[row] = uint8_t(w.effort[row] + added);
        CopyAndRefreshSlot(Reinforce.work, &w, 0);
    };
    for (int row = 0; row <= 8; ++row)
        for (int added : {0, 2}) {
            // Added points are tried on rows 0 and 5, the first and last with points, on row 7,
            // which drops them, and on Return. This keeps the number of 256-set runs down.
            if (added && row != 0 && row != 5 && row != 7 && row != 8) continue;
            starts.push_back({"row " + std::to_string(row) + (added ? ", two points added" : ""),
                              [=] {
                                  Reinforce.statRow = row == 8 ? 7 : row;
                                  Reinforce.onReturn = row == 8;
                                  // The added points land on row 0 or 5 itself, on row 1 for row 7
                                  // (7 % 6), and on row 2 for Return.
                                  if (added) points(row == 8 ? 2 : row % 6, added);
                              },
                              kPageButtons,
                              added                      ? std::vector<int>{1}
                              : row == 0 || row == 5     ? std::vector<int>{1, 17, 37}
                              : row >= 1 && row <= 4     ? std::vector<int>{1}
                                                         : std::vector<int>{1, 17}});
        }
    starts.push_back({"row 3 at 64, PP left",
                      [] {
                          SetDoll(0, {1, 20, 0, 6});
                          PuppetRecord p = Party(0);
                          // The 64 goes into the party and then into work, so nothing counts as
                          // unsaved and the doll's 6 PP are free. Right is still stopped by the
                          // limit of a single row.
                          p.effort[3] = 64;
                          CopyAndRefreshSlot(*GetPartySlot(0), &p, 0);
                          Reinforce.work = *GetPartySlot(0);
                          Reinforce.statRow = 3;
                      },
                      kPageButtons, {1}});
    for (int cursor : {0, 1})
        starts.push_back({"asking, cursor " + std::to_string(cursor),
                          [=] {
                              // With three points waiting and 6 PP, yes saves them and leaves 3
                              // PP; no keeps them unsaved.
                              points(1, 3);
                              Reinforce.statRow = 6;
                              Reinforce.statSubState = StatPointsAsking;
                              Reinforce.yesNo.Show();
                              Reinforce.yesNo.cursor = cursor;
                          },
                          kPageButtons, {1}});
    starts.push_back({"leaving", [] { Reinforce.statSubState = StatPointsLeaving, Reinforce.fadeAlpha = 255; }, {}, {1}});
    // A counter of 3 is the last value that does not clear the flash: it becomes 4 and the arrow
    // is still lit in this frame.
    starts.push_back({"arrow lit", [=] { points(4, 1), Reinforce.statRow = 4, Reinforce.plusFlash = 1,
                                          Reinforce.flashCounter = 3; },
                      {ButtonLeft, ButtonRight, ButtonCancel}, {1}});
    SetDoll(0, {1, 20, 0, 6});
    Compare(0, starts, training_keys::StatsStep);
}

// The skill lists: the forget entry, a middle entry, the last one and
// Return on the level-up list (a doll of level 100 and a short one) and the
// card list, a price above the PP, the forget refused, the yes/no box, the
// refusal timers at their first and last frames, and the frames that open
// the slot page and the menu.
TEST_F(TrainingKeys, TheSkillListsTakeEveryKeySetAsTheirRulesGive) {
    std::vector<Start> starts;
    const auto at = [](int cursor, bool onReturn) {
        // A negative cursor counts from the end, so -1 is the last entry. Others are cut to the
        // list, which lets entry 9 be asked of a shorter one.
        Reinforce.listCursor = cursor < 0 ? Reinforce.lastIndex + 1 + cursor : std::min(cursor, Reinforce.lastIndex);
        // The top is set the way the step's own scrolling would leave it, for example 3 for entry
        // 9.
        Reinforce.listTop = std::max(Reinforce.listCursor - 6, 0);
        Reinforce.onReturn = onReturn;
    };
    for (int cursor : {0, 9, -1})
        for (bool onReturn : {false, true}) {
            if (onReturn && cursor != -1) continue;
            starts.push_back({"level-up list, entry " + std::to_string(cursor) + (onReturn ? ", on Return" : ""),
                              [=] { at(cursor, onReturn); }, kPageButtons,
                              cursor == 9 ? std::vector<int>{1, 31}
                              : cursor == 0 || onReturn ? std::vector<int>{1, 13, 17, 31}
                                                        : std::vector<int>{1, 17}});
        }
    starts.push_back({"card list, forget entry",
                      [=] {
                          Progress.itemCounts[385] = 1, Progress.itemCounts[386] = 1;
                          BuildSkillCardList();
                          // The page was opened as the level-up list, so after building the card
                          // list the state must be switched by hand.
                          Reinforce.state = ReinforceCardListPage;
                          at(0, false);
                      },
                      kPageButtons, {1, 17}});
    starts.push_back({"a price above the PP",
                      [=] {
                          // With 0 PP, an entry with a price above 0 is refused, while the second
                          // skill keeps the forget rule out of play.
                          SetDoll(0, {1, 100, 0, 0, 0, {1, 2, 0, 0}});
                          BuildLevelSkillList();
                          at(3, false);
                      },
                      kPageButtons, {1}});
    starts.push_back({"forget with one skill",
                      [=] {
                          SetDoll(0, {1, 100, 0, 90, 0, {1, 0, 0, 0}});
                          BuildLevelSkillList();
                          at(0, false);
                      },
                      kPageButtons, {1}});
    for (int cursor : {0, 1})
        starts.push_back({"asking, cursor " + std::to_string(cursor),
                          [=] {
                              at(2, false);
                              Reinforce.listSubState = SkillListAsking;
                              Reinforce.yesNo.Show();
                              Reinforce.yesNo.cursor = cursor;
                          },
                          kPageButtons, {1}});
    for (SkillListStep sub : {SkillListForgetRefused, SkillListPPRefused})
        for (int timer : {0, 60})
            starts.push_back({"refusal " + std::to_string(sub) + " at " + std::to_string(timer),
                              [=] { Reinforce.listSubState = sub, Reinforce.refusalTimer = timer; },
                              {ButtonUp, ButtonConfirm, ButtonCancel}, {1}});
    for (SkillListStep sub : {SkillListLeaving, SkillListOpeningSlots})
        starts.push_back({"opening from " + std::to_string(sub),
                          [=] {
                              at(2, false);
                              // Set as a yes would have left it, since the slot page is opened for
                              // this skill.
                              ReinforcePendingSkill = Reinforce.listSkills[2];
                              Reinforce.listSubState = sub, Reinforce.fadeAlpha = 255;
                          },
                          {}, {1}});
    // Two known skills are the fewest that allow forgetting, so the forget entry leads to the
    // question in the ordinary starts.
    SetDoll(0, {1, 100, 0, 90, 0, {1, 2, 0, 0}});
    Compare(1, starts, training_keys::ListStepModel);
}

// The slot page: every row and Return with a skill to learn into the empty
// slot, with four skills to forget one, in the skill card use; the yes/no
// box, the result and the frame back to the list.
TEST_F(TrainingKeys, TheSkillSlotPageTakesEveryKeySetAsItsRulesGive) {
    std::vector<Start> starts;
    const auto open = [](uint16_t pending, ReinforceMode mode, std::initializer_list<uint16_t> skills) {
        DollSpec doll{1, 100, 0, 90};
        int i = 0;
        for (uint16_t skill : skills) doll.skills[i++] = skill;
        SetDoll(0, doll);
        BuildLevelSkillList();
        // On yes, the price is read from the entry under this cursor, so it must point at a real
        // entry of the list just built.
        Reinforce.listCursor = 3;
        Reinforce.mode = mode;
        ReinforcePendingSkill = pending;
        OpenSkillSlotPage();
        Reinforce.state = ReinforceSlotPage;
    };
    for (int row = 0; row <= 4; ++row) {
        starts.push_back({"learning, row " + std::to_string(row),
                          [=] {
                              open(40, ReinforceFromMenu, {1, 2, 3});
                              Reinforce.slotCursor = std::min(row, 3);
                              Reinforce.onReturn = row == 4;
                          },
                          kBoxButtons, {1, 17}});
    }
    starts.push_back({"forgetting, last row",
                      [=] { open(0, ReinforceFromMenu, {1, 2, 3, 4}), Reinforce.slotCursor = 3; }, kBoxButtons,
                      {1, 17}});
    // Confirm on Return in this mode fades to ReinforceLeave, not back to the list.
    starts.push_back({"card use, on Return",
                      [=] { open(40, ReinforceSkillCardUse, {1}), Reinforce.onReturn = 1; }, kBoxButtons, {1}});
    for (int cursor : {0, 1})
        for (ReinforceMode mode : {ReinforceFromMenu, ReinforceSkillCardUse})
            starts.push_back({"asking, cursor " + std::to_string(cursor) + ", mode " + std::to_string(mode),
                              [=] {
                                  open(40, mode, {1, 2});
                                  Reinforce.slotCursor = 1;
                                  Reinforce.slotSubState = SkillSlotPageAsking;
                                  Reinforce.yesNo.Show();
                                  Reinforce.yesNo.cursor = cursor;
                              },
                              kBoxButtons, {1}});
    starts.push_back({"forgetting asked",
                      [=] {
                          // Forgetting row 1 of 1, 2, 3 leaves an empty entry between two skills,
                          // which gives CloseSkillGap something to act on.
                          open(0, ReinforceFromMenu, {1, 2, 3});
                          Reinforce.slotCursor = 1, Reinforce.slotSubState = SkillSlotPageAsking;
                          Reinforce.yesNo.Show();
                      },
                      kBoxButtons, {1}});
    for (ReinforceMode mode : {ReinforceFromMenu, ReinforceSkillCardUse})
        starts.push_back({"result, mode " + std::to_string(mode),
                          [=] { open(40, mode, {1, 40}), Reinforce.slotSubState = SkillSlotPageResult; },
                          kBoxButtons, {1}});
    starts.push_back({"back to the list",
                      [=] { open(40, ReinforceFromMenu, {1}), Reinforce.slotSubState = SkillSlotPageBack; }, {}, {1}});
    Compare(1, starts, training_keys::SlotStepModel);
}

// The starts a page of choices shares with the other: each row and Return
// (`cursor` kept below `count`), then the yes/no box asked on row 1 with
// either answer under its cursor (`step` at `asking`).
template <class Step>
void AddRowsAndAsking(std::vector<Start>& starts, int32_t ReinforceStateRecord::*cursor,
                      int32_t ReinforceStateRecord::*count, Step ReinforceStateRecord::*step, Step asking) {
    for (int row = 0; row <= 2; ++row)
        starts.push_back({"row " + std::to_string(row),
                          [=] {
                              // Row 2 stands for Return. With two entries the cursor stays on 1
                              // there, as it would after moving down from the last row.
                              Reinforce.*cursor = std::min(row, Reinforce.*count - 1);
                              Reinforce.onReturn = row == 2;
                          },
                          kBoxButtons, {1, 17}});
    for (int answer : {0, 1})
        starts.push_back({"asking, cursor " + std::to_string(answer),
                          [=] {
                              // Row 1 is asked about because row 0 is the doll's present choice,
                              // which the page refuses before any question.
                              Reinforce.*cursor = 1, Reinforce.*step = asking;
                              Reinforce.yesNo.Show();
                              Reinforce.yesNo.cursor = answer;
                          },
                          kBoxButtons, {1}});
}

// The ability page: each row (the doll's own ability refused) and Return,
// the yes/no box, the flash rising to its peak and falling, the result.
TEST_F(TrainingKeys, TheAbilityPageTakesEveryKeySetAsItsRulesGive) {
    std::vector<Start> starts;
    AddRowsAndAsking(starts, &ReinforceStateRecord::abilityCursor, &ReinforceStateRecord::abilityCount,
                     &ReinforceStateRecord::abilitySubState, AbilityAsking);
    // 243 reaches 255 exactly and 252 goes past it, so both ways of arriving at the peak are
    // covered. 12 falling reaches 0 and ends the flash; the other cases stay midway.
    for (int level : {12, 243, 252})
        for (int rising : {0, 1})
            starts.push_back({"flash " + std::to_string(level) + (rising ? " rising" : " falling"),
                              [=] {
                                  // At the peak the slot written is the one under this cursor, so
                                  // it has to stand on the new ability.
                                  Reinforce.abilityCursor = 1, Reinforce.abilitySubState = AbilityFlashing;
                                  Reinforce.flashLevel = level, Reinforce.flashRising = rising;
                              },
                              kBoxButtons, {1}});
    starts.push_back({"result", [] { Reinforce.abilityCursor = 1, Reinforce.abilitySubState = AbilityChanged; },
                      kBoxButtons, {1}});
    // 45 PP gets past the menu's limit of 20, and 25 are left after the change.
    SetDoll(0, {1, 10, 0, 45, 0});
    Compare(3, starts, training_keys::AbilityStepModel);
}

// The style page: each style row (row 0, the doll's own, refused) and
// Return, the yes/no box, the result; its drawing is not modelled here.
TEST_F(TrainingKeys, TheStylePageTakesEveryKeySetAsItsRulesGive) {
    std::vector<Start> starts;
    AddRowsAndAsking(starts, &ReinforceStateRecord::styleCursor, &ReinforceStateRecord::styleCount,
                     &ReinforceStateRecord::styleSubState, StyleAsking);
    starts.push_back({"result", [] { Reinforce.styleCursor = 1, Reinforce.styleSubState = StyleChanged; },
                      kBoxButtons, {1}});
    // Level 30 in style 0 is the lowest level at which the menu opens this page.
    SetDoll(0, {1, 30, 0, 45, 0});
    Compare(4, starts, training_keys::StyleStepModel, false);
}

}  // namespace
