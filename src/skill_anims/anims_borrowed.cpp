#include "skill_anims/anims_borrowed.h"

#include "skill_anims/effect_sheets.h"

int32_t HametsuEyeImages[3] = {};

void SkillAnimLoad627() { QueueSkillEffectCells("hametsuEye.png", HametsuEyeImages, 3, 1, 3, 90, 32); }
void SkillAnimFree627() { FreeSkillEffectImage(HametsuEyeImages, 3); }
