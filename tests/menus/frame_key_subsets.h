// One frame of a screen's input under every set of its buttons held at
// once: the hold counters are written directly (no frame of the loop runs),
// the sound requests of the frame are read back from the queue, and a model
// keeps its own list under the queue's limit of two requests of one sound a
// frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/progress.h"
#include "draw_compare.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "platform/draw.h"

namespace frame_key_subsets {

// Every button 0 except those of `keys` whose bit is set in `mask`, which
// hold for `count` frames.
inline void HoldKeys(std::span<const Button> keys, unsigned mask, int32_t count) {
    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if ((mask >> i) & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[keys[i]]] = count;
}

inline void ReleaseKeys() {
    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
}

inline void ClearSoundQueue() {
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

inline std::vector<int> QueuedSounds() {
    return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
}

// The sounds a model requests, kept as the queue keeps them.
struct SoundLog {
    std::vector<int> ids;
    int perId[256] = {};
    void Play(int id) {
        if (perId[id] >= 2) return;
        ++perId[id];
        ids.push_back(id);
    }
};

inline std::string DescribeKeys(std::span<const Button> keys, unsigned mask, int32_t count) {
    static const char* const kNames[kButtonCount] = {"down", "left", "right", "up",  "S",   "confirm", "cancel",
                                                     "C",    "L",    "R",     "Q",   "E",   "space",   "shift"};
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i)
        if ((mask >> i) & 1u) out += std::string(out.empty() ? "" : "+") + kNames[keys[i]];
    return (out.empty() ? std::string("nothing") : out) + " held " + std::to_string(count);
}

// What one frame leaves behind: the screen's own parts, the next scene, the
// sounds requested and the whole draw list.
template <class Parts>
struct FrameOutcome {
    Parts parts;
    SceneId scene;
    std::vector<int> sounds;
    std::vector<DrawCommand> draws;
};

// One frame of the screen and one of its model from the same start under
// every set of `keys` held each of `counts` frames. For each set `lay` puts
// the start back, the keys are held and the sounds and draw list cleared;
// then `code` runs the screen's frame and `model` the model's, which gives
// back the sounds it requested. `take` reads the screen's own parts after
// each, `compare` checks the code's parts against the model's, and the next
// scene, the sounds and the draw list are checked here. Stops at the first
// set that fails and returns how many sets were compared.
template <class Lay, class Code, class Model, class Take, class Compare>
int EveryKeySetBeside(std::span<const Button> keys, std::initializer_list<int32_t> counts, const std::string& name,
                      const Lay& lay, const Code& code, const Model& model, const Take& take, const Compare& compare) {
    using Outcome = FrameOutcome<decltype(take())>;
    const auto leftBehind = [&](std::vector<int> sounds) {
        return Outcome{take(), CurrentScene, std::move(sounds), GetDrawTrace()};
    };
    int compared = 0;
    for (int32_t count : counts)
        for (unsigned mask = 0; mask < (1u << keys.size()); ++mask) {
            SCOPED_TRACE(name + ", " + DescribeKeys(keys, mask, count));
            const auto begin = [&] {
                lay();
                HoldKeys(keys, mask, count);
                ClearSoundQueue();
                ResetDrawTrace();
            };
            const auto run = [&] {
                begin();
                code();
                Outcome fromCode = leftBehind(QueuedSounds());
                begin();
                Outcome fromModel = leftBehind(model());
                return std::make_pair(std::move(fromCode), std::move(fromModel));
            };
            // A text with a letter not drawn before cuts the letters' pictures
            // anew, and the texts drawn before it in that frame name the old
            // ones: such a frame is run once more.
            auto outcome = run();
            if (!DrawListDifference(outcome.first.draws, outcome.second.draws).empty()) outcome = run();
            const Outcome& got = outcome.first;
            const Outcome& want = outcome.second;
            compare(got.parts, want.parts);
            EXPECT_EQ(got.scene, want.scene);
            EXPECT_EQ(got.sounds, want.sounds);
            EXPECT_EQ(DrawListDifference(got.draws, want.draws), "");
            ++compared;
            if (::testing::Test::HasFailure()) return compared;
        }
    return compared;
}

// The parts of the progress record a menu step writes: the party, the bag,
// the flags, the caught species and the favourite.
struct ProgressParts {
    PuppetSlot party[kPartySize]{};
    uint8_t itemCounts[1024];
    uint16_t itemOrder[1024];
    uint8_t storyFlags[1024];
    uint8_t caughtBits[64];
    uint16_t favourite;
    uint32_t money;

    static ProgressParts Take() {
        ProgressParts p;
        std::memset(static_cast<void*>(&p), 0, sizeof p);
        std::memcpy(static_cast<void*>(p.party), Progress.party, sizeof p.party);
        std::memcpy(p.itemCounts, Progress.itemCounts, sizeof p.itemCounts);
        std::memcpy(p.itemOrder, Progress.itemOrder, sizeof p.itemOrder);
        std::memcpy(p.storyFlags, Progress.storyFlags, sizeof p.storyFlags);
        std::memcpy(p.caughtBits, Progress.caughtBits, sizeof p.caughtBits);
        p.favourite = Progress.favouriteSpecies;
        p.money = Progress.money;
        return p;
    }
    void Put() const {
        std::memcpy(static_cast<void*>(Progress.party), party, sizeof party);
        std::memcpy(Progress.itemCounts, itemCounts, sizeof itemCounts);
        std::memcpy(Progress.itemOrder, itemOrder, sizeof itemOrder);
        std::memcpy(Progress.storyFlags, storyFlags, sizeof storyFlags);
        std::memcpy(Progress.caughtBits, caughtBits, sizeof caughtBits);
        Progress.favouriteSpecies = favourite;
        Progress.money = money;
    }
    bool operator==(const ProgressParts& o) const {
        return std::memcmp(party, o.party, sizeof party) == 0 && std::memcmp(itemCounts, o.itemCounts, sizeof itemCounts) == 0 &&
               std::memcmp(itemOrder, o.itemOrder, sizeof itemOrder) == 0 &&
               std::memcmp(storyFlags, o.storyFlags, sizeof storyFlags) == 0 &&
               std::memcmp(caughtBits, o.caughtBits, sizeof caughtBits) == 0 && favourite == o.favourite &&
               money == o.money;
    }
};

}  // namespace frame_key_subsets
