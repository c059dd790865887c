/*
 * Plays Ogg Theora movies into image handles. Loading splits the file into one stored packet per
 * frame, makes an image of the picture's size and files the movie under that handle in gMovies.
 * Playback has no thread or timer: a play clock is compared with the current time whenever a
 * caller asks, and Advance ends or wraps a play that has run out. UpdateMovieImage then feeds the
 * decoder up to the due frame, converts the picture to RGBA and uploads it. The sound track is a
 * separate sound handle that is started and stopped along with the clock.
 */
#include "platform/movie.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render_internal.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace {

// Damaged headers must not make us allocate huge pictures or spin forever.
constexpr int kMaxMovieSide = 4096;
// 1,048,576 frames, more than nine hours at 30 frames per second. A stream with more is refused,
// not cut short.
constexpr size_t kMaxMovieFrames = 1u << 20;

// One loaded movie. Exactly one of startMicros and pausedMicros is in use at a time, chosen by
// `playing`. The destructor frees the Theora objects but not the sound, so whoever erases a movie
// from gMovies must call DeleteSound first.
struct Movie {
    th_info info{};
    // Kept for the movie's whole life, because a loop allocates a new decoder from it.
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    std::vector<std::vector<uint8_t>> packets;  // one per frame, in order
    double fps = 30.0;
    int width = 0, height = 0;  // the picture region
    bool hasVorbis = false;
    int volume = 255;
    int sound = 0;
    int playType = 1;
    bool playing = false;
    int64_t startMicros = 0;    // play clock origin while playing
    int64_t pausedMicros = 0;   // play position while stopped
    // Can run ahead of shownFrame only inside UpdateMovieImage; -1 means that the decoder is fresh
    // and expects packet 0.
    int decodedFrame = -1;      // last packet fed to the decoder
    int shownFrame = -1;        // frame uploaded into the image
    std::vector<uint8_t> rgba;  // last decoded picture, straight

    ~Movie() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_info_clear(&info);
    }
};

std::map<int, std::unique_ptr<Movie>> gMovies;
KitFileReader gMovieReader = nullptr;

// A movie whose image was deleted behind our back is dropped here.
Movie* FindMovie(int image) {
    auto it = gMovies.find(image);
    if (it == gMovies.end()) return nullptr;
    if (!IsImageValid(image)) {
        if (it->second->sound > 0) DeleteSound(it->second->sound);
        gMovies.erase(it);
        return nullptr;
    }
    return it->second.get();
}

