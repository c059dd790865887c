// Phase 14: the end of a turn. Timed conditions count down, damage and
// healing between turns are dealt, fainted puppets are replaced, and the turn
// start or the battle's close follows. Per-side steps run for the first side
// of the switch-in order, then the second.
#include <array>
#include <cstdio>

#include "battle/ability_triggers.h"
#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battler.h"
#include "battle/damage_apply.h"
#include "battle/held_item_reactions.h"
#include "battle/opponent_ai.h"
#include "battle/phase_common.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "battle/weather.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/skill_doll.h"
#include "data/sound_ids.h"
#include "data/type_ids.h"

namespace {

BattleState& St() { return GetBattleState(); }
int& Inner() { return St().drainStep; }

constexpr char kSideNames[2][32] = {"Your side", "Enemy's side"};

int Message(const char* text) { return StepBattleMessage(text, St().endTurnFrames); }

// Counts a counter down; true when it reached 0 in this call.
template <typename T>
bool CountDown(T& counter) {
    if (counter < 1) return false;
    counter = T(counter - 1);
    return counter == 0;
}

// A packed counter counted down through a copy.
#define COUNT_DOWN(field) ([&] { auto v_ = (field); const bool z_ = CountDown(v_); (field) = v_; return z_; }())

void ClearRoutine() { St().routineStep = St().routineFrames = 0; }

// Heal or, under the Suzaku reversal, harm a battler between turns.
int HealOrHarm(int s, int amount, const char* healText, const char* harmText) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    char name[32], text[200];
    ShownName(name, s);
    if (k == 0) {
        const int health = BattlerHealthState(b);
        if (health == -1) return 0;
        if (GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer) {
            DamageBattlerHP(b, amount);
            k = 3;
        } else {
            if (health == 1 || health == 2) return 0;
            HealBattlerHP(b, amount);
            StartRecoveryEffect(s, 0);
            k = 1;
        }
    }
    if (k == 1) {
        if (Scene().StepRecoveryEffect()) return 1;
        k = 2;
    }
    std::snprintf(text, sizeof text, k == 2 ? healText : harmText, name);
    return Message(text);
}

// The drained side D's Drain Seed.
int RunDrainSeed(int d) {
    Battler& B = GetBattler(d);
    const int sd = 1 - d;
    Battler& S = GetBattler(sd);
    int& k = Inner();
    char bName[32], sName[32], text[200];
    ShownName(bName, d);
    ShownName(sName, sd);
    enum { Start, Banner, Anim, Drain, Both, Sparkle, Siphon };
    if (k == Start) {
        if (!IsBattlerActive(B) || !IsBattlerActive(S) || !B.drainSeeded || B.ability == kAbilityNoIndirectDamage)
            return 0;
        St().bannerFrames[d] = 0;
        k = B.ability == kAbilityAbsorbsPoison ? Banner : Anim;
        // The drain's animation starts on a cleared work area, in the frame of its first step.
        if (k == Anim) Scene().ResetSkillAnimWork();
    }
    if (k == Banner) {
        if (Scene().StepAbilityBanner(0, d)) return 1;
        k = Anim;
        Scene().ResetSkillAnimWork();
    }
    if (k == Anim) {
        if (Scene().RunSkillAnim(1023, sd)) return 1;
        k = Drain;
    }
    if (k == Drain) {
        int drained = DamageBattlerHP(B, GetBattlerMaxHP(B) / 8);
        if ((GetFieldState().terrain == TerrainSuzaku && S.ability != kAbilitySuzakuHealer) ||
            B.ability == kAbilityAbsorbsPoison) {
            DamageBattlerHP(S, drained);
            k = Both;
        } else {
            k = Siphon;
            if (BattlerHealthState(S) == 0) {
                if (BattlerHasItem(S, kDrainBoostItem)) drained = int(drained * 1.3);
                if (S.ability == kAbilityDrainBoost) drained = int(drained * 1.3);
                HealBattlerHP(S, drained);
                StartRecoveryEffect(sd, 0);
                k = Sparkle;
            }
        }
    }
    if (k == Sparkle) {
        if (Scene().StepRecoveryEffect()) return 1;
        k = Siphon;
    }
    if (k == Both)
        std::snprintf(text, sizeof text, "%s and %s both\\nlost their health to Suzaku!", bName, sName);
    else
        std::snprintf(text, sizeof text, "%s had their health siphoned\\nfrom Drain Seed!", bName);
    return Message(text);
}

