// The demo's menu plates that carry the words of their screens: each names
// what it holds where its screen draws it (ink in every label's box), and
// keeps clear where the screen writes its figures (no ink under a value).
// The pictures read as what they are where their screens draw them: black
// words readable on the map-name plate, panels laid over other pictures
// opaque, the follower's walking sheets facing each way, the puppet box's
// places under its icons and its cursors pointing at them, and the town
// map's places, cursor and name plate where the screen puts its words.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/town_map_data.h"
#include "demo_labels.h"
#include "framework/fonts.h"
#include "framework/options_scene.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/network_menu_images.h"
#include "menus/party_pick.h"
#include "menus/tournament_pick.h"
#include "menus/town_map.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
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
    const std::vector<Box> columns = {{160, 44, 25, 9}, {196, 44, 22, 9}, {386, 44, 25, 9}, {422, 44, 22, 9}};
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
        // The list's columns are named along the bars' foot, below the
        // pocket tabs (y 12 to 44), over the price (ending 174 pixels into
        // a row, x 11 and 237) and the count the bag holds (centred 196 in).
        {"buyBase.png", std::vector<Box>{{18, 20, 60, 14}, {332, 22, 40, 12}} + columns, {{384, 18, 56, 20}},
         kItemDataFolder},
        {"sellBase.png", std::vector<Box>{{332, 22, 40, 12}} + columns, {{384, 18, 56, 20}}, kItemDataFolder},
        // The options screen's key page: each row's name beside its box
        // (150 x 24: the left column's at x 41, the right's at x 286, from
        // y 76 and 28 apart) and the done mark's at (370, 250); the boxes,
        // where the screen writes the assignments, clear.
        {"keyBack.png",
         std::vector<Box>{{196, 82, 40, 10}, {196, 194, 40, 10}, {196, 222, 40, 10}, {370, 252, 26, 10}} +
             Rows(6, {440, 82, 36, 10}, 28),
         std::vector<Box>{{43, 78, 146, 108}, {43, 190, 146, 20}, {43, 218, 146, 20}} + Rows(6, {288, 78, 146, 20}, 28),
         "dat\\rv_dat1\\config"},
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

// --- The party picks' backdrop ------------------------------------------------------------------

struct Rect {
    float x0, y0, x1, y1;
    bool Meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Rect RectOf(const DrawCommand& c) {
    return {std::min({c.x[0], c.x[1], c.x[2], c.x[3]}), std::min({c.y[0], c.y[1], c.y[2], c.y[3]}),
            std::max({c.x[0], c.x[1], c.x[2], c.x[3]}), std::max({c.y[0], c.y[1], c.y[2], c.y[3]})};
}
bool Light(const Rgba& c) { return c.a > 128 && 0.3 * c.r + 0.59 * c.g + 0.11 * c.b >= 160; }

// The light panels of a picture (4-connected light pixels, specks of less
// than 40 pixels left out), each by its bounding box.
std::vector<Box> LightPanels(const PixelImage& p) {
    std::vector<Box> panels;
    std::vector<uint8_t> seen(size_t(p.width) * size_t(p.height), 0);
    for (int y0 = 0; y0 < p.height; ++y0)
        for (int x0 = 0; x0 < p.width; ++x0) {
            if (seen[size_t(y0) * p.width + x0] || !Light(p.At(x0, y0))) continue;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[size_t(y0) * p.width + x0] = 1;
            int n = 0, left = x0, top = y0, right = x0, bottom = y0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++n, left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    uint8_t& s = seen[size_t(ny) * p.width + nx];
                    if (!s && Light(p.At(nx, ny))) s = 1, todo.push_back({nx, ny});
                }
            }
            if (n >= 40) panels.push_back({left, top, right - left + 1, bottom - top + 1});
        }
    return panels;
}

