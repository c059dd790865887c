// Skill animations of ids 406-415, the second part of the thunder block: a
// spinning disc over a darkened screen (406), a thunder strike (407), a
// rolling magnetic ball (408), the bursting pod in lightning colours (409),
// beams from charged mirrors (410), two crossing bolts (411), a volley of
// sparks (412), a charging sphere (413), a magnetic field on the target (414)
// and shrinking rings (415).
#pragma once

#include <cstdint>

extern int32_t GodCryImages[3];          // godcry.png: 3 x 1 cells of 320 x 320
extern int32_t ThunderForceImages[3];    // thunderforce.png: 3 x 1 cells of 101 x 112
extern int32_t KyouryokuJibaImages[3];   // kyouryokujiba.png: 3 x 1 cells of 98 x 98
extern int32_t RakuraiSyoImages[9];      // rakurai_syo.png: 3 x 3 cells of 26 x 48
extern int32_t ShidenImages[3];          // shiden.png: 3 x 1 cells of 26 x 48
extern int32_t LightningChargeImage;     // lightningcharge.png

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
