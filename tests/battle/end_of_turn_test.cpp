// The end-of-turn phase: its steps in order, and the replacements.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/command_packet.h"
#include "data/type_ids.h"
#include "rules_fixture.h"

namespace {

uint8_t P(BattlePhase phase) { return uint8_t(phase); }

// The fixture has no skill name table: skills are named by number.
// Side 0 (Alpha) first in the switch-in order; the phase starts at step 0.

struct EndOfTurnCase {
    const char* name;
    std::function<void(SentOutBattle&)> setUp;
    std::vector<std::string> messages;
    std::function<void(SentOutBattle&)> check;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const EndOfTurnCase& c, std::ostream* os) { *os << c.name; }

class EndOfTurnSteps : public ::testing::TestWithParam<EndOfTurnCase> {};

TEST_P(EndOfTurnSteps, RunInTheirOrder) {
    const EndOfTurnCase& c = GetParam();
    SentOutBattle battle;
    c.setUp(battle);
    ASSERT_TRUE(battle.RunEndOfTurn());
    EXPECT_EQ(battle.Messages(), c.messages);
    if (c.check) c.check(battle);
}

const EndOfTurnCase kCases[] = {
    {"Nothing", [](SentOutBattle&) {}, {}, [](SentOutBattle& b) {
         EXPECT_EQ(b.Phase(), P(BattlePhase::PhaseTurnStart));
     }},
    {"PoisonTakesAnEighth", [](SentOutBattle& b) { b.Slot(0).ailment2 = 1; },
     {"Alpha took damage from poison!"}, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110 - 13); }},
    {"BadPoisonGrowsBySixteenths",
     [](SentOutBattle& b) {
         b.Slot(1).ailment1 = 7;
         b.B(1).badPoisonCount = 2;
     },
     {"Enemy Beta took damage from poison!"},
     [](SentOutBattle& b) {
         EXPECT_EQ(b.B(1).badPoisonCount, 3);
         EXPECT_EQ(b.Slot(1).hp, 110 - 3 * 6);
     }},
    {"StepsFollowTheTableNotTheirNumbers",
     [](SentOutBattle& b) {
         b.B(0).sealTurns = 1;
         b.B(0).tauntTurns = 1;
         b.B(1).fieldProtectTurns = 1;
         b.Slot(1).ailment1 = 2;
         b.B(0).shinigamiMark = 1;
     },
     {"Enemy Beta took damage from burn!", "Alpha had their life taken by the\\nShinigami...",
      "Enemy's side had their Field Protect wear\\noff!", "Alpha has recovered their cool!",
      "Alpha had their seal released!"},
     nullptr},
    {"ABindsLastTurnFreesWithoutDamage",
     [](SentOutBattle& b) {
         b.B(0).bindSkill = 1;
         b.B(0).bindTurns = 1;
     },
     {"Alpha was freed by\\nSkill001!"}, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 110); }},
    {"ABindGoingOnTakesAnEighth",
     [](SentOutBattle& b) {
         b.B(1).bindSkill = 2;
         b.B(1).bindTurns = 3;
     },
     {"Enemy Beta was restricted by\\nSkill002!"}, [](SentOutBattle& b) {
         EXPECT_EQ(b.B(1).bindTurns, 2);
         EXPECT_EQ(b.Slot(1).hp, 110 - 13);
     }},
    {"SuzakuTurnsButterflysFlitIntoHarm",
     [](SentOutBattle& b) {
         GetFieldState().terrain = TerrainSuzaku;
         GetFieldState().terrainTurns = 3;
         b.B(0).butterflyFlit = 1;
         b.Slot(0).hp = 50;
     },
     {"Alpha lost health due to\\nButterfly's Flit..."}, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 44); }},
    {"ButterflysFlitHealsWithoutSuzaku",
     [](SentOutBattle& b) {
         b.B(0).butterflyFlit = 1;
         b.Slot(0).hp = 50;
     },
     {"Alpha recovered health due to\\nButterfly's Flit!"}, [](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, 56); }},
    {"AWeatherWithoutTurnsNeverEnds",
     [](SentOutBattle&) {
         GetFieldState().weather = WeatherCalm;
         GetFieldState().weatherTurns = 0;
     },
     {}, [](SentOutBattle&) { EXPECT_EQ(GetFieldState().weather, WeatherCalm); }},
    {"CalamityAtOneFellsThePuppetAndEndsTheBattle", [](SentOutBattle& b) { b.B(1).calamityTurns = 1; },
     {"Calamity has been called upon\\nEnemy Beta!", "Enemy Beta has fainted!"}, [](SentOutBattle& b) {
         EXPECT_EQ(b.Slot(1).hp, 0);
         EXPECT_EQ(b.Phase(), P(BattlePhase::PhaseResult));
         EXPECT_EQ(GetBattleState().lastBattleResult, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Conditions, EndOfTurnSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EndOfTurnCase>& info) { return info.param.name; });

TEST(EndOfTurnReplacements, BothSidesReplaceAndOneSendOutBringsBothIn) {
    HeadlessBattle battle({{kPlainSpecies, 50, 0, "A1"}, {kPlainSpecies, 50, 0, "A2"}},
                          {{kPlainSpecies, 50, 0, "B1"}, {kPlainSpecies, 50, 0, "B2"}}, 9, BattleOperator);
    battle.SendOutFirst();
    BattlerSlot(GetBattler(0)).hp = 0;
    BattlerSlot(GetBattler(1)).hp = 0;
    HeadlessBattle::QueueEndOfTurn();
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseSendOut, 500));
    EXPECT_EQ(GetCommandPacket(0).switchSlot, 1);
    EXPECT_EQ(GetCommandPacket(1).switchSlot, 1);
    ASSERT_TRUE(battle.StepToPhase(BattlePhase::PhaseTurnStart, 2000));
    EXPECT_STREQ(GetBattler(0).shownName, "A2");
    EXPECT_STREQ(GetBattler(1).shownName, "B2");
    // Side 0 was first in the switch-in order.
    const std::vector<std::string> expected = {"A1 has fainted!", "Enemy B1 has fainted!", "Go! A2!",
                                               "Rival sent out B2!"};
    EXPECT_EQ(battle.Messages(), expected);
}

}  // namespace

