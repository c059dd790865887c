// The menus' data: the party menu's pictures, the doll operator files and
// the tournament's entrant list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "demo_labels.h"
#include "demo_paint.h"
#include "demo_writer.h"

namespace {

struct DemoPicture {
    const char* file;
    int width, height, cols, rows;
};

// Half-size pictures of the party menu (drawn on the 480 x 360 surface).
const DemoPicture kPartyMenuPictures[] = {
    {"box.png", 376, 48, 1, 1},        {"slcBox1.png", 376, 48, 1, 1},    {"slcBox2.png", 376, 48, 1, 1},
    {"slcBox3.png", 376, 48, 1, 1},    {"btlBox.png", 376, 48, 1, 1},     {"btlSlcBox1.png", 376, 48, 1, 1},
    {"btlSlcBox2.png", 376, 48, 1, 1}, {"btlSlcBox3.png", 376, 48, 1, 1}, {"hpBase.png", 100, 8, 1, 1},
    {"hpBarG.png", 4, 4, 1, 1},        {"hpBarB.png", 4, 4, 1, 1},        {"hpBarR.png", 4, 4, 1, 1},
    {"hpBarY.png", 4, 4, 1, 1},        {"expBar.png", 4, 3, 1, 1},        {"messageBox.png", 480, 42, 1, 1},
    {"command.png", 73, 38, 2, 7},     {"commandCsr.png", 73, 38, 1, 1},  {"battleIcon.png", 16, 16, 1, 1},
};

StoredPuppet Doll(uint16_t species, uint8_t level) { return DemoPreparedDoll(species, level); }

std::vector<uint8_t> Bytes(const DollOperatorRecord& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

DollOperatorRecord Operator(const char* name, const char* title) {
    DollOperatorRecord record;
    ClearDollOperator(record);
    std::strncpy(record.name, name, sizeof record.name - 1);
    std::strncpy(record.titleText, title, sizeof record.titleText - 1);
    return record;
}

void WriteOperators(DemoWriter& out) {
    const auto path = [](const char* file) { return DataFilePath(kDollOperatorFolder, file); };
    // 0000: the fallback operator, one doll.
    DollOperatorRecord none = Operator("Nobody", "");
    none.puppets[0] = Doll(1, 5);
    out.WriteFile(path("0000.dod"), Bytes(none));
    // 0001: Mira, the trainer on Mistral Road, whom a new player meets with
    // the first doll or two of their own: a Ripplet and a Galewing of
    // levels 5 and 6.
    DollOperatorRecord mira = Operator("Mira", "Ranger");
    mira.puppets[0] = Doll(3, 5);
    mira.puppets[1] = Doll(4, 6);
    mira.standPicture = 4;  // her talks' picture
    mira.meetingMusic = 0;
    mira.battleMusic = 0;
    mira.talkBefore = kMiraTalkBefore;
    mira.talkWon = kMiraTalkWon;
    mira.talkLost = kMiraTalkLost;
    mira.aiLevel = 2;
    out.WriteFile(path("0001.dod"), Bytes(mira));
    // 0002: fights with a copy of the player's party.
    DollOperatorRecord mirror = Operator("Echo", "Mirror");
    mirror.copyParty = 1;
    out.WriteFile(path("0002.dod"), Bytes(mirror));
    // 0003: one byte short, so it is refused.
    std::vector<uint8_t> shortFile = Bytes(Operator("Short", ""));
    shortFile.pop_back();
    out.WriteFile(path("0003.dod"), shortFile);
    // 0010: six dolls of levels 12 to 80, arranged by its order bytes; the
    // tournament and no-items flags stored set (a load replaces them).
    DollOperatorRecord arranged = Operator("Tally", "Arranger");
    const uint8_t levels[6] = {12, 80, 20, 30, 40, 50};
    for (int i = 0; i < 6; ++i) arranged.puppets[i] = Doll(uint16_t(1 + i % 5), levels[i]);
    arranged.aiLevel = 2;
    arranged.tournament = 1;
    arranged.noItems = 1;
    arranged.arrange = 1;
    const uint8_t order[6] = {0, 2, 0, 1, 0, 3};
    std::memcpy(arranged.order, order, sizeof order);
    out.WriteFile(path("0010.dod"), Bytes(arranged));
    // The tournament's entrants (Dorudaz Hall's) and their list: name,
    // class, .dod id and the picture the arena shows for the one picked.
    std::string list = "name,class,id,value\r\n";
    for (const DemoEntrant& e : kDemoEntrants) {
        DollOperatorRecord entrant = Operator(e.name, e.title);
        entrant.copyParty = 1;  // its dolls are copies of the player's picks
        entrant.standPicture = e.picture;
        entrant.battleMusic = 2;
        entrant.talkBefore = e.talk;
        entrant.talkWon = uint16_t(e.talk + 1);
        entrant.talkLost = uint16_t(e.talk + 2);
        entrant.aiLevel = e.aiLevel;
        char file[16];
        std::snprintf(file, sizeof file, "%04d.dod", e.id);
        out.WriteFile(path(file), Bytes(entrant));
        list += std::string(e.name) + "," + std::to_string(e.entrantClass) + "," + std::to_string(e.id) + "," +
                std::to_string(e.picture) + "\r\n";
    }
    out.WriteText(path(kTournamentListFile), list);
}

// Half-size pictures of the status screen ("status"), the puppet box
// ("box") and the text input's box.
const DemoPicture kStatusPictures[] = {
    {"hpBarG.png", 4, 4, 1, 1},          {"hpBarY.png", 4, 4, 1, 1},          {"hpBarR.png", 4, 4, 1, 1},
    {"expBar.png", 4, 3, 1, 1},          {"statusBack.png", 480, 360, 1, 1},  {"statusCsrMask.png", 53, 20, 1, 1},
    {"statusDollCsr.png", 16, 12, 1, 1}, {"statusBase1.png", 263, 280, 1, 1}, {"statusBase2.png", 263, 280, 1, 1},
    {"statusBase3.png", 263, 280, 1, 1}, {"indivi.png", 21, 16, 6, 3},        {"skillTag.png", 250, 60, 1, 1},
    {"skillBase.png", 211, 250, 1, 1},   {"skillPos.png", 20, 16, 2, 2},      {"skillCsr.png", 250, 62, 1, 1},
    {"seal.png", 60, 18, 1, 6},          {"lv50.png", 40, 16, 1, 1},          {"level300.png", 40, 40, 1, 1},
    {"shift.png", 40, 16, 1, 1},
};
const DemoPicture kBoxPictures[] = {
    {"back1.png", 480, 360, 1, 1},       {"back2.png", 480, 360, 1, 1},       {"base.png", 234, 210, 1, 1},
    {"cursor1.png", 24, 28, 1, 1},       {"cursor2.png", 24, 28, 1, 1},       {"c_cursor1.png", 24, 28, 1, 1},
    {"c_cursor2.png", 24, 28, 1, 1},     {"boxCsr.png", 9, 15, 2, 1},         {"dollBase.png", 200, 180, 1, 1},
    {"commandMenu.png", 100, 80, 1, 1},  {"commandMenu2.png", 100, 100, 1, 1}, {"commandCsr.png", 100, 20, 1, 1},
    {"sModeCsr.png", 58, 20, 1, 1},      {"messageBox.png", 475, 31, 1, 1},   {"check.png", 16, 16, 1, 1},
    {"battleBox.png", 12, 40, 1, 1},
};

// The status screen's pictures that carry names: the backdrop with its three
// page tabs, the dimming laid over the tabs not shown, and the three pages'
// panels with the names of the figures the screen writes on them (each name
// on the row of its figure; the panels stand at (2, 74)).
Canvas StatusPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const Rgba line{200, 185, 150, 255};
    if (file == "statusBack.png") {
        Canvas c = MenuPicture(file, p.width, p.height, 1, 1);
        const Labeller tab(12);
        const char* tabs[3] = {"General", "Stats", "Skills"};
        for (int i = 0; i < 3; ++i) {
            c.Panel(278 + 53 * i, 23, 53, 20, kPanelFill, kPanelEdge, 1);
            tab.InBox(c, 278 + 53 * i, 23, 53, 20, tabs[i], kInk);
        }
        // Every page writes the doll's held item at (294, 314), below the
        // level-50 sign.
        Labeller(11).At(c, 294, 300, "Held item", 0x404860);
        return c;
    }
    if (file == "statusCsrMask.png") {
        Canvas c(p.width, p.height);
        c.Fill(0, 0, p.width, p.height, {40, 40, 60, 255});
        return c;
    }
    // The pages' panels lie on each other (the skills page slides over the
    // stats page, which stays in place), so they are opaque.
    const Rgba solid{kPanelFill.r, kPanelFill.g, kPanelFill.b, 255};
    const auto page = [&](const std::vector<std::pair<int, const char*>>& rows) {
        Canvas c(p.width, p.height);
        c.Panel(0, 0, p.width, p.height, solid, kPanelEdge, 2);
        const Labeller name(12);
        for (const auto& [y, text] : rows) {
            name.At(c, 10, y + 2, text, kCaptionInk);
            c.Fill(8, y + 17, p.width - 16, 1, line);
        }
        return c;
    };
    if (file == "statusBase1.png") {  // style, types, mark, owner, id, experience, next level, where met
        Canvas c = page({{8, "Style"}, {31, "Type"}, {56, "Mark"}, {85, "Owner"}, {108, "ID No."}, {133, "Exp."},
                         {171, "Next Lv."}});
        // Where met: the screen writes its date and place from the panel's
        // left edge at y 202, so "Met" heads them, below the next level's
        // line and clear of it, with no line of its own through the date.
        Labeller(11).At(c, 10, 190, "Met", kCaptionInk);
        return c;
    }
    if (file == "statusBase2.png") {  // HP, the five stats, PP, the ability
        // The HP figures are written under the HP bar, so that row's line
        // lies under them like the other rows' lines.
        Canvas c = page({{17, "HP"}, {41, "FoAtk"}, {66, "FoDef"}, {91, "SpAtk"}, {116, "SpDef"}, {141, "Speed"},
                         {167, "PP"}, {192, "Ability"}});
        c.Fill(73, 8, 98, 8, {90, 80, 70, 255});  // the HP bar's groove
        return c;
    }
    if (file == "statusBase3.png" || file == "skillBase.png") {
        Canvas c(p.width, p.height);
        c.Panel(0, 0, p.width, p.height, solid, kPanelEdge, 2);
        // The skill's information slides in at (269, 81): its figures'
        // rows, as the screen writes them.
        if (file == "skillBase.png") SkillInfoHeadings(c, {4, 5, 25, 27, 45, 65, 88});
        return c;
    }
    // The mark's seal (cell = mark: none, or the stat it favours) and the individual
    // values' cells (cell = value).
    if (file == "seal.png") return MenuPicture(file, p.width, p.height, p.cols, p.rows, IdCellLabels(IdPicture::MarkSeals));
    if (file == "indivi.png")
        return MenuPicture(file, p.width, p.height, p.cols, p.rows, IdCellLabels(IdPicture::IndividualValues));
    // The skill slots' numbers 1-4, the level-50 preview sign, the sign of a
    // doll with forms and the badge of a much-raised doll.
    if (file == "skillPos.png") return MenuPicture(file, p.width, p.height, p.cols, p.rows, {"1", "2", "3", "4"});
    if (file == "lv50.png") return LevelFiftySign(p.width, p.height);
    if (file == "shift.png") return MenuPicture(file, p.width, p.height, 1, 1, {"Forms"});
    if (file == "level300.png") {
        Canvas c(p.width, p.height);
        c.Ellipse(p.width / 2.0f, p.height / 2.0f, p.width / 2.0f - 1, p.height / 2.0f - 1, {240, 190, 40, 255});
        c.Ellipse(p.width / 2.0f, p.height / 2.0f, p.width / 2.0f - 5, p.height / 2.0f - 5, {255, 230, 120, 255});
        Labeller(12).InBox(c, 4, 4, p.width - 8, p.height - 8, "100", 0x704000);
        return c;
    }
    return MenuPicture(file, p.width, p.height, p.cols, p.rows);
}

// The puppet box's layout on its work surface, its doll icons 40 x 40: the
// party row's places at (36 i + 4, 45); the grid of a box's base at (36 c + 4,
// 40 r + 6) of the base, which stands at (0, 108) with the previous and next
// boxes' bases a base's width to either side (so the next box's base lies
// under the shown doll's panel, whose lines run from y 196 to the held item's
// at y 305); the box name centred at x 119 from y 96 with the arrows at (31,
// 95) and (198, 95); the carry modes' tabs at (117 + 58 mode, 9); the cursor
// 12 pixels left of and 28 above the middle of the top edge of the icon it
// points at.
constexpr int kBoxBaseY = 108, kHeldItemLineY = 305, kBoxFontSize = 14;
// The places are light wells, so the doll's panel reads as well over the
// next box's as beside them.
constexpr Rgba kSlotFill{240, 231, 206, 255}, kSlotEdge{206, 188, 150, 255};
constexpr Rgba kCursorFill{255, 200, 40, 255}, kCursorEdge{120, 70, 10, 255};

// The place under an icon drawn with its top-left corner at (x, y).
void IconSlot(Canvas& c, int x, int y) { c.Panel(x + 4, y + 2, 32, 36, kSlotFill, kSlotEdge, 1); }

// The box's pictures: the backdrop with the carry modes' tabs, the party
// row's places and the box name's tab; a box's base with its 6 x 5 places,
// tall enough for the doll's panel written over the next box's base; the
// cursor, an arrow over the icon whose tip touches its top edge, clear of
// the tabs above the party row (the carrying cursor an open arrow, so the
// carried doll shows through it); the box name's arrows, left and right,
// clear of the base's top edge; the mark of a checked place; and the two
// command menus with their words.
Canvas BoxPicture(const DemoPicture& p) {
    const std::string file = p.file;
    const Labeller label(12);
    if (file == "base.png") {
        const int height = kHeldItemLineY + kBoxFontSize + 5 - kBoxBaseY;
        Canvas c(p.width, height);
        c.Panel(0, 0, p.width, height, kPanelFill, kPanelEdge, 2);
        for (int slot = 0; slot < 30; ++slot) IconSlot(c, 36 * (slot % 6) + 4, 40 * (slot / 6) + 6);
        return c;
    }
    if (file == "cursor1.png" || file == "cursor2.png" || file == "c_cursor1.png" || file == "c_cursor2.png") {
        // The tip on the bottom row's middle (12, 27); nothing above row 12,
        // the row of the tabs' bottom edge over the party row.
        const bool carrying = file[0] == 'c' && file[1] == '_';
        // Short, so that over the first row it hides little of the box name
        // above it.
        const auto head = [](int x, int y, int hollow) {
            const int half = 27 - y, dx = std::abs(x - 12);
            return y >= 20 && y <= 27 && dx <= half && dx > half - hollow;
        };
        const auto arrow = [&](int x, int y) { return head(x, y, 99) || (y >= 15 && y < 20 && std::abs(x - 12) <= 2); };
        const auto chevron = [&](int x, int y) { return head(x, y, 4); };
        Canvas c(p.width, p.height);
        const Rgba fill = file.find('2') != std::string::npos ? Rgba{255, 230, 120, 255} : kCursorFill;
        if (carrying) c.Shape(chevron, fill, kCursorEdge, 1);
        else c.Shape(arrow, fill, kCursorEdge, 1);
        return c;
    }
    if (file == "boxCsr.png") {
        Canvas c(p.width * 2, p.height);
        for (int cell = 0; cell < 2; ++cell)
            c.Shape(
                [&](int x, int y) {
                    const int along = cell == 0 ? x - 1 : 2 * p.width - 2 - x;  // from the tip
                    return x >= cell * p.width && x < (cell + 1) * p.width && along >= 0 && along <= 6 &&
                           std::abs(y - 6) <= along * 5 / 6;
                },
                kCursorFill, kCursorEdge, 1);
        return c;
    }
    if (file == "check.png") {
        Canvas c(p.width, p.height);
        c.Ellipse(8, 8, 7.5f, 7.5f, {30, 110, 50, 255});
        c.Ellipse(8, 8, 6.3f, 6.3f, {70, 170, 90, 255});
        c.Line(4.5f, 8.5f, 7, 11, 2, {255, 255, 255, 255});
        c.Line(7, 11, 11.5f, 5, 2, {255, 255, 255, 255});
        return c;
    }
    if (file != "back1.png" && file != "commandMenu.png" && file != "commandMenu2.png")
        return MenuPicture(file, p.width, p.height, p.cols, p.rows);
    Canvas c = MenuPicture(file, p.width, p.height, 1, 1);
    if (file == "back1.png") {
        // The carry modes' tabs, under their marker at (117 + 58 mode, 9).
        const char* modes[2] = {"Puppets", "Items"};
        for (int mode = 0; mode < 2; ++mode) {
            c.Panel(117 + 58 * mode, 9, 58, 20, kPanelFill, kPanelEdge, 1);
            label.InBox(c, 117 + 58 * mode, 9, 58, 20, modes[mode], kInk);
        }
        // The party row, and the box name's tab, its foot under the base.
        c.Panel(2, 41, 224, 47, kPanelFill, kPanelEdge, 2);
        for (int i = 0; i < 6; ++i) IconSlot(c, 36 * i + 4, 45);
        c.Panel(24, 89, 190, kBoxBaseY + 6 - 89, kPanelFill, kPanelEdge, 2);
        return c;
    }
    // The commands, one a row where the cursor stands (8 + 20 c).
    const std::vector<const char*> commands = file == "commandMenu.png"
                                                  ? std::vector<const char*>{"Move", "Status", "Return"}
                                                  : std::vector<const char*>{"Move item", "Give", "Take", "Return"};
    for (size_t k = 0; k < commands.size(); ++k) label.InBox(c, 0, 8 + 20 * int(k), p.width, 20, commands[k], kInk);
    return c;
}

void WriteStatusBoxAndInputPictures(DemoWriter& out) {
    for (const DemoPicture& p : kStatusPictures) {
        const Canvas c = StatusPicture(p);
        out.WritePng(std::string(kDollImageFolder) + "\\status\\" + p.file, c.width, c.height, c.px);
    }
    for (const DemoPicture& p : kBoxPictures) {
        const Canvas c = BoxPicture(p);
        out.WritePng(std::string(kDollImageFolder) + "\\box\\" + p.file, c.width, c.height, c.px);
    }
    // The name entry's box, centred at (240, 160), so at (72, 112): the
    // caption is written from (120, 128) and the typed name at (80, 178), in
    // the white field along the bottom, well inside the box. The top-left
    // corner is cut away: there the doll's icon or the player's figure
    // stands (up to x 99 and y 142 on this surface).
    Canvas input(336, 96);
    const auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < 336 && y < 96 && (x >= 32 || y >= 38); };
    input.Shape(inside, kPanelFill, kPanelEdge);
    input.Panel(4, 62, 326, 26, {255, 255, 255, 255}, {120, 120, 140, 255}, 1);
    out.WritePng("dat\\rv_dat1\\common\\graphic\\inputBox.png", input.width, input.height, input.px);
}

