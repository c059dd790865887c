/*
 * Runs side 0's choice for a turn as a state machine: each call of BattleCommandMenu performs the
 * step held in CommandMenuState. The choice gathers in side 0's command packet and battler while
 * the player moves between the top menu, the skill grid, the run prompt and the party and item
 * screens. Every accepted choice meets at CommandStepDecided; then the opponent chooses, the
 * commands are exchanged and the turn is planned. The menu then rests at CommandStepDone until
 * StartCommandTurn begins another turn.
 */
#include "battle_scene/command_menu.h"

#include "battle/opponent_ai.h"
#include "battle/skill_usability.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "data/battle_command_ids.h"
#include "data/doll_operator.h"
#include "data/skill_doll.h"
#include "data/skill_ids.h"
#include "data/tables.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"

CommandMenuStateRecord CommandMenuState;

namespace {

// Formatted once when a skill is refused, then read on each frame of the refusal step, so it must
// outlive the call that fills it. StepRun passes its own literals instead.
char g_text[128];  // the refusal or run text being shown

Battler& Own() { return GetBattler(0); }
CommandPacket& Packet() { return GetCommandPacket(0); }

// The texts these names go into carry typewriter codes such as a written \n, so a name passes
// through TypewriterSafeName before it is inserted.
std::string SkillName(uint16_t id) { return TypewriterSafeName(GetSkillData(id).name); }
std::string ItemName(uint16_t id) {
    const char* name = TableStringAt(GetItemTable().names, id);
    return TypewriterSafeName(name ? name : "");
}
// Gives 0 for a slot outside 0..3, including the -1 of an unset lock, so callers can pass a stored
// slot unchecked. An empty slot reads as 0 too.
uint16_t SlotSkill(int slot) { return slot >= 0 && slot < 4 ? Own().skills[slot] : 0; }
// Every skill check of the menu is made against the opposing doll's ability,
// as the rules make it when the skill is used.
uint16_t FoeAbility() { return GetBattler(1).ability; }

// Lifts a lock whose own skill is refused, for example for lack of SP. Otherwise the lock would
// hold the doll to a skill it cannot use while barring the others.
void UnlockRefusedLockedSlot(Battler& b) {
    if (b.lockSlot >= 0 && b.lockSlot < 4 && CheckSkillUsable(b, b.lockSlot, 0, FoeAbility()) != SkillUsable) {
        b.lockSlot = -1;
        b.lockTurns = 0;
    }
}

// Ends the choice from whatever step the menu is in. The packet's command and argument must be set
// first, because the next call runs CommandStepDecided, which copies the argument into the
// battler.
void Finish() {
    BattleSceneState.messageWindowShown = 1;
    ClearMessageWindow();
    CommandMenuState.step = CommandStepDecided;
}

// The network time limit ran out: a fight, wherever the cursor was, with the
// first usable skill (its slot the argument, so it costs what a chosen skill
// costs), or with the skill used when none can be.
void ChooseAutomatically() {
    Battler& b = Own();
    PlaySoundEffect(SoundConfirm);
    Packet().menuCommand = BattleCommandFight;
    Packet().argument = -1;
    if (CountUsableSkills(b, 0, FoeAbility()) > 0) {
        // Done before the search so that a lock on an unusable skill does not refuse the slots
        // tried below.
        UnlockRefusedLockedSlot(b);
        // rememberedSlot is the active doll's index, while rememberedCursor is a skill slot.
        // Storing both lets the next grid open on the skill chosen here.
        CommandMenuState.rememberedSlot = GetBattleSide(0).activeIndex;
        for (int slot = 0; slot < 4; ++slot)
            if (CheckSkillUsable(b, slot, 0, FoeAbility()) == SkillUsable) {
                Packet().argument = slot;
                b.chosenSkill = b.skills[slot];
                CommandMenuState.rememberedCursor = slot;
                break;
            }
    } else {
        b.chosenSkill = kSkillNoSkillsLeft;
        Packet().skillId = kSkillNoSkillsLeft;
    }
    Finish();
}

// The flag is tested first because the menu starts the timer only in network battles; elsewhere
// the time left says nothing.
bool TimeLimitRanOut() { return BattleSceneState.networkFlag && NetworkTimeLeft() <= 0; }

// Queues the command phase behind the fade, so the menu resumes at the step the caller sets once
// the fade is over.
void CoverAndResumeCommand() {
    StartFade(0);
    GetBattlePhaseQueue()[1] = uint8_t(BattlePhase::PhaseCommand);
}

// Called just before another scene takes over, so this fade plays when the battle scene runs
// again, and the command phase follows it.
void ClearAndResumeCommand() {
    StartFade(1);
    GetBattlePhaseQueue()[1] = uint8_t(BattlePhase::PhaseCommand);
}

void StepTopMenu() {
    CommandMenuStateRecord& m = CommandMenuState;
    CommandPacket& p = Packet();
    Battler& b = Own();
    if (ButtonPressed(ButtonRight)) {
        p.menuCommand = (p.menuCommand + 1) % kBattleCommandCount;
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonPressed(ButtonLeft)) {
        // Adding the count before taking 1 away keeps the value from going negative: from command
        // 0 this gives the last command, where a plain -1 would stay -1 after the remainder.
        p.menuCommand = (p.menuCommand + kBattleCommandCount - 1) % kBattleCommandCount;
        PlaySoundEffect(SoundCursor);
    }
    if (!ButtonPressed(ButtonConfirm)) {
        // The time is looked at only in a frame without a confirm, so a confirm pressed as it runs
        // out is obeyed first.
        if (TimeLimitRanOut()) ChooseAutomatically();
        return;
    }
    const uint8_t type = GetBattleState().battleType;
    switch (p.menuCommand) {
    case BattleCommandFight:
        PlaySoundEffect(SoundConfirm);
        // With no usable skill the grid is skipped: the fight goes ahead with kSkillNoSkillsLeft,
        // and argument -1 says that no slot was chosen.
        if (CountUsableSkills(b, 0, FoeAbility()) == 0) {
            b.chosenSkill = kSkillNoSkillsLeft;
            p.skillId = kSkillNoSkillsLeft;
            p.argument = -1;
            Finish();
            break;
        }
        m.step = CommandStepSkillGrid;
        ClearMessageWindow();
        // The grid reopens on the last skill if the same doll is still fighting: with active index
        // 2 and a remembered 2 and 3, the argument becomes 3. For another doll the packet's own
        // argument stands. The pair is then stored for the current doll, and -1, no slot, becomes
        // the first slot.
        if (GetBattleSide(0).activeIndex == m.rememberedSlot) p.argument = m.rememberedCursor;
        m.rememberedCursor = p.argument;
        m.rememberedSlot = GetBattleSide(0).activeIndex;
        if (p.argument == -1) p.argument = 0;
        break;
    case BattleCommandParty:
        PlaySoundEffect(SoundConfirm);
        CoverAndResumeCommand();
        m.step = CommandStepOpenParty;
        break;
    case BattleCommandBag:
        // A refused bag leaves the step alone, so the player stays in the top menu and hears only
        // the refusal sound.
        if (BattleSceneState.networkFlag || (type == BattleOperator && DollOperator.noItems)) {
            PlaySoundEffect(SoundRefusal);
            break;
        }
        PlaySoundEffect(SoundConfirm);
        CoverAndResumeCommand();
        m.step = CommandStepOpenBag;
        break;
    default:  // BattleCommandRun
        // The prompt opens on staying, so a second confirm goes back to the menu instead of
        // surrendering.
        m.surrenderCursor = SurrenderStay;
        m.messageFrames = 0;  // its refusal is held from the end of its own text
        PlaySoundEffect(SoundConfirm);
        m.step = CommandStepRun;
        ClearMessageWindow();
        break;
    }
}

void StepSkillGrid() {
    CommandMenuStateRecord& m = CommandMenuState;
    CommandPacket& p = Packet();
    Battler& b = Own();
    if (p.argument == -1) p.argument = 0;
    // A side arrow switches the column and up or down the row, each once a
    // frame with its sound however many of its keys are down (right and left
    // together switch once); a side arrow with up or down goes across, then
    // down. A target without a skill keeps the cursor.
    auto move = [&](int flip) {
        // The slots form two rows, 0 1 and 2 3, so flipping bit 0 changes the column and bit 1 the
        // row. From slot 0, right with down goes to 1 and then 3; if slot 1 is empty, the second
        // move starts from 0 and goes to 2.
        const int target = (p.argument & 3) ^ flip;
        if (SlotSkill(target) != 0) p.argument = target;
        PlaySoundEffect(SoundCursor);
    };
    if (ButtonPressed(ButtonRight) || ButtonPressed(ButtonLeft)) move(1);
    if (ButtonPressed(ButtonUp) || ButtonPressed(ButtonDown)) move(2);
    // Cancel only closes the grid: a confirm with it still takes the skill.
    if (ButtonPressed(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        m.step = CommandStepTop;
        p.menuCommand = BattleCommandFight;
    }
    if (ButtonPressed(ButtonConfirm)) {
        PlaySoundEffect(SoundConfirm);
        UnlockRefusedLockedSlot(b);
        ClearMessageWindow();
        BattleSceneState.messageWindowShown = 1;
        const int code = CheckSkillUsable(b, p.argument, 0, FoeAbility());
        if (code == SkillUsable) {
            b.chosenSkill = b.skills[p.argument & 3];
            m.rememberedCursor = p.argument;
            m.step = CommandStepDecided;
            return;  // a skill chosen in the frame the time runs out stays the choice
        }
        m.step = RefusalStep(code);
        m.messageFrames = 0;
        FormatSkillRefusalText(g_text, code);
    }
    // Also reached after a refusal: if the time is out, the automatic choice replaces the refusal
    // step set just above.
    if (TimeLimitRanOut()) ChooseAutomatically();
}

// The run command's answer: a surrender prompt, a refusal text, or leaving.
void StepRun() {
    CommandMenuStateRecord& m = CommandMenuState;
    const uint8_t type = GetBattleState().battleType;
    // These battles are left by surrender, which is asked for first. messageFrames is reset
    // because the pause counts with it.
    if (BattleSceneState.networkFlag || IsTournamentBattle()) {
        m.step = CommandStepSurrenderPause;
        m.messageFrames = 0;
        return;
    }
    // A text left null means that nothing forbids leaving; otherwise the first reason that fits is
    // shown.
    const char* text = nullptr;
    if (type == BattleOperator) text = "Can't run away from a trainer battle!";
    else if (type == BattleSpecialWild) text = "Can't seal an opponent's Puppet!";
    else if (GetBattleState().noEscapeBattle) text = "Can't escape!";
    if (!text) {
        // The escape's texts and, when it fails, the foe's whole action are
        // typed in this turn: the window shows them, as after every other
        // decision.
        Packet().leaveFlag = 1;
        Finish();
        return;
    }
    BattleSceneState.messageWindowShown = 1;
    // An answer of 0 means the message is over; until then the step stays, and this whole check
    // repeats on each frame with the same result.
    if (StepBattleMessage(text, m.messageFrames) == 0) {
        BattleSceneState.messageWindowShown = 0;
        m.step = CommandStepTop;
    }
}

void StepSurrender() {
    CommandMenuStateRecord& m = CommandMenuState;
    if (m.step == CommandStepSurrenderPause) {
        // Counting from 0, the 31st call opens the question. Neither buttons nor the time limit
        // are looked at during the pause.
        if (++m.messageFrames > 30) m.step = CommandStepSurrenderQuestion;
        return;
    }
    // Right or left flips the answer once a frame, both together too.
    if (ButtonPressed(ButtonRight) || ButtonPressed(ButtonLeft)) {
        // The flip needs the two answers' values to differ only in their lowest bit.
        m.surrenderCursor ^= 1;
        PlaySoundEffect(SoundCursor);
    }
    // Cancel answers before confirm: with both pressed the battle goes on,
    // and nothing more of the frame's input is taken.
    if (ButtonPressed(ButtonCancel) || (ButtonPressed(ButtonConfirm) && m.surrenderCursor == SurrenderStay)) {
        PlaySoundEffect(SoundCancel);
        m.step = CommandStepTop;
        return;
    }
    if (ButtonPressed(ButtonConfirm)) {
        Packet().leaveFlag = 1;
        Finish();
        PlaySoundEffect(SoundConfirm);
        return;  // a surrender in the frame the time runs out stands
    }
    // No choice is made here: the top menu sees the same expired time on a following frame without
    // a confirm and fights automatically.
    if (TimeLimitRanOut()) m.step = CommandStepTop;
}

void PlanTurn() {
    PlanCommandTurn();
    ClearMessageWindow();
}

}  // namespace

// Each step answered here must also be in the refusal group of BattleCommandMenu. A step without a
// case there would show no text and leave the menu stuck.
CommandMenuStep RefusalStep(int code) {
    switch (code) {
    case SkillNoSP: return CommandStepRefusedNoSP;
    case SkillForcedByItem: return CommandStepRefusedForcedByItem;
    case SkillStatusByItem: return CommandStepRefusedStatusByItem;
    case SkillLocked: return CommandStepRefusedLocked;
    case SkillTaunted: return CommandStepRefusedTaunted;
    case SkillCursed: return CommandStepRefusedCursed;
    case SkillClaimed: return CommandStepRefusedClaimed;
    case SkillForbiddenByAbility: return CommandStepRefusedByAbility;
    default: return CommandStepRefused;
    }
}

// out must really hold 128 bytes, since the array size in the parameter is not enforced; longer
// texts are cut to fit. The doubled backslash leaves a written \n in the text for the typewriter,
// not a newline character.
void FormatSkillRefusalText(char out[128], int code) {
    Battler& b = Own();
    const std::string item = ItemName(GetBattlerHeldItem(b));
    switch (code) {
    case SkillNoSP: std::snprintf(out, 128, "No SP left for this skill!"); break;
    case SkillForcedByItem:
        std::snprintf(out, 128, "%s is forcing you to use:\\n%s!", item.c_str(), SkillName(SlotSkill(b.repeatSlot)).c_str());
        break;
    case SkillStatusByItem:
        std::snprintf(out, 128, "%s is preventing you from\\nusing status skills!", item.c_str());
        break;
    // The grid has already run UnlockRefusedLockedSlot, so a lock still in force here names a
    // skill that can be used.
    case SkillLocked: std::snprintf(out, 128, "Only %s can be used!", SkillName(SlotSkill(b.lockSlot)).c_str()); break;
    case SkillTaunted: std::snprintf(out, 128, "Only attacking skills can be used!"); break;
    case SkillCursed: std::snprintf(out, 128, "This skill is sealed!"); break;
    case SkillClaimed: std::snprintf(out, 128, "Skills can't be used twice in a row!"); break;
    case SkillForbiddenByAbility:
        std::snprintf(out, 128, "An ability is preventing you from using this\\nskill!");
        break;
    default: std::snprintf(out, 128, "This skill can't be used!"); break;
    }
}

// Zeros mean the first doll with its cursor on the first skill. Without the reset, a doll with the
// same index would inherit a cursor remembered earlier.
void ResetCommandMenuMemory() {
    CommandMenuState.rememberedCursor = 0;
    CommandMenuState.rememberedSlot = 0;
}

void StartCommandTurn() { CommandMenuState.step = CommandStepStart; }

void BattleCommandMenu() {
    CommandMenuStateRecord& m = CommandMenuState;
    CommandPacket& p = Packet();
    Battler& b = Own();
    switch (m.step) {
    case CommandStepStart:
        // Started once per turn, so going back and forth between the menus does not win more time.
        if (BattleSceneState.networkFlag) StartNetworkTimer(kCommandTimeLimitMs);
        BattleSceneState.messageWindowShown = 0;
        // A forced doll repeats its last command without a menu. This must come before commandArg
        // is reset below, because the previous turn's slot is still kept there.
        if (CommandIsForced(b)) {
            p.menuCommand = BattleCommandFight;
            p.argument = b.commandArg;
            b.chosenSkill = b.lastChosenSkill;
            BattleSceneState.messageWindowShown = 1;
            m.step = CommandStepDecided;
            break;
        }
        // A replay asks the player nothing and goes straight on to the shared steps after the
        // choice.
        if (GetBattleState().battleType == BattleReplay) {
            BattleSceneState.messageWindowShown = 1;
            m.step = CommandStepDecided;
            break;
        }
        b.commandArg = -1;
        b.chosenSkill = 0;
        m.step = CommandStepTop;
        // Runs in the same call, so the menu takes input from its first frame.
        StepTopMenu();
        break;
    case CommandStepTop: StepTopMenu(); break;
    case CommandStepSkillGrid: StepSkillGrid(); break;
    case CommandStepRefusedNoSP:
    case CommandStepRefused:
    case CommandStepRefusedLocked:
    case CommandStepRefusedTaunted:
    case CommandStepRefusedCursed:
    case CommandStepRefusedClaimed:
    case CommandStepRefusedByAbility:
    case CommandStepRefusedForcedByItem:
    case CommandStepRefusedStatusByItem:
        // All refusals share this step body; the text alone differs. The time limit is not looked
        // at here but again in the grid.
        if (StepBattleMessage(g_text, m.messageFrames) == 0) {
            BattleSceneState.messageWindowShown = 0;
            m.step = CommandStepSkillGrid;
        }
        break;
    case CommandStepRun: StepRun(); break;
    case CommandStepOpenParty:
        ClearAndResumeCommand();
        OpenPartyMenu(PartyModeBattle, BattleScene, 1, BattleSceneState.networkFlag);
        // OpenPartyMenu prepares the menu, and writing CurrentScene hands over to it. The step
        // moves on now because the next call comes after that screen has returned.
        CurrentScene = PartyMenuScene;
        m.step = CommandStepPartyChosen;
        break;
    case CommandStepPartyChosen:
        p.switchSlot = PartyMenuResult;
        // 255 is a cancelled menu. Index 0 is a real choice, so the test must not be for zero.
        if (PartyMenuResult == 255) {
            m.step = CommandStepTop;
            break;
        }
        BattleSceneState.messageWindowShown = 1;
        b.command = LeaveSwitch;
        m.step = CommandStepDecided;
        break;
    case CommandStepSurrenderPause:
    case CommandStepSurrenderQuestion: StepSurrender(); break;
    case CommandStepOpenBag:
        ClearAndResumeCommand();
        OpenItemMenu(BattleScene, ItemModeBattle, 0);
        CurrentScene = ItemScene;
        m.step = CommandStepBagChosen;
        break;
    case CommandStepBagChosen:
        p.itemId = ItemMenuUsedItem;
        // Here 0 does mean nothing chosen, unlike the party menu's 255.
        if (ItemMenuUsedItem == 0) {
            m.step = CommandStepTop;
            break;
        }
        BattleSceneState.messageWindowShown = 1;
        m.step = CommandStepDecided;
        break;
    case CommandStepDecided:
        // The argument is a skill slot and belongs to a fight alone. If the player opens the grid
        // on slot 2, cancels and uses an item, the 2 is still in the packet and is replaced by -1
        // here.
        if (p.menuCommand != BattleCommandFight) p.argument = -1;
        b.commandArg = p.argument;
        ClearMessageWindow();
        m.step = CommandStepOpponentChooses;
        break;
    case CommandStepOpponentChooses:
        // Any answer but 0 keeps the step, so the opponent is asked again on the next frame.
        if (ChooseOpponentCommand() != 0) break;
        ClearMessageWindow();
        m.step = CommandStepExchange;
        break;
    case CommandStepExchange:
        // While the exchange answers 1 the menu waits here and calls it again each frame; any
        // other answer lets the turn go on.
        if (ExchangeBattleCommand() == 1) break;
        m.step = CommandStepPlanTurn;
        break;
    case CommandStepPlanTurn:
        // Planned only after the exchange, when both sides' commands are settled, and once per
        // turn because the step then moves to CommandStepDone.
        PlanTurn();
        m.step = CommandStepDone;
        break;
    case CommandStepDone: break;
    }
}
