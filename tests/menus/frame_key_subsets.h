// One frame of a screen's input under every set of its buttons held at
// once: the hold counters are written directly (no frame of the loop runs),
// the sound requests of the frame are read back from the queue, and a model
// keeps its own list under the queue's limit of two requests of one sound a
// frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/progress.h"
#include "framework/input_counters.h"
#include "framework/sound.h"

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

// The parts of the progress record a menu step writes: the party, the bag,
// the flags, the caught species and the favourite.
struct ProgressParts {
    PuppetSlot party[kPartySize];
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
