// The game's data tables: skills, species, items, abilities, the type chart,
// names, picture heights and the battle-background flags. A small consistent
// set: the species' skills, abilities and drop items all exist in the other
// tables, and the item pockets follow the pockets' id ranges.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/skill_doll.h"
#include "data/skill_ids.h"
#include "data/tables.h"
#include "demo_writer.h"
#include "menus/reincarnation.h"

namespace {

struct DemoSkill {
    uint16_t id;
    const char* name;
    const char* description;
    uint8_t type, power, accuracy, sp;
    int8_t priority;
    uint8_t category;
    uint16_t effectId;
    uint8_t effectChance, targetKind;
};

// Skill 0 is the empty skill; kSkillNoSkillsLeft is used when a puppet has no
// usable skill.
const DemoSkill kSkills[] = {
    {1, "Tackle Blow", "A full-body charge.", 1, 40, 100, 35, 0, kCategoryFocus, 0, 0, 1},
    {2, "Gale Sweep", "A gust that sweeps the foe.", 7, 60, 95, 20, 0, kCategorySpread, 0, 0, 1},
    {3, "Cinder Fang", "A burning bite. It may \\nleave a burn.", 2, 60, 100, 25, 0, kCategoryFocus, 2, 10, 1},
    {4, "Toxic Mist", "A mist that poisons the foe.", 12, 0, 90, 20, 0, kCategoryStatus, 20, 0, 1},
    {5, "Iron Guard", "Raises the user's FoDef.", 6, 0, 0, 20, 0, kCategoryStatus, 8, 0, 0},
    {6, "Tide Burst", "A burst of water.", 3, 80, 100, 15, 0, kCategorySpread, 0, 0, 1},
    {7, "Vine Lash", "Strikes with vines.", 4, 45, 100, 25, 0, kCategoryFocus, 0, 0, 1},
    {8, "Quick Jab", "Always strikes first.", 13, 40, 100, 30, 1, kCategoryFocus, 0, 0, 1},
    // A name longer than the record's 31 bytes: the record keeps its start.
    {26, "Thousandfold Spiralling Petal Storm", "Petals swirl around the foe.", 4, 90, 85, 10, 0,
     kCategorySpread, 0, 0, 1},
    {kSkillNoSkillsLeft, "Last Resort", "Used when no skill is left.", 0, 50, 0, 1, 0, kCategoryFocus,
     kEffectNoSkillsLeft, 0, kTargetOpponent},
};
constexpr int kLastNamedSkill = kSkillNoSkillsLeft;

// One skill for every effect id 0-252 that has a rule, as skill 100 + id,
// named "Effect N Skill" (kEffectNoSkillsLeft is Last Resort's). Damaging
// skills: power 60, accuracy 95, a 30 % effect chance; status skills aimed at
// the foe: accuracy 90; status skills on the user or the field never miss
// (accuracy 0).
constexpr int kFirstEffectSkill = 100;
constexpr int kLastEffectId = 252;
constexpr int kLastSkillId = kFirstEffectSkill + kLastEffectId;
constexpr int kFirstEffectParty = 202;

enum class EffectKind { Damaging, StatusOnFoe, StatusOnUser };

// Id ranges of the status effects; every other id is a damaging one.
struct IdRange {
    int first, last;
};
const IdRange kStatusOnFoe[] = {{20, 28},   {44, 48},   {57, 57},   {86, 86},   {89, 89},   {101, 104},
                                {151, 151}, {173, 174}, {179, 179}, {182, 182}, {188, 191}, {197, 199},
                                {202, 202}, {205, 208}, {210, 211}, {213, 213}, {219, 221}, {225, 225},
                                {231, 232}, {238, 240}, {242, 242}, {245, 246}};
const IdRange kStatusOnUser[] = {{7, 16},    {39, 43},   {54, 54},   {59, 59},   {61, 61},   {66, 69},
                                 {71, 76},   {79, 79},   {81, 85},   {90, 92},   {152, 159}, {167, 168},
                                 {175, 178}, {180, 181}, {183, 187}, {192, 196}, {203, 204}, {209, 209},
                                 {214, 217}, {222, 223}, {230, 230}, {236, 237}, {241, 241}, {244, 244},
                                 {247, 252}};

bool InRanges(int id, const IdRange* ranges, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (id >= ranges[i].first && id <= ranges[i].last) return true;
    return false;
}

EffectKind KindOfEffect(int effectId) {
    if (InRanges(effectId, kStatusOnFoe, std::size(kStatusOnFoe))) return EffectKind::StatusOnFoe;
    if (InRanges(effectId, kStatusOnUser, std::size(kStatusOnUser))) return EffectKind::StatusOnUser;
    return EffectKind::Damaging;
}

std::string EffectSkillName(int effectId) { return "Effect " + std::to_string(effectId) + " Skill"; }

void FillEffectSkill(SkillRecord& r, int effectId) {
    std::snprintf(r.name, sizeof r.name, "%s", EffectSkillName(effectId).c_str());
    const EffectKind kind = KindOfEffect(effectId);
    r.type = uint8_t(1 + effectId % 13);
    r.sp = 15;
    r.effectId = uint16_t(effectId);
    r.ownIndex = uint16_t(kFirstEffectSkill + effectId);
    if (kind == EffectKind::Damaging) {
        r.power = 60, r.accuracy = 95, r.effectChance = 30, r.targetKind = kTargetOpponent;
        r.category = effectId % 2 ? kCategorySpread : kCategoryFocus;
    } else {
        r.power = 0, r.category = kCategoryStatus;
        r.accuracy = kind == EffectKind::StatusOnFoe ? 90 : 0;
        r.targetKind = kind == EffectKind::StatusOnFoe ? kTargetOpponent : 0;
    }
}

struct DemoStyle {
    uint8_t kind, type1, type2;
    uint8_t base[6];
    uint16_t abilities[4];
    uint16_t startSkills[4];
    uint16_t styleSkills[11];
    uint8_t sizeClass;
};

struct DemoSpecies {
    uint16_t id;
    const char* name;
    const char* otherName;  // the second name list's two columns
    uint8_t growthCurve;
    uint16_t commonSkills[5];
    uint16_t dropItems[4];
    uint16_t catalogueNumber;
    DemoStyle styles[2];    // styles 2 and 3 stay empty
    int heights[8];         // top, bottom of the four picture variants
};

const DemoSpecies kSpecies[] = {
    {1, "Sprigling", "Sprig", 2, {0, 5, 0, 0, 0}, {1, 2, 65, 66}, 1,
     {{1, 4, 0, {45, 49, 49, 65, 65, 45}, {1, 2, 0, 0}, {1, 7, 0, 0}, {6}, 3},
      {2, 4, 12, {50, 55, 50, 70, 60, 40}, {3, 0, 0, 0}, {7, 4, 0, 0}, {}, 4}},
     {60, 127, 60, 127, 0, 0, 0, 0}},
    {2, "Emberkit", "Ember", 1, {8, 0, 0, 0, 0}, {1, 513, 129, 513}, 2,
     {{1, 2, 0, {39, 52, 43, 60, 50, 65}, {4, 0, 5, 0}, {1, 3, 0, 0}, {}, 3}, {}},
     {50, 120, 0, 0, 0, 0, 0, 0}},
    {3, "Ripplet", "Ripple", 3, {0, 0, 5, 0, 0}, {2, 2, 65, 65}, 3,
     {{1, 3, 0, {44, 48, 65, 50, 64, 43}, {6, 0, 0, 0}, {1, 6, 0, 0}, {}, 4}, {}},
     {40, 125, 40, 125, 40, 125, 40, 125}},
    {4, "Galewing", "Gale", 0, {8, 0, 0, 0, 0}, {1, 1, 514, 514}, 4,
     {{1, 7, 1, {40, 45, 40, 35, 35, 56}, {2, 0, 0, 0}, {1, 2, 0, 0}, {}, 2},
      {3, 7, 10, {45, 50, 45, 40, 40, 70}, {2, 6, 0, 0}, {2, 8, 0, 0}, {}, 2}},
     {70, 126, 0, 0, 0, 0, 0, 0}},
    {5, "Mistshade", "Shade", 4, {0, 0, 0, 4, 0}, {2, 66, 129, 577}, 5,
     {{1, 10, 12, {60, 40, 60, 70, 80, 40}, {5, 3, 0, 0}, {4, 5, 0, 0}, {2}, 5}, {}},
     {30, 127, 0, 0, 0, 0, 0, 0}},
    // The four forms that borrow their stats (form 1 = 303, 2 = 300, 3 = 301, 4 = 302).
    {300, "Form Spread", "Form", 2, {}, {}, 0, {{1, 1, 0, {50, 60, 40, 90, 40, 70}, {}, {}, {}, 4}, {}}, {}},
    {301, "Form Status", "Form", 2, {}, {}, 0, {{1, 1, 0, {50, 40, 90, 40, 90, 40}, {}, {}, {}, 4}, {}}, {}},
    {302, "Form Swift", "Form", 2, {}, {}, 0, {{1, 1, 0, {50, 60, 50, 60, 50, 100}, {}, {}, {}, 4}, {}}, {}},
    {303, "Form Focus", "Form", 2, {}, {}, 0, {{1, 1, 0, {50, 90, 40, 60, 40, 70}, {}, {}, {}, 4}, {}}, {}},
};
constexpr int kLastHeightSpecies = 5;

const char* const kAbilities[][2] = {
    {"-", "-"},
    {"Leaf Guard", "A layer of leaves softens blows."},
    {"Deep Roots", "Holds firm to the ground."},
    {"Foul Sap", "Its sap is poisonous."},
    {"Ember Heart", "A fire burns within."},
    {"Quick Paws", "Moves with light steps."},
    {"Still Water", "Calm as a pond."},
};

// Names of the chart's rows are the type names; cells are twice the factor.
std::string TypeChartCsv() {
    int cell[kTypeCount][kTypeCount];
    for (auto& row : cell)
        for (int& c : row) c = 2;
    auto set = [&](int attack, int defend, int value) { cell[attack][defend] = value; };
    const int kFire = 2, kWater = 3, kNature = 4, kEarth = 5, kSteel = 6, kWind = 7, kElec = 8, kLight = 9,
              kDark = 10, kNether = 11, kPoison = 12, kFight = 13, kVoid = 1;
    set(kFire, kNature, 4), set(kFire, kSteel, 4), set(kFire, kWater, 1), set(kFire, kFire, 1);
    set(kWater, kFire, 4), set(kWater, kEarth, 4), set(kWater, kNature, 1), set(kWater, kWater, 1);
    set(kNature, kWater, 4), set(kNature, kEarth, 4), set(kNature, kFire, 1), set(kNature, kNature, 1);
    set(kEarth, kElec, 4), set(kEarth, kWind, 0), set(kWind, kNature, 4), set(kWind, kSteel, 1);
    set(kElec, kWater, 4), set(kElec, kWind, 4), set(kElec, kEarth, 0);
    set(kLight, kDark, 4), set(kDark, kLight, 4), set(kDark, kNether, 4);
    set(kNether, kVoid, 0), set(kVoid, kNether, 0);
    set(kPoison, kNature, 4), set(kPoison, kSteel, 0), set(kFight, kVoid, 4), set(kFight, kNether, 0);
    std::string csv = "type";
    for (const char* name : kTypeNames) csv += std::string(",") + name;
    csv += "\r\n";
    for (int r = 0; r < kTypeCount; ++r) {
        csv += kTypeNames[r];
        for (int c = 0; c < kTypeCount; ++c) (csv += ',') += std::to_string(cell[r][c]);
        csv += "\r\n";
    }
    return csv;
}

// Pocket of an item id: the pockets own fixed id ranges; others have none.
int PocketOf(int id) {
    static const int kStart[7] = {1, 65, 129, 257, 385, 513, 577};
    static const int kEnd[7] = {64, 128, 256, 384, 512, 576, 640};
    for (int k = 0; k < 7; ++k)
        if (id >= kStart[k] && id <= kEnd[k]) return k;
    return kNoPocket;
}

const char* const kLocationNames[] = {
    "Grassland",    "Forest",        "Roadside",      "Lakeshore",     "Riverbank",    "Seashore",
    "Cave",         "Mountain",      "Snowfield",     "Desert",        "Marsh",        "Bamboo Grove",
    "Shrine",       "Town",          "Mansion",       "Ruins",         "Flower Field", "Hilltop",
    "Canyon",       "Volcano",       "Ice Cave",      "Sky Garden",    "Night Forest", "Misty Lake",
    "Waterfall",    "Beach",         "Open Sea",      "Island",        "Hot Spring",   "Graveyard",
    "Library",      "Tower",         "Sunken Lake",   "Mine",          "Orchard",      "Farm",
    "Wheat Field",  "Meadow",        "Moor",          "Heath",         "Pine Wood",    "Birch Wood",
    "Old Road",     "Mountain Pass", "Cliffside",     "Harbour",       "Market",       "Arena",
    "Stadium",      "Garden",        "Courtyard",     "Temple",        "Starry Hill",  "Moonlit Field",
    "Dusk Road",    "Autumn Wood",   "Cherry Grove",  "Frozen Lake",   "Storm Plain",  "Dream Field",
    "Grand Hall",
};
static_assert(std::size(kLocationNames) == kMapLocationCount);

// The item screen draws a description in a box 44 characters wide (its
// medium font is 8 pixels a character, the box 358 pixels) and starts a new
// line wherever the next character would not fit, inside a word or not; the
// text's own line breaks (\n) are not drawn. So each line of a description
// but its last is padded with spaces to the box's width: the box then breaks
// the text where its \n does.
std::string BoxedDescription(const std::string& text) {
    constexpr size_t kBoxColumns = 44;
    std::string boxed;
    size_t from = 0;
    for (size_t end; (end = text.find("\\n", from)) != std::string::npos; from = end + 2) {
        std::string line = text.substr(from, end - from);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.size() > kBoxColumns) throw std::runtime_error("too long for the item screen's box: " + line);
        boxed += line + std::string(kBoxColumns - line.size(), ' ') + "\\n";
    }
    return boxed + text.substr(from);
}

