// Images of later skill ids that animations of earlier ids draw as well:
// loaded with every other animation image at battle start, whichever skills
// the dolls know.
#pragma once

#include <cstdint>

// hametsuEye.png: 3 cells, 1 column x 3 rows of 90 x 32 (skill 68 draws them).
extern int32_t HametsuEyeImages[3];
void SkillAnimLoad627();
void SkillAnimFree627();
