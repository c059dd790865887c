// The training screen's shell and its stat points page: the menu's
// refusals, the fade states, doll switching, leaving, and PP spent on
// effort values within their caps, committed only on yes.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "data/tables.h"
#include "demo_labels.h"
#include "platform/draw.h"
#include "draw_compare.h"
#include "training_fixture.h"
#include "training_model.h"

namespace {

using TrainingShell = TrainingTest;
using TrainingStats = TrainingTest;

// Calls ComputeReinforceRefusals directly on a doll put into slot 0, with no screen opened. Each
// case gives the pair of codes expected for the style command and the ability command, where 0
// lets the command through.
TEST_F(TrainingShell, TheMenuRefusesStyleAndAbilityByTheirRules) {
    // Demo species: 1 has two styles (abilities 1, 2 in style 0; only 3 in
    // style 1); 2 has one style with abilities 4 and 5; 3 has one style with
    // the single ability 6.
    struct Case {
        const char* name;
        DollSpec doll;
        // Style codes: 1 for a species with fewer than two styles, 2 for a style already changed,
        // 3 for a level below 30. Ability codes: 1 for no other ability to change to, 2 for less
        // than 20 PP.
        int style, ability;
    };
    // Where several rules apply, the order decides. For style, the count of styles comes first,
    // then the changed style, then the level: species 3 with style byte 2 gives 1, not 2. For
    // ability, the price comes first: species 3 gives 2 at 19 PP and 1 at 20.
    const Case cases[] = {
        {"one style, another ability", {2, 40, 0, 50}, 1, 0},
        {"level 29", {1, 29, 0, 50}, 3, 0},
        {"level 30", {1, 30, 0, 50}, 0, 0},
        {"already changed wins over the level; no other ability", {1, 10, 1, 50}, 2, 1},
        {"PP 19 wins over no other ability", {3, 50, 0, 19}, 1, 2},
        {"PP 20 without another ability", {3, 50, 0, 20}, 1, 1},
        {"a style byte on a one-style species", {3, 50, 2, 20}, 1, 1},
    };
    for (const Case& c : cases) {
        SetDoll(0, c.doll);
        // ComputeReinforceRefusals works on the doll that Reinforce.slot points to, so the pointer
        // has to be set before the call.
        Reinforce.slot = GetPartySlot(0);
        ComputeReinforceRefusals();
        EXPECT_EQ(Reinforce.styleRefusal, c.style) << c.name;
        EXPECT_EQ(Reinforce.abilityRefusal, c.ability) << c.name;
    }
}

TEST_F(TrainingShell, ARefusedCommandShowsWhyAndCancelOnlyClearsIt) {
    // Level 10 and 5 PP get both commands refused: the ability change needs 20 PP and the style
    // change level 30.
    SetDoll(0, {1, 10, 0, 5});
    Open(ReinforceFromMenu, 0);
    // Three rows down from the stat points command is the ability command; the style command is
    // the row after it.
    for (int i = 0; i < 3; ++i) Step({ButtonDown});
    Step({ButtonConfirm});
    EXPECT_EQ(AllEffects(), std::vector<int>{5});
    EXPECT_EQ(Reinforce.menuSubState, 3);
    EXPECT_STREQ(Reinforce.help, "Not enough PP!");
    // While a refusal is shown, Cancel only takes the message away: the sub-state returns to 0 and
    // the screen stays on the menu page. Without this, one press would also leave for the party
    // menu.
    Step({ButtonCancel});
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    EXPECT_EQ(Reinforce.menuSubState, 0);
    EXPECT_EQ(Reinforce.state, ReinforceMenuPage);
    EXPECT_EQ(CurrentScene, ReinforceScene);
    Step({ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Your Puppet doesn't have a high enough level!");
}

// Records state and alpha after each frame, through the opening fade and then through the change
// from the menu to the stat points page. In the pairs below, 9 is the fade state, 2 the menu page
// and 3 the stat points page.
TEST_F(TrainingShell, FadesRunTwentyFourAStepBetweenLoadAndEachPage) {
    PartyMenu.cursor = 0;
    OpenReinforceScreen(ReinforceFromMenu);
    CurrentScene = ReinforceScene;
    std::vector<std::pair<int, int>> seen;  // (state, alpha) after each frame
    auto record = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            seen.emplace_back(Reinforce.state, Reinforce.fadeAlpha);
        }
    };
    // The wait ends on the frame that enters the fade, with alpha still at 255, so the first
    // recorded frame is the first one that lowers it.
    ASSERT_GT(FramesUntil([] { return Reinforce.state == ReinforceFade; }), 0);
    EXPECT_EQ(Reinforce.fadeAlpha, 255);
    record(11);
    Tap(ButtonConfirm);  // Enhance: the stat points page
    seen.emplace_back(Reinforce.state, Reinforce.fadeAlpha);
    record(23);
    std::vector<std::pair<int, int>> expected;
    // Ten steps of 24 bring alpha from 255 down to 15. The eleventh would pass zero, so it ends at
    // 0 and hands over to the menu page on the same frame.
    for (int k = 1; k <= 10; ++k) expected.emplace_back(9, 255 - 24 * k);
    expected.emplace_back(2, 0);
    // The press itself starts the fade to black at alpha 0, then ten steps reach 240. The eleventh
    // would give 264 and is held at 255.
    for (int k = 0; k <= 10; ++k) expected.emplace_back(9, 24 * k);
    expected.emplace_back(2, 255);  // the fade has ended: the menu opens the page
    // One more frame at 255 follows, in which the fade back from black has been set up but has not
    // yet stepped.
    expected.emplace_back(9, 255);
    for (int k = 1; k <= 10; ++k) expected.emplace_back(9, 255 - 24 * k);
    expected.emplace_back(3, 0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Reinforce.drawPage, ReinforceStatsPage);
}

TEST_F(TrainingShell, DollSwitchingSkipsEmptySlotsBothWaysAndLeavingReturnsOnTheShownDoll) {
    Open(ReinforceFromMenu, 2);
    Step({ButtonPageDown});  // 3, 4, 5 are empty: wraps to 0
    EXPECT_EQ(Reinforce.shownSlot, 0);
    EXPECT_EQ(AllEffects(), std::vector<int>{2});
    // Going back from slot 0 wraps to the end and passes the empty slots 5, 4 and 3 to reach 2.
    Step({ButtonPageUp});
    EXPECT_EQ(Reinforce.shownSlot, 2);
    Step({ButtonPageUp});
    EXPECT_EQ(Reinforce.shownSlot, 1);
    // The slot pointer has to move together with shownSlot, since the pages read and change the
    // doll through it.
    EXPECT_EQ(Reinforce.slot, GetPartySlot(1));

    Tap(ButtonCancel);
    EXPECT_EQ(Effects(), std::vector<int>{4});
    ASSERT_GT(FramesUntil([] { return CurrentScene != ReinforceScene; }), 0);
    EXPECT_EQ(CurrentScene, PartyMenuScene);
    // The party menu's cursor lands on the doll last shown, slot 1, and not on slot 2 where the
    // screen was opened.
    EXPECT_EQ(PartyMenu.cursor, 1);
    // Leaving also puts the state back to set-up and clears the image handles, so the next opening
    // starts from the beginning.
    EXPECT_EQ(Reinforce.state, ReinforceSetUp);
    EXPECT_EQ(ReinforceImages.header, 0);
}

// With slots 1 and 2 emptied the search for another doll wraps right round to slot 0, and sound 2
// plays as it does for a real switch.
TEST_F(TrainingShell, WithOneDollSwitchingKeepsItAndStillSounds) {
    SetPartyPuppet(1, nullptr);
    SetPartyPuppet(2, nullptr);
    Open(ReinforceFromMenu, 0);
    Step({ButtonPageDown});
    EXPECT_EQ(Reinforce.shownSlot, 0);
    EXPECT_EQ(AllEffects(), std::vector<int>{2});
}

// The slot page's second help line is drawn with the scales of the first: a
// help squeezed into 780 pixels squeezes the line below it alike.
TEST_F(TrainingShell, TheSecondHelpLineTakesTheScaleOfTheFirst) {
    // A reference into the shared skill name table, not a copy: the name changed below is seen by
    // the whole program until the saved one is put back.
    auto& names = const_cast<SkillNameTable&>(GetSkillNameTable()).names.entries;
    ASSERT_GT(names.size(), 3u);
    const std::string saved = names[3];
    // The width of the second line's glyphs (y 668 and below) on this frame.
    auto secondLineWidth = [] {
        // The bounds start the wrong way round so that the first glyph found sets both. If none is
        // found the result is about -2e9, which the check that the first width is above zero
        // rejects.
        float left = 1e9f, right = -1e9f;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.y[0] >= 660.0f && c.y[0] < 700.0f && c.x[0] > 60.0f) {
                left = std::min(left, c.x[0]);
                right = std::max(right, c.x[1]);
            }
        return right - left;
    };
    std::vector<float> widths;
    for (const char* name : {"Cinder Fang", "Cinder Fang of the Thousand Burning Suns Unending"}) {
        names[3] = name;
        SetDoll(1, {2, 20, 0, 30, 0, {1, 5, 0, 0}});
        ReinforcePendingSkill = 3;
        Open(ReinforceSkillCardUse, 1);
        ASSERT_EQ(Reinforce.state, ReinforceSlotPage);
        Frames(2);
        widths.push_back(secondLineWidth());
        // The images are freed and the scene cleared so that the next pass opens the screen afresh
        // with the other name.
        FreeReinforceImages();
        CurrentScene = NoScene;
    }
    names[3] = saved;
    ASSERT_GT(widths[0], 0.0f);
    // A second line drawn at its own scale would not get narrower because the skill name above it
    // grew. A width under 95 percent of the first shows that it took over the squeeze.
    EXPECT_LT(widths[1], widths[0] * 0.95f);
}

