// Kit sounds and the mixer, in pull mode: every position is exact; and the
// mixer without a device, keeping time by the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>

#include "demo_writer.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/sound_pull.h"
#include "support/temp_folder.h"

namespace {

// A ramp that names every frame: sample i is i * 7 (mod a 16-bit range).
std::vector<int16_t> Ramp(int frames, int channels = 1) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) s[i * channels + c] = static_cast<int16_t>((i * 7 + c * 1000) % 30000);
    return s;
}

class SoundTest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        SetLogEcho(false);
        TakeLogLines();
        ForgetUnreadableFiles();
        SetGameFolder(folder.path);
        SetSoundFileFunctions(nullptr);
        SetSoundPullMode(true);
        SetSoundDataMode(kSoundDecoded);
    }
    void TearDown() override {
        SoundShutdown();
        SetGameFolder(".");
        SetLogEcho(true);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder.path + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(SoundTest, AWavPlaysItsSamplesExactlyOnBothChannelsAndStopsAtItsEnd) {
    Write("ramp.wav", MakeWavBytes(Ramp(1000), 1, kMixerFrequency));
    const int s = LoadSound("ramp.wav", 3, -1);
    ASSERT_GT(s, 0);
    EXPECT_EQ(GetSoundLength(s), 1000);
    EXPECT_EQ(GetSoundFrequency(s), kMixerFrequency);
    ASSERT_EQ(PlaySound(s, kPlayBackground, 1), 0);

    std::vector<int16_t> out(1200 * 2);
    MixSoundSamples(out.data(), 1200);
    const std::vector<int16_t> ramp = Ramp(1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[2 * i], ramp[i]) << i;
        ASSERT_EQ(out[2 * i + 1], ramp[i]) << i;
    }
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_EQ(IsSoundPlaying(s), 0);
    EXPECT_EQ(GetSoundPosition(s), 0);  // a finished play starts over next time
}

TEST_F(SoundTest, ALoopingPlayJumpsBackToItsLoopPositionOnTheExactSample) {
    Write("ramp.wav", MakeWavBytes(Ramp(1000), 1, kMixerFrequency));
    const int s = LoadSound("ramp.wav");
    ASSERT_EQ(SetSoundLoopBackPosition(s, 300), 0);
    EXPECT_EQ(SetSoundLoopEndPosition(s, 1000), -1);  // an end must lie below the length
    PlaySound(s, kPlayLoop, 1);
    const std::vector<int16_t> ramp = Ramp(1000);
    const std::vector<int16_t> out = PullLeft(1000 + 700 + 5);
    EXPECT_EQ(out[999], ramp[999]);
    EXPECT_EQ(out[1000], ramp[300]);         // the frame after the end is the loop position
    EXPECT_EQ(out[1699], ramp[999]);
    EXPECT_EQ(out[1700], ramp[300]);         // and again
    EXPECT_EQ(GetSoundPosition(s), 305);
    EXPECT_EQ(IsSoundPlaying(s), 1);

    // A loop end inside the sound wraps there instead.
    ASSERT_EQ(SetSoundLoopEndPosition(s, 500), 0);
    SetSoundPosition(s, 490);
    const std::vector<int16_t> wrapped = PullLeft(12);
    EXPECT_EQ(wrapped[9], ramp[499]);
    EXPECT_EQ(wrapped[10], ramp[300]);
}

