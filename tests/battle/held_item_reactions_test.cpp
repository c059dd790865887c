// The held items that act on their own: side 0 "Alpha" (110 HP, a quarter is
// 27) holds the item; each row sets up what should (or should not) trigger it
// and checks the change, the message and that the item is used up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/ailments.h"
#include "battle/battle_phase.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle/held_item_reactions.h"
#include "battle/skill_exec.h"
#include "data/ability_ids.h"
#include "data/item_ids.h"
#include "rules_fixture.h"

namespace {

// One row of a table test. The message pointer also picks the expected outcome: with a text the
// item must fire and be used up, with null it must do nothing. The row doesn't own that text, so
// the string behind it has to live until the row has run.
struct ReactionCase {
    const char* what;
    uint16_t item;
    // May be null when the fresh battle is already the situation wanted, as in the row without an
    // ailment.
    std::function<void(SentOutBattle&)> setUp;
    const char* message;  // the item's own text (stat texts follow it); null: the item stays held, silent
    std::function<void(SentOutBattle&)> check;
};

// Builds the item name expected in the messages from the item's number: 148 gives "Herb148".
std::string Herb(uint16_t item) { return "Herb" + std::to_string(item); }

// Plays one row in a battle of its own, so rows can't affect each other through HP, stages or
// items. A failed ASSERT leaves only this helper; the calling loop still goes on to the next row,
// and the trace tells which row failed.
void RunHeldItemCase(const ReactionCase& c) {
    SCOPED_TRACE(c.what);
    SentOutBattle battle(c.item);
    // Set before the row's own setup, so that a row could still choose another order.
    GetBattleState().switchFirst = &GetBattleSide(0);
    GetBattleState().switchSecond = &GetBattleSide(1);
    if (c.setUp) c.setUp(battle);
    // Counted after the setup, so that only messages of the reaction itself are judged. The same
    // number is then the index of the first new message.
    const size_t before = battle.Messages().size();
    // The reaction keeps its progress in this shared step, so it has to be put back to 0 before a
    // run; otherwise the run would begin partway through.
    GetSkillSharedState().reactionStep = 0;
    ASSERT_GE(battle.RunRoutine([] { return HeldItemReaction(0); }, 3000), 0);
    if (c.message) {
        ASSERT_GT(battle.Messages().size(), before);
        // Only the first new message is compared, because a stat item's text is followed by the
        // text of the stat change.
        EXPECT_EQ(battle.Messages()[before], c.message);
        EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), 0);
        // An empty hand isn't enough: the item must also be recorded as consumed, which tells use
        // apart from mere loss.
        EXPECT_EQ(GetBattlerConsumedItem(battle.B(0)), c.item);
    } else {
        EXPECT_EQ(battle.Messages().size(), before);
        EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), c.item);
    }
    if (c.check) c.check(battle);
}

// These small factories return lambdas for a row's setUp or check. They capture by value, since
// the arguments are gone by the time the row runs.
auto Hp(int hp) {
    return [hp](SentOutBattle& b) { b.Slot(0).hp = hp; };
}
// Writes both ailment bytes, so a row naming one ailment also clears the second byte.
auto Ailment(uint8_t a1, uint8_t a2 = 0) {
    return [a1, a2](SentOutBattle& b) {
        b.Slot(0).ailment1 = a1;
        b.Slot(0).ailment2 = a2;
    };
}
auto Stage(int stat, int value) {
    return [stat, value](SentOutBattle& b) { EXPECT_EQ(GetStatStage(stat, b.B(0)), value); };
}
auto HpIs(int hp) {
    return [hp](SentOutBattle& b) { EXPECT_EQ(b.Slot(0).hp, hp); };
}
// Confusion is kept outside the two ailment bytes, so it is checked here too; that lets the
// confusion rows use the same check with 0, 0.
auto AilmentsAre(uint8_t a1, uint8_t a2) {
    return [a1, a2](SentOutBattle& b) {
        EXPECT_EQ(b.Slot(0).ailment1, a1);
        EXPECT_EQ(b.Slot(0).ailment2, a2);
        EXPECT_EQ(b.B(0).confusionTurns, 0);
    };
}