// The reincarnation seals' descriptions, by the mark (1-5) each gives.
const char* const kSealDescription[5] = {
    "For reincarnation: the reborn puppet's \\nmark becomes FoAtk, the stat it favours.",
    "For reincarnation: the reborn puppet's \\nmark becomes FoDef, the stat it favours.",
    "For reincarnation: the reborn puppet's \\nmark becomes SpAtk, the stat it favours.",
    "For reincarnation: the reborn puppet's \\nmark becomes SpDef, the stat it favours.",
    "For reincarnation: the reborn puppet's \\nmark becomes Speed, the stat it favours.",
};

std::string ItemCsv() {
    struct Named {
        int id;
        const char* name;
        int price;
        const char* description;
    };
    static const Named kNamed[] = {
        // Dropped by the demo's species after a battle: keepsakes the
        // village shop buys for half their price.
        {1, "Old Coin", 200, "A coin from long ago, found \\nafter a battle. A keepsake."},
        {2, "Smooth Pebble", 100, "A pretty pebble, found after \\na battle. A keepsake."},
        {26, "Travel Journal", 0, "Every journey starts \\nwith one of these."},
        // The network battles' reward and the tournament's prize: what a
        // reincarnation costs.
        {37, "Spirit Beads", 0, "Won in network battles and at \\nDorudaz Hall. A reincarnation costs one."},
        // The picks of the reincarnation screen that the village shop sells:
        // the seals, which fix the reborn puppet's mark (the stat it
        // favours), and two of the items that shape what it inherits.
        {kFirstSealItem, "FoAtk Seal", 1000, kSealDescription[0]},
        {kFirstSealItem + 1, "FoDef Seal", 1000, kSealDescription[1]},
        {kFirstSealItem + 2, "SpAtk Seal", 1000, kSealDescription[2]},
        {kFirstSealItem + 3, "SpDef Seal", 1000, kSealDescription[3]},
        {kLastSealItem, "Speed Seal", 1000, kSealDescription[4]},
        {kKeepAllItem, "Keeping Charm", 1500,
         "For reincarnation: the reborn puppet \\nkeeps all its talents and inherits none."},
        {kInheritFiveItem, "Heir's Charm", 2000,
         "For reincarnation: the reborn puppet \\ninherits five talents from its heirs."},
        {65, "Charm Stone", 500, "A stone that puppets like \\nto hold."},
        {66, "Lucky Ribbon", 800, "A ribbon to hold."},
        {71, "Doll Tonic", 200, "Restores 20 HP of \\none puppet."},
        {79, "Antidote Drop", 100, "Cures a puppet's \\nailments."},
        {92, "Growth Candy", 0, "Raises a puppet's level \\nby one."},
        {129, "Puppet Box Key", 0, "A key item."},
        // The first bag's orbs: held, each raises a stat once when its
        // holder's HP runs low.
        {kPinchFoAtkItem, "Battle Orb", 300, "Held: FoAtk rises once \\nwhen HP runs low."},
        {kPinchFoDefItem, "Guard Orb", 300, "Held: FoDef rises once \\nwhen HP runs low."},
        // Tournament prizes, held: experience and PP twice over; every stat
        // but HP twice over for a trained puppet.
        {339, "Trainer's Crest", 0, "Held: a trained puppet's \\nstats but HP are doubled."},
        // The ribbon a partner puppet comes holding (a friendly match's gift
        // in the village): every stat but HP a tenth up for a partner or a
        // trained puppet.
        {kTrainedBoostItem, "Partner Ribbon", 0, "Held: a partner's or trained \\npuppet's stats but HP rise a tenth."},
        {357, "Growth Charm", 0, "Held: twice the experience \\nand PP after a battle."},
        {385, "Skill Card 000", 1000, "Teaches Tackle Blow."},
        {386, "Skill Card 001", 1500, "Teaches Cinder Fang."},
        // Dropped by wild dolls; nothing uses them.
        {513, "Dull Orb", 300, "A dull orb. It has lost \\nwhatever power it had."},
        {514, "Cracked Orb", 300, "A cracked orb. It has lost \\nwhatever power it had."},
        // A seal holds for 3 to 5 turns (the Master Seal Tag's all battle
        // long), and only a puppet defeated while it holds is caught.
        {531, "Seal Tag", 200,
         "Seals a wild puppet for 3 to 5 turns. \\nDefeat it before the seal wears off to \\n"
         "catch it: wear it down first, then seal it."},
        {532, "Great Seal Tag", 600,
         "Seals a wild puppet more surely than a \\nSeal Tag, for 3 to 5 turns: defeat it \\n"
         "before the seal wears off to catch it."},
        {533, "Ultra Seal Tag", 1200,
         "Seals more surely still, for 3 to 5 \\nturns: defeat the puppet before the seal \\n"
         "wears off to catch it."},
        {534, "Master Seal Tag", 0,
         "Never fails to seal, and the seal holds \\nall battle long: defeat the sealed \\n"
         "puppet to catch it."},
        {577, "Travel Charm", 0, "A keepsake."},
        {kTownMapItem, "Town Map", 0, "A map of the places you have been, \\nand of where you are now."},
    };
    std::string csv = "id,name,price,pocket,B,C,E,D,F,skill,H,description\r\n";
    char row[512];
    for (int id = 0; id < kItemCount; ++id) {
        const int pocket = PocketOf(id);
        // Item 0 is no item: its name is what a doll holding nothing shows.
        std::string name = id == 0 ? "None" : "Item" + std::to_string(id), description = "-";
        int price = 0;
        for (const Named& n : kNamed)
            if (n.id == id) name = n.name, description = BoxedDescription(n.description), price = n.price;
        // Flags B, C, E, D in file order; F, the card's skill and H follow.
        // Demo values: B (Use in battle) on the items a battle carries out
        // (the sealing items and the escape item) and those a doll is healed
        // with; C (Use in the field) on the items the field's bag acts on
        // (healing, repels, skill cards, the town map, travel, the boat and
        // the move form); E (can be thrown away, and sold) on the items
        // with a price but the key items; D (can be held) on the healing
        // pocket's other items and the two orbs; F 1 on skill cards and on
        // the reincarnation seals, 2 on the items that shape what a reborn
        // puppet inherits; H on battle items.
        const bool healing = IsHealingItem(uint16_t(id));
        const int useFlag = (healing || IsSealingItem(uint16_t(id)) || id == kWildEscapeItem) ? 1 : 0;
        const bool fieldUse = healing || IsRepelItem(uint16_t(id)) || pocket == 4 || id == kTownMapItem ||
                              id == kTravelItem || id == kBoatItem || id == kMoveFormItem;
        const int holdFlag =
            ((pocket == 1 && !healing) || id == kPinchFoAtkItem || id == kPinchFoDefItem) ? 1 : 0;
        const int keepFlag = price > 0 && pocket != kPocketKey ? 1 : 0;
        const int role = pocket == 4 || (id >= kFirstSealItem && id <= kLastSealItem) ? 1
                         : id >= kKeepAllItem && id <= kInheritFiveItem                  ? 2
                                                                                         : 0;
        const int skill = (id == 385) ? 1 : (id == 386) ? 3 : 0;
        const int battleFlag = (pocket == 5) ? 1 : 0;
        std::snprintf(row, sizeof row, "%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%s\r\n", id, name.c_str(), price, pocket,
                      useFlag, fieldUse ? 1 : 0, keepFlag, holdFlag, role, skill, battleFlag,
                      description.c_str());
        csv += row;
    }
    return csv;
}

