// The demo world: three maps joined by warps (map 23, where a new game
// starts, map 24 and map 25), one chip set whose chips look like ground,
// grass, water, paths, walls, trees and a door, the object pictures and object
// files, the flag files, the effect sheets and the player's pictures.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/network_battle_links.h"
#include "demo_costumes.h"
#include "demo_paint.h"
#include "demo_writer.h"
#include "field/map_object_ids.h"

namespace {

const std::string kMap = "dat\\rv_dat5\\map\\";

// The object pictures of the demo's people: each has its own colours, and
// whoever also has a stand picture wears the same colours in both.
enum DemoPicture : uint16_t {
    kPictureVillager = 1, kPictureSign = 2, kPictureIda = 3, kPictureOldBren = 4, kPictureGiftVillager = 5,
    kPictureCourier = 6, kPictureNeighbour = 7, kPictureShopkeeper = 8, kPicturePuppetBox = 9, kPictureTailor = 10,
    kPictureShrineKeeper = 11, kPictureTraveller = 12, kPictureMimsy = 13, kPictureDollShrine = 14,
    kPictureBench = 15, kPictureReceptionist = 16, kPictureMira = 532,
};
static_assert(kPictureMira == 400 + kParadeMira, "Mira walks in the ending's parade as her own picture");

// Chip numbers of the demo chip set 1.
enum DemoChip : uint16_t {
    ChipNone = 0, ChipGround = 1, ChipGrass = 2,  // grass rustles through chips 3-5
    ChipWater = 6,                                // water ripples through chips 7-9
    ChipWall = 10, ChipTreeTop = 11, ChipTrunk = 12, ChipDoor = 13,  // the door opens through 14-15
    ChipPath = 16, ChipFlowers = 17, ChipRoof = 18, ChipLedge = 19, ChipWindow = 20, ChipIce = 21,
};
constexpr uint16_t kNoObject = 65535;

void PaintChip(Canvas& c, int chip) {
    const int ox = (chip % 8) * 16, oy = (chip / 8) * 16;
    auto speckle = [&](Rgba base, Rgba dot, int every, int seed) {
        c.Fill(ox, oy, 16, 16, base);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (DemoHash(uint32_t(seed * 977 + y * 16 + x)) % every == 0) c.Put(ox + x, oy + y, dot);
    };
    switch (chip) {
    case ChipGround: speckle({176, 140, 92, 255}, {150, 116, 72, 255}, 7, 1); break;
    case ChipGrass:
    case ChipGrass + 1:
    case ChipGrass + 2:
    case ChipGrass + 3: {
        speckle({72, 160, 64, 255}, {52, 128, 48, 255}, 5, 2);
        const int lean = chip - ChipGrass;  // the blades bend while the grass rustles
        for (int t = 0; t < 4; ++t) {
            const int bx = ox + 2 + t * 4, by = oy + 12;
            for (int h = 0; h < 6; ++h) c.Put(bx + (h * lean) / 4, by - h, {40, 110, 36, 255});
        }
        break;
    }
    case ChipWater:
    case ChipWater + 1:
    case ChipWater + 2:
    case ChipWater + 3: {
        // Half transparent: the sky and the reflections show through.
        c.Fill(ox, oy, 16, 16, {40, 90, 200, 140});
        const int phase = (chip - ChipWater) * 4;
        for (int x = 0; x < 16; ++x) c.Put(ox + x, oy + (x + phase) % 16 / 2 + 4, {200, 230, 255, 200});
        break;
    }
    case ChipWall:
        // Plaster between timber posts.
        c.Fill(ox, oy, 16, 16, {214, 196, 160, 255});
        c.Fill(ox, oy, 2, 16, {110, 74, 44, 255});
        c.Fill(ox, oy + 14, 16, 2, {110, 74, 44, 255});
        break;
    case ChipTreeTop:
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8, dy = y - 8;
                if (dx * dx + dy * dy < 60) c.Put(ox + x, oy + y, {(uint8_t)(30 + (x + y) % 3 * 12), 110, 40, 255});
            }
        break;
    case ChipTrunk:
        c.Fill(ox + 6, oy, 4, 14, {110, 70, 40, 255});
        break;
    case ChipDoor:
    case ChipDoor + 1:
    case ChipDoor + 2: {
        c.Fill(ox, oy, 16, 16, {214, 196, 160, 255});
        const int open = (chip - ChipDoor) * 5;  // the door slides open
        c.Fill(ox + 2, oy + 2, 12, 14, {40, 30, 20, 255});
        c.Fill(ox + 2 + open, oy + 2, 12 - open, 14, {150, 90, 40, 255});
        break;
    }
    case ChipPath: speckle({206, 190, 150, 255}, {180, 166, 130, 255}, 6, 3); break;
    case ChipFlowers:
        speckle({72, 160, 64, 255}, {240, 90, 120, 255}, 9, 4);
        break;
    case ChipRoof:
        // Tiles in staggered rows, a shadow under the eaves.
        c.Fill(ox, oy, 16, 16, {180, 60, 50, 255});
        for (int y = 0; y < 16; y += 4) {
            c.Fill(ox, oy + y, 16, 1, {130, 36, 32, 255});
            for (int x = (y / 4 % 2) * 4; x < 16; x += 8) c.Fill(ox + x, oy + y, 1, 4, {130, 36, 32, 255});
        }
        break;
    case ChipWindow:
        c.Fill(ox, oy, 16, 16, {214, 196, 160, 255});  // plaster
        c.Fill(ox + 3, oy + 3, 10, 10, {90, 60, 40, 255});
        c.Fill(ox + 4, oy + 4, 8, 8, {150, 200, 240, 255});
        c.Fill(ox + 7, oy + 4, 2, 8, {90, 60, 40, 255});
        c.Fill(ox + 4, oy + 7, 8, 2, {90, 60, 40, 255});
        break;
    case ChipIce:
        // Pale blue with white glints: nothing like the sandy path.
        c.Fill(ox, oy, 16, 16, {190, 225, 245, 255});
        for (int i = 0; i < 5; ++i) c.Fill(ox + 2 + i * 2, oy + 11 - i * 2, 3, 1, {255, 255, 255, 255});
        c.Put(ox + 12, oy + 3, {255, 255, 255, 255});
        break;
    case ChipLedge:
        speckle({176, 140, 92, 255}, {150, 116, 72, 255}, 7, 5);
        c.Fill(ox, oy + 12, 16, 4, {110, 84, 50, 255});
        break;
    default: break;
    }
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> ChipAttributes() {
    std::vector<uint8_t> chp(256 * 26, 0);
    auto set = [&](int chip, std::initializer_list<uint8_t> frames, uint8_t ground, int32_t mode, uint8_t drawKind,
                   uint8_t speed, uint8_t count, uint8_t sound) {
        uint8_t* r = &chp[size_t(chip) * 26];
        int i = 0;
        for (uint8_t f : frames) r[i++] = f;
        r[4] = ground;
        Put32(chp, size_t(chip) * 26 + 5, uint32_t(mode));
        r[9] = drawKind, r[10] = speed, r[11] = count, r[12] = sound;
    };
    for (int chip : {ChipGround, ChipWall, ChipTreeTop, ChipTrunk, ChipPath, ChipRoof, ChipLedge, ChipWindow, ChipIce})
        set(chip, {uint8_t(chip)}, 0, 0, 0, 0, 1, 0);
    set(ChipFlowers, {ChipFlowers}, 1, 0, 0, 0, 1, 0);
    // Grass: rustles once when stepped into, with the grass effect.
    set(ChipGrass, {ChipGrass, ChipGrass + 1, ChipGrass + 2, ChipGrass + 3}, 1, 2, 1, 0, 4, 0);
    // Water: loops through four frames, 16 frames each.
    set(ChipWater, {ChipWater, ChipWater + 1, ChipWater + 2, ChipWater + 3}, 3, 1, 0, 1, 4, 0);
    // The door opens while someone stands in it.
    set(ChipDoor, {ChipDoor, ChipDoor + 1, ChipDoor + 2}, 0, 4, 0, 0, 3, 1);
    return chp;
}

struct DemoMap {
    int width, height;
    std::vector<uint16_t> layers[13];
    DemoMap(int w, int h) : width(w), height(h) {
        for (int l = 0; l < 13; ++l) layers[l].assign(size_t(w) * h, (l == 10 || l == 11) ? kNoObject : 0);
        for (size_t i = 0; i < layers[9].size(); ++i) layers[9][i] = 3;  // no upper floor: walls
    }
    void Set(int layer, int x, int y, uint16_t v) {
        if (x >= 0 && y >= 0 && x < width && y < height) layers[layer][size_t(y) * width + x] = v;
    }
    // A ground chip and its terrain on floor 0.
    void Ground(int x, int y, uint16_t chip, uint16_t terrain) {
        Set(0, x, y, chip);
        Set(8, x, y, terrain);
    }
    void Wall(int x, int y) {
        Set(2, x, y, ChipWall);
        Set(8, x, y, 3);
    }
    void Tree(int x, int y) {
        Set(2, x, y, ChipTrunk);
        Set(3, x, y - 1, ChipTreeTop);
        Set(8, x, y, 3);
    }
    void Place(int x, int y, uint16_t object) { Set(10, x, y, object); }
    std::vector<uint8_t> Fmf() const {
        std::vector<uint8_t> b(20 + 13 * size_t(width) * height * 2, 0);
        std::memcpy(b.data(), "FMF_", 4);
        Put32(b, 4, uint32_t(13 * width * height * 2));
        Put32(b, 8, uint32_t(width));
        Put32(b, 12, uint32_t(height));
        b[16] = 16, b[17] = 16, b[18] = 13, b[19] = 16;
        size_t at = 20;
        for (const auto& layer : layers)
            for (uint16_t v : layer) Put16(b, at, v), at += 2;
        return b;
    }
};

// The out-of-map pattern: rows of trees with open ground between them. The
// warps lie on even rows, whose ground stays open outside the map: a path
// that leaves through a warp goes on between the trees.
void OutOfMapPattern(DemoMap& m) {
    for (int px = 0; px < 2; ++px)
        for (int py = 0; py < 2; ++py) m.Set(12, px, py, ChipGround);
    for (int px = 0; px < 2; ++px) m.Set(12, px, 7, ChipTreeTop);
}

struct Encounter {
    uint16_t species;
    uint8_t level, style, weight;
};

std::vector<uint8_t> Attributes(uint8_t music, uint8_t location, const char* name, std::initializer_list<Encounter> ground,
                                std::initializer_list<Encounter> water, uint8_t weather = 0) {
    std::vector<uint8_t> mad(139, 0);
    Put16(mad, 0, 1);  // chip set 1 in slot 0
    mad[8] = weather;
    mad[9] = music;
    mad[10] = location;
    int i = 0;
    for (const Encounter& e : ground) {
        Put16(mad, 14 + 2 * i, e.species);
        mad[34 + i] = e.level, mad[44 + i] = e.style, mad[54 + i] = e.weight;
        ++i;
    }
    i = 0;
    for (const Encounter& e : water) {
        Put16(mad, 64 + 2 * i, e.species);
        mad[74 + i] = e.level, mad[79 + i] = e.style, mad[84 + i] = e.weight;
        ++i;
    }
    std::strncpy(reinterpret_cast<char*>(&mad[89]), name, 31);
    return mad;
}

struct DemoObject {
    uint16_t id, image;
    uint8_t movement;
    uint16_t payload, arrival;
    uint8_t blocks;
    uint8_t moveRate = 0, sightRange = 0, sightEnabled = 0, freeRoaming = 0, stepOn = 0;
};

std::vector<uint8_t> Objects(std::initializer_list<DemoObject> objects) {
    std::vector<uint8_t> obs(1024 * 20, 0);
    for (const DemoObject& o : objects) {
        const size_t at = size_t(o.id) * 20;
        Put16(obs, at, o.image);
        obs[at + 2] = o.movement;
        Put16(obs, at + 4, o.payload);
        Put16(obs, at + 6, o.arrival);
        obs[at + 8] = o.blocks;
        obs[at + 3] = o.moveRate;
        obs[at + 10] = o.sightRange;
        obs[at + 12] = o.sightEnabled;
        obs[at + 13] = o.freeRoaming;
        obs[at + 11] = o.stepOn;
    }
    return obs;
}

void WriteMap(DemoWriter& out, int number, const DemoMap& map, const std::vector<uint8_t>& mad,
              const std::vector<uint8_t>& obs) {
    char base[64];
    std::snprintf(base, sizeof base, "data\\%03d\\%03d.", number, number);
    out.WriteFile(kMap + base + "fmf", map.Fmf());
    out.WriteFile(kMap + base + "mad", mad);
    out.WriteFile(kMap + base + "obs", obs);
}

// Map 23: a village green with tall grass and a pond with a current, three
// villagers (two of them wandering), a house with a door, the village's
// services north of the path (a shop, the puppet box, a tailor, a shrine and
// a traveller), a puppet fan by the pond, an old doll's shrine in the corner
// behind the house and a path east to the warp to map 24.
void WriteVillage(DemoWriter& out) {
    DemoMap m(24, 20);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.Ground(x, y, ChipGround, 0);
    for (int y = 11; y < 17; ++y)
        for (int x = 3; x < 9; ++x) m.Ground(x, y, ChipGrass, 0);
    for (int y = 13; y < 17; ++y)
        for (int x = 14; x < 20; ++x) m.Ground(x, y, ChipWater, x == 17 ? 10 : 8);  // a current down column 17
    for (int x = 9; x < 24; ++x) m.Ground(x, 10, ChipPath, 0);
    for (int x = 3; x < 7; ++x) m.Ground(x, 17, ChipFlowers, 0);
    for (int x = 0; x < m.width; ++x) m.Tree(x, 1), m.Tree(x, m.height - 1);
    // Nobody walks under the crowns of the bottom row of trees.
    for (int x = 0; x < m.width; ++x) m.Set(8, x, m.height - 2, 3);
    // The path leaves through a gap in the east row of trees: no tree stands
    // in the warp's cell or just below it (whose crown would cover the warp);
    // the cell below is under the next tree's crown, where nobody walks.
    for (int y = 1; y < m.height; ++y) {
        m.Tree(0, y);
        if (y != 10 && y != 11) m.Tree(m.width - 1, y);
    }
    m.Set(8, m.width - 1, 11, 3);
    // A house: roof over walls, a door in the middle. Nobody walks under the
    // roof, drawn over whoever stands there.
    for (int x = 3; x < 8; ++x) {
        m.Set(3, x, 5, ChipRoof);
        m.Set(3, x, 6, ChipRoof);
        m.Set(8, x, 5, 3);
        m.Set(8, x, 6, 3);
        m.Wall(x, 7);
        m.Wall(x, 8);
    }
    m.Set(2, 4, 7, ChipWindow);
    m.Set(2, 6, 7, ChipWindow);
    m.Set(2, 5, 8, ChipDoor);
    m.Set(8, 5, 8, 2);
    OutOfMapPattern(m);
    m.Place(12, 12, 895);  // where a new game starts
    m.Place(5, 9, 894);    // the respawn point, below the house's door
    m.Place(10, 8, 1);     // a villager walking about the square
    m.Place(12, 16, 3);    // Trainer Ida, running about the green
    m.Place(7, 9, 4);      // a sign below the house's east end, where the path begins
    m.Place(16, 12, 256);  // Old Bren, just north of the pond
    m.Place(11, 12, 257);  // a villager beside the start
    m.Place(18, 12, 5);    // a villager with a gift, east of Old Bren
    m.Place(13, 12, 6);    // a courier east of the start: the network menu
    m.Place(23, 10, 896);  // the warp east
    m.Place(22, 10, 769);  // where the player arrives from map 24
    // North of the path, east of the start, a row of the village's services
    // facing the path: the shop, the puppet box and the tailor; the shrine
    // keeper further north, and a traveller by the east gap.
    m.Place(15, 7, 7);   // the shopkeeper
    m.Place(17, 7, 8);   // the puppet box
    m.Place(19, 7, 9);   // the tailor
    m.Place(18, 3, 10);  // the shrine keeper: reincarnation
    m.Place(21, 8, 11);  // the traveller with the town map
    // Mimsy, a puppet fan, by the pond's east bank; in the quiet corner behind
    // the house (reached up its west side) an old doll in a little shrine.
    m.Place(20, 14, 12);
    m.Place(2, 2, 13);
    // The green's wild dolls stay below the first doll's level 5 (a roll
    // meets them one level either side): a new player's Sprigling wears one
    // down and catches it while a Seal Tag holds, and an Emberkit's fire
    // bite no longer fells the Sprigling at a stroke.
    WriteMap(out, 23, m,
             Attributes(1, 0, DemoMapName(23), {{1, 3, 0, 60}, {2, 3, 0, 40}}, {{3, 5, 0, 100}}),
             Objects({{1, kPictureVillager, 6, 17, 0, 1, 60}, {3, kPictureIda, 7, 12, 0, 1, 90},
                      {4, kPictureSign, 0, 10, 0, 1}, {5, kPictureGiftVillager, 0, 11, 0, 1},
                      {6, kPictureCourier, 0, 16, 0, 1}, {7, kPictureShopkeeper, 0, 21, 0, 1},
                      {8, kPicturePuppetBox, 0, 22, 0, 1}, {9, kPictureTailor, 0, 23, 0, 1},
                      {10, kPictureShrineKeeper, 0, 24, 0, 1}, {11, kPictureTraveller, 0, 25, 0, 1},
                      {12, kPictureMimsy, 0, 31, 0, 1}, {13, kPictureDollShrine, 0, 30, 0, 1},
                      {256, kPictureOldBren, 0, 45, 0, 1},
                      {257, kPictureNeighbour, 3, 46, 0, 1}, {769, 0, 0, 0, 0, 0}, {894, 0, 0, 0, 0, 0},
                      {895, 0, 0, 0, 0, 0}, {896, 0, 0, 24, 768, 1}}));
}

// Map 24: a road north through tall grass with a ledge, an icy puddle and a
// trainer watching the road where it passes a row of trees, beyond them a
// footpath east to a bench at the road's end and the road on north to map 25,
// back west to map 23, where the first step marks the road visited; petals
// drift over it.
void WriteRoad(DemoWriter& out) {
    DemoMap m(20, 24);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.Ground(x, y, ChipGrass, 0);
    for (int y = 0; y < m.height; ++y) m.Ground(9, y, ChipPath, 0), m.Ground(10, y, ChipPath, 0);
    for (int x = 0; x < 9; ++x) m.Ground(x, 12, ChipLedge, 4);
    // A frozen puddle beside the path: stepping on it slides.
    for (int y = 5; y < 8; ++y)
        for (int x = 12; x < 17; ++x) m.Ground(x, y, ChipIce, 15);
    for (int x = 0; x < m.width; ++x) m.Tree(x, 1), m.Tree(x, m.height - 1);
    // Nobody walks under the crowns of the bottom row of trees.
    for (int x = 0; x < m.width; ++x) m.Set(8, x, m.height - 2, 3);
    // The way back west: a gap in the west row of trees, as in the village.
    for (int y = 1; y < m.height; ++y) {
        if (y != 14 && y != 15) m.Tree(0, y);
        m.Tree(m.width - 1, y);
    }
    m.Set(8, 0, 15, 3);
    // A path branches west from the road to the way back: it runs out at the
    // map's edge, where the warp is.
    for (int x = 0; x < 9; ++x) m.Ground(x, 14, ChipPath, 0);
    OutOfMapPattern(m);
    m.Place(0, 14, 897);  // the warp west
    m.Place(1, 14, 768);  // where the player arrives from map 23
    // The three cells a first step from there reaches mark the road visited
    // (event file 26, run beside the walking player).
    m.Place(2, 14, 2), m.Place(1, 13, 3), m.Place(1, 15, 4);
    // Further north a row of trees crosses the map, open only where the road
    // runs through it; the trainer stands beside that gap and looks across
    // it, so nobody goes on north out of her sight. Nobody walks under the
    // crowns.
    for (int x = 1; x < m.width - 1; ++x) {
        if (x >= 8 && x <= 10) continue;
        m.Tree(x, 4);
        m.Set(8, x, 3, 3);
    }
    m.Place(8, 4, 512);  // the trainer, facing east across the road
    // Past her the road's west column goes on north through a gap in the
    // top row of trees to Dorudaz Hall (map 25). Nobody walks under the
    // crowns beside the warp.
    m.Set(2, 9, 1, ChipNone);
    m.Set(3, 9, 0, ChipNone);
    m.Set(8, 9, 1, 0);
    for (int x = 0; x < m.width; ++x)
        if (x != 9) m.Set(8, x, 0, 3);
    m.Place(9, 0, 898);  // the warp north
    m.Place(9, 1, 770);  // where the player arrives from map 25
    // Past her, where the road ends under the trees, a footpath runs east
    // to a bench in the corner (event object 5): no wild doll on the way.
    for (int x = 11; x < 18; ++x) m.Ground(x, 2, ChipPath, 0);
    m.Place(18, 2, 5);
    // The road's wild dolls are a level up on the green's and below Mira's;
    // the Emberkit is its one style, 0.
    WriteMap(out, 24, m, Attributes(2, 2, DemoMapName(24), {{1, 4, 0, 50}, {3, 4, 0, 30}, {2, 4, 0, 20}}, {}, 5),
             Objects({{768, 0, 0, 0, 0, 0}, {897, 0, 0, 23, 769, 1}, {770, 0, 0, 0, 0, 0}, {898, 0, 0, 25, 768, 1},
                      {512, kPictureMira, 3, 1, 0, 1, 0, 4},
                      {2, 0, 0, 26, 0, 0, 0, 0, 0, 0, 1}, {3, 0, 0, 26, 0, 0, 0, 0, 0, 0, 1},
                      {4, 0, 0, 26, 0, 0, 0, 0, 0, 0, 1}, {5, kPictureBench, 0, 32, 0, 1}}));
}

// Map 25: Dorudaz Hall's grounds at the end of Mistral Road, ringed by trees:
// the path from the way back south (the first step off the arrival marks the
// hall visited) leads up to an arena fenced by walls, its gate open to the
// south, where the tournament's picked entrant (object 891) waits. The
// receptionist stands east of the path below the gate, a signpost west of it.
void WriteHall(DemoWriter& out) {
    DemoMap m(20, 16);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.Ground(x, y, ChipGround, 0);
    for (int y = 9; y < m.height; ++y) m.Ground(9, y, ChipPath, 0);
    for (int x = 0; x < m.width; ++x) {
        m.Tree(x, 1);
        if (x != 9) m.Tree(x, m.height - 1);
    }
    // Nobody walks under the crowns of the bottom row of trees, but on the
    // way out south.
    for (int x = 0; x < m.width; ++x)
        if (x != 9) m.Set(8, x, m.height - 2, 3);
    for (int y = 1; y < m.height; ++y) m.Tree(0, y), m.Tree(m.width - 1, y);
    // The arena: sand fenced by walls, its gate the path's column.
    for (int y = 2; y < 9; ++y) m.Wall(4, y), m.Wall(15, y);
    for (int x = 5; x < 15; ++x)
        if (x != 9) m.Wall(x, 8);
    for (int y = 2; y < 8; ++y)
        for (int x = 5; x < 15; ++x) m.Ground(x, y, ChipPath, 0);
    OutOfMapPattern(m);
    m.Place(9, 15, 896);  // the warp south
    m.Place(9, 14, 768);  // where the player arrives from map 24
    m.Place(9, 13, 2);    // the first step north marks the hall visited (event file 26)
    m.Place(9, 6, kObjectTournamentOpponent);  // in sight of the reception
    m.Place(10, 10, 1);   // the receptionist
    m.Place(8, 12, 3);    // the signpost
    // The battles' ground: sand under a blue sky (location 42).
    WriteMap(out, 25, m, Attributes(2, 42, DemoMapName(25), {}, {}),
             Objects({{1, kPictureReceptionist, 2, 40, 0, 1}, {2, 0, 0, 26, 0, 0, 0, 0, 0, 0, 1},
                      {3, kPictureSign, 0, 43, 0, 1}, {kObjectTournamentOpponent, 0, 1, 0, 0, 1},
                      {768, 0, 0, 0, 0, 0}, {896, 0, 0, 24, 770, 1}}));
}

void WriteChipSet(DemoWriter& out) {
    Canvas chips(128, 512);
    for (int chip = 1; chip < 32; ++chip) PaintChip(chips, chip);
    out.WritePng(kMap + "chip\\001.png", chips.width, chips.height, chips.px);
    out.WriteFile(kMap + "chip\\001.chp", ChipAttributes());
    // Unused chip-set slots read chip set 0: no chips.
    out.WriteFile(kMap + "chip\\000.chp", std::vector<uint8_t>(256 * 26, 0));
}

// Soft white clouds on a clear picture, for the sky behind the water.
std::vector<uint8_t> Clouds(int size) {
    Canvas c(size, size);
    for (int n = 0; n < 12; ++n) {
        const int cx = int(DemoHash(uint32_t(n * 3 + 1)) % uint32_t(size)), cy = int(DemoHash(uint32_t(n * 3 + 2)) % uint32_t(size));
        const int r = 8 + int(DemoHash(uint32_t(n * 3 + 3)) % 16);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) c.Put((cx + x + size) % size, (cy + y + size) % size, {255, 255, 255, 160});
    }
    return c.px;
}

