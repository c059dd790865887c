// Phase 4: new puppets enter the field, and everything that happens when a
// puppet enters: the send-out message and swing, White Lily Dance, the four
// traps, the faint check, entry abilities and held items, the appearance
// change and the entry item messages. Both sides in switch-in order.
#include <cstdio>

#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battler.h"
#include "battle/damage_apply.h"
#include "battle/held_item_reactions.h"
#include "battle/phase_common.h"
#include "battle/skill_exec.h"
#include "battle/turn_order.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

BattleState& St() { return GetBattleState(); }

void NextStep() {
    St().sendOutStep += 1;
    St().sendOutSubStep = 0;
    St().sendOutFrames = 0;
}

int Message(const char* text) { return StepBattleMessage(text, St().sendOutFrames); }

void ClearRoutine() {
    St().routineStep = 0;
    St().routineFrames = 0;
}

// Step 0: the sides whose packet names a slot send that puppet out.
void StartSendOut() {
    BattleState& state = St();
    for (int order = 0; order < 2; ++order) {
        const int s = SwitchOrderSide(order);
        BattleSide& side = GetBattleSide(s);
        CommandPacket& packet = GetCommandPacket(s);
        state.sendOutPending[s] = 0;
        if (side.battler.onField || packet.switchSlot == 255) continue;
        if (packet.switchSlot > 5) {  // damaged packet: nobody is sent
            packet.switchSlot = 255;
            continue;
        }
        side.activeIndex = packet.switchSlot;
        LoadActiveBattler(side);
        Scene().StartSendOutAnimation(s);
        state.sendOutPending[s] = 1;
        if (s == 0 && GetBattlerHeldItem(side.battler) == kDoubleDropItem) state.doubleDrop = 1;
    }
    state.sendOutSubStep = 0;
    state.sendOutFrames = 0;
    state.sendOutStep = 1;
    Scene().ClearMessageWindow();
}

// Steps 1, 2: the send-out message and swing of one side. 1 while running.
int SendOutMessage(int s) {
    BattleState& state = St();
    if (!state.sendOutPending[s]) return 0;
    BattleSide& side = GetBattleSide(s);
    Battler& b = side.battler;
    CommandPacket& packet = GetCommandPacket(s);
    char text[160];
    if (packet.draggedOut) {
        char name[32];
        ShownName(name, s);
        std::snprintf(text, sizeof text, "%s was dragged out into\\nbattle!", name);
    } else if (s == 0) {
        std::snprintf(text, sizeof text, "Go! %.32s!", b.shownName);
    } else {
        std::snprintf(text, sizeof text, "%.32s sent out %.32s!", side.trainerName, b.shownName);
    }
    const int half = Scene().MessageHoldFrames() / 2;
    if (state.sendOutSubStep == 0) {
        if (Scene().RunMessageTypewriter(text, 0, 0) == 1) return 1;
        if (state.sendOutFrames < half) {
            ++state.sendOutFrames;
            if (state.sendOutFrames < half) return 1;
        }
        state.sendOutSubStep = 1;
    }
    b.onField = 1;
    if (Scene().StepSendOutAnimation(s)) return 1;
    packet.switchSlot = 255;
    packet.draggedOut = 0;
    state.sendOutFrames = 0;
    Scene().ClearMessageWindow();
    return 0;
}

// Steps 4, 5: White Lily Dance heals a puppet entering its side.
int WhiteLily(int s) {
    BattleState& state = St();
    Battler& b = GetBattler(s);
    if (b.turnsOnField != 0 || !b.whiteLilyPending) return 0;
    PuppetSlot& slot = BattlerSlot(b);
    enum { Decide, Sparkle, Healed, Failed };
    if (state.sendOutSubStep == Decide) {
        NormaliseAilmentBytes(slot);
        const bool fails = (GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer) ||
                           slot.ailment1 == AilmentWeakened || slot.ailment2 == AilmentWeakened;
        if (fails) {
            state.sendOutSubStep = Failed;
        } else {
            HealPuppetSlot(999, slot);
            slot.ailment1 = slot.ailment2 = 0;
            slot.slotExtra = 0;
            StartRecoveryEffect(s, 0);
            state.sendOutSubStep = Sparkle;
        }
    }
    if (state.sendOutSubStep == Sparkle) {
        if (Scene().StepRecoveryEffect()) return 1;
        state.sendOutSubStep = Healed;
    }
    char text[160];
    if (state.sendOutSubStep == Healed) {
        char name[32];
        ShownName(name, s);
        std::snprintf(text, sizeof text, "%s was healed due to the\\neffects of White Lily Dance!", name);
    } else {
        std::snprintf(text, sizeof text, "White Lily Dance failed...");
    }
    if (Message(text)) return 1;
    b.whiteLilyPending = 0;
    return 0;
}

bool TypeImmuneTo(const Battler& b, int attackType) {
    const TypeChart& chart = GetTypeChart();
    return chart.chart[attackType][b.type1 % kTypeCount] == 0.0 ||
           (b.type2 != TypeNone && chart.chart[attackType][b.type2 % kTypeCount] == 0.0);
}

}  // namespace

