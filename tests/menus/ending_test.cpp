// The ending against a fake music position: the timeline and its fades, the
// skip and finish flags, the credits counter and alpha, and the doll parade.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data_paths.h"
#include "data/progress.h"
#include "field/event_program.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "draw_compare.h"
#include "frame_key_subsets.h"
#include "menu_fixture.h"
#include "menus/ending.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sound.h"

namespace {

int64_t FakePosition = 0;
int FakePlaying = 1;

class EndingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        saved = EndingMusic;
        EndingMusic = {[] { return FakePosition; }, [] { return FakePlaying; }};
        FakePosition = 0;
        FakePlaying = 1;
        SetStoryFlag(kStoryClearedFlag, 0);
        SetStoryFlag(kEndingFinishedFlag, 0);
    }
    void TearDown() override {
        EndingMusic = saved;
        std::fill(std::begin(EndingDollTable), std::end(EndingDollTable), EndingDollRow{});
        MenuTest::TearDown();
    }
    // Opens the ending and runs it until the timeline runs; every state
    // then ends at 100000 samples except the last.
    void Open(uint8_t parade) {
        OpenEnding(parade);
        CurrentScene = EndingScene;
        ASSERT_GT(FramesUntil([] { return Ending.state == EndingRunning; }), 0);
        EXPECT_EQ(MusicState.requestedBgm, kEndingMusic);
        EXPECT_EQ(MusicState.loopMusic, 0);
        MusicState.currentBgm = kEndingMusic;
        for (EndingStateRow& row : EndingStateTable) row.endPosition = 100000;
        EndingStateTable[13].endPosition = INT_MAX;
    }
    void JumpTo(int index) {
        Ending.timelineIndex = index;
        Ending.background = EndingBackgrounds[index];
        Ending.backgroundFade = 0;
    }
    int Leave() {
        FramesUntil([] { return CurrentScene != EndingScene; }, 100);
        return CurrentScene;
    }
    EndingMusicSource saved{};
};

// The demo's ending on its own music: the states end one after another and
// the last never; from the meadow's start to the arrival's the credits
// counter runs long enough for every row (with a second to spare), and the
// view up to the lantern ends while the music still plays, so that "The
// End" follows it. Every walker of the parade is a field character whose
// picture the field loads.
TEST_F(EndingTest, TheDemoTimelineRollsEveryCreditRowBeforeTheArrivalWithinItsMusic) {
    LoadEndingData();
    LoadBgmTable();
    const int music = LoadSound(DataFilePath(kBgmFolder, BgmTable[kEndingMusic].name) + ".ogg");
    ASSERT_GT(music, 0);
    const int64_t length = GetSoundLength(music);
    const int rate = GetSoundFrequency(music);
    DeleteSound(music);
    ASSERT_GT(rate, 0);
    for (int i = 1; i < kEndingStates - 1; ++i)
        EXPECT_GT(EndingStateTable[i].endPosition, EndingStateTable[i - 1].endPosition) << "state " << i;
    EXPECT_EQ(EndingStateTable[kEndingStates - 1].endPosition, INT_MAX);
    ASSERT_EQ(EndingBackgrounds[2], 1);
    ASSERT_EQ(EndingBackgrounds[11], 9);
    const double creditFrames = double(EndingStateTable[10].endPosition - EndingStateTable[1].endPosition) / rate * 60;
    EXPECT_GE(creditFrames, kCreditRows * kCreditRowFrames + 60);
    EXPECT_LT(EndingStateTable[12].endPosition, length);

    LoadObjectImageFlags();
    int walkers = 0;
    for (const EndingDollRow& row : EndingDollTable) {
        if (row.chara == 0) continue;
        ++walkers;
        EXPECT_TRUE(HasObjectPicture(400 + row.chara)) << "character " << row.chara;
    }
    EXPECT_GT(walkers, 20);
}