// A grey ramp from one side: the wipe masks of the map transfer, stretched
// over the screen. The wipe covers a pixel once the closing has brought its
// threshold below the pixel's grey by the border range (64), so the greys run
// from 64 (the last side to close) to 255 (the first): at the end of the
// closing the whole screen is covered. The edge moves the way the mask is
// named (downFade from the top down...), the player's walking direction; the
// opening, through the opposite mask, goes on the same way.
std::vector<uint8_t> Ramp(int size, int direction) {
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int t = direction == 1 ? size - 1 - y : direction == 2 ? x : direction == 3 ? size - 1 - x : y;
            const uint8_t g = uint8_t(64 + t * 191 / (size - 1));
            c.Put(x, y, {g, g, g, 255});
        }
    return c.px;
}

// A speech balloon with a symbol in it, 4 frames that pop in.
Canvas Balloon(const char* symbol) {
    Canvas c(64, 16);
    const Labeller label(11);
    for (int f = 0; f < 4; ++f) {
        const float grow = f == 0 ? 0.6f : f == 1 ? 0.9f : 1.0f;
        c.Ellipse(f * 16 + 8.0f, 7.0f, 7.0f * grow, 6.0f * grow, {255, 255, 255, 240});
        if (f >= 1) label.InBox(c, f * 16, 0, 16, 14, symbol, 0x202020);
    }
    return c;
}

