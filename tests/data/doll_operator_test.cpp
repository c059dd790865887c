// Operator files: loading, the level-50 tournament party, arranging by the
// order bytes, the copy of the player's party and the talk after a battle.
#include <cstring>

#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "data_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/demo_game.h"

namespace {

// The demo game is the game folder; the player's party holds three dolls.
class DollOperators : public ::testing::Test {
protected:
    void SetUp() override {
        SetGameFolder(DemoGameFolder(DemoLayout::PlainFolders));
        GetItemTable();
        GetDollTable();
        GetSkillDataTable();
        BuildExpTables();
        // The record is cleared before it is initialised, so no defeated bit or party doll of an
        // earlier test is left.
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        GivePartyDoll(0, 1, 10);
        GivePartyDoll(1, 2, 8);
        GivePartyDoll(2, 3, 12);
        // Empties the log, so that a test sees only the lines its own calls write.
        TakeLogLines();
    }

    static void GivePartyDoll(int slot, uint16_t species, uint8_t level, uint16_t heldItem = 0) {
        PuppetRecord record{};
        MakePuppet(0, &record, species, level);
        StampPuppetOwner(1, &record, 1);
        record.heldItem = heldItem;
        SetPartyPuppet(uint32_t(slot), &record);
    }
};

// Dolls are stored encoded in DollOperator. This decodes one into a separate record, so changing
// the result changes nothing in the operator's party.
PuppetRecord OperatorDoll(int index) {
    PuppetRecord record{};
    DecodePuppetRecord(&DollOperator.puppets[index], &record);
    return record;
}

int OperatorLevel(int index) { return GetPuppetLevel(OperatorDoll(index)); }

// Lists all six slots in order, with 0 for an empty one, so a comparison checks both the order and
// the gaps.
std::vector<int> Species() {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) out.push_back(OperatorDoll(i).species);
    return out;
}

TEST_F(DollOperators, AnIdAbove2047LoadsOperatorZero) {
    // An id out of range falls back to 0; it is not cut to 2047.
    LoadDollOperator(3000, 0);
    EXPECT_EQ(CurrentOperatorId, 0);
    EXPECT_STREQ(DollOperator.name, "Nobody");
    EXPECT_EQ(OperatorDoll(0).species, 1);
}

// Operator 10 is stored with both flags set.
TEST_F(DollOperators, StoredTournamentAndNoItemsFlagsNeverSurviveALoad) {
    LoadDollOperator(10, 0);
    EXPECT_EQ(CurrentOperatorId, 10);
    EXPECT_STREQ(DollOperator.titleText, "Arranger");
    // Both flags follow the second argument of the load, not the file: 0 here, 1 for a tournament.
    // The levels 12 and 80 are the stored ones.
    EXPECT_EQ(DollOperator.tournament, 0);
    EXPECT_EQ(DollOperator.noItems, 0);
    EXPECT_EQ(OperatorLevel(0), 12);
    EXPECT_EQ(OperatorLevel(1), 80);
}

// Mira, the road's trainer, is a match for a new player's first dolls.
TEST_F(DollOperators, TheRoadsTrainerFightsWithTwoDollsOfANewPlayersLevels) {
    LoadDollOperator(1, 0);
    EXPECT_STREQ(DollOperator.name, "Mira");
    EXPECT_STREQ(DollOperator.titleText, "Ranger");
    EXPECT_EQ(DollOperator.talkWon, 51);
    EXPECT_EQ(DollOperator.talkLost, 52);
    int dolls = 0;
    for (int i = 0; i < 6; ++i) {
        // Species 0 is an empty slot, which has no level worth checking.
        if (OperatorDoll(i).species == 0) continue;
        ++dolls;
        EXPECT_GE(OperatorLevel(i), 4) << "doll " << i;
        EXPECT_LE(OperatorLevel(i), 8) << "doll " << i;
    }
    EXPECT_EQ(dolls, 2);
}

TEST_F(DollOperators, ATournamentOperatorFightsAtExactlyLevel50) {
    LoadDollOperator(10, 1);
    EXPECT_EQ(DollOperator.tournament, 1);
    EXPECT_EQ(DollOperator.noItems, 1);
    // The level is set in both directions: doll 0 rises from 12 and doll 1 falls from 80.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(OperatorLevel(i), 50) << "doll " << i;
}

