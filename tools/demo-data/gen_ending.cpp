// The ending's data (its timeline, the doll parade and its pictures) and the
// pictures of the reincarnation and costume screens.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battler.h"
#include "data/data_paths.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

struct DemoPicture {
    const char* file;
    int width, height, cols, rows;
};

// dat\rv_dat1\ending: scrolling layers of 300 x 180 (drawn at four times
// their size), the arrival pictures at half the screen.
const DemoPicture kEndingPictures[] = {
    {"back0.png", 960, 720, 1, 1},    {"back10.png", 300, 180, 1, 1},  {"back11.png", 300, 180, 1, 1},
    {"back12.png", 300, 180, 1, 1},   {"back20.png", 300, 180, 1, 1},  {"back21.png", 300, 180, 1, 1},
    {"back22.png", 300, 180, 1, 1},   {"back23.png", 240, 180, 1, 1},  {"back30.png", 300, 180, 1, 1},
    {"back31.png", 300, 144, 1, 1},   {"back32.png", 300, 180, 1, 1},  {"back40.png", 300, 180, 1, 1},
    {"back41.png", 300, 180, 1, 1},   {"back50.png", 300, 180, 1, 1},  {"back51.png", 300, 180, 1, 1},
    {"back52.png", 300, 180, 1, 1},   {"back60.png", 300, 180, 1, 1},  {"back61.png", 300, 180, 1, 1},
    {"back62.png", 300, 180, 1, 1},   {"back70.png", 300, 180, 1, 1},  {"back71.png", 300, 180, 1, 1},
    {"back100.png", 480, 360, 1, 1},  {"back101.png", 480, 360, 1, 1}, {"back102.png", 480, 360, 1, 1},
    {"back103.png", 480, 360, 1, 1},  {"back104.png", 480, 360, 1, 1}, {"back110.png", 480, 360, 1, 1},
    {"creditBase.png", 480, 140, 1, 1}, {"obj1.png", 64, 64, 1, 1},
};

// dat\rv_dat6\dollImage: the reincarnation screen and the costume preview.
const DemoPicture kDollImagePictures[] = {
    {"reincarnation\\menu.png", 230, 51, 1, 4},   {"reincarnation\\menu2.png", 230, 51, 1, 4},
    {"reincarnation\\csr.png", 230, 51, 1, 1},    {"reincarnation\\footer.png", 400, 40, 1, 1},
    {"reincarnation\\header.png", 232, 40, 1, 1}, {"reincarnation\\return.png", 72, 36, 1, 1},
    {"reincarnation\\returnCsr.png", 74, 38, 1, 1}, {"reincarnation\\tenseiMenu.png", 120, 40, 1, 1},
    {"reincarnation\\tenseiMenu2.png", 120, 40, 1, 1}, {"reincarnation\\tenseiCsr.png", 124, 44, 1, 1},
    {"reincarnation\\mgc.png", 200, 200, 1, 1},   {"reincarnation\\mgc2.png", 200, 200, 1, 1},
    {"reincarnation\\yNcsr.png", 72, 36, 1, 2},   {"reincarnation\\setcsr.png", 72, 36, 1, 2},
    {"reincarnation\\aube.png", 21, 21, 3, 1},    {"reincarnation\\aube2.png", 21, 21, 3, 1},
    {"reincarnation\\futi.png", 248, 360, 1, 1},  {"reincarnation\\status.png", 440, 280, 1, 1},
    {"visual\\back.png", 480, 360, 1, 1},         {"visual\\back2.png", 480, 360, 1, 1},
};

// The ending's scenes, layers drawn back to front at four times their size
// (the arrival's at twice) and scrolled sideways: each scene's farthest
// layer a sky, the others clear but for what they hold (hills, a tree line,
// the ground the walkers walk on from y 100, snow), so the layers behind
// them and the walkers show; the layers drawn over everything frame the
// scene and leave its middle clear. Whatever scrolls repeats with its width.
constexpr float kTau = 6.2831853f;

Canvas Sky(int w, int h, Rgba top, Rgba bottom) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);
        c.Fill(0, y, w, 1, {uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                            uint8_t(top.b + (bottom.b - top.b) * t), 255});
    }
    return c;
}