// Footprints: two small dark prints, fading from frame to frame.
Canvas Footprints(int cols, int rows) {
    Canvas c(16 * cols, 16 * rows);
    for (int i = 0; i < cols * rows; ++i) {
        const float x = (i % cols) * 16.0f, y = (i / cols) * 16.0f;
        const uint8_t a = uint8_t(160 - 30 * (i % cols));
        c.Ellipse(x + 5, y + 7, 2, 3, {60, 40, 20, a}), c.Ellipse(x + 11, y + 9, 2, 3, {60, 40, 20, a});
    }
    return c;
}

// The pause menu's pictures: its text box, Close and End, the yes/no box and
// the six entries' icons (Party, Bag, Profile, encyclopedia, Save, Options).
void WritePausePictures(DemoWriter& out) {
    const std::string pause = "dat\\rv_dat1\\pause\\";
    const auto write = [&](const char* file, const Canvas& c) { out.WritePng(pause + file, c.width, c.height, c.px); };
    // Opaque, as the talk window's: the field doesn't show through.
    Canvas textBox(480, 88);
    textBox.Panel(0, 0, 480, 88, {252, 248, 236, 255}, kPanelEdge, 3);
    write("textBox.png", textBox);
    write("close.png", LabelledCells(64, 24, 1, 1, {"Close"}, 16));
    write("end.png", LabelledCells(64, 24, 1, 1, {"End"}, 16));
    Canvas yesNo(80, 56);
    yesNo.Panel(0, 0, 80, 56, {252, 248, 236, 255}, kPanelEdge);
    write("yesNoBox.png", yesNo);
    const char* names[6] = {"Party", "Bag", "Profile", "Puppets", "Save", "Options"};
    const Rgba tints[6] = {{250, 220, 200, 255}, {230, 240, 200, 255}, {210, 225, 250, 255},
                           {240, 215, 245, 255}, {250, 240, 190, 255}, {215, 235, 235, 255}};
    Canvas icons(76 * 6, 72);
    const Labeller label(13);
    for (int i = 0; i < 6; ++i) {
        const int x = i * 76;
        icons.Panel(x + 2, 2, 72, 68, tints[i], kPanelEdge);
        const float cx = x + 38.0f, cy = 28.0f;
        switch (i) {
        case 0: break;  // the lead doll's icon is drawn here
        case 1:         // a bag
            icons.Ellipse(cx, cy + 4, 14, 12, {170, 110, 60, 255});
            icons.Ellipse(cx, cy - 8, 6, 4, {120, 80, 40, 255});
            break;
        case 2:  // a card with a face
            icons.Panel(int(cx) - 14, int(cy) - 12, 28, 24, {255, 255, 255, 255}, {80, 80, 120, 255});
            icons.Ellipse(cx - 5, cy - 1, 5, 5, {240, 200, 160, 255});
            icons.Fill(int(cx) + 2, int(cy) - 4, 9, 2, {80, 80, 120, 255});
            icons.Fill(int(cx) + 2, int(cy) + 2, 9, 2, {80, 80, 120, 255});
            break;
        case 3:  // a book
            icons.Panel(int(cx) - 13, int(cy) - 14, 26, 28, {140, 60, 120, 255}, {80, 30, 70, 255});
            icons.Fill(int(cx) - 8, int(cy) - 6, 16, 2, {250, 220, 120, 255});
            break;
        case 4:  // a diskette
            icons.Panel(int(cx) - 13, int(cy) - 13, 26, 26, {60, 90, 170, 255}, {30, 40, 90, 255});
            icons.Fill(int(cx) - 8, int(cy) - 13, 16, 9, {230, 230, 230, 255});
            break;
        default:  // a cog
            for (int a = 0; a < 8; ++a) {
                const float ang = a * 3.14159f / 4.0f;
                icons.Ellipse(cx + std::cos(ang) * 11, cy + std::sin(ang) * 11, 4, 4, {110, 110, 120, 255});
            }
            icons.Ellipse(cx, cy, 10, 10, {110, 110, 120, 255});
            icons.Ellipse(cx, cy, 4, 4, tints[i]);
            break;
        }
        label.Centred(icons, x + 38, 50, names[i], kInk);
    }
    write("menu.png", icons);
}

