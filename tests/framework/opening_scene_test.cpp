// The opening movie: it plays to its end or is skipped with a fade to white,
// at the music volume, and the title then fades in from white.
#include "scene_fixture.h"

#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "platform/movie.h"
#include "platform/system.h"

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

}  // namespace
