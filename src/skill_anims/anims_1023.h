// The end-of-turn drain's animation (id 1023).
#pragma once

#include <cstdint>

// The drain: a flash on the drained doll (the target), five orbs bursting out
// of it into a ring, flying over to the gaining doll (the actor) and fading
// there. 72 frames running, done on the 73rd call; no pose, no own images.
int SkillAnimStep1023(int32_t side);
void SkillAnimDrawFront1023(int32_t side);