// The network menu's pictures (drawn at twice their size): the main page
// with its header band, the settings page with its row names, the text
// page's box (the typed address shows on it), the arrows, the return button
// and the pick's pieces.
void WriteNetworkPictures(DemoWriter& out) {
    const std::string folder = "dat\\rv_dat1\\network\\";
    const auto write = [&](const char* file, const Canvas& c) { out.WritePng(folder + file, c.width, c.height, c.px); };
    const Rgba light{236, 240, 250, 255}, band{40, 60, 120, 255};
    // Row names are written in a font that stays legible at twice the size,
    // clear of the rows' arrows and cursor (from x 89 here, 178 on the screen).
    const Labeller rowName(14);
    Canvas menu(480, 360);
    menu.Fill(0, 0, 480, 360, light);
    menu.Fill(0, 0, 480, 40, band);
    // The rows of the rule set, the party and the music, each a frame round
    // where the screen writes its value (at twice these sizes: the rule set
    // at y 116, the dolls from 160 to 240, the music at 274) and round the
    // row's arrows, which point at y 123, 199 and 279 (the arrows' middle is
    // 10 pixels below the top of their picture, as the cursor's).
    const struct {
        int y, h;
        const char* name;
    } frames[] = {{50, 24, "Rules"}, {78, 44, "Party"}, {126, 26, "Music"}};
    // Every frame lies between the cursor's arrows (from x 178 to 190 and
    // from 762 to 774 on the screen), so the cursor points at a row from
    // outside it, while a row's own arrows stand inside it; each row's name
    // is written left of its frame.
    for (const auto& f : frames) {
        menu.Frame(96, f.y, 284, f.h, {160, 170, 200, 255}, 1);
        rowName.At(menu, 40, f.y + (std::min(f.h, 24) - rowName.Size()) / 2, f.name, kInk);
    }
    // The items below, each framed round its name (written with its middle
    // at 170 + 56 x item on the screen, the height of the cursor's arrows).
    for (int item = 3; item < 9; ++item) menu.Frame(96, 73 + 28 * item, 284, 24, {160, 170, 200, 255}, 1);
    write("menuBase.png", menu);
    Canvas settings(480, 360);
    settings.Fill(0, 0, 480, 360, light);
    const char* rows[11] = {"Rules",    "Recording", "Picture",      "Title",      "Name",    "Port",
                            "Nicknames", "Replays",  "Statistics", "Back", "Defaults"};
    // Each row a box for its name (under the cursor) and one for its value
    // (written centred at x 314, the picture's name at 325); between them
    // the chosen picture's walking figure stands, from (190, 56) on, over
    // rows 1 and 2. The last row holds Back and, to its right, Defaults.
    const Rgba rowEdge{170, 180, 210, 255};
    for (int r = 0; r < 9; ++r) {
        settings.Frame(27, 12 + 27 * r, 158, 24, rowEdge, 1);
        settings.Frame(228, 12 + 27 * r, 222, 24, rowEdge, 1);
        rowName.At(settings, 37, 17 + 27 * r, rows[r], kInk);
    }
    settings.Frame(27, 12 + 27 * 9, 130, 24, rowEdge, 1);
    settings.Frame(177, 12 + 27 * 9, 130, 24, rowEdge, 1);
    rowName.At(settings, 37, 17 + 27 * 9, rows[9], kInk);
    rowName.At(settings, 187, 17 + 27 * 9, rows[10], kInk);
    write("settingBack.png", settings);
    write("settingCsr.png", MenuPicture("settingCsr.png", 130, 27, 1, 1));
    Canvas input(400, 260);
    input.Panel(0, 0, 400, 260, {250, 250, 244, 245}, kPanelEdge, 3);
    // Where the text is typed: centred under the prompt's centred lines and
    // above the example, from x 320 to 640 on the screen (the page writes
    // the text from (330, 200)).
    input.Panel(120, 46, 160, 16, {255, 255, 255, 255}, {120, 120, 140, 255}, 1);
    write("inputBox.png", input);
    Canvas box(200, 80);
    box.Panel(0, 0, 200, 80, {250, 250, 244, 245}, kPanelEdge, 3);
    write("mBox.png", box);
    // The music title's plate, drawn at (0, 256): a pill between the row's
    // arrows, clear elsewhere so the row's name and the next row show.
    Canvas bgm(480, 24);
    bgm.Panel(116, 4, 248, 17, kPanelFill, kPanelEdge, 1);
    write("bgmBase.png", bgm);
    // The header and footer strips the menu loads (its pages draw neither:
    // the main page's own band holds "Network Battle"), and the return
    // button at (814, 626) that ends above the screen's bottom edge.
    for (const auto& [file, h] : {std::pair<const char*, int>{"header.png", 40}, {"header2.png", 40}, {"footer.png", 16}}) {
        Canvas strip(480, h);
        strip.Panel(0, 0, 480, h, kPanelFill, kPanelEdge);
        write(file, strip);
    }
    write("return.png", LabelledCells(64, 30, 1, 1, {"Return"}, 14));
    write("returnCsr.png", LabelledCells(64, 30, 1, 1, {"Return"}, 14, {255, 225, 120, 255}));
    // The arrows: cell 0 points right (the cursor left of a row), cell 1
    // left (the cursor right of a row; turned over, the row's own arrow on
    // its left). Each is 17 pixels high with its middle 10 pixels below the
    // picture's top, where the cursor's top-left corners put it beside a
    // row's words, and in the cell's left 6 pixels, so the cursor and a row's
    // own arrow (the cell's middle at x 206 and 754 on the screen) stand
    // apart.
    Canvas arrows(20, 29);
    const Rgba orange{230, 90, 40, 255};
    for (int y = 2; y <= 18; ++y) {
        const int reach = 6 - std::abs(y - 10) * 6 / 9;
        for (int x = 0; x < reach; ++x) arrows.Put(x, y, orange), arrows.Put(10 + 5 - x, y, orange);
    }
    write("csr.png", arrows);
    write("repBack.png", MenuPicture("repBack.png", 480, 360, 1, 1));
    for (const char* file : {"repBase.png", "dollBase.png", "matchCodeBase.png"})
        write(file, MenuPicture(file, 200, 60, 1, 1));
    // The party picks write their names, levels and labels in white: a dark
    // backdrop and dark slot bases (each 100 x 60, two to a player's row of
    // 208 on the screen, so both parties fit), the dimming plate of a picked
    // slot, and a cursor that marks the top-left corner of the slot or the OK
    // button it stands on. Both picks draw this backdrop: the tournament's
    // has no clock, the network pick writes its clock centred on x 480 from
    // y 566 (in black until its last half minute). So the parties stand apart
    // on either side of a light pillar marked "VS", from the names' row down
    // past the slots' last row, whose foot the clock is written on: no plate
    // stands empty in the tournament, and the black clock reads.
    Canvas pickBack(480, 360);
    for (int y = 0; y < 360; ++y)
        pickBack.Fill(0, y, 480, 1, {uint8_t(30 + y / 12), uint8_t(40 + y / 12), uint8_t(80 + y / 8), 255});
    pickBack.Panel(229, 50, 22, 249, {222, 228, 242, 255}, {110, 120, 170, 255}, 1);
    Labeller(14).InBox(pickBack, 229, 172, 22, 20, "VS", 0x283258);
    write("selectBack.png", pickBack);
    Canvas slot(100, 60), dim(100, 60), corner(24, 24);
    slot.Panel(0, 0, 100, 60, {55, 65, 105, 255}, {150, 160, 210, 255}, 2);
    dim.Panel(0, 0, 100, 60, {0, 0, 0, 255}, {0, 0, 0, 255}, 2);
    const Rgba gold{255, 200, 40, 255};
    corner.Fill(0, 0, 24, 5, gold), corner.Fill(0, 0, 5, 24, gold);
    write("selectBase.png", slot);
    write("selectBlack.png", dim);
    write("selectCsr.png", corner);
    write("okCommand.png", LabelledCells(64, 32, 1, 1, {"OK"}, 16));
    // The picks' element chips, cell k for element type k + 1: too small
    // for a word, so each in its type's colour (as the element backs).
    Canvas chips(12 * 18, 8);
    for (int cell = 0; cell < 18; ++cell) {
        const Rgba colour = TypeColour(cell + 1);
        chips.Panel(12 * cell, 0, 12, 8, colour, {uint8_t(colour.r / 2), uint8_t(colour.g / 2), uint8_t(colour.b / 2), 255}, 1);
    }
    write("elmIcon.png", chips);
}

}  // namespace

