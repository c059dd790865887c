// The reincarnation screen: the inheritance plan by item and heirs, the
// reborn doll, the roles kept apart through the party menu, the item
// pickers, and the cost item that gates the screen.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "draw_compare.h"
#include "frame_key_subsets.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "platform/input.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "menus/reincarnation.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// The fixture offers two ways to drive the code. Open and PickDoll go through the screen with key
// presses and frames, while Choose writes the roles into the record for tests that call
// ReincarnatePuppet themselves. The record, the party and the bag are globals that both ways
// share.
class ReincarnationTest : public MenuTest {
protected:
    // The base set-up comes first, so that the seed, the item count and the empty record set here
    // stand over whatever it leaves behind.
    void SetUp() override {
        MenuTest::SetUp();
        // The program seeds the shared generator at its start; a battle
        // started under the test clock leaves it seeded with 0, which draws 0
        // for ever, and the inheritance plan would wait for ever for a free value.
        SeedRandom(1);
        // Emptying the stack before adding makes the count exactly three, whatever the base set-up
        // put in the bag. Tests below rely on that number, for example by removing two to reach
        // the last one.
        RemoveItem(255, kReincarnationCostItem);
        AddItem(3, kReincarnationCostItem);
        Reincarnation = {};
    }
    // Puts the screen up without going through the field, then runs frames until the fade-in is
    // over. An assertion that fails in here ends this helper but not the test that called it.
    void Open() {
        OpenReincarnationScreen();
        CurrentScene = ReincarnationScene;
        ASSERT_GT(FramesUntil(MainPageReady), 0);
    }
    // The state alone would not do, since the option box, the picker's return and the cost message
    // all run in the main page state too. Without a cost item the sub-mode stays at the cost
    // check, so this does not become true.
    static bool MainPageReady() {
        return CurrentScene == ReincarnationScene && Reincarnation.state == ReincarnationMainPage &&
               Reincarnation.subMode == ReincarnationRows && Reincarnation.overlayAlpha == 0;
    }
    // From the main page: the party menu for `row`, the doll `down` entries
    // below the first chosen there, and back on the main page.
    void PickDoll(int row, int down) {
        while (Reincarnation.row != row) Press(Reincarnation.row < row ? ButtonDown : ButtonUp);
        // The box opens with its cursor on entry 0, which is choose, so a second confirm takes it
        // without any cursor key.
        Press(ButtonConfirm);  // the option window
        Press(ButtonConfirm);  // choose
        // Waits for the menu's input state as well as for the scene, because the scene changes
        // hands first and the key presses that follow are meant for a menu that is reading keys.
        ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
        for (int i = 0; i < down; ++i) Press(ButtonDown);
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        // On the way back the cursor moves on past filled rows, so a caller must not expect it to
        // stand on `row` still.
        ASSERT_GT(FramesUntil(MainPageReady), 0);
    }
    // Returns a decoded copy. A change to it reaches the party only through SetPartyPuppet, as
    // SetPotentials does.
    static PuppetRecord Party(int slot) {
        PuppetRecord r{};
        DecodePartyPuppet(uint32_t(slot), &r);
        return r;
    }
    // The six values are packed as 4-bit fields in the low 24 bits, and the mask keeps the top
    // byte as it was. A value of 7 gives 0x777777 there. It must be 0 to 15, as a larger one would
    // spill into the next stat's field.
    static void SetPotentials(int slot, int value) {
        PuppetRecord r = Party(slot);
        uint32_t p = r.potentials & 0xFF000000u;
        for (int k = 0; k < 6; ++k) p |= uint32_t(value) << (4 * k);
        r.potentials = p;
        SetPartyPuppet(uint32_t(slot), &r);
    }
    // Stat 2, for example, is found 8 bits up: 0x000F00 shifted right by 8 and masked with 15
    // gives 15.
    static int Potential(const PuppetRecord& r, int stat) { return int((r.potentials >> (4 * stat)) & 15); }
    // Chooses roles directly, as the pickers leave them.
    static void Choose(uint8_t doll, uint8_t heir1, uint8_t heir2, uint16_t seal, uint16_t item) {
        // Builds index and slot pointer together so that they agree, and gives an empty role a
        // null slot instead of asking the party for a slot under the no-doll index.
        auto role = [](uint8_t i) {
            return ReincarnationRole{i, i == kNoPartyIndex ? nullptr : GetPartySlot(i)};
        };
        // Just the roles and items are written. State, row, sub-mode and page stay as they are, so
        // a test that needs another step has to set it itself.
        Reincarnation.doll = role(doll);
        Reincarnation.heir1 = role(heir1);
        Reincarnation.heir2 = role(heir2);
        Reincarnation.seal = seal;
        Reincarnation.item = item;
    }
};

