// The orb ring burst: a rotating aura opens at the screen centre; five orbs
// appear one after another on a ring around the target's picture, charge up
// and each burst into eight streaks flying outwards, while a glow grows at the
// screen centre and the tinted dolls darken toward black; when every orb is
// spent the glow and the tint fade out and the aura closes.
//
// Members: 716 (slow; the target tinted, hit on each burst with sound 82; the
// aura mgc6.png cell 13 added; orbs and streaks subtracted in front of the
// dolls) and 820 (five times faster; both dolls tinted; no hit; its own
// picture as the aura in blend alpha, gone once the orbs are spent; nothing in
// front: its orbs only time the course).
#pragma once

#include <cstdint>

#include "skill_anims/kit/work_area.h"

struct OrbRingMember {
    double timerStep;   // an orb's timer per phase-2 frame
    double auraTurn;    // the aura's degrees per frame in phases 2 and 3
    double burstStep;   // an orb's level lost per bursting frame
    bool hits;          // the target's hit pose and sound 82 on a full burst
    bool tintsActor;    // the actor's doll darkens with the target's
    bool auraGoesEarly; // the aura's size is 0 on each frame once the orbs are spent
};

// The shared course.
int OrbRingStep(int32_t side, const OrbRingMember& member);
// The full (unsqueezed) aura of `auraImage` in blend `auraMode`, then the
// glow; both drawn every call without a level or size test.
void DrawOrbRingBack(int auraImage, int auraMode);
// The orbs (`orbImage`, turned over every 8 timer units) and their streaks
// (`streakImage`, each by its left end at mid-height), all subtracted.
void DrawOrbRingFront(int orbImage, int streakImage);

// tennchimukyoku.png: one picture.
extern int32_t TennchimukyokuImage;