TEST_F(SoundTest, VolumeScalesTheSamplesAndOverlappingPlaysAddUpToTheirBufferCount) {
    std::vector<int16_t> flat(100, 1000);
    Write("flat.wav", MakeWavBytes(flat, 1, kMixerFrequency));
    const int s = LoadSound("flat.wav", 3, -1);
    SetSoundVolume(s, 128);
    EXPECT_EQ(GetSoundVolume(s), 128);
    PlaySound(s, kPlayBackground, 1);
    EXPECT_EQ(PullLeft(1)[0], 1000 * 128 / 255);

    SetSoundVolume(s, 300);  // clamped
    EXPECT_EQ(GetSoundVolume(s), 255);
    for (int i = 0; i < 3; ++i) PlaySound(s, kPlayBackground, 1);  // three buffers: one play restarted
    EXPECT_EQ(PullLeft(1)[0], 3000);

    // Stopping keeps the position; restart 0 continues there.
    StopSound(s);
    EXPECT_EQ(IsSoundPlaying(s), 0);
    EXPECT_EQ(PullLeft(1)[0], 0);
    EXPECT_EQ(GetSoundPosition(s), 1);
    PlaySound(s, kPlayBackground, 0);
    PullLeft(9);
    EXPECT_EQ(GetSoundPosition(s), 10);
}

TEST_F(SoundTest, LoudPlaysSaturateInsteadOfWrapping) {
    Write("loud.wav", MakeWavBytes(std::vector<int16_t>(10, 30000), 1, kMixerFrequency));
    const int s = LoadSound("loud.wav", 2, -1);
    PlaySound(s, kPlayBackground, 1);
    PlaySound(s, kPlayBackground, 1);
    EXPECT_EQ(PullLeft(1)[0], 32767);
}

TEST_F(SoundTest, OggVorbisDecodedAndStreamedGiveTheSameSamplesAlsoAcrossTheLoop) {
    std::vector<int16_t> tone(20000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(((i / 50) % 2 ? 8000 : -8000));
    Write("tone.ogg", EncodeOggVorbis(tone, 1, kMixerFrequency));
    const int decoded = LoadSound("tone.ogg");
    SetSoundDataMode(kSoundStreamed);
    const int streamed = LoadSound("tone.ogg");
    SetSoundDataMode(kSoundDecoded);
    ASSERT_GT(decoded, 0);
    ASSERT_GT(streamed, 0);
    EXPECT_EQ(GetSoundLength(decoded), 20000);
    EXPECT_EQ(GetSoundLength(streamed), 20000);

    SetSoundLoopBackPosition(streamed, 12345);
    PlaySound(decoded, kPlayBackground, 1);
    const std::vector<int16_t> reference = PullLeft(20000);
    PlaySound(streamed, kPlayLoop, 1);
    const std::vector<int16_t> first = PullLeft(20000);
    EXPECT_EQ(first, reference);
    const std::vector<int16_t> after = PullLeft(100);
    EXPECT_EQ(GetSoundPosition(streamed), 12345 + 100);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), reference.begin() + 12345));
}

TEST_F(SoundTest, UnreadableFilesFailWithMinusOneAndBadHandlesAreRefused) {
    Write("junk.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    Write("junk.ogg", {'O', 'g', 'g', 'S', 0, 0, 0});
    EXPECT_EQ(LoadSound("missing.wav"), -1);
    EXPECT_EQ(LoadSound("junk.wav"), -1);
    EXPECT_EQ(LoadSound("junk.ogg"), -1);
    SetSoundDataMode(kSoundStreamed);
    EXPECT_EQ(LoadSound("junk.ogg"), -1);
    SetSoundDataMode(kSoundDecoded);
    EXPECT_EQ(LoadSound("missing.wav"), -1);
    // Each file is logged once, however often it is asked for.
    EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"missing.wav can't be read\n", "junk.wav can't be read\n",
                                                        "junk.ogg can't be read\n"}));
    EXPECT_EQ(SoundCount(), 0);
    for (int bad : {0, -1, 999}) {
        EXPECT_EQ(PlaySound(bad, kPlayBackground, 1), -1);
        EXPECT_EQ(SetSoundVolume(bad, 10), -1);
        EXPECT_EQ(IsSoundPlaying(bad), -1);
        EXPECT_EQ(GetSoundPosition(bad), -1);
        EXPECT_EQ(DeleteSound(bad), -1);
    }
    Write("ok.wav", MakeWavBytes(Ramp(10), 1, kMixerFrequency));
    const int s = LoadSound("ok.wav");
    EXPECT_EQ(SetSoundPosition(s, 10), -1);
    EXPECT_EQ(SetSoundLoopBackPosition(s, 10), -1);
    EXPECT_EQ(DeleteSound(s), 0);
    EXPECT_EQ(PlaySound(s, kPlayBackground, 1), -1);  // a deleted handle stays dead
    EXPECT_GT(LoadSound("ok.wav"), s);
}

