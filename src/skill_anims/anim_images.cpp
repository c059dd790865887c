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

namespace {
// No animation outlives its battle: one cut off by the battle's end (a replay
// left mid-skill) would otherwise stay current, and the next battle would
// draw its layers over a cleared work area before any step of its own.
void ClearCurrentSkillAnim() {
    CurrentSkillAnimId = 0;
    CurrentSkillAnimSide = 0;
}
}  // namespace

void LoadSkillAnimImages() {
    ClearCurrentSkillAnim();
    // A refused request (full queue) is made again next frame: the loading
    // phase lasts until nothing is pending.
    QueueSharedEffectSheets();
    for (int id = 0; id < kSkillAnimIdCount; ++id) SkillAnimTables.load[id]();
}

void FreeSkillAnimImages() {
    ClearCurrentSkillAnim();
    FreeSharedEffectSheets();
    for (int id = 0; id < kSkillAnimIdCount; ++id) SkillAnimTables.free[id]();
}