TEST_F(EndingTest, TimelineFollowsTheMusicPosition) {
    Open(0);
    EXPECT_EQ(Ending.background, 12);
    EXPECT_EQ(Ending.letterbox, 50);
    // Below the end of state 0 (with the 15000 of a fading background added).
    FakePosition = 100000 - 15000 - 1;
    Frames(5);
    EXPECT_EQ(Ending.timelineIndex, 0);
    EXPECT_EQ(Ending.backgroundFade, 0);
    // At its end the background fades to black first, then the state moves on.
    FakePosition = 100000 - 15000;
    Frames(21);
    EXPECT_EQ(Ending.timelineIndex, 0);
    EXPECT_EQ(Ending.backgroundFade, 252);
    Frames(1);
    EXPECT_EQ(Ending.timelineIndex, 1);
    EXPECT_EQ(Ending.background, 0);
    Frames(1);
    EXPECT_EQ(Ending.backgroundFade, 255);
    EXPECT_EQ(Ending.timelineIndex, 2) << "state 1 ends at the same place";
    EXPECT_EQ(Ending.background, 1);
    EndingStateTable[2].endPosition = INT_MAX;
    Frames(1);
    EXPECT_EQ(Ending.backgroundFade, 243) << "a running state clears the fade";

    // A state without the fade flag moves on at once.
    JumpTo(8);
    EndingStateTable[8].endPosition = 0;
    Frames(1);
    EXPECT_EQ(Ending.timelineIndex, 9);
    EXPECT_EQ(Ending.backgroundFade, 0);

    // The arrival: the letterbox closes while the arrival counter runs.
    JumpTo(11);
    EndingStateTable[11].endPosition = INT_MAX;
    Ending.lastBackground = 1;
    Ending.letterbox = 0;
    Frames(1);
    EXPECT_EQ(Ending.arrivalCounter, 0) << "restarts on a new background";
    Frames(10);
    EXPECT_EQ(Ending.arrivalCounter, 10);
    EXPECT_EQ(Ending.letterbox, 0);

    // The last state stays.
    JumpTo(13);
    EndingStateTable[13].endPosition = 0;
    Frames(40);
    EXPECT_EQ(Ending.timelineIndex, 13);
    EXPECT_EQ(Ending.background, 11);
    EXPECT_EQ(Ending.backgroundFade, 255);
}

TEST_F(EndingTest, ConfirmWaitsForTheMusicUnlessTheSkipFlagIsSet) {
    Open(0);
    Press(ButtonConfirm);
    EXPECT_EQ(Ending.state, 3) << "the music still plays";
    FakePlaying = 0;
    MusicState.currentBgm = 0;  // requested, not started yet
    Press(ButtonConfirm);
    EXPECT_EQ(Ending.state, 3);
    MusicState.currentBgm = kEndingMusic;
    Press(ButtonSpace);
    EXPECT_EQ(Ending.fadeDirection, 1);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(GetStoryFlag(kEndingFinishedFlag), 1);
    EXPECT_EQ(MusicState.requestedBgm, 0) << "silence at the end";

    SetStoryFlag(kEndingFinishedFlag, 0);
    SetStoryFlag(kStoryClearedFlag, 1);
    FakePlaying = 1;
    Open(0);
    Press(ButtonConfirm);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(GetStoryFlag(kEndingFinishedFlag), 0);
}

TEST_F(EndingTest, CreditsRunInBackgroundsOneToEightAndStartOver) {
    Open(0);
    JumpTo(2);  // background 1
    Frames(266 + 8);
    EXPECT_EQ(Ending.creditsCounter, 274);
    // Row 1 at phase 8: its texts are drawn at alpha 128.
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const DrawCommand& c) {
        return c.blendMode == kBlendAlpha && c.blendLevel == CreditAlpha(8);
    }));
    JumpTo(1);  // background 0
    Frames(1);
    EXPECT_EQ(Ending.creditsCounter, 0);
    JumpTo(2);
    Frames(3);
    EXPECT_EQ(Ending.creditsCounter, 3);

    const struct {
        int phase, alpha;
    } alphas[] = {{0, 0}, {1, 16}, {15, 240}, {16, 255}, {200, 255}, {201, 239}, {215, 15}, {216, 0}, {265, 0}};
    for (const auto& a : alphas) EXPECT_EQ(CreditAlpha(a.phase), a.alpha) << a.phase;
}

