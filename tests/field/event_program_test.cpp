// Event pages run by the interpreter: one frame of each opcode against a
// marker page (go on, jump, wait or end), the waiting moves, fades, sounds,
// screens and battles through the links' fallbacks (no menus or battle
// registered, so each opener answers at once), skipped opcodes, the loop
// guard and the event files of the wrong size.
#include <gtest/gtest.h>

#include <functional>

#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "battle_scene/battle_scene.h"
#include "demo_writer.h"
#include "event_fixture.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/startup.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/sound_pull.h"

namespace {

enum class Then { GoOn, Jump, Wait, End };

struct OpCase {
    const char* name;
    Cmd command;
    std::function<void()> before;
    Then then;
    std::function<bool()> after;
};

// Runs `c` as command 0 for one frame; command 1 sets flag 51 and command 5
// sets flag 50, so the flags tell where the page went.
Then RunOne(EventTest& t, const Cmd& c, std::function<void(const std::vector<Cmd>&)> start,
            const std::function<void()>& run) {
    start({c, {6, 51, 1}, {0}, {0}, {0}, {6, 50, 1}});
    run();
    if (GetStoryFlag(50)) return Then::Jump;
    if (GetStoryFlag(51)) return Then::GoOn;
    return EventRun.running && EventRun.index == 0 ? Then::Wait : Then::End;
}

class OpcodeTableTest : public EventTest {};

TEST_F(OpcodeTableTest, EachOpcodeGoesOnJumpsWaitsOrEndsAsItsArgumentsSay) {
    const OpCase cases[] = {
        {"end page", {0}, [] {}, Then::End, [] { return true; }},
        {"flag set: jump", {9, 300, 5}, [] { SetStoryFlag(300, 1); }, Then::Jump, [] { return true; }},
        {"flag clear: go on", {9, 300, 5}, [] {}, Then::GoOn, [] { return true; }},
        {"flag 8192 reads clear", {9, 8192, 5}, [] {}, Then::GoOn, [] { return true; }},
        {"jump without the 33 rule ends the page", {9, 300, 33}, [] { SetStoryFlag(300, 1); }, Then::End,
         [] { return true; }},
        {"set flag", {6, 300, 7}, [] {}, Then::GoOn, [] { return GetStoryFlag(300) == 1; }},
        {"flags 0 and 1 stay", {6, 1, 1}, [] {}, Then::GoOn, [] { return GetStoryFlag(1) == 0; }},
        {"operator bit", {15, 40, 1}, [] {}, Then::GoOn, [] { return IsOperatorDefeated(40) == 1; }},
        {"operator 2048 ignored", {15, 2048, 1}, [] {}, Then::GoOn,
         [] { return Progress.operatorDefeatedBits[255] == 0; }},
        {"add money", {45, 500, 1}, [] { Progress.money = 100; }, Then::GoOn, [] { return Progress.money == 600; }},
        {"take money floors at 0", {45, 500, 0}, [] { Progress.money = 100; }, Then::GoOn,
         [] { return Progress.money == 0; }},
        {"money below: jump", {44, 200, 5}, [] { Progress.money = 100; }, Then::Jump, [] { return true; }},
        {"money below, 33: next", {44, 200, 33}, [] { Progress.money = 100; }, Then::GoOn, [] { return true; }},
        {"take item", {21, 5, 2}, [] { AddItem(3, 5); }, Then::GoOn, [] { return GetItemCount(5) == 1; }},
        {"item below: jump", {22, 5, 4, 5}, [] { AddItem(3, 5); }, Then::Jump, [] { return true; }},
        {"item enough: go on", {22, 5, 3, 5}, [] { AddItem(3, 5); }, Then::GoOn, [] { return true; }},
        {"counter + clamps at 9999", {60, 3, 500}, [] { SetEventCounter(3, 9800); }, Then::GoOn,
         [] { return GetEventCounter(3) == 9999; }},
        {"counter - clamps at 0", {60, 3, 100, 1}, [] { SetEventCounter(3, 50); }, Then::GoOn,
         [] { return GetEventCounter(3) == 0; }},
        {"counter 128 unchanged", {60, 128, 100}, [] {}, Then::GoOn,
         [] { return Progress.reserved374033[255] == 0 && GetEventCounter(128) == 0; }},
        {"counter >= value: jump", {61, 3, 7, 0, 5}, [] { SetEventCounter(3, 7); }, Then::Jump,
         [] { return true; }},
        {"counter < value: jump", {61, 3, 8, 1, 5}, [] { SetEventCounter(3, 7); }, Then::Jump,
         [] { return true; }},
        {"counter 128 reads 0", {61, 128, 1, 1, 5}, [] {}, Then::Jump, [] { return true; }},
        {"counter branch 33", {61, 3, 0, 0, 33}, [] {}, Then::GoOn, [] { return true; }},
        {"clear counter", {62, 3}, [] { SetEventCounter(3, 70); }, Then::GoOn,
         [] { return GetEventCounter(3) == 0; }},
        {"round to text", {63}, [] { SetTournamentRound(12); }, Then::GoOn,
         [] { return std::strcmp(TalkTextParameter, "12") == 0; }},
        {"round >= 10: jump", {55, 10, 5, 0}, [] { SetTournamentRound(12); }, Then::Jump, [] { return true; }},
        {"round == 10: no", {55, 10, 5, 1}, [] { SetTournamentRound(12); }, Then::GoOn, [] { return true; }},
        {"next round", {54}, [] { SetTournamentRound(2); }, Then::GoOn, [] { return GetTournamentRound() == 3; }},
        {"random 0 never jumps", {46, 0, 5}, [] {}, Then::GoOn, [] { return true; }},
        {"facing down: a2", {27, 1024, 5, 33, 33, 33}, [] { PlayerMoveState.facing = 1; }, Then::Jump,
         [] { return true; }},
        {"facing left: a3 = 33", {27, 1024, 5, 33, 5, 5}, [] { PlayerMoveState.facing = 2; }, Then::GoOn,
         [] { return true; }},
        {"money window", {43}, [] {}, Then::GoOn, [] { return EventRun.moneyWindow == 1; }},
        {"step timer", {50, 30, 77}, [] {}, Then::GoOn,
         [] { return PlayerMoveState.stepTimer == 30 && PlayerMoveState.stepTimerEvent == 77; }},
        {"cancel step timer", {51}, [] { PlayerMoveState.stepTimerEvent = 9; }, Then::GoOn,
         [] { return PlayerMoveState.stepTimer == -1 && PlayerMoveState.stepTimerEvent == 0; }},
        {"field item request", {72, 584}, [] {}, Then::GoOn,
         [] { return PlayerMoveState.fieldItemRequest == 1 && PlayerMoveState.fieldItem == 584; }},
        {"freeze followers", {48, 1}, [] {}, Then::GoOn, [] { return PlayerMoveState.followersFrozen == 1; }},
        {"visited map and respawn", {36, 40, 1, 1}, [] {}, Then::GoOn,
         [] { return (Progress.mapBits[5] & 1) && GetRespawnMap() == 40; }},
        {"sound effect", {24, 12}, [] {}, Then::GoOn,
         [] { return SoundRequestQueue.length == 1 && SoundRequestQueue.ids[0] == 12; }},
        {"sound effect, waited for", {24, 12, 1}, [] {}, Then::Wait, [] { return true; }},
        {"music once", {23, 40, 0, 1}, [] {}, Then::GoOn,
         [] { return MusicState.requestedBgm == 40 && MusicState.loopMusic == 0 && MusicState.playFromTop == 1; }},
        {"music 10000 is the map's", {23, 10000}, [] { MapAttributes.music = 17; }, Then::GoOn,
         [] { return MusicState.requestedBgm == 17 && MusicState.loopMusic == 1; }},
        {"fade waits", {10, 0, 255, 100}, [] { EventRun.overlay.alpha = 0; }, Then::Wait,
         [] { return EventRun.overlay.alpha == 100; }},
        {"fade reached", {10, 1, 0, 0}, [] { EventRun.overlay.alpha = 1; }, Then::GoOn,
         [] { return EventRun.overlay.alpha == 0 && EventRun.overlay.colourKind == 1; }},
        {"talk 0 shows nothing", {5, 0, 1, 5}, [] {}, Then::GoOn, [] { return true; }},
        {"shop: its question from the next frame", {28, 4}, [] {}, Then::Wait,
         [] { return EventRun.subState == 1 && TalkWindowState.windowMode == TalkShop; }},
        {"puppet box: the fade starts", {25}, [] {}, Then::Wait,
         [] { return EventRun.screenPending == 1 && EventRun.overlay.alpha == 24; }},
        {"save: the thread starts", {37}, [] {}, Then::Wait, [] {
             WaitSaveThread();
             return EventRun.saveStep == SaveStepSaving;
         }},
        {"warp through the transfer", {4, 30, 7, 2, 1, 0}, [] {}, Then::Wait, [] {
             const MapTransferRecord& t = MapTransfer;
             return t.active && t.map == 30 && t.arrival == 7 && t.facing == 2 && t.kind == 1 && t.sound == 1;
         }},
        {"gift items, silently", {20, 5, 2, 33, 1}, [] {}, Then::GoOn, [] { return GetItemCount(5) == 2; }},
        {"gift into a full bag, 34: talk 21 first", {20, 5, 2, 34}, [] { AddItem(255, 5); }, Then::Wait,
         [] { return GetItemCount(5) == 255; }},
        {"sell screen at once", {73}, [] {}, Then::GoOn, [] { return CurrentScene == ItemScene; }},
        {"no operation", {71}, [] {}, Then::GoOn, [] { return true; }},
        {"opcode 200 skipped", {200}, [] {}, Then::GoOn, [] { return true; }},
    };
    for (const OpCase& c : cases) {
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        SoundRequestQueue.length = 0;
        std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
        CurrentScene = FieldScene;
        c.before();
        const Then then = RunOne(*this, c.command, [this](const std::vector<Cmd>& p) { Start(p); },
                                 [] { RunEventCommands(); });
        EXPECT_EQ(int(then), int(c.then)) << c.name;
        EXPECT_TRUE(c.after()) << c.name;
    }
}

// Music the page waits on, through the music update and the mixer in pull
// mode (every position exact): music 1 a long piece, music 2 a jingle of five
// frames' samples.
class MusicWaitTest : public EventTest {
protected:
    static constexpr int kFrameSamples = kMixerFrequency / 60;

