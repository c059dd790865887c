// The item screen's, town map's, encyclopedia's and profile's data: their
// pictures, a shop list, the town-map tables and the doll captions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    {"icon.png", 16, 16, 4, 1},       {"pIcon.png", 16, 16, 1, 1},       {"name.png", 176, 24, 1, 1},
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

// A gold arrowhead with a dark outline filling a cell of `w` x `h`, its tip
// in the middle of the top edge, or with `right` of the right edge.
Canvas Arrowhead(int w, int h, bool right) {
    Canvas c(w, h);
    const int length = right ? w : h;
    const float mid = ((right ? h : w) - 1) / 2.0f;
    c.Shape(
        [&](int x, int y) {
            const int along = right ? w - 1 - x : y, across = right ? y : x;  // from the tip
            return x >= 0 && y >= 0 && x < w && y < h && std::abs(across - mid) <= (along + 1.0f) * mid / length;
        },
        {255, 200, 40, 255}, {120, 70, 10, 255}, 1);
    return c;
}

// The item list's cells: 0 empty, 1 an item and 4 Back are panels; 2 (the
// cursor) and 3 (the item being moved) are drawn over an item's name and
// count, so they are frames with a light tint that keep those readable.
// The pocket tab cursor is one bracket, drawn on the left of the tab and
// mirrored on its right. The shop's bars, laid over the pocket tabs, name
// the money written on them (ending at x 440, y 18) and the list's price and
// count columns, the buy bar also the shop's list under it (its pocket tabs
// hidden). The arrow telling of more items above points up, drawn turned
// round for more below.
Canvas ItemPicture(const DemoPicture& p) {
    const std::string file = p.file;
    if (file == "pageCsr.png") return Arrowhead(p.width, p.height, false);
    if (file == "buyBase.png" || file == "sellBase.png") {
        Canvas c = MenuPicture(file, p.width, p.height, 1, 1);
        Labeller(14).EndingAt(c, 372, 22, "Money", kCaptionInk);
        if (file == "buyBase.png") Labeller(16).At(c, 18, 20, "For sale", kInk);
        // The list's columns, named along the bar's foot (below the pocket
        // tabs the sell list draws over it) above where the list writes
        // them in each of its two columns of rows (from x 11 and 237): the
        // price ending 174 pixels in, the count the bag holds centred 196 in.
        const Labeller column(10);
        for (int x : {11, 237}) {
            column.EndingAt(c, x + 174, 43, "Price", kCaptionInk);
            column.Centred(c, x + 196, 43, "Owned", kCaptionInk);
        }
        return c;
    }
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

// The demo's places on the town map, in the first region (Farrowmere, a grid
// of 28 x 19 cells): the village, three cells east of it the road, and two
// cells north of that, on the road, Dorudaz Hall.
constexpr int kTownColumns = 28;
constexpr int kVillageCell = 289, kRoadCell = 292, kHallCell = 236;
constexpr Rgba kPlaceMarker{255, 250, 235, 255};

// The centre of a region's cell in the base picture (16 pixels a cell: the
// screen draws the base at twice its size on a grid of 32).
float CellX(int cell) { return (cell % kTownColumns) * 16 + 8.0f; }
float CellY(int cell) { return (cell / kTownColumns) * 16 + 8.0f; }

// A small tree of the region's woods, its crown round (cx, cy).
void MapTree(Canvas& c, float cx, float cy) {
    c.Fill(int(cx) - 1, int(cy) + 2, 2, 4, {100, 70, 40, 255});
    c.Ellipse(cx, cy, 4.5f, 4.0f, {40, 110, 50, 255});
    c.Ellipse(cx - 1, cy - 1, 2.0f, 1.6f, {80, 150, 70, 255});
}

// Farrowmere: the sea round a green land with woods, hills and a lake, the
// village (Birchwood) in a clearing with its roofs round it and the road
// leaving it east and running north (Mistral Road). Each place is a round
// marker in the middle of its cell, where the screen draws the place's icon
// once it is visited; the labels, written from a cell's middle to the right
// and down, have open land there.
Canvas FarrowmereMap(int width, int height) {
    Canvas c(width, height);
    c.Fill(0, 0, width, height, {70, 130, 200, 255});
    for (int k = 0; k < 40; ++k) {  // glints on the sea
        const int x = int(DemoHash(uint32_t(k * 2 + 1)) % uint32_t(width)), y = int(DemoHash(uint32_t(k * 2 + 2)) % uint32_t(height));
        c.Fill(x, y, 5, 1, {140, 185, 235, 255});
    }
    const float cx = width / 2.0f, cy = height / 2.0f + 6;
    const auto land = [&](int x, int y) {
        const float dx = (x + 0.5f - cx) / (width * 0.44f), dy = (y + 0.5f - cy) / (height * 0.40f);
        const float a = std::atan2(dy, dx);
        return dx * dx + dy * dy < 1.0f + 0.10f * std::sin(5 * a) + 0.06f * std::sin(11 * a + 1);
    };
    c.Shape(land, {120, 185, 95, 255}, {225, 205, 150, 255}, 3);
    // Hills in the north-west, a lake in the east.
    for (const auto& [hx, hy] : {std::pair{70.0f, 86.0f}, {96.0f, 74.0f}, {122.0f, 90.0f}}) {
        c.Ellipse(hx, hy, 14, 9, {150, 130, 90, 255});
        c.Ellipse(hx - 3, hy - 3, 7, 4, {185, 165, 120, 255});
    }
    c.Ellipse(330, 110, 26, 15, {225, 205, 150, 255});
    c.Ellipse(330, 110, 23, 12, {80, 145, 215, 255});
    // Woods: south of the village, beside the road and in the east.
    const std::pair<float, float> woods[] = {{110, 220}, {300, 210}, {360, 180}, {250, 70}};
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 9; ++k)
            MapTree(c, woods[w].first + float(DemoHash(uint32_t(w * 31 + k)) % 40) - 20,
                    woods[w].second + float(DemoHash(uint32_t(w * 57 + k + 7)) % 26) - 13);
    // The village's clearing and roofs, round its cell but outside it.
    const float vx = CellX(kVillageCell), vy = CellY(kVillageCell);
    c.Ellipse(vx, vy, 20, 16, {205, 215, 150, 255});
    for (const auto& [rx, ry] : {std::pair{-14.0f, -9.0f}, {13.0f, -10.0f}, {-13.0f, 9.0f}}) {
        c.Fill(int(vx + rx) - 3, int(vy + ry) - 1, 7, 4, {214, 196, 160, 255});
        Polygon(c, {{vx + rx - 4, vy + ry - 1}, {vx + rx + 4, vy + ry - 1}, {vx + rx, vy + ry - 5}}, {180, 60, 50, 255});
    }
    // The road: east out of the village to its own place, then north,
    // fading where nobody has been.
    const float rx = CellX(kRoadCell), ry = CellY(kRoadCell);
    const Rgba road{225, 205, 150, 255};
    c.Line(vx, vy, rx, ry, 3, road);
    c.Line(rx, ry, rx, 70, 3, road);
    for (int y = 66; y > 40; y -= 8) c.Line(rx, float(y), rx, float(y - 4), 3, road);
    for (int cell : {kVillageCell, kRoadCell, kHallCell}) {
        c.Ellipse(CellX(cell), CellY(cell), 5.5f, 5.5f, {90, 60, 40, 255});
        c.Ellipse(CellX(cell), CellY(cell), 4.0f, 4.0f, kPlaceMarker);
    }
    return c;
}