TEST_F(EndingTest, ParadeWalkersByKindAndMotion) {
    EndingDollTable[0] = {7, 1, 0, 2};  // fast, back line
    EndingDollTable[1] = {7, 2, 1, 1};  // front line, quick steps
    EndingDollTable[2] = {7, 0, 4, 0};  // back line, spinning
    EndingDollTable[3] = {7, 0, 3, 3};  // bobbing
    EndingDollTable[4] = {7, 0, 2, 0};  // turning
    const struct {
        int row, counter, divisor, pass;
        bool drawn;
        int x, y, frame;
    } cases[] = {
        {0, 600, 1, 0, true, 600, 232, 1 + 6},
        {0, 600, 1, 1, false, 0, 0, 0},
        {0, 1300, 1, 0, false, 0, 0, 0},  // off screen
        {1, 700, 1, 1, true, 168, 376, 0 + 3},
        {1, 700, 1, 0, false, 0, 0, 0},
        {2, 700, 2, 0, true, 136, 344, 0 + 6},
        {3, 720, 2, 0, true, 144, 328, 0 + 9},
        {4, 720, 2, 0, true, 112, 344, 2 + 3 * (1 + (720 / 32) % 2)},
        {5, 720, 1, 0, false, 0, 0, 0},  // no character
    };
    for (const auto& c : cases) {
        Ending.frameCounter = c.counter;
        ParadePlacement p{};
        EXPECT_EQ(PlaceParadeWalker(c.row, c.divisor, c.pass, p), c.drawn) << "row " << c.row;
        if (!c.drawn) continue;
        EXPECT_EQ(p.x, c.x) << "row " << c.row;
        EXPECT_EQ(p.y, c.y) << "row " << c.row;
        EXPECT_EQ(p.frame, c.frame) << "row " << c.row;
    }
}

TEST_F(EndingTest, ParadeIsDrawnOnlyWithItsFlag) {
    // The walkers' pictures (characters 1-3, pictures 401-403, sheet 0) as the
    // boot loads them: pictures of this test's kit.
    int kept[3][36];
    const int picture = MakeRenderTarget(32, 32, 1);
    for (int c = 0; c < 3; ++c)
        for (int f = 0; f < 36; ++f) {
            kept[c][f] = ObjectImages[401 + c][f];
            ObjectImages[401 + c][f] = picture;
        }
    std::vector<size_t> drawn;
    for (uint8_t parade : {uint8_t(0), uint8_t(1)}) {
        Open(parade);
        for (int i = 0; i < 12; ++i) EndingDollTable[i] = {uint16_t(1 + i % 3), 0, 0, 0};
        JumpTo(2);
        EndingStateTable[2].endPosition = INT_MAX;
        Ending.frameCounter = 399;  // nine walkers on screen
        Frames(1);
        drawn.push_back(GetDrawTrace().size());
        Ending.state = EndingLeaving;
        Frames(1);
    }
    EXPECT_GT(drawn[1], drawn[0]);
    for (int c = 0; c < 3; ++c)
        for (int f = 0; f < 36; ++f) ObjectImages[401 + c][f] = kept[c][f];
    DeleteImage(picture);
}

// The field's ending command (40 plain, 70 with the parade) run by the event
// interpreter until it has opened the ending.
void RunEndingCommand(uint8_t opcode) {
    ClearEventProgram(EventProgram);
    EventProgram.commands[0].opcode = opcode;
    StartEventProgram(0, 1);
    CurrentScene = FieldScene;
    for (int i = 0; i < 100 && CurrentScene == FieldScene; ++i) RunEventCommands();
}

