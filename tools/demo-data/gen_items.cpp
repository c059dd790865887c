// The item screen's, town map's, encyclopedia's and profile's data: their
// pictures, a shop list, the town-map tables and the doll captions.
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/data_paths.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

struct DemoPicture {
    const char* file;
    int width, height, cols, rows;
};

// Half-size pictures of the item screen (dat\rv_dat6\item).
const DemoPicture kItemPictures[] = {
    {"back.png", 2, 360, 7, 1},         {"genreMenu.png", 64, 32, 2, 4}, {"genreCsr.png", 12, 28, 1, 1},
    {"genreBase.png", 480, 55, 1, 1},   {"footer1.png", 480, 84, 1, 1},  {"footer2.png", 480, 128, 1, 1},
    {"itemBase.png", 218, 49, 1, 5},    {"sorteCsr.png", 218, 49, 1, 1}, {"pageCsr.png", 16, 12, 1, 1},
    {"command.png", 100, 38, 1, 10},    {"commandCsr.png", 100, 38, 1, 1}, {"selectBase.png", 480, 84, 1, 1},
    {"numBase.png", 160, 28, 1, 1},     {"priceBase.png", 136, 28, 1, 1}, {"sellBase.png", 480, 55, 1, 1},
    {"buyBase.png", 480, 55, 1, 1},
};

// The town map (dat\rv_dat5\map\town), drawn at twice their size.
const DemoPicture kTownPictures[] = {
    {"back.png", 480, 360, 1, 1},     {"town0Base.png", 448, 304, 1, 1}, {"town1Base.png", 272, 272, 1, 1},
    {"town2Base.png", 304, 144, 1, 1}, {"town3Base.png", 304, 208, 1, 1}, {"csr.png", 32, 32, 2, 1},
    {"icon.png", 16, 16, 4, 1},       {"pIcon.png", 16, 16, 1, 1},       {"name.png", 160, 24, 1, 1},
    {"change.png", 180, 20, 1, 1},
};

// The encyclopedia (dat\rv_dat6\dollImage\book).
const DemoPicture kBookPictures[] = {
    {"back.png", 480, 360, 1, 1}, {"base1.png", 480, 360, 1, 1}, {"base2.png", 480, 360, 1, 1},
    {"list1.png", 200, 30, 1, 1}, {"list2.png", 240, 30, 1, 1},  {"csr.png", 16, 16, 1, 1},
    {"bar.png", 8, 16, 1, 1},
};

// The profile (dat\rv_dat1\profile).
const DemoPicture kProfilePictures[] = {{"back.png", 462, 344, 1, 1}, {"base.png", 480, 360, 1, 1}};

// The labels of the pictures that the screens draw as labelled controls.
std::vector<std::string> LabelsOf(const std::string& folder, const std::string& file) {
    if (folder == kItemDataFolder && file == "command.png") return IdCellLabels(IdPicture::ItemCommands);
    return {};
}

// The profile's pictures: a soft sky over a green (back.png, which the screen
// draws at twice its size under everything), and base.png, laid over it at
// twice its size with transparency: clear but for a frame round the screen
// and the panels, so the sky and the stand pictures show through. The record's
// names are on the left, each on the row of the figure the screen writes
// beside it (the panel reaches the left edge: the win rate's words end at a
// fixed x and start near it), and the party strip runs along the bottom.
Canvas ProfilePicture(const DemoPicture& p) {
    Canvas c(p.width, p.height);
    if (std::string(p.file) == "back.png") {
        for (int y = 0; y < p.height; ++y) {
            const float t = float(y) / float(p.height - 1);
            c.Fill(0, y, p.width, 1, {uint8_t(120 + 80 * t), uint8_t(160 + 60 * t), uint8_t(220 + 20 * t), 255});
        }
        c.Fill(0, p.height * 3 / 4, p.width, p.height - p.height * 3 / 4, {140, 190, 110, 255});
        return c;
    }
    c.Frame(0, 0, p.width, p.height, kPanelEdge, 10);
    const Labeller title(16), name(12);
    // The record's panel runs off the picture's left edge, so the win rate's
    // words, which start 6 pixels from it, have the panel under them.
    c.Panel(-4, 8, 270, 270, kPanelFill, kPanelEdge, 2);
    title.At(c, 14, 14, "Profile", 0x604020);
    // (the battles, wins and win rate below carry their own words)
    const std::pair<int, const char*> rows[] = {
        {52, "Name"}, {84, "Caught"}, {116, "Money"}, {146, "ID No."}, {178, "Time"}};
    for (const auto& [y, text] : rows) {
        name.At(c, 12, y + 3, text, 0x705030);
        c.Fill(10, y + 20, 252, 1, {200, 185, 150, 255});
    }
    c.Panel(40, 282, 400, 62, kPanelFill, kPanelEdge, 2);
    name.At(c, 46, 286, "Party", 0x705030);
    return c;
}

