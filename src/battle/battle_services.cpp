#include "battle/battle_services.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/opponent_ai.h"
#include "battle/turn_phases.h"
#include "data/sound_ids.h"
#include "data/tables.h"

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

int g_players[2] = {kScriptedPlayer, kScriptedPlayer};

// The first puppet other than the active one that can come out; 255 none.
uint8_t ScriptedReplacement(int side) {
    const BattleSide& s = GetBattleSide(side);
    for (int k = 0; k < 6; ++k)
        if (k != s.activeIndex && CanSwitchToSlot(k, s)) return uint8_t(k);
    return 255;
}

bool PeerDecidesHere() {
    const uint8_t type = GetBattleState().battleType;
    return type == BattleNetwork || type == BattleReplay;
}

// The headless command menu: side 0's player chooses, the opponent AI (or,
// in network battles, the peer through the exchange) side 1; when both are
// known the orders are decided and the turn is planned.
//
// The choices are made once per command phase: while the exchange waits for
// the peer, what was sent stays what this side plays.
bool g_commandChosen = false;

void HeadlessCommandMenu() {
    BattleState& state = GetBattleState();
    if (!g_commandChosen) {
        ChooseCommandForSide(0, g_players[0]);
        ChooseOpponentCommand();
        g_commandChosen = true;
    }
    const int exchanged = GetBattleSceneServices().ExchangeBattleCommand();
    if (exchanged == 1) return;
    g_commandChosen = false;
    if (exchanged == -1 || !IsCommandPacketValid(0) || !IsCommandPacketValid(1)) {
        // A refused command ends the battle as a broken connection does.
        CloseBattleAfterExchangeError();
        return;
    }
    PlanCommandTurn();
    state.escapeStep = 0;
}

// Local battles have both packets at once. In network battles and replays
// the peer's decision arrives here: its command in the command phase, else
// its replacement when its puppet fainted or must return.
int HeadlessExchange() {
    if (!PeerDecidesHere()) return 0;
    if (GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand)) {
        ChooseCommandForSide(1, kScriptedPlayer);
        return 0;
    }
    Battler& peer = GetBattler(1);
    CommandPacket& packet = GetCommandPacket(1);
    if (packet.switchSlot == 255 && (peer.fainted || peer.command == LeaveWithdrawn)) packet.switchSlot = ScriptedReplacement(1);
    return 0;
}

void HeadlessPartyMenu(int side) {
    BattleState& state = GetBattleState();
    const int s = side == 1 ? 1 : 0;
    if (g_players[s] >= 0 && !PeerDecidesHere() && SelectReplacementForSide(s, g_players[s]) == 0) {
        state.partyMenuChoice = GetCommandPacket(s).switchSlot;
        return;
    }
    state.partyMenuChoice = ScriptedReplacement(s);
}

void HeadlessNetworkTimer(int) {}
int HeadlessItemCategory(uint16_t item) { return GetItemCategory(item); }
void HeadlessMusic(int music) { g_log.music.push_back(music); }

void HeadlessAftermath() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseWrapUp); }

void HeadlessEndScene() { GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseReturnScene); }

void HeadlessReturnScene() {}

void HeadlessMessageColour(SkillCategory) {}

// Without pictures an animation is over in its first frame, after its sound.
int HeadlessAilmentAnimation(uint8_t kind, int) {
    if (const int sound = AilmentSound(kind)) HeadlessSound(sound);
    g_log.ailmentAnims.push_back(kind);
    return 0;
}

// The whole faint in one frame: its sound, its text, and its end.
int HeadlessFaint(int side) {
    Battler& b = GetBattler(side);
    HeadlessSound(SoundFaint);
    b.spriteMode = PoseFainting;
    b.bindTurns = b.restrictTurns = 0;
    Battler& o = GetOpposingBattler(b);
    o.restrictTurns = 0;
    o.noLeave = 0;
    char text[128];
    std::snprintf(text, sizeof text, side == 1 ? "Enemy %s has fainted!" : "%s has fainted!", b.shownName);
    HeadlessTypewriter(text, 0, 0);
    HeadlessClearWindow();
    FinishBattlerFaint(side);
    return 0;
}