TEST_F(SoundTest, AStereoSoundAtAnotherRateKeepsItsChannelsAndCountsItsOwnFrames) {
    Write("half.wav", MakeWavBytes(Ramp(100, 2), 2, kMixerFrequency / 2));
    const int s = LoadSound("half.wav");
    EXPECT_EQ(GetSoundLength(s), 100);
    PlaySound(s, kPlayBackground, 1);
    std::vector<int16_t> out(8);
    MixSoundSamples(out.data(), 4);
    const std::vector<int16_t> ramp = Ramp(100, 2);
    EXPECT_EQ(out, (std::vector<int16_t>{ramp[0], ramp[1], ramp[0], ramp[1], ramp[2], ramp[3], ramp[2], ramp[3]}));
    EXPECT_EQ(GetSoundPosition(s), 2);
}

// No device can be opened: nothing is heard, yet every play keeps time as a
// device would, by the clock (the fake clock here), so whatever waits for a
// sound's end or reads a piece's position behaves as with sound.
class NoDevice : public SoundTest {
protected:
    std::optional<NoSoundDevice> noDevice;
    void SetUp() override {
        SoundTest::SetUp();
        UseFakeClock(true);
        SetFakeClock(5'000'000);
        noDevice.emplace();
    }
    void TearDown() override {
        noDevice.reset();
        UseFakeClock(false);
        SoundTest::TearDown();
    }
    static void Milliseconds(int64_t ms) { AdvanceFakeClock(ms * 1000); }
};

TEST_F(NoDevice, APlayMadeOnceEndsWhenItsLengthHasPlayed) {
    Write("second.wav", MakeWavBytes(Ramp(kMixerFrequency), 1, kMixerFrequency));  // one second
    const int s = LoadSound("second.wav");
    ASSERT_EQ(PlaySound(s, kPlayBackground, 1), 0);
    EXPECT_EQ(IsSoundPlaying(s), 1);
    Milliseconds(500);
    EXPECT_EQ(GetSoundPosition(s), kMixerFrequency / 2);
    EXPECT_EQ(IsSoundPlaying(s), 1);
    AdvanceFakeClock(499'978);  // 44099 frames in all: the last one is still to play
    EXPECT_EQ(GetSoundPosition(s), kMixerFrequency - 1);
    EXPECT_EQ(IsSoundPlaying(s), 1);
    AdvanceFakeClock(22);  // one second
    EXPECT_EQ(IsSoundPlaying(s), 0);
    EXPECT_EQ(GetSoundPosition(s), 0);  // a finished play starts over next time
    // The failure to open a device was logged once.
    const std::vector<std::string> lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u) << lines[0];
}