// Poison (kind 1) or burn (kind 2) damage.
int AilmentDamage(int s, int kind) {
    Battler& b = GetBattler(s);
    PuppetSlot& slot = BattlerSlot(b);
    int& k = Inner();
    const int heavy = kind == 1 ? 7 : 8;
    if (k == 0) {
        NormaliseAilmentBytes(slot);
        if (!IsBattlerActive(b)) return 0;
        if (!(slot.ailment1 == kind || slot.ailment2 == kind || slot.ailment1 == heavy)) return 0;
        if (b.ability == kAbilityNoIndirectDamage || (kind == 1 && b.ability == kAbilityPoisonHeals)) return 0;
        ResetAilmentAnimation();
        k = 1;
    }
    if (k == 1) {
        if (Scene().PlayAilmentAnimation(uint8_t(kind), s)) return 1;
        ResetAilmentAnimation();
        const int maxHP = GetBattlerMaxHP(b);
        if (slot.ailment1 == heavy) {
            int32_t count;
            if (kind == 1) count = ++b.badPoisonCount;
            else count = ++b.heavyBurnCount;
            DamageBattlerHP(b, count * (maxHP / 16));
        } else {
            DamageBattlerHP(b, maxHP / 8);
        }
        k = 2;
    }
    char name[32], text[160];
    ShownName(name, s);
    std::snprintf(text, sizeof text, kind == 1 ? "%s took damage from poison!" : "%s took damage from burn!", name);
    return Message(text);
}

// The countdowns that only show a message when they run out, by step: a side
// condition names the side; a battler's counter names the doll and, unless
// `anywhere`, runs only while it is on the field.
struct Countdown {
    int step;
    bool side;
    bool anywhere;
    bool (*countDown)(Battler&);  // true when the counter reached 0 now
    const char* text;
};

constexpr Countdown kCountdowns[] = {
    {17, true, false, [](Battler& b) { return CountDown(b.fieldProtectTurns); },
     "%s had their Field Protect wear\\noff!"},
    {18, true, false, [](Battler& b) { return CountDown(b.fieldBarrierTurns); },
     "%s had their Field Barrier wear\\noff!"},
    {20, true, false, [](Battler& b) { return CountDown(b.waterVeilTurns); }, "%s had their Veil of Water wear\\noff!"},
    {19, true, false, [](Battler& b) { return CountDown(b.tailwindTurns); },
     "%s had their Wind God's Protection\\nwear off!"},
    {21, true, false, [](Battler& b) { return CountDown(b.rainbowTurns); },
     "%s had their Lucky Rainbow effects\\nwear off!"},
    {22, false, false, [](Battler& b) { return COUNT_DOWN(b.stanceTurns); }, "%s restored their stance!"},
    {24, false, false, [](Battler& b) { return COUNT_DOWN(b.tauntTurns); }, "%s has recovered their cool!"},
    {25, false, false, [](Battler& b) { return COUNT_DOWN(b.curseTurns); }, "%s released the curse on their\\nskill!"},
    {26, false, true, [](Battler& b) { return COUNT_DOWN(b.sealTurns); }, "%s had their seal released!"},
};

// The countdown of each per-side step, by step number: every step of both
// sides asks on every frame of the end of the turn.
constexpr int kStepLimit = 32;
constexpr auto kCountdownOf = [] {
    std::array<const Countdown*, kStepLimit> of{};
    for (const Countdown& c : kCountdowns) of.at(size_t(c.step)) = &c;
    return of;
}();

