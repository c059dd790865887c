/*
 * Chooses the weather of the current map, moves its particles and blends the result into the
 * field. SetUpMapWeather or a change of override sets MapAttributes.weather and restarts the
 * particles, which the drawing then reads from WeatherState. DrawWeather both moves and paints, so
 * its speed depends on how often it is called. ComposeWeatherLayer puts the weather layer on the
 * field in the way that suits the kind, and DrawHeatShimmer redraws the field from pieces of
 * changing height.
 */
#include "field/weather.h"

#include <cmath>

#include "data/progress.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"

static void InitWeatherParticles();

WeatherStateRecord WeatherState;

namespace {

constexpr float L = float(kWeatherLayerSize);
constexpr double kDegree = PI / 180.0;

// Byte per map at 373457, set bits at 373969 of the progress record.
uint8_t* OverrideValues() { return Progress.reserved373457; }
uint8_t* OverrideBits() { return Progress.fieldBits; }

float Wrap(float p, float camera, float span) {
    // fmod keeps the sign of its input, so the span is added and the remainder taken again: -10
    // with span 100 gives 90.
    return std::fmod(std::fmod(p + camera, span) + span, span);
}

void FillLayer(int r, int g, int b) {
    // With blending off the tint replaces what the layer held; alpha blending is put back for the
    // next drawing.
    SetBlendMode(kBlendNone, 255);
    DrawRect(0, 0, kWeatherLayerSize, kWeatherLayerSize, MakeColor(r, g, b), 1);
    SetBlendMode(kBlendAlpha, 255);
}

void SetUpFlakes(int count, bool rising) {
    for (int i = 0; i < count; ++i) {
        WeatherParticle& p = WeatherState.particles[i];
        if (rising) {
            // Rising particles start on a grid of 64 pixels, the others at any pixel.
            p.x = float(GetRandom(kWeatherLayerSize / 64) * 64);
            p.y = float(GetRandom(kWeatherLayerSize / 64) * 64);
        } else {
            p.x = float(GetRandom(kWeatherLayerSize));
            p.y = float(GetRandom(kWeatherLayerSize));
        }
        // A float division: the speed is one third, two thirds or one.
        const float speed = float(GetRandom(2) + 1) / 3.0f;
        p.vy = rising ? -speed : speed;
        p.vx = float(GetRandom(2) - 1);
        p.phase = uint16_t(GetRandom(kWeatherLayerSize));
    }
}

}  // namespace

uint8_t GetMapWeatherOverride(uint16_t map) {
    // One bit per map: map 10 is bit 2 of byte 1. 255 means that the map has no override.
    if (map >= 512 || !((OverrideBits()[map / 8] >> (map % 8)) & 1)) return 255;
    return OverrideValues()[map];
}

void SetMapWeatherOverride(uint16_t map, uint8_t weather, bool applyOnly) {
    if (map >= 512) return;
    // With applyOnly nothing is stored, which lets ClearMapWeatherOverride show a weather without
    // recording it again.
    if (!applyOnly) {
        OverrideValues()[map] = weather;
        OverrideBits()[map / 8] |= uint8_t(1u << (map % 8));
    }
    // Another map only has its value stored; it takes effect when SetUpMapWeather runs there.
    if (map == CurrentMap) {
        MapAttributes.weather = weather;
        InitWeatherParticles();
    }
}

void ClearMapWeatherOverride(uint16_t map) {
    if (map >= 512) return;
    OverrideValues()[map] = 0;
    OverrideBits()[map / 8] &= uint8_t(~(1u << (map % 8)));
    // baseWeather belongs to the current map. For any other map this call changes nothing, so the
    // wrong base can't be applied.
    SetMapWeatherOverride(map, WeatherState.baseWeather, true);
}