// Keys pressed in one frame each act where the keys before them left the
// cursor; once the screen has chosen, answered its question or begun to
// leave, the rest do nothing. Closing a row's box of options is no answer:
// a confirm of the same frame still takes the option under the cursor.
TEST_F(ReincarnationTest, KeysOfOneFrameActWhereTheKeysBeforeThemLeftTheCursor) {
    Open();
    // A snapshot of the ready main page. Each case starts from it, so a fade or a closed box left
    // by one case cannot reach the next.
    const ReincarnationStateRecord opened = Reincarnation;
    // The table gives the starting place, the keys of a single frame, the sounds in order and the
    // place afterwards. Sound 2 goes with a cursor move, 3 with a confirm that chooses, and 4 with
    // cancelling, going back or leaving.
    const struct {
        const char* name;
        int32_t row;
        uint8_t focus;
        ReincarnationMenuStep step;
        std::initializer_list<Button> keys;
        std::vector<int> sounds;
        int32_t rowAfter;
        uint8_t focusAfter;
        ReincarnationMenuStep stepAfter;
        ReincarnationState stateAfter;
    } cases[] = {
        {"down and confirm on row 1: the box of row 2", 1, 0, ReincarnationRows, {ButtonDown, ButtonConfirm}, {2, 3},
         2, 0, ReincarnationOptions, ReincarnationMainPage},
        {"up and confirm on row 0: the return button, then leave", 0, 0, ReincarnationRows, {ButtonUp, ButtonConfirm},
         {2, 4}, 0, 1, ReincarnationRows, ReincarnationFading},
        {"up and down on the return button: row 5, then the return button again", 0, 1, ReincarnationRows,
         {ButtonUp, ButtonDown}, {2, 2}, 5, 1, ReincarnationRows, ReincarnationMainPage},
        {"up and down on row 2", 2, 0, ReincarnationRows, {ButtonUp, ButtonDown}, {2, 2}, 2, 0, ReincarnationRows,
         ReincarnationMainPage},
        {"cancel and confirm on the rows: leave only", 3, 0, ReincarnationRows, {ButtonCancel, ButtonConfirm}, {4}, 3,
         0, ReincarnationRows, ReincarnationFading},
        {"down and cancel in the box: the cursor moves, the box closes", 1, 0, ReincarnationOptions,
         {ButtonDown, ButtonCancel}, {2, 4}, 1, 0, ReincarnationRows, ReincarnationMainPage},
        {"cancel and confirm on back in a row's box: closed, and back taken", 1, 0, ReincarnationOptions,
         {ButtonCancel, ButtonConfirm}, {4, 4}, 1, 0, ReincarnationRows, ReincarnationMainPage},
        {"up, cancel and confirm on remove in a row's box: closed, and the heir removed", 1, 0, ReincarnationOptions,
         {ButtonUp, ButtonCancel, ButtonConfirm}, {2, 4, 3}, 1, 0, ReincarnationRows, ReincarnationMainPage},
        {"cancel and confirm in the reincarnate question: the cancel answers", 5, 0, ReincarnationOptions,
         {ButtonCancel, ButtonConfirm}, {4}, 5, 0, ReincarnationRows, ReincarnationMainPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reincarnation = opened;
        Reincarnation.row = c.row;
        Reincarnation.returnFocus = c.focus;
        Reincarnation.subMode = c.step;
        // With three options and the cursor on 2, a key up lands on 1, which is remove, and a key
        // down wraps round to 0.
        Reincarnation.optionCursor = c.row == 5 ? 0 : 2;  // back; on the question yes
        // Heir 1 is filled so that the remove option has something to take away, and the check on
        // its index tells a removal from a mere closing of the box.
        Choose(0, 3, kNoPartyIndex, 0, 0);  // with a doll chosen, yes would start the reincarnation
        EXPECT_EQ(PressKeys(c.keys), c.sounds);
        // The sequence 2, 4, 3 occurs in one row of the table, the remove case, so it serves as
        // that case's marker.
        const bool removed = c.sounds == std::vector<int>{2, 4, 3};
        EXPECT_EQ(Reincarnation.heir1.index, removed ? kNoPartyIndex : 3);
        // The page would turn to the animation if the confirm after the cancel were still taken as
        // a yes to the question.
        EXPECT_EQ(Reincarnation.page, ReincarnationPageMain);
        EXPECT_EQ(Reincarnation.row, c.rowAfter);
        EXPECT_EQ(Reincarnation.returnFocus, c.focusAfter);
        EXPECT_EQ(Reincarnation.subMode, c.stepAfter);
        EXPECT_EQ(Reincarnation.state, c.stateAfter);
        if (c.stepAfter == ReincarnationOptions && c.step == ReincarnationOptions) {
            EXPECT_EQ(Reincarnation.optionCursor, 0);
        }
    }
}

// Back from a picker without item 37, a confirm in that very frame leaves;
// the reincarnation sound plays in the frame that begins at 20.
TEST_F(ReincarnationTest, TheCostCheckAndTheSoundKeepTheirFrames) {
    Open();
    const ReincarnationStateRecord opened = Reincarnation;
    // The items go while the screen is open, which is the situation the check on the way back from
    // a picker has to catch.
    RemoveItem(255, kReincarnationCostItem);
    Reincarnation.subMode = ReincarnationBackFromPicker;
    Reincarnation.overlayAlpha = 255;  // as the fade to the picker left it
    // One frame does it all: it sets up the fade-in, finds no cost item, and takes the confirm as
    // leaving. Leaving then replaces the fade-in, hence the single sound 4.
    EXPECT_EQ(PressKeys({ButtonConfirm}), std::vector<int>{4});
    EXPECT_EQ(Reincarnation.stateAfterFade, ReincarnationLeaving);
    // The limit of 60 frames keeps a screen that does not leave from holding the test. The scene
    // check on the next line gives the verdict.
    FramesUntil([] { return CurrentScene != ReincarnationScene; }, 60);
    EXPECT_EQ(CurrentScene, FieldScene);

    // The first half has left the screen, so it is opened afresh, with items in the bag, before
    // the snapshot goes back in.
    AddItem(3, kReincarnationCostItem);
    OpenReincarnationScreen();
    CurrentScene = ReincarnationScene;
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    Reincarnation = opened;
    Reincarnation.subMode = ReincarnationAnimating;
    Reincarnation.page = ReincarnationPageAnimation;
    // Started at 19, the first frame begins at 19 and must stay silent. The second begins at 20,
    // plays 41 and leaves the counter at 21.
    Reincarnation.animationFrame = 19;
    ClearEffects();
    Frames(1);
    EXPECT_EQ(Effects(), std::vector<int>{});
    Frames(1);
    EXPECT_EQ(Effects(), std::vector<int>{41});
    EXPECT_EQ(Reincarnation.animationFrame, 21);
}

// Checks how many of the six entries are kept and how many come from heirs, not which ones, since
// the places are drawn at random. The counts have to hold for each seed.
TEST_F(ReincarnationTest, InheritancePlanByItemAndHeirs) {
    struct Case {
        uint16_t item;
        int kept;       // values kept
        int inherited;  // with both heirs; one fewer with one heir or none
    };
    // Item 49 keeps all six values and inherits none. Items 50 to 55 keep the one at index item -
    // 50, so 53 keeps entry 3. Item 56 keeps none but raises the inherited count to five.
    const Case cases[] = {{0, 0, 3}, {1, 0, 3}, {49, 6, 0}, {50, 1, 3}, {53, 1, 3}, {55, 1, 3}, {56, 0, 5}};
    const struct {
        bool h1, h2;
    } heirs[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        for (const auto& h : heirs) {
            for (uint32_t seed = 1; seed <= 16; ++seed) {
                SeedRandom(seed);
                uint8_t plan[6];
                PlanInheritance(c.item, h.h1, h.h2, plan);
                const int keep = int(std::count(plan, plan + 6, InheritKeep));
                const int from1 = int(std::count(plan, plan + 6, InheritHeir1));
                const int from2 = int(std::count(plan, plan + 6, InheritHeir2));
                // Item 49 is singled out because one fewer than its 0 would give -1. Item 56 with
                // a single heir gives 5 - 1 = 4. With no heir the plan still holds these entries,
                // so an entry that names an heir does not prove that the heir exists.
                const int expected = c.item == 49 ? 0 : (h.h1 && h.h2 ? c.inherited : c.inherited - 1);
                SCOPED_TRACE(testing::Message() << "item " << c.item << " heirs " << h.h1 << h.h2 << " seed " << seed);
                EXPECT_EQ(keep, c.kept);
                EXPECT_EQ(from1 + from2, expected);
                if (c.item >= 50 && c.item <= 55) { EXPECT_EQ(plan[c.item - 50], InheritKeep); }
                // A lone heir must supply every inherited value. With neither heir chosen, the
                // split between the two is left open.
                if (h.h1 && !h.h2) { EXPECT_EQ(from2, 0); }
                if (h.h2 && !h.h1) { EXPECT_EQ(from1, 0); }
            }
        }
    }
}

// A battle seeded with 0 leaves the shared generator answering 0 for ever;
// the plan is still whole: five values from the first heir.
TEST_F(ReincarnationTest, AGeneratorStuckAtZeroStillGivesAWholePlan) {
    // The statement runs in a child process, so the stuck generator and the alarm do not touch the
    // other tests. The count travels back as the exit code. If the alarm fires, the child dies by
    // a signal instead of exiting with 5, and the test fails.
    EXPECT_EXIT(
        {
            alarm(60);  // a hang ends here instead of holding the run
            SeedRandom(0);
            uint8_t plan[6];
            PlanInheritance(56, true, true, plan);
            _exit(int(std::count(plan, plan + 6, InheritHeir1)));
        },
        ::testing::ExitedWithCode(5), "");
}

TEST_F(ReincarnationTest, RebornDollIsLevelOneAndCostsOneItem37) {
    // The doll in slot 3 is the level-1 case that the second half compares with slot 0.
    GivePartyDoll(3, 4, 1);
    SetPotentials(0, 7);
    // Both records are read before any rebirth, because ReincarnatePuppet rewrites the doll in its
    // party slot.
    const PuppetRecord before = Party(0);
    const PuppetRecord levelOne = Party(3);
    const uint16_t count = before.levelUpCount;
    // Seals 43 to 47 give marks 1 to 5. This makes five rebirths on the three items of the set-up,
    // so the function does not refuse when the bag is out. The gate is the screen's cost check.
    for (int seal = 43; seal <= 47; ++seal) {
        Choose(0, kNoPartyIndex, kNoPartyIndex, uint16_t(seal), 49);
        ReincarnatePuppet();
        const PuppetRecord r = Party(0);
        EXPECT_EQ(r.mark, seal - 42);
        EXPECT_EQ(r.potentials, before.potentials) << "item 49 keeps every value";
    }
    const PuppetRecord r = Party(0);
    EXPECT_EQ(GetPartySlot(0)->level, 1);
    EXPECT_EQ(r.levelUpCount, count + 1) << "only the first rebirth started above level 1";
    EXPECT_EQ(r.style, 0);
    EXPECT_EQ(r.pp, 0);
    EXPECT_EQ(std::string(r.nickname), std::string(before.nickname));
    // The expected figure is computed from the reborn record itself, so the check needs no fixed
    // number for the doll's species or values.
    EXPECT_EQ(GetPartySlot(0)->hp, CalcPuppetStat(const_cast<PuppetRecord&>(r), 1, 0, 0));
    // Three items against five rebirths: the count has to stop at 0 and not wrap below it.
    EXPECT_EQ(GetItemCount(kReincarnationCostItem), 0);

    AddItem(1, kReincarnationCostItem);
    // With seal 0 the mark is not set by an item, so the loop below checks its range, 1 to 5, and
    // not a fixed value.
    Choose(3, kNoPartyIndex, kNoPartyIndex, 0, 0);
    ReincarnatePuppet();
    EXPECT_EQ(Party(3).levelUpCount, levelOne.levelUpCount) << "a level-1 doll gains no count";
    // The roles from Choose stay in force through the loop, because it is closing the result page
    // that empties the doll's role, not the rebirth.
    for (int i = 0; i < 40; ++i) {
        AddItem(1, kReincarnationCostItem);
        ReincarnatePuppet();
        EXPECT_GE(Party(3).mark, 1);
        EXPECT_LE(Party(3).mark, 5);
    }
}

// The doll starts at 0 and the heirs at 15, so an inherited value shows at once. Values neither
// kept nor inherited may happen to be 15 as well, so the counts are checked as lower bounds.
TEST_F(ReincarnationTest, HeirsGiveTheirValuesAndStayAsTheyWere) {
    SetPotentials(0, 0);
    SetPotentials(1, 15);
    SetPotentials(2, 15);
    // Taken after the heir's values are set, so that the comparison at the end covers all the
    // rebirths of the loop.
    const PuppetRecord heir = Party(1);
    // Item 50 keeps value 0 and, with one heir, inherits two from it; item
    // 56 inherits five from two heirs.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        // The rebirth before has rewritten the doll's values, so they go back to 0. Otherwise a 15
        // left over could pass for an inherited one.
        SetPotentials(0, 0);
        AddItem(1, kReincarnationCostItem);
        Choose(0, 1, kNoPartyIndex, 0, 50);
        ReincarnatePuppet();
        PuppetRecord r = Party(0);
        EXPECT_EQ(Potential(r, 0), 0);
        int fifteen = 0;
        // The comparison binds tighter than +=, so each stat adds 1 or 0. Stat 0 is left out here
        // because item 50 keeps it at 0.
        for (int k = 1; k < 6; ++k) fifteen += Potential(r, k) == 15;
        EXPECT_GE(fifteen, 2);

        SetPotentials(0, 0);
        AddItem(1, kReincarnationCostItem);
        Choose(0, 1, 2, 0, 56);
        ReincarnatePuppet();
        r = Party(0);
        fifteen = 0;
        for (int k = 0; k < 6; ++k) fifteen += Potential(r, k) == 15;
        EXPECT_GE(fifteen, 5);
    }
    EXPECT_EQ(Party(1).potentials, heir.potentials);
    EXPECT_EQ(Party(1).exp, heir.exp);
}

