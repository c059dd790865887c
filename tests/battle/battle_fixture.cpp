/*
 * Writes small species, skill, type and item tables into a temporary folder and builds battles on
 * top of them. A global test environment creates the folder before the first test, makes it the
 * game folder and deletes it after the last. Puppet specs become slots through the game's own
 * record and refresh calls, and six slots fill each side. Starting a battle first resets the
 * services, log and field that battles share; the tests then advance it frame by frame or send
 * puppets out directly.
 */
#include "battle_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <fstream>

#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Binary mode keeps the record bytes and the CSV line ends exactly as given. The stream does not
// create folders, so the parents are made first.
void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

// The base values are stored in list order: HP, FoAtk, FoDef, SpAtk, SpDef, Speed. So {50, 60, 50,
// 60, 70, 60} puts 70, the SpDef base, in baseStats[4].
DollStyle Style(uint8_t type1, uint8_t type2, std::initializer_list<int> base, uint16_t ability) {
    DollStyle st{};
    std::memset(&st, 0, sizeof st);
    st.kind = 1;
    st.type1 = type1;
    st.type2 = type2;
    int i = 0;
    for (int b : base) st.baseStats[i++] = uint8_t(b);
    st.abilities[0] = ability;
    st.startSkills[0] = 1;
    st.startSkills[1] = 2;
    st.sizeClass = 4;
    return st;
}

// The species and skills the battle tests use, written as the game's binary
// tables; everything else is empty.
void WriteFixtureTables(const std::filesystem::path& root) {
    // A record's position in the file is its id, so the vector spans the whole id range and
    // unlisted species stay zero.
    std::vector<DollRecord> dolls(kSpeciesCount);
    std::memset(dolls.data(), 0, dolls.size() * sizeof(DollRecord));
    auto species = [&](uint16_t id, const char* name, const DollStyle& style) {
        DollRecord& r = dolls[id];
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.growthCurve = 2;
        r.catalogueNumber = id;
        r.styles[0] = style;
    };
    species(kPlainSpecies, "Testling", Style(4, 0, {50, 60, 50, 60, 70, 60}, 1));
    species(kDisguiseSpecies, "Masker", Style(10, 0, {50, 50, 50, 50, 50, 50}, 284));
    species(kFormSpecies, "Shifter", Style(3, 7, {50, 40, 40, 40, 40, 40}, 311));
    // The species whose stats and types the forms borrow: the same in every style.
    auto form = [&](uint16_t id, uint8_t type1, uint8_t type2, uint8_t stat) {
        // species() fills style 0 only, so it has to run before the loop copies that style over
        // the others. The HP base stays 50 whatever stat is passed: form 300 gets 50, then five
        // times 100.
        species(id, "Form", Style(type1, type2, {50, stat, stat, stat, stat, stat}, 0));
        for (DollStyle& st : dolls[id].styles) st = dolls[id].styles[0];
    };
    form(131, 5, 0, 50);
    form(300, 2, 13, 100);
    form(301, 3, 0, 80);
    form(302, 8, 0, 90);
    form(303, 9, 0, 70);
    WriteFile(root / "dat/rv_dat6/doll/DollData.dbs", dolls.data(), dolls.size() * sizeof(DollRecord));

    std::vector<SkillRecord> skills(kSkillCount);
    std::memset(skills.data(), 0, skills.size() * sizeof(SkillRecord));
    // Ids 1 and 2 match the start skills in Style() and the skills MakePuppet() gives, so changing
    // them here means changing them there too.
    auto skill = [&](uint16_t id, const char* name, uint8_t sp) {
        std::snprintf(skills[id].name, sizeof skills[id].name, "%s", name);
        skills[id].sp = sp;
        skills[id].power = 40;
        skills[id].accuracy = 100;
        skills[id].targetKind = 1;
    };
    skill(1, "Strike", 10);
    skill(2, "Gust", 20);
    WriteFile(root / "dat/rv_dat6/doll/SkillData.sbs", skills.data(), skills.size() * sizeof(SkillRecord));

    // The type chart in halves (2 = normal): type 1 hits Nature (4) twice as
    // hard, type 2 half as hard, type 3 not at all; type 6 doubles against 3
    // and against 7, so four times against the Water/Wind species.
    int chart[kTypeCount][kTypeCount];
    for (auto& row : chart)
        for (int& cell : row) cell = 2;
    chart[1][4] = 4;
    chart[2][4] = 1;
    chart[3][4] = 0;
    chart[6][3] = 4;
    chart[6][7] = 4;
    // A header line, then one labelled row per attacking type with a column per target type. Row 1
    // begins t1,2,2,2,2,4, the last of these being column 4.
    std::string csv = "type\r\n";
    for (int r = 0; r < kTypeCount; ++r) {
        csv += "t" + std::to_string(r);
        for (int c = 0; c < kTypeCount; ++c) csv += "," + std::to_string(chart[r][c]);
        csv += "\r\n";
    }
    WriteFile(root / "dat/rv_dat6/doll/Compatibility.csv", csv.data(), csv.size());

    // A few items with names, pockets and flag H for the item-moving skills;
    // every other id keeps the defaults (no name, pocket 0, flag H 0).
    struct FixtureItem {
        int id;
        std::string name;
        int pocket;
        int flagH;
    };
    std::vector<FixtureItem> items = {
        {kFixtureItemKept, "Amulet", 0, 0},
        {kFixtureItemLoose, "Trinket", 0, 1},
        {kFixtureItemKeptHerb, "Keepsake Herb", 2, 0},
        {kFixtureItemOtherPocket, "Pebble", 1, 1},
    };
    // The herbs that a taken item can be used as, all loose: "Herb148" ...
    for (int id : {148, 149, 150, 151, 152, 153, 154, 155, 156, 161, 165, 166, 167, 168, 169, 170, 171, 172, 173,
                   177, 180, 189})
        items.push_back({id, "Herb" + std::to_string(id), 2, 1});
    // Sized by the highest item id, 603, which gives 604 rows. The loop below indexes by id, so an
    // item with a larger id needs a larger size here.
    std::vector<std::string> rows(kFixtureItemOtherPocket + 1);
    // Ids without an item still get a row holding just their number, which keeps row position and
    // id in step.
    for (size_t id = 0; id < rows.size(); ++id) rows[id] = std::to_string(id);
    // Trinket becomes 601,Trinket,100,0,0,0,0,0,0,0,1,- with the pocket as the fourth field and
    // flag H as the eleventh.
    for (const FixtureItem& item : items)
        rows[size_t(item.id)] = std::to_string(item.id) + "," + item.name + ",100," + std::to_string(item.pocket) +
                                ",0,0,0,0,0,0," + std::to_string(item.flagH) + ",-";
    std::string itemCsv = "items\r\n";
    for (const std::string& row : rows) itemCsv += row + "\r\n";
    WriteFile(root / "dat/rv_dat6/item/ItemData.csv", itemCsv.data(), itemCsv.size());
}

class BattleDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/battle-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        WriteFixtureTables(root_);
        SetGameFolder(root_.string());
        SetLogEcho(false);  // the name tables are missing on purpose
    }
    void TearDown() override {
        SetGameFolder(".");
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
};

// Registered during static initialisation, ahead of RUN_ALL_TESTS, so that SetUp runs before the
// first test. GoogleTest owns the environment and deletes it; the variable exists only for its
// initialiser.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BattleDataEnvironment);

}  // namespace

PuppetSlot MakePuppet(const PuppetSpec& spec) {
    PuppetRecord record{};
    std::memset(&record, 0, sizeof record);
    InitPuppetRecord(record);
    record.species = spec.species;
    std::snprintf(record.nickname, sizeof record.nickname, "%s", spec.name);
    // The level is given as experience, cubed to suit growth curve 2: level 50 becomes 125000.
    record.exp = uint32_t(spec.level) * uint32_t(spec.level) * uint32_t(spec.level);
    record.heldItem = spec.heldItem;
    record.skills[0] = 1;
    record.skills[1] = 2;
    PuppetSlot slot{};
    std::memset(&slot, 0, sizeof slot);
    CopyAndRefreshSlot(slot, &record, 1);
    // Has to follow the refresh, which would otherwise set the HP again. 0 makes a fainted puppet.
    if (spec.hp >= 0) slot.hp = int16_t(spec.hp);
    return slot;
}

// All six slots start as empty level 1 puppets, and the given ones then replace them from the
// front. Puppets past the sixth are ignored.
std::vector<PuppetSlot> MakeParty(const std::vector<PuppetSpec>& puppets) {
    std::vector<PuppetSlot> party(6);
    for (PuppetSlot& slot : party) MakeLevel1Puppet(slot);
    for (size_t i = 0; i < puppets.size() && i < 6; ++i) party[i] = MakePuppet(puppets[i]);
    return party;
}

HeadlessBattle::HeadlessBattle(const std::vector<PuppetSpec>& party0, const std::vector<PuppetSpec>& party1,
                               uint32_t seed, BattleType battleType) {
    ResetBattleSceneServices();
    ClearHeadlessBattleLog();
    GetFieldState() = FieldState{};
    FillBattleSide(0, "Player", MakeParty(party0).data());
    FillBattleSide(1, "Rival", MakeParty(party1).data());
    StartBattleRules(battleType, FieldScene, 0, seed);
}

HeadlessBattle::~HeadlessBattle() { ResetBattleSceneServices(); }

bool HeadlessBattle::StepFrame() {
    ++frames;
    return RunBattlePhaseFrame();
}

// The condition is tested before each frame, so one that already holds costs no frame. The last
// test after the loop counts a condition reached on exactly the final allowed frame.
bool HeadlessBattle::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrame();
    }
    return done();
}

bool HeadlessBattle::StepToPhase(BattlePhase phase, int maxFrames) {
    return StepUntil([&] { return Phase() == uint8_t(phase); }, maxFrames);
}

// Overwrites only the first two queue entries; whatever stood behind them stays queued.
void HeadlessBattle::QueueEndOfTurn() {
    BattleState& state = GetBattleState();
    state.switchFirst = &GetBattleSide(0);
    state.switchSecond = &GetBattleSide(1);
    state.endOfTurnStep = 0;
    uint8_t* queue = GetBattlePhaseQueue();
    queue[0] = uint8_t(BattlePhase::PhaseEndOfTurn);
    queue[1] = uint8_t(BattlePhase::PhaseTurnStart);
}

bool HeadlessBattle::RunEndOfTurn(int maxFrames) {
    QueueEndOfTurn();
    return StepUntil([&] { return Phase() != uint8_t(BattlePhase::PhaseEndOfTurn); }, maxFrames);
}

// The index has to be set before loading, since the battler is loaded from the slot it names. Slot
// 0 is taken even if its puppet has fainted, whereas the normal opening picks the first one able
// to fight.
void HeadlessBattle::SendOutFirst() {
    for (int s = 0; s < 2; ++s) {
        BattleSide& side = GetBattleSide(s);
        side.activeIndex = 0;
        LoadActiveBattler(side);
        side.battler.onField = 1;
    }
}

// The call that answers 0 is counted: answers of 1, 1, 0 give 3. The battle's own frame counter is
// not touched.
int HeadlessBattle::RunRoutine(const std::function<int()>& routine, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame)
        if (routine() == 0) return frame;
    return -1;
}
