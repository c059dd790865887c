// The demo's menu plates that carry the words of their screens: each names
// what it holds where its screen draws it (ink in every label's box), and
// keeps clear where the screen writes its figures (no ink under a value).
// The pictures read as what they are where their screens draw them: black
// words readable on the map-name plate, panels laid over other pictures
// opaque, the follower's walking sheets facing each way, the puppet box's
// places under its icons and its cursors pointing at them, and the town
// map's places, cursor and name plate where the screen puts its words.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/town_map_data.h"
#include "framework/fonts.h"
#include "menu_fixture.h"
#include "menus/town_map.h"
#include "platform/image.h"
#include "platform/text.h"
#include "support/pixels.h"

namespace {

struct Box {
    int x, y, w, h;
};

struct Plate {
    const char* path;  // under `folder`
    std::vector<Box> labels;  // each holds words
    std::vector<Box> values;  // where the screen writes: clear
    const char* folder = kDollImageFolder;
};

// Text and outlines: opaque and darker than the panels, their rules and
// their highlights.
bool Ink(const Rgba& c) { return c.a > 128 && 0.3 * c.r + 0.59 * c.g + 0.11 * c.b < 160; }

struct Count {
    int ink = 0;
    std::vector<uint32_t> colours;
};
Count CountIn(const PixelImage& p, const Box& b) {
    Count n;
    for (int y = b.y; y < b.y + b.h && y < p.height; ++y)
        for (int x = b.x; x < b.x + b.w && x < p.width; ++x) {
            const Rgba c = p.At(x, y);
            if (Ink(c)) ++n.ink;
            const uint32_t key = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | uint32_t(c.a);
            if (std::find(n.colours.begin(), n.colours.end(), key) == n.colours.end()) n.colours.push_back(key);
        }
    return n;
}

// Row r's box: (x, y + step r, w, h) for r < count.
std::vector<Box> Rows(int count, Box first, int step) {
    std::vector<Box> boxes;
    for (int r = 0; r < count; ++r) boxes.push_back({first.x, first.y + step * r, first.w, first.h});
    return boxes;
}
std::vector<Box> operator+(std::vector<Box> a, const std::vector<Box>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The boxes in each plate's own pixels (the screens draw them at twice
// their size, so a screen position (X, Y) of a plate drawn at (X0, Y0) is
// ((X - X0) / 2, (Y - Y0) / 2) here).
std::vector<Plate> Plates() {
    // A skill's information: headings left of the type icon, the category
    // and the SP (figures from x 64), and of the power, accuracy, priority
    // and class (figures centred on x 183), row by row from `top`.
    const auto skillInfo = [](const char* path, int icon, int power, int accuracy, int sp, int cls) {
        return Plate{path,
                     {{6, icon + 3, 20, 9}, {6, accuracy + 5, 40, 9}, {6, sp + 3, 12, 9}, {112, power + 3, 26, 9},
                      {112, accuracy + 3, 40, 9}, {112, sp + 3, 40, 9}, {112, cls + 3, 26, 9}},
                     {{64, icon, 32, 18}, {163, power, 33, 15}, {163, accuracy, 33, 15}, {66, sp, 28, 15},
                      {163, sp, 33, 15}, {68, accuracy + 2, 28, 13}, {166, cls, 30, 15}}};
    };
    return {
        // Training: the menu's five rows, drawn at (220, 240), a row at 250 + 56 c.
        {"reinforce\\menuBase.png", Rows(5, {70, 8, 120, 18}, 28), {}},
        {"reinforce\\menuCommand.png", Rows(5, {70, 4, 114, 16}, 24), {}},
        // The stat points page at (88, 160): row r's name where its cell
        // is drawn (98, 168 + 50 r); its figures at y 178 + 50 r, the stat
        // now centred on x 366, after the change on 546, the points on 724,
        // the cap from 798; the points in all and their cap on row 6, the
        // PP they cost (centred on 774) on row 7.
        {"reinforce\\statusBase.png",
         Rows(8, {25, 7, 75, 15}, 25) + std::vector<Box>{{230, 159, 58, 11}, {270, 184, 46, 11}},
         Rows(6, {124, 10, 30, 12}, 25) + Rows(6, {214, 10, 30, 12}, 25) + Rows(6, {304, 10, 28, 12}, 25) +
             Rows(6, {356, 10, 28, 12}, 25) +
             std::vector<Box>{{300, 160, 36, 12}, {350, 160, 34, 12}, {325, 184, 36, 12}}},
        {"reinforce\\statusMenu.png", Rows(8, {20, 4, 75, 15}, 23), {}},
        {"reinforce\\yNcsr.png", Rows(2, {16, 8, 40, 20}, 36), {}},
        {"reinforce\\return.png", {{10, 10, 44, 20}}, {}},
        // The header at (16, 16): the doll's PP centred on x 870 from y 66.
        {"reinforce\\header.png", {{374, 28, 16, 10}}, {{400, 25, 56, 19}}},
        // The mark seals: cell 0 too, which a doll shows before it is
        // reborn.
        {"status\\seal.png", Rows(6, {8, 3, 44, 12}, 18), {}},
        {"reinforce\\lv50.png", {{10, 3, 40, 10}}, {}},
        {"reinforce\\styleC.png", {{15, 12, 90, 16}}, {}},
        // The style preview at (366, 150): the types' icons at (532, 166),
        // the stats centred on x 572 and 840 from y 226, 56 apart, the
        // ability's name centred on x 718 at y 392, its description from 446.
        {"reinforce\\styleStatusBase.png",
         std::vector<Box>{{12, 11, 24, 12}, {12, 124, 40, 12}} + Rows(3, {12, 40, 30, 12}, 28) +
             Rows(3, {146, 40, 30, 12}, 28),
         std::vector<Box>{{84, 8, 70, 18}, {136, 122, 80, 14}, {14, 150, 250, 60}} + Rows(3, {88, 39, 30, 13}, 28) +
             Rows(3, {222, 39, 30, 13}, 28)},
        // The ability page, centred on (479, 365): the doll's ability
        // centred on x 480 at y 186, the other rows' names from y 262, 48
        // apart, the description from (188, 458) to x 770.
        {"reinforce\\ablBase.png", {{8, 5, 18, 10}, {8, 24, 48, 10}},
         std::vector<Box>{{90, 2, 120, 17}, {6, 137, 288, 38}} + Rows(3, {60, 40, 180, 16}, 24)},
        skillInfo("reinforce\\skill1Info.png", 4, 6, 27, 48, 69),
        skillInfo("reinforce\\skill2Info.png", 51, 52, 73, 94, 117),
        // The status screen's skill information at (269, 81) and its
        // level-50 sign.
        skillInfo("status\\skillBase.png", 4, 5, 25, 45, 65),
        {"status\\lv50.png", {{6, 3, 28, 10}}, {}},
        // The puppet box: its carry modes' tabs under their marker at
        // (117 + 58 mode, 9), and the command menus' rows at 8 + 20 c.
        {"box\\back1.png", {{126, 12, 40, 14}, {188, 12, 32, 14}}, {}},
        {"box\\commandMenu.png", Rows(3, {25, 11, 50, 14}, 20), {}},
        {"box\\commandMenu2.png", Rows(4, {25, 11, 50, 14}, 20), {}},
        // Reincarnation: the rows' roles (drawn from x 500, a name from 566
        // at y 70 + 102 r), the answers and the Return button, the header
        // with the cost item's count at (380, 52), and the result's frame
        // at (40, 41) with the mark's seal at (260, 170), HP up to x 410 at
        // y 244 and the stats centred on x 322 from y 290, 50 apart.
        {"reincarnation\\menu.png", Rows(4, {40, 7, 40, 11}, 51), Rows(4, {33, 27, 150, 16}, 51)},
        {"reincarnation\\menu2.png", Rows(4, {40, 7, 40, 11}, 51), {}},
        {"reincarnation\\yNcsr.png", Rows(2, {16, 8, 40, 20}, 36), {}},
        {"reincarnation\\setcsr.png", Rows(2, {10, 8, 52, 20}, 36), {}},
        {"reincarnation\\return.png", {{10, 8, 52, 20}}, {}},
        {"reincarnation\\tenseiMenu.png", {{12, 12, 96, 16}}, {}},
        {"reincarnation\\header.png", {{12, 12, 80, 14}}, {{190, 11, 30, 14}}},
        {"reincarnation\\status.png", std::vector<Box>{{14, 67, 26, 12}, {14, 104, 14, 12}} + Rows(5, {14, 129, 30, 12}, 25),
         std::vector<Box>{{110, 64, 60, 18}, {100, 101, 86, 14}} + Rows(5, {121, 125, 40, 14}, 25)},
        // The shop's bars over the pocket tabs: the money written ending at
        // (440, 18) in the large font, named before it; the buy bar names
        // the list under it.
        {"buyBase.png", {{18, 20, 60, 14}, {332, 22, 40, 12}}, {{384, 18, 56, 20}}, kItemDataFolder},
        {"sellBase.png", {{332, 22, 40, 12}}, {{384, 18, 56, 20}}, kItemDataFolder},
    };
}

class DemoPlates : public MenuTest {
protected:
    DemoPlates() { graphics = true; }  // the plates' pixels are read back
};

TEST_F(DemoPlates, EachPlateNamesWhatItsScreenWritesBesideItsLabelsAndNothingUnderTheValues) {
    for (const Plate& plate : Plates()) {
        SCOPED_TRACE(plate.path);
        const int image = LoadImage(std::string(plate.folder) + "\\" + plate.path);
        ASSERT_GT(image, 0);
        const PixelImage p = ReadPixels(image, false);
        DeleteImage(image);
        for (const Box& b : plate.labels) {
            const Count n = CountIn(p, b);
            EXPECT_GE(n.ink, 6) << "no words in (" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
            EXPECT_GE(n.colours.size(), 3u) << "a plain plate in (" << b.x << ", " << b.y << ")";
        }
        for (const Box& b : plate.values)
            EXPECT_EQ(CountIn(p, b).ink, 0) << "ink under a figure in (" << b.x << ", " << b.y << ", " << b.w << ", "
                                            << b.h << ")";
    }
}

// The picture at a game path, its pixels read back straight.
PixelImage Picture(const std::string& path) {
    const int image = LoadImage(path);
    EXPECT_GT(image, 0) << path;
    if (image <= 0) return {};
    PixelImage p = ReadPixels(image, false);
    DeleteImage(image);
    return p;
}
bool Opaque(const Rgba& c) { return c.a > 128; }
bool Same(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The contrast of black words on a colour: (L + 0.05) / 0.05 of its relative
// luminance.
double ContrastWithBlack(double r, double g, double b) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * linear(r / 255) + 0.7152 * linear(g / 255) + 0.0722 * linear(b / 255);
    return (l + 0.05) / 0.05;
}

// The map's name on arrival and the shop's money are written in black on the
// map-name plate, stretched over the field: over the darkest ground (black
// showing through wherever the plate lets it) every pixel inside its edge
// keeps black words at 4.5 : 1 or more.
TEST_F(DemoPlates, TheMapNamePlateKeepsBlackWordsReadableOverAnyGround) {
    const PixelImage p = Picture(std::string(kMapDataFolder) + "\\mapEfct\\mapNameBase.png");
    double worst = 100;
    for (int y = 4; y < p.height - 4; ++y)
        for (int x = 4; x < p.width - 4; ++x) {
            const Rgba c = p.At(x, y);
            const double a = c.a / 255.0;
            worst = std::min(worst, ContrastWithBlack(c.r * a, c.g * a, c.b * a));
        }
    EXPECT_GE(worst, 4.5);
}

// Panels the screens lay over other pictures (the bag's chosen item window,
// footers and commands over its list, the shop's bars over the pocket tabs,
// the talk and menu text boxes and the menu's tiles over the field, the
// box's command menus over the doll's picture, the profile's party strip
// over the player's picture, the reincarnation screen's message band over
// its menu) show nothing of what lies under them.
TEST_F(DemoPlates, PanelsLaidOverOtherPicturesLetNothingThrough) {
    const std::string item = std::string(kItemDataFolder) + "\\", doll = std::string(kDollImageFolder) + "\\";
    const struct {
        std::string path;
        Box inside;  // {0, 0, 0, 0}: the whole picture but its rounded edge
    } panels[] = {
        {item + "selectBase.png", {}},
        {item + "footer1.png", {}},
        {item + "footer2.png", {}},
        {item + "command.png", {}},
        {item + "buyBase.png", {}},
        {item + "sellBase.png", {}},
        {std::string(kCommonGraphicFolder) + "\\textBox.png", {}},
        {"dat\\rv_dat1\\pause\\textBox.png", {}},
        {"dat\\rv_dat1\\pause\\menu.png", {82, 6, 64, 60}},  // the Bag tile
        {doll + "box\\commandMenu.png", {}},
        {doll + "box\\commandMenu2.png", {}},
        {"dat\\rv_dat1\\profile\\base.png", {44, 286, 392, 54}},
        {doll + "reincarnation\\footer.png", {}},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.path);
        const PixelImage p = Picture(panel.path);
        const Box b = panel.inside.w ? panel.inside : Box{4, 4, p.width - 8, p.height - 8};
        int clear = 0;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) clear += p.At(x, y).a < 255;
        EXPECT_EQ(clear, 0);
    }
}

