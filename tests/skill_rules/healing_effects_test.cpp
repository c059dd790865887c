// Heals, the drain, the Magic Barrier, rest and shared life, one use per row
// on the canonical pair (both puppets level 50 with 110 max HP).
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/skill_exec.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Describes skill uses as table rows and hands them one at a time to ExpectEffectCase. Builder
// functions make the two halves of a row: setups write to the live battle through an
// EffectHarness, while .changes functions write the expected result into an EffectBytes. In both,
// slot and battler 0 are the user and 1 is the target. Suzaku terrain and the Weakened ailment
// recur across the tables because they turn a heal into a loss or block it. The last test bypasses
// the tables and reads the headless log, where the order of icon and sounds can be seen.
const char* const kFailed = "But the skill failed.";
const char* const kHealed = "Alpha is healed!";
const char* const kSuzaku = "Alpha has lost HP due to Suzaku!";
const char* const kDrained = "Alpha drained enemy's health!";
// The expected amounts come from this by integer division: a half is 55 and a quarter is 27, the
// fraction of 27.5 being dropped. Literals such as 105, 27 and 23 in the tables depend on it and
// must change along with it.
constexpr int kMaxHP = 110;
constexpr uint8_t kWind = 7, kFire = 3;

// Touches the user's HP alone, so a row that uses it also claims that the ailments, types and
// stages stay as the setup left them.
auto UserHP(int hp) {
    return [=](EffectBytes& b) { b.slot[0].hp = int16_t(hp); };
}
// An empty std::function is tested before the call, so rows can leave out the second argument. It
// runs after the HP is written and may therefore override it. Everything is captured by value,
// since the returned lambda outlives this call.
auto HurtUser(int hp, std::function<void(EffectHarness&)> more = nullptr) {
    return [=](EffectHarness& h) {
        h.UserSlot().hp = int16_t(hp);
        if (more) more(h);
    };
}
// Terrain belongs to the shared field state and not to the harness, so the parameter goes unused.
// It is there so that the function fits both .setup and the extra step of HurtUser and Drain.
void OnSuzaku(EffectHarness&) { GetFieldState().terrain = TerrainSuzaku; }
// Fixes HP at 50 so that the heal succeeds and ends at 50 + 55 = 105, the value HealedTypes
// expects. The two functions have to be changed together.
auto Types(uint8_t first, uint8_t second) {
    return [=](EffectHarness& h) {
        h.UserSlot().hp = 50;
        h.User().type1 = first;
        h.User().type2 = second;
    };
}
// Takes the types expected after the heal, not those before it. When Wind was the first type, the
// other type moves up and the second becomes 0. The last argument is 1 if a Wind type was set
// aside and 0 if there was none to remove.
auto HealedTypes(uint8_t first, uint8_t second, uint8_t lost) {
    return [=](EffectBytes& b) {
        b.slot[0].hp = 105;
        b.battler[0].type1 = first;
        b.battler[0].type2 = second;
        b.battler[0].windTypeLost = lost;
    };
}

