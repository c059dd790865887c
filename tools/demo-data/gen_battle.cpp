// The battle scene's pictures: every sheet of the battle folder at its cell
// grid, the backgrounds of a few locations (with their load flags), stand
// pictures of the opponents and the doll sheets of the demo species.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "battle_scene/network_battle_links.h"
#include "demo_labels.h"
#include "demo_costumes.h"
#include "demo_paint.h"
#include "menus/party_pick.h"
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
    {"mainGr\\escCommand.png", 91, 32, 1, 2},
};

// How many of a location's 16 background pictures exist: enough for every
// pattern of the locations a network battle draws (pattern E takes four).
// Those locations (which include the demo maps' 0, 1 and 2) all have them.
constexpr int kBackgroundsPerLocation = 4;
// Species with doll sheets (in each of the demo's costumes).
constexpr int kSheetSpecies[] = {1, 2, 3, 4, 5};

// Effects (entry effects, shards, sealing, recovery, barriers, weather and
// terrain marks) as shapes on clear backgrounds; panels and bars otherwise.
void WriteSheet(DemoWriter& out, const std::string& path, int w, int h, int cols, int rows) {
    bool effect = false;
    for (const char* part : {"entry\\", "kakera", "seal", "recovery", "barrier", "accCons", "engagedEf", "kisyo",
                             "chiso", "disease.png"})
        if (path.find(part) != std::string::npos) effect = true;
    const Canvas c = effect ? EffectSheet(path, w, h, cols, rows) : MenuPicture(path, w, h, cols, rows);
    out.WritePng(path, c.width, c.height, c.px);
}

void WritePicture(DemoWriter& out, const std::string& file, const Canvas& c) {
    out.WritePng(DataFilePath(kBattleDataFolder, file.c_str()), c.width, c.height, c.px);
}