TEST_F(ReincarnationTest, OneDollNeverFillsTwoRolesThroughThePartyMenu) {
    Open();
    PickDoll(RowDoll, 0);
    EXPECT_EQ(Reincarnation.doll.index, 0);
    // The role must point at the party's own slot and not at a copy, in step with its index.
    EXPECT_EQ(Reincarnation.doll.slot, GetPartySlot(0));
    EXPECT_EQ(Reincarnation.row, RowHeir1) << "the cursor moves past the filled row";
    // Doll 0 is already the doll to be reborn. Picking it as heir 1 moves it there and empties the
    // first role, both index and slot.
    PickDoll(RowHeir1, 0);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.doll.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.doll.slot, nullptr);
    // Doll 1 first becomes heir 2 and is then picked as the doll, which empties heir 2. Heir 1
    // holds doll 0 throughout and must not change.
    PickDoll(RowHeir2, 1);
    PickDoll(RowDoll, 1);
    EXPECT_EQ(Reincarnation.doll.index, 1);
    EXPECT_EQ(Reincarnation.heir2.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.heir1.index, 0);

    // A cancelled pick changes nothing.
    Press(ButtonUp);
    while (Reincarnation.row != RowHeir1) Press(ButtonDown);
    // Heir 1 is filled already, so the menu is opened to replace it. The cancel has to leave that
    // old choice standing.
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
    Press(ButtonCancel);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.doll.index, 1);

    // Remove empties the row.
    EXPECT_EQ(Reincarnation.row, RowHeir2) << "the cursor moved past heir 1 again";
    // One row up is heir 1. The box opens on choose, one step down is remove, and the second
    // confirm takes it.
    Press(ButtonUp);
    Press(ButtonConfirm);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.heir1.index, kNoPartyIndex);
}