TEST_F(EndingTest, TheFieldOpensItWithOrWithoutTheParadeAndEachVisitStartsAfresh) {
    LoadEndingData();
    const int32_t demoFirstEnd = EndingStateTable[0].endPosition;
    ASSERT_GT(demoFirstEnd, 0);
    // First visit, with the parade: run the whole timeline into the arrival
    // and leave there once the music has ended.
    RunEndingCommand(70);
    ASSERT_EQ(CurrentScene, EndingScene);
    ASSERT_GT(FramesUntil([] { return Ending.state == EndingRunning; }), 0);
    EXPECT_EQ(Ending.parade, 1);
    MusicState.currentBgm = kEndingMusic;
    for (EndingStateRow& row : EndingStateTable) row.endPosition = 0;
    EndingStateTable[12].endPosition = INT_MAX;  // stays in background 10
    ASSERT_GT(FramesUntil([] { return Ending.background == 10; }, 1000), 0);
    Frames(120);
    EXPECT_EQ(Ending.letterbox, 0);
    EXPECT_EQ(Ending.arrivalCounter, 120);
    FakePlaying = 0;
    Press(ButtonConfirm);
    EXPECT_EQ(Leave(), FieldScene);
    EXPECT_EQ(GetStoryFlag(kEndingFinishedFlag), 1);
    for (int i = 0; i < 100 && EventRun.running; ++i) RunEventCommands();
    EXPECT_FALSE(EventRun.running) << "the field faded back in and the command ended";

    // Second visit, without the parade: everything from the start again.
    FakePlaying = 1;
    RunEndingCommand(40);
    ASSERT_EQ(CurrentScene, EndingScene);
    Frames(1);
    EXPECT_EQ(Ending.state, EndingLoading);
    ASSERT_GT(FramesUntil([] { return Ending.state == EndingFading; }), 0);
    EXPECT_EQ(Ending.fadeAlpha, 255);
    EXPECT_EQ(Ending.fadeDirection, 0);
    ASSERT_GT(FramesUntil([] { return Ending.state == EndingRunning; }), 0);
    EXPECT_EQ(Ending.parade, 0);
    EXPECT_EQ(Ending.timelineIndex, 0);
    EXPECT_EQ(Ending.background, 12);
    EXPECT_EQ(Ending.letterbox, 50);
    EXPECT_EQ(Ending.frameCounter, 0);
    EXPECT_EQ(Ending.backgroundFade, 0);
    EXPECT_EQ(Ending.creditsCounter, 0);
    EXPECT_EQ(EndingStateTable[0].endPosition, demoFirstEnd) << "the timeline read again";
    // Into the arrival again: its counter restarts there.
    for (EndingStateRow& row : EndingStateTable) row.endPosition = 0;
    EndingStateTable[11].endPosition = INT_MAX;  // background 9
    ASSERT_GT(FramesUntil([] { return Ending.background == 9; }, 1000), 0);
    EXPECT_EQ(Ending.arrivalCounter, 0);
}

// In the arrival the player steps every 8 frames and the doll every 6, as
// on the road.
TEST_F(EndingTest, TheArrivalWalksThePlayerAndTheDollAtTheirOwnPaces) {
    Open(0);
    Progress.favouriteSpecies = 1;  // the field character of picture 401
    int kept[3];
    int made[3];
    for (int f = 0; f < 3; ++f) {
        kept[f] = ObjectImages[401][9 + f];
        made[f] = ObjectImages[401][9 + f] = MakeRenderTarget(32, 32, 1);
    }
    JumpTo(11);  // background 9
    EndingStateTable[11].endPosition = INT_MAX;
    const struct {
        int counter, dollFrame;
    } cases[] = {{6, 1}, {12, 0}, {18, 2}, {30, 1}};
    for (const auto& c : cases) {
        Ending.frameCounter = c.counter - 1;
        Frames(1);
        ASSERT_EQ(Ending.background, 9);
        const std::vector<DrawCommand>& trace = GetDrawTrace();
        for (int f = 0; f < 3; ++f) {
            const bool drawn = std::any_of(trace.begin(), trace.end(), [&](const DrawCommand& d) { return d.image == made[f]; });
            EXPECT_EQ(drawn, f == c.dollFrame) << "frame " << c.counter << ", doll step " << f;
        }
    }
    for (int f = 0; f < 3; ++f) {
        DeleteImage(made[f]);
        ObjectImages[401][9 + f] = kept[f];
    }
}

}  // namespace

// --- The timeline beside a model of its rules ------------------------------------------------

