// Replay files: names, the header check, the list and its pages, and the
// checks on what a replay holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_net/replay_files.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/demo_game.h"
#include "support/temp_folder.h"

namespace {

class ReplayFiles : public ::testing::Test {
protected:
    TempFolder folder;
    std::string saved;

    // The order matters: the doll table is read from the demo folder first, and only then does the
    // game folder become the temporary one. The clock is fixed because recordings are named after
    // it.
    void SetUp() override {
        saved = GetGameFolder();
        // A replay's records are checked against the doll table, which is
        // read once a run: read it from the demo before the game folder
        // becomes this empty one, so that no later test finds it empty.
        SetGameFolder(DemoGameFolder(DemoLayout::PlainFolders));
        GetDollTable();
        SetGameFolder(folder.path);
        UseFakeClock(true);
        SetFakeWallClock(1468011909);  // 2016-07-08 21:05:09 UTC
    }
    // Closes a replay still open from the test, as some tests end with one, and puts the clock and
    // the game folder back for the tests that follow.
    void TearDown() override {
        CloseReplayFile();
        UseFakeClock(false);
        SetGameFolder(saved);
    }
    std::string Path(const std::string& name) const { return folder.path + "/save/replay/" + name; }
    // Writes a bare header of 40 bytes: the version as an 8-byte double, then a 32-byte id.
    // Copying at most 31 characters keeps an ending zero. The folder must already exist, since
    // opening the stream doesn't create it.
    void WriteFile(const std::string& name, double version, const char* id = kBattleGameId) {
        std::ofstream out(Path(name), std::ios::binary);
        char text[32] = {};
        std::strncpy(text, id, 31);
        out.write(reinterpret_cast<const char*>(&version), 8);
        out.write(text, 32);
    }
};

TEST_F(ReplayFiles, RecordingsInOneSecondGetTheirOwnNames) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    EXPECT_EQ(OpenReplayName(), "160708_210509.rep");
    EXPECT_EQ(OpenReplayFile(nullptr, ReplayRecording), 0);  // one at a time
    CloseReplayFile();
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    // The clock stands still, so the second recording meets a name already taken and gets _2
    // instead of overwriting the first.
    EXPECT_EQ(OpenReplayName(), "160708_210509_2.rep");
    CloseReplayFile();
    std::ifstream first(Path("160708_210509.rep"), std::ios::binary | std::ios::ate);
    // Nothing was written after opening, so the file is its header alone: 8 + 32 = 40 bytes.
    EXPECT_EQ(int(first.tellg()), 40);
    ASSERT_EQ(OpenReplayFile("160708_210509.rep", ReplayPlayback), 1);
    uint8_t byte;
    EXPECT_EQ(ReadReplay(1, &byte), 0);  // at its end
}

TEST_F(ReplayFiles, OnlyNamesInTheFolderWithTheRightHeaderOpen) {
    // The parent folder has to be made before the replay folder inside it.
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    WriteFile("old.rep", 1.102);
    WriteFile("other.rep", 1.103, "SomethingElse");
    WriteFile("good.rep", 1.103);
    EXPECT_EQ(OpenReplayFile("old.rep", ReplayPlayback), 0);
    EXPECT_EQ(OpenReplayFile("other.rep", ReplayPlayback), 0);
    EXPECT_EQ(OpenReplayFile(nullptr, ReplayPlayback), 0);
    // Names with a path, a leading dot or no characters are refused, although good.rep itself has
    // a correct header, as the last check shows.
    for (const char* name : {"../good.rep", "replay/good.rep", "..\\good.rep", ".hidden.rep", ""})
        EXPECT_EQ(OpenReplayFile(name, ReplayPlayback), 0) << name;
    EXPECT_EQ(OpenReplayFile("good.rep", ReplayPlayback), 1);
}