// Splits the Ogg stream into the Theora stream's frame packets. False when
// there is no complete Theora header or the picture is unusable.
bool Demux(const uint8_t* data, size_t size, Movie& movie) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (!buffer) {
        ogg_sync_clear(&sync);
        return false;
    }
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));

    std::map<int, ogg_stream_state> streams;
    int theoraSerial = -1;
    // Theora begins with three header packets: identification, comment and setup. The beginning
    // page supplies the first, which leaves two.
    int headersLeft = 3;
    bool ok = true;
    th_comment comment;
    th_comment_init(&comment);
    ogg_page page;
    while (ok && ogg_sync_pageout(&sync, &page) == 1) {
        const int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page)) {
            // The first packet of each stream tells its kind.
            if (streams.count(serial)) continue;
            ogg_stream_state& stream = streams[serial];
            ogg_stream_init(&stream, serial);
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&stream, &packet) != 1) continue;
            if (theoraSerial == -1 && th_decode_headerin(&movie.info, &comment, &movie.setup, &packet) > 0) {
                theoraSerial = serial;
                headersLeft = 2;
            } else if (vorbis_synthesis_idheader(&packet) == 1) {
                movie.hasVorbis = true;
            }
            continue;
        }
        if (serial != theoraSerial) continue;
        ogg_stream_state& stream = streams[serial];
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (headersLeft > 0) {
                // Negative is an error, positive means a header was taken, and 0 means that this
                // packet is already the first frame, so it falls through and is stored.
                const int result = th_decode_headerin(&movie.info, &comment, &movie.setup, &packet);
                if (result < 0) {
                    ok = false;
                    break;
                }
                if (result > 0) {
                    --headersLeft;
                    continue;
                }
                headersLeft = 0;  // a data packet: the headers are complete
            }
            if (movie.packets.size() >= kMaxMovieFrames) {
                ok = false;
                break;
            }
            // The bytes are copied because libogg's packet points into the stream's own buffer,
            // which later pages reuse and ogg_stream_clear frees.
            movie.packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    for (auto& [serial, stream] : streams) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    ogg_sync_clear(&sync);
    if (!ok || theoraSerial == -1 || headersLeft > 0 || !movie.setup || movie.packets.empty()) return false;

    const th_info& info = movie.info;
    movie.width = static_cast<int>(info.pic_width);
    movie.height = static_cast<int>(info.pic_height);
    // The picture region must lie inside the coded frame, since ConvertPicture reads the planes at
    // pic_x and pic_y without checking further.
    if (movie.width <= 0 || movie.height <= 0 || movie.width > kMaxMovieSide || movie.height > kMaxMovieSide ||
        info.pic_x + info.pic_width > info.frame_width || info.pic_y + info.pic_height > info.frame_height)
        return false;
    if (info.fps_numerator > 0 && info.fps_denominator > 0)
        movie.fps = static_cast<double>(info.fps_numerator) / info.fps_denominator;
    // A rate outside this range falls back to 30, so later divisions by fps stay sensible.
    // 30000/1001 gives about 29.97 and is kept; 2000/1 is replaced.
    if (!(movie.fps > 0.01 && movie.fps < 1000.0)) movie.fps = 30.0;
    movie.decoder = th_decode_alloc(&movie.info, movie.setup);
    return movie.decoder != nullptr;
}

// Takes ownership of the movie; when no image can be made, the movie is freed on return.
int AddMovie(std::unique_ptr<Movie> movie) {
    const int image = MakeRenderTarget(movie->width, movie->height, 0);
    if (image == -1) return -1;
    movie->rgba.assign(static_cast<size_t>(movie->width) * movie->height * 4, 0);
    // Sets the alpha bytes only, so the buffer starts as opaque black.
    for (size_t i = 3; i < movie->rgba.size(); i += 4) movie->rgba[i] = 255;
    gMovies[image] = std::move(movie);
    return image;
}

// While playing, the position is the time since startMicros; while stopped, it is the stored
// pausedMicros.
int64_t PlayPosition(const Movie& m) {
    return m.playing ? GetMicrosecondCount() - m.startMicros : m.pausedMicros;
}

// At 30 frames per second, 1,500,000 microseconds give frame 45. The result may lie past the last
// packet, which is how Advance notices the end. The upper bound keeps the conversion to int in
// range.
int FrameAt(const Movie& m, int64_t micros) {
    const double frame = std::floor(static_cast<double>(micros) * m.fps / 1e6);
    return frame < 0 ? 0 : frame > 1e9 ? 1000000000 : static_cast<int>(frame);
}

// Advances the play clock: a finished single play stops on its last frame, a
// looping one wraps round.
void Advance(Movie& m) {
    if (!m.playing) return;
    const int total = static_cast<int>(m.packets.size());
    const int frame = FrameAt(m, PlayPosition(m));
    if (frame < total) return;
    if (m.playType == kPlayLoop) {
        const int64_t length = static_cast<int64_t>(total * 1e6 / m.fps);
        const int64_t position = length > 0 ? PlayPosition(m) % length : 0;
        // Moves the clock's origin so that the overshoot is kept. With 90 frames at 30 per second
        // the length is 3,000,000; a position of 3,100,000 becomes 100,000, which is frame 3.
        m.startMicros = GetMicrosecondCount() - position;
        if (m.sound > 0) {
            SetSoundPosition(m.sound, 0);
            PlaySound(m.sound, kPlayBackground, 1);
        }
        return;
    }
    m.playing = false;
    m.pausedMicros = static_cast<int64_t>(total * 1e6 / m.fps);
    if (m.sound > 0) StopSound(m.sound);
}

