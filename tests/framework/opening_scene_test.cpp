// The opening movie: it plays to its end or is skipped with a fade to white,
// at the music volume, and the title then fades in from white.
#include "scene_fixture.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "platform/movie.h"
#include "platform/system.h"
#include "menus/draw_compare.h"

namespace {

class Opening : public DemoSceneTest {
protected:
    void SetUp() override {
        DemoSceneTest::SetUp();
        OpeningState = {};
        TitleState = {};
        CurrentScene = OpeningScene;
    }
    void TearDown() override {
        if (OpeningState.movie > 0) DeleteMovie(OpeningState.movie);
        OpeningState = {};
        DemoSceneTest::TearDown();
    }
    // One frame, with the fake clock moved on by one frame.
    void Frame() {
        AdvanceFakeClock(kFrameMicroseconds);
        Frames(1);
    }
    // The movie's picture drawn in the last frame.
    bool MovieDrawn() const {
        for (const DrawCommand& c : GetDrawTrace())
            if (c.image == OpeningState.movie && c.kind == DrawKind::Quad) return true;
        return false;
    }
};

TEST_F(Opening, TheMoviePlaysToItsEndThenTheTitleFadesInFromWhite) {
    Frame();
    ASSERT_GT(OpeningState.movie, 0);
    EXPECT_EQ(OpeningState.step, 1);
    EXPECT_EQ(OpeningState.frameCount, 60);  // the demo movie: 4 s at 15 frames a second
    EXPECT_EQ(GetMovieStateToImage(OpeningState.movie), 1);
    Frame();
    EXPECT_TRUE(MovieDrawn());
    const int movie = OpeningState.movie;
    int frames = 2;
    while (CurrentScene == OpeningScene && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 240, 3);  // four seconds at 60 frames a second
    EXPECT_EQ(CurrentScene, TitleScene);
    EXPECT_EQ(OpeningState.movie, 0);
    EXPECT_FALSE(IsMovie(movie));  // freed; the next visit loads it again
    EXPECT_EQ(TitleState.whiteOut, 1);
    EXPECT_EQ(TitleState.fadeLevel, 255);
    // The title's loading and fade-in are white.
    Frames(1);
    const auto& trace = GetDrawTrace();
    const bool white = std::any_of(trace.begin(), trace.end(), [](const DrawCommand& c) {
        return c.kind == DrawKind::Fill && c.target == TintScreen && c.colour[0] == 255;
    });
    EXPECT_TRUE(white);
}

TEST_F(Opening, ConfirmOrCancelSkipsWithAFadeToWhite) {
    for (Button button : {ButtonConfirm, ButtonCancel, ButtonSpace}) {
        OpeningState.step = OpeningWaitingForMovie;
        OpeningState.fadeLevel = 0;
        CurrentScene = OpeningScene;
        Frame();
        Frame();
        ASSERT_EQ(OpeningState.step, 1);
        HoldButton(button);
        EXPECT_EQ(OpeningState.step, 3) << +button;
        int frames = 0;
        while (CurrentScene == OpeningScene && frames < 100) {
            Frame();
            ++frames;
        }
        // 255 / 12 per frame: 22 frames of fading, then the hand-over.
        EXPECT_EQ(frames, 23) << +button;
        EXPECT_EQ(CurrentScene, TitleScene);
        EXPECT_EQ(TitleState.whiteOut, 1);
    }
}

TEST_F(Opening, TheMoviePlaysAtTheMusicVolumeAndFadesItsSoundWithThePicture) {
    for (uint8_t percent : {0, 100, 50}) {
        Settings.bgmVolume = percent;
        OpeningState.step = OpeningWaitingForMovie;
        if (OpeningState.movie > 0) DeleteMovie(OpeningState.movie);
        OpeningState.movie = 0;
        Frame();
        EXPECT_EQ(GetMovieVolumeToImage(OpeningState.movie), static_cast<int>(PercentToVolume(percent))) << +percent;
    }
    HoldButton(ButtonCancel);
    Frame();  // fade level 12
    const int full = static_cast<int>(PercentToVolume(50));
    EXPECT_EQ(GetMovieVolumeToImage(OpeningState.movie), static_cast<int>(PercentToVolume(50) * (255 - 12) / 255));
    EXPECT_LT(GetMovieVolumeToImage(OpeningState.movie), full);
}

TEST_F(Opening, AMissingMovieShowsWhiteAndGoesOnToTheTitle) {
    SetGameFolder(folder.path);  // an empty game folder
    Frame();
    EXPECT_EQ(OpeningState.movie, -1);
    Frame();
    EXPECT_EQ(OpeningState.step, 2);
    Frame();
    EXPECT_EQ(CurrentScene, TitleScene);
}

namespace opening_model {

// What a frame writes: the opening's and the title's records, the scene and
// the frame's whole drawing.
struct World {
    OpeningStateRecord opening{};
    TitleStateRecord title{};
    int scene;
    std::vector<DrawCommand> drawn;
};

World Take(std::vector<DrawCommand> drawn) {
    World w;
    std::memcpy(&w.opening, &OpeningState, sizeof w.opening);
    std::memcpy(&w.title, &TitleState, sizeof w.title);
    w.scene = CurrentScene;
    w.drawn = std::move(drawn);
    return w;
}

// Playing: the movie's end hands over, else a skip button starts the fade;
// fading: 12 more white per frame up to the hand-over.
struct Model {
    void Frame() {
        OpeningStateRecord& o = OpeningState;
        auto pressed = [](Button b) { return GetButtonCount(b) == 1; };
        if (o.step == OpeningPlaying) {
            if (GetMovieStateToImage(o.movie) != 1 || TellMovieToFrame(o.movie) > o.frameCount)
                o.step = OpeningHandingOver;
            else if (pressed(ButtonConfirm) || pressed(ButtonCancel) ||
                     pressed(ButtonSpace))
                o.step = OpeningFadingOut;
        } else if (o.step == OpeningFadingOut) {
            o.fadeLevel += 12;
            if (o.fadeLevel > 255) o.fadeLevel = 255, o.step = OpeningHandingOver;
        }
    }
};

constexpr Button kButtons[] = {ButtonConfirm, ButtonCancel, ButtonSpace};

void SetButtons(unsigned subset, int count) {
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (subset >> i & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[kButtons[i]]] = count;
}

}  // namespace opening_model

// The playing movie (going on, at its last frame, past it) and the fade to
// white (at its start and at its last step) under every set of Z, X and
// Space pressed in one frame (and held), beside the model: the records, the
// scene and the frame's whole drawing must match, over two visits in a row,
// the second on what the first left.
TEST_F(Opening, EveryFrameMatchesItsRulesUnderEveryButtonSet) {
    using namespace opening_model;
    Frame();
    ASSERT_EQ(OpeningState.step, OpeningPlaying);
    const OpeningStateRecord playing = OpeningState;
    struct Start {
        const char* name;
        OpeningStep step;
        int32_t fadeLevel, frameCount;
    };
    const Start starts[] = {
        {"playing", OpeningPlaying, 0, playing.frameCount},
        {"playing, past its last frame", OpeningPlaying, 0, -1},
        {"fading from the start", OpeningFadingOut, 0, playing.frameCount},
        {"fading, the last step", OpeningFadingOut, 250, playing.frameCount},
    };
    int failures = 0;
    for (const Start& start : starts)
        for (unsigned subset = 0; subset < (1u << std::size(kButtons)); ++subset)
            for (int count : {1, 17}) {
                if (subset == 0 && count != 1) continue;
                OpeningState = playing;
                TitleState = {};
                for (int visit = 0; visit < 2 && failures < 5; ++visit) {
                    OpeningState.step = start.step;
                    OpeningState.fadeLevel = start.fadeLevel;
                    OpeningState.frameCount = start.frameCount;
                    CurrentScene = OpeningScene;
                    const OpeningStateRecord before = OpeningState;
                    const TitleStateRecord title = TitleState;
                    SetButtons(subset, count);
                    ResetDrawTrace();
                    OpeningSceneUpdate();
                    const World code = Take(GetDrawTrace());
                    OpeningState = before;
                    TitleState = title;
                    CurrentScene = OpeningScene;
                    Model{}.Frame();
                    const World model = Take(ModelDrawList(DrawOpening));
                    SetButtons(0, 0);
                    std::string d;
                    if (std::memcmp(&code.opening, &model.opening, sizeof code.opening) != 0) d = "opening record";
                    else if (std::memcmp(&code.title, &model.title, sizeof code.title) != 0) d = "title record";
                    else if (code.scene != model.scene) d = "scene";
                    else if (std::string draw = DrawListDifference(code.drawn, model.drawn); !draw.empty())
                        d = "drawing: " + draw;
                    if (!d.empty()) {
                        ADD_FAILURE() << start.name << ", buttons " << subset << " held " << count << ", visit "
                                      << visit << ": " << d;
                        ++failures;
                    }
                    OpeningState = code.opening;  // the next visit goes on from what the code left
                    TitleState = code.title;
                }
            }
    OpeningState = playing;
}

}  // namespace