int RunCountdown(const Countdown& c, int s) {
    int& k = Inner();
    Battler& b = GetBattler(s);
    if (k == 0) {
        if (!c.side && !c.anywhere && !IsBattlerActive(b)) return 0;
        if (!c.countDown(b)) return 0;
        k = 1;
    }
    char name[32], out[160];
    if (c.side)
        std::snprintf(out, sizeof out, c.text, kSideNames[s]);
    else {
        ShownName(name, s);
        std::snprintf(out, sizeof out, c.text, name);
    }
    return Message(out);
}

int FaintCheck(int s) {
    Battler& b = GetBattler(s);
    if (b.fainted || !b.onField) return 0;
    if (BattlerSlot(b).hp > 0) return 0;
    return Scene().RunFaintAnimation(s);
}

// One per-side step for side `s`; 1 while running.
int PerSideStep(int step, int s) {
    Battler& b = GetBattler(s);
    Battler& o = GetOpposingBattler(b);
    // Names and the maximum HP are worked out only by the steps that apply.
    const auto maxHPOf = [&] { return GetBattlerMaxHP(b); };
    int& k = Inner();
    char nameBuffer[32], text[200];
    const auto name = [&] {
        ShownName(nameBuffer, s);
        return nameBuffer;
    };
    // The curse frees its cursed skills on its last turn, before the count.
    if (step == 25 && k == 0 && IsBattlerActive(b) && b.curseTurns == 1) b.cursedSlotA = b.cursedSlotB = -1;
    if (const Countdown* c = step >= 0 && step < kStepLimit ? kCountdownOf[size_t(step)] : nullptr)
        return RunCountdown(*c, s);
    switch (step) {
    case 1:
        if (k == 0) {
            if (b.calamityTurns < 1 || !IsBattlerActive(b)) return 0;
            --b.calamityTurns;
            if (b.calamityTurns == 0) {
                PuppetSlot& slot = BattlerSlot(b);
                slot.hp = int16_t(slot.hp - 999 < 0 ? 0 : slot.hp - 999);
            }
            k = b.calamityTurns == 0 ? 1 : 2;
        }
        if (k == 1) {
            std::snprintf(text, sizeof text, "Calamity has been called upon\\n%s!", name());
        } else {
            char turns[32];
            FormatFullWidthCount(turns, sizeof turns, b.calamityTurns);
            std::snprintf(text, sizeof text, "%s has %s turns before they\\nreceive calamity!", name(), turns);
        }
        return Message(text);
    case 2: {
        if (k == 0 && !COUNT_DOWN(b.powerSpotTurns)) return 0;
        if (k == 0) {
            b.powerSpotTurns = 0;
            if (GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer &&
                b.powerSpotA > maxHPOf() / 4)
                b.powerSpotA = uint16_t(maxHPOf() / 4);
        }
        const int running = HealOrHarm(s, b.powerSpotA, "%s received the grace of the\\nPower Spot!",
                                       "%s suffered the miasma of the\\nPower Spot...");
        if (running) return 1;
        if (b.powerSpotFlag) {
            b.powerSpotTurns = 1;
            b.powerSpotFlag = 0;
            b.powerSpotA = b.powerSpotB;
        }
        return 0;
    }
    case 4: {
        const FieldState& field = GetFieldState();
        if (k == 0) {
            const auto immune = [](uint16_t a) {
                return a == kAbilityDuststormEvasion || a == kAbilityDuststormFoAtk || a == kAbilityDuststormSpeed ||
                       a == kAbilitySuppressesWeather || a == kAbilityNoIndirectDamage;
            };
            if (field.weather != WeatherDuststorm || field.weatherSuppressed || !IsBattlerActive(b)) return 0;
            if (b.type1 == TypeEarth || b.type2 == TypeEarth || b.type1 == TypeSteel || b.type2 == TypeSteel ||
                immune(b.ability) || o.ability == kAbilitySuppressesWeather)
                return 0;
            Scene().RequestSoundEffect(SoundDamage);
            DamageBattlerHP(b, maxHPOf() / 16);
            St().blinkFrames = 0;
            k = 1;
        }
        if (k == 1) {
            b.spriteByte = uint8_t(St().blinkFrames % 6 < 2);
            if (++St().blinkFrames < 20) return 1;
            b.spriteByte = 0;
            k = 2;
        }
        std::snprintf(text, sizeof text, "%s received damage from Dust\\nStorm!", name());
        return Message(text);
    }
    case 9:
        return RunDrainSeed(s);
    case 6:
        if (k == 0) {
            if (!IsBattlerActive(b)) return 0;
            ClearRoutine();
            k = 1;
        }
        return RunEndOfTurnAbility(s);
    case 7:
        if (k == 0 && !b.butterflyFlit) return 0;
        return HealOrHarm(s, maxHPOf() / 16, "%s recovered health due to\\nButterfly's Flit!",
                          "%s lost health due to\\nButterfly's Flit...");
    case 8:
        if (k == 0 && !b.fountainOfLife) return 0;
        return HealOrHarm(s, maxHPOf() / 16, "%s received the grace of the\\nFountain of Life!",
                          "%s lost vitality in the\\nFountain of Life...");
    case 11:
        return AilmentDamage(s, 1);
    case 12:
        return AilmentDamage(s, 2);
    case 13:
        if (k == 0) {
            if (!IsBattlerActive(b) || b.restrictTurns < 1) {
                b.restrictTurns = 0;
                return 0;
            }
            --b.restrictTurns;
            if (!IsBattlerActive(o)) b.restrictTurns = 0;
            k = 1;
        }
        std::snprintf(text, sizeof text,
                      b.restrictTurns == 0 ? "%s was freed from the\\nrestriction!" : "%s is completely restricted!",
                      name());
        return Message(text);
    case 14:
        if (k == 0) {
            if (!IsBattlerActive(b) || b.bindSkill == 0 || b.bindTurns < 1) {
                b.bindTurns = 0;
                return 0;
            }
            --b.bindTurns;
            if (!IsBattlerActive(o)) b.bindTurns = 0;
            if (b.bindTurns >= 1 && b.ability != kAbilityNoIndirectDamage)
                DamageBattlerHP(b, BattlerHasItem(o, kBindBoostItem) ? maxHPOf() / 6 : maxHPOf() / 8);
            k = 1;
        }
        std::snprintf(text, sizeof text, b.bindTurns == 0 ? "%s was freed by\\n%s!" : "%s was restricted by\\n%s!",
                      name(), GetSkillData(b.bindSkill < kSkillCount ? b.bindSkill : 0).name);
        return Message(text);
    case 15:
        if (k == 0) {
            if (!IsBattlerActive(b) || !b.shinigamiMark || b.ability == kAbilityNoIndirectDamage) return 0;
            DamageBattlerHP(b, maxHPOf() / 4);
            k = 1;
        }
        std::snprintf(text, sizeof text, "%s had their life taken by the\\nShinigami...", name());
        return Message(text);
    case 16:
    case 29: return FaintCheck(s);
    case 23:
        if (k == 0) {
            if (!IsBattlerActive(b) || b.lockTurns < 1) return 0;
            --b.lockTurns;
            const bool noSP = b.lockSlot >= 0 && b.lockSlot <= 3 && CheckSkillUsable(b, b.lockSlot, 0, o.ability) == 3;
            if (b.lockTurns != 0 && !noSP) return 0;
            b.lockTurns = 0;
            b.lockSlot = -1;
            k = 1;
        }
        std::snprintf(text, sizeof text, "%s has calmed down!", name());
        return Message(text);
    case 27:
        if (k == 0) {
            if (!IsBattlerActive(b) || !COUNT_DOWN(b.delayedAilmentTurns)) return 0;
            if (CanInflictAilment(s, 9, 0, 0) != InflictOk) return 0;
            St().ailmentStep = 0;
            k = 1;
        }
        return InflictAilmentWithMessage(9, s, 0);
    case 30:
        if (k == 0) {
            ClearRoutine();
            k = 1;
        }
        return RunForm311Trigger(s);
    case 31:
        if (k == 0) {
            ClearRoutine();
            k = 1;
        }
        return RunCalmCountdown(s);
    default:
        return 0;
    }
}