// One doll in a 128 x 128 cell, standing between rows `top` and `bottom` (the
// rows the species' height table gives): each species its own shape and
// colour. The front view shows the face (the opponent's side), the back view
// none (the player's side), a side view one eye and what sticks out ahead
// (a nose, a beak); `frame` 0-7 bobs it.
void PaintDoll(Canvas& c, int x0, int y0, int species, DollView view, int frame, int top, int bottom) {
    const bool front = view == DollView::Front;
    const float ahead = view == DollView::Left ? -1.0f : view == DollView::Right ? 1.0f : 0.0f;
    const float bob = std::sin(frame * 3.14159f / 4.0f) * 1.5f;
    // The scene draws a cell at 2-5 times its size: the figure keeps to at
    // most 44 rows (and about as wide), standing on the bottom row.
    top = std::max(top, bottom - 44);
    const float h = float(bottom - top), cx = x0 + 64.0f, base = y0 + float(bottom) + 0.5f;
    const float cy = y0 + top + h * 0.58f + bob;  // the body's centre
    const Rgba dark{30, 24, 30, 255}, white{255, 255, 255, 255};
    // Two eyes from the front, the one on the near side from the side.
    auto eyes = [&](float ey, float gap, float size) {
        for (float side : {-1.0f, 1.0f}) {
            if (!front && side != ahead) continue;
            const float ex = cx + side * gap * (front ? 1.0f : 1.2f);
            c.Ellipse(ex, ey, size, size * 1.3f, dark);
            c.Ellipse(ex + size * (front ? 0.3f : 0.4f * ahead), ey - size * 0.4f, size * 0.35f, size * 0.35f, white);
        }
    };
    switch (species) {
    case 1: {  // Sprigling: a round green sprout with two leaves and brown feet
        const Rgba body{90, 180, 80, 255}, leaf{50, 140, 50, 255};
        c.Ellipse(cx - 12, base - 4, 9, 5, {120, 80, 40, 255}), c.Ellipse(cx + 12, base - 4, 9, 5, {120, 80, 40, 255});
        c.Ellipse(cx, cy, h * 0.36f, h * 0.36f, body);
        for (int i = 0; i < 10; ++i) {
            const float t = i / 10.0f;
            c.Ellipse(cx - 4 - t * 18, y0 + top + 10 - t * 4 + bob, 7 - t * 4, 5 - t * 2, leaf);
            c.Ellipse(cx + 4 + t * 18, y0 + top + 10 - t * 4 + bob, 7 - t * 4, 5 - t * 2, leaf);
        }
        c.Line(cx, y0 + top + 12 + bob, cx, cy - h * 0.3f, 3, leaf);
        eyes(cy - 4, 10, 4);
        break;
    }
    case 2: {  // Emberkit: an orange kit with pointed ears and a flame for a tail
        const Rgba fur{235, 120, 40, 255}, belly{250, 210, 150, 255};
        // The tail flame on its right, or behind it when seen from the side.
        const float tail = ahead != 0 ? cx - ahead * 26 : cx + 26;
        c.Glow(tail, cy - 6, 22, {255, 200, 40, 255});
        c.Ellipse(tail, cy - 4, 9, 14, {240, 70, 20, 230});
        c.Ellipse(tail, cy - 1, 5, 8, {255, 230, 80, 255});
        c.Ellipse(cx, cy + h * 0.12f, h * 0.3f, h * 0.32f, fur);
        if (front) c.Ellipse(cx, cy + h * 0.2f, h * 0.16f, h * 0.2f, belly);
        const float hx = cx + ahead * 5, hy = cy - h * 0.22f;
        for (int i = 0; i < 8; ++i) {
            c.Ellipse(hx - 14 - i * 0.5f, hy - 12 - i * 2.2f, 7 - i * 0.8f, 5 - i * 0.5f, fur);
            c.Ellipse(hx + 14 + i * 0.5f, hy - 12 - i * 2.2f, 7 - i * 0.8f, 5 - i * 0.5f, fur);
        }
        c.Ellipse(hx, hy, h * 0.26f, h * 0.22f, fur);
        if (ahead != 0) c.Ellipse(hx + ahead * h * 0.24f, hy + 4, h * 0.1f, h * 0.08f, fur);  // the muzzle
        eyes(hy, 9, 3.5f);
        if (front) c.Ellipse(cx, hy + 7, 2.5f, 2, dark);
        if (ahead != 0) c.Ellipse(hx + ahead * h * 0.32f, hy + 3, 2.5f, 2, dark);
        c.Ellipse(cx - 10, base - 3, 7, 4, fur), c.Ellipse(cx + 10, base - 3, 7, 4, fur);
        break;
    }
    case 3: {  // Ripplet: a blue drop of water with a pointed crown
        const Rgba water{70, 150, 230, 235}, light{170, 220, 255, 235};
        for (int i = 0; i < 16; ++i) {
            const float t = i / 15.0f;  // from the tip down
            c.Ellipse(cx, y0 + top + 4 + t * h * 0.4f + bob, 2 + t * h * 0.3f, 4 + t * 4, water);
        }
        c.Ellipse(cx, cy + h * 0.1f, h * 0.38f, h * 0.3f, water);
        c.Ellipse(cx - h * 0.14f, cy - h * 0.02f, h * 0.07f, h * 0.12f, light);
        eyes(cy + h * 0.05f, 11, 4);
        break;
    }
    case 4: {  // Galewing: a white bird with teal wings and a yellow beak
        const Rgba feather{240, 245, 245, 255}, wing{60, 170, 170, 255};
        const float flap = std::sin(frame * 3.14159f / 2.0f) * 4.0f;
        const Rgba beak{250, 190, 40, 255};
        if (ahead == 0) {
            c.Ellipse(cx - h * 0.42f, cy - flap, h * 0.2f, h * 0.34f, wing);
            c.Ellipse(cx + h * 0.42f, cy - flap, h * 0.2f, h * 0.34f, wing);
        }
        c.Ellipse(cx, cy, h * 0.32f, h * 0.42f, feather);
        if (ahead != 0) {
            // The near wing folded along its side, the beak pointing ahead.
            c.Ellipse(cx - ahead * h * 0.06f, cy + h * 0.06f - flap * 0.5f, h * 0.2f, h * 0.3f, wing);
            for (int i = 0; i < 6; ++i)
                c.Ellipse(cx + ahead * (h * 0.3f + i * 1.6f), cy - h * 0.12f, 4.5f - i * 0.7f, 3.5f - i * 0.5f, beak);
        }
        eyes(cy - h * 0.15f, 9, 3.5f);
        if (front) c.Ellipse(cx, cy - h * 0.02f, 5, 4, beak);
        c.Line(cx - 7, base - 8, cx - 8, base, 3, {230, 150, 40, 255});
        c.Line(cx + 7, base - 8, cx + 8, base, 3, {230, 150, 40, 255});
        break;
    }
    default: {  // Mistshade: a purple wisp, see-through, with a wavy hem
        const Rgba mist{150, 90, 200, 200};
        c.Glow(cx, cy, h * 0.55f, {190, 140, 255, 120});
        c.Ellipse(cx, cy - h * 0.1f, h * 0.3f, h * 0.36f, mist);
        for (int i = -2; i <= 2; ++i)
            c.Ellipse(cx + i * h * 0.12f, base - h * 0.12f + ((i + frame) % 2) * 3.0f, h * 0.08f, h * 0.12f, mist);
        eyes(cy - h * 0.16f, 10, 4.5f);
        break;
    }
    }
}