namespace {
std::vector<std::string> gAnimCalls;
}  // namespace

// The drain's animation begins on a cleared work area: the reset comes once,
// right before its first step, also after the ability banner that may show first.
TEST(EndOfTurnDrain, ResetsTheAnimationWorkOnceBeforeItsFirstStep) {
    for (bool banner : {false, true}) {
        SentOutBattle battle;
        battle.B(1).drainSeeded = 1;
        if (banner) battle.B(1).ability = 303;
        BattleSceneServices& services = GetBattleSceneServices();
        const BattleSceneServices saved = services;
        gAnimCalls.clear();
        services.ResetSkillAnimWork = [] { gAnimCalls.push_back("reset"); };
        services.RunSkillAnim = [](uint16_t id, int side) {
            gAnimCalls.push_back("step " + std::to_string(id) + " " + std::to_string(side));
            return int(gAnimCalls.size() < 4);
        };
        const bool ended = battle.RunEndOfTurn();
        services = saved;
        ASSERT_TRUE(ended);
        const std::vector<std::string> expected = {"reset", "step 1023 0", "step 1023 0", "step 1023 0"};
        EXPECT_EQ(gAnimCalls, expected) << (banner ? "with" : "without") << " the banner";
    }
}

namespace {

// What one side shows in each frame of a duststorm turn, from the frame that
// deals its damage: its blink byte, and the frame its message is first typed.
struct DustFrames {
    std::string bytes;
    int messageFrame = -1;  // counted from 1 at the damage frame
};

struct DustCase {
    const char* name;
    std::vector<int> hurt;  // the sides that take the damage; the others are Earth
};

void PrintTo(const DustCase& c, std::ostream* os) { *os << c.name; }

class EndOfTurnDuststorm : public ::testing::TestWithParam<DustCase> {};

// Both rows twice, as two battles in a row: the blink starts over each time.
TEST_P(EndOfTurnDuststorm, BlinksTwentyFramesThenClearsWithTheMessage) {
    const DustCase& c = GetParam();
    for (int battleNo = 0; battleNo < 2; ++battleNo) {
        SentOutBattle battle;
        GetFieldState().weather = WeatherDuststorm;  // no turns: it stays
        for (int s = 0; s < 2; ++s)
            if (std::find(c.hurt.begin(), c.hurt.end(), s) == c.hurt.end()) battle.B(s).type1 = TypeEarth;
        DustFrames seen[2];
        int damageFrame[2] = {-1, -1};
        HeadlessBattle::QueueEndOfTurn();
        for (int frame = 1; frame <= 400 && battle.Phase() == P(BattlePhase::PhaseEndOfTurn); ++frame) {
            const size_t before = battle.Messages().size();
            battle.StepFrame();
            for (int s : c.hurt) {
                if (damageFrame[s] < 0 && battle.Slot(s).hp < 110) damageFrame[s] = frame;
                if (damageFrame[s] < 0 || frame - damageFrame[s] >= 21) continue;
                seen[s].bytes += char('0' + battle.B(s).spriteByte);
                const std::string text =
                    std::string(s == 0 ? "Alpha" : "Enemy Beta") + " received damage from Dust\\nStorm!";
                if (battle.Messages().size() > before && battle.Messages().back() == text)
                    seen[s].messageFrame = frame - damageFrame[s] + 1;
            }
        }
        for (int s : c.hurt) {
            EXPECT_EQ(battle.Slot(s).hp, 110 - 6) << "side " << s << ", battle " << battleNo;
            EXPECT_EQ(seen[s].bytes, "110000110000110000110") << "side " << s << ", battle " << battleNo;
            EXPECT_EQ(seen[s].messageFrame, 21) << "side " << s << ", battle " << battleNo;
        }
    }
}

const DustCase kDustCases[] = {
    {"Side0", {0}},
    {"Side1", {1}},
    {"BothSidesOneAfterTheOther", {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Rows, EndOfTurnDuststorm, ::testing::ValuesIn(kDustCases),
                         [](const ::testing::TestParamInfo<DustCase>& info) { return info.param.name; });

}  // namespace

// A drained doll without the poison absorber shows no banner, and its banner
// counter stays where the last banner left it (the absorber's starts over).
TEST(EndOfTurnDrain, OnlyThePoisonAbsorberRestartsItsBanner) {
    for (int battleNo = 0; battleNo < 2; ++battleNo) {
        for (uint16_t ability : {uint16_t(1), uint16_t(303)}) {
            SentOutBattle battle;
            for (int s = 0; s < 2; ++s) {
                battle.B(s).drainSeeded = 1;
                battle.B(s).ability = ability;
                GetBattleState().bannerFrames[s] = 40;  // a banner that has run out
            }
            ClearHeadlessBattleLog();
            ASSERT_TRUE(battle.RunEndOfTurn());
            const int expected = ability == 303 ? 0 : 40;
            EXPECT_EQ(GetBattleState().bannerFrames[0], expected) << "ability " << ability << ", battle " << battleNo;
            EXPECT_EQ(GetBattleState().bannerFrames[1], expected) << "ability " << ability << ", battle " << battleNo;
            EXPECT_EQ(GetHeadlessBattleLog().banners,
                      (ability == 303 ? std::vector<int>{0, 1} : std::vector<int>{}));
        }
    }
}
