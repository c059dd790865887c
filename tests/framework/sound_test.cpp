// Sound effects and music: the request queue, the lists, the music state
// machine. The mixer runs in pull mode, so every position is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "archive/data_file.h"
#include "data/progress.h"
#include "demo_writer.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/options_scene.h"
#include "framework/opening_scene.h"
#include "framework/title_scene.h"
#include "framework/startup.h"
#include "framework_fixture.h"
#include "scene_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/harness.h"
#include "support/sound_pull.h"

namespace {

// Sample i of a ramp piece; every frame of it is different.
int16_t RampSample(int i, int base) { return static_cast<int16_t>(base + i % 2000); }
std::vector<int16_t> RampPiece(int frames, int base) {
    std::vector<int16_t> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = RampSample(i, base);
    return s;
}

// A music request as callers write it.
void Request(uint8_t id, uint8_t loop = 1, int32_t fromTop = 1) {
    MusicState.requestedBgm = id;
    MusicState.loopMusic = loop;
    MusicState.playFromTop = fromTop;
}

class Sound : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UseFakeClock(true);
        SetSoundPullMode(true);
        UseGameArchiveSettings();
        Settings.bgmVolume = 100;
        Settings.seVolume = 100;
    }
    void TearDown() override {
        UseFakeClock(false);
        FrameworkTest::TearDown();
    }

    // Music 1 loops back to 500, 2 and 5 are plain pieces, 7 the title;
    // effects 1-3. Files are WAV data (the kit tells formats by content).
    void WriteSoundData() {
        std::string bgm = "id,file,title,loop\n";
        const char* names[8] = {"x", "one", "two", "null", "null", "five", "null", "title"};
        for (int id = 0; id < 8; ++id)
            bgm += std::to_string(id) + "," + names[id] + ",t," + (id == 1 ? "500" : "0") + "\n";
        WriteGameText("dat\\rv_dat5\\name\\BgmData.csv", bgm);
        WriteGameFile("dat\\rv_dat4\\bgm\\one.ogg", MakeWavBytes(RampPiece(2000, 1000), 1, kMixerFrequency));
        WriteGameFile("dat\\rv_dat4\\bgm\\two.ogg", MakeWavBytes(RampPiece(3000, 5000), 1, kMixerFrequency));
        WriteGameFile("dat\\rv_dat4\\bgm\\five.ogg", MakeWavBytes(RampPiece(400, 9000), 1, kMixerFrequency));
        WriteGameFile("dat\\rv_dat4\\bgm\\title.ogg", MakeWavBytes(RampPiece(300, 13000), 1, kMixerFrequency));
        WriteGameText("dat\\rv_dat3\\se\\SeData.csv", "id,file,a,b\n0,x,a,b\n1,se1,a,b\n2,se2,a,b\n3,se3,a,b\n");
        for (int id = 1; id <= 3; ++id)
            WriteGameFile("dat\\rv_dat3\\se\\se" + std::to_string(id) + ".wav",
                          MakeWavBytes(std::vector<int16_t>(1000, static_cast<int16_t>(100 * id)), 1, kMixerFrequency));
    }
    // The boot chain's part: queue, work the queue off, set the loop points.
    void LoadSounds() {
        QueueSoundLoads();
        ResetLoadQueueFrame();
        FrameTiming.frameEnd = GetMillisecondCount();
        RunLoadQueue();
        SetBgmLoopPoints();
        ResetSound();
    }
};

TEST_F(Sound, EffectRequestsAreLimitedToTwoPerIdAnd128PerFrame) {
    PlaySoundEffect(0);
    PlaySoundEffect(255);
    EXPECT_EQ(SoundRequestQueue.length, 0);
    for (int i = 0; i < 3; ++i) PlaySoundEffect(9);
    EXPECT_EQ(SoundRequestQueue.length, 2);
    for (int id = 10; id < 73; ++id) {
        PlaySoundEffect(static_cast<uint8_t>(id));
        PlaySoundEffect(static_cast<uint8_t>(id));
    }
    EXPECT_EQ(SoundRequestQueue.length, 128);
    PlaySoundEffect(100);  // the 129th: dropped although 100 was not requested yet
    EXPECT_EQ(SoundRequestQueue.length, 128);
    EXPECT_EQ(GetSoundEffectPlayState(72), 2);
    EXPECT_EQ(GetSoundEffectPlayState(100), 0);
    UpdateSound();  // nothing loaded: nothing plays, the queue empties
    EXPECT_EQ(SoundRequestQueue.length, 0);
    EXPECT_EQ(SoundRequestQueue.perIdCount[9], 0);
    PlaySoundEffect(9);
    PlaySoundEffect(9);
    EXPECT_EQ(SoundRequestQueue.length, 2);  // the next frame has its own two
}