int HeadlessBreakBarrier(int side) {
    HeadlessTypewriter(side == 1 ? "The opponent's Magic Barrier broke!" : "The Magic Barrier broke!", 0, 0);
    HeadlessClearWindow();
    Battler& b = GetBattler(side);
    b.magicBarrier = 0;
    b.barrierStrength = 0;
    return 0;
}

void HeadlessResetSprite(Battler& b) {
    b.spriteX = b.spriteY = 0.0f;
    b.spriteAlpha = 255.0f;
    b.spriteScaleX = b.spriteScaleY = 1.0f;
    b.spriteAngle = 0.0f;
    b.tintColour = 0xFFFFFF;
    b.tintLevel = 0.0f;
    b.spriteLevelB = 255.0f;
    b.spriteFade = 0.0f;
}

void HeadlessStartRing(int) {}
int HeadlessStepRing() {
    HeadlessSound(SoundHeal);
    return 0;
}
int HeadlessStepRecovery() {
    HeadlessSound(SoundRecovery);
    return 0;
}
void HeadlessResetAnimWork() {}
int HeadlessSkillAnim(uint16_t skill, int) {
    if (skill >= 1 && skill <= 1023) g_log.skillAnims.push_back(skill);
    return 0;
}

// A doll's entry and withdrawal take no frames without pictures.
void HeadlessStartSwing(int) {}
int HeadlessSwing(int) { return 0; }
void HeadlessStartSealing(uint16_t, int) {}
int HeadlessStepSealing() { return 0; }

constexpr BattleSceneServices kHeadless = {
    HeadlessTypewriter,    HeadlessHoldFrames,   HeadlessClearWindow,   HeadlessBanner,
    HeadlessSound,         HeadlessLoad,         HeadlessIntroMessage,  HeadlessCommandMenu,
    HeadlessAftermath,     HeadlessEndScene,     HeadlessReturnScene,   HeadlessMessageColour,
    HeadlessAilmentAnimation, HeadlessFaint,     HeadlessBreakBarrier,  HeadlessResetSprite,
    HeadlessStartRing,     HeadlessStepRing,     HeadlessStepRecovery,
    HeadlessResetAnimWork, HeadlessSkillAnim,
    HeadlessStartSwing,    HeadlessSwing,        HeadlessStartSwing,    HeadlessSwing,
    HeadlessStartSealing,  HeadlessStepSealing,  0,
    HeadlessExchange,      HeadlessNetworkTimer, HeadlessPartyMenu,     HeadlessItemCategory,
    HeadlessMusic,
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

const BattleSceneServices& HeadlessBattleSceneServices() { return kHeadless; }

HeadlessBattleLog& GetHeadlessBattleLog() { return g_log; }

void ClearHeadlessBattleLog() {
    g_log = HeadlessBattleLog{};
    g_shownText.clear();
    g_windowEmpty = true;
}

int StepBattleMessage(const char* text, int32_t& frames) {
    const BattleSceneServices& scene = GetBattleSceneServices();
    if (scene.RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return 1;
    ++frames;
    if (frames <= scene.MessageHoldFrames()) return 1;
    scene.ClearMessageWindow();
    frames = 0;
    return 0;
}

void FinishBattlerFaint(int side) {
    Battler& b = GetBattler(side);
    PuppetSlot& slot = BattlerSlot(b);
    slot.ailment1 = slot.ailment2 = 0;
    slot.slotExtra = 0;
    b.onField = 0;
    b.spriteMode = PoseNormal;
    b.hiddenB = 0;
    b.fainted = 1;
    BattleState& state = GetBattleState();
    b.faintStamp = state.faintCounter;
    ++state.faintCounter;
}

void SetHeadlessPlayer(int side, int aiLevel) {
    g_commandChosen = false;
    g_players[side == 1 ? 1 : 0] = aiLevel < 0 ? kScriptedPlayer : aiLevel;
}

