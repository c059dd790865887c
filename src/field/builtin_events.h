// The field's own event programs: short pages that the field writes into the
// one event program when the player talks, steps on a warp, meets a wild doll,
// loses a battle or uses a field item, started like a loaded event file.
#pragma once

#include <cstdint>

void StartTalkProgram(uint16_t talk);
void StartFollowerReactionProgram();
void StartRepelEndedProgram(uint16_t item);
void StartWarpProgram(uint16_t warp, uint16_t map, uint8_t transition, uint16_t arrival);
void StartDefeatProgram();
void StartOperatorBattleProgram(uint16_t object, uint16_t operatorFile);
void StartWildBattleProgram(uint16_t species, uint8_t style, uint8_t level);
void StartLockedDoorProgram();
void StartChangeFormProgram();
void StartBoatLaunchProgram();
void StartWaterPromptProgram();
void StartGroundPromptProgram();
void StartCannotUseProgram();
void StartTravelWarpProgram(uint16_t map);
// The emote the follower shows for a lead doll's level-gain count (plus 20
// for the partner doll) and a draw.
uint8_t FollowerReaction(int32_t value, int draw);