void WriteSkills(DemoWriter& out) {
    std::vector<SkillRecord> skills(kSkillCount);
    std::memset(skills.data(), 0, skills.size() * sizeof(SkillRecord));
    std::vector<const DemoSkill*> byId(kLastNamedSkill + 1, nullptr);
    for (const DemoSkill& s : kSkills) {
        SkillRecord& r = skills[s.id];
        std::snprintf(r.name, sizeof r.name, "%s", s.name);
        r.type = s.type, r.power = s.power, r.accuracy = s.accuracy, r.sp = s.sp, r.priority = s.priority;
        r.category = s.category, r.effectId = s.effectId, r.effectChance = s.effectChance;
        r.targetKind = s.targetKind, r.ownIndex = s.id;
        byId[s.id] = &s;
    }
    for (int e = 0; e <= kLastEffectId; ++e) FillEffectSkill(skills[size_t(kFirstEffectSkill + e)], e);
    out.WriteFile(DataFilePath(kDollDataFolder, kSkillDataFile), skills.data(), skills.size() * sizeof(SkillRecord));
    std::string csv;
    for (int id = 0; id <= kLastSkillId; ++id) {
        const DemoSkill* s = id <= kLastNamedSkill ? byId[size_t(id)] : nullptr;
        char row[256];
        if (id >= kFirstEffectSkill)
            std::snprintf(row, sizeof row, "%d,%s,%d,-\r\n", id, EffectSkillName(id - kFirstEffectSkill).c_str(),
                          skills[size_t(id)].power);
        else if (s)
            std::snprintf(row, sizeof row, "%d,%s,%d,%s\r\n", id, s->name, s->power, s->description);
        else
            std::snprintf(row, sizeof row, "%d,%s,0,-\r\n", id, id == 0 ? "-" : ("Skill" + std::to_string(id)).c_str());
        csv += row;
    }
    out.WriteText(DataFilePath(kDollDataFolder, kSkillNameFile), csv);
}