void WriteEffects(DemoWriter& out) {
    auto sheet = [&](const std::string& path, int cell, int cols, int rows) {
        const Canvas c = EffectSheet(path, cell, cell, cols, rows);
        out.WritePng(path, c.width, c.height, c.px);
    };
    const auto write = [&](const std::string& path, const Canvas& c) { out.WritePng(path, c.width, c.height, c.px); };
    const std::string efct = kMap + "chipEfct\\";
    for (const char* name : {"grass", "cherry", "pCherry", "ripple", "dust"}) sheet(efct + name + ".png", 32, 4, 1);
    write(efct + "footPrint.png", Footprints(4, 12));
    write(efct + "footPrintS.png", Footprints(4, 12));
    sheet(efct + "orangeBright.png", 64, 1, 1);
    const std::pair<const char*, const char*> balloons[] = {
        {"excl", "!"}, {"ques", "?"}, {"smile", "^"}, {"sweat", ";"}, {"insp", "!!"}, {"note", "~"}, {"heart", "<3"},
        {"shy", "//"}, {"sleep", "z"}, {"silence", "..."}, {"moja", "#"}, {"anger", "#!"}, {"kirakira", "*"},
        {"mgmg", "m"}, {"mugmug", "mm"}, {"q", "?"}, {"jitome", "-_-"}, {"wa", "!?"}};
    for (const auto& [name, symbol] : balloons) write(efct + name + ".png", Balloon(symbol));
    const std::string map = kMap + "mapEfct\\";
    // The plate under the map's name as the player arrives and under the
    // money in the shop, both written in black over the field: a light,
    // opaque panel (stretched over 60 rows of the screen, its edge stays
    // thin).
    Canvas nameBase(320, 48);
    nameBase.Panel(0, 0, 320, 48, kPanelFill, kPanelEdge);
    write(map + "mapNameBase.png", nameBase);
    for (const char* name : {"petal", "snow", "sphere"}) sheet(map + name + ".png", 16, 1, 1);
    sheet(map + "soul.png", 32, 4, 1);
    write(map + "rain.png", EffectSheet(map + "rain.png", 64, 192, 16, 1));
    for (const char* name : {"fog", "redFog"}) write(map + name + ".png", [] {
        Canvas fog(256, 256);
        fog.px = Clouds(256);
        return fog;
    }());
    const char* wipes[5] = {nullptr, "downFade", "leftFade", "rightFade", "upFade"};
    for (int w = 1; w <= 4; ++w) out.WritePng(map + wipes[w] + ".png", 64, 64, Ramp(64, w));
    // The wipe's colour, drawn at (0, 0) at its own size: the whole screen.
    Canvas black(960, 720);
    black.Fill(0, 0, black.width, black.height, {0, 0, 0, 255});
    out.WritePng(map + "black.png", black.width, black.height, black.px);
    out.WritePng(kMap + "back\\cloud.png", 256, 256, Clouds(256));
    out.WritePng(kMap + "back\\genmu.png", 256, 256, Clouds(256));
    out.WritePng(kMap + "back\\mugen.png", 256, 256, Clouds(256));
}

