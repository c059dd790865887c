// The music and sound-effect lists and their sounds: a few generated tunes
// encoded as Ogg Vorbis (the minute-long title music, field and battle music
// with loop points, a jingle, the ending's four minutes) and short WAV
// effects.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/data_paths.h"
#include "demo_writer.h"

namespace {

constexpr int kRate = 44100;

struct Tune {
    int id;
    const char* name;
    int loopPosition;          // samples; 0 = none
    std::vector<float> notes;  // frequencies in Hz, one a quarter second
};

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (; *tag != '\0'; ++tag) out.push_back(static_cast<uint8_t>(*tag));
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Soft-edged sine notes, so the music is a recognisable tune.
std::vector<int16_t> RenderNotes(const std::vector<float>& notes, int samplesPerNote, float level) {
    std::vector<int16_t> pcm;
    pcm.reserve(notes.size() * samplesPerNote);
    const double pi = std::acos(-1.0);
    for (float f : notes)
        for (int i = 0; i < samplesPerNote; ++i) {
            const double edge = std::min(1.0, std::min(i, samplesPerNote - 1 - i) / 400.0);
            pcm.push_back(static_cast<int16_t>(std::sin(2 * pi * f * i / kRate) * edge * level * 32767));
        }
    return pcm;
}

// A four-phrase melody over a bass line: melody notes (Hz) of eight-note
// phrases; each half phrase's bass is its root.
struct Melody {
    float phrases[4][8];
    float bass[4][2];
};

// The title tune: about a minute, so a newcomer can read the title before it
// ends (the title goes back to the opening some seconds after its music has
// played out).
constexpr Melody kTitleMelody = {
    {{523.3f, 659.3f, 784.0f, 659.3f, 587.3f, 698.5f, 880.0f, 698.5f},
     {523.3f, 659.3f, 784.0f, 1046.5f, 987.8f, 784.0f, 587.3f, 784.0f},
     {440.0f, 523.3f, 659.3f, 523.3f, 349.2f, 440.0f, 523.3f, 440.0f},
     {392.0f, 493.9f, 587.3f, 784.0f, 659.3f, 587.3f, 523.3f, 523.3f}},
    {{130.8f, 146.8f}, {130.8f, 98.0f}, {110.0f, 87.3f}, {98.0f, 130.8f}},
};

// The ending's tune, slower and softer, in F: as long as the credits and
// the arrival after them take (the ending's timeline follows its position).
constexpr Melody kEndingMelody = {
    {{523.3f, 440.0f, 349.2f, 440.0f, 523.3f, 587.3f, 523.3f, 440.0f},
     {466.2f, 440.0f, 392.0f, 349.2f, 392.0f, 440.0f, 392.0f, 329.6f},
     {440.0f, 523.3f, 698.5f, 659.3f, 587.3f, 523.3f, 440.0f, 392.0f},
     {349.2f, 440.0f, 392.0f, 329.6f, 349.2f, 440.0f, 523.3f, 349.2f}},
    {{174.6f, 174.6f}, {116.5f, 130.8f}, {174.6f, 146.8f}, {130.8f, 174.6f}},
};

// The melody played `repeats` times, `perNote` samples a note, plucked
// notes over a held bass, with a short fade at the very end.
std::vector<int16_t> RenderTune(const Melody& tune, int rate, int perNote, int repeats) {
    const double pi = std::acos(-1.0);
    std::vector<int16_t> pcm;
    pcm.reserve(static_cast<size_t>(repeats) * 4 * 8 * perNote);
    for (int repeat = 0; repeat < repeats; ++repeat)
        for (int phrase = 0; phrase < 4; ++phrase)
            for (int note = 0; note < 8; ++note) {
                const double melody = tune.phrases[phrase][note], bass = tune.bass[phrase][note / 4];
                const int bassStart = (note % 4) * perNote;  // the bass holds for four notes
                for (int i = 0; i < perNote; ++i) {
                    const double t = static_cast<double>(i) / rate;
                    const double bt = static_cast<double>(bassStart + i) / rate;
                    const double fade = std::exp(-3.0 * t);  // a plucked note
                    const double edge = std::min(1.0, std::min(i, perNote - 1 - i) / 200.0);
                    const double v = std::sin(2 * pi * melody * t) * fade * edge * 0.30 +
                                     std::sin(2 * pi * bass * bt) * 0.12;
                    pcm.push_back(static_cast<int16_t>(v * 32767));
                }
            }
    // A short fade at the very end.
    const size_t tail = std::min<size_t>(pcm.size(), static_cast<size_t>(rate / 2));
    for (size_t i = 0; i < tail; ++i) {
        int16_t& s = pcm[pcm.size() - tail + i];
        s = static_cast<int16_t>(s * static_cast<double>(tail - i) / tail);
    }
    return pcm;
}

std::vector<uint8_t> EncodeVorbisAtQuality(const std::vector<int16_t>& samples, int channels, int rate,
                                           float quality);

// The long tunes, small at low quality and rate: the title's five times
// round at 0.375 s a note (a minute), the ending's fifteen times round at
// the note length that fills its playing time.
std::vector<uint8_t> TitleTuneOgg() {
    constexpr int kTitleRate = 22050;
    return EncodeVorbisAtQuality(RenderTune(kTitleMelody, kTitleRate, kTitleRate * 3 / 8, 5), 1, kTitleRate, -0.1f);
}
std::vector<uint8_t> EndingTuneOgg() {
    constexpr int kRepeats = 15;
    constexpr int kPerNote = kEndingMusicRate * kEndingMusicSeconds / (kRepeats * 4 * 8);
    return EncodeVorbisAtQuality(RenderTune(kEndingMelody, kEndingMusicRate, kPerNote, kRepeats), 1,
                                 kEndingMusicRate, -0.1f);
}

}  // namespace