// --- Stat points ---------------------------------------------------------------------------

// The arrows' counter as the program starts rests where it rests after a
// flash has gone out, so the first page of a run counts nothing until a
// point changes; a change lights the arrow for its frame and four more.
TEST_F(TrainingStats, TheFlashCounterRestsAt60FromTheStartAndAfterEachFlash) {
    // A fresh process: the death test runs the program again up to here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process hands the counter back as its exit status, which can hold 60 because a
    // status goes up to 255. It has to run before this test touches Reinforce, as the starting
    // value is what is being read.
    EXPECT_EXIT(_exit(Reinforce.flashCounter), ::testing::ExitedWithCode(60), "");

    Reinforce = ReinforceStateRecord{};
    SetDoll(0, {1, 20, 0, 10});
    Open(ReinforceFromMenu, 0);
    OpenCommand(0);
    ASSERT_EQ(Reinforce.state, ReinforceStatsPage);
    std::vector<int> counter, lit;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        counter.push_back(Reinforce.flashCounter);
    }
    EXPECT_EQ(counter, std::vector<int>(5, 60));
    counter.clear();
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        // The key is down for the first frame only, so exactly one point is bought and the flash
        // is not started again.
        if (i == 0) SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
        counter.push_back(Reinforce.flashCounter);
        lit.push_back(Reinforce.plusFlash);
    }
    EXPECT_EQ(Work().effort[0], 1);
    // The rise sets the counter to 0, and the next four frames count it to 4. The frame after
    // finds it above 3, puts it at 60 and turns the arrow off, so the arrow is lit for five frames
    // in all.
    EXPECT_EQ(counter, (std::vector<int>{0, 1, 2, 3, 4, 60, 60}));
    EXPECT_EQ(lit, (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(TrainingStats, PointsAreCommittedAndPaidOnlyOnYes) {
    SetDoll(0, {1, 20, 0, 10});
    // A current HP well below the maximum makes it visible whether committing the points also
    // heals the doll.
    GetPartySlot(0)->hp = 5;
    Open(ReinforceFromMenu, 0);
    OpenCommand(0);
    ASSERT_EQ(Reinforce.state, ReinforceStatsPage);
    // The three points go into the working copy only; the party's record still shows 0 until the
    // question is answered with yes.
    Step({ButtonRight, ButtonRight, ButtonRight});
    EXPECT_EQ(Work().effort[0], 3);
    EXPECT_EQ(Party(0).effort[0], 0);
    for (int i = 0; i < 6; ++i) Step({ButtonDown});  // the confirm row
    Step({ButtonConfirm});
    EXPECT_TRUE(Reinforce.yesNo.shown);
    EXPECT_STREQ(Reinforce.help, "Are you sure?");
    Step({ButtonDown, ButtonConfirm});  // no
    EXPECT_EQ(Party(0).effort[0], 0);
    EXPECT_EQ(Party(0).pp, 10);
    EXPECT_EQ(Work().effort[0], 3);  // kept for another try
    // The first Confirm asks again and the second takes the upper answer, because the box opens on
    // yes each time, although the last answer was no. Three points cost 3 PP, so 10 becomes 7.
    Step({ButtonConfirm, ButtonConfirm});  // yes
    EXPECT_EQ(Party(0).effort[0], 3);
    EXPECT_EQ(Party(0).pp, 7);
    EXPECT_EQ(GetPartySlot(0)->hp, 5);  // max HP rose, current HP did not
    // After a commit the working copy and the party slot are equal byte for byte, so no point is
    // left that Cancel or Reset could take back.
    EXPECT_EQ(std::memcmp(&Reinforce.work, GetPartySlot(0), sizeof(PuppetSlot)), 0);
}

// A player reads the rows by the demo's labels: the row labelled "Done"
// asks and, answered "Yes", pays and keeps the points; the row labelled
// "Reset" takes back the points not yet kept, without asking.
TEST_F(TrainingStats, TheRowsLabelledDoneAndResetKeepAndTakeBackThePoints) {
    const std::vector<std::string> rows = StatPointsRowLabels();
    const auto rowOf = [&rows](const char* label) {
        // A label that is not found gives the index rows.size(), which the ASSERT_LT checks below
        // turn into a failure before goTo could loop towards a row that does not exist.
        return int(std::find(rows.begin(), rows.end(), label) - rows.begin());
    };
    const int done = rowOf("Done"), reset = rowOf("Reset");
    ASSERT_LT(done, int(rows.size()));
    ASSERT_LT(reset, int(rows.size()));
    ASSERT_EQ(YesNoLabels().at(0), "Yes") << "the box opens on its upper answer";
    // Walks one row per step straight towards the target, so it never runs over the first or last
    // row onto Return, where statRow would stop changing.
    const auto goTo = [this](int row) {
        while (Reinforce.statRow != row) Step({Reinforce.statRow < row ? ButtonDown : ButtonUp});
    };
    SetDoll(0, {1, 20, 0, 10});
    Open(ReinforceFromMenu, 0);
    OpenCommand(0);
    Step({ButtonRight, ButtonRight});
    goTo(done);
    Step({ButtonConfirm});
    ASSERT_TRUE(Reinforce.yesNo.shown) << "Done asks first";
    Step({ButtonConfirm});  // Yes
    EXPECT_EQ(Party(0).effort[0], 2);
    EXPECT_EQ(Party(0).pp, 8);
    goTo(0);
    // Three more points make 5 in the working copy while 2 are kept in the party. Reset copies the
    // party slot back, so the result is 2 and not 0.
    Step({ButtonRight, ButtonRight, ButtonRight});
    goTo(reset);
    Step({ButtonConfirm});
    EXPECT_FALSE(Reinforce.yesNo.shown);
    EXPECT_EQ(Work().effort[0], 2) << "Reset takes back only the points not kept";
    EXPECT_EQ(Party(0).effort[0], 2);
    EXPECT_EQ(Party(0).pp, 8);
}

TEST_F(TrainingStats, CancelDropsUnconfirmedPointsFirstThenLeaves) {
    SetDoll(0, {1, 20, 0, 10});
    Open(ReinforceFromMenu, 0);
    OpenCommand(0);
    Step({ButtonRight, ButtonRight});
    // The first Cancel finds two unconfirmed points, drops them and stays on the page. The second
    // finds none and goes back to the menu.
    Step({ButtonCancel});
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    EXPECT_EQ(Reinforce.state, ReinforceStatsPage);
    EXPECT_EQ(Work().effort[0], 0);
    Step({ButtonCancel});
    EXPECT_EQ(Reinforce.state, ReinforceMenuPage);
    EXPECT_EQ(Party(0).pp, 10);
}

TEST_F(TrainingStats, PointsStayWithinPPAndTheCapsOf64And130) {
    struct Case {
        const char* name;
        uint16_t pp;
        uint8_t effort[6];
        // The stat row to work on, then how many single presses of Right and after them of Left.
        // The expected number is the working copy's value for that row.
        int row, rights, lefts;
        int expected;
    };
    // Traced for the total: 64 + 64 + 1 is 129, so the first Right makes 130 and the second is
    // refused, leaving 1. For Left: 10 rises to 11, the first Left goes back to 10, and the other
    // two do nothing because 10 is already committed.
    const Case cases[] = {
        {"PP 3 buys three points", 3, {0, 0, 0, 0, 0, 0}, 0, 4, 0, 3},
        {"a stat at 64", 50, {64, 0, 0, 0, 0, 0}, 0, 1, 0, 64},
        {"63 rises to 64 and no further", 50, {0, 63, 0, 0, 0, 0}, 1, 3, 0, 64},
        {"a total of 130", 50, {64, 64, 2, 0, 0, 0}, 3, 2, 0, 0},
        {"129 takes one more", 50, {64, 64, 1, 0, 0, 0}, 3, 2, 0, 1},
        {"left stops at the committed value", 50, {0, 0, 10, 0, 0, 0}, 2, 1, 3, 10},
        {"PP 0", 0, {0, 0, 0, 0, 0, 0}, 5, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SetDoll(0, {1, 20, 0, c.pp});
        // DollSpec sets no effort values here, so the record is read, given the case's values and
        // written back to the slot before the page makes its working copy.
        PuppetRecord record = Party(0);
        std::memcpy(record.effort, c.effort, 6);
        CopyAndRefreshSlot(*GetPartySlot(0), &record, 1);
        Open(ReinforceFromMenu, 0);
        OpenCommand(0);
        for (int i = 0; i < c.row; ++i) Step({ButtonDown});
        for (int i = 0; i < c.rights; ++i) Step({ButtonRight});
        for (int i = 0; i < c.lefts; ++i) Step({ButtonLeft});
        EXPECT_EQ(Work().effort[c.row], c.expected) << c.name;
        FreeReinforceImages();
    }
}

TEST_F(TrainingStats, HoldingRightRepeatsAt17And33ThenEveryFourthFrame) {
    // 200 PP and a stat at 0 leave room for all seven rises, so nothing but the key repeat decides
    // when they come.
    SetDoll(0, {1, 20, 0, 200});
    Open(ReinforceFromMenu, 0);
    OpenCommand(0);
    std::vector<int> risesAt;
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], true);
    int last = 0;
    for (int count = 1; count <= 49; ++count) {
        Frames(1);
        if (Work().effort[0] != last) risesAt.push_back(count);
        last = Work().effort[0];
    }
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonRight], false);
    // Counts 1, 17 and 33 come from the repeat every 16 frames. Above 32 each count that leaves 1
    // when divided by 4 acts too, which adds 37, 41, 45 and 49.
    EXPECT_EQ(risesAt, (std::vector<int>{1, 17, 33, 37, 41, 45, 49}));
    EXPECT_EQ(Reinforce.plusFlash, 1);
}

