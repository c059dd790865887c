/*
 * Decides what a battler's ability does at fixed points of a battle, from its entry and the skills
 * aimed at it to the end of the turn, and plays the outcome over several frames. The Run functions
 * pass a decision to RunRoutine: the first call checks the conditions and writes the shared
 * AbilityScript, and later calls only play it. Callers set routineStep to 0 before a routine and
 * call again while the answer is 1. The script and its counters are shared, so one routine has to
 * finish before another starts. AbilityBlocksSkill is a plain query that plays nothing.
 */
#include "battle/ability_triggers.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "battle/ability_ops.h"
#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "battle/skill_usability.h"
#include "battle/weather.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/sound_ids.h"
#include "data/species_ids.h"
#include "data/tables.h"
#include "data/type_ids.h"

namespace {

// The routine step: 0 before a routine starts (callers clear it), from 1 the
// ops of its script (AbilityScript::Run counts them from there), or
// kRoutineDone once a routine finds nothing to do.
enum RoutineStep : int32_t { kRoutineStart = 0, kRoutineScript = 1, kRoutineDone = 1 << 20 };
// Used on both sides of an ability change, so the banner is kept for a while before the change and
// again after it.
constexpr int kKeepFrames = 15;

bool OneOf(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

// Any value other than 1 becomes 0, so that 1 - side is always the other battler.
int Side(int side) { return side == 1 ? 1 : 0; }

// The separate declaration carries the attribute, which lets the compiler check the arguments
// against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // A longer text is cut to 255 characters plus the terminator rather than overrunning the
    // buffer.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Called while a script is being written, so a text shows the name as it stood at the decision,
// even if an earlier step of the same script changes how the battler is shown.
std::string Name(int side) {
    char name[32];
    FormatBattlerName(name, side, GetBattler(side).shownName);
    return name;
}

const char* AbilityName(uint16_t ability) { return TableStringAt(GetAbilityTable().names, ability); }
const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }
// An id past the table answers 0 instead of reading outside flagH.
uint8_t ItemFlagH(uint16_t item) { return item < kItemCount ? GetItemTable().flagH[item] : 0; }

// Suppressed weather counts as absent, although field.weather still holds its value.
bool WeatherIs(uint8_t weather) {
    const FieldState& field = GetFieldState();
    return field.weather == weather && !field.weatherSuppressed;
}

bool Active(int side) { return IsBattlerActive(GetBattler(side)); }
int MaxHP(int side) { return GetBattlerMaxHP(GetBattler(side)); }

// Ailment 0 stands for having none, so the answer is turned round. Confusion is kept in
// Battler::confusionTurns and is not covered here; callers that care about it test it separately.
bool HasSlotAilment(int side) {
    PuppetSlot& slot = BattlerSlot(GetBattler(side));
    return !PuppetSlotHasAilment(0, slot);
}

// One counter at the value is enough, whichever of the multi-turn counters holds it.
bool ChargeCounterAt(const Battler& b, int32_t value) {
    for (int i = 0; i < kMultiTurnCounterCount; ++i)
        if (GetMultiTurnCounter(b, i) == value) return true;
    return false;
}

// Starts a routine on its first frame: `decide` writes the script (or
// nothing). Afterwards the script runs one frame per call.
template <typename Decide>
int RunRoutine(Decide decide) {
    BattleState& state = GetBattleState();
    AbilityScript& script = CurrentAbilityScript();
    // The decision is taken only here, so whatever the caller's lambda captured counts on the
    // first call alone; arguments passed on later frames have no effect. Clearing first drops the
    // ops of the routine that ran before.
    if (state.routineStep == kRoutineStart) {
        script.Clear();
        decide(script);
        // Run takes routineFrames 0 as the first frame of an op, on which the op resets its own
        // counters. The first op starts within this same call, after the decision.
        state.routineFrames = 0;
        if (script.Empty()) {
            // Without this mark the step would stay 0, and another call would decide again and
            // take fresh random draws. The value lies far beyond the end of a script, so Run
            // answers 0 for it.
            state.routineStep = kRoutineDone;
            return 0;
        }
        state.routineStep = kRoutineScript;
    }
    return script.Run();
}

// The texts and changes several rows share.
void AddCure(AbilityScript& s, int side, bool withConfusion) {
    // The battler and slot are looked up again when the step runs, not carried over from the
    // decision, because several frames of banner may have passed by then.
    s.Do([side, withConfusion] {
        Battler& b = GetBattler(side);
        PuppetSlot& slot = BattlerSlot(b);
        // Confusion is cleared only on request: kAbilityShedsAilments and a caught skill leave it,
        // while the weather and terrain cures remove it as well.
        if (withConfusion) b.confusionTurns = 0;
        slot.ailment1 = slot.ailment2 = 0;
        slot.slotExtra = 0;
    });
    s.Sparkle(side, 1);
    s.Text(Format("%s status ailment has been\\ncured!", Name(side).c_str()).c_str());
}

void AddSuzakuLoss(AbilityScript& s, int side, int amount) {
    s.Do([side, amount] { DamageBattlerHP(GetBattler(side), amount); });
    s.Text(Format("%s has lost HP due to Suzaku!", Name(side).c_str()).c_str());
}

// A loss of HP by recoil from the defender's ability.
void AddRecoil(AbilityScript& s, int side, int amount) {
    // Damage and sound share one step, so they fall on the same frame as the start of the blink
    // that follows.
    s.Do([side, amount] {
        DamageBattlerHP(GetBattler(side), amount);
        GetBattleSceneServices().RequestSoundEffect(SoundDamage);
    });
    s.Blink(side);
    s.Text(Format("%s has received recoil damage!", Name(side).c_str()).c_str());
}

// `target`'s ability becomes `ability` under its kept banner.
void AddAbilityOverwrite(AbilityScript& s, int target, uint16_t ability) {
    // The change sits between two stretches of 15 calls with the banner kept. The release
    // afterwards makes one call without the keep flag, which lets the banner end before a text
    // follows.
    s.Banner(target).BannerKeep(target, kKeepFrames);
    s.Do([target, ability] { GetBattler(target).ability = ability; });
    s.BannerKeep(target, kKeepFrames).BannerRelease(target);
}

void SetEntryDone(int side) { GetBattler(side).entryAbilityDone = 1; }

// --- Entry abilities -----------------------------------------------------------------

void DecideEntry(AbilityScript& s, int h) {
    const int o = 1 - h;
    Battler& H = GetBattler(h);
    Battler& O = GetBattler(o);
    const bool hActive = Active(h), oActive = Active(o);
    const uint16_t ability = H.ability;
    // Appended as the last step, so the entry counts as done only after its banner and texts have
    // played. Branches that add nothing rely on RunEntryAbility to set the mark.
    auto done = [h] { SetEntryDone(h); };

    static constexpr uint16_t kWeatherAbilities[6] = {0,
                                                      kAbilityBringsCalm,
                                                      kAbilityBringsAurora,
                                                      kAbilityBringsHeavyFog,
                                                      kAbilityBringsDuststorm,
                                                      kAbilityBringsSunshower};
    // The position in the table is the weather's own number, so w serves both as the index and as
    // the value stored in the field. Position 0 is a filler and is skipped.
    for (uint8_t w = 1; w <= 5; ++w) {
        if (ability != kWeatherAbilities[w]) continue;
        // Weather that is already in force is not renewed, so its remaining turns stay as they
        // are. The same weather under suppression does not count as in force and is set again.
        if (!hActive || WeatherIs(w)) return;
        s.Banner(h).Do([h, w] {
            FieldState& field = GetFieldState();
            field.weather = w;
            field.weatherTurns = GetAbilityWeatherTurns(h, w);
            // ShowWeatherChange runs as the next step over several frames and keeps its own
            // progress here, so it has to be reset first.
            GetBattleState().weatherShowStep = 0;
        });
        s.Call(ShowWeatherChange).Do(done);
        return;
    }
    switch (ability) {
    case kAbilityLowersSpAtk:
    case kAbilityLowersFoAtk:
        // With the opponent gone or behind a magic barrier nothing is written, so not even the
        // banner shows.
        if (!oActive || O.magicBarrier) return;
        s.Banner(h).Stat(o, ability == kAbilityLowersSpAtk ? StatSpAtk : StatFoAtk, -1, false).Do(done);
        return;
    case kAbilityProjects:
        // Nothing is copied from an opponent without an ability, from another holder of
        // kAbilityProjects, from the two abilities listed, or from those that IsAbilityReplaceable
        // protects.
        if (!oActive || OneOf(O.ability, {0, kAbilityProjects, kAbilityDisguise, kAbilityOnlyStrongHits}) ||
            !IsAbilityReplaceable(O.ability))
            return;
        s.Banner(h).BannerKeep(h, kKeepFrames);
        s.Do([h, o] { GetBattler(h).ability = GetBattler(o).ability; });
        s.BannerRelease(h);
        s.Text(Format("%s projected %s!", Name(h).c_str(), AbilityName(O.ability)).c_str());
        return;  // the copied ability's own entry follows
    case kAbilityReadsDefence:
        if (!oActive) return;
        // The boost goes against the weaker defence: FoDef 120 and SpDef 100 raise SpAtk, while a
        // tie such as 100 and 100 raises FoAtk.
        s.Banner(h).Stat(h, O.stats[StatFoDef] > O.stats[StatSpDef] ? StatSpAtk : StatFoAtk, 1, true).Do(done);
        return;
    case kAbilityFrightened: {
        if (!oActive) return;
        bool frightened = false;
        for (int i = 0; i < 4; ++i) {
            const uint16_t skill = O.skills[i];
            if (skill == 0) continue;
            // One threatening skill among the four is enough. A one-hit knock-out counts whatever
            // its type; any other skill must have an effectiveness above 1.0 against the holder,
            // so a neutral one does not count.
            if (GetSkillData(skill).effectId == kEffectOneHitKnockOut || CalcTypeEffectiveness(o, &O, skill, &H) > 1.0L)
                frightened = true;
        }
        if (!frightened) return;
        s.Banner(h).Text(Format("%s has become frightened...", Name(h).c_str()).c_str()).Do(done);
        return;
    }
    case kAbilityIdentifies: {
        if (!oActive) return;
        s.Banner(h);
        // The ability and the item are read out as one sentence over two texts, each held twice as
        // long as usual, and a missing one gets its own wording.
        if (O.ability != 0)
            s.Text(Format("%s identifies the ability\\n\"%s\" and", Name(h).c_str(), AbilityName(O.ability)).c_str(), 2);
        else
            s.Text(Format("%s could not identify any\\nability and", Name(h).c_str()).c_str(), 2);
        const uint16_t item = GetBattlerHeldItem(O);
        if (item != 0)
            s.Text(Format("the \"%s\" item was\\nidentified!", ItemName(item)).c_str(), 2);
        else
            s.Text("there was no item to identify!", 2);
        s.Do(done);
        return;
    }
    case kAbilityNoItems:
        s.Banner(h).Text("The weight of the atmosphere prevented the\\nuse of items for both parties!").Do(done);
        return;
    case kAbilityCalmExpression:
        s.Banner(h).Text(Format("%s has a calm expression!", Name(h).c_str()).c_str());
        // RunCalmCountdown takes one from this counter each time its routine starts, so the fifth
        // start turns the ability into kAbilitySerious.
        s.Do([h] { GetBattler(h).abilityCounter = 5; }).Do(done);
        return;
    case kAbilityNoOneHitKnockOut: s.Banner(h).Text("OHKO skills are unusable!").Do(done); return;
    case kAbilityUnreasonable:
        s.Banner(h).Text(Format("%s is being unreasonable!", Name(h).c_str()).c_str()).Do(done);
        return;
    case kAbilityRemovesAbility: {
        if (!hActive || !oActive || O.ability == 0 || O.magicBarrier || !IsAbilityReplaceable(O.ability)) return;
        AddAbilityOverwrite(s, o, 0);
        s.Text(Format("%s has lost their ability!", Name(o).c_str()).c_str());
        // Losing the ability also ends a disguise, so a battler still standing is shown as itself
        // again. This path does not add the done step; a second run would find O.ability at 0,
        // write nothing and have RunEntryAbility set the mark.
        if (O.disguised && !O.fainted) {
            BattleSlot* own = GetActivePartySlot(GetBattleSide(o));
            PuppetRecord record;
            // The real nickname comes from the stored record, because shownName still belongs to
            // the disguise.
            DecodePuppetRecord(&BattlerSlot(O).stored, &record);
            char ownName[32];
            FormatBattlerName(ownName, o, record.nickname);
            // Both names have to be taken before the flash, whose action rewrites the battler's
            // appearance.
            const std::string disguise = Name(o);
            s.BannerRelease(o);
            // Dressing the battler as its own party slot undoes the disguise. The swap happens at
            // full flash, and a side without an active slot keeps its looks.
            s.Flash(o, [o, own] {
                if (own) DisguiseBattler(GetBattler(o), *own);
            });
            s.Text(Format("%s was actually\\n%s!", disguise.c_str(), ownName).c_str());
            s.Do([o] { GetBattler(o).disguised = 0; });
            return;
        }
        s.Do(done);
        return;
    }
    case kAbilityNoSideEffects: s.Banner(h).Text("Secondary skill effects cannot be activated!").Do(done); return;
    case kAbilityAffinityTwist:
        s.Banner(h).Text("Affinity Twist has inverted everyone's type\\neffectiveness!").Do(done);
        return;
    case kAbilityUsesTransformItem: {
        const uint16_t item = GetBattlerHeldItem(H);
        // The item is read at the decision and carried into the step, so the item that passed this
        // test is the one applied.
        if (!hActive || !IsTransformingItem(item)) return;
        s.Banner(h).Do([h, item] { ApplyTransformItem(GetBattler(h), item); });
        s.Text(Format("%s's stats have changed!", Name(h).c_str()).c_str()).Do(done);
        return;
    }
    default: return;
    }
}

}  // namespace

