#include "battle_scene/battle_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_message.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene_module.h"
#include "battle_scene/background_anim.h"
#include "battle_scene/battle_draw.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/network_battle_links.h"
#include "battle_scene/skill_anim_link.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/effect_anims.h"
#include "battle_scene/sprite_anims.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/aftermath.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"

WildEncounterRecord WildEncounter;
BattleSceneStateRecord BattleSceneState;

const char* const kPlayerTitles[45] = {
    "Newbie Puppeteer", "Puppeteer",        "Ace Puppeteer",  "Veteran Puppeteer", "Puppet Liberation Front",
    "Interviewer",      "Insane",           "Puppet Master",  "Champion",          "Incident Solver",
    "Strongest",        "The Great",        "Villager A",     "Grunt",             "Bird",
    "Outside World",    "Dreamchaser",      "Idol",           "Gentleman",         "Omnipotent",
    "Unknown",          "Attack on",        "Merchant",       "Fugitive",          "Legendary",
    "Righteous",        "Deadline-nearing", "Loner",          "Rebel",             "Contrarian",
    "Shikigami",        "Offensive",        "Descended",      "Phantom",           "Possessed",
    "Iron Resolve",     "Duelist",          "Wandering",      "Destined",          "Undisciplined",
    "Hot-blooded",      "Revenger",         "Drunkard",       "Mass-produced",     "Mastermind",
};

namespace {

constexpr int kIntroWidth = 960 + 64;
constexpr int kIntroSlide = 48;

void SetName(char out[32], const char* name) {
    std::memset(out, 0, 32);
    std::memcpy(out, name, strnlen(name, 31));
}

// A stored doll into a slot, its level from its experience, refilled.
void FillSlotFromStored(PuppetSlot& slot, const StoredPuppet& stored) { CopySlotRecord(&stored, slot, 1); }

void FillWild() {
    BattleSide& own = GetBattleSide(0);
    BattleSide& foe = GetBattleSide(1);
    for (int i = 0; i < 6; ++i) {
        own.slots[i].puppet = *GetPartySlot(uint32_t(i));
        MakeLevel1Puppet(foe.slots[i].puppet);
    }
    PuppetRecord wild{};
    MakePuppet(WildEncounter.style, &wild, WildEncounter.species, WildEncounter.level);
    CopyAndRefreshSlot(foe.slots[0].puppet, &wild, 1);
    SetName(foe.trainerName, wild.nickname);
}

void FillOperator() {
    BattleSide& own = GetBattleSide(0);
    BattleSide& foe = GetBattleSide(1);
    SetName(foe.trainerName, DollOperator.name);
    for (int i = 0; i < 6; ++i) {
        if (DollOperator.tournament) FillSlotFromStored(own.slots[i].puppet, BattlePartyRecords.tournament.puppets[i]);
        else own.slots[i].puppet = *GetPartySlot(uint32_t(i));
        FillSlotFromStored(foe.slots[i].puppet, DollOperator.puppets[i]);
    }
    BattleSceneState.trainerIntroShown = 1;
    BattleSceneState.introOverlayShown = 1;
}

void FillSpecialWild() {
    BattleSide& own = GetBattleSide(0);
    BattleSide& foe = GetBattleSide(1);
    for (int i = 0; i < 6; ++i) {
        MakeLevel1Puppet(own.slots[i].puppet);
        MakeLevel1Puppet(foe.slots[i].puppet);
    }
    PuppetRecord mine{};
    MakeDefaultPuppet(mine);
    CopyAndRefreshSlot(own.slots[0].puppet, &mine, 1);
    PuppetRecord partner = PartnerGiftRecord;
    partner.potentials &= 0xFF000000u;
    CopyAndRefreshSlot(foe.slots[0].puppet, &partner, 1);
    SetName(foe.trainerName, partner.nickname);
}

void FillNetwork() {
    BattleSceneState.networkFlag = 1;
    IncrementBattleCounter();
    FillNetworkBattleSides();
    BattleSceneState.trainerIntroShown = 1;
    BattleSceneState.introOverlayShown = 1;
}

// A replay whose sides could not be read: nothing is sent out, and the first
// turn start, which can't read its words either, ends the playback with its
// error text.
bool g_replaySidesMissing = false;

void FillReplay() {
    g_replaySidesMissing = !FillReplayBattleSides();
    BattleSceneState.trainerIntroShown = 1;
    BattleSceneState.introOverlayShown = 1;
}

void MakeWorkTarget(int& handle, int width, int height) {
    if (handle == 0) handle = MakeRenderTarget(width, height, 1);
}

std::string IntroText() {
    const uint8_t type = GetBattleState().battleType;
    char text[256] = "";
    switch (type) {
    case BattleWild:
    case BattleSpecialWild:
        std::snprintf(text, sizeof text, "Wild %s has appeared!",
                      TypewriterSafeName(GetBattler(1).shownName).c_str());
        break;
    case BattleOperator:
        if (DollOperator.titleText[0])
            std::snprintf(text, sizeof text, "%s %s\\nwould like to battle!",
                          TypewriterSafeName(DollOperator.titleText).c_str(),
                          TypewriterSafeName(DollOperator.name).c_str());
        else
            std::snprintf(text, sizeof text, "%s would like to battle!", TypewriterSafeName(DollOperator.name).c_str());
        break;
    case BattleNetwork:
    case BattleReplay: {
        const uint32_t title = BattlePartyRecords.peerPicked.title;
        std::snprintf(text, sizeof text, "%s %s\\nwould like to battle!", kPlayerTitles[title < 45 ? title : 0],
                      TypewriterSafeName(GetBattleSide(1).trainerName).c_str());
        break;
    }
    default: break;
    }
    return text;
}

}  // namespace

