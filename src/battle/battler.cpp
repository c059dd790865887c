/*
 * Turns the encoded puppet records of both sides into the live battlers that the battle rules work
 * on, and answers questions about them such as effective stats, party HP and usable items. A
 * battle starts by filling the sides and then calling StartBattleRules, which wipes the shared
 * state and writes the opening switch into the command packets but loads no puppet yet.
 * LoadActiveBattler later decodes the active slot into its side's battler. Form changes and
 * transforming items then overwrite the battler's types and stats, while the stored record stays
 * as it was and serves as the source for going back.
 */
#include "battle/battler.h"

#include <cstring>

#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/species_ids.h"
#include "data/type_ids.h"

namespace {

constexpr int32_t kBlack = 0;  // the kit's colour value of black

// Stage multipliers by stage + 6: numerator / denominator.
constexpr int kStageNum[13] = {2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8};
// Index 6 is stage 0 and gives 2/2. Stage -6 gives 2/8, a quarter, and stage +6 gives 8/2,
// fourfold.
constexpr int kStageDen[13] = {8, 7, 6, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2};

// Stages come from records that peers and replays carry: a damaged one is
// held to the table.
int StageIndex(int stage) {
    const int index = stage + 6;
    return index < 0 ? 0 : index > 12 ? 12 : index;
}

// A style outside 0 to 3 falls back to style 0, which keeps the index inside the species' four
// styles.
const DollStyle& SpeciesStyle(uint32_t species, uint32_t style) {
    return GetDollSpecies(species).styles[style < 4 ? style : 0];
}

// One record shared by the whole program and set up on the first call. DecodeBattlerRecord writes
// over it and hands out a reference to it.
PuppetRecord& DecodedScratch() {
    static PuppetRecord record = [] {
        PuppetRecord r;
        std::memset(&r, 0, sizeof r);
        return InitPuppetRecord(r);
    }();
    return record;
}

// The record of the active slot, decoded into a local copy.
PuppetRecord DecodeSlot(const PuppetSlot& slot) {
    // Works for any slot, not just the active one. The copy belongs to the caller, so changing it
    // leaves the stored record alone.
    PuppetRecord record;
    DecodePuppetRecord(&slot.stored, &record);
    return record;
}

// Rewrites all six stats from the stored record, HP included, so a stat that ApplyTransformItem
// doubled loses its doubling here. The form number is passed on to CalcPuppetStat; 0 is the
// puppet's ordinary form.
void RecomputeStats(Battler& battler, int form) {
    PuppetSlot& slot = BattlerSlot(battler);
    PuppetRecord record = DecodeSlot(slot);
    for (int s = 0; s < 6; ++s) battler.stats[s] = int16_t(CalcPuppetStat(record, slot.level, s, form));
}

void TypesFrom(Battler& battler, uint32_t species, uint32_t style) {
    const DollStyle& st = SpeciesStyle(species, style);
    battler.type1 = st.type1;
    battler.type2 = st.type2;
}

void RebuildEmptyPuppetSlot() {
    static PuppetRecord empty = [] {
        PuppetRecord r;
        std::memset(&r, 0, sizeof r);
        return InitPuppetRecord(r);
    }();
    // Besides that fixed record the making reads only the tables' species 0
    // (growth curve, base HP) and skill 0 (SP): while those are as at the
    // last making, the slot it made is copied in again (every byte of it).
    // The AI's every evaluation starts with this.
    static struct {
        // Until the first making the copies below are all zeros. Without this flag, table entries
        // that are also all zeros would pass as a match and an unmade slot would be copied out.
        bool made = false;
        DollRecord species;
        SkillRecord skill;
        PuppetSlot slot;
    } last;
    const DollRecord& species = GetDollSpecies(0);
    const SkillRecord& skill = GetSkillData(0);
    PuppetSlot& slot = GetEmptyPuppetSlot();
    // The records are compared as raw bytes, so a difference in bytes that carry no meaning costs
    // a needless remake but cannot yield a stale slot.
    if (last.made && std::memcmp(&last.species, &species, sizeof species) == 0 &&
        std::memcmp(&last.skill, &skill, sizeof skill) == 0) {
        std::memcpy(&slot, &last.slot, sizeof slot);
        return;
    }
    CopyAndRefreshSlot(slot, &empty, 1);
    // The copies are taken after the making, so last.slot holds the finished slot together with
    // the table entries it was made from.
    std::memcpy(&last.species, &species, sizeof species);
    std::memcpy(&last.skill, &skill, sizeof skill);
    std::memcpy(&last.slot, &slot, sizeof slot);
    last.made = true;
}

// A two-byte field of a stored record (the held item, the species). They are
// asked for very often (every effective stat and item check, many of them in
// each of the AI's damage estimates; the party's puppets at every end check),
// so decoded values are kept by their two stored bytes, which alone decide
// the value: a small table for each field, indexed by those bytes.
template <size_t kAt>
uint16_t StoredWord(const StoredPuppet& stored) {
    struct Known {
        // The extra bit tells a stored word of 0 (key 0x10000) from an entry that was never filled
        // (key 0).
        uint32_t key = 0;  // 0x10000 | the stored bytes, 0 while empty
        uint16_t value = 0;
    };
    // The table is static inside a template, so each field offset has its own and a species can't
    // be returned for an item with the same stored bytes.
    static Known known[64];
    uint16_t bytes;
    std::memcpy(&bytes, &stored.bytes[kAt], sizeof bytes);
    // Both bytes are folded into the index: 0x1234 ^ 0x12 is 0x1226, and modulo 64 that is entry
    // 38. Two words that land on the same entry replace each other, which costs a new decode but
    // never gives a wrong value, because the full key is compared.
    Known& entry = known[(bytes ^ (bytes >> 8)) % 64];
    if (entry.key != (0x10000u | bytes)) {
        entry.key = 0x10000u | bytes;
        DecodePuppetBytes(&stored, kAt, sizeof entry.value, &entry.value);
    }
    return entry.value;
}

uint16_t StoredHeldItem(const StoredPuppet& stored) {
    // StoredWord handles exactly two bytes, so a field of another width must stop the build
    // instead of being read in part.
    static_assert(sizeof(PuppetRecord::heldItem) == 2);
    return StoredWord<offsetof(PuppetRecord, heldItem)>(stored);
}

// At most 31 characters and a terminator; the source need not be terminated.
void CopyName(char out[32], const char* name) {
    const size_t length = strnlen(name, 31);
    std::memcpy(out, name, length);
    out[length] = 0;
}

}  // namespace