// The party menu's rows: the one under the cursor, the one chosen for the
// commands and a swap's target each stand out from a plain row, and the row
// of the doll in battle from the others in each of those.
TEST_F(DemoPlates, ThePartyMenusRowsShowWhereTheCursorIsAndWhoFights) {
    const std::string menu = std::string(kDollImageFolder) + "\\menu\\";
    const auto middle = [&](const char* file) {
        const PixelImage p = Picture(menu + file);
        return p.At(p.width / 2, p.height / 2);
    };
    const char* const normal[4] = {"box.png", "slcBox1.png", "slcBox2.png", "slcBox3.png"};
    const char* const battle[4] = {"btlBox.png", "btlSlcBox1.png", "btlSlcBox2.png", "btlSlcBox3.png"};
    for (int kind = 0; kind < 4; ++kind) {
        for (int other = kind + 1; other < 4; ++other) {
            EXPECT_FALSE(Same(middle(normal[kind]), middle(normal[other]))) << normal[kind] << ", " << normal[other];
            EXPECT_FALSE(Same(middle(battle[kind]), middle(battle[other]))) << battle[kind] << ", " << battle[other];
        }
        EXPECT_FALSE(Same(middle(normal[kind]), middle(battle[kind]))) << battle[kind];
    }
}

// The list's "more" marker points up (drawn turned over for more below):
// rows widen from its tip down, the corners beside the tip clear.
TEST_F(DemoPlates, TheBagsMoreMarkerIsAnArrowPointingUp) {
    const PixelImage p = Picture(std::string(kItemDataFolder) + "\\pageCsr.png");
    int previous = 0;
    for (int y = 0; y < p.height; ++y) {
        int width = 0;
        for (int x = 0; x < p.width; ++x) width += Opaque(p.At(x, y));
        EXPECT_GE(width, previous) << "row " << y;
        previous = width;
    }
    EXPECT_FALSE(Opaque(p.At(0, 0)));
    EXPECT_FALSE(Opaque(p.At(p.width - 1, 0)));
    EXPECT_TRUE(Opaque(p.At(p.width / 2, 0)));
}