void SetWildBattleParams(uint8_t level, uint8_t style, uint16_t species) {
    WildEncounter.level = level == 0 ? 1 : (level > 100 ? 100 : level);
    WildEncounter.style = style;
    WildEncounter.species = species;
}

int IsTournamentBattle() { return GetBattleState().battleType == BattleOperator && DollOperator.tournament; }

int StartBattle(SceneId returnScene, BattleType battleType, uint16_t opponentId, uint32_t seed, uint8_t noEscape) {
    BattleSceneStateRecord& scene = BattleSceneState;
    scene = BattleSceneStateRecord{};
    scene.opponentId = opponentId;
    scene.messageWindowShown = 1;
    ResetBattleBackground();
    GetBattleSide(0).sideIndex = 0;
    GetBattleSide(1).sideIndex = 1;
    SetName(GetBattleSide(0).trainerName, Progress.playerName);
    // Nothing of an earlier battle stays in the battlers while the sides are filled.
    ResetBattlersForNewBattle();
    uint8_t background = 0;
    switch (battleType) {
    case BattleWild: background = BattleFieldLink.battleBackground(); FillWild(); break;
    case BattleOperator: background = BattleFieldLink.battleBackground(); FillOperator(); break;
    case BattleSpecialWild: background = BattleFieldLink.battleBackground(); FillSpecialWild(); break;
    case BattleNetwork: background = PickedBattleBackground; FillNetwork(); break;
    case BattleReplay: background = PickedBattleBackground; FillReplay(); break;
    default: break;
    }
    // The rules' start: phase queue and battle state cleared, both battlers
    // reset, every slot's start item and party mark, host flags 0 / 1 and the
    // random table drawn from the seed.
    StartBattleRules(battleType, returnScene, noEscape, seed);
    UseBattleSceneServices();
    BattleState& state = GetBattleState();
    state.backgroundKind = background;
    if (battleType == BattleOperator) {
        // What the rules read of the operator's record: how its AI plays,
        // whether the battle follows the tournament's rules, its victory music.
        state.aiLevel = DollOperator.aiLevel;
        state.ruleBattle = DollOperator.tournament;
        state.operatorMusic = DollOperator.victoryMusic;
    }
    RestoreExchangedHostFlags();
    if (battleType == BattleNetwork) RecordBattleSides();
    ResetCommandExchange();
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i) {
            PuppetRecord record{};
            DecodePuppetRecord(&GetBattleSide(s).slots[i].puppet.stored, &record);
            scene.startSpecies[s * 6 + i] = record.species;
        }
    LoadBattleResources();
    if (MessageWindow.enabled) ResetMessageWindow(1);
    return 0;
}

