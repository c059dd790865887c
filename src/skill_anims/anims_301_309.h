// Skill animations of ids 301-309, the first of the steel block: a shock wave
// along the floor under a white flash (301), mirrors that fire beams (302),
// iron balls circling the target (303), an iron ball dropped after a shower of
// metal pieces (304), crossing beams over a ripple (305), a dark curtain split
// by a bolt (306), flying swords and knives (307, 309) and a grid of light
// bars (308).
#pragma once

#include <cstdint>

int SkillAnimStep301(int32_t side);
void SkillAnimDrawBack301(int32_t side);
void SkillAnimDrawFront301(int32_t side);
int SkillAnimStep302(int32_t side);
void SkillAnimDrawFront302(int32_t side);
int SkillAnimStep303(int32_t side);
void SkillAnimDrawFront303(int32_t side);
int SkillAnimStep304(int32_t side);
void SkillAnimDrawBack304(int32_t side);
// The iron ball (slot 100: position, scale, level; the dent's level in
// ParamF and its cell of hekomi.png in ParamE) and the sixteen pieces of
// slots 0-15. Also the draw-front of skill 329.
void SkillAnimDrawFront304(int32_t side);
int SkillAnimStep305(int32_t side);
void SkillAnimDrawFront305(int32_t side);
int SkillAnimStep306(int32_t side);
void SkillAnimDrawFront306(int32_t side);
int SkillAnimStep307(int32_t side);
void SkillAnimDrawFront307(int32_t side);
int SkillAnimStep308(int32_t side);
void SkillAnimDrawFront308(int32_t side);
int SkillAnimStep309(int32_t side);
void SkillAnimDrawFront309(int32_t side);