// These four abilities drive a form of their holder, as the form routines below test for them;
// overwriting one would leave its form without the ability that switches it.
bool IsAbilityReplaceable(uint16_t ability) {
    return !OneOf(ability, {kAbilityHalfHPForm, kAbilityUsesTransformItem, kAbilityStatsForm, kAbilityAppearanceForm});
}

// Stricter than IsAbilityReplaceable: it also turns away kAbilityDisguise and
// kAbilityOnlyStrongHits, which may be overwritten but not copied.
bool IsAbilityCopyable(uint16_t ability) {
    return !OneOf(ability, {kAbilityDisguise, kAbilityHalfHPForm, kAbilityOnlyStrongHits, kAbilityUsesTransformItem,
                            kAbilityStatsForm, kAbilityAppearanceForm});
}

int RunEntryAbility(int side) {
    const int h = Side(side);
    return RunRoutine([h](AbilityScript& s) {
        // The result is dropped, but the draw is still taken, so removing the call would shift the
        // random numbers that later decisions get.
        BattleRandom(99);
        DecideEntry(s, h);
        // An ability with nothing to do on entry is marked at once; otherwise the script marks it
        // at its end. After kAbilityProjects the mark stays unset on purpose, so that the copied
        // ability gets its own entry.
        if (s.Empty()) SetEntryDone(h);
    });
}

