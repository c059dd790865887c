// The battle scene's pictures: every sheet of the battle folder at its cell
// grid, the backgrounds of a few locations (with their load flags), stand
// pictures of the opponents and the doll sheets of the demo species.
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/tables.h"
#include "demo_writer.h"

namespace {

struct DemoSheet {
    const char* file;  // inside the battle folder
    int cellWidth, cellHeight, columns, rows;
};

// Single pictures are one cell.
const DemoSheet kBattleSheets[] = {
    {"mainGr\\command.png", 91, 32, 1, 4},
    {"mainGr\\commandBase.png", 400, 48, 1, 1},
    {"mainGr\\commandCsr.png", 20, 20, 2, 2},
    {"mainGr\\statusBase1.png", 300, 80, 1, 1},
    {"mainGr\\statusBase2.png", 300, 80, 1, 1},
    {"mainGr\\hpBarG.png", 190, 8, 1, 1},
    {"mainGr\\hpBarR.png", 190, 8, 1, 1},
    {"mainGr\\hpBarB.png", 190, 8, 1, 1},
    {"mainGr\\hpBarY.png", 190, 8, 1, 1},
    {"mainGr\\expBar.png", 190, 4, 1, 1},
    {"mainGr\\messageBase.png", 960, 180, 1, 1},
    {"mainGr\\kakera.png", 32, 32, 4, 5},
    {"mainGr\\engagedBack.png", 960, 240, 1, 1},
    {"mainGr\\engagedEf.png", 256, 64, 1, 1},
    {"mainGr\\engagedEf2.png", 256, 64, 1, 1},
    {"mainGr\\engagedEf3.png", 256, 64, 1, 1},
    {"mainGr\\shadow.png", 128, 32, 1, 1},
    {"mainGr\\skillBack.png", 440, 120, 1, 1},
    {"mainGr\\skillBase.png", 210, 52, 2, 9},
    {"mainGr\\barrierA.png", 64, 64, 7, 1},
    {"mainGr\\barrierB.png", 64, 64, 6, 1},
    {"mainGr\\barrierOp.png", 64, 64, 1, 1},
    {"mainGr\\resultBack.png", 960, 720, 1, 1},
    {"mainGr\\resultBase.png", 400, 60, 1, 1},
    {"mainGr\\resultTitle.png", 300, 60, 1, 1},
    {"mainGr\\resultItem.png", 300, 40, 1, 1},
    {"mainGr\\resultLvUp.png", 64, 20, 1, 1},
    {"mainGr\\resultNewDoll.png", 64, 20, 1, 1},
    {"mainGr\\resultNewSkill.png", 64, 20, 1, 1},
    {"mainGr\\resultStyleChange.png", 64, 20, 1, 1},
    {"mainGr\\handleDollBase.png", 140, 28, 1, 1},
    {"mainGr\\handleDollOwn.png", 18, 20, 3, 1},
    {"mainGr\\handleDollOpp.png", 18, 20, 3, 1},
    {"mainGr\\sealMgc.png", 128, 128, 1, 1},
    {"mainGr\\statusRank.png", 128, 16, 1, 2},
    {"mainGr\\diseaseBase.png", 40, 40, 1, 1},
    {"mainGr\\disease.png", 27, 27, 6, 14},
    {"mainGr\\seal0.png", 64, 64, 5, 3},
    {"mainGr\\seal1.png", 64, 64, 5, 3},
    {"mainGr\\seal2.png", 64, 64, 5, 3},
    {"mainGr\\seal3.png", 64, 64, 5, 3},
    {"mainGr\\accCons.png", 64, 64, 1, 1},
    {"mainGr\\recovery1.png", 64, 48, 3, 3},
    {"mainGr\\recovery2.png", 96, 80, 6, 3},
    {"mainGr\\abilityBase.png", 206, 22, 1, 1},
    {"entry\\mu.png", 100, 100, 3, 1},
    {"entry\\daichi.png", 100, 100, 4, 1},
    {"entry\\doku.png", 100, 100, 4, 2},
    {"entry\\hikari.png", 100, 100, 1, 1},
    {"entry\\honoo.png", 100, 100, 5, 1},
    {"entry\\kaminari.png", 100, 100, 4, 1},
    {"entry\\kaze.png", 100, 100, 3, 1},
    {"entry\\koutetsu.png", 100, 100, 4, 1},
    {"entry\\maboroshi.png", 100, 100, 5, 1},
    {"entry\\mei.png", 100, 100, 3, 1},
    {"entry\\mizu.png", 100, 100, 5, 1},
    {"entry\\oto.png", 100, 100, 5, 1},
    {"entry\\shizen.png", 100, 100, 4, 1},
    {"entry\\tou.png", 100, 100, 2, 1},
    {"entry\\yami.png", 100, 100, 5, 1},
    {"entry\\yume.png", 75, 61, 6, 1},
    {"entry\\yugami.png", 55, 55, 7, 1},
    {"mainGr\\netResultBack.png", 960, 720, 1, 1},
    {"mainGr\\netResultWL.png", 106, 36, 1, 3},
    {"mainGr\\escCommand.png", 91, 32, 1, 2},
};

// Locations whose backgrounds exist, and how many of their 16 sprites.
constexpr int kBackgroundLocations[] = {0, 1, 2};
constexpr int kBackgroundsPerLocation = 3;
// Species with a doll sheet in style 0.
constexpr int kSheetSpecies[] = {1, 2, 3, 4, 5};

void WriteSheet(DemoWriter& out, const std::string& path, int w, int h, int cols, int rows) {
    out.WritePng(path, w * cols, h * rows, MakeTestSheet(w, h, cols, rows));
}

}  // namespace