TEST_F(ReincarnationTest, ItemPickerFillsTheSealAndKeepsItOnCancel) {
    // The item table is shared with the tests that follow, so the two columns changed for item 43
    // are saved here and put back at the end.
    auto& table = const_cast<ItemTable&>(GetItemTable());
    const uint8_t role = table.byteF[43], pocket = table.pocket[43];
    table.byteF[43] = 1;
    // A known pocket is needed because the cursor is later placed through that pocket's remembered
    // position.
    table.pocket[43] = PocketTools;
    AddItem(1, 43);
    Open();
    while (Reincarnation.row != RowSeal) Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
    EXPECT_EQ(ItemMenu.mode, ItemModeSeal);
    // Where item 43 stands depends on what else is in the list, so the first 20 entries are
    // searched. Ending at 20 means it was not found.
    int at = 0;
    while (at < 20 && ItemEntryAt(at) != 43) ++at;
    ASSERT_LT(at, 20);
    // The cursor is set straight to the entry instead of counting key presses down the list.
    ItemScreenMemory.cursor[PocketTools] = at;
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.seal, 43);
    // With the seal filled the cursor moves on to the item row, which is why the next step presses
    // up once to return.
    EXPECT_EQ(Reincarnation.row, RowItem);

    Press(ButtonUp);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
    Press(ButtonCancel);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    // A cancelled picker brings back no item, and the seal chosen before must survive that.
    EXPECT_EQ(Reincarnation.seal, 43);
    table.byteF[43] = role;
    table.pocket[43] = pocket;
}

TEST_F(ReincarnationTest, ReincarnateRunsTheResultAndClearsOnlyTheDoll) {
    Open();
    // From row 0 the first press lands on the return button and the second goes round to row 5.
    Press(ButtonUp);
    Press(ButtonUp);  // row 5
    ASSERT_EQ(Reincarnation.row, RowReincarnate);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.subMode, 2) << "no doll chosen";
    Press(ButtonCancel);
    EXPECT_EQ(Reincarnation.subMode, 0);

    // The cursor still stands on row 5 after the message, and PickDoll walks it up to the first
    // row.
    PickDoll(RowDoll, 2);
    PickDoll(RowHeir1, 0);
    // The item and the row are written straight into the record to spare the test a trip through
    // the item picker.
    Reincarnation.item = 49;
    Reincarnation.row = RowReincarnate;
    const uint16_t species = Party(2).species;
    // The question opens with its cursor on yes, so the second confirm starts the animation, which
    // is page 1.
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.page, 1);
    // The effects of the key presses go first, so that the 41 looked for below can come from
    // nothing but the animation.
    ClearEffects();
    // The page turns to 2 in the same step that performs the rebirth, so level and species can be
    // checked at once, while the screen is still dark.
    ASSERT_GT(FramesUntil([] { return Reincarnation.page == 2; }), 0);
    EXPECT_NE(std::find(AllEffects().begin(), AllEffects().end(), 41), AllEffects().end());
    EXPECT_EQ(GetPartySlot(2)->level, 1);
    EXPECT_EQ(Party(2).species, species);
    // The result takes keys once its fade-in has ended, so the confirm has to wait for the overlay
    // to reach 0.
    ASSERT_GT(FramesUntil([] { return Reincarnation.state == ReincarnationResult && Reincarnation.overlayAlpha == 0; }),
              0);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.doll.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.item, 49);
    // The search for the next row starts at 0, and the doll's row is empty now, so the cursor
    // stays there.
    EXPECT_EQ(Reincarnation.row, RowDoll);
    EXPECT_EQ(Reincarnation.page, 0);
}

