#include "platform/sound.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/system.h"

namespace {

// ---- Files ------------------------------------------------------------------

// Plain files under the game folder, for when nothing else is installed.
std::mutex gPlainMutex;
std::map<int, std::FILE*> gPlainFiles;
int gNextPlainFile = 1;

int PlainOpen(const char* gamePath) {
    const std::string host = MapGamePath(gamePath);
    if (host.empty()) return 0;
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) return 0;
    std::lock_guard lock(gPlainMutex);
    gPlainFiles[gNextPlainFile] = f;
    return gNextPlainFile++;
}
std::FILE* PlainFile(int handle) {
    std::lock_guard lock(gPlainMutex);
    auto it = gPlainFiles.find(handle);
    return it == gPlainFiles.end() ? nullptr : it->second;
}
int64_t PlainRead(void* buffer, int64_t size, int handle) {
    std::FILE* f = PlainFile(handle);
    if (!f || size < 0) return -1;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(size), f));
}
int PlainSeek(int handle, int64_t offset, int origin) {
    std::FILE* f = PlainFile(handle);
    if (!f) return -1;
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return fseeko(f, offset, whence) == 0 ? 0 : -1;
}
int64_t PlainTell(int handle) {
    std::FILE* f = PlainFile(handle);
    return f ? static_cast<int64_t>(ftello(f)) : -1;
}
int PlainClose(int handle) {
    std::FILE* f = nullptr;
    {
        std::lock_guard lock(gPlainMutex);
        auto it = gPlainFiles.find(handle);
        if (it == gPlainFiles.end()) return -1;
        f = it->second;
        gPlainFiles.erase(it);
    }
    std::fclose(f);
    return 0;
}
const SoundFileFunctions kPlainFunctions = {PlainOpen, PlainRead, PlainSeek, PlainTell, PlainClose};
SoundFileFunctions gFiles = kPlainFunctions;

bool ReadWholeSoundFile(const char* gamePath, std::vector<uint8_t>& bytes) {
    const int file = gFiles.open(gamePath);
    if (file == 0) return false;
    bool ok = gFiles.seek(file, 0, 2) == 0;
    const int64_t size = ok ? gFiles.tell(file) : -1;
    ok = ok && size >= 0 && gFiles.seek(file, 0, 0) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = size == 0 || gFiles.read(bytes.data(), size, file) == size;
    }
    gFiles.close(file);
    return ok;
}

// ---- Decoding -----------------------------------------------------------------

struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    const size_t want = size * count, left = r->bytes->size() - r->position;
    const size_t n = std::min(want, left);
    std::memcpy(out, r->bytes->data() + r->position, n);
    r->position += n;
    return size == 0 ? 0 : n / size;
}
int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    const int64_t base = whence == SEEK_CUR ? static_cast<int64_t>(r->position)
                         : whence == SEEK_END ? static_cast<int64_t>(r->bytes->size())
                                              : 0;
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(r->bytes->size())) return -1;
    r->position = static_cast<size_t>(to);
    return 0;
}
long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

// Streams read through the installed file functions; the file handle is
// smuggled through the data pointer.
size_t FileRead(void* out, size_t size, size_t count, void* source) {
    const int64_t got = gFiles.read(out, static_cast<int64_t>(size * count), static_cast<int>(reinterpret_cast<intptr_t>(source)));
    return got <= 0 || size == 0 ? 0 : static_cast<size_t>(got) / size;
}
int FileSeek(void* source, ogg_int64_t offset, int whence) {
    const int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    return gFiles.seek(static_cast<int>(reinterpret_cast<intptr_t>(source)), offset, origin) == 0 ? 0 : -1;
}
long FileTell(void* source) { return static_cast<long>(gFiles.tell(static_cast<int>(reinterpret_cast<intptr_t>(source)))); }

struct Pcm {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;              // 1 or 2
    int frequency = 0;
    int64_t frames = 0;
};