static void RunSetUpPhase() {
    PhaseIntroSetup();  // fade in, then intro, send-out, turn start; the send-out order
    SetUpBattleSides();
    BattleSceneStateRecord& scene = BattleSceneState;
    for (int s = 0; s < 2; ++s) {
        scene.shownPose[s] = PoseNormal;
        scene.actorHold[s] = 0;
        scene.pictureCounter[s] = GetRandom(64);
        scene.statusGlow[s] = 0.0f;
        scene.pictureFrame[s] = scene.hitFrame[s] = scene.faintFrame[s] = 0;
    }
    ResetCommandMenuMemory();
    Aftermath.step = AftermathStart;
    Aftermath.wait = Aftermath.flash = Aftermath.endCounter = 0;
    Aftermath.resultPanelShown = Aftermath.resultsShown = 0;
    Aftermath.sealed = 0;
    // The panel shows the reward of this battle only: none until a drop or
    // a network battle's reward writes one.
    Aftermath.rewardItem = 0;
    Aftermath.rewardQuantity = 0;
    Aftermath.lastTypewriter = TypewriterNothing;
    scene.introWait = scene.introHold = 0;
    ClearMessageWindow();
    scene.slidePosition = 0;
    scene.trainerOverlay = 0;
    scene.resultPanelShown = 0;
    scene.faintOrder = 0;
    ResetEffectAnims();
    ResetDollSpriteAnims();
    ResetDollDrawState();
    for (int i = 0; i < 2; ++i) {
        MakeWorkTarget(BattleImages.bannerTarget[i], 206, 22);
        MakeWorkTarget(BattleImages.dollTarget[i], 128, 128);
    }
    scene.messageColour = MakeColor(0, 0, 0);
    SkillAnimLink.ResetSkillAnimWork();
}

// Whether the intro, its count run, may end: once its text has stood whole
// for the hold every battle text gets. At the usual message speeds the text
// is typed long before the count runs out; at the slow ones it outlasts the
// count, or is typed just before its end.
static bool IntroTextRead(const BattleSceneStateRecord& scene) { return scene.introHold > MessageHoldFrames(); }

void RunIntroPhase() {
    BattleSceneStateRecord& scene = BattleSceneState;
    const std::string text = IntroText();
    const bool typing = RunMessageTypewriter(text.c_str(), 0, 0) == TypewriterTyping;
    scene.introHold = typing ? 0 : scene.introHold + 1;
    if (scene.slidePosition < kIntroWidth) {
        ++scene.introFrames;
        scene.slidePosition = std::min(scene.slidePosition + kIntroSlide, kIntroWidth);
        return;
    }
    ++scene.introWait;
    const uint8_t type = GetBattleState().battleType;
    if (type == BattleWild || type == BattleSpecialWild) {
        scene.slidePosition = 3 * kIntroWidth;
        if (scene.introWait > 90 && IntroTextRead(scene)) {
            scene.introWait = scene.introHold = 0;
            PopBattlePhase(GetBattlePhaseQueue());
        }
    } else if (scene.introWait <= 90) {
        if (scene.trainerOverlay < 512) scene.trainerOverlay += 32;
    } else {
        scene.slidePosition += kIntroSlide;
        if (scene.slidePosition > 2 * kIntroWidth && scene.slidePosition < 3 * kIntroWidth) {
            scene.slidePosition = 3 * kIntroWidth;
            scene.trainerIntroShown = 0;
            scene.trainerOverlay = 255;
        } else if (scene.slidePosition > 3 * kIntroWidth) {
            if (scene.trainerOverlay > 0) scene.trainerOverlay -= 8;
            if (scene.trainerOverlay <= 0 && IntroTextRead(scene)) {
                scene.introOverlayShown = 0;
                scene.introWait = scene.introHold = 0;
                PopBattlePhase(GetBattlePhaseQueue());
            }
        }
    }
    ++scene.introFrames;
}

