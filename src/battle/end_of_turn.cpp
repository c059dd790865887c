// Phase 14: the end of a turn. Timed conditions count down, damage and
// healing between turns are dealt, fainted puppets are replaced, and the turn
// start or the battle's close follows. Per-side steps run for the first side
// of the switch-in order, then the second.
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
#include "battle/step_runner.h"
#include "battle/weather.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/skill_doll.h"
#include "data/sound_ids.h"
#include "data/type_ids.h"

namespace {

// What must last from one frame to the next lies in BattleState: endOfTurnStep picks the step,
// endTurnSubStep the side within it, endTurnPartStep the part for that side and endTurnFrames the
// running message. Locals, message texts included, are built anew on each call, so a value needed
// in a later frame must be stored in the state or the battler.
BattleState& St() { return GetBattleState(); }
// The progress of the running step's part for one side.
int& Inner() { return St().endTurnPartStep; }

// The end-of-turn steps keep their state in BattleState.
struct EndOfTurnFrame {};

constexpr char kSideNames[2][32] = {"Your side", "Enemy's side"};

// The frame counter is zeroed by BothSides between sides and by GoTo between steps, so a part can
// show one message without resetting it. A second message in the same part would need its own
// reset.
int Message(const char* text) { return StepBattleMessage(text, St().endTurnFrames); }

// Counts a counter down; true when it reached 0 in this call.
template <typename T>
bool CountDown(T& counter) {
    // A counter already at 0 is left there and answers false, so an expired condition isn't
    // announced again. Only the change from 1 to 0 answers true: 3 becomes 2 and gives false, 1
    // becomes 0 and gives true.
    if (counter < 1) return false;
    counter = T(counter - 1);
    return counter == 0;
}

// A packed counter counted down through a copy.
#define COUNT_DOWN(field) ([&] { auto v_ = (field); const bool z_ = CountDown(v_); (field) = v_; return z_; }())

// Callers clear these once, in the first frame of a part. Clearing them on each frame would start
// the routine over and it would never finish.
void ClearRoutine() { St().routineStep = St().routineFrames = 0; }

// Heal or, under the Suzaku reversal, harm a battler between turns.
int HealOrHarm(int s, int amount, const char* healText, const char* harmText) {
    // Part values: 0 decides and changes the HP, 1 waits for the sparkle, 2 shows the healing
    // text, 3 the harm text. The HP changes only at 0, which is left in the same call, so the
    // frames spent on the message can't apply the amount twice.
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
            // These two health states block only healing; the Suzaku branch above is taken before
            // they are looked at.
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
        // Both dolls must be active, since one loses the HP and the other receives it. The test is
        // made only at Start, so a drain under way runs through to its message.
        if (!IsBattlerActive(B) || !IsBattlerActive(S) || !B.drainSeeded || !TakesIndirectDamage(B))
            return 0;
        // Only the poison absorber shows its banner first; any other drained
        // doll's banner counter is left as it is. The drain's animation starts
        // on a cleared work area, in the frame of its first step.
        if (B.ability == kAbilityAbsorbsPoison) {
            St().bannerFrames[d] = 0;
            k = Banner;
        } else {
            k = Anim;
            Scene().ResetSkillAnimWork();
        }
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
        // The value DamageBattlerHP returns, not the eighth of max HP, is what the other side then
        // gains or loses.
        int drained = DamageBattlerHP(B, GetBattlerMaxHP(B) / 8);
        // In these two cases the receiver is hurt by the same amount instead of healed, and the
        // item and ability boosts are not applied.
        if ((GetFieldState().terrain == TerrainSuzaku && S.ability != kAbilitySuzakuHealer) ||
            B.ability == kAbilityAbsorbsPoison) {
            DamageBattlerHP(S, drained);
            k = Both;
        } else {
            // Siphon is the default, so the message still appears when the receiver can't be
            // healed; the sparkle is added only after a real heal.
            k = Siphon;
            if (BattlerHealthState(S) == 0) {
                // The boosts stack one after the other and each drops the fraction: 25 drained
                // becomes 32 with the item, then 41 with the ability as well.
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
    // The part value stays at Both or Siphon until the message ends, so it also records which text
    // to show.
    if (k == Both)
        std::snprintf(text, sizeof text, "%s and %s both\\nlost their health to Suzaku!", bName, sName);
    else
        std::snprintf(text, sizeof text, "%s had their health siphoned\\nfrom Drain Seed!", bName);
    return Message(text);
}

// Poison or burn damage (`kind` AilmentPoisoned or AilmentBurned).
int AilmentDamage(int s, Ailment kind) {
    Battler& b = GetBattler(s);
    PuppetSlot& slot = BattlerSlot(b);
    int& k = Inner();
    const bool poison = kind == AilmentPoisoned;
    const int heavy = poison ? AilmentBadlyPoisoned : AilmentHeavilyBurned;
    if (k == 0) {
        // The bytes are put in order before the tests, because the severe form is looked for in
        // ailment1 alone while the plain one may stand in either byte.
        NormaliseAilmentBytes(slot);
        if (!IsBattlerActive(b)) return 0;
        if (!(slot.ailment1 == kind || slot.ailment2 == kind || slot.ailment1 == heavy)) return 0;
        // The ability exemption covers poison only; a doll with it still takes burn damage.
        if (!TakesIndirectDamage(b) || (poison && b.ability == kAbilityPoisonHeals)) return 0;
        ResetAilmentAnimation();
        k = 1;
    }
    if (k == 1) {
        // The plain ailment's animation is played for the severe form too. The damage waits until
        // it is over and is dealt once, as the part moves on to 2 in the same call.
        if (Scene().PlayAilmentAnimation(uint8_t(kind), s)) return 1;
        ResetAilmentAnimation();
        const int maxHP = GetBattlerMaxHP(b);
        if (slot.ailment1 == heavy) {
            int32_t count;
            if (poison) count = ++b.badPoisonCount;
            else count = ++b.heavyBurnCount;
            // The count is raised before it is used, so the damage grows from one sixteenth on.
            // The sixteenth is rounded down first: with 170 max HP it is 10, giving 10, 20, then
            // 30. The plain form takes a fixed eighth, here 21.
            DamageBattlerHP(b, count * (maxHP / 16));
        } else {
            DamageBattlerHP(b, maxHP / 8);
        }
        k = 2;
    }
    char name[32], text[160];
    ShownName(name, s);
    std::snprintf(text, sizeof text, poison ? "%s took damage from poison!" : "%s took damage from burn!", name);
    return Message(text);
}

// The countdowns that only show a message when they run out: a side
// condition names the side; a battler's counter names the doll and, unless
// `anywhere`, runs only while it is on the field.
struct Countdown {
    bool side;
    bool anywhere;
    // A plain function pointer, which the captureless lambdas below convert to. That keeps the
    // records constexpr, so they can serve as template arguments of RunCountdown.
    bool (*countDown)(Battler&);  // true when the counter reached 0 now
    const char* text;
};

constexpr Countdown kFieldProtectEnds = {true, false, [](Battler& b) { return CountDown(b.fieldProtectTurns); },
                                         "%s had their Field Protect wear\\noff!"};
constexpr Countdown kFieldBarrierEnds = {true, false, [](Battler& b) { return CountDown(b.fieldBarrierTurns); },
                                         "%s had their Field Barrier wear\\noff!"};
constexpr Countdown kWaterVeilEnds = {true, false, [](Battler& b) { return CountDown(b.waterVeilTurns); },
                                      "%s had their Veil of Water wear\\noff!"};
constexpr Countdown kTailwindEnds = {true, false, [](Battler& b) { return CountDown(b.tailwindTurns); },
                                     "%s had their Wind God's Protection\\nwear off!"};
constexpr Countdown kRainbowEnds = {true, false, [](Battler& b) { return CountDown(b.rainbowTurns); },
                                    "%s had their Lucky Rainbow effects\\nwear off!"};
// The doll's counters from here on use COUNT_DOWN, because CountDown takes its counter by
// reference and a packed field can't be bound to one.
constexpr Countdown kStanceEnds = {false, false, [](Battler& b) { return COUNT_DOWN(b.stanceTurns); },
                                   "%s restored their stance!"};
constexpr Countdown kTauntEnds = {false, false, [](Battler& b) { return COUNT_DOWN(b.tauntTurns); },
                                  "%s has recovered their cool!"};
constexpr Countdown kCurseEnds = {false, false, [](Battler& b) { return COUNT_DOWN(b.curseTurns); },
                                  "%s released the curse on their\\nskill!"};
constexpr Countdown kSealEnds = {false, true, [](Battler& b) { return COUNT_DOWN(b.sealTurns); },
                                 "%s had their seal released!"};

// Each record gives its own function with the plain int(int) shape that ForBothSides takes, so a
// new countdown needs only a record and an entry in the step list.
template <const Countdown& c>
int RunCountdown(int s) {
    int& k = Inner();
    Battler& b = GetBattler(s);
    if (k == 0) {
        // A doll off the field has its counter paused, not cleared; it goes on from the same value
        // later. Side conditions skip this test and count even while the side has no active doll.
        if (!c.side && !c.anywhere && !IsBattlerActive(b)) return 0;
        // Counting happens only at part 0. Without that guard the counter would drop again on each
        // frame of the message.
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

// The curse frees its cursed skills on its last turn, before the count.
int CurseCountdown(int s) {
    Battler& b = GetBattler(s);
    // A count of 1 on an active doll is just what RunCountdown takes to 0 in this same call, so
    // the slots are freed when the message starts. Tested afterwards, the count would already be
    // 0, as it is for a doll with no curse.
    if (Inner() == 0 && IsBattlerActive(b) && b.curseTurns == 1) b.cursedSlotA = b.cursedSlotB = -1;
    return RunCountdown<kCurseEnds>(s);
}

// The damage steps only lower HP; a doll at 0 HP gets its faint animation here, once after the
// damage steps and once after the held items. The conditions are tested again on each frame while
// the animation runs.
int FaintCheck(int s) {
    Battler& b = GetBattler(s);
    if (b.fainted || !b.onField) return 0;
    if (BattlerSlot(b).hp > 0) return 0;
    return Scene().RunFaintAnimation(s);
}

// The parts of the per-side steps for side `s`; 1 while running.

int Calamity(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    char name[32], text[200];
    if (k == 0) {
        if (b.calamityTurns < 1 || !IsBattlerActive(b)) return 0;
        // The count drops once per turn and the new value is shown: 3 becomes 2 and the text says
        // 2 turns. When it reaches 0 the blow falls in the same frame, before the message.
        --b.calamityTurns;
        if (b.calamityTurns == 0) {
            PuppetSlot& slot = BattlerSlot(b);
            // HP is written directly and held at 0, so a doll with 350 HP ends at 0 and not at
            // -649.
            slot.hp = int16_t(slot.hp - 999 < 0 ? 0 : slot.hp - 999);
        }
        k = b.calamityTurns == 0 ? 1 : 2;
    }
    ShownName(name, s);
    if (k == 1) {
        std::snprintf(text, sizeof text, "Calamity has been called upon\\n%s!", name);
    } else {
        char turns[32];
        FormatFullWidthCount(turns, sizeof turns, b.calamityTurns);
        std::snprintf(text, sizeof text, "%s has %s turns before they\\nreceive calamity!", name, turns);
    }
    return Message(text);
}

// The healing waits in powerSpotA until powerSpotTurns runs out. A second one can wait behind it
// in powerSpotB, marked by powerSpotFlag.
int PowerSpot(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    if (k == 0 && !COUNT_DOWN(b.powerSpotTurns)) return 0;
    if (k == 0) {
        b.powerSpotTurns = 0;
        const int maxHP = GetBattlerMaxHP(b);
        // Where the spot will harm, the stored amount is capped at a quarter of max HP: with 200
        // max HP, 80 becomes 50. The amount is not capped for healing.
        if (GetFieldState().terrain == TerrainSuzaku && b.ability != kAbilitySuzakuHealer && b.powerSpotA > maxHP / 4)
            b.powerSpotA = uint16_t(maxHP / 4);
    }
    const int running = HealOrHarm(s, b.powerSpotA, "%s received the grace of the\\nPower Spot!",
                                   "%s suffered the miasma of the\\nPower Spot...");
    if (running) return 1;
    // This runs once the first amount is dealt with, even if HealOrHarm had nothing to do. The
    // waiting amount moves up with one turn left, so it comes due at the next end of turn.
    if (b.powerSpotFlag) {
        b.powerSpotTurns = 1;
        b.powerSpotFlag = 0;
        b.powerSpotA = b.powerSpotB;
    }
    return 0;
}

int Duststorm(int s) {
    Battler& b = GetBattler(s);
    const Battler& o = GetOpposingBattler(b);
    const FieldState& field = GetFieldState();
    int& k = Inner();
    if (k == 0) {
        const auto immune = [](uint16_t a) {
            return a == kAbilityDuststormEvasion || a == kAbilityDuststormFoAtk || a == kAbilityDuststormSpeed ||
                   a == kAbilitySuppressesWeather;
        };
        if (field.weather != WeatherDuststorm || field.weatherSuppressed || !IsBattlerActive(b)) return 0;
        // Earth or Steel in either type slot protects, as do the doll's own ability and freedom
        // from indirect damage. The weather-suppressing ability works from either side, so the
        // opponent's is tested too.
        if (b.type1 == TypeEarth || b.type2 == TypeEarth || b.type1 == TypeSteel || b.type2 == TypeSteel ||
            immune(b.ability) || !TakesIndirectDamage(b) || o.ability == kAbilitySuppressesWeather)
            return 0;
        Scene().RequestSoundEffect(SoundDamage);
        DamageBattlerHP(b, GetBattlerMaxHP(b) / 16);
        // The blink counter is advanced on each frame below, so it has to start from 0 for each
        // side that is hurt.
        St().blinkFrames = 0;
        k = 1;
    }
    // 20 frames of blinking; the frame after them clears it and starts the message.
    if (k == 1) {
        if (StepSpriteBlink(b, St().blinkFrames++)) return 1;
        k = 2;
    }
    char name[32], text[200];
    ShownName(name, s);
    std::snprintf(text, sizeof text, "%s received damage from Dust\\nStorm!", name);
    return Message(text);
}

int EndOfTurnAbility(int s) {
    int& k = Inner();
    if (k == 0) {
        // Activity is tested only before the routine starts; one already running is carried to its
        // end even if the doll stops being active.
        if (!IsBattlerActive(GetBattler(s))) return 0;
        ClearRoutine();
        k = 1;
    }
    return RunEndOfTurnAbility(s);
}

int ButterflyFlit(int s) {
    Battler& b = GetBattler(s);
    // The flag is only read here, so the effect returns at each end of turn for as long as it
    // stays set. After part 0 the flag no longer matters and the message finishes.
    if (Inner() == 0 && !b.butterflyFlit) return 0;
    return HealOrHarm(s, GetBattlerMaxHP(b) / 16, "%s recovered health due to\\nButterfly's Flit!",
                      "%s lost health due to\\nButterfly's Flit...");
}

int FountainOfLife(int s) {
    Battler& b = GetBattler(s);
    if (Inner() == 0 && !b.fountainOfLife) return 0;
    return HealOrHarm(s, GetBattlerMaxHP(b) / 16, "%s received the grace of the\\nFountain of Life!",
                      "%s lost vitality in the\\nFountain of Life...");
}

int PoisonDamage(int s) { return AilmentDamage(s, AilmentPoisoned); }
int BurnDamage(int s) { return AilmentDamage(s, AilmentBurned); }

int Restriction(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    if (k == 0) {
        if (!IsBattlerActive(b) || b.restrictTurns < 1) {
            // A leftover count is dropped silently when the doll is off the field, so it doesn't
            // resume later.
            b.restrictTurns = 0;
            return 0;
        }
        --b.restrictTurns;
        // With no active opponent the restriction ends at once, whatever was left, and the message
        // below reports the release.
        if (!IsBattlerActive(GetOpposingBattler(b))) b.restrictTurns = 0;
        k = 1;
    }
    char name[32], text[200];
    ShownName(name, s);
    std::snprintf(text, sizeof text,
                  b.restrictTurns == 0 ? "%s was freed from the\\nrestriction!" : "%s is completely restricted!", name);
    return Message(text);
}

int Bind(int s) {
    Battler& b = GetBattler(s);
    const Battler& o = GetOpposingBattler(b);
    int& k = Inner();
    if (k == 0) {
        if (!IsBattlerActive(b) || b.bindSkill == 0 || b.bindTurns < 1) {
            b.bindTurns = 0;
            return 0;
        }
        // The count drops before the damage, so the turn that frees the doll doesn't hurt it. From
        // 3, the doll is hurt at 2 and at 1 and freed at 0.
        --b.bindTurns;
        if (!IsBattlerActive(o)) b.bindTurns = 0;
        // Freedom from indirect damage spares the HP only; the count and the message go on. The
        // item that raises the share belongs to the opponent: with 240 max HP the loss is 40
        // instead of 30.
        if (b.bindTurns >= 1 && TakesIndirectDamage(b)) {
            const int maxHP = GetBattlerMaxHP(b);
            DamageBattlerHP(b, BattlerHasItem(o, kBindBoostItem) ? maxHP / 6 : maxHP / 8);
        }
        k = 1;
    }
    char name[32], text[200];
    ShownName(name, s);
    // bindSkill is kept after the release because the message still names it. An id outside the
    // table falls back to entry 0.
    std::snprintf(text, sizeof text, b.bindTurns == 0 ? "%s was freed by\\n%s!" : "%s was restricted by\\n%s!", name,
                  GetSkillData(b.bindSkill < kSkillCount ? b.bindSkill : 0).name);
    return Message(text);
}

// The mark is not cleared here, so a quarter of max HP is taken at each end of turn while it
// stands.
int ShinigamiMark(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    if (k == 0) {
        if (!IsBattlerActive(b) || !b.shinigamiMark || !TakesIndirectDamage(b)) return 0;
        DamageBattlerHP(b, GetBattlerMaxHP(b) / 4);
        k = 1;
    }
    char name[32], text[200];
    ShownName(name, s);
    std::snprintf(text, sizeof text, "%s had their life taken by the\\nShinigami...", name);
    return Message(text);
}

int LockCalms(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    if (k == 0) {
        if (!IsBattlerActive(b) || b.lockTurns < 1) return 0;
        --b.lockTurns;
        // A lock also ends early when the locked skill has no SP left. The slot is checked for 0
        // to 3 first, since it can be -1 for none.
        const bool noSP = b.lockSlot >= 0 && b.lockSlot <= 3 &&
                          CheckSkillUsable(b, b.lockSlot, 0, GetOpposingBattler(b).ability) == SkillNoSP;
        // While turns remain the count drops without a message.
        if (b.lockTurns != 0 && !noSP) return 0;
        b.lockTurns = 0;
        b.lockSlot = -1;
        k = 1;
    }
    char name[32], text[200];
    ShownName(name, s);
    std::snprintf(text, sizeof text, "%s has calmed down!", name);
    return Message(text);
}

int DelayedStop(int s) {
    Battler& b = GetBattler(s);
    int& k = Inner();
    if (k == 0) {
        // Off the field the count is not touched, as the activity test comes first. Once it has
        // run out it is spent, so if the ailment can't be inflicted at that moment, the effect
        // lapses silently.
        if (!IsBattlerActive(b) || !COUNT_DOWN(b.delayedAilmentTurns)) return 0;
        if (CanInflictAilment(s, AilmentStopped, 0, 0) != InflictOk) return 0;
        // The infliction keeps its own step in the state, and an earlier one leaves that step at
        // its end.
        St().ailmentStep = 0;
        k = 1;
    }
    return InflictAilmentWithMessage(AilmentStopped, s, 0);
}

// There is no activity test here; the trigger is run for both sides and decides for itself. The
// part value serves only to clear the routine counters once.
int FormChange(int s) {
    if (Inner() == 0) {
        ClearRoutine();
        Inner() = 1;
    }
    return RunHalfHPFormTrigger(s);
}

int CalmCountdown(int s) {
    if (Inner() == 0) {
        ClearRoutine();
        Inner() = 1;
    }
    return RunCalmCountdown(s);
}

void Bookkeeping() {
    BattleState& state = St();
    // The stages are recorded before any step can change them.
    SnapshotStatStages(0);
    SnapshotStatStages(1);
    state.endTurnSubStep = 0;
    state.endTurnFrames = 0;
    state.replacementChosen = 0;
    Scene().ClearMessageWindow();
    GetBattler(0).flinched = GetBattler(1).flinched = 0;
    for (int order = 0; order < 2; ++order) {
        Battler& b = GetBattler(SwitchOrderSide(order));
        // The byte is read as signed, so stored values of 128 and above count as negative and are
        // left alone: 2 becomes 1, while 255 reads as -1 and stays.
        int8_t revenge = int8_t(b.revengeTurns);
        if (revenge >= 1) b.revengeTurns = uint8_t(revenge - 1);
        // These counters run out without a message, so the results are ignored, and they drop even
        // for a doll off the field.
        COUNT_DOWN(b.rechargeTurns);
        COUNT_DOWN(b.windTurns);
        COUNT_DOWN(b.concentrateTurns);
        COUNT_DOWN(b.lightTurns);
        COUNT_DOWN(b.shadowTurns);
        COUNT_DOWN(b.mistTurns);
        // The chain must be worked out before the next line clears the flags it reads. Thorns and
        // mirage are cleared as well but don't lengthen the chain; a turn with none of the three
        // listed sets it back to 0.
        b.protectChain = (b.borderUp || b.forceShieldUp || b.endureUp) ? b.protectChain + 1 : 0;
        b.borderUp = b.forceShieldUp = b.thornsUp = b.endureUp = b.mirageUp = 0;
        if (b.windTypeLost) {
            b.windTypeLost = 0;
            // Wind returns to the empty type slots. None and Fire become Wind and Fire; None and
            // None become Wind and Wind, which the last line turns into Wind and None.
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

int WeatherEnds() {
    BattleState& state = St();
    FieldState& field = GetFieldState();
    int& k = Inner();
    if (k == 0) {
        // Weather whose count is already 0 is not counted, so it stays in place here. The terrain
        // step works the same way.
        if (!CountDown(field.weatherTurns)) return 0;
        field.weather = 0;
        field.weatherTurns = 0;
        Scene().ClearMessageWindow();
        // The display routine keeps its own step, which has to be 0 before its first call.
        state.weatherShowStep = 0;
        k = 1;
    }
    return ShowWeatherChange();
}

int TerrainEnds() {
    BattleState& state = St();
    FieldState& field = GetFieldState();
    int& k = Inner();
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

// Held items twice, stat mirrors, end-of-turn items.
int HeldItems() {
    // Eight reactions take two values of k each: the even one resets, the odd one runs. Those with
    // nothing to do are passed in the same frame.
    int& k = Inner();
    while (k < 16) {
        if (k % 2 == 0) {
            ClearRoutine();
            // A finished reaction rests at kReactionDone; without this reset the next one would
            // take itself for finished and do nothing.
            GetSkillSharedState().reactionStep = 0;
            ++k;
        }
        // n from 0 to 3 runs the held items for both sides twice, 4 and 5 the stat mirrors, 6 and
        // 7 the end-of-turn items. For k = 9, n is 4 and order 0: the first side's stat mirror.
        const int n = k / 2, order = n % 2;
        const int running = n < 4 ? HeldItemReaction(order) : n < 6 ? RunStatMirrorAbility(order)
                                                                     : EndOfTurnItemReaction(order);
        if (running) return 1;
        ++k;
    }
    return 0;
}

// Step changes go through here so that each step finds the side, frame and part counters at 0.
// Writing endOfTurnStep alone would start the next step in the middle.
void GoTo(int32_t step) {
    BattleState& state = St();
    state.endOfTurnStep = step;
    state.endTurnSubStep = 0;
    state.endTurnFrames = 0;
    Inner() = 0;
}

// Every step but the first takes a frame of its own at least: the next step
// runs in the next frame.
StepResult NextFrameNextStep() {
    GoTo(St().endOfTurnStep + 1);
    return kWait;
}

// The ids come from the list of steps below.
void GoToReplacements();
void GoToEndCheck();

// A step run once: `Part` runs every frame until it answers 0.
template <int (*Part)()>
StepResult Once(EndOfTurnFrame&) {
    if (Part()) return kWait;
    return NextFrameNextStep();
}

// The per-side steps: `part` for the first side of the switch-in order, then
// for the second; true once both are done.
bool BothSides(int (*part)(int side)) {
    BattleState& state = St();
    // A part that answers 0 hands over to the second side in the same frame. The counters are
    // cleared in between, so the second side starts at part 0 and doesn't inherit the first side's
    // progress.
    while (state.endTurnSubStep < 2) {
        state.endTurnSide = SwitchOrderSide(state.endTurnSubStep);
        if (part(state.endTurnSide)) return false;
        ++state.endTurnSubStep;
        state.endTurnFrames = 0;
        Inner() = 0;
    }
    return true;
}

template <int (*Part)(int side)>
StepResult ForBothSides(EndOfTurnFrame&) {
    if (!BothSides(Part)) return kWait;
    return NextFrameNextStep();
}

StepResult StepBookkeeping(EndOfTurnFrame&) {
    Bookkeeping();
    GoTo(St().endOfTurnStep + 1);
    // kNext lets the following step run in this same frame, since the bookkeeping has nothing to
    // show.
    return kNext;
}

// Both sides' faint checks; the replacements follow when the battle is over.
template <bool clearRoutine>
StepResult FaintChecks(EndOfTurnFrame&) {
    if (!BothSides(FaintCheck)) return kWait;
    if (!GoesOn()) {
        GoToReplacements();
        return kWait;
    }
    if (clearRoutine) ClearRoutine();
    return NextFrameNextStep();
}

// These names must match the entries of the step list below, which builds its function table from
// them.
constexpr StepFunction<EndOfTurnFrame> StepCalamity = ForBothSides<Calamity>;
constexpr StepFunction<EndOfTurnFrame> StepPowerSpot = ForBothSides<PowerSpot>;
constexpr StepFunction<EndOfTurnFrame> StepDuststorm = ForBothSides<Duststorm>;
constexpr StepFunction<EndOfTurnFrame> StepDrainSeed = ForBothSides<RunDrainSeed>;
constexpr StepFunction<EndOfTurnFrame> StepAbility = ForBothSides<EndOfTurnAbility>;
constexpr StepFunction<EndOfTurnFrame> StepButterflyFlit = ForBothSides<ButterflyFlit>;
constexpr StepFunction<EndOfTurnFrame> StepFountainOfLife = ForBothSides<FountainOfLife>;
constexpr StepFunction<EndOfTurnFrame> StepPoison = ForBothSides<PoisonDamage>;
constexpr StepFunction<EndOfTurnFrame> StepBurn = ForBothSides<BurnDamage>;
constexpr StepFunction<EndOfTurnFrame> StepRestriction = ForBothSides<Restriction>;
constexpr StepFunction<EndOfTurnFrame> StepBind = ForBothSides<Bind>;
constexpr StepFunction<EndOfTurnFrame> StepShinigamiMark = ForBothSides<ShinigamiMark>;
constexpr StepFunction<EndOfTurnFrame> StepFaintCheck = FaintChecks<false>;
constexpr StepFunction<EndOfTurnFrame> StepFieldProtect = ForBothSides<RunCountdown<kFieldProtectEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepFieldBarrier = ForBothSides<RunCountdown<kFieldBarrierEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepWaterVeil = ForBothSides<RunCountdown<kWaterVeilEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepTailwind = ForBothSides<RunCountdown<kTailwindEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepRainbow = ForBothSides<RunCountdown<kRainbowEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepStance = ForBothSides<RunCountdown<kStanceEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepLock = ForBothSides<LockCalms>;
constexpr StepFunction<EndOfTurnFrame> StepTaunt = ForBothSides<RunCountdown<kTauntEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepCurse = ForBothSides<CurseCountdown>;
constexpr StepFunction<EndOfTurnFrame> StepSeal = ForBothSides<RunCountdown<kSealEnds>>;
constexpr StepFunction<EndOfTurnFrame> StepDelayedStop = ForBothSides<DelayedStop>;
constexpr StepFunction<EndOfTurnFrame> StepWeather = Once<WeatherEnds>;
constexpr StepFunction<EndOfTurnFrame> StepTerrain = Once<TerrainEnds>;
constexpr StepFunction<EndOfTurnFrame> StepHeldItems = Once<HeldItems>;
constexpr StepFunction<EndOfTurnFrame> StepFaintCheckAgain = FaintChecks<true>;
constexpr StepFunction<EndOfTurnFrame> StepFormChange = ForBothSides<FormChange>;
constexpr StepFunction<EndOfTurnFrame> StepCalm = ForBothSides<CalmCountdown>;

// Both sides' replacements.
StepResult StepReplacements(EndOfTurnFrame&) {
    BattleState& state = St();
    const bool replay = state.battleType == BattleReplay;
    uint8_t* q = GetBattlePhaseQueue();
    int& k = Inner();
    if (k == 0) {
        // Parts: 0 looks at the player's doll, 1 opens the party menu, 2 takes the choice, 3
        // handles the enemy, 4 exchanges the commands. Part 3 is the default, so the menu is
        // passed over when side 0 has not fainted.
        k = 3;
        if (GetBattler(0).fainted) {
            Scene().ClearMessageWindow();
            GetBattler(0).onField = 0;
            k = 2;
            if (!replay) {
                StartFade(0);
                // This phase is queued to come next, and the part value kept in the state brings
                // it back to the menu.
                q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
                k = 1;
                return kWait;
            }
        }
    }
    if (k == 1) {
        StartFade(1);
        q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
        Scene().StartNetworkTimer(90000);
        // The value for no choice is set before the menu opens, so an older choice can't be taken
        // for a new one.
        state.partyMenuChoice = 255;
        Scene().OpenPartyMenu(0);
        k = 2;
        return kWait;
    }
    if (k == 2) {
        if (!replay) {
            const int choice = state.partyMenuChoice;
            // Only slots 0 to 5 are accepted; other values become 255. In a replay the packet is
            // left as it is.
            GetCommandPacket(0).switchSlot = uint8_t(choice >= 0 && choice <= 5 ? choice : 255);
        }
        state.replacementChosen = 1;
        k = 3;
    }
    if (k == 3) {
        if (GetBattler(1).fainted) {
            GetBattler(1).onField = 0;
            // The AI is not asked in a replay. An answer of -1 means the enemy leaves, and the
            // battle closes without an exchange.
            if (!replay && SelectAIStrategy() == -1) {
                GetCommandPacket(1).leaveFlag = 1;
                CheckBattleEnd();
                QueueBattleClose(q);
                PopBattlePhase(q);
                GoToEndCheck();
                return kWait;
            }
            state.replacementChosen = 1;
        }
        // The exchange can take many frames; moving on to 4 keeps the menu and the AI choice from
        // being run again meanwhile.
        k = 4;
    }
    // With no replacement chosen on either side there is nothing to exchange, and the step goes
    // straight to the end check.
    if (state.replacementChosen) {
        const int exchanged = Scene().ExchangeBattleCommand();
        if (exchanged == 1) return kWait;
        if (exchanged == -1) {
            CloseBattleAfterExchangeError();
            GoToEndCheck();
            return kWait;
        }
        if (!IsCommandPacketValid(1)) GetCommandPacket(1).switchSlot = 255;
        state.recomputeSwitchOrder = 1;
        state.sendOutStep = 0;
        // The current phase is replaced by the send-out, with the end of turn queued behind it.
        // GoToEndCheck below makes it resume at the end check.
        q[0] = uint8_t(BattlePhase::PhaseSendOut);
        q[1] = uint8_t(BattlePhase::PhaseEndOfTurn);
    }
    GoToEndCheck();
    return kWait;
}

// The battle closes, the replacements are made, or the next turn starts.
StepResult StepEndCheck(EndOfTurnFrame&) {
    uint8_t* q = GetBattlePhaseQueue();
    // The battle's end is tested first, so a side that has lost is not asked for another doll.
    // After the replacements this check runs again, and a doll still marked fainted leads back to
    // them.
    if (CheckBattleEnd() == 0) {
        QueueBattleClose(q);
        PopBattlePhase(q);
        return kWait;
    }
    if (GetBattler(0).fainted || GetBattler(1).fainted) {
        GoToReplacements();
        return kWait;
    }
    q[1] = uint8_t(BattlePhase::PhaseTurnStart);
    PopBattlePhase(q);
    return kWait;
}

// The steps of the end of a turn, in run order; endOfTurnStep holds the
// place of the next one in this list.
#define END_OF_TURN_STEPS(X) \
    X(Bookkeeping) \
    X(Calamity) \
    X(PowerSpot) \
    X(Duststorm) \
    X(DrainSeed) \
    X(Ability) \
    X(ButterflyFlit) \
    X(FountainOfLife) \
    X(Poison) \
    X(Burn) \
    X(Restriction) \
    X(Bind) \
    X(ShinigamiMark) \
    X(FaintCheck) \
    X(FieldProtect) \
    X(FieldBarrier) \
    X(WaterVeil) \
    X(Tailwind) \
    X(Rainbow) \
    X(Stance) \
    X(Lock) \
    X(Taunt) \
    X(Curse) \
    X(Seal) \
    X(DelayedStop) \
    X(Weather) \
    X(Terrain) \
    X(HeldItems) \
    X(FaintCheckAgain) \
    X(FormChange) \
    X(Calm) \
    X(Replacements) \
    X(EndCheck)

// The ids and the function table are built from the same list, so an id is also the index of its
// function. Moving an entry changes the order of the turn.
enum EndOfTurnStepId : int32_t { END_OF_TURN_STEPS(STEP_ID) };
constexpr StepFunction<EndOfTurnFrame> kSteps[] = {END_OF_TURN_STEPS(STEP_FUNCTION)};

// Defined down here because the ids exist only once the list has been expanded.
void GoToReplacements() { GoTo(kAtReplacements); }
void GoToEndCheck() { GoTo(kAtEndCheck); }

// A step counter outside the list goes on with the replacements.
StepResult StepOutside(EndOfTurnFrame&) {
    GoToReplacements();
    return kWait;
}

}  // namespace

// Called once per frame while the phase lasts. The frame object is empty and can be made anew each
// time, as the progress is all in BattleState; a new end of turn has to begin with endOfTurnStep
// at 0 to get its bookkeeping.
void RunEndOfTurnPhase() {
    EndOfTurnFrame frame;
    RunSteps(kSteps, St().endOfTurnStep, frame, [](EndOfTurnFrame&) {}, StepOutside);
}
