// The skill animations' pictures: the shared effect sheets and every
// animation's own images, each at its exact cell grid, drawn as the effects
// they show (flames for fire, drops and bubbles for water, bolts, notes,
// blades, orbs...) on transparent backgrounds; in the fixture mode
// (DemoAnimPictures::TestPatterns) every cell visibly its own instead (its
// index in digits, an up arrow whose two barbs differ so a mirror shows, an
// alpha ramp along the bottom, a border); and the manifest
// "skill_anim_images.txt", one line per image:
//   <file> <divided|whole> <cells> <columns> <rows> <cell width> <cell height>
// (a whole image is one cell of its own size), which the tests hold the load
// callbacks to.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data_paths.h"
#include "demo_paint.h"
#include "demo_writer.h"
#include "skill_anims/effect_sheets.h"

namespace {

struct AnimImage {
    const char* file;  // in the battle folder's skillGrEffect
    bool divided;
    int cells, columns, rows, cellWidth, cellHeight;
};

// The demo's sizes for the shared effect sheets that are whole images (a
// whole sheet has no grid of its own); the grids of the divided ones are the
// game's own (kSkillEffectSheets).
struct WholeSize {
    const char* file;
    int width, height;
};
const WholeSize kWholeSheetSizes[] = {
    {"ironBall.png", 64, 64},       {"teppeki.png", 128, 128},  {"kobusi_dai.png", 64, 128},
    {"ironBall_dai.png", 128, 128}, {"tutikemuri.png", 256, 64}, {"iwa_temae.png", 256, 128},
    {"eigan.png", 96, 96},          {"syuutyuusen1.png", 480, 360}, {"maintrap.png", 128, 64},
};

// Each animation's own images, block by block, in the order of their loads;
// whole images get a size of the demo's choice.
const AnimImage kOwnImages[] = {
    // Skills 1-41.
    {"charge_orange.png", true, 16, 8, 2, 96, 96},
    {"syoujun.png", true, 3, 3, 1, 37, 37},
    {"surprise.png", false, 1, 1, 1, 32, 32},
    {"syuutyuusen2.png", false, 1, 1, 1, 240, 180},
    {"punpun.png", false, 1, 1, 1, 24, 24},
    {"gatotsu.png", true, 4, 4, 1, 37, 36},
    {"trieffect.png", false, 1, 1, 1, 48, 48},
    // Skills 43-70 (bansoukou.png is a whole image; its size is the demo's).
    {"bansoukou.png", false, 1, 1, 1, 32, 16},
    {"yuukyuunokiroku.png", true, 3, 3, 1, 4, 19},
    // Skills 101-128 (explosion.png: two copies 880 pixels apart at scale 4
    // make one backdrop).
    {"hibashira.png", true, 6, 6, 1, 48, 128},
    {"endan.png", false, 1, 1, 1, 32, 48},
    {"enkusa.png", true, 9, 1, 9, 16, 32},
    {"firejavelin.png", true, 4, 4, 1, 33, 44},
    {"hienbuyuu.png", true, 3, 3, 1, 80, 64},
    {"explosion.png", false, 1, 1, 1, 240, 220},
    {"inferno.png", true, 9, 1, 9, 48, 48},
    {"suzaku.png", true, 2, 2, 1, 118, 102},
    // Skills 151-159.
    {"nami.png", false, 1, 1, 1, 64, 24},
    {"koutyoubugwave.png", false, 1, 1, 1, 240, 120},
    {"takiotoshi.png", false, 1, 1, 1, 64, 128},
    {"aquajavelin.png", true, 4, 4, 1, 24, 29},
    // Skills 160-165.
    {"waterCanon.png", false, 1, 1, 1, 64, 128},
    {"aquaBreath.png", false, 1, 1, 1, 270, 60},
    {"hyougoku.png", true, 6, 3, 2, 38, 63},
    // Skills 166-180.
    {"kanketsusen.png", true, 9, 9, 1, 82, 81},
    {"rain_mae.png", false, 1, 1, 1, 240, 220},
    {"rain_oku.png", false, 1, 1, 1, 240, 180},
    {"genbu.png", true, 2, 2, 1, 118, 102},
    {"syabondama.png", true, 3, 3, 1, 20, 20},
    {"nukarumi.png", true, 10, 5, 2, 32, 48},
    // Skills 201-234.
    {"tanburuPlant.png", true, 5, 5, 1, 84, 66},
    {"grassjavelin.png", true, 4, 4, 1, 66, 49},
    {"sakurafubuki.png", false, 1, 1, 1, 240, 220},
    {"hanadan.png", true, 4, 2, 2, 58, 58},
    {"konohanorasenmichi.png", false, 1, 1, 1, 48, 48},
    {"shinrinyoku.png", false, 1, 1, 1, 120, 160},
    {"ibaranotsuta.png", true, 2, 2, 1, 55, 14},
    {"yousei.png", false, 1, 1, 1, 24, 24},
    {"iyashinoame.png", false, 1, 1, 1, 240, 144},
    {"shinpinokaze.png", false, 1, 1, 1, 240, 144},
    {"seiryuu.png", true, 2, 2, 1, 118, 102},
    // Skills 251-278.
    {"shintendouchi.png", false, 1, 1, 1, 240, 220},
    {"shintendouchi_0.png", false, 1, 1, 1, 233, 288},
    {"shintendouchi_1.png", false, 1, 1, 1, 235, 250},
    {"groundliberate.png", true, 4, 4, 1, 70, 47},
    {"kousa.png", false, 1, 1, 1, 240, 64},
    {"kouryuu.png", true, 2, 2, 1, 118, 102},
    {"ougon1.png", false, 1, 1, 1, 270, 180},
    {"ougon2.png", false, 1, 1, 1, 270, 180},
    // Skills 301-309 (whole images; anmaku.png is the two curtain halves of
    // a full screen, pivoted at its bottom and top centre).
    {"reflectionmirror.png", false, 1, 1, 1, 18, 21},
    {"hamon.png", false, 1, 1, 1, 32, 32},
    {"anmaku.png", false, 1, 1, 1, 960, 720},
    // Skills 310-319.
    {"shakegear.png", true, 2, 2, 1, 44, 44},
    // Skills 320-329 (bale_2.png: a spike on its point (4, 42); its size is the demo's).
    {"byakko.png", true, 2, 2, 1, 118, 102},
    {"bale_2.png", false, 1, 1, 1, 8, 48},
    // Skills 351-361 (the bands: copies 1080 pixels apart at scale 4; the
    // backdrop of skill 352: copies 512 pixels apart at scale 4).
    {"fuuenfoehn.png", false, 1, 1, 1, 240, 128},
    {"windjavelin.png", true, 4, 4, 1, 61, 41},
    {"macroburst.png", true, 3, 3, 1, 180, 180},
    {"macroburst_h.png", false, 1, 1, 1, 270, 96},
    {"shinsokuairraid.png", false, 1, 1, 1, 270, 96},
    // Skills 363-380 (the calm pictures hang from (135, 0) and (135, 83.5)).
    {"junpuu.png", false, 1, 1, 1, 96, 96},
    {"idaten.png", false, 1, 1, 1, 96, 96},
    {"nagi1.png", false, 1, 1, 1, 270, 40},
    {"nagi2.png", false, 1, 1, 1, 270, 167},
    {"sayoarashi.png", false, 1, 1, 1, 64, 64},
    {"tachikaze.png", false, 1, 1, 1, 270, 64},
    {"seion1.png", false, 1, 1, 1, 270, 40},
    {"seion2.png", false, 1, 1, 1, 270, 167},
    // Skills 401-405.
    {"rakurai_dai.png", true, 3, 3, 1, 80, 80},
    {"toujoukaminari.png", true, 4, 4, 1, 100, 100},
    {"sparkjavelin.png", true, 4, 4, 1, 50, 52},
    // Skills 406-415 (lightningcharge.png is a whole image; its size is the demo's).
    {"godcry.png", true, 3, 3, 1, 320, 320},
    {"thunderforce.png", true, 3, 3, 1, 101, 112},
    {"kyouryokujiba.png", true, 3, 3, 1, 98, 98},
    {"rakurai_syo.png", true, 9, 3, 3, 26, 48},
    {"shiden.png", true, 3, 3, 1, 26, 48},
    {"lightningcharge.png", false, 1, 1, 1, 64, 64},
    // Skills 416-424 (thunderbale.png is a whole image; its size is the demo's).
    {"thunderbale.png", false, 1, 1, 1, 64, 64},
    // Skills 451-456.
    {"lightjavelin.png", true, 4, 4, 1, 43, 35},
    // Skills 457-462 (whole images: the arc 270 x 92 about its point
    // (135, 46), the two fields of the demo's size).
    {"arclight.png", false, 1, 1, 1, 270, 92},
    {"moonboo.png", true, 2, 2, 1, 26, 90},
    {"starflare.png", true, 2, 2, 1, 18, 86},
    {"fieldbarrier_1.png", false, 1, 1, 1, 128, 128},
    {"fieldbarrier_2.png", true, 4, 4, 1, 113, 83},
    {"fieldprotect_1.png", false, 1, 1, 1, 128, 128},
    {"fieldprotect_2.png", true, 4, 4, 1, 90, 78},
    // Skills 463-476 (whole images of the demo's size; the lights hang from
    // their top centre (135, 0), the cages stand on (24, 150)).
    {"niji.png", false, 1, 1, 1, 16, 8},
    {"taiyounokago.png", false, 1, 1, 1, 48, 150},
    {"tsukinokago.png", false, 1, 1, 1, 48, 150},
    {"senkoudan.png", true, 3, 3, 1, 20, 20},
    {"kyokukou1.png", false, 1, 1, 1, 270, 180},
    {"kyokukou2.png", false, 1, 1, 1, 270, 180},
    {"byakukou1.png", false, 1, 1, 1, 270, 180},
    // Skills 501-510: pictures laid over the whole field at scale 4.
    {"yoiyami.png", false, 1, 1, 1, 240, 180},
    {"lostcrysis_2.png", false, 1, 1, 1, 240, 180},
    {"darkarrow.png", true, 2, 2, 1, 26, 90},
    {"ankokuenbu.png", false, 1, 1, 1, 240, 180},
    {"spotlight_2.png", true, 4, 2, 2, 56, 24},
    // Skills 511-528 in the order of their loads (the bands of 519 and 528:
    // copies 1080 pixels apart at scale 4).
    {"laplacenome.png", true, 3, 1, 3, 40, 18},
    {"sharktrade.png", true, 4, 4, 1, 15, 20},
    {"blackhole.png", false, 1, 1, 1, 240, 180},
    {"noumu.png", false, 1, 1, 1, 270, 96},
    {"kage.png", true, 10, 5, 2, 32, 48},
    {"shadow.png", false, 1, 1, 1, 64, 24},
    {"koumu.png", false, 1, 1, 1, 270, 96},
    // Skill 552 (also drawn by 554).
    {"dokudama.png", false, 1, 1, 1, 40, 40},
    // The javelins, spinning shots and orb ring (553, 603, 664, 820).
    {"dokuya.png", true, 4, 4, 1, 24, 29},
    // Skills 567-571 (dokunami.png and sannrui.png are whole images whose
    // sizes are the demo's; both are drawn at scale 4).
    {"kansen.png", true, 4, 4, 1, 80, 80},
    {"dokunami.png", false, 1, 1, 1, 64, 48},
    {"kanketsusenD.png", true, 9, 9, 1, 82, 81},
    {"sannrui.png", false, 1, 1, 1, 48, 64},
    // Skill 601: the flickering sprite at the target's feet.
    {"boureimidnight.png", true, 3, 1, 3, 76, 25},
    {"shadowjavelin.png", true, 4, 4, 1, 44, 40},
    // Skills 614 and 617 (whole images of the demo's size; 617's is drawn
    // opaque at scale 4 over the whole field).
    {"noroikaeshi.png", false, 1, 1, 1, 64, 64},
    {"funotyousyou.png", false, 1, 1, 1, 240, 180},
    // Skill 624: three stone blocks, one above another.
    {"tsumiiwa.png", true, 3, 1, 3, 34, 16},
    // Drawn by skill 68, loaded with id 627.
    {"hametsuEye.png", true, 3, 1, 3, 90, 32},
    // Skills 654-656: backdrops at scale 4 (654's copies 1080 pixels apart
    // side by side, 656's 880 apart one above the other).
    {"fuuzennotomoshi.png", false, 1, 1, 1, 270, 180},
    {"shinkuuhadanken_1.png", false, 1, 1, 1, 240, 180},
    {"shinkuuhadanken_2.png", false, 1, 1, 1, 240, 180},
    {"meteoimpact.png", false, 1, 1, 1, 240, 220},
    // Skill 658: an opaque backdrop at scale 4; skill 662: the wave, pivoted
    // at (17.5, 32).
    {"bakuretsugenkotsu.png", false, 1, 1, 1, 240, 180},
    {"lifeburst.png", false, 1, 1, 1, 35, 64},
    {"breakshot.png", true, 6, 6, 1, 64, 64},
    // Skill 671: the mark at the target's feet.
    {"shintou.png", true, 2, 2, 1, 74, 23},
    // Skills 701-705 (whole images; their sizes are the demo's).
    {"hoshi_dai.png", false, 1, 1, 1, 34, 34},
    {"mawarugensou.png", false, 1, 1, 1, 48, 48},
    // Skill 706: the flower (its size is the demo's); skill 806 draws it too.
    {"narakunohana.png", false, 1, 1, 1, 40, 40},
    // Skill 713: the mirror, laid on the aura's corners.
    {"mizukagami.png", false, 1, 1, 1, 64, 64},
    // Skills 722-730 (crosschange.png's size is the demo's; doppelganger.png
    // is 128 x 192, hung from its top and its bottom centre).
    {"mean.png", true, 2, 2, 1, 98, 98},
    {"crosschange.png", false, 1, 1, 1, 98, 98},
    {"doppelganger.png", false, 1, 1, 1, 128, 192},
    // Skills 731-737 (mindcontrol.png is a whole image of the demo's size).
    {"utsushimi.png", true, 5, 5, 1, 50, 64},
    {"mindcontrol.png", false, 1, 1, 1, 64, 64},
    {"gorgoneye.png", true, 3, 1, 3, 90, 32},
    {"syusuiteki.png", true, 10, 5, 2, 64, 50},
    {"sleep.png", true, 6, 6, 1, 26, 29},
    // Skill 744: the falling picture (the demo's size).
    {"wordbreak.png", false, 1, 1, 1, 48, 32},
    // Skill 756: the emblem, drawn at scale 4.
    {"ultrahightone.png", false, 1, 1, 1, 64, 64},
    // Skill 764: the wave band (pivoted at (0, 8.5)) and the three-cell mark.
    {"noise.png", false, 1, 1, 1, 32, 17},
    {"ase.png", true, 3, 3, 1, 27, 27},
    // Skills 773 and 776: the two-cell anger mark; skill 777: the picture
    // laid behind the dolls at scale 4 (its size is the demo's).
    {"ikari.png", true, 2, 2, 1, 21, 21},
    {"shiromomo.png", false, 1, 1, 1, 240, 180},
    // Skill 810: the column's picture, copies 512 pixels apart at scale 4
    // (its size is the demo's).
    {"fukagyaku.png", false, 1, 1, 1, 240, 128},
    {"tennchimukyoku.png", false, 1, 1, 1, 64, 64},
};

// Digits 0-9 in a 3 x 5 font, one row a byte (bit 2 the left column).
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

std::vector<uint8_t> MakeAnimSheet(const AnimImage& image) {
    const int w = image.cellWidth, h = image.cellHeight;
    const int width = w * image.columns, height = h * image.rows;
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
    for (int cell = 0; cell < image.cells; ++cell) {
        const int x0 = (cell % image.columns) * w, y0 = (cell / image.columns) * h;
        auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
            if (x < 0 || y < 0 || x >= w || y >= h) return;
            uint8_t* p = &px[(size_t(y0 + y) * size_t(width) + size_t(x0 + x)) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        };
        const uint8_t r = uint8_t(70 + (cell * 67) % 180), g = uint8_t(70 + (cell * 131) % 180),
                      b = uint8_t(70 + (cell * 29) % 180);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(x, y, r, g, b, 255);
        // An alpha ramp along the bottom eighth: transparent at the left.
        const int rampTop = h - std::max(1, h / 8);
        for (int y = rampTop; y < h; ++y)
            for (int x = 0; x < w; ++x) put(x, y, r, g, b, uint8_t(x * 255 / std::max(1, w - 1)));
        // A one-pixel border.
        for (int x = 0; x < w; ++x) put(x, 0, 255, 255, 255, 255), put(x, h - 1, 255, 255, 255, 255);
        for (int y = 0; y < h; ++y) put(0, y, 255, 255, 255, 255), put(w - 1, y, 255, 255, 255, 255);
        // The index in digits at the top left.
        const std::string digits = std::to_string(cell);
        for (size_t d = 0; d < digits.size(); ++d)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigits[digits[d] - '0'][row] & (4 >> col)) put(2 + int(d) * 4 + col, 2 + row, 0, 0, 0, 255);
        // An up arrow in the middle: a long left barb, a short right one.
        const int mid = w / 2, top = std::min(h / 4, 8), bottom = rampTop - 1;
        for (int y = top; y < bottom; ++y) put(mid, y, 0, 0, 0, 255);
        const int barb = std::max(2, std::min(w, h) / 5);
        for (int k = 1; k <= barb; ++k) put(mid - k, top + k, 0, 0, 0, 255);
        for (int k = 1; k <= barb / 2; ++k) put(mid + k, top + k, 0, 0, 0, 255);
    }
    return px;
}