void WriteSpecies(DemoWriter& out) {
    // Species without data (0 among them) hold the loader's defaults.
    std::vector<DollRecord> dolls(kSpeciesCount);
    for (DollRecord& r : dolls) InitDollRecord(r);
    std::string names = "-\r\n", otherNames = "-,-\r\n";
    std::string heights = "id,name,top0,bottom0,top1,bottom1,top2,bottom2,top3,bottom3\r\n0,-,0,0,0,0,0,0,0,0\r\n";
    for (const DemoSpecies& s : kSpecies) {
        DollRecord& r = dolls[s.id];
        std::snprintf(r.name, sizeof r.name, "%s", s.name);
        std::memset(r.styles, 0, sizeof r.styles);
        for (DollStyle& st : r.styles) st.sizeClass = 4;
        r.growthCurve = s.growthCurve;
        for (int i = 0; i < 5; ++i) r.commonSkills[i] = s.commonSkills[i];
        for (int i = 0; i < 4; ++i) r.dropItems[i] = s.dropItems[i];
        r.catalogueNumber = s.catalogueNumber;
        for (int k = 0; k < 4; ++k) {
            DollStyle& st = r.styles[k];
            // Form species give every style the same stats.
            const DemoStyle& d = s.id >= 300 ? s.styles[0] : s.styles[k < 2 ? k : 0];
            if (k >= 2 && s.id < 300) continue;
            st.kind = d.kind, st.type1 = d.type1, st.type2 = d.type2, st.sizeClass = d.sizeClass ? d.sizeClass : 4;
            std::memcpy(st.baseStats, d.base, 6);
            for (int i = 0; i < 4; ++i) st.abilities[i] = d.abilities[i], st.startSkills[i] = d.startSkills[i];
            for (int i = 0; i < 11; ++i) st.styleSkills[i] = d.styleSkills[i];
        }
        if (s.id <= kLastHeightSpecies) {
            names += std::string(s.name) + "\r\n";
            otherNames += std::string(s.otherName) + "," + s.name + "\r\n";
            heights += std::to_string(s.id) + "," + s.name;
            for (int h : s.heights) (heights += ',') += std::to_string(h);
            heights += "\r\n";
        }
    }
    out.WriteFile(DataFilePath(kDollDataFolder, kDollDataFile), dolls.data(), dolls.size() * sizeof(DollRecord));
    out.WriteText(DataFilePath(kNameFolder, kDollNameFile), names);
    out.WriteText(DataFilePath(kNameFolder, kDollOtherNameFile), otherNames);
    out.WriteText(DataFilePath(kDollImageFolder, kDollHeightFile), heights);
}

