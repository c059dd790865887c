/*
 * Draws the battle's message window and black fade, and gives small definitions of functions and
 * variables the scene and rules link against. Many do nothing or give a fixed answer. The menu
 * openers answer at once, with no choice or with the initial text, so their callers carry on along
 * their cancel path. ChooseOpponentCommand does decide something: it puts side 1's fight command
 * into both the packet and the battler.
 */
#include "battle_scene/battle_scene_pending.h"
#include "battle/skill_usability.h"

#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battler.h"
#include "battle_scene/battle_resources.h"
#include "battle/command_packet.h"
#include "battle_scene/battle_scene.h"
#include "data/progress.h"
#include "framework/fonts.h"
#include "framework/typewriter.h"
#include "platform/draw.h"

// --- Battle frame drawing --------------------------------------------------------------

void DrawBattleFrame() {
    const BattleSceneStateRecord& scene = BattleSceneState;
    if (scene.messageWindowShown) {
        // An image number of 0 or less is skipped, but the text is still drawn. The window starts
        // at y 540 and the text 30 pixels below, at 570.
        if (BattleImages.messageBase > 0) DrawImage(0, 720 - 180, BattleImages.messageBase, 1);
        DrawMessageLines(GetLargeFont(-1), 40, 720 - 150, scene.messageColour, 8, 0);
    }
    const int fade = GetBattleState().fadeLevel;
    if (fade > 0) {
        // The fade comes last so that it darkens the message window too. The blend level stays in
        // force for later drawing, so it is put back to 255 afterwards.
        SetBlendMode(17, fade);
        DrawRect(0, 0, 960, 720, MakeColor(0, 0, 0), 1);
        SetBlendMode(17, 255);
    }
}

int StepAbilityBanner(uint8_t, int) { return 0; }

// --- Statistics upload, party pick --------------------------------------------------------

uint8_t PickedBattleBackground = 0;
void SendBattleStatistics(uint8_t) {}
void BeginPartyPick() {}
// Out-of-range numbers become 0 instead of wrapping: a bare cast would turn -1 into 65535 and
// 65537 into 1.
uint16_t StandPictureNumber(int32_t index) { return index >= 0 && index < 65536 ? uint16_t(index) : 0; }

// --- Skill animation registry ----------------------------------------------------------------

void CallSkillRuleLoadSlots() {}
void CallSkillRuleReleaseSlots() {}

void LoadSkillAnimImages() {}
void FreeSkillAnimImages() {}
void ResetSkillAnimWork() {}

// --- Battle rules still to come --------------------------------------------------------------

uint8_t LastBattleResult = 1;
uint8_t OpponentCommandReady = 0;
int32_t BattlerSealedFlag[2] = {};
int32_t ItemPhaseValues[2] = {};
uint8_t SureEscapeFlag = 0;

// Side 1 fights with its first skill.
int ChooseOpponentCommand() {
    // The packet and battler first get the answer for no usable skill, argument -1 and skill 0,
    // which stands if the loop finds nothing. If slot 0 is refused and slot 1 passes, the argument
    // becomes 1 and the search stops.
    Battler& b = GetBattler(1);
    CommandPacket& packet = GetCommandPacket(1);
    packet.menuCommand = 0;
    packet.argument = -1;
    b.chosenSkill = 0;
    for (int slot = 0; slot < 4; ++slot)
        if (CheckSkillUsable(b, slot, 0, 0) == 0) {
            packet.argument = slot;
            b.chosenSkill = b.skills[slot];
            break;
        }
    b.commandArg = packet.argument;
    OpponentCommandReady = 1;
    // The command menu waits at its opponent step while the answer is not 0, so this choice is
    // complete in one call.
    return 0;
}

// --- Opponents and menus -------------------------------------------------------------------

DollOperatorRecord DollOperator;
uint8_t PartyMenuResult = 255;
uint16_t ItemMenuUsedItem = 0;
char TextInputResult[33] = "";

// 255 means no choice, because 0 is a valid party index; the command menu then goes back to its
// top step.
void OpenPartyMenu(uint8_t, uint8_t, uint8_t, uint8_t) { PartyMenuResult = 255; }
void OpenItemMenu(uint8_t, uint8_t, uint8_t) { ItemMenuUsedItem = 0; }
void OpenTextInput(const char* initialText, uint8_t, uint8_t, const PuppetRecord*) {
    // At most 32 bytes are kept, and the cleared last byte ends the text. initialText must not be
    // null or point into TextInputResult, which is emptied before the copy reads it.
    std::memset(TextInputResult, 0, sizeof TextInputResult);
    std::strncpy(TextInputResult, initialText, sizeof TextInputResult - 1);
}

// --- The field's map ---------------------------------------------------------------------

namespace {
uint16_t SavedMap() { return Progress.currentMap; }
uint8_t NoBackground() { return 0; }
uint8_t NoMusic() { return 0; }
void NoEncounterSteps() {}
}  // namespace

// Each pointer has a function from the start, so callers need no null test. The two middle members
// share a type, so the compiler would not notice them swapped.
BattleFieldLinkRecord BattleFieldLink = {SavedMap, NoBackground, NoMusic, NoEncounterSteps};
