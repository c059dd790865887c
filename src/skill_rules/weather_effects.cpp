// Weather and terrain: skills that call a weather or a terrain, end one, set a
// fixed pair of both, or clear the field. The change displays and their texts
// ("The weather became %s!" and the others) are the weather rules'; the
// handlers decide the values and the turns, then run the display.
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/weather.h"
#include "skill_rules/handlers.h"
#include "skill_rules/shared.h"
#include "skill_rules/skill_rules.h"

namespace {

// The failure text of the first range's weather calls is held on a counter of
// their own.
int32_t g_weatherCallFrames;

// The failure ending held on `frames`.
int FailureStep(int32_t& frames) {
    if (HoldFailure(frames)) return 1;
    return FinishRule();
}

void SetWeather(uint8_t weather, int32_t turns) {
    FieldState& field = GetFieldState();
    field.weather = weather;
    field.weatherTurns = turns;
    GetBattleState().weatherShowStep = 0;
}

void SetTerrain(uint8_t terrain, int32_t turns) {
    FieldState& field = GetFieldState();
    field.terrain = terrain;
    field.terrainTurns = turns;
    GetBattleState().terrainShowStep = 0;
}

// Fails while the weather asked for is already running.
int CheckCallWeather(uint8_t weather) {
    const FieldState& field = GetFieldState();
    return AnswerCheck(!(field.weather == weather && field.weatherTurns >= 1));
}

int CheckCallTerrain(uint8_t terrain) {
    const FieldState& field = GetFieldState();
    return AnswerCheck(!(field.terrain == terrain && field.terrainTurns > 0));
}

// The weather for 5 turns, 8 while the user's working held item is
// kLongWeatherItem or the weather's own item, practically for ever with
// kAbilityEndlessWeather; then its display.
int ApplyCallWeather(int32_t side, uint8_t weather, int32_t& failureFrames) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (RuleCheckFailed()) {
            failureFrames = 0;
            tables.ruleStep = kStepFailure;
        } else {
            SetWeather(weather, GetAbilityWeatherTurns(UserSide(side), weather));
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(failureFrames);
    if (tables.ruleStep != kStepShow) return 0;
    if (ShowWeatherChange()) return 1;
    return FinishRule();
}

// The terrain for 5 turns, 8 with the user's kAbilityLongTerrain; then its display.
int ApplyCallTerrain(int32_t side, uint8_t terrain) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            SetTerrain(terrain, GetWeatherDuration(UserSide(side)));
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(tables.ruleFrame);
    if (tables.ruleStep != kStepShow) return 0;
    if (ShowTerrainChange()) return 1;
    return FinishRule();
}

// Ends the weather (or the terrain) with its display; nothing at all when
// there is none.
int ApplyEndWeather(bool terrain) {
    SkillRuleTables& tables = RuleTables();
    if (tables.ruleStep == kStepChange) {
        if (RuleCheckFailed()) {
            tables.ruleStep = kStepFailure;
        } else {
            const FieldState& field = GetFieldState();
            if (terrain ? field.terrain == TerrainNone : field.weather == WeatherNone) return FinishRule();
            if (terrain) SetTerrain(TerrainNone, 0);
            else SetWeather(WeatherNone, 0);
            tables.ruleStep = kStepShow;
        }
    }
    if (tables.ruleStep == kStepFailure) return FailureStep(tables.ruleFrame);
    if (tables.ruleStep != kStepShow) return 0;
    if (terrain ? ShowTerrainChange() : ShowWeatherChange()) return 1;
    return FinishRule();
}

// A weather and then a terrain, 5 turns each, whatever was there.
int ApplyWeatherAndTerrain(uint8_t weather, uint8_t terrain) {
    enum WeatherAndTerrainStep : int32_t { kSetWeather, kShowWeatherSetTerrain, kShowTerrain };
    SkillRuleTables& tables = RuleTables();
    for (;;) {
        switch (tables.ruleStep) {
        case kSetWeather:
            if (RuleCheckFailed()) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            SetWeather(weather, 5);
            tables.ruleStep = kShowWeatherSetTerrain;
            continue;
        case kShowWeatherSetTerrain:
            if (ShowWeatherChange()) return 1;
            SetTerrain(terrain, 5);
            GetBattleSceneServices().ClearMessageWindow();
            tables.ruleStep = kShowTerrain;
            continue;
        case kShowTerrain:
            if (ShowTerrainChange()) return 1;
            return FinishRule();
        case kStepFailure:
            return FailureStep(tables.ruleFrame);
        default:
            return 0;
        }
    }
}

}  // namespace