// The colours of the people with stand pictures, on the field and in their
// stand pictures: Trainer Ida (character 2), Old Bren (1), Young Bren (3, the
// walking villager) and Mira (4, the trainer on Mistral Road).
constexpr Rgba kIdaShirt{150, 80, 170, 255}, kIdaHair{215, 150, 50, 255};
constexpr Rgba kOldBrenShirt{120, 100, 80, 255}, kOldBrenHair{200, 200, 200, 255};
constexpr Rgba kYoungBrenShirt{70, 140, 90, 255}, kYoungBrenHair{120, 80, 40, 255};
constexpr Rgba kMiraShirt{200, 70, 70, 255}, kMiraHair{50, 40, 40, 255};

// A small person in a 32 x 32 cell, standing on the cell's bottom: facing 0
// down, 1 left, 2 right, 3 up (the rows of the walking sheets); frame 0
// stands, 1 and 2 step with one leg or the other. The face shows which way
// the person looks.
void PaintPerson(Canvas& c, int x0, int y0, int facing, int frame, Rgba shirt, Rgba hair) {
    const Rgba skin{240, 200, 160, 255}, dark{40, 30, 30, 255}, trousers{60, 60, 90, 255};
    const float cx = x0 + 16.0f;
    const int lift = frame == 0 ? 0 : 1;
    // Legs: a step lifts one of them.
    const float legL = frame == 1 ? 27.0f : 30.0f, legR = frame == 2 ? 27.0f : 30.0f;
    c.Line(cx - 3, y0 + 22.0f, cx - 3 + (facing == 1 ? -1 : facing == 2 ? 1 : 0), y0 + legL, 3, trousers);
    c.Line(cx + 3, y0 + 22.0f, cx + 3 + (facing == 1 ? -1 : facing == 2 ? 1 : 0), y0 + legR, 3, trousers);
    // Body and arms.
    c.Ellipse(cx, y0 + 19.0f - lift, 7, 7, shirt);
    const Rgba arm{uint8_t(shirt.r * 3 / 4), uint8_t(shirt.g * 3 / 4), uint8_t(shirt.b * 3 / 4), 255};
    if (facing == 0 || facing == 3) {
        c.Ellipse(cx - 8, y0 + 19.0f - lift + (frame == 1 ? -1 : 1), 2, 4, arm);
        c.Ellipse(cx + 8, y0 + 19.0f - lift + (frame == 2 ? -1 : 1), 2, 4, arm);
    } else {
        c.Ellipse(cx + (frame == 1 ? 2 : frame == 2 ? -2 : 0), y0 + 19.0f - lift, 2.5f, 4.5f, arm);
    }
    // Head, hair and face.
    const float hy = y0 + 9.0f - lift;
    c.Ellipse(cx, hy, 6, 6, skin);
    switch (facing) {
    case 0:  // down: two eyes, hair on top
        c.Ellipse(cx, hy - 3.5f, 6.5f, 3.5f, hair);
        c.Put(int(cx) - 3, int(hy) + 1, dark), c.Put(int(cx) + 2, int(hy) + 1, dark);
        c.Put(int(cx) - 1, int(hy) + 4, {200, 90, 90, 255}), c.Put(int(cx), int(hy) + 4, {200, 90, 90, 255});
        break;
    case 1:  // left: one eye and the nose to the left, hair behind
        c.Ellipse(cx + 2, hy - 2.5f, 5.5f, 4.5f, hair);
        c.Put(int(cx) - 4, int(hy) + 1, dark);
        c.Put(int(cx) - 7, int(hy) + 2, skin);
        break;
    case 2:  // right
        c.Ellipse(cx - 2, hy - 2.5f, 5.5f, 4.5f, hair);
        c.Put(int(cx) + 3, int(hy) + 1, dark);
        c.Put(int(cx) + 6, int(hy) + 2, skin);
        break;
    default:  // up: the back of the head
        c.Ellipse(cx, hy - 0.5f, 6.5f, 6.5f, hair);
        break;
    }
}

