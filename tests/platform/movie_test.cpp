// Movies: frame count, play clock, pausing, decoded pictures, the sound track
// and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo_writer.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/movie.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/harness.h"
#include "support/temp_folder.h"

namespace {

// Ten frames at ten frames per second, shared by the tests (encoding is slow
// under the sanitizers).
const std::vector<uint8_t>& TenFrames() {
    // The local static encodes the movie on the first call and keeps it until the program ends.
    // Callers ask for data() and size() in two separate calls, which fit together because both
    // reach this one vector.
    static const std::vector<uint8_t> bytes = EncodeTheoraMovie(64, 48, 10, 10, false);
    return bytes;
}

// How long one frame lasts on the fake clock: ten of these make the whole movie of 1 s.
constexpr int64_t kTenthSecond = 100000;

class MovieTest : public KitNoGraphicsTest {};

TEST_F(MovieTest, PlayClockRunsTheFramesOnceAndStopsAfterTheLast) {
    const int movie = LoadMovieFromMemory(TenFrames().data(), TenFrames().size());
    ASSERT_GT(movie, 0);
    EXPECT_EQ(GetMovieTotalFrame(movie), 10);
    int width = 0, height = 0;
    GetImageSize(movie, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(GetMovieStateToImage(movie), 0);
    EXPECT_EQ(TellMovieToFrame(movie), 0);

    ASSERT_EQ(PlayMovieToImage(movie, 1, 0), 0);
    EXPECT_EQ(GetMovieStateToImage(movie), 1);
    // The extra 5000 puts the clock inside frame 3 instead of on its edge: 305000 / 100000 gives 3
    // with room on both sides, so rounding can't make it 2.
    AdvanceFakeClock(3 * kTenthSecond + 5000);
    EXPECT_EQ(TellMovieToFrame(movie), 3);
    EXPECT_EQ(UpdateMovieImage(movie), 3);

    // The clock is now at 1005000, past the end at 1000000. The movie stopped by itself, and its
    // position is the frame count, 10, one more than the last picture's index.
    AdvanceFakeClock(7 * kTenthSecond);
    EXPECT_EQ(GetMovieStateToImage(movie), 0);
    EXPECT_EQ(TellMovieToFrame(movie), 10);
    EXPECT_EQ(UpdateMovieImage(movie), 9);  // the last picture stays

    // Played again after its end, it starts from the top.
    PlayMovieToImage(movie, 1, 0);
    EXPECT_EQ(TellMovieToFrame(movie), 0);
    EXPECT_EQ(GetMovieStateToImage(movie), 1);
    EXPECT_EQ(DeleteMovie(movie), 0);
}

TEST_F(MovieTest, PauseHoldsThePositionAndLoopingWrapsRound) {
    const int movie = LoadMovieFromMemory(TenFrames().data(), TenFrames().size());
    ASSERT_GT(movie, 0);
    PlayMovieToImage(movie, 1, 0);
    AdvanceFakeClock(4 * kTenthSecond + 5000);
    PauseMovieToImage(movie);
    EXPECT_EQ(GetMovieStateToImage(movie), 0);
    // The pause lasts three times the movie's length, so a clock that went on running would show
    // up in the position.
    AdvanceFakeClock(30 * kTenthSecond);
    EXPECT_EQ(TellMovieToFrame(movie), 4);
    // Playing after a pause goes on from the held 405000, not from the top. With 800000 more that
    // is 1205000, and one round of 1000000 taken off leaves 205000, which is frame 2.
    PlayMovieToImage(movie, kPlayLoop, 0);
    AdvanceFakeClock(8 * kTenthSecond);  // 1.2 s into a 1 s movie
    EXPECT_EQ(GetMovieStateToImage(movie), 1);
    EXPECT_EQ(TellMovieToFrame(movie), 2);
    EXPECT_EQ(UpdateMovieImage(movie), 2);
    DeleteMovie(movie);
}

TEST_F(MovieTest, DecodedPicturesFollowTheFrames) {
    const int movie = LoadMovieFromMemory(TenFrames().data(), TenFrames().size());
    ASSERT_GT(movie, 0);
    int width = 0, height = 0;
    const uint8_t* rgba = nullptr;
    // Loading alone gives no picture: the first UpdateMovieImage brings it, even though the movie
    // isn't playing yet.
    EXPECT_FALSE(GetMovieFramePixels(movie, &width, &height, &rgba));
    UpdateMovieImage(movie);
    ASSERT_TRUE(GetMovieFramePixels(movie, &width, &height, &rgba));
    // Frame 0 is bluish (40, 60, 200) with the white block at the left.
    EXPECT_NEAR(rgba[0], 40, 12);
    // Theora is lossy, so colours are compared within 12 steps instead of exactly.
    EXPECT_NEAR(rgba[2], 200, 12);
    // The red byte of the pixel at x 4 in row 24, the middle of 48 rows: (24 * 64 + 4) * 4 = 6160,
    // with four bytes a pixel and no padding between rows.
    const size_t middleLeft = (static_cast<size_t>(24) * 64 + 4) * 4;
    EXPECT_GT(rgba[middleLeft], 220);
    PlayMovieToImage(movie, 1, 0);
    AdvanceFakeClock(9 * kTenthSecond + 5000);
    EXPECT_EQ(UpdateMovieImage(movie), 9);
    ASSERT_TRUE(GetMovieFramePixels(movie, &width, &height, &rgba));
    // The last frame is reddish (220, 60, 40), the block at the right.
    EXPECT_NEAR(rgba[0], 220, 12);
    EXPECT_NEAR(rgba[2], 40, 12);
    // Green is checked because red can't tell the two apart: the background's red is 220, close to
    // white's. Its green is 60, so a low value shows that the block has left this place.
    EXPECT_LT(rgba[middleLeft + 1], 120);
    DeleteMovie(movie);
}

TEST_F(MovieTest, DamagedOrForeignFilesAreRefused) {
    const std::vector<uint8_t> cut(TenFrames().begin(), TenFrames().begin() + 60);
    std::vector<uint8_t> noise(4096);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
    // A tenth of a second of stereo sound. It makes a valid Ogg file without a picture track, so
    // the refusal can't come from damage.
    std::vector<int16_t> tone(4410 * 2, 1000);
    const std::vector<uint8_t> soundOnly = EncodeOggVorbis(tone, 2, 44100);
    // The cast gives the three pointers one type, which a braced list in a range-based for needs:
    // `cut` and `soundOnly` are const, `noise` is not.
    for (const std::vector<uint8_t>* bytes : {&cut, static_cast<const std::vector<uint8_t>*>(&noise), &soundOnly}) EXPECT_EQ(LoadMovieFromMemory(bytes->data(), bytes->size()), -1);
    EXPECT_EQ(LoadMovieFromMemory(nullptr, 0), -1);
    EXPECT_EQ(LoadMovie("dat\\missing.ogv"), -1);
    // Calls with a handle that is not a movie answer -1.
    EXPECT_EQ(GetMovieTotalFrame(12345), -1);
    EXPECT_EQ(PlayMovieToImage(12345, 1), -1);
    EXPECT_EQ(GetMovieStateToImage(12345), -1);
    EXPECT_EQ(SetMovieVolumeToImage(100, 12345), -1);
}

TEST_F(MovieTest, SoundTrackLoadsWithTheMovieAndGoesWithIt) {
    TempFolder folder;
    SetGameFolder(folder.path);
    DemoWriter writer{folder.path, {}};
    writer.WriteFile("dat\\op.ogv", EncodeTheoraMovie(32, 32, 6, 6, true));
    SetSoundPullMode(true);
    const int before = SoundCount();
    const int movie = LoadMovie("dat\\op.ogv");
    ASSERT_GT(movie, 0);
    EXPECT_EQ(GetMovieTotalFrame(movie), 6);
    // The movie's sound track counts as one sound. Comparing with `before` instead of 0 keeps the
    // test independent of sounds already loaded.
    EXPECT_EQ(SoundCount(), before + 1);
    EXPECT_EQ(SetMovieVolumeToImage(300, movie), 0);
    PlayMovieToImage(movie, 1, 0);
    EXPECT_EQ(GetMovieStateToImage(movie), 1);
    // A deleted image takes its movie with it.
    DeleteImage(movie);
    EXPECT_FALSE(IsMovie(movie));
    // The movie was still playing when its image was deleted, so its sound must go without being
    // stopped first.
    EXPECT_EQ(SoundCount(), before);
    SetSoundPullMode(false);
    SetGameFolder("");
}

}  // namespace