// The stat points page beside a model of its steps: every frame of a run of
// keys, the page's whole state, the working copy and the party slot, the
// sounds and the whole frame drawn are those the model gives.
struct StatSounds {
    std::vector<int> sounds;
};

// Moves m and slot on by one frame and adds the sounds that frame should play. It reads the live
// button counts, so it has to be called after the real frame has run, with a state copied before
// that frame.
void ModelStatPointsStep(ReinforceStateRecord& m, PuppetSlot& slot, std::vector<int>& sounds) {
    const auto count = [](Button b) { return GetButtonCount(b); };
    const auto pressed = [&](Button b) { return count(b) == 1; };
    const auto repeat = [&](Button b) { return count(b) > 0 && count(b) % 16 == 1; };
    const auto effortRepeat = [&](Button b) { return repeat(b) || (count(b) > 32 && count(b) % 4 == 1); };
    const auto sum = [](const PuppetRecord& r) {
        int n = 0;
        for (uint8_t e : r.effort) n += e;
        return n;
    };
    PuppetRecord w = training_model::Decoded(m.work);
    const PuppetRecord p = training_model::Decoded(slot);
    // Both sums are taken before this frame changes anything. Their difference is the number of
    // unconfirmed points and also their price in PP.
    const int sw = sum(w), sp = sum(p);
    // The counter steps before the keys are handled, so a point changed on this frame leaves it at
    // 0 with the arrow lit.
    if (m.flashCounter > 3) {
        m.plusFlash = m.minusFlash = 0;
        m.flashCounter = 60;
    } else {
        ++m.flashCounter;
    }
    if (m.statSubState == StatPointsAsking) {
        // The cursor moves before Confirm is looked at, so both keys on one frame give the answer
        // just moved to.
        if (pressed(ButtonUp)) m.yesNo.cursor = 0, sounds.push_back(2);
        else if (pressed(ButtonDown)) m.yesNo.cursor = 1, sounds.push_back(2);
        if (pressed(ButtonConfirm)) {
            if (m.yesNo.cursor == 0) {
                w = training_model::Decoded(m.work);
                // PP is charged only here. The lowered PP must be encoded into the working copy
                // before that copy replaces the party slot, or the points would be kept without
                // being paid for.
                w.pp = uint16_t(w.pp - (sw - sp));
                EncodePuppetRecord(&m.work.stored, &w);
                m.work.level = uint8_t(LevelFromExp(BuildExpTables(), w.species, w.exp));
                slot = m.work;
            }
            // Yes and no both end here with the same sound; after no the working copy keeps its
            // points for another try.
            m.statSubState = StatPointsEditing, m.yesNo.shown = 0, sounds.push_back(3);
        } else if (pressed(ButtonCancel)) {
            m.statSubState = StatPointsEditing, m.yesNo.shown = 0, sounds.push_back(4);
        }
        // The early return keeps the key that answered the box from also acting on the rows in the
        // same frame.
        return;
    }
    bool leave = false;
    if (!m.onReturn) {
        if (repeat(ButtonUp)) {
            // Return lies between the last row and the first. statRow keeps its value while the
            // cursor is on Return, so onReturn has to be tested before statRow is used.
            if (m.statRow == 0) m.onReturn = 1;
            else --m.statRow;
            sounds.push_back(2);
        } else if (repeat(ButtonDown)) {
            if (m.statRow == 7) m.onReturn = 1;
            else ++m.statRow;
            sounds.push_back(2);
        }
        const auto ask = [&] { m.statSubState = StatPointsAsking, m.yesNo.Show(), sounds.push_back(3); };
        if (!m.onReturn && m.statRow < 6) {
            const int i = m.statRow;
            // Left is tested first: with both keys down it wins, even when there is no point to
            // take back.
            if (effortRepeat(ButtonLeft)) {
                if (w.effort[i] > p.effort[i]) {
                    --w.effort[i];
                    CopyAndRefreshSlot(m.work, &w, 0);
                    m.minusFlash = 1, m.flashCounter = 0;
                }
            } else if (effortRepeat(ButtonRight)) {
                // Each limit is tested on the value before the rise, so a total of 129 or a stat
                // at 63 still takes one more. The PP in the copy are not lowered until yes, so the
                // price of the pending points is compared with them: with 3 PP, the fourth point
                // is refused.
                if (sw < 130 && w.effort[i] < 64 && sw - sp < w.pp) {
                    ++w.effort[i];
                    CopyAndRefreshSlot(m.work, &w, 0);
                    m.plusFlash = 1, m.flashCounter = 0;
                }
            } else if (pressed(ButtonConfirm)) {
                ask();
            }
        } else if (!m.onReturn && m.statRow == 6 && pressed(ButtonConfirm)) {
            ask();
        } else if (!m.onReturn && m.statRow == 7 && pressed(ButtonConfirm)) {
            m.work = slot, sounds.push_back(3);
        }
    } else {
        if (repeat(ButtonUp)) m.statRow = 7, m.onReturn = 0, sounds.push_back(2);
        else if (repeat(ButtonDown)) m.statRow = 0, m.onReturn = 0, sounds.push_back(2);
        if (pressed(ButtonConfirm)) leave = true;
    }
    // Cancel does not count while Confirm is held down, so the two keys on one frame act as
    // Confirm.
    const bool cancel = pressed(ButtonCancel) && count(ButtonConfirm) <= 0;
    // The sums are from before this frame, so a first point bought on the same frame as Cancel
    // does not count as pending, and the page is left. Leaving through Return skips this step even
    // with points pending.
    if (cancel && sw != sp && !leave) {
        m.work = slot, sounds.push_back(4);
    } else if (cancel || leave) {
        sounds.push_back(4);
        // The fade is given this same page as its next state, and the leaving sub-state marks that
        // the page is on its way out.
        m.nextState = ReinforceStatsPage, m.state = ReinforceFade, m.fadeToBlack = 1, m.fadeAlpha = 0;
        m.statSubState = StatPointsLeaving;
    }
}

