// Images of later skill ids that animations of earlier ids draw as well:
// loaded with every other animation image at battle start, whichever skills
// the dolls know.
#pragma once

#include <cstdint>

void SkillAnimLoad627();
void SkillAnimFree627();
