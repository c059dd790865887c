/*
 * Checks how a battler is filled from a party slot and how its stats, forms, item and abilities
 * are read afterwards. A test calls Start, which builds a battle and sends out the leading
 * puppets, and then edits the shared battle state (battlers, sides, slots, field) directly. Stats
 * and the send-out item are copied into the battler, while HP, ailments and the current item are
 * read from the slot, so many cases change one and leave the other. Parameterised suites run item
 * suppression and effective stats from tables, one row per test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle_fixture.h"
#include "data/scrambler.h"

namespace {

// Rewrites a field of the stored record of a slot.
template <typename Edit>
void EditRecord(PuppetSlot& slot, Edit edit) {
    PuppetRecord record{};
    // The slot keeps its record encoded, so the edit is made on a decoded copy and the whole
    // record is encoded back. The battler is not reloaded; only code that decodes the record when
    // asked sees the change.
    DecodePuppetRecord(&slot.stored, &record);
    edit(record);
    EncodePuppetRecord(&slot.stored, &record);
}

// Owns the battle for one test. There is no SetUp override, so Start has to run before a test
// touches GetBattler or GetBattleSide.
class BattlerSetUp : public ::testing::Test {
protected:
    // A PuppetSpec lists species, level, held item, name and HP in that order. Parts left out take
    // defaults, and the tests count on those being level 50 and full HP.
    void Start(const std::vector<PuppetSpec>& party0, const std::vector<PuppetSpec>& party1 = {{kPlainSpecies}}) {
        battle = std::make_unique<HeadlessBattle>(party0, party1, 1);
        battle->SendOutFirst();
    }
    std::unique_ptr<HeadlessBattle> battle;
};

TEST_F(BattlerSetUp, LoadingASlotFillsTheBattlerFromThePuppet) {
    Start({{kPlainSpecies, 50, 65, "Alpha", 55}});
    const Battler& b = GetBattler(0);
    // Compares addresses, not contents: BattlerSlot must hand out the party's own puppet, because
    // later tests write HP, items and records through it.
    EXPECT_EQ(&BattlerSlot(b), &GetBattleSide(0).slots[0].puppet);
    EXPECT_EQ(b.species, kPlainSpecies);
    EXPECT_EQ(b.ability, 1);
    EXPECT_EQ(b.type1, 4);
    EXPECT_EQ(b.type2, 0);
    const int16_t stats[6] = {110, 65, 55, 65, 75, 65};
    EXPECT_EQ(0, std::memcmp(b.stats, stats, sizeof stats));
    EXPECT_EQ(b.skills[0], 1);
    EXPECT_EQ(b.skills[1], 2);
    EXPECT_EQ(b.skillSP[0], 10);
    EXPECT_EQ(b.skillSP[1], 20);
    EXPECT_EQ(b.skillCount, 2);
    EXPECT_EQ(b.heldItem, 65);
    EXPECT_STREQ(b.shownName, "Alpha");
    EXPECT_EQ(b.shownLevel, 50);
    EXPECT_EQ(b.hpBar[0], 95.0f);  // 55 x 190 / 110
    EXPECT_EQ(b.fainted, 0);
    EXPECT_EQ(b.lastCommandArg, -1);
    EXPECT_EQ(b.turnParity, 1);
    EXPECT_EQ(b.spriteAlpha, 255.0f);
    EXPECT_EQ(GetBattleSide(0).slots[0].partyMark, 0);
}

TEST_F(BattlerSetUp, APuppetWithoutHPIsMarkedFaintedAndStillFilledIn) {
    Start({{kPlainSpecies, 30, 0, "Down", 0}});
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.fainted, 1);
    EXPECT_EQ(b.species, kPlainSpecies);
    EXPECT_STREQ(b.shownName, "Down");
    EXPECT_EQ(b.hpBar[2], 0.0f);
    EXPECT_FALSE(IsBattlerActive(b));
}

TEST_F(BattlerSetUp, ASendOutKeepsStagesOnlyWhenAskedAndAlwaysKeepsTheSideConditions) {
    Start({{kPlainSpecies}, {kPlainSpecies, 40}});
    BattleSide& side = GetBattleSide(0);
    Battler& b = side.battler;
    // Sets one value of each kind: a stage and confusion that depend on keepStages, a taunt that
    // loading drops, and a side condition that outlives the puppet.
    auto prime = [&] {
        b.statStages[StatFoAtk] = 3;
        b.confusionTurns = 2;
        b.tauntTurns = 4;
        b.waterVeilTurns = 5;
    };
    prime();
    // A one-time request: loading honours it and resets it to 0, so it must be set again for each
    // send-out that should keep the stages.
    b.keepStages = 1;
    side.activeIndex = 1;
    LoadActiveBattler(side);
    EXPECT_EQ(b.statStages[StatFoAtk], 3);
    EXPECT_EQ(b.confusionTurns, 2);
    EXPECT_EQ(b.tauntTurns, 0);  // never carried over
    EXPECT_EQ(b.keepStages, 0);
    EXPECT_EQ(b.waterVeilTurns, 5);

    // keepStages is still 0 from the load above, so this time the stage of 3 and the confusion are
    // wiped.
    prime();
    side.activeIndex = 0;
    LoadActiveBattler(side);
    EXPECT_EQ(b.statStages[StatFoAtk], 0);
    EXPECT_EQ(b.confusionTurns, 0);
    EXPECT_EQ(b.waterVeilTurns, 5);
}

TEST_F(BattlerSetUp, TheDisguiseShowsTheLastLivingPartyPuppetWithAnotherAbility) {
    // Twin drops out for having the masker's own ability and Gone for having 0 HP, which leaves
    // Alpha in slot 1. The levels 40 and 30 show that shownLevel comes from the imitated puppet.
    Start({{kDisguiseSpecies, 40, 0, "Masker"},
           {kPlainSpecies, 30, 0, "Alpha"},
           {kPlainSpecies, 30, 0, "Gone", 0},
           {kDisguiseSpecies, 30, 0, "Twin"}});
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.disguised, 1);
    EXPECT_STREQ(b.shownName, "Alpha");
    EXPECT_EQ(b.shownSpecies, kPlainSpecies);
    EXPECT_EQ(b.shownLevel, 30);
    EXPECT_EQ(b.species, kDisguiseSpecies);
}

TEST_F(BattlerSetUp, WithNobodyToImitateTheDisguisedPuppetShowsItself) {
    Start({{kDisguiseSpecies, 40, 0, "Masker"}, {kDisguiseSpecies, 30, 0, "Twin"}, {kPlainSpecies, 30, 0, "Gone", 0}});
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.disguised, 0);
    EXPECT_STREQ(b.shownName, "Masker");
}

TEST_F(BattlerSetUp, TheLowHPFormTakesItsStatsAndTypesAtLoading) {
    // 40 of 110 HP is below half, so loading itself picks the form without a call from the test.
    // Types and stats other than HP then come from species 300.
    Start({{kFormSpecies, 50, 0, "Shifter", 40}});
    Battler& b = GetBattler(0);
    EXPECT_EQ(b.halfHPForm, 1);
    EXPECT_EQ(b.shownSpecies, 300);
    EXPECT_EQ(b.type1, 2);
    EXPECT_EQ(b.type2, 13);
    EXPECT_EQ(b.stats[StatFoAtk], 105);  // species 300's base 100 at level 50
    EXPECT_EQ(b.stats[StatHP], 110);     // HP keeps the own base
    // The HP is still 40 here, so the argument decides and not the HP. Leaving the form has to
    // restore the types and work out the stats again from the own species.
    SetHalfHPForm(b, 0);
    EXPECT_EQ(b.shownSpecies, kFormSpecies);
    EXPECT_EQ(b.type1, 3);
    EXPECT_EQ(b.type2, 7);
    EXPECT_EQ(b.stats[StatFoAtk], 45);
}

TEST_F(BattlerSetUp, FormsOfTheOtherAbilitiesFollowTheSelector) {
    Start({{kFormSpecies, 50, 0, "Shifter"}});
    Battler& b = GetBattler(0);
    // The selector is part of the battle state and not an argument, so it must be set before
    // either form function runs. Selector 1 leads SetAppearanceForm to species 301 and
    // SetStatsForm to 303.
    GetBattleState().formSelector = 1;
    SetAppearanceForm(b);
    EXPECT_EQ(b.appearanceForm, 1);
    EXPECT_EQ(b.shownSpecies, 301);
    EXPECT_EQ(b.type1, 3);
    EXPECT_EQ(b.stats[StatSpeed], 85);
    GetBattleState().formSelector = 7;
    SetAppearanceForm(b);  // no such form: nothing changes
    EXPECT_EQ(b.shownSpecies, 301);

    GetBattleState().formSelector = 1;
    SetStatsForm(b);
    EXPECT_EQ(b.shownSpecies, 303);
    EXPECT_EQ(b.stats[StatSpeed], 75);
    EXPECT_EQ(b.type1, 3);  // the types stay
    GetBattleState().formSelector = 0;
    SetStatsForm(b);
    EXPECT_EQ(b.statsForm, 0);
    EXPECT_EQ(b.shownSpecies, kFormSpecies);
    EXPECT_EQ(b.stats[StatSpeed], 45);
}

TEST_F(BattlerSetUp, TransformingItemsSetTypeAbilityAndDoubleOneStat) {
    Start({{kPlainSpecies}});
    Battler& b = GetBattler(0);
    // The battler takes the item's id as its ability, and FoDef goes from 55 to 2 x 55 = 110.
    ApplyTransformItem(b, 342);
    EXPECT_EQ(b.type1, 3);
    EXPECT_EQ(b.type2, 0);
    EXPECT_EQ(b.stats[StatFoDef], 110);
    EXPECT_EQ(b.ability, 342);
    // A second item does not replace the first transformation: the ability stays 342 instead of
    // becoming 340.
    ApplyTransformItem(b, 340);
    EXPECT_EQ(b.ability, 342);
    Battler& nobody = GetBattler(1);
    ResetBattler(nobody, 1, 0);
    ApplyTransformItem(nobody, 341);
    EXPECT_EQ(nobody.ability, 0);
}

TEST_F(BattlerSetUp, PartyHPAndSwitchTargets) {
    Start({{kPlainSpecies}, {kPlainSpecies, 50, 0, "Half", 55}, {kPlainSpecies, 50, 0, "Down", 0}});
    const BattleSide& side = GetBattleSide(0);
    // 110 + 55 + 0 = 165 out of 3 x 110 = 330; the fainted puppet still counts in the maximum. The
    // ratio runs up to 255 rather than 1, so half the HP gives 127.5.
    EXPECT_EQ(SumPartyHP(side), 165);
    EXPECT_DOUBLE_EQ(GetPartyHPRatio(side), 165 * 255.0 / 330);
    EXPECT_FALSE(CanSwitchToSlot(0, side));  // the active one, alive
    EXPECT_TRUE(CanSwitchToSlot(1, side));
    EXPECT_FALSE(CanSwitchToSlot(2, side));  // fainted
    EXPECT_FALSE(CanSwitchToSlot(3, side));  // empty
    EXPECT_FALSE(CanSwitchToSlot(6, side));
    EXPECT_FALSE(CanSwitchToSlot(-1, side));
}

TEST_F(BattlerSetUp, ASideWithoutPuppetsHasNoHPAndARatioOfZero) {
    // With no puppets the sum of maximum HP is 0 too, so the ratio has to come out as 0 without
    // dividing by it.
    Start({});
    EXPECT_EQ(SumPartyHP(GetBattleSide(0)), 0);
    EXPECT_EQ(GetPartyHPRatio(GetBattleSide(0)), 0.0);
}

TEST_F(BattlerSetUp, TheHeldItemIsReadLiveFromTheSlot) {
    Start({{kPlainSpecies, 50, 287}});
    Battler& b = GetBattler(0);
    // Changes the slot after loading. The lookups follow it to 288, while b.heldItem stays 287 as
    // the item held at send-out; ability 246 depends on that difference.
    SetPuppetHeldItem(BattlerSlot(b), 288);
    EXPECT_EQ(GetBattlerHeldItem(b), 288);
    EXPECT_EQ(b.heldItem, 287);
    EXPECT_EQ(BattlerHasItem(b, 288), 1);
    EXPECT_EQ(BattlerHasItem(b, 287), 0);
}

struct SuppressionCase {
    uint16_t ability;
    uint8_t terrain;
    int canUse;
};

// Rows print by what tells them apart (printed as raw bytes, the padding
// would be read unwritten).
void PrintTo(const SuppressionCase& c, std::ostream* os) {
    *os << "ability " << c.ability << " terrain " << int(c.terrain);
}

class HeldItemSuppression : public BattlerSetUp, public ::testing::WithParamInterface<SuppressionCase> {};

TEST_P(HeldItemSuppression, SuppressedItemsCountAsNotHeldButAreStillThere) {
    const SuppressionCase& c = GetParam();
    Start({{kPlainSpecies, 50, 287}});
    Battler& b = GetBattler(0);
    // Written after Start, since loading fills the battler's ability from the puppet and would
    // overwrite it.
    b.ability = c.ability;
    GetFieldState().terrain = c.terrain;
    EXPECT_EQ(CanUseHeldItem(b), c.canUse);
    EXPECT_EQ(BattlerHasItem(b, 287), c.canUse);
    // This lookup disregards suppression, so code that asks whether an item has an effect needs
    // BattlerHasItem or CanUseHeldItem instead.
    EXPECT_EQ(GetBattlerHeldItem(b), 287);
}

// Kohryu suppresses the item for ability 1 but not for 327, while 245 and 390 lose it outside
// Kohryu as well. The last row has both causes at once and still gives 0.
INSTANTIATE_TEST_SUITE_P(Abilities, HeldItemSuppression,
                         ::testing::Values(SuppressionCase{1, TerrainNone, 1}, SuppressionCase{1, TerrainKohryu, 0},
                                           SuppressionCase{327, TerrainKohryu, 1}, SuppressionCase{327, TerrainGenbu, 1},
                                           SuppressionCase{245, TerrainNone, 0}, SuppressionCase{390, TerrainSeiryu, 0},
                                           SuppressionCase{245, TerrainKohryu, 0}));

TEST_F(BattlerSetUp, NobodyOutHoldsNothing) {
    Start({{kPlainSpecies, 50, 287}});
    ResetBattler(GetBattler(0), 0, 0);
    EXPECT_EQ(GetBattlerHeldItem(GetBattler(0)), 0);
}

TEST_F(BattlerSetUp, AbilityIgnoringTests) {
    Start({{kPlainSpecies}});
    Battler& b = GetBattler(1);
    struct Case {
        uint16_t ability;
        uint8_t terrain;
        int ignoresAbility, ignoresStages;
    };
    // Ability 327 ignores nothing by itself but both things in Kohryu, whereas ability 1 gains
    // only the first there. 265 ignores stages and leaves abilities alone.
    const Case cases[] = {{1, TerrainNone, 0, 0},   {267, TerrainNone, 1, 0}, {293, TerrainNone, 1, 0},
                          {390, TerrainNone, 1, 0}, {1, TerrainKohryu, 1, 0}, {265, TerrainNone, 0, 1},
                          {327, TerrainNone, 0, 0}, {327, TerrainKohryu, 1, 1}};
    for (const Case& c : cases) {
        b.ability = c.ability;
        GetFieldState().terrain = c.terrain;
        EXPECT_EQ(IgnoresOpponentAbility(1), c.ignoresAbility) << c.ability;
        EXPECT_EQ(IgnoresOpponentStages(1), c.ignoresStages) << c.ability;
    }
}

TEST_F(BattlerSetUp, ThePictureHelpersReadTheBattlersShownDollAndSprite) {
    Start({{kPlainSpecies}}, {{kPlainSpecies}});
    Battler& b0 = GetBattler(0);
    Battler& b1 = GetBattler(1);
    b0.spriteX = b1.spriteX = 10.0f;
    DollImagePoint p0{}, p1{};
    // Side 1 is mirrored: 180 - 24 + 10 = 166 against 960 - 156 - 10 = 794, so the same spriteX
    // moves the two pictures towards each other.
    GetDollImageCentre(b0, &p0);
    GetDollImageCentre(b1, &p1);
    EXPECT_EQ(GetDollSizeClass(b0), 4.0f);
    EXPECT_EQ(p0.x, 180 - 24 + 10.0f);
    EXPECT_EQ(p1.x, 960 - (180 - 24) - 10.0f);
    DollImagePoint unscaled{}, halved{};
    // y grows downwards, so a sinking centre means a larger y. The unscaled variant is asked while
    // the scale is 0.5 and must still give the y of scale 1.
    b0.spriteScaleY = 1.0f;
    GetDollImageCentre(b0, &p0);
    b0.spriteScaleY = 0.5f;
    GetDollImageCentre(b0, &halved);
    GetDollImageCentreUnscaled(b0, &unscaled);
    EXPECT_EQ(unscaled.y, p0.y);
    EXPECT_GT(halved.y, p0.y);  // a squashed picture's centre sinks
}

// --- Effective stats ----------------------------------------------------------------

struct StatCase {
    // The defaults describe a battler with nothing acting on it, so a row states only what it
    // changes. This text also names the row in the test output.
    const char* what;
    int stat;
    int stage = 0;
    uint16_t ability = 1;
    uint8_t weather = WeatherNone;
    uint8_t terrain = TerrainNone;
    uint16_t item = 0;
    uint8_t ailment = 0;
    int confusion = 0;
    uint8_t critical = 0;
    uint8_t useStages = 1;
    uint8_t ignoreAbility = 0;
    // -1 keeps the HP as loaded; 0 and above are written to the slot.
    int hp = -1;
    bool trained = false;
    uint8_t suppressed = 0;
    int expected = 0;
};

void PrintTo(const StatCase& c, std::ostream* os) { *os << c.what; }

StatCase Case(const char* what, int stat, int expected) {
    StatCase c;
    c.what = what;
    c.stat = stat;
    c.expected = expected;
    return c;
}
// Starts from the plain row and lets a lambda change it, so a case can set several fields by name
// without listing those in between.
template <typename Edit>
StatCase Case(const char* what, int stat, int expected, Edit edit) {
    StatCase c = Case(what, stat, expected);
    edit(c);
    return c;
}

// Level 50: HP 110, FoAtk 65, FoDef 55, SpAtk 65, SpDef 75, Speed 65.
const StatCase kStatCases[] = {
    Case("plain attack", StatFoAtk, 65),
    Case("HP is the stored value", StatHP, 110),
    Case("an unknown stat reads HP", 7, 110),
    Case("raised attack", StatFoAtk, 130, [](StatCase& c) { c.stage = 2; }),
    Case("lowered attack", StatFoAtk, 32, [](StatCase& c) { c.stage = -2; }),
    Case("a critical hit ignores a lowered attack", StatFoAtk, 65, [](StatCase& c) { c.stage = -2, c.critical = 1; }),
    Case("a critical hit keeps a raised attack", StatSpAtk, 130, [](StatCase& c) { c.stage = 2, c.critical = 1; }),
    Case("stages unused", StatFoAtk, 65, [](StatCase& c) { c.stage = 2, c.useStages = 0; }),
    Case("raised defence", StatFoDef, 110, [](StatCase& c) { c.stage = 2; }),
    Case("a critical hit ignores a raised defence", StatFoDef, 55, [](StatCase& c) { c.stage = 2, c.critical = 1; }),
    Case("a critical hit keeps a lowered defence", StatSpDef, 37, [](StatCase& c) { c.stage = -2, c.critical = 1; }),
    Case("lowered speed, critical plays no part", StatSpeed, 43, [](StatCase& c) { c.stage = -1, c.critical = 1; }),
    Case("a damaged stage is held to +6", StatFoAtk, 260, [](StatCase& c) { c.stage = 40; }),
    Case("duststorm attack ability", StatFoAtk, 84, [](StatCase& c) { c.ability = 105, c.weather = WeatherDuststorm; }),
    Case("suppressed weather", StatFoAtk, 65,
         [](StatCase& c) { c.ability = 105, c.weather = WeatherDuststorm, c.suppressed = 1; }),
    Case("poisoned attack ability", StatFoAtk, 97, [](StatCase& c) { c.ability = 192, c.ailment = 7; }),
    Case("confused attack ability", StatFoAtk, 97, [](StatCase& c) { c.ability = 198, c.confusion = 2; }),
    Case("any weather doubles", StatFoAtk, 130, [](StatCase& c) { c.ability = 320, c.weather = WeatherCalm; }),
    Case("no weather, no double", StatFoAtk, 65, [](StatCase& c) { c.ability = 320; }),
    Case("calm defence ability", StatFoDef, 82, [](StatCase& c) { c.ability = 115, c.weather = WeatherCalm; }),
    Case("defence ability ignored", StatFoDef, 55,
         [](StatCase& c) { c.ability = 115, c.weather = WeatherCalm, c.ignoreAbility = 1; }),
    Case("any terrain doubles defence", StatFoDef, 110, [](StatCase& c) { c.ability = 321, c.terrain = TerrainSeiryu; }),
    Case("defence item", StatFoDef, 82, [](StatCase& c) { c.item = 287; }),
    Case("defence item counts when abilities are ignored", StatFoDef, 82,
         [](StatCase& c) { c.item = 287, c.ignoreAbility = 1; }),
    Case("defence item suppressed", StatFoDef, 55, [](StatCase& c) { c.item = 287, c.terrain = TerrainKohryu; }),
    Case("special defence item", StatSpDef, 112, [](StatCase& c) { c.item = 288; }),
    Case("ailing special attack ability", StatSpAtk, 97, [](StatCase& c) { c.ability = 339, c.ailment = 3; }),
    Case("aurora special defence ability", StatSpDef, 112, [](StatCase& c) { c.ability = 108, c.weather = WeatherAurora; }),
    Case("sunshower reads the other defence", StatFoDef, 150,
         [](StatCase& c) { c.stage = 2, c.weather = WeatherSunshower; }),
    Case("sunshower special defence", StatSpDef, 55, [](StatCase& c) { c.weather = WeatherSunshower; }),
    Case("paralysis quarters speed", StatSpeed, 16, [](StatCase& c) { c.ailment = 6; }),
    Case("speed ability under shock", StatSpeed, 97, [](StatCase& c) { c.ability = 190, c.ailment = 11; }),
    Case("the assignment comes first", StatSpeed, 195,
         [](StatCase& c) { c.ability = 107, c.weather = WeatherAurora, c.item = 267; }),
    Case("assigned then quartered", StatSpeed, 32, [](StatCase& c) { c.ability = 107, c.weather = WeatherAurora, c.ailment = 6; }),
    Case("slow item", StatSpeed, 32, [](StatCase& c) { c.item = 269; }),
    Case("genbu slows the ability", StatSpeed, 32, [](StatCase& c) { c.ability = 323, c.terrain = TerrainGenbu; }),
    Case("speed at 1 HP", StatSpeed, 195, [](StatCase& c) { c.ability = 337, c.hp = 1; }),
    Case("attack halved at half HP", StatFoAtk, 32, [](StatCase& c) { c.ability = 269, c.hp = 55; }),
    Case("attack whole above half HP", StatFoAtk, 65, [](StatCase& c) { c.ability = 269, c.hp = 56; }),
    Case("training item untrained", StatFoAtk, 65, [](StatCase& c) { c.item = 339; }),
    Case("training item trained", StatFoAtk, 130, [](StatCase& c) { c.item = 339, c.trained = true; }),
    Case("training item ignores suppression", StatFoAtk, 130,
         [](StatCase& c) { c.item = 339, c.trained = true, c.ability = 245; }),
    Case("small training item", StatSpeed, 71, [](StatCase& c) { c.item = 354, c.trained = true; }),
    Case("training item leaves HP", StatHP, 110, [](StatCase& c) { c.item = 339, c.trained = true; }),
};

// Stages multiply by (2 + n) / 2 upwards and 2 / (2 + n) downwards, with the result truncated: 65
// becomes 130 at +2, 32 at -2 and 43 at -1. A critical hit drops only the stages that would lower
// the damage: a lowered attack or a raised defence.
class EffectiveStats : public BattlerSetUp, public ::testing::WithParamInterface<StatCase> {};

// Sunshower swaps the base but not the stage: FoDef at +2 gives 75 x 2 = 150, with SpDef's base
// and FoDef's own stage. Speed modifiers depend on order: ability 107 in Aurora sets x2 first,
// then the item's x1.5 gives 195. Applied earlier, the item's factor would be lost to the
// assignment.
TEST_P(EffectiveStats, ApplyStagesAbilitiesWeatherAndItems) {
    const StatCase& c = GetParam();
    Start({{kPlainSpecies, 50, c.item}});
    Battler& b = GetBattler(0);
    PuppetSlot& slot = BattlerSlot(b);
    if (c.trained) EditRecord(slot, [](PuppetRecord& r) { r.levelUpCount = 100; });
    b.ability = c.ability;
    // The table also asks for HP and for stat 7, which have no stage here; the guard keeps 7 from
    // being used as an index.
    if (c.stat >= 1 && c.stat <= 5) b.statStages[c.stat] = int8_t(c.stage);
    b.confusionTurns = c.confusion;
    slot.ailment2 = c.ailment;  // moved into the first byte by the tests
    // Written after loading, so the battler's maximum stays 110. Ability 269 turns at exactly
    // half: 55 HP cuts the attack to 32, 56 HP leaves it at 65.
    if (c.hp >= 0) slot.hp = int16_t(c.hp);
    FieldState& field = GetFieldState();
    field.weather = c.weather;
    field.terrain = c.terrain;
    field.weatherSuppressed = c.suppressed;
    EXPECT_EQ(GetEffectiveStat(b, c.stat, c.critical, c.useStages, c.ignoreAbility), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectiveStats, ::testing::ValuesIn(kStatCases));

TEST_F(BattlerSetUp, TheTrainingConditionAlsoHoldsForALevel100PartnerOrNearlyTrainedPuppet) {
    Start({{kPlainSpecies, 100, 339}, {kPlainSpecies, 50, 339}});
    Battler& b = GetBattler(0);
    const int base = b.stats[StatFoAtk];
    EditRecord(BattlerSlot(b), [](PuppetRecord& r) { r.levelUpCount = 99; });
    EXPECT_EQ(GetEffectiveStat(b, StatFoAtk, 0, 1, 0), 2 * base);
    BattleSide& side = GetBattleSide(0);
    side.activeIndex = 1;
    // Refills the same battler object from slot 1, so b stays valid and BattlerSlot(b) now leads
    // to the level-50 puppet, whose record has not been edited yet.
    LoadActiveBattler(side);
    EditRecord(BattlerSlot(b), [](PuppetRecord& r) { r.levelUpCount = 99; });
    EXPECT_EQ(GetEffectiveStat(b, StatFoAtk, 0, 1, 0), 65);  // 99 only counts at level 100
    // The mark is enough without the count: levelUpCount is still 99 at level 50, yet 65 doubles
    // to 130.
    EditRecord(BattlerSlot(b), [](PuppetRecord& r) { r.partnerMark = 1; });
    EXPECT_EQ(GetEffectiveStat(b, StatFoAtk, 0, 1, 0), 130);
}

TEST_F(BattlerSetUp, AnEffectiveStatIsNeverBelowOne) {
    Start({{kPlainSpecies}});
    Battler& b = GetBattler(0);
    b.stats[StatSpeed] = 1;
    // A quarter of 1 truncates to 0, so the floor of 1 has to be applied after the modifiers and
    // not just to the stored stat.
    BattlerSlot(b).ailment1 = 6;
    EXPECT_EQ(GetEffectiveStat(b, StatSpeed, 0, 1, 0), 1);
    b.stats[StatFoAtk] = 0;
    EXPECT_EQ(GetEffectiveStat(b, StatFoAtk, 0, 1, 0), 1);
}

TEST_F(BattlerSetUp, SpeedDoublesOnceTheItemHeldAtSendOutIsGone) {
    Start({{kPlainSpecies, 50, 65}});
    Battler& b = GetBattler(0);
    // Sets the item noted at send-out against the one in the slot now. Emptying the slot takes
    // Speed from 65 to 130 without reloading the battler.
    b.ability = 246;
    EXPECT_EQ(GetEffectiveStat(b, StatSpeed, 0, 1, 0), 65);
    SetPuppetHeldItem(BattlerSlot(b), 0);
    EXPECT_EQ(GetEffectiveStat(b, StatSpeed, 0, 1, 0), 130);
}

}  // namespace