// The lists with the picture of every text glyph set to 0: glyph pictures
// are cut again whenever a glyph is met for the first time, so their
// numbers differ between two drawings of the same text. Every other picture
// the page draws is one of the screen's or the shared ones.
std::vector<DrawCommand> WithoutGlyphPictures(std::vector<DrawCommand> list) {
    std::vector<int> known;
    // Reads the screen's image handles as one flat array of ints, which holds only as long as the
    // struct contains nothing but int handles.
    const int* images = reinterpret_cast<const int*>(&ReinforceImages);
    known.assign(images, images + sizeof ReinforceImages / sizeof(int));
    known.insert(known.end(), std::begin(CommonImages.styleIcon), std::end(CommonImages.styleIcon));
    known.insert(known.end(), std::begin(CommonImages.dollIcons), std::end(CommonImages.dollIcons));
    known.push_back(CommonImages.menuBack);
    known.push_back(FadeOverlay);
    known.push_back(TintScreen);
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && std::find(known.begin(), known.end(), c.image) == known.end()) c.image = 0;
    return list;
}

TEST_F(TrainingStats, EveryFrameFollowsTheModelOfThePage) {
    using Keys = std::vector<Button>;
    const std::vector<std::vector<Keys>> runs = {
        {{ButtonRight}, {}, {}, {ButtonRight}, {}, {ButtonLeft}, {}, {}, {}, {}, {}, {}, {ButtonDown}, {ButtonRight},
         {ButtonC}, {ButtonC, ButtonRight}, {}, {ButtonUp}, {ButtonUp}, {ButtonUp}, {ButtonUp}, {ButtonDown},
         {ButtonCancel}, {}},
        {{ButtonRight}, {ButtonRight}, {ButtonConfirm}, {ButtonDown}, {ButtonUp}, {ButtonConfirm}, {}, {ButtonLeft},
         {ButtonLeft, ButtonRight}, {ButtonConfirm}, {ButtonDown}, {ButtonConfirm}, {}, {ButtonUp}, {ButtonConfirm}},
        {{ButtonDown}, {ButtonDown}, {ButtonDown}, {ButtonDown}, {ButtonDown}, {ButtonDown}, {ButtonDown},
         {ButtonConfirm}, {ButtonUp}, {ButtonRight}, {ButtonCancel}, {ButtonDown}, {ButtonDown}, {ButtonConfirm}},
    };
    int compared = 0;
    for (size_t run = 0; run < runs.size(); ++run) {
        SetDoll(0, {1, 20, 0, 6});
        // The doll is set once for each run, so the second visit starts with the points and PP the
        // first one left behind.
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE("run " + std::to_string(run) + " visit " + std::to_string(visit));
            Open(ReinforceFromMenu, 0);
            OpenCommand(0);
            ASSERT_EQ(Reinforce.state, ReinforceStatsPage);
            for (const Keys& keys : runs[run]) {
                // Keys such as Cancel can start the fade out of the page; the rest of the run is
                // then dropped, since the model covers only the stat points page.
                if (Reinforce.state != ReinforceStatsPage) break;
                // The model starts again from the real state before every frame, so a difference
                // shows on the frame that causes it and is not carried into later ones.
                ReinforceStateRecord model = Reinforce;
                PuppetSlot slot = *GetPartySlot(0);
                ClearEffects();
                for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
                Frames(1);
                std::vector<int> sounds;
                ModelStatPointsStep(model, slot, sounds);
                const bool preview = GetButtonCount(ButtonC) > 0 || GetButtonCount(ButtonShift) > 0;
                for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
                // The help text is the drawing's; the record is otherwise the model's.
                std::memcpy(model.help, Reinforce.help, sizeof model.help);
                // The whole record is compared, so a field the page should have left alone is
                // caught as well.
                EXPECT_EQ(std::memcmp(&model, &Reinforce, sizeof model), 0)
                    << "row " << Reinforce.statRow << "/" << model.statRow << " sub " << Reinforce.statSubState << "/"
                    << model.statSubState << " counter " << Reinforce.flashCounter << "/" << model.flashCounter;
                EXPECT_EQ(std::memcmp(&slot, GetPartySlot(0), sizeof slot), 0);
                EXPECT_EQ(Effects(), sounds);
                const std::vector<DrawCommand> drawn = GetDrawTrace();
                const std::vector<DrawCommand> modelled =
                    ModelDrawList([&] { training_model::StatPointsFrame(model, preview); });
                EXPECT_EQ(DrawListDifference(WithoutGlyphPictures(drawn), WithoutGlyphPictures(modelled)), "");
                ++compared;
            }
            FreeReinforceImages();
            CurrentScene = NoScene;
        }
    }
    // Runs may stop early, so this keeps the test from passing after comparing hardly anything;
    // the three runs give at most 106 frames over both visits.
    EXPECT_GT(compared, 60);
}