    void SetUp() override {
        EventTest::SetUp();
        SetSoundPullMode(true);
        ResetSoundState();
        Settings.bgmVolume = 100;
        WriteFile("dat\\rv_dat5\\name\\BgmData.csv", std::string("id,file,title,loop\n0,x,t,0\n1,field,t,0\n2,jingle,t,0\n"));
        WriteFile("dat\\rv_dat4\\bgm\\field.ogg",
                  MakeWavBytes(std::vector<int16_t>(600 * kFrameSamples, 1000), 1, kMixerFrequency));
        WriteFile("dat\\rv_dat4\\bgm\\jingle.ogg",
                  MakeWavBytes(std::vector<int16_t>(5 * kFrameSamples, 2000), 1, kMixerFrequency));
        QueueSoundLoads();
        ResetLoadQueueFrame();
        FrameTiming.frameEnd = GetMillisecondCount();
        RunLoadQueue();
        ResetSound();
        ASSERT_GT(BgmHandles[1], 0);
        ASSERT_GT(BgmHandles[2], 0);
    }
    void TearDown() override {
        SoundShutdown();
        ResetSoundState();
        SetSoundPullMode(false);
        EventTest::TearDown();
    }
    // One frame as the frame loop runs it: the interpreter, the music update,
    // then a frame's samples heard.
    void Tick() {
        Run();
        UpdateSound();
        PullLeft(kFrameSamples);
    }
    // Frames until the page goes past command 0 (at most `limit`).
    int FramesUntilPast(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (Flag(51)) return i;
        }
        return -1;
    }
};

