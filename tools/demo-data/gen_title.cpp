// The title and options screens' pictures (with their labels drawn in) and a
// short generated opening movie (Ogg Theora with a Vorbis sound track).
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"
#include "platform/text.h"

namespace {

struct TimedPage {
    double time;  // seconds at the page's end
    std::vector<uint8_t> bytes;
};

void KeepPage(const ogg_page& page, double time, std::vector<TimedPage>& pages) {
    TimedPage p{time, {}};
    p.bytes.assign(page.header, page.header + page.header_len);
    p.bytes.insert(p.bytes.end(), page.body, page.body + page.body_len);
    pages.push_back(std::move(p));
}

// The Vorbis encoder's own Ogg file, cut into pages again under another
// serial number, so it can share a file with the picture stream.
void RepackVorbis(const std::vector<uint8_t>& vorbisFile, int rate, int serial, std::vector<TimedPage>& heads,
                  std::vector<TimedPage>& pages) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(vorbisFile.size()));
    std::memcpy(buffer, vorbisFile.data(), vorbisFile.size());
    ogg_sync_wrote(&sync, static_cast<long>(vorbisFile.size()));
    ogg_stream_state in, out;
    bool inOpen = false;
    ogg_stream_init(&out, serial);
    ogg_page page;
    int packetCount = 0;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!inOpen) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            inOpen = true;
        }
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1) {
            ogg_stream_packetin(&out, &packet);
            ++packetCount;
            ogg_page outPage;
            if (packetCount == 1) {
                while (ogg_stream_flush(&out, &outPage) != 0) KeepPage(outPage, 0, heads);
            } else if (packetCount == 3) {
                while (ogg_stream_flush(&out, &outPage) != 0) KeepPage(outPage, 0, pages);
            } else {
                while (ogg_stream_pageout(&out, &outPage) != 0)
                    KeepPage(outPage, static_cast<double>(ogg_page_granulepos(&outPage)) / rate, pages);
            }
        }
    }
    ogg_page outPage;
    while (ogg_stream_flush(&out, &outPage) != 0)
        KeepPage(outPage, static_cast<double>(ogg_page_granulepos(&outPage)) / rate, pages);
    if (inOpen) ogg_stream_clear(&in);
    ogg_stream_clear(&out);
    ogg_sync_clear(&sync);
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The plain test movie's picture: a colour that changes with the frame and a
// white block that moves across.
Canvas TestPatternFrame(int frame, int frames, int width, int height) {
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    Canvas c(width, height);
    c.Fill(0, 0, width, height, {Clamp(static_cast<int>(40 + 180 * t)), 60, Clamp(static_cast<int>(200 - 160 * t)), 255});
    const int block = height / 4;
    const int left = static_cast<int>((width - block) * t);
    c.Fill(left, height / 2 - block / 2, block, block, {255, 255, 255, 255});
    return c;
}

// A picture of the scene as Y'CbCr 4:2:0 planes (BT.601, studio range).
void ConvertFrame(const Canvas& c, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
    for (int row = 0; row < c.height; ++row)
        for (int col = 0; col < c.width; ++col) {
            const uint8_t* p = &c.px[(static_cast<size_t>(row) * c.width + col) * 4];
            y[static_cast<size_t>(row) * c.width + col] =
                Clamp(static_cast<int>(16 + (65.738 * p[0] + 129.057 * p[1] + 25.064 * p[2]) / 256));
            if (row % 2 != 0 || col % 2 != 0) continue;
            const size_t at = static_cast<size_t>(row / 2) * (c.width / 2) + col / 2;
            cb[at] = Clamp(static_cast<int>(128 + (-37.945 * p[0] - 74.494 * p[1] + 112.439 * p[2]) / 256));
            cr[at] = Clamp(static_cast<int>(128 + (112.439 * p[0] - 94.154 * p[1] - 18.285 * p[2]) / 256));
        }
}

// A soft rising tone for the movie's sound track.
std::vector<int16_t> MovieTone(double seconds, int rate) {
    const size_t count = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = std::sin(2 * 3.14159265358979 * (330 + 110 * t) * t) * 6000;
        samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(v);
    }
    return samples;
}

