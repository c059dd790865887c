/*
 * Pulls samples straight from the mixer, and swaps SDL's audio driver through the environment for
 * an object's lifetime.
 */
#include "support/sound_pull.h"

#include <cstdlib>

#include "platform/sound.h"

std::vector<int16_t> PullLeft(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    MixSoundSamples(out.data(), frames);
    std::vector<int16_t> left(frames);
    // Left and right samples alternate, so frame 3's left is out[6].
    for (int i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
}

NoSoundDevice::NoSoundDevice() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Kept apart from the text, so a variable that was unset is unset again, not left empty.
    hadDriver_ = driver != nullptr;
    savedDriver_ = driver ? driver : "";
    SoundShutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SetSoundPullMode(false);
}

NoSoundDevice::~NoSoundDevice() {
    SoundShutdown();
    SetSoundPullMode(true);
    if (hadDriver_) setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