TEST_F(Sound, QueuedEffectsPlayAtTheEffectVolumeAndOverlap) {
    WriteSoundData();
    LoadSounds();
    SetSeVolumePercent(50);
    PlaySoundEffect(2);
    PlaySoundEffect(2);
    PlaySoundEffect(3);
    UpdateSound();
    EXPECT_EQ(GetSoundEffectPlayState(2), 1);
    EXPECT_EQ(GetSoundVolume(SeHandles[2]), 127);
    // Two plays of effect 2 (200 each) and one of effect 3 (300), at 127/255.
    EXPECT_EQ(PullLeft(1)[0], 200 * 127 / 255 * 2 + 300 * 127 / 255);
    PullLeft(1000);
    EXPECT_EQ(GetSoundEffectPlayState(2), 0);
}

TEST_F(Sound, ListRowsMapToIdsOneByOneWhateverTheirFieldsHold) {
    // Row 2 has an over-long name, row 3 lacks fields, row 4 is empty, row 5
    // has a last field that used to run on into the next row.
    const std::string longName(100, 'n');
    WriteGameText("dat\\rv_dat3\\se\\SeData.csv",
                  "header\r\n0,zero,a,b\r\n1,one,a,b\r\n2," + longName + ",a,b\r\n3,three\r\n\r\n5,five,a,b c d\r\n6,six,a,b\r\n");
    WriteGameText("dat\\BgmData.csv", "h\n0,silence,-,0\n1,field,Field,12345\n2,battle,Battle\n");
    WriteGameText("dat\\rv_dat5\\name\\BgmData.csv", "h\n0,a,b,0\n1,unused,b,0\n");
    LoadSeTable();
    LoadBgmTable();
    EXPECT_STREQ(SeTable[1], "one");
    EXPECT_EQ(std::strlen(SeTable[2]), 63u);
    EXPECT_STREQ(SeTable[3], "three");
    EXPECT_STREQ(SeTable[4], "NULL");
    EXPECT_STREQ(SeTable[5], "five");
    EXPECT_STREQ(SeTable[6], "six");
    EXPECT_STREQ(SeTable[7], "NULL");
    // "dat\BgmData.csv" is read first.
    EXPECT_STREQ(BgmTable[1].name, "field");
    EXPECT_EQ(BgmTable[1].loopPosition, 12345);
    EXPECT_STREQ(BgmTable[2].name, "battle");
    EXPECT_EQ(BgmTable[2].loopPosition, 0);
    EXPECT_STREQ(BgmTable[3].name, "NULL");
}

TEST_F(Sound, WithoutListsEveryLoadFailsAndTheGameRunsSilent) {
    LoadSounds();
    // Every id names "NULL": 106 pieces and 254 effects ask for the same two
    // files, and each is logged once.
    std::vector<std::string> lines = TakeLogLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"dat/rv_dat3/se/NULL.wav can't be read\n",
                                                "dat/rv_dat4/bgm/NULL.ogg can't be read\n"}));
    // Queued again (a reset of the handles, as a test makes): still not logged again.
    std::fill(std::begin(SeHandles), std::end(SeHandles), 0);
    LoadSounds();
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_EQ(BgmHandles[1], -1);
    EXPECT_EQ(SeHandles[254], -1);
    EXPECT_EQ(BgmHandles[0], 0);  // id 0 is never loaded
    Request(1);
    PlaySoundEffect(1);
    UpdateSound();
    EXPECT_EQ(MusicState.currentBgm, 1);
    EXPECT_EQ(GetBgmPlayState(1), 0);
}

