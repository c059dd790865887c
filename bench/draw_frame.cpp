// One heavy battle-like frame through the real renderer on Mesa's software
// rasteriser (SDL_VIDEODRIVER=offscreen unless set otherwise): 400 rotated,
// scaled sprites from one sheet with the blend mode changing every few
// sprites, plus three full-screen passes (a tint, a fade overlay and the
// presentation of the main screen). Also the same frame recorded only, without
// graphics, for the cost of the command list itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "demo_writer.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/window.h"

namespace {

struct Scene {
    int mainScreen = -1, tint = -1, fade = -1;
    int cells[15] = {};
};

bool StartScene(Scene& scene, bool graphics) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetNoGraphicsMode(!graphics);
    SetWaitVSync(0);
    if (KitStartup() != 0) return false;
    // The shared effect sheets: 15 cells of 64 x 64 in 5 columns and 3 rows.
    const std::vector<uint8_t> png = [] {
        std::vector<uint8_t> bytes;
        const std::vector<uint8_t> sheet = MakeTestSheet(64, 64, 5, 3);
        EncodePngBytes(320, 192, 4, sheet.data(), 1, bytes);
        return bytes;
    }();
    if (LoadImageDividedFromMemory(png.data(), png.size(), 15, 5, 3, 64, 64, scene.cells) != 0) return false;
    scene.mainScreen = MakeRenderTarget(960, 720, 0);
    scene.tint = MakeRenderTarget(960, 720, 1);
    scene.fade = MakeRenderTarget(960, 720, 1);
    return scene.mainScreen > 0 && scene.tint > 0 && scene.fade > 0;
}

void DrawBattleFrame(const Scene& s, int frame) {
    FillImage(s.mainScreen, 0, 0, 0, 0);
    SetDrawTarget(s.mainScreen);
    SetSampleFilter(1);
    static const int kModes[] = {kBlendAlpha, kBlendAdd, kBlendAlpha, kBlendSubtract, kBlendAdd};
    for (int i = 0; i < 400; ++i) {
        if (i % 4 == 0) SetBlendMode(kModes[(i / 4) % 5], 96 + (i * 37) % 160);
        const float t = float(frame + i);
        const float x = 480 + 400 * std::sin(t * 0.013f + i), y = 360 + 300 * std::cos(t * 0.011f + i * 0.7f);
        const double scale = 0.5 + (i % 7) * 0.25, angle = t * 0.05;
        if (i % 3 == 0)
            DrawImageRotated3F(x, y, 16, 48, scale, -scale * 0.8, angle, s.cells[i % 15], 1, i % 2);
        else
            DrawImageRotatedF(x, y, scale, angle, s.cells[i % 15], 1, i % 2);
    }
    // Full-screen pass 1: a screen tint.
    FillImage(s.tint, 255, 255, 255, 255);
    SetBlendMode(kBlendSubtract, 64);
    DrawImage(0, 0, s.tint, 1);
    // Pass 2: a fade overlay.
    FillImage(s.fade, 0, 0, 0, 255);
    SetBlendMode(kBlendAlpha, 48);
    DrawImage(0, 0, s.fade, 0);
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    // Pass 3: the main screen into the back buffer.
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    DrawImageRotated3(480, 360, 480, 360, 1.0, 1.0, 0.0, s.mainScreen, 0, 0);
}

void BM_DrawFrameMesa(benchmark::State& state) {
    Scene scene;
    if (!StartScene(scene, true)) {
        state.SkipWithError("the kit did not start (no GL ES 3.0 through EGL?)");
        KitShutdown();
        return;
    }
    const int probe = DeriveImage(0, 0, 1, 1, scene.mainScreen);
    std::vector<uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        DrawBattleFrame(scene, frame++);
        PresentFrame();
        ReadImagePixels(probe, pixel);  // waits until the frame is really drawn
    }
    KitShutdown();
}
BENCHMARK(BM_DrawFrameMesa)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RecordFrameOnly(benchmark::State& state) {
    Scene scene;
    if (!StartScene(scene, false)) {
        state.SkipWithError("the kit did not start");
        KitShutdown();
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        DrawBattleFrame(scene, frame++);
        PresentFrame();
    }
    KitShutdown();
    SetNoGraphicsMode(false);
}
BENCHMARK(BM_RecordFrameOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
