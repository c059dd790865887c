#include "skill_anims/anim_images.h"

#include "skill_anims/skill_anims.h"

void QueueSkillAnimOwnImages(uint16_t id) {
    for (const SkillAnimOwnImage& own : kSkillAnimOwnImages)
        if (own.id == id) QueueEffectImage(own.image);
}

void FreeSkillAnimOwnImages(uint16_t id) {
    for (const SkillAnimOwnImage& own : kSkillAnimOwnImages)
        if (own.id == id) FreeEffectImage(own.image);
}

void LoadSkillAnimImages() {
    // A refused request (full queue) is made again next frame: the loading
    // phase lasts until nothing is pending.
    QueueSharedEffectSheets();
    for (int id = 0; id < kSkillAnimIdCount; ++id) SkillAnimTables.load[id]();
}

void FreeSkillAnimImages() {
    FreeSharedEffectSheets();
    for (int id = 0; id < kSkillAnimIdCount; ++id) SkillAnimTables.free[id]();
}
