// The aftermath of wild and operator battles: experience and PP with their
// participation and item rules, counting in and skipping, the item drop, and
// a sealed doll taken into the party or the Puppet Box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/aftermath.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "battle/battler.h"
#include "battle_scene/menu_field_links.h"
#include "battle/command_packet.h"
#include "support/scene_frames.h"
#include "support/battle_scene_fixture.h"
#include "data/doll_operator.h"
#include "platform/network.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/text_draw.h"
#include "menus/text_input.h"
#include "platform/input.h"
#include "platform/sdl_events.h"
#include "platform/text_input.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "battle_scene/battle_resources.h"
#include "platform/text.h"

#include <SDL.h>

namespace {

PuppetRecord Decode(const PuppetSlot& slot) {
    PuppetRecord r{};
    DecodePuppetRecord(&slot.stored, &r);
    return r;
}

class AftermathTest : public BattleSceneTest {
protected:
    // A battle against a level-5 wild Ripplet, at its first command menu,
    // then straight to the aftermath.
    void ToAftermath(BattleType type = BattleWild) {
        SetWildBattleParams(5, 0, 3);
        if (type == BattleOperator) {
            for (StoredPuppet& p : DollOperator.puppets) MakeEmptyPuppetSlot(p);
            PuppetRecord r{};
            MakePuppet(0, &r, 3, 5);
            EncodePuppetRecord(&DollOperator.puppets[0], &r);
        }
        StartBattle(FieldScene, type, 3, 8, 0);
        CurrentScene = BattleScene;
        ToCommandMenu();
        GetBattleSide(0).slots[0].partyMark = 0;  // sent out
        GetBattleSide(1).slots[0].puppet.hp = 0;
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseAftermath);
    }
    // Runs the aftermath until `step`, pressing confirm whenever the
    // typewriter waits for a button or has shown the whole text.
    int RunTo(int step, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (Aftermath.step == step) return i;
            if (Aftermath.lastTypewriter == 2 || Aftermath.lastTypewriter == 3) Press(ButtonConfirm);
            else Frames(1);
        }
        return -1;
    }
    // A wild level-5 Ripplet sealed with item 534 thrown from the bag at the
    // first command menu, then fought until the battle is won: at the start
    // of the aftermath.
    void SealAndWin() {
        AddItem(1, 534);
        StartWildBattleAtCommandMenu(8);
        UseItemFromCommandMenu(534);
        ASSERT_TRUE(FightUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseAftermath); }))
            << "phase " << int(GetBattlePhaseQueue()[0]) << " scene " << int(CurrentScene) << " menu step "
            << CommandMenuState.step << " seal " << GetBattler(1).sealTurns << " hp " << BattlerSlot(GetBattler(0)).hp << " item " << GetItemCount(534);
        EXPECT_EQ(GetBattleState().lastBattleResult, 1);
        EXPECT_GT(GetBattler(1).sealTurns, 0) << "the rules' seal";
    }
    // The reward line of the result panel: `text` where the item's name or
    // "None" stands.
    bool PanelRewardReads(const char* text) {
        return NextFrameDrawsText([text] { DrawTextScaled(220, 488, 2.0, 2.0, text, 0, GetLargeFont(0)); });
    }
    uint32_t Exp(int slot) { return Decode(GetBattleSide(0).slots[slot].puppet).exp; }
    int PP(int slot) { return Decode(GetBattleSide(0).slots[slot].puppet).pp; }
};

TEST_F(AftermathTest, ExperienceAndPPFollowParticipation) {
    GivePartyDoll(2, 4, 9);
    ToAftermath();
    GetBattleSide(0).slots[2].puppet.hp = 0;
    GetBattleSide(0).slots[2].partyMark = 3;  // fainted at the start
    const uint32_t exp0 = Exp(0), exp1 = Exp(1);
    Frames(1);
    EXPECT_EQ(Aftermath.expGain[0], CalcExperienceGain(3, 0, 5, 10));
    EXPECT_EQ(Aftermath.expGain[1], CalcExperienceGain(3, 0, 5, 8) / 2);  // alive, never sent out
    EXPECT_EQ(Aftermath.expGain[2], 0u);
    EXPECT_EQ(Aftermath.ppGain[0], 3);
    EXPECT_EQ(Aftermath.ppGain[2], 0);
    EXPECT_EQ(Aftermath.resultPanelShown, 1);
    ASSERT_GE(RunTo(10), 0);
    EXPECT_EQ(Exp(0), exp0 + Aftermath.expGain[0]);
    EXPECT_EQ(Exp(1), exp1 + Aftermath.expGain[1]);
    EXPECT_EQ(PP(0), 3);
    Press(ButtonConfirm);
    EXPECT_EQ(GetBattlePhaseQueue()[0], 17);
}