// --- Battle set-up ---------------------------------------------------------------

void FillBattleSide(int s, const char* trainerName, const PuppetSlot party[6]) {
    BattleSide& side = GetBattleSide(s);
    // CopyName writes no further than the terminator, so the array is cleared first to leave no
    // tail of an older name. A null trainer name leaves it empty.
    std::memset(side.trainerName, 0, sizeof side.trainerName);
    if (trainerName) CopyName(side.trainerName, trainerName);
    side.sideIndex = s == 1 ? 1 : 0;
    // With no slot active, CanSwitchToSlot turns none down for being on the field already, which
    // the choice of the opening puppet needs.
    side.activeIndex = kNoActiveSlot;
    // Copies the puppets and nothing else of the battle slots. Their item, mark and reserved
    // fields are set when StartBattleRules runs.
    for (int i = 0; i < 6; ++i) side.slots[i].puppet = party[i];
}

void ResetBattlersForNewBattle() {
    for (int s = 0; s < 2; ++s) {
        Battler& battler = GetBattleSide(s).battler;
        // Nothing of an earlier battle is left, not even bytes that a send-out
        // keeps (the tail of a longer shown name, the skill received, what the
        // pictures left) or that no fill writes: a peer or a replay that starts
        // this battle in a new process starts from zeros, and the hash and the
        // rules must read these bytes as it does.
        std::memset(static_cast<void*>(&battler), 0, sizeof battler);
        // Needed even after the zeroing, because some fields rest at other values: -1 for the slot
        // choices, 1 for the turn parity, 255 for the sprite's alpha, and the empty puppet's own
        // data.
        ResetBattler(battler, s, 0);
        for (BattleSlot& slot : GetBattleSide(s).slots) slot.reserved = 0;
    }
}

