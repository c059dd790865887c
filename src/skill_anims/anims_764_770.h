// Skill animations of the block 764-770: sound waves and a mark, notes falling
// in the dark or onto the target, a ring of notes over the actor (with rings
// of light), and swinging notes over a hopping actor.
#pragma once

#include <cstdint>

#include "framework/constants.h"

// Two sound waves spread from the actor toward the target, twice; then a
// three-cell mark plays three times beside the target's head.
int SkillAnimStep764(int32_t side);
void SkillAnimDrawFront764(int32_t side);
void SkillAnimLoad764();
void SkillAnimFree764();
// Under a darkened screen eight notes fall at fixed columns, swinging.
int SkillAnimStep765(int32_t side);
void SkillAnimDrawFront765(int32_t side);
// A flat ring of four notes opens above the actor, turns and fades.
int SkillAnimStep766(int32_t side);
void SkillAnimDrawFront766(int32_t side);
// The ring of 766 with three rings of light bursting from the actor; the
// step serves 769 too, whose rings draw in another colour.
int SkillAnimStep767(int32_t side);
void SkillAnimDrawFront767(int32_t side);
void SkillAnimDrawFront769(int32_t side);
// Three notes swing above the actor while it hops four times, to and fro.
int SkillAnimStep768(int32_t side);
void SkillAnimDrawFront768(int32_t side);
// A ground aura opens under the target; three notes fall onto it and shrink
// from where they strike.
int SkillAnimStep770(int32_t side);

// The two sound waves in slots 0 and 1, which later skills also send: set-up
// (96 px above and below the actor's centre, at its front), one frame of
// growth of the waves in slots 0..count - 1 (a wave starts again once its
// scale passes 4), and their layer in noise.png (loaded by 764's load
// callback): mirrored, wave 0 is flipped on side 0 and wave 1 on side 1;
// otherwise none is.
void SetUpSoundWaves(int32_t side);
void SoundWaveFrame(int count = 2);
void DrawSoundWaveLayer(int32_t side, int count = 2, bool mirrored = true);
// One call of 60 of the two waves sent twice, the sound (71) going again with
// the second pair on call 30; true on the call after, which begins the next
// phase.
bool SoundWavesTwiceFrame();

// The three rings of light in slots 50-52 (ParamB the count on which each
// lights), which later skills also burst: one frame at the count f, a ring
// lighting at level 255 on its count (with `startSound` unless 0), growing by
// `growth` a call while lit and, from `fadeFrom` on, losing 12 a call. A
// spent ring rests at level 0 (it neither grows nor draws). Their layer adds
// `image` at their levels and scales.
constexpr int kLightRingSlot = 50;
constexpr int kLightRingCount = 3;
// The rings set up at `at`, unlit and unscaled, ring j lighting on the count
// firstCount + 10j; and every ring put out (level 0).
void SetUpLightRings(Vec2 at, int firstCount);
void PutOutLightRings();
void LightRingsFrame(int32_t f, double growth, double fadeFrom, uint8_t startSound);
void DrawLightRings(int32_t image);