// --- Form changes ----------------------------------------------------------------------

namespace {

// The change runs at full flash, between the banner and the text. The format must hold exactly one
// %s, which receives the name.
void AddFormChange(AbilityScript& s, int h, std::function<void()> change, const char* format) {
    s.Banner(h).Flash(h, std::move(change)).Text(Format(format, Name(h).c_str()).c_str());
}

}  // namespace

int RunHalfHPFormTrigger(int side) {
    const int h = Side(side);
    return RunRoutine([h](AbilityScript& s) {
        Battler& H = GetBattler(h);
        if (H.ability != kAbilityHalfHPForm || !Active(h)) return;
        // The half is rounded down: with 151 max HP it is 75, so 75 HP switches the form on and 76
        // switches it off. The current form is tested too, so the routine plays only when the side
        // of that line has changed.
        const int hp = BattlerSlot(H).hp, half = MaxHP(h) / 2;
        uint8_t on;
        if (hp <= half && !H.halfHPForm) on = 1;
        else if (hp > half && H.halfHPForm) on = 0;
        else return;
        AddFormChange(s, h, [h, on] { SetHalfHPForm(GetBattler(h), on); }, "%s has changed appearance!");
    });
}

int RunAppearanceFormTrigger(int side, uint8_t category) {
    const int h = Side(side);
    return RunRoutine([h, category](AbilityScript& s) {
        Battler& H = GetBattler(h);
        if (H.ability != kAbilityAppearanceForm || !Active(h)) return;
        // Focus skills ask for form 1, spread skills for form 2 and anything else for form 0;
        // nothing plays when the battler is already in that form.
        const int wanted = category == kCategoryFocus ? 1 : category == kCategorySpread ? 2 : 0;
        if (wanted == H.appearanceForm) return;
        AddFormChange(s, h, [h, wanted] {
            // SetAppearanceForm receives only the battler, so the wanted form travels through
            // formSelector. It is written right before the call because other routines use the
            // same field.
            GetBattleState().formSelector = wanted;
            SetAppearanceForm(GetBattler(h));
        }, "%s has changed appearance!");
    });
}

int RunStatsFormTrigger(int side, uint8_t category, uint16_t effectId) {
    const int h = Side(side);
    return RunRoutine([h, category, effectId](AbilityScript& s) {
        Battler& H = GetBattler(h);
        if (H.ability != kAbilityStatsForm || !Active(h)) return;
        int on;
        // Attacking switches the form on, but only a status skill with one of the three listed
        // effects switches it off; other status skills leave it as it is.
        if ((category == kCategoryFocus || category == kCategorySpread) && !H.statsForm) on = 1;
        else if (category == kCategoryStatus &&
                 OneOf(effectId, {kEffectSupernaturalBorder, kEffectThornedIvy, kEffectForceShield}) && H.statsForm)
            on = 0;
        else return;
        AddFormChange(s, h, [h, on] {
            GetBattleState().formSelector = on;
            SetStatsForm(GetBattler(h));
        }, "%s's stats have changed!");
    });
}