const std::vector<EffectCase>& HealCases() {
    // Built on the first call and then shared by reference. The half heal gives 50 + 55 = 105;
    // from 100 it would reach 155 and is capped at 110. With nothing to heal, the check itself
    // fails. On Suzaku the same skill costs a quarter, 110 - 27 = 83, and full HP is no obstacle
    // there.
    static const std::vector<EffectCase> cases = {
        {.id = 54, .shows = "half of max HP", .setup = HurtUser(50), .text = kHealed, .failedText = kHealed,
         .changes = UserHP(105)},
        {.id = 54, .shows = "up to max HP", .setup = HurtUser(100), .text = kHealed, .failedText = kHealed,
         .changes = UserHP(kMaxHP)},
        {.id = 54, .shows = "at full HP", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 54, .shows = "Weakened", .setup = HurtUser(50, [](EffectHarness& h) {
             // Put in the second byte with the first one empty, which shows that Weakened blocks
             // the heal from either position.
             h.UserSlot().ailment2 = AilmentWeakened;
         }),
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed,
         .changes = [](EffectBytes& b) {  // the lone second ailment moves into the first byte
             // This is expected although the use fails: HP stays at 50, yet the ailment bytes are
             // still tidied.
             b.slot[0].ailment1 = AilmentWeakened;
             b.slot[0].ailment2 = 0;
         }},
        {.id = 54, .shows = "Suzaku hurts even at full HP", .setup = OnSuzaku, .text = kSuzaku,
         .failedText = kSuzaku, .changes = UserHP(kMaxHP - 27)},
        {.id = 54, .shows = "ability 324 heals on Suzaku", .setup = HurtUser(50, [](EffectHarness& h) {
             // Without the ability this terrain would take 27 HP. With it the user gains the usual
             // 55 and ends at 105.
             OnSuzaku(h);
             h.User().ability = 324;
         }),
         .text = kHealed, .failedText = kHealed, .changes = UserHP(105)},
        {.id = 184, .shows = "Wind/Fire becomes Fire", .setup = Types(kWind, kFire), .text = kHealed,
         .failedText = kHealed, .changes = HealedTypes(kFire, 0, 1)},
        {.id = 184, .shows = "Fire/Wind becomes Fire", .setup = Types(kFire, kWind), .text = kHealed,
         .failedText = kHealed, .changes = HealedTypes(kFire, 0, 1)},
        {.id = 184, .shows = "Fire/none keeps its types", .setup = Types(kFire, 0), .text = kHealed,
         .failedText = kHealed, .changes = HealedTypes(kFire, 0, 0)},
        {.id = 184, .shows = "Suzaku: a loss, no type change",
         .setup = [](EffectHarness& h) {
             // HP is left full and the user is given a Wind type to lose. The expected bytes
             // change HP only, so the row fails if the type is removed on this terrain.
             OnSuzaku(h);
             h.User().type1 = kWind;
         },
         .text = kSuzaku, .failedText = kSuzaku, .changes = UserHP(kMaxHP - 27)},
        {.id = 184, .shows = "at full HP", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

// Writes the damage total straight into the user's battler, so no attack has to be made first. The
// drain is worked out from that number, which lets a row pick exact values for rounding and
// limits.
auto Drain(int hp, int dealt, std::function<void(EffectHarness&)> more = nullptr) {
    return [=](EffectHarness& h) {
        h.UserSlot().hp = int16_t(hp);
        h.User().damageThisTurn = uint16_t(dealt);
        if (more) more(h);
    };
}

const std::vector<EffectCase>& DrainCases() {
    // The gain is half the damage: 21 gives 10, and 1 gives 0, which is raised to 1. With both
    // boosts, 20 gives 10, then 13, then 16 (from 16.9), so 50 becomes 66. Boosting 1 gives 1.3,
    // cut back to 1. On Suzaku the same half is lost: 20 costs 10, while 100 would cost 50 and is
    // limited to 27, leaving 23.
    static const std::vector<EffectCase> cases = {
        {.id = 141, .shows = "half the damage dealt", .setup = Drain(50, 21), .text = kDrained,
         .failedText = kFailed, .changes = UserHP(60)},
        {.id = 141, .shows = "1 damage heals 1", .setup = Drain(50, 1), .text = kDrained, .failedText = kFailed,
         .changes = UserHP(51)},
        {.id = 141, .shows = "item 274 and ability 384: 1.3 twice, truncated each time",
         .setup = Drain(50, 20, [](EffectHarness& h) { h.User().ability = 384; }), .text = kDrained,
         .failedText = kFailed, .changes = UserHP(66), .userItem = 274},
        {.id = 141, .shows = "1 damage with both still heals 1",
         .setup = Drain(50, 1, [](EffectHarness& h) { h.User().ability = 384; }), .text = kDrained,
         .failedText = kFailed, .changes = UserHP(51), .userItem = 274},
        {.id = 141, .shows = "no damage dealt", .setup = Drain(50, 0), .failedText = kFailed},
        {.id = 141, .shows = "the target's ability 303",
         .setup = Drain(50, 20, [](EffectHarness& h) { h.Target().ability = 303; }), .failedText = kFailed},
        {.id = 141, .shows = "at full HP: silent", .setup = Drain(kMaxHP, 20), .failedText = kFailed},
        {.id = 141, .shows = "Suzaku: the drain is lost instead", .setup = Drain(50, 20, OnSuzaku), .text = kSuzaku,
         .failedText = kFailed, .changes = UserHP(40)},
        {.id = 141, .shows = "Suzaku: at most a quarter of max HP", .setup = Drain(50, 100, OnSuzaku),
         .text = kSuzaku, .failedText = kFailed, .changes = UserHP(23)},
        {.id = 141, .shows = "Suzaku with a Weakened user: nothing at all",
         .setup = Drain(50, 20, [](EffectHarness& h) {
             // Weakened stops the loss as well as the gain. Without it, 20 damage on this terrain
             // would cost 10 HP; here neither text nor byte changes are expected.
             OnSuzaku(h);
             h.UserSlot().ailment1 = AilmentWeakened;
         }),
         .failedText = kFailed},
    };
    return cases;
}

const std::vector<EffectCase>& BarrierRestShareCases() {
    // Most refusals here set .check to 0, so the skill is turned down before it is applied. The
    // last row, a user at 0 HP sharing life, leaves .check alone: there the failure text comes
    // from the apply step.
    static const std::vector<EffectCase> cases = {
        {.id = 59, .shows = "a quarter of max HP buys the barrier", .text = "Alpha created a Magic Barrier!",
         .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 // The price is 110 / 4 = 27, and the same number becomes the strength of the
                 // barrier. The next row shows that a user with exactly 27 HP is refused, so
                 // paying must leave at least 1 HP.
                 b.slot[0].hp = kMaxHP - 27;
                 b.battler[0].magicBarrier = 1;
                 b.battler[0].barrierStrength = 27;
                 b.battler[0].barrierGlowA = 1.0f;
                 b.battler[0].barrierGlowB = 255.0f;
             }},
        {.id = 59, .shows = "HP exactly the price", .setup = HurtUser(27), .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed},
        {.id = 59, .shows = "a barrier already up", .setup = [](EffectHarness& h) { h.User().magicBarrier = 1; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 177, .shows = "rests into Stopped for 3 turns at full HP", .setup = HurtUser(1),
         .text = "Alpha took a rest and healed\\nitself!", .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 // Rest fills HP completely, here from 1 to 110, and pays for it with the Stopped
                 // ailment. The turn count of 3 goes into slotExtra.
                 b.slot[0].hp = kMaxHP;
                 b.slot[0].ailment1 = AilmentStopped;
                 b.slot[0].slotExtra = 3;
             }},
        {.id = 177, .shows = "a Poisoned user is Stopped instead",
         .setup = HurtUser(50, [](EffectHarness& h) {
             // Both ailment bytes are filled to show that rest replaces the first and clears the
             // second, not just the one it overwrites.
             h.UserSlot().ailment1 = AilmentPoisoned;
             h.UserSlot().ailment2 = AilmentBlinded;
         }),
         .text = "Alpha took a rest and healed\\nitself!", .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 b.slot[0].hp = kMaxHP;
                 b.slot[0].ailment1 = AilmentStopped;
                 b.slot[0].ailment2 = 0;
                 b.slot[0].slotExtra = 3;
             }},
        {.id = 177, .shows = "at full HP", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 177, .shows = "already Stopped",
         .setup = HurtUser(50, [](EffectHarness& h) { h.UserSlot().ailment1 = AilmentStopped; }), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 177, .shows = "ability 182", .setup = HurtUser(50, [](EffectHarness& h) { h.User().ability = 182; }),
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 177, .shows = "Weakened",
         .setup = HurtUser(50, [](EffectHarness& h) { h.UserSlot().ailment1 = AilmentWeakened; }), .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 177, .shows = "Suzaku", .setup = HurtUser(50, OnSuzaku), .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed},
        {.id = 191, .shows = "10 and 31 HP give 20 each",
         .setup = [](EffectHarness& h) {
             // The sum is odd on purpose: 10 + 31 = 41, and half of it is cut to 20. Both sides
             // get 20, so one point vanishes and the target ends 11 lower.
             h.UserSlot().hp = 10;
             h.TargetSlot().hp = 31;
         },
         .text = "Alpha shared its life with its\\ntarget!", .failedText = kFailed,
         .changes =
             [](EffectBytes& b) {
                 b.slot[0].hp = 20;
                 b.slot[1].hp = 20;
             }},
        {.id = 191, .shows = "a barrier", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; }, .check = 0,
         .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 191, .shows = "a user without HP: the apply refuses", .setup = HurtUser(0), .text = kFailed,
         .failedText = kFailed},
    };
    return cases;
}