// A picture of `width` x `height` in one colour with a lighter frame and a
// label sheet over it, so the screen's pieces can be told apart.
std::vector<uint8_t> Plain(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            uint8_t* p = &px[(static_cast<size_t>(yy) * width + xx) * 4];
            const bool edge = xx < 2 || yy < 2 || xx >= width - 2 || yy >= height - 2;
            p[0] = edge ? Clamp(r + 60) : r;
            p[1] = edge ? Clamp(g + 60) : g;
            p[2] = edge ? Clamp(b + 60) : b;
            p[3] = a;
        }
    return px;
}

// A grey ramp from left (dark) to right (light): the cursor's wipe mask.
std::vector<uint8_t> Ramp(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            uint8_t* p = &px[(static_cast<size_t>(yy) * width + xx) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - xx * 255 / std::max(1, width - 1));
            p[3] = 255;
        }
    return px;
}

// The logo's word in large letters, centred, in one colour, opaque on a
// transparent picture, so the sheen (which shows only where the letters are)
// can be seen. The title stacks three of them: letters, shade and flare.
std::vector<uint8_t> LogoLetters(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
    const Labeller logo(150, 8, 6, 9);
    const uint32_t colour = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    logo.Centred(px, width, height, width / 2, (height - logo.Size()) / 2, "DEMO", colour, colour);
    return px;
}

// A small walking figure (cells of 50 x 90, four steps).
std::vector<uint8_t> Walker() {
    Canvas c(200, 90);
    for (int f = 0; f < 4; ++f) {
        const float cx = f * 50 + 25.0f, swing = (f % 2 == 0 ? 1.0f : -1.0f) * (f == 0 || f == 2 ? 0.0f : 6.0f);
        c.Line(cx - 4, 60, cx - 4 - swing, 86, 5, {60, 60, 90, 255});
        c.Line(cx + 4, 60, cx + 4 + swing, 86, 5, {60, 60, 90, 255});
        c.Ellipse(cx, 48, 11, 16, {200, 80, 80, 255});
        c.Ellipse(cx, 22, 10, 10, {240, 205, 170, 255});
        c.Ellipse(cx, 16, 11, 6, {90, 60, 40, 255});
    }
    return c.px;
}

// Twinkling stars: a cross of light, three sizes.
std::vector<uint8_t> Stars() {
    Canvas c(27, 9);
    for (int f = 0; f < 3; ++f) {
        const float cx = f * 9 + 4.5f, r = 2.0f + f;
        c.Glow(cx, 4.5f, r + 1, {255, 255, 220, 255});
        c.Line(cx - r, 4.5f, cx + r, 4.5f, 1, {255, 255, 255, 255});
        c.Line(cx, 4.5f - r, cx, 4.5f + r, 1, {255, 255, 255, 255});
    }
    return c.px;
}

constexpr uint32_t kBlack = 0x000000;

// The options screen's main page background (480 x 360): the row names sit
// where the screen draws each row's values and cursor (the cursor of row r at
// (28, 46 + 27 r), its values with their tops at 45 + 27 r); row 9 (restore
// the defaults) is to the right of row 8 (leave), with its cursor at (180, 262).
std::vector<uint8_t> OptionsMainBack() {
    constexpr int kWidth = 480, kHeight = 360;
    std::vector<uint8_t> px = Plain(kWidth, kHeight, 210, 210, 190);
    const Labeller rows(19, -1);  // the screen's own label font
    const Labeller heading(16, 0);
    heading.Centred(px, kWidth, kHeight, 240, 14, "Options", kBlack);
    const char* names[9] = {"Music volume",  "Effect volume", "Message speed", "Battle animations", "Joypad buttons",
                            "Picture",       "Window size",   "Drawing rate",  "Leave"};
    for (int row = 0; row < 9; ++row) rows.At(px, kWidth, kHeight, 48, 45 + 27 * row, names[row], kBlack);
    rows.At(px, kWidth, kHeight, 200, 45 + 27 * 8, "Restore defaults", kBlack);
    // A line above the help text.
    for (int x = 20; x < kWidth - 20; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(300) * kWidth + x) * 4];
        p[0] = 150; p[1] = 150; p[2] = 130;
    }
    return px;
}