// The parties must already be in place, since the items, marks and opening switches are worked out
// from them. No battler is loaded here; both are left holding the empty puppet.
void StartBattleRules(BattleType battleType, SceneId returnScene, uint8_t noEscape, uint32_t seed) {
    ClearBattlePhaseQueue();
    BattleState& state = GetBattleState();
    // Must come before the three assignments below, which it would otherwise wipe.
    state = BattleState{};
    // Nothing an earlier battle's skills left may reach this one: not its
    // Status-skill marks (damage), nor the stages taken before its last
    // action, which the stat mirror and the stage-copying item read at the
    // opening send-out.
    GetSkillSharedState() = SkillSharedState{};
    state.battleType = battleType;
    state.returnScene = returnScene;
    state.noEscapeBattle = noEscape;
    ResetBattlersForNewBattle();
    for (int s = 0; s < 2; ++s) {
        BattleSide& side = GetBattleSide(s);
        for (BattleSlot& slot : side.slots) {
            // Keeps the item held at the start, so it is still known after the record's own item
            // changes.
            slot.startItem = DecodeSlot(slot.puppet).heldItem;
            slot.consumedItem = 0;
            // 3 stands for a slot that is empty or has no HP left, and 1 for a puppet able to
            // fight. LoadActiveBattler sets the mark to 0 once the puppet is on the field.
            slot.partyMark = 3;
            if (DecodeSlot(slot.puppet).species != 0 && slot.puppet.hp > 0) slot.partyMark = 1;
        }
        side.hostFlag = uint8_t(s);
        // The opening sends out the first puppet that can fight.
        CommandPacket& packet = GetCommandPacket(s);
        ResetCommandPacket(packet);
        packet.menuCommand = 0;
        // 255 means no slot chosen, and the loop relies on the reset having left that value. If
        // slot 0 has 0 HP and slot 1 has 30, it stops with switchSlot 1; if nobody can fight, 255
        // remains.
        for (int k = 0; k < 6 && packet.switchSlot == 255; ++k)
            if (CanSwitchToSlot(k, side)) packet.switchSlot = uint8_t(k);
    }
    SeedBattleRandom(seed);
}

// --- Battler set-up -------------------------------------------------------------------

namespace {

// Everything of a reset but what the battler takes from its puppet record.
void ClearBattlerState(Battler& b, int side, uint8_t keepStages) {
    b.sideIndex = side;
    b.type1 = TypeNone;
    b.type2 = TypeNone;
    // With keepStages set, the stages and the lasting effects in this block carry over to the next
    // puppet. What follows the block is cleared either way, so a new field belongs inside it only
    // if it should be passed on.
    if (!keepStages) {
        std::memset(b.statStages, 0, sizeof b.statStages);
        b.critStage = b.evasionStage = b.accuracyStage = 0;
        b.windTurns = b.concentrateTurns = b.lightTurns = b.shadowTurns = b.mistTurns = 0;
        b.barrierGlowA = b.barrierGlowB = 0.0f;
        b.sealTurns = b.confusionTurns = 0;
        b.flinched = 0;
        b.rechargeTurns = 0;
        b.barrierStrength = 0;
        b.magicBarrier = 0;
        b.evasionMark = 0;
        b.stanceTurns = 0;
        b.bindSkill = 0;
        b.bindTurns = b.restrictTurns = 0;
        b.drainSeeded = 0;
        b.delayedAilmentTurns = 0;
        b.fountainOfLife = 0;
        b.calamityTurns = 0;
        b.charged = b.shinigamiMark = b.butterflyFlit = 0;
    }
    b.actedThisTurn = b.fainted = 0;
    b.skillCount = b.turnsOnField = 0;
    b.spriteByte = 0;
    b.heldItem = 0;
    // The request to keep stages is used up here, so it holds for one load. The test above reads
    // the parameter and is not affected.
    b.onField = b.command = b.keepStages = 0;
    b.badPoisonCount = b.heavyBurnCount = 0;
    b.reserved190 = 0;
    b.drunkTurns = 0;
    b.borderUp = b.forceShieldUp = 0;
    b.protectChain = 0;
    b.thornsUp = 0;
    b.lockTurns = b.tauntTurns = 0;
    b.endureUp = 0;
    b.noLeave = b.mirageUp = b.windTypeLost = b.copyLastSkill = 0;
    b.curseTurns = b.copyFoeSkill = 0;
    b.magneticField = b.claimFlag = 0;
    b.hitCount = b.randomSkillTurns = 0;
    b.damageThisTurn = b.valueThisTurn = b.damageLastTurn = b.valueLastTurn = 0;
    b.chosenSkill = b.lastChosenSkill = b.skillUsed = 0;
    b.stealthTrapHit = b.bindTrapHit = b.poisonTrapHit = b.mineTrapHit = 0;
    b.disguised = b.halfHPForm = b.hiddenA = b.entryAbilityDone = 0;
    b.abilityCounter = 0;
    b.consumedItemRef = 0;
    b.strikeBoostFlag = b.entryItemShown = b.strikeGuardFlag = b.deathBond = b.hiddenB = 0;
    b.sameSkillChain = b.appearanceForm = 0;
    b.statsForm = 0;
    b.fightImmune = b.elementReversed = 0;

    // These get -1 for none, because 0 would read as the first slot.
    b.lockSlot = b.cursedSlotA = b.cursedSlotB = b.claimedSlot = -1;
    b.commandArg = b.lastCommandArg = b.lastUsedSlot = b.repeatSlot = -1;
    b.turnParity = 1;

    b.spriteAlpha = 255.0f;
    b.spriteColour = kBlack;
    b.spriteFade = 0.0f;
}

}  // namespace

