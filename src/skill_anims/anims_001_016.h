// Skill animations of ids 1 and 11-16: an eruption under the target (1), a
// charged wave bullet (11), a sniper's sight and beam (12), a ring of
// talismans gathering into the wave bullet (13), objects falling on the
// target (14), four orbs circling the target (15) and a gathering star that
// falls and crushes (16).
#pragma once

#include <cstdint>

int SkillAnimStep001(int32_t side);
void SkillAnimDrawFront001(int32_t side);

int SkillAnimStep011(int32_t side);
void SkillAnimDrawFront011(int32_t side);

int SkillAnimStep012(int32_t side);
void SkillAnimDrawFront012(int32_t side);

int SkillAnimStep013(int32_t side);
void SkillAnimDrawFront013(int32_t side);

int SkillAnimStep014(int32_t side);
void SkillAnimDrawFront014(int32_t side);

int SkillAnimStep015(int32_t side);
void SkillAnimDrawFront015(int32_t side);

int SkillAnimStep016(int32_t side);
void SkillAnimDrawFront016(int32_t side);
