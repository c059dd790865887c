// The moments a doll enters, leaves, faints or loses its Magic Barrier: frame
// routines (1 while running, 0 when done) that move the battler's sprite
// record; the doll drawing shows the result.
#pragma once

#include <cstdint>

struct Battler;

struct DollSpriteAnimRecord {
    uint8_t swinging[2];         // 1 while the send-out swing runs
    int32_t entryHold[2];        // frames the doll has stood after its entry tint faded
    int32_t entryEffect[2];      // frames since the swing arrived (the element entry effect)
    int32_t withdrawCounter[2];
    int32_t routineCounter[2];   // the fainting and barrier routines; the caller zeroes it
    int32_t messageFrames[2];    // frames a fainting or barrier message has been held
};
extern DollSpriteAnimRecord DollSpriteAnims;

// Battle set-up: nothing swings, every counter 0.
void ResetDollSpriteAnims();

void ResetBattlerSprite(Battler& battler);
void StartSendOutAnimation(int side);
int StepSendOutAnimation(int side);
void StartWithdrawAnimation(int side);
int StepWithdrawAnimation(int side);
int RunFaintAnimation(int side);
int BreakMagicBarrier(int side);