TEST_F(ReplayFiles, TwentyFiveReplaysMakeThreePagesInRecordingOrder) {
    // Without a replay folder the listing answers -1, which sets it apart from the 0 given below
    // for a list that was read.
    EXPECT_EQ(ListReplayFiles(), -1);
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    // Written from the last name to the first, so the order of creation can't pass for the sorted
    // order. File i = 21 is 160722 and gets the old version.
    for (int i = 24; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "1607%02d_000000.rep", i + 1);
        WriteFile(name, i == 21 ? 1.102 : 1.103);
    }
    WriteFile("notes.txt", 1.103);
    ASSERT_EQ(ListReplayFiles(), 0);
    EXPECT_EQ(ReplayList.count, 25);
    EXPECT_EQ(ReplayList.pageCount, 3);
    EXPECT_EQ(ReplayList.entriesOnPage, 10);
    EXPECT_EQ(ReplayList.names[0], "160701_000000.rep");
    EXPECT_EQ(ReplayList.versions[0], 1.103);
    // Pages hold ten rows and count from 0. Page 2 starts at file 20, so its row 1 is file 21, the
    // old one, and five files remain for it.
    ShowReplayPage(2);
    EXPECT_EQ(ReplayList.entriesOnPage, 5);
    EXPECT_EQ(ReplayList.versions[1], 1.102);
    EXPECT_FALSE(IsGameVersion(ReplayList.versions[1]));
    // Row 5 had a version on the full first page. It must be back to 0 here, or a row without a
    // file would look playable.
    EXPECT_EQ(ReplayList.versions[5], 0.0);
    EXPECT_EQ(std::vector<bool>({IsReplayRowPlayable(0), IsReplayRowPlayable(1), IsReplayRowPlayable(4),
                                 IsReplayRowPlayable(5)}),
              std::vector<bool>({true, false, true, false}));  // row 5 is past the page's files
    ShowReplayPage(3);  // wraps
    EXPECT_EQ(ReplayList.page, 0);
    ShowReplayPage(-1);
    EXPECT_EQ(ReplayList.page, 2);
}

TEST_F(ReplayFiles, DamagedSidesAndRecordsAreRefusedAndLeaveTheOldOnes) {
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    const std::string name = OpenReplayName();
    BattlePartyRecord record{};
    InitBattlePartyRecord(record);
    std::strcpy(record.gameId, kBattleGameId);
    record.dataVersion = kBattleDataVersion;
    record.recordKind = 2;
    WriteReplay(&record, sizeof record);
    // The first record is sound and the second isn't, so reading the pair must fail as a whole and
    // leave even the first target untouched.
    record.title = 99;  // out of the title table
    WriteReplay(&record, sizeof record);
    InitBattleSides();
    uint8_t bytes[kBattleSideBytes];
    WriteBattleSide(GetBattleSide(0), bytes);
    WriteReplay(bytes, sizeof bytes);
    BattleSide bad = GetBattleSide(1);
    // The same for the sides: a good one followed by one whose active index is outside the six
    // slots.
    bad.activeIndex = 9;
    WriteBattleSide(bad, bytes);
    WriteReplay(bytes, sizeof bytes);
    CloseReplayFile();

    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    BattlePartyRecord a{}, b{};
    a.title = 7;
    EXPECT_FALSE(ReadReplayRecords(a, b));
    EXPECT_EQ(a.title, 7u);
    std::strcpy(GetBattleSide(0).trainerName, "Kept");
    EXPECT_FALSE(ReadReplaySides(GetBattleSide(0), GetBattleSide(1)));
    EXPECT_STREQ(GetBattleSide(0).trainerName, "Kept");
}

TEST_F(ReplayFiles, ABattleIsRecordedWhenSwitchedOnWhateverThePeersPreference) {
    InitProgressRecord(Progress);
    BattlePartyRecords.ownPicked.title = 3;
    struct Case {
        uint8_t saveReplays, peerPreference;
        bool recorded;
    };
    // The peer's preference takes the values 0, 1 and 2, and the outcome follows saveReplays
    // alone.
    for (const Case& c : {Case{0, 0, false}, Case{0, 2, false}, Case{1, 1, true}, Case{1, 0, true}, Case{1, 2, true}}) {
        Progress.netSaveReplays = c.saveReplays;
        BattlePartyRecords.peerPicked.recordingPreference = c.peerPreference;
        EXPECT_EQ(BeginReplayRecording(), c.recorded);
        EXPECT_EQ(IsReplayRecording(), c.recorded);
        if (!c.recorded) continue;
        const std::string name = OpenReplayName();
        // Closing puts the written bytes into the file before it is measured and lets the next
        // case open its own, as only one replay can be open.
        CloseReplayFile();
        std::ifstream in(Path(name), std::ios::binary | std::ios::ate);
        // The header and both players' party records: 40 + 2 * 996 = 2032 bytes.
        EXPECT_EQ(int(in.tellg()), 40 + 2 * 996);
    }
}

TEST_F(ReplayFiles, VersionValues) {
    EXPECT_TRUE(IsGameVersion(1.103));
    EXPECT_FALSE(IsGameVersion(1.102));
    // Replay headers carry the version as a double, records as a whole number, so each form has
    // its own check.
    EXPECT_TRUE(IsSameVersionValue(22103));
    EXPECT_FALSE(IsSameVersionValue(22104));
}

}  // namespace
