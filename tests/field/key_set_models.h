// A field step beside a model of it under every set of the keys it reads:
// the hold counters are written directly (no frame of the loop runs), one
// frame of the code and one of the model run from the same start, and what
// the two frames leave is compared.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "framework/input_counters.h"

namespace key_set_models {

// The keys a step reads, in the order of the bits of a set, and their names.
template <size_t N>
struct KeySet {
    Button keys[N];
    const char* names[N];

    // Every button 0 except the keys of `set`, which hold for `count` frames.
    void Hold(unsigned set, int32_t count) const {
        for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
        for (size_t i = 0; i < N; ++i)
            if (set & (1u << i)) InputState.keyCounters[LiveKeyConfig.keyCodes[keys[i]]] = count;
    }
    void Release() const { Hold(0, 0); }

    std::string Names(unsigned set, int32_t count) const {
        std::string s;
        for (size_t i = 0; i < N; ++i)
            if (set & (1u << i)) s += std::string(s.empty() ? "" : "+") + names[i];
        return (s.empty() ? "nothing" : s) + " held " + std::to_string(count);
    }
};

// "" when the two frames asked for the same sounds, else both lists.
inline std::string SoundDifference(const std::vector<int>& code, const std::vector<int>& model) {
    if (code == model) return "";
    std::string d = " sounds";
    for (int s : code) d += " " + std::to_string(s);
    d += " /";
    for (int s : model) d += " " + std::to_string(s);
    return d;
}

// The frames tried and every sound heard in them, so that no way through
// went untried.
struct Tally {
    int frames = 0;
    std::set<int> heard;
};

// Each start under every set of the keys, held for each of `counts` frames,
// visited twice in a row: body(start, set, count, visit, at), `at` naming the
// frame for the messages. Stops at the first fatal failure.
template <size_t N, class Start, size_t M, class Body>
void EveryKeySet(const KeySet<N>& keys, const Start (&starts)[M], std::initializer_list<int32_t> counts, Body body) {
    for (const Start& s : starts)
        for (unsigned set = 0; set < (1u << N); ++set)
            for (int32_t count : counts)
                for (int visit = 0; visit < 2; ++visit) {
                    const std::string at = std::string(s.name) + ", " + keys.Names(set, count) + ", visit " +
                                           std::to_string(visit + 1);
                    body(s, set, count, visit, at);
                    if (::testing::Test::HasFatalFailure()) return;
                }
}

// One frame of the code and one of its model from the same start, under the
// keys of `set` held `count` frames. `before` is the start as taken (a record
// of all a frame may change, with its sounds, Put() and Difference());
// `take(result)` takes the end of a frame once its keys are let go; `code()`
// runs the code's frame and `model()` the model's, from the start put back,
// each giving the frame's result. The code's end is put back in place and
// counted in `tally`; returned is what the model's end differs in ("" when
// nothing) and the code's end.
template <class Globals>
struct FramePair {
    std::string difference;
    Globals real;
};

template <size_t N, class Globals, class Take, class Code, class Model>
FramePair<Globals> FrameBesideModel(const KeySet<N>& keys, unsigned set, int32_t count, const Globals& before,
                                    Take take, Code code, Model model, Tally& tally) {
    keys.Hold(set, count);
    const auto result = code();
    keys.Release();
    FramePair<Globals> pair{"", take(result)};

    before.Put();
    keys.Hold(set, count);
    const auto modelled = model();
    keys.Release();
    const Globals expected = take(modelled);

    pair.difference = pair.real.Difference(expected);
    tally.heard.insert(pair.real.sounds.begin(), pair.real.sounds.end());
    pair.real.Put();
    ++tally.frames;
    return pair;
}

}  // namespace key_set_models