// HP a puppet loses to the Mine Trap's layers; 0 when it is immune. The AI's
// estimate exempts kAbilityCatchesEarth always unless `weatherAware`.
int MineTrapLoss(const Battler& b, int layers, bool weatherAware) {
    if (layers <= 0) return 0;
    if (TypeImmuneTo(b, 5) || b.ability == kAbilityNoIndirectDamage) return 0;
    if (b.ability == kAbilityCatchesEarth) {
        const FieldState& field = GetFieldState();
        if (!weatherAware || !(field.weather == WeatherDuststorm && field.weatherSuppressed == 0)) return 0;
    }
    const int maxHP = GetBattlerMaxHP(b);
    int loss = layers == 1 ? maxHP / 8 : layers == 2 ? maxHP / 6 : layers == 3 ? maxHP / 4 : 1;
    return loss < 1 ? 1 : loss;
}

// HP lost to the Stealth Trap: max HP times both Steel factors, / 8.
int StealthTrapLoss(const Battler& b) {
    if (b.ability == kAbilityNoIndirectDamage) return 0;
    const TypeChart& chart = GetTypeChart();
    double factor = chart.chart[TypeSteel][b.type1 % kTypeCount];
    if (b.type2 != TypeNone) factor *= chart.chart[TypeSteel][b.type2 % kTypeCount];
    const int loss = int(GetBattlerMaxHP(b) * factor) / 8;
    return loss < 1 ? 1 : loss;
}

namespace {

// Steps 6-13: one trap on one side. 1 while running.
int Trap(int trap, int s) {
    BattleState& state = St();
    Battler& b = GetBattler(s);
    if (b.turnsOnField != 0) return 0;
    uint8_t* hit[4] = {&b.mineTrapHit, &b.stealthTrapHit, &b.bindTrapHit, &b.poisonTrapHit};
    if (*hit[trap] && state.sendOutSubStep == 0) return 0;
    char name[32], text[160];
    ShownName(name, s);
    enum { Decide = 0, Show = 1, After = 2, Clear = 3 };
    if (state.sendOutSubStep == Decide) {
        *hit[trap] = 1;
        if (!IsBattlerActive(b)) return 0;
        switch (trap) {
        case 0: {
            const int loss = MineTrapLoss(b, b.mineTrap, true);
            if (loss <= 0) return 0;
            DamageBattlerHP(b, loss);
            break;
        }
        case 1:
            if (!b.stealthTrap || b.ability == kAbilityNoIndirectDamage) return 0;
            DamageBattlerHP(b, StealthTrapLoss(b));
            break;
        case 2:
            if (!b.bindTrap || b.type1 == TypeDark || b.type2 == TypeDark) return 0;
            break;
        case 3: {
            if (b.poisonTrap <= 0 || b.ability == kAbilityCatchesEarth || b.ability == kAbilityCatchesPoison) return 0;
            if (b.type1 == TypePoison || b.type2 == TypePoison) {
                state.sendOutSubStep = Clear;
                break;
            }
            if (b.rainbowTurns > 0) return 0;
            const int code = CanInflictAilment(s, b.poisonTrap >= 2 ? 7 : 1, 0, 0);
            if (code != InflictOk && code != InflictUpgrade) return 0;
            break;
        }
        }
        if (state.sendOutSubStep == Decide) state.sendOutSubStep = Show;
    }
    if (state.sendOutSubStep == Clear) {
        std::snprintf(text, sizeof text, "%s cleared the Poison Trap!", name);
        if (Message(text)) return 1;
        b.poisonTrap = 0;
        return 0;
    }
    static const char* const kTexts[4] = {"%s fell for the Mine Trap!", "%s fell for the Stealth Trap!",
                                          "%s fell for the Bind Trap!", "%s fell for the Poison Trap!"};
    if (state.sendOutSubStep == Show) {
        std::snprintf(text, sizeof text, kTexts[trap], name);
        if (Message(text)) return 1;
        state.sendOutSubStep = After;
        state.statChangeStep = 0;
        state.ailmentStep = 0;
    }
    if (trap == 2) return RunStatStageChange(StatSpeed, s, -1, 1, 1, 0, nullptr);
    if (trap == 3) return InflictAilmentWithMessage(b.poisonTrap >= 2 ? 7 : 1, s, 0);
    return 0;
}

// Steps 50, 51.
int FaintCheck(int s) {
    Battler& b = GetBattler(s);
    if (b.fainted || !b.onField || BattlerSlot(b).hp > 0) return 0;
    return Scene().RunFaintAnimation(s);
}

// Steps 58, 59.
int EntryItemMessage(int s) {
    Battler& b = GetBattler(s);
    if (b.turnsOnField != 0 || b.ability == kAbilityNoOwnItems || b.ability == kAbilityIgnoresAll || b.entryItemShown)
        return 0;
    char name[32], text[200];
    ShownName(name, s);
    const uint16_t item = CanUseHeldItem(b) ? GetBattlerHeldItem(b) : 0;
    const Battler& o = GetOpposingBattler(b);
    int holds = 1;
    if (item == kFloatStone && b.onField) {
        std::snprintf(text, sizeof text, "%s is floating with a Float\\nStone!", name);
    } else if (item == kOutlookGlasses && o.onField) {
        holds = 2;
        const uint16_t foeItem = GetBattlerHeldItem(o);
        if (foeItem == 0)
            std::snprintf(text, sizeof text, "%s can see that the foe has no\\nitem with their Outlook Glasses!", name);
        else
            std::snprintf(text, sizeof text, "%s can see the foe's\\n%swith their Outlook\\nGlasses!", name,
                          TableStringAt(GetItemTable().names, foeItem));
    } else if (item == kSealingThread && b.onField) {
        std::snprintf(text, sizeof text, "%s has set the Sealing Thread!", name);
    } else {
        b.entryItemShown = 1;
        return 0;
    }
    BattleState& state = St();
    if (Scene().RunMessageTypewriter(text, 0, 0) == 1) return 1;
    ++state.sendOutFrames;
    if (state.sendOutFrames <= Scene().MessageHoldFrames() * holds) return 1;
    Scene().ClearMessageWindow();
    state.sendOutFrames = 0;
    b.entryItemShown = 1;
    return 0;
}

void FinishSendOut() {
    BattleState& state = St();
    FieldState& field = GetFieldState();
    field.weatherSuppressed =
        (GetBattler(0).ability == kAbilitySuppressesWeather || GetBattler(1).ability == kAbilitySuppressesWeather) ? 1
                                                                                                                   : 0;
    state.sendOutSubStep = 0;
    uint8_t* queue = GetBattlePhaseQueue();
    if (CheckBattleEnd() == 0) QueueBattleClose(queue);
    PopBattlePhase(queue);
    state.switchStep = 0;
    SkillActionState& action = GetSkillActionState();
    action.actionStep = action.actionSubStep = action.actionFrames = 0;
    action.skillBounced = 0;
    state.recomputeSwitchOrder = 0;
}

}  // namespace

