// The command menu (battle phase 6): once per turn it takes the player's
// decision for side 0 (fight with one of four skills, switch, item, run or
// surrender), refuses what the rules forbid with a message, writes the
// decision into side 0's command packet and battler, lets the opponent
// choose, exchanges the packets and queues the turn's phases.
#pragma once

#include <cstdint>

// The menu's steps, one per call of BattleCommandMenu.
enum CommandMenuStep : int32_t {
    CommandStepStart = 0,                 // a new turn: a forced command or a replay goes straight to the decision
    CommandStepTop = 1,                   // Fight, Party, Bag or Run
    CommandStepSkillGrid = 2,             // the four skills
    CommandStepRefusedNoSP = 3,           // a refused skill's text (3, 5-9 and 12-14), then the skill grid again
    CommandStepRun = 4,                   // the run command's answer: leaving, or why not
    CommandStepRefused = 5,
    CommandStepRefusedLocked = 6,
    CommandStepRefusedTaunted = 7,
    CommandStepRefusedCursed = 8,
    CommandStepRefusedClaimed = 9,
    CommandStepOpenParty = 10,            // the party menu opens over the battle
    CommandStepPartyChosen = 11,          // its answer: a switch, or back to the top
    CommandStepRefusedByAbility = 12,
    CommandStepRefusedForcedByItem = 13,
    CommandStepRefusedStatusByItem = 14,
    CommandStepSurrenderPause = 15,       // "Are you sure you want to surrender?" for 30 frames
    CommandStepSurrenderQuestion = 16,    // ... and its two answers
    CommandStepOpenBag = 20,              // the item menu opens over the battle
    CommandStepBagChosen = 21,            // its answer: an item, or back to the top
    CommandStepDecided = 50,              // side 0's decision is in its packet
    CommandStepOpponentChooses = 51,
    CommandStepExchange = 52,             // the packets are exchanged (network battles and replays)
    CommandStepPlanTurn = 100,            // the turn's phases are queued
    CommandStepDone = 101,                // nothing more this turn
};

struct CommandMenuStateRecord {
    CommandMenuStep step;
    int32_t messageFrames;     // frames since a refusal message was typed
    int32_t surrenderCursor;   // a SurrenderAnswer (1 = surrender)
    int32_t rememberedCursor;  // the skill grid reopens here ...
    uint8_t rememberedSlot;    // ... while this slot of side 0 is active
};
extern CommandMenuStateRecord CommandMenuState;

// The command time limit of a network battle.
inline constexpr int32_t kCommandTimeLimitMs = 90000;

// One step per call.
void BattleCommandMenu();
// Turn start: the menu begins again at its start (the rules reset both packets).
void StartCommandTurn();
// Battle set-up: the remembered skill cursor and its slot := 0.
void ResetCommandMenuMemory();
// The refusal text of a CheckSkillUsable code for side 0's battler.
void FormatSkillRefusalText(char out[128], int code);
// The menu step that shows a refusal code's text.
CommandMenuStep RefusalStep(int code);