// The order in which the steps run after step 0.
constexpr int kOrder[] = {1, 2, 4, 9, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 19, 21, 22, 23, 24, 25, 26, 27,
                          3, 5, 28, 29, 30, 31, 32, 33};

int NextOf(int step) {
    for (size_t i = 0; i + 1 < std::size(kOrder); ++i)
        if (kOrder[i] == step) return kOrder[i + 1];
    return 33;
}

void GoTo(int step) {
    BattleState& state = St();
    state.endOfTurnStep = step;
    state.endTurnSubStep = 0;
    state.endTurnFrames = 0;
    Inner() = 0;
}

void Bookkeeping() {
    BattleState& state = St();
    SnapshotStatStages(0);
    SnapshotStatStages(1);
    state.endTurnSubStep = 0;
    state.endTurnFrames = 0;
    state.replacementChosen = 0;
    Scene().ClearMessageWindow();
    GetBattler(0).flinched = GetBattler(1).flinched = 0;
    for (int order = 0; order < 2; ++order) {
        Battler& b = GetBattler(SwitchOrderSide(order));
        int8_t revenge = int8_t(b.revengeTurns);
        if (revenge >= 1) b.revengeTurns = uint8_t(revenge - 1);
        COUNT_DOWN(b.rechargeTurns);
        COUNT_DOWN(b.windTurns);
        COUNT_DOWN(b.concentrateTurns);
        COUNT_DOWN(b.lightTurns);
        COUNT_DOWN(b.shadowTurns);
        COUNT_DOWN(b.mistTurns);
        b.protectChain = (b.borderUp || b.forceShieldUp || b.endureUp) ? b.protectChain + 1 : 0;
        b.borderUp = b.forceShieldUp = b.thornsUp = b.endureUp = b.mirageUp = 0;
        if (b.windTypeLost) {
            b.windTypeLost = 0;
            if (b.type1 == TypeNone) b.type1 = TypeWind;
            if (b.type2 == TypeNone) b.type2 = TypeWind;
            if (b.type1 == b.type2) b.type2 = TypeNone;
        }
        if (b.claimFlag) b.claimedSlot = b.commandArg;
    }
}

