// Skill animations of the block 663-668 (664 is the spinning shot template).
#pragma once

#include <cstdint>

// After a charge aura an orb glides to the target's centre and bursts into
// five fragments, which spread, rest, fly back into the actor and fade.
int SkillAnimStep663(int32_t side);
void SkillAnimDrawFront663(int32_t side);
// Under a light darkening a small star flashes in front of the actor and an
// aura opens; two pulsing beam ends swell, their far ends race to the target
// drawing two beams, and the beam ends shrink away.
int SkillAnimStep665(int32_t side);
void SkillAnimDrawFront665(int32_t side);
// A six-cell flash bursts on the actor, an aura opens and a projectile flies
// at the target and fades where it strikes: a three-cell bolt (666) or a fist
// (667), on one step.
int SkillAnimStep666(int32_t side);
void SkillAnimDrawFront666(int32_t side);
void SkillAnimDrawFront667(int32_t side);
// After a charge aura a three-cell bolt squeezed to half its width flies at
// the target and fades where it strikes.
int SkillAnimStep668(int32_t side);
void SkillAnimDrawFront668(int32_t side);

// --- Beams between a pulsing end and a racing tip (665, 669, 670) ------------------------
// A beam's end in slot `end` (size SkillAnimScale, pulse factor ParamB and
// its direction ParamC) and its tip in slot `tip` (velocity, level, struck
// flag ParamB). One call with the phase's raised counter e: the end pulses;
// before `start` it swells by `swell` (a float step) up to `cap`, with sound
// 74 on e = 1 when `chargeSound`; for `length` calls from `start` the tip is
// shown and runs on (sound 73 on its first call), its first touch of the
// target setting the hit pose; after that the end shrinks by `shrink`.
// Answers true on the call the end has shrunk to 0.
struct BeamCourse {
    int32_t start, length;
    float swell;
    double shrink, cap;
    bool chargeSound;
};
bool BeamFrame(int32_t side, int end, int tip, int32_t e, const BeamCourse& course);
// The end and the tip at the pulsed size s (end's pulse factor x size x
// `factor`) and the beam (beam cell 64 x 16, standing on its point (32, 16)
// at the end) stretched to the tip, added at 255, once the tip is shown: a
// horizontal beam (turned a quarter, stretched by the x distance) or a
// vertical one (upright, stretched by the end's y less the tip's). Without
// `withEnd` the end itself is not drawn.
void DrawBeam(int end, int tip, double factor, int endImage, int beamImage, bool horizontal, bool withEnd);
