// The records of network play and replays as bytes: the command packet, the
// party record, the turn word and the result message, their clearing and the
// tournament record with its level cap.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene_module.h"
#include "battle_scene/menu_field_links.h"
#include "support/battle_scene_fixture.h"
#include "support/dirty_stack.h"
#include "support/empty_puppet.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "field/party_script.h"

namespace {

// Copies the record as it lies in memory, padding included, so comparing two results compares
// whole records. T must be a type that may be copied as plain bytes.
template <class T>
std::vector<uint8_t> Bytes(const T& record) {
    std::vector<uint8_t> b(sizeof record);
    std::memcpy(b.data(), &record, sizeof record);
    return b;
}

// Reads sizeof(T) bytes from the start of the vector, which must hold at least that many.
template <class T>
T FromBytes(const std::vector<uint8_t>& bytes) {
    T record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

TEST(BattleRecords, TheEmptyPuppetsBytesDecodeToTheClearedRecord) {
    ASSERT_EQ(kEmptyPuppetBytes.size(), sizeof(StoredPuppet));
    PuppetRecord cleared{};
    // The cleared record isn't all zeros: its levelUpCount is 1, and the encoded empty puppet has
    // to decode to just that.
    cleared.levelUpCount = 1;
    PuppetRecord decoded{};
    DecodePuppetRecord(reinterpret_cast<const StoredPuppet*>(kEmptyPuppetBytes.data()), &decoded);
    EXPECT_EQ(Bytes(decoded), Bytes(cleared));
}

TEST(BattleRecords, ACommandPacketIsItsTwentyNineBytes) {
    // Filled by position. 0x0102 and 0x01020304 have a different value in each byte, so a swapped
    // byte order would show in the golden bytes.
    const CommandPacket p{3, -1, 27, 255, 0x0102, 1, 2, 1, 22103, 12, 0x01020304, 7};
    // The numbers are little-endian: 22103 is 0x5657, stored as 0x57, 0x56, 0, 0. The sizes 4, 4,
    // 2, 1, 2, 3, 4, 1, 4 and 4 add up to 29, which leaves no room for padding.
    const std::vector<uint8_t> golden = {
        3, 0, 0, 0,               // menu command
        0xFF, 0xFF, 0xFF, 0xFF,   // argument -1
        27, 0,                    // skill id
        255,                      // switch slot
        0x02, 0x01,               // item
        1, 2, 1,                  // leave, replacement, command kind
        0x57, 0x56, 0, 0,         // data version 22103
        12,                       // phase
        4, 3, 2, 1,               // turn
        7, 0, 0, 0,               // sequence
    };
    EXPECT_EQ(Bytes(p), golden);
    EXPECT_EQ(Bytes(FromBytes<CommandPacket>(golden)), golden);
}

TEST(BattleRecords, TheTurnWordAndTheResultMessage) {
    EXPECT_EQ(Bytes(TurnSyncWord{22103}), (std::vector<uint8_t>{0x57, 0x56, 0, 0}));
    const BattleResultMessage m{kBattleResultTag, 2, {}};
    std::vector<uint8_t> golden = {0x65, 0x3E, 0xB2, 0x06, 2};
    // Four tag bytes, the result and twelve zeros make the 17 bytes of the message.
    golden.resize(17, 0);
    EXPECT_EQ(Bytes(m), golden);
    EXPECT_EQ(Bytes(FromBytes<BattleResultMessage>(golden)), golden);
}

TEST(BattleRecords, APartyRecordKeepsEachFieldAtItsOffset) {
    BattlePartyRecord r{};
    r.title = 0x11223344;
    std::strcpy(r.name, "Aki");
    // Filling the last puppet whole marks both its ends, so the checks can find where the array
    // stops.
    std::memset(&r.puppets[5], 0xAB, sizeof(StoredPuppet));
    r.standPicture = 0x0506;
    std::strcpy(r.gameId, kBattleGameId);
    r.dataVersion = 22103;
    r.sharedSeed = 0xCAFEBABE;
    r.recordKind = 2;
    r.ruleSet = 1;
    r.shareNicknames = 1;
    r.showName = 0;
    r.showPeerNicknames = 1;
    r.recordingPreference = 2;
    r.reserved[11] = 0x5A;
    const std::vector<uint8_t> b = Bytes(r);
    ASSERT_EQ(b.size(), 996u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 7), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 'A', 'k', 'i'}));
    // The puppets start at byte 36 and take 149 bytes each: the sixth runs from 36 + 5 * 149 = 781
    // to 929, and the picture number follows at 930 without padding.
    EXPECT_EQ(b[36 + 5 * 149], 0xAB);
    EXPECT_EQ(b[929], 0xAB);
    EXPECT_EQ(b[930], 0x06);
    EXPECT_EQ(b[931], 0x05);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[932])), "OstranwelderAP");
    // Twenty bytes from 964: the version, the seed, the record kind and the rule set at four bytes
    // each, then four single bytes. The reserved bytes begin at 984, so the twelfth is byte 995.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 964, b.begin() + 984),
              (std::vector<uint8_t>{0x57, 0x56, 0, 0, 0xBE, 0xBA, 0xFE, 0xCA, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 2}));
    EXPECT_EQ(b[995], 0x5A);
    EXPECT_EQ(Bytes(FromBytes<BattlePartyRecord>(b)), b);
}

