// Event programs beside models written from their rules: every built-in
// program's whole 640-byte page and its start (reserved bytes untouched), the
// interpreter's run state frame by frame over pages that go on, skip, jump,
// wait and end, two runs in a row, and the event counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "field/encounters.h"
#include "event_fixture.h"

namespace {

// A mistake planted in a model to see its comparison catch it
// (FIELD_MODEL_PLANT): 5 the operator battle's page leaves its letterbox
// off, 6 a fade's step of 0 moves by 2 instead of 1, 10 a counter is
// capped at 999.
int PlantedInEventModels() {
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr ? std::atoi(p) : 0;
}

struct Built {
    std::string name;
    std::function<void()> start;
    std::vector<std::pair<int, Cmd>> commands;  // index, command
    uint16_t object;
    int letterbox;  // -1 unchanged
};

class EventModelTest : public EventTest {
protected:
    // The page after a starter: every command's first twelve bytes cleared,
    // the listed ones written, the reserved eight bytes as they were.
    static EventProgramRecord Expected(const EventProgramRecord& before, const std::vector<std::pair<int, Cmd>>& commands) {
        EventProgramRecord want = before;
        for (EventCommand& c : want.commands) std::memset(&c, 0, 12);
        for (const auto& [index, cmd] : commands) {
            EventCommand& e = want.commands[index];
            uint8_t reserved[8];
            std::memcpy(reserved, reinterpret_cast<const uint8_t*>(&e) + 12, 8);
            e = MakeCommand(cmd);
            std::memcpy(reinterpret_cast<uint8_t*>(&e) + 12, reserved, 8);
        }
        return want;
    }
};

TEST_F(EventModelTest, EveryBuiltInProgramWritesItsWholePageAndStartsIt) {
    // The respawn map places its respawn point, so the defeat warps there.
    FmfBuilder respawn(10, 10);
    respawn.Set(10, 3, 4, 894);
    WriteFile("dat\\rv_dat5\\map\\data\\021\\021.fmf", respawn.Bytes());
    RecordRespawnMap(21);
    const std::vector<Built> programs = {
        {"talk", [] { StartTalkProgram(45); }, {{0, {5, 45, 0}}}, 0, 1},
        {"repel ended", [] { StartRepelEndedProgram(11); },
         {{0, {5, 7}}, {1, {22, 11, 1, 32}}, {2, {5, 8, 1, 32}}, {3, {72, 11}}}, 0, 1},
        {"warp to its arrival", [] { StartWarpProgram(900, 12, 2, 905); }, {{0, {4, 12, 905, 0, 2, 0}}}, 900, 0},
        {"warp to itself", [] { StartWarpProgram(901, 13, 1, 0); }, {{0, {4, 13, 901, 0, 1, 0}}}, 901, 0},
        {"defeat", [] { StartDefeatProgram(); },
         {{0, {51}}, {1, {5, 40}}, {2, {11, 1, 8, 255}}, {3, {5, 41}}, {4, {3, 6, 255, 1}}, {5, {29, 1}},
          {6, {4, 21, 894, 1, 0, 0}}, {7, {11, 0, 8, 0}}},
         0, 0},
        {"operator", [] { StartOperatorBattleProgram(600, 37); }, {{0, {13, 37, 33, 33}}, {1, {26, 0, 5, 16}}}, 600,
         PlantedInEventModels() == 5 ? 0 : 1},
        {"wild", [] { StartWildBattleProgram(300, 2, 17); }, {{0, {12, 300, 33, 33, 2, 17}}}, 0, 0},
        {"locked door", [] { StartLockedDoorProgram(); }, {{0, {5, 1}}}, 0, 1},
        {"change form", [] { StartChangeFormProgram(); }, {{0, {1, 11, 0, 1}}}, 0, 0},
        {"boat launch", [] { StartBoatLaunchProgram(); }, {{0, {1, 18, 0, 1}}}, 0, 0},
        {"water prompt", [] { StartWaterPromptProgram(); },
         {{0, {22, 584, 1, 10}}, {1, {5, 2, 1, 32}}, {2, {1, 18, 0, 1}}, {10, {5, 3, 0, 32}}}, 0, 1},
        {"ground prompt", [] { StartGroundPromptProgram(); }, {{0, {5, 4}}}, 0, 1},
        {"cannot use", [] { StartCannotUseProgram(); }, {{0, {5, 5}}}, 0, 0},
        {"travel", [] { StartTravelWarpProgram(33); },
         {{0, {2, 10, 0, 1, 892, 0, 1}}, {1, {1, 23, 0, 1}}, {2, {4, 33, 894, 1, 0, 1}}, {3, {1, 23, 0, 1}}}, 0, 1},
    };
    for (const Built& b : programs)
        for (uint8_t before : {0, 1}) {
            // A page of other bytes, also in the reserved ones; a run state
            // part way through something else.
            EventProgramRecord page{};
            std::memset(&page, 0xAB, sizeof page);
            EventProgram = page;
            EventRun.running = 0, EventRun.index = 17, EventRun.framesInCommand = 9, EventRun.eventObject = 77;
            EventRun.letterbox = before;
            b.start();
            const EventProgramRecord want = Expected(page, b.commands);
            EXPECT_EQ(0, std::memcmp(&EventProgram, &want, sizeof want)) << b.name;
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(0, std::memcmp(&EventProgram.commands[i], &want.commands[i], sizeof want.commands[i]))
                    << b.name << " command " << i;
            EXPECT_EQ(EventRun.running, 1) << b.name;
            EXPECT_EQ(EventRun.index, 0) << b.name;
            EXPECT_EQ(EventRun.framesInCommand, 0) << b.name;
            EXPECT_EQ(EventRun.eventObject, b.object) << b.name;
            EXPECT_EQ(EventRun.letterbox, b.letterbox < 0 ? before : b.letterbox) << b.name << " from " << int(before);
        }
}

TEST_F(EventModelTest, TheFollowersReactionComesFromItsTableByLevelsGained) {
    struct Case {
        uint16_t gained;
        uint8_t partner;
    };
    const Case cases[] = {{1, 0}, {15, 0}, {16, 0}, {30, 0}, {31, 0}, {50, 0}, {51, 0}, {200, 0}, {0, 1}, {11, 1}, {31, 1}, {65535, 0}};
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            PuppetRecord lead{};
            InitPuppetRecord(lead);
            lead.species = 3;
            lead.levelUpCount = c.gained;
            lead.partnerMark = c.partner;
            SetPartyPuppet(0, &lead);
            int32_t value = int16_t(c.gained) + (c.partner ? 20 : 0);
            SeedRandom(seed);
            const int draw = int(GetRandom(value > 15 ? 3 : 2));
            static const uint8_t kHigh[4] = {7, 8, 19, 14}, kMiddle[4] = {6, 3, 5, 17}, kLow[4] = {1, 2, 15, 16},
                                 kLowest[3] = {10, 11, 18};
            const uint8_t reaction = value > 50   ? kHigh[draw]
                                     : value > 30 ? kMiddle[draw]
                                     : value > 15 ? kLow[draw]
                                                  : kLowest[draw];
            EventProgramRecord page{};
            std::memset(&page, 0xCD, sizeof page);
            EventProgram = page;
            EventRun.letterbox = 1;
            SeedRandom(seed);
            StartFollowerReactionProgram();
            const EventProgramRecord want = Expected(page, {{0, {2, 5, 0, 1, 892, reaction}}});
            EXPECT_EQ(0, std::memcmp(&EventProgram, &want, sizeof want)) << c.gained << " " << int(c.partner) << " seed " << seed;
            EXPECT_EQ(EventRun.letterbox, 1);
            EXPECT_EQ(EventRun.eventObject, 0);
        }
}

