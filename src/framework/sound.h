// Sound effects and music. Effects are only requested (PlaySoundEffect) and
// played at the end of the frame by UpdateSound; music is one current piece
// that callers request through MusicState and that UpdateSound switches,
// fades and, for a piece played once, returns from.
#pragma once

#include <cstdint>

#include "data/sound_ids.h"

constexpr int kBgmCount = 107;  // music ids 0-106; 0 is silence
constexpr int kSeCount = 255;   // effect ids 0-254; 0 is never loaded
constexpr int kSoundNameSize = 64;

// A music piece's state between updates.
enum MusicSlotState : int32_t {
    MusicSlotIdle = 0,
    MusicSlotStopping = 1,  // replaced: stops at the next update
    MusicSlotSwitchedIn = 2,
};

struct BgmEntry {
    char name[kSoundNameSize];      // file name without ".ogg"; "NULL" for a missing row
    int32_t loopPosition;           // loop-back position in samples; 0 = none
    char comment[kSoundNameSize];   // read and not used
};
extern BgmEntry BgmTable[kBgmCount];
extern char SeTable[kSeCount][kSoundNameSize];

// Kit sound handles, filled by the load queue (-1: not loaded).
extern int BgmHandles[kBgmCount];
extern int SeHandles[kSeCount];

struct SoundRequestQueueState {
    uint8_t ids[128];         // requested effect ids in request order
    int32_t length;           // 0-128
    uint8_t perIdCount[256];  // requests of each id this frame, 0-2
    float seGain;             // effect volume 0-255
};
extern SoundRequestQueueState SoundRequestQueue;

struct MusicStateRecord {
    uint8_t requestedBgm;     // what callers want to hear (0 = silence)
    uint8_t currentBgm;       // what is selected now
    uint8_t previousBgm;      // selected before the last switch
    uint8_t fadeOut;          // 0: the fade level rises to 255; 1: it falls to 0
    uint8_t loopMusic;        // 1: the next piece loops; 0: it plays once, then the previous returns
    int32_t playFromTop;      // restart flag of the next switch (0: continue where it stopped)
    float fadeLevel;          // 0-255
    int32_t fadeSpeed;        // frames for a whole fade (1-255)
    float bgmGain;            // music volume 0-255
    MusicSlotState slotState[kBgmCount];
    float lastAppliedFade;
};
extern MusicStateRecord MusicState;

// Asks for a piece from its start: looping (loop 1) or played once (loop 0),
// after which the previous piece returns.
void RequestMusic(uint8_t music, uint8_t loop);

// Requests an effect for this frame: ids 0 and 255 are ignored; at most two
// requests per id and 128 per frame, further ones are dropped.
void PlaySoundEffect(uint8_t id);
// 2 requested this frame, 1 playing, 0 otherwise.
int GetSoundEffectPlayState(int id);
// 2 requested but not switched in yet, 1 playing, 0 otherwise.
int GetBgmPlayState(int id);

float PercentToVolume(uint8_t percent);
void SetBgmVolumePercent(uint8_t percent);
void SetSeVolumePercent(uint8_t percent);
// The play reset: full fade level, looping, volumes from the settings, the
// request back to silence.
void ResetSound();

// The music and effect lists ("BgmData.csv", "SeData.csv"): row k after the
// header is id k. Missing rows keep "NULL".
void LoadBgmTable();
void LoadSeTable();

// Queues every music piece (streamed) and effect (decoded) with the load queue.
void QueueSoundLoads();
// Sets the loop-back positions of the loaded music.
void SetBgmLoopPoints();
// Once per frame after the scene and the load queue: effects, then music.
void UpdateSound();
// First step of every frame pass: a piece whose position ran past its end
// goes back to its loop position.
void CheckBgmLoop();

// Program-start state: empty queues, silence, tables to be loaded again (tests).
void ResetSoundState();
