// Battles played through the real battle scene and menus, as a player plays
// them: scripted buttons at the command menu and in the screens it opens,
// the rules deciding every result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "support/battle_scene_fixture.h"
#include "data/progress.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/party_menu.h"

namespace {

class PlayThrough : public BattleSceneTest {
protected:
    void Wild(uint16_t species, uint8_t level, uint32_t seed = 5) {
        SetWildBattleParams(level, 0, species);
        StartBattle(FieldScene, BattleWild, species, seed, 0);
        CurrentScene = BattleScene;
        ToCommandMenu();
    }
    static bool InPhase(BattlePhase phase) { return GetBattlePhaseQueue()[0] == uint8_t(phase); }
};

TEST_F(PlayThrough, AFaintedDollIsReplacedByTheDollThePlayerPicks) {
    GivePartyDoll(0, 1, 1);
    GivePartyDoll(2, 4, 9);
    Wild(3, 40);
    ASSERT_TRUE(FightUntil([] { return CurrentScene == PartyMenuScene; }, 3000)) << "the party menu opens";
    EXPECT_EQ(GetBattler(0).fainted, 1);
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }, 200), 0);
    Press(ButtonDown);
    Press(ButtonDown);
    ASSERT_EQ(PartyMenu.cursor, 2);
    Press(ButtonConfirm);  // its commands: Switch first
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
    ASSERT_GT(FramesUntil([] { return GetBattler(0).onField == 1; }, 2000), 0);
    EXPECT_EQ(GetBattleSide(0).activeIndex, 2);
    EXPECT_EQ(GetBattler(0).species, 4);
}

std::string PartyMenuMessage() {
    char text[256];
    FormatPartyMenuMessage(text, sizeof text);
    return text;
}

// The lead fainted before the battle, so the doll in battle is row 1: both
// the switch and the replacement after a faint open the party menu on it,
// and "already in battle" names it (the fainted lead's refusal names the lead).
TEST_F(PlayThrough, ThePartyMenuOpensOnTheDollInBattleWhereverItStands) {
    GivePartyDoll(1, 2, 1);
    GivePartyDoll(2, 4, 9);
    GetPartySlot(0)->hp = 0;
    Wild(3, 40);
    ASSERT_EQ(GetBattleSide(0).activeIndex, 1);
    Press(ButtonRight);  // Switch
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput; }, 200), 0);
    EXPECT_EQ(PartyMenu.cursor, 1);
    Press(ButtonConfirm);  // its commands: Switch first
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(PartyMenuMessage(), "Emberkit is already in battle!");
    ASSERT_GT(FramesUntil([] { return PartyMenu.layer == PartyLayerList; }, 70), 0);
    Press(ButtonCancel);
    Press(ButtonUp);  // the fainted lead, which the refusal names
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    Frames(1);
    EXPECT_EQ(PartyMenuMessage(), "Sprigling has no will to fight!");
    ASSERT_GT(FramesUntil([] { return PartyMenu.layer == PartyLayerList; }, 70), 0);
    Press(ButtonCancel);
    Press(ButtonCancel);  // back to the battle without a choice
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);

    ASSERT_TRUE(FightUntil([] { return CurrentScene == PartyMenuScene; }, 3000)) << "the replacement opens";
    EXPECT_EQ(GetBattler(0).fainted, 1);
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }, 200), 0);
    EXPECT_EQ(PartyMenu.cursor, 1);
}

TEST_F(PlayThrough, AWonBattleRequestsTheVictoryMusic) {
    Wild(3, 2);
    ClearHeadlessBattleLog();
    ASSERT_TRUE(FightUntil([] { return InPhase(BattlePhase::PhaseAftermath); }));
    EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    EXPECT_EQ(MusicState.requestedBgm, 100);
    EXPECT_EQ(MusicState.playFromTop, 1);
    EXPECT_TRUE(GetHeadlessBattleLog().music.empty());
}

struct EscapeCase {
    uint16_t heldItem;
    bool escapesAtOnce;
};

class RunningFromAFastDoll : public PlayThrough, public ::testing::WithParamInterface<EscapeCase> {};

// A level-60 wild doll is far faster than the level-10 lead: running away
// mostly fails (the battle's seed is one where the roll fails), except with
// item 333 held.
TEST_P(RunningFromAFastDoll, SucceedsAtOnceOnlyWithItem333) {
    GivePartyDoll(0, 1, 10, GetParam().heldItem);
    Wild(3, 60, 3);  // a seed whose escape roll fails without the item
    Press(ButtonLeft);  // Run
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] {
                  return CurrentScene != BattleScene ||
                         (InPhase(BattlePhase::PhaseCommand) && CommandMenuState.step == CommandStepTop);
              }),
              0);
    EXPECT_EQ(CurrentScene != BattleScene, GetParam().escapesAtOnce);
    if (GetParam().escapesAtOnce) {
        EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(HeldItem, RunningFromAFastDoll,
                         ::testing::Values(EscapeCase{333, true}, EscapeCase{0, false}),
                         [](const auto& info) { return "Held" + std::to_string(info.param.heldItem); });

}  // namespace