void RunSendOutPhase() {
    BattleState& state = St();
    for (;;) {
        const int step = state.sendOutStep;
        switch (step) {
        case 0:
            StartSendOut();
            continue;
        case 1:
        case 2:
            if (SendOutMessage(SwitchOrderSide(step - 1))) return;
            NextStep();
            if (step == 2) continue;
            return;
        case 3:
            if (state.recomputeSwitchOrder) {
                DecideSwitchInOrder();
                ClearRoutine();
            }
            SnapshotStatStages(0);
            SnapshotStatStages(1);
            NextStep();
            return;
        case 4: case 5:
            if (WhiteLily(SwitchOrderSide(step - 4))) return;
            NextStep();
            return;
        case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
            if (Trap((step - 6) / 2, SwitchOrderSide((step - 6) % 2))) return;
            NextStep();
            return;
        case 14:
            state.sendOutSubStep = 0;
            state.sendOutStep = 50;
            return;
        case 50: case 51:
            if (FaintCheck(SwitchOrderSide(step - 50))) return;
            NextStep();
            return;
        case 52: case 53: {
            if (state.sendOutSubStep == 0) {
                ClearRoutine();
                state.sendOutSubStep = 1;
            }
            const int s = SwitchOrderSide(step - 52);
            const Battler& b = GetBattler(s);
            if (b.turnsOnField == 0 && !b.entryAbilityDone && IsBattlerActive(b) && RunEntryAbility(s)) return;
            NextStep();
            return;
        }
        case 54: {
            // Held-item triggers, then stat mirrors, each for order 0 then 1.
            int& sub = state.sendOutSubStep;
            while (sub < 8) {
                if (sub % 2 == 0) {
                    ClearRoutine();
                    GetSkillSharedState().reactionStep = 0;
                    ++sub;
                }
                const int k = sub / 2;
                const int running = k < 2 ? HeldItemReaction(k) : RunStatMirrorAbility(k - 2);
                if (running) return;
                ++sub;
            }
            state.sendOutSubStep = 0;
            state.sendOutStep = 56;
            return;
        }
        case 56: case 57:
            if (state.sendOutSubStep == 0) {
                ClearRoutine();
                state.sendOutSubStep = 1;
            }
            if (RunForm311Trigger(SwitchOrderSide(step - 56))) return;
            ClearRoutine();
            NextStep();
            return;
        case 58: case 59:
            if (EntryItemMessage(SwitchOrderSide(step - 58))) return;
            NextStep();
            return;
        case 60:
            for (int s = 0; s < 2; ++s)
                if (GetBattler(s).turnsOnField == 0) GetBattler(s).actedThisTurn = 1;
            state.sendOutStep = 100;
            return;
        case 100:
            FinishSendOut();
            return;
        default:
            state.sendOutStep = 100;
            return;
        }
    }
}