TEST_F(AftermathTest, AFaintedFighterGetsHalfAndHeldItemsMultiply) {
    GivePartyDoll(0, 1, 10, 338);
    ToAftermath();
    GetBattleSide(0).slots[0].puppet.hp = 0;  // fainted after being on the field
    Frames(1);
    EXPECT_EQ(Aftermath.expGain[0], CalcExperienceGain(3, 0, 5, 10) * 2 / 2);
    EXPECT_EQ(Aftermath.ppGain[0], 6);
}

TEST_F(AftermathTest, ALevel100DollGetsOnlyPPAndA999PPDollOnlyExperience) {
    GivePartyDoll(0, 1, 100);
    ToAftermath();
    PuppetRecord r = Decode(GetBattleSide(0).slots[1].puppet);
    r.pp = 999;
    CopyAndRefreshSlot(GetBattleSide(0).slots[1].puppet, &r, 0);
    Frames(1);
    EXPECT_EQ(Aftermath.expGain[0], 0u);
    EXPECT_EQ(Aftermath.ppGain[0], 3);
    EXPECT_GT(Aftermath.expGain[1], 0u);
    EXPECT_EQ(Aftermath.ppGain[1], 0);
}

TEST_F(AftermathTest, ConfirmDuringTheCountingAddsTheRestAtOnce) {
    GivePartyDoll(0, 1, 5);
    ToAftermath(BattleOperator);
    const uint32_t before = Exp(0);
    ASSERT_GE(RunTo(5), 0);
    Frames(1);
    EXPECT_LT(Exp(0), before + Aftermath.expGain[0]);  // still counting
    Press(ButtonConfirm);
    EXPECT_EQ(Aftermath.step, 10);
    EXPECT_EQ(Exp(0), before + Aftermath.expGain[0]);
    EXPECT_EQ(Aftermath.pendingExp[0], 0);
}

TEST_F(AftermathTest, AnOperatorBattleAlwaysDropsAnItemAndGivesMoreExperience) {
    ToAftermath(BattleOperator);
    GetBattleState().doubleDrop = 1;
    const int before = GetItemCount(2);
    Frames(1);
    EXPECT_EQ(Aftermath.rewardItem, 2);  // Ripplet's first pair holds item 2 twice
    EXPECT_EQ(Aftermath.rewardQuantity, 2);
    EXPECT_EQ(GetItemCount(2), before + 2);
    EXPECT_EQ(Aftermath.expGain[0], uint32_t(CalcExperienceGain(3, 0, 5, 10) * 1.3));
}

TEST_F(AftermathTest, ATournamentGivesNothingAndShowsTheRealParty) {
    DollOperator.tournament = 1;
    BuildTournamentRecord(0);  // the party a tournament battle fights with
    ToAftermath(BattleOperator);
    const int before = GetItemCount(2);
    ASSERT_GE(RunTo(3), 0);
    EXPECT_EQ(Aftermath.expGain[0], 0u);
    EXPECT_EQ(Aftermath.ppGain[0], 0);
    EXPECT_EQ(GetItemCount(2), before);
    EXPECT_EQ(std::memcmp(&GetBattleSide(0).slots[0].puppet, GetPartySlot(0), sizeof(PuppetSlot)), 0);
}

// The panel of a wild battle while the gains wait to be counted in: the
// opaque background, and each doll's name, level and pending experience and
// PP in their cells (slot 1 in the right column).
TEST_F(AftermathTest, TheResultPanelShowsEachDollsGainsInItsCell) {
    ToAftermath();
    ASSERT_GE(RunTo(AftermathPause), 0);
    ASSERT_GT(Aftermath.expGain[1], 0u);
    const auto drawsText = [this](int x, int y, const char* text, int spacing) {
        return NextFrameDrawsText([=] { DrawTextScaled(x, y, 2.0, 2.0, text, 0, GetSmallFont(spacing)); });
    };
    const auto digits = [](int32_t value) {
        char text[32];
        FormatFullWidthNumber(text, sizeof text, value, 1);
        return std::string(text);
    };
    const int X = 20 + 466, Y = 72;
    const PuppetRecord doll = Decode(GetBattleSide(0).slots[1].puppet);
    EXPECT_TRUE(drawsText(X + 86, Y + 16, doll.nickname, 0));
    EXPECT_TRUE(drawsText(X + 80, Y + 52, "Lv.", -1));
    EXPECT_TRUE(drawsText(X + 124, Y + 52, digits(8).c_str(), -2));
    EXPECT_TRUE(drawsText(X + 80, Y + 86, "EXP+", 0));
    EXPECT_TRUE(drawsText(X + 142, Y + 86, digits(int32_t(Aftermath.expGain[1])).c_str(), -4));
    EXPECT_TRUE(drawsText(X + 300, Y + 86, "PP+", 0));
    EXPECT_TRUE(drawsText(X + 348, Y + 86, digits(Aftermath.ppGain[1]).c_str(), -2));
    EXPECT_EQ(Aftermath.step, AftermathPause);
    int backgrounds = 0;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.image == BattleImages.result[0]) {
            ++backgrounds;
            EXPECT_FALSE(c.transparent);
        }
    EXPECT_EQ(backgrounds, 1);
}