struct PartyMember {
    uint16_t species;
    uint8_t style;
    std::string nickname;
    int level;
    uint16_t skills[4];
    uint16_t heldItem;
};

void WritePartyFile(DemoWriter& out, const char* file, const PartyMember (&members)[6], const char* owner,
                    const DemoTrainer* trainer = nullptr) {
    const ExpTable& exp = BuildExpTables();
    std::vector<StoredPuppet> party(6);
    for (int k = 0; k < 6; ++k) {
        const PartyMember& m = members[k];
        PuppetRecord record;
        std::memset(&record, 0, sizeof record);
        InitPuppetRecord(record);
        record.species = m.species;
        record.style = m.style;
        std::snprintf(record.nickname, sizeof record.nickname, "%s", m.nickname.c_str());
        std::snprintf(record.ownerName, sizeof record.ownerName, "%s", owner);
        uint8_t curve = 0;
        for (const DemoSpecies& s : kSpecies)
            if (s.id == m.species) curve = s.growthCurve;
        record.exp = exp.threshold[curve][m.level];
        record.potentials = 0x888888u + uint32_t(k * 0x111111u);
        record.heldItem = m.heldItem;
        for (int i = 0; i < 4; ++i) record.skills[i] = m.skills[i];
        if (trainer && m.species != 0) StampDemoTrainer(record, *trainer);
        EncodePuppetRecord(&party[size_t(k)], &record);
    }
    out.WriteFile(DataFilePath(kPartyScriptFolder, file), party.data(), party.size() * sizeof(StoredPuppet));
}