namespace ending_frame_model {

// One frame of the ending as its rules say, on the scene's record.
struct Model {
    EndingStateRecord& s = Ending;

    static bool Pressed(Button b) { return GetButtonCount(b) == 1; }
    void LeaveAfterFade() { s.fadeDirection = 1, s.stateAfterFade = EndingLeaving, s.state = EndingFading; }
    void Timeline() {
        s.frameCounter += 1;
        const int64_t pos = EndingMusic.position() + (EndingFadeFlags[s.background] == 1 ? 15000 : 0);
        if (EndingStateTable[s.timelineIndex].endPosition > pos) {
            s.backgroundFade = std::max(s.backgroundFade - 12, 0);
        } else if (EndingFadeFlags[s.timelineIndex] == 1) {
            s.backgroundFade += 12;
            if (s.backgroundFade >= 255) s.backgroundFade = 255, s.timelineIndex = std::min(s.timelineIndex + 1, 13);
        } else {
            s.timelineIndex = std::min(s.timelineIndex + 1, 13);
        }
        s.background = EndingBackgrounds[s.timelineIndex];
        if (Pressed(ButtonConfirm) && GetStoryFlag(kStoryClearedFlag)) return LeaveAfterFade();  // the skip
        if (s.background >= 9) {
            s.arrivalCounter += 1;
            s.letterbox = std::max(s.letterbox - 1, 0);
            if (s.background != s.lastBackground) s.arrivalCounter = 0;
        } else {
            s.letterbox = std::min(s.letterbox + 1, 50);
        }
        s.lastBackground = s.background;
        const bool waiting = MusicState.requestedBgm == kEndingMusic && MusicState.currentBgm != kEndingMusic;
        if (!waiting && !EndingMusic.playing() &&
            (Pressed(ButtonConfirm) || Pressed(ButtonCancel) || Pressed(ButtonSpace))) {
            SetStoryFlag(kEndingFinishedFlag, 1);
            return LeaveAfterFade();
        }
        if (s.background >= 1 && s.background <= 8) s.creditsCounter += 1;
        else s.creditsCounter = 0;
    }
    void Frame() {
        if (s.state == EndingFading) {
            s.fadeAlpha += s.fadeDirection == 1 ? 6 : -6;
            if (s.fadeDirection == 1 && s.fadeAlpha >= 255) s.fadeAlpha = 255, s.state = s.stateAfterFade;
            if (s.fadeDirection != 1 && s.fadeAlpha <= 0) s.fadeAlpha = 0, s.state = s.stateAfterFade;
        } else if (s.state == EndingRunning) {
            Timeline();
        } else {
            return;
        }
        DrawCredits();
    }
};

}  // namespace ending_frame_model

