/*
 * Gives each link entry a harmless default, so callers need no null check.
 */
#include "battle_scene/skill_anim_link.h"

namespace {
void Nothing() {}
int NoAnimation(uint16_t, int32_t) { return 0; }
}  // namespace

SkillAnimLinkRecord SkillAnimLink = {Nothing, Nothing, Nothing, NoAnimation, Nothing, Nothing};