// Leaves the battler holding the empty puppet, with activeSlot 0, which SetHalfHPForm and
// ApplyTransformItem take as a sign to do nothing. The types stay TypeNone, as no species' types
// are loaded.
void ResetBattler(Battler& b, int side, uint8_t keepStages) {
    // Must come before the empty slot is decoded below, so that changes made to that shared slot
    // since its last making don't reach the battler.
    RebuildEmptyPuppetSlot();
    ClearBattlerState(b, side, keepStages);
    PuppetSlot& empty = GetEmptyPuppetSlot();
    PuppetRecord record = DecodeSlot(empty);
    for (int s = 0; s < 6; ++s) b.stats[s] = int16_t(CalcPuppetStat(record, empty.level, s, 0));
    b.activeSlot = 0;
    b.species = record.species;
    b.style = record.style;
    b.mark = record.mark;
    b.ability = GetPuppetAbility(record);  // species 512 and above read species 0
    for (int i = 0; i < 4; ++i) {
        b.skills[i] = record.skills[i];
        b.skillSP[i] = empty.spLeft[i];
        b.skillFlags[i] = 0;
    }
    b.shownSpecies = record.species;
    b.shownStyle = record.style;
    b.shownLevel = empty.level;
    b.shownExtra = record.costume;
    CopyName(b.shownName, record.nickname);
}

void LoadBattlerFromSlot(int side, BattleSlot& slot, Battler& b, bool rebuildEmptyPuppet) {
    // A reset, without reading the empty puppet: the slot's record replaces
    // all of it below. (The AI loads every puppet of a party this way.)
    if (rebuildEmptyPuppet) RebuildEmptyPuppetSlot();
    // b.keepStages is passed by value, so the function can still act on it after clearing the
    // field itself.
    ClearBattlerState(b, side, b.keepStages);
    PuppetRecord record = DecodeSlot(slot.puppet);
    // Set before the half-HP check at the end, since SetHalfHPForm returns at once when activeSlot
    // is 0 and finds the puppet through this battler.
    b.activeSlot = MakeBattleSlotRef(slot);
    b.species = record.species;
    b.style = record.style;
    b.mark = record.mark;
    b.ability = GetPuppetAbility(record);
    TypesFrom(b, record.species, record.style);
    // The item as it was at loading. GetEffectiveStat sets it against the record's present item to
    // tell that the puppet has lost what it held.
    b.heldItem = record.heldItem;
    const uint8_t level = slot.puppet.level;
    for (int s = 0; s < 6; ++s) b.stats[s] = int16_t(CalcPuppetStat(record, level, s, 0));
    b.consumedItemRef = b.activeSlot;
    b.skillCount = 0;
    for (int i = 0; i < 4; ++i) {
        b.skills[i] = record.skills[i];
        b.skillSP[i] = slot.puppet.spLeft[i];
        b.skillFlags[i] = 0;
        // Counts the filled skill slots, which need not be the first ones.
        if (record.skills[i] != 0) ++b.skillCount;
    }
    b.shownSpecies = record.species;
    b.shownStyle = record.style;
    b.shownLevel = level;
    b.shownExtra = record.costume;
    CopyName(b.shownName, record.nickname);
    const int hp = slot.puppet.hp;
    if (hp == 0) b.fainted = 1;
    const int maxHP = b.stats[StatHP];  // the record's HP stat, at least 1
    // The division is done in whole numbers before the conversion: 37 of 120 HP gives 7030 / 120,
    // so 58 and not 58.58. All three bar values start equal.
    const float bar = float(hp * 190 / maxHP);
    for (int i = 0; i < 3; ++i) b.hpBar[i] = bar;
    // Comes last because the form replaces the stats, types and shown species set above. The half
    // is rounded down: with 101 max HP the form starts at 50 HP, not at 51.
    if (hp <= maxHP / 2 && b.ability == kAbilityHalfHPForm) SetHalfHPForm(b, 1);
}