// The item list's cells: 0 empty, 1 an item and 4 Back are panels; 2 (the
// cursor) and 3 (the item being moved) are drawn over an item's name and
// count, so they are frames with a light tint that keep those readable.
// The pocket tab cursor is one bracket, drawn on the left of the tab and
// mirrored on its right.
Canvas ItemPicture(const DemoPicture& p) {
    const std::string file = p.file;
    if (file == "genreMenu.png") {
        // The pocket tabs, drawn 66 pixels apart: the cursor's brackets cover
        // 7 pixels at the left of a tab and 10 at its right, so each pocket's
        // name is written in the tab's middle, clear of them, all in one size
        // (the largest up to 13 in which the longest fits) on one line.
        Canvas c(p.width * p.cols, p.height * p.rows);
        const std::vector<std::string> names = IdCellLabels(IdPicture::ItemPockets);
        const auto allFit = [&](int size) {
            const Labeller l(size);
            for (const std::string& name : names)
                if (l.Width(name.c_str()) > p.width - 20) return false;
            return true;
        };
        int size = 13;
        while (size > 6 && !allFit(size)) --size;
        const Labeller label(size);
        for (int i = 0; i < p.cols * p.rows; ++i) {
            const int x = (i % p.cols) * p.width, y = (i / p.cols) * p.height;
            c.Panel(x, y, p.width, p.height, kPanelFill, kPanelEdge, 2);
            if (size_t(i) < names.size()) label.InBox(c, x + 8, y, p.width - 18, p.height, names[size_t(i)].c_str(), kInk);
        }
        return c;
    }
    if (file == "genreCsr.png") {
        Canvas c(p.width, p.height);
        const Rgba gold{255, 190, 30, 255}, dark{120, 70, 10, 255};
        c.Fill(0, 0, 5, p.height, dark), c.Fill(0, 0, p.width, 5, dark), c.Fill(0, p.height - 5, p.width, 5, dark);
        c.Fill(1, 1, 3, p.height - 2, gold), c.Fill(1, 1, p.width - 2, 3, gold);
        c.Fill(1, p.height - 4, p.width - 2, 3, gold);
        return c;
    }
    Canvas c = MenuPicture(p.file, p.width, p.height, p.cols, p.rows);
    if (file != "itemBase.png") return c;
    const int h = p.height;
    for (int cell : {2, 3}) {
        const Rgba tint = cell == 2 ? Rgba{255, 200, 40, 60} : Rgba{80, 160, 255, 60};
        const Rgba edge = cell == 2 ? Rgba{230, 150, 0, 255} : Rgba{40, 110, 220, 255};
        c.Fill(0, cell * h, p.width, h, {0, 0, 0, 0});
        c.Fill(3, cell * h + 3, p.width - 6, h - 6, tint);
        c.Frame(0, cell * h, p.width, h, edge, 3);
    }
    return c;
}

// The encyclopedia's overlays (base1.png for the list, base2.png for the
// favourite chooser), laid over the list rows and the doll's picture: clear
// where those show, with a frame round the screen, a groove for the scroll
// bar, a tab for the caught count (mode 0) and a panel along the bottom for
// the caption or the question.
Canvas BookOverlay(const DemoPicture& p, bool chooser) {
    Canvas c(p.width, p.height);
    c.Frame(0, 0, p.width, p.height, kPanelEdge, 3);
    const int barX = chooser ? 294 : 252, barH = chooser ? 224 : 206;
    c.Panel(barX - 1, 37, 6, barH + 18, {90, 70, 50, 120}, kPanelEdge, 1);
    if (!chooser) {
        c.Panel(392, 2, 86, 22, kPanelFill, kPanelEdge, 2);
        // The growth cost: its line is drawn at screen row 468, doubled, and
        // the panel keeps a margin below the letters as above them.
        c.Panel(328, 229, 150, 25, kPanelFill, kPanelEdge, 2);
    }
    const int top = chooser ? 286 : 266;
    c.Panel(6, top, p.width - 12, p.height - top - 6, kPanelFill, kPanelEdge, 2);
    return c;
}

