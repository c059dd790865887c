// Skill animations of ids 110-119, the middle of the fire block: an eruption
// under the target (110), two walls of fire sweeping across a red screen
// (111), fire javelins that raise lava columns (112), meteor streaks and lava
// columns around the target (113), fire sprites on a wave that then circle
// the target (114), a ring of flames carried to the target (115), five fire
// shots (116), three fire balls with trails (117), a column of sprites
// sweeping through the target (118) and eight flames circling the target
// (119).
#pragma once

#include <cstdint>

int SkillAnimStep110(int32_t side);
void SkillAnimDrawBack110(int32_t side);

int SkillAnimStep111(int32_t side);
void SkillAnimDrawBack111(int32_t side);
void SkillAnimDrawFront111(int32_t side);

int SkillAnimStep112(int32_t side);
void SkillAnimDrawFront112(int32_t side);

int SkillAnimStep113(int32_t side);
void SkillAnimDrawFront113(int32_t side);

int SkillAnimStep114(int32_t side);
void SkillAnimDrawBack114(int32_t side);
void SkillAnimDrawFront114(int32_t side);

int SkillAnimStep115(int32_t side);
void SkillAnimDrawFront115(int32_t side);

int SkillAnimStep116(int32_t side);
void SkillAnimDrawFront116(int32_t side);

int SkillAnimStep117(int32_t side);
void SkillAnimDrawFront117(int32_t side);

int SkillAnimStep118(int32_t side);
void SkillAnimDrawFront118(int32_t side);

int SkillAnimStep119(int32_t side);
void SkillAnimDrawBack119(int32_t side);
void SkillAnimDrawFront119(int32_t side);