// The dolls' walking sheets (picture 400 + species, sheet = costume): rows
// 0-3 face down, left, right and up as the field draws them (facing - 1),
// rows 4-11 again; column 0 stands, 1 and 2 step. Each facing differs from
// the others, each step from the stance, and the face (the darkest pixel: an
// eye, a nose) of a side view lies on the side it walks to.
TEST_F(DemoPlates, TheFollowersWalkingSheetsFaceEachWayAndStep) {
    for (int species = 1; species <= 5; ++species)
        for (int costume = 0; costume < 4; ++costume) {
            char path[64];
            std::snprintf(path, sizeof path, "%s\\obj\\%03d_%03d.png", kMapDataFolder, 400 + species, costume);
            SCOPED_TRACE(path);
            const PixelImage p = Picture(path);
            ASSERT_EQ(p.width, 96);
            ASSERT_EQ(p.height, 32 * 12);
            // Alike to a few levels a channel, weighed by opacity (a
            // costume's bow is painted on each cell on its own).
            const auto sameCells = [&](int rowA, int colA, int rowB, int colB) {
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const Rgba a = p.At(32 * colA + x, 32 * rowA + y), b = p.At(32 * colB + x, 32 * rowB + y);
                        const auto near = [&](int u, int v) { return std::abs(u * a.a - v * b.a) <= 3 * 255; };
                        if (!near(a.r, b.r) || !near(a.g, b.g) || !near(a.b, b.b) || std::abs(a.a - b.a) > 3) return false;
                    }
                return true;
            };
            for (int a = 0; a < 4; ++a) {
                for (int b = a + 1; b < 4; ++b) EXPECT_FALSE(sameCells(a, 0, b, 0)) << "facings " << a << " and " << b;
                EXPECT_FALSE(sameCells(a, 0, a, 1)) << "facing " << a << " steps";
                EXPECT_FALSE(sameCells(a, 0, a, 2)) << "facing " << a << " steps";
                EXPECT_FALSE(sameCells(a, 1, a, 2)) << "facing " << a << " steps with one foot only";
                for (int row = a + 4; row < 12; row += 4)
                    for (int col = 0; col < 3; ++col) EXPECT_TRUE(sameCells(a, col, row, col)) << row << ", " << col;
            }
            for (int facing : {1, 2}) {  // left, right
                int darkest = 1 << 30, darkX = 0, sumX = 0, count = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const Rgba c = p.At(x, 32 * facing + y);
                        if (!Opaque(c)) continue;
                        sumX += x, ++count;
                        const int luma = 30 * c.r + 59 * c.g + 11 * c.b;
                        if (luma < darkest) darkest = luma, darkX = x;
                    }
                ASSERT_GT(count, 0);
                const double middle = double(sumX) / count;
                if (facing == 1) EXPECT_LT(darkX, middle) << "facing left";
                else EXPECT_GT(darkX, middle) << "facing right";
            }
        }
}

