// What start-up and the boot chain read: the data version file, the loading
// screen's pictures and walking figures, the shared menu pictures and the
// options screen's help lines.
#include <cstdint>
#include <cstdio>
#include <string>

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

}  // namespace

void WriteFrameworkDemoData(DemoWriter& out) {
    const int32_t dataVersion = 22103;  // little-endian on every machine we build for
    out.WriteFile("dat\\rv_dat6\\ver.bin", &dataVersion, sizeof dataVersion);

    out.WritePng("dat\\rv_dat1\\load\\nowLoading1.png", 32, 32, MakeSpot(32, 255, 255, 255));
    out.WritePng("dat\\rv_dat1\\load\\nowLoading2.png", 24, 24, MakeSpot(24, 255, 220, 160));
    out.WritePng("dat\\rv_dat1\\load\\nowLoadingMask.png", 265, 200, MakeFrame(265, 200, 6));
    out.WritePng("dat\\rv_dat1\\load\\nowLoadingStr.png", 240, 32, MakeTestSheet(240, 32, 1, 1));
    out.WritePng("dat\\rv_dat1\\load\\nowLoadingMessage.png", 200, 40, MakeTestSheet(200, 40, 1, 1));

    // The walking figures the loading screen picks from: 3 x 4 cells of 32 x 32.
    const std::vector<uint8_t> walker = EncodePng(96, 128, MakeTestSheet(32, 32, 3, 4));
    for (int n = 401; n <= 531; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "dat\\rv_dat5\\map\\obj\\%03d_000.png", n);
        out.WriteFile(path, walker);
    }

    out.WritePng("dat\\rv_dat6\\dollImage\\img\\dollIcon.png", 640, 640, MakeTestSheet(40, 40, 16, 16));
    const std::string graphic = "dat\\rv_dat1\\common\\graphic\\";
    out.WritePng(graphic + "menuBack.png", 960, 720, MakeTestSheet(960, 720, 1, 1));
    out.WritePng(graphic + "textBox.png", 900, 150, MakeTestSheet(900, 150, 1, 1));
    out.WritePng(graphic + "yesNoBox.png", 120, 90, MakeTestSheet(120, 90, 1, 1));
    out.WritePng(graphic + "shopBox.png", 300, 400, MakeTestSheet(300, 400, 1, 1));
    out.WritePng(graphic + "listBox.png", 400, 500, MakeTestSheet(400, 500, 1, 1));
    out.WritePng(graphic + "cursor.png", 32, 32, MakeTestSheet(32, 32, 1, 1));
    out.WritePng(graphic + "cursorW.png", 32, 32, MakeTestSheet(32, 32, 1, 1));
    out.WritePng(graphic + "disease.png", 128, 105, MakeTestSheet(64, 15, 2, 7));
    out.WritePng(graphic + "elements.png", 128, 90, MakeTestSheet(32, 18, 4, 5));
    out.WritePng(graphic + "elmBack.png", 720, 300, MakeTestSheet(180, 60, 4, 5));
    out.WritePng(graphic + "styleIcon.png", 43, 70, MakeTestSheet(43, 10, 1, 7));
    out.WritePng(graphic + "styleIconH.png", 8, 70, MakeTestSheet(8, 10, 1, 7));
    out.WritePng(graphic + "styleIconL.png", 65, 119, MakeTestSheet(65, 17, 1, 7));
    out.WritePng(graphic + "itemIcon.png", 32, 32, MakeTestSheet(32, 32, 1, 1));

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
