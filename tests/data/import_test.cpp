/*
 * Checks how the cleared flag and the puppets of an earlier edition's save reach the live Progress
 * record. A test fills a plain save image in memory, and WriteEarlierSave seals, packs and writes
 * it below a temporary install folder. The reader finds that folder through a settings file under
 * APPDATA, so Install() has to run before the save can be read. Party slots arrive in box 20 and
 * earlier box b in box b + 21, each at the same slot number.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/import.h"
#include "data/new_game.h"
#include "progress_fixture.h"
#include "support/dirty_stack.h"

namespace {

namespace fs = std::filesystem;

// Generated earlier-edition saves: the same container and packer, the
// earlier id text, record size and checksum step.
class ImportTest : public ProgressTest {
protected:
    TempFolder appData, install;
    std::vector<uint8_t> image = std::vector<uint8_t>(EarlierSaveFormat.imageSize, 0);
    RandomState random = kUnseededRandom;

    void SetUp() override {
        ProgressTest::SetUp();
        // Points the settings lookup at an empty folder, so that an edition really installed on
        // the machine can't change the results.
        setenv("APPDATA", appData.path.c_str(), 1);
        SeedRandom(random, 3);
        InitSaveHeaderCopy(*reinterpret_cast<SaveHeader*>(image.data()));
        InitEarlierProgressRecord(Record());
        // The favourite species decides which partner is made when no puppet in the save
        // qualifies.
        SetU16(kEarlierFavouriteOffset, 3);
        EarlierClearedFlag = 0;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a variable left set would lead later
        // tests to a folder that is gone.
        unsetenv("APPDATA");
        unsetenv("XDG_CONFIG_HOME");
        ProgressTest::TearDown();
    }
    uint8_t* Record() { return image.data() + sizeof(SaveHeader); }
    void SetU16(size_t offset, uint16_t v) { std::memcpy(Record() + offset, &v, 2); }
    void WriteSettings(const std::string& text) {
        fs::create_directories(appData.path + "/Quillmarsh/Ostranwelder");
        std::ofstream(appData.path + "/Quillmarsh/Ostranwelder/rv_tarn.ini") << text;
    }
    void Install() { WriteSettings("[InstallSettings]\r\nInstallPath=" + install.path + "\r\n"); }
    // Seals the image and writes it as the earlier save.
    void WriteEarlierSave(bool damage = false) {
        // Every call seals afresh, so a test may change Record() after one write and write again.
        SealSaveImage(image.data(), EarlierSaveFormat);
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildSaveFileBytes(image.data(), EarlierSaveFormat, random, file, nullptr));
        // One bit is flipped after sealing and packing, so the file keeps its length but no longer
        // holds what was sealed.
        if (damage) file[2466 + 100] ^= 0x10;
        fs::create_directories(install.path + "/save");
        std::ofstream(install.path + "/save/rv_tarn.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    void SetParty(int slot, const PuppetRecord& record) {
        PuppetSlot ps{};
        CopyAndRefreshSlot(ps, &record, 1);
        std::memcpy(Record() + kEarlierPartyOffset + slot * sizeof ps, &ps, sizeof ps);
    }
    void SetBox(int box, int slot, const PuppetRecord& record) {
        // The boxes lie one after another, 30 slots each, so box 29 slot 29 is puppet 899 of the
        // array.
        const StoredPuppet stored = Encoded(record);
        std::memcpy(Record() + kEarlierBoxesOffset + (box * 30 + slot) * sizeof stored, &stored, sizeof stored);
    }
};

TEST_F(ImportTest, WithoutSettingsThereIsNoEarlierSave) {
    EXPECT_EQ(EarlierSavePath(), "notkey/save/rv_tarn.sav");
    // Set beforehand to show that even a failed read of the earlier save clears it.
    SaveLoadedFlag = 1;
    EXPECT_EQ(ReadEarlierSaveClearedFlag(), -1);
    EXPECT_EQ(EarlierClearedFlag, 0);
    EXPECT_EQ(SaveLoadedFlag, 0);
    // A byte copy of the whole record shows that a failed import changes nothing at all.
    const auto before = std::make_unique<ProgressRecord>(Progress);
    EXPECT_EQ(ImportEarlierSavePuppets(), -1);
    EXPECT_EQ(std::memcmp(before.get(), &Progress, sizeof Progress), 0);
}

TEST_F(ImportTest, FifosInPlaceOfTheEarlierFilesCountAsMissing) {
    // Each returns at once: nothing waits for a writer.
    fs::create_directories(appData.path + "/Quillmarsh/Ostranwelder");
    ASSERT_EQ(::mkfifo((appData.path + "/Quillmarsh/Ostranwelder/rv_tarn.ini").c_str(), 0600), 0);
    EXPECT_EQ(EarlierSavePath(), "notkey/save/rv_tarn.sav");
    // The FIFO has to go before Install() writes to the same path, since opening a FIFO for
    // writing would wait for a reader.
    fs::remove(appData.path + "/Quillmarsh/Ostranwelder/rv_tarn.ini");
    Install();
    fs::create_directories(install.path + "/save");
    ASSERT_EQ(::mkfifo((install.path + "/save/rv_tarn.sav").c_str(), 0600), 0);
    EXPECT_EQ(ReadEarlierSaveClearedFlag(), -1);
    EXPECT_EQ(ImportEarlierSavePuppets(), -1);
}

TEST_F(ImportTest, SettingsAreReadLikeAWindowsProfile) {
    // The section and key match in any letter case and with blanks around them, the quotes come
    // off the value, and the same key in another section is passed over.
    WriteSettings("; comment\n[Other]\nInstallPath=/wrong\n[ installsettings ]\n  installpath = \"/games/ostran\"  \n");
    EXPECT_EQ(EarlierSavePath(), "/games/ostran/save/rv_tarn.sav");
    // Without APPDATA the settings live under the XDG config folder.
    unsetenv("APPDATA");
    setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(EarlierSettingsPath(), "/xdg/Quillmarsh/Ostranwelder/rv_tarn.ini");
}

TEST_F(ImportTest, TheClearedFlagComesFromAValidEarlierSave) {
    Install();
    WriteEarlierSave();
    EXPECT_EQ(ReadEarlierSaveClearedFlag(), 0);
    EXPECT_EQ(EarlierClearedFlag, 0);
    Record()[kEarlierClearedByteOffset] = 4;
    WriteEarlierSave();
    // The return value only tells whether the save could be read, so it is 0 before and after the
    // change. The answer is in EarlierClearedFlag, which becomes 1 although the byte is 4.
    EXPECT_EQ(ReadEarlierSaveClearedFlag(), 0);
    EXPECT_EQ(EarlierClearedFlag, 1);
    // The new game reads it too.
    EarlierClearedFlag = 0;
    ResetNewGame(Progress);
    EXPECT_EQ(EarlierClearedFlag, 1);
    // The flag is still 1 from the new game, so this also shows that a damaged save puts it back
    // to 0.
    WriteEarlierSave(true);
    EXPECT_EQ(ReadEarlierSaveClearedFlag(), -1);
    EXPECT_EQ(EarlierClearedFlag, 0);
    EXPECT_EQ(ImportEarlierSavePuppets(), -1);
}

TEST_F(ImportTest, PuppetsGoToTheLaterBoxesAndAnUnmetOneBecomesThePartner) {
    Install();
    Record()[kEarlierSexOffset] = 1;
    PuppetRecord partner = TestPuppet(1, 30);
    // A met place of 0 is what makes a puppet the partner here.
    partner.metPlace = 0;
    SetParty(0, partner);
    PuppetRecord held = TestPuppet(2, 12);
    held.heldItem = 65;
    // The mark alone doesn't choose the partner in this import: species 1 is taken, and the mark
    // is cleared on the way.
    held.partnerMark = 1;
    held.exp += 7;  // snapped back to its level's threshold
    SetParty(1, held);
    SetParty(2, TestPuppet(9, 20));  // no style 0: skipped
    SetBox(0, 3, TestPuppet(3, 44));
    SetBox(29, 29, TestPuppet(5, 8));
    WriteEarlierSave();
    const StoredPuppet kept = Encoded(TestPuppet(4, 70));
    // Both slots are import targets. The first belongs to the skipped party puppet and keeps
    // species 4, the second to the puppet of box 0 slot 3 and is overwritten.
    SetBoxPuppet(20, 2, kept);
    SetBoxPuppet(21, 3, kept);

    ASSERT_EQ(ImportEarlierSavePuppets(), 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 1);
    EXPECT_EQ(Progress.favouriteSpecies, 1);
    EXPECT_EQ(Decoded(Progress.boxes[20][0]).species, 0) << "the partner's slot is left as it was";
    const PuppetRecord imported = Decoded(Progress.boxes[20][1]);
    EXPECT_EQ(imported.species, 2);
    EXPECT_EQ(imported.heldItem, 0);
    EXPECT_EQ(imported.partnerMark, 0);
    EXPECT_EQ(imported.metPlace, kCarriedOverPlace);
    EXPECT_EQ(imported.exp, BuildExpTables().threshold[GetDollSpecies(2).growthCurve][12]);
    EXPECT_EQ(Decoded(Progress.boxes[20][2]).species, 4) << "a skipped puppet's target keeps its content";
    EXPECT_EQ(Decoded(Progress.boxes[21][3]).species, 3) << "an imported puppet overwrites its target";
    EXPECT_EQ(Decoded(Progress.boxes[50][29]).species, 5);
    // One bit per species number: 4 + 8 + 32 is 0x2C. The partner, species 1, and the skipped
    // species 9 get no bit.
    EXPECT_EQ(Progress.receivedBits[0], 0x2C);  // species 2, 3, 5
    EXPECT_EQ(Progress.sex, 1);
}

TEST_F(ImportTest, WithoutAnUnmetPuppetThePartnerIsNewlyMade) {
    Install();
    SetParty(0, TestPuppet(2, 12));
    // The last puppet read holds a byte in the unused top of its potentials;
    // the new partner is made from a cleared record all the same.
    PuppetRecord last = TestPuppet(5, 8);
    // Bits above the lower 24, so they would show in the partner if it were built on this puppet's
    // record.
    last.potentials |= 0xC3000000u;
    SetBox(29, 29, last);
    WriteEarlierSave();
    ASSERT_EQ(ImportEarlierSavePuppets(), 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 3);
    EXPECT_EQ(GetPuppetLevel(Decoded(Progress.partnerPuppet)), 5);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).potentials, 0xFFFFFFu) << "every individual value 15, the top byte 0";
    DirtyStack(0x5A);
    // Imports from the record in memory, with no file read between filling the stack and making
    // the partner.
    ImportEarlierRecordPuppets(Record());
    EXPECT_EQ(Decoded(Progress.partnerPuppet).potentials, 0xFFFFFFu) << "whatever the stack held";
    // A favourite without a style 0 gives species 1.
    SetU16(kEarlierFavouriteOffset, 9);
    WriteEarlierSave();
    ASSERT_EQ(ImportEarlierSavePuppets(), 0);
    EXPECT_EQ(Progress.favouriteSpecies, 1);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 1);
}

TEST_F(ImportTest, ASecondUnmetPuppetDoesNotLoseTheFirst) {
    Install();
    PuppetRecord first = TestPuppet(2, 12), second = TestPuppet(4, 15);
    // The party is read before the boxes, so the first puppet is partner for a while, then gives
    // way to the second and goes to box 20 slot 0, where it would have gone as an ordinary puppet.
    first.metPlace = second.metPlace = 0;
    SetParty(0, first);
    SetBox(3, 7, second);
    WriteEarlierSave();
    ASSERT_EQ(ImportEarlierSavePuppets(), 0);
    EXPECT_EQ(Decoded(Progress.partnerPuppet).species, 4);
    EXPECT_EQ(Decoded(Progress.boxes[20][0]).species, 2);
    EXPECT_EQ(Decoded(Progress.boxes[20][0]).metPlace, kCarriedOverPlace);
    // The partner's own target slot stays empty, so it doesn't exist twice.
    EXPECT_EQ(Decoded(Progress.boxes[24][7]).species, 0);
}

}  // namespace
