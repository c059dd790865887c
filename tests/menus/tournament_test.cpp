// The tournament's entrant list and the pick of each round's opponent.
#include "data/doll_operator.h"
#include "data/progress.h"
#include "menu_fixture.h"
#include "menus/tournament.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/demo_game.h"

namespace {

using Tournament = MenuTest;

// One bit per operator id, eight to a byte: id 25 is bit 1 of byte 3.
void SetDefeated(int id) { Progress.operatorDefeatedBits[id / 8] |= uint8_t(1 << (id % 8)); }

TEST_F(Tournament, TheListFillsTheClassesAndTheSpecialRow) {
    LoadTournamentEntrants();
    const TournamentTableRecord& t = TournamentTable;
    EXPECT_EQ(t.counts[0], 3);
    EXPECT_EQ(t.counts[1], 2);
    EXPECT_EQ(t.counts[2], 0);
    EXPECT_EQ(t.counts[3], 0);
    EXPECT_EQ(t.counts[kTournamentSpecialRow], 1);
    // Ids and values are indexed by class, then by place within the class, so this is the third
    // entrant of class 0.
    EXPECT_EQ(t.ids[0][2], 22);
    EXPECT_EQ(t.values[1][1], 309);
    EXPECT_EQ(t.specialClass[0], 21);
}

TEST_F(Tournament, ASpecialEntrantTakesItsRoundAndCanBeFoughtAgain) {
    LoadTournamentEntrants();
    // The bit is set beforehand so that the last check proves the pick itself clears it.
    SetDefeated(25);
    PickTournamentOpponent(20);
    EXPECT_EQ(PickedEntrant.row, kTournamentSpecialRow);
    EXPECT_EQ(PickedEntrant.index, 0);
    EXPECT_EQ(GetPickedOperatorId(), 25);
    EXPECT_EQ(IsOperatorDefeated(25), 0);
}

TEST_F(Tournament, OtherRoundsDrawFromTheirClassWithTheSeed) {
    LoadTournamentEntrants();
    RandomState random{};
    SeedRandom(random, 1234);
    RandomState expected = random;
    // The bound is inclusive, so 1 gives index 0 or 1. Drawing from a copy leaves the state passed
    // to the pick untouched.
    const int start = GetRandom(expected, 1);  // class 1 holds two entrants
    PickTournamentOpponent(15, random);
    EXPECT_EQ(PickedEntrant.row, 1);
    EXPECT_EQ(PickedEntrant.index, start);
    // The walk passes over defeated entrants.
    SetDefeated(GetPickedOperatorId());
    // The same seed draws the same start, now defeated, so the walk must end on the other entrant:
    // 1 - start turns 0 into 1 and 1 into 0.
    SeedRandom(random, 1234);
    PickTournamentOpponent(15, random);
    EXPECT_EQ(PickedEntrant.index, 1 - start);
}

TEST_F(Tournament, EveryEntrantDefeatedOrAnEmptyClassPicksClassZeroIndexZero) {
    LoadTournamentEntrants();
    // These three ids are the whole of class 0, so the walk finds nobody left.
    for (int id : {20, 21, 22}) SetDefeated(id);
    PickTournamentOpponent(3);
    EXPECT_EQ(PickedEntrant.row, 0);
    EXPECT_EQ(PickedEntrant.index, 0);
    // Class 3 is empty: nothing is drawn.
    RandomState random{};
    SeedRandom(random, 99);
    const RandomState before = random;
    // A nonzero pick beforehand shows that the zeros below are written by the call and not left
    // over.
    PickedEntrant = {2, 1};
    PickTournamentOpponent(35, random);
    EXPECT_EQ(PickedEntrant.row, 0);
    EXPECT_EQ(PickedEntrant.index, 0);
    // An equal next number means the pick took none from the generator. The lambda draws from a
    // copy because drawing advances the state and before is const.
    EXPECT_EQ(GetRandom(random, 1000), [&] { RandomState r = before; return GetRandom(r, 1000); }());
}

TEST_F(Tournament, EntrantsWithANegativeIdAreLoggedAndLeftOut) {
    DemoGameCopy copy(DemoLayout::PlainFolders);
    copy.Write("dat\\rv_dat5\\script\\dollOperator\\dorudaz.csv",
               "name,class,id,value\r\nBad,0,-5,1\r\nGood,0,4,2\r\nNone,255,6,3\r\n");
    // Empties the log so that the count below covers this load alone.
    TakeLogLines();
    LoadTournamentEntrants();
    EXPECT_EQ(TournamentTable.counts[0], 1);
    // Good gets index 0: the rejected row before it leaves no gap.
    EXPECT_EQ(TournamentTable.ids[0][0], 4);
    // Only the negative id is logged; the row with class 255 is left out silently.
    EXPECT_EQ(TakeLogLines().size(), 1u);
}

TEST_F(Tournament, AMissingListLeavesEveryPickAtIdZero) {
    DemoGameCopy copy(DemoLayout::PlainFolders);
    copy.Remove("dat\\rv_dat5\\script\\dollOperator\\dorudaz.csv");
    LoadTournamentEntrants();
    for (int row = 0; row < kTournamentRows; ++row) EXPECT_EQ(TournamentTable.counts[row], 0);
    // With no entrants the pick must still leave an id that can be read.
    PickTournamentOpponent(12);
    EXPECT_EQ(GetPickedOperatorId(), 0);
}

}  // namespace