// Small lights scattered over the top `rows` rows (stars), the same every run.
void Stars(Canvas& c, int rows, int count) {
    for (int k = 0; k < count; ++k)
        c.Put(int(DemoHash(uint32_t(3 * k + 1)) % uint32_t(c.width)), int(DemoHash(uint32_t(3 * k + 2)) % uint32_t(rows)),
              {255, 250, 220, uint8_t(150 + DemoHash(uint32_t(3 * k + 3)) % 100)});
}

// Land below a rolling ridge round row `base` (its tops `height` higher),
// repeating `waves` times across the width.
void Ridge(Canvas& c, Rgba colour, float base, float height, int waves, float phase) {
    for (int x = 0; x < c.width; ++x) {
        const float u = kTau * float(x) / float(c.width);
        const float top = base - height * (0.6f + 0.25f * std::sin(waves * u + phase) + 0.15f * std::sin(2 * waves * u + 2 * phase));
        for (int y = int(top); y < c.height; ++y) c.Put(x, y, colour);
    }
}

// A row of round tree crowns on trunks standing on row `base`.
void TreeLine(Canvas& c, Rgba crown, float base, int trees) {
    for (int k = 0; k < trees; ++k) {
        const float x = (k + 0.5f) * c.width / trees, r = 9 + float(DemoHash(uint32_t(k + 40)) % 5);
        c.Fill(int(x) - 2, int(base - r), 4, int(r) + 1, {90, 60, 40, 255});
        c.Ellipse(x, base - r - 6, r, r + 2, crown);
    }
    c.Fill(0, int(base), c.width, c.height - int(base), crown);
}

// The ground the walkers walk on from row `top`, a path along it.
void Ground(Canvas& c, Rgba grass, Rgba path, int top) {
    c.Fill(0, top, c.width, c.height - top, grass);
    c.Fill(0, top + 4, c.width, 10, path);
    for (int k = 0; k < c.width / 6; ++k) {
        const int x = k * 6 + int(DemoHash(uint32_t(k + 90)) % 4), y = top + 18 + int(DemoHash(uint32_t(k + 190)) % 50);
        if (y < c.height) c.Fill(x, y, 1, 3, {uint8_t(grass.r * 4 / 5), uint8_t(grass.g * 4 / 5), uint8_t(grass.b * 4 / 5), 255});
    }
}

// Flakes falling through a layer that repeats both ways.
Canvas Snow(int w, int h) {
    Canvas c(w, h);
    for (int k = 0; k < 70; ++k)
        c.Ellipse(float(DemoHash(uint32_t(k * 2 + 500)) % uint32_t(w)), float(DemoHash(uint32_t(k * 2 + 501)) % uint32_t(h)),
                  1.2f, 1.2f, {255, 255, 255, 230});
    return c;
}

// A floating paper lantern in its glow, `size` across, about (cx, cy).
void PaintLantern(Canvas& c, float cx, float cy, float size) {
    c.Glow(cx, cy, size / 2, {255, 200, 90, 200});
    c.Ellipse(cx, cy, size * 0.2f, size * 0.26f, {235, 110, 40, 255});
    c.Ellipse(cx, cy, size * 0.12f, size * 0.2f, {255, 220, 120, 255});
    c.Fill(int(cx - size * 0.12f), int(cy - size * 0.3f), int(size * 0.24f), std::max(1, int(size / 20)), {90, 50, 30, 255});
    c.Fill(int(cx - size * 0.1f), int(cy + size * 0.26f), int(size * 0.2f), std::max(1, int(size / 20)), {90, 50, 30, 255});
}

