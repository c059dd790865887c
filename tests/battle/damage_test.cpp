// The damage chain, critical hits, type effectiveness and the hit check on
// one small battle: two level-50 puppets whose stats the cases set directly.
#include <gtest/gtest.h>

#include <cstring>

#include "battle_fixture.h"
#include "battle/battle_random.h"
#include "battle/damage.h"
#include "battle/skill_exec.h"
#include "data/skill_doll.h"
#include "support/table_edits.h"

namespace {

constexpr uint16_t kTestSkill = 900;

// Cases name the fields they change with designated initialisers, which must follow the
// declaration order. The rest fall back to these defaults, so a call to Skill inherits none of
// them from the call before.
struct SkillSpec {
    uint8_t type = 8;  // neutral against everything here
    uint8_t power = 50;
    uint8_t category = kCategoryFocus;
    uint16_t effectId = 0;
    uint8_t accuracy = 100;
    uint8_t targetKind = 1;
};

class DamageTest : public ::testing::Test {
protected:
    // Brings the modifiers to one: attack 100 against defence 100 cancels out, and type 4 differs
    // from the skill's type 8, so there is no same-type bonus. The loop leaves HP alone, as the
    // guard case needs its 110.
    void SetUp() override {
        saved_ = GetSkillData(kTestSkill);
        battle = std::make_unique<HeadlessBattle>(std::vector<PuppetSpec>{{}}, std::vector<PuppetSpec>{{}}, 7);
        battle->SendOutFirst();
        for (int s = 0; s < 2; ++s) {
            Battler& b = GetBattler(s);
            for (int stat = 1; stat <= 5; ++stat) b.stats[stat] = 100;
            b.type1 = 4;  // Nature
            b.type2 = 0;
            b.chosenSkill = kTestSkill;
        }
        Skill({});
    }
    void TearDown() override { EditSkillDataForTest(kTestSkill) = saved_; }

    // Edits only the fields below and keeps the rest of the record. effectChance goes back to 0
    // here, so a test that needs a chance has to set it after this call.
    void Skill(const SkillSpec& spec) {
        SkillRecord& r = EditSkillDataForTest(kTestSkill);
        r.type = spec.type;
        r.power = spec.power;
        r.category = spec.category;
        r.effectId = spec.effectId;
        r.accuracy = spec.accuracy;
        r.targetKind = spec.targetKind;
        r.effectChance = 0;
    }
    // With null pointers and skill id 0, CalcDamage works on the live battle, side 0 striking side
    // 1 with its chosen skill. The random factor is a percentage, so 100 leaves the damage whole.
    int Damage(int randomFactor = 100, uint8_t critical = 0) {
        return CalcDamage(nullptr, nullptr, nullptr, 0, randomFactor, critical, nullptr, 0);
    }

