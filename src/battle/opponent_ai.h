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
// Side 1's replacement (the game's name for it, though it picks a doll, not a
// strategy): the chosen doll goes into its packet's switch slot. 0 found (and
// always in a network battle), -1 none.
int SelectAIStrategy();

// The same for either side at an AI level (0 random, 1 A, 2 B).
int ChooseCommandForSide(int side, int level);
int SelectReplacementForSide(int side, int level);
// What the ranking is for: the side's replacement for a doll that left, or
// the turn's command (its scores then draw a wider noise, and strategy B
// weighs the foe's switch by the turn).
enum AiChoice : int {
    AiChoosingReplacement = 0,
    AiChoosingCommand = 1,
};
// Strategies A (level 1; level 0's replacement too) and B (level 2), which
// the two above run, for a replacement or for the turn's command as `choice`
// says (the game names both "commands"): score every command of `side` and
// rank them (aiEval, aiFinalScore and aiRanking, by AI command code). The
// last turn order the scoring decides stays the battle's turn order
// (turnFirst, turnSecond and both battlers' turnOrderIndex).
void ChooseEnemyCommandA(AiChoice choice, int side = 1);
void ChooseEnemyCommandB(AiChoice choice, int side = 1);