static void RunLeavePhase() {
    const BattleState& state = GetBattleState();
    const uint8_t type = state.battleType;
    const uint16_t op = BattleSceneState.opponentId;
    if (type == BattleOperator && op < 2048) {
        uint8_t& bits = Progress.operatorDefeatedBits[op / 8];
        const uint8_t bit = uint8_t(1u << (op % 8));
        bits = state.lastBattleResult == 1 ? uint8_t(bits | bit) : uint8_t(bits & ~bit);
    }
    if (type == BattleWild || (type == BattleOperator && !DollOperator.tournament)) {
        for (int i = 0; i < 6; ++i) {
            BattleSlot& slot = GetBattleSide(0).slots[i];
            SetPuppetHeldItem(slot.puppet, slot.startItem);
            *GetPartySlot(uint32_t(i)) = slot.puppet;
        }
    }
    MusicState.fadeOut = 1;
    MusicState.fadeSpeed = 20;
    PhaseWrapUp();  // fade out (step 12), then the release
}

void EndBattleScene() {
    if (MusicState.fadeLevel != 0.0f) return;
    MusicState.requestedBgm = BattleFieldLink.mapMusic();
    MusicState.playFromTop = 0;
    MusicState.loopMusic = 1;
    MusicState.fadeOut = 0;
    MusicState.fadeSpeed = 30;
    GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseReturnScene);
    ReleaseBattleResources();
}

void ReturnFromBattle() {
    CurrentScene = GetBattleState().returnScene;
    BattleFieldLink.rollEncounterSteps();
}

void OpenReplacementMenu(int side) {
    if (side != 0) return;
    OpenPartyMenu(PartyModeBattle, BattleScene, 0, BattleSceneState.networkFlag);
    CurrentScene = PartyMenuScene;
    BattleSceneState.replacementMenuOpen = 1;
}

void BattleSceneUpdate() {
    uint8_t* queue = GetBattlePhaseQueue();
    BattleState& state = GetBattleState();
    if (BattleSceneState.replacementMenuOpen) {
        BattleSceneState.replacementMenuOpen = 0;
        state.partyMenuChoice = PartyMenuResult;
    }
    const uint8_t phase = queue[0];
    bool draw;
    if (phase == uint8_t(BattlePhase::PhaseSendOut) && state.battleType == BattleReplay && g_replaySidesMissing) {
        // Empty sides have nobody to send out (the send-out's battle-end check
        // would end the playback as a tie): the turn start reports the error.
        // The frame is still the send-out's and is drawn like any other.
        g_replaySidesMissing = false;
        state.displayedPhase = BattlePhase(phase);
        PopBattlePhase(queue);
        draw = true;
    } else if (phase == uint8_t(BattlePhase::PhaseIntroSetup)) {
        state.displayedPhase = BattlePhase(phase);
        RunSetUpPhase();
        draw = false;
    } else if (phase == uint8_t(BattlePhase::PhaseWrapUp)) {
        state.displayedPhase = BattlePhase(phase);
        RunLeavePhase();
        draw = true;
    } else {
        draw = RunExchangedBattleFrame(StartCommandTurn);
    }
    // Cancel ends a replay from its first turn on, also during the leave's fade
    // (the leave then starts again from the fade's level, and the release
    // still comes once). Only in the frame whose release has just freed the
    // battle's pictures does a press do nothing: a leave begun again would
    // release them a second time.
    const bool released =
        phase == uint8_t(BattlePhase::PhaseExit) && queue[0] == uint8_t(BattlePhase::PhaseReturnScene);
    if (state.battleType == BattleReplay && state.firstTurnStarted && !released && GetButtonCount(ButtonCancel) == 1) {
        PlaySoundEffect(SoundCancel);
        queue[0] = uint8_t(BattlePhase::PhaseWrapUp);
    }
    // The frame draw itself skips the drawing on skipped frames and for an
    // inactive full-screen window; the dolls' and background's motion goes on.
    if (draw) DrawBattleFrame();
}