// The puppet box on its work surface: an icon (40 x 40) of the party row at
// (36 i + 4, 45), of the shown box at (36 c + 4, 40 r + 114), the base at
// (0, 108); the cursor at (x - 12, y - 28) of the icon's top middle (x, y);
// the tabs from y 9 to 28; the box name's arrows at (31, 95) and (198, 95);
// the doll panel's last line (the held item) at y 305 in the box's 14-pixel
// font, over the next box's base.
TEST_F(DemoPlates, ThePuppetBoxsPlacesLieUnderItsIconsAndItsCursorsPointAtThem) {
    const std::string box = std::string(kDollImageFolder) + "\\box\\";
    const PixelImage base = Picture(box + "base.png"), back = Picture(box + "back1.png");
    // The base's places: the same well under every icon's middle, the
    // panel between them.
    const Rgba well = base.At(24, 26);
    EXPECT_FALSE(Same(well, base.At(4, 26))) << "no place under the first icon";
    for (int slot = 0; slot < 30; ++slot) {
        const int x = 36 * (slot % 6) + 4, y = 40 * (slot / 6) + 6;
        EXPECT_TRUE(Same(base.At(x + 20, y + 20), well)) << "slot " << slot;
        EXPECT_TRUE(Same(base.At(x + 8, y + 6), well)) << "slot " << slot;
        EXPECT_TRUE(Same(base.At(x + 31, y + 33), well)) << "slot " << slot;
        EXPECT_FALSE(Same(base.At(x + 38, y + 20), well)) << "slot " << slot << " runs into the next";
    }
    // The party row's places on the backdrop alike.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Same(back.At(36 * i + 24, 65), well)) << "party place " << i;
    EXPECT_GE(108 + base.height - 2, 305 + 14 + 2) << "the held item's line on the panel's edge";
    // The cursors: the tip on the middle of the icon's top edge (the
    // picture's bottom row), clear of the tabs above the party row.
    for (const char* file : {"cursor1.png", "cursor2.png", "c_cursor1.png", "c_cursor2.png"}) {
        SCOPED_TRACE(file);
        const PixelImage c = Picture(box + file);
        ASSERT_EQ(c.width, 24);
        ASSERT_EQ(c.height, 28);
        int lowest = -1, tabs = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (Opaque(c.At(x, y))) lowest = y, tabs += 45 - 28 + y <= 28;
        EXPECT_EQ(lowest, 27);
        EXPECT_TRUE(Opaque(c.At(12, 27)));
        EXPECT_FALSE(Opaque(c.At(9, 27)));
        EXPECT_FALSE(Opaque(c.At(15, 27)));
        EXPECT_EQ(tabs, 0) << "over a tab";
    }
    // The box name's arrows point away from the name, clear of the base's
    // top edge (y 108).
    const PixelImage arrows = Picture(box + "boxCsr.png");
    for (int cell = 0; cell < 2; ++cell) {
        std::vector<int> heights;
        for (int x = 0; x < 9; ++x) {
            int h = 0;
            for (int y = 0; y < 15; ++y) {
                h += Opaque(arrows.At(9 * cell + x, y));
                if (y >= 108 - 95) {
                    EXPECT_FALSE(Opaque(arrows.At(9 * cell + x, y))) << "under the base";
                }
            }
            heights.push_back(h);
        }
        if (cell == 1) std::reverse(heights.begin(), heights.end());
        const auto tip = std::find_if(heights.begin(), heights.end(), [](int h) { return h > 0; });
        ASSERT_NE(tip, heights.end());
        EXPECT_LT(*tip, *std::max_element(heights.begin(), heights.end())) << "cell " << cell << " has no tip";
        EXPECT_TRUE(std::is_sorted(tip, std::find(tip, heights.end(), 0))) << "cell " << cell;
    }
}