// The opponent's and the player's doll sheets: 8 back views (the player's
// side), then 8 front views. Each figure is painted in a cell of its own, so
// nothing of it (the feet on the bottom row) reaches into the cell below:
// the screens draw a cell from its top row.
Canvas DollSheet(int species, int top, int bottom) {
    Canvas c(128 * 8, 128 * 2);
    for (int cell = 0; cell < 16; ++cell) {
        Canvas figure(128, 128);
        PaintDoll(figure, 0, 0, species, cell >= 8 ? DollView::Front : DollView::Back, cell % 8, top, bottom);
        c.Paste(figure, (cell % 8) * 128, (cell / 8) * 128);
    }
    return c;
}

// A battle background: 270 x 180, the size the scene draws at four times its
// size centred a little above the screen's middle (so that its middle row
// lies at y 278 and its width, 1080 on the screen, is what its scrolls
// repeat at). Sky fading to the horizon, rolling hills and a plain grassy
// ground: no small marks, which four times their size would stand out as
// stray squares, and hills that repeat with the width, so that two copies
// scrolled side by side meet without a seam.
Canvas BattleBackground(int location) {
    Canvas c(270, 180);
    const Rgba skyTop[6] = {{90, 150, 230, 255}, {250, 170, 120, 255}, {120, 170, 220, 255},
                            {70, 90, 160, 255},  {150, 200, 235, 255}, {200, 140, 180, 255}};
    const Rgba groundTone[5] = {{110, 170, 80, 255}, {150, 160, 90, 255}, {190, 170, 120, 255}, {120, 140, 150, 255},
                                {90, 150, 110, 255}};
    const Rgba top = skyTop[location % 6], ground = groundTone[location % 5];
    // Screen rows from the picture's: its row 90 at y 278, four to a row.
    const auto screenY = [](int y) { return 278.0f + (y - 90) * 4.0f; };
    constexpr float kHorizon = 400.0f;  // on the screen
    const int horizon = int(90 + (kHorizon - 278) / 4);
    for (int y = 0; y < horizon; ++y) {
        const float t = std::max(0.0f, screenY(y)) / kHorizon;
        c.Fill(0, y, c.width, 1, {uint8_t(top.r + (235 - top.r) * t), uint8_t(top.g + (240 - top.g) * t),
                                  uint8_t(top.b + (245 - top.b) * t), 255});
    }
    const double turn = 2 * 3.14159265358979 / c.width;
    for (int x = 0; x < c.width; ++x) {
        const int hill = int(90 + (360 + 24 * std::sin(x * turn) + 12 * std::sin(3 * x * turn + location) - 278) / 4);
        c.Fill(x, hill, 1, horizon - hill, {uint8_t(ground.r * 3 / 4), uint8_t(ground.g * 3 / 4), uint8_t(ground.b * 3 / 4), 255});
    }
    for (int y = horizon; y < c.height; ++y) {
        const float t = (screenY(y) - kHorizon) / 320.0f;
        c.Fill(0, y, c.width, 1, {uint8_t(ground.r * (0.8f + 0.2f * t)), uint8_t(ground.g * (0.8f + 0.2f * t)),
                                  uint8_t(ground.b * (0.8f + 0.2f * t)), 255});
    }
    return c;
}

