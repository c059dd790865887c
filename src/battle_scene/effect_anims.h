// The five small battle effects: the ailment icon over a doll, the sealing
// flash, the held-item ring, the recovery sparkle and the ability banners.
// The rules start them and call their steps once per frame (1 running, 0
// done); the battle frame draws them every frame from the state kept here and
// in the battle state (ailment, recovery and banner counters).
#pragma once

#include <cstdint>

struct EffectAnimRecord {
    // Sealing flash.
    uint16_t sealingItem;  // 531..534 show a flash
    int32_t sealingSide;   // the side that threw it
    int32_t sealingCounter, sealingLevel;
    // Held-item ring.
    int32_t ringSide, ringCounter, ringLevel;
    double ringSize;
    float ringX[16], ringY[16];
    // Set when a banner sound was requested in this frame.
    int32_t bannerSoundThisFrame;
};
extern EffectAnimRecord EffectAnims;

// Battle set-up: nothing shows (recovery, ring and banner counters at 1024).
void ResetEffectAnims();

int PlayAilmentAnimation(uint8_t kind, int side);
void DrawAilmentAnimation();
void StartSealingFlash(uint16_t item, int side);
int StepSealingFlash();
void DrawSealingFlash();
void StartItemActivationEffect(int side);
int StepItemActivationEffect();
void DrawItemActivationEffect();
int StepRecoveryEffect();
void DrawRecoveryEffect();
int StepAbilityBanner(uint8_t keep, int side);
void DrawAbilityBanners();