// Both party picks draw selectBack.png at twice its size under everything:
// the tournament's pick, which has no clock, and the network pick, which
// writes its clock centred on x 480 from y 566, in black for its first two
// and a half minutes. No light panel of the backdrop stands empty in the
// tournament's pick (each carries words of its own, or the screen writes on
// it), and the network pick's black clock stands on light ground (black
// words at 4.5 : 1 or more).
TEST_F(DemoPlates, ThePicksBackdropHasNoEmptyPlateAndTheNetworkClockReadsOnIt) {
    LoadSharedPictures();
    LoadDollOperator(20, 1);  // the hall's first entrant: copies of the party
    BuildTournamentRecord(20);
    TournamentPick = {};
    CurrentScene = TournamentPickScene;
    SetDrawTarget(MainScreen);  // as every frame of the game starts
    ASSERT_GT(FramesUntil([] { return TournamentPick.state == TournamentPickInputState; }, 200), 0);
    Frames(1);
    KeepScreenshotIfAsked("pick_tournament");
    int backdrop = 0;
    std::vector<Rect> written;  // what the screen draws over the backdrop, in the picture's pixels
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind != DrawKind::Quad && c.kind != DrawKind::Solid) continue;
        const Rect r = RectOf(c);
        const bool whole = r.x0 <= 0 && r.y0 <= 0 && r.x1 >= 960 && r.y1 >= 720;
        if (whole && backdrop == 0 && c.image > 0) backdrop = c.image;
        else if (backdrop != 0 && !whole) written.push_back({r.x0 / 2, r.y0 / 2, r.x1 / 2, r.y1 / 2});
    }
    ASSERT_GT(backdrop, 0) << "the pick draws its backdrop over the whole screen";
    const PixelImage p = ReadPixels(backdrop, false);
    ASSERT_EQ(p.width, 480);
    const std::vector<Box> panels = LightPanels(p);
    for (const Box& b : panels) {
        // Inside its edge: words of its own, or something the screen draws.
        const Box inside{b.x + 3, b.y + 3, b.w - 6, b.h - 6};
        const int ink = CountIn(p, inside).ink;
        const Rect area{float(inside.x), float(inside.y), float(inside.x + inside.w), float(inside.y + inside.h)};
        const bool writtenOn =
            std::any_of(written.begin(), written.end(), [&](const Rect& r) { return r.Meets(area); });
        EXPECT_TRUE(ink >= 6 || writtenOn) << "an empty plate at (" << b.x << ", " << b.y << ", " << b.w << ", "
                                           << b.h << ") of the backdrop, drawn at (" << 2 * b.x << ", "
                                           << 2 * b.y << ") on the screen";
    }

    // The network pick on the same backdrop, its clock at a minute and a
    // half: the letters near (480, 566), each over light ground.
    NetworkImages.pick = {};
    NetworkImages.pick.selectBack = backdrop;
    NetworkPick = {};
    NetworkPick.alpha = 0;
    StartNetworkTimer(90000);
    ResetDrawTrace();
    SetDrawTarget(MainScreen);
    DrawNetworkPick();
    KeepScreenshotIfAsked("pick_network");
    int letters = 0;
    double worst = 100;
    for (const DrawCommand& c : GetDrawTrace()) {
        const Rect r = RectOf(c);
        if (c.kind != DrawKind::Quad || c.image == backdrop || r.x1 - r.x0 > 30 || r.y1 - r.y0 > 30) continue;
        if (r.y0 < 556 || r.y0 > 590 || r.x0 < 400 || r.x1 > 560) continue;
        ++letters;
        for (int y = int(r.y0) / 2; y < int(r.y1 + 1) / 2; ++y)
            for (int x = int(r.x0) / 2; x < int(r.x1 + 1) / 2; ++x) {
                const Rgba g = p.At(x, y);
                worst = std::min(worst, ContrastWithBlack(g.r, g.g, g.b));
            }
    }
    NetworkImages.pick = {};
    NetworkPick = {};
    // Left as the pick leaves (into the battle), which frees its pictures:
    // another test's pick loads its own.
    TournamentPick.state = TournamentPickLeaving;
    Frames(1);
    CurrentScene = NoScene;
    EXPECT_GE(letters, 4) << "1:30";
    EXPECT_GE(worst, 4.5) << "the clock's black letters over dark ground";
}

// --- The options screen's key page ----------------------------------------------------------------