// The wait asks about the id as the command gives it. The map's own music
// (10000) and the ids beyond the music list name no piece: the page goes on
// at once, also while the map's music plays on, looping. An ordinary piece
// played once holds the page while it plays and lets it go when it ends.
TEST_F(MusicWaitTest, APageWaitsOnTheMusicItsCommandNames) {
    const struct {
        const char* what;
        Cmd command;
        int frames;  // the frame in which the page goes on
    } cases[] = {
        {"the map's music", {23, 10000, 1}, 1},
        {"an id of 257", {23, 257, 1}, 1},
        {"the jingle, once", {23, 2, 1, 1}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapAttributes.music = 1;
        MusicState.requestedBgm = 1;  // the map's music already plays, looping
        MusicState.loopMusic = 1;
        Tick();
        ASSERT_EQ(GetBgmPlayState(1), 1);
        SetStoryFlag(51, 0);
        Start({c.command, {6, 51, 1}});
        EXPECT_EQ(FramesUntilPast(600), c.frames);
    }
    // The jingle was heard to its end, and the map's music came back.
    EXPECT_EQ(MusicState.currentBgm, 1);
    EXPECT_EQ(GetBgmPlayState(2), 0);
}

TEST_F(EventTest, MovesQueueOnTheFirstFrameAndWaitUnlessTheNoWaitFlagIsSet) {
    PutObject(300, 3, 3, 5, 0);
    Enter(map, 5, 5, 1);
    // a0 = 1: the object's steps are queued and the next command runs at once.
    Start({{2, 13, 3, 2, 300, 0, 1}, {6, 51, 1}});
    Run();
    EXPECT_EQ(FieldObjectState[300].queueLength, 2);
    EXPECT_TRUE(Flag(51));
    // a0 = 0: the page waits until the object is idle.
    SetStoryFlag(51, 0);
    Start({{2, 13, 3, 1, 300}, {6, 51, 1}});
    Run();
    EXPECT_FALSE(Flag(51));
    int frames = 0;
    while (!Flag(51) && frames < 100) {
        UpdateFieldObjects();
        Run();
        ++frames;
    }
    EXPECT_TRUE(Flag(51));
    EXPECT_EQ(GetObjectTilePos(300).x, 6) << "the two queued first and this one";
    // The player: a direction of 5 turns to the opposite of its facing.
    Start({{1, ActTurn, 5, 1}});
    Run();
    EXPECT_EQ(PlayerMoveState.queue[0].kind, ActTurn);
    EXPECT_EQ(PlayerMoveState.queue[0].direction, 4);
    // The camera: a3 moves queued, the page waits for them.
    Start({{3, 3, 1, 2}, {6, 52, 1}});
    Run();
    EXPECT_EQ(CameraQueue.length, 2);
    EXPECT_FALSE(Flag(52));
    // A pan to object 0 goes to the event's own object.
    ResetCameraQueue();
    Start({{3, 7, 1, 1, 0, 0, 1}}, 300);
    Run();
    ASSERT_EQ(CameraQueue.length, 1);
    EXPECT_EQ(CameraQueue.entries[0].object, 300);
}

TEST_F(EventTest, OpcodeSeventyOneAndUnknownOpcodesKeepTheFrameCounter) {
    Start({{10, 0, 255, 1}, {71}, {200}, {10, 0, 0, 1}});
    EventRun.overlay.alpha = 250;
    Runs(3);  // the first fade reaches 253
    EXPECT_EQ(EventRun.index, 0);
    Runs(2);  // reaches 255, then the skips run with the frame counter left as it was
    EXPECT_EQ(EventRun.index, 3);
    EXPECT_EQ(EventRun.framesInCommand, 1) << "the second fade's first frame was counted";
}

TEST_F(EventTest, APageThatLoopsWithoutWaitingIsEndedWithALogLine) {
    SetStoryFlag(300, 1);
    Start({{6, 60, 1}, {9, 300, 0}});
    Run();
    EXPECT_EQ(EventRun.index, 32) << "the frame ends with the page ended";
    const auto log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("without waiting"), std::string::npos);
    Run();
    EXPECT_FALSE(IsEventProgramRunning());
    EXPECT_EQ(EventInputLock, 0);
}