// The town map's first region (28 x 19 cells of 32 pixels from (28, 30), its
// base drawn at twice its size): a place marker in the middle of each cell
// the demo's town table holds a place for, and in no other; the cursor (32 x
// 32 cells drawn at twice their size centred on the cell's middle) leaves
// the quarter right of and below the middle clear, where the place's label
// is written from; the region's name plate (drawn at twice its size from
// 2 w - 298, w the name's width in the large font, at y 24) holds the name
// written from x 20 at y 36, twice its size.
TEST_F(DemoPlates, TheTownMapShowsItsPlacesAndLeavesTheirNamesReadable) {
    const std::string town = std::string(kTownMapFolder) + "\\";
    const PixelImage base = Picture(town + "town0Base.png");
    const TownRegionInfo& region = TownRegions[0];
    ASSERT_EQ(base.width, 16 * region.columns);
    ASSERT_EQ(base.height, 16 * region.rows);
    const TownMapDataRecord& data = GetTownMapData();
    int places = 0;
    Rgba marker{};
    for (int cell = 0; cell < region.columns * region.rows; ++cell) {
        const TownPlace& place = data.places[0][cell];
        if (place.iconUnvisited < 2) continue;
        const Rgba c = base.At(cell % region.columns * 16 + 8, cell / region.columns * 16 + 8);
        if (places++ == 0) marker = c;
        EXPECT_TRUE(Same(c, marker)) << "cell " << cell;
    }
    ASSERT_GE(places, 2);
    for (int cell = 0; cell < region.columns * region.rows; ++cell) {
        if (data.places[0][cell].iconUnvisited >= 2) continue;
        EXPECT_FALSE(Same(base.At(cell % region.columns * 16 + 8, cell / region.columns * 16 + 8), marker))
            << "a marker without a place at cell " << cell;
    }

    const PixelImage cursor = Picture(town + "csr.png");
    for (int frame = 0; frame < 2; ++frame) {
        int label = 0, above = 0, left = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (!Opaque(cursor.At(32 * frame + x, y))) continue;
                label += x >= 16 && y >= 16;
                above += y < 8;
                left += x < 8;
            }
        EXPECT_EQ(label, 0) << "frame " << frame << " covers the label";
        EXPECT_GT(above, 0) << "frame " << frame;
        EXPECT_GT(left, 0) << "frame " << frame;
    }

    const PixelImage plate = Picture(town + "name.png");
    const int font = GetLargeFont(0);
    for (const TownRegionInfo& info : TownRegions) {
        SCOPED_TRACE(info.name);
        const int w = GetTextWidth(info.name, int(std::strlen(info.name)), font);
        const int x0 = 2 * w - 298;
        // The plate's pixels along the name's middle row, on the screen.
        int from = 10000, to = -1;
        for (int x = 0; x < plate.width; ++x)
            if (Opaque(plate.At(x, (36 + 19 - 24) / 2))) from = std::min(from, x0 + 2 * x), to = std::max(to, x0 + 2 * x + 1);
        EXPECT_LE(from, 20 - 8);
        EXPECT_GE(to, 20 + 2 * w + 8);
    }
}

