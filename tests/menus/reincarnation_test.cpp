// The reincarnation screen: the inheritance plan by item and heirs, the
// reborn doll, the roles kept apart through the party menu, the item
// pickers, and the cost item that gates the screen.
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "platform/input.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "menus/reincarnation.h"
#include "platform/random.h"

namespace {

class ReincarnationTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The program seeds the shared generator at its start; a battle
        // started under the test clock leaves it seeded with 0, which draws 0
        // for ever, and the inheritance plan would wait for ever for a free value.
        SeedRandom(1);
        RemoveItem(255, kReincarnationCostItem);
        AddItem(3, kReincarnationCostItem);
        Reincarnation = {};
    }
    void Open() {
        OpenReincarnationScreen();
        CurrentScene = ReincarnationScene;
        ASSERT_GT(FramesUntil(MainPageReady), 0);
    }
    static bool MainPageReady() {
        return CurrentScene == ReincarnationScene && Reincarnation.state == ReincarnationMainPage &&
               Reincarnation.subMode == ReincarnationRows && Reincarnation.overlayAlpha == 0;
    }
    // From the main page: the party menu for `row`, the doll `down` entries
    // below the first chosen there, and back on the main page.
    void PickDoll(int row, int down) {
        while (Reincarnation.row != row) Press(Reincarnation.row < row ? ButtonDown : ButtonUp);
        Press(ButtonConfirm);  // the option window
        Press(ButtonConfirm);  // choose
        ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
        for (int i = 0; i < down; ++i) Press(ButtonDown);
        Press(ButtonConfirm);
        Press(ButtonConfirm);
        ASSERT_GT(FramesUntil(MainPageReady), 0);
    }
    static PuppetRecord Party(int slot) {
        PuppetRecord r{};
        DecodePartyPuppet(uint32_t(slot), &r);
        return r;
    }
    static void SetPotentials(int slot, int value) {
        PuppetRecord r = Party(slot);
        uint32_t p = r.potentials & 0xFF000000u;
        for (int k = 0; k < 6; ++k) p |= uint32_t(value) << (4 * k);
        r.potentials = p;
        SetPartyPuppet(uint32_t(slot), &r);
    }
    static int Potential(const PuppetRecord& r, int stat) { return int((r.potentials >> (4 * stat)) & 15); }
    // Chooses roles directly, as the pickers leave them.
    static void Choose(uint8_t doll, uint8_t heir1, uint8_t heir2, uint16_t seal, uint16_t item) {
        auto role = [](uint8_t i) {
            return ReincarnationRole{i, i == kNoPartyIndex ? nullptr : GetPartySlot(i)};
        };
        Reincarnation.doll = role(doll);
        Reincarnation.heir1 = role(heir1);
        Reincarnation.heir2 = role(heir2);
        Reincarnation.seal = seal;
        Reincarnation.item = item;
    }
};

// Up and down pressed together each move, with a sound each: on the rows,
// on the return button and in the option window.
TEST_F(ReincarnationTest, UpAndDownTogetherEachMove) {
    Open();
    Press(ButtonDown);
    Press(ButtonDown);  // row 2
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Reincarnation.row, 2);
    EXPECT_EQ(Reincarnation.returnFocus, 0);
    Press(ButtonConfirm);  // the option window of row 2, three options
    ASSERT_EQ(Reincarnation.subMode, ReincarnationOptions);
    Press(ButtonDown);
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Reincarnation.optionCursor, 1);
    Press(ButtonCancel);
    while (Reincarnation.row != 0) Press(ButtonUp);
    Press(ButtonUp);  // the return button
    ASSERT_EQ(Reincarnation.returnFocus, 1);
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));  // row 5, then row 0
    EXPECT_EQ(Reincarnation.returnFocus, 0);
    EXPECT_EQ(Reincarnation.row, 0);
}

TEST_F(ReincarnationTest, InheritancePlanByItemAndHeirs) {
    struct Case {
        uint16_t item;
        int kept;       // values kept
        int inherited;  // with both heirs; one fewer with one heir or none
    };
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
                const int expected = c.item == 49 ? 0 : (h.h1 && h.h2 ? c.inherited : c.inherited - 1);
                SCOPED_TRACE(testing::Message() << "item " << c.item << " heirs " << h.h1 << h.h2 << " seed " << seed);
                EXPECT_EQ(keep, c.kept);
                EXPECT_EQ(from1 + from2, expected);
                if (c.item >= 50 && c.item <= 55) { EXPECT_EQ(plan[c.item - 50], InheritKeep); }
                if (h.h1 && !h.h2) { EXPECT_EQ(from2, 0); }
                if (h.h2 && !h.h1) { EXPECT_EQ(from1, 0); }
            }
        }
    }
}

// A battle seeded with 0 leaves the shared generator answering 0 for ever;
// the plan is still whole: five values from the first heir.
TEST_F(ReincarnationTest, AGeneratorStuckAtZeroStillGivesAWholePlan) {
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
    GivePartyDoll(3, 4, 1);
    SetPotentials(0, 7);
    const PuppetRecord before = Party(0);
    const PuppetRecord levelOne = Party(3);
    const uint16_t count = before.levelUpCount;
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
    EXPECT_EQ(GetPartySlot(0)->hp, CalcPuppetStat(const_cast<PuppetRecord&>(r), 1, 0, 0));
    EXPECT_EQ(GetItemCount(kReincarnationCostItem), 0);

    AddItem(1, kReincarnationCostItem);
    Choose(3, kNoPartyIndex, kNoPartyIndex, 0, 0);
    ReincarnatePuppet();
    EXPECT_EQ(Party(3).levelUpCount, levelOne.levelUpCount) << "a level-1 doll gains no count";
    for (int i = 0; i < 40; ++i) {
        AddItem(1, kReincarnationCostItem);
        ReincarnatePuppet();
        EXPECT_GE(Party(3).mark, 1);
        EXPECT_LE(Party(3).mark, 5);
    }
}

