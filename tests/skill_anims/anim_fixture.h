// The skill animations on the demo data: the kit started (without graphics
// unless a test asks), the work screens made, every animation image loaded,
// and a two-doll stage of size class 4 on both sides.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "support/anim_bench.h"
#include "support/pixels.h"

class SkillAnimTest : public ::testing::Test {
protected:
    bool graphics = false;
    std::unique_ptr<AnimStageScope> stage;

    void SetUp() override;
    void TearDown() override;
    // Replaces the stage.
    void Stage(const AnimStage& stage);
    // RunWholeCount of `id` from side 0 and from side 1, each on a stage with
    // the actor (the running side's doll) at size class `actorSize`, its
    // target at `targetSize` and the generator seeded with `seed`; the two
    // runs, by side.
    std::array<AnimRun, 2> RunWholeFromBothSides(uint16_t id, int framesRunning, float actorSize = 4.0f,
                                                 float targetSize = 4.0f, uint32_t seed = 1);
};

// The same through the real renderer: one layer drawn on a black screen and
// read back.
class SkillAnimPixelTest : public SkillAnimTest {
protected:
    void SetUp() override {
        graphics = true;
        SkillAnimTest::SetUp();
    }
    // One layer drawn over a screen cleared to grey level `clear` (black
    // unless given), as the battle draws it (mode alpha at 255, nearest
    // sampling before it), and read back.
    PixelImage DrawLayer(bool back, int clear = 0);
    PixelImage DrawBack() { return DrawLayer(true); }
    PixelImage DrawFront() { return DrawLayer(false); }
    // `calls` calls of `id` from side 0 after a reset, then one layer drawn:
    // the plain colour of cell `cell` stands at `point()` (worked out after
    // the calls).
    void ExpectCellAfterCalls(const char* name, uint16_t id, int calls, bool back, int cell, Vec2 (*point)());
};

// The plain colour of cell n of every sheet of the fixture's demo folder
// (the test patterns): inside its white border, away from its index at the
// top left, the arrow down its middle column and the alpha ramp along its
// bottom eighth.
inline Rgba DemoCellColour(int n) {
    return Rgba{70 + (67 * n) % 180, 70 + (131 * n) % 180, 70 + (29 * n) % 180, 255};
}
// The same drawn at a level (0-255) on black, each part rounded.
inline Rgba DemoCellColour(int n, int level) {
    const Rgba c = DemoCellColour(n);
    auto part = [level](int v) { return (v * level + 127) / 255; };
    return Rgba{part(c.r), part(c.g), part(c.b), 255};
}

// Steps `id` from `side` `calls` more times, each call answering 1.
void ContinueCalls(uint16_t id, int32_t side, int calls);
// The same after a reset of the work area.
void RunCalls(uint16_t id, int32_t side, int calls);

// The whole run of `id` from `side` on the present stage: it ends, breaks
// none of the bench's rules and has `framesRunning` calls that answered 1.
// The run is answered for the caller's own checks.
AnimRun RunWholeCount(uint16_t id, int32_t side, int framesRunning, const AnimRunOptions& options = {});

// The first call after which the doll of `side` shows `pose` (-1: never).
inline int FirstPose(const AnimRun& run, int side, int pose) {
    for (size_t f = 0; f < run.poses.size(); ++f)
        if (run.poses[f][size_t(side)] == pose) return int(f);
    return -1;
}

// (frame, id) of every request of one of the sounds `ids`, in order.
inline std::vector<std::pair<int, int>> SoundsOf(const AnimRun& run, std::initializer_list<int> ids) {
    std::vector<std::pair<int, int>> out;
    for (size_t f = 0; f < run.sounds.size(); ++f)
        for (int id : run.sounds[f])
            for (int want : ids)
                if (id == want) out.emplace_back(int(f), id);
    return out;
}

// The last poses of a run from `side`: its actor's (the doll of `side`) and
// its target's.
void ExpectEndPoses(const AnimRun& run, int32_t side, int actorPose, int targetPose);

// (frame, id) of every sound a run requested, in order.
inline std::vector<std::pair<int, int>> SoundFrames(const AnimRun& run) {
    std::vector<std::pair<int, int>> out;
    for (size_t f = 0; f < run.sounds.size(); ++f)
        for (int id : run.sounds[f]) out.emplace_back(int(f), id);
    return out;
}

// The same without the hits' sound (68).
inline std::vector<std::pair<int, int>> SoundsBut68(const AnimRun& run) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [frame, id] : SoundFrames(run))
        if (id != 68) out.emplace_back(frame, id);
    return out;
}

// The frames (step calls from 0) of a run in which `sound` was requested.
inline std::vector<int> SoundFrames(const AnimRun& run, int sound) {
    std::vector<int> out;
    for (size_t f = 0; f < run.sounds.size(); ++f)
        for (int s : run.sounds[f])
            if (s == sound) out.push_back(int(f));
    return out;
}
// The same counted as step calls from 1.
inline std::vector<int> CallsWithSound(const AnimRun& run, int sound) {
    std::vector<int> calls;
    for (int f : SoundFrames(run, sound)) calls.push_back(f + 1);
    return calls;
}