// What each picture shows, by a part of its file name: the first entry whose
// part the name holds decides.
struct Look {
    const char* part;
    EffectLook look;
    Rgba colour;
};

constexpr Rgba kFire{255, 120, 30, 255}, kWater{70, 150, 255, 255}, kIce{170, 225, 255, 255},
    kLeaf{80, 200, 70, 255}, kPink{255, 150, 200, 255}, kEarth{170, 120, 60, 255}, kStone{150, 140, 130, 255},
    kSteel{190, 200, 215, 255}, kWind{150, 235, 200, 255}, kBolt{255, 230, 60, 255}, kLight{255, 245, 170, 255},
    kGold{255, 205, 70, 255}, kDark{110, 50, 160, 255}, kShade{60, 40, 80, 255}, kPoison{190, 70, 200, 255},
    kGhost{160, 120, 230, 255}, kFight{235, 85, 50, 255}, kSound{90, 220, 240, 255}, kWhite{240, 240, 250, 255},
    kRed{225, 40, 40, 255}, kMoon{210, 215, 255, 255};

const Look kLooks[] = {
    // Animations' own pictures, the more particular names first.
    {"charge_orange", EffectLook::Orb, {255, 160, 60, 255}},
    {"syoujun", EffectLook::Crosshair, kRed},
    {"surprise", EffectLook::Exclaim, kRed},
    {"syuutyuusen", EffectLook::Rays, kWhite},
    {"punpun", EffectLook::Anger, kRed},
    {"ikari", EffectLook::Anger, kRed},
    {"gatotsu", EffectLook::Burst, {255, 235, 200, 255}},
    {"trieffect", EffectLook::Sparkle, kLight},
    {"bansoukou", EffectLook::Card, {230, 170, 120, 255}},
    {"yuukyuunokiroku", EffectLook::Pillar, kGold},
    {"hibashira", EffectLook::Pillar, kFire},
    {"firejavelin", EffectLook::Burst, kFire},
    {"explosion", EffectLook::Burst, kFire},
    {"bakuhatsu", EffectLook::Burst, kFire},
    {"suzaku", EffectLook::Beast, kFire},
    {"funka", EffectLook::Pillar, {255, 90, 30, 255}},
    {"fuuzennotomoshi", EffectLook::Wash, {255, 130, 50, 255}},
    {"endan", EffectLook::Flame, kFire},
    {"hinotama", EffectLook::Flame, kFire},
    {"enkusa", EffectLook::Flame, kFire},
    {"hienbuyuu", EffectLook::Flame, kFire},
    {"inferno", EffectLook::Flame, kFire},
    {"dokunami", EffectLook::Wave, kPoison},
    {"koutyoubugwave", EffectLook::Wave, kWater},
    {"nami", EffectLook::Wave, kWater},
    {"takiotoshi", EffectLook::Pillar, kWater},
    {"aquajavelin", EffectLook::Drop, kWater},
    {"waterCanon", EffectLook::Pillar, kWater},
    {"aquaBreath", EffectLook::Beam, kWater},
    {"hyougoku", EffectLook::Crystal, kIce},
    {"touketu", EffectLook::Crystal, kIce},
    {"kanketsusenD", EffectLook::Pillar, kPoison},
    {"kanketsusen", EffectLook::Pillar, kWater},
    {"iyashinoame", EffectLook::Rain, {150, 240, 170, 255}},
    {"rain_", EffectLook::Rain, kWater},
    {"genbu", EffectLook::Beast, {70, 150, 200, 255}},
    {"syabondama", EffectLook::Bubble, {170, 220, 255, 255}},
    {"nukarumi", EffectLook::Smoke, {130, 95, 60, 255}},
    {"doroyukidama", EffectLook::Orb, {150, 110, 70, 255}},
    {"suiteki", EffectLook::Drop, kWater},
    {"ekitaiShot", EffectLook::Drop, kWater},
    {"mizukagami", EffectLook::Mirror, kWater},
    {"hamon", EffectLook::Ring, kWater},
    {"ase", EffectLook::Drop, {130, 200, 255, 255}},
    {"tanburuPlant", EffectLook::Leaf, kLeaf},
    {"grassjavelin", EffectLook::Leaf, kLeaf},
    {"sakurafubuki", EffectLook::Petal, kPink},
    {"hanabira", EffectLook::Petal, kPink},
    {"petal", EffectLook::Petal, kPink},
    {"hanadan", EffectLook::Flower, kPink},
    {"narakunohana", EffectLook::Flower, {200, 60, 120, 255}},
    {"konohanorasenmichi", EffectLook::Swirl, kLeaf},
    {"shinrinyoku", EffectLook::Wash, {120, 210, 120, 255}},
    {"ibaranotsuta", EffectLook::Wave, {60, 140, 60, 255}},
    {"yousei", EffectLook::Sparkle, {200, 255, 200, 255}},
    {"shinpinokaze", EffectLook::Wash, {180, 255, 210, 255}},
    {"seiryuu", EffectLook::Beast, {60, 200, 160, 255}},
    {"shintendouchi_", EffectLook::Rock, kStone},
    {"shintendouchi", EffectLook::Wash, kEarth},
    {"groundliberate", EffectLook::Rock, kEarth},
    {"kousa", EffectLook::Wash, {225, 195, 120, 255}},
    {"kouryuu", EffectLook::Beast, kGold},
    {"ougon", EffectLook::Wash, kGold},
    {"isibasira", EffectLook::Wall, kStone},
    {"tutikemuri", EffectLook::Smoke, {180, 150, 110, 255}},
    {"jiware", EffectLook::Crack, kEarth},
    {"hekomi", EffectLook::Crack, kEarth},
    {"iwa_temae", EffectLook::Rock, kStone},
    {"tsumiiwa", EffectLook::Wall, kStone},
    {"totsueigan", EffectLook::Rock, kStone},
    {"eigan", EffectLook::Rock, kStone},
    {"ishi", EffectLook::Rock, kStone},
    {"overTsuchi", EffectLook::Burst, kEarth},
    {"meteoimpact", EffectLook::Wash, {240, 120, 60, 255}},
    {"reflectionmirror", EffectLook::Mirror, {200, 230, 255, 255}},
    {"anmaku", EffectLook::Curtain, {60, 30, 70, 255}},
    {"shakegear", EffectLook::Gear, kSteel},
    {"byakko", EffectLook::Beast, kWhite},
    {"thunderbale", EffectLook::Spike, kBolt},
    {"bale", EffectLook::Spike, kSteel},
    {"ironBall", EffectLook::Orb, {120, 130, 150, 255}},
    {"teppeki", EffectLook::Wall, kSteel},
    {"kabe", EffectLook::Wall, kSteel},
    {"kobusi", EffectLook::Fist, {255, 200, 150, 255}},
    {"bakuretsugenkotsu", EffectLook::Wash, kFight},
    {"fuuenfoehn", EffectLook::Streaks, kWind},
    {"macroburst_h", EffectLook::Streaks, kWind},
    {"shinsokuairraid", EffectLook::Streaks, kWind},
    {"tachikaze", EffectLook::Streaks, kWind},
    {"windjavelin", EffectLook::Slash, kWind},
    {"shinkuuhadanken", EffectLook::Slash, kWind},
    {"macroburst", EffectLook::Swirl, kWind},
    {"junpuu", EffectLook::Swirl, kWind},
    {"idaten", EffectLook::Swirl, kWind},
    {"sayoarashi", EffectLook::Swirl, kWind},
    {"kazeuzudan", EffectLook::Swirl, kWind},
    {"tatumaki", EffectLook::Swirl, kWind},
    {"uzudan", EffectLook::Swirl, kWater},
    {"nagi", EffectLook::Wash, {200, 240, 255, 255}},
    {"seion", EffectLook::Wash, {220, 230, 255, 255}},
    {"cutter", EffectLook::Crescent, kWind},
    {"kyouryokujiba", EffectLook::Ring, kBolt},
    {"sparkjavelin", EffectLook::Sparkle, kBolt},
    {"lightningcharge", EffectLook::Orb, kBolt},
    {"thunderforce", EffectLook::Bolt, kBolt},
    {"rakurai", EffectLook::Bolt, kBolt},
    {"kaminari", EffectLook::Bolt, kBolt},
    {"godcry", EffectLook::Bolt, kBolt},
    {"shiden", EffectLook::Bolt, {200, 140, 255, 255}},
    {"denki", EffectLook::Bolt, kBolt},
    {"lightjavelin", EffectLook::Sparkle, kLight},
    {"arclight", EffectLook::Crescent, kLight},
    {"moonboo", EffectLook::Pillar, kMoon},
    {"starflare", EffectLook::Pillar, kLight},
    {"fieldbarrier", EffectLook::MagicCircle, kLight},
    {"fieldprotect", EffectLook::Ring, kLight},
    {"niji", EffectLook::Rainbow, kWhite},
    {"taiyounokago", EffectLook::Pillar, kGold},
    {"tsukinokago", EffectLook::Pillar, kMoon},
    {"senkoudan", EffectLook::Sparkle, kWhite},
    {"kyokukou", EffectLook::Wash, kLight},
    {"byakukou", EffectLook::Wash, kWhite},
    {"spotlight", EffectLook::Beam, kLight},
    {"kiran", EffectLook::Sparkle, kWhite},
    {"kyupin", EffectLook::Sparkle, kWhite},
    {"hoshi", EffectLook::Star, kLight},
    {"hosi", EffectLook::Star, kLight},
    {"moon", EffectLook::Crescent, {255, 240, 170, 255}},
    {"blackhole", EffectLook::Swirl, kDark},
    {"yoiyami", EffectLook::Wash, kShade},
    {"lostcrysis", EffectLook::Wash, kDark},
    {"ankokuenbu", EffectLook::Wash, kDark},
    {"funotyousyou", EffectLook::Wash, kShade},
    {"darkarrow", EffectLook::Blade, kDark},
    {"laplacenome", EffectLook::Eye, kDark},
    {"hametsuEye", EffectLook::Eye, kRed},
    {"gorgoneye", EffectLook::Eye, kLeaf},
    {"mean", EffectLook::Eye, kGhost},
    {"sharktrade", EffectLook::Blade, {100, 130, 170, 255}},
    {"noumu", EffectLook::Smoke, {90, 90, 110, 255}},
    {"koumu", EffectLook::Smoke, {230, 210, 120, 255}},
    {"kurokiri", EffectLook::Smoke, kShade},
    {"kage", EffectLook::Smoke, kShade},
    {"shadowjavelin", EffectLook::Burst, kGhost},
    {"shadow", EffectLook::Smoke, kShade},
    {"dokudama", EffectLook::Orb, kPoison},
    {"dokuya", EffectLook::Burst, kPoison},
    {"kansen", EffectLook::Bubble, kPoison},
    {"doku", EffectLook::Bubble, kPoison},
    {"sannrui", EffectLook::Smoke, kPoison},
    {"boureimidnight", EffectLook::Smoke, kGhost},
    {"noroikaeshi", EffectLook::MagicCircle, kGhost},
    {"lifeburst", EffectLook::Wave, kFight},
    {"breakshot", EffectLook::Burst, kFight},
    {"shintou", EffectLook::Ring, kFight},
    {"aura", EffectLook::Flame, {150, 200, 255, 255}},
    {"mawarugensou", EffectLook::Swirl, kPink},
    {"mindcontrol", EffectLook::Swirl, kPink},
    {"crosschange", EffectLook::Cross, kPink},
    {"doppelganger", EffectLook::Figure, {90, 60, 120, 200}},
    {"utsushimi", EffectLook::Figure, {200, 200, 230, 160}},
    {"sleep", EffectLook::Sleep, {120, 150, 255, 255}},
    {"wordbreak", EffectLook::Card, kSound},
    {"shiromomo", EffectLook::Wash, {255, 220, 230, 255}},
    {"ultrahightone", EffectLook::Ring, kSound},
    {"noise", EffectLook::Wave, kSound},
    {"fukagyaku", EffectLook::Pillar, kSound},
    {"tennchimukyoku", EffectLook::MagicCircle, kSound},
    {"note", EffectLook::Note, kSound},
    // The shared sheets (their cells coloured by element, see below).
    {"hisigata", EffectLook::Crystal, kWhite},
    {"kometubu", EffectLook::Drop, kWhite},
    {"kunai", EffectLook::Blade, kSteel},
    {"nijuu", EffectLook::Ring, kWhite},
    {"tyuudama", EffectLook::Orb, kWhite},
    {"oodama", EffectLook::Orb, kWhite},
    {"uroko", EffectLook::Leaf, kWhite},
    {"fuda", EffectLook::Card, kRed},
    {"heart", EffectLook::Heart, kPink},
    {"knife", EffectLook::Blade, kSteel},
    {"shot", EffectLook::Comet, kWhite},
    {"yadan", EffectLook::Blade, kWhite},
    {"hikariken", EffectLook::Blade, kLight},
    {"maru", EffectLook::Ring, kWhite},
    {"en.png", EffectLook::Ring, kWhite},
    {"fazer", EffectLook::Comet, kWhite},
    {"beamEnd", EffectLook::Burst, kWhite},
    {"beam", EffectLook::Beam, kWhite},
    {"laser", EffectLook::Beam, kWhite},
    {"yari", EffectLook::Blade, kWhite},
    {"tyoudan", EffectLook::Butterfly, kWhite},
    {"mgc", EffectLook::MagicCircle, kWhite},
    {"shockWave", EffectLook::Crescent, kWhite},
    {"kemuridan", EffectLook::Smoke, {170, 170, 180, 255}},
    {"hadoudan", EffectLook::Comet, {120, 200, 255, 255}},
    {"kizuato", EffectLook::Slash, kRed},
    {"maintrap", EffectLook::MagicCircle, kRed},
    {"toukokyokushi", EffectLook::Orb, kLight},
    {"kedama", EffectLook::Burst, kWhite},
};

