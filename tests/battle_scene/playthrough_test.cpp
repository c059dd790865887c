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
#include "battle_scene/aftermath.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "support/battle_scene_fixture.h"
#include "data/progress.h"
#include "data/scrambler.h"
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
    // Fights on and answers every aftermath question (no nickname) until the
    // battle has handed back to the field.
    bool PlayToTheEnd() {
        auto asks = [] {
            return InPhase(BattlePhase::PhaseAftermath) &&
                   (Aftermath.step == AftermathAwaitConfirm || Aftermath.step == AftermathNicknameQuestion);
        };
        auto leaving = [] { return GetBattlePhaseQueue()[0] > uint8_t(BattlePhase::PhaseAftermath); };
        for (int i = 0; i < 8 && CurrentScene == BattleScene && !leaving(); ++i) {
            if (!FightUntil([&] { return CurrentScene != BattleScene || asks() || leaving(); })) return false;
            if (!asks()) continue;
            if (Aftermath.step == AftermathNicknameQuestion) Press(ButtonDown);  // No
            Press(ButtonConfirm);
        }
        // Frame by frame from here: the next frame after the hand-over is the field's.
        while (CurrentScene == BattleScene)
            if (FramesUntil([] { return CurrentScene != BattleScene; }, 600) < 0) return false;
        return true;
    }
    static PuppetRecord PartyDoll(int slot) {
        PuppetRecord r{};
        DecodePuppetRecord(&GetPartySlot(uint32_t(slot))->stored, &r);
        return r;
    }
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

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << "held item " << c.heldItem; }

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

// The skill grid reopens on the skill chosen last while the same doll is in
// battle, through the turns of one battle; the next battle opens it on the
// first skill again.
TEST_F(PlayThrough, TheSkillGridRemembersTheLastSkillUntilTheBattleEnds) {
    Wild(3, 12);
    ASSERT_NE(GetBattler(0).skills[1], 0);
    Press(ButtonConfirm);  // Fight
    EXPECT_EQ(GetCommandPacket(0).argument, 0);
    Press(ButtonRight);
    Press(ButtonConfirm);  // the second skill
    ToCommandMenu();
    Press(ButtonConfirm);
    ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
    EXPECT_EQ(GetCommandPacket(0).argument, 1) << "the same doll, the next turn";
    Press(ButtonCancel);
    Press(ButtonLeft);  // Run
    Press(ButtonConfirm);
    ASSERT_TRUE(PlayToTheEnd());

    Wild(3, 12, 6);
    Press(ButtonConfirm);
    ASSERT_EQ(CommandMenuState.step, CommandStepSkillGrid);
    EXPECT_EQ(GetCommandPacket(0).argument, 0) << "a new battle";
}

// A sealed doll joins the party at full strength and fights in the next
// battle as one of the party; a second catch takes the next free slot.
TEST_F(PlayThrough, ACaughtDollFightsInTheNextBattleAndTheNextCatchTakesTheNextSlot) {
    AddItem(2, 534);
    StartWildBattleAtCommandMenu(8);
    UseItemFromCommandMenu(534);
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(PartyDoll(2).species, 3);
    EXPECT_GT(GetPartySlot(2)->hp, 0);
    EXPECT_EQ(PartyDoll(3).species, 0);
    const uint32_t caughtExp = PartyDoll(2).exp;

    Wild(3, 5, 11);
    EXPECT_EQ(GetBattleSide(0).slots[2].partyMark, 1) << "alive, not yet sent out";
    UseItemFromCommandMenu(534);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(PartyDoll(2).species, 3);
    EXPECT_GT(PartyDoll(2).exp, caughtExp) << "half the experience for staying in the party";
    EXPECT_EQ(PartyDoll(3).species, 3);
    EXPECT_EQ(PartyDoll(4).species, 0);
    EXPECT_EQ(CountPartyPuppets(), 4);
}

// A doll that fainted goes back to the party without HP; the next battle
// opens with the next doll that can fight and gives the fainted one nothing.
TEST_F(PlayThrough, ADollThatFaintedSitsOutTheNextBattleAndItsRewards) {
    GivePartyDoll(0, 1, 20);
    GetPartySlot(0)->hp = 1;
    GivePartyDoll(1, 2, 30);
    Wild(3, 8);
    ASSERT_TRUE(FightUntil([] { return CurrentScene == PartyMenuScene; }, 3000)) << "the lead faints";
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }, 200), 0);
    Press(ButtonDown);
    Press(ButtonConfirm);  // Switch
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(GetBattleState().lastBattleResult, 1);
    ASSERT_LE(GetPartySlot(0)->hp, 0);
    const uint32_t leadExp = PartyDoll(0).exp, secondExp = PartyDoll(1).exp;

    Wild(3, 3, 12);
    EXPECT_EQ(GetBattleSide(0).activeIndex, 1);
    EXPECT_EQ(GetBattleSide(0).slots[0].partyMark, 3);
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(GetBattleState().lastBattleResult, 1);
    EXPECT_EQ(PartyDoll(0).exp, leadExp);
    EXPECT_LE(GetPartySlot(0)->hp, 0);
    EXPECT_GT(PartyDoll(1).exp, secondExp);
}

}  // namespace