// The reward shown is the battle's own: a battle without a drop after one
// with a drop shows "None" and adds nothing.
TEST_F(AftermathTest, TheResultPanelShowsOnlyThisBattlesReward) {
    PuppetRecord r{};
    MakePuppet(0, &r, 3, 5);
    for (StoredPuppet& p : DollOperator.puppets) MakeEmptyPuppetSlot(p);
    EncodePuppetRecord(&DollOperator.puppets[0], &r);
    const int before = GetItemCount(2);
    const auto fight = [this](uint32_t seed) {
        StartBattle(NoScene, BattleOperator, 3, seed, 0);
        CurrentScene = BattleScene;
        return FightUntil([] {
            return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseAftermath) && Aftermath.step == AftermathAwaitConfirm;
        });
    };
    ASSERT_TRUE(fight(8));
    EXPECT_EQ(Aftermath.rewardItem, 2);  // an operator battle always drops: Ripplet's item 2, one defeated
    EXPECT_EQ(Aftermath.rewardQuantity, 1);
    EXPECT_EQ(GetItemCount(2), before + 1);
    EXPECT_TRUE(PanelRewardReads(TableStringAt(GetItemTable().names, 2)));
    EXPECT_FALSE(PanelRewardReads("None"));
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);

    DollOperator.tournament = 1;
    BuildTournamentRecord(0);
    ASSERT_TRUE(fight(9));
    EXPECT_EQ(Aftermath.rewardItem, 0);
    EXPECT_EQ(Aftermath.rewardQuantity, 0);
    EXPECT_EQ(GetItemCount(2), before + 1);
    EXPECT_TRUE(PanelRewardReads("None"));
    EXPECT_FALSE(PanelRewardReads(TableStringAt(GetItemTable().names, 2)));
}

TEST_F(AftermathTest, LeavingTheBattleGivesNoRewards) {
    ToAftermath();
    GetCommandPacket(0).leaveFlag = 1;
    const uint32_t before = Exp(0);
    const int items = GetItemCount(2);
    Frames(1);
    EXPECT_EQ(Aftermath.step, 100);
    EXPECT_EQ(Aftermath.resultPanelShown, 0);
    Frames(1);
    EXPECT_EQ(GetBattlePhaseQueue()[0], 17);
    EXPECT_EQ(Exp(0), before);
    EXPECT_EQ(GetItemCount(2), items);
}

TEST_F(AftermathTest, ADollSealedWithAnItemJoinsThePartyAfterTheNicknameQuestion) {
    SealAndWin();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetItemCount(534), 0);
    Frames(1);
    EXPECT_EQ(Aftermath.sealed, 1);
    EXPECT_EQ(Aftermath.placement, 0);
    EXPECT_EQ(GetCaughtBit(3), 1);
    EXPECT_EQ(Aftermath.takenByCaught[2], 1);
    EXPECT_EQ(Aftermath.caught.ownerId, Progress.playerId);
    std::strcpy(Aftermath.caught.nickname, "Ri\\bp%s");  // a nickname is text, never a code or a format
    ASSERT_GE(RunTo(20), 0);
    std::string shown;
    for (int line = 0; line < MessageWindow.lineCount; ++line) shown += MessageWindow.text + line * MessageWindow.lineLength;
    EXPECT_NE(shown.find("Ri\\bp%s should have a nickname, right?"), std::string::npos) << shown;
    Press(ButtonDown);
    Press(ButtonConfirm);  // no nickname
    ASSERT_GE(RunTo(10), 0);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    EXPECT_EQ(CountPartyPuppets(), 3);
    EXPECT_EQ(Decode(*GetPartySlot(2)).species, 3);
}

// Keys held together at the nickname question each do their part until one
// answers: up and down end on "No" with a cursor sound each; confirm on "Yes"
// answers, so a cancel with it neither sounds nor takes the nickname back.
TEST_F(AftermathTest, KeysPressedTogetherAtTheNicknameQuestionEachTakeEffect) {
    SealAndWin();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(RunTo(AftermathNicknameQuestion), 0);
    auto together = [this](Button a, Button b) {
        SetScriptedKey(LiveKeyConfig.keyCodes[a], true);
        SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        const std::vector<int> heard = Effects();
        SetScriptedKey(LiveKeyConfig.keyCodes[a], false);
        SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        return heard;
    };
    EXPECT_EQ(together(ButtonUp, ButtonDown), (std::vector<int>{2, 2}));
    EXPECT_EQ(Aftermath.nicknameCursor, 1);
    EXPECT_EQ(Aftermath.step, AftermathNicknameQuestion);
    Frames(1);
    Press(ButtonUp);
    ASSERT_EQ(Aftermath.nicknameCursor, 0);
    EXPECT_EQ(together(ButtonConfirm, ButtonCancel), (std::vector<int>{3}));
    EXPECT_EQ(Aftermath.step, AftermathFadeToNickname);
    EXPECT_EQ(CurrentScene, BattleScene);
}

