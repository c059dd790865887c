/*
 * Checks the defaults of a new game, what it carries over from a cleared save, and the partner's
 * move into a box. The carry-over tests build an old game in the live Progress record, save it,
 * and call StartNewGameWithCarryOver, which resets the record and takes the old game from the
 * file. So what was saved counts, not what Progress holds at the call. Party puppets arrive in box
 * 0 at level 5, in their party slots, while those of boxes 20 to 50 keep box, slot and level.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/new_game.h"
#include "data/save_file.h"
#include "progress_fixture.h"
#include "support/dirty_stack.h"

namespace {

namespace fs = std::filesystem;

class NewGameTest : public ProgressTest {
protected:
    TempFolder appData;  // no earlier edition installed
    RandomState random = kUnseededRandom;
    void SetUp() override {
        ProgressTest::SetUp();
        // A reset also looks for the earlier edition's save, so the lookup is pointed at an empty
        // folder.
        setenv("APPDATA", appData.path.c_str(), 1);
        SeedRandom(random, 7);
    }
    void TearDown() override {
        unsetenv("APPDATA");
        ProgressTest::TearDown();
    }
    // Saves the live record as the old game.
    void SaveOldGame() {
        PrepareSaveData();
        ASSERT_EQ(WriteSaveFile(random), 0);
    }
    // An old cleared game: owner ids 111111 / 222222, favourite species 2.
    void MakeOldGame() {
        Progress.playerId = 111111;
        Progress.playerSecondId = 222222;
        Progress.favouriteSpecies = 2;
        Progress.sex = 1;
        // Without this flag in the save nothing is carried over and the start returns -1.
        SetStoryFlag(kStoryClearedFlag, 1);
    }
    void SetPartyMarked(int slot, uint16_t species, uint8_t mark) {
        PuppetRecord puppet = TestPuppet(species, 40);
        puppet.partnerMark = mark;
        // The item is there to be lost: a carried party puppet must arrive holding nothing.
        puppet.heldItem = 65;
        SetPartyPuppet(slot, &puppet);
    }
};

TEST_F(NewGameTest, ResetWritesTheNewGameDefaults) {
    // The money and the story flag are set only to show that the reset clears them.
    Progress.money = 5000;
    SetStoryFlag(0, 1);
    std::vector<char> activity(65536, 0);
    // One bit per object: byte 10, bit 2 is object 10 * 8 + 2 = 82.
    activity[10] = 0x04;  // map 0, object 82
    fs::create_directories(game.path + "/dat/rv_dat5/map/obj");
    std::ofstream(game.path + "/dat/rv_dat5/map/obj/ObjFirstActivity.bin", std::ios::binary)
        .write(activity.data(), std::streamsize(activity.size()));
    ResetNewGame(Progress);
    EXPECT_STREQ(Progress.playerName, DefaultPlayerName);
    // The first id has six digits, while the second is only checked against the upper end.
    EXPECT_GE(Progress.playerId, 100000u);
    EXPECT_LE(Progress.playerId, 999999u);
    EXPECT_LE(Progress.playerSecondId, 999999u);
    EXPECT_EQ(Progress.money, 0u);
    EXPECT_EQ(GetItemCount(26), 1);
    EXPECT_EQ(Progress.itemOrder[1], 26);
    EXPECT_EQ(GetStoryFlag(0), 0);
    EXPECT_EQ(GetStoryFlag(1), 1);
    EXPECT_EQ(Progress.objectState2[0], 1);
    EXPECT_EQ(Progress.favouriteSpecies, 1);
    EXPECT_EQ(Progress.currentMap, 23);
    EXPECT_STREQ(Progress.boxNames[0], "Box 01");
    // Box names count from 1 and the array from 0.
    EXPECT_STREQ(Progress.boxNames[50], "Box 51");
    EXPECT_EQ(Progress.netStandPicture, -1);
    EXPECT_EQ(Progress.netShowName, 1);
    EXPECT_EQ(Progress.listenPort, 10800u);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 0);
    EXPECT_EQ(Progress.party[0].level, 1);
    EXPECT_EQ(IsMapObjectActive(0, 82), 1);
    // The reset copies the file's bits into the record, so the byte reads the same here.
    EXPECT_EQ(Progress.objectActiveBits[10], 0x04);
}

TEST_F(NewGameTest, ClearedGameCarriesThePartyAndTheLaterBoxes) {
    MakeOldGame();
    // Six puppets share five species, so the slots hold 1 2 3 4 5 1.
    for (int i = 0; i < 6; ++i) SetPartyMarked(i, uint16_t(1 + i % 5), 0);
    const PuppetRecord boxed = TestPuppet(4, 60);
    for (int b = 20; b < 51; ++b)
        for (int s = 0; s < 30; ++s) SetBoxPuppet(b, s, Encoded(boxed));
    SetBoxPuppet(25, 3, Encoded(TestPuppet(9, 30)));  // style 0 of species 9 does not exist
    SetBoxPuppet(5, 5, Encoded(boxed));               // boxes 0-19 stay behind
    SaveOldGame();

    DirtyStack(0x5A);  // the new partner below holds nothing of it
    ASSERT_EQ(StartNewGameWithCarryOver(), 0);
    // The new player gets a new id, while the carried puppets below still name 111111 as their
    // owner.
    EXPECT_NE(Progress.playerId, 111111u);
    EXPECT_EQ(Progress.sex, 1);
    EXPECT_EQ(GetStoryFlag(kCarriedOverFlag), 1);
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord r = Decoded(Progress.boxes[0][i]);
        EXPECT_EQ(r.species, 1 + i % 5) << i;
        // They were saved at level 40; only party puppets are brought down to 5.
        EXPECT_EQ(GetPuppetLevel(r), 5) << i;
        EXPECT_EQ(r.heldItem, 0) << i;
        EXPECT_EQ(r.metPlace, kCarriedOverPlace) << i;
        EXPECT_EQ(r.ownerId, 111111u) << "carried puppets keep their owner";
    }
    EXPECT_EQ(Decoded(Progress.boxes[20][0]).species, 4);
    EXPECT_EQ(GetPuppetLevel(Decoded(Progress.boxes[50][29])), 60) << "box puppets are not re-based";
    EXPECT_EQ(Decoded(Progress.boxes[50][29]).metPlace, kCarriedOverPlace);
    // A puppet whose style doesn't exist is skipped, and its slot stays empty although the slots
    // around it are filled.
    EXPECT_EQ(Decoded(Progress.boxes[25][3]).species, 0);
    EXPECT_EQ(Decoded(Progress.boxes[5][5]).species, 0);
    // One bit per species number, 1 to 5: 2 + 4 + 8 + 16 + 32 is 0x3E.
    EXPECT_EQ(Progress.receivedBits[0], 0x3E);  // species 1-5
    // No marked puppet: a new partner of the old favourite species.
    const PuppetRecord partner = Decoded(Progress.partnerPuppet);
    EXPECT_EQ(partner.species, 2);
    EXPECT_EQ(Progress.favouriteSpecies, 2);
    EXPECT_EQ(GetPuppetLevel(partner), 5);
    EXPECT_EQ(partner.ownerId, Progress.playerId);
    EXPECT_EQ(partner.potentials, 0xFFFFFFu) << "every individual value 15, the unused top byte 0";
}

TEST_F(NewGameTest, AMarkedPartyPuppetBecomesThePartner) {
    MakeOldGame();
    SetPartyMarked(0, 1, 0);
    SetPartyMarked(2, 3, 1);
    SaveOldGame();
    ASSERT_EQ(StartNewGameWithCarryOver(), 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 3);
    // The partner's species replaces the saved favourite, which was 2.
    EXPECT_EQ(Progress.favouriteSpecies, 3);
    // The partner leaves a gap at its party slot; the others don't move up.
    EXPECT_EQ(Decoded(Progress.boxes[0][2]).species, 0);
    EXPECT_EQ(Decoded(Progress.boxes[0][0]).species, 1);
}

TEST_F(NewGameTest, ASecondMarkedPuppetDoesNotLoseTheFirst) {
    MakeOldGame();
    SetPartyMarked(0, 3, 1);
    SetPartyMarked(1, 5, 1);
    // A marked box puppet of the favourite species comes last and wins.
    PuppetRecord boxed = TestPuppet(2, 30);
    boxed.partnerMark = 1;
    SetBoxPuppet(30, 4, Encoded(boxed));
    SaveOldGame();
    // Three puppets are marked. Each one found later takes the partner's place, and the one before
    // it goes to the slot it would have had unmarked: species 3 to box 0 slot 0, then species 5 to
    // slot 1.
    ASSERT_EQ(StartNewGameWithCarryOver(), 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 2);
    const PuppetRecord first = Decoded(Progress.boxes[0][0]), second = Decoded(Progress.boxes[0][1]);
    EXPECT_EQ(first.species, 3);
    EXPECT_EQ(second.species, 5);
    EXPECT_EQ(GetPuppetLevel(second), 5);
    // A former partner arrives like the other party puppets, at level 5 and with its mark cleared.
    EXPECT_EQ(second.partnerMark, 0);
    EXPECT_EQ(Decoded(Progress.boxes[30][4]).species, 0) << "the partner is not also boxed";
}

TEST_F(NewGameTest, WithoutAClearedSaveOnlyTheDefaultsApply) {
    EXPECT_EQ(StartNewGameWithCarryOver(), -1) << "no save";
    SetPartyMarked(0, 3, 0);
    SaveOldGame();  // story not cleared
    EXPECT_EQ(StartNewGameWithCarryOver(), -1);
    // The start returns -1 but has still reset the record, so the party saved above shows up
    // nowhere.
    EXPECT_EQ(Progress.favouriteSpecies, 1);
    EXPECT_EQ(Decoded(Progress.boxes[0][0]).species, 0);
    EXPECT_EQ(GetStoryFlag(kCarriedOverFlag), 0);
}

// A game continued from the save and played on, then a new game, another
// new game and the save continued again: each start keeps nothing of the
// game before it.
TEST_F(NewGameTest, EachStartKeepsNothingOfTheGameBefore) {
    MakeOldGame();
    for (int i = 0; i < 3; ++i) SetPartyMarked(i, uint16_t(1 + i), 0);
    SetBoxPuppet(30, 4, Encoded(TestPuppet(4, 60)));
    Progress.money = 4321;
    SaveOldGame();
    // Clears the live record, so that the values checked next can only come from the file.
    std::memset(&Progress, 0, sizeof Progress);

    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_EQ(SaveLoadedFlag, 1);
    EXPECT_EQ(Progress.money, 4321u);
    // Played on without saving.
    Progress.money = 99;
    SetStoryFlag(500, 1);
    SetBoxPuppet(7, 7, Encoded(TestPuppet(5, 20)));
    // This slot is also the target of the first party puppet, so species 1 has to replace the 3
    // left here.
    Progress.boxes[0][0] = Encoded(TestPuppet(3, 33));

    // The second start runs on the result of the first and must give the same game, as both draw
    // on the save and not on Progress.
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(StartNewGameWithCarryOver(), 0) << start;
        EXPECT_EQ(SaveLoadedFlag, 0) << "a new game restores no saved field state";
        EXPECT_EQ(Progress.money, 0u) << start;
        EXPECT_EQ(GetStoryFlag(500), 0) << start;
        EXPECT_EQ(Decoded(Progress.boxes[7][7]).species, 0) << start;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Decoded(Progress.boxes[0][i]).species, 1 + i) << start;
        EXPECT_EQ(Decoded(Progress.boxes[0][3]).species, 0) << start;
        EXPECT_EQ(Decoded(Progress.boxes[30][4]).species, 4) << start;
        EXPECT_EQ(Progress.favouriteSpecies, 2) << start;
        EXPECT_EQ(Progress.party[0].level, 1) << start;
    }

    // Neither start wrote to the save, so the old game comes back with its money, no carried-over
    // flag and an empty box 0.
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_EQ(SaveLoadedFlag, 1);
    EXPECT_EQ(Progress.money, 4321u);
    EXPECT_EQ(GetStoryFlag(kCarriedOverFlag), 0);
    EXPECT_EQ(Decoded(Progress.boxes[0][0]).species, 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 0);
}

TEST_F(NewGameTest, ThePartnerMovesIntoItsBox) {
    Progress.favouriteSpecies = 3;
    MovePartnerPuppetToBox();  // no partner: nothing happens
    EXPECT_EQ(Decoded(Progress.boxes[20][29]).species, 0);
    // The favourite is 3, but without a partner there is nothing to match it.
    EXPECT_EQ(IsPartnerPuppetFavourite(), 0);
    const PuppetRecord partner = TestPuppet(3, 50);
    EncodePuppetRecord(&Progress.partnerPuppet, &partner);
    EXPECT_EQ(IsPartnerPuppetFavourite(), 1);
    MovePartnerPuppetToBox();
    const PuppetRecord moved = Decoded(Progress.boxes[20][29]);
    EXPECT_EQ(moved.species, 3);
    // The move also brings the partner down from level 50 to 5.
    EXPECT_EQ(GetPuppetLevel(moved), 5);
    EXPECT_EQ(moved.levelUpCount, 300);
    EXPECT_EQ(moved.metPlace, kCarriedOverPlace);
    EXPECT_EQ(GetCaughtBit(3), 0);
    // Species 3 is bit 3, so 0x08. The move counts as received, not as caught.
    EXPECT_EQ(Progress.receivedBits[0], 0x08);
    // This flag changes the target from box 20 to box 0, still at slot 29. The second move works
    // because the first left the partner in Progress; only ClearPartnerPuppet removes it.
    SetStoryFlag(kCarriedOverFlag, 1);
    MovePartnerPuppetToBox();
    EXPECT_EQ(Decoded(Progress.boxes[0][29]).species, 3);
    ClearPartnerPuppet();
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 0);
}

}  // namespace