// The two fixed parties of the battle simulator, as party script files: six
// stored puppets each, of every demo species, with mixed levels and skills.
void WriteDemoParties(DemoWriter& out) {
    static const PartyMember kParties[2][6] = {
        {{1, 0, "Fern", 32, {1, 7, 4, 5}, 65},
         {2, 0, "Blaze", 30, {1, 3, 8, 0}, 0},
         {3, 0, "Brook", 31, {1, 6, 5, 0}, 66},
         {4, 1, "Zephyr", 29, {2, 8, 1, 0}, 0},
         {5, 0, "Murk", 33, {4, 7, 5, 1}, 0},
         {1, 1, "Thorn", 28, {7, 4, 26, 0}, 0}},
        {{5, 0, "Gloom", 31, {4, 5, 7, 0}, 0},
         {4, 0, "Gust", 32, {2, 8, 0, 0}, 66},
         {3, 0, "Tide", 30, {6, 1, 5, 0}, 0},
         {2, 0, "Cinder", 33, {3, 8, 1, 0}, 65},
         {1, 0, "Moss", 29, {7, 4, 5, 1}, 0},
         {2, 0, "Ash", 27, {3, 1, 0, 0}, 0}},
    };
    WritePartyFile(out, kDemoPartyAFile, kParties[0], "Player");
    WritePartyFile(out, kDemoPartyBFile, kParties[1], "Opponent");
    // Two parties that pass the network party rules: each species once, only
    // skills their species learn, no held item.
    static const PartyMember kNetParties[2][6] = {
        {{1, 0, "Fern", 32, {1, 7, 5, 6}, 0},
         {2, 0, "Blaze", 30, {1, 3, 8, 0}, 0},
         {3, 0, "Brook", 31, {1, 6, 5, 0}, 0},
         {4, 1, "Zephyr", 29, {2, 8, 1, 0}, 0},
         {5, 0, "Murk", 33, {4, 5, 2, 0}, 0},
         {0, 0, "", 1, {0, 0, 0, 0}, 0}},
        {{5, 0, "Gloom", 31, {4, 5, 2, 0}, 0},
         {4, 0, "Gust", 32, {2, 8, 1, 0}, 0},
         {3, 0, "Tide", 30, {6, 1, 5, 0}, 0},
         {2, 0, "Cinder", 33, {3, 8, 1, 0}, 0},
         {1, 0, "Moss", 29, {7, 1, 5, 6}, 0},
         {0, 0, "", 1, {0, 0, 0, 0}, 0}},
    };
    // The first is also the party the courier lends: his dolls, with his
    // name, ID and where and when he met them (fields no battle reads).
    WritePartyFile(out, kDemoNetPartyAFile, kNetParties[0], kDemoCourier.name, &kDemoCourier);
    WritePartyFile(out, kDemoNetPartyBFile, kNetParties[1], "Guest");
}