// A walking sheet of `rows` rows of 3 frames: each group of four rows is the
// four facings.
Canvas PersonSheetOf(int rows, Rgba shirt, Rgba hair) {
    Canvas c(96, 32 * rows);
    for (int row = 0; row < rows; ++row)
        for (int frame = 0; frame < 3; ++frame) PaintPerson(c, frame * 32, row * 32, row % 4, frame, shirt, hair);
    return c;
}

// A stand picture (320 x 720): a person from the waist up on a clear
// background. The screens draw a stand picture with its bottom edge well
// below the screen's (the talk window 180 pixels below, centred at x 760),
// so the head and shoulders fill the top half, clear of the message box, and
// the body runs on down to the bottom edge. `smile` turns the mouth up; an
// `old` person has white brows and a moustache.
Canvas StandPicture(Rgba shirt, Rgba hair, bool smile, bool old) {
    Canvas c(320, 720);
    const float x = 160;
    const Rgba skin{240, 205, 170, 255}, dark{50, 35, 35, 255}, white{255, 255, 255, 255};
    const Rgba shade{uint8_t(shirt.r * 3 / 4), uint8_t(shirt.g * 3 / 4), uint8_t(shirt.b * 3 / 4), 255};
    const Rgba brows = old ? Rgba{235, 235, 235, 255} : Rgba{uint8_t(hair.r * 2 / 3), uint8_t(hair.g * 2 / 3),
                                                             uint8_t(hair.b * 2 / 3), 255};
    // Body: the torso down to the bottom, rounded shoulders, the arms' edges
    // and a row of buttons.
    c.Ellipse(x, 352, 124, 56, shirt);
    for (int y = 352; y < c.height; ++y) {
        const int half = 124 + (y - 352) / 40;
        c.Fill(int(x) - half, y, 2 * half, 1, shirt);
    }
    c.Line(x - 92, 392, x - 96, 720, 3, shade), c.Line(x + 92, 392, x + 96, 720, 3, shade);
    for (int y : {420, 480, 540, 600}) c.Ellipse(x, float(y), 6, 6, shade);
    // Neck and collar.
    c.Ellipse(x, 282, 30, 40, skin);
    c.Line(x - 34, 300, x, 340, 4, shade), c.Line(x + 34, 300, x, 340, 4, shade);
    // Head: hair behind, ears, face, fringe.
    c.Ellipse(x, 176, 84, 98, hair);
    c.Ellipse(x - 70, 196, 13, 19, skin), c.Ellipse(x + 70, 196, 13, 19, skin);
    c.Ellipse(x, 190, 70, 82, skin);
    c.Ellipse(x, 118, 76, 36, hair);
    // Face: brows, eyes with a glint, cheeks, nose and mouth.
    c.Line(x - 42, 166, x - 18, 163, 3, brows), c.Line(x + 18, 163, x + 42, 166, 3, brows);
    c.Ellipse(x - 30, 193, 9, 12, dark), c.Ellipse(x + 30, 193, 9, 12, dark);
    c.Ellipse(x - 27, 189, 3, 3, white), c.Ellipse(x + 33, 189, 3, 3, white);
    c.Ellipse(x - 46, 220, 11, 7, {240, 140, 140, 90}), c.Ellipse(x + 46, 220, 11, 7, {240, 140, 140, 90});
    c.Line(x, 204, x - 3, 218, 2, {215, 160, 130, 255});
    if (old) c.Ellipse(x - 14, 228, 16, 6, brows), c.Ellipse(x + 14, 228, 16, 6, brows);
    if (smile) {
        for (int d = -18; d <= 18; ++d) c.Ellipse(x + d, 246.0f - d * d / 36.0f, 2.5f, 2.5f, {180, 70, 70, 255});
    } else {
        c.Line(x - 15, 244, x + 15, 244, 3, {170, 80, 80, 255});
    }
    return c;
}