TEST_F(EventTest, EventFilesMustBeExactlyOnePage) {
    std::vector<uint8_t> page = PageBytes({{6, 70, 1}});
    for (const int size : {639, 641, 640}) {
        std::vector<uint8_t> bytes = page;
        bytes.resize(size_t(size), 0);
        WriteFile("dat\\rv_dat5\\script\\event\\001\\00103.evs", bytes);
        EventCommand first{};
        TakeLogLines();
        SetStoryFlag(70, 0);
        LoadEventFile(9, &first, 103);
        EXPECT_EQ(EventRun.eventObject, 9);
        EXPECT_TRUE(IsEventProgramRunning());
        Run();
        if (size == 640) {
            EXPECT_EQ(first.opcode, 6);
            EXPECT_TRUE(Flag(70));
            EXPECT_TRUE(TakeLogLines().empty());
        } else {
            EXPECT_EQ(first.opcode, 0) << size;
            EXPECT_FALSE(Flag(70)) << size;
            const auto log = TakeLogLines();
            ASSERT_EQ(log.size(), 1u) << size;
            EXPECT_EQ(log[0], "dat/rv_dat5/script/event/001/00103.evs can't be read\n");
        }
        EXPECT_FALSE(IsEventProgramRunning());
    }
}

TEST_F(EventTest, ACalledFileKeepsTheEventObjectAndStartsInTheSameFrame) {
    WriteFile("dat\\rv_dat5\\script\\event\\000\\00012.evs", PageBytes({{6, 71, 1}, {2, 13, 1, 1, 0, 0, 1}}));
    PutObject(40, 3, 3, 5, 0);
    Enter(map, 5, 5, 1);
    SetStoryFlag(300, 1);
    Start({{7, 300, 12}}, 40);
    Run();
    EXPECT_TRUE(Flag(71));
    EXPECT_EQ(EventRun.eventObject, 40);
    EXPECT_EQ(FieldObjectState[40].queueLength, 1) << "object 0 in the called page is the event object";
}