// After both sides' faint checks: 1 when the battle goes on.
bool GoesOn() {
    if (CheckBattleEnd() != 0) return true;
    uint8_t* q = GetBattlePhaseQueue();
    QueueBattleClose(q);
    PopBattlePhase(q);
    Scene().ClearMessageWindow();
    return false;
}

int FieldStep(int step) {
    BattleState& state = St();
    FieldState& field = GetFieldState();
    int& k = Inner();
    if (step == 3) {
        if (k == 0) {
            if (!CountDown(field.weatherTurns)) return 0;
            field.weather = 0;
            field.weatherTurns = 0;
            Scene().ClearMessageWindow();
            state.weatherShowStep = 0;
            k = 1;
        }
        return ShowWeatherChange();
    }
    if (step == 5) {
        if (k == 0) {
            if (!CountDown(field.terrainTurns)) return 0;
            field.terrain = 0;
            field.terrainTurns = 0;
            Scene().ClearMessageWindow();
            state.terrainShowStep = 0;
            k = 1;
        }
        return ShowTerrainChange();
    }
    // Step 28: held items twice, stat mirrors, end-of-turn items.
    while (k < 16) {
        if (k % 2 == 0) {
            ClearRoutine();
            GetSkillSharedState().reactionStep = 0;
            ++k;
        }
        const int n = k / 2, order = n % 2;
        const int running = n < 4 ? HeldItemReaction(order) : n < 6 ? RunStatMirrorAbility(order)
                                                                     : EndOfTurnItemReaction(order);
        if (running) return 1;
        ++k;
    }
    return 0;
}