int RunCalmCountdown(int side) {
    const int h = Side(side);
    return RunRoutine([h](AbilityScript& s) {
        Battler& H = GetBattler(h);
        if (H.ability != kAbilityCalmExpression || !Active(h)) return;
        // A counter that has already run out is held at 0 and triggers nothing, which keeps it
        // from going negative.
        if (H.abilityCounter < 1) {
            H.abilityCounter = 0;
            return;
        }
        // The decision runs once per routine, so the counter falls by one per trigger and not per
        // frame. From 5 it passes 4, 3, 2 and 1 silently and goes on to the change at 0.
        if (--H.abilityCounter != 0) return;
        s.Banner(h).BannerKeep(h, kKeepFrames);
        s.Do([h] { GetBattler(h).ability = kAbilitySerious; });
        s.BannerKeep(h, kKeepFrames).BannerRelease(h);
        // Only what is shown changes, and only for the one species that has such a form; H.species
        // itself stays.
        if (H.species == kSpeciesWithSeriousForm) s.Flash(h, [h] { GetBattler(h).shownSpecies = kSpeciesSeriousForm; });
        s.Text(Format("%s has gotten serious!", Name(h).c_str()).c_str());
        // The Speed rise passes glow 2, so it glows only when the SpAtk rise before it did not.
        // Two rises in a row then do not repeat the effect, yet one is still seen if the first had
        // none.
        s.Stat(h, StatSpAtk, 1, true).Stat(h, StatSpeed, 1, true, 2);
    });
}

// --- Skills aimed at a puppet ------------------------------------------------------------

namespace {

// Kept outside the routine because the decision is taken on the first call while the answer is
// given on the last one, possibly many frames later.
int32_t g_incomingResult = 0;

}  // namespace

int RunIncomingSkillAbility(int side) {
    const int d = Side(side);
    BattleState& state = GetBattleState();
    // Has to be cleared before RunRoutine, since a decision that returns early leaves it untouched
    // and would otherwise hand back the previous skill's result.
    if (state.routineStep == kRoutineStart) g_incomingResult = 0;
    const int running = RunRoutine([d](AbilityScript& s) {
        const int o = 1 - d;
        Battler& D = GetBattler(d);
        Battler& O = GetBattler(o);
        if (IgnoresOpponentAbility(o) || !Active(d)) return;
        // A bounced skill is the defender's own coming back, so its record is taken from side d
        // with D.chosenSkill instead of from the opponent.
        const bool bounced = GetSkillActionState().skillBounced != 0;
        const SkillRecord r = bounced ? GetEffectiveSkillRecord(d, D.chosenSkill) : GetEffectiveSkillRecord(o, 0);
        const bool aimed = IsAimedAtOpponent(r);
        // A two-turn skill is caught only on the turn it strikes; on the charging turn nothing has
        // reached the defender yet.
        const bool striking = !IsTwoTurnEffect(r.effectId) || ChargeCounterAt(O, kChargeStrikeTurn);
        const uint16_t ability = D.ability;
        enum Reaction { None, Heal, SpAtk, FoAtk, Speed, Cure, FoAtkSpAtk } reaction = None;
        bool caught = false;
        if (ability == kAbilityDarkDweller) {
            caught = r.type == TypeDark && aimed;
            reaction = Heal;
        } else if ((ability >= kFirstCatchTypeAbility && ability <= kLastCatchTypeAbility &&
                    ability != kAbilityCatchesEarth) ||
                   ability == kAbilityCatchesWarped || ability == kAbilityCatchesNetherFoAtk ||
                   ability == kAbilityCatchesEarth) {
            // Two abilities name their type outright. For the others the type follows from the
            // ability number by a fixed offset, so the order of those ability ids has to match the
            // order of the types.
            const int type = ability == kAbilityCatchesWarped        ? TypeWarped
                             : ability == kAbilityCatchesNetherFoAtk ? TypeNether
                                                                     : ability - kCatchTypeAbilityOffset;
            caught = r.type == type && aimed && striking;
            // In a duststorm the holder can be hit by earth skills again; AbilityBlocksSkill makes
            // the same exception.
            if (ability == kAbilityCatchesEarth && WeatherIs(WeatherDuststorm)) caught = false;
            // An ability found in none of these lists, such as kAbilityCatchesEarth, keeps the
            // reaction None: the skill is caught with a banner and nothing more.
            if (OneOf(ability,
                      {kAbilityCatchesFire, kAbilityCatchesWater, kAbilityCatchesNether, kAbilityCatchesPoison}))
                reaction = Heal;
            else if (OneOf(ability, {kAbilityCatchesNature, kAbilityCatchesElectric, kAbilityCatchesLight}))
                reaction = SpAtk;
            else if (OneOf(ability, {kAbilityCatchesSteel, kAbilityCatchesDark, kAbilityCatchesFighting,
                                     kAbilityCatchesNetherFoAtk}))
                reaction = FoAtk;
            else if (ability == kAbilityCatchesWind)
                reaction = Speed;
            else if (ability == kAbilityCatchesIllusion || ability == kAbilityCatchesWarped)
                reaction = Cure;
            else if (ability == kAbilityCatchesSound)
                reaction = FoAtkSpAtk;
        } else if (ability == kAbilityUnflinching || ability == kAbilityUnflinching2) {
            caught = r.effectId == kEffectTargetFlinches || r.effectId == kEffectBlowAway;
        } else if (ability == kAbilityAttacksOnly) {
            caught = r.effectId == kEffectAttacksOnly;
        } else if (ability == kAbilityUnrestricted) {
            caught = OneOf(r.effectId,
                           {kEffectHoldToLastSkill, kEffectAttacksOnly, kEffectSealLastSkill, kEffectSealTwoSkills});
        } else if (ability == kAbilityItemThief) {
            caught = r.effectId == kEffectExchangeItems;
        } else if (ability == kAbilityOnlyStrongHits) {
            const long double e = bounced ? CalcTypeEffectiveness(d, &D, 0, &D) : CalcTypeEffectiveness(o, &O, 0, &D);
            // Neutral hits are caught too: an effectiveness of 1.0 does not pass, 2.0 does. Status
            // skills and the type TypeDream get through regardless.
            caught = aimed && r.type != TypeDream && r.category != kCategoryStatus && !(e > 1.0L);
        } else if (ability == kAbilityPriorityGuard) {
            caught = r.priority > 0 && aimed;
        } else if (ability == kAbilityWeakSkillGuard) {
            // The limit is inclusive, so power 50 is caught and 51 is not.
            caught = r.category != kCategoryStatus && r.power <= 50 && aimed;
        }
        if (!caught) return;
        s.Banner(d);
        // Set before the reaction is worked out: the early returns below leave it as caught
        // without effect, and only a reaction that goes ahead raises it to kIncomingCaughtReacted.
        g_incomingResult = kIncomingCaught;
        switch (reaction) {
        case None: return;
        case Heal: {
            const int amount = MaxHP(d) / 3;
            // The terrain is tested before the health, so under Suzaku a holder at full health
            // still loses the third, for example 33 of 100 max HP, that it would otherwise have
            // gained.
            if (GetFieldState().terrain == TerrainSuzaku) {
                AddSuzakuLoss(s, d, amount);
            } else if (BattlerHealthState(D) != 0) {
                return;
            } else {
                s.Do([d, amount] { HealBattlerHP(GetBattler(d), amount); }).Sparkle(d, 0);
                s.Text(Format("%s has recovered health!", Name(d).c_str()).c_str());
            }
            break;
        }
        case Cure:
            if (!HasSlotAilment(d)) return;
            AddCure(s, d, false);
            break;
        case SpAtk: s.Stat(d, StatSpAtk, 1, true); break;
        case FoAtk: s.Stat(d, StatFoAtk, 1, true); break;
        case Speed: s.Stat(d, StatSpeed, 1, true); break;
        case FoAtkSpAtk: s.Stat(d, StatFoAtk, 1, true).Stat(d, StatSpAtk, 1, true); break;
        }
        g_incomingResult = kIncomingCaughtReacted;
    });
    // While the script plays the answer is 1; afterwards it is 0 for a skill that was not caught,
    // or one of the two caught results.
    return running ? 1 : g_incomingResult;
}

