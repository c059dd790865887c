/*
 * Queues and frees skill 627's own images through the shared image helpers.
 */
#include "skill_anims/anims_borrowed.h"

#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/anim_images.h"

void SkillAnimLoad627() { QueueSkillAnimOwnImages(627); }
void SkillAnimFree627() { FreeSkillAnimOwnImages(627); }