// A sprite over the background: a soft cloud.
Canvas Cloud(int w, int h) {
    Canvas c(w, h);
    for (int i = 0; i < 4; ++i)
        c.Ellipse(w * (0.3f + 0.13f * i), h * (0.3f - 0.06f * (i % 2)), w * 0.1f, h * 0.12f, {255, 255, 255, 110});
    return c;
}

// The command band's pictures: the four commands, the surrender question's
// answers, the skill cells by type and the corner marks of the cursor.
void WriteBattleControls(DemoWriter& out) {
    const Rgba cream{250, 244, 225, 255}, brown{120, 80, 50, 255};
    WritePicture(out, "mainGr\\command.png",
                 LabelledCells(91, 32, 1, 4, IdCellLabels(IdPicture::BattleCommands), 16, cream, brown));
    WritePicture(out, "mainGr\\escCommand.png",
                 LabelledCells(91, 32, 1, 2, IdCellLabels(IdPicture::SurrenderAnswers), 16, cream, brown));
    Canvas band(400, 48);
    band.Fill(0, 0, 400, 48, {40, 50, 90, 255});
    band.Fill(0, 0, 400, 2, {200, 190, 150, 255});
    WritePicture(out, "mainGr\\commandBase.png", band);
    Canvas skillBack(440, 120);
    skillBack.Fill(0, 0, 440, 120, {40, 50, 90, 230});
    WritePicture(out, "mainGr\\skillBack.png", skillBack);
    // Skill cells: a panel tinted by the skill's type, its name, and where
    // the scene writes the power and the SP.
    Canvas skills(210 * 2, 52 * 9);
    const Labeller small(10);
    for (int type = 0; type < 18; ++type) {
        const int x = (type % 2) * 210, y = (type / 2) * 52;
        const uint32_t h = DemoHash(uint32_t(type + 11));
        const Rgba tint{uint8_t(200 + h % 50), uint8_t(200 + (h >> 8) % 50), uint8_t(200 + (h >> 16) % 50), 255};
        skills.Panel(x, y, 210, 52, tint, brown);
        if (type < kTypeCount) small.At(skills, x + 200 - small.Width(kTypeNames[type]), y + 6, kTypeNames[type], kInk);
        small.At(skills, x + 44, y + 30, "Power", kInk);
        small.At(skills, x + 144, y + 30, "SP", kInk);
    }
    WritePicture(out, "mainGr\\skillBase.png", skills);
    // The cursor's four corner marks: brackets that leave the label clear.
    Canvas corners(40, 40);
    const Rgba gold{255, 210, 60, 255};
    for (int k = 0; k < 4; ++k) {
        const int ox = (k % 2) * 20, oy = (k / 2) * 20;
        const bool right = k % 2 == 1, bottom = k / 2 == 1;
        corners.Fill(ox + (right ? 4 : 2), oy + (bottom ? 15 : 2), 14, 3, gold);
        corners.Fill(ox + (right ? 15 : 2), oy + (bottom ? 4 : 2), 3, 14, gold);
    }
    WritePicture(out, "mainGr\\commandCsr.png", corners);
    // The result panel (all at twice these sizes): the title plate, one
    // base per doll (cells 466 x 136 apart on the screen, with the groove of
    // the experience bar), the item plate above the message window, and
    // small badges that sit above the doll's icon, left of its name, or on
    // its experience bar.
    WritePicture(out, "mainGr\\resultTitle.png", LabelledCells(200, 28, 1, 1, {"Battle Results"}, 18, cream, brown));
    Canvas resultBase(226, 64);
    resultBase.Panel(0, 0, 226, 64, {250, 246, 232, 240}, brown);
    resultBase.Fill(120, 30, 101, 5, {200, 190, 165, 255});
    WritePicture(out, "mainGr\\resultBase.png", resultBase);
    Canvas resultItem(280, 36);
    resultItem.Panel(0, 0, 280, 36, {250, 246, 232, 240}, brown);
    WritePicture(out, "mainGr\\resultItem.png", resultItem);
    const struct {
        const char* file;
        const char* label;
        Rgba fill;
    } badges[] = {{"mainGr\\resultLvUp.png", "Lv Up", {255, 200, 60, 255}},
                  {"mainGr\\resultNewDoll.png", "New", {120, 210, 120, 255}},
                  {"mainGr\\resultNewSkill.png", "Skill", {120, 180, 255, 255}},
                  {"mainGr\\resultStyleChange.png", "Style", {230, 140, 220, 255}}};
    for (const auto& b : badges) WritePicture(out, b.file, LabelledCells(40, 14, 1, 1, {b.label}, 10, b.fill, brown));
    // The network result: a backdrop with a panel for each player (name,
    // dolls, and the win or loss mark under them), and the marks.
    Canvas netBack(480, 360);
    for (int y = 0; y < 360; ++y)
        netBack.Fill(0, y, 480, 1, {uint8_t(60 + y / 8), uint8_t(70 + y / 8), uint8_t(120 + y / 6), 255});
    netBack.Panel(12, 76, 220, 136, {250, 246, 232, 240}, brown);
    netBack.Panel(248, 76, 220, 136, {250, 246, 232, 240}, brown);
    Labeller(20, 0, 2).Centred(netBack, 240, 24, "Battle Result", 0xFFFFFF, 0x202040);
    WritePicture(out, "mainGr\\netResultBack.png", netBack);
    WritePicture(out, "mainGr\\netResultWL.png", LabelledCells(106, 36, 1, 3, IdCellLabels(IdPicture::NetResultMarks),
                                                                24, {255, 236, 170, 255}, brown));
    // The circle over a sealed doll, added to what is under it for the rest
    // of the battle: thin lines of a magic circle, so the doll stays in view.
    WritePicture(out, "mainGr\\sealMgc.png", LookSheet(EffectLook::MagicCircle, {110, 80, 170, 255}, 128, 128, 1, 1, 1, false));
    // The message window: light, for dark text.
    Canvas message(960, 180);
    message.Panel(0, 0, 960, 180, {250, 246, 232, 255}, brown, 6);
    WritePicture(out, "mainGr\\messageBase.png", message);
    // The status panels: the part the scene fills (203 x 60 at half size).
    // Side 0's has a plate under its lower right corner for a network
    // battle's clock (written twice its size, ending at x 406 from y 124 on
    // the screen, so at (179-203, 55-66) here): the plate reaches a little
    // past both, and stays right of the party markers' row.
    for (int side = 0; side < 2; ++side) {
        Canvas panel(300, 80);
        if (side == 0) {
            const auto inside = [](int x, int y) {
                return x >= 0 && y >= 0 && ((x < 203 && y < 58) || (x >= 168 && x < 214 && y < 71));
            };
            panel.Shape(inside, {250, 246, 232, 230}, brown);
        } else {
            panel.Panel(0, 0, 203, 46, {250, 246, 232, 230}, brown);
        }
        WritePicture(out, side == 0 ? "mainGr\\statusBase1.png" : "mainGr\\statusBase2.png", panel);
    }
    // The party markers, one per doll (cells: healthy, ailing, fainted): a
    // small round doll's head, bright when it can fight, tinted purple when
    // it ails, grey with crossed eyes when it has fainted; the opponent's
    // with a red rim.
    for (int side = 0; side < 2; ++side) {
        Canvas markers(18 * 3, 20);
        const Rgba rim = side == 0 ? Rgba{60, 90, 170, 255} : Rgba{170, 50, 40, 255};
        const Rgba faces[3] = {{250, 225, 170, 255}, {200, 150, 220, 255}, {150, 150, 150, 255}};
        for (int cell = 0; cell < 3; ++cell) {
            const float cx = 18 * cell + 9.0f;
            markers.Ellipse(cx, 10.5f, 8.5f, 8.5f, rim);
            markers.Ellipse(cx, 10.5f, 6.5f, 6.5f, faces[cell]);
            const Rgba eye{40, 30, 30, 255};
            for (int ex : {-3, 2}) {
                const int x = 18 * cell + 9 + ex;
                if (cell == 2) {
                    markers.Put(x, 8, eye), markers.Put(x + 1, 9, eye), markers.Put(x + 1, 8, eye), markers.Put(x, 9, eye);
                    markers.Put(x - 1, 7, eye), markers.Put(x + 2, 10, eye), markers.Put(x + 2, 7, eye), markers.Put(x - 1, 10, eye);
                } else {
                    markers.Fill(x, 8, 2, 3, eye);
                }
            }
        }
        WritePicture(out, side == 0 ? "mainGr\\handleDollOwn.png" : "mainGr\\handleDollOpp.png", markers);
    }
    // The shadow under a doll.
    Canvas shadow(128, 32);
    shadow.Ellipse(64, 16, 18, 5, {0, 0, 0, 90});
    WritePicture(out, "mainGr\\shadow.png", shadow);
}

}  // namespace