// The key page background (480 x 360): what each selection box assigns. The
// screen draws "Pad n ..." inside the boxes (150 x 24: the left column at x
// 41, the right at x 286, rows 28 pixels apart from y 76), the done mark at
// (350, 249) and the line naming Escape at the bottom. The rows are named
// by what their buttons do, beside their boxes (the right column's names
// in the 40 pixels right of them): the page takes no key the names could
// be taken for.
std::vector<uint8_t> OptionsKeyBack() {
    constexpr int kWidth = 480, kHeight = 360;
    Canvas c(kWidth, kHeight);
    c.px = Plain(kWidth, kHeight, 190, 210, 210);
    const KeyPageWords words = KeyPageLabels();
    const Labeller heading(16, 0);
    const Labeller small(14, 0);
    heading.Centred(c, 240, 14, words.heading, kBlack);
    small.Centred(c, 240, 40, words.instruction, kBlack);
    // Left column: the four directions (one joypad), confirm and cancel.
    small.At(c, 196, 80, words.directions, kBlack);
    small.At(c, 196, 192, words.rows[0], kBlack);
    small.At(c, 196, 220, words.rows[1], kBlack);
    // The right column's names all in one size: the largest, up to the left
    // column's, in which the longest fits.
    int size = 14;
    const auto fit = [&](int s) {
        const Labeller l(s, 0);
        for (int i = 2; i < 8; ++i)
            if (l.Width(words.rows[i]) > kWidth - 439 - 1) return false;
        return true;
    };
    while (size > 8 && !fit(size)) --size;
    const Labeller right(size, 0);
    for (int i = 0; i < 6; ++i) right.At(c, 439, 76 + 28 * i + (24 - right.Size()) / 2, words.rows[2 + i], kBlack);
    small.At(c, 370, 250, words.done, kBlack);
    return c.px;
}

// The title menu (4 cells of 256 x 80, top to bottom: New game, Options,
// Quit, Continue): transparent around outlined labels, so the cursor drawn
// behind the cells shows through.
std::vector<uint8_t> TitleMenu() {
    constexpr int kWidth = 256, kCell = 80;
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kCell * 4 * 4, 0);
    const Labeller label(32, 0, 2, 7);
    const char* names[4] = {"New game", "Options", "Quit", "Continue"};
    for (int cell = 0; cell < 4; ++cell)
        label.Centred(px, kWidth, kCell * 4, kWidth / 2, cell * kCell + (kCell - label.Size()) / 2, names[cell],
                      0xFFF4D8, 0x281C10);
    return px;
}

}  // namespace

std::vector<uint8_t> EncodeTheoraMovie(int width, int height, int frames, int fps, bool withSound, MovieScene scene) {
    if (width % 16 != 0 || height % 16 != 0 || frames <= 0 || fps <= 0)
        throw std::runtime_error("movie sizes must be multiples of 16");
    th_info info;
    th_info_init(&info);
    info.frame_width = width;
    info.frame_height = height;
    info.pic_width = width;
    info.pic_height = height;
    info.fps_numerator = fps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = 40;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) throw std::runtime_error("Theora encoder set-up failed");

    std::vector<TimedPage> heads, pages;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7401);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            // The first header alone on the stream's first page.
            while (ogg_stream_flush(&stream, &page) != 0) KeepPage(page, 0, heads);
            first = false;
        }
    }
    std::vector<TimedPage> headerPages;
    while (ogg_stream_flush(&stream, &page) != 0) KeepPage(page, 0, headerPages);

    std::vector<uint8_t> y(static_cast<size_t>(width) * height), cb(y.size() / 4), cr(y.size() / 4);
    for (int f = 0; f < frames; ++f) {
        ConvertFrame((scene ? scene : TestPatternFrame)(f, frames, width, height), y, cb, cr);
        th_ycbcr_buffer planes;
        planes[0] = {width, height, width, y.data()};
        planes[1] = {width / 2, height / 2, width / 2, cb.data()};
        planes[2] = {width / 2, height / 2, width / 2, cr.data()};
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, f == frames - 1, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) KeepPage(page, static_cast<double>(f + 1) / fps, pages);
    }
    while (ogg_stream_flush(&stream, &page) != 0) KeepPage(page, static_cast<double>(frames) / fps, pages);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);

    if (withSound) {
        constexpr int kRate = 44100;
        RepackVorbis(EncodeOggVorbis(MovieTone(static_cast<double>(frames) / fps, kRate), 2, kRate), kRate, 0x7402,
                     heads, headerPages);
    }
    std::stable_sort(pages.begin(), pages.end(), [](const TimedPage& a, const TimedPage& b) { return a.time < b.time; });
    std::vector<uint8_t> out;
    for (const auto* list : {&heads, &headerPages, &pages})
        for (const TimedPage& p : *list) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

