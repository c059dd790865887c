// The training screen's pictures (half size, drawn doubled) and the mark
// signs it shares with the status screen.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/battler.h"
#include "data/data_paths.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

struct TrainingPicture {
    const char* file;
    int width, height, cols, rows;  // cell size and grid
};

const TrainingPicture kTrainingPictures[] = {
    {"header.png", 464, 48, 1, 1},       {"footer.png", 400, 40, 1, 1},      {"return.png", 64, 40, 1, 1},
    {"returnCsr.png", 66, 42, 1, 1},     {"menuBase.png", 260, 150, 1, 1},   {"statusBase.png", 392, 200, 1, 1},
    {"csr.png", 10, 29, 2, 1},           {"yNcsr.png", 72, 36, 1, 2},        {"menuCommand.png", 254, 24, 1, 5},
    {"statusCsr.png", 8, 11, 1, 1},      {"statusMenu.png", 115, 23, 1, 8},  {"skill1Base.png", 260, 240, 1, 1},
    {"skill1BaseMask.png", 260, 240, 1, 1}, {"skill1Info.png", 200, 200, 1, 1}, {"skillListCsr.png", 244, 24, 1, 1},
    {"skillScroll.png", 16, 8, 1, 1},    {"skill2Base.png", 260, 240, 1, 1}, {"skill2Info.png", 200, 220, 1, 1},
    {"skill2InfoHead.png", 190, 20, 1, 1}, {"skill2Card.png", 236, 52, 1, 1}, {"skill2Csr.png", 20, 20, 2, 2},
    {"styleList.png", 150, 230, 1, 1},   {"styleStatusBase.png", 280, 230, 1, 1}, {"styleObj.png", 16, 16, 1, 1},
    {"styleC.png", 120, 40, 1, 1},       {"ablBase.png", 300, 180, 1, 1},    {"ablMask.png", 220, 22, 1, 1},
    {"lv50.png", 60, 16, 1, 1},
};

// Where the screen draws a picture's cells over its plate, in the plate's
// own pixels (the plates are drawn at twice their size).
struct Rows {
    int x, y, step, w, h;  // row r's box: (x, y + step r, w, h)
};
constexpr Rows kMenuRows{3, 5, 28, 254, 24};       // menuCommand.png on menuBase.png
constexpr Rows kStatRows{5, 4, 25, 115, 23};       // statusMenu.png on statusBase.png

// A plate that names its rows where the screen puts the highlighted cells,
// so every row reads the same with the cursor on it or not.
Canvas PlateWithRowNames(int width, int height, const Rows& rows, const std::vector<std::string>& names) {
    Canvas c(width, height);
    c.Panel(0, 0, width, height, kPanelFill, kPanelEdge);
    const Labeller name(std::min(16, rows.h - 6));
    for (size_t r = 0; r < names.size(); ++r)
        name.InBox(c, rows.x, rows.y + rows.step * int(r), rows.w, rows.h, names[r].c_str(), kCaptionInk);
    return c;
}

// The stat points page's plate (drawn at (88, 160)): each row's name, an
// arrow from the stat now (centred on x 139 here) to the stat after the
// change (on 229), the points (on 318) "of" their cap (from 355), and the
// names of the totals' rows: the points in all (from x 297) of 130 on the
// confirm row, the PP they cost (centred on 343) on the reset row. The
// screen writes row r's figures from y 178 + 50 r, so from 9 + 25 r here.
Canvas StatPointsPlate() {
    Canvas c = PlateWithRowNames(392, 200, kStatRows, StatPointsRowLabels());
    const Labeller caption(12);
    const Rgba arrow{150, 120, 80, 255};
    for (int r = 0; r < 6; ++r) {
        const int mid = 16 + 25 * r;
        c.Line(170, mid, 198, mid, 2, arrow);
        c.Line(198, mid, 192, mid - 4, 2, arrow);
        c.Line(198, mid, 192, mid + 4, 2, arrow);
        caption.At(c, 341, mid - 6, "/", kCaptionInk);
        c.Fill(6, 28 + 25 * r, 380, 1, kRowRule);
    }
    caption.EndingAt(c, 290, 159, "Total points", kCaptionInk);
    caption.At(c, 341, 160, "/", kCaptionInk);
    caption.EndingAt(c, 318, 184, "PP cost", kCaptionInk);
    return c;
}

// The style page's preview plate (drawn at (366, 150)): the types' row (the
// icons from x 83), the six stats in two columns (figures centred on x 103
// and 237, rows from y 38, 28 apart), the ability's name (centred on 176 at
// y 121) and its description (from y 148).
Canvas StylePreviewPlate() {
    Canvas c(280, 230);
    c.Panel(0, 0, 280, 230, kPanelFill, kPanelEdge);
    const Labeller caption(12);
    caption.At(c, 12, 11, "Type", kCaptionInk);
    for (int j = 0; j < 6; ++j) {
        const int x = j < 3 ? 12 : 146, y = 38 + 28 * (j % 3);
        caption.At(c, x, y + 2, kStatNames[j], kCaptionInk);
        c.Fill(x - 2, y + 16, 124, 1, kRowRule);
    }
    caption.At(c, 12, 124, "Ability", kCaptionInk);
    c.Fill(10, 143, 260, 1, kRowRule);
    return c;
}

// The style change's emblem, shown over the changed doll.
Canvas StyleEmblem() {
    Canvas c(120, 40);
    c.Panel(0, 0, 120, 40, {255, 214, 90, 255}, {150, 95, 20, 255});
    c.Frame(4, 4, 112, 32, {255, 245, 200, 255}, 1);
    Labeller(14).InBox(c, 0, 0, 120, 40, "Style Change!", 0x502800);
    return c;
}

