// Reading the mixer's output in pull mode, where every position is exact.
#pragma once

#include <cstdint>
#include <vector>

// Mixes the next `frames` stereo frames and answers their left channel.
std::vector<int16_t> PullLeft(int frames);
