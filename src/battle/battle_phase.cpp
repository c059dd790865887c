/*
 * Turns the phase queue into running code: each frame the dispatcher hands byte 0 to one handler,
 * and that handler decides when the byte changes. The planning code fills the queue for a whole
 * turn, ending in the turn start, which puts the command phase back at byte 0, so turns repeat
 * until some phase writes another path. Fades are phases too, and they take their level, direction
 * and step from the shared BattleState, so those must be set before the fade runs.
 */
#include "battle/battle_phase.h"

#include <cstring>

#include "battle/battle_services.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/skill_usability.h"
#include "battle/turn_order.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"

static void BattleTurnStartSync();

namespace {

uint8_t g_queue[kPhaseQueueSize];  // zero-initialised: phase 0

constexpr int32_t kBlack = 0;  // the kit's colour value of black
constexpr int32_t kFadeStep = 24;
constexpr int32_t kWrapUpFadeStep = 12;  // the fade out of the battle, at half speed

void Handle(uint8_t phase) {
    BattleSceneServices& scene = GetBattleSceneServices();
    BattleState& state = GetBattleState();
    switch (BattlePhase(phase)) {
    case BattlePhase::PhaseLoad:
        state.firstTurnStarted = 0;
        // A non-zero answer leaves byte 0 at the load phase, so loading is called again next
        // frame.
        if (scene.LoadBattleResources() == 0) g_queue[0] = uint8_t(BattlePhase::PhaseIntroSetup);
        break;
    case BattlePhase::PhaseFade: PhaseFade(); break;
    case BattlePhase::PhaseIntroSetup: PhaseIntroSetup(); break;
    case BattlePhase::PhaseIntroMessage: scene.PhaseIntroMessage(); break;
    case BattlePhase::PhaseSendOut: RunSendOutPhase(); break;
    case BattlePhase::PhaseTurnStart: BattleTurnStartSync(); break;
    case BattlePhase::PhaseCommand: scene.BattleCommandMenu(); break;
    case BattlePhase::PhaseEscape: RunEscapePhase(); break;
    case BattlePhase::PhaseItemFirst: RunItemPhase(0); break;
    case BattlePhase::PhaseItemSecond: RunItemPhase(1); break;
    case BattlePhase::PhaseSwitchFirst: RunSwitchPhase(0); break;
    case BattlePhase::PhaseSwitchSecond: RunSwitchPhase(1); break;
    case BattlePhase::PhaseSkillFirst: ExecuteSkillAction(0, 0); break;
    case BattlePhase::PhaseSkillSecond: ExecuteSkillAction(1, 0); break;
    case BattlePhase::PhaseEndOfTurn: RunEndOfTurnPhase(); break;
    case BattlePhase::PhaseResult: RunResultPhase(); break;
    case BattlePhase::PhaseAftermath: scene.BattleAftermath(); break;
    case BattlePhase::PhaseWrapUp: PhaseWrapUp(); break;
    case BattlePhase::PhaseExit: scene.EndBattleScene(); break;
    case BattlePhase::PhaseReturnScene: scene.PhaseReturnScene(); break;
    }
}

}  // namespace

uint8_t* GetBattlePhaseQueue() { return g_queue; }

uint8_t PopBattlePhase(uint8_t* queue) {
    // The two ranges overlap by all but one byte, which is why this is memmove and not memcpy.
    std::memmove(queue, queue + 1, kPhaseQueueSize - 1);
    return queue[0];
}

void ClearBattlePhaseQueue() { std::memset(g_queue, 0, sizeof g_queue); }

// The phase at byte 0 is overwritten, not pushed back. The fade level is left alone, so the fade
// starts from the present cover. A caller that wants another step must set it after this call.
void StartFade(uint8_t direction) {
    BattleState& state = GetBattleState();
    g_queue[0] = uint8_t(BattlePhase::PhaseFade);
    state.fadeColour = kBlack;
    state.fadeDirection = direction;
    state.fadeStep = kFadeStep;
}

// The turn plan from byte 0: escape, first item, second item, first switch,
// send-out, second switch, send-out, first skill, second skill, end of turn,
// turn start.
static void WriteTurnPlan(uint8_t* queue) {
    static constexpr BattlePhase kPlan[] = {
        BattlePhase::PhaseEscape,     BattlePhase::PhaseItemFirst,    BattlePhase::PhaseItemSecond,
        BattlePhase::PhaseSwitchFirst, BattlePhase::PhaseSendOut,     BattlePhase::PhaseSwitchSecond,
        BattlePhase::PhaseSendOut,    BattlePhase::PhaseSkillFirst,   BattlePhase::PhaseSkillSecond,
        BattlePhase::PhaseEndOfTurn,  BattlePhase::PhaseTurnStart,
    };
    // The plan fills 11 of the 17 bytes, and the rest keep old values. They are not reached in a
    // plain turn, because the turn start at byte 10 replaces itself instead of popping.
    for (size_t i = 0; i < std::size(kPlan); ++i) queue[i] = uint8_t(kPlan[i]);
}

