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

char g_text[128];  // the refusal or run text being shown

Battler& Own() { return GetBattler(0); }
CommandPacket& Packet() { return GetCommandPacket(0); }

std::string SkillName(uint16_t id) { return TypewriterSafeName(GetSkillData(id).name); }
std::string ItemName(uint16_t id) {
    const char* name = TableStringAt(GetItemTable().names, id);
    return TypewriterSafeName(name ? name : "");
}
uint16_t SlotSkill(int slot) { return slot >= 0 && slot < 4 ? Own().skills[slot] : 0; }

void UnlockRefusedLockedSlot(Battler& b) {
    if (b.lockSlot >= 0 && b.lockSlot < 4 && CheckSkillUsable(b, b.lockSlot, 0, b.ability) != SkillUsable) {
        b.lockSlot = -1;
        b.lockTurns = 0;
    }
}

void Finish() {
    BattleSceneState.messageWindowShown = 1;
    ClearMessageWindow();
    CommandMenuState.step = 50;
}

// The network time limit ran out: the first usable skill, or the skill used
// when none can be.
void ChooseAutomatically() {
    Battler& b = Own();
    PlaySoundEffect(SoundConfirm);
    Packet().argument = -1;
    if (CountUsableSkills(b, 0, b.ability) > 0) {
        UnlockRefusedLockedSlot(b);
        CommandMenuState.rememberedSlot = GetBattleSide(0).activeIndex;
        for (int slot = 0; slot < 4; ++slot)
            if (CheckSkillUsable(b, slot, 0, b.ability) == SkillUsable) {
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

bool TimeLimitRanOut() { return BattleSceneState.networkFlag && NetworkTimeLeft() <= 0; }

void CoverAndResumeCommand() {
    StartFade(0);
    GetBattlePhaseQueue()[1] = uint8_t(BattlePhase::PhaseCommand);
}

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
        p.menuCommand = (p.menuCommand + kBattleCommandCount - 1) % kBattleCommandCount;
        PlaySoundEffect(SoundCursor);
    }
    if (!ButtonPressed(ButtonConfirm)) {
        if (TimeLimitRanOut()) ChooseAutomatically();
        return;
    }
    const uint8_t type = GetBattleState().battleType;
    switch (p.menuCommand) {
    case BattleCommandFight:
        PlaySoundEffect(SoundConfirm);
        if (CountUsableSkills(b, 0, b.ability) == 0) {
            b.chosenSkill = kSkillNoSkillsLeft;
            p.skillId = kSkillNoSkillsLeft;
            p.argument = -1;
            Finish();
            break;
        }
        m.step = 2;
        ClearMessageWindow();
        if (GetBattleSide(0).activeIndex == m.rememberedSlot) p.argument = m.rememberedCursor;
        m.rememberedCursor = p.argument;
        m.rememberedSlot = GetBattleSide(0).activeIndex;
        if (p.argument == -1) p.argument = 0;
        break;
    case BattleCommandParty:
        PlaySoundEffect(SoundConfirm);
        CoverAndResumeCommand();
        m.step = 10;
        break;
    case BattleCommandBag:
        if (BattleSceneState.networkFlag || (type == BattleOperator && DollOperator.noItems)) {
            PlaySoundEffect(SoundRefusal);
            break;
        }
        PlaySoundEffect(SoundConfirm);
        CoverAndResumeCommand();
        m.step = 20;
        break;
    default:  // BattleCommandRun
        m.surrenderCursor = SurrenderStay;
        PlaySoundEffect(SoundConfirm);
        m.step = 4;
        ClearMessageWindow();
        break;
    }
}

void StepSkillGrid() {
    CommandMenuStateRecord& m = CommandMenuState;
    CommandPacket& p = Packet();
    Battler& b = Own();
    if (p.argument == -1) p.argument = 0;
    const int slot = p.argument & 3;
    auto moveTo = [&](int target) {
        if (SlotSkill(target) != 0) p.argument = target;
        PlaySoundEffect(SoundCursor);
    };
    if (ButtonPressed(ButtonRight) || ButtonPressed(ButtonLeft)) moveTo(slot ^ 1);
    else if (ButtonPressed(ButtonUp) || ButtonPressed(ButtonDown)) moveTo(slot ^ 2);
    if (ButtonPressed(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        m.step = 1;
        p.menuCommand = 0;
    } else if (ButtonPressed(ButtonConfirm)) {
        PlaySoundEffect(SoundConfirm);
        UnlockRefusedLockedSlot(b);
        ClearMessageWindow();
        BattleSceneState.messageWindowShown = 1;
        const int code = CheckSkillUsable(b, p.argument, 0, b.ability);
        if (code == SkillUsable) {
            b.chosenSkill = b.skills[p.argument & 3];
            m.rememberedCursor = p.argument;
            m.step = 50;
        } else {
            m.step = RefusalStep(code);
            m.messageFrames = 0;
            FormatSkillRefusalText(g_text, code);
        }
        return;
    }
    if (m.step == 2 && TimeLimitRanOut()) ChooseAutomatically();
}

// The run command's answer: a surrender prompt, a refusal text, or leaving.
void StepRun() {
    CommandMenuStateRecord& m = CommandMenuState;
    const uint8_t type = GetBattleState().battleType;
    if (BattleSceneState.networkFlag || IsTournamentBattle()) {
        m.step = 15;
        m.messageFrames = 0;
        return;
    }
    const char* text = nullptr;
    if (type == BattleOperator) text = "Can't run away from a trainer battle!";
    else if (type == BattleSpecialWild) text = "Can't seal an opponent's Puppet!";
    else if (GetBattleState().noEscapeBattle) text = "Can't escape!";
    if (!text) {
        Packet().leaveFlag = 1;
        ClearMessageWindow();
        m.step = 50;
        return;
    }
    BattleSceneState.messageWindowShown = 1;
    if (StepBattleMessage(text, m.messageFrames) == 0) {
        BattleSceneState.messageWindowShown = 0;
        m.step = 1;
    }
}

void StepSurrender() {
    CommandMenuStateRecord& m = CommandMenuState;
    if (m.step == 15) {
        if (++m.messageFrames > 30) m.step = 16;
        return;
    }
    if (ButtonPressed(ButtonRight) || ButtonPressed(ButtonLeft)) {
        m.surrenderCursor ^= 1;
        PlaySoundEffect(SoundCursor);
    }
    if (ButtonPressed(ButtonCancel) || (ButtonPressed(ButtonConfirm) && m.surrenderCursor == SurrenderStay)) {
        PlaySoundEffect(SoundCancel);
        m.step = 1;
    } else if (ButtonPressed(ButtonConfirm)) {
        Packet().leaveFlag = 1;
        Finish();
        PlaySoundEffect(SoundConfirm);
    } else if (TimeLimitRanOut()) {
        m.step = 1;
    }
}

void PlanTurn() {
    PlanCommandTurn();
    ClearMessageWindow();
}

}  // namespace

int RefusalStep(int code) {
    switch (code) {
    case SkillNoSP: return 3;
    case SkillForcedByItem: return 13;
    case SkillStatusByItem: return 14;
    case SkillLocked: return 6;
    case SkillTaunted: return 7;
    case SkillCursed: return 8;
    case SkillClaimed: return 9;
    case SkillForbiddenByAbility: return 12;
    default: return 5;
    }
}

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

void ResetCommandMenuMemory() {
    CommandMenuState.rememberedCursor = 0;
    CommandMenuState.rememberedSlot = 0;
}

void StartCommandTurn() { CommandMenuState.step = 0; }

void BattleCommandMenu() {
    CommandMenuStateRecord& m = CommandMenuState;
    CommandPacket& p = Packet();
    Battler& b = Own();
    switch (m.step) {
    case 0:
        if (BattleSceneState.networkFlag) StartNetworkTimer(kCommandTimeLimitMs);
        BattleSceneState.messageWindowShown = 0;
        if (CommandIsForced(b)) {
            p.menuCommand = 0;
            p.argument = b.commandArg;
            b.chosenSkill = b.lastChosenSkill;
            BattleSceneState.messageWindowShown = 1;
            m.step = 50;
            break;
        }
        if (GetBattleState().battleType == BattleReplay) {
            BattleSceneState.messageWindowShown = 1;
            m.step = 50;
            break;
        }
        b.commandArg = -1;
        b.chosenSkill = 0;
        m.step = 1;
        StepTopMenu();
        break;
    case 1: StepTopMenu(); break;
    case 2: StepSkillGrid(); break;
    case 3: case 5: case 6: case 7: case 8: case 9: case 12: case 13: case 14:
        if (StepBattleMessage(g_text, m.messageFrames) == 0) {
            BattleSceneState.messageWindowShown = 0;
            m.step = 2;
        }
        break;
    case 4: StepRun(); break;
    case 10:
        ClearAndResumeCommand();
        OpenPartyMenu(PartyModeBattle, BattleScene, 1, BattleSceneState.networkFlag);
        CurrentScene = PartyMenuScene;
        m.step = 11;
        break;
    case 11:
        p.switchSlot = PartyMenuResult;
        if (PartyMenuResult == 255) {
            m.step = 1;
            break;
        }
        BattleSceneState.messageWindowShown = 1;
        b.command = LeaveSwitch;
        m.step = 50;
        break;
    case 15: case 16: StepSurrender(); break;
    case 20:
        ClearAndResumeCommand();
        OpenItemMenu(BattleScene, ItemModeBattle, 0);
        CurrentScene = ItemScene;
        m.step = 21;
        break;
    case 21:
        p.itemId = ItemMenuUsedItem;
        if (ItemMenuUsedItem == 0) {
            m.step = 1;
            break;
        }
        BattleSceneState.messageWindowShown = 1;
        m.step = 50;
        break;
    case 50:
        if (p.menuCommand != 0) p.argument = -1;
        b.commandArg = p.argument;
        ClearMessageWindow();
        m.step = 51;
        break;
    case 51:
        if (ChooseOpponentCommand() != 0) break;
        ClearMessageWindow();
        m.step = 52;
        break;
    case 52:
        if (ExchangeBattleCommand() == 1) break;
        m.step = 100;
        break;
    case 100:
        PlanTurn();
        m.step = 101;
        break;
    default: break;
    }
}
