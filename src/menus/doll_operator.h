// Loading the doll operator record (data/doll_operator.h) from its ".dod"
// file, arranging its party, and the talk after its battle.
#pragma once

#include <cstdint>
#include <string>

#include "data/doll_operator.h"

// "dat\rv_dat5\script\dollOperator\%04d.dod".
std::string DollOperatorPath(uint16_t id);
// Applies the defaults to DollOperator (start-up).
void InitDollOperatorRecord();
// Loads operator `id` (above 2047: 0) into DollOperator; CurrentOperatorId :=
// the id. The file must be exactly 1066 bytes; otherwise it is logged and the
// defaults apply. The tournament and no-items flags of the file never
// survive: both are `forTournament`. A record with the use-player's-party flag
// takes a copy of the party. A tournament operator's dolls fight at level 50.
void LoadDollOperator(uint16_t id, uint8_t forTournament);
// The operator's dolls := the party's six stored records; a copy holding
// item 354 holds nothing.
void CopyPartyToOperator();
// Reorders the dolls by the order bytes when the arrange flag is set (and the
// party is not the player's): position b - 1 := doll k for order byte b of
// doll k, gaps closed. Order bytes above 6 leave their doll out. Nothing
// changes when no doll lands in the first position.
void ArrangeOperatorParty();
// The talk after the battle: the won-talk when the current operator is
// defeated, else the lost-talk.
uint16_t GetOperatorAfterBattleTalk();