// A 3 x 4 sheet of an object that looks the same whichever way it "faces":
// the one 32 x 32 cell in all 12 cells.
Canvas SameInEveryCell(const Canvas& cell) {
    Canvas sheet(96, 128);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) sheet.Paste(cell, col * 32, row * 32);
    return sheet;
}

// A wooden signboard on two posts.
Canvas SignboardSheet() {
    Canvas cell(32, 32);
    const Rgba post{110, 75, 40, 255}, board{190, 140, 80, 255}, edge{100, 65, 30, 255}, ink{90, 60, 30, 255};
    cell.Fill(8, 16, 3, 16, post), cell.Fill(21, 16, 3, 16, post);
    cell.Panel(3, 6, 26, 15, board, edge, 2);
    for (int y : {10, 13, 16}) cell.Fill(7, y, y == 16 ? 11 : 18, 1, ink);
    return SameInEveryCell(cell);
}

// The village's puppet box: a wooden chest on short feet, its lid open a
// crack on a soft glow, a doll's round face painted on its front.
Canvas PuppetBoxSheet() {
    Canvas cell(32, 32);
    const Rgba wood{150, 95, 50, 255}, edge{90, 55, 25, 255}, lid{175, 115, 60, 255};
    cell.Fill(6, 28, 3, 4, edge), cell.Fill(23, 28, 3, 4, edge);
    cell.Glow(16, 12, 10, {255, 230, 150, 200});
    cell.Panel(3, 13, 26, 16, wood, edge, 2);
    cell.Panel(2, 8, 28, 6, lid, edge, 2);
    cell.Ellipse(16, 21, 4.5f, 4.5f, {240, 205, 170, 255});
    cell.Put(14, 20, {40, 30, 30, 255}), cell.Put(18, 20, {40, 30, 30, 255});
    cell.Fill(15, 23, 3, 1, {190, 80, 80, 255});
    return SameInEveryCell(cell);
}

// The old doll's shrine behind the village house: a small wooden shrine
// with a dark gabled roof on a mossy stone, and in it a pale doll in a
// violet robe, a cold mist about it.
Canvas DollShrineSheet() {
    Canvas cell(32, 32);
    const Rgba stone{130, 130, 125, 255}, stoneEdge{80, 80, 78, 255}, wood{120, 80, 50, 255},
        woodEdge{60, 38, 22, 255}, roof{90, 40, 35, 255};
    cell.Panel(5, 24, 22, 8, stone, stoneEdge, 1);
    cell.Fill(7, 24, 5, 1, {90, 130, 70, 255}), cell.Fill(20, 25, 4, 1, {90, 130, 70, 255});  // moss
    cell.Panel(8, 11, 16, 14, wood, woodEdge, 1);
    cell.Fill(11, 14, 10, 10, {30, 24, 30, 255});  // the dark inside
    cell.Ellipse(16, 21, 4, 3.5f, {120, 80, 160, 255});  // the robe
    cell.Ellipse(16, 17, 3, 3, {235, 235, 240, 255});    // the pale face
    cell.Put(15, 17, {40, 20, 60, 255}), cell.Put(17, 17, {40, 20, 60, 255});
    cell.Shape([](int x, int y) { return y >= 4 && y <= 11 && std::abs(x - 16) <= 3 + (y - 4) * 12 / 7; }, roof,
               {50, 20, 18, 255}, 1);
    cell.Glow(16, 20, 13, {200, 200, 235, 90});  // the mist
    return SameInEveryCell(cell);
}

// The bench at the end of Mistral Road: two planks of a seat on legs, and a
// back rest behind.
Canvas BenchSheet() {
    Canvas cell(32, 32);
    const Rgba wood{165, 115, 65, 255}, edge{90, 60, 30, 255}, leg{100, 68, 38, 255};
    cell.Fill(5, 20, 3, 10, leg), cell.Fill(24, 20, 3, 10, leg);
    cell.Fill(6, 9, 2, 12, leg), cell.Fill(24, 9, 2, 12, leg);
    cell.Panel(3, 9, 26, 5, wood, edge, 1);   // the back rest
    cell.Panel(2, 18, 28, 4, wood, edge, 1);  // the seat's far plank
    cell.Panel(2, 21, 28, 4, wood, edge, 1);  // and its near one
    return SameInEveryCell(cell);
}

