// Skill animations of ids 20-29: drifting balls (20), a charged beam with
// escort shots (21), four orbs (22), a ground shock wave (23), a beam gathered
// from light streaks (24), two marks and two dashed streaks (25), the lance
// volley (26), a red lunge (27), twin blades (28) and scales thrown from
// above the head (29). Several are templates that later skills use with
// other values.
#pragma once

#include <cstdint>

#include "platform/draw.h"

int SkillAnimStep020(int32_t side);
void SkillAnimDrawBack020(int32_t side);
void SkillAnimDrawFront020(int32_t side);
int SkillAnimStep021(int32_t side);
void SkillAnimDrawFront021(int32_t side);
int SkillAnimStep022(int32_t side);
void SkillAnimDrawFront022(int32_t side);
int SkillAnimStep023(int32_t side);
void SkillAnimDrawFront023(int32_t side);
int SkillAnimStep024(int32_t side);
void SkillAnimDrawFront024(int32_t side);
int SkillAnimStep025(int32_t side);
void SkillAnimDrawFront025(int32_t side);
// The blade volley of skill 28: `count` blades from the actor's front at the
// target's height + dy[i], launched 10 frames apart (set-up), then the volley
// (in phase `phaseOfVolley`) and the standard fade. A hit blade stops and
// fades; with `hitReleasesNext` its hit launches the next blade at once; with
// `clearLevels` the fade's end sets the blades' levels to 0.
int SkillAnimStep026(int32_t side);
void SkillAnimDrawFront026(int32_t side);
int SkillAnimStep027(int32_t side);
int SkillAnimStep028(int32_t side);
void SkillAnimDrawFront028(int32_t side);
int SkillAnimStep029(int32_t side);
void SkillAnimDrawFront029(int32_t side);
