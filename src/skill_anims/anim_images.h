// Every skill animation's own images, and the loading and freeing of all
// animation images at the start and end of a battle.
#pragma once

#include <cstdint>

#include "skill_anims/kit/effect_sheets.h"

// Queues the shared sheets, then every id's load callback from 0 to 1023;
// called every frame of the battle's loading phase, it queues only what is
// still missing.
void LoadSkillAnimImages();
// Deletes the shared sheets, then calls every id's free callback.
void FreeSkillAnimImages();

// One of them: the id whose load callback queues it (a callback that serves a
// second id queues its owner's), and the image as it is queued.
struct SkillAnimOwnImage {
    uint16_t id;
    SkillEffectSheetInfo image;
};
constexpr int kSkillAnimOwnImageCount = 145;
// Every id's images in the order its load queues them, the ids in increasing
// order: the order in which LoadSkillAnimImages queues them (own_images.cpp
// lists them).
extern const SkillAnimOwnImage kSkillAnimOwnImages[kSkillAnimOwnImageCount];

// Queues the images of `id` from "<battle folder>\skillGrEffect", each unless
// its (first) handle is already nonzero: the body of every load callback.
void QueueSkillAnimOwnImages(uint16_t id);
// Deletes the images of `id`: each image behind its first handle (unless 0 or
// -1), which frees every cell of a divided image, and sets all its handles to
// 0, so a failed load next battle leaves no stale cell behind.
void FreeSkillAnimOwnImages(uint16_t id);

// The image callbacks a registry row names: the load of an id whose own images
// are those of `Id` (its own, or another id's it draws), and the free of the
// own images of each of `Ids`.
template <uint16_t Id>
void LoadImagesOf() {
    QueueSkillAnimOwnImages(Id);
}
template <uint16_t... Ids>
void FreeImagesOf() {
    (FreeSkillAnimOwnImages(Ids), ...);
}