void WritePictures(DemoWriter& out, const std::string& folder, const DemoPicture* pictures, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DemoPicture& p = pictures[i];
        const std::string file = p.file;
        const bool book = folder == std::string(kDollImageFolder) + "\\book";
        const Canvas c = folder == "dat\\rv_dat1\\profile"       ? ProfilePicture(p)
                         : book && file.rfind("base", 0) == 0 ? BookOverlay(p, file == "base2.png")
                         : folder == kItemDataFolder && LabelsOf(folder, file).empty() ? ItemPicture(p)
                                                              : MenuPicture(p.file, p.width, p.height, p.cols,
                                                                            p.rows, LabelsOf(folder, p.file));
        out.WritePng(folder + "\\" + p.file, c.width, c.height, c.px);
    }
}

void WriteText(DemoWriter& out, const std::string& path, const std::string& text) {
    out.WriteFile(path, text.data(), text.size());
}

}  // namespace

void WriteItemsDemoData(DemoWriter& out) {
    WritePictures(out, kItemDataFolder, kItemPictures, std::size(kItemPictures));
    WritePictures(out, std::string(kMapDataFolder) + "\\town", kTownPictures, std::size(kTownPictures));
    WritePictures(out, std::string(kDollImageFolder) + "\\book", kBookPictures, std::size(kBookPictures));
    WritePictures(out, "dat\\rv_dat1\\profile", kProfilePictures, std::size(kProfilePictures));

    // Shop 0 sells tonics, a hold item, two skill cards and battle orbs; the
    // key item in its list is never offered.
    WriteText(out, "dat\\rv_dat5\\script\\shop\\ItemBuyList000.csv",
              "65539,4,70000\r\n513,Battle Orb\r\n79,Antidote Drop\r\n71,Doll Tonic\r\n65,Charm Stone\r\n79,Antidote Drop\r\n"
              "385,Skill Card 000\r\n700,Nothing\r\n2000,Nothing\r\n577,Travel Charm\r\n"
              "386,Skill Card 001\r\n129,Puppet Box Key\r\n");

    // The demo maps lie in the first region: the village at cell 289, the
    // road at cell 292 and Dorudaz Hall two cells north of it, at 236.
    std::string index = "map,name,region,cell\r\n";
    char row[128];
    for (int map = 1; map <= kDemoMaps[std::size(kDemoMaps) - 1].number; ++map) {
        const int cell = map == 23 ? 289 : map == 24 ? 292 : map == 25 ? 236 : 0;
        std::snprintf(row, sizeof row, "%d,%s,0,%d\r\n", map, *DemoMapName(map) ? DemoMapName(map) : "-", cell);
        index += row;
    }
    WriteText(out, DataFilePath(kMapDataFolder, "town\\MapToTownMapData.csv"), index);
    for (int region = 0; region < 4; ++region) {
        std::string places = "cell,icon,visitedIcon,label,visitedLabel,map\r\n";
        for (int cell = 1; cell <= 300; ++cell) {
            if (region == 0 && cell == 289)
                places += "289,2,3,Unknown town," + std::string(DemoMapName(23)) + ",23\r\n";
            else if (region == 0 && cell == 292)
                places += "292,2,5,Unknown road," + std::string(DemoMapName(24)) + ",24\r\n";
            else if (region == 0 && cell == 236)
                places += "236,2,3,Unknown place," + std::string(DemoMapName(25)) + ",25\r\n";
            else {
                std::snprintf(row, sizeof row, "%d,0,0,0,0,0\r\n", cell);
                places += row;
            }
        }
        char file[64];
        std::snprintf(file, sizeof file, "town\\townMapData%d.csv", region);
        WriteText(out, DataFilePath(kMapDataFolder, file), places);
    }

    // The encyclopedia's captions, line n for species n (the first two
    // columns are not read). The caption box breaks a line at whichever letter
    // reaches its edge: each caption is worded so that its second line starts
    // with a word.
    const char* const kCaptions[][2] = {
        {"-", "-"},
        {"Sprigling", "A sprout that dozes in the sun all day long. Its leaves stand up straight when it is glad."},
        {"Emberkit", "Its tail flame flickers with its mood. At night it naps curled up by the warm hearth."},
        {"Ripplet", "A drop of pond water that came to life. It hums a small song to itself when it rains."},
        {"Galewing", "It rides the wind along the roads. In flight, its wings ring like little bells."},
        {"Mistshade", "It drifts into the village with the morning mist and is gone again before noon."},
    };
    std::string captions;
    for (size_t species = 0; species < std::size(kCaptions); ++species)
        captions += std::to_string(species) + "," + kCaptions[species][0] + "," + kCaptions[species][1] + "\r\n";
    WriteText(out, DataFilePath(kDollDataFolder, "DollCaption.csv"), captions);
}
