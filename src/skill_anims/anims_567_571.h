// Skill animations of the block 567-571.
#pragma once

#include <cstdint>

// 567: the black mist course of skill 518 (its step), with the pulsing cloud
// drawn added from a picture of its own.
void SkillAnimDrawFront567(int32_t side);
// 568: a row of large waves sweeps diagonally up the screen toward the
// target's side, holds and fades.
int SkillAnimStep568(int32_t side);
void SkillAnimDrawFront568(int32_t side);
// 569: twelve vertical light beams fall from above the screen one after
// another in a row across the target and pass through it.
int SkillAnimStep569(int32_t side);
void SkillAnimDrawBack569(int32_t side);
void SkillAnimDrawFront569(int32_t side);
// 570: the waves of 568 rise behind the dolls, darkening the field; a flat
// ring spreads under the target, an eight-cell slash plays over it, and the
// waves and the ring fade.
int SkillAnimStep570(int32_t side);
void SkillAnimDrawBack570(int32_t side);
void SkillAnimDrawFront570(int32_t side);
// 571: the screen darkens while a column of twelve pictures, far apart, falls
// down the middle of the screen, darkening what it passes over.
int SkillAnimStep571(int32_t side);
void SkillAnimDrawBack571(int32_t side);
void SkillAnimDrawFront571(int32_t side);

