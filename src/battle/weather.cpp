/*
 * Plays the display of a weather or terrain change and tells how many turns a weather lasts. Both
 * displays run through one step function, called once per frame, which returns 1 while busy and 0
 * when finished. Its progress lives in the battle state, with separate counters for weather and
 * terrain.
 */
#include "battle/weather.h"

#include <cstdio>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"

// Two rows of six: weather 0 to 5, then terrain at 6 + value, so terrain 4 is cell 10, Genbu.
const char kFieldNames[12][32] = {
    "None", "Calm",   "Aurora", "Heavy Fog", "Duststorm", "Sunshower",
    "None", "Seiryu", "Suzaku", "Byakko",    "Genbu",     "Kohryu",
};

namespace {

// The steps of one display; callers start it at 0 (kShowRise).
enum ShowStep : int32_t { kShowRise, kShowFall, kShowText, kShowDone };

// One display: the highlight rises to 255 (the shown value switches there),
// falls back to 0, then the text is typed and held.
int ShowChange(int32_t& step, int32_t& flash, int32_t& hold, uint8_t& shown, uint8_t value, int nameCell,
               const char* changedFormat, const char* normalText) {
    const BattleSceneServices& scene = GetBattleSceneServices();
    switch (step) {
    case kShowRise:
        // From 0 the highlight reaches 256 on the 16th call. It then falls from 239 by 16 to 15,
        // and the next call sets it to 0. The shown value changes at the peak, where the highlight
        // is strongest.
        flash += 16;
        if (flash >= 255) {
            shown = value;
            flash = 239;
            step = kShowFall;
        }
        return 1;
    case kShowFall:
        if (flash <= 16) {
            flash = 0;
            hold = 0;
            step = kShowText;
        } else {
            flash -= 16;
        }
        return 1;
    case kShowText: {
        char text[128];
        if (value == 0)
            std::snprintf(text, sizeof text, "%s", normalText);
        else
            std::snprintf(text, sizeof text, changedFormat, kFieldNames[nameCell]);
        if (scene.RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return 1;
        if (++hold <= scene.MessageHoldFrames()) return 1;
        scene.ClearMessageWindow();
        step = kShowDone;
        return 0;
    }
    // A finished display keeps returning 0 until its step is reset.
    default:
        return 0;
    }
}

}  // namespace

int ShowWeatherChange() {
    BattleState& state = GetBattleState();
    FieldState& field = GetFieldState();
    // Only the name index is limited; the value itself is passed on unchanged. A value of 6 or
    // more would be announced as "None".
    const uint8_t weather = field.weather < 6 ? field.weather : 0;
    return ShowChange(state.weatherShowStep, state.weatherFlash, state.weatherHoldFrames, field.shownWeather,
                      field.weather, weather, "The weather became %.31s!", "The weather returned to normal!");
}

int ShowTerrainChange() {
    BattleState& state = GetBattleState();
    FieldState& field = GetFieldState();
    const uint8_t terrain = field.terrain < 6 ? field.terrain : 0;
    return ShowChange(state.terrainShowStep, state.terrainFlash, state.terrainHoldFrames, field.shownTerrain,
                      field.terrain, 6 + terrain, "The terrain became %.31s!", "The terrain returned to normal!");
}

int32_t GetAbilityWeatherTurns(int side, int weather) {
    const Battler& b = GetBattler(side);
    int32_t turns = 5;
    if (CanUseHeldItem(b)) {
        const uint16_t item = GetBattlerHeldItem(b);
        // The five items and the weathers must keep the same order: kCalmItem + 2 matches
        // WeatherCalm + 2 and no other weather.
        const bool ownWeather = item >= kCalmItem && item <= kCalmItem + 4 && weather == item - kCalmItem + WeatherCalm;
        if (item == kLongWeatherItem || ownWeather) turns = 8;
    }
    // Tested last, so the ability overrides the item's 8 turns.
    if (b.ability == kAbilityEndlessWeather) turns = 2147483637;
    return turns;
}

// Held items play no part here, unlike in GetAbilityWeatherTurns.
int32_t GetWeatherDuration(int side) { return GetBattler(side).ability == kAbilityLongTerrain ? 8 : 5; }
