// The two active dolls: the picture frame chosen each frame from the pose and
// HP (UpdateDollPictureAnimation), and the doll drawn from its sprite record
// with its tints, pixelation, shadow, element entry effect, barrier, hit and
// fainting overlays and sealed circle (DrawBattleDoll). The scene's per-side
// picture state (shown pose, counters, frames) lives in BattleSceneState.
#pragma once

#include <cstdint>

struct DollDrawStateRecord {
    int32_t barrierAngle[2];  // degrees 0..359
    int32_t sealAngle[2];     // degrees 0..359
    int32_t stripeScroll;     // pixels the stat stripes have moved, modulo 128
};
extern DollDrawStateRecord DollDrawState;

// Battle set-up.
void ResetDollDrawState();
// The idle cycle's divisor base by the doll's meeting minute.
void UpdateDollPictureAnimation();
struct Battler;
// The doll's picture with its tints and stat stripes laid over it, cut back to
// the picture's own outline and pixelated by the blur amount, into `masked`
// (`work` is scratch); the draw target is left as it was.
void ComposeDollPicture(const Battler& battler, int picture, int work, int masked);
// Leaves blend alpha at 255 and nearest sampling, whatever it drew.
void DrawBattleDoll(int side);
