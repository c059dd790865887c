// The game's composition joins the battle rules to the real scene: once a
// battle has started with every module registered as the game registers
// them, no entry of the battle scene services is still the headless default
// that battle-sim and the rules' own tests run on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_scene.h"
#include "support/battle_scene_fixture.h"
#include "framework/scenes.h"
#include "game_modules.h"

namespace {

#define SERVICE(name) {offsetof(BattleSceneServices, name), #name}
// Every entry by its place in the table. An entry added to the table without
// a line here is still checked, by its offset.
const std::map<size_t, std::string> kServiceNames = {
    SERVICE(RunMessageTypewriter), SERVICE(MessageHoldFrames), SERVICE(ClearMessageWindow),
    SERVICE(StepAbilityBanner), SERVICE(RequestSoundEffect), SERVICE(LoadBattleResources),
    SERVICE(PhaseIntroMessage), SERVICE(BattleCommandMenu), SERVICE(BattleAftermath), SERVICE(EndBattleScene),
    SERVICE(PhaseReturnScene), SERVICE(SetMessageColourBySide), SERVICE(PlayAilmentAnimation),
    SERVICE(RunFaintAnimation), SERVICE(BreakMagicBarrier), SERVICE(ResetBattlerSprite),
    SERVICE(StartItemActivationEffect), SERVICE(StepItemActivationEffect), SERVICE(StepRecoveryEffect),
    SERVICE(ResetSkillAnimWork), SERVICE(RunSkillAnim), SERVICE(StartSendOutAnimation),
    SERVICE(StepSendOutAnimation), SERVICE(StartWithdrawAnimation), SERVICE(StepWithdrawAnimation),
    SERVICE(StartSealingFlash), SERVICE(StepSealingFlash), SERVICE(ExchangeBattleCommand),
    SERVICE(StartNetworkTimer), SERVICE(OpenPartyMenu), SERVICE(GetItemCategory), SERVICE(RequestMusic),
};
#undef SERVICE

// Entries where the headless default is right for the game too, with why.
// (None today: every entry the rules call has a scene, menu or sound behind
// it in the game.)
const std::map<size_t, std::string> kDefaultIsRight = {};

// Values in the table that are settings, not services: the scene sets them
// from the player's options (hideSkillAnimations: 1 hides skill animations).
const size_t kSettingOffsets[] = {offsetof(BattleSceneServices, hideSkillAnimations)};

using ServicesInGame = BattleSceneTest;

TEST_F(ServicesInGame, NoBattleSceneServiceIsLeftAtItsHeadlessDefault) {
    RegisterGameModules();  // as main does (the fixture did too; it registers once)
    SetWildBattleParams(5, 0, 3);
    StartBattle(FieldScene, BattleWild, 3, 1, 0);
    const auto* live = reinterpret_cast<const unsigned char*>(&GetBattleSceneServices());
    const auto* headless = reinterpret_cast<const unsigned char*>(&HeadlessBattleSceneServices());
    int checked = 0;
    for (size_t at = 0; at + sizeof(void*) <= sizeof(BattleSceneServices); at += sizeof(void*)) {
        bool setting = false;
        for (size_t s : kSettingOffsets) setting |= s >= at && s < at + sizeof(void*);
        if (setting) continue;
        ++checked;
        const auto name = kServiceNames.find(at);
        const std::string shown = name != kServiceNames.end() ? name->second : "entry at offset " + std::to_string(at);
        if (kDefaultIsRight.count(at)) continue;
        EXPECT_NE(std::memcmp(live + at, headless + at, sizeof(void*)), 0)
            << shown << " is still the headless default in the game";
    }
    EXPECT_EQ(checked, int(kServiceNames.size())) << "a service without a name in kServiceNames";
}

}  // namespace
