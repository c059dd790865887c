// The tournament pick (scene 21): three of the player's puppets picked
// without a time limit start the operator battle with them, and an operator
// that copies the party fights with copies of the picks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "menus/tournament_pick.h"
#include "support/network_fixture.h"

namespace {

std::vector<uint16_t> Species(const StoredPuppet (&puppets)[6]) {
    std::vector<uint16_t> out;
    for (const StoredPuppet& s : puppets) {
        PuppetRecord p{};
        DecodePuppetRecord(&s, &p);
        out.push_back(p.species);
    }
    return out;
}

using TournamentPickTest = RuleSpeciesTest;

TEST_F(TournamentPickTest, ThreePicksStartTheOperatorBattleWithCopiesOfThem) {
    for (uint32_t i = 0; i < 4; ++i) {
        PuppetRecord r{};
        InitPuppetRecord(r);
        r.species = uint16_t(i + 1);
        r.exp = 2000000;  // far above level 50
        r.heldItem = i == 2 ? 354 : 0;
        SetPartyPuppet(i, &r);
    }
    DollOperator = {};
    DollOperator.tournament = 1;
    DollOperator.copyParty = 1;
    BuildTournamentRecord(7);
    TournamentPick = {};
    CurrentScene = TournamentPickScene;
    ASSERT_GT(FramesUntil([] { return TournamentPick.state == TournamentPickInputState; }, 200), 0);
    Press(ButtonRight);
    Press(ButtonConfirm);  // slot 1
    Press(ButtonDown);
    Press(ButtonConfirm);  // slot 3
    Press(ButtonLeft);
    Press(ButtonConfirm);  // slot 2: the third pick puts the cursor on OK
    EXPECT_EQ(TournamentPick.grid.onOk, 1);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
    EXPECT_EQ(GetBattleState().battleType, BattleOperator);
    EXPECT_EQ(Species(BattlePartyRecords.tournament.puppets), (std::vector<uint16_t>{2, 4, 3, 0, 0, 0}));
    EXPECT_EQ(Species(DollOperator.puppets), (std::vector<uint16_t>{2, 4, 3, 0, 0, 0}));
    PuppetRecord copy, own;
    DecodePuppetRecord(&DollOperator.puppets[2], &copy);
    DecodePuppetRecord(&BattlePartyRecords.tournament.puppets[2], &own);
    EXPECT_EQ(copy.heldItem, 0);  // item 354 stays with the player's own doll
    EXPECT_EQ(own.heldItem, 354);
    EXPECT_EQ(GetPuppetLevel(own), 50);
}

}  // namespace
