/*
 * Turns the two CSV lists into file names, has the load queue fill handle arrays that share the
 * lists' indices, and drives playback from two global records. Requests for pieces and effects
 * only change those records; UpdateSound later turns them into calls on the handles, while a music
 * volume change also reaches the current piece at once. The lists must be read before their names
 * are queued, and SetBgmLoopPoints needs the handles, so it belongs after loading.
 */
#include "framework/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "framework/load_queue.h"
#include "framework/settings.h"
#include "platform/sound.h"

BgmEntry BgmTable[kBgmCount];
char SeTable[kSeCount][kSoundNameSize];
int BgmHandles[kBgmCount];
int SeHandles[kSeCount];
SoundRequestQueueState SoundRequestQueue;
MusicStateRecord MusicState;

namespace {

// Music that ends in silence when played once instead of returning to the
// previous piece (the title music among them).
constexpr uint8_t kEndInSilence[2] = {3, 7};

// A flag is set once its list was tried, found or not, so the Init helpers do not read a missing
// list again until ResetSoundState clears the flag.
bool BgmTableBuilt = false;
bool SeTableBuilt = false;
bool FirstUpdateDone = false;

// Longer text is cut to 63 characters; the result is terminated in either case.
void CopyName(char (&out)[kSoundNameSize], const char* text) {
    std::snprintf(out, sizeof out, "%s", text);
}

bool IsEndInSilence(uint8_t id) { return std::find(std::begin(kEndInSilence), std::end(kEndInSilence), id) != std::end(kEndInSilence); }

// The first refused request (answer 1) ends the loop, so that id and the later ones keep the
// handle value they had.
void QueueLoads(const char* folder, const char* extension, int soundMode, int first, int last,
                const char* (*name)(int), int* handles) {
    for (int id = first; id <= last; ++id) {
        // A row named this way gets -1 without a request, the same mark as a failed load, so the
        // loop-point and switching code passes over it.
        if (std::strcmp(name(id), "null") == 0) {
            handles[id] = -1;
            continue;
        }
        char path[128];
        std::snprintf(path, sizeof path, "%s\\%s.%s", folder, name(id), extension);
        if (QueueSoundLoad(path, &handles[id], soundMode) == 1) break;
    }
}

}  // namespace

void LoadBgmTable() {
    UseGameArchiveSettings();
    std::vector<std::string> rows;
    if (!ReadCsvRows(DataFilePath(kDataFolder, kBgmListFile).c_str(), 1, kCsvEveryLine, rows))
        ReadCsvRows(DataFilePath(kNameFolder, kBgmListFile).c_str(), 1, kCsvEveryLine, rows);
    for (int id = 0; id < kBgmCount; ++id) {
        BgmEntry& e = BgmTable[id];
        // The defaults go in first, so an id without a row, or with a row cut short, still has a
        // terminated name and no loop position.
        CopyName(e.name, "NULL");
        e.comment[0] = '\0';
        e.loopPosition = 0;
        if (static_cast<size_t>(id) >= rows.size()) continue;
        char discarded[kSoundNameSize], name[kSoundNameSize], comment[kSoundNameSize];
        int loop = 0;
        // A field needs at least one character to match, so scanning stops at an empty one:
        // "4,town,,9000" gives 2, which sets the name and leaves the loop position at 0. The width
        // 63 leaves room for the terminator in the 64-byte buffers.
        const int got = std::sscanf(rows[id].c_str(), "%63[^,],%63[^,],%63[^,],%d", discarded, name, comment, &loop);
        if (got >= 2) CopyName(e.name, name);
        if (got >= 3) CopyName(e.comment, comment);
        if (got >= 4) e.loopPosition = loop;
    }
    BgmTableBuilt = true;
}

void LoadSeTable() {
    UseGameArchiveSettings();
    std::vector<std::string> rows;
    ReadCsvRows(DataFilePath(kSeFolder, kSeListFile).c_str(), 1, kCsvEveryLine, rows);
    for (int id = 0; id < kSeCount; ++id) {
        CopyName(SeTable[id], "NULL");
        if (static_cast<size_t>(id) >= rows.size()) continue;
        char discarded[kSoundNameSize], name[kSoundNameSize], rest[2][kSoundNameSize];
        // The name is the second column; the two after it are scanned but not kept, and a row with
        // only two columns is enough.
        if (std::sscanf(rows[id].c_str(), "%63[^,],%63[^,],%63[^,],%63[^,]", discarded, name, rest[0], rest[1]) >= 2)
            CopyName(SeTable[id], name);
    }
    SeTableBuilt = true;
}

static void InitBgmTable() {
    if (!BgmTableBuilt) LoadBgmTable();
}

static void InitSeTable() {
    if (!SeTableBuilt) LoadSeTable();
}

void QueueSoundLoads() {
    InitBgmTable();
    InitSeTable();
    // Both lists start at id 1, so index 0 keeps handle 0, which the music volume and loop checks
    // treat as nothing to play.
    QueueLoads(kBgmFolder, "ogg", kSoundStreamed, 1, kBgmCount - 1, [](int id) -> const char* { return BgmTable[id].name; },
               BgmHandles);
    QueueLoads(kSeFolder, "wav", kSoundDecoded, 1, kSeCount - 1, [](int id) -> const char* { return SeTable[id]; },
               SeHandles);
}