TEST_F(ReincarnationTest, LastItem37GatesTheReturnToTheMainPage) {
    // Leaves one of the three items, enough to open the screen and perform a single rebirth.
    RemoveItem(2, kReincarnationCostItem);
    Open();
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    // The gate still lets the player back here, because the item is spent by the rebirth and not
    // by choosing a doll.
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    Choose(0, kNoPartyIndex, kNoPartyIndex, 0, 0);
    Reincarnation.row = RowReincarnate;
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    // The step is checked along with the state, since the result state also covers the rebirth
    // itself and the closing of the page.
    ASSERT_GT(FramesUntil([] {
                  return Reincarnation.state == ReincarnationResult &&
                         Reincarnation.resultStep == ReincarnationShowingResult && Reincarnation.overlayAlpha == 0;
              }),
              0);
    Press(ButtonConfirm);
    // MainPageReady would not come true here, because without an item the sub-mode stays at 1001
    // and does not return to the rows.
    ASSERT_GT(
        FramesUntil([] { return Reincarnation.state == ReincarnationMainPage && Reincarnation.overlayAlpha == 0; }), 0);
    EXPECT_EQ(Reincarnation.subMode, 1001);
    Frames(5);
    EXPECT_EQ(Reincarnation.subMode, 1001) << "the message stays";
    // The waiting message reads confirm and cancel alone, so a cursor key must leave the row where
    // it is.
    Press(ButtonDown);
    EXPECT_EQ(Reincarnation.row, RowDoll);
    Press(ButtonConfirm);
    FramesUntil([] { return CurrentScene != ReincarnationScene; }, 60);
    EXPECT_EQ(CurrentScene, FieldScene);
}

}  // namespace

// --- The main page and the result beside a model of their steps ------------------------------

namespace reincarnation_frame_model {

using frame_key_subsets::SoundLog;

// One frame of the screen as its rules say, on the screen's own record and
// the globals it writes. The item screen's pick is carried by the row whose
// picker was opened (the record's pickingItemRow) and taken on the return.
struct Model {
    ReincarnationStateRecord& m = Reincarnation;
    SoundLog sounds;
    bool drawn = false;

    // A count of 1 is the first frame of a press, so a held key does not act again.
    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    // Direction 1 raises the overlay and 0 lowers it. The overlay itself is not touched here, so a
    // fade goes on from the alpha it finds.
    void Fade(ReincarnationState after, uint8_t direction, int32_t slow) {
        m.state = ReincarnationFading, m.stateAfterFade = after, m.fadeDirection = direction, m.slowFade = slow;
    }
    void Leave() { sounds.Play(4), Fade(ReincarnationLeaving, 1, 0); }
    // Answers null for rows 3 to 5, which hold no doll. Filled therefore tests for rows 0 to 2
    // before it follows the pointer.
    ReincarnationRole* Role(int row) { return row == 0 ? &m.doll : row == 1 ? &m.heir1 : row == 2 ? &m.heir2 : nullptr; }
    bool Filled(int row) {
        if (row <= 2) return Role(row)->index != kNoPartyIndex;
        return row == 3 ? m.seal != 0 : row == 4 ? m.item != 0 : false;
    }