// Brings the side's battler in line with its active slot. With no active slot it becomes the empty
// puppet and any kept stages are dropped.
void LoadActiveBattler(BattleSide& side) {
    BattleSlot* active = GetActivePartySlot(side);
    if (!active) {
        ResetBattler(side.battler, side.sideIndex, 0);
        return;
    }
    LoadBattlerFromSlot(side.sideIndex, *active, side.battler);
    if (side.battler.ability == kAbilityDisguise) {
        // Looks from the last slot to the first for a puppet with HP left and without this
        // ability, which also rules out the active one. If slot 5 is empty and slot 4 has 0 HP,
        // slot 3 is shown. If none fits, the battler appears as itself.
        for (int i = 5; i >= 0; --i) {
            BattleSlot& slot = side.slots[i];
            const PuppetRecord record = DecodeSlot(slot.puppet);
            if (record.species == 0 || slot.puppet.hp <= 0) continue;
            if (GetPuppetAbility(record) == kAbilityDisguise) continue;
            side.battler.disguised = 1;
            DisguiseBattler(side.battler, slot);
            break;
        }
    }
    active->partyMark = 0;
}

// Changes what is shown, level and name included, and nothing the rules calculate with: stats,
// types and ability stay the battler's own. The disguised flag is left to the caller.
void DisguiseBattler(Battler& b, BattleSlot& slot) {
    const PuppetRecord record = DecodeSlot(slot.puppet);
    b.shownSpecies = record.species;
    b.shownStyle = record.style;
    b.shownLevel = slot.puppet.level;
    b.shownExtra = record.costume;
    CopyName(b.shownName, record.nickname);
}

void AdvanceBattlerTurn(Battler& b) {
    // This turn's values move to the last-turn fields before they are cleared, so the order of
    // these lines matters. Calling this twice in one turn would lose them.
    b.damageLastTurn = b.damageThisTurn;
    b.valueLastTurn = b.valueThisTurn;
    b.damageThisTurn = b.valueThisTurn = 0;
    b.lastChosenSkill = b.chosenSkill;
    b.lastCommandArg = b.commandArg;
    // Loading sets this to 0, so the ability that speeds up fresh arrivals works while the count
    // is 0 or 1.
    ++b.turnsOnField;
    b.actedThisTurn = 0;
    b.chosenSkill = 0;
    b.skillReceived = 0;
    // Switches between 1 and 0, starting from the 1 set at loading.
    b.turnParity = uint8_t(1 - b.turnParity);
}

// Does not look at the HP itself; the caller decides when the form starts or ends. b.species is
// never changed, which is what lets the off branch restore the looks and types.
void SetHalfHPForm(Battler& b, uint8_t on) {
    if (b.activeSlot == 0) return;
    if (on) {
        b.halfHPForm = 1;
        b.shownSpecies = kSpeciesHalfHPForm;
        // Uses stat form 2, while the types come from style 1 of the form's species.
        RecomputeStats(b, 2);
        TypesFrom(b, kSpeciesHalfHPForm, 1);
    } else {
        b.halfHPForm = 0;
        b.shownSpecies = b.species;
        RecomputeStats(b, 0);
        TypesFrom(b, b.species, b.style);
    }
}

// The battle's formSelector picks one of three forms. Selector 2, for instance, shows the third
// species, computes the stats with form 4 and takes the types from that species' style 3.
void SetAppearanceForm(Battler& b) {
    struct Form {
        uint16_t species;
        int override;
    };
    static constexpr Form kForms[3] = {
        {kSpeciesAppearanceForm0, 0}, {kSpeciesAppearanceForm1, 3}, {kSpeciesAppearanceForm2, 4}};
    const int32_t selector = GetBattleState().formSelector;
    // Any other selector leaves the battler just as it is, without going back to an ordinary form.
    if (selector < 0 || selector > 2) return;
    const Form& form = kForms[selector];
    b.appearanceForm = selector;
    b.shownSpecies = form.species;
    RecomputeStats(b, form.override);
    TypesFrom(b, form.species, 3);
}

// Any selector but 0 turns the form on, and 0 turns it off again. The types are left alone in both
// cases.
void SetStatsForm(Battler& b) {
    if (GetBattleState().formSelector != 0) {
        b.shownSpecies = kSpeciesStatsForm;
        b.statsForm = 1;
        RecomputeStats(b, 1);
    } else {
        b.shownSpecies = DecodeSlot(BattlerSlot(b)).species;
        b.statsForm = 0;
        RecomputeStats(b, 0);
    }
}