TEST(HeldItemReaction, PinchItemsRaiseTheirStatAtAQuarterOfMaxHP) {
    // Named strings rather than temporaries: the rows keep only the c_str() pointers, which must
    // stay valid until the loop at the end is done.
    const std::string used148 = "Alpha used " + Herb(148) + "!";
    const std::string used152 = "Alpha used " + Herb(152) + "!";
    const std::string used153 = "Alpha used " + Herb(153) + "!";
    const std::string used155 = "Alpha used " + Herb(155) + "!";
    const std::string used156 = "Alpha used " + Herb(156) + "!";
    // A quarter of 110 is 27.5, cut to 27, so 27 HP triggers the item and 28 doesn't. The rows
    // that expect silence for an ability use 27 as well, so that the ability alone can be what
    // stops the item.
    const ReactionCase cases[] = {
        {"FoAtk at the threshold", kFirstPinchStatItem, Hp(27), used148.c_str(), Stage(StatFoAtk, 1)},
        {"one HP above", kFirstPinchStatItem, Hp(28), nullptr, Stage(StatFoAtk, 0)},
        {"half with the early pinch ability", kFirstPinchStatItem,
         [](SentOutBattle& b) {
             // Half of 110 is well above the usual limit of 27, so the item can fire here only
             // through the ability.
             b.Slot(0).hp = 55;
             b.B(0).ability = kAbilityEarlyPinchItems;
         },
         used148.c_str(), Stage(StatFoAtk, 1)},
        {"Speed", kLastPinchStatItem, Hp(27), used152.c_str(), Stage(StatSpeed, 1)},
        {"critical stage", kPinchCriticalItem, Hp(1), used153.c_str(), Stage(StatCritRate, 1)},
        {"accuracy", kPinchAccuracyItem, Hp(27), used155.c_str(), Stage(StatAccuracy, 1)},
        {"evasion", kPinchEvasionItem, Hp(27), used156.c_str(), Stage(StatEvasion, 1)},
        {"not while items weigh nothing", kFirstPinchStatItem,
         [](SentOutBattle& b) {
             b.Slot(0).hp = 27;
             // This ability sits on the foe and still silences side 0's item; in the next row the
             // blocking ability is the holder's own.
             b.B(1).ability = kAbilityNoItems;
         },
         nullptr, nullptr},
        {"not for a holder whose items do nothing", kFirstPinchStatItem,
         [](SentOutBattle& b) {
             b.Slot(0).hp = 27;
             b.B(0).ability = kAbilityNoOwnItems;
         },
         nullptr, nullptr},
    };
    for (const ReactionCase& c : cases) RunHeldItemCase(c);
}

TEST(HeldItemReaction, TheRandomPinchItemRaisesOneStatByTwo) {
    const std::string used = "Alpha used " + Herb(kPinchRandomStatItem) + "!";
    RunHeldItemCase({"random stat", kPinchRandomStatItem, Hp(27), used.c_str(), [](SentOutBattle& b) {
                         int raised = 0, total = 0;
                         // Needs the stat ids from StatFoAtk to StatCritRate to be consecutive.
                         // Which stat rises is left open.
                         for (int stat = StatFoAtk; stat <= StatCritRate; ++stat) {
                             raised += GetStatStage(stat, b.B(0)) != 0;
                             total += GetStatStage(stat, b.B(0));
                         }
                         // The two sums work together: one stat changed, and the total is 2. Two
                         // stats raised by one would also total 2 but count as two changed, and a
                         // single raise by one would total only 1.
                         EXPECT_EQ(raised, 1);
                         EXPECT_EQ(total, 2);
                     }});
}