    // Sub-mode 0, one key: cancel leaves; with the return focus up gives row
    // 5, down row 0, confirm leaves; without it up and down step the rows
    // (past the ends onto the return button) and confirm opens the box.
    // Answers true once the screen chose or began to leave.
    bool Rows(Button key) {
        if (key == ButtonCancel) return Leave(), true;
        if (m.returnFocus) {
            if (key == ButtonConfirm) return Leave(), true;
            m.row = key == ButtonUp ? 5 : 0, m.returnFocus = 0, sounds.Play(2);
            return false;
        }
        if (key == ButtonUp) {
            if (m.row == 0) m.returnFocus = 1;
            else m.row -= 1;
            sounds.Play(2);
        } else if (key == ButtonDown) {
            if (m.row == 5) m.returnFocus = 1;
            else m.row += 1;
            // Rows 0 to 4 open their box whether filled or not, while row 5 needs a doll before it
            // asks its question. Returning false after this is enough, as confirm is the last key
            // of the frame.
            sounds.Play(2);
        } else if (m.row <= 4 || m.doll.index != kNoPartyIndex) {
            m.optionCursor = 0, m.subMode = ReincarnationOptions, sounds.Play(3);
        } else {
            m.subMode = ReincarnationNoDoll, sounds.Play(3);
        }
        return false;
    }
    // Sub-mode 1, one key. On rows 0-4 the box is a window of options: cancel
    // closes it and a confirm after it still takes an option; on row 5 it asks
    // a question, and the cancel that answers it ends the frame's keys.
    bool Options(Button key) {
        const int n = m.row == 5 ? 2 : 3;
        // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: from 0
        // with three options, (0 + 2) % 3 = 2.
        if (key == ButtonUp) return m.optionCursor = (m.optionCursor + n - 1) % n, sounds.Play(2), false;
        if (key == ButtonDown) return m.optionCursor = (m.optionCursor + 1) % n, sounds.Play(2), false;
        if (key == ButtonCancel) return m.subMode = ReincarnationRows, sounds.Play(4), m.row == 5;
        if (m.row == 5) {
            if (m.optionCursor == 1) return m.subMode = ReincarnationRows, sounds.Play(4), false;
            m.subMode = ReincarnationAnimating, m.animationFrame = 0, m.page = ReincarnationPageAnimation;
            sounds.Play(3);
            return true;
        }
        if (m.optionCursor == 0) {
            // The fade comes back to the main page state once the screen is dark, and the sub-mode
            // set here opens the picker then. Row 3 gives 13, for instance.
            Fade(ReincarnationMainPage, 1, 0);
            m.subMode = ReincarnationMenuStep(m.row + 10);
            sounds.Play(3);
            return true;
        }
        if (m.optionCursor == 1) {
            if (m.row <= 2) *Role(m.row) = {};
            else if (m.row == 3) m.seal = 0;
            else m.item = 0;
            m.subMode = ReincarnationRows, sounds.Play(3);
            return false;
        }
        return m.subMode = ReincarnationRows, sounds.Play(4), false;
    }
    // With an item in the bag the rows come back at once. Without one the sub-mode stays as it is,
    // and the check runs again each frame until a key leaves or an item is there.
    void CostCheck() {
        if (GetItemCount(kReincarnationCostItem) >= 1) m.subMode = ReincarnationRows;
        else if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) Leave();
    }
    void MainPage() {
        switch (int(m.subMode)) {
        case 0:
        case 1: {
            // The step's keys in its order, each on what the keys before it left.
            const bool rows = m.subMode == 0;
            // The choice between rows and box is made once, before the loop. A cancel that closes
            // a box therefore does not send the confirm after it to the rows: that confirm still
            // goes to Options.
            const std::vector<Button> keys = rows ? std::vector<Button>{ButtonCancel, ButtonUp, ButtonDown, ButtonConfirm}
                                                  : std::vector<Button>{ButtonUp, ButtonDown, ButtonCancel, ButtonConfirm};
            for (Button key : keys)
                if (Pressed(key) && (rows ? Rows(key) : Options(key))) break;
            return;
        }
        case 2:
            if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) m.subMode = ReincarnationRows, sounds.Play(4);
            return;
        case 10:
        case 11:
        case 12:
            OpenPartyMenu(PartyModeReincarnation, ReincarnationScene, 1, 0);
            for (int i = 0; i < 6; ++i) PartyMenuSlots[i] = GetPartySlot(uint32_t(i));
            // Adding 90 turns 10, 11 and 12 into 100, 101 and 102, so on the return the sub-mode
            // still tells which role the pick is for.
            m.subMode = ReincarnationMenuStep(m.subMode + 90);
            CurrentScene = PartyMenuScene;
            return;
        case 13:
        case 14:
            // The row, 3 or 4, has to be remembered apart, because both item pickers come back
            // through the same sub-mode.
            m.pickingItemRow = uint8_t(m.subMode - 10);
            m.subMode = ReincarnationBackFromPicker;
            OpenItemMenu(ReincarnationScene, m.pickingItemRow == 3 ? ItemModeSeal : ItemModeInheritance, 0);
            CurrentScene = ItemScene;
            return;
        case 100:
        case 101:
        case 102: {
            const uint8_t d = PartyMenuResult;
            if (d != kNoPartyIndex) {
                // The picked doll is taken out of whatever role it holds before the new role is
                // written, as the other order would wipe the pick. With roles 0, 1, 2 and doll 2
                // picked for heir 1, heir 2 is emptied and heir 1 becomes 2.
                for (int r = 0; r < 3; ++r)
                    if (Role(r)->index == d) *Role(r) = {};
                Role(m.subMode - 100)->index = d;
            }
            // A cancelled pick comes through here too: its indexes stay, and the slot pointers of
            // all three roles are looked up afresh from them.
            m.subMode = ReincarnationBackFromPicker;
            for (int r = 0; r < 3; ++r)
                Role(r)->slot = Role(r)->index == kNoPartyIndex ? nullptr : GetPartySlot(Role(r)->index);
            return;
        }
        case 200:
            // A remembered row of 0 means the party menu was the picker. The picked item is then
            // ignored, so a value left from an earlier item pick cannot land in a row.
            if (m.pickingItemRow != 0 && ItemMenuPickedItem != 0) (m.pickingItemRow == 3 ? m.seal : m.item) = ItemMenuPickedItem;
            m.pickingItemRow = 0;
            while (m.row < 5 && Filled(m.row)) ++m.row;
            // The fade-in is set up before the cost check, so that a leave decided by the check
            // can replace it.
            Fade(ReincarnationMainPage, 0, 0);
            m.subMode = ReincarnationCheckingCost;
            CostCheck();  // in the same frame
            return;
        case 1001: CostCheck(); return;
        case 1000: {
            // The sound goes by the counter's value at the start of the frame. The frame that
            // starts at 40 reaches 41, begins the slow fade and puts the counter back to 40.
            const int32_t started = m.animationFrame;
            m.animationFrame += 1;
            if (started == 20) sounds.Play(41);
            if (m.animationFrame > 40) {
                m.resultStep = ReincarnationReincarnating;
                Fade(ReincarnationResult, 1, 1);
                m.animationFrame = 40;
            }
            return;
        }
        default: return;
        }
    }
    void Result() {
        switch (m.resultStep) {
        case ReincarnationReincarnating:
            // This step is reached when the fade has gone fully dark, so the doll and the page
            // change out of sight. The fade-in then shows the result.
            ReincarnatePuppet();
            m.page = ReincarnationPageResult, m.resultStep = ReincarnationShowingResult;
            Fade(ReincarnationResult, 0, 1);
            return;
        case ReincarnationShowingResult:
            if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) {
                Fade(ReincarnationResult, 1, 0);
                m.resultStep = ReincarnationClosingResult;
                sounds.Play(3);
            }
            return;
        default:
            m.state = ReincarnationMainPage, m.resultStep = ReincarnationReincarnating;
            // Going through the picker's return gives the fade-in, the row search and the cost
            // check in one place. The heirs, the seal and the item stay chosen for another
            // rebirth.
            m.subMode = ReincarnationBackFromPicker, m.page = ReincarnationPageMain;
            m.doll = {};
            m.row = 0;
            return;
        }
    }
    // A state that a step changes takes effect in the next frame, as the switch runs once. States
    // without a case here return before the drawing.
    void Frame() {
        switch (m.state) {
        case ReincarnationMainPage: MainPage(); break;
        case ReincarnationResult: Result(); break;
        case ReincarnationFading: {
            // From 0 to 255 takes 11 frames at 24 and 22 frames at 12. Both overshoot to 264,
            // which the clamp brings back to 255 in the frame that switches the state.
            const int32_t step = m.slowFade ? 12 : 24;
            if (m.fadeDirection == 1) {
                m.overlayAlpha += step;
                if (m.overlayAlpha >= 255) m.overlayAlpha = 255, m.state = m.stateAfterFade;
            } else {
                m.overlayAlpha -= step;
                if (m.overlayAlpha <= 0) m.overlayAlpha = 0, m.state = m.stateAfterFade;
            }
            break;
        }
        default: return;
        }
        // A frame that hands over to a picker has changed the scene already and so draws nothing.
        drawn = CurrentScene == ReincarnationScene;
        if (drawn) DrawReincarnationScreen();
    }
};

