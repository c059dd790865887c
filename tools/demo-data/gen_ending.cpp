// The ending's data (its timeline, the doll parade and its pictures) and the
// pictures of the reincarnation and costume screens.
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
        const Canvas c = std::string(p.file) == "visual\\back2.png" ? CostumeFrame() : ReincarnationPicture(p);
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