// Answers 0 when the ability would stop the skill and 1 when the skill gets through. It writes no
// script and changes nothing, and a nonzero ability overrides the one the battler on that side
// has.
int AbilityBlocksSkill(uint16_t ability, int side, uint16_t skillId) {
    const int s = Side(side);
    const uint16_t a = ability != 0 ? ability : GetBattler(s).ability;
    const SkillRecord& r = GetSkillData(skillId);
    const bool aimed = IsAimedAtOpponent(r);
    bool blocked = false;
    if (a == kAbilityDarkDweller)
        blocked = r.type == TypeDark;
    else if (a == kAbilityCatchesEarth)
        blocked = r.type == TypeEarth && !WeatherIs(WeatherDuststorm);
    else if (a >= kFirstCatchTypeAbility && a <= kLastCatchTypeAbility)
        blocked = r.type == a - kCatchTypeAbilityOffset;
    else if (a == kAbilityCatchesWarped)
        blocked = r.type == TypeWarped;
    else if (a == kAbilityUnflinching || a == kAbilityUnflinching2)
        blocked = r.effectId == kEffectBlowAway || r.effectId == kEffectTargetFlinches;
    else if (a == kAbilityAttacksOnly)
        blocked = r.effectId == kEffectAttacksOnly;
    else if (a == kAbilityUnrestricted)
        blocked =
            OneOf(r.effectId, {kEffectHoldToLastSkill, kEffectAttacksOnly, kEffectSealLastSkill, kEffectSealTwoSkills});
    else if (a == kAbilityItemThief)
        blocked = r.effectId == kEffectExchangeItems;
    else if (a == kAbilityOnlyStrongHits)
        blocked = CalcTypeEffectiveness(1 - s, &GetBattler(1 - s), skillId, &GetBattler(s)) <= 1.0L;
    else if (a == kAbilityPriorityGuard)
        blocked = r.priority > 0 && aimed;
    else if (a == kAbilityWeakSkillGuard)
        blocked = r.category != kCategoryStatus && r.power <= 50 && aimed;
    return blocked ? 0 : 1;
}

// --- After a hit ---------------------------------------------------------------------------

int RunAfterHitAbility(int attackerSide) {
    const int a = Side(attackerSide);
    return RunRoutine([a](AbilityScript& s) {
        // Drawn before the ability is looked at, so each start of this routine uses one random
        // number whether or not the ability needs it.
        const int d = BattleRandom(99);
        const int o = 1 - a;
        Battler& A = GetBattler(a);
        Battler& O = GetBattler(o);
        const SkillRecord r = GetEffectiveSkillRecord(a, 0);
        switch (A.ability) {
        case kAbilityInfectious:
            if (!Active(o) || r.power > 95 || !IsAbilityReplaceable(O.ability) || O.ability == kAbilityInfectious)
                return;
            s.Banner(a);
            AddAbilityOverwrite(s, o, kAbilityInfectious);
            s.Text(Format("%s had their ability become\\n\"Infectious\"!", Name(o).c_str()).c_str());
            return;
        case kAbilityItemThief: {
            const uint16_t item = GetBattlerHeldItem(O);
            if (!Active(a) || GetBattlerHeldItem(A) != 0 || item == 0 || O.ability == kAbilityItemThief) return;
            if (ItemFlagH(item) == 0 && CanUseHeldItem(O)) return;
            s.Banner(a).Do([a, o, item] {
                SetPuppetHeldItem(BattlerSlot(GetBattler(a)), item);
                SetPuppetHeldItem(BattlerSlot(GetBattler(o)), 0);
                // Both sides' consumedItem is cleared along with the transfer; a side without an
                // active party slot is passed over.
                for (int side = 0; side < 2; ++side)
                    if (BattleSlot* slot = GetActivePartySlot(GetBattleSide(side))) slot->consumedItem = 0;
            });
            s.Text(Format("%s has stolen\\n%s!", Name(a).c_str(), ItemName(item)).c_str());
            return;
        }
        case kAbilityFlinchChance:
            // A flinch is set directly and shows nothing: the script stays empty and the routine
            // ends on this same call. Rolls 0 to 9 pass.
            if (Active(o) && d < 10) O.flinched = 1;
            return;
        case kAbilityPoisonsOnHit: {
            const int code = CanInflictAilment(o, AilmentPoisoned, 0, 0);
            // An upgrade of an ailment the target already has is accepted as well as a fresh one,
            // on rolls 0 to 29.
            if (!Active(o) || d >= 30 || (code != InflictOk && code != InflictUpgrade)) return;
            s.Banner(a).Ailment(o, AilmentPoisoned);
            return;
        }
        case kAbilityKnockOutFoAtk:
            // The boost needs a holder that is still active and an opponent that is not, which is
            // the state after a knock-out.
            if (!Active(a) || Active(o)) return;
            s.Banner(a).Stat(a, StatFoAtk, 1, true);
            return;
        default: return;
        }
    });
}