// The interpreter's state, frame by frame, beside its loop: go on, skip
// without resetting the frame count (71, 74 and above), jump, wait, the page's
// end and the program's end.
TEST_F(EventModelTest, TheInterpreterRunsAPageFrameByFrameTwiceInARow) {
    const std::vector<Cmd> page = {
        {6, 200, 1},          // 0 set a flag
        {71},                 // 1 nothing
        {80},                 // 2 no such opcode
        {9, 200, 6},          // 3 jump to 6
        {6, 201, 1},          // 4 jumped over
        {0},                  // 5
        {10, 0, 0, 64},       // 6 fade in by 64 a frame
        {6, 202, 1},          // 7
        {61, 3, 0, 0, 33},    // 8 branch to 33: go on
        {10, 0, 2, 0},        // 9 fade out by 1 a frame to 2; the cleared 10 ends the page
    };
    for (int run = 0; run < 2; ++run) {
        for (uint32_t f : {200u, 201u, 202u}) SetStoryFlag(f, 0);
        Start(page);
        EventRun.overlay.alpha = 255;
        EventInputLock = 1;
        // The model.
        int index = 0, frames = 0, alpha = 255;
        bool running = true, lock = true, flags[3] = {false, false, false};
        for (int frame = 0; frame < 12; ++frame) {
            if (running) {
                for (;;) {
                    if (index >= 32) {
                        running = false, lock = false;
                        break;
                    }
                    const Cmd c = index < int(page.size()) ? page[size_t(index)] : Cmd{0};
                    bool wait = false;
                    switch (c.opcode) {
                    case 0: index = 32; break;
                    case 6:
                        flags[c.a1 - 200] = c.a2 != 0;
                        frames = 0, index += 1;
                        break;
                    case 9:
                        if (flags[c.a1 - 200]) frames = 0, index = c.a2;
                        else frames = 0, index += 1;
                        break;
                    case 10: {
                        const int step = c.a3 == 0 ? (PlantedInEventModels() == 6 ? 2 : 1) : c.a3, target = c.a2;
                        bool moving = false;
                        if (alpha > target) {
                            alpha -= step;
                            moving = alpha > target;
                        } else if (alpha < target) {
                            alpha += step;
                            moving = alpha < target;
                        }
                        if (moving) {
                            wait = true;
                        } else {
                            alpha = target;
                            frames = 0, index += 1;
                        }
                        break;
                    }
                    case 61: frames = 0, index += 1; break;
                    default:  // 71 and 74 and above
                        index += 1;
                        break;
                    }
                    if (wait) break;
                }
                frames += 1;
            }
            Run();
            const std::string at = "run " + std::to_string(run) + " frame " + std::to_string(frame);
            ASSERT_EQ(EventRun.running, running ? 1 : 0) << at;
            ASSERT_EQ(EventRun.index, index) << at;
            ASSERT_EQ(EventRun.framesInCommand, frames) << at;
            ASSERT_EQ(EventInputLock, lock ? 1 : 0) << at;
            ASSERT_EQ(EventRun.overlay.alpha, alpha) << at;
            for (int i = 0; i < 3; ++i) ASSERT_EQ(Flag(uint32_t(200 + i)), flags[i]) << at << " flag " << 200 + i;
        }
        EXPECT_FALSE(EventRun.running);
    }
}

