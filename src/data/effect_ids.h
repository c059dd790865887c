// Skill effect ids (the effect rules of the skill table) that the code asks
// for by name. Most effects are known only by their number and stay numbers
// where they are used.
#pragma once

#include <cstdint>

constexpr uint16_t kEffectWhiteLilyDance = 189;  // the next doll sent out on the user's side is healed