void SetUpMapWeather() {
    // Must be saved before the override replaces it. MapAttributes has to hold the map's own
    // weather at this point, or an override would be kept as the base.
    WeatherState.baseWeather = MapAttributes.weather;
    const uint8_t value = CurrentMap < 512 ? GetMapWeatherOverride(CurrentMap) : 255;
    if (value < kFieldWeatherKinds) MapAttributes.weather = value;
    InitWeatherParticles();
}

static void InitWeatherParticles() {
    WeatherStateRecord& w = WeatherState;
    w.phase = 0;
    switch (MapAttributes.weather) {
    case FieldWeatherFog:
    case FieldWeatherRedFog:
        // Nine tiles in a 3 by 3 block, with j = 5 in column 2, row 1. They share one velocity, so
        // they never drift apart.
        for (int j = 0; j < 9; ++j) w.particles[j] = {float(j % 3) * L, float(j / 3) * L, -0.5f, 0.0f, 0};
        break;
    case FieldWeatherSnow:
    case FieldWeatherPetals: SetUpFlakes(kWeatherParticles, false); break;
    case FieldWeatherSouls:
    case FieldWeatherLights: SetUpFlakes(kWeatherParticles, true); break;
    case FieldWeatherRain:
        for (WeatherParticle& p : w.particles) {
            p.x = float(GetRandom(kWeatherLayerSize));
            p.y = float(GetRandom(kWeatherLayerSize));
            p.vx = p.vy = 0.0f;
            p.phase = uint16_t(GetRandom(kWeatherLayerSize));
        }
        break;
    default: break;
    }
}

void DrawWeather(float cameraX, float cameraY) {
    WeatherStateRecord& w = WeatherState;
    const FieldCommonImagesRecord& img = FieldCommonImages;
    const float cx = cameraX * 4.0f, cy = cameraY * 4.0f;
    const uint8_t kind = MapAttributes.weather;
    switch (kind) {
    case FieldWeatherGloom: FillLayer(104, 92, 112); break;
    case FieldWeatherHeat: FillLayer(192, 132, 112); break;
    case FieldWeatherFog:
    case FieldWeatherRedFog: {
        const int image = kind == FieldWeatherFog ? img.fog : img.redFog;
        for (int j = 0; j < 9; ++j) {
            WeatherParticle& p = w.particles[j];
            p.x += p.vx;
            p.y += p.vy;
            // The block repeats every three layer widths. Centres fall from -1.5 to 1.5 widths,
            // which covers the whole layer at any camera position.
            const float x = Wrap(p.x, cx, 3 * L) - 1.5f * L;
            const float y = Wrap(p.y, cy, 3 * L) - 1.5f * L;
            DrawImageStretchedF(x - L / 2, y - L / 2, x + L / 2, y + L / 2, image, 1);
        }
        break;
    }
    case FieldWeatherSnow:
    case FieldWeatherPetals:
    case FieldWeatherLights: {
        const int count = kind == FieldWeatherLights ? 64 : kWeatherParticles;
        const int image = kind == FieldWeatherSnow ? img.snow : kind == FieldWeatherPetals ? img.petal : img.sphere;
        for (int i = 0; i < count; ++i) {
            WeatherParticle& p = w.particles[i];
            p.vx = float(std::cos((p.phase + w.phase) * kDegree));
            p.x += p.vx;
            p.y += p.vy;
            // The random phase also sets the size of a light, from 0.5 at phase 0 to 1.0 at a full
            // layer size.
            const double scale = kind == FieldWeatherLights ? 0.5 + 0.5 * p.phase / L : 1.0;
            // Tilts the picture along its path; the test avoids dividing by a zero fall speed.
            const double angle = p.vy != 0.0f ? -std::atan(p.vx / p.vy) : 0.0;
            DrawImageRotatedF(Wrap(p.x, cx, L), Wrap(p.y, cy, L), scale, angle, image, 1);
        }
        w.phase = uint16_t((w.phase + 1) % 360);
        break;
    }
    case FieldWeatherSouls:
        for (int i = 0; i < 16; ++i) {
            WeatherParticle& p = w.particles[i];
            p.vx = float(std::cos((p.phase + w.phase) * kDegree));
            p.vy = float(std::sin((p.phase + w.phase / 2) * kDegree));
            p.x += p.vx;
            p.y += p.vy;
            const int cell = ((p.phase + w.phase) / 6) % 4;
            DrawImageRotated(int(Wrap(p.x, cx, L)), int(Wrap(p.y, cy, L)), 2.0, 0.0, img.soul[cell], 1);
        }
        // The vertical sway uses half the phase, so only 720 steps bring both waves round to their
        // start without a jump.
        w.phase = uint16_t((w.phase + 1) % 720);
        break;
    case FieldWeatherRain:
        FillLayer(104, 92, 112);
        SetSampleFilter(0);
        for (int i = 0; i < 32; ++i) {
            WeatherParticle& p = w.particles[i];
            const int f = (p.phase + w.phase) % 16;
            // A drop moves to a new random place at the start of each 16-frame cycle. Its own
            // phase staggers the drops, and 720 is 45 whole cycles, so the wrap doesn't break one.
            if (f == 0) {
                p.x = float(GetRandom(kWeatherLayerSize));
                p.y = float(GetRandom(kWeatherLayerSize));
            }
            p.vx = p.vy = 0.0f;
            DrawImageRotated(int(Wrap(p.x, cx, L)), int(Wrap(p.y, cy, L)), 2.0, 0.0, img.rain[f], 1);
        }
        SetSampleFilter(1);
        w.phase = uint16_t((w.phase + 1) % 720);
        break;
    default: break;
    }
}