// What one frame leaves behind besides the scene, the sounds and the draws.
struct Parts {
    ReincarnationStateRecord record{};
    frame_key_subsets::ProgressParts progress;
    std::vector<uint8_t> partyMenu, itemMenu;
    PuppetSlot* slots[6];
    uint16_t picked;
    uint32_t nextRandom;
};

// Takes the raw bytes, padding included, so two values compare equal when their whole memory does.
template <class T>
std::vector<uint8_t> Bytes(const T& value) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(p, p + sizeof value);
}

Parts Take() {
    Parts o;
    // A byte copy keeps the record's padding, which a plain assignment need not do, and the later
    // comparison goes over all the bytes.
    std::memcpy(&o.record, &Reincarnation, sizeof o.record);
    // A role the screen clears is copied from a temporary, padding and all,
    // and that padding holds whatever the stack held: only the fields count.
    for (ReincarnationRole* role : {&o.record.doll, &o.record.heir1, &o.record.heir2}) {
        const uint8_t index = role->index;
        PuppetSlot* const slot = role->slot;
        // The role is zeroed whole and its two fields are put back, which leaves the same padding
        // on both sides.
        std::memset(static_cast<void*>(role), 0, sizeof *role);
        role->index = index, role->slot = slot;
    }
    o.progress = frame_key_subsets::ProgressParts::Take();
    o.partyMenu = Bytes(PartyMenu);
    o.itemMenu = Bytes(ItemMenu);
    std::memcpy(o.slots, PartyMenuSlots, sizeof o.slots);
    o.picked = ItemMenuPickedItem;
    // Drawing one number shows whether both sides used the shared generator equally often. It also
    // moves the generator on, so the next run depends on a fresh seed.
    o.nextRandom = uint32_t(GetRandom(0x7fffffff));
    return o;
}

}  // namespace reincarnation_frame_model