Canvas DemoDollIcon(int species, int size, DollView view, int step) {
    const DollHeights h = DemoDollHeights(species);
    Canvas big(128, 128), icon(size, size);
    PaintDoll(big, 0, 0, species, view, step, h.top, h.bottom);
    if (step != 0) {
        // A step leans the figure about the middle of its feet, one way or
        // the other.
        const float turn = (step == 1 ? 1.0f : -1.0f) * 0.12f, c = std::cos(turn), s = std::sin(turn);
        const Canvas upright = big;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const float dx = x + 0.5f - 64, dy = y + 0.5f - h.bottom;
                const int sx = int(std::floor(64 + c * dx + s * dy)), sy = int(std::floor(h.bottom - s * dx + c * dy));
                Rgba colour{0, 0, 0, 0};
                if (sx >= 0 && sy >= 0 && sx < 128 && sy < 128) {
                    const uint8_t* p = &upright.px[(size_t(sy) * 128 + sx) * 4];
                    colour = {p[0], p[1], p[2], p[3]};
                }
                big.Put(x, y, colour);
            }
    }
    // A box filter down to the icon's size, over the figure's rows; a step
    // lifts the figure a pixel of the icon.
    const float scale = float(h.bottom - h.top + 8) / size, x0 = 64 - scale * size / 2;
    const float y0 = float(h.top) - 4 + (step != 0 ? scale : 0.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = int(y0 + y * scale); sy < int(y0 + (y + 1) * scale); ++sy)
                for (int sx = int(x0 + x * scale); sx < int(x0 + (x + 1) * scale); ++sx) {
                    if (sx < 0 || sy < 0 || sx >= 128 || sy >= 128) continue;
                    const uint8_t* p = &big.px[(size_t(sy) * 128 + sx) * 4];
                    const float a = p[3] / 255.0f;
                    sum[0] += p[0] * a, sum[1] += p[1] * a, sum[2] += p[2] * a, sum[3] += a, n += 1;
                }
            if (n == 0 || sum[3] == 0) continue;
            icon.Put(x, y, {uint8_t(sum[0] / sum[3]), uint8_t(sum[1] / sum[3]), uint8_t(sum[2] / sum[3]),
                            uint8_t(std::min(255.0f, sum[3] / n * 255.0f))});
        }
    return icon;
}