TEST(HeldItemReaction, HealingItemsAtHalfHPAndOnSuzaku) {
    const std::string healed161 = "Alpha recovered HP with\\n" + Herb(161) + "!";
    const std::string healed180 = "Alpha recovered HP with\\n" + Herb(180) + "!";
    const std::string drained = "Alpha's health was drained by\\n" + Herb(161) + "...";
    const std::string nothing = "Alpha used " + Herb(180) + ",\\nbut it had no effect...";
    auto suzaku = [](int hp, uint16_t ability) {
        return [hp, ability](SentOutBattle& b) {
            b.Slot(0).hp = hp;
            b.B(0).ability = ability;
            GetFieldState().terrain = TerrainSuzaku;
        };
    };
    // With a quarter being 27, healing from 55 gives 82 and draining gives 28; the flat item gives
    // 55 + 20 = 75. Half of 110 is exactly 55, so 56 must leave the item unused. In the last row
    // the item is spent although the HP stays at 55.
    const ReactionCase cases[] = {
        {"a quarter at half HP", kHalfHPHealItem, Hp(55), healed161.c_str(), HpIs(82)},
        {"not above half HP", kHalfHPHealItem, Hp(56), nullptr, HpIs(56)},
        {"twenty at half HP", kHalfHPTwentyItem, Hp(55), healed180.c_str(), HpIs(75)},
        {"Suzaku drains a quarter", kHalfHPHealItem, suzaku(55, 0), drained.c_str(), HpIs(28)},
        {"Suzaku healer heals", kHalfHPHealItem, suzaku(55, kAbilitySuzakuHealer), healed161.c_str(), HpIs(82)},
        {"no indirect damage: used, no effect", kHalfHPTwentyItem, suzaku(55, kAbilityNoIndirectDamage),
         nothing.c_str(), HpIs(55)},
    };
    for (const ReactionCase& c : cases) RunHeldItemCase(c);
}

TEST(HeldItemReaction, CureItemsClearTheirAilmentsAndConfusion) {
    // Indexed directly by item number, hence the size of last + 1; entries below the first cure
    // item stay unused. The array also keeps the texts alive for the pointers in the rows.
    std::string texts[kLastCureItem + 1];
    for (uint16_t item = kFirstCureItem; item <= kLastCureItem; ++item)
        texts[item] = "Alpha's " + Herb(item) + " healed its status!";
    auto confused = [](SentOutBattle& b) { b.B(0).confusionTurns = 3; };
    // Several rows set a second ailment to show how far a cure reaches. Curing paralysis or plain
    // poison clears just that byte and leaves the other, while curing shock or bad poison clears
    // both bytes.
    const ReactionCase cases[] = {
        {"all: an ailment", kCureAllItem, Ailment(AilmentBurned), texts[kCureAllItem].c_str(), AilmentsAre(0, 0)},
        {"all: confusion only", kCureAllItem, confused, texts[kCureAllItem].c_str(), AilmentsAre(0, 0)},
        {"paralysis keeps the other byte", kCureParalysisItem, Ailment(AilmentParalyzed, AilmentBlinded),
         texts[kCureParalysisItem].c_str(), AilmentsAre(0, AilmentBlinded)},
        {"shock clears all", kCureParalysisItem, Ailment(AilmentShocked, AilmentBlinded),
         texts[kCureParalysisItem].c_str(), AilmentsAre(0, 0)},
        {"stop", kCureStopItem, Ailment(AilmentStopped), texts[kCureStopItem].c_str(), AilmentsAre(0, 0)},
        {"poison", kCurePoisonItem, Ailment(AilmentScared, AilmentPoisoned), texts[kCurePoisonItem].c_str(),
         AilmentsAre(AilmentScared, 0)},
        {"bad poison clears all", kCurePoisonItem, Ailment(AilmentBadlyPoisoned, AilmentScared),
         texts[kCurePoisonItem].c_str(), AilmentsAre(0, 0)},
        {"burn", kCureBurnItem, Ailment(AilmentBurned), texts[kCureBurnItem].c_str(), AilmentsAre(0, 0)},
        {"blindness", kCureBlindnessItem, Ailment(AilmentBlinded), texts[kCureBlindnessItem].c_str(),
         AilmentsAre(0, 0)},
        {"fear", kCureFearItem, Ailment(AilmentScared), texts[kCureFearItem].c_str(), AilmentsAre(0, 0)},
        {"weakness", kCureWeaknessItem, Ailment(AilmentWeakened), texts[kCureWeaknessItem].c_str(),
         AilmentsAre(0, 0)},
        {"confusion", kCureConfusionItem, confused, texts[kCureConfusionItem].c_str(), AilmentsAre(0, 0)},
        {"not the wrong ailment", kCureBurnItem, Ailment(AilmentPoisoned), nullptr, nullptr},
        {"not without an ailment", kCureAllItem, nullptr, nullptr, nullptr},
    };
    for (const ReactionCase& c : cases) RunHeldItemCase(c);
}