// The look of a picture, and whether its cells are the one shape in each
// element's colour (the shared bullet sheets of 15 or 12 cells, one a
// element) rather than the frames of one animation.
struct PictureLook {
    EffectLook look;
    Rgba colour;
    bool byElement;
};

PictureLook LookOf(const AnimImage& image, bool shared) {
    const std::string file = image.file;
    for (const Look& l : kLooks)
        if (file.find(l.part) != std::string::npos)
            return {l.look, l.colour, shared && (image.cells == 15 || image.cells == 12) && l.look != EffectLook::Flame};
    return {EffectLook::Orb, kWhite, false};
}

// A shared sheet as the demo draws it: the game's grid, or a whole image of
// the demo's size (64 x 64 for one it has none for).
AnimImage SharedSheetImage(const SkillEffectSheetInfo& sheet) {
    if (sheet.cells != 0)
        return {sheet.file, true, sheet.cells, sheet.columns, sheet.rows, sheet.cellWidth, sheet.cellHeight};
    for (const WholeSize& size : kWholeSheetSizes)
        if (std::strcmp(size.file, sheet.file) == 0) return {sheet.file, false, 1, 1, 1, size.width, size.height};
    return {sheet.file, false, 1, 1, 1, 64, 64};
}

}  // namespace

void WriteSkillAnimsDemoData(DemoWriter& out) {
    // The shared sheets in the game's queueing order, then the animations' own.
    std::vector<std::pair<AnimImage, bool>> images;  // the image, shared
    for (const SkillEffectSheetInfo& sheet : kSkillEffectSheets) images.emplace_back(SharedSheetImage(sheet), true);
    for (const AnimImage& image : kOwnImages) images.emplace_back(image, false);
    std::string manifest;
    for (const auto& [image, shared] : images) {
        const std::string path = std::string(kBattleDataFolder) + "\\skillGrEffect\\" + image.file;
        const int width = image.cellWidth * image.columns, height = image.cellHeight * image.rows;
        if (out.animPictures == DemoAnimPictures::TestPatterns) {
            out.WritePng(path, width, height, MakeAnimSheet(image));
        } else {
            const PictureLook look = LookOf(image, shared);
            out.WritePng(path, width, height,
                         LookSheet(look.look, look.colour, image.cellWidth, image.cellHeight, image.columns, image.rows,
                                   image.cells, look.byElement)
                             .px);
        }
        manifest += std::string(image.file) + (image.divided ? " divided " : " whole ") + std::to_string(image.cells) +
                    " " + std::to_string(image.columns) + " " + std::to_string(image.rows) + " " +
                    std::to_string(image.cellWidth) + " " + std::to_string(image.cellHeight) + "\n";
    }
    out.WriteText("skill_anim_images.txt", manifest);
}
