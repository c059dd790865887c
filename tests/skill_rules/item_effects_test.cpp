// Effects that move held items, one use per row on the canonical pair: an
// item knocked off, stolen, taken and used at once, a used-up item restored
// and the two items exchanged; and what each of the takeable items does for
// the user. The fixture's items: "Amulet" (kept while items work), "Trinket"
// (loose), "Keepsake Herb" (pocket 2 but kept), "Pebble" (loose, pocket 1) and
// the loose pocket-2 "Herb<id>".
#include <gtest/gtest.h>

#include "battle/ailments.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "effect_harness.h"
#include "skill_rules/skill_rules.h"

namespace {

// Checks how held items change hands and what a taken item then does. Table rows go through
// ExpectEffectCase, with Items giving the holdings expected afterwards and Abilities setting up
// the exceptions. The taken-item test runs its own loop instead, because it must read the second
// message: it sets up, captures the bytes, edits them into the expected state, uses effect 172 and
// compares. The remaining tests cover queued random draws, the memory of used-up items and the
// order of the exchange messages.
const char* const kFailed = "But the skill failed.";
constexpr uint16_t kAmulet = kFixtureItemKept;
constexpr uint16_t kTrinket = kFixtureItemLoose;
constexpr uint16_t kKeptHerb = kFixtureItemKeptHerb;
constexpr uint16_t kPebble = kFixtureItemOtherPocket;

// The held items the use leaves (re-encoded into the stored records).
std::function<void(EffectBytes&)> Items(uint16_t user, uint16_t target) {
    // An id of 0 means no item. Both sides are always written, so a row has to name the item of a
    // side that keeps its own as well.
    return [=](EffectBytes& b) {
        SetPuppetHeldItem(b.slot[0], user);
        SetPuppetHeldItem(b.slot[1], target);
    };
}
std::function<void(EffectHarness&)> Abilities(uint16_t user, uint16_t target) {
    // Both abilities are overwritten, so a 0 replaces whatever that side had and does not mean
    // "leave it".
    return [=](EffectHarness& h) {
        h.User().ability = user;
        h.Target().ability = target;
    };
}

const std::vector<EffectCase>& KnockOffAndStealCases() {
    // Effects 143 and 146 mostly fail without a word: a blocked row has neither .text nor
    // .changes, and its check still passes. The target off the field is the exception, where the
    // check fails and the failure text appears. Ability 250 makes the holder sticky, 267 and 293
    // on the user ignore that, and 245 on the target suppresses items, so that even a kept one can
    // be lost.
    static const std::vector<EffectCase> cases = {
        {.id = 143, .text = "Enemy Beta has lost Trinket!", .failedText = kFailed, .changes = Items(0, 0),
         .targetItem = kTrinket},
        {.id = 143, .shows = "no item: no text", .failedText = kFailed},
        {.id = 143, .shows = "an item kept while items work", .failedText = kFailed, .targetItem = kAmulet},
        {.id = 143, .shows = "a kept item goes while items are suppressed", .setup = Abilities(0, 245),
         .text = "Enemy Beta has lost Amulet!", .failedText = kFailed, .changes = Items(0, 0), .targetItem = kAmulet},
        {.id = 143, .shows = "a sticky holder", .setup = Abilities(0, 250), .failedText = kFailed,
         .targetItem = kTrinket},
        {.id = 143, .shows = "a sticky holder whose ability is ignored", .setup = Abilities(267, 250),
         .text = "Enemy Beta has lost Trinket!", .failedText = kFailed, .changes = Items(0, 0),
         .targetItem = kTrinket},
        {.id = 143, .shows = "a barrier, even against ability 287", .setup = [](EffectHarness& h) {
             // Ability 287 is set together with the barrier to show that it does not help this
             // effect. The exchange, effect 197, is where it does get past one.
             h.Target().magicBarrier = 1;
             h.User().ability = 287;
         },
         .failedText = kFailed, .targetItem = kTrinket},
        {.id = 143, .shows = "a target off the field", .setup = [](EffectHarness& h) { h.Target().onField = 0; },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed, .targetItem = kTrinket},
        {.id = 146, .text = "Alpha has stolen\\nTrinket!", .failedText = kFailed, .changes = Items(kTrinket, 0),
         .targetItem = kTrinket},
        {.id = 146, .shows = "a user holding an item", .failedText = kFailed, .userItem = kPebble,
         .targetItem = kTrinket},
        {.id = 146, .shows = "an item kept while items work", .failedText = kFailed, .targetItem = kAmulet},
        {.id = 146, .shows = "a sticky holder whose ability is ignored", .setup = Abilities(293, 250),
         .text = "Alpha has stolen\\nTrinket!", .failedText = kFailed, .changes = Items(kTrinket, 0),
         .targetItem = kTrinket},
        {.id = 146, .shows = "no barrier test", .setup = [](EffectHarness& h) { h.Target().magicBarrier = 1; },
         .text = "Alpha has stolen\\nTrinket!", .failedText = kFailed, .changes = Items(kTrinket, 0),
         .targetItem = kTrinket},
    };
    return cases;
}

const std::vector<EffectCase>& TakeRestoreExchangeCases() {
    // Effect 172 is blocked silently like 143, while 186 and 197 fail their check with the failure
    // text. For 197 the sides are not equal: the user's kept Amulet may be given away, but a kept
    // item on the target stops the exchange. A user who holds the only item can pass it over just
    // while items are suppressed.
    static const std::vector<EffectCase> cases = {
        {.id = 172, .shows = "takes and uses a herb", .text = "Alpha stole Herb148\\nand equipped it!",
         .failedText = kFailed, .changes = [](EffectBytes& b) {
             // The herb is used up at once, so neither side holds it afterwards and only the
             // raised stage remains.
             Items(0, 0)(b);
             SetStatStage(b.battler[0], 1, StatFoAtk);
         },
         .targetItem = 148},
        {.id = 172, .shows = "item 154 draws its stat", .setup = [](EffectHarness&) { SetNextDraws({5, 8, 2}); },
         .text = "Alpha stole Herb154\\nand equipped it!", .failedText = kFailed, .draws0 = 3, .draws100 = 3,
         .changes = [](EffectBytes& b) {
             // The queued draws 5 and 8 stand for types 6 and 9, which are skipped, and 2 then
             // picks SpAtk. Rejected draws count too, hence three in total. This item raises its
             // stat by 2 stages, where item 148 raises by 1.
             Items(0, 0)(b);
             SetStatStage(b.battler[0], 2, StatSpAtk);
         },
         .targetItem = 154},
        {.id = 172, .shows = "an item of another pocket stays", .failedText = kFailed, .targetItem = kPebble},
        {.id = 172, .shows = "a kept pocket-2 item stays", .failedText = kFailed, .targetItem = kKeptHerb},
        {.id = 172, .shows = "a kept item is taken while items are suppressed", .setup = Abilities(0, 390),
         .text = "Alpha stole Keepsake Herb\\nand equipped it!", .failedText = kFailed, .changes = Items(0, 0),
         .targetItem = kKeptHerb},
        {.id = 172, .shows = "a barrier, even against ability 287", .setup = [](EffectHarness& h) {
             // The same pairing as for effect 143, with the same outcome: the barrier holds and
             // the herb stays with the target.
             h.Target().magicBarrier = 1;
             h.User().ability = 287;
         },
         .failedText = kFailed, .targetItem = 148},
        {.id = 172, .shows = "a sticky holder", .setup = Abilities(0, 250), .failedText = kFailed, .targetItem = 148},
        {.id = 186, .shows = "restores the used-up item",
         .setup = [](EffectHarness& h) { SetBattlerConsumedItem(h.User(), kTrinket); }, .text = "Alpha reused Trinket!",
         .failedText = kFailed, .changes = Items(kTrinket, 0)},
        {.id = 186, .shows = "a user holding an item", .setup = [](EffectHarness& h) {
             // There is an item to restore, so the refusal can only be due to the Pebble in the
             // user's hand.
             SetBattlerConsumedItem(h.User(), kTrinket);
         },
         .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed, .userItem = kPebble},
        {.id = 186, .shows = "nothing used up", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
        {.id = 197, .shows = "exchanges both", .text = "Alpha gained Trinket!", .failedText = kFailed,
         .changes = Items(kTrinket, kAmulet), .userItem = kAmulet, .targetItem = kTrinket},
        {.id = 197, .shows = "only the target holds one", .text = "Alpha gained Trinket!", .failedText = kFailed,
         .changes = Items(kTrinket, 0), .targetItem = kTrinket},
        {.id = 197, .shows = "only the user holds one, while items work", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed, .userItem = kTrinket},
        {.id = 197, .shows = "only the user holds one, items suppressed", .setup = Abilities(0, 245),
         .text = "Enemy Beta gained Trinket!", .failedText = kFailed, .changes = Items(0, kTrinket),
         .userItem = kTrinket},
        {.id = 197, .shows = "the target's item is kept", .check = 0, .succeeded = 0, .text = kFailed,
         .failedText = kFailed, .userItem = kTrinket, .targetItem = kAmulet},
        {.id = 197, .shows = "a sticky holder", .setup = Abilities(0, 250), .check = 0, .succeeded = 0,
         .text = kFailed, .failedText = kFailed, .targetItem = kTrinket},
        {.id = 197, .shows = "a barrier that ability 287 passes",
         .setup = [](EffectHarness& h) {
             // Here the ability does get past the barrier, unlike in the rows for effects 143 and
             // 172. The user starts with nothing, so the target ends empty-handed.
             h.Target().magicBarrier = 1;
             h.User().ability = 287;
         },
         .text = "Alpha gained Trinket!", .failedText = kFailed, .changes = Items(kTrinket, 0),
         .targetItem = kTrinket},
        {.id = 197, .shows = "neither holds one", .check = 0, .succeeded = 0, .text = kFailed, .failedText = kFailed},
    };
    return cases;
}

TEST(ItemEffects, KnockingOffAndStealing) {
    for (const EffectCase& row : KnockOffAndStealCases()) ExpectEffectCase(row);
}

TEST(ItemEffects, TakingRestoringAndExchanging) {
    for (const EffectCase& row : TakeRestoreExchangeCases()) ExpectEffectCase(row);
}

// What the item that effect 172 took does for the user: the text after
// "... stole ... and equipped it!" and the bytes it changes besides the item.
TEST(ItemEffects, ATakenItemIsUsedForTheUser) {
    // result is the second message of the use; the first one reports the theft. setup and changes
    // may be nullptr, which gives an empty function that the loop tests before calling.
    struct Row {
        uint16_t item;
        const char* shows;
        std::function<void(EffectHarness&)> setup;
        std::string result;
        std::function<void(EffectBytes&)> changes;
    };
    // At 50 of 110 HP there is room for either heal in full: 27 for a quarter of max HP, or a flat
    // 20.
    auto hurt = [](EffectHarness& h) { h.UserSlot().hp = 50; };
    // Takes the two bytes in order, because several rows depend on which of them holds the
    // ailment.
    auto ailing = [](uint8_t first, uint8_t second) {
        return [=](EffectHarness& h) {
            h.UserSlot().ailment1 = first;
            h.UserSlot().ailment2 = second;
        };
    };
    // Names what remains in each byte, not what was removed; cured(0, 0) means that both are
    // clear.
    auto cured = [](uint8_t first, uint8_t second) {
        return [=](EffectBytes& b) {
            b.slot[0].ailment1 = first;
            b.slot[0].ailment2 = second;
        };
    };
    // A row whose item has no use expects "But nothing happened!", yet the item is gone all the
    // same, since the loop removes it from both sides for every row. The row for item 170 also
    // expects a byte change: a lone second ailment moves into the first byte even when nothing is
    // cured.
    const std::vector<Row> rows = {
        {153, "Crit Rate", nullptr, "Alpha's Crit Rate rose!", [](EffectBytes& b) { b.battler[0].critStage = 1; }},
        {156, "Evasion", nullptr, "Alpha's Evasion rose!", [](EffectBytes& b) { b.battler[0].evasionStage = 1; }},
        {150, "a stage at its limit", [](EffectHarness& h) { SetStatStage(h.User(), 6, StatSpAtk); },
         "But nothing happened!", nullptr},
        {161, "a quarter of max HP", hurt, "Alpha healed itself!", [](EffectBytes& b) { b.slot[0].hp = 50 + 27; }},
        {180, "20 HP", hurt, "Alpha healed itself!", [](EffectBytes& b) { b.slot[0].hp = 70; }},
        {161, "full HP", nullptr, "But nothing happened!", nullptr},
        {180, "a Weakened user cannot be healed",
         [](EffectHarness& h) {
             // HP is lowered as well, so that the refusal comes from the ailment and not from full
             // HP.
             h.UserSlot().hp = 50;
             h.UserSlot().ailment1 = AilmentWeakened;
         },
         "But nothing happened!", nullptr},
        {165, "every ailment and the confusion",
         [](EffectHarness& h) {
             // Confusion is kept in the battler while the ailments are in the slot, so the row
             // proves that one item clears both places.
             h.UserSlot().ailment1 = AilmentPoisoned;
             h.UserSlot().ailment2 = AilmentBlinded;
             h.User().confusionTurns = 2;
         },
         "Alpha's status ailment is cured!",
         [](EffectBytes& b) {
             b.slot[0].ailment1 = b.slot[0].ailment2 = 0;
             b.battler[0].confusionTurns = 0;
         }},
        {165, "no ailment", nullptr, "But nothing happened!", nullptr},
        {166, "Paralyzed in the second byte", ailing(AilmentBurned, AilmentParalyzed), "Alpha's status ailment is cured!",
         cured(AilmentBurned, 0)},
        {167, "Stopped clears both bytes",
         [=](EffectHarness& h) {
             // The first byte holds a different ailment, yet it is cleared along with Stopped and
             // its turn count. Paralyzed under item 166 behaves differently: there the other byte
             // stays.
             ailing(AilmentPoisoned, AilmentStopped)(h);
             h.UserSlot().slotExtra = 3;
         },
         "Alpha's status ailment is cured!",
         [](EffectBytes& b) { b.slot[0].ailment1 = b.slot[0].ailment2 = b.slot[0].slotExtra = 0; }},
        {168, "Badly Poisoned", ailing(AilmentBadlyPoisoned, 0), "Alpha's status ailment is cured!", cured(0, 0)},
        {169, "Burned before Heavily Burned", ailing(AilmentHeavilyBurned, AilmentBurned),
         "Alpha's status ailment is cured!", cured(AilmentHeavilyBurned, 0)},
        {170, "a lone second ailment moves first", ailing(0, AilmentScared), "But nothing happened!",
         cured(AilmentScared, 0)},
        {172, "Weakened", ailing(AilmentWeakened, 0), "Alpha's status ailment is cured!", cured(0, 0)},
        {173, "never anything", ailing(AilmentPoisoned, 0), "But nothing happened!", nullptr},
        {177, "the skill restrictions",
         [](EffectHarness& h) {
             // Only two restrictions are set here, but the expected bytes reset the whole group,
             // including the curse fields and the claim flag.
             h.User().tauntTurns = 2;
             h.User().lockSlot = 1;
         },
         "Alpha has been released from the\\nSkill restriction!",
         [](EffectBytes& b) {
             // Turn counters and the flag go to 0, but the slot numbers go to -1, which is how
             // these fields say that no slot is restricted.
             Battler& u = b.battler[0];
             u.tauntTurns = 0;
             u.lockTurns = u.curseTurns = 0;
             u.lockSlot = u.cursedSlotA = u.cursedSlotB = -1;
             u.claimFlag = 0;
         }},
        {177, "no restriction", nullptr, "But nothing happened!", nullptr},
        {189, "lowered stages back to 0",
         [](EffectHarness& h) {
             // Two lowered stages and one raised one: Speed is missing from the expected changes,
             // so the row fails if the item resets raised stages too.
             SetStatStage(h.User(), -2, StatFoAtk);
             SetStatStage(h.User(), -1, StatAccuracy);
             SetStatStage(h.User(), 1, StatSpeed);
         },
         "Alpha's lowered status returned\\nto normal!",
         [](EffectBytes& b) {
             SetStatStage(b.battler[0], 0, StatFoAtk);
             SetStatStage(b.battler[0], 0, StatAccuracy);
         }},
        {189, "no lowered stage", nullptr, "But nothing happened!", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "item " << row.item << ": " << row.shows);
        // The user starts with empty hands and the target holds the item under test, as effect 172
        // needs in order to take it.
        EffectHarness h(7, 0, row.item);
        if (row.setup) row.setup(h);
        // Has to come after the setup and before the use. Captured earlier, the setup's own edits
        // would show up as differences; captured later, the effects of the item would be hidden.
        EffectBytes expected = CaptureEffectBytes();
        // A taken item is used up at once, so both sides are expected to be empty-handed in every
        // row, even where the item did nothing.
        Items(0, 0)(expected);
        if (row.changes) row.changes(expected);
        const EffectUse use = h.Use(172, 100);
        // An ASSERT and not an EXPECT, because the next line indexes the second message. A failure
        // here leaves the test, so the rows after it are not run.
        ASSERT_EQ(use.messages.size(), 2u);
        EXPECT_EQ(use.messages[1], row.result);
        EXPECT_GT(use.frames, 0);
        // An empty description means that no byte differs, so side effects a row does not list are
        // caught too.
        EXPECT_EQ(DescribeByteChanges(expected, CaptureEffectBytes()), "");
    }
}

TEST(ItemEffects, TheRandomRaiseSkipsTypes6And9AndFallsBackToSpeed) {
    {
        EffectHarness h(7, 0, 154);
        SetNextDraws({5, 8, 5, 8, 0});  // types 6, 9, 6, 9, then FoAtk
        const EffectUse use = h.Use(172, 100);
        // Each of the four skipped draws is counted, and the fifth, 0, gives FoAtk.
        EXPECT_EQ(use.draws, 5);
        EXPECT_EQ(GetStatStage(StatFoAtk, h.User()), 2);
    }
    {
        // Nothing can rise: all 1025 draws are made, then Speed, which cannot.
        EffectHarness h(7, 0, 154);
        // Puts every stat that can be drawn at its limit of 6. Types 6 and 9 are left out because
        // the pick skips them anyway. With any of these seven lower, the search could end before
        // its limit of 1025 draws.
        for (int stat : {1, 2, 3, 4, 5, 7, 8}) SetStatStage(h.User(), 6, stat);
        const EffectUse use = h.Use(172, 100);
        EXPECT_EQ(use.draws, 1025);
        EXPECT_EQ(use.messages.back(), "But nothing happened!");
    }
}

// A moved item can never be restored: the slot forgets what it used up.
TEST(ItemEffects, MovingAnItemAwayForgetsItsUsedUpItem) {
    // userForgets is true for the exchange alone, the one effect here in which the user gives an
    // item away.
    struct Row {
        uint16_t id;
        uint16_t userItem, targetItem;
        bool userForgets;
    };
    for (const Row& row : {Row{143, 0, kTrinket, false}, Row{146, 0, kTrinket, false}, Row{172, 0, 148, false},
                           Row{197, kAmulet, kTrinket, true}}) {
        SCOPED_TRACE(row.id);
        EffectHarness h(7, row.userItem, row.targetItem);
        // The two sides remember different numbers, so that a mix-up between them would show.
        SetBattlerConsumedItem(h.User(), 40);
        SetBattlerConsumedItem(h.Target(), 41);
        h.Use(row.id, 100);
        // Effect 146 is the exception: the target still remembers 41 after being robbed. The other
        // three effects clear it to 0.
        EXPECT_EQ(GetBattlerConsumedItem(h.Target()), row.id == 146 ? 41 : 0);
        // Receiving an item does not erase the memory: after 146 the user holds the Trinket and
        // still remembers 40.
        EXPECT_EQ(GetBattlerConsumedItem(h.User()), row.userForgets ? 0 : 40);
    }
    // Checks the consequence and not just the stored number: after an exchange, the former target
    // tries to restore what it had used up.
    EffectHarness h(7, kAmulet, kTrinket);
    SetBattlerConsumedItem(h.Target(), 41);
    h.Use(197, 100);
    // The target now holds the Amulet, and effect 186 refuses anyone holding an item. Emptying the
    // hand first makes sure that the failed check below is due to the forgotten item.
    SetPuppetHeldItem(h.TargetSlot(), 0);
    EXPECT_EQ(h.Use(186, 100, 1).check, 0);
}

TEST(ItemEffects, AnExchangeNamesBothGains) {
    // Both sides hold an item so that both messages appear. The user's gain is expected first and
    // the target's second, and comparing the whole list fixes that order.
    EffectHarness h(7, kAmulet, kTrinket);
    EXPECT_EQ(h.Use(197, 100).messages,
              (std::vector<std::string>{"Alpha gained Trinket!", "Enemy Beta gained Amulet!"}));
}

}  // namespace
