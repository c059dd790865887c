// Shots launched from in front of the actor after a flash or a charge: the
// launched projectile, the flash star and the twin shots.
#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// --- The launched projectile (651-653, 660, 666-668) ----------------------------------------
// It waits in `slot` (100 unless given) in front of the actor at the target's
// height for its start frame, then flies at 46 a frame toward the target,
// turned a quarter, at scale 4.
void SetUpLaunchedProjectile(int32_t side, float startFrame, int slot = 100);
// The projectile's phase (at most 90 frames): the aura turning, the projectile
// moving, starting with `launchSound` and (`cells`) cycling cells 0-2 four
// calls each, then striking and fading; once its level is out the next call
// leaves the phase. `countedFirst`: the frame tested against the bounds is the
// counter after its raise, else before it. `zeroCounter`: the counter goes
// back to 0 as the phase ends (else it keeps its last value).
void LaunchedProjectilePhase(int32_t side, bool cells, bool countedFirst, uint8_t launchSound, int slot = 100,
                        bool zeroCounter = true);
// Added at its level, mirrored on side 1.
void DrawLaunchedProjectile(int32_t side, int image, int slot = 100);
// --- The flash star (651, 665) -----------------------------------------------------------------
// Slot 0: 16 x size in front of and above the actor's centre, scale 4, its
// cell step 1.
void SetUpFlashStar(int32_t side);
// The darkening (SkillAnimAlpha[1001]) up to 64 by 2 a call, then the star:
// cells 0, 1, 2 and back to 1 six calls each (the first five), gone as it
// reaches cell 0 again; then the aura grows by 3 x size to 32 x size, when
// phase 2 begins.
void FlashStarPhase(int32_t side);
// The star at its level in blend alpha (kiran.png, its cell).
void DrawFlashStar();
// --- The twin shots (654, 673) -----------------------------------------------------------------
// Slots 0 and 1: in front of the actor, 32 above and below the target's
// height, flying at 46 a frame from frames 0 and 10.
void SetUpTwinShots(int32_t side);
// Their phase of at most `length` calls: the strike of the first starts the
// second at once; sounds 89 (leaving) and 68 (striking) once a call.
void TwinShotsPhase(int32_t side, int32_t length);