TEST(HeldItemReaction, UnsealAndResetItems) {
    const std::string unsealed = "Alpha has unsealed its skills\\nusing its " + Herb(kUnsealItem) + "!";
    const std::string reset = "Alpha returned its status to\\nnormal using its " + Herb(kStageResetItem) + "!";
    // The unseal row sets two different restrictions at once, and one item must lift both; a
    // lockSlot of -1 means no slot is locked.
    const ReactionCase cases[] = {
        {"unseal", kUnsealItem,
         [](SentOutBattle& b) {
             b.B(0).tauntTurns = 2;
             b.B(0).lockSlot = 1;
         },
         unsealed.c_str(),
         [](SentOutBattle& b) {
             EXPECT_EQ(b.B(0).tauntTurns, 0);
             EXPECT_EQ(b.B(0).lockSlot, -1);
         }},
        {"reset lowered stages only", kStageResetItem,
         [](SentOutBattle& b) {
             // Mind the argument order: the setter takes battler, value, stat, but the getter
             // takes stat, battler. The lowered stage of -2 must return to 0 while the raised
             // Speed stays at +1.
             SetStatStage(b.B(0), -2, StatFoAtk);
             SetStatStage(b.B(0), 1, StatSpeed);
         },
         reset.c_str(),
         [](SentOutBattle& b) {
             EXPECT_EQ(GetStatStage(StatFoAtk, b.B(0)), 0);
             EXPECT_EQ(GetStatStage(StatSpeed, b.B(0)), 1);
         }},
    };
    for (const ReactionCase& c : cases) RunHeldItemCase(c);
}

// The charge item has no name in the fixture's item table.
TEST(HeldItemReaction, TheChargeItemMakesAChargingSkillStrikeAtOnce) {
    SentOutBattle battle(kFullChargeItem);
    GetBattleState().switchFirst = &GetBattleSide(0);
    // The item is expected to push this counter on by one, from 2 to 3.
    SetMultiTurnCounter(battle.B(0), 2, 2);
    GetSkillSharedState().reactionStep = 0;
    ASSERT_GE(battle.RunRoutine([] { return HeldItemReaction(0); }, 3000), 0);
    EXPECT_EQ(battle.LastMessage(), "Alpha became fully charged due to\\nits !");
    EXPECT_EQ(GetMultiTurnCounter(battle.B(0), 2), 3);
    EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), 0);
}

TEST(HeldItemReaction, TheMirrorItemCopiesTheFoesRises) {
    SentOutBattle battle(kMirrorRiseItem);
    GetBattleState().switchFirst = &GetBattleSide(0);
    // The snapshot has to come before the two changes below, so that they count as changes made
    // since it. Of these, the rise of 2 is copied and the drop of 1 is not.
    SnapshotStatStages(1);
    SetStatStage(battle.B(1), 2, StatSpAtk);
    SetStatStage(battle.B(1), -1, StatSpeed);
    GetSkillSharedState().reactionStep = 0;
    ASSERT_GE(battle.RunRoutine([] { return HeldItemReaction(0); }, 3000), 0);
    // Looking at the front also demands that no other message comes before the item's own.
    EXPECT_NE(battle.Messages().front().find("reacted!"), std::string::npos);
    EXPECT_EQ(GetStatStage(StatSpAtk, battle.B(0)), 2);
    EXPECT_EQ(GetStatStage(StatSpeed, battle.B(0)), 0);
    EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), 0);
}