void WriteObjectPictures(DemoWriter& out) {
    // The people's pictures (3 x 4 cells each) and their copies for the
    // ending's parade, the figures a network player can show, the signboard,
    // the puppet box, the old doll's shrine, the bench, Mira's picture 532
    // and the dolls' walking pictures 401-405 (four sheets of 3 x 12 cells
    // each); every other picture is absent.
    std::vector<uint8_t> flags(1024, 0);
    // A picture of one sheet of 3 x 4 cells.
    const auto writeSheet = [&](uint16_t picture, const Canvas& sheet) {
        flags[picture] = 1;
        char path[64];
        std::snprintf(path, sizeof path, "obj\\%03d.png", picture);
        out.WritePng(kMap + path, sheet.width, sheet.height, sheet.px);
    };
    const auto person = [&](uint16_t picture, Rgba shirt, Rgba hair) {
        writeSheet(picture, PersonSheetOf(4, shirt, hair));
    };
    // The village's people, each also walking in the ending's parade.
    struct Person {
        uint16_t picture;
        DemoParadePerson parade;
        Rgba shirt, hair;
    };
    const Person people[] = {
        {kPictureVillager, ParadeYoungBren, kYoungBrenShirt, kYoungBrenHair},
        {kPictureIda, ParadeIda, kIdaShirt, kIdaHair},
        {kPictureOldBren, ParadeOldBren, kOldBrenShirt, kOldBrenHair},
        {kPictureGiftVillager, ParadeGiftVillager, {90, 170, 200, 255}, {230, 210, 120, 255}},
        {kPictureCourier, ParadeCourier, {40, 60, 120, 255}, {20, 20, 30, 255}},
        {kPictureNeighbour, ParadeNeighbour, {230, 180, 60, 255}, {140, 50, 30, 255}},
        {kPictureShopkeeper, ParadeShopkeeper, {190, 120, 60, 255}, {60, 40, 30, 255}},
        {kPictureTailor, ParadeTailor, {220, 120, 180, 255}, {250, 230, 160, 255}},
        {kPictureShrineKeeper, ParadeShrineKeeper, {240, 240, 245, 255}, {30, 30, 40, 255}},
        {kPictureTraveller, ParadeTraveller, {110, 120, 60, 255}, {120, 120, 130, 255}},
        {kPictureMimsy, ParadeMimsy, {245, 205, 70, 255}, {215, 110, 40, 255}},
        {kPictureReceptionist, ParadeReceptionist, {180, 40, 60, 255}, {240, 200, 90, 255}},
    };
    static_assert(std::size(people) == kParadePeople, "everyone walks in the parade");
    for (const Person& p : people) {
        const Canvas sheet = PersonSheetOf(4, p.shirt, p.hair);
        writeSheet(p.picture, sheet);
        writeSheet(uint16_t(400 + kParadeFirstPerson + p.parade), sheet);
    }
    // Dressed as in their stand pictures; the player's own two (1000, 1001)
    // are the walking chips.
    for (uint16_t number : StandPictureTable)
        if (number < 1000) {
            const DemoLook look = StandPictureLook(number);
            person(number, look.shirt, look.hair);
        }
    writeSheet(kPictureSign, SignboardSheet());
    writeSheet(kPicturePuppetBox, PuppetBoxSheet());
    writeSheet(kPictureDollShrine, DollShrineSheet());
    writeSheet(kPictureBench, BenchSheet());
    flags[kPictureMira] = 1;
    const Rgba shirts[4] = {kMiraShirt, {70, 100, 200, 255}, {220, 170, 60, 255}, {150, 90, 180, 255}};
    for (int sheet = 0; sheet < 4; ++sheet) {
        char path[64];
        std::snprintf(path, sizeof path, "obj\\532_%03d.png", sheet);
        const Canvas mira = PersonSheetOf(12, shirts[sheet], kMiraHair);
        out.WritePng(kMap + path, mira.width, mira.height, mira.px);
    }
    // The party's lead doll walks behind the player as the follower (object
    // 892), drawn with picture 400 + its species, sheet = its costume: each
    // demo doll's four sheets of 3 x 12 cells, the doll standing at the
    // bottom of every cell. As the people's sheets: rows 0-3 face down, left,
    // right and up (the rows after them again), column 0 stands, 1 and 2 step
    // (lifted a pixel, leaning one way and the other).
    const DollView facings[4] = {DollView::Front, DollView::Left, DollView::Right, DollView::Back};
    for (uint16_t species = 1; species <= 5; ++species) {
        const uint16_t picture = uint16_t(400 + species);
        flags[picture] = 1;
        Canvas sheet(96, 32 * 12);
        for (int facing = 0; facing < 4; ++facing)
            for (int frame = 0; frame < 3; ++frame) {
                const Canvas doll = DemoDollIcon(species, 22, facings[facing], frame);
                for (int row = facing; row < 12; row += 4) sheet.Paste(doll, frame * 32 + 5, row * 32 + 9);
            }
        // Dressed as in battle; the fourth costume, which no demo doll
        // wears, looks as the usual one.
        for (int costume = 0; costume < 4; ++costume) {
            char path[64];
            std::snprintf(path, sizeof path, "obj\\%03d_%03d.png", picture, costume);
            const Canvas dressed = DressedDolls(sheet, 32, 32, costume < kDemoCostumes ? costume : 0);
            out.WritePng(kMap + path, dressed.width, dressed.height, dressed.px);
        }
    }
    out.WriteFile(kMap + "obj\\ObjGLoadFlag.bin", flags);
    out.WritePng(kMap + "obj\\990.png", 192, 128, MakeTestSheet(96, 64, 2, 2));
    out.WritePng(kMap + "obj\\991.png", 96, 256, MakeTestSheet(32, 32, 3, 8));
}

void WritePlayerPictures(DemoWriter& out) {
    const std::string sub = "dat\\rv_dat1\\PlayerImageSub\\";
    const Rgba girlShirt{230, 110, 150, 255}, girlHair{160, 60, 40, 255};
    const Rgba boyShirt{60, 120, 210, 255}, boyHair{60, 45, 30, 255};
    const Canvas girl = PersonSheetOf(16, girlShirt, girlHair), boy = PersonSheetOf(16, boyShirt, boyHair);
    out.WritePng(sub + "GirlChip.png", girl.width, girl.height, girl.px);
    out.WritePng(sub + "BoyChip.png", boy.width, boy.height, boy.px);
    out.WritePng(sub + "Boat.png", 64, 256, MakeTestSheet(32, 32, 2, 8));
    out.WritePng(sub + "sukima.png", 64, 64, MakeTestSheet(64, 64, 1, 1));
    // The player's stand pictures, also where the sex chooser reads them.
    const Canvas girlStand = StandPicture(girlShirt, girlHair, true, false);
    const Canvas boyStand = StandPicture(boyShirt, boyHair, true, false);
    for (const std::string& folder : {sub, std::string("dat\\PlayerImage\\")}) {
        out.WritePng(folder + "GirlStand.png", girlStand.width, girlStand.height, girlStand.px);
        out.WritePng(folder + "BoyStand.png", boyStand.width, boyStand.height, boyStand.px);
    }
    const std::string talk = "dat\\rv_dat1\\talkImage\\";
    // The name box: its body is stretched to the name, the end cap drawn after it.
    Canvas nameBox(200, 23), nameEnd(8, 23);
    nameBox.Fill(0, 0, 200, 23, kPanelEdge);
    nameBox.Fill(2, 2, 198, 21, kPanelFill);
    nameEnd.Panel(-8, 0, 16, 23, kPanelFill, kPanelEdge);
    out.WritePng(talk + "box\\nameBox1.png", nameBox.width, nameBox.height, nameBox.px);
    out.WritePng(talk + "box\\nameBox2.png", nameEnd.width, nameEnd.height, nameEnd.px);
    // Characters 1 (Old Bren) and 2 (Trainer Ida) have stand pictures for
    // expressions 0 and 1, characters 3 (Young Bren) and 4 (Mira, also her
    // picture in battle) for expression 0.
    std::vector<uint8_t> check(1024 * 12, 0);
    check[1 * 12] = check[1 * 12 + 1] = check[2 * 12] = check[2 * 12 + 1] = check[3 * 12] = check[4 * 12] = 1;
    out.WriteFile(talk + "stand\\charaStandCheck.bin", check);
    const auto stand = [&](int character, int expression, Rgba shirt, Rgba hair, bool smile, bool old) {
        char path[64];
        std::snprintf(path, sizeof path, "stand\\%03d_%02d.png", character, expression);
        const Canvas c = StandPicture(shirt, hair, smile, old);
        out.WritePng(talk + path, c.width, c.height, c.px);
    };
    stand(1, 0, kOldBrenShirt, kOldBrenHair, false, true);
    stand(1, 1, kOldBrenShirt, kOldBrenHair, true, true);
    stand(2, 0, kIdaShirt, kIdaHair, false, false);
    stand(2, 1, kIdaShirt, kIdaHair, true, false);
    stand(3, 0, kYoungBrenShirt, kYoungBrenHair, true, false);
    stand(4, 0, kMiraShirt, kMiraHair, true, false);
}

}  // namespace

Canvas DemoPersonSheet(int rows, Rgba shirt, Rgba hair) { return PersonSheetOf(rows, shirt, hair); }
Canvas DemoStandPicture(Rgba shirt, Rgba hair, bool smile) { return StandPicture(shirt, hair, smile, false); }

void WriteFieldDemoData(DemoWriter& out) {
    WritePausePictures(out);
    WriteChipSet(out);
    WriteVillage(out);
    WriteRoad(out);
    WriteHall(out);
    WriteEffects(out);
    WriteObjectPictures(out);
    WritePlayerPictures(out);
}
