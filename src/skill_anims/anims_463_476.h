// Skill animations of ids 463-476, the end of the light block: a rainbow over
// the actor's corner (463), cages of sun and moon light (464, 465), four stars
// over the target (466), a dark orb (467), a flash bomb (468), lights hung
// over the screen (469, 476), overhead light orbs (470), a small beam cannon
// (471), fans of stars (472), a fan of sweeping light beams (473), a fan of
// light talismans (474) and streaks of light gathering into the actor (475).
#pragma once

#include <cstdint>

int SkillAnimStep463(int32_t side);
void SkillAnimDrawFront463(int32_t side);
int SkillAnimStep464(int32_t side);
void SkillAnimDrawBack464(int32_t side);
int SkillAnimStep465(int32_t side);
void SkillAnimDrawBack465(int32_t side);
int SkillAnimStep466(int32_t side);
void SkillAnimDrawFront466(int32_t side);
int SkillAnimStep467(int32_t side);
void SkillAnimDrawFront467(int32_t side);
int SkillAnimStep468(int32_t side);
void SkillAnimDrawFront468(int32_t side);
// The two hanging lights of skill 277 (back light slot 0, front light slot 1).
int SkillAnimStep469(int32_t side);
void SkillAnimDrawBack469(int32_t side);
int SkillAnimStep470(int32_t side);
void SkillAnimDrawFront470(int32_t side);
int SkillAnimStep471(int32_t side);
void SkillAnimDrawFront471(int32_t side);
int SkillAnimStep472(int32_t side);
void SkillAnimDrawFront472(int32_t side);
int SkillAnimStep473(int32_t side);
void SkillAnimDrawFront473(int32_t side);
void SkillAnimDrawFront474(int32_t side);
int SkillAnimStep475(int32_t side);
void SkillAnimDrawFront475(int32_t side);
void SkillAnimDrawBack476(int32_t side);
void SkillAnimDrawFront476(int32_t side);