// The timeline in every state of it (before and at its end position, with
// and without the skip flag, with the music playing, ended or not yet
// started, the background fade, letterbox and counters at their edges) and
// the fades, under every set of the three buttons it reads (each is read by
// its first frame only), beside the model: the whole record, the flags of
// the progress record, the music record, the next scene, the sounds and the
// whole draw list, over two visits in a row.
TEST_F(EndingTest, EveryKeySetInEveryStepFollowsTheModel) {
    namespace fk = frame_key_subsets;
    static constexpr Button kKeys[] = {ButtonConfirm, ButtonCancel, ButtonSpace};
    struct Start {
        std::string name;
        EndingStateRecord record{};
        int64_t position;
        int playing;
        uint8_t skipFlag, currentMusic;
    };
    std::vector<Start> starts;
    for (int index : {0, 1, 2, 7, 8, 10, 11, 12, 13})
        for (int variant = 0; variant < 2; ++variant)
            for (int64_t position : {50000, 200000})
                for (int music = 0; music < 3; ++music)
                    for (uint8_t skip : {0, 1}) {
                        EndingStateRecord r{};
                        std::memset(&r, 0, sizeof r);
                        r.state = EndingRunning, r.returnScene = FieldScene, r.stateAfterFade = EndingRunning;
                        r.timelineIndex = index, r.background = EndingBackgrounds[index];
                        r.frameCounter = 500 + index, r.arrivalCounter = 30, r.parade = uint8_t(variant);
                        r.backgroundFade = variant ? 250 : 0;
                        r.letterbox = variant ? (r.background >= 9 ? 0 : 50) : 25;
                        r.creditsCounter = variant ? 0 : 300;
                        r.lastBackground = variant ? 5 : r.background;
                        static const char* const kMusic[3] = {"playing", "ended", "not started"};
                        starts.push_back({"state " + std::to_string(index) + (variant ? " at the edges" : "") +
                                              ", position " + std::to_string(position) + ", music " + kMusic[music] +
                                              (skip ? ", skip flag" : ""),
                                          r, position, music == 0 ? 1 : 0, skip,
                                          uint8_t(music == 2 ? 0 : kEndingMusic)});
                    }
    for (uint8_t direction : {0, 1})
        for (int32_t alpha : {255, 6, 0, 250}) {
            EndingStateRecord r{};
            std::memset(&r, 0, sizeof r);
            r.state = EndingFading, r.returnScene = FieldScene, r.fadeDirection = direction;
            r.stateAfterFade = direction ? EndingLeaving : EndingRunning, r.fadeAlpha = alpha;
            r.background = 1, r.timelineIndex = 2, r.letterbox = 50, r.creditsCounter = 10;
            starts.push_back({"fade " + std::to_string(direction) + " at " + std::to_string(alpha), r, 0, 1, 0,
                              kEndingMusic});
        }

    int compared = 0;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        Open(1);
        const fk::ProgressParts progress = fk::ProgressParts::Take();
        const MusicStateRecord music = MusicState;
        for (const Start& start : starts) {
            const auto lay = [&] {
                progress.Put();
                SetStoryFlag(kStoryClearedFlag, start.skipFlag);
                MusicState = music;
                MusicState.requestedBgm = kEndingMusic, MusicState.currentBgm = start.currentMusic;
                FakePosition = start.position, FakePlaying = start.playing;
                std::memcpy(&Ending, &start.record, sizeof Ending);
                CurrentScene = EndingScene;
            };
            struct Parts {
                EndingStateRecord record{};
                fk::ProgressParts progress;
                MusicStateRecord music{};
            };
            const auto take = [] {
                Parts o;
                std::memcpy(&o.record, &Ending, sizeof o.record);
                o.progress = fk::ProgressParts::Take();
                std::memcpy(&o.music, &MusicState, sizeof o.music);
                return o;
            };
            // The ending requests no sound of its own.
            const auto model = [] {
                ending_frame_model::Model model;
                model.Frame();
                return std::vector<int>{};
            };
            const auto compare = [](const Parts& code, const Parts& want) {
                EXPECT_EQ(std::memcmp(&code.record, &want.record, sizeof code.record), 0)
                    << "state " << code.record.state << "/" << want.record.state << " index "
                    << code.record.timelineIndex << "/" << want.record.timelineIndex << " letterbox "
                    << code.record.letterbox << "/" << want.record.letterbox << " credits "
                    << code.record.creditsCounter << "/" << want.record.creditsCounter;
                EXPECT_TRUE(code.progress == want.progress) << "finished flag " << GetStoryFlag(kEndingFinishedFlag);
                EXPECT_EQ(std::memcmp(&code.music, &want.music, sizeof code.music), 0);
            };
            compared += fk::EveryKeySetBeside(kKeys, {1}, start.name, lay, EndingSceneUpdate, model, take, compare);
            if (HasFailure()) break;
        }
        fk::ReleaseKeys();
        progress.Put();
        MusicState = music;
        if (HasFailure()) break;
        Ending.state = EndingRunning, Ending.fadeAlpha = 0;
        SetStoryFlag(kStoryClearedFlag, 1);
        Press(ButtonConfirm);
        EXPECT_EQ(Leave(), FieldScene);
        SetStoryFlag(kStoryClearedFlag, 0);
    }
    fk::ReleaseKeys();
    EXPECT_EQ(compared, 2 * (9 * 2 * 2 * 3 * 2 + 8) * 8);
}