int RunFastBreakAbility(int side) {
    const int a = Side(side);
    return RunRoutine([a](AbilityScript& s) {
        BattleRandom(99);
        Battler& A = GetBattler(a);
        if (A.ability != kAbilityFastBreak || !Active(a) || !ChargeCounterAt(A, kCharging)) return;
        s.Banner(a).Do([a] {
            Battler& b = GetBattler(a);
            // Every counter that is charging is moved on, so the strike does not wait for another
            // turn; counters in other states are left alone.
            for (int i = 0; i < kMultiTurnCounterCount; ++i)
                if (GetMultiTurnCounter(b, i) == kCharging) SetMultiTurnCounter(b, i, kChargeStrikesAtOnce);
        });
        s.Text(Format("%s has began their fast break!", Name(a).c_str()).c_str());
    });
}

// --- When hit ---------------------------------------------------------------------------------

int RunDefenderHitAbility(int side, uint8_t critical, double effectiveness) {
    const int dside = Side(side);
    return RunRoutine([dside, critical, effectiveness](AbilityScript& s) {
        // Drawn for every ability, including those that use no chance, which keeps the number of
        // draws the same for each hit.
        const int d = BattleRandom(99);
        const int a = 1 - dside;
        Battler& D = GetBattler(dside);
        Battler& A = GetBattler(a);
        const SkillRecord r = GetEffectiveSkillRecord(a, 0);
        const bool aActive = Active(a), dActive = Active(dside);
        const bool attack = r.category != kCategoryStatus;
        // Tests the attacker, not the holder. With upgradeToo an ailment that would worsen an
        // existing one also passes; the shock, confusion, blinding and scaring cases ask for a
        // fresh one only.
        auto inflictable = [a](int ailment, bool upgradeToo) {
            const int code = CanInflictAilment(a, ailment, 0, 0);
            return code == InflictOk || (upgradeToo && code == InflictUpgrade);
        };
        const uint16_t ability = D.ability;
        switch (ability) {
        case kAbilityPoisonsAttacker:
        case kAbilityBurnsAttacker:
        case kAbilityWeakensAttacker: {
            const int ailment = ability == kAbilityPoisonsAttacker ? AilmentPoisoned
                                : ability == kAbilityBurnsAttacker ? AilmentBurned
                                                                   : AilmentWeakened;
            // The roll is tested before the ailment, and the ailment is checked before the banner,
            // so an immune attacker causes no empty announcement.
            if (aActive && attack && d < 30 && inflictable(ailment, true)) s.Banner(dside).Ailment(a, ailment);
            return;
        }
        case kAbilityShocksAttacker:
        case kAbilityConfusesAttacker: {
            const int ailment = ability == kAbilityShocksAttacker ? AilmentShocked : AilmentConfusion;
            if (aActive && attack && d < 30 && inflictable(ailment, false)) s.Banner(dside).Ailment(a, ailment);
            return;
        }
        case kAbilityBlindsAttacker:
            if (aActive && r.category == kCategoryFocus && d < 10 && inflictable(AilmentBlinded, false))
                s.Banner(dside).Ailment(a, AilmentBlinded);
            return;
        case kAbilityScaresAttacker:
            if (aActive && r.category == kCategorySpread && d < 10 && inflictable(AilmentScared, false))
                s.Banner(dside).Ailment(a, AilmentScared);
            return;
        case kAbilitySpeedFromBrightHits:
        case kAbilitySpeedFromGloomHits:
        case kAbilitySpAtkFromSoundHits: {
            const bool hit = ability == kAbilitySpeedFromBrightHits  ? OneOf(r.type, {TypeElectric, TypeLight, TypeIllusion})
                             : ability == kAbilitySpeedFromGloomHits ? OneOf(r.type, {TypeDark, TypeNether, TypePoison})
                                                                     : r.type == TypeSound;
            if (dActive && hit)
                s.Banner(dside).Stat(dside, ability == kAbilitySpAtkFromSoundHits ? StatSpAtk : StatSpeed, 1, true);
            return;
        }
        case kAbilityFocusHitStance:
            if (dActive && r.category == kCategoryFocus)
                s.Banner(dside).Stat(dside, StatFoDef, -1, true).Stat(dside, StatFoAtk, 1, true).Stat(dside, StatSpeed, 1, true);
            return;
        case kAbilityCriticalAnger:
            if (dActive && critical) s.Banner(dside).Stat(dside, StatFoAtk, 13, true);
            return;
        case kAbilityStrongHitRecoil:
        case kAbilityStrongHitRecoil2:
        case kAbilityMarkRecoil1:
        case kAbilityMarkRecoil2:
        case kAbilityFinalRecoil: {
            bool hit;
            if (ability == kAbilityStrongHitRecoil || ability == kAbilityStrongHitRecoil2)
                hit = r.power >= 90;
            else if (ability == kAbilityFinalRecoil)
                hit = r.power >= 70 && !dActive;
            else
                hit = r.markIndex == (ability == kAbilityMarkRecoil1 ? 1 : 2);
            // Checked before the banner is added, so an attacker that takes no indirect damage
            // sees nothing at all.
            if (!aActive || !hit || !TakesIndirectDamage(A)) return;
            s.Banner(dside);
            // The division rounds down: an attacker with 100 max HP loses 25 to
            // kAbilityFinalRecoil and 12 to the other four.
            AddRecoil(s, a, GetBattlerMaxHP(A) / (ability == kAbilityFinalRecoil ? 4 : 8));
            return;
        }
        case kAbilitySlowsStrongHitters:
            if (aActive && r.power >= 80) s.Banner(dside).Stat(a, StatSpeed, -1, false);
            return;
        case kAbilityLowersFoAtkOfWeakHitters:
        case kAbilityLowersAttackOfWeakHitters:
            // Only hits below 1.0 count, such as 0.5; a neutral hit does not lower anything.
            if (!aActive || !(effectiveness < 1.0)) return;
            // The || binds before the ?:, so the first ability always lowers FoAtk, while the
            // second lowers FoAtk after a focus skill and SpAtk after any other.
            s.Banner(dside).Stat(
                a, ability == kAbilityLowersFoAtkOfWeakHitters || r.category == kCategoryFocus ? StatFoAtk : StatSpAtk,
                -1, false);
            return;
        case kAbilityCursesSkill: {
            // A curse that is still running is not renewed, and a commandArg of -1 means there is
            // no skill slot to curse.
            if (!aActive || d >= 30 || A.curseTurns > 0 || A.commandArg == -1) return;
            const int32_t slot = A.commandArg;
            // The slot comes from a command: one out of range names no skill.
            const uint16_t skill = slot >= 0 && slot < 4 ? A.skills[slot] : 0;
            s.Banner(dside).Do([a, slot] {
                Battler& b = GetBattler(a);
                b.curseTurns = 4;
                b.cursedSlotA = slot;
            });
            s.Text(Format("%s has had their\\n%s cursed!", Name(a).c_str(), GetSkillData(skill).name).c_str());
            return;
        }
        case kAbilityInfectious:
            if (!aActive || r.power > 95 || !IsAbilityReplaceable(A.ability) || A.ability == kAbilityInfectious) return;
            s.Banner(dside);
            AddAbilityOverwrite(s, a, kAbilityInfectious);
            s.Text(Format("%s had their ability become\\n\"Infectious\"!", Name(a).c_str()).c_str());
            return;
        case kAbilityAbsorbsPoison: {
            // Turns a draining skill against its user: if the holder's valueThisTurn is 40, the
            // attacker loses 20. The damage is applied without the sound and blink that AddRecoil
            // adds.
            if (!aActive || r.effectId != kEffectDrainHalf || D.valueThisTurn == 0) return;
            const int amount = D.valueThisTurn / 2;
            s.Banner(dside).Do([a, amount] { DamageBattlerHP(GetBattler(a), amount); });
            s.Text(Format("%s has absorbed poison!", Name(a).c_str()).c_str());
            return;
        }
        default: return;
        }
    });
}

