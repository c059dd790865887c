// The battle's command band and network result: the four commands of the top
// menu, the two answers of the surrender question and the result marks, each
// drawn as the cell of its id in its picture (command.png, escCommand.png,
// netResultWL.png) and named here for whatever writes those pictures' words.
#pragma once

#include <cstdint>

// The top menu, left to right: the command packet's menu command while the
// player chooses.
enum BattleCommand : uint8_t {
    BattleCommandFight = 0,
    BattleCommandParty = 1,
    BattleCommandBag = 2,
    BattleCommandRun = 3,
};
inline constexpr int kBattleCommandCount = 4;
inline constexpr const char* kBattleCommandNames[kBattleCommandCount] = {"Fight", "Party", "Bag", "Run"};

// "Are you sure you want to surrender?": the answer under the cursor, the
// first drawn at the left. The first keeps the player in the battle.
enum SurrenderAnswer : uint8_t {
    SurrenderStay = 0,
    SurrenderGiveUp = 1,
};
inline constexpr int kSurrenderAnswerCount = 2;
inline constexpr const char* kSurrenderAnswerNames[kSurrenderAnswerCount] = {"No", "Yes"};

// The mark under each player's dolls when a network battle or replay ends.
enum NetResultMark : uint8_t {
    NetResultWin = 0,
    NetResultLoss = 1,
    NetResultDraw = 2,
};
inline constexpr int kNetResultMarkCount = 3;
inline constexpr const char* kNetResultMarkNames[kNetResultMarkCount] = {"WIN", "LOSE", "DRAW"};

// The mark of `side` (0 this machine's player, 1 the peer) for a battle's
// result (1 this side won, 2 it lost, anything else a draw).
constexpr NetResultMark NetResultMarkOf(int result, int side) {
    if (result != 1 && result != 2) return NetResultDraw;
    return (result == 1) == (side == 0) ? NetResultWin : NetResultLoss;
}