int CurrentFrame(Movie& m) {
    Advance(m);
    // A finished play's position can equal the full length, which would be frame 90 of a 90-frame
    // movie; the limit makes it 89, the last packet.
    return std::min(FrameAt(m, PlayPosition(m)), static_cast<int>(m.packets.size()) - 1);
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// BT.601 studio range, as Theora specifies.
void ConvertPicture(const th_ycbcr_buffer planes, Movie& m) {
    const th_info& info = m.info;
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    for (int y = 0; y < m.height; ++y) {
        const int fy = static_cast<int>(info.pic_y) + y;
        const uint8_t* yRow = planes[0].data + static_cast<ptrdiff_t>(fy) * planes[0].stride;
        const uint8_t* uRow = planes[1].data + static_cast<ptrdiff_t>(fy >> yShift) * planes[1].stride;
        const uint8_t* vRow = planes[2].data + static_cast<ptrdiff_t>(fy >> yShift) * planes[2].stride;
        uint8_t* out = m.rgba.data() + static_cast<size_t>(y) * m.width * 4;
        for (int x = 0; x < m.width; ++x) {
            const int fx = static_cast<int>(info.pic_x) + x;
            // The factors are fixed point in 1/256 steps, and the added 128 rounds. With neutral
            // chroma (128), luma 16 gives 0, and luma 235 gives 219 * 298 = 65262, plus 128,
            // shifted down by 8: 255.
            const int c = (yRow[fx] - 16) * 298;
            const int d = uRow[fx >> xShift] - 128;
            const int e = vRow[fx >> xShift] - 128;
            out[0] = Clamp255((c + 409 * e + 128) >> 8);
            out[1] = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamp255((c + 516 * d + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
}

void Upload(int image, Movie& m) {
    ImageEntry* entry = FindImage(image);
    // Without GL the picture stays in m.rgba only, where GetMovieFramePixels can still read it.
    if (!entry || !GlActive()) return;
    // Commands already recorded may still draw the previous picture.
    FlushDrawCommands();
    GlDestroySurface(*entry->surface);
    GlCreateSurface(*entry->surface, m.rgba.data());
}

}  // namespace

void SetMovieFileReader(KitFileReader reader) { gMovieReader = reader; }

int LoadMovieFromMemory(const void* data, size_t size) {
    if (!data || size == 0) return -1;
    auto movie = std::make_unique<Movie>();
    // Must come before Demux can fail, because the destructor clears this structure on every path.
    th_info_init(&movie->info);
    if (!Demux(static_cast<const uint8_t*>(data), size, *movie)) {
        LogPrintf("movie: no playable Theora stream\n");
        return -1;
    }
    return AddMovie(std::move(movie));
}

int LoadMovie(std::string_view gamePath) {
    std::vector<uint8_t> bytes;
    const bool read = gMovieReader ? gMovieReader(gamePath, bytes) : ReadGameFileBytes(gamePath, bytes);
    if (!read) return -1;
    const int image = LoadMovieFromMemory(bytes.data(), bytes.size());
    if (image == -1) return -1;
    // The sound track is optional: a movie without one plays silently.
    if (gMovies[image]->hasVorbis) {
        const int sound = LoadSound(gamePath, 1);
        // A failed sound load is stored as 0, which the other functions treat as no sound track.
        gMovies[image]->sound = sound > 0 ? sound : 0;
    }
    return image;
}

int DeleteMovie(int image) {
    auto it = gMovies.find(image);
    if (it == gMovies.end()) return -1;
    if (it->second->sound > 0) DeleteSound(it->second->sound);
    gMovies.erase(it);
    DeleteImage(image);
    return 0;
}

bool IsMovie(int image) { return FindMovie(image) != nullptr; }

int GetMovieTotalFrame(int image) {
    Movie* m = FindMovie(image);
    return m ? static_cast<int>(m->packets.size()) : -1;
}

int TellMovieToFrame(int image) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    Advance(*m);
    return FrameAt(*m, PlayPosition(*m));
}

int PlayMovieToImage(int image, int playType, int reserved) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    Advance(*m);
    // A call during playback changes nothing, not even the play type.
    if (m->playing) return 0;
    m->playType = playType;
    // A movie that ran to its end starts again from the top.
    if (FrameAt(*m, m->pausedMicros) >= static_cast<int>(m->packets.size())) m->pausedMicros = 0;
    // Sets the origin back by the time already played: resuming at clock 50,000,000 from position
    // 2,000,000 gives 48,000,000, so the position goes on from where it stopped.
    m->startMicros = GetMicrosecondCount() - m->pausedMicros;
    m->playing = true;
    if (m->sound > 0) {
        // Converts microseconds to a sample index: 2,000,000 at 44100 Hz is sample 88200.
        const int64_t sample = m->pausedMicros * GetSoundFrequency(m->sound) / 1000000;
        SetSoundPosition(m->sound, sample);
        PlaySound(m->sound, kPlayBackground, 0);
    }
    return 0;
}

int PauseMovieToImage(int image) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    Advance(*m);
    if (!m->playing) return 0;
    // Read before `playing` is cleared; afterwards PlayPosition would return the old pausedMicros.
    m->pausedMicros = PlayPosition(*m);
    m->playing = false;
    if (m->sound > 0) StopSound(m->sound);
    return 0;
}

int GetMovieStateToImage(int image) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    Advance(*m);
    return m->playing ? 1 : 0;
}

