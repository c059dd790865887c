// Skill animations of ids 310-319, the middle of the steel block: two blades
// of light (310), bolts of light crossing the screen from both edges (311),
// beams dropping onto the ground around the target (312), nine shots from
// behind the actor (313), turning gear wheels (314), three knives (315),
// rings closing on the actor (316), focus lines around it (317), a lunge with
// focus lines under an orange tint (318) and a silver glow of the actor (319).
#pragma once

#include <cstdint>

int SkillAnimStep310(int32_t side);
void SkillAnimDrawFront310(int32_t side);
int SkillAnimStep311(int32_t side);
void SkillAnimDrawFront311(int32_t side);
int SkillAnimStep312(int32_t side);
void SkillAnimDrawFront312(int32_t side);
int SkillAnimStep313(int32_t side);
void SkillAnimDrawBack313(int32_t side);
void SkillAnimDrawFront313(int32_t side);
int SkillAnimStep314(int32_t side);
void SkillAnimDrawFront314(int32_t side);
int SkillAnimStep315(int32_t side);
void SkillAnimDrawFront315(int32_t side);
// Three rings from slots 0-2 (position, scale, level in SkillAnimAlpha),
// added; also the draw-front of skill 815.
int SkillAnimStep316(int32_t side);
void SkillAnimDrawFront316(int32_t side);
// The focus lines of slot 0 (its cell in SkillAnimParamA); also the
// draw-front of skill 318.
int SkillAnimStep317(int32_t side);
void SkillAnimDrawFront317(int32_t side);
int SkillAnimStep318(int32_t side);
int SkillAnimStep319(int32_t side);
