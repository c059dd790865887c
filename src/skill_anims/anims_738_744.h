// Skill animations of ids 738-744 (741 is the fanned volley's): stars that
// bounce between the dolls (738), fanned volleys of coloured balls (739), a
// large ball that bursts into small ones through the target (740), the
// actor's doll flickering between three places (742), rays gathered into an
// orb that dives under the target and raises a pillar of light (743) and two
// pictures that fall onto the target and rebound (744).
#pragma once

#include <cstdint>

// Stars 0-3 (ParamB launch frame, ParamC contacts so far) leave the aura in
// front of the actor 8 frames apart and bounce along the ground.
int SkillAnimStep738(int32_t side);
void SkillAnimDrawFront738(int32_t side);
// Balls 0-8 (three volleys of three, 10 frames apart; ParamB launch frame,
// ParamC struck; ParamD of 0-2 the cell + 1 of each ball of a volley).
int SkillAnimStep739(int32_t side);
void SkillAnimDrawFront739(int32_t side);
// The large ball in slot 100 (ParamD its frames since it struck), the small
// balls in 0-8 (ParamB launch frame counted from the strike).
int SkillAnimStep740(int32_t side);
void SkillAnimDrawFront740(int32_t side);
// Only moves the actor's picture: no draw callbacks.
int SkillAnimStep742(int32_t side);
// The orb in slot 0, the pillar in slot 1, rays 10-25 (the converging
// beams); the darkening level in SkillAnimAlpha[1000].
int SkillAnimStep743(int32_t side);
void SkillAnimDrawBack743(int32_t side);
void SkillAnimDrawFront743(int32_t side);
// Two pictures in slots 0 and 1 (ParamB start frame, ParamC struck, ParamD
// rebounded).
int SkillAnimStep744(int32_t side);
void SkillAnimDrawFront744(int32_t side);
// 741: the fanned triple volley (kit/fanned_volley.h) in its own cell.
void SkillAnimDrawFront741(int32_t side);