// The effect parties 202.pts, 203.pts, ...: the effect skills 100-352 in
// order, four to a puppet and six puppets to a party, so that the parties
// together use every effect id that has a rule. Even-numbered files are meant
// for side A, odd-numbered ones for side B.
void WriteEffectParties(DemoWriter& out) {
    struct Kind {
        uint16_t species;
        uint8_t style;
    };
    static const Kind kKinds[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1}, {4, 1}};
    static const uint16_t kHeldItems[] = {0, 65, 66, 1, 0, 2, 513};
    const int skillCount = kLastEffectId + 1;
    const int partyCount = (skillCount + 23) / 24;
    for (int p = 0; p < partyCount; ++p) {
        PartyMember members[6];
        for (int k = 0; k < 6; ++k) {
            const int n = p * 6 + k;
            PartyMember& m = members[k];
            const Kind& kind = kKinds[size_t(n) % std::size(kKinds)];
            m.species = kind.species, m.style = kind.style;
            m.nickname = "Tester " + std::to_string(n);
            m.level = 30 + n % 5;
            m.heldItem = kHeldItems[size_t(n) % std::size(kHeldItems)];
            for (int i = 0; i < 4; ++i) {
                // Places past the last effect skill take plain skills.
                static const uint16_t kPlainSkills[4] = {1, 3, 6, 7};
                const int e = n * 4 + i;
                m.skills[i] = e < skillCount ? uint16_t(kFirstEffectSkill + e) : kPlainSkills[i];
            }
        }
        const std::string file = std::to_string(kFirstEffectParty + p) + ".pts";
        WritePartyFile(out, file.c_str(), members, p % 2 ? "Opponent" : "Player");
    }
}

}  // namespace