// The main page in every sub-mode, the result steps and the fades (the set-up
// and leaving states run in the visits' own frames), under every set of the
// four buttons it reads (each is read by its first frame only), beside the
// model: the whole record, the party, bag and flags of the progress record,
// the records and lists the pickers are opened with, the next scene, the
// sounds, the whole draw list and the shared generator, over two visits of
// the screen in a row.
TEST_F(ReincarnationTest, EveryKeySetInEveryStepFollowsTheModel) {
    namespace fm = reincarnation_frame_model;
    namespace fk = frame_key_subsets;
    LoadSharedPictures();
    static constexpr Button kKeys[] = {ButtonDown, ButtonUp, ButtonConfirm, ButtonCancel};
    // One starting situation. The function writes fields into a cleared record, while the item
    // count and the two picker results are laid into their globals separately.
    struct Start {
        std::string name;
        std::function<void(ReincarnationStateRecord&)> set;
        int costItems = 3;
        uint8_t partyResult = kNoPartyIndex;
        uint16_t picked = 0;
    };
    const auto role = [](uint8_t i) { return ReincarnationRole{i, i == kNoPartyIndex ? nullptr : GetPartySlot(i)}; };
    std::vector<Start> starts;
    // The role is looked up when the stored function runs, which is after the screen has been
    // opened, and not while the list is being built.
    const auto onPage = [&](std::string name, ReincarnationMenuStep step, int32_t row, uint8_t focus, uint8_t doll,
                          int32_t option = 0, int cost = 3) {
        starts.push_back({name, [=](ReincarnationStateRecord& r) {
                              r.subMode = step, r.row = row, r.returnFocus = focus, r.optionCursor = option;
                              r.doll = role(doll);
                          },
                          cost});
    };
    for (int32_t row = 0; row <= 5; ++row)
        for (uint8_t doll : {kNoPartyIndex, uint8_t(1)}) {
            onPage("rows, row " + std::to_string(row) + (doll == 1 ? ", a doll" : ""), ReincarnationRows, row, 0, doll);
            // Row 5 has two answers and gets its box just with a doll chosen, because without one
            // the screen shows the message instead.
            for (int32_t option = 0; option < (row == 5 ? 2 : 3); ++option)
                if (row < 5 || doll == 1)
                    onPage("box of row " + std::to_string(row) + ", option " + std::to_string(option) +
                             (doll == 1 ? ", a doll" : ""),
                         ReincarnationOptions, row, 0, doll, option);
        }
    for (int32_t row : {0, 5})
        for (uint8_t doll : {kNoPartyIndex, uint8_t(1)})
            onPage("return button from row " + std::to_string(row) + (doll == 1 ? ", a doll" : ""), ReincarnationRows, row,
                 1, doll);
    onPage("no doll message", ReincarnationNoDoll, 5, 0, kNoPartyIndex);
    for (int step = 10; step <= 14; ++step) onPage("opening picker " + std::to_string(step), ReincarnationMenuStep(step), step - 10, 0, 2);
    // All three roles are filled, so the four results cover a cancel, a pick of the doll already
    // in that role, and moves from either of the other two.
    for (int step = 100; step <= 102; ++step)
        for (uint8_t d : {kNoPartyIndex, uint8_t(0), uint8_t(1), uint8_t(2)})
            starts.push_back({"party pick " + std::to_string(step) + " of " + std::to_string(d),
                              [=](ReincarnationStateRecord& r) {
                                  r.subMode = ReincarnationMenuStep(step), r.row = step - 100;
                                  r.doll = role(0), r.heir1 = role(1), r.heir2 = role(2);
                                  r.overlayAlpha = 255;
                              },
                              3, d});
    // Row 0 with item 44 picked is the stale value that must be ignored. The seal is 45
    // beforehand, so a pick of 44 for row 3 shows as a change.
    for (int cost : {0, 3})
        for (uint8_t pickRow : {uint8_t(0), uint8_t(3), uint8_t(4)})
            for (uint16_t picked : {uint16_t(0), uint16_t(44)}) {
                starts.push_back({"back from a picker, row " + std::to_string(pickRow) + " picked " +
                                      std::to_string(picked) + ", cost items " + std::to_string(cost),
                                  [=](ReincarnationStateRecord& r) {
                                      r.subMode = ReincarnationBackFromPicker, r.pickingItemRow = pickRow;
                                      r.row = pickRow == 0 ? 1 : pickRow;
                                      r.doll = role(0), r.heir1 = role(1), r.seal = 45;
                                      r.overlayAlpha = 255;
                                  },
                                  cost, kNoPartyIndex, picked});
                if (pickRow == 0 && picked == 0) onPage("cost check, cost items " + std::to_string(cost), ReincarnationCheckingCost, 2, 0, 1, 0, cost);
            }
    // The frames stand on both sides of the sound at 20 and on the last frame at 40.
    for (int32_t frame : {0, 19, 20, 21, 40})
        starts.push_back({"animation frame " + std::to_string(frame), [=](ReincarnationStateRecord& r) {
                              r.subMode = ReincarnationAnimating, r.page = ReincarnationPageAnimation;
                              r.animationFrame = frame, r.row = 5, r.doll = role(1);
                          }});
    for (int step = 0; step <= 2; ++step)
        starts.push_back({"result step " + std::to_string(step), [=](ReincarnationStateRecord& r) {
                              r.state = ReincarnationResult, r.resultStep = ReincarnationResultStep(step);
                              r.page = step == 0 ? ReincarnationPageAnimation : ReincarnationPageResult;
                              r.subMode = ReincarnationAnimating, r.animationFrame = 40, r.row = 5;
                              r.doll = role(1), r.heir1 = role(0), r.item = 50, r.slowFade = 1;
                              r.pictureCounter = 100;
                          }});
    for (uint8_t direction : {0, 1})
        for (int32_t slow : {0, 1})
            for (int32_t alpha : {0, 12, 130, 243, 255})
                starts.push_back({"fade " + std::to_string(direction) + "/" + std::to_string(slow) + " at " +
                                      std::to_string(alpha),
                                  [=](ReincarnationStateRecord& r) {
                                      r.state = ReincarnationFading, r.fadeDirection = direction, r.slowFade = slow;
                                      r.overlayAlpha = alpha, r.stateAfterFade = direction ? ReincarnationResult : ReincarnationMainPage;
                                      r.subMode = ReincarnationAnimating, r.resultStep = ReincarnationShowingResult;
                                      r.page = ReincarnationPageResult, r.doll = role(1);
                                  }});

    // Taken again after each opening and laid before each run, because a run may spend an item or
    // rewrite a doll.
    frame_key_subsets::ProgressParts baseProgress;
    int compared = 0;
    // The second visit shows whether anything the first one left behind changes how the screen
    // behaves.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        Open();
        baseProgress = fk::ProgressParts::Take();
        for (const Start& start : starts) {
            // The start: the record cleared to its padding, then the case's fields.
            ReincarnationStateRecord record{};
            std::memset(static_cast<void*>(&record), 0, sizeof record);
            record.state = ReincarnationMainPage, record.returnScene = FieldScene;
            // An empty role is not all zero bytes: index 0 is the first doll of the party. The
            // roles are therefore set after the clearing.
            record.doll = record.heir1 = record.heir2 = ReincarnationRole{};
            start.set(record);
            // Gives the screen and the model the same start. The progress record goes back first,
            // since the bag is part of it and the cost items are counted out on top. The seed is
            // fixed so that a random mark or value comes out alike on both sides.
            const auto lay = [&] {
                baseProgress.Put();
                RemoveItem(255, kReincarnationCostItem);
                if (start.costItems) AddItem(uint32_t(start.costItems), kReincarnationCostItem);
                std::memcpy(&Reincarnation, &record, sizeof record);
                PartyMenu = {};
                std::memset(PartyMenuSlots, 0, sizeof PartyMenuSlots);
                ItemMenu = {};
                PartyMenuResult = start.partyResult;
                ItemMenuPickedItem = start.picked;
                CurrentScene = ReincarnationScene;
                SeedRandom(99);
            };
            const auto model = [] {
                fm::Model model;
                model.Frame();
                return model.sounds.ids;
            };
            const auto compare = [](const fm::Parts& code, const fm::Parts& want) {
                // Compares the whole record at once. The fields printed on a failure are those
                // that most often tell which step went another way.
                EXPECT_EQ(std::memcmp(&code.record, &want.record, sizeof code.record), 0)
                    << "state " << int(code.record.state) << "/" << int(want.record.state) << " sub-mode "
                    << code.record.subMode << "/" << want.record.subMode << " row " << code.record.row << "/"
                    << want.record.row << " focus " << int(code.record.returnFocus) << "/"
                    << int(want.record.returnFocus) << " option " << code.record.optionCursor << "/"
                    << want.record.optionCursor << " alpha " << code.record.overlayAlpha << "/"
                    << want.record.overlayAlpha;
                EXPECT_TRUE(code.progress == want.progress);
                EXPECT_TRUE(code.partyMenu == want.partyMenu);
                EXPECT_TRUE(code.itemMenu == want.itemMenu);
                EXPECT_EQ(std::memcmp(code.slots, want.slots, sizeof code.slots), 0);
                EXPECT_EQ(code.picked, want.picked);
                EXPECT_EQ(code.nextRandom, want.nextRandom);
            };
            compared +=
                fk::EveryKeySetBeside(kKeys, {1}, start.name, lay, ReincarnationSceneUpdate, model, fm::Take, compare);
            // Stops at the first start that differs, so that one fault does not bury its own
            // message under the starts that follow.
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
        // Leave through the screen's own frames.
        fk::ReleaseKeys();
        // The last start may have left any state and a changed bag, so the party and the main page
        // are restored before the screen is left by its own cancel.
        baseProgress.Put();
        Reincarnation.state = ReincarnationMainPage, Reincarnation.subMode = ReincarnationRows;
        Reincarnation.returnFocus = 0, Reincarnation.page = ReincarnationPageMain, Reincarnation.overlayAlpha = 0;
        CurrentScene = ReincarnationScene;
        Press(ButtonCancel);
        FramesUntil([] { return CurrentScene != ReincarnationScene; }, 60);
        EXPECT_EQ(CurrentScene, FieldScene);
    }
    fk::ReleaseKeys();
    // There are 108 starts, 16 key sets and two visits, or 3456 runs if each set counts once. The
    // floor makes the test fail if the loops compare far fewer than that.
    EXPECT_GT(compared, 3000 / 2);
}
