// The shared effect sheets as the animations read them.
#pragma once

#include "skill_anims/effect_sheets.h"

// The loaded sheets of the effect pictures.
inline const SkillEffectSheetsRecord& Sheets() { return SkillEffectSheets; }
