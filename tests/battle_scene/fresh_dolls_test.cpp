// The dolls a battle makes for itself (the wild doll, the doll of a side with
// nobody) are made from cleared records: nothing of the stack where they were
// built gets into them, and so none into a caught doll's stored bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/battle_state.h"
#include "battle_scene/battle_scene.h"
#include "data/puppet.h"
#include "framework/scenes.h"
#include "support/battle_scene_fixture.h"
#include "support/dirty_stack.h"

namespace {

PuppetRecord Decode(const PuppetSlot& slot) {
    PuppetRecord r{};
    DecodePuppetRecord(&slot.stored, &r);
    return r;
}

class FreshDolls : public BattleSceneTest {};

TEST_F(FreshDolls, TheWildDollAndTheDefaultDollHoldNothingOfTheStack) {
    for (const uint8_t pattern : {0x00, 0x5A, 0xC3}) {
        SCOPED_TRACE(int(pattern));
        SetWildBattleParams(7, 0, 3);
        DirtyStack(pattern);
        StartBattle(FieldScene, BattleWild, 3, 1234, 0);
        const PuppetRecord wild = Decode(GetBattleSide(1).slots[0].puppet);
        EXPECT_EQ(wild.species, 3);
        EXPECT_EQ(wild.potentials >> 24, 0u) << "the unused top byte of the wild doll's potentials";

        DirtyStack(pattern);
        StartBattle(FieldScene, BattleSpecialWild, 0, 1234, 0);
        const PuppetRecord mine = Decode(GetBattleSide(0).slots[0].puppet);
        EXPECT_EQ(mine.species, 2);
        EXPECT_EQ(mine.potentials, 0xDDDDDDu) << "every individual value 13, the top byte 0";
    }
}

}  // namespace
