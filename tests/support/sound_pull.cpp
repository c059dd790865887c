#include "support/sound_pull.h"

#include "platform/sound.h"

std::vector<int16_t> PullLeft(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    MixSoundSamples(out.data(), frames);
    std::vector<int16_t> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
}