TEST(HealingEffects, HalfHPHealsAndTheWindTypeSetAside) {
    for (const EffectCase& row : HealCases()) ExpectEffectCase(row);
}

TEST(HealingEffects, DrainWithItsBoostsAndSuzaku) {
    for (const EffectCase& row : DrainCases()) ExpectEffectCase(row);
}

TEST(HealingEffects, MagicBarrierRestAndSharedLife) {
    for (const EffectCase& row : BarrierRestShareCases()) ExpectEffectCase(row);
}

// Sound 65 is the recovery sparkle; rest shows the Stopped icon before it.
TEST(HealingEffects, HealsShowTheSparkleAndRestTheStoppedIconFirst) {
    EffectHarness h;
    // The user must be below full HP, because rest fails its check at full HP and nothing would be
    // logged.
    h.UserSlot().hp = 50;
    h.Use(177, 0);
    EXPECT_EQ(GetHeadlessBattleLog().ailmentAnims, std::vector<int>{AilmentStopped});
    // Comparing whole vectors catches a swapped order as well as a missing or extra sound. The
    // outer parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(GetHeadlessBattleLog().sounds, (std::vector<int>{AilmentSound(AilmentStopped), 65}));
    EXPECT_EQ(GetBattleState().recoverySide, 0);
    EXPECT_EQ(GetBattleState().recoveryKind, 0);
}

}  // namespace