Canvas EndingPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const int w = p.width, h = p.height;
    const Rgba dayTop{90, 150, 225, 255}, dayLow{200, 225, 245, 255}, grass{100, 170, 80, 255}, path{215, 190, 140, 255};
    Canvas c(w, h);
    if (file == "back10.png") {  // the day sky, with a sun and clouds
        c = Sky(w, h, dayTop, dayLow);
        c.Glow(230, 30, 24, {255, 250, 210, 255});
        for (int k = 0; k < 4; ++k) c.Ellipse(40.0f + 75 * k, 40.0f + 12 * (k % 2), 22, 7, {255, 255, 255, 200});
    } else if (file == "back11.png" || file == "back51.png") {
        Ridge(c, file == "back11.png" ? Rgba{120, 180, 100, 255} : Rgba{120, 80, 120, 255}, 100, 30, 2, 0.5f);
    } else if (file == "back12.png" || file == "back22.png" || file == "back52.png" || file == "back62.png") {
        const bool night = file == "back62.png", dusk = file == "back52.png";
        Ground(c, night ? Rgba{50, 80, 60, 255} : dusk ? Rgba{130, 120, 70, 255} : grass,
               night ? Rgba{110, 100, 90, 255} : path, 100);
    } else if (file == "back20.png") {
        Ridge(c, {110, 150, 150, 255}, 90, 26, 3, 1.0f);
    } else if (file == "back21.png") {
        TreeLine(c, {50, 110, 60, 255}, 104, 12);
    } else if (file == "back23.png") {  // leaves hanging over the forest path
        for (int k = 0; k < 14; ++k) {
            const float x = k * w / 13.0f, r = 10 + float(DemoHash(uint32_t(k + 300)) % 10);
            c.Ellipse(x, r * 0.3f, r * 1.6f, r, {40, 95, 50, 255});
        }
        for (int side : {0, 1}) c.Ellipse(side ? float(w) : 0.0f, 40, 22, 50, {35, 85, 45, 255});
    } else if (file == "back30.png") {  // a winter sky over snowy hills
        c = Sky(w, h, {150, 165, 195, 255}, {225, 230, 240, 255});
        Ridge(c, {240, 245, 250, 255}, 100, 24, 2, 2.0f);
    } else if (file == "back31.png") {
        c = Snow(w, h);
    } else if (file == "back32.png") {
        Ground(c, {245, 248, 252, 255}, {200, 210, 225, 255}, 100);
    } else if (file == "back40.png") {  // a wide field under a high sky, in one
        c = Sky(w, h, {110, 170, 235, 255}, {215, 235, 250, 255});
        Ridge(c, {140, 190, 110, 255}, 96, 10, 1, 0.0f);
        Ground(c, grass, path, 100);
    } else if (file == "back41.png") {  // tall grass rushing past in front
        for (int x = 0; x < w; x += 3) {
            const int tall = 14 + int(DemoHash(uint32_t(x + 700)) % 16);
            c.Line(float(x), float(h), float(x) + 3, float(h - tall), 1.5f, {60, 130, 50, 255});
        }
    } else if (file == "back50.png") {  // an evening sky with the sun going down
        c = Sky(w, h, {80, 70, 140, 255}, {250, 170, 110, 255});
        c.Glow(210, 52, 30, {255, 220, 140, 255});
    } else if (file == "back60.png") {  // the night sky with the moon
        c = Sky(w, h, {15, 20, 50, 255}, {50, 60, 110, 255});
        Stars(c, 90, 60);
        c.Ellipse(60, 30, 10, 10, {250, 245, 215, 255});
    } else if (file == "back61.png") {
        Ridge(c, {30, 45, 60, 255}, 100, 28, 2, 3.0f);
    } else if (file == "back70.png") {  // the sea under the sky
        c = Sky(w, h, dayTop, dayLow);
        for (int y = 70; y < h; ++y) c.Fill(0, y, w, 1, {uint8_t(50 + (y - 70) / 3), uint8_t(110 + (y - 70) / 3), 190, 255});
        for (int k = 0; k < 20; ++k) c.Fill(int(DemoHash(uint32_t(k + 800)) % uint32_t(w)), 75 + k, 8, 1, {200, 230, 250, 255});
    } else if (file == "back71.png") {
        Ground(c, {235, 215, 165, 255}, {220, 195, 145, 255}, 100);
    } else if (file == "back100.png" || file == "back110.png" || file == "back0.png") {
        // The night of the arrival, lanterns rising at the last.
        c = Sky(w, h, {10, 15, 45, 255}, {60, 50, 100, 255});
        Stars(c, h * 2 / 3, w / 4);
        if (file != "back100.png")
            for (int k = 0; k < 24; ++k)
                PaintLantern(c, float(DemoHash(uint32_t(k + 950)) % uint32_t(w)), float(DemoHash(uint32_t(k + 990)) % uint32_t(h)),
                             float(w / 30 + DemoHash(uint32_t(k + 900)) % uint32_t(w / 30)));
    } else if (file == "back101.png") {
        Ridge(c, {40, 40, 80, 255}, 180, 60, 2, 0.3f);
    } else if (file == "back102.png") {
        Ridge(c, {35, 60, 55, 255}, 210, 30, 3, 1.3f);
    } else if (file == "back103.png") {  // the ground, a path up its middle to where the two stop
        c.Fill(0, 200, w, h - 200, {45, 80, 55, 255});
        Polygon(c, {{220, 200}, {260, 200}, {300, float(h)}, {180, float(h)}}, {120, 105, 85, 255});
    } else if (file == "back104.png") {  // a soft dark rim round the scene
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                const float d = std::sqrt(dx * dx + dy * dy) / 0.7071f;
                if (d > 0.75f) c.Put(x, y, {5, 5, 20, uint8_t(std::min(1.0f, (d - 0.75f) * 4) * 200)});
            }
    } else if (file == "creditBase.png") {  // a dark band under the white credits
        for (int y = 0; y < h; ++y) c.Fill(0, y, w, 1, {10, 10, 30, uint8_t(std::min(200, y * 8))});
    } else if (file == "obj1.png") {
        PaintLantern(c, w / 2.0f, h / 2.0f, float(w));
    } else {
        c = MenuPicture(file, w, h, p.cols, p.rows);
    }
    return c;
}