// The menu and ability pages beside their models: the refusal lists the menu
// page computes (whole fields) for dolls of every refusal, and every frame
// of a run of keys over both pages drawn as their layouts give.
TEST_F(TrainingShell, TheMenuAndAbilityPagesFollowTheirModels) {
    // These give the style codes 0, 2 and 1: two styles at level 30, a style already changed, and
    // a species with a single style.
    const DollSpec dolls[] = {{1, 30, 0, 50, 1}, {1, 10, 1, 50, 1}, {3, 50, 0, 19}};
    using Keys = std::vector<Button>;
    const std::vector<Keys> keys = {{ButtonDown}, {ButtonDown}, {ButtonDown}, {ButtonConfirm}, {}, {ButtonCancel},
                                    {ButtonDown}, {ButtonConfirm}, {}, {ButtonCancel}, {ButtonDown}, {ButtonUp},
                                    {ButtonUp}, {ButtonUp}, {ButtonConfirm}};
    int compared = 0;
    for (const DollSpec& doll : dolls) {
        SetDoll(0, doll);
        Open(ReinforceFromMenu, 0);
        // The refusal rules, from the species' styles and the doll.
        PuppetRecord p = Party(0);
        const DollRecord& species = GetDollSpecies(p.species);
        int kinds = 0;
        while (kinds < 4 && species.styles[kinds].kind != 0) ++kinds;
        // The order of the tests is the rule: the second doll is below level 30 too, but its
        // changed style is found first and gives 2.
        const int style = kinds < 2 ? 1 : p.style != 0 ? 2 : LevelFromExp(BuildExpTables(), p.species, p.exp) < 30 ? 3 : 0;
        const DollStyle& st = species.styles[p.style < 4 ? p.style : 0];
        std::vector<uint16_t> others;
        std::vector<uint8_t> slots;
        // Leaves out empty slots and the ability the doll already has. The slot number is kept
        // beside each ability because the position in the list no longer tells it.
        for (int k = 0; k < 4; ++k)
            if (st.abilities[k] != 0 && st.abilities[k] != st.abilities[p.abilitySlot])
                others.push_back(st.abilities[k]), slots.push_back(uint8_t(k));
        const int ability = p.pp < 20 ? 2 : others.empty() ? 1 : 0;
        EXPECT_EQ(Reinforce.styleCount, kinds);
        for (int k = 0; k < kinds; ++k) EXPECT_EQ(Reinforce.styleKinds[k], species.styles[k].kind);
        EXPECT_EQ(Reinforce.styleRefusal, style);
        EXPECT_EQ(Reinforce.abilityRefusal, ability);
        ASSERT_EQ(Reinforce.otherAbilityCount, int(others.size()));
        for (size_t k = 0; k < others.size(); ++k) {
            EXPECT_EQ(Reinforce.otherAbilities[k], others[k]);
            EXPECT_EQ(Reinforce.otherAbilitySlots[k], slots[k]);
        }
        // The keys are played twice without reopening the screen, so the second pass goes on from
        // the page and cursor the first one ended on.
        for (int visit = 0; visit < 2; ++visit)
            for (const Keys& frame : keys) {
                if (CurrentScene != ReinforceScene) break;
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
                Frames(1);
                for (Button b : frame) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
                // A change of page takes 24 frames, 11 to black and 13 back, so the limit of 40
                // lets it finish and still ends the loop if the screen never settles.
                for (int i = 0; i < 40 && !Settled(); ++i) Frames(1);
                Frames(1);  // a frame drawn on a page at rest
                const ReinforceStateRecord m = Reinforce;
                if (CurrentScene != ReinforceScene) break;  // left for the party menu
                if (m.drawPage != ReinforceMenuPage && m.drawPage != ReinforceAbilityPage) continue;
                const std::vector<DrawCommand> drawn = GetDrawTrace();
                const std::vector<DrawCommand> model =
                    ModelDrawList([&] { training_model::SkillFrame(m, 0, 0); });
                EXPECT_EQ(DrawListDifference(WithoutGlyphPictures(drawn), WithoutGlyphPictures(model)), "")
                    << "page " << int(m.drawPage) << " cursor " << m.menuCursor << "/" << m.abilityCursor;
                if (m.drawPage == ReinforceAbilityPage) {
                    // The list: every ability of the style, with its slot.
                    int n = 0;
                    // Unlike the list of other abilities, the page shows the doll's present one
                    // too. Empty slots are closed up: abilities in slots 0 and 2 become entries 0
                    // and 1, with slot numbers 0 and 2.
                    for (int k = 0; k < 4; ++k)
                        if (st.abilities[k] != 0) {
                            EXPECT_EQ(m.abilityIds[n], st.abilities[k]);
                            EXPECT_EQ(m.abilitySlots[n], k);
                            ++n;
                        }
                    EXPECT_EQ(m.abilityCount, n);
                }
                ++compared;
            }
        FreeReinforceImages();
        CurrentScene = NoScene;
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
