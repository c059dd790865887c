// A strike's damage with its survivals, texts and reactions, and the faint
// check. Both frame-stepped: 1 while running, 0 when done; the caller sets the
// step (damageStep, faintStep of SkillSharedState) to 0 before the first call.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"
#include "data/skill_doll.h"

int ApplySkillDamage(int side);
// kFaintEndsSpecialWild when a special wild battle ends instead of a faint.
constexpr int kFaintEndsSpecialWild = 10;
int CheckFaint(int side);