// The reincarnation screen's pictures that carry words or shapes. The rows'
// labels (menu.png, drawn at twice their size from x 500) name the role of
// each row in their top-left corner: the doll's icon stands at their left
// edge and its name, or the item's, is written from (33, 27) here.
const std::vector<std::string> kRoleLabels = {"Puppet to reincarnate", "Heir", "Seal", "Inheritance item"};

Canvas RoleRows(bool lit) {
    Canvas c(230, 51 * 4);
    const Labeller label(12);
    for (int row = 0; row < 4; ++row) {
        c.Panel(0, 51 * row, 230, 51, lit ? kHighlightFill : kPanelFill, kPanelEdge);
        label.At(c, 40, 51 * row + 6, kRoleLabels[size_t(row)].c_str(), lit ? kInk : kCaptionInk);
    }
    return c;
}

// The screen writes its messages in white, on the footer: a dark band,
// opaque (the menu's panel behind it doesn't show through).
Canvas DarkFooter(int width, int height) {
    Canvas c(width, height);
    c.Panel(0, 0, width, height, {50, 45, 75, 255}, {200, 185, 150, 255});
    return c;
}

// The magic circle (and its glowing copy, added over it): rings and a star.
Canvas MagicCircle(bool glow) {
    Canvas c(200, 200);
    const Rgba colour = glow ? Rgba{255, 240, 170, 255} : Rgba{120, 90, 200, 255};
    PaintEffect(c, EffectLook::MagicCircle, colour, 0, 0, 200, 200, 0.5f, 0);
    return c;
}

// The orbs on the circle: cell 0 the doll's, 1 an heir's, 2 the seal's and
// the item's; unlit grey, lit in their colour.
Canvas Orbs(bool lit) {
    Canvas c(21 * 3, 21);
    const Rgba colours[3] = {{255, 200, 60, 255}, {90, 160, 255, 255}, {110, 220, 120, 255}};
    for (int cell = 0; cell < 3; ++cell) {
        const Rgba fill = lit ? colours[cell] : Rgba{150, 150, 160, 255};
        c.Ellipse(21 * cell + 10.5f, 10.5f, 9.5f, 9.5f, {60, 60, 70, 255});
        c.Ellipse(21 * cell + 10.5f, 10.5f, 8.0f, 8.0f, fill);
        c.Ellipse(21 * cell + 8.0f, 8.0f, 3.0f, 3.0f, {255, 255, 255, uint8_t(lit ? 200 : 90)});
    }
    return c;
}