void SetBgmLoopPoints() {
    InitBgmTable();
    for (int id = 1; id < kBgmCount; ++id)
        if (BgmTable[id].loopPosition != 0 && BgmHandles[id] != -1)
            SetSoundLoopBackPosition(BgmHandles[id], BgmTable[id].loopPosition);
}

// Asking for the piece that is already current causes no switch and no restart, but the new loop
// flag still counts from the next update.
void RequestMusic(uint8_t music, uint8_t loop) {
    MusicState.requestedBgm = music;
    MusicState.loopMusic = loop;
    MusicState.playFromTop = 1;
}

void PlaySoundEffect(uint8_t id) {
    SoundRequestQueueState& q = SoundRequestQueue;
    if (id == 0 || id >= kSeCount) return;
    // UpdateSound lifts both limits when it empties the queue. The length test also keeps the
    // write below inside ids.
    if (q.perIdCount[id] >= 2 || q.length >= 128) return;
    q.ids[q.length] = id;
    q.length += 1;
    q.perIdCount[id] += 1;
}

int GetSoundEffectPlayState(int id) {
    if (id < 0 || id >= kSeCount) return 0;
    const SoundRequestQueueState& q = SoundRequestQueue;
    // The queue is searched before the handle is asked, so an effect still sounding from earlier
    // and requested again answers 2, not 1.
    for (int i = 0; i < q.length; ++i)
        if (q.ids[i] == id) return 2;
    return IsSoundPlaying(SeHandles[id]) == 1 ? 1 : 0;
}

int GetBgmPlayState(int id) {
    if (id < 0 || id >= kBgmCount) return 0;
    if (id == MusicState.requestedBgm && id != MusicState.currentBgm) return 2;
    return IsSoundPlaying(BgmHandles[id]) == 1 ? 1 : 0;
}

// The level is stored even without a current piece, so the next one starts at it. Fade and gain,
// both 0-255, are multiplied: level 127.5 with gain 127.5 gives 63.75, passed on as 63.
static void SetBgmFadeVolume(float level) {
    MusicStateRecord& m = MusicState;
    m.fadeLevel = std::clamp(level, 0.0f, 255.0f);
    if (m.currentBgm == 0 || m.currentBgm >= kBgmCount) return;
    const int handle = BgmHandles[m.currentBgm];
    if (handle != 0 && handle != -1) SetSoundVolume(handle, static_cast<int>(m.fadeLevel * m.bgmGain / 255.0f));
}

float PercentToVolume(uint8_t percent) { return percent > 100 ? 255.0f : percent * 255.0f / 100.0f; }

void SetBgmVolumePercent(uint8_t percent) {
    MusicState.bgmGain = PercentToVolume(percent);
    // Setting the unchanged fade level again brings the new gain to the current piece. UpdateSound
    // alone would not, since it sets the volume only when the level moves.
    SetBgmFadeVolume(MusicState.fadeLevel);
}

void SetSeVolumePercent(uint8_t percent) { SoundRequestQueue.seGain = PercentToVolume(percent); }

// Stops nothing itself: with the request at 0, the next UpdateSound mutes a current piece and the
// one after that stops it.
void ResetSound() {
    MusicStateRecord& m = MusicState;
    m.fadeLevel = 255.0f;
    m.loopMusic = 1;
    m.bgmGain = PercentToVolume(Settings.bgmVolume);
    SoundRequestQueue.seGain = PercentToVolume(Settings.seVolume);
    m.fadeOut = 0;
    m.requestedBgm = 0;
    std::fill(std::begin(m.slotState), std::end(m.slotState), MusicSlotIdle);
}

