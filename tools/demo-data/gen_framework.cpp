// What start-up and the boot chain read: the data version file, the loading
// screen's pictures and walking figures, the shared menu pictures and the
// options screen's help lines.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "data/skill_doll.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

// A soft round spot for the loading screen's particles.
std::vector<uint8_t> MakeSpot(int size, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x - c) / c, dy = (y - c) / c;
            const float d = 1.0f - (dx * dx + dy * dy);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = r; p[1] = g; p[2] = b;
            p[3] = d > 0 ? static_cast<uint8_t>(d * 255) : 0;
        }
    return px;
}

// A frame: opaque border of `border` pixels around a transparent middle.
std::vector<uint8_t> MakeFrame(int width, int height, int border) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= border && y >= border && x < width - border && y < height - border) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = 20; p[1] = 20; p[2] = 40; p[3] = 255;
        }
    return px;
}

// The element backs, cell k for element type k: a wash of the type's colour,
// strong at the top and fading out at the bottom, with a few soft streaks.
// The status page draws one over its doll's picture and one turned upside
// down under it, so the wash fades toward the doll from both sides; no
// words, which would read upside down.
Canvas ElementBacks() {
    Canvas c(180 * 4, 60 * 5);
    for (int type = 0; type < kTypeCount; ++type) {
        const int x0 = (type % 4) * 180, y0 = (type / 4) * 60;
        const Rgba colour = TypeColour(type);
        for (int y = 0; y < 60; ++y) {
            const float t = float(y) / 59.0f;
            for (int x = 0; x < 180; ++x) {
                const bool streak = ((x + 2 * y) / 9) % 5 == 0;
                const float alpha = (1.0f - t) * (streak ? 0.75f : 0.55f);
                c.Put(x0 + x, y0 + y, {colour.r, colour.g, colour.b, uint8_t(255 * alpha)});
            }
        }
    }
    return c;
}

// The style icons, cell k for style kind k (1-6; 0, no style, stays clear):
// a badge in the kind's own colour with k white pips, so two kinds are told
// apart at a glance at every size.
Canvas StyleIcons(int w, int h) {
    static const Rgba kKinds[7] = {{0, 0, 0, 0},         {90, 150, 90, 255},  {200, 90, 60, 255}, {70, 110, 200, 255},
                                   {200, 160, 40, 255}, {150, 80, 180, 255}, {60, 160, 170, 255}};
    Canvas c(w, h * 7);
    const Rgba white{255, 255, 255, 255};
    for (int kind = 1; kind < 7; ++kind) {
        const int y0 = kind * h;
        const Rgba edge{uint8_t(kKinds[kind].r / 2), uint8_t(kKinds[kind].g / 2), uint8_t(kKinds[kind].b / 2), 255};
        c.Panel(0, y0, w, h, kKinds[kind], edge, 1);
        if (w < 3 * kind + 2) {  // too narrow for pips: one light dot
            c.Fill(w / 2 - 1, y0 + h / 2 - 1, 2, 2, white);
            continue;
        }
        const int pip = std::max(2, std::min(h - 6, (w - 4) / (2 * kind + 1)));
        const int gap = pip;
        const int span = kind * pip + (kind - 1) * gap, left = (w - span) / 2;
        for (int i = 0; i < kind; ++i) c.Fill(left + i * (pip + gap), y0 + (h - pip) / 2, pip, pip, white);
    }
    return c;
}

// The mark of a doll that holds an item: a small pouch tied with a gold
// cord in the picture's top left, drawn at the bottom-right corner of the
// doll's icon (and beside the box's cursor when an item is carried); the
// rest of the picture is clear.
Canvas HeldItemMark() {
    Canvas c(32, 32);
    const Rgba outline{60, 35, 20, 255};
    c.Ellipse(6.5f, 8.0f, 6.0f, 5.0f, outline);
    c.Ellipse(6.5f, 8.0f, 4.8f, 3.8f, {190, 120, 60, 255});
    c.Fill(3, 1, 8, 4, outline);
    c.Fill(4, 2, 6, 2, {190, 120, 60, 255});
    c.Fill(3, 4, 8, 2, {240, 200, 70, 255});
    c.Ellipse(5.0f, 9.0f, 1.5f, 1.2f, {230, 170, 110, 255});
    return c;
}

}  // namespace