void ComposeWeatherLayer(bool glowsDrawn) {
    const uint8_t kind = MapAttributes.weather;
    const int layer = FieldSurfaces.weather;
    switch (kind) {
    case FieldWeatherGloom:
    case FieldWeatherHeat:
    case FieldWeatherRain: {
        // The tint layer blended into the composed field at 192 / 255.
        const int composed = FieldSurfaces.composed;
        ImageBlendCopy(composed, layer, composed, 192, kImageBlendHardLight);
        break;
    }
    case FieldWeatherSouls:
    case FieldWeatherLights:
        // Souls and lights are added to the field, so they can only brighten it.
        SetBlendMode(kBlendAdd, 255);
        DrawImageStretched(0, 0, kWeatherLayerSize, kWeatherLayerSize, layer, 1);
        SetBlendMode(kBlendAlpha, 255);
        break;
    case FieldWeatherNone:
        // Without weather the layer is still needed when glows were drawn on it.
        if (!glowsDrawn) break;
        [[fallthrough]];
    default:
        SetBlendMode(kBlendAlpha, 255);
        DrawImageStretched(0, 0, kWeatherLayerSize, kWeatherLayerSize, layer, 1);
        break;
    }
}

void DrawHeatShimmer(int composed) {
    (void)composed;
    WeatherStateRecord& w = WeatherState;
    w.shimmer = (w.shimmer + 1) % 32;
    // 32 steps of 11.25 degrees make one full wave, with v between 92 and 108.
    const double v = 100.0 + 8.0 * std::cos(11.25 * kDegree * w.shimmer);
    for (int k = 0; k < 4096; ++k) {
        const int column = k % 64, row = k / 64;
        const float cx = -32.0f + float(column * 16 + 8);
        const float cy = -152.0f + float(row * 16 + 8);
        // Leaves out pieces that lie wholly outside the 960 by 720 picture.
        if (cx < -16 || cy < -16 || cx > 976 || cy > 736) continue;
        // Odd rows grow as even rows shrink, and each pair still totals 32 pixels: at v = 108 they
        // are 17.28 and 14.72 high.
        const double h = row % 2 == 1 ? 16.0 * v / 100.0 : 16.0 * (200.0 - v) / 100.0;
        DrawImageRotated3F(cx, cy, 8.0f, 8.0f, 1.0, h / 16.0, 0.0, FieldSurfaces.composedPieces[k], 1);
    }
}
