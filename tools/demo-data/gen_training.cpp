// The training screen's pictures (half size, drawn doubled) and the mark
// signs it shares with the status screen.
#include <algorithm>
#include <string>
#include <vector>

#include "data/data_paths.h"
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
    {"styleC.png", 120, 40, 1, 1},       {"ablBase.png", 240, 180, 1, 1},    {"ablMask.png", 220, 22, 1, 1},
    {"lv50.png", 60, 16, 1, 1},
};

// The menu's rows and the stat page's row names.
std::vector<std::string> LabelsOf(const std::string& file) {
    if (file == "menuCommand.png") return {"Stat points", "Learn skills", "Skill slots", "Ability", "Style"};
    if (file == "statusMenu.png") return {"HP", "FoAtk", "FoDef", "SpAtk", "SpDef", "Speed", "Reset", "Done"};
    if (file == "return.png" || file == "returnCsr.png") return {"Return"};
    return {};
}

void WritePicture(DemoWriter& out, const std::string& path, const TrainingPicture& p) {
    const Canvas c = MenuPicture(p.file, p.width, p.height, p.cols, p.rows, LabelsOf(p.file));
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