TEST_F(Sound, SwitchingMutesTheOldPieceAtOnceAndStopsItOneFrameLater) {
    WriteSoundData();
    LoadSounds();
    EXPECT_EQ(BgmHandles[3], -1);  // "null" rows are not loaded
    Progress.musicHeardBits[0] = 0;
    Request(1);
    EXPECT_EQ(GetBgmPlayState(1), 2);
    UpdateSound();
    EXPECT_EQ(GetBgmPlayState(1), 1);
    EXPECT_EQ(MusicState.slotState[1], 2);
    EXPECT_EQ(GetSoundVolume(BgmHandles[1]), 255);
    EXPECT_EQ(Progress.musicHeardBits[0], 0x02);
    PullLeft(100);

    Request(2);
    UpdateSound();
    EXPECT_EQ(MusicState.previousBgm, 1);
    EXPECT_EQ(IsSoundPlaying(BgmHandles[1]), 1);
    EXPECT_EQ(GetSoundVolume(BgmHandles[1]), 0);
    EXPECT_EQ(PullLeft(1)[0], RampSample(0, 5000));  // only the new piece is heard
    UpdateSound();
    EXPECT_EQ(IsSoundPlaying(BgmHandles[1]), 0);
    EXPECT_EQ(GetSoundPosition(BgmHandles[1]), 101);  // kept for a later return
    EXPECT_EQ(Progress.musicHeardBits[0], 0x06);

    UpdateSound();  // the same request again: nothing changes
    EXPECT_EQ(GetSoundPosition(BgmHandles[2]), 1);
    Request(0);
    UpdateSound();
    EXPECT_EQ(GetSoundVolume(BgmHandles[2]), 0);
    EXPECT_EQ(IsSoundPlaying(BgmHandles[2]), 1);
    UpdateSound();
    EXPECT_EQ(IsSoundPlaying(BgmHandles[2]), 0);
}

TEST_F(Sound, FadesStepBy255OverTheFadeSpeedAndSetTheVolume) {
    WriteSoundData();
    LoadSounds();
    SetBgmVolumePercent(150);  // above 100: full volume
    EXPECT_EQ(MusicState.bgmGain, 255.0f);
    Request(2);
    UpdateSound();
    MusicState.fadeOut = 1;
    MusicState.fadeSpeed = 20;
    UpdateSound();
    EXPECT_FLOAT_EQ(MusicState.fadeLevel, 255.0f - 12.75f);
    EXPECT_EQ(GetSoundVolume(BgmHandles[2]), 242);
    for (int i = 0; i < 19; ++i) UpdateSound();
    EXPECT_EQ(MusicState.fadeLevel, 0.0f);
    EXPECT_EQ(GetSoundVolume(BgmHandles[2]), 0);

    // Fading in from 0 starts at 1. Half the music volume halves the result.
    SetBgmVolumePercent(50);
    MusicState.fadeOut = 0;
    MusicState.fadeSpeed = 300;  // clamped to 255: one level a frame
    UpdateSound();
    EXPECT_EQ(MusicState.fadeLevel, 1.0f);
    EXPECT_EQ(MusicState.fadeSpeed, 255);
    UpdateSound();
    EXPECT_EQ(MusicState.fadeLevel, 2.0f);
    MusicState.fadeLevel = 255.0f;
    UpdateSound();
    EXPECT_EQ(GetSoundVolume(BgmHandles[2]), 127);
}

TEST_F(Sound, ALoopingPieceWrapsToItsListedLoopPositionOnTheExactSample) {
    WriteSoundData();
    LoadSounds();
    Request(1);
    UpdateSound();
    const std::vector<int16_t> heard = PullLeft(2000 + 1500 + 2);
    CheckBgmLoop();  // the position never runs past the end: nothing to mend
    EXPECT_EQ(heard[1999], RampSample(1999, 1000));
    EXPECT_EQ(heard[2000], RampSample(500, 1000));
    EXPECT_EQ(heard[3500], RampSample(500, 1000));
    EXPECT_EQ(GetSoundPosition(BgmHandles[1]), 502);
}