TEST_F(NoDevice, ALoopingPlayWrapsAtItsLoopPointsAndPlaysUntilStopped) {
    Write("second.wav", MakeWavBytes(Ramp(kMixerFrequency), 1, kMixerFrequency));
    const int s = LoadSound("second.wav");
    ASSERT_EQ(SetSoundLoopBackPosition(s, 30000), 0);
    PlaySound(s, kPlayLoop, 1);
    Milliseconds(1500);  // 66150 frames: to the end (44100), then 22050 more over loops of 14100
    EXPECT_EQ(GetSoundPosition(s), 30000 + 22050 % 14100);
    Milliseconds(60'000);
    EXPECT_EQ(IsSoundPlaying(s), 1);
    // A loop end inside the sound wraps there.
    ASSERT_EQ(SetSoundLoopEndPosition(s, 40000), 0);
    SetSoundPosition(s, 39000);
    Milliseconds(100);  // 4410 frames: 1000 to the loop end, then 3410 from 30000
    EXPECT_EQ(GetSoundPosition(s), 33410);
    // Stopped, it keeps its place while the clock runs; restart 0 goes on from there.
    StopSound(s);
    Milliseconds(10'000);
    EXPECT_EQ(IsSoundPlaying(s), 0);
    EXPECT_EQ(GetSoundPosition(s), 33410);
    PlaySound(s, kPlayLoop, 0);
    Milliseconds(10);
    EXPECT_EQ(GetSoundPosition(s), 33410 + 441);
}

TEST_F(NoDevice, PlaysCountFromWhenTheyStartAtTheirOwnRate) {
    Write("full.wav", MakeWavBytes(Ramp(kMixerFrequency), 1, kMixerFrequency));
    Write("half.wav", MakeWavBytes(Ramp(kMixerFrequency / 2, 2), 2, kMixerFrequency / 2));  // one second too
    const int full = LoadSound("full.wav");
    const int half = LoadSound("half.wav");
    PlaySound(full, kPlayBackground, 1);
    Milliseconds(200);
    PlaySound(half, kPlayBackground, 1);
    Milliseconds(300);
    EXPECT_EQ(GetSoundPosition(full), kMixerFrequency / 2);
    EXPECT_EQ(GetSoundPosition(half), kMixerFrequency / 2 * 3 / 10);  // its own frames
    Milliseconds(500);
    EXPECT_EQ(IsSoundPlaying(full), 0);
    EXPECT_EQ(IsSoundPlaying(half), 1);
    Milliseconds(200);
    EXPECT_EQ(IsSoundPlaying(half), 0);
    // A clock set back (a test's fake clock) does not move or end anything.
    PlaySound(full, kPlayBackground, 1);
    Milliseconds(100);
    EXPECT_EQ(GetSoundPosition(full), kMixerFrequency / 10);
    SetFakeClock(0);
    EXPECT_EQ(GetSoundPosition(full), kMixerFrequency / 10);
    Milliseconds(100);
    EXPECT_EQ(GetSoundPosition(full), kMixerFrequency / 5);
}

// A driver that starts but whose device can't be opened (as ALSA without a
// sound card): the same clock.
TEST_F(NoDevice, ADeviceThatCannotBeOpenedKeepsTimeToo) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
    Write("second.wav", MakeWavBytes(Ramp(kMixerFrequency), 1, kMixerFrequency));
    const int s = LoadSound("second.wav");
    PlaySound(s, kPlayBackground, 1);
    Milliseconds(250);
    EXPECT_EQ(GetSoundPosition(s), kMixerFrequency / 4);
    Milliseconds(750);
    EXPECT_EQ(IsSoundPlaying(s), 0);
    unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::string> lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("nonexistent-folder"), std::string::npos) << lines[0];  // the device's own failure
}

// Hours of play: whole seconds fold into the clock's start, and no frame is
// lost or gained to rounding.
TEST_F(NoDevice, TheClockKeepsExactTimeOverHours) {
    Write("second.wav", MakeWavBytes(Ramp(kMixerFrequency), 1, kMixerFrequency));
    const int s = LoadSound("second.wav");
    PlaySound(s, kPlayLoop, 1);
    for (int frame = 0; frame < 3 * 60 * 60 * 60; ++frame) {
        AdvanceFakeClock(frame % 3 == 2 ? 16666 : 16667);  // 60 frames a second, 1000000 µs
        if (frame % 997 == 0) IsSoundPlaying(s);
    }
    EXPECT_EQ(GetSoundPosition(s), 0);  // three hours of a one-second loop: back at its start
    AdvanceFakeClock(1);
    EXPECT_EQ(GetSoundPosition(s), 0);
    AdvanceFakeClock(22);
    EXPECT_EQ(GetSoundPosition(s), 1);
}

}  // namespace
