#include "battle/battle_services.h"

#include <cstring>

#include "battle/battle_phase.h"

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
// have chosen, and the turn's phases are planned.
void HeadlessCommandMenu() { WriteTurnPlan(GetBattlePhaseQueue()); }

void HeadlessAftermath() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseWrapUp); }

void HeadlessEndScene() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseReturnScene); }

void HeadlessReturnScene() {}

constexpr BattleSceneServices kHeadless = {
    HeadlessTypewriter, HeadlessHoldFrames, HeadlessClearWindow, HeadlessBanner,     HeadlessSound,
    HeadlessLoad,       HeadlessIntroMessage, HeadlessCommandMenu, HeadlessAftermath, HeadlessEndScene,
    HeadlessReturnScene,
};

BattleSceneServices g_services = kHeadless;

}  // namespace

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