// --- End of turn ---------------------------------------------------------------------------------

namespace {

// Heal max HP / n with the sparkle and no text; under terrain Suzaku a
// holder without kAbilitySuzakuHealer loses that much instead.
void AddHealOrLoss(AbilityScript& s, int h, int n) {
    // Rounded down, so 100 max HP gives 6 at n = 16 and 12 at n = 8. The terrain and the holder's
    // ability are read at the decision, and the script then holds either the gain or the loss.
    const int amount = MaxHP(h) / n;
    if (GetFieldState().terrain == TerrainSuzaku && GetBattler(h).ability != kAbilitySuzakuHealer) {
        AddSuzakuLoss(s, h, amount);
        return;
    }
    s.Do([h, amount] { HealBattlerHP(GetBattler(h), amount); }).Sparkle(h, 0);
}

void AddLoss(AbilityScript& s, int side, int amount, const char* format) {
    s.Do([side, amount] { DamageBattlerHP(GetBattler(side), amount); });
    // With a null format the loss is applied silently; otherwise the format must take exactly one
    // %s for the name.
    if (format) s.Text(Format(format, Name(side).c_str()).c_str());
}

// kAbilityRandomStages: a stat that can rise by 2 and another that can fall by 1,
// each drawn from 1-5, 7, 8 (Speed after 1025 draws without one).
void PickMoodyStats(int h, int& up, int& down) {
    const Battler& H = GetBattler(h);
    const uint16_t opponentAbility = GetBattler(1 - h).ability;
    auto valid = [](int stat) { return (stat >= 1 && stat <= 5) || stat == 7 || stat == 8; };
    up = StatSpeed;
    // A draw is wasted when it names a stat that is not allowed or cannot rise, so the number of
    // random draws varies. The limit keeps the loop from running forever when no stat can rise.
    for (int n = 0; n < 1025; ++n) {
        const int stat = BattleRandom(8) + 1;
        // Used as a test: H is const here, and an answer of 0 means that the stat cannot move that
        // way. The real change comes later, from the Stat op.
        if (valid(stat) && ChangeStatStage(H, 2, stat, 1, opponentAbility) != 0) {
            up = stat;
            break;
        }
    }
    down = StatSpeed;
    for (int n = 0; n < 1025; ++n) {
        const int stat = BattleRandom(8) + 1;
        // The stat picked to rise is refused here. Only the Speed fallback can make the two the
        // same.
        if (valid(stat) && ChangeStatStage(H, -1, stat, 1, opponentAbility) != 0 && stat != up) {
            down = stat;
            break;
        }
    }
}

void DecideEndOfTurn(AbilityScript& s, int h, int d) {
    const int o = 1 - h;
    Battler& H = GetBattler(h);
    Battler& O = GetBattler(o);
    if (!Active(h)) return;
    const FieldState& field = GetFieldState();
    const bool suzaku = field.terrain == TerrainSuzaku;
    const bool canHeal = BattlerHealthState(H) == 0;
    // Under Suzaku the heal turns into a loss, so full health must not stop it there; elsewhere a
    // holder that has nothing to recover gets no banner.
    const bool healOrSuzaku = canHeal || suzaku;
    PuppetSlot& slot = BattlerSlot(H);
    const bool slotAilment = HasSlotAilment(h);
    const bool anyAilment = slotAilment || H.confusionTurns > 0;
    const bool oActive = Active(o);
    switch (H.ability) {
    case kAbilityAuroraRecovery:
        // Banner returns the same script, so the banner is added before AddHealOrLoss appends the
        // gain or loss behind it.
        if (WeatherIs(WeatherAurora) && healOrSuzaku) AddHealOrLoss(s.Banner(h), h, 16);
        return;
    case kAbilityCalmGuard:
    case kAbilityCalmFoDef:
        if (WeatherIs(WeatherCalm) && healOrSuzaku) AddHealOrLoss(s.Banner(h), h, 16);
        return;
    case kAbilitySuzakuHealer:
        // This ability is exempt from the loss in AddHealOrLoss, so here it always heals, and full
        // health does stop it.
        if (suzaku && canHeal) AddHealOrLoss(s.Banner(h), h, 16);
        return;
    case kAbilityHealthyRecovery:
        // Only the two ailment fields count; a confused holder still recovers.
        if (slot.ailment1 == 0 && slot.ailment2 == 0 && healOrSuzaku) AddHealOrLoss(s.Banner(h), h, 16);
        return;
    case kAbilityPoisonHeals:
        if ((PuppetSlotHasAilment(AilmentPoisoned, slot) || PuppetSlotHasAilment(AilmentBadlyPoisoned, slot)) &&
            healOrSuzaku)
            AddHealOrLoss(s.Banner(h), h, 8);
        return;
    case kAbilityHeavyFogSpAtk:
        if (WeatherIs(WeatherHeavyFog)) AddLoss(s.Banner(h), h, MaxHP(h) / 8, nullptr);
        return;
    case kAbilityDarkDweller:
        // The heal is an eighth in heavy fog and the loss an eighth in an aurora; the two weathers
        // exclude each other, so at most one applies.
        if (WeatherIs(WeatherHeavyFog) && healOrSuzaku) AddHealOrLoss(s.Banner(h), h, 8);
        else if (WeatherIs(WeatherAurora)) AddLoss(s.Banner(h), h, MaxHP(h) / 8, nullptr);
        return;
    case kAbilityAuroraCure:
        // Confusion alone is enough to trigger this cure. The sunshower cure below needs an
        // ailment in the slot, though it then clears confusion as well.
        if (anyAilment && WeatherIs(WeatherAurora)) AddCure(s.Banner(h), h, true);
        return;
    case kAbilitySunshowerCure:
        if (slotAilment && WeatherIs(WeatherSunshower)) AddCure(s.Banner(h), h, true);
        return;
    case kAbilityShedsAilments:
        if (slotAilment && d < 30) AddCure(s.Banner(h), h, false);
        return;
    case kAbilityRecoversItem: {
        const uint16_t item = GetBattlerConsumedItem(H);
        if (H.consumedItemRef == 0 || GetBattlerHeldItem(H) != 0 || GetItemCategory(item) != kPocketHold1) return;
        // Calm weather makes the recovery certain; otherwise rolls 0 to 49 pass.
        if (!(d < 50 || WeatherIs(WeatherCalm))) return;
        s.Banner(h).Do([h, item] { SetPuppetHeldItem(BattlerSlot(GetBattler(h)), item); });
        s.Text(Format("%s withdraws %s!", Name(h).c_str(), ItemName(item)).c_str());
        return;
    }
    case kAbilitySpeedEachTurn:
        // A battler whose turnsOnField is still 0 gets no rise, so the first one waits for a later
        // turn.
        if (H.turnsOnField > 0) s.Banner(h).Stat(h, StatSpeed, 1, true);
        return;
    case kAbilityRandomStages: {
        if (H.turnsOnField == 0) return;
        int up, down;
        PickMoodyStats(h, up, down);
        s.Banner(h).Stat(h, up, 2, true).Stat(h, down, -1, true);
        return;
    }
    case kAbilityTerrainBarrier: {
        const bool hurtsOpponent = oActive && TakesIndirectDamage(O);
        // The terrain is required even for the cure, and the banner appears only if there is
        // something to cure or someone to hurt.
        if (field.terrain == TerrainNone || !(anyAilment || hurtsOpponent)) return;
        s.Banner(h);
        // The holder's cure comes first and the opponent's loss after it, under a single banner.
        if (anyAilment) AddCure(s, h, true);
        if (hurtsOpponent) AddLoss(s, o, MaxHP(o) / 8, "%s has lost health from the\\nbarrier...");
        return;
    }
    case kAbilityHurtsStoppedFoe:
        if (oActive && PuppetSlotHasAilment(AilmentStopped, BattlerSlot(O)) && TakesIndirectDamage(O))
            AddLoss(s.Banner(h), o, MaxHP(o) / 8, "%s has lost health from the\\nnightmare...");
        return;
    case kAbilitySerious:
        if (H.turnsOnField <= 0) return;
        // Both stats rise, but the second glows only when the first did not, as in
        // RunCalmCountdown.
        s.Banner(h).Stat(h, StatSpAtk, 1, true).Stat(h, StatSpeed, 1, true, 2);
        s.Text(Format("%s is serious!", Name(h).c_str()).c_str());
        return;
    default: return;
    }
}

}  // namespace