// The key page (Z on the joypad row) takes a joypad's inputs for its rows,
// Escape and, once every row has an input, the confirm button; the words
// its picture writes name no key that, pressed on the page, does nothing.
TEST_F(DemoPlates, TheKeyPageNamesNoKeyItDoesNotTake) {
    const auto openKeyPage = [this] {
        OptionsState = {};
        OpenOptions(TitleScene);
        CurrentScene = OptionsScene;
        ASSERT_GT(FramesUntil([] { return OptionsState.phase == OptionsMainPage; }, 100), 0);
        while (OptionsState.cursorRow != OptionsRowKeys) Press(ButtonDown);
        Press(ButtonConfirm);
        ASSERT_EQ(OptionsState.phase, OptionsKeyPage);
    };
    openKeyPage();
    if (HasFatalFailure()) return;
    Frames(1);
    KeepScreenshotIfAsked("options_keys");
    // Every key the game's texts name a key by, each pressed on the page.
    const struct {
        const char* name;
        uint8_t key;
    } keys[] = {{"Z", KeyZ},         {"X", KeyX},          {"S", KeyS},       {"C", KeyC},
                {"A", KeyA},         {"D", KeyD},          {"Q", KeyQ},       {"E", KeyE},
                {"Space", KeySpace}, {"Shift", KeyLeftShift}, {"Enter", KeyReturn}, {"Esc", KeyEscape}};
    std::vector<std::string> untaken;
    for (const auto& k : keys) {
        const OptionsStateRecord before = OptionsState;
        const KeyConfig live = LiveKeyConfig;
        SetScriptedKey(k.key, true);
        Frames(1);
        SetScriptedKey(k.key, false);
        Frames(1);
        const bool taken = OptionsState.phase != OptionsKeyPage || OptionsState.keyPageRow != before.keyPageRow ||
                           OptionsState.keyPageDone != before.keyPageDone ||
                           std::memcmp(&live, &LiveKeyConfig, sizeof live) != 0;
        if (!taken) {
            untaken.push_back(k.name);
            continue;
        }
        openKeyPage();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(std::count(untaken.begin(), untaken.end(), "Esc"), 0) << "Escape leaves the page";
    const KeyPageWords words = KeyPageLabels();
    std::vector<const char*> texts = {words.heading, words.instruction, words.directions, words.done};
    texts.insert(texts.end(), std::begin(words.rows), std::end(words.rows));
    for (const char* text : texts) {
        const std::string t = text;
        for (size_t from = 0; from < t.size();) {
            size_t to = from;
            while (to < t.size() && std::isalnum(static_cast<unsigned char>(t[to]))) ++to;
            const std::string word = t.substr(from, to - from);
            if (!word.empty()) {
                EXPECT_EQ(std::count(untaken.begin(), untaken.end(), word), 0)
                    << "\"" << t << "\" names " << word << ", which the page does not take";
            }
            from = to + 1;
        }
    }
    OptionsState = {};
    FreeOptionsImages();
}

// --- The shop's columns ---------------------------------------------------------------------------

// The shop's list writes on each row an item's price and, after it, the
// count the bag holds; the bar above the list names both, each name over
// its figures: the price's ending where the price ends, the count's centred
// over the count.
TEST_F(DemoPlates, TheShopsBarNamesThePriceAndTheCountOverTheirFigures) {
    std::memset(Progress.itemCounts, 0, sizeof Progress.itemCounts);
    ItemScreenMemory = {};
    ItemMenu = {};
    Progress.money = 3000;
    OpenItemMenu(FieldScene, ItemModeBuy, 1);  // the village shop
    CurrentScene = ItemScene;
    ASSERT_GT(FramesUntil([] { return ItemMenu.life.state == MenuInput; }), 0);
    const uint16_t first = ShopBuyList[0];
    ASSERT_NE(first, 0);
    AddItem(12, first);
    Frames(1);
    KeepScreenshotIfAsked("shop");
    // The letters of the first row (its cell from (11, 58), 218 x 49, on the
    // work surface): the price's, then after the widest gap the count's.
    std::vector<Rect> row;
    for (const DrawCommand& c : GetDrawTrace()) {
        const Rect r = RectOf(c);
        if (c.kind == DrawKind::Quad && c.target == HalfScreen && r.x1 - r.x0 <= 16 && r.y0 >= 58 + 24 &&
            r.y1 <= 58 + 49 && r.x0 >= 11 + 100 && r.x1 <= 11 + 218)
            row.push_back(r);
    }
    std::sort(row.begin(), row.end(), [](const Rect& a, const Rect& b) { return a.x0 < b.x0; });
    ASSERT_GE(row.size(), 3u) << "a price and a count";
    size_t split = 1;
    for (size_t i = 1; i < row.size(); ++i)
        if (row[i].x0 - row[i - 1].x1 > row[split].x0 - row[split - 1].x1) split = i;
    const float priceEnd = row[split - 1].x1, countMiddle = (row[split].x0 + row.back().x1) / 2;
    // The words along the bar's foot, below the tabs, over the row's cell:
    // runs of columns with ink, more than 5 pixels apart.
    const PixelImage bar = Picture(std::string(kItemDataFolder) + "\\buyBase.png");
    std::vector<std::pair<int, int>> words;  // first and last column
    for (int x = 11; x < 11 + 218; ++x) {
        bool ink = false;
        for (int y = 42; y < bar.height - 3; ++y) ink = ink || Ink(bar.At(x, y));  // above the edge
        if (!ink) continue;
        if (words.empty() || x - words.back().second > 5) words.push_back({x, x});
        else words.back().second = x;
    }
    const auto over = std::find_if(words.begin(), words.end(), [&](const auto& w) {
        return w.first <= countMiddle && countMiddle <= w.second + 1;
    });
    std::string runs;
    for (const auto& w : words) runs += " " + std::to_string(w.first) + "-" + std::to_string(w.second);
    ASSERT_NE(over, words.end()) << "no name over the count at x " << countMiddle << "; words at" << runs;
    EXPECT_NEAR((over->first + over->second + 1) / 2.0, countMiddle, 3) << "the count's name is centred over it";
    ASSERT_NE(over, words.begin()) << "no name before the count's";
    EXPECT_NEAR(std::prev(over)->second + 1, priceEnd, 3) << "the price's name ends where the price does";
    ItemMenu = {};
    CurrentScene = NoScene;
}

}  // namespace