int SetMovieVolumeToImage(int volume, int image) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    // Stored even when there is no sound track, so the getter answers the value last set.
    m->volume = std::clamp(volume, 0, 255);
    if (m->sound > 0) SetSoundVolume(m->sound, m->volume);
    return 0;
}

int GetMovieVolumeToImage(int image) {
    Movie* m = FindMovie(image);
    return m ? m->volume : -1;
}

// Does nothing when the due frame is already shown, so it can be called on every screen frame. The
// picture changes only through this call; the play clock runs on without it.
int UpdateMovieImage(int image) {
    Movie* m = FindMovie(image);
    if (!m) return -1;
    const int target = CurrentFrame(*m);
    if (target == m->shownFrame) return target;
    if (target < m->decodedFrame) {
        // Back to the top (a loop): the decoder starts over.
        th_decode_free(m->decoder);
        m->decoder = th_decode_alloc(&m->info, m->setup);
        m->decodedFrame = -1;
        if (!m->decoder) return -1;
    }
    bool changed = false;
    // Theora frames build on earlier ones, so skipped frames must be decoded too. From
    // decodedFrame 4 to target 7, packets 5, 6 and 7 are fed, but only the last picture is
    // converted and uploaded.
    while (m->decodedFrame < target) {
        ++m->decodedFrame;
        std::vector<uint8_t>& bytes = m->packets[static_cast<size_t>(m->decodedFrame)];
        ogg_packet packet{};
        packet.packet = bytes.data();
        packet.bytes = static_cast<long>(bytes.size());
        packet.granulepos = -1;
        // The three header packets count as 0 to 2, so the first frame is packet 3.
        packet.packetno = m->decodedFrame + 3;
        // A damaged packet keeps the previous picture.
        if (th_decode_packetin(m->decoder, &packet, nullptr) == 0) changed = true;
    }
    if (changed) {
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(m->decoder, planes) == 0) ConvertPicture(planes, *m);
        Upload(image, *m);
    }
    m->shownFrame = target;
    return target;
}

// The pointer refers to the movie's own buffer: the next update overwrites the pixels, and
// deleting the movie frees them.
bool GetMovieFramePixels(int image, int* width, int* height, const uint8_t** rgba) {
    Movie* m = FindMovie(image);
    if (!m || m->decodedFrame < 0) return false;
    *width = m->width;
    *height = m->height;
    *rgba = m->rgba.data();
    return true;
}