std::vector<uint8_t> MakeWavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVEfmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate) {
    return EncodeVorbisAtQuality(samples, channels, rate, 0.2f);
}

namespace {

// Quality from -0.1 (smallest) to 1.0.
std::vector<uint8_t> EncodeVorbisAtQuality(const std::vector<int16_t>& samples, int channels, int rate,
                                           float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Vorbis encoder set-up failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_page page;
    auto appendPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) appendPage();

    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        const size_t n = std::min<size_t>(4096, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace

void WriteSoundDemoData(DemoWriter& out) {
    const std::vector<Tune> tunes = {
        {1, "field01", kRate, {392, 440, 494, 523, 494, 440, 392, 330, 349, 392, 440, 392}},
        {2, "battle01", kRate / 2, {220, 262, 220, 330, 220, 262, 220, 294}},
        {4, "ending", 0, {}},  // EndingTuneOgg
        {7, "title", 0, {}},   // TitleTuneOgg
        {10, "jingle", 0, {523, 659, 784, 1047}},
    };
    std::string bgmList = "id,file,title,loop\r\n";
    for (int id = 0; id < 107; ++id) {
        const Tune* tune = nullptr;
        for (const Tune& t : tunes)
            if (t.id == id) tune = &t;
        char row[128];
        if (tune) std::snprintf(row, sizeof row, "%d,%s,%s,%d\r\n", id, tune->name, tune->name, tune->loopPosition);
        else std::snprintf(row, sizeof row, "%d,null,-,0\r\n", id);
        bgmList += row;
    }
    out.WriteText(DataFilePath(kNameFolder, kBgmListFile), bgmList);
    for (const Tune& t : tunes) {
        const std::string path = DataFilePath(kBgmFolder, t.name) + ".ogg";
        if (t.id == 7) {
            out.WriteFile(path, TitleTuneOgg());
        } else if (t.id == 4) {
            out.WriteFile(path, EndingTuneOgg());
        } else {
            out.WriteFile(path, EncodeOggVorbis(RenderNotes(t.notes, kRate / 4, 0.4f), 1, kRate));
        }
    }

    // Effects 1-10: rising blips, one pitch each.
    std::string seList = "id,file,title,note\r\n";
    for (int id = 0; id < 255; ++id) {
        char row[128];
        if (id >= 1 && id <= 10) std::snprintf(row, sizeof row, "%d,se%03d,effect %d,-\r\n", id, id, id);
        else std::snprintf(row, sizeof row, "%d,null,-,-\r\n", id);
        seList += row;
        if (id < 1 || id > 10) continue;
        const std::vector<float> blip = {300.0f + 80.0f * id, 450.0f + 80.0f * id};
        char path[64];
        std::snprintf(path, sizeof path, "%s\\se%03d.wav", kSeFolder, id);
        out.WriteFile(path, MakeWavBytes(RenderNotes(blip, kRate / 16, 0.5f), 1, kRate));
    }
    out.WriteText(DataFilePath(kSeFolder, kSeListFile), seList);
}
