#include "skill_anims/anims_borrowed.h"

#include "skill_anims/effect_sheets.h"
#include "skill_anims/kit/sheets.h"

void SkillAnimLoad627() { QueueSkillEffectCells("hametsuEye.png", HametsuEyeImages, 3, 1, 3, 90, 32); }
void SkillAnimFree627() { FreeSkillEffectImage(HametsuEyeImages, 3); }
