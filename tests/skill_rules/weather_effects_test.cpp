// Effects on the weather and the terrain, one use per row on the canonical
// pair: the calls with their durations (items, suppressed items, abilities
// 318 and 319), the ends, the fixed pairs and the clearing of the field.
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Each row of the three tables names this as its failedText. The rows that expect a refusal, those
// with check 0, name it as their text as well.
const char* const kFailed = "But the skill failed.";
// Ten below the largest int32_t (2147483647 - 10). A weather that never runs out is still an
// ordinary turn count in weatherTurns, so the rows compare it like 5 or 8.
constexpr int32_t kForever = 2147483637;

// Builds the expected change of a row: the returned function edits an EffectBytes when it is run,
// not when the table is built. Terrain fields are left alone, so a row using this alone names no
// terrain change.
std::function<void(EffectBytes&)> Weather(uint8_t weather, int32_t turns) {
    // Captured by value on purpose: the function is kept in a static table and runs long after the
    // parameters are gone, so a capture by reference would dangle.
    return [=](EffectBytes& b) {
        // The weather in force and the one shown must move together; an effect that set one
        // without the other would not match the row.
        b.field.weather = b.field.shownWeather = weather;
        b.field.weatherTurns = turns;
    };
}
// The terrain counterpart of Weather, with the same capture by value and the same pairing of the
// value in force with the shown one. It names no weather change.
std::function<void(EffectBytes&)> Terrain(uint8_t terrain, int32_t turns) {
    return [=](EffectBytes& b) {
        b.field.terrain = b.field.shownTerrain = terrain;
        b.field.terrainTurns = turns;
    };
}
// The expected change of the effects that set a weather and a terrain in one use. The 5 turns are
// fixed here for both halves, so a pair lengthened by an item or ability would fail its row.
std::function<void(EffectBytes&)> Both(uint8_t weather, uint8_t terrain) {
    return [=](EffectBytes& b) {
        // Weather and Terrain return functions, so each is called at once on the same bytes. They
        // write separate fields, and their order does not matter.
        Weather(weather, 5)(b);
        Terrain(terrain, 5)(b);
    };
}

// A field already showing a weather and a terrain.
std::function<void(EffectHarness&)> Given(uint8_t weather, int32_t weatherTurns, uint8_t terrain = 0,
                                          int32_t terrainTurns = 0) {
    // The harness parameter goes unused because the field is reached through GetFieldState. It is
    // there so that the function fits a row's setup, next to those that change a battler.
    return [=](EffectHarness&) {
        // Looked up when the setup runs, not when the table is built, so that the state written is
        // the one in use at that moment.
        FieldState& f = GetFieldState();
        // All four values are overwritten, not merged: Given(WeatherAurora, 3) also sets the
        // terrain and its turns to 0, and Given(0, 0, TerrainSeiryu, 2) leaves no weather.
        f.weather = f.shownWeather = weather;
        f.weatherTurns = weatherTurns;
        f.terrain = f.shownTerrain = terrain;
        f.terrainTurns = terrainTurns;
    };
}
// A setup that gives the using side an ability before the effect is used, replacing whatever the
// harness had put there.
std::function<void(EffectHarness&)> UserAbility(uint16_t ability) {
    return [=](EffectHarness& h) { h.User().ability = ability; };
}

