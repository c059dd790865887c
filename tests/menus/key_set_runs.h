// One frame of a screen under a set of keys, run through the code and through
// a model of its steps from the same start, and the checks on what each side
// left: the world, the sounds asked for and the frame's draw list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw_compare.h"
#include "framework/input_counters.h"
#include "framework/sound.h"
#include "platform/draw.h"

namespace key_set_runs {

// What every model of a screen's steps reads and answers: the hold counts of
// the frame's keys by button, and the sounds it asks for, in order.
struct KeyModel {
    explicit KeyModel(const int32_t* counts) : held(counts) {}
    const int32_t* held;  // hold counts by button
    std::vector<int> sounds;
};

// The sounds asked for since the queue was last emptied.
inline std::vector<int> HeardSounds() {
    return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
}

// What one frame drew and asked for in the code, beside what the model drew.
struct FrameBothWays {
    std::vector<DrawCommand> drawn, modelled;
    std::vector<int> heard;

    // The model's sounds and drawing must be the code's.
    void ExpectSoundsAndDrawing(const std::vector<int>& sounds, const std::string& where) const {
        EXPECT_EQ(heard, sounds) << where;
        EXPECT_EQ(DrawListDifference(drawn, modelled), "") << where;
    }
};

// Runs the frame both ways. `codeFrame` puts the start back, runs the code's
// frame and answers its draw list; `keepCode` keeps the world the code left;
// `modelFrame` puts the start back, runs the model and keeps the world it
// left, answering its draw list; `redraw` runs the code's frame again.
template <class CodeFrame, class KeepCode, class ModelFrame, class Redraw>
FrameBothWays RunBothWays(CodeFrame codeFrame, KeepCode keepCode, ModelFrame modelFrame, Redraw redraw) {
    FrameBothWays f;
    f.drawn = codeFrame();
    f.heard = HeardSounds();
    keepCode();
    f.modelled = modelFrame();
    // A text's first letters renew the font's pictures while the frame
    // draws: the frame is drawn once more with every letter in place.
    if (!DrawListDifference(f.drawn, f.modelled).empty()) f.drawn = redraw();
    return f;
}

// The same, where running the code's frame again is all a redraw takes.
template <class CodeFrame, class KeepCode, class ModelFrame>
FrameBothWays RunBothWays(CodeFrame codeFrame, KeepCode keepCode, ModelFrame modelFrame) {
    return RunBothWays(codeFrame, keepCode, modelFrame, codeFrame);
}

// The same for a screen whose test keeps its world in a `World` put back by
// `Restore(const World&)` and taken by `Capture(World&)` (found beside the
// World): from `start`, `update` is the code's frame and `rules` the model,
// leaving the worlds in `code` and `model`.
template <class World, class Model>
FrameBothWays RunFromStart(const World& start, World& code, World& model, void (*update)(), Model& rules) {
    return RunBothWays(
        [&] {
            Restore(start);
            ResetDrawTrace();
            update();
            return GetDrawTrace();
        },
        [&] { Capture(code); },
        [&] {
            Restore(start);
            std::vector<DrawCommand> modelled = ModelDrawList([&] { rules.Frame(); });
            Capture(model);
            return modelled;
        });
}

// A set of keys for a failure's message: the hold count and the buttons of
// `read` that `bits` presses, by number.
inline std::string KeySetName(int held, uint32_t bits, const std::vector<Button>& read) {
    std::string keys = "held " + std::to_string(held) + ":";
    for (size_t k = 0; k < read.size(); ++k)
        if (bits & (1u << k)) keys += " " + std::to_string(int(read[k]));
    return keys;
}

// Checks one key set's frame against the model's (`record` and `drawing` are
// the differences found, "" when none) and counts it. False once more than
// three key sets have differed: a few tell what differs; the rest add nothing.
inline bool KeySetAsModelled(const std::string& record, const std::vector<int>& heard, const std::vector<int>& sounds,
                             const std::string& drawing, const std::string& keys, int& compared, int& mismatches) {
    EXPECT_EQ(record, "") << keys;
    EXPECT_EQ(heard, sounds) << keys;
    EXPECT_EQ(drawing, "") << keys;
    ++compared;
    return !((!record.empty() || heard != sounds || !drawing.empty()) && ++mismatches > 3);
}

}  // namespace key_set_runs