// Reads 16-bit frames from an open Vorbis file into `out`, keeping at most two
// channels. Answers frames read, 0 at the end, -1 on a damaged stream.
long ReadVorbisFrames(OggVorbis_File& vf, int fileChannels, std::vector<int16_t>& out) {
    char raw[8192];
    int section = 0;
    const long bytes = ov_read(&vf, raw, sizeof raw, 0, 2, 1, &section);
    if (bytes < 0) return bytes == OV_HOLE ? ReadVorbisFrames(vf, fileChannels, out) : -1;
    if (bytes == 0) return 0;
    // A chained file may change its channel count between sections.
    const vorbis_info* info = ov_info(&vf, section);
    const int channels = info ? info->channels : fileChannels;
    const long frames = bytes / (2 * channels);
    const auto* s = reinterpret_cast<const int16_t*>(raw);
    const int keep = std::min(fileChannels, 2);
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < keep; ++c) out.push_back(s[f * channels + std::min(c, channels - 1)]);
    return frames;
}

bool DecodeVorbis(const std::vector<uint8_t>& bytes, Pcm& pcm) {
    MemoryReader reader{&bytes, 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    pcm.channels = std::min(info->channels, 2);
    pcm.frequency = static_cast<int>(info->rate);
    const int fileChannels = info->channels;
    bool ok = true;
    for (;;) {
        const long got = ReadVorbisFrames(vf, fileChannels, pcm.samples);
        if (got == 0) break;
        if (got < 0) {
            ok = false;
            break;
        }
    }
    ov_clear(&vf);
    pcm.frames = pcm.channels ? static_cast<int64_t>(pcm.samples.size()) / pcm.channels : 0;
    return ok && pcm.frames > 0;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm& pcm) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return false;
    const int channels = std::min<int>(spec.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, channels, spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    pcm.channels = channels;
    pcm.frequency = spec.freq;
    pcm.samples.resize(outBytes / 2);
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * 2);
    pcm.frames = static_cast<int64_t>(pcm.samples.size()) / channels;
    return pcm.frames > 0;
}