TEST_F(Sound, APiecePlayedOnceReturnsToThePreviousOneWhereItStopped) {
    WriteSoundData();
    LoadSounds();
    Request(1);
    UpdateSound();
    PullLeft(700);
    Request(5, 0);
    UpdateSound();
    UpdateSound();  // piece 1 stops at 700
    PullLeft(400);  // piece 5 plays to its end
    EXPECT_EQ(GetBgmPlayState(5), 0);
    UpdateSound();
    EXPECT_EQ(MusicState.currentBgm, 1);
    EXPECT_EQ(MusicState.requestedBgm, 1);
    EXPECT_EQ(MusicState.loopMusic, 1);
    EXPECT_EQ(MusicState.fadeLevel, 1.0f);  // from 0, fading in over 30 frames
    EXPECT_EQ(GetSoundVolume(BgmHandles[1]), 1);
    EXPECT_EQ(PullLeft(1)[0], RampSample(700, 1000) * 1 / 255);
    int frames = 1;
    while (MusicState.fadeLevel < 255.0f && frames < 100) {
        UpdateSound();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
}

TEST_F(Sound, TheTitleMusicPlayedOnceEndsInSilence) {
    WriteSoundData();
    LoadSounds();
    Request(2);
    UpdateSound();
    Request(7, 0);
    UpdateSound();
    PullLeft(300);
    UpdateSound();
    UpdateSound();
    EXPECT_EQ(MusicState.currentBgm, 7);
    EXPECT_EQ(MusicState.loopMusic, 0);
    EXPECT_EQ(GetBgmPlayState(7), 0);
    EXPECT_EQ(IsSoundPlaying(BgmHandles[2]), 0);
    EXPECT_EQ(PullLeft(1)[0], 0);
}

// No sound device: the music state machine runs on the clock as it does on a
// device. A piece played once holds for its length (nothing that waits on it
// goes on at once), then the previous piece returns where it stopped.
TEST_F(Sound, WithoutADeviceAPiecePlayedOnceLastsItsLengthThenThePreviousReturns) {
    WriteGameText("dat\\rv_dat5\\name\\BgmData.csv", "id,file,title,loop\n0,x,t,0\n1,field,t,22050\n2,jingle,t,0\n");
    WriteGameFile("dat\\rv_dat4\\bgm\\field.ogg", MakeWavBytes(RampPiece(2 * kMixerFrequency, 1000), 1, kMixerFrequency));
    WriteGameFile("dat\\rv_dat4\\bgm\\jingle.ogg", MakeWavBytes(RampPiece(kMixerFrequency, 5000), 1, kMixerFrequency));
    NoSoundDevice noDevice;
    LoadSounds();
    const auto frame = [] {
        UpdateSound();
        AdvanceFakeClock(kFrameMicroseconds);
    };
    Request(1);
    for (int i = 0; i < 150; ++i) frame();  // two and a half seconds: the field piece looped once
    const int64_t fieldAt = GetSoundPosition(BgmHandles[1]);
    EXPECT_NEAR(fieldAt, 22050 + (150 * kFrameMicroseconds * kMixerFrequency / 1000000 - 88200), 2);
    Request(2, 0);
    int frames = 0;
    frame();
    while (GetBgmPlayState(2) != 0 && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);  // one second
    EXPECT_EQ(MusicState.currentBgm, 2);
    frame();
    EXPECT_EQ(MusicState.currentBgm, 1);
    EXPECT_EQ(GetBgmPlayState(1), 1);
    // Stopped one frame after the switch, the field piece goes on from there.
    EXPECT_NEAR(GetSoundPosition(BgmHandles[1]), fieldAt + 735 + 735, 2);
}

// The demo data's sounds, through the boot chain and its archives.
class DemoSound : public DemoDataTest {
protected:
    void SetUp() override {
        DemoDataTest::SetUp();
        if (HasFatalFailure()) return;
        SetDefaultKeyConfig(&Settings.keys);
        Settings.bgmVolume = Settings.seVolume = 100;
        SettingsConfirmed = 1;
        SetSoundPullMode(true);
    }
};

TEST_F(DemoSound, TheBootChainLoadsTheDemoSoundsAndTheTitleMusicPlays) {
    // The loading screen stays at least 3 s, the demo's opening movie lasts 4 s.
    for (int i = 0; i < 600 && CurrentScene != TitleScene; ++i) RunFramePass();
    ASSERT_EQ(CurrentScene, TitleScene);
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_GT(BgmHandles[7], 0);
    EXPECT_EQ(BgmHandles[3], -1);
    EXPECT_GT(SeHandles[10], 0);
    // The demo's title tune lasts about a minute: the title stays up while a
    // newcomer reads it.
    const int64_t length = GetSoundLength(BgmHandles[7]);
    const int frequency = GetSoundFrequency(BgmHandles[7]);
    ASSERT_GT(frequency, 0);
    EXPECT_NEAR(double(length) / frequency, 60.0, 1.0);

    // What the title asks for once its pictures are in: music 7, once.
    Request(7, 0);
    RunFramePass();
    EXPECT_EQ(GetBgmPlayState(7), 1);
    const std::vector<int16_t> start = PullLeft(4410);
    EXPECT_TRUE(std::any_of(start.begin(), start.end(), [](int16_t s) { return s > 1000; }));
    PullLeft(static_cast<int>(length * kMixerFrequency / frequency) + 64);
    RunFramePass();
    EXPECT_EQ(GetBgmPlayState(7), 0);
    EXPECT_EQ(MusicState.currentBgm, 7);

    // The field music loops at its listed point, streamed from the archive.
    Request(1);
    RunFramePass();
    const int64_t fieldLength = GetSoundLength(BgmHandles[1]);
    std::vector<int16_t> skip(static_cast<size_t>(fieldLength) * 2);
    MixSoundSamples(skip.data(), static_cast<int>(fieldLength));
    EXPECT_EQ(GetSoundPosition(BgmHandles[1]), BgmTable[1].loopPosition);
    EXPECT_EQ(BgmTable[1].loopPosition, 44100);
}

}  // namespace
