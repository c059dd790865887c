// The opponent's decisions when no human plays it: its command for the turn
// and its replacement for a puppet that fainted or was made to leave. Wild
// puppets and level-0 operators pick a usable skill at random (from the
// battle random table); levels 1 and 2 score every command (four skills, six
// switches) with strategy A or B on copies of the battlers, drawing their
// noise from the shared generator, and take the best allowed one.
//
// The rules are written for side 1; the headless players also run them for
// side 0 (the side argument), which mirrors every side reference.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

// Side 1's command: fills its packet and chosenSkill, commandArg, command.
int ChooseOpponentCommand();
// Side 1's replacement into its packet's switch slot: 0 found (and always in
// a network battle), -1 none.
int SelectAIStrategy();

// The same for either side at an AI level (0 random, 1 A, 2 B).
int ChooseCommandForSide(int side, int level);
int SelectReplacementForSide(int side, int level);
// Strategies A (level 1; level 0's replacement too) and B (level 2), which
// the two above run: fill aiEval, aiFinalScore and aiRanking for `side`,
// mode 0 for a replacement, 1 for the turn's command. The live turn order is
// left as it was.
void ChooseEnemyCommandA(int mode, int side = 1);
void ChooseEnemyCommandB(int mode, int side = 1);