// Gives the battler a single type, one doubled stat and a new ability, according to the item. The
// stored record is not written, so the next load undoes it all.
void ApplyTransformItem(Battler& b, uint16_t item) {
    struct Transform {
        uint8_t type;
        int stat;
        uint16_t ability;
    };
    static constexpr Transform kTransforms[5] = {
        {2, StatFoAtk, 297}, {3, StatFoDef, 342}, {10, StatSpAtk, 293}, {9, StatSpDef, 378}, {7, StatSpeed, 0},
    };
    if (!IsTransformingItem(item) || b.activeSlot == 0) return;
    // The item ids must run on from kFirstTransformingItem in the order of this table. The third
    // of them gives type 10, a doubled StatSpAtk and ability 293.
    const Transform& t = kTransforms[item - kFirstTransformingItem];
    PuppetSlot& slot = BattlerSlot(b);
    PuppetRecord record = DecodeSlot(slot);
    b.type1 = t.type;
    b.type2 = TypeNone;
    // Doubles the value worked out afresh from the record, not the battler's present stat, so a
    // second use doesn't double again: 80 becomes 160 both times.
    b.stats[t.stat] = int16_t(2 * CalcPuppetStat(record, slot.level, t.stat, 0));
    b.ability = t.ability;
}

// --- Effective stats ------------------------------------------------------------------