void WriteTitleDemoData(DemoWriter& out) {
    // A four-second opening at 15 frames per second: a scene of the village.
    out.WriteFile("dat\\rv_dat2\\opening\\opening.ogv", EncodeTheoraMovie(320, 240, 60, 15, true, DemoOpeningFrame));

    const std::string title = "dat\\rv_dat1\\title\\";
    out.WritePng(title + "logoStr.png", 910, 390, LogoLetters(910, 390, 230, 210, 150));
    out.WritePng(title + "logoBase.png", 910, 390, LogoLetters(910, 390, 40, 30, 20));
    out.WritePng(title + "logoFlare.png", 910, 390, LogoLetters(910, 390, 90, 80, 40));
    out.WritePng(title + "logoEf.png", 200, 390, Plain(200, 390, 200, 200, 200, 200));
    // The night sky fills the screen (drawn at four times its size): no frame,
    // so the version written at the bottom right stands on plain sky.
    Canvas sky(240, 180);
    for (int y = 0; y < 180; ++y) sky.Fill(0, y, 240, 1, {uint8_t(14 + y / 30), uint8_t(22 + y / 18), uint8_t(70 + y / 9), 255});
    out.WritePng(title + "sky.png", sky.width, sky.height, sky.px);
    out.WritePng(title + "hosi2.png", 240, 180, Plain(240, 180, 10, 10, 30, 0));
    out.WritePng(title + "ground.png", 240, 180, Plain(240, 180, 20, 50, 20, 0));
    out.WritePng(title + "ani.png", 200, 90, Walker());
    out.WritePng(title + "menu.png", 256, 320, TitleMenu());
    out.WritePng(title + "cursor.png", 256, 80, Plain(256, 80, 200, 180, 60, 120));
    out.WritePng(title + "cursorBlend.png", 256, 80, Ramp(256, 80));
    out.WritePng(title + "hosi.png", 27, 9, Stars());
    // The subtitle is drawn centred on the logo, so it is as large as the
    // logo and writes its line under the letters.
    Canvas byline(910, 390);
    Labeller(22, 1, 2).InBox(byline, 255, 282, 400, 60, "a demo of the game", 0xF0E8D0, 0x202040);
    out.WritePng(title + "brindlecast.png", 910, 390, byline.px);
    // A crescent moon in the top right corner (drawn at four times this
    // size), clear around it.
    Canvas crescent(24, 24);
    crescent.Glow(12, 12, 12, {255, 250, 210, 50});
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = x + 0.5f - 12, dy = y + 0.5f - 12, ex = dx - 4, ey = dy + 3;
            if (dx * dx + dy * dy <= 64 && ex * ex + ey * ey > 49) crescent.Put(x, y, {250, 240, 200, 255});
        }
    out.WritePng(title + "tuki.png", 24, 24, crescent.px);
    Canvas moon(160, 240);
    moon.Glow(80, 120, 78, {255, 250, 210, 120});
    moon.Ellipse(80, 120, 40, 40, {250, 245, 215, 255});
    out.WritePng(title + "kisinjo.png", 160, 240, moon.px);

    const std::string config = "dat\\rv_dat1\\config\\";
    out.WritePng(config + "mainBack.png", 480, 360, OptionsMainBack());
    out.WritePng(config + "mainBox.png", 78, 22, Plain(78, 22, 120, 160, 220, 160));
    Canvas arrow(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8 - std::abs(y - 8) && y < 16; ++x) arrow.Put(3 + x, y, {230, 90, 40, 255});
    out.WritePng(config + "cursor.png", 16, 16, arrow.px);
    out.WritePng(config + "onVolChange.png", 12, 12, Plain(12, 12, 240, 120, 40));
    out.WritePng(config + "keyBack.png", 480, 360, OptionsKeyBack());
    out.WritePng(config + "keyBox.png", 150, 24, Plain(150, 24, 120, 160, 220, 160));
}