class PartyRecords : public BattleSceneTest {};

TEST_F(PartyRecords, ClearingKeepsTheSessionFieldsAndEmptiesTheParty) {
    BattlePartyRecord r{};
    // Starts from 0x77 in every byte, so a field that still reads 0x77 afterwards was left alone
    // by the clearing.
    std::memset(&r, 0x77, sizeof r);
    ClearBattlePartyRecord(r);
    EXPECT_EQ(r.name[0], 0);
    EXPECT_EQ(r.gameId[31], 0);
    for (const StoredPuppet& p : r.puppets) EXPECT_TRUE(IsEmptyPuppet(&p));
    EXPECT_EQ(r.standPicture, 0);
    EXPECT_EQ(r.recordKind, 0u);
    // Clearing turns the three sharing flags on rather than to zero.
    EXPECT_EQ(r.shareNicknames + r.showName + r.showPeerNicknames, 3);
    EXPECT_EQ(r.title, 0x77777777u);
    EXPECT_EQ(r.sharedSeed, 0x77777777u);
    EXPECT_EQ(r.ruleSet, 0x77777777u);
    EXPECT_EQ(r.recordingPreference, 0x77);
    EXPECT_EQ(r.reserved[0], 0x77);
    char shown[32];
    r.showName = 0;
    PartyRecordShownName(r, shown);
    EXPECT_STREQ(shown, "Nameless");
}

