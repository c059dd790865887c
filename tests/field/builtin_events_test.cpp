// The field's built-in programs run through the interpreter, party scripts,
// event counters and the tournament reset.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/progress.h"
#include "data/scrambler.h"
#include "event_fixture.h"
#include "support/demo_game.h"

namespace {

// Adds one loop to EventTest for pages that wait for the player. A test that only looks at what a
// starter wrote reads EventProgram directly and runs no frames.
class BuiltinTest : public EventTest {
protected:
    // Runs the page until it ends, pressing confirm every other frame.
    void RunWithConfirm(int limit) {
        // The limit stops a page that never ends from hanging the test, so callers check the end
        // or its results afterwards.
        for (int frames = 0; IsEventProgramRunning() && frames < limit; ++frames) {
            // Down on even frames and up on odd ones, so that each press is a new one. A key kept
            // down would be one long hold.
            Hold(ButtonConfirm, frames % 2 == 0);
            Run();
            UpdateSound();  // the gift's jingle plays and ends
        }
        // The loop can stop just after an even frame with confirm still down, and the next run
        // would then start with the key held.
        Hold(ButtonConfirm, false);
    }
};

TEST_F(BuiltinTest, TheWaterPromptEndsAtTalkThreeWithoutTheBoatItem) {
    StartWaterPromptProgram();
    EXPECT_EQ(EventRun.letterbox, 1);
    Run();  // no item 584: jumps to command 10, talk 3 (missing) ends at once
    EXPECT_FALSE(IsEventProgramRunning());
    EXPECT_EQ(PlayerMoveState.queueLength, 0) << "the boat was not boarded";
    // The amount comes first and the item number second.
    AddItem(1, 584);
    StartWaterPromptProgram();
    Run();  // talk 2 (missing) gives the first answer: the boat is boarded
    EXPECT_EQ(PlayerMoveState.queue[0].kind, ActBoardBoat);
}

// Each starter overwrites the same EventProgram, so the commands of one are checked before the
// next one is called.
TEST_F(BuiltinTest, StartersWriteTheirPagesAndEventObjects) {
    // The last argument, 0, names no arrival. The map number 31 goes to a1 and the 2 goes to a4.
    StartWarpProgram(900, 31, 2, 0);
    EXPECT_EQ(EventRun.eventObject, 900);
    EXPECT_EQ(EventRun.letterbox, 0);
    const EventCommand& w = EventProgram.commands[0];
    EXPECT_EQ(w.opcode, 4);
    EXPECT_EQ(w.a1, 31);
    EXPECT_EQ(w.a2, 900) << "the warp's own id when it names no arrival";
    EXPECT_EQ(w.a4, 2);
    StartOperatorBattleProgram(600, 12);
    EXPECT_EQ(EventRun.eventObject, 600);
    EXPECT_EQ(EventProgram.commands[0].opcode, 13);
    EXPECT_EQ(EventProgram.commands[0].a2, 33);
    EXPECT_EQ(EventProgram.commands[1].opcode, 26);
    EXPECT_EQ(EventProgram.commands[2].opcode, 0);
    RecordRespawnMap(23);
    StartDefeatProgram();
    // The opcodes in page order. Entry 6 is the warp, opcode 4, and its a1 carries the map
    // recorded above.
    const uint8_t ops[8] = {51, 5, 11, 5, 3, 29, 4, 11};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(EventProgram.commands[i].opcode, ops[i]) << i;
    EXPECT_EQ(EventProgram.commands[6].a1, 23);
    StartTravelWarpProgram(40);
    EXPECT_EQ(EventProgram.commands[0].a0, 1);
    EXPECT_EQ(EventProgram.commands[2].a5, 1) << "the travel warp is silent";
}

// A lost battle never leaves the player where it was lost: a respawn map
// that places neither its respawn marker nor a start marker sends the player
// to the map a new game starts on. None recorded (0) is the current map, as
// the warp reads it, and holds when the current map places a marker.
TEST_F(BuiltinTest, TheDefeatProgramReturnsToAMapThatPlacesThePlayer) {
    // Writes a 12 by 12 map file with at most one marker, at (3, 4) of layer 10. Marker 0 leaves
    // the map without one.
    const auto writeMap = [&](uint16_t number, uint16_t marker) {
        FmfBuilder m{12, 12};
        if (marker != 0) m.Set(10, 3, 4, marker);
        char path[64];
        std::snprintf(path, sizeof path, "dat\\rv_dat5\\map\\data\\%03d\\%03d.fmf", number, number);
        WriteFile(path, m.Bytes());
    };
    writeMap(40, 894);
    writeMap(41, 895);
    writeMap(42, 0);
    // In {42, 40, 23} the recorded map exists but places no marker, so the warp goes to 23
    // although the current map 40 has one. In {0, 40, 0} nothing is recorded and map 40 has a
    // marker, so the 0 stays.
    const struct {
        uint16_t recorded, current, warpedTo;
    } cases[] = {{40, 42, 40}, {41, 42, 41}, {42, 40, 23}, {43, 40, 23} /* no such map */,
                 {0, 40, 0},   {0, 41, 0},   {0, 42, 23}, {0, 43, 23}};
    for (const auto& c : cases) {
        RecordRespawnMap(c.recorded);
        CurrentMap = c.current;
        StartDefeatProgram();
        EXPECT_EQ(EventProgram.commands[6].opcode, 4);
        EXPECT_EQ(EventProgram.commands[6].a1, c.warpedTo) << "recorded " << c.recorded << " on " << c.current;
        // The arrival stays 894 even when the chosen map holds only 895.
        EXPECT_EQ(EventProgram.commands[6].a2, 894);
    }
}

TEST_F(BuiltinTest, TheFollowerReactsByTheLeadDollsLevelsGained) {
    // The values stand on both sides of 50/51, 30/31 and 15/16, where the set of emotes changes.
    // The draw then picks one emote within a set.
    const struct {
        int32_t value;
        int draw;
        uint8_t emote;
    } cases[] = {{51, 0, 7}, {51, 3, 14}, {50, 1, 3}, {31, 3, 17}, {30, 2, 15}, {16, 0, 1}, {15, 2, 18}, {0, 0, 10}};
    for (const auto& c : cases) EXPECT_EQ(FollowerReaction(c.value, c.draw), c.emote) << c.value << "/" << c.draw;
    PuppetRecord lead{};
    InitPuppetRecord(lead);
    lead.species = 3;
    lead.levelUpCount = 40;
    SetPartyPuppet(0, &lead);
    StartFollowerReactionProgram();
    const EventCommand& c = EventProgram.commands[0];
    EXPECT_EQ(c.opcode, 2);
    EXPECT_EQ(c.a4, 892);
    // The starter makes its own draw, so any emote of the set for 31 to 50 passes. The lead's 40
    // falls in that set.
    EXPECT_TRUE(c.a5 == 6 || c.a5 == 3 || c.a5 == 5 || c.a5 == 17) << c.a5;
}

// Counters stay within 0 to 9999. 9999 + 32767 is 42766, which cut to 16 signed bits would be
// -22770 and clamp to 0 instead of 9999, so the sum needs a wider type.
TEST_F(BuiltinTest, CountersClampWithoutWrapping) {
    const struct {
        int32_t start;
        int16_t amount;
        int32_t result;
    } cases[] = {{9800, 500, 9999}, {50, -100, 0}, {9999, 32767, 9999}, {0, -32768, 0}, {40000, 1, 9999}, {7, 3, 10}};
    for (const auto& c : cases) {
        SetEventCounter(5, c.start);
        ChangeCounter(5, c.amount);
        EXPECT_EQ(GetEventCounter(5), c.result) << c.start << " + " << c.amount;
    }
    ChangeCounter(128, 5);
    EXPECT_EQ(GetEventCounter(128), 0);
}

TEST_F(BuiltinTest, APartyScriptReplacesTheParty) {
    StoredPuppet records[6]{};
    // Makes six empty records first. Dolls then go into 3 to 5 only, which leaves a gap at the
    // front for the loader to close.
    FillEmptyPartyScript(records);
    for (int s = 3; s < 6; ++s) {
        PuppetRecord r{};
        InitPuppetRecord(r);
        r.species = uint16_t(10 + s);
        EncodePuppetRecord(&records[s], &r);
    }
    std::vector<uint8_t> bytes(sizeof records);
    std::memcpy(bytes.data(), records, sizeof records);
    WriteFile("dat\\rv_dat5\\script\\party\\007.pts", bytes);
    // One byte less than six records is enough for the file to be refused, with one log line.
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    WriteFile("dat\\rv_dat5\\script\\party\\008.pts", shorter);
    LoadPartyScript(8);
    EXPECT_EQ(CountPartyPuppets(), 0) << "a script of another size changes nothing";
    EXPECT_EQ(TakeLogLines().size(), 1u);
    Start({{49, 7}});
    Run();
    ASSERT_EQ(CountPartyPuppets(), 3);
    for (int s = 0; s < 3; ++s) {
        PuppetRecord r{};
        DecodePartyPuppet(uint32_t(s), &r);
        EXPECT_EQ(r.species, 13 + s) << "compacted into slot " << s;
        // The test sets only the species, yet the party slot must come out with a level.
        EXPECT_GE(GetPartySlot(uint32_t(s))->level, 1);
    }
}

TEST_F(BuiltinTest, ResettingTheTournamentClearsEveryEntrantAndTheRound) {
    // Static, because a lambda without captures can write it. The -1 shows whether the pick was
    // called at all.
    static int picked = -1;
    TournamentLink.listEntrants = [](uint16_t* out, int capacity) {
        // Entrant 4000 gets no defeated bit below, while operator 5 gets one and is not listed.
        const uint16_t ids[] = {3, 70, 2047, 4000};
        int n = 0;
        for (uint16_t id : ids)
            if (n < capacity) out[n++] = id;
        return n;
    };
    TournamentLink.pickOpponent = [](int32_t round) { picked = round; };
    // Eight operators to a byte, lowest bit first: 70 is bit 6 of byte 8.
    for (uint16_t id : {3, 70, 2047, 5}) Progress.operatorDefeatedBits[id / 8] |= uint8_t(1u << (id % 8));
    SetTournamentRound(17);
    Start({{53}});
    Run();
    EXPECT_EQ(GetTournamentRound(), 0);
    EXPECT_FALSE(IsOperatorDefeated(3));
    EXPECT_FALSE(IsOperatorDefeated(70));
    EXPECT_FALSE(IsOperatorDefeated(2047));
    EXPECT_TRUE(IsOperatorDefeated(5)) << "not an entrant";
    EXPECT_EQ(picked, 0);
    // Bit 2 of byte 1 is track 1 * 8 + 2 = 10.
    Progress.musicHeardBits[1] = 0x04;
    EXPECT_TRUE(IsBgmHeard(10));
    EXPECT_FALSE(IsBgmHeard(11));
    EXPECT_FALSE(IsBgmHeard(200));
}

TEST_F(BuiltinTest, TheDemoVillagersGiftOnceAndLendAParty) {
    SetGameFolder(DemoGameFolder());
    Settings.messageSpeed = 1;
    // Event object 5 runs event file 11. The null says that the first command is not wanted back.
    LoadEventFile(5, nullptr, 11);
    RunWithConfirm(600);
    EXPECT_FALSE(IsEventProgramRunning());
    EXPECT_EQ(GetItemCount(71), 3) << "three Doll Tonics";
    EXPECT_TRUE(Flag(401));
    LoadEventFile(5, nullptr, 11);
    RunWithConfirm(600);
    EXPECT_EQ(GetItemCount(71), 3) << "only once";
    // The loan list's row "Take Ida's party" loads event file 18, which
    // borrows party script 1: three dolls, closed up.
    LoadEventFile(3, nullptr, 18);
    RunWithConfirm(600);
    EXPECT_EQ(CountPartyPuppets(), 3);
    PuppetRecord r{};
    DecodePartyPuppet(1, &r);
    EXPECT_EQ(r.species, 2);
    // A refused file would leave a line here, as the short party script does above.
    EXPECT_TRUE(TakeLogLines().empty());
}

}  // namespace