// The result page's frame (drawn centred at (480, 321), so from (40, 41)):
// the names of the reborn doll's figures beside them: its mark's seal (from
// x 110, y 64 here), HP (written up to x 185 at y 101) and the five stats
// (centred on x 141, from y 124, 25 apart).
Canvas ResultFrame() {
    Canvas c(440, 280);
    c.Panel(0, 0, 440, 280, kOpaquePanelFill, kPanelEdge, 3);
    const Labeller caption(12);
    caption.At(c, 14, 67, "Mark", kCaptionInk);
    caption.At(c, 14, 104, "HP", kCaptionInk);
    for (int stat = 1; stat < 6; ++stat) {
        caption.At(c, 14, 104 + 25 * stat, kStatNames[stat], kCaptionInk);
        c.Fill(10, 118 + 25 * stat, 230, 1, kRowRule);
    }
    c.Fill(10, 118, 230, 1, kRowRule);
    return c;
}

// The count of the item each reincarnation costs is written at (190, 11) on
// the header: its name stands before it.
Canvas CostHeader() {
    Canvas c(232, 40);
    c.Panel(0, 0, 232, 40, kPanelFill, kPanelEdge);
    Labeller(14).At(c, 12, 12, "Spirit Beads", kCaptionInk);
    return c;
}

Canvas ReincarnationPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const std::string name = file.substr(file.find('\\') + 1);
    if (file.rfind("reincarnation\\", 0) != 0) return MenuPicture(file, p.width, p.height, p.cols, p.rows);
    if (name == "menu.png" || name == "menu2.png") return RoleRows(name == "menu2.png");
    if (name == "footer.png") return DarkFooter(p.width, p.height);
    if (name == "header.png") return CostHeader();
    if (name == "return.png") return LabelledCells(p.width, p.height, 1, 1, {"Return"}, 16);
    if (name == "tenseiMenu.png" || name == "tenseiMenu2.png")
        return LabelledCells(p.width, p.height, 1, 1, {"Reincarnate!"}, 16,
                             name == "tenseiMenu2.png" ? kHighlightFill : kOpaquePanelFill);
    // The option windows' answers stand over the Return button.
    if (name == "yNcsr.png") return LabelledCells(p.width, p.height, 1, 2, YesNoLabels(), 16, kOpaquePanelFill);
    if (name == "setcsr.png") return LabelledCells(p.width, p.height, 1, 2, {"Choose", "Remove"}, 16, kOpaquePanelFill);
    if (name == "mgc.png" || name == "mgc2.png") return MagicCircle(name == "mgc2.png");
    if (name == "aube.png" || name == "aube2.png") return Orbs(name == "aube2.png");
    if (name == "status.png") return ResultFrame();
    return MenuPicture(file, p.width, p.height, p.cols, p.rows);
}

// The costume screen lays visual\back2.png over the doll it previews (drawn
// four times its size from (-26, 0)): a frame round the preview, clear
// inside.
Canvas CostumeFrame() {
    Canvas c(480, 360);
    c.Frame(4, 4, 236, 300, {250, 245, 230, 255}, 3);
    c.Frame(7, 7, 230, 294, kPanelEdge, 1);
    return c;
}

void WritePictures(DemoWriter& out, const char* folder, const DemoPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DemoPicture& p = pictures[i];
        const Canvas c = std::string(folder) == "dat\\rv_dat1\\ending" ? EndingPicture(p)
                         : std::string(p.file) == "visual\\back2.png" ? CostumeFrame()
                                                                       : ReincarnationPicture(p);
        out.WritePng(std::string(folder) + "\\" + p.file, c.width, c.height, c.px);
    }
}

}  // namespace

void WriteEndingDemoData(DemoWriter& out) {
    WritePictures(out, "dat\\rv_dat1\\ending", kEndingPictures, std::size(kEndingPictures));
    WritePictures(out, kDollImageFolder, kDollImagePictures, std::size(kDollImagePictures));

    // The demo's ending music is two seconds at 44100 samples a second: the
    // states end evenly over it, the last one never.
    std::string states;
    for (int i = 0; i < 14; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%d,state%02d\r\n", i < 13 ? (i + 1) * 6300 : 2147483647, i);
        states += row;
    }
    out.WriteText("dat\\rv_dat1\\ending\\endingState.csv", states);

    // Twelve walkers: the demo's field characters 1-3, every kind and motion.
    std::string dolls = "no,chara,kind,motion,direction,name\r\n";
    for (int i = 0; i < 12; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,walker%d\r\n", i, 1 + i % 3, i % 3, i % 5, i % 4, i);
        dolls += row;
    }
    out.WriteText("dat\\rv_dat1\\ending\\endingDoll.csv", dolls);
}