int GetEffectiveStat(Battler& b, int stat, uint8_t critical, uint8_t useStages, uint8_t ignoreAbility) {
    if (stat < 0 || stat > 5) stat = 0;
    int num = 2, den = 2;
    // Counted in tenths: 10.0 is no change and 13.0 is 1.3 times. The last division takes the ten
    // out again.
    double mult = 10.0;
    // This is asked for many times a frame (the AI scores every command with
    // it): only the held item is decoded from the stored record, and the
    // record's training fields only when that item reads them.
    PuppetSlot& slot = BattlerSlot(b);
    const uint16_t heldItem = StoredHeldItem(slot.stored);
    const uint16_t usableItem = CanUseHeldItem(b) ? heldItem : 0;  // as BattlerHasItem sees it

    const FieldState& field = GetFieldState();
    auto weatherIs = [&](uint8_t w) { return field.weather == w && !field.weatherSuppressed; };
    const bool anyWeather = field.weather != 0 && !field.weatherSuppressed;
    const bool anyTerrain = field.terrain != TerrainNone;
    // One call puts the slot's ailments in order (a lone second one moves
    // first); the questions after it read the two bytes.
    const bool anyAilment = PuppetSlotHasAilment(AilmentNone, slot) == 0;
    auto has = [&](int ailment) { return slot.ailment1 == ailment || slot.ailment2 == ailment; };
    const bool confused = b.confusionTurns > 0;
    const uint16_t ability = b.ability;
    const int stage = StageIndex(GetStatStage(stat, b));

    switch (stat) {
    case StatFoAtk:
    case StatSpAtk:
        if (useStages) {
            num = kStageNum[stage];
            // At stage -2 the fraction is 2/4, but a critical hit keeps den at 2 and gets 2/2.
            // Raised stages already have 2 below the line, so they count in full.
            if (!critical) den = kStageDen[stage];  // a critical hit ignores a lowered attack
        }
        if (stat == StatFoAtk) {
            // This sets mult instead of multiplying it, which works because it is still 10 here.
            // Such a line has to stay first in its branch or it would throw away earlier factors.
            if (weatherIs(WeatherDuststorm) && ability == kAbilityDuststormFoAtk) mult = 13.0;
            if (weatherIs(WeatherSunshower) && ability == kAbilitySunshowerFoAtk) mult *= 1.3;
            if ((has(AilmentPoisoned) || has(AilmentBadlyPoisoned)) && ability == kAbilityPoisonedFoAtk) mult *= 1.5;
            if ((anyAilment || confused) && ability == kAbilityAilingFoAtk) mult *= 1.5;
            if (ability == kAbilityFoAtkInaccurate) mult *= 1.5;
            if (anyWeather && ability == kAbilityWeatherDoubler) mult *= 2;
        } else {
            if ((anyAilment || confused) && ability == kAbilityAilingSpAtk) mult = 15.0;
            if (weatherIs(WeatherCalm) && ability == kAbilityCalmSpecial) mult *= 1.5;
            if (anyWeather && ability == kAbilityWeatherDoubler) mult *= 2;
            if (ability == kAbilitySpAtkInaccurate) mult *= 1.5;
            if (weatherIs(WeatherHeavyFog) && ability == kAbilityHeavyFogSpAtk) mult *= 1.5;
        }
        break;
    case StatFoDef:
    case StatSpDef:
        if (useStages) {
            den = kStageDen[stage];
            // The reverse of the attack case: at stage +2 a critical hit gets 2/2 instead of 4/2,
            // while a lowered defence of 2/4 still counts.
            if (!critical) num = kStageNum[stage];  // a critical hit ignores a raised defence
        }
        if (stat == StatFoDef) {
            // Leaves out the defender's own ability bonuses and nothing more; the item bonus below
            // still applies. For the attack stats and speed the flag has no effect.
            if (!ignoreAbility) {
                if (weatherIs(WeatherCalm) && ability == kAbilityCalmFoDef) mult = 15.0;
                if (anyAilment && ability == kAbilityAilingFoDef) mult *= 1.5;
                if (anyWeather && ability == kAbilityWeatherDoubler) mult *= 2;
                if (anyTerrain && ability == kAbilityTerrainBarrier) mult *= 2;
            }
            if (usableItem == kFoDefNoStatusItem) mult *= 1.5;
        } else {
            if (!ignoreAbility) {
                if (weatherIs(WeatherCalm) && ability == kAbilityCalmSpecial) mult = 15.0;
                if (weatherIs(WeatherAurora) && ability == kAbilityAuroraRecovery) mult *= 1.5;
                if (anyWeather && ability == kAbilityWeatherDoubler) mult *= 2;
                if (anyTerrain && ability == kAbilityTerrainBarrier) mult *= 2;
            }
            if (usableItem == kSpDefNoStatusItem) mult *= 1.5;
        }
        break;
    case StatSpeed:
        if (useStages) {
            num = kStageNum[stage];
            den = kStageDen[stage];
        }
        if (weatherIs(WeatherAurora) && ability == kAbilityAuroraSpeed) mult = 20.0;
        if (weatherIs(WeatherHeavyFog) && ability == kAbilityHeavyFogSpeed) mult *= 2;
        // A battler with kAbilityAilingSpeed escapes this quartering and gets the 1.5 of the next
        // line instead.
        if ((has(AilmentParalyzed) || has(AilmentShocked)) && ability != kAbilityAilingSpeed) mult *= 0.25;
        if ((anyAilment || confused) && ability == kAbilityAilingSpeed) mult *= 1.5;
        // Reads heldItem, not usableItem: an item that is merely barred from use is still held and
        // gives no boost.
        if (ability == kAbilitySpeedWithoutItem && b.heldItem != 0 && heldItem == 0) mult *= 2;
        if (weatherIs(WeatherDuststorm) && ability == kAbilityDuststormSpeed) mult *= 2;
        if (weatherIs(WeatherSunshower) && ability == kAbilitySunshowerSpeed) mult *= 2;
        if (ability == kAbilityCalmExpression && b.abilityCounter > 0) mult *= 0.5;
        if (ability == kAbilityGenbuSlow && field.terrain == TerrainGenbu) mult *= 0.5;
        if (ability == kAbilityFreshSpeed && b.turnsOnField < 2) mult *= 1.5;
        if (usableItem == kSpeedLockItem) mult *= 1.5;
        if (usableItem == kSlowItem) mult *= 0.5;
        if (ability == kAbilityAtOneHP && slot.hp == 1) mult *= 3;
        break;
    default:
        break;
    }

    if (stat != StatHP && (heldItem == kTrainedBoostItem || heldItem == kTrainedDoubleItem)) {
        // Two small fields are decoded here rather than the whole record, and just for holders of
        // these two items.
        uint16_t levelUpCount;
        uint8_t partnerMark;
        DecodePuppetBytes(&slot.stored, offsetof(PuppetRecord, levelUpCount), sizeof levelUpCount, &levelUpCount);
        DecodePuppetBytes(&slot.stored, offsetof(PuppetRecord, partnerMark), sizeof partnerMark, &partnerMark);
        const bool trained = IsTrainedDoll(levelUpCount, slot.level, partnerMark);
        if (trained && heldItem == kTrainedBoostItem) mult *= 1.1;
        if (trained && heldItem == kTrainedDoubleItem) mult *= 2;
    }
    if (ability == kAbilityHalfHPWeak && (stat == StatFoAtk || stat == StatSpAtk) && slot.hp <= GetBattlerMaxHP(b) / 2)
        mult *= 0.5;

    // Sunshower swaps the two defence stats themselves. Stages, abilities and items were already
    // chosen by the stat asked for and do not swap.
    int stored = stat;
    if (weatherIs(WeatherSunshower)) {
        if (stat == StatFoDef) stored = StatSpDef;
        else if (stat == StatSpDef) stored = StatFoDef;
    }
    // A stat of 120 at stage +1 (3/2) with a 1.5 ability (mult 15) gives 120 * 3 * 15 / 20 = 270.
    const double value = double(b.stats[stored] * num) * mult / double(den * 10);
    const int result = int(value);
    // The fraction was cut off above, so small stats can reach 0. They are raised to 1, which also
    // keeps a defence usable as a divisor.
    return result <= 0 ? 1 : result;
}

