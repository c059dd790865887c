// Skill animations of ids 160-165, water skills: a cannon of falling water
// (160), a breath of water jets (161), a rain of ice needles with an ice block
// (162) or in white light (163), ice pillars (164) and a rising spiral of mist
// (165).
#pragma once

#include <cstdint>

int SkillAnimStep160(int32_t side);
void SkillAnimDrawBack160(int32_t side);
void SkillAnimDrawFront160(int32_t side);

int SkillAnimStep161(int32_t side);
void SkillAnimDrawBack161(int32_t side);
void SkillAnimDrawFront161(int32_t side);

int SkillAnimStep162(int32_t side);
void SkillAnimDrawFront162(int32_t side);

int SkillAnimStep163(int32_t side);
void SkillAnimDrawFront163(int32_t side);

int SkillAnimStep164(int32_t side);
void SkillAnimDrawFront164(int32_t side);

int SkillAnimStep165(int32_t side);
void SkillAnimDrawBack165(int32_t side);
void SkillAnimDrawFront165(int32_t side);
