// Stand pictures of the talk speakers and the player's own pictures: the
// start-up check of the player's replacement pictures, the stand table with
// its existence flags, and queuing and freeing the pictures.
#pragma once

#include <cstdint>

constexpr int kStandCharacters = 1024;
constexpr int kStandExpressions = 12;

// Non-zero: the stand picture of character x 12 + expression exists.
extern uint8_t StandCheckTable[kStandCharacters * kStandExpressions];
extern int StandImageTable[kStandCharacters][kStandExpressions];
// 1 when the player's own pictures in "dat\PlayerImage" passed the check.
extern uint8_t CustomPlayerImages;

void InitTalkImages();
void QueueStandImages(uint16_t character);
void FreeStandImages();
void QueuePlayerChipImages();