// --- Weather calls: 152 Calm, 153 Aurora, 154 Heavy Fog, 155 Duststorm, 236 Sunshower
int CheckCalmWeather(int32_t) { return CheckCallWeather(WeatherCalm); }
int CheckAuroraWeather(int32_t) { return CheckCallWeather(WeatherAurora); }
int CheckHeavyFogWeather(int32_t) { return CheckCallWeather(WeatherHeavyFog); }
int CheckDuststormWeather(int32_t) { return CheckCallWeather(WeatherDuststorm); }
int CheckSunshowerWeather(int32_t) { return CheckCallWeather(WeatherSunshower); }
int ApplyCalmWeather(int32_t s, int32_t) { return ApplyCallWeather(s, WeatherCalm, g_weatherCallFrames); }
int ApplyAuroraWeather(int32_t s, int32_t) { return ApplyCallWeather(s, WeatherAurora, g_weatherCallFrames); }
int ApplyHeavyFogWeather(int32_t s, int32_t) { return ApplyCallWeather(s, WeatherHeavyFog, g_weatherCallFrames); }
int ApplyDuststormWeather(int32_t s, int32_t) { return ApplyCallWeather(s, WeatherDuststorm, g_weatherCallFrames); }
int ApplySunshowerWeather(int32_t s, int32_t) { return ApplyCallWeather(s, WeatherSunshower, RuleTables().ruleFrame); }

// --- Terrain calls: 156 Seiryu, 157 Suzaku, 158 Byakko, 159 Genbu, 237 Kohryu
int CheckSeiryuTerrain(int32_t) { return CheckCallTerrain(TerrainSeiryu); }
int CheckSuzakuTerrain(int32_t) { return CheckCallTerrain(TerrainSuzaku); }
int CheckByakkoTerrain(int32_t) { return CheckCallTerrain(TerrainByakko); }
int CheckGenbuTerrain(int32_t) { return CheckCallTerrain(TerrainGenbu); }
int CheckKohryuTerrain(int32_t) { return CheckCallTerrain(TerrainKohryu); }
int ApplySeiryuTerrain(int32_t s, int32_t) { return ApplyCallTerrain(s, TerrainSeiryu); }
int ApplySuzakuTerrain(int32_t s, int32_t) { return ApplyCallTerrain(s, TerrainSuzaku); }
int ApplyByakkoTerrain(int32_t s, int32_t) { return ApplyCallTerrain(s, TerrainByakko); }
int ApplyGenbuTerrain(int32_t s, int32_t) { return ApplyCallTerrain(s, TerrainGenbu); }
int ApplyKohryuTerrain(int32_t s, int32_t) { return ApplyCallTerrain(s, TerrainKohryu); }

// --- Ending the weather (163) or the terrain (164)
int ApplyWeatherPower(int32_t, int32_t) { return ApplyEndWeather(false); }
int ApplyTerrainPower(int32_t, int32_t) { return ApplyEndWeather(true); }

// --- Fixed pairs of weather and terrain
int ApplyHeavyFogAndSuzaku(int32_t, int32_t) { return ApplyWeatherAndTerrain(WeatherHeavyFog, TerrainSuzaku); }
int ApplyAuroraAndByakko(int32_t, int32_t) { return ApplyWeatherAndTerrain(WeatherAurora, TerrainByakko); }
int ApplyCalmAndSeiryu(int32_t, int32_t) { return ApplyWeatherAndTerrain(WeatherCalm, TerrainSeiryu); }
int ApplyDuststormAndKohryu(int32_t, int32_t) { return ApplyWeatherAndTerrain(WeatherDuststorm, TerrainKohryu); }
int ApplySunshowerAndGenbu(int32_t, int32_t) { return ApplyWeatherAndTerrain(WeatherSunshower, TerrainGenbu); }

// --- Clearing the field: the weather first, then the terrain
int CheckClearWeatherAndTerrain(int32_t) {
    const FieldState& field = GetFieldState();
    return AnswerCheck(field.terrain != TerrainNone || field.weather != WeatherNone);
}

int ApplyClearWeatherAndTerrain(int32_t, int32_t) {
    enum ClearWeatherAndTerrainStep : int32_t {
        kClearWeather,
        kShowWeatherCleared,
        kClearTerrain,
        kShowTerrainCleared,
    };
    SkillRuleTables& tables = RuleTables();
    for (;;) {
        switch (tables.ruleStep) {
        case kClearWeather:
            if (RuleCheckFailed()) {
                tables.ruleStep = kStepFailure;
                continue;
            }
            if (GetFieldState().weather != WeatherNone) {
                SetWeather(WeatherNone, 0);
                tables.ruleStep = kShowWeatherCleared;
            } else {
                tables.ruleStep = kClearTerrain;
            }
            continue;
        case kShowWeatherCleared:
            if (ShowWeatherChange()) return 1;
            tables.ruleStep = kClearTerrain;
            continue;
        case kClearTerrain:
            if (GetFieldState().terrain == TerrainNone) return FinishRule();
            GetBattleSceneServices().ClearMessageWindow();
            SetTerrain(TerrainNone, 0);
            tables.ruleStep = kShowTerrainCleared;
            continue;
        case kShowTerrainCleared:
            if (ShowTerrainChange()) return 1;
            return FinishRule();
        case kStepFailure:
            return FailureStep(tables.ruleFrame);
        default:
            return 0;
        }
    }
}
