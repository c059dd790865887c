/*
 * Empty bodies let callers link and run silently; ids and volumes are ignored.
 */
#include "framework/standin_sound.h"

void PlaySoundEffect(uint8_t id) {}
void CheckBgmLoop() {}
void UpdateSound() {}
void ResetSound() {}
void QueueSoundLoads() {}
void SetBgmLoopPoints() {}
void SetBgmVolumePercent(uint8_t percent) {}
void SetSeVolumePercent(uint8_t percent) {}
