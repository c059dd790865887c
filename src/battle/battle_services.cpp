#include "battle/battle_services.h"

#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/skill_usability.h"
#include "battle/turn_order.h"

namespace {

HeadlessBattleLog g_log;
std::string g_shownText;  // the text in the headless window
bool g_windowEmpty = true;

int HeadlessTypewriter(const char* text, uint8_t, uint8_t) {
    const char* t = text ? text : "";
    if (g_windowEmpty || g_shownText != t) {
        g_log.messages.emplace_back(t);
        g_shownText = t;
        g_windowEmpty = false;
    }
    return 0;
}

int HeadlessHoldFrames() { return 30; }

void HeadlessClearWindow() {
    g_shownText.clear();
    g_windowEmpty = true;
    ++g_log.windowClears;
}

int HeadlessBanner(uint8_t, int side) {
    g_log.banners.push_back(side);
    return 0;
}

void HeadlessSound(int sound) { g_log.sounds.push_back(sound); }

int HeadlessLoad() { return 0; }

void HeadlessIntroMessage() { PopBattlePhase(GetBattlePhaseQueue()); }

// Without a command menu or an opponent's choice, both sides are taken to
// have chosen: the orders are decided from their chosen skills and the turn's
// phases are planned.
void HeadlessCommandMenu() {
    const int8_t priority0 = GetEffectiveSkillRecord(0, 0).priority;
    const int8_t priority1 = GetEffectiveSkillRecord(1, 0).priority;
    DecideSwitchInOrder();
    DecideTurnOrder(nullptr, nullptr, nullptr, nullptr, priority0, priority1, true);
    WriteTurnPlan(GetBattlePhaseQueue());
}

void HeadlessAftermath() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseWrapUp); }

void HeadlessEndScene() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseReturnScene); }

void HeadlessReturnScene() {}

// Without pictures an animation is over in its first frame, after its sound.
int HeadlessAilmentAnimation(uint8_t ailment, int) {
    if (const int sound = AilmentSound(ailment)) HeadlessSound(sound);
    return 0;
}

int HeadlessRecoveryEffect() {
    HeadlessSound(65);
    return 0;
}

constexpr BattleSceneServices kHeadless = {
    HeadlessTypewriter, HeadlessHoldFrames, HeadlessClearWindow, HeadlessBanner,     HeadlessSound,
    HeadlessLoad,       HeadlessIntroMessage, HeadlessCommandMenu, HeadlessAftermath, HeadlessEndScene,
    HeadlessReturnScene, HeadlessAilmentAnimation, HeadlessRecoveryEffect,
};

BattleSceneServices g_services = kHeadless;

}  // namespace

int AilmentSound(int ailment) {
    static constexpr int kSounds[14] = {0, 45, 46, 47, 48, 49, 50, 45, 46, 53, 0, 50, 49, 55};
    return ailment >= 0 && ailment < 14 ? kSounds[ailment] : 0;
}

void ResetAilmentAnimation() {
    BattleState& state = GetBattleState();
    for (int s = 0; s < 2; ++s) state.ailmentAnimFrames[s] = state.ailmentAnimCells[s] = 0;
}

void StartRecoveryEffect(int side, int kind) {
    BattleState& state = GetBattleState();
    state.recoverySide = side == 1 ? 1 : 0;
    state.recoveryKind = kind;
    state.recoveryLevel = 0;
    state.recoveryFrames = 0;
}

BattleSceneServices& GetBattleSceneServices() { return g_services; }

void ResetBattleSceneServices() { g_services = kHeadless; }

HeadlessBattleLog& GetHeadlessBattleLog() { return g_log; }

void ClearHeadlessBattleLog() {
    g_log = HeadlessBattleLog{};
    g_shownText.clear();
    g_windowEmpty = true;
}

int StepBattleMessage(const char* text, int32_t& frames) {
    const BattleSceneServices& scene = GetBattleSceneServices();
    if (scene.RunMessageTypewriter(text, 0, 0) == 1) return 1;
    ++frames;
    if (frames <= scene.MessageHoldFrames()) return 1;
    scene.ClearMessageWindow();
    frames = 0;
    return 0;
}