    std::unique_ptr<HeadlessBattle> battle;
    SkillRecord saved_{};
};

TEST_F(DamageTest, WithEveryModifierAtOneTheBaseFormulaGives24) {
    // L = 2 * 50 / 5 + 2 = 22; trunc(50 * 22 * 100 / 100 / 50 + 2) = 24.
    EXPECT_EQ(Damage(), 24);
}

// Most rows start from the plain 24 and switch on a modifier or two, so the factor can be read off
// the result. The fixed-damage rows do not depend on that 24.
TEST_F(DamageTest, EachMultiplierOfTheChainIsAppliedAndTruncatedInItsOrder) {
    struct Case {
        const char* what;
        std::function<void()> set;
        int randomFactor;
        uint8_t critical;
        int expected;
    };
    const Case cases[] = {
        {"random factor 85: 24 * 85 / 100", [] {}, 85, 0, 20},
        {"critical x1.5", [] {}, 100, 1, 36},
        {"critical, then the random factor: 36 * 85 / 100", [] {}, 85, 1, 30},
        {"critical with ability 232: x2.25", [] { GetBattler(0).ability = 232; }, 100, 1, 54},
        {"super effective x2", [this] { Skill({.type = 1}); }, 100, 0, 48},
        {"not very effective x0.5", [this] { Skill({.type = 2}); }, 100, 0, 12},
        {"no effect", [this] { Skill({.type = 3}); }, 100, 0, 0},
        {"four times against two weak types",
         [this] {
             Skill({.type = 6});
             GetBattler(1).type1 = 3;
             GetBattler(1).type2 = 7;
         },
         100, 0, 96},
        {"same type x1.5", [] { GetBattler(0).type1 = 8; }, 100, 0, 36},
        {"same type with ability 289: x2", [] {
             GetBattler(0).type1 = 8;
             GetBattler(0).ability = 289;
         }, 100, 0, 48},
        {"Aurora weather boosts type 9", [this] {
             Skill({.type = 9});
             GetFieldState().weather = WeatherAurora;
         }, 100, 0, 36},
        {"Aurora weather weakens type 10", [this] {
             Skill({.type = 10});
             GetFieldState().weather = WeatherAurora;
         }, 100, 0, 12},
        {"suppressed weather changes nothing", [this] {
             Skill({.type = 9});
             GetFieldState().weather = WeatherAurora;
             GetFieldState().weatherSuppressed = 1;
         }, 100, 0, 24},
        {"terrain Seiryu makes any effect normal", [this] {
             // Type 2 would be halved to 12; the terrain brings it back to 24.
             Skill({.type = 2});
             GetFieldState().terrain = TerrainSeiryu;
         }, 100, 0, 24},
        {"resisted one strike x0.5", [] { GetBattler(1).strikeGuardFlag = 1; }, 100, 0, 12},
        {"boosted one strike x1.4: trunc(24 * 1.4)", [] { GetBattler(0).strikeBoostFlag = 1; }, 100, 0, 33},
        {"ability 344 x1.2: trunc(24 * 1.2)", [] { GetBattler(0).ability = 344; }, 100, 0, 28},
        {"ability 345 x0.6: trunc(24 * 0.6)", [] { GetBattler(0).ability = 345; }, 100, 0, 14},
        {"defender ability 306 at full HP x0.5", [] { GetBattler(1).ability = 306; }, 100, 0, 12},
        {"a defender ability is ignored in terrain Kohryu", [] {
             // Ability 306 halves the damage in the row above; in Kohryu the striker ignores it,
             // so 24 remains.
             GetBattler(1).ability = 306;
             GetFieldState().terrain = TerrainKohryu;
         }, 100, 0, 24},
        {"screen halves a Focus skill", [] { GetBattler(1).fieldProtectTurns = 3; }, 100, 0, 12},
        {"a critical hit ignores the screen", [] { GetBattler(1).fieldProtectTurns = 3; }, 100, 1, 36},
        {"the other screen leaves a Focus skill", [] { GetBattler(1).fieldBarrierTurns = 3; }, 100, 0, 24},
        {"the guard leaves max HP / 16, critical or not", [] { GetBattler(1).forceShieldUp = 1; }, 100, 1, 110 / 16},
        {"truncations in order: x1.5 then x1.4 gives 50, not 50.4", [] {
             // The order shows as well: 24 x 1.5 = 36, then 50.4 is cut to 50. The other way
             // round, 33.6 would be cut to 33 and 49.5 to 49.
             GetBattler(0).type1 = 8;
             GetBattler(0).strikeBoostFlag = 1;
         }, 100, 0, 50},
        {"fixed damage 138", [this] { Skill({.effectId = 138}); }, 100, 0, 999},
        {"fixed damage 140 against less HP is 1", [this] {
             Skill({.effectId = 140});
             BattlerSlot(GetBattler(1)).hp = 10;
         }, 100, 0, 1},
        {"fixed damage 133 is the level", [this] { Skill({.effectId = 133}); }, 100, 0, 50},
        {"a Status skill deals nothing", [this] { Skill({.category = kCategoryStatus}); }, 100, 0, 0},
    };
    for (const Case& c : cases) {
        // A row leaves types, abilities, flags, weather and skill fields changed, and the expected
        // values assume a neutral start, so the battle is built anew for each row.
        SetUp();
        c.set();
        EXPECT_EQ(Damage(c.randomFactor, c.critical), c.expected) << c.what;
        TearDown();
    }
}

TEST_F(DamageTest, TheEstimateWithASkillIdDrawsNothingAndCountsNoCritical) {
    const int before = GetBattleState().randomDraws;
    // A nonzero skill id asks for an estimate: this stage must not count, and no draw may be used
    // up, or asking would shift the random sequence of the battle itself.
    GetBattler(0).critStage = 2;
    EXPECT_EQ(RollCriticalHit(nullptr, nullptr, 0, nullptr, nullptr, kTestSkill, 0), 0);
    EXPECT_EQ(CalcDamage(nullptr, nullptr, nullptr, 0, 100, 0, nullptr, kTestSkill), 24);
    EXPECT_EQ(GetBattleState().randomDraws, before);
}

TEST_F(DamageTest, TheCriticalRollDrawsOnceEvenWhenTheHitCannotBeCritical) {
    Skill({.effectId = 19});
    EditSkillDataForTest(kTestSkill).effectChance = 100;  // stage 4: always critical
    const int before = GetBattleState().randomDraws;
    EXPECT_EQ(RollCriticalHit(nullptr, nullptr, 0, nullptr, nullptr, 0, 1), 1);
    // Byakko rules the critical out, yet the draw is still taken: two rolls, two draws. The
    // sequence for later rolls therefore does not depend on the terrain.
    GetFieldState().terrain = TerrainByakko;
    EXPECT_EQ(RollCriticalHit(nullptr, nullptr, 0, nullptr, nullptr, 0, 1), 0);
    EXPECT_EQ(GetBattleState().randomDraws, before + 2);
}

TEST_F(DamageTest, HitCheckScalesAccuracyByStagesAndAlwaysDraws) {
    struct Case {
        const char* what;
        uint8_t accuracy;
        int accStage, evaStage;
        int threshold;  // draws below it hit
    };
    // The two stages combine as accuracy minus evasion, held to the range -6 to +6. The factor is
    // (3 + n) / 3 upwards and 3 / (3 + n) downwards: -1 - 6 = -7 counts as -6, so 90 becomes 30.
    const Case cases[] = {
        {"accuracy 100 at stage 0 always hits", 100, 0, 0, 100},
        {"60 at evasion +1: 60 * 3 / 4 = 45", 60, 0, 1, 45},
        {"-7 counts as -6: 90 * 3 / 9 = 30", 90, -1, 6, 30},
        {"+6: 30 * 9 / 3 = 90", 30, 6, 0, 90},
        {"accuracy 0 hits through the overrides", 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        Skill({.accuracy = c.accuracy});
        GetBattler(0).accuracyStage = int8_t(c.accStage);
        GetBattler(1).evasionStage = int8_t(c.evaStage);
        // One whole period of the table: every value it gives.
        for (int i = 0; i < 128; ++i) {
            // Peeks at the next draw: the table is copied, one value is taken and the copy is put
            // back, so HitCheck meets the same value and its answer can be foretold.
            const BattleRandomTable before = GetBattleRandomTable();
            const int draw = BattleRandom(99);
            GetBattleRandomTable() = before;
            // Read after the peek, so the difference covers only the draw made by HitCheck.
            const int draws = GetBattleState().randomDraws;
            EXPECT_EQ(HitCheck(0), draw < c.threshold ? 1 : 0) << c.what << ", draw " << draw;
            EXPECT_EQ(GetBattleState().randomDraws, draws + 1) << c.what;
        }
    }
}

TEST_F(DamageTest, AHidingTargetIsMissedUnlessAnOverrideHits) {
    // The skill has accuracy 100, so the miss comes from shadowTurns. forceShieldUp overrides it;
    // the same flag brings the damage down to max HP / 16, so a guarded target is hit, but
    // lightly.
    GetBattler(1).shadowTurns = 1;
    EXPECT_EQ(HitCheck(0), 0);
    GetBattler(1).forceShieldUp = 1;
    EXPECT_EQ(HitCheck(0), 1);
}

TEST_F(DamageTest, TheChargingTurnOfATwoTurnSkillAlwaysHits) {
    Skill({.effectId = 55, .accuracy = 1});
    // windTurns at 0 stands for the charging turn. With accuracy 1 nearly any draw would miss, so
    // twenty hits in a row show that the accuracy is not consulted.
    GetBattler(0).windTurns = 0;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(HitCheck(0), 1);
}

}  // namespace
