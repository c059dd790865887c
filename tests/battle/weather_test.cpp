/*
 * Checks how a weather or terrain change is announced over several frames and how many turns it
 * lasts. The display routines are called once a frame and keep their progress in a step field of
 * the battle state, which a test sets to 0 before each announcement. They take the new value from
 * the field state and copy it to the shown one on the way. The duration functions give 5 turns, or
 * more when the side's item or ability extends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/weather.h"
#include "rules_fixture.h"

namespace {

TEST(WeatherDisplay, HighlightRisesSwitchesTheIndicatorFallsThenTheTextIsHeld) {
    SentOutBattle battle;
    FieldState& field = GetFieldState();
    BattleState& state = GetBattleState();
    field.weather = WeatherAurora;
    state.weatherShowStep = 0;
    std::vector<int> flashes;
    int frames = 0;
    // A return of 1 means another frame is needed; the limit of 500 keeps a routine that never
    // finishes from hanging the test.
    while (ShowWeatherChange() == 1 && frames < 500) {
        flashes.push_back(state.weatherFlash);
        if (frames == 14) {
            EXPECT_EQ(field.shownWeather, 0);
        }
        if (frames == 15) {
            EXPECT_EQ(field.shownWeather, WeatherAurora);
        }
        ++frames;
    }
    // Guards the indexing below. The highlight climbs by 16 a frame, from 16 to 15 x 16 = 240 at
    // index 14. It then falls by 16 from 239, reaching 239 - 14 x 16 = 15 at index 29, and stops
    // at 0 instead of going below it. The indicator changes on the first falling frame.
    ASSERT_GE(flashes.size(), 32u);
    EXPECT_EQ(flashes[0], 16);
    EXPECT_EQ(flashes[14], 240);
    EXPECT_EQ(flashes[15], 239);
    EXPECT_EQ(flashes[29], 15);
    EXPECT_EQ(flashes[30], 0);
    EXPECT_EQ(battle.Messages().back(), "The weather became Aurora!");
    // 31 frames of highlight, then the text held for 30 frames past its typing.
    EXPECT_EQ(frames, 31 + 30);
}

TEST(WeatherDisplay, TheSameWeatherOrNoneIsStillAnnounced) {
    SentOutBattle battle;
    GetFieldState().weather = WeatherCalm;
    GetFieldState().shownWeather = WeatherCalm;
    GetBattleState().weatherShowStep = 0;
    battle.RunRoutine(ShowWeatherChange);
    EXPECT_EQ(battle.Messages().back(), "The weather became Calm!");
    GetFieldState().weather = 0;
    // The run before left the step at its end, so it has to go back to 0 for a second
    // announcement.
    GetBattleState().weatherShowStep = 0;
    battle.RunRoutine(ShowWeatherChange);
    EXPECT_EQ(battle.Messages().back(), "The weather returned to normal!");
    GetFieldState().terrain = TerrainKohryu;
    GetBattleState().terrainShowStep = 0;
    battle.RunRoutine(ShowTerrainChange);
    EXPECT_EQ(GetFieldState().shownTerrain, TerrainKohryu);
    EXPECT_EQ(battle.Messages().back(), "The terrain became Kohryu!");
}

struct TurnsCase {
    const char* what;
    uint16_t item;
    uint16_t ability;
    int weather;
    uint8_t terrain;
    int32_t expected;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const TurnsCase& c, std::ostream* os) { *os << c.what; }

class AbilityWeatherTurns : public ::testing::TestWithParam<TurnsCase> {};

TEST_P(AbilityWeatherTurns, FollowItemsAndAbility318) {
    const TurnsCase& c = GetParam();
    SentOutBattle battle(c.item);
    battle.B(0).ability = c.ability;
    GetFieldState().terrain = c.terrain;
    EXPECT_EQ(GetAbilityWeatherTurns(0, c.weather), c.expected) << c.what;
}

// Weather 1 is Calm, 2 Aurora and 5 Sunshower, and terrain 5 is Kohryu. Item 303 turns 5 into 8,
// but the Kohryu terrain or the holder's ability 245 brings it back to 5, while ability 327 keeps
// the 8.
INSTANTIATE_TEST_SUITE_P(Weather, AbilityWeatherTurns,
                         ::testing::Values(TurnsCase{"no item", 0, 1, 2, 0, 5},
                                           TurnsCase{"item 303 for any weather", 303, 1, 2, 0, 8},
                                           TurnsCase{"item 304 extends Calm", 304, 1, 1, 0, 8},
                                           TurnsCase{"item 304 does not extend Aurora", 304, 1, 2, 0, 5},
                                           TurnsCase{"item 308 extends Sunshower", 308, 1, 5, 0, 8},
                                           TurnsCase{"ability 318 outlasts the battle", 303, 318, 2, 0, 2147483637},
                                           TurnsCase{"items are suppressed on Kohryu", 303, 1, 2, 5, 5},
                                           TurnsCase{"ability 327 keeps its item on Kohryu", 303, 327, 2, 5, 8},
                                           TurnsCase{"ability 245 suppresses its own item", 303, 245, 2, 0, 5}));

// Both sides hold item 303, so side 0's 5 shows that the item has no effect here and that side 1's
// 8 comes from its ability.
TEST(TerrainDuration, OnlyAbility319ExtendsIt) {
    SentOutBattle battle(303, 303);
    battle.B(1).ability = 319;
    EXPECT_EQ(GetWeatherDuration(0), 5);
    EXPECT_EQ(GetWeatherDuration(1), 8);
}

}  // namespace
