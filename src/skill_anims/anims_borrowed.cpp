#include "skill_anims/anims_borrowed.h"

#include "skill_anims/effect_sheets.h"
#include "skill_anims/kit/sheets.h"

void SkillAnimLoad627() { QueueSkillAnimOwnImages(627); }
void SkillAnimFree627() { FreeSkillAnimOwnImages(627); }
