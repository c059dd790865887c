// The ending's data (its timeline, the doll parade and its pictures) and the
// pictures of the reincarnation and costume screens.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_paths.h"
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

void WritePictures(DemoWriter& out, const char* folder, const DemoPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DemoPicture& p = pictures[i];
        const Canvas c = MenuPicture(p.file, p.width, p.height, p.cols, p.rows);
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
