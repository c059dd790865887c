// The long event opcodes against the scenes they hand over to: the screen
// is opened at full black, the field comes back with the command's step
// kept, battles branch on their result, gifts and the shop talk, and both
// save opcodes wait for the save thread and say how the save went.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "data/save_file.h"
#include "data/skill_doll.h"
#include "event_fixture.h"
#include "field/event_layers.h"
#include "field/event_screens.h"
#include "framework/fonts.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/typewriter.h"

namespace {

// A save thread the test holds until it lets it go.
std::atomic<bool> SaveHeld{false};
std::atomic<int> SaveAnswer{0};
int HeldSave(RandomState&) {
    while (SaveHeld) std::this_thread::yield();
    return SaveAnswer;
}

class EventScreensTest : public EventTest {
protected:
    SaveThreadFunction keptBody = nullptr;
    // The game's own links to the menus, which later tests of the program
    // play through.
    FieldScreenLinkRecord keptLinks{};
    void SetUp() override {
        EventTest::SetUp();
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        keptLinks = FieldScreenLink;
        FieldScreenLink = {};
        keptBody = SaveThreadBody;
        SaveThreadBody = HeldSave;
        SaveHeld = false;
        SaveAnswer = 0;
        Settings.messageSpeed = 1;
        SetUpMessageWindow();
    }
    void TearDown() override {
        SaveHeld = false;
        WaitSaveThread();
        SaveThreadBody = keptBody;
        FieldScreenLink = keptLinks;
        EventTest::TearDown();
    }
    // One field frame of the interpreter, then the music as the frame loop
    // moves it on.
    void Tick() {
        Run();
        UpdateSound();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Frames until the scene changes away from the field (at most `limit`).
    int RunUntilSceneLeaves(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (CurrentScene != FieldScene) return i;
        }
        return -1;
    }
    int RunUntilProgramEnds(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (!EventRun.running) return i;
        }
        return -1;
    }
    static void WaitForThreadEnd() {
        while (IsSaveThreadRunning()) std::this_thread::yield();
    }
};

TEST_F(EventScreensTest, AScreenOpensAtFullBlackAndTheCommandEndsAfterTheFadeBackIn) {
    struct Case {
        uint8_t opcode;
        uint8_t scene;
    };
    static uint8_t opened = 0;
    FieldScreenLink.openPuppetBox = [](SceneId r) { opened = r; };
    for (const Case& c : {Case{25, PuppetBoxScene}, Case{34, NetworkScene}, Case{35, ReincarnationScene},
                          Case{40, EndingScene}, Case{70, EndingScene}, Case{42, CostumeScene}}) {
        CurrentScene = FieldScene;
        EventRun.overlay.alpha = 0;
        Start({{c.opcode, 33}, {6, 60, 1}});
        SetStoryFlag(60, 0);
        EXPECT_EQ(RunUntilSceneLeaves(), 11) << int(c.opcode) << ": 255 / 24 frames of fading";
        EXPECT_EQ(CurrentScene, c.scene);
        EXPECT_EQ(EventRun.overlay.alpha, 255);
        // The screen runs; back on the field the same command fades in.
        CurrentScene = FieldScene;
        int frames = RunUntilProgramEnds();
        EXPECT_EQ(frames, 11) << int(c.opcode);
        EXPECT_TRUE(Flag(60)) << int(c.opcode) << ": went on";
    }
    EXPECT_EQ(opened, FieldScene) << "the box was told to come back to the field";
}

TEST_F(EventScreensTest, TheFavouriteChooserAndTheCostumeBranchOnWhatTheScreenLeft) {
    static uint8_t cancelled = 1;
    FieldScreenLink.costumeCancelled = [] { return cancelled; };
    for (const bool chosen : {false, true}) {
        Progress.favouriteSpecies = chosen ? 12 : 0;
        Start({{38, 3}, {6, 60, 1}, {0}, {6, 61, 1}});
        SetStoryFlag(60, 0), SetStoryFlag(61, 0);
        RunUntilSceneLeaves();
        EXPECT_EQ(CurrentScene, EncyclopediaScene);
        CurrentScene = FieldScene;
        RunUntilProgramEnds();
        EXPECT_EQ(Flag(60), chosen) << "a species was chosen: go on";
        EXPECT_EQ(Flag(61), !chosen) << "none: jump to a1";
    }
    Start({{42, 3}, {6, 60, 1}, {0}, {6, 61, 1}});
    SetStoryFlag(60, 0), SetStoryFlag(61, 0);
    RunUntilSceneLeaves();
    CurrentScene = FieldScene;
    RunUntilProgramEnds();
    EXPECT_TRUE(Flag(61)) << "left without a change: a1";
}

