// Skill animations of ids 406-415, the second part of the thunder block: a
// spinning disc over a darkened screen (406), a thunder strike (407), a
// rolling magnetic ball (408), the bursting pod in lightning colours (409),
// beams from charged mirrors (410), two crossing bolts (411), a volley of
// sparks (412), a charging sphere (413), a magnetic field on the target (414)
// and shrinking rings (415).
#pragma once

#include <cstdint>

int SkillAnimStep406(int32_t side);
void SkillAnimDrawFront406(int32_t side);
int SkillAnimStep407(int32_t side);
void SkillAnimDrawFront407(int32_t side);
int SkillAnimStep408(int32_t side);
void SkillAnimDrawFront408(int32_t side);
int SkillAnimStep409(int32_t side);
void SkillAnimDrawFront409(int32_t side);
int SkillAnimStep410(int32_t side);
void SkillAnimDrawFront410(int32_t side);
int SkillAnimStep411(int32_t side);
void SkillAnimDrawFront411(int32_t side);
int SkillAnimStep412(int32_t side);
void SkillAnimDrawFront412(int32_t side);
int SkillAnimStep413(int32_t side);
void SkillAnimDrawFront413(int32_t side);
int SkillAnimStep414(int32_t side);
void SkillAnimDrawFront414(int32_t side);
int SkillAnimStep415(int32_t side);
void SkillAnimDrawFront415(int32_t side);