TEST_F(EventTest, TheFieldResetFadesInOrStartsTheNewGameFile) {
    WriteFile("dat\\rv_dat5\\script\\event\\001\\00103.evs", PageBytes({{6, 72, 1}}));
    SetStoryFlag(100, 1);
    ResetEventSystem();
    EXPECT_EQ(EventInputLock, 1);
    EXPECT_EQ(EventProgram.commands[0].opcode, 10);
    EXPECT_EQ(EventRun.overlay.alpha, 255);
    EXPECT_EQ(EventLayers.letterboxHeight, 60) << "the bars start at full height";
    int frames = 0;
    while (IsEventProgramRunning() && frames < 40) Run(), ++frames;
    EXPECT_EQ(frames, 16) << "255 to 0 at 16 a frame";
    EXPECT_EQ(EventInputLock, 0);
    SetStoryFlag(100, 0);
    ResetEventSystem();
    Run();
    EXPECT_TRUE(Flag(72)) << "a new game runs event file 103";
}

// What the program does with the battle's result is played through the real
// battle in tests/field/playthrough_test.cpp.
TEST_F(EventTest, ABattleOpcodeSwitchesToTheBattleAfterNinetyFrames) {
    SetLogEcho(false);
    CurrentScene = FieldScene;
    Start({{12, 7, 5, 1, 0, 5}, {6, 51, 1}, {0}, {0}, {0}, {6, 50, 1}});
    for (int i = 0; i < 90; ++i) Run();
    EXPECT_EQ(CurrentScene, FieldScene);
    Run();
    EXPECT_EQ(CurrentScene, BattleScene);
    EXPECT_EQ(WildEncounter.species, 7);
    EXPECT_EQ(WildEncounter.level, 5);
}

}  // namespace

// The confirm or cancel press of a frame hurries every message of that frame:
// the press that closes one message, or answers a talk's question, also shows
// the whole page of a message that follows in the same frame (it waits there
// for a press of its own). Without a press a message types out letter by letter.
namespace skip_press_test {

class SkipPressTest : public EventTest {};

TEST_F(SkipPressTest, APressShowsTheWholePageOfEveryMessageOfItsFrame) {
    SetUpMessageWindow();
    WriteFile("dat\\rv_dat5\\script\\talk\\000\\00060.txt", std::string("A\r\n0\r\nFirst."));
    WriteFile("dat\\rv_dat5\\script\\talk\\000\\00061.txt", std::string("B\r\n0\r\nThe second message is long enough."));
    WriteFile("dat\\rv_dat5\\script\\talk\\000\\00062.txt", std::string("C\r\n0\r\nReady?"));
    const int whole = int(std::strlen("The second message is long enough."));
    struct Case {
        const char* name;
        std::vector<Cmd> page;
        std::function<bool()> ready;  // the frame for the press has come
        bool press;                   // confirm is pressed in that frame
        bool atOnce;                  // the last message's page is shown whole after that frame
    };
    const Case cases[] = {
        {"a message closed", {{33, 60, 2}, {33, 61, 2}},
         [] { return EventRun.messageResult == TypewriterAtEnd; }, true, true},
        {"a yes/no answered", {{5, 62, 1, 33}, {33, 61, 2}},
         [this] {
             // The question's text is closed with a press of its own first.
             if (TalkWindowState.state == TalkTyping && TalkWindowState.lastResult == TypewriterAtEnd) {
                 Hold(ButtonConfirm);
                 Run();
                 Hold(ButtonConfirm, false);
             }
             return TalkWindowState.state == TalkChoosing;
         },
         true, true},
        {"a message begun with the press", {{33, 61, 2}}, [] { return true; }, true, true},
        {"a message begun without a press", {{33, 61, 2}}, [] { return true; }, false, false},
    };
    for (const Case& c : cases) {
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        Start(c.page);
        for (int i = 0; i < 100 && !c.ready(); ++i) Run();
        ASSERT_TRUE(c.ready()) << c.name;
        Hold(ButtonConfirm, c.press);
        Run();
        Hold(ButtonConfirm, false);
        EXPECT_EQ(EventRun.index, int(c.page.size()) - 1) << c.name;
        EXPECT_EQ(MessageWindow.readPos == whole, c.atOnce) << c.name << ": shown " << MessageWindow.readPos;
        EXPECT_EQ(EventRun.messageResult == TypewriterAtEnd, c.atOnce) << c.name;
        Run();
        EXPECT_EQ(EventRun.index, int(c.page.size()) - 1) << c.name << ": the page waits for a press of its own";
        EXPECT_EQ(MessageWindow.readPos == whole, c.atOnce) << c.name << ": shown " << MessageWindow.readPos;
    }
    std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
    EventRun.running = 0;
}

}  // namespace skip_press_test
