/*
 * Checks that the progress record survives a trip through the save file, and that damaged files,
 * failed writes and a killed writer leave the earlier state as it was. The fixture fills the live
 * Progress record, keeps a copy in saved, stages it with PrepareSaveData and writes it with
 * WriteSaveFile. Tests then edit the file's raw bytes or make a write step fail, disturb the live
 * record and compare it after LoadSaveFile. A changed record has to be staged again before a write
 * can pick it up. Two tests at the end check SaveChecksum on its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "data/compressor.h"
#include "data/save_file.h"
#include "framework/startup.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/system.h"
#include "progress_fixture.h"

namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ProgressTest {
protected:
    RandomState random = kUnseededRandom;
    // The record as last saved. MakeAndSave fills it; a test that saves other contents has to copy
    // Progress here again before it calls LiveEqualsSaved.
    std::unique_ptr<ProgressRecord> saved = std::make_unique<ProgressRecord>();

    void SetUp() override {
        ProgressTest::SetUp();
        // The header's noise is seeded from the clock: a fixed clock makes
        // every save of a test the same bytes.
        UseFakeClock(true);
        SetFakeWallClock(1500000000);
        InitSaveHeaderCopy(StagedSaveImage.header);
        // Made puppets draw from the main generator: the same ones every run.
        SeedRandom(4357);
        // The writer is handed this separate generator, so what it draws doesn't depend on how
        // many numbers were used to make puppets.
        SeedRandom(random, 99);
        FileWriteFaultHook = nullptr;
        SaveLoadedFlag = 0;
    }
    void TearDown() override {
        // The clock and the hook outlive the fixture object; left set, they would carry over into
        // tests of other fixtures.
        UseFakeClock(false);
        FileWriteFaultHook = nullptr;
        ProgressTest::TearDown();
    }
    std::string SavePath() const { return game.path + "/save/tarn_ap.sav"; }

    // A record with a party, boxed puppets, items and counters; saved.
    void MakeAndSave() {
        for (int i = 0; i < 4; ++i) {
            const PuppetRecord puppet = TestPuppet(uint16_t(1 + i), uint8_t(5 + 10 * i));
            SetPartyPuppet(i, &puppet);
            SetBoxPuppet(i, 29 - i, Encoded(puppet));
        }
        AddItem(3, 1);
        AddItem(1, 385);
        AddMoney(4321);
        SetStoryFlag(3930, 1);
        IncrementBattleCounter();
        Progress.playTimeFrames = 123456789;
        *saved = Progress;
        PrepareSaveData();
        // A failed ASSERT leaves only this helper, not the test that called it, which then runs on
        // to its own checks.
        ASSERT_EQ(WriteSaveFile(random), 0);
    }
    std::vector<uint8_t> ReadSave() const {
        std::ifstream in(SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteSave(const std::vector<uint8_t>& bytes) const {
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool LiveEqualsSaved() const { return std::memcmp(&Progress, saved.get(), sizeof Progress) == 0; }
    // Changes the live record so a load shows.
    void Disturb() { Progress.money = 1, Progress.party[0].hp = 0; }
};

TEST_F(SaveFileTest, SaveThenLoadGivesTheSameRecordByteForByte) {
    MakeAndSave();
    const std::vector<uint8_t> file = ReadSave();
    ASSERT_EQ(file.size(), kSaveFileSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "OstranwelderAP");
    uint32_t length, checksum;
    // The length sits at 2458 and the checksum at 2462, neither a multiple of four, so both are
    // copied out rather than read through a uint32_t pointer.
    std::memcpy(&length, &file[2458], 4);
    std::memcpy(&checksum, &file[2462], 4);
    EXPECT_EQ(checksum, StagedSaveImage.header.checksum);
    EXPECT_LT(length, kSaveFileSize - kSavePayloadOffset);
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
    EXPECT_EQ(SaveLoadedFlag, 1);
}

TEST_F(SaveFileTest, FillerBytesMayBeAnything) {
    MakeAndSave();
    std::vector<uint8_t> file = ReadSave();
    uint32_t length;
    std::memcpy(&length, &file[2458], 4);
    // Bytes 0 to 14 hold the id and its terminator, and 2458 to 2465 the length and checksum. The
    // two fills clear what lies between them and what follows the payload.
    std::fill(file.begin() + 15, file.begin() + 2458, 0);
    std::fill(file.begin() + 2466 + length, file.end(), 0);
    WriteSave(file);
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
}

TEST_F(SaveFileTest, APayloadLargerThanTheContainerIsWrittenWhole) {
    // Bytes that do not pack: the payload reaches past 65536, with no filler.
    for (uint8_t& b : Progress.reserved374473) b = uint8_t(NextRandomWord(random));
    for (uint8_t& b : Progress.objectChangedBits) b = uint8_t(NextRandomWord(random));
    *saved = Progress;
    PrepareSaveData();
    ASSERT_EQ(WriteSaveFile(random), 0);
    const std::vector<uint8_t> file = ReadSave();
    uint32_t length;
    std::memcpy(&length, &file[2458], 4);
    EXPECT_GT(file.size(), kSaveFileSize);
    EXPECT_EQ(file.size(), kSavePayloadOffset + length);
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
}

TEST_F(SaveFileTest, DamagedSavesAreRefusedAndChangeNothing) {
    MakeAndSave();
    const std::vector<uint8_t> good = ReadSave();
    uint32_t length;
    std::memcpy(&length, &good[2458], 4);
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    auto setLength = [](std::vector<uint8_t>& b, uint32_t v) { std::memcpy(&b[2458], &v, 4); };
    // The cuts fall inside a field: 2460 leaves two of the four length bytes, and 2466 + length -
    // 1 lacks just the last payload byte. The huge length tests the bounds sum: 2466 + 0xFFFFFFF0
    // wraps to 2450 in 32 bits and would seem to fit.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the stored checksum changed", with([&](auto& b) { b[2462] ^= 1; })},
        {"a different id text", with([&](auto& b) { b[13] = 'B'; })},
        {"the earlier edition's id", with([&](auto& b) { b[12] = 0; })},
        {"empty", {}},
        {"cut in the header", with([&](auto& b) { b.resize(10); })},
        {"cut before the length", with([&](auto& b) { b.resize(2460); })},
        {"cut inside the payload", with([&](auto& b) { b.resize(2466 + length - 1); })},
        {"a huge length", with([&](auto& b) { setLength(b, 0xFFFFFFF0u); })},
        {"a length past the file", with([&](auto& b) { setLength(b, 400000); })},
        {"a length below the packed header", with([&](auto& b) { setLength(b, 4); })},
        {"a shorter length", with([&](auto& b) { setLength(b, length - 1); })},
    };
    for (const auto& c : cases) {
        WriteSave(c.bytes);
        Disturb();
        // Taken after Disturb, so a refused load must leave even the altered money and hp alone
        // instead of clearing or restoring them.
        const auto before = std::make_unique<ProgressRecord>(Progress);
        TakeLogLines();
        EXPECT_EQ(LoadSaveFile(), -1) << c.what;
        EXPECT_EQ(std::memcmp(before.get(), &Progress, sizeof Progress), 0) << c.what;
        const auto lines = TakeLogLines();
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << (lines.empty() ? "" : lines.back());
        EXPECT_NE(lines[0].find("save/tarn_ap.sav can't be loaded"), std::string::npos) << lines[0];
    }
    // A missing file also gives -1, but without a log line, so the result alone doesn't tell it
    // from a damaged one.
    fs::remove(SavePath());
    EXPECT_EQ(LoadSaveFile(), -1);
    EXPECT_TRUE(TakeLogLines().empty()) << "no save is not an error";
}

TEST_F(SaveFileTest, AFlippedPayloadByteIsRefusedUnlessItChangesNothing) {
    // Some codes are redundant (a reference into a run of zeros at another
    // distance gives the same bytes); such a change loads the same record.
    MakeAndSave();
    const std::vector<uint8_t> good = ReadSave();
    uint32_t length;
    std::memcpy(&length, &good[2458], 4);
    int refused = 0, tried = 0;
    for (uint32_t at = 0; at < length; at += 101, ++tried) {
        std::vector<uint8_t> bytes = good;
        // Flipping two bits makes the byte certain to differ from the good one, whatever it held.
        bytes[2466 + at] ^= 0x21;
        WriteSave(bytes);
        Disturb();
        const auto before = std::make_unique<ProgressRecord>(Progress);
        if (LoadSaveFile() == -1) {
            ++refused;
            EXPECT_EQ(std::memcmp(before.get(), &Progress, sizeof Progress), 0) << at;
        } else {
            EXPECT_TRUE(LiveEqualsSaved()) << "a changed record was accepted, byte " << at;
        }
    }
    // Most flips land in codes that matter; the rest are redundant codes.
    EXPECT_GT(refused, tried * 4 / 5);
}

TEST_F(SaveFileTest, LoadingLowersHPToTheMaximumAndDropsItemsWithoutAPocket) {
    const PuppetRecord puppet = TestPuppet(1, 20);
    SetPartyPuppet(0, &puppet);
    const int maxHP = GetSlotStat(0, 0, Progress.party[0]);
    Progress.party[0].hp = int16_t(maxHP + 50);
    Progress.itemCounts[700] = 9;  // no pocket
    PrepareSaveData();
    ASSERT_EQ(WriteSaveFile(random), 0);
    // No Disturb is needed: the checks are on values the load itself must change, hp down to maxHP
    // and item 700 to 0.
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_EQ(Progress.party[0].hp, maxHP);
    EXPECT_EQ(GetItemCount(700), 0);
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousSave) {
    MakeAndSave();
    const std::vector<uint8_t> previous = ReadSave();
    Progress.money = 77;
    PrepareSaveData();
    // The rename fails: the write is reported with the system's reason and the
    // temporary file removed.
    FileWriteFaultHook = [](FileWriteStep step) { return step == FileWriteStep::BeforeRename ? EACCES : 0; };
    TakeLogLines();
    EXPECT_EQ(WriteSaveFile(random), -1);
    std::vector<std::string> log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "save/tarn_ap.sav can't be written: the file can't be replaced: Permission denied\n");
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_EQ(ReadSave(), previous);
    // The temporary file cannot be created (a folder is in its way).
    FileWriteFaultHook = nullptr;
    // With the hook cleared, the failure now comes from the file system itself: a folder already
    // has the temporary file's name.
    fs::create_directory(SavePath() + ".tmp");
    EXPECT_EQ(WriteSaveFile(random), -1);
    log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("the temporary file can't be created: File exists"), std::string::npos) << log[0];
    fs::remove(SavePath() + ".tmp");
    // Money was set to 77 and staged before both failed writes, so equality with saved shows that
    // neither reached the file.
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
}

TEST_F(SaveFileTest, AWriterKilledMidwayLeavesThePreviousSave) {
    // In this style the child process starts the test anew and reaches EXPECT_EXIT by itself,
    // instead of being forked from the middle of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeAndSave();
    Progress.money = 77;
    PrepareSaveData();
    // The writer process dies once the new payload is in the temporary file.
    FileWriteFaultHook = [](FileWriteStep step) {
        // _exit runs no destructors or exit handlers, so nothing tidies up the temporary file,
        // just as after a kill.
        if (step == FileWriteStep::PayloadWritten) _exit(3);
        return 0;
    };
    EXPECT_EXIT(WriteSaveFile(random), ::testing::ExitedWithCode(3), "");
    FileWriteFaultHook = nullptr;
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
}

TEST_F(SaveFileTest, AFifoOrALinkInPlaceOfTheSaveCountsAsDamaged) {
    MakeAndSave();
    // The good save stays under another name and becomes the link's target, so the link is refused
    // for being a link and not for its contents.
    fs::rename(SavePath(), game.path + "/save/other.sav");
    for (const char* kind : {"fifo", "link"}) {
        SCOPED_TRACE(kind);
        fs::remove(SavePath());
        if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
        else fs::create_symlink("other.sav", SavePath());
        Disturb();
        TakeLogLines();
        EXPECT_EQ(LoadSaveFile(), -1);  // at once: nothing waits for a writer
        EXPECT_EQ(SaveLoadedFlag, 0);
        EXPECT_EQ(Progress.money, 1);
        const auto log = TakeLogLines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("save/tarn_ap.sav can't be loaded: the file can't be opened"), std::string::npos)
            << log[0];
    }
    // Saving puts a regular file in its place.
    *saved = Progress;
    PrepareSaveData();
    ASSERT_EQ(WriteSaveFile(random), 0);
    // symlink_status looks at the entry without following it, so this would fail if the save had
    // been written through the link into other.sav.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
    Disturb();
    ASSERT_EQ(LoadSaveFile(), 0);
    EXPECT_TRUE(LiveEqualsSaved());
}

TEST_F(SaveFileTest, TheSaveThreadReportsAFailedWrite) {
    PrepareSaveData();
    // The thread writes the staged image and the wait hands back its result, so a start is
    // followed by its wait before the next start.
    StartSaveThread();
    EXPECT_EQ(WaitSaveThread(), 0);
    fs::remove(SavePath());
    fs::create_directory(SavePath() + ".tmp");
    StartSaveThread();
    EXPECT_EQ(WaitSaveThread(), -1);
    EXPECT_EQ(WaitSaveThread(), 0) << "the failure is reported once";
    EXPECT_FALSE(fs::exists(SavePath()));
}

// Every step size and every length of a last, short step: the checksum mixes
// the bytes of each step as one little-endian number.
TEST(SaveChecksum, StepsAndAShortLastStep) {
    // Sizes up to 41 with steps 1 to 6 give every possible remainder, from a full last step to one
    // that holds a single byte.
    std::vector<uint8_t> bytes(41);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
    for (int step = 1; step <= 6; ++step)
        for (size_t size = 0; size <= bytes.size(); ++size) {
            uint64_t v = 77;
            for (size_t i = 0; i < size; i += size_t(step)) {
                uint64_t value = 0;
                // The first three bytes are 11, 48 and 85, so at step 3 the first value is 11 + 48
                // * 256 + 85 * 65536 = 5582859.
                for (size_t k = 0; k < size_t(step) && i + k < size; ++k) value += uint64_t(bytes[i + k]) << (8 * k);
                // v stays below 2^32 and the multiplier below 2^25, so the product fits in 64
                // bits. The + 1 makes a step of zeros move even a v of 0.
                v = (v * 16777619u + value + 1) % 4294967291u;
            }
            EXPECT_EQ(SaveChecksum(bytes.data(), size, 77, step), uint32_t(v)) << step << " " << size;
        }
}

TEST(SaveChecksum, EveryRecordByteCounts) {
    std::vector<uint8_t> bytes(30, 0);
    const uint32_t base = SaveChecksum(bytes.data(), bytes.size(), 5, 3);
    EXPECT_NE(SaveChecksum(bytes.data(), bytes.size(), 6, 3), base);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only one byte is set at a time, so each result is compared with the same all-zero base.
        // At step 3 the 30 bytes cover all three places within a step.
        bytes[i] = 1;
        EXPECT_NE(SaveChecksum(bytes.data(), bytes.size(), 5, 3), base) << i;
        bytes[i] = 0;
    }
}

}  // namespace
