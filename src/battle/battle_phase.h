// The battle as a queue of phases. Byte 0 of the 17-byte PhaseQueue is the
// current phase, bytes 1-16 the phases that follow, in order. Each frame the
// battle scene runs the current phase's handler once (RunBattlePhaseFrame);
// a handler does one frame's work and ends by popping the queue or by writing
// the next phase over byte 0. Phases write later entries directly to plan a
// turn or the end of the battle.
#pragma once

#include <cstdint>

enum class BattlePhase : uint8_t {
    PhaseLoad = 0,
    PhaseFade = 1,
    PhaseIntroSetup = 2,
    PhaseIntroMessage = 3,
    PhaseSendOut = 4,
    PhaseTurnStart = 5,
    PhaseCommand = 6,
    PhaseEscape = 7,
    PhaseItemFirst = 8,
    PhaseItemSecond = 9,
    PhaseSwitchFirst = 10,
    PhaseSwitchSecond = 11,
    PhaseSkillFirst = 12,
    PhaseSkillSecond = 13,
    PhaseEndOfTurn = 14,
    PhaseResult = 15,
    PhaseAftermath = 16,
    PhaseWrapUp = 17,
    PhaseExit = 18,
    PhaseReturnScene = 19,
};
constexpr int kBattlePhaseCount = 20;
constexpr int kPhaseQueueSize = 17;

// The one queue (cleared on the first call).
uint8_t* GetBattlePhaseQueue();
// Moves bytes 1-16 to 0-15; byte 16 keeps its value. Answers the new current
// phase. An empty queue makes phase 0 current.
uint8_t PopBattlePhase(uint8_t* queue);
// Battle start: every byte 0, so loading (phase 0) runs first.
void ClearBattlePhaseQueue();
// Current phase := fade (black cover, step 24) in `direction` (0 towards
// black, 1 towards clear); the caller writes the phase to resume at byte 1.
void StartFade(uint8_t direction);
// The end of the command phase once both sides' commands are known: the
// switch-in and turn orders decided (with both chosen skills' priorities),
// the turn plan written, the item phase's values cleared and the sure-escape
// flag set when side 0's battler holds kSureEscapeItem or has kAbilitySureEscape. The
// command menu of the scene and the headless one both end with it.
void PlanCommandTurn();

// One frame of the battle: remembers the current phase as the displayed one
// and runs its handler once. Answers whether the battle frame is drawn after
// it (not after phases 0, 2, 18, 19, nor for a value above 19, which runs
// nothing).
bool RunBattlePhaseFrame();

// --- Phase handlers of the battle rules --------------------------------------------
void PhaseFade();
void PhaseIntroSetup();
void PhaseWrapUp();
// Handlers that the send-out, item, switch, escape, result and end-of-turn
// rules and the skill execution provide.
void RunSendOutPhase();
void RunEscapePhase();
void RunItemPhase(int actor);
void RunSwitchPhase(int actor);
// One frame of a side's skill: `order` 0 the first actor, 1 the second; with
// `outOfTurn` 0 it pops the queue when done. 1 while running, 0 when done.
int ExecuteSkillAction(int order, uint8_t outOfTurn);
void RunEndOfTurnPhase();
void RunResultPhase();
// 1 while the battle goes on, 0 when it is over.
int CheckBattleEnd();