void WriteFrameworkDemoData(DemoWriter& out) {
    const int32_t dataVersion = 22103;  // little-endian on every machine we build for
    out.WriteFile("dat\\rv_dat6\\ver.bin", &dataVersion, sizeof dataVersion);

    out.WritePng("dat\\rv_dat1\\load\\nowLoading1.png", 32, 32, MakeSpot(32, 255, 255, 255));
    out.WritePng("dat\\rv_dat1\\load\\nowLoading2.png", 24, 24, MakeSpot(24, 255, 220, 160));
    out.WritePng("dat\\rv_dat1\\load\\nowLoadingMask.png", 265, 200, MakeFrame(265, 200, 6));
    const auto write = [&out](const std::string& path, const Canvas& c) { out.WritePng(path, c.width, c.height, c.px); };
    write("dat\\rv_dat1\\load\\nowLoadingStr.png", [] {
        Canvas c(240, 32);
        Labeller(20, 1, 2).InBox(c, 0, 0, 240, 32, "Now loading...", 0xFFFFFF, 0x202040);
        return c;
    }());
    // The message in the middle of the loading screen (drawn at twice its
    // size) while the game's data loads.
    write("dat\\rv_dat1\\load\\nowLoadingMessage.png",
          MenuPicture("nowLoadingMessage.png", 200, 40, 1, 1, {"Please wait a moment."}));

    // The walking figures the loading screen picks from: 3 x 4 cells of 32 x
    // 32. It takes the first flagged one, which is a demo doll's own walking
    // picture (401-405, written with the field's object pictures); the
    // others stand in for an object picture flag file that flags none.
    const Canvas walkerSheet = DemoPersonSheet(4, {90, 130, 200, 255}, {70, 50, 40, 255});
    const std::vector<uint8_t> walker = EncodePng(walkerSheet.width, walkerSheet.height, walkerSheet.px);
    for (int n = 406; n <= 531; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "dat\\rv_dat5\\map\\obj\\%03d_000.png", n);
        out.WriteFile(path, walker);
    }

    // Doll icons: cell n is species n's, a small figure on a clear cell.
    Canvas icons(640, 640);
    for (int species = 1; species <= 5; ++species) icons.Paste(DemoDollIcon(species, 40), (species % 16) * 40, (species / 16) * 40);
    write("dat\\rv_dat6\\dollImage\\img\\dollIcon.png", icons);
    const std::string graphic = "dat\\rv_dat1\\common\\graphic\\";
    // The menus' background (its top-left 480 x 360 shows on the half-size
    // screens): a soft gradient under a dusk-blue shade along the top edge,
    // on which a timed party menu's decision clock (white, at the top right)
    // can be read.
    Canvas menuBack = MenuPicture("menuBack.png", 960, 720, 1, 1);
    constexpr int kShadeRows = 48;
    for (int y = 0; y < kShadeRows; ++y) {
        const float t = 1.0f - float(y) / kShadeRows;
        for (int x = 0; x < menuBack.width; ++x) menuBack.Blend(x, y, {50, 65, 110, 255}, 0.92f * t);
    }
    write(graphic + "menuBack.png", menuBack);
    // Boxes for dark text: light panels, opaque (the field under the talk
    // window would show through as a ghost). The yes/no and Buy/Sell/Leave boxes
    // are drawn at (380, 211) and (380, 189) of the half-size layer with
    // their answers from x 404, 22 pixels a row: they fit those rows and end
    // above the text box (y 272) and inside the layer (x 480). The list box
    // is cut in nine slices with 6-pixel corners.
    for (const auto& [file, w, h, border] :
         {std::tuple<const char*, int, int, int>{"textBox.png", 900, 150, 4}, {"yesNoBox.png", 80, 56, 3},
          {"shopBox.png", 80, 78, 3}, {"listBox.png", 174, 76, 3}}) {
        Canvas box(w, h);
        box.Panel(0, 0, w, h, {252, 248, 236, 255}, kPanelEdge, border);
        write(graphic + file, box);
    }
    // The cursor: a small arrow pointing down, filling its 12 x 8 picture.
    // Drawn as it is it marks the end of a talk page; turned a quarter to the
    // left and centred 4 pixels before a choice's text it points at the
    // choice from just clear of its first letter; turned over it is the up
    // arrow of a list.
    for (const auto& [file, colour] : {std::pair<const char*, Rgba>{"cursor.png", {230, 80, 60, 255}},
                                       {"cursorW.png", {255, 255, 255, 255}}}) {
        Canvas arrow(12, 8);
        const Rgba edge{uint8_t(colour.r / 2), uint8_t(colour.g / 2), uint8_t(colour.b / 2), 255};
        for (int y = 0; y < 8; ++y) {
            const int half = 6 * (8 - y) / 8;
            arrow.Fill(6 - half, y, 2 * half, 1, edge);
            if (half > 1) arrow.Fill(7 - half, y, 2 * half - 2, 1, colour);
        }
        write(graphic + file, arrow);
    }
    write(graphic + "disease.png",
          MenuPicture("disease.png", 64, 15, 2, 7, IdCellLabels(IdPicture::AilmentIcons)));
    write(graphic + "elements.png", MenuPicture("elements.png", 32, 18, 4, 5, IdCellLabels(IdPicture::TypeIcons)));
    write(graphic + "elmBack.png", ElementBacks());
    write(graphic + "styleIcon.png", StyleIcons(43, 10));
    write(graphic + "styleIconH.png", StyleIcons(8, 10));
    write(graphic + "styleIconL.png", StyleIcons(65, 17));
    write(graphic + "itemIcon.png", HeldItemMark());

    std::string help;
    // One line per options row, in row order: row 8 leaves, row 9 (to its
    // right) restores the defaults.
    const char* rows[10] = {"Music volume: Left and Right.", "Sound effect volume: Left and Right.",
                            "Typing speed of messages.", "Show or hide skill animations in battle.",
                            "Press Z to assign joypad buttons.", "What the profile screen shows.",
                            "Lock the window size.", "Draw every frame, or every second frame.",
                            "Press Z to save the settings and leave.", "Press Z to restore the default settings."};
    for (const char* row : rows) help += std::string(row) + "\r\n";
    out.WriteText("dat\\rv_dat1\\common\\message\\ConfigMessage.txt", help);
}
