// Stand-in for the sound-effect queue and music: the names the frame loop,
// the boot chain and the settings call, doing nothing yet. The real sound
// code replaces this file and its .cpp.
#pragma once

#include <cstdint>

void PlaySoundEffect(uint8_t id);
void CheckBgmLoop();
void UpdateSound();
void ResetSound();
void QueueSoundLoads();
void SetBgmLoopPoints();
void SetBgmVolumePercent(uint8_t percent);
void SetSeVolumePercent(uint8_t percent);
