// The battle scene's way into the skill animation registry, which sits above
// it: the registry fills this record when it registers. Until then the
// entries do nothing and every animation is over at once.
#pragma once

#include <cstdint>

struct SkillAnimLinkRecord {
    // Every frame of the battle's loading phase: the shared effect sheets and
    // every animation's own images queued (only what is still missing).
    void (*LoadSkillAnimImages)();
    // At the battle's end: all of them deleted.
    void (*FreeSkillAnimImages)();
    // The animations' work area cleared (the battle's set-up, each skill).
    void (*ResetSkillAnimWork)();
    // One frame of a skill's animation from a side: 1 while it runs; ids 0 and
    // 1024 and above clear the current animation and answer 0.
    int (*RunSkillAnim)(uint16_t skillId, int32_t side);
    // The current animation's layers behind and in front of the dolls. The
    // battle frame calls them with blend alpha at 255 and nearest sampling;
    // each leaves that same state behind.
    void (*DrawSkillAnimBack)();
    void (*DrawSkillAnimFront)();
};
extern SkillAnimLinkRecord SkillAnimLink;