TEST_F(PartyRecords, TheTournamentRecordCapsLevelsAt50AndKeepsThePartyOrder) {
    GivePartyDoll(0, 3, 62);
    GivePartyDoll(1, 1, 12);
    Progress.netTitle = 4;
    DollOperator.copyParty = 1;
    // Gives the second puppet item 354 before the record is built. The checks below find the item
    // in the tournament record but no longer in the operator's copy.
    GivePartyDoll(1, 1, 12, 354);
    BuildTournamentRecord(9);
    const BattlePartyRecord& r = BattlePartyRecords.tournament;
    EXPECT_STREQ(r.name, "Aki");
    EXPECT_STREQ(r.gameId, "OstranwelderAP");
    EXPECT_EQ(r.dataVersion, 22103u);
    EXPECT_EQ(r.title, 4u);
    EXPECT_EQ(r.ruleSet, 0u);
    PuppetRecord p{};
    DecodePuppetRecord(&r.puppets[0], &p);
    EXPECT_EQ(p.species, 3);
    // Level 62 is brought down to the experience at which species 3 reaches level 50 on its own
    // growth curve. The level 12 puppet is below the cap and keeps its experience.
    EXPECT_EQ(p.exp, BuildExpTables().threshold[GetDollSpecies(3).growthCurve][50]);
    DecodePuppetRecord(&r.puppets[1], &p);
    EXPECT_EQ(p.exp, BuildExpTables().threshold[GetDollSpecies(1).growthCurve][12]);  // unchanged
    EXPECT_EQ(p.heldItem, 354);
    DecodePuppetRecord(&DollOperator.puppets[1], &p);
    EXPECT_EQ(p.heldItem, 0);  // the operator's copy loses item 354
    for (int i = 2; i < 6; ++i) EXPECT_TRUE(IsEmptyPuppet(&r.puppets[i])) << i;
    // Building the record also readies the picking: three to pick, the first place at 255, and the
    // number handed in kept as the argument.
    EXPECT_EQ(TournamentPickState.pickCount, 3);
    EXPECT_EQ(TournamentPickState.picks[0], 255);
    EXPECT_EQ(TournamentPickState.argument, 9);
}

TEST_F(PartyRecords, StartUpLeavesTheCommandPacketsAndRecordsEmpty) {
    GetCommandPacket(1).leaveFlag = 1;
    InitCommandPackets();
    // A cleared packet isn't all zeros: the argument is -1, the switch slot 255 and the data
    // version already filled in.
    EXPECT_EQ(Bytes(GetCommandPacket(1)), Bytes(CommandPacket{0, -1, 0, 255, 0, 0, 0, 0, 22103, 0, 0, 0}));
    std::memset(&BattlePartyRecords.peerPicked.puppets, 0, sizeof BattlePartyRecords.peerPicked.puppets);
    InitBattlePartyRecords();
    EXPECT_TRUE(IsEmptyPuppet(&BattlePartyRecords.peerPicked.puppets[3]));
}

// Whatever the stack held where a fresh record is built, every empty puppet
// made is the same bytes: on the wire, in replay files and in party scripts.
TEST_F(PartyRecords, EveryEmptyPuppetIsTheClearedRecordWhateverTheStackHeld) {
    for (const uint8_t pattern : {0x00, 0x5A, 0xC3}) {
        SCOPED_TRACE(int(pattern));
        // Comes straight before the call under test, so that a local the callee left unset would
        // pick up the pattern. A call placed in between could overwrite it.
        DirtyStack(pattern);
        EXPECT_TRUE(IsEmptyPuppet(&EmptyStoredPuppet()));

        BattlePartyRecord r{};
        std::memset(&r, 0x77, sizeof r);
        DirtyStack(pattern);
        ClearBattlePartyRecord(r);
        for (const StoredPuppet& p : r.puppets) EXPECT_TRUE(IsEmptyPuppet(&p));

        // Covers the records with 0x77 first, so a puppet slot that the start-up skips can't pass
        // for an empty one. All six records, of six puppets each, are looked at.
        std::memset(&BattlePartyRecords, 0x77, sizeof BattlePartyRecords);
        DirtyStack(pattern);
        InitBattlePartyRecords();
        for (const BattlePartyRecord* rec : {&BattlePartyRecords.ownFull, &BattlePartyRecords.peerFull,
                                             &BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked,
                                             &BattlePartyRecords.statisticsCopy, &BattlePartyRecords.tournament})
            for (const StoredPuppet& p : rec->puppets) EXPECT_TRUE(IsEmptyPuppet(&p));

        // The party script has to hold the same empty puppets, filled by a different function from
        // the two above.
        StoredPuppet script[6]{};
        std::memset(script, 0x77, sizeof script);
        DirtyStack(pattern);
        FillEmptyPartyScript(script);
        for (const StoredPuppet& p : script) EXPECT_TRUE(IsEmptyPuppet(&p));
    }
}

}  // namespace
