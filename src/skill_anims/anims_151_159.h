// Skill animations of ids 151-159, the first of the water skills: tidal waves
// (151), a waterfall with bouncing drops (152), bubbles rising over a puddle
// (153), a freezing block (154), water javelins (155), three geysers on a
// ground circle (156), a water cutter (157), cutters circling a flying centre
// (158) and a volley of three shots from the actor's front (159). Several layers here are templates
// that later water skills draw with other images.
#pragma once

#include <cstdint>

int SkillAnimStep151(int32_t side);
void SkillAnimDrawBack151(int32_t side);
void SkillAnimDrawFront151(int32_t side);

int SkillAnimStep152(int32_t side);
void SkillAnimDrawBack152(int32_t side);
void SkillAnimDrawFront152(int32_t side);

int SkillAnimStep153(int32_t side);
void SkillAnimDrawBack153(int32_t side);
void SkillAnimDrawFront153(int32_t side);

int SkillAnimStep154(int32_t side);
void SkillAnimDrawFront154(int32_t side);

int SkillAnimStep155(int32_t side);
void SkillAnimDrawFront155(int32_t side);

int SkillAnimStep156(int32_t side);
void SkillAnimDrawBack156(int32_t side);
void SkillAnimDrawFront156(int32_t side);

int SkillAnimStep157(int32_t side);
void SkillAnimDrawFront157(int32_t side);

int SkillAnimStep158(int32_t side);
void SkillAnimDrawFront158(int32_t side);

int SkillAnimStep159(int32_t side);
void SkillAnimDrawFront159(int32_t side);
