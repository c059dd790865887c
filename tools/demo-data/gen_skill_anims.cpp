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
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/anim_images.h"

namespace {

struct AnimImage {
    const char* file;  // in the battle folder's skillGrEffect
    bool divided;
    int cells, columns, rows, cellWidth, cellHeight;
};

// The demo's sizes for the whole images (a whole image has no grid of its
// own): the shared effect sheets', then the animations' own. The grids of the
// divided ones are the game's own (kSkillEffectSheets, kSkillAnimOwnImages);
// a whole image missing here is 64 x 64.
struct WholeSize {
    const char* file;
    int width, height;
};
const WholeSize kWholeImageSizes[] = {
    // The shared sheets.
    {"ironBall.png", 64, 64},       {"teppeki.png", 128, 128},  {"kobusi_dai.png", 64, 128},
    {"ironBall_dai.png", 128, 128}, {"tutikemuri.png", 256, 64}, {"iwa_temae.png", 256, 128},
    {"eigan.png", 96, 96},          {"syuutyuusen1.png", 480, 360}, {"maintrap.png", 128, 64},
    // Skills 1-70.
    {"surprise.png", 32, 32},
    {"syuutyuusen2.png", 240, 180},
    {"punpun.png", 24, 24},
    {"trieffect.png", 48, 48},
    {"bansoukou.png", 32, 16},
    // Skills 101-128 (explosion.png: two copies 880 pixels apart at scale 4
    // make one backdrop).
    {"endan.png", 32, 48},
    {"explosion.png", 240, 220},
    // Skills 151-180.
    {"nami.png", 64, 24},
    {"koutyoubugwave.png", 240, 120},
    {"takiotoshi.png", 64, 128},
    {"waterCanon.png", 64, 128},
    {"aquaBreath.png", 270, 60},
    {"rain_mae.png", 240, 220},
    {"rain_oku.png", 240, 180},
    // Skills 201-234.
    {"sakurafubuki.png", 240, 220},
    {"konohanorasenmichi.png", 48, 48},
    {"shinrinyoku.png", 120, 160},
    {"yousei.png", 24, 24},
    {"iyashinoame.png", 240, 144},
    {"shinpinokaze.png", 240, 144},
    // Skills 251-278.
    {"shintendouchi.png", 240, 220},
    {"shintendouchi_0.png", 233, 288},
    {"shintendouchi_1.png", 235, 250},
    {"kousa.png", 240, 64},
    {"ougon1.png", 270, 180},
    {"ougon2.png", 270, 180},
    // Skills 301-309 (anmaku.png is the two curtain halves of a full screen,
    // pivoted at its bottom and top centre).
    {"reflectionmirror.png", 18, 21},
    {"hamon.png", 32, 32},
    {"anmaku.png", 960, 720},
    // Skills 320-329 (bale_2.png: a spike on its point (4, 42)).
    {"bale_2.png", 8, 48},
    // Skills 351-361 (the bands: copies 1080 pixels apart at scale 4; the
    // backdrop of skill 352: copies 512 pixels apart at scale 4).
    {"fuuenfoehn.png", 240, 128},
    {"macroburst_h.png", 270, 96},
    {"shinsokuairraid.png", 270, 96},
    // Skills 363-380 (the calm pictures hang from (135, 0) and (135, 83.5)).
    {"junpuu.png", 96, 96},
    {"idaten.png", 96, 96},
    {"nagi1.png", 270, 40},
    {"nagi2.png", 270, 167},
    {"sayoarashi.png", 64, 64},
    {"tachikaze.png", 270, 64},
    {"seion1.png", 270, 40},
    {"seion2.png", 270, 167},
    // Skills 406-424.
    {"lightningcharge.png", 64, 64},
    {"thunderbale.png", 64, 64},
    // Skills 457-462 (the arc 270 x 92 about its point (135, 46)).
    {"arclight.png", 270, 92},
    {"fieldbarrier_1.png", 128, 128},
    {"fieldprotect_1.png", 128, 128},
    // Skills 463-476 (the lights hang from their top centre (135, 0), the
    // cages stand on (24, 150)).
    {"niji.png", 16, 8},
    {"taiyounokago.png", 48, 150},
    {"tsukinokago.png", 48, 150},
    {"kyokukou1.png", 270, 180},
    {"kyokukou2.png", 270, 180},
    {"byakukou1.png", 270, 180},
    // Skills 501-510: pictures laid over the whole field at scale 4.
    {"yoiyami.png", 240, 180},
    {"lostcrysis_2.png", 240, 180},
    {"ankokuenbu.png", 240, 180},
    // Skills 511-528 (the bands of 519 and 528: copies 1080 pixels apart at
    // scale 4).
    {"blackhole.png", 240, 180},
    {"noumu.png", 270, 96},
    {"shadow.png", 64, 24},
    {"koumu.png", 270, 96},
    // Skill 552 (also drawn by 554).
    {"dokudama.png", 40, 40},
    // Skills 567-571 (dokunami.png and sannrui.png are drawn at scale 4).
    {"dokunami.png", 64, 48},
    {"sannrui.png", 48, 64},
    // Skills 614 and 617 (617's is drawn opaque at scale 4 over the whole
    // field).
    {"noroikaeshi.png", 64, 64},
    {"funotyousyou.png", 240, 180},
    // Skills 654-656: backdrops at scale 4 (654's copies 1080 pixels apart
    // side by side, 656's 880 apart one above the other).
    {"fuuzennotomoshi.png", 270, 180},
    {"shinkuuhadanken_1.png", 240, 180},
    {"shinkuuhadanken_2.png", 240, 180},
    {"meteoimpact.png", 240, 220},
    // Skill 658: an opaque backdrop at scale 4; skill 662: the wave, pivoted
    // at (17.5, 32).
    {"bakuretsugenkotsu.png", 240, 180},
    {"lifeburst.png", 35, 64},
    // Skills 701-705.
    {"hoshi_dai.png", 34, 34},
    {"mawarugensou.png", 48, 48},
    // Skill 706: the flower; skill 806 draws it too.
    {"narakunohana.png", 40, 40},
    // Skill 713: the mirror, laid on the aura's corners.
    {"mizukagami.png", 64, 64},
    // Skills 722-730 (doppelganger.png is 128 x 192, hung from its top and
    // its bottom centre).
    {"crosschange.png", 98, 98},
    {"doppelganger.png", 128, 192},
    // Skills 731-737.
    {"mindcontrol.png", 64, 64},
    // Skill 744: the falling picture.
    {"wordbreak.png", 48, 32},
    // Skill 756: the emblem, drawn at scale 4.
    {"ultrahightone.png", 64, 64},
    // Skill 764: the wave band (pivoted at (0, 8.5)).
    {"noise.png", 32, 17},
    // Skill 777: the picture laid behind the dolls at scale 4.
    {"shiromomo.png", 240, 180},
    // Skill 810: the column's picture, copies 512 pixels apart at scale 4;
    // skill 820: the orb ring's picture.
    {"fukagyaku.png", 240, 128},
    {"tennchimukyoku.png", 64, 64},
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

// An image as the demo draws it: the game's grid, or a whole image of the
// demo's size.
AnimImage DemoImage(const SkillEffectSheetInfo& sheet) {
    if (sheet.cells != 0)
        return {sheet.file, true, sheet.cells, sheet.columns, sheet.rows, sheet.cellWidth, sheet.cellHeight};
    for (const WholeSize& size : kWholeImageSizes)
        if (std::strcmp(size.file, sheet.file) == 0) return {sheet.file, false, 1, 1, 1, size.width, size.height};
    return {sheet.file, false, 1, 1, 1, 64, 64};
}

}  // namespace

void WriteSkillAnimsDemoData(DemoWriter& out) {
    // The shared sheets in the game's queueing order, then the animations' own.
    std::vector<std::pair<AnimImage, bool>> images;  // the image, shared
    for (const SkillEffectSheetInfo& sheet : kSkillEffectSheets) images.emplace_back(DemoImage(sheet), true);
    for (const SkillAnimOwnImage& own : kSkillAnimOwnImages) images.emplace_back(DemoImage(own.image), false);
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
