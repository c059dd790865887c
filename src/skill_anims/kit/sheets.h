// The shared effect sheets as the animations read them.
#pragma once

#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/work_area.h"

// The loaded sheets of the effect pictures.
inline const SkillEffectSheetsRecord& Sheets() { return SkillEffectSheets; }

extern int32_t PunpunImage;  // punpun.png, the anger mark (also drawn by skill 25)

// The skills' own images.
extern int32_t NamiImage;            // nami.png (also drawn by skill 171)

extern int32_t HanadanImage[4];       // hanadan.png, 2 x 2 cells of 58 x 58

extern int32_t ShinsokuairraidImage;  // shinsokuairraid.png (also the band of skills 365 and 378)

extern int32_t SparkJavelinImages[4];     // sparkjavelin.png: 4 x 1 cells of 50 x 52

extern int32_t ArcLightImage;           // arclight.png (skills 816 and 818 draw it too)
extern int32_t FieldProtectImage;       // fieldprotect_1.png (skill 814 draws it too)

extern int32_t LostCrysisImage;
extern int32_t Spotlight2Images[4];

extern int32_t ShinkuuHadanken2Image;

extern int32_t MawaruGensouImage;

// The own image, for the tests.
extern int32_t NarakuNoHanaImage;

// hametsuEye.png: 3 cells, 1 column x 3 rows of 90 x 32 (skill 68 draws them).
extern int32_t HametsuEyeImages[3];
