// The battle's location behind (sprites 0-9) and in front of (sprites 10-15)
// the dolls: up to 16 pictures of the location on 16 sprites that scroll,
// cycle or rotate by one of eleven patterns chosen by the background kind.
#pragma once

#include <cstdint>

struct BackgroundSprite {
    int32_t x, y;       // drawn at x + 480, y + 278
    int32_t blendMode;  // 17 alpha, 18 add
    int32_t image;      // -1: no picture yet
    double scale;       // drawn at scale x 4
    double alpha;       // 0: not drawn
    double angle;       // radians (sprites 0-9 only)
    int32_t counter;
};
extern BackgroundSprite BattleBackgroundSprites[16];

// The field shake that skill animations write; it moves the background
// sprites only.
struct ScreenShakeRecord {
    float x, y;
};
extern ScreenShakeRecord ScreenShake;

// Every sprite back at rest (no picture) and the shake cleared; at battle start.
void ResetBattleBackground();
// The pattern letter 'A'..'K' of a background kind.
char BackgroundPattern(int kind);
// First call of a battle: the pictures onto their sprites; then one step of
// the pattern per call.
void UpdateBattleBackground();
// Draws sprites first..last (inclusive); sprites 10-15 are drawn unturned.
void DrawBackgroundSprites(int first, int last);