bool IsOgg(const std::vector<uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

// ---- Sounds -------------------------------------------------------------------

// A streamed sound: its file stays open and is decoded while it plays.
struct Stream {
    int file = 0;
    OggVorbis_File vf{};
    int fileChannels = 0;
    std::vector<int16_t> buffer;  // decoded frames from bufferStart on
    int64_t bufferStart = 0;
    bool failed = false;
};

struct Voice {
    bool playing = false;
    bool loop = false;
    int64_t position = 0;  // next source frame
    uint32_t fraction = 0; // 16.16 part of a source frame, when resampling
    uint64_t started = 0;  // play order, to find the oldest
};

struct Sound {
    Pcm pcm;                        // decoded sounds; streamed ones use only the format fields
    std::unique_ptr<Stream> stream;
    int volume = 255;
    int64_t loopBack = 0;
    int64_t loopEnd = -1;  // -1: the end of the sound
    std::vector<Voice> voices;
    size_t lastVoice = 0;
    ~Sound() {
        if (stream) {
            ov_clear(&stream->vf);
            gFiles.close(stream->file);
        }
    }
};

std::recursive_mutex gMutex;  // the sound table and the mixer
// Never destroyed: a sound's destructor closes its file through the file
// functions, whose table (the archives) may be gone by the time static
// destructors run. SoundShutdown empties it on a regular end.
std::map<int, std::unique_ptr<Sound>>& gSounds = *new std::map<int, std::unique_ptr<Sound>>;
int gNextHandle = 1;
int gDataMode = kSoundDecoded;
uint64_t gPlayCounter = 0;
bool gPullMode = false;
// No device could be opened: the mixer keeps time by the clock (below).
bool gClockMode = false;
SDL_AudioDeviceID gDevice = 0;
bool gAudioSubsystem = false;
std::vector<int32_t> gMixBuffer;

Sound* Find(int handle) {
    auto it = gSounds.find(handle);
    return it == gSounds.end() ? nullptr : it->second.get();
}

bool OpenStream(const char* gamePath, Sound& s) {
    auto stream = std::make_unique<Stream>();
    stream->file = gFiles.open(gamePath);
    if (stream->file == 0) return false;
    void* source = reinterpret_cast<void*>(static_cast<intptr_t>(stream->file));
    const ov_callbacks callbacks = {FileRead, FileSeek, nullptr, FileTell};
    if (ov_open_callbacks(source, &stream->vf, nullptr, 0, callbacks) != 0) {
        gFiles.close(stream->file);
        return false;
    }
    const vorbis_info* info = ov_info(&stream->vf, -1);
    const ogg_int64_t total = ov_pcm_total(&stream->vf, -1);
    if (!info || total <= 0) {
        ov_clear(&stream->vf);
        gFiles.close(stream->file);
        return false;
    }
    stream->fileChannels = info->channels;
    s.pcm.channels = std::min(info->channels, 2);
    s.pcm.frequency = static_cast<int>(info->rate);
    s.pcm.frames = total;
    s.stream = std::move(stream);
    return true;
}

// The source frame at `position` of a streamed sound, decoding on as needed.
// Answers false when it cannot be had (the play then ends).
bool StreamFrame(Sound& s, int64_t position, int16_t out[2]) {
    Stream& st = *s.stream;
    if (st.failed) return false;
    const int ch = s.pcm.channels;
    const int64_t bufferFrames = static_cast<int64_t>(st.buffer.size()) / ch;
    if (position < st.bufferStart || position > st.bufferStart + bufferFrames) {
        if (ov_pcm_seek(&st.vf, position) != 0) {
            st.failed = true;
            return false;
        }
        st.buffer.clear();
        st.bufferStart = position;
    }
    while (position >= st.bufferStart + static_cast<int64_t>(st.buffer.size()) / ch) {
        // Keep the buffer short: drop what lies behind the position.
        const int64_t behind = position - st.bufferStart;
        st.buffer.erase(st.buffer.begin(), st.buffer.begin() + behind * ch);
        st.bufferStart = position;
        const long got = ReadVorbisFrames(st.vf, st.fileChannels, st.buffer);
        if (got <= 0) {
            if (got < 0) st.failed = true;
            return false;
        }
    }
    const int16_t* f = &st.buffer[static_cast<size_t>((position - st.bufferStart) * ch)];
    out[0] = f[0];
    out[1] = ch == 2 ? f[1] : f[0];
    return true;
}

// A play that reached its end wraps to the loop-back position or stops.
// Answers false when it stopped.
bool WrapOrStop(const Sound& s, Voice& v) {
    const int64_t end = v.loop && s.loopEnd > s.loopBack ? s.loopEnd : s.pcm.frames;
    if (v.position < end) return true;
    if (v.loop) {
        v.position = s.loopBack + (v.position - end);
        if (v.position >= end) v.position = s.loopBack;
        return true;
    }
    // A finished play starts over at the next play.
    v.playing = false;
    v.position = 0;
    v.fraction = 0;
    return false;
}

void MixVoice(Sound& s, Voice& v, int32_t* acc, int frames) {
    const uint32_t step = static_cast<uint32_t>((static_cast<uint64_t>(s.pcm.frequency) << 16) / kMixerFrequency);
    const int volume = s.volume;
    const int ch = s.pcm.channels;
    if (!WrapOrStop(s, v)) return;
    for (int i = 0; i < frames; ++i) {
        int16_t frame[2];
        if (s.stream) {
            if (!StreamFrame(s, v.position, frame)) {
                v.playing = false;
                return;
            }
        } else {
            const int16_t* f = &s.pcm.samples[static_cast<size_t>(v.position * ch)];
            frame[0] = f[0];
            frame[1] = ch == 2 ? f[1] : f[0];
        }
        acc[2 * i] += frame[0] * volume / 255;
        acc[2 * i + 1] += frame[1] * volume / 255;
        v.fraction += step;
        v.position += v.fraction >> 16;
        v.fraction &= 0xFFFF;
        // Checked at once, so a play that just ended no longer counts as playing.
        if (!WrapOrStop(s, v)) return;
    }
}

void MixLocked(int16_t* out, int frames) {
    gMixBuffer.assign(static_cast<size_t>(frames) * 2, 0);
    for (auto& [handle, sound] : gSounds)
        for (Voice& v : sound->voices)
            if (v.playing) MixVoice(*sound, v, gMixBuffer.data(), frames);
    for (size_t i = 0; i < gMixBuffer.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(gMixBuffer[i], -32768, 32767));
}

// Moves a play on by `frames` output frames without reading its samples: the
// same positions, loops and ends as MixVoice gives, in one step.
void AdvanceVoice(const Sound& s, Voice& v, int64_t frames) {
    if (!WrapOrStop(s, v)) return;
    const uint64_t step = (static_cast<uint64_t>(s.pcm.frequency) << 16) / kMixerFrequency;
    const uint64_t moved = v.fraction + step * static_cast<uint64_t>(frames);
    v.position += static_cast<int64_t>(moved >> 16);
    v.fraction = static_cast<uint32_t>(moved & 0xFFFF);
    const int64_t end = v.loop && s.loopEnd > s.loopBack ? s.loopEnd : s.pcm.frames;
    if (v.loop && v.position >= end) v.position = s.loopBack + (v.position - end) % (end - s.loopBack);
    WrapOrStop(s, v);
}

// ---- Keeping time without a device ---------------------------------------------
// With no device nothing is mixed, yet every play advances as a device would
// play it: by the output frames that the clock (GetMicrosecondCount, the fake
// clock in tests) says have passed since the mixer started keeping time.
// Positions, loop points and ends follow, so whatever waits on a sound's end
// or a piece's position behaves as with sound.
int64_t gClockStart = 0;   // microseconds: output frame 0
int64_t gClockFrames = 0;  // output frames played since gClockStart (under one second's worth)

void StartClock() {
    gClockMode = true;
    gClockStart = GetMicrosecondCount();
    gClockFrames = 0;
}

// Called with the mutex held before every call that reads or changes a play.
void CatchUpWithClock() {
    if (!gClockMode) return;
    const int64_t now = GetMicrosecondCount();
    const int64_t elapsed = now - gClockStart;
    const int64_t target = elapsed >= 0 ? elapsed * kMixerFrequency / 1000000 : -1;
    if (target < gClockFrames) {  // the clock was set back (a test's fake clock): count on from here
        gClockStart = now;
        gClockFrames = 0;
        return;
    }
    const int64_t frames = target - gClockFrames;
    if (frames > 0)
        for (auto& [handle, sound] : gSounds)
            for (Voice& v : sound->voices)
                if (v.playing) AdvanceVoice(*sound, v, frames);
    // Whole seconds are folded into the start, so the products stay small and
    // no frame is lost to rounding (a second is exactly kMixerFrequency frames).
    const int64_t seconds = elapsed / 1000000;
    gClockStart += seconds * 1000000;
    gClockFrames = target - seconds * kMixerFrequency;
}

// The mixer's lock, taken by every call on the sound table; without a device
// the plays are first brought up to the clock.
struct MixerLock {
    std::lock_guard<std::recursive_mutex> guard{gMutex};
    MixerLock() { CatchUpWithClock(); }
};

void AudioCallback(void*, Uint8* stream, int bytes) {
    std::lock_guard lock(gMutex);
    MixLocked(reinterpret_cast<int16_t*>(stream), bytes / (2 * kMixerChannels));
}

void CloseDevice() {
    // The callback takes the mutex: close without holding it.
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard lock(gMutex);
        device = gDevice;
        gDevice = 0;
    }
    if (device) SDL_CloseAudioDevice(device);
    if (gAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudioSubsystem = false;
}

// Opens the device at the first play (not in pull mode). Called with the
// mutex held; opening does not call back before it is unpaused.
void EnsureDevice() {
    if (gPullMode || gClockMode || gDevice != 0) return;
    static bool atExitSet = false;
    if (!gAudioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogPrintf("audio: %s\n", SDL_GetError());
            StartClock();  // no device: keep time without one from here on
            return;
        }
        gAudioSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = kMixerFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = kMixerChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gDevice == 0) {
        LogPrintf("audio: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gAudioSubsystem = false;
        StartClock();
        return;
    }
    if (!atExitSet) {
        atExitSet = true;
        std::atexit(SoundShutdown);
    }
    SDL_PauseAudioDevice(gDevice, 0);
}

}  // namespace