int RunEndOfTurnAbility(int side) {
    const int h = Side(side);
    return RunRoutine([h](AbilityScript& s) {
        // Taken before the holder is checked, so the routine uses a draw even when the battler is
        // not active.
        const int d = BattleRandom(99);
        DecideEndOfTurn(s, h, d);
    });
}

// --- Stat mirror -----------------------------------------------------------------------------------

int RunStatMirrorAbility(int order) {
    return RunRoutine([order](AbilityScript& s) {
        const BattleState& state = GetBattleState();
        // The holder is looked up by its place in the switch order, not by side: order 0 takes the
        // first place and any other value the second. Without such a place the order number itself
        // serves as the side.
        const BattleSide* place = order == 0 ? state.switchFirst : state.switchSecond;
        const int h = place ? Side(place->sideIndex) : Side(order);
        const int o = 1 - h;
        const Battler& H = GetBattler(h);
        const Battler& O = GetBattler(o);
        if (H.ability != kAbilityStatMirror || !Active(h) || !Active(o)) return;
        // A reference to the shared table, so the writes below stay in force after the decision
        // and form the base for the next comparison.
        int8_t(&snapshot)[2][10] = GetSkillSharedState().statSnapshot;
        bool triggered = false;
        // Looks for a stat that fell on the holder or rose on the opponent since the snapshot.
        // This pass changes nothing, so without such a stat neither the banner nor the snapshot is
        // touched.
        for (int stat = 0; stat < 10; ++stat)
            if (GetStatStage(stat, H) < snapshot[h][stat] || GetStatStage(stat, O) > snapshot[o][stat]) triggered = true;
        if (!triggered) return;
        s.Banner(h);
        bool first = true;
        for (int stat = 0; stat < 10; ++stat) {
            int target, amount;
            const int hStage = GetStatStage(stat, H), oStage = GetStatStage(stat, O);
            // A drop of the holder is passed on to the opponent: from a snapshot of 0 to a stage
            // of -2 the amount is -2. When both sides qualify for the same stat, this branch is
            // the one taken.
            if (hStage < snapshot[h][stat]) {
                target = o;
                amount = hStage - snapshot[h][stat];
                // Recording the new stage at once keeps the same change from triggering the mirror
                // again at the next check.
                snapshot[h][stat] = int8_t(hStage);
            } else if (oStage > snapshot[o][stat]) {
                target = h;
                // A rise of the opponent is copied to the holder by its size, not its level: from
                // 1 to 3 gives the holder +2, whatever its own stage is.
                amount = oStage - snapshot[o][stat];
                snapshot[o][stat] = int8_t(oStage);
            } else {
                continue;
            }
            // Only the first mirrored stat glows, so several changes in one go do not repeat the
            // effect.
            s.Stat(target, stat, amount, true, first ? 1 : 0);
            // Runs after the change has been played and stores the stage really reached, which may
            // differ from the amount asked for at a limit. Without it the mirrored change itself
            // could look like a new one.
            s.Do([target, stat] {
                GetSkillSharedState().statSnapshot[target][stat] = int8_t(GetStatStage(stat, GetBattler(target)));
            });
            first = false;
        }
    });
}
