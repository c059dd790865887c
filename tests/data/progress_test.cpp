/*
 * Tests the functions that change the live progress record and read it back: counters, bit sets,
 * the name, party, boxes and item pockets. The fixture empties the record before each test, so a
 * test may write fields directly as its starting state, call the functions, then compare both
 * their results and the raw fields. The initial object activity lies outside that record, so the
 * test that changes it has to clear it itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "progress_fixture.h"

namespace {

using ProgressAccessors = ProgressTest;

TEST_F(ProgressAccessors, MoneyAndCountersStopAtTheirLimits) {
    Progress.money = kMaxMoney;
    EXPECT_EQ(AddMoney(1), 10000000u);
    EXPECT_EQ(Progress.money, kMaxMoney);
    Progress.battleCount = 9999;
    Progress.winCount = 9999;
    IncrementBattleCounter();
    IncrementWinCounter();
    EXPECT_EQ(Progress.battleCount, 9999);
    EXPECT_EQ(Progress.winCount, 9999);
}

TEST_F(ProgressAccessors, WinRateCountsTheLatestThirtyBattles) {
    // Before the first battle the rate is 0, not the result of a division by zero battles.
    EXPECT_EQ(GetWinRate(), 0.0f);
    // 31 battles: win, loss, win, ... The oldest (a win) drops out.
    for (int i = 0; i < 31; ++i) {
        // Even i is a win, so 16 of the 31 battles are won; once i = 0 drops out, 15 of 30 remain
        // and the rate is 50.
        IncrementBattleCounter();
        if (i % 2 == 0) IncrementWinCounter();
    }
    EXPECT_EQ(Progress.resultHistory[0], 1);
    EXPECT_EQ(Progress.resultHistory[1], 255);
    int wins = 0;
    for (uint8_t r : Progress.resultHistory) wins += r == 1;
    EXPECT_EQ(wins, 15);
    EXPECT_FLOAT_EQ(GetWinRate(), 50.0f);
}

TEST_F(ProgressAccessors, BitAccessorsIgnoreIdsOutOfRange) {
    // Id 9 is bit 9 % 8 = 1 of byte 9 / 8 = 1, hence the 0x02 below; 512 is the first id past the
    // range.
    SetCaughtBit(9);
    SetCaughtBit(512);
    EXPECT_EQ(GetCaughtBit(9), 1);
    EXPECT_EQ(GetCaughtBit(512), 0);
    EXPECT_EQ(Progress.caughtBits[1], 0x02);
    SetCaughtBit(1);  // style 0 of kind 1 in the demo data; species 9 has none
    EXPECT_EQ(CountCaughtSpecies(), 1);
    SetStoryFlag(7, 1);
    EXPECT_EQ(Progress.storyFlags[0], 0x80);
    EXPECT_EQ(GetStoryFlag(7), 1);
    SetStoryFlag(8192, 1);
    EXPECT_EQ(GetStoryFlag(8192), 0);
    MarkTownVisited(31);
    MarkTownVisited(32);
    EXPECT_EQ(Progress.visitedTowns, 0x80000000u);
    // Bit 7 of byte 255 is id 255 * 8 + 7 = 2047, the last valid one.
    Progress.operatorDefeatedBits[255] = 0x80;
    EXPECT_EQ(IsOperatorDefeated(2047), 1);
    EXPECT_EQ(IsOperatorDefeated(2048), 0);
}

TEST_F(ProgressAccessors, ObjectActivityFollowsTheInitialTableUntilPlayChangesIt) {
    std::memset(InitialObjectActivity, 0, sizeof InitialObjectActivity);
    // Each map has 1024 bits: map 3, object 5 is bit 3077, which is bit 5 of byte 384.
    InitialObjectActivity[(3 * 1024 + 5) / 8] = uint8_t(1 << ((3 * 1024 + 5) % 8));
    EXPECT_EQ(IsMapObjectActive(3, 5), 1);
    SetMapObjectActive(3, 5, 0);
    EXPECT_EQ(IsMapObjectActive(3, 5), 0);
    SetMapObjectActive(3, 6, 1);
    EXPECT_EQ(IsMapObjectActive(3, 6), 1);
    SetMapObjectActive(512, 0, 1);
    // Without a range check, object 1024 of map 0 would fall on the bit of map 1, object 0.
    SetMapObjectActive(0, 1024, 1);
    EXPECT_EQ(IsMapObjectActive(512, 0), 0);
    EXPECT_EQ(IsMapObjectActive(0, 1024), 0);
    std::memset(InitialObjectActivity, 0, sizeof InitialObjectActivity);
}

TEST_F(ProgressAccessors, PlayerNameTakesAtMostTenCharacters) {
    SetPlayerName("Abcdefghij");
    EXPECT_STREQ(Progress.playerName, "Abcdefghij");
    SetPlayerName("Abcdefghijk");
    EXPECT_STREQ(Progress.playerName, "Abcdefghij");
    // Ten double-byte characters (20 bytes) count as ten.
    const char* wide = "\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41";
    // The limit counts characters, not bytes, so the name field must hold 20 bytes and the
    // terminator.
    SetPlayerName(wide);
    EXPECT_STREQ(Progress.playerName, wide);
}

TEST_F(ProgressAccessors, PartySlotsCompactSwapAndDecode) {
    EXPECT_EQ(GetPartySlot(6), nullptr);
    EXPECT_EQ(CountPartyPuppets(), 0);
    const PuppetRecord a = TestPuppet(1, 10), b = TestPuppet(2, 20);
    SetPartyPuppet(1, &a);
    SetPartyPuppet(4, &b);
    EXPECT_EQ(GetPartySlot(4)->level, 20);
    EXPECT_EQ(CountPartyPuppets(), 2);
    // Slots 1 and 4 move down to 0 and 1 and keep their order.
    CompactParty();
    PuppetRecord out{};
    EXPECT_EQ(DecodePartyPuppet(0, &out)->species, 1);
    EXPECT_EQ(DecodePartyPuppet(1, &out)->species, 2);
    // An empty slot and a slot number past the party both give a record of species 0, never a null
    // pointer.
    EXPECT_EQ(DecodePartyPuppet(2, &out)->species, 0);
    EXPECT_EQ(DecodePartyPuppet(9, &out)->species, 0);
    SwapPartySlots(0, 1);
    EXPECT_EQ(DecodePartyPuppet(0, &out)->species, 2);
    // The 10 is the level of the puppet that the swap has just moved to slot 1.
    EXPECT_EQ(SetPartyNickname("Pip", 1), 10);
    EXPECT_STREQ(DecodePartyPuppet(1, &out)->nickname, "Pip");
    GetPartySlot(0)->hp = 1;
    GetPartySlot(0)->ailment1 = 3;
    HealParty();
    EXPECT_EQ(GetPartySlot(0)->hp, GetSlotStat(0, 0, *GetPartySlot(0)));
    EXPECT_EQ(GetPartySlot(0)->ailment1, 0);
}

TEST_F(ProgressAccessors, NewPuppetsFillThePartyThenTheCurrentBox) {
    const PuppetRecord puppet = TestPuppet(3, 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(AddPuppetToPartyOrBox(&puppet), i);
    EXPECT_EQ(AddPuppetToPartyOrBox(nullptr), -1);
    Progress.currentBox = 4;
    SetBoxPuppet(4, 0, Encoded(puppet));
    // With the party full and slot 0 of box 4 taken, the puppet lands in slot 1. The 7 only tells
    // that it went to a box: the next call returns 7 for slot 2 as well.
    EXPECT_EQ(AddPuppetToPartyOrBox(&puppet), 7);
    EXPECT_EQ(Decoded(*GetBoxPuppet(4, 1)).species, 3);
    EXPECT_EQ(AddPuppetToPartyOrBox(&puppet), 7);
    EXPECT_EQ(Decoded(*GetBoxPuppet(4, 2)).species, 3);
    EXPECT_EQ(GetBoxPuppet(51, 0), nullptr);
    EXPECT_EQ(GetBoxPuppet(0, 30), nullptr);
}

TEST_F(ProgressAccessors, OnlyTwentyBoxesAreUsableBeforeStoryFlag7) {
    const PuppetRecord puppet = TestPuppet(3, 5);
    for (int i = 0; i < 6; ++i) SetPartyPuppet(i, &puppet);
    const StoredPuppet stored = Encoded(puppet);
    for (int b = 0; b < 20; ++b)
        for (int s = 0; s < 30; ++s) SetBoxPuppet(b, s, stored);
    Progress.currentBox = 7;
    EXPECT_EQ(FindFreeBoxSlot(), -1);
    EXPECT_EQ(AddPuppetToPartyOrBox(&puppet), -1);
    SetStoryFlag(7, 1);
    // The result 1 means a slot was found; the box it is in is left in currentBox, here box 20,
    // the first one the flag opens.
    EXPECT_EQ(FindFreeBoxSlot(), 1);
    EXPECT_EQ(Progress.currentBox, 20);
    // A current box past the usable ones starts the search at box 0.
    SetStoryFlag(7, 0);
    SetBoxPuppet(2, 29, ClearedStored());
    Progress.currentBox = 40;
    EXPECT_EQ(FindFreeBoxSlot(), 1);
    EXPECT_EQ(Progress.currentBox, 2);
}

TEST_F(ProgressAccessors, ItemsKeepTheirPocketListsWithoutGaps) {
    EXPECT_EQ(AddItem(200, 2), 0);
    // An amount that does not fit is refused as a whole: the count stays 200 and is not topped up.
    EXPECT_EQ(AddItem(100, 2), -1);
    EXPECT_EQ(GetItemCount(2), 200);
    EXPECT_EQ(AddItem(1, 700), -1);  // no pocket
    EXPECT_EQ(GetItemCount(5000), 0);
    AddItem(1, 1);
    AddItem(1, 3);
    // Pocket 0 lists 2, 1, 3 in the order they came.
    EXPECT_EQ(Progress.itemOrder[1], 2);
    EXPECT_EQ(Progress.itemOrder[2], 1);
    EXPECT_EQ(Progress.itemOrder[3], 3);
    // The first argument is the target entry and the second the one to move: 2, 1, 3 becomes 3, 2,
    // 1.
    MoveItemInPocket(1, 3);  // 3 before 2
    EXPECT_EQ(Progress.itemOrder[1], 3);
    EXPECT_EQ(Progress.itemOrder[2], 2);
    EXPECT_EQ(Progress.itemOrder[3], 1);
    MoveItemInPocket(1, 65);  // another pocket: nothing happens
    EXPECT_EQ(Progress.itemOrder[1], 3);
    RemoveItem(5, 2);
    EXPECT_EQ(GetItemCount(2), 195);
    // Removing more than is held stops at 0, and the id leaves the list with the later entries
    // moving up.
    RemoveItem(255, 2);
    EXPECT_EQ(GetItemCount(2), 0);
    EXPECT_EQ(Progress.itemOrder[1], 3);
    EXPECT_EQ(Progress.itemOrder[2], 1);
    EXPECT_EQ(Progress.itemOrder[3], 0);
    EXPECT_EQ(SortItemPocket(0), 64);
    EXPECT_EQ(Progress.itemOrder[1], 1);
    EXPECT_EQ(Progress.itemOrder[2], 3);
    EXPECT_EQ(SortItemPocket(255), 0);
}

TEST_F(ProgressAccessors, AFullPocketMovesWithoutLosingAnItem) {
    // A sorted pocket can fill every entry up to its end.
    for (int id = 1; id <= 64; ++id) Progress.itemCounts[id] = 1;
    // The counts were written without AddItem, so it is the sort that builds the list from them.
    SortItemPocket(0);
    MoveItemInPocket(1, 64);
    EXPECT_EQ(Progress.itemOrder[1], 64);
    EXPECT_EQ(Progress.itemOrder[2], 1);
    EXPECT_EQ(Progress.itemOrder[64], 63);
}

}  // namespace