// Durations asked for: 5 turns plain, 8 with an item that fits the weather (304 lengthens Calm but
// not Aurora, 303 both), and kForever with ability 318 even when item 303 is held. Refusal depends
// on turns left as well as on the kind: Sunshower with 1 turn left is refused, with 0 it is called
// again for 5. Designated initializers must keep the member order of EffectCase, so a new row has
// to list setup before text and userItem last.
const std::vector<EffectCase>& WeatherCallCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 152, .text = "The weather became Calm!", .failedText = kFailed, .changes = Weather(WeatherCalm, 5)},
        {.id = 153, .text = "The weather became Aurora!", .failedText = kFailed, .changes = Weather(WeatherAurora, 5)},
        {.id = 154, .text = "The weather became Heavy Fog!", .failedText = kFailed,
         .changes = Weather(WeatherHeavyFog, 5)},
        {.id = 155, .text = "The weather became Duststorm!", .failedText = kFailed,
         .changes = Weather(WeatherDuststorm, 5)},
        {.id = 236, .text = "The weather became Sunshower!", .failedText = kFailed,
         .changes = Weather(WeatherSunshower, 5)},
        {.id = 152, .shows = "item 303 extends any weather", .text = "The weather became Calm!", .failedText = kFailed,
         .changes = Weather(WeatherCalm, 8), .userItem = 303},
        {.id = 152, .shows = "item 304 extends Calm", .text = "The weather became Calm!", .failedText = kFailed,
         .changes = Weather(WeatherCalm, 8), .userItem = 304},
        {.id = 153, .shows = "the Calm item does not extend Aurora", .text = "The weather became Aurora!",
         .failedText = kFailed, .changes = Weather(WeatherAurora, 5), .userItem = 304},
        {.id = 153, .shows = "item 303 extends Aurora", .text = "The weather became Aurora!", .failedText = kFailed,
         .changes = Weather(WeatherAurora, 8), .userItem = 303},
        {.id = 236, .shows = "item 308 extends Sunshower", .text = "The weather became Sunshower!",
         .failedText = kFailed, .changes = Weather(WeatherSunshower, 8), .userItem = 308},
        {.id = 152, .shows = "a suppressed item does not extend", .setup = UserAbility(245),
         .text = "The weather became Calm!", .failedText = kFailed, .changes = Weather(WeatherCalm, 5),
         .userItem = 304},
        {.id = 152, .shows = "ability 318: the weather never runs out", .setup = UserAbility(318),
         .text = "The weather became Calm!", .failedText = kFailed, .changes = Weather(WeatherCalm, kForever)},
        {.id = 236, .shows = "ability 318 over item 303", .setup = UserAbility(318),
         .text = "The weather became Sunshower!", .failedText = kFailed, .changes = Weather(WeatherSunshower, kForever),
         .userItem = 303},
        {.id = 152, .shows = "Calm already running", .setup = Given(WeatherCalm, 3), .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 236, .shows = "Sunshower already running", .setup = Given(WeatherSunshower, 1), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 236, .shows = "Sunshower without turns left is called again", .setup = Given(WeatherSunshower, 0),
         .text = "The weather became Sunshower!", .failedText = kFailed, .changes = Weather(WeatherSunshower, 5)},
        {.id = 154, .shows = "another weather is replaced", .setup = Given(WeatherCalm, 3),
         .text = "The weather became Heavy Fog!", .failedText = kFailed, .changes = Weather(WeatherHeavyFog, 5)},
    };
    return cases;
}

// Terrain calls differ from weather calls in what lengthens them: ability 319 gives 8 turns, not
// an endless terrain, and item 303 leaves the 5 as they are. A terrain already running refuses its
// own call but gives way to another.
const std::vector<EffectCase>& TerrainCallCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 156, .text = "The terrain became Seiryu!", .failedText = kFailed, .changes = Terrain(TerrainSeiryu, 5)},
        {.id = 157, .text = "The terrain became Suzaku!", .failedText = kFailed, .changes = Terrain(TerrainSuzaku, 5)},
        {.id = 158, .text = "The terrain became Byakko!", .failedText = kFailed, .changes = Terrain(TerrainByakko, 5)},
        {.id = 159, .text = "The terrain became Genbu!", .failedText = kFailed, .changes = Terrain(TerrainGenbu, 5)},
        {.id = 237, .text = "The terrain became Kohryu!", .failedText = kFailed, .changes = Terrain(TerrainKohryu, 5)},
        {.id = 157, .shows = "ability 319 lengthens it", .setup = UserAbility(319), .text = "The terrain became Suzaku!",
         .failedText = kFailed, .changes = Terrain(TerrainSuzaku, 8)},
        {.id = 237, .shows = "ability 319 lengthens it", .setup = UserAbility(319), .text = "The terrain became Kohryu!",
         .failedText = kFailed, .changes = Terrain(TerrainKohryu, 8)},
        {.id = 157, .shows = "items do not lengthen it", .text = "The terrain became Suzaku!", .failedText = kFailed,
         .changes = Terrain(TerrainSuzaku, 5), .userItem = 303},
        {.id = 156, .shows = "Seiryu already running", .setup = Given(0, 0, TerrainSeiryu, 2), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 237, .shows = "Kohryu already running", .setup = Given(0, 0, TerrainKohryu, 1), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 159, .shows = "another terrain is replaced", .setup = Given(0, 0, TerrainSeiryu, 2),
         .text = "The terrain became Genbu!", .failedText = kFailed, .changes = Terrain(TerrainGenbu, 5)},
    };
    return cases;
}