TEST_F(DollOperators, AWrongSizedFileGivesTheDefaultsAfterALogLine) {
    // A good operator is loaded first, so that its name, music and dolls would show if the failed
    // load left them in place.
    LoadDollOperator(10, 0);
    TakeLogLines();
    LoadDollOperator(3, 0);
    // The id stays 3 although its file gave nothing, unlike an id out of range, which becomes 0.
    EXPECT_EQ(CurrentOperatorId, 3);
    EXPECT_EQ(DollOperator.name[0], 0);
    EXPECT_EQ(DollOperator.meetingMusic, 75);
    EXPECT_EQ(DollOperator.battleMusic, 81);
    EXPECT_EQ(DollOperator.victoryMusic, 101);
    EXPECT_EQ(DollOperator.aiLevel, 1);
    EXPECT_EQ(Species(), std::vector<int>(6, 0));
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("0003.dod can't be read"), std::string::npos);
}

TEST_F(DollOperators, OrderBytesArrangeThePartyAndCloseTheGaps) {
    // An order byte is the doll's place in the new party, counted from 1, and 0 leaves the doll
    // out. Byte 3 is 1, so species 4 goes first; byte 1 is 2, so species 2 follows; byte 5 is 3,
    // so the last species 1 comes third.
    LoadDollOperator(10, 0);  // species 1 2 3 4 5 1, order 0 2 0 1 0 3
    ArrangeOperatorParty();
    EXPECT_EQ(Species(), (std::vector<int>{4, 2, 1, 0, 0, 0}));  // dolls 3, 1, 5
}

TEST_F(DollOperators, ArrangingLeavesThePartyWhenNoDollLandsFirstOrTheFlagsSaySo) {
    struct Case {
        const char* name;
        uint8_t arrange, copyParty;
        uint8_t order[6];
    };
    const Case cases[] = {
        {"every order byte 0", 1, 0, {0, 0, 0, 0, 0, 0}},
        {"arrange flag off", 0, 0, {0, 2, 0, 1, 0, 3}},
        {"the player's party", 1, 1, {0, 2, 0, 1, 0, 3}},
        {"damaged order bytes above 6", 1, 0, {7, 9, 255, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case loads again, because arranging rewrites the party in place and the flags below
        // are changed in the live operator.
        LoadDollOperator(10, 0);
        const auto before = Species();
        DollOperator.arrange = c.arrange;
        DollOperator.copyParty = c.copyParty;
        std::memcpy(DollOperator.order, c.order, 6);
        ArrangeOperatorParty();
        EXPECT_EQ(Species(), before) << c.name;
    }
}

TEST_F(DollOperators, ADamagedOrderByteLeavesOnlyItsDollOut) {
    LoadDollOperator(10, 0);
    // 200 and 7 are no places in a party of six, so those dolls drop out as if their bytes were 0.
    // Doll 1, species 2, comes first and doll 5, species 1, second.
    const uint8_t order[6] = {200, 1, 0, 0, 7, 2};
    std::memcpy(DollOperator.order, order, 6);
    ArrangeOperatorParty();
    EXPECT_EQ(Species(), (std::vector<int>{2, 1, 0, 0, 0, 0}));
}

TEST_F(DollOperators, TheMirrorOperatorCopiesThePartyWithoutItem354) {
    // Replaces the second doll with the same one holding item 354; the copy keeps the doll and
    // loses the item.
    GivePartyDoll(1, 2, 8, 354);
    LoadDollOperator(2, 0);
    EXPECT_EQ(Species(), (std::vector<int>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(OperatorDoll(1).heldItem, 0);
    EXPECT_EQ(OperatorLevel(2), 12);
}

TEST_F(DollOperators, TheTalkAfterTheBattleFollowsTheDefeatedBit) {
    LoadDollOperator(1, 0);
    EXPECT_EQ(GetOperatorAfterBattleTalk(), 52) << "her talk after a battle she won";
    // Each operator has one bit, so operator 1 is bit 1 of byte 0. Once it is set, the talk
    // changes from talkLost to talkWon.
    Progress.operatorDefeatedBits[0] |= 1 << 1;
    EXPECT_EQ(GetOperatorAfterBattleTalk(), 51) << "her talk after a battle the player won";
}

}  // namespace