// Step 32: both sides' replacements.
void Replacements() {
    BattleState& state = St();
    const bool replay = state.battleType == BattleReplay;
    uint8_t* q = GetBattlePhaseQueue();
    int& k = Inner();
    if (k == 0) {
        k = 3;
        if (GetBattler(0).fainted) {
            Scene().ClearMessageWindow();
            GetBattler(0).onField = 0;
            k = 2;
            if (!replay) {
                StartFade(0);
                q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
                k = 1;
                return;
            }
        }
    }
    if (k == 1) {
        StartFade(1);
        q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
        Scene().StartNetworkTimer(90000);
        state.partyMenuChoice = 255;
        Scene().OpenPartyMenu(0);
        k = 2;
        return;
    }
    if (k == 2) {
        if (!replay) {
            const int choice = state.partyMenuChoice;
            GetCommandPacket(0).switchSlot = uint8_t(choice >= 0 && choice <= 5 ? choice : 255);
        }
        state.replacementChosen = 1;
        k = 3;
    }
    if (k == 3) {
        if (GetBattler(1).fainted) {
            GetBattler(1).onField = 0;
            if (!replay && SelectAIStrategy() == -1) {
                GetCommandPacket(1).leaveFlag = 1;
                CheckBattleEnd();
                QueueBattleClose(q);
                PopBattlePhase(q);
                GoTo(33);
                return;
            }
            state.replacementChosen = 1;
        }
        k = 4;
    }
    if (state.replacementChosen) {
        const int exchanged = Scene().ExchangeBattleCommand();
        if (exchanged == 1) return;
        if (exchanged == -1) {
            CloseBattleAfterExchangeError();
            GoTo(33);
            return;
        }
        if (!IsCommandPacketValid(1)) GetCommandPacket(1).switchSlot = 255;
        state.recomputeSwitchOrder = 1;
        state.sendOutStep = 0;
        q[0] = uint8_t(BattlePhase::PhaseSendOut);
        q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
    }
    GoTo(33);
}

}  // namespace

void RunEndOfTurnPhase() {
    BattleState& state = St();
    for (;;) {
        const int step = state.endOfTurnStep;
        if (step == 0) {
            Bookkeeping();
            GoTo(1);
            continue;
        }
        if (step == 32) {
            Replacements();
            return;
        }
        if (step == 33) {
            uint8_t* q = GetBattlePhaseQueue();
            if (CheckBattleEnd() == 0) {
                QueueBattleClose(q);
                PopBattlePhase(q);
                return;
            }
            if (GetBattler(0).fainted || GetBattler(1).fainted) {
                GoTo(32);
                return;
            }
            q[1] = uint8_t(BattlePhase::PhaseTurnStart);
            PopBattlePhase(q);
            return;
        }
        if (step == 3 || step == 5 || step == 28) {
            if (FieldStep(step)) return;
            GoTo(NextOf(step));
            return;
        }
        if (step < 1 || step > 31 || step == 10) {
            GoTo(32);
            return;
        }
        // A per-side step: the first side's part, then the second's.
        while (state.endTurnSubStep < 2) {
            state.drainSide = SwitchOrderSide(state.endTurnSubStep);
            if (PerSideStep(step, state.drainSide)) return;
            ++state.endTurnSubStep;
            state.endTurnFrames = 0;
            Inner() = 0;
        }
        if ((step == 16 || step == 29) && !GoesOn()) {
            GoTo(32);
            return;
        }
        if (step == 29) ClearRoutine();
        GoTo(NextOf(step));
        return;
    }
}
