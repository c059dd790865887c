// Kit sounds: WAV and Ogg Vorbis files loaded into handles and played through
// one mixer on SDL's audio device.
//
// Handles follow the image convention: 0 nothing loaded, -1 a failed load,
// anything else a sound; numbers only grow. Every call with an invalid handle
// does nothing and answers -1. Positions and lengths count sample frames of
// the sound itself (one frame = one sample per channel).
//
// A sound is decoded into memory at load (data mode 0) or streamed from its
// file while it plays (data mode 3; Ogg Vorbis only, WAV files are always
// decoded). A decoded sound loaded with n play buffers can sound up to n
// times at once; a streamed sound has one.
#pragma once

#include <cstdint>
#include <string_view>

// Where sound files come from. By default game paths are plain files under
// the game folder; the game installs the data-file layer (archives). `open`
// answers 0 when the file cannot be opened; `seek` origins are 0 start,
// 1 current, 2 end. Calls on one handle come from one thread at a time.
struct SoundFileFunctions {
    int (*open)(const char* gamePath);
    int64_t (*read)(void* buffer, int64_t size, int handle);
    int (*seek)(int handle, int64_t offset, int origin);
    int64_t (*tell)(int handle);
    int (*close)(int handle);
};
void SetSoundFileFunctions(const SoundFileFunctions* functions);  // nullptr: plain files

enum SoundDataMode { kSoundDecoded = 0, kSoundStreamed = 3 };
// The data mode that LoadSound uses from now on (0 or 3). Answers 0.
int SetSoundDataMode(int mode);

// Loads a WAV or Ogg Vorbis file (told apart by its contents). `playBuffers`
// (1 or more) bounds the overlapping plays of a decoded sound; `reserved` is
// -1. Answers the handle or -1.
int LoadSound(std::string_view gamePath, int playBuffers = 3, int reserved = -1);
// Stops and frees the sound. 0, or -1 for an invalid handle.
int DeleteSound(int sound);
// Frees every sound (shutdown, tests).
int SoundCount();  // live sound handles (tests)

enum SoundPlayType { kPlayBackground = 1, kPlayLoop = 3 };
// Plays the sound once (kPlayBackground) or looping (kPlayLoop). With
// `restart` 1 a play starts from the beginning (on a free play buffer, else
// the one that started longest ago); with 0 the sound continues where it was
// stopped (nothing happens while it plays). 0, or -1.
int PlaySound(int sound, int playType, int restart = 1);
int StopSound(int sound);
// 1 while any play of the sound runs, 0 when none does, -1 invalid.
int IsSoundPlaying(int sound);
// Volume 0-255 (values outside are clamped); 255 plays the samples as they
// are. 0, or -1 for an invalid handle.
int SetSoundVolume(int sound, int volume);
int GetSoundVolume(int sound);
// Length and play position in sample frames; -1 for an invalid handle. The
// position is that of the play started last.
int64_t GetSoundLength(int sound);
int64_t GetSoundPosition(int sound);
// Moves the position where the sound continues (a stopped sound plays on
// from there with restart 0). 0, or -1 (invalid handle, position outside).
int SetSoundPosition(int sound, int64_t position);
int GetSoundFrequency(int sound);  // sample frames per second
// Looping plays jump back to the loop-back position on reaching the loop end
// (by default the sound's end). The loop end must lie above the loop-back
// position and below the length, the loop-back position below the length
// (and the loop end): otherwise the call is refused with -1.
int SetSoundLoopBackPosition(int sound, int64_t position);
int SetSoundLoopEndPosition(int sound, int64_t position);

// ---- The mixer -------------------------------------------------------------
// The mixer's output: 44100 sample frames per second, two channels, signed
// 16-bit. The device is opened at the first play. When no device can be
// opened (logged once) nothing is heard, yet the mixer keeps time as a device
// would: every play advances by the output frames that GetMicrosecondCount
// (the fake clock in tests) says have passed, so positions, loop points and
// ends are those of a device, a play made once ends when its length has
// played, and a looping one plays until stopped.
constexpr int kMixerFrequency = 44100;
constexpr int kMixerChannels = 2;

// Pull mode (tests): no device is opened (an open one is closed) and the
// mixer advances only by MixSoundSamples, so positions are exact. Turning it
// off lets the next play try to open a device again.
void SetSoundPullMode(bool on);
// Mixes the next `frames` frames into out (frames * 2 interleaved samples).
void MixSoundSamples(int16_t* out, int frames);
// Frees every sound and closes the device; the next play tries to open one again.
void SoundShutdown();
