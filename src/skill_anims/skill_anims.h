// The skill animation registry: five callback tables indexed by skill id
// (step, draw-back, draw-front, load, free), the runner through which the
// battle advances the one running animation, and the record of which
// animation is current, whose two layers the battle frame draws around the
// dolls.
//
// A step takes the acting side (0 or 1), advances its animation by one frame
// and answers 1 while it runs, 0 when it is done; it is never called again
// after answering 0. A draw callback takes the same side and leaves blend
// alpha at 255 and nearest sampling behind it. Load and free callbacks take
// nothing: a load only queues its images, a free deletes them.
#pragma once

#include <cstdint>

constexpr int kSkillAnimIdCount = 1024;
// The end-of-turn drain's animation (not a skill of the skill table).
constexpr uint16_t kDrainAnimId = 1023;

using SkillAnimStepFunction = int (*)(int32_t side);
using SkillAnimDrawFunction = void (*)(int32_t side);
using SkillAnimImageFunction = void (*)();

struct SkillAnimTablesRecord {
    SkillAnimStepFunction step[kSkillAnimIdCount];
    SkillAnimDrawFunction drawBack[kSkillAnimIdCount];
    SkillAnimDrawFunction drawFront[kSkillAnimIdCount];
    SkillAnimImageFunction load[kSkillAnimIdCount];
    SkillAnimImageFunction free[kSkillAnimIdCount];
};
// Filled once at start-up; every entry without a callback of its own holds
// the defaults below.
extern SkillAnimTablesRecord SkillAnimTables;

// The defaults: a step that answers 0 (done), a layer that draws nothing,
// images that need no loading or freeing.
int SkillAnimNoStep(int32_t side);
void SkillAnimNoLayer(int32_t side);
void SkillAnimNoImages();

// The animation last run (0: none) and the side it was run for.
extern uint16_t CurrentSkillAnimId;
extern int32_t CurrentSkillAnimSide;

// One registered id: its callbacks, null for "none" (the default).
struct SkillAnimRow {
    uint16_t id;
    SkillAnimStepFunction step;
    SkillAnimDrawFunction drawBack;
    SkillAnimDrawFunction drawFront;
    SkillAnimImageFunction load;
    SkillAnimImageFunction free;
};
// Every id that owns an animation, in id order (registry.cpp).
extern const SkillAnimRow kSkillAnimRows[];
extern const int kSkillAnimRowCount;

// Clears the current animation and writes every entry of the five tables.
void RegisterSkillAnims();
// One frame of the animation of `skillId` from `side`: ids 0 and 1024 and
// above clear the current animation and answer 0 without calling anything;
// any other id becomes current and its step's answer is returned.
int RunSkillAnim(uint16_t skillId, int32_t side);

// The current animation's draw-back and draw-front layers.
void DrawSkillAnimBack();
void DrawSkillAnimFront();

// Registers the tables' start-up filling and hands the battle scene its way
// into the registry (SkillAnimLink).
void RegisterSkillAnimsModule();
