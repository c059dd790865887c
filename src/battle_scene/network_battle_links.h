// What the network session and the battle start share with the network menu
// above them: the pick that follows a session's record exchange (the menus
// fill the pointer when they register), the battle background the pick drew,
// and the stand pictures a player can show.
#pragma once

#include <cstdint>

// The battle background of a network battle or a replay, drawn by the pick.
extern uint8_t PickedBattleBackground;

// The network party pick; BeginPartyPick calls it (none set: nothing).
extern void (*PartyPickBeginner)();
void BeginPartyPick();

// The character pictures a network player can show, by stand-picture index
// (1000 and 1001 are the player's own figures, the others object pictures).
inline constexpr int kStandPictureCount = 41;
extern const uint16_t StandPictureTable[kStandPictureCount];
// The picture number of an index; an index out of range gives the first.
uint16_t StandPictureNumber(int32_t index);