void SetSoundFileFunctions(const SoundFileFunctions* functions) {
    std::lock_guard lock(gMutex);
    gFiles = functions ? *functions : kPlainFunctions;
}

int SetSoundDataMode(int mode) {
    gDataMode = mode == kSoundStreamed ? kSoundStreamed : kSoundDecoded;
    return 0;
}

int LoadSound(std::string_view gamePath, int playBuffers, int reserved) {
    const std::string path(gamePath);
    auto sound = std::make_unique<Sound>();
    bool ok = false;
    if (gDataMode == kSoundStreamed) {
        // Only Ogg Vorbis streams; anything else is decoded whole.
        std::vector<uint8_t> head(4);
        const int file = gFiles.open(path.c_str());
        const bool ogg = file != 0 && gFiles.read(head.data(), 4, file) == 4 && IsOgg(head);
        if (file != 0) gFiles.close(file);
        // Opened outside the mixer's lock: the sound is not in the table yet.
        if (ogg) ok = OpenStream(path.c_str(), *sound);
    }
    if (!ok && !sound->stream) {
        std::vector<uint8_t> bytes;
        if (ReadWholeSoundFile(path.c_str(), bytes)) ok = IsOgg(bytes) ? DecodeVorbis(bytes, sound->pcm) : DecodeWav(bytes, sound->pcm);
    }
    if (!ok) {
        LogUnreadableFile(path);
        return -1;
    }
    sound->voices.resize(sound->stream ? 1 : static_cast<size_t>(std::max(playBuffers, 1)));
    std::lock_guard lock(gMutex);
    const int handle = gNextHandle++;
    gSounds[handle] = std::move(sound);
    return handle;
}