void StampDemoTrainer(PuppetRecord& record, const DemoTrainer& trainer) {
    std::memset(record.ownerName, 0, sizeof record.ownerName);
    std::snprintf(record.ownerName, sizeof record.ownerName, "%s", trainer.name);
    record.ownerId = trainer.id;
    record.ownerSecondId = trainer.secondId;
    record.metYear = trainer.year, record.metMonth = trainer.month, record.metDay = trainer.day;
    record.metHour = trainer.hour, record.metMinute = trainer.minute;
    record.metPlace = trainer.place;
}

DollHeights DemoDollHeights(int species) {
    for (const DemoSpecies& s : kSpecies)
        if (s.id == species && (s.heights[0] != 0 || s.heights[1] != 0)) return {s.heights[0], s.heights[1]};
    return {0, 127};
}

StoredPuppet DemoPreparedDoll(uint16_t species, uint8_t level) {
    PuppetRecord record{};
    InitPuppetRecord(record);
    for (const DemoSpecies& s : kSpecies) {
        if (species == 0 || s.id != species) continue;
        record.species = species;
        record.mark = 1;
        record.exp = BuildExpTables().threshold[s.growthCurve][level];
        std::snprintf(record.nickname, sizeof record.nickname, "%s", s.name);
        record.skills[0] = 1;
    }
    StoredPuppet stored;
    EncodePuppetRecord(&stored, &record);
    return stored;
}

void WriteDataDemoData(DemoWriter& out) {
    WriteDemoParties(out);
    WriteEffectParties(out);
    WriteSkills(out);
    WriteSpecies(out);

    std::string abilities;
    for (size_t i = 0; i < std::size(kAbilities); ++i)
        abilities += std::to_string(i) + "," + kAbilities[i][0] + "," + kAbilities[i][1] + "\r\n";
    out.WriteText(DataFilePath(kDollDataFolder, kAbilityDataFile), abilities);
    out.WriteText(DataFilePath(kDollDataFolder, kTypeChartFile), TypeChartCsv());
    out.WriteText(DataFilePath(kItemDataFolder, kItemDataFile), ItemCsv());

    // Which map objects are active at the start of a new game: all of them.
    out.WriteFile(DataFilePath(kMapDataFolder, kFirstObjectActivityFile), std::vector<uint8_t>(65536, 0xFF));

    // Line n names map n, up to the last demo map; the lines of numbers the
    // demo has no map for are empty (they keep the game's default names).
    std::string mapNames;
    for (int map = 0; map <= kDemoMaps[std::size(kDemoMaps) - 1].number; ++map)
        mapNames += std::string(DemoMapName(map)) + "\r\n";
    out.WriteText(DataFilePath(kNameFolder, kMapNameFile), mapNames);
    // The battle locations: a name and the prefix of their background
    // pictures (the village is location 0, the road location 2).
    std::string locations;
    for (int i = 0; i < kMapLocationCount; ++i)
        locations += std::string(kLocationNames[i]) + ",bg" + std::to_string(i) + "_\r\n";
    out.WriteText(DataFilePath(kNameFolder, kMapLocationNameFile), locations);
}