// Yes to the nickname question: the text input screen opens on the doll's
// name, and the name typed there is the name the doll joins the party with.
TEST_F(AftermathTest, ANicknameTypedAfterYesIsTheName) {
    TextInputScreen = {};
    SealAndWin();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(RunTo(AftermathNicknameQuestion), 0);
    EXPECT_EQ(Aftermath.nicknameCursor, 0);
    Press(ButtonConfirm);  // Yes
    ASSERT_GT(FramesUntil([] { return CurrentScene == TextInputScene; }, 60), 0);
    EXPECT_EQ(Aftermath.step, AftermathFadeFromNickname);
    EXPECT_STREQ(TextInputResult, Aftermath.caught.nickname);  // offered as it stands
    ASSERT_GT(FramesUntil([] { return TextInputScreen.state == TextInputEdit; }), 0);
    ReplaceTextAndEnter(TextInputScreen.field, "Ripley");
    Frames(2);
    SetScriptedKey(KeyReturn, true);
    Frames(1);
    SetScriptedKey(KeyReturn, false);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
    ASSERT_GE(RunTo(AftermathAwaitConfirm), 0);
    EXPECT_STREQ(Aftermath.caught.nickname, "Ripley");
    EXPECT_STREQ(Decode(GetBattleSide(0).slots[2].puppet).nickname, "Ripley");
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    EXPECT_STREQ(Decode(*GetPartySlot(2)).nickname, "Ripley");
    EXPECT_EQ(Decode(*GetPartySlot(2)).species, 3);
}

// No room in the party nor in any box: the seal breaks with its text and the
// doll is stored nowhere.
TEST_F(AftermathTest, WithNoRoomAnywhereTheSealBreaks) {
    for (int i = 2; i < 6; ++i) GivePartyDoll(i, 1, 5);
    PuppetRecord filler;
    MakePuppet(0, &filler, 2, 5);
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &filler);
    for (uint32_t box = 0; GetBoxPuppet(box, 0); ++box)
        for (uint32_t slot = 0; GetBoxPuppet(box, slot); ++slot) *GetBoxPuppet(box, slot) = stored;
    SealAndWin();
    ASSERT_FALSE(HasFatalFailure());
    Frames(1);
    EXPECT_EQ(Aftermath.placement, -1);
    std::vector<std::string> shown;
    for (int i = 0; i < 2000 && Aftermath.step != AftermathLeave; ++i) {
        std::string lines = ShownMessageLines();  // each text as it stands once typed out
        while (!lines.empty() && lines.back() == '|') lines.pop_back();
        if (!shown.empty() && lines.rfind(shown.back(), 0) == 0) shown.back() = lines;
        else if (!lines.empty()) shown.push_back(lines);
        if (Aftermath.lastTypewriter == 2 || Aftermath.lastTypewriter == 3) Press(ButtonConfirm);
        else Frames(1);
    }
    ASSERT_EQ(Aftermath.step, AftermathLeave);
    EXPECT_EQ(shown, (std::vector<std::string>{"Aki can't own any more Puppets!",
                                               "Aki's Ripplet's seal was broken..."}));
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    EXPECT_EQ(CountPartyPuppets(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NE(Decode(*GetPartySlot(uint32_t(i))).species, 3);
    for (uint32_t box = 0; GetBoxPuppet(box, 0); ++box)
        for (uint32_t slot = 0; GetBoxPuppet(box, slot); ++slot)
            EXPECT_EQ(std::memcmp(GetBoxPuppet(box, slot), &stored, sizeof stored), 0);
}

TEST_F(AftermathTest, WithAFullPartyTheSealedDollGoesToTheBox) {
    for (int i = 2; i < 6; ++i) GivePartyDoll(i, 1, 5);
    SealAndWin();
    ASSERT_FALSE(HasFatalFailure());
    Frames(1);
    EXPECT_EQ(Aftermath.placement, 1);
    ASSERT_GE(RunTo(20), 0);
    Press(ButtonCancel);
    ASSERT_GE(RunTo(24), 0);
    ASSERT_GE(RunTo(100), 0);
    PuppetRecord boxed{};
    DecodePuppetRecord(GetBoxPuppet(Progress.currentBox, 0), &boxed);
    EXPECT_EQ(boxed.species, 3);
    EXPECT_EQ(CountPartyPuppets(), 6);
}

}  // namespace
