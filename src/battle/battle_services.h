// What the battle rules need of the battle scene: message window, sound
// requests, banners, and the phases that the scene itself runs (loading, the
// opening message, the command menu, the aftermath, leaving). In the game the
// battle scene fills every entry with its own functions, screens and sound
// when a battle starts. Headless programs (the battle simulator, the rules'
// tests) run on the headless defaults: messages and sounds are recorded in
// the headless log, a message is held for 30 frames, every frame-stepped
// presentation service is done at once, the players are scripted or the AI,
// and the scene's phases do the least that keeps the phase machine going.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/skill_doll.h"

struct Battler;

// What the message typewriter answers while it is still typing its text (the
// framework typewriter's TypewriterTyping; any other answer: the text is shown).
constexpr int kMessageStillTyping = 1;

struct BattleSceneServices {
    // The message typewriter: called every frame with the same text;
    // kMessageStillTyping while typing, any other value when the text is shown.
    int (*RunMessageTypewriter)(const char* text, uint8_t advance, uint8_t close);
    // Frames a shown battle message stays (60 at the fast message speed, else 30).
    int (*MessageHoldFrames)();
    // Empties the message window after a held message.
    void (*ClearMessageWindow)();
    // One frame of a side's ability-name banner, counted in the battle state's
    // bannerFrames[side]; 1 while shown, 0 when done.
    int (*StepAbilityBanner)(uint8_t keep, int side);
    // Queues a sound effect.
    void (*RequestSoundEffect)(int sound);
    // PhaseLoad: queues what is not loaded yet; answers the loads still pending.
    int (*LoadBattleResources)();
    // PhaseIntroMessage: the opening message and the opponent's slide-in; pops when done.
    void (*PhaseIntroMessage)();
    // PhaseCommand: both sides' commands; writes the turn plan when both are known.
    void (*BattleCommandMenu)();
    // PhaseAftermath: rewards and the party copied back; then PhaseWrapUp.
    void (*BattleAftermath)();
    // PhaseExit: releases the battle's resources; then PhaseReturnScene.
    void (*EndBattleScene)();
    // PhaseReturnScene: hands control back to the scene the battle returns to.
    void (*PhaseReturnScene)();

    // Colour of the next battle message by the used skill's category
    // (SetMessageColourBySide of the battle scene).
    void (*SetMessageColourBySide)(SkillCategory category);
    // The ailment icon over a side's doll (its sound on the first frame);
    // 1 while running, 0 when done.
    int (*PlayAilmentAnimation)(uint8_t kind, int side);
    // One frame of a side's fainting; at its end the active slot's ailments
    // are cleared and the battler is marked fainted (FinishBattlerFaint).
    int (*RunFaintAnimation)(int side);
    // Fades the side's Magic Barrier, shows its text, then takes it down.
    int (*BreakMagicBarrier)(int side);
    // The doll sprite back at rest.
    void (*ResetBattlerSprite)(Battler& battler);
    // The held-item activation ring on a side's doll.
    void (*StartItemActivationEffect)(int side);
    int (*StepItemActivationEffect)();
    // One frame of the recovery sparkle on the battle state's recoverySide, of
    // its recoveryKind (StartRecoveryEffect sets them); 1 while running, 0
    // when done.
    int (*StepRecoveryEffect)();
    // The skill animations: the shared work area cleared before a skill's
    // animation, and one frame of a skill's animation from a side (1 while it
    // runs; skill id 0 clears the current animation and answers 0).
    void (*ResetSkillAnimWork)();
    int (*RunSkillAnim)(uint16_t skillId, int side);
    // A doll swinging in on its entry arc and growing out of its element
    // shard (1 while running, 0 when done), and a doll withdrawn the same way
    // back; a Start call before the first step of each.
    void (*StartSendOutAnimation)(int side);
    int (*StepSendOutAnimation)(int side);
    void (*StartWithdrawAnimation)(int side);
    int (*StepWithdrawAnimation)(int side);
    // The flash of a thrown sealing item (531-534; others show nothing) over
    // the doll opposite the throwing side; 1 while running, 0 when done.
    void (*StartSealingFlash)(uint16_t item, int side);
    int (*StepSealingFlash)();
    // The player's animation switch as the scene set it for this battle:
    // 1 hides skill animations outside network battles.
    uint8_t hideSkillAnimations;

    // The command exchange: 1 while waiting, 0 when both sides' packets are in
    // place (at once in local battles), -1 after an error.
    int (*ExchangeBattleCommand)();
    // Starts the time limit of a network decision.
    void (*StartNetworkTimer)(int milliseconds);
    // Opens the party menu on a side's battle slots for its replacement; the
    // scene writes the chosen slot into the battle state's partyMenuChoice
    // before the battle runs on.
    void (*OpenPartyMenu)(int side);
    // The item category (5: usable in battle).
    int (*GetItemCategory)(uint16_t item);
    // Requests a music from its start.
    void (*RequestMusic)(int music);
};

// The sound of an ailment's icon animation, 0 for none.
int AilmentSound(int ailment);
// Sets the ailment animation counters of both sides to 0.
void ResetAilmentAnimation();
// Starts the recovery sparkle (kind 0 healing, 1 cure) on a side.
void StartRecoveryEffect(int side, int kind);

// The table in use; the scene writes its entries.
BattleSceneServices& GetBattleSceneServices();
// Puts every entry back to its headless default.
void ResetBattleSceneServices();
// The headless defaults themselves.
const BattleSceneServices& HeadlessBattleSceneServices();

// What the headless defaults have seen, in order.
struct HeadlessBattleLog {
    std::vector<std::string> messages;  // each message once, when it is first typed
    std::vector<int> sounds;
    std::vector<int> banners;           // side of every banner frame
    std::vector<int> skillAnims;        // skill id of every animation played (not the clearing calls)
    std::vector<int> ailmentAnims;      // kind of every ailment animation
    std::vector<int> music;             // every music requested
    int windowClears = 0;
};
HeadlessBattleLog& GetHeadlessBattleLog();
void ClearHeadlessBattleLog();

// What the end of a faint leaves: the active slot's ailments cleared, the
// battler off the field and fainted with the battle's faint stamp.
void FinishBattlerFaint(int side);

// One frame of a held battle message: types `text`, then holds it for
// MessageHoldFrames frames counted in `frames`, then clears the window and
// sets `frames` back to 0. 1 while running, 0 when done.
int StepBattleMessage(const char* text, int32_t& frames);

// --- Headless players ----------------------------------------------------------------
// Who decides for a side when no scene does: the headless command menu, the
// command exchange and the party menu ask them. A side is either scripted
// (the first usable skill, the first puppet that can come out; no random
// draws) or played by the opponent AI at a level (0 random, 1 strategy A,
// 2 strategy B). Both sides start scripted; ResetBattleSceneServices leaves
// them alone.
constexpr int kScriptedPlayer = -1;
void SetHeadlessPlayer(int side, int aiLevel);
