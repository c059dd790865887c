/*
 * Joins the battle scene to the framework and to the battle rules by filling tables of function
 * pointers. RegisterBattleSceneModule installs the scene's update, its start-up and frame-end
 * hooks and the network session link. UseBattleSceneServices separately fills the services through
 * which the rules reach the scene. The small wrappers here exist because the tables' signatures
 * differ from the functions behind them, or because a value has to be read at the moment of the
 * call.
 */
#include "battle_net/command_exchange.h"
#include "battle_scene/battle_scene_module.h"

#include "battle/battle_services.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/battle_message.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/network_battle_links.h"
#include "battle_scene/effect_anims.h"
#include "battle_scene/skill_anim_link.h"
#include "battle_scene/sprite_anims.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/doll_pictures.h"
#include "battle_net/network_session.h"
#include "data/tables.h"
#include "framework/game_hooks.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "platform/text_input.h"

namespace {

// The cast keeps the low eight bits of the sound number, so 257 would play as sound 1.
void RequestSound(int sound) { PlaySoundEffect(uint8_t(sound)); }
void NetworkTimer(int milliseconds) { StartNetworkTimer(milliseconds); }
int SceneLoadResources() { return LoadBattleResources(); }
// The skill animation registry sits above the scene: reached through its link.
void ResetAnimWork() { SkillAnimLink.ResetSkillAnimWork(); }
// SkillAnimLink is looked up at each call, not when the services are filled, so a registry that
// joins the link later is still reached.
int RunAnim(uint16_t skillId, int side) { return SkillAnimLink.RunSkillAnim(skillId, side); }

int ItemCategory(uint16_t item) { return GetItemCategory(item); }
// The victory music, from its start.
void RequestMusicFromStart(int music) {
    // Both fields are a request left in MusicState; this function starts no playback itself.
    MusicState.requestedBgm = uint8_t(music);
    MusicState.playFromTop = 1;
}

bool SessionCancelPressed() { return ButtonPressed(ButtonCancel); }
bool SessionConfirmPressed() { return ButtonPressed(ButtonConfirm); }
void SessionSound(int sound) { PlaySoundEffect(uint8_t(sound)); }
void SessionClipboard(const char* text) { SetClipboardText(text); }
uint32_t SessionRuleSet() { return uint32_t(Settings.networkRules); }
void FullWidthTurnNumber(char* out, int size, int32_t value) { FormatFullWidthNumber(out, size, value, 1); }

// Network sessions and the battle exchange run on the scene's buttons, sounds
// and settings.
int UseNetworkSessionLink() {
    NetworkSessionLink& link = GetNetworkSessionLink();
    link.cancelPressed = SessionCancelPressed;
    link.confirmPressed = SessionConfirmPressed;
    link.playSound = SessionSound;
    link.setClipboard = SessionClipboard;
    link.beginPartyPick = BeginPartyPick;
    // A function, not a copied value: the session gets the rule setting as it stands when it asks,
    // not as it stood at registration.
    link.ruleSet = SessionRuleSet;
    link.standPicture = StandPictureNumber;
    link.formatTurnNumber = FullWidthTurnNumber;
    return 0;
}

}  // namespace

int InitCommandPackets() {
    // Both sides get the same twelve values, matched to CommandPacket's members by position.
    // Reordering the struct would put the -1, the 255 or kBattleDataVersion into a different
    // member.
    for (int s = 0; s < 2; ++s) GetCommandPacket(s) = CommandPacket{0, -1, 0, 255, 0, 0, 0, 0, kBattleDataVersion, 0, 0, 0};
    return 0;
}

void UseBattleSceneServices() {
    BattleSceneServices& s = GetBattleSceneServices();
    // The typewriter's function goes to the rules directly, with no wrapper to translate its
    // answer, so both sides must use one value for a text still being typed. If either constant
    // changes, the build stops here.
    static_assert(kMessageStillTyping == TypewriterTyping);
    s.RunMessageTypewriter = RunMessageTypewriter;
    s.MessageHoldFrames = MessageHoldFrames;
    s.ClearMessageWindow = ClearMessageWindow;
    s.StepAbilityBanner = StepAbilityBanner;
    s.RequestSoundEffect = RequestSound;
    s.LoadBattleResources = SceneLoadResources;
    s.PhaseIntroMessage = RunIntroPhase;
    s.BattleCommandMenu = BattleCommandMenu;
    s.BattleAftermath = BattleAftermath;
    s.EndBattleScene = EndBattleScene;
    s.PhaseReturnScene = ReturnFromBattle;
    s.SetMessageColourBySide = SetMessageColourBySide;
    s.ResetSkillAnimWork = ResetAnimWork;
    s.RunSkillAnim = RunAnim;
    s.ExchangeBattleCommand = ExchangeBattleCommand;
    s.StartNetworkTimer = NetworkTimer;
    s.PlayAilmentAnimation = PlayAilmentAnimation;
    s.RunFaintAnimation = RunFaintAnimation;
    s.BreakMagicBarrier = BreakMagicBarrier;
    s.ResetBattlerSprite = ResetBattlerSprite;
    s.StartItemActivationEffect = StartItemActivationEffect;
    s.StepItemActivationEffect = StepItemActivationEffect;
    s.StepRecoveryEffect = StepRecoveryEffect;
    s.StartSendOutAnimation = StartSendOutAnimation;
    s.StepSendOutAnimation = StepSendOutAnimation;
    s.StartWithdrawAnimation = StartWithdrawAnimation;
    s.StepWithdrawAnimation = StepWithdrawAnimation;
    s.StartSealingFlash = StartSealingFlash;
    s.StepSealingFlash = StepSealingFlash;
    // Despite the member's name this is not the general OpenPartyMenu with its mode and return
    // scene: the rules pass a side, and OpenReplacementMenu works out the rest.
    s.OpenPartyMenu = OpenReplacementMenu;
    s.GetItemCategory = ItemCategory;
    s.RequestMusic = RequestMusicFromStart;
    // The player's animation switch, read once for the battle: the rules never
    // read the settings.
    s.hideSkillAnimations = Settings.battleAnimations == 1 ? 1 : 0;
}

void RegisterBattleSceneModule() {
    SetSceneUpdate(BattleScene, BattleSceneUpdate);
    AddGameHook(HookStaticRecords, InitCommandPackets);
    AddGameHook(HookStaticRecords, InitBattlePartyRecords);
    // Called directly and not added as a hook, so the link is complete as soon as registration
    // ends.
    UseNetworkSessionLink();
    AddGameHook(HookLoadStartupTables, LoadDollImageFlags);
    // Release waits for the end of the frame, so marking an image does not take it away while that
    // frame may still be drawing it.
    AddGameHook(HookFrameEnd, ReleaseMarkedDollImages);
}