// The ending's scenes: layers drawn back to front (at four times their size,
// the arrival's at twice), the walkers standing round (480, 352) of the
// screen, the credits written in white from y 530 on the credit band (drawn
// at twice its size from y 440). Only each scene's farthest layer is
// opaque: the others leave their top clear, so the layers behind show; those
// drawn over everything leave the walkers' place clear (a faint veil of light
// hides nothing); and white words read
// on the credit band over the brightest ground.
TEST_F(DemoPlates, TheEndingsLayersShowWhatLiesBehindThemAndItsCreditsRead) {
    const std::string ending = "dat\\rv_dat1\\ending\\";
    for (const char* file : {"back11.png", "back12.png", "back20.png", "back21.png", "back22.png", "back32.png",
                             "back51.png", "back52.png", "back61.png", "back62.png", "back71.png", "back101.png",
                             "back102.png", "back103.png"}) {
        const PixelImage p = Picture(ending + file);
        int covered = 0;
        for (int x = 0; x < p.width; ++x) covered += p.At(x, 0).a > 0;
        EXPECT_EQ(covered, 0) << file << " hides the layers behind it";
    }
    const struct {
        const char* file;
        int scale;
    } fronts[] = {{"back23.png", 4}, {"back41.png", 4}, {"back104.png", 2}};
    for (const auto& front : fronts) {
        const PixelImage p = Picture(ending + front.file);
        int covered = 0;
        for (int y = 290 / front.scale; y < 420 / front.scale; ++y)
            for (int x = 420 / front.scale; x < 540 / front.scale; ++x) covered += p.At(x, y).a > 64;
        EXPECT_EQ(covered, 0) << front.file << " hides the walkers";
    }
    const PixelImage band = Picture(ending + "creditBase.png");
    double worst = 100;
    for (int y = (530 - 440) / 2; y < (640 - 440) / 2; ++y)
        for (int x = 0; x < band.width; ++x) {
            const Rgba c = band.At(x, y);
            const double a = c.a / 255.0;
            const auto over = [&](int channel) { return channel * a + 255 * (1 - a); };
            const double behind = ContrastWithBlack(over(c.r), over(c.g), over(c.b));
            worst = std::min(worst, 21.0 / behind);  // white's contrast with it
        }
    EXPECT_GE(worst, 4.5);
}

}  // namespace