// The town map's pieces (drawn at twice their size): the place icons (cells
// 0 and 1 a town unvisited and visited, 2 and 3 a road; the screen draws the
// visited ones), the player's pin (drawn 14 pixels above the current place,
// its point on the cell's middle), the cursor, a ring round the place open
// at its lower right, where the place's label is written from the cell's
// middle (two frames, blinking), the plate of the region's name and the
// sign of the regions' change.
Canvas TownPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const Rgba dark{90, 60, 40, 255};
    if (file == "town0Base.png") return FarrowmereMap(p.width, p.height);
    if (file == "icon.png") {
        Canvas c(p.width * p.cols, p.height);
        for (int cell = 0; cell < 4; ++cell) {
            const bool visited = cell % 2 == 1;
            const float x = cell * 16.0f;
            c.Ellipse(x + 8, 8, 7.5f, 7.5f, dark);
            c.Ellipse(x + 8, 8, 6.3f, 6.3f, visited ? Rgba{250, 240, 205, 255} : Rgba{200, 200, 200, 255});
            if (cell < 2) {  // a house
                c.Fill(int(x) + 5, 8, 6, 4, visited ? Rgba{214, 196, 160, 255} : Rgba{170, 170, 170, 255});
                Polygon(c, {{x + 3.5f, 8.5f}, {x + 12.5f, 8.5f}, {x + 8, 3.5f}},
                          visited ? Rgba{190, 60, 50, 255} : Rgba{130, 130, 130, 255});
                c.Fill(int(x) + 7, 10, 2, 2, dark);
            } else {  // a signpost
                c.Fill(int(x) + 7, 5, 2, 8, dark);
                c.Fill(int(x) + 4, 5, 8, 3, visited ? Rgba{190, 140, 80, 255} : Rgba{150, 150, 150, 255});
            }
        }
        return c;
    }
    if (file == "pIcon.png") {
        Canvas c(p.width, p.height);
        Polygon(c, {{4.5f, 6.5f}, {11.5f, 6.5f}, {8, 15.5f}}, {200, 40, 40, 255});
        c.Ellipse(8, 5.5f, 4.5f, 4.5f, {200, 40, 40, 255});
        c.Ellipse(8, 5.5f, 1.8f, 1.8f, {255, 255, 255, 255});
        return c;
    }
    if (file == "csr.png") {
        Canvas c(p.width * p.cols, p.height);
        constexpr float kPi = 3.14159265f;
        for (int frame = 0; frame < 2; ++frame) {
            Canvas ring(p.width, p.height);
            Arc(ring, 16, 16, 12, 4.5f, dark, 0.6f * kPi, 1.9f * kPi);
            Arc(ring, 16, 16, 12, 2.5f, frame == 0 ? Rgba{255, 200, 40, 255} : Rgba{255, 235, 140, 255}, 0.62f * kPi,
                     1.88f * kPi);
            c.Paste(ring, frame * p.width, 0);
        }
        return c;
    }
    if (file == "name.png") {
        // Drawn from 298 pixels left of twice the name's width, the name
        // written from x 20: the plate's right end stands 34 pixels past it.
        Canvas c(p.width, p.height);
        c.Panel(0, 0, p.width, p.height, kPanelFill, kPanelEdge, 2);
        return c;
    }
    if (file == "change.png") return LabelledCells(p.width, p.height, 1, 1, {"L / R: change region"}, 12);
    return MenuPicture(p.file, p.width, p.height, p.cols, p.rows);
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
        const bool town = folder == std::string(kMapDataFolder) + "\\town";
        const Canvas c = folder == "dat\\rv_dat1\\profile"       ? ProfilePicture(p)
                         : town                                ? TownPicture(p)
                         : book && file.rfind("base", 0) == 0 ? BookOverlay(p, file == "base2.png")
                         // The list's cursor, drawn left of the row it marks, points at it.
                         : book && file == "csr.png"            ? Arrowhead(p.width, p.height, true)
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

    // The demo maps lie in the first region: the village at its cell, the
    // road at its own and Dorudaz Hall north along the road.
    std::string index = "map,name,region,cell\r\n";
    char row[128];
    for (int map = 1; map <= kDemoMaps[std::size(kDemoMaps) - 1].number; ++map) {
        const int cell = map == 23 ? kVillageCell : map == 24 ? kRoadCell : map == 25 ? kHallCell : 0;
        std::snprintf(row, sizeof row, "%d,%s,0,%d\r\n", map, *DemoMapName(map) ? DemoMapName(map) : "-", cell);
        index += row;
    }
    WriteText(out, DataFilePath(kMapDataFolder, "town\\MapToTownMapData.csv"), index);
    for (int region = 0; region < 4; ++region) {
        std::string places = "cell,icon,visitedIcon,label,visitedLabel,map\r\n";
        for (int cell = 1; cell <= 300; ++cell) {
            if (region == 0 && cell == kVillageCell)
                places += std::to_string(cell) + ",2,3,Unknown town," + DemoMapName(23) + ",23\r\n";
            else if (region == 0 && cell == kRoadCell)
                places += std::to_string(cell) + ",2,5,Unknown road," + DemoMapName(24) + ",24\r\n";
            else if (region == 0 && cell == kHallCell)
                places += std::to_string(cell) + ",2,3,Unknown place," + DemoMapName(25) + ",25\r\n";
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
