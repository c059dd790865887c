// Skill animations of ids 211-222, the middle of the nature block: a storm of
// leaves under a green tint (211), seven rainbow beams (212), three darts
// under a white tint (213), sparks ripening into pods that fly to the actor
// (214), a spinning leaf disc (215), a forest behind the actor (216), a seed
// that swells, drops and sprouts (217), thorny rings climbing the actor
// (218), seeds falling onto the target (219), a spotlight (220), petals
// swirling under a pink tint (221) and two fairies circling the actor (222).
#pragma once

#include <cstdint>

int SkillAnimStep211(int32_t side);
void SkillAnimDrawFront211(int32_t side);
int SkillAnimStep212(int32_t side);
void SkillAnimDrawFront212(int32_t side);
int SkillAnimStep213(int32_t side);
void SkillAnimDrawFront213(int32_t side);
void SkillAnimDrawBack214(int32_t side);
void SkillAnimDrawFront214(int32_t side);
int SkillAnimStep215(int32_t side);
void SkillAnimDrawFront215(int32_t side);
int SkillAnimStep216(int32_t side);
void SkillAnimDrawBack216(int32_t side);
int SkillAnimStep217(int32_t side);
void SkillAnimDrawBack217(int32_t side);
void SkillAnimDrawFront217(int32_t side);
int SkillAnimStep218(int32_t side);
void SkillAnimDrawBack218(int32_t side);
void SkillAnimDrawFront218(int32_t side);
int SkillAnimStep219(int32_t side);
void SkillAnimDrawBack219(int32_t side);
void SkillAnimDrawFront219(int32_t side);
int SkillAnimStep220(int32_t side);
void SkillAnimDrawBack220(int32_t side);
int SkillAnimStep221(int32_t side);
void SkillAnimDrawBack221(int32_t side);
void SkillAnimDrawFront221(int32_t side);
int SkillAnimStep222(int32_t side);
void SkillAnimDrawBack222(int32_t side);
void SkillAnimDrawFront222(int32_t side);