int DeleteSound(int handle) {
    std::unique_ptr<Sound> doomed;
    std::lock_guard lock(gMutex);
    auto it = gSounds.find(handle);
    if (it == gSounds.end()) return -1;
    doomed = std::move(it->second);
    gSounds.erase(it);
    return 0;
}

static void DeleteAllSounds() {
    std::lock_guard lock(gMutex);
    gSounds.clear();
}

int SoundCount() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(gSounds.size());
}

int PlaySound(int handle, int playType, int restart) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s) return -1;
    const bool loop = playType == kPlayLoop;
    EnsureDevice();
    if (restart) {
        size_t pick = s->voices.size();
        for (size_t i = 0; i < s->voices.size() && pick == s->voices.size(); ++i)
            if (!s->voices[i].playing) pick = i;
        if (pick == s->voices.size()) {
            pick = 0;
            for (size_t i = 1; i < s->voices.size(); ++i)
                if (s->voices[i].started < s->voices[pick].started) pick = i;
        }
        s->voices[pick] = Voice{true, loop, 0, 0, ++gPlayCounter};
        s->lastVoice = pick;
    } else {
        Voice& v = s->voices[s->lastVoice];
        if (!v.playing) {
            v.playing = true;
            v.loop = loop;
            v.started = ++gPlayCounter;
        }
    }
    return 0;
}

int StopSound(int handle) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s) return -1;
    for (Voice& v : s->voices) v.playing = false;
    return 0;
}

int IsSoundPlaying(int handle) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s) return -1;
    for (const Voice& v : s->voices)
        if (v.playing) return 1;
    return 0;
}

int SetSoundVolume(int handle, int volume) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s) return -1;
    s->volume = std::clamp(volume, 0, 255);
    return 0;
}

int GetSoundVolume(int handle) {
    std::lock_guard lock(gMutex);
    Sound* s = Find(handle);
    return s ? s->volume : -1;
}

int64_t GetSoundLength(int handle) {
    std::lock_guard lock(gMutex);
    Sound* s = Find(handle);
    return s ? s->pcm.frames : -1;
}

int64_t GetSoundPosition(int handle) {
    MixerLock lock;
    Sound* s = Find(handle);
    return s ? s->voices[s->lastVoice].position : -1;
}

int SetSoundPosition(int handle, int64_t position) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s || position < 0 || position >= s->pcm.frames) return -1;
    s->voices[s->lastVoice].position = position;
    s->voices[s->lastVoice].fraction = 0;
    return 0;
}

int GetSoundFrequency(int handle) {
    std::lock_guard lock(gMutex);
    Sound* s = Find(handle);
    return s ? s->pcm.frequency : -1;
}

int SetSoundLoopBackPosition(int handle, int64_t position) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s || position < 0 || position >= s->pcm.frames || (s->loopEnd >= 0 && position >= s->loopEnd)) return -1;
    s->loopBack = position;
    return 0;
}

int SetSoundLoopEndPosition(int handle, int64_t position) {
    MixerLock lock;
    Sound* s = Find(handle);
    if (!s || position <= s->loopBack || position >= s->pcm.frames) return -1;
    s->loopEnd = position;
    return 0;
}

void SetSoundPullMode(bool on) {
    if (on) CloseDevice();
    std::lock_guard lock(gMutex);
    gPullMode = on;
    gClockMode = false;
}

void MixSoundSamples(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(gMutex);
    MixLocked(out, frames);
}

void SoundShutdown() {
    CloseDevice();
    DeleteAllSounds();
    std::lock_guard lock(gMutex);
    gClockMode = false;  // the next play tries a device again
}