TEST_F(EventModelTest, CountersAddAsSixteenBitAmountsAndStayWithin0To9999) {
    struct Case {
        uint32_t counter;
        int32_t start;
        uint16_t a2, a3;
    };
    const Case cases[] = {{0, 9800, 500, 0}, {1, 50, 100, 1}, {2, 0, 9999, 0}, {3, 9999, 1, 0}, {4, 1, 1, 1},
                          {5, 300, 40000, 0}, {127, 7, 3, 0}, {128, 7, 3, 0}, {200, 0, 5, 0},
                          // The sum is not wrapped to 16 bits: 9999 + 32767 stays above 9999.
                          {6, 9999, 32767, 0}};
    for (const Case& c : cases) {
        SetEventCounter(c.counter, c.start);
        Start({{60, uint16_t(c.counter), c.a2, c.a3}, {0}});
        Run();
        if (c.counter >= 128) {
            EXPECT_EQ(GetEventCounter(c.counter), 0) << c.counter;
            continue;
        }
        // The amount is a2, or -a2, taken as a signed 16-bit value.
        const int32_t amount = int16_t(c.a3 != 0 ? -int32_t(c.a2) : int32_t(c.a2));
        const int32_t want = std::clamp(c.start + amount, 0, PlantedInEventModels() == 10 ? 999 : 9999);
        EXPECT_EQ(GetEventCounter(c.counter), want) << c.counter;
    }
}

}  // namespace
