// Ability and style changes on the training screen: the price, the flash
// and the burst animation, and the party slot written at their peak.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "training_fixture.h"

namespace {

using TrainingAbility = TrainingTest;

TEST_F(TrainingAbility, AnotherAbilityCosts20PPAndIsWrittenAtTheFlashPeak) {
    // Demo species 1, style 0: abilities 1 (Leaf Guard) and 2 (Deep Roots).
    SetDoll(0, {1, 10, 0, 25, 0});
    Open(ReinforceFromMenu, 0);
    OpenCommand(3);
    ASSERT_EQ(Reinforce.state, ReinforceAbilityPage);
    EXPECT_EQ(Reinforce.abilityCount, 2);
    Step({ButtonConfirm});  // the ability it has
    EXPECT_EQ(AllEffects(), std::vector<int>{5});
    EXPECT_FALSE(Reinforce.yesNo.shown);
    Step({ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Change ability to Deep Roots?");
    Tap(ButtonConfirm);
    EXPECT_EQ(Effects(), std::vector<int>{kSoundTrainingChange});
    Frames(21);
    EXPECT_EQ(Reinforce.flashLevel, 252);
    EXPECT_EQ(Party(0).abilitySlot, 0);
    Frames(1);
    EXPECT_EQ(Party(0).abilitySlot, 1);
    EXPECT_EQ(Party(0).pp, 5);
    Frames(21);
    EXPECT_EQ(Reinforce.abilitySubState, 2);
    Frames(1);
    EXPECT_EQ(Reinforce.abilitySubState, 3);
    EXPECT_STREQ(Reinforce.help, "The ability has become Deep Roots!");
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.state, ReinforceMenuPage);
    EXPECT_EQ(Reinforce.abilityRefusal, 2);  // 5 PP left
}

// On the yes/no box up and down are each read: both in one frame end on no,
// with a sound for each. Confirm answers before cancel, and the answer is
// the frame's last key: no with cancel plays only no's sound, yes with
// cancel still changes the ability.
TEST_F(TrainingAbility, TheYesNoBoxTakesKeysTogetherInTurnAndAnAnswerEndsTheFrame) {
    const auto together = [this](std::initializer_list<Button> buttons) {
        ClearEffects();
        for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
        Frames(1);
        for (Button b : buttons) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
        Frames(1);
        return AllEffects();
    };
    SetDoll(0, {1, 10, 0, 25, 0});
    Open(ReinforceFromMenu, 0);
    OpenCommand(3);
    Step({ButtonDown, ButtonConfirm});
    ASSERT_TRUE(Reinforce.yesNo.shown);
    ASSERT_EQ(Reinforce.yesNo.cursor, 0);
    EXPECT_EQ(together({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(Reinforce.yesNo.cursor, 1);
    EXPECT_EQ(together({ButtonConfirm, ButtonCancel}), std::vector<int>{3});  // no: nothing changes
    EXPECT_EQ(Reinforce.abilitySubState, AbilityChoosing);
    EXPECT_FALSE(Reinforce.yesNo.shown);
    EXPECT_EQ(Party(0).pp, 25);
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.yesNo.cursor, 0);
    EXPECT_EQ(together({ButtonConfirm, ButtonCancel}), std::vector<int>{kSoundTrainingChange});
    EXPECT_EQ(Reinforce.abilitySubState, AbilityFlashing);
    Frames(22);
    EXPECT_EQ(Party(0).pp, 5);
}

TEST_F(TrainingAbility, AStyleChangeRefillsAddsPPAndResetsAnEmptyAbilitySlot) {
    // Demo species 1: style 1 has the single ability 3, so ability slot 1
    // falls back to 0.
    SetDoll(0, {1, 30, 0, 990, 1});
    PuppetSlot& slot = *GetPartySlot(0);
    slot.hp = 1;
    slot.ailment1 = 3;
    slot.spLeft[0] = 0;
    Open(ReinforceFromMenu, 0);
    OpenCommand(4);
    ASSERT_EQ(Reinforce.state, ReinforceStylePage);
    EXPECT_EQ(Reinforce.styleCount, 2);
    Step({ButtonConfirm});  // its present style
    EXPECT_EQ(AllEffects(), std::vector<int>{5});
    Step({ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Is this style change okay?");
    Tap(ButtonConfirm);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Reinforce.styleSubState, 2);

    // Six frames of brightening; the record changes on the sixth.
    Frames(5);
    EXPECT_EQ(Party(0).style, 0);
    Frames(1);
    const PuppetRecord changed = Party(0);
    EXPECT_EQ(changed.style, 1);
    EXPECT_EQ(changed.pp, 999);
    EXPECT_EQ(changed.abilitySlot, 0);
    EXPECT_EQ(slot.hp, GetSlotStat(0, 0, slot));
    EXPECT_EQ(slot.ailment1, 0);
    EXPECT_EQ(slot.spLeft[0], GetSkillData(changed.skills[0]).sp);
    EXPECT_EQ(Reinforce.animLevel, 255);

    // 121 frames of burst, the sound once the emblem is fully shown, then
    // about 11 frames of fading.
    ClearEffects();
    const int burst = FramesUntil([] { return Reinforce.animStep == StyleAnimFading; });
    EXPECT_EQ(burst, 121);
    const std::vector<int> heard = AllEffects();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), int(kSoundTrainingChange)), 1);
    EXPECT_EQ(FramesUntil([] { return Reinforce.styleSubState == StyleChanged; }), 11);
    EXPECT_EQ(Reinforce.animLevel, 0);
    EXPECT_STREQ(Reinforce.help, (std::string(NicknameOf(changed).text) + " has style changed!").c_str());
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.state, ReinforceMenuPage);
    EXPECT_EQ(Reinforce.styleRefusal, 2);
}

TEST_F(TrainingAbility, TheBurstSendsParticlesOutInSixteenDirections) {
    SetDoll(0, {1, 30, 0, 0, 0});
    Open(ReinforceFromMenu, 0);
    OpenCommand(4);
    Step({ButtonDown, ButtonConfirm});
    Tap(ButtonConfirm);
    Frames(6 + 69);  // every particle has started
    for (int k = 0; k < kStyleParticles; ++k) {
        const ReinforceParticle& p = Reinforce.particles[k];
        ASSERT_GE(p.startFrame, 20);
        ASSERT_LE(p.startFrame, 69);
        ASSERT_GE(p.size, 0.5);
        ASSERT_LE(p.size, 1.0);
        const double angle = 2.0 * 3.14159265358979 * k / 16.0;
        EXPECT_NEAR(p.x, 480.0 + std::cos(angle) * p.radius, 0.01) << k;
        EXPECT_NEAR(p.y, 360.0 + std::sin(angle) * p.radius, 0.01) << k;
    }
}

}  // namespace