DemoLook StandPictureLook(uint16_t number) {
    if (number == 1000) return {{230, 110, 150, 255}, {160, 60, 40, 255}, true};
    if (number == 1001) return {{60, 120, 210, 255}, {60, 45, 30, 255}, true};
    const uint32_t h = DemoHash(number * 7u + 3u);
    return {{uint8_t(60 + h % 170), uint8_t(60 + (h >> 8) % 170), uint8_t(60 + (h >> 16) % 170), 255},
            {uint8_t(40 + (h >> 4) % 180), uint8_t(30 + (h >> 12) % 120), uint8_t(20 + (h >> 20) % 120), 255},
            (h >> 24) % 2 == 0};
}

void WriteBattleDemoData(DemoWriter& out) {
    // The command band, skill cells, message window, status panels and the
    // shadow are drawn by WriteBattleControls; the other sheets here.
    const std::string drawnApart[] = {"command.png", "escCommand.png", "commandBase.png", "skillBack.png",
                                      "skillBase.png", "commandCsr.png", "messageBase.png", "statusBase1.png",
                                      "statusBase2.png", "shadow.png", "resultBase.png", "resultTitle.png",
                                      "resultItem.png", "resultLvUp.png", "resultNewDoll.png", "resultNewSkill.png",
                                      "resultStyleChange.png", "netResultBack.png", "netResultWL.png",
                                      "sealMgc.png", "handleDollOwn.png", "handleDollOpp.png"};
    for (const DemoSheet& s : kBattleSheets) {
        const std::string file = s.file;
        if (std::find(std::begin(drawnApart), std::end(drawnApart), file.substr(file.rfind('\\') + 1)) !=
            std::end(drawnApart))
            continue;
        WriteSheet(out, DataFilePath(kBattleDataFolder, s.file), s.cellWidth, s.cellHeight, s.columns, s.rows);
    }
    WriteBattleControls(out);
    for (int i = 0; i < 6; ++i)
        for (const char* kind : {"kisyo", "chiso"}) {
            const std::string base = std::string("mainGr\\") + kind + std::to_string(i);
            WriteSheet(out, DataFilePath(kBattleDataFolder, (base + ".png").c_str()), 48, 48, 1, 1);
            WriteSheet(out, DataFilePath(kBattleDataFolder, (base + "W.png").c_str()), 48, 48, 1, 1);
        }

    // Backgrounds: "locationBG\bg<k>_<n>.png" (the location table's prefix is
    // "bg<k>_"), with their load flags.
    std::vector<uint8_t> flags(kLocationBgFlagCount, 0);
    for (int k : NetworkBattleBackgrounds)
        for (int n = 0; n < kBackgroundsPerLocation; ++n) {
            flags[size_t(k * 16 + n)] = 1;
            const std::string file = "locationBG\\bg" + std::to_string(k) + "_" + std::to_string(n) + ".png";
            // Patterns B and D cut their second picture into 270 x 220
            // parts: theirs is a strip of three clouds.
            Canvas picture = Cloud(256, 128);
            if (n == 0) picture = BattleBackground(k);
            else if (n == 1 && (k == 5 || k == 18)) {
                picture = Canvas(810, 220);
                for (int part = 0; part < 3; ++part) picture.Paste(Cloud(270, 160 + 20 * part), 270 * part, 20);
            }
            WritePicture(out, file, picture);
        }
    out.WriteFile(DataFilePath(kBattleDataFolder, kLocationBgFlagsFile), flags);

    // The stand picture of opponent 0; pictures 1-4 are those of the village
    // talks and of Mira, written with the field's pictures.
    const Rgba shirts[3] = {{90, 130, 200, 255}, {}, {60, 150, 110, 255}}, hair[3] = {{60, 45, 30, 255}, {}, {200, 120, 50, 255}};
    const auto writeStand = [&out](int number, const Canvas& stand) {
        char file[64];
        std::snprintf(file, sizeof file, "stand\\%03d_00.png", number);
        out.WritePng(DataFilePath("dat\\rv_dat1\\talkImage", file), stand.width, stand.height, stand.px);
    };
    writeStand(0, DemoStandPicture(shirts[0], hair[0], true));
    // Every picture a network player can show the peer.
    for (uint16_t number : StandPictureTable) {
        const DemoLook look = StandPictureLook(number);
        writeStand(number, DemoStandPicture(look.shirt, look.hair, look.smile));
    }

    // Doll sheets: 16 cells of 128 x 128, 8 across, 2 down, one for each of
    // the demo's costumes, and the load flags.
    std::vector<uint8_t> dollFlags(2048, 0);
    for (int species : kSheetSpecies) {
        const DollHeights h = DemoDollHeights(species);
        const Canvas sheet = DollSheet(species, h.top, h.bottom);
        for (int costume = 0; costume < kDemoCostumes; ++costume) {
            dollFlags[size_t(species * 4 + costume)] = 1;
            char file[64];
            std::snprintf(file, sizeof file, "img\\%03d_%03d.png", species, costume);
            const Canvas dressed = DressedDolls(sheet, 128, 128, costume);
            out.WritePng(DataFilePath(kDollImageFolder, file), dressed.width, dressed.height, dressed.px);
        }
    }
    out.WriteFile(DataFilePath(kDollImageFolder, "img\\DollMainGLoadFlag.bin"), dollFlags);
}