void WriteBattleDemoData(DemoWriter& out) {
    for (const DemoSheet& s : kBattleSheets)
        WriteSheet(out, DataFilePath(kBattleDataFolder, s.file), s.cellWidth, s.cellHeight, s.columns, s.rows);
    for (int i = 0; i < 6; ++i)
        for (const char* kind : {"kisyo", "chiso"}) {
            const std::string base = std::string("mainGr\\") + kind + std::to_string(i);
            WriteSheet(out, DataFilePath(kBattleDataFolder, (base + ".png").c_str()), 48, 48, 1, 1);
            WriteSheet(out, DataFilePath(kBattleDataFolder, (base + "W.png").c_str()), 48, 48, 1, 1);
        }

    // Backgrounds: "locationBG\bg<k>_<n>.png" (the location table's prefix is
    // "bg<k>_"), with their load flags; the flags written by the data tables
    // are replaced.
    std::vector<uint8_t> flags(kLocationBgFlagCount, 0);
    for (int k : kBackgroundLocations)
        for (int n = 0; n < kBackgroundsPerLocation; ++n) {
            flags[size_t(k * 16 + n)] = 1;
            const std::string file = "locationBG\\bg" + std::to_string(k) + "_" + std::to_string(n) + ".png";
            WriteSheet(out, DataFilePath(kBattleDataFolder, file.c_str()), n == 0 ? 960 : 256, n == 0 ? 720 : 128, 1, 1);
        }
    out.WriteFile(DataFilePath(kBattleDataFolder, kLocationBgFlagsFile), flags);

    // Stand pictures of opponents 0-2.
    for (int i = 0; i < 3; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "stand\\%03d_00.png", i);
        WriteSheet(out, DataFilePath("dat\\rv_dat1\\talkImage", file), 240, 480, 1, 1);
    }

    // Doll sheets: 16 cells of 128 x 128, 8 across, 2 down, and the load flags.
    std::vector<uint8_t> dollFlags(2048, 0);
    for (int species : kSheetSpecies) {
        dollFlags[size_t(species * 4)] = 1;
        char file[64];
        std::snprintf(file, sizeof file, "img\\%03d_%03d.png", species, 0);
        WriteSheet(out, DataFilePath(kDollImageFolder, file), 128, 128, 8, 2);
    }
    out.WriteFile(DataFilePath(kDollImageFolder, "img\\DollMainGLoadFlag.bin"), dollFlags);
}