// Needs both battlers' chosenSkill, since the priorities are read from it. The same plan is
// written whatever the commands were.
void PlanCommandTurn() {
    const int8_t priority0 = GetEffectiveSkillRecord(0, GetBattler(0).chosenSkill).priority;
    const int8_t priority1 = GetEffectiveSkillRecord(1, GetBattler(1).chosenSkill).priority;
    DecideSwitchInOrder();
    DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, priority0, priority1, true);
    WriteTurnPlan(g_queue);
    BattleState& state = GetBattleState();
    state.itemStep = 0;
    state.itemFrames = 0;
    const Battler& own = GetBattler(0);
    state.sureEscape = (BattlerHasItem(own, kSureEscapeItem) || own.ability == kAbilitySureEscape) ? 1 : 0;
}

bool RunBattlePhaseFrame() {
    // Copied first because the handler may change byte 0; the answer below is about the phase that
    // ran, not the one that follows.
    const uint8_t phase = g_queue[0];
    GetBattleState().displayedPhase = BattlePhase(phase);
    if (phase >= kBattlePhaseCount) return false;
    Handle(phase);
    return phase != uint8_t(BattlePhase::PhaseLoad) && phase != uint8_t(BattlePhase::PhaseIntroSetup) &&
           phase != uint8_t(BattlePhase::PhaseExit) && phase != uint8_t(BattlePhase::PhaseReturnScene);
}

void PhaseFade() {
    BattleState& state = GetBattleState();
    if (state.fadeDirection == 0) {
        state.fadeLevel += state.fadeStep;
        // From 0 with step 24, ten frames reach 240 and the eleventh would give 264, so it is held
        // at 255 and the next phase comes up.
        if (state.fadeLevel >= 255) {
            state.fadeLevel = 255;
            PopBattlePhase(g_queue);
        }
    } else if (state.fadeDirection == 1) {
        // Tested before subtracting so the level never goes below 0. From 255 with step 24, ten
        // frames leave 15 and the eleventh ends the fade.
        if (state.fadeLevel - state.fadeStep > 0) {
            state.fadeLevel -= state.fadeStep;
        } else {
            state.fadeLevel = 0;
            PopBattlePhase(g_queue);
        }
    }
}

void PhaseIntroSetup() {
    BattleState& state = GetBattleState();
    GetFieldState() = FieldState{};
    state.weatherShowStep = 0;
    state.terrainShowStep = 0;
    // The intro begins fully black and fades to clear; each pop then brings up the next of these
    // entries.
    g_queue[0] = uint8_t(BattlePhase::PhaseFade);
    g_queue[1] = uint8_t(BattlePhase::PhaseIntroMessage);
    g_queue[2] = uint8_t(BattlePhase::PhaseSendOut);
    g_queue[3] = uint8_t(BattlePhase::PhaseTurnStart);
    state.switchFirst = &GetBattleSide(1);
    state.switchSecond = &GetBattleSide(0);
    state.recomputeSwitchOrder = 1;
    state.sendOutStep = 0;
    state.fadeLevel = 255;
    state.fadeDirection = 1;
    state.fadeStep = kFadeStep;
    state.fadeColour = kBlack;
    state.doubleDrop = 0;
}

// Runs for a single frame, since it ends by replacing its own phase. Weather suppression is worked
// out afresh here from both battlers' abilities.
static void BattleTurnStartSync() {
    BattleState& state = GetBattleState();
    ++state.turnCount;
    state.faintCounter = 0;
    for (int side = 0; side < 2; ++side) GetBattler(side).faintStamp = 0;
    // Must come before side 0's remembered argument is written into its packet further down, or
    // the reset could wipe it.
    for (int side = 0; side < 2; ++side) ResetCommandPacket(GetCommandPacket(side));
    // Every turn starts with both dolls idle, whatever pose last turn left.
    for (int side = 0; side < 2; ++side) GetBattler(side).spriteMode = PoseNormal;
    for (int side = 0; side < 2; ++side) AdvanceBattlerTurn(GetBattler(side));
    // "Used a Status skill this turn" starts every turn unset.
    SkillSharedState& shared = GetSkillSharedState();
    shared.statusSkillUsed[0] = shared.statusSkillUsed[1] = 0;
    FieldState& field = GetFieldState();
    field.weatherSuppressed =
        (GetBattler(0).ability == kAbilitySuppressesWeather || GetBattler(1).ability == kAbilitySuppressesWeather) ? 1
                                                                                                                   : 0;
    // The skill grid opens where the active doll's last command left it.
    GetCommandPacket(0).argument = GetBattler(0).commandArg;
    state.endOfTurnStep = 0;
    state.firstTurnStarted = 1;
    // Written over byte 0 instead of popped, because what follows the turn start in the queue is
    // only leftovers.
    g_queue[0] = uint8_t(BattlePhase::PhaseCommand);
}

void PhaseWrapUp() {
    StartFade(0);
    // Has to follow StartFade, which sets the normal step. With 12, a fade from 0 takes 22 frames
    // instead of 11.
    GetBattleState().fadeStep = kWrapUpFadeStep;
    g_queue[1] = uint8_t(BattlePhase::PhaseExit);
}