TEST_F(ReincarnationTest, HeirsGiveTheirValuesAndStayAsTheyWere) {
    SetPotentials(0, 0);
    SetPotentials(1, 15);
    SetPotentials(2, 15);
    const PuppetRecord heir = Party(1);
    // Item 50 keeps value 0 and, with one heir, inherits two from it; item
    // 56 inherits five from two heirs.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        SetPotentials(0, 0);
        AddItem(1, kReincarnationCostItem);
        Choose(0, 1, kNoPartyIndex, 0, 50);
        ReincarnatePuppet();
        PuppetRecord r = Party(0);
        EXPECT_EQ(Potential(r, 0), 0);
        int fifteen = 0;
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
    EXPECT_EQ(Reincarnation.doll.slot, GetPartySlot(0));
    EXPECT_EQ(Reincarnation.row, RowHeir1) << "the cursor moves past the filled row";
    PickDoll(RowHeir1, 0);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.doll.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.doll.slot, nullptr);
    PickDoll(RowHeir2, 1);
    PickDoll(RowDoll, 1);
    EXPECT_EQ(Reincarnation.doll.index, 1);
    EXPECT_EQ(Reincarnation.heir2.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.heir1.index, 0);

    // A cancelled pick changes nothing.
    Press(ButtonUp);
    while (Reincarnation.row != RowHeir1) Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
    Press(ButtonCancel);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.doll.index, 1);

    // Remove empties the row.
    EXPECT_EQ(Reincarnation.row, RowHeir2) << "the cursor moved past heir 1 again";
    Press(ButtonUp);
    Press(ButtonConfirm);
    Press(ButtonDown);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.heir1.index, kNoPartyIndex);
}

TEST_F(ReincarnationTest, ItemPickerFillsTheSealAndKeepsItOnCancel) {
    auto& table = const_cast<ItemTable&>(GetItemTable());
    const uint8_t role = table.byteF[43], pocket = table.pocket[43];
    table.byteF[43] = 1;
    table.pocket[43] = PocketTools;
    AddItem(1, 43);
    Open();
    while (Reincarnation.row != RowSeal) Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
    EXPECT_EQ(ItemMenu.mode, ItemModeSeal);
    int at = 0;
    while (at < 20 && ItemEntryAt(at) != 43) ++at;
    ASSERT_LT(at, 20);
    ItemScreenMemory.cursor[PocketTools] = at;
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.seal, 43);
    EXPECT_EQ(Reincarnation.row, RowItem);

    Press(ButtonUp);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
    Press(ButtonCancel);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.seal, 43);
    table.byteF[43] = role;
    table.pocket[43] = pocket;
}

TEST_F(ReincarnationTest, ReincarnateRunsTheResultAndClearsOnlyTheDoll) {
    Open();
    Press(ButtonUp);
    Press(ButtonUp);  // row 5
    ASSERT_EQ(Reincarnation.row, RowReincarnate);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.subMode, 2) << "no doll chosen";
    Press(ButtonCancel);
    EXPECT_EQ(Reincarnation.subMode, 0);

    PickDoll(RowDoll, 2);
    PickDoll(RowHeir1, 0);
    Reincarnation.item = 49;
    Reincarnation.row = RowReincarnate;
    const uint16_t species = Party(2).species;
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    EXPECT_EQ(Reincarnation.page, 1);
    ClearEffects();
    ASSERT_GT(FramesUntil([] { return Reincarnation.page == 2; }), 0);
    EXPECT_NE(std::find(AllEffects().begin(), AllEffects().end(), 41), AllEffects().end());
    EXPECT_EQ(GetPartySlot(2)->level, 1);
    EXPECT_EQ(Party(2).species, species);
    ASSERT_GT(FramesUntil([] { return Reincarnation.state == ReincarnationResult && Reincarnation.overlayAlpha == 0; }),
              0);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    EXPECT_EQ(Reincarnation.doll.index, kNoPartyIndex);
    EXPECT_EQ(Reincarnation.heir1.index, 0);
    EXPECT_EQ(Reincarnation.item, 49);
    EXPECT_EQ(Reincarnation.row, RowDoll);
    EXPECT_EQ(Reincarnation.page, 0);
}

TEST_F(ReincarnationTest, LastItem37GatesTheReturnToTheMainPage) {
    RemoveItem(2, kReincarnationCostItem);
    Open();
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }), 0);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil(MainPageReady), 0);
    Choose(0, kNoPartyIndex, kNoPartyIndex, 0, 0);
    Reincarnation.row = RowReincarnate;
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] {
                  return Reincarnation.state == ReincarnationResult &&
                         Reincarnation.resultStep == ReincarnationShowingResult && Reincarnation.overlayAlpha == 0;
              }),
              0);
    Press(ButtonConfirm);
    ASSERT_GT(
        FramesUntil([] { return Reincarnation.state == ReincarnationMainPage && Reincarnation.overlayAlpha == 0; }), 0);
    EXPECT_EQ(Reincarnation.subMode, 1001);
    Frames(5);
    EXPECT_EQ(Reincarnation.subMode, 1001) << "the message stays";
    Press(ButtonDown);
    EXPECT_EQ(Reincarnation.row, RowDoll);
    Press(ButtonConfirm);
    FramesUntil([] { return CurrentScene != ReincarnationScene; }, 60);
    EXPECT_EQ(CurrentScene, FieldScene);
}

}  // namespace