// Ending something absent differs by effect: 163 and 164 show no text and do not expect a failed
// check, while 252 on a clear field is refused. The pairs are not refused by a running terrain
// either: 250 takes Kohryu from 3 turns back to 5, where 237 fails. Effect 251 is given both
// ability 318 and item 303, each of which lengthens 236, and still sets 5 and 5.
const std::vector<EffectCase>& EndAndPairCases() {
    static const std::vector<EffectCase> cases = {
        {.id = 163, .shows = "ends the weather", .setup = Given(WeatherAurora, 3, TerrainGenbu, 2),
         .text = "The weather returned to normal!", .failedText = kFailed, .changes = Weather(WeatherNone, 0)},
        {.id = 163, .shows = "no weather: nothing shown", .failedText = kFailed},
        {.id = 164, .shows = "ends the terrain", .setup = Given(WeatherAurora, 3, TerrainGenbu, 2),
         .text = "The terrain returned to normal!", .failedText = kFailed, .changes = Terrain(TerrainNone, 0)},
        {.id = 164, .shows = "no terrain: nothing shown", .setup = Given(WeatherAurora, 3), .failedText = kFailed},
        {.id = 163, .shows = "a target off the field", .setup = [](EffectHarness& h) {
             // A weather is put up first so that there is something to end; the refusal then comes
             // from the absent target and not from an empty field.
             Given(WeatherAurora, 3)(h);
             h.Target().onField = 0;
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 247, .text = "The weather became Heavy Fog!", .failedText = kFailed,
         .changes = Both(WeatherHeavyFog, TerrainSuzaku)},
        {.id = 248, .text = "The weather became Aurora!", .failedText = kFailed,
         .changes = Both(WeatherAurora, TerrainByakko)},
        {.id = 249, .text = "The weather became Calm!", .failedText = kFailed, .changes = Both(WeatherCalm, TerrainSeiryu)},
        {.id = 250, .shows = "sets Kohryu while it runs", .setup = Given(WeatherDuststorm, 2, TerrainKohryu, 3),
         .text = "The weather became Duststorm!", .failedText = kFailed,
         .changes = Both(WeatherDuststorm, TerrainKohryu)},
        {.id = 251, .shows = "no item or ability lengthens the pair", .setup = UserAbility(318),
         .text = "The weather became Sunshower!", .failedText = kFailed,
         .changes = Both(WeatherSunshower, TerrainGenbu), .userItem = 303},
        {.id = 252, .shows = "clears both", .setup = Given(WeatherCalm, 3, TerrainByakko, 2),
         .text = "The weather returned to normal!", .failedText = kFailed,
         .changes = [](EffectBytes& b) {
             // Both halves go back to none with 0 turns in a single use. The row names just the
             // weather's text; the last test checks that the terrain's follows.
             Weather(WeatherNone, 0)(b);
             Terrain(TerrainNone, 0)(b);
         }},
        {.id = 252, .shows = "only a terrain: only its text", .setup = Given(0, 0, TerrainByakko, 2),
         .text = "The terrain returned to normal!", .failedText = kFailed, .changes = Terrain(TerrainNone, 0)},
        {.id = 252, .shows = "a clear field", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// The table is a static built on the first call and returned by reference, so the rows stay valid
// through the loop.
TEST(WeatherEffects, WeatherCallsAndTheirDurations) {
    for (const EffectCase& row : WeatherCallCases()) ExpectEffectCase(row);
}

TEST(WeatherEffects, TerrainCallsAndTheirDurations) {
    for (const EffectCase& row : TerrainCallCases()) ExpectEffectCase(row);
}

TEST(WeatherEffects, EndsPairsAndTheClearing) {
    for (const EffectCase& row : EndAndPairCases()) ExpectEffectCase(row);
}

// The pair and clearing rows name one text each, so the full message list is compared here: a
// missing, extra or swapped line fails.
TEST(WeatherEffects, APairShowsTheWeatherThenTheTerrain) {
    EffectHarness h;
    const EffectUse use = h.Use(248, 100);
    EXPECT_EQ(use.messages, (std::vector<std::string>{"The weather became Aurora!", "The terrain became Byakko!"}));
    // Replaces the Aurora and Byakko just set by effect 248 with another pair on the same harness.
    // Both halves must be present, as 252 shows a text just for what it clears.
    Given(WeatherCalm, 3, TerrainGenbu, 4)(h);
    const EffectUse clear = h.Use(252, 100);
    // The list holds the two clearing texts alone, so the messages of the first use must not carry
    // over into the second.
    EXPECT_EQ(clear.messages,
              (std::vector<std::string>{"The weather returned to normal!", "The terrain returned to normal!"}));
}

}  // namespace
