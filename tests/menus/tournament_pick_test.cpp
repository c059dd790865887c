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
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/tournament_pick.h"
#include "platform/input.h"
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
    PuppetRecord copy{}, own{};
    DecodePuppetRecord(&DollOperator.puppets[2], &copy);
    DecodePuppetRecord(&BattlePartyRecords.tournament.puppets[2], &own);
    EXPECT_EQ(copy.heldItem, 0);  // item 354 stays with the player's own doll
    EXPECT_EQ(own.heldItem, 354);
    EXPECT_EQ(GetPuppetLevel(own), 50);
}

// Keys down together in the grid each take their turn: both moves, a side
// arrow and a move down, a pick and its taking back, a taking back and the
// status view. Left and right share one rule (switch the column): together
// they switch it once, with one sound.
// A pick that fills the party or a move onto OK leaves the grid's later keys
// for another frame; a key that leaves the OK button hands the grid the keys
// after it.
TEST_F(TournamentPickTest, TheGridTakesEveryKeyOfAFrameInTurn) {
    for (uint32_t i = 0; i < 6; ++i) {
        PuppetRecord r{};
        InitPuppetRecord(r);
        r.species = uint16_t(i + 1);
        SetPartyPuppet(i, &r);
    }
    DollOperator = {};
    DollOperator.tournament = 1;
    struct Case {
        const char* name;
        int cursor, onOk;
        std::vector<int> picks;
        std::initializer_list<Button> keys;
        std::vector<int> sounds;
        int endCursor, endOnOk, endPicked;
        TournamentPickStep endStep;
    };
    const Case cases[] = {
        {"down and left", 0, 0, {}, {ButtonDown, ButtonLeft}, {2, 2}, 3, 0, 0, TournamentPickPicking},
        {"up and down", 2, 0, {}, {ButtonUp, ButtonDown}, {2, 2}, 2, 0, 0, TournamentPickPicking},
        {"a pick taken back", 0, 0, {}, {ButtonConfirm, ButtonCancel}, {3, 4}, 0, 0, 0, TournamentPickPicking},
        {"taken back, then the status view", 1, 0, {1}, {ButtonCancel, ButtonMenu}, {4, 3}, 1, 0, 0,
         TournamentPickOpeningStatus},
        {"the third pick, then cancel", 4, 0, {0, 1}, {ButtonConfirm, ButtonCancel}, {3}, 4, 1, 3,
         TournamentPickPicking},
        {"down onto OK, then left", 4, 0, {0, 1, 2}, {ButtonDown, ButtonLeft}, {2}, 4, 1, 3, TournamentPickPicking},
        {"down onto OK, then confirm", 4, 0, {0, 1, 2}, {ButtonDown, ButtonConfirm}, {2}, 4, 1, 3,
         TournamentPickPicking},
        // Cancel leaves the OK button with the last pick's slot; confirm picks it again.
        {"on OK: cancel with confirm", 4, 1, {0, 1, 2}, {ButtonCancel, ButtonConfirm}, {4, 3}, 2, 1, 3,
         TournamentPickPicking},
        {"on OK: down, then confirm on the first slot", 4, 1, {0, 1, 2}, {ButtonDown, ButtonConfirm}, {2, 4}, 0, 0,
         2, TournamentPickPicking},
        {"on OK: up, then the status view", 4, 1, {0, 1, 2}, {ButtonUp, ButtonMenu}, {2, 3}, 5, 0, 3,
         TournamentPickOpeningStatus},
        {"left and right", 0, 0, {}, {ButtonLeft, ButtonRight}, {2}, 1, 0, 0, TournamentPickPicking},
        {"left and right, then a pick", 2, 0, {}, {ButtonLeft, ButtonRight, ButtonConfirm}, {2, 3}, 3, 0, 1,
         TournamentPickPicking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTournamentRecord(7);
        TournamentPick = {};
        CurrentScene = TournamentPickScene;
        ASSERT_GT(FramesUntil([] { return TournamentPick.state == TournamentPickInputState; }, 200), 0);
        PickGridRecord& g = TournamentPick.grid;
        g.cursor = c.cursor;
        g.onOk = c.onOk;
        for (int slot : c.picks) g.positions[g.picked++] = slot;
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        EXPECT_EQ(Effects(), c.sounds);
        for (Button b : c.keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        EXPECT_EQ(g.cursor, c.endCursor);
        EXPECT_EQ(g.onOk, c.endOnOk);
        EXPECT_EQ(g.picked, c.endPicked);
        EXPECT_EQ(TournamentPick.step, c.endStep);
        Frames(1);
    }
}

}  // namespace
