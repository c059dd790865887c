// Reading the mixer's output in pull mode, where every position is exact, and
// running the mixer with no sound device at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Mixes the next `frames` stereo frames and answers their left channel.
std::vector<int16_t> PullLeft(int frames);

// While one lives, SDL can open no sound device (SDL_AUDIODRIVER names a
// driver that doesn't exist) and the mixer is out of pull mode: the next play
// finds no device, and the mixer keeps time by the clock. Its end frees every
// sound, puts the driver back and the mixer in pull mode.
class NoSoundDevice {
public:
    NoSoundDevice();
    ~NoSoundDevice();
    NoSoundDevice(const NoSoundDevice&) = delete;
    NoSoundDevice& operator=(const NoSoundDevice&) = delete;

private:
    bool hadDriver_ = false;
    std::string savedDriver_;
};