// The skill pages' plates: the list's column headings over the skills' rows
// (from y 25) and their prices (centred on x 237, the card list's plate
// without them: its cards are free), and the information panels' headings.
Canvas SkillListPlate(bool cards) {
    Canvas c(260, 240);
    c.Panel(0, 0, 260, 240, kPanelFill, kPanelEdge);
    const Labeller heading(11);
    heading.At(c, 11, 7, cards ? "Skill cards" : "Skills", kCaptionInk);
    if (!cards) heading.Centred(c, 237, 7, "PP", kCaptionInk);
    c.Fill(6, 20, 248, 1, kRowRule);
    return c;
}

Canvas SkillInfoPlate(int width, int height, const SkillInfoRows& rows) {
    Canvas c(width, height);
    c.Panel(0, 0, width, height, kPanelFill, kPanelEdge);
    SkillInfoHeadings(c, rows);
    return c;
}

// The slot page's panel names the skill it describes and its price
// (written at y 28, the price centred on x 183); its head band, laid over
// the panel's top when the cursor's own skill is described, says so.
Canvas SlotInfoPlate() {
    Canvas c = SkillInfoPlate(200, 220, {51, 52, 73, 74, 94, 117, 139});
    const Labeller heading(11);
    heading.At(c, 14, 12, "Skill to learn", kCaptionInk);
    heading.Centred(c, 183, 12, "PP", kCaptionInk);
    c.Fill(6, 46, 188, 1, kRowRule);
    return c;
}

Canvas SlotInfoHead() {
    Canvas c(190, 20);
    c.Panel(0, 0, 190, 20, {236, 226, 196, 255}, kPanelEdge, 1);
    const Labeller heading(11);
    heading.At(c, 6, 4, "Skill in this slot", kCaptionInk);
    heading.Centred(c, 175, 4, "PP", kCaptionInk);
    return c;
}

// The ability page's plate, drawn centred on (479, 365), so from (179, 185)
// here: the doll's ability is written centred on its top edge, the other
// abilities' rows from y 37, 24 apart (from x 42), and the chosen one's
// description from (5, 136) to (296, ...), all inside it.
Canvas AbilityPlate() {
    Canvas c(300, 180);
    c.Panel(0, 0, 300, 180, kPanelFill, kPanelEdge);
    const Labeller caption(11);
    caption.At(c, 8, 5, "Now", kCaptionInk);
    caption.At(c, 8, 24, "Change to", kCaptionInk);
    c.Fill(6, 21, 288, 1, kRowRule);
    c.Fill(6, 131, 288, 1, kRowRule);
    return c;
}

// The header (drawn at (16, 16)): the doll's PP is written centred on x 870
// of the screen from y 66, in large doubled digits; its name stands before it.
Canvas Header(const TrainingPicture& p) {
    Canvas c = MenuPicture(p.file, p.width, p.height, 1, 1);
    Labeller(12).EndingAt(c, 390, 28, "PP", kCaptionInk);
    return c;
}

Canvas Picture(const TrainingPicture& p) {
    const std::string file = p.file;
    if (file == "header.png") return Header(p);
    if (file == "menuBase.png") return PlateWithRowNames(p.width, p.height, kMenuRows, TrainingMenuRowLabels());
    if (file == "menuCommand.png") return LabelledCells(p.width, p.height, 1, 5, TrainingMenuRowLabels(), 16, kHighlightFill);
    if (file == "statusBase.png") return StatPointsPlate();
    if (file == "statusMenu.png") return LabelledCells(p.width, p.height, 1, 8, StatPointsRowLabels(), 16, kHighlightFill);
    // The answers stand over the Return button: opaque cells.
    if (file == "yNcsr.png") return LabelledCells(p.width, p.height, 1, 2, YesNoLabels(), 16);
    if (file == "return.png") return LabelledCells(p.width, p.height, 1, 1, {"Return"}, 14);
    if (file == "styleStatusBase.png") return StylePreviewPlate();
    if (file == "styleC.png") return StyleEmblem();
    if (file == "lv50.png") return LevelFiftySign(p.width, p.height);
    if (file == "ablBase.png") return AbilityPlate();
    if (file == "skill1Base.png") return SkillListPlate(false);
    if (file == "skill1BaseMask.png") return SkillListPlate(true);
    if (file == "skill1Info.png") return SkillInfoPlate(p.width, p.height, {4, 6, 27, 28, 48, 69, 93});
    if (file == "skill2Info.png") return SlotInfoPlate();
    if (file == "skill2InfoHead.png") return SlotInfoHead();
    if (file == "seal.png") return MenuPicture(file, p.width, p.height, p.cols, p.rows, IdCellLabels(IdPicture::MarkSeals));
    // returnCsr.png points at the Return button and at the yes/no answers
    // alike, so it is a bare frame.
    return MenuPicture(file, p.width, p.height, p.cols, p.rows);
}

void WritePicture(DemoWriter& out, const std::string& path, const TrainingPicture& p) {
    const Canvas c = Picture(p);
    out.WritePng(path, c.width, c.height, c.px);
}

}  // namespace

void WriteTrainingDemoData(DemoWriter& out) {
    const std::string folder = std::string(kDollImageFolder) + "\\";
    for (const TrainingPicture& p : kTrainingPictures) WritePicture(out, folder + "reinforce\\" + p.file, p);
    // The status screen shares the mark signs; whichever generator runs
    // first writes them.
    const std::string seal = folder + "status\\seal.png";
    if (std::find(out.written.begin(), out.written.end(), seal) == out.written.end())
        WritePicture(out, seal, {"seal.png", 60, 18, 1, 6});
}