// --- Party questions --------------------------------------------------------------------

namespace {

// Reads the species through the cache without decoding the whole record. Species 0 marks an empty
// slot.
uint16_t SlotSpecies(const PuppetSlot& slot) {
    static_assert(sizeof(PuppetRecord::species) == 2);
    return StoredWord<offsetof(PuppetRecord, species)>(slot.stored);
}

}  // namespace

int SumPartyHP(const BattleSide& side) {
    int sum = 0;
    for (const BattleSlot& slot : side.slots)
        if (SlotSpecies(slot.puppet) != 0) sum += slot.puppet.hp;
    return sum;
}

// Scales the party's HP to 0 to 255, so 150 of 300 HP gives 127.5. Fainted puppets still add their
// maximum and pull the ratio down.
double GetPartyHPRatio(const BattleSide& side) {
    int hp = 0, maxHP = 0;
    for (const BattleSlot& slot : side.slots) {
        PuppetRecord record = DecodeSlot(slot.puppet);
        if (record.species == 0) continue;
        hp += slot.puppet.hp;
        // The maximum comes from the record in form 0, so a form the active battler has taken on
        // doesn't change the ratio.
        maxHP += CalcPuppetStat(record, slot.puppet.level, 0, 0);
    }
    // A side without puppets has no ratio; callers never ask for one.
    if (maxHP == 0) return 0.0;
    return double(hp) * 255.0 / double(maxHP);
}

bool CanSwitchToSlot(int index, const BattleSide& side) {
    if (index < 0 || index > 5) return false;
    const BattleSlot& slot = side.slots[index];
    return SlotSpecies(slot.puppet) != 0 && slot.puppet.hp > 0 && index != side.activeIndex;
}

// --- Held items ---------------------------------------------------------------------------

const PuppetRecord& DecodeBattlerRecord(const Battler& b) {
    PuppetRecord& scratch = DecodedScratch();
    DecodePuppetRecord(&BattlerSlot(b).stored, &scratch);
    return scratch;
}

// Reads the stored record and not b.heldItem, so an item removed or swapped in the record since
// loading is seen at once.
uint16_t GetBattlerHeldItem(const Battler& b) { return StoredHeldItem(BattlerSlot(b).stored); }

int CanUseHeldItem(const Battler& b) {
    // Kohryu terrain bars items for everyone except the holder of kAbilityKohryuMaster. The two
    // abilities below bar their holder's item on any terrain.
    if (b.ability != kAbilityKohryuMaster && GetFieldState().terrain == TerrainKohryu) return 0;
    if (b.ability == kAbilityNoOwnItems || b.ability == kAbilityIgnoresAll) return 0;
    return 1;
}

// Asking for item 0 gives 1 when the battler holds nothing but could use an item.
int BattlerHasItem(const Battler& b, uint16_t item) {
    return CanUseHeldItem(b) && GetBattlerHeldItem(b) == item ? 1 : 0;
}

// --- Ability tests ------------------------------------------------------------------------

int IgnoresOpponentAbility(int side) {
    const uint16_t ability = GetBattler(side).ability;
    // The terrain is enough by itself here, for either side and whatever its ability. In
    // IgnoresOpponentStages it counts only together with kAbilityKohryuMaster.
    return GetFieldState().terrain == TerrainKohryu || ability == kAbilityDrunkard ||
                   ability == kAbilityIgnoresFoeAbility || ability == kAbilityIgnoresAll
               ? 1
               : 0;
}

int IgnoresOpponentStages(int side) {
    const uint16_t ability = GetBattler(side).ability;
    return ability == kAbilityIgnoresFoeStages ||
                   (ability == kAbilityKohryuMaster && GetFieldState().terrain == TerrainKohryu)
               ? 1
               : 0;
}

// --- Picture helpers ------------------------------------------------------------------------

namespace {

// Built from the shown species, style and costume, so a disguised or transformed battler is
// measured as the doll the player sees.
DollPicturePose PoseOf(const Battler& b) {
    return DollPicturePose{b.shownSpecies, b.shownStyle, b.shownExtra, b.sideIndex, b.spriteX, b.spriteY, b.spriteScaleY};
}

}  // namespace

DollImagePoint* GetDollImageCentre(const Battler& b, DollImagePoint* out) { return GetDollImageCentre(PoseOf(b), out); }

DollImagePoint* GetDollImageCentreUnscaled(const Battler& b, DollImagePoint* out) {
    return GetDollImageCentreUnscaled(PoseOf(b), out);
}

float GetDollSizeClass(const Battler& b) { return GetDollSizeClass(PoseOf(b)); }
