// Map weather: a full-screen fill, drifting fog or particles drawn on the
// field's weather layer each drawn frame and composed over the map; the heat
// also makes the picture shimmer. Events can override any map's weather; the
// override is kept in the progress record.
#pragma once

#include <cstdint>

// The weather kinds (the map attributes' weather byte).
enum FieldWeather : uint8_t {
    FieldWeatherNone = 0,
    FieldWeatherGloom = 1,    // a dim fill
    FieldWeatherFog = 2,      // drifting fog tiles
    FieldWeatherRedFog = 3,
    FieldWeatherSnow = 4,     // falling flakes
    FieldWeatherPetals = 5,
    FieldWeatherHeat = 6,     // a warm fill; the whole picture shimmers
    FieldWeatherSouls = 7,    // wandering wisps, added
    FieldWeatherLights = 8,   // rising lights, added
    FieldWeatherRain = 9,     // a dim fill and splashes
};
// Overrides of these values replace a map's own weather at its set-up.
constexpr int kFieldWeatherKinds = 10;

constexpr int kWeatherLayerSize = 1024;
constexpr int kWeatherParticles = 128;

struct WeatherParticle {
    float x, y;
    float vx, vy;
    uint16_t phase;
};
struct WeatherStateRecord {
    uint8_t baseWeather;  // what the map's attributes gave at set-up
    uint16_t phase;
    int32_t shimmer;      // 0..31
    WeatherParticle particles[kWeatherParticles];
};
extern WeatherStateRecord WeatherState;

// The stored override of a map 0-511 (its value when its bit is set), else 255.
uint8_t GetMapWeatherOverride(uint16_t map);
// For maps 0-511: unless `applyOnly`, stores the value and sets the map's
// bit; on the current map the weather changes at once (any value).
void SetMapWeatherOverride(uint16_t map, uint8_t weather, bool applyOnly);
// Forgets a map's override; the current map gets its own weather back.
void ClearMapWeatherOverride(uint16_t map);
// The weather part of the map set-up: base weather, the override (weather
// kinds only), then the particles.
void SetUpMapWeather();
// Draws the weather layer (the current draw target) for this frame; the
// camera is where map pixel (0, 0) lands on the map surface.
void DrawWeather(float cameraX, float cameraY);
// Composes the weather layer onto the composed field (the current target).
// The layer also holds the chip glows (`glowsDrawn`: any this frame), which
// show in every weather; without weather an empty layer is left out.
void ComposeWeatherLayer(bool glowsDrawn);
// FieldWeatherHeat: the composed field in shimmering pieces onto MainScreen.
void DrawHeatShimmer(int composed);