TEST_F(EventScreensTest, AWildBattleFadesInBandsSwitchesAfterNinetyFramesAndComesBackInThirty) {
    MapAttributes.location = 9;
    Start({{12, 7, 33, 5, 2, 12}, {6, 60, 1}});
    Tick();
    EXPECT_EQ(MusicState.requestedBgm, 93) << "location 9's wild-battle music";
    EXPECT_EQ(EventRun.battleTransition, 1);
    EXPECT_EQ(WildEncounter.species, 7);
    EXPECT_EQ(WildEncounter.level, 12);
    EXPECT_EQ(RunUntilSceneLeaves(), 90) << "the switch on the 91st frame";
    EXPECT_EQ(CurrentScene, BattleScene);
    EXPECT_EQ(EventRun.battleStep, 4);
    CurrentScene = FieldScene;  // the battle has handed back (its result: tests/field/playthrough_test.cpp)
    int frames = 0;
    while (EventRun.battleTransition && frames < 100) Tick(), ++frames;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(EventRun.battleStep, 10);
}

TEST_F(EventScreensTest, AnOperatorAlreadyDefeatedIsNotFoughtAgain) {
    Progress.operatorDefeatedBits[1] = 1 << 1;  // operator 9
    Start({{13, 9, 5}, {0}, {0}, {0}, {0}, {6, 60, 1}});
    RunUntilProgramEnds(20);
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_TRUE(Flag(60)) << "the won branch";
}

// Each step that opens a talk ends its frame: the talk runs from the next
// one. The operator's talk before the battle on frame 1, the battle started
// on frame 2, the battle scene 91 frames later (frame 93); back on the field,
// the 30 frames of the fade, the talk after the battle on the next frame and
// the branch on the one after it.
TEST_F(EventScreensTest, AnOperatorBattleTakesAFrameForEachTalkItOpens) {
    Start({{13, 9, 33, 33}, {6, 60, 1}});
    Tick();
    EXPECT_EQ(EventRun.battleStep, 2) << "the talk before the battle is open";
    EXPECT_EQ(EventRun.battleTransition, 0) << "no battle started yet";
    Tick();
    EXPECT_EQ(EventRun.battleStep, 3);
    EXPECT_EQ(EventRun.battleTransition, 1);
    EXPECT_EQ(RunUntilSceneLeaves(), 91);
    EXPECT_EQ(CurrentScene, BattleScene);
    EXPECT_EQ(EventRun.framesInCommand, 93) << "the battle scene comes on command frame 93";
    // The battle hands back; the player won.
    Progress.operatorDefeatedBits[1] = 1 << 1;  // operator 9
    CurrentScene = FieldScene;
    int frames = 0;
    while (EventRun.battleTransition && frames < 100) Tick(), ++frames;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(EventRun.battleStep, 6) << "the talk after the battle opened on the fade's last frame";
    EXPECT_TRUE(EventRun.running);
    EXPECT_EQ(EventRun.index, 0) << "the branch waits for the next frame";
    Tick();
    EXPECT_TRUE(Flag(60)) << "won: on to the next command";
}

TEST_F(EventScreensTest, ADollGiftJoinsThePartyOrABoxAndFailsWithoutRoom) {
    GetDollSpeciesForCardMarks(15).styles[0].kind = 1;
    // The second answer of talk 10 (no name) is the talk's business; with no
    // talk file the talk ends at once with the first answer: name entry.
    Start({{19, 15, 0, 5, 0, 33}, {6, 60, 1}});
    RunUntilSceneLeaves();
    EXPECT_EQ(CurrentScene, TextInputScene);
    EXPECT_TRUE((Progress.caughtBits[1] >> 7) & 1) << "species 15 caught";
    std::strcpy(TextInputResult, "Pip");
    CurrentScene = FieldScene;
    RunUntilProgramEnds();
    PuppetRecord first{};
    ASSERT_NE(DecodePartyPuppet(0, &first), nullptr);
    EXPECT_EQ(first.species, 15);
    EXPECT_STREQ(first.nickname, "Pip");
    EXPECT_TRUE(Flag(60));
    // Species 512 and above: the a5 branch at once.
    Start({{19, 600, 0, 5, 0, 3}, {6, 61, 1}, {0}, {6, 62, 1}});
    RunUntilProgramEnds(10);
    EXPECT_FALSE(Flag(61));
    EXPECT_TRUE(Flag(62));
}

TEST_F(EventScreensTest, TheTournamentPrizeGrowsWithTheRoundsAndTheTopTierSetsItsFlag) {
    struct Case {
        int32_t round;
        uint16_t item;
        int count;
    };
    for (const Case& c : {Case{9, 0, 0}, Case{12, 37, 20}, Case{49, 534, 3}, Case{70, 339, 1}}) {
        InitProgressRecord(Progress);
        SetTournamentRound(c.round);
        Start({{66, 0, 0, 33, 1}});
        RunUntilProgramEnds(10);
        if (c.item != 0) {
            EXPECT_EQ(GetItemCount(c.item), uint32_t(c.count)) << c.round;
        }
        EXPECT_EQ(Flag(8011), c.round >= 50) << c.round;
    }
}