void UpdateSound() {
    SoundRequestQueueState& q = SoundRequestQueue;
    MusicStateRecord& m = MusicState;
    q.seGain = std::clamp(q.seGain, 0.0f, 255.0f);
    m.bgmGain = std::clamp(m.bgmGain, 0.0f, 255.0f);

    // Effects, newest first.
    while (q.length > 0) {
        q.length -= 1;
        const uint8_t id = q.ids[q.length];
        const int handle = SeHandles[id];
        // The effect starts only when its volume was accepted (0), so a handle the sound library
        // refuses is passed over.
        if (SetSoundVolume(handle, static_cast<int>(q.seGain)) == 0) PlaySound(handle, kPlayBackground, 1);
        q.perIdCount[id] = 0;
    }

    if (!FirstUpdateDone) {
        FirstUpdateDone = true;
        m.previousBgm = m.currentBgm;
    }
    // A piece replaced in the previous frame stops now.
    for (int id = 0; id < kBgmCount; ++id) {
        // This pass comes before the switch, so a piece replaced below is only muted in this
        // update and stopped in the next.
        if (m.slotState[id] != MusicSlotStopping) continue;
        m.slotState[id] = MusicSlotIdle;
        StopSound(BgmHandles[id]);
    }

    // Requests above 106 name no music; they are not switched to. The ids are
    // read once: the records are globals that every call below may touch, as
    // far as the compiler knows, and the switch goes to the id checked here.
    const uint8_t requested = m.requestedBgm;
    if (m.currentBgm != requested && requested < kBgmCount) {
        const uint8_t replaced = m.currentBgm;
        if (replaced < kBgmCount) {
            m.slotState[replaced] = MusicSlotStopping;
            SetSoundVolume(BgmHandles[replaced], 0);
        }
        m.previousBgm = replaced;
        m.currentBgm = requested;
        const uint8_t id = requested;
        if (id != 0) {
            // The level is cut to a whole number, 254.7 to 254. currentBgm must already hold the
            // new id here, as the volume goes to that piece.
            SetBgmFadeVolume(static_cast<float>(static_cast<int>(m.fadeLevel)));
            const int handle = BgmHandles[id];
            if (handle != -1) {
                m.slotState[id] = MusicSlotSwitchedIn;
                const int volume = static_cast<int>(m.fadeLevel * m.bgmGain / 255.0f);
                if (m.loopMusic) {
                    SetSoundLoopBackPosition(handle, BgmTable[id].loopPosition);
                    // Refused (an end must lie below the length): the piece wraps at its real end.
                    SetSoundLoopEndPosition(handle, GetSoundLength(handle));
                    if (SetSoundVolume(handle, volume) == 0) PlaySound(handle, kPlayLoop, m.playFromTop);
                } else if (SetSoundVolume(handle, volume) == 0) {
                    PlaySound(handle, kPlayBackground, m.playFromTop);
                }
            }
        }
        // One bit per id: 42 sets bit 2 of byte 5. It is set on the switch even when the piece has
        // no loaded file; ids 104 to 106 are not recorded.
        if (id < 104) Progress.musicHeardBits[id / 8] |= static_cast<uint8_t>(1u << (id % 8));
    }

    // A piece played once has ended: the previous one returns where it stopped.
    if (m.loopMusic == 0 && m.currentBgm < kBgmCount && IsSoundPlaying(BgmHandles[m.currentBgm]) != 1 &&
        !IsEndInSilence(m.currentBgm)) {
        const uint8_t ended = m.currentBgm;
        // The previous piece returns from silence. The fade step of this same update lifts the
        // level to 1, then each update adds 255 / 30 = 8.5, so 30 updates later it is full (1 +
        // 255, capped at 255).
        m.fadeLevel = 0.0f;
        // The request changes too; left at the ended id, it would make the next update switch back
        // to that piece.
        m.currentBgm = m.requestedBgm = m.previousBgm;
        m.slotState[ended] = MusicSlotIdle;
        if (m.currentBgm < kBgmCount) {
            const int handle = BgmHandles[m.currentBgm];
            if (handle != -1) {
                m.slotState[m.currentBgm] = MusicSlotSwitchedIn;
                if (SetSoundVolume(handle, 0) == 0) PlaySound(handle, kPlayLoop, 0);
            }
        }
        m.fadeOut = 0;
        m.fadeSpeed = 30;
        // Without this the returned piece would itself count as played once.
        m.loopMusic = 1;
    }

    // Fade.
    m.fadeSpeed = std::clamp(m.fadeSpeed, 1, 255);
    // The clamp above keeps the divisor from being 0, the value fadeSpeed has after
    // ResetSoundState.
    const float step = 255.0f / static_cast<float>(m.fadeSpeed);
    if (m.fadeOut == 0) {
        m.fadeLevel = m.fadeLevel == 0.0f ? 1.0f : std::min(m.fadeLevel + step, 255.0f);
    } else {
        m.fadeLevel = std::max(m.fadeLevel - step, 0.0f);
    }
    if (m.fadeLevel != m.lastAppliedFade) SetBgmFadeVolume(m.fadeLevel);
    m.lastAppliedFade = m.fadeLevel;
}

void CheckBgmLoop() {
    const MusicStateRecord& m = MusicState;
    if (m.currentBgm >= kBgmCount) return;
    // A loaded handle means the list was read when the sounds were queued.
    const int handle = BgmHandles[m.currentBgm];
    const int32_t loop = BgmTable[m.currentBgm].loopPosition;
    if (handle == 0 || handle == -1 || loop <= 0) return;
    if (GetSoundPosition(handle) > GetSoundLength(handle)) {
        StopSound(handle);
        // The position is set before playing with 0, which continues from it; 1 would start the
        // piece from its top.
        SetSoundPosition(handle, loop);
        PlaySound(handle, kPlayLoop, 0);
    }
}

// Handles at 0 count as not loaded, so the next QueueSoundLoads requests them afresh.
void ResetSoundState() {
    SoundRequestQueue = {};
    MusicState = {};
    std::fill(std::begin(BgmHandles), std::end(BgmHandles), 0);
    std::fill(std::begin(SeHandles), std::end(SeHandles), 0);
    BgmTableBuilt = SeTableBuilt = FirstUpdateDone = false;
}
