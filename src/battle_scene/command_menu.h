// The command menu (battle phase 6): once per turn it takes the player's
// decision for side 0 (fight with one of four skills, switch, item, run or
// surrender), refuses what the rules forbid with a message, writes the
// decision into side 0's command packet and battler, lets the opponent
// choose, exchanges the packets and queues the turn's phases.
#pragma once

#include <cstdint>

struct CommandMenuStateRecord {
    int32_t step;              // 0 start ... 100 finished; above 100 nothing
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
// Turn start: the menu begins again at step 0 (the rules reset both packets).
void StartCommandTurn();
// Battle set-up: the remembered skill cursor and its slot := 0.
void ResetCommandMenuMemory();
// The refusal text of a CheckSkillUsable code for side 0's battler.
void FormatSkillRefusalText(char out[128], int code);
// The menu step that shows a refusal code's text.
int RefusalStep(int code);