// The shop's list number is 16 bits: list 300 reaches the header and the
// item screen whole (a byte would make it list 44).
TEST_F(EventScreensTest, TheShopGoesBackToItsQuestionAfterEachVisitOfTheItemScreen) {
    static uint16_t lastList = 0;
    static int32_t screenList = -1;
    FieldScreenLink.loadShopHeader = [](uint16_t list, uint16_t talks[3]) {
        lastList = list;
        talks[0] = talks[1] = talks[2] = 0;
        return true;
    };
    const auto keptOpener = ItemMenuOpener;
    ItemMenuOpener = [](SceneId, ItemMenuMode mode, int32_t list) { screenList = mode == ItemModeBuy ? list : -1; };
    Start({{28, 300}, {6, 60, 1}});
    Tick();
    EXPECT_EQ(lastList, 300);
    EXPECT_EQ(EventRun.subState, 1) << "the question runs from the next frame";
    Tick();
    EXPECT_EQ(EventRun.subState, 10) << "no talk: the Leave answer";
    // Buy: the item screen, then the after-deal talk and the question again.
    Start({{28, 300}, {6, 60, 1}});
    Tick();
    EventRun.subState = 2;
    EventRun.screenPending = 1;
    RunUntilSceneLeaves();
    EXPECT_EQ(CurrentScene, ItemScene);
    EXPECT_EQ(screenList, 300);
    EXPECT_EQ(EventRun.overlay.alpha, 255 - 24) << "the fade back in starts in the frame the screen opens";
    CurrentScene = FieldScene;
    for (int i = 0; i < 12 && EventRun.subState != 6; ++i) Tick();
    EXPECT_EQ(EventRun.subState, 6) << "the after-deal talk";
    RunUntilProgramEnds(10);
    EXPECT_TRUE(Flag(60));
    ItemMenuOpener = keptOpener;
}

TEST_F(EventScreensTest, TheSaveMessageStaysWhileTheThreadRunsAndAFailedSaveSaysSo) {
    for (const int answer : {0, -1}) {
        SaveHeld = true;
        SaveAnswer = answer;
        Start({{37}, {6, 60, 1}});
        SetStoryFlag(60, 0);
        Ticks(200);
        EXPECT_EQ(EventRun.saveStep, 1) << "still saving while the thread runs";
        EXPECT_TRUE(IsSaveThreadRunning());
        SaveHeld = false;
        WaitForThreadEnd();
        ClearEffects();
        Run();
        EXPECT_EQ(EventRun.saveStep, 2);
        EXPECT_EQ(LastSaveResult, answer);
        EXPECT_EQ(Effects(), std::vector<int>{answer == 0 ? 7 : 5});
        EXPECT_STREQ(SaveResultText(), answer == 0 ? "Saving completed!" : kSaveFailedText);
        const int frames = RunUntilProgramEnds();
        EXPECT_GT(frames, 30);
        EXPECT_TRUE(Flag(60));
    }
    // A fast thread: the message still stays 33 frames after it is typed.
    Start({{37}, {6, 60, 1}});
    int frames = 0;
    while (EventRun.saveStep != SaveStepResult && frames < 400) Tick(), ++frames;
    EXPECT_GE(frames, 33);
}

TEST_F(EventScreensTest, ASaveDuringTheTournamentSavesAResetTournamentAndKeepsTheRunningOne) {
    static uint8_t pick[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TournamentLink.listEntrants = [](uint16_t* out, int) {
        out[0] = 9;
        return 1;
    };
    TournamentLink.pickOpponent = [](int32_t) {
        pick[0] = uint8_t(GetRandom(200));
        pick[1] = 0xEE;
    };
    TournamentLink.pickState = pick;
    TournamentLink.pickStateSize = sizeof pick;
    SetTournamentRound(12);
    Progress.operatorDefeatedBits[1] = 1 << 1;
    SeedRandom(77);
    RandomState expected = SharedRandom();
    Start({{65}});
    Tick();
    WaitForThreadEnd();
    EXPECT_EQ(StagedSaveImage.progress.eventCounter, 0u) << "the save holds round 0";
    EXPECT_EQ(StagedSaveImage.progress.operatorDefeatedBits[1], 0) << "and every entrant fightable";
    EXPECT_EQ(pick[1], 2) << "the running game keeps its picked entrant";
    EXPECT_EQ(NextRandomWord(), NextRandomWord(expected)) << "and its random stream";
    RunUntilProgramEnds();
    EXPECT_EQ(GetTournamentRound(), 12);
    EXPECT_EQ(Progress.operatorDefeatedBits[1], 1 << 1);
}

TEST_F(EventScreensTest, HealingWithTheJingleFadesOutWaitsForTheMusicAndFadesIn) {
    EventRun.overlay.alpha = 0;
    Start({{29, 2}, {6, 60, 1}});
    Run();
    EXPECT_EQ(MusicState.requestedBgm, 10);
    EXPECT_EQ(MusicState.loopMusic, 0);
    int frames = RunUntilProgramEnds();
    EXPECT_GE(frames, 20) << "out and in by 24 a frame";
    EXPECT_EQ(EventRun.overlay.alpha, 0);
    EXPECT_TRUE(Flag(60));
}

}  // namespace