// The turn's-end orbs inflict their heavy ailment on the holder, also after an
// earlier infliction in the battle has left the infliction's step at its end.
// Nothing else of either side changes.
TEST(EndOfTurnItemReaction, TheOrbsInflictTheirAilmentAfterAnEarlierInfliction) {
    struct OrbCase {
        uint16_t item;
        bool earlier;  // Beta was blinded first, by the full infliction
        uint8_t ailment;
        const char* shown;
    };
    const OrbCase cases[] = {
        {kSelfPoisonItem, false, AilmentBadlyPoisoned, "Alpha has been Badly Poisoned!"},
        {kSelfPoisonItem, true, AilmentBadlyPoisoned, "Alpha has been Badly Poisoned!"},
        {kSelfBurnItem, true, AilmentHeavilyBurned, "Alpha has been Heavily Burned!"},
    };
    for (const OrbCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.earlier ? " after an earlier infliction" : " first"));
        SentOutBattle battle(c.item);
        GetBattleState().switchFirst = &GetBattleSide(0);
        GetBattleState().switchSecond = &GetBattleSide(1);
        if (c.earlier) {
            // Reset only for this direct infliction. It is deliberately not reset again before the
            // orb's reaction below, because the leftover step is just what the rows with an
            // earlier infliction test.
            GetBattleState().ailmentStep = 0;
            ASSERT_GE(battle.RunRoutine([] { return InflictAilmentWithMessage(AilmentBlinded, 1, 0); }), 0);
            ASSERT_EQ(battle.Slot(1).ailment1, AilmentBlinded);
        }
        // Copies by value, taken after any earlier infliction, so Beta's blindness is already part
        // of what is expected.
        BattleSide expected[2] = {GetBattleSide(0), GetBattleSide(1)};
        // Found through the copy's own active index, so that the edit changes the expectation and
        // not the live battle.
        PuppetSlot& holder = expected[0].slots[expected[0].activeIndex].puppet;
        holder.ailment1 = c.ailment;
        const size_t before = battle.Messages().size();
        GetSkillSharedState().reactionStep = 0;
        ASSERT_GE(battle.RunRoutine([] { return EndOfTurnItemReaction(0); }, 3000), 0);
        EXPECT_EQ(battle.Slot(0).ailment1, c.ailment);
        EXPECT_EQ(battle.Slot(0).ailment2, 0);
        // Comparing whole sides byte by byte also catches changes no line here names, such as HP
        // lost in the turn the ailment is inflicted.
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(0, std::memcmp(&GetBattleSide(side), &expected[side], sizeof(BattleSide))) << "side " << side;
        // The orbs have no name in the fixture's item table.
        const std::vector<std::string> shown(battle.Messages().begin() + long(before), battle.Messages().end());
        EXPECT_EQ(shown, (std::vector<std::string>{"Alpha's  took\\nits effect!", c.shown}));
        // Unlike the pinch and cure items, an orb stays in the holder's hand after it has worked.
        EXPECT_EQ(GetBattlerHeldItem(battle.B(0)), c.item);
    }
}

// A hit on a holder of an ejecting item in a trainer battle switches the
// attacker (or the holder) out at once; the turn then goes on.
TEST(AfterHitItemReaction, EjectItemsForceASwitchOutsideWildBattles) {
    // Both sides have a reserve, so a missing replacement can't be the reason why nothing happens
    // in the wild battle.
    for (const uint16_t item : {kEjectFoeItem, kEjectSelfItem}) {
        for (const BattleType type : {BattleWild, BattleOperator}) {
            SCOPED_TRACE(std::to_string(item) + " in battle type " + std::to_string(type));
            HeadlessBattle battle({{kPlainSpecies, 50, item, "Alpha"}, {kPlainSpecies, 50, 0, "Gamma"}},
                                  {{kPlainSpecies, 50, 0, "Beta"}, {kPlainSpecies, 50, 0, "Delta"}}, 7, type);
            battle.SendOutFirst();
            GetSkillSharedState().reactionStep = 0;
            ASSERT_GE(battle.RunRoutine([] { return AfterHitItemReaction(0); }, 3000), 0);
            // Side 0 holds the item in both cases; only the side that has to leave differs.
            const int switching = item == kEjectFoeItem ? 1 : 0;
            if (type == BattleWild) {
                EXPECT_EQ(GetBattlerHeldItem(GetBattler(0)), item);
                EXPECT_EQ(GetBattler(switching).command, 0);
                continue;
            }
            EXPECT_EQ(GetBattlerHeldItem(GetBattler(0)), 0);
            EXPECT_EQ(GetBattler(switching).command, item == kEjectFoeItem ? 3 : 2);
            // 255 lies outside the party's slots: the switch is forced, but who comes in has not
            // been picked yet.
            EXPECT_EQ(GetCommandPacket(switching).switchSlot, 255);
            // The same phase is queued whichever side has to leave.
            EXPECT_EQ(GetBattlePhaseQueue()[1], uint8_t(BattlePhase::PhaseSwitchFirst));
            EXPECT_NE(battle.Messages().back().find(item == kEjectFoeItem ? "on the attacker!" : "obeyed"),
                      std::string::npos);
        }
    }
}

}  // namespace