// A party row's plate: plain, under the list's cursor (raised), chosen for
// the command menu, or the swap's target on its source row; the row of the
// doll in battle ("btl") in a warmer cream. The doll in battle's sign, over
// its icon's corner, is two crossed blades.
Canvas PartyRowPicture(const DemoPicture& p) {
    const std::string file = p.file;
    if (file == "battleIcon.png") {
        Canvas c(p.width, p.height);
        c.Ellipse(8, 8, 7.5f, 7.5f, {40, 60, 130, 255});
        c.Ellipse(8, 8, 6.3f, 6.3f, {80, 120, 200, 255});
        for (int side : {-1, 1}) {
            // A blade from its hilt low on one side up to its point high
            // on the other, a guard across it.
            c.Line(8 - 4.0f * side, 12.0f, 8 + 4.0f * side, 3.0f, 1.5f, {245, 245, 255, 255});
            c.Line(8 - 5.0f * side, 9.5f, 8 - 1.5f * side, 11.0f, 1.3f, {255, 205, 60, 255});
        }
        return c;
    }
    const bool battle = file.rfind("btl", 0) == 0;
    const char last = file[file.size() - 5];  // "box.png" 'x', "...Box1.png" '1'
    const int kind = last >= '1' && last <= '3' ? last - '0' : 0;
    const Rgba fills[2][4] = {{kPanelFill, kHighlightFill, {255, 240, 190, 255}, {205, 225, 250, 255}},
                              {{250, 228, 212, 255}, {255, 196, 140, 255}, {255, 218, 178, 255}, {220, 210, 245, 255}}};
    const Rgba edges[4] = {kPanelEdge, {200, 130, 20, 255}, {200, 130, 20, 255}, {60, 100, 170, 255}};
    Canvas c(p.width, p.height);
    c.Panel(0, 0, p.width, p.height, fills[battle][kind], edges[kind], 2);
    return c;
}

void WriteMenusDemoData(DemoWriter& out) {
    const std::vector<std::string> commands = IdCellLabels(IdPicture::PartyCommands);
    for (const DemoPicture& p : kPartyMenuPictures) {
        const std::string file = p.file;
        // The commands' cells stand over each other (the costume screen's
        // answers over its Return button): opaque.
        Canvas c = file == "command.png" ? LabelledCells(p.width, p.height, p.cols, p.rows, commands, 16)
                   : file == "box.png" || file.rfind("slcBox", 0) == 0 || file.rfind("btl", 0) == 0 ||
                           file == "battleIcon.png"
                       ? PartyRowPicture(p)
                       : MenuPicture(file, p.width, p.height, p.cols, p.rows);
        if (std::string(p.file) == "hpBase.png") {  // a faint groove: the HP figures are written across it
            c = Canvas(p.width, p.height);
            c.Fill(0, 0, p.width, p.height, {225, 215, 190, 255});
        }
        out.WritePng(std::string(kDollImageFolder) + "\\" + kPartyMenuImageFolder + "\\" + p.file, c.width,
                     c.height, c.px);
    }
    WriteOperators(out);
    WriteStatusBoxAndInputPictures(out);
    WriteNetworkPictures(out);
}
