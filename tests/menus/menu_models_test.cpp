// Small models of the menus' rules, written from what each rule says rather
// than from the code, run beside the code over tables of cases: whole records
// are compared before and after each call or frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "data/town_map_data.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menu_fixture.h"
#include "draw_compare.h"
#include "field/player_images.h"
#include "framework/fonts.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/encyclopedia.h"
#include "menus/profile.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "menus/ending.h"
#include "menus/town_map.h"
#include "menus/tournament.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// --- New dolls -------------------------------------------------------------------------------

uint32_t ModelThreshold(uint16_t species, int level) {
    // Species from 512 up read the record of species 0, so 600 uses that curve. A curve of 5 or
    // more, or a level outside 0 to 101, answers 0 without touching the table.
    const uint8_t curve = GetDollSpecies(species < 512 ? species : 0).growthCurve;
    if (curve >= 5 || level < 0 || level >= 102) return 0;
    return BuildExpTables().threshold[curve][level];
}

// A new doll: cleared, named, an ability slot drawn until it holds an
// ability, six individual values, the newest skills picked from slot 3 down,
// the level's experience.
PuppetRecord ModelMakePuppet(uint8_t style, uint16_t species, uint8_t level, RandomState& random) {
    PuppetRecord r{};
    InitPuppetRecord(r);
    // Only the lookups fall back to 0; the record keeps the numbers it was given. Species 600 is
    // stored as 600, and style 5 as 5, though both read entry 0.
    const uint16_t s = species < 512 ? species : 0;
    const DollRecord& doll = GetDollSpecies(s);
    const DollStyle& st = doll.styles[style < 4 ? style : 0];
    std::memset(r.nickname, 0, 32);
    for (int i = 0; i < 31 && doll.name[i]; ++i) r.nickname[i] = doll.name[i];
    r.style = style;
    r.species = species;
    r.abilitySlot = 0;
    // Without this check a style with no abilities would keep the loop below drawing forever. Such
    // a style also takes no number from the generator, which matters because the test compares the
    // generators afterwards.
    if (st.abilities[0] || st.abilities[1] || st.abilities[2] || st.abilities[3]) {
        int slot = GetRandom(random, 3);
        while (st.abilities[slot] == 0) slot = GetRandom(random, 3);
        r.abilitySlot = uint8_t(slot);
    }
    r.costume = 0;
    // The top byte is kept and six values of 0 to 15 fill the low 24 bits, the first in bits 0 to
    // 3 and the last in bits 20 to 23. The order of the draws decides which value lands where.
    uint32_t p = r.potentials & 0xFF000000u;
    for (int k = 0; k < 6; ++k) p |= uint32_t(GetRandom(random, 15)) << (4 * k);
    r.potentials = p;
    uint16_t picks[4] = {};
    int next = 3;
    // An id of 0 uses up no slot, and once slot 0 is taken further picks are dropped. The order of
    // the loops below is therefore the priority: style skills, then common skills, then start
    // skills, the last entries of each first.
    const auto pick = [&](uint16_t id) {
        if (next >= 0 && id != 0) picks[next--] = id;
    };
    const int styleLevels[11] = {30, 36, 42, 49, 56, 63, 70, 78, 86, 94, 100};
    const int commonLevels[5] = {7, 10, 14, 19, 24};
    // At level 30, with no empty entries, the first style skill takes slot 3 and the common skills
    // of levels 24, 19 and 14 take slots 2, 1 and 0, which leaves no room for a start skill.
    if (level >= 30)
        for (int k = 10; k >= 0; --k)
            if (styleLevels[k] <= level) pick(st.styleSkills[k]);
    for (int k = 4; k >= 0; --k)
        if (commonLevels[k] <= level) pick(doll.commonSkills[k]);
    for (int k = 3; k >= 0; --k) pick(st.startSkills[k]);
    // Of two equal skills the one in the lower slot stays. Picks of 5, 7, 5, 9 become 5, 7, 0, 9
    // here, and the packing below stores 5, 7, 9, 0.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (picks[i] == picks[j]) picks[j] = 0;
    int out = 0;
    std::memset(r.skills, 0, sizeof r.skills);
    for (uint16_t id : picks)
        if (id) r.skills[out++] = id;
    r.exp = ModelThreshold(species, level);
    return r;
}

// Being above the opponent's level counts as a difference of 0. With no threshold gap, L 50
// against own 40 gives d 10, so (50 + 0 + 50) times 1.0667, cut to 106; with the boost the factor
// is 1.5667 and the result 156.
uint32_t ModelExperienceGain(uint16_t species, uint8_t boost, uint8_t L, uint8_t own) {
    if (species == 0) return 0;
    const int d = std::max(0, L - own);
    const double factor = (boost ? 1.5 : 1.0) + d / 150.0;
    // Unlike ModelThreshold, this gives species from 512 up no thresholds at all instead of those
    // of species 0. At L 255 both thresholds are 0, and so is the gap.
    const auto g = [&](int level) { return species >= 512 || level >= 102 ? 0u : ModelThreshold(species, level); };
    const uint32_t gap = g(L + 1) - g(L);
    return uint32_t((L + gap / (L / 6.0 + 1) + std::floor(d * d / 2.0)) * factor);
}

using MenuModels = MenuTest;

TEST_F(MenuModels, NewDollsAndExperienceFollowTheirRules) {
    // The cases sit on the edges of the rules: levels 29 and 30 around the first style skill, 101
    // and 102 around the end of the thresholds, species 600 and style 5 outside their tables.
    const struct {
        uint8_t style;
        uint16_t species;
        uint8_t level;
    } dolls[] = {{0, 1, 5}, {0, 1, 29}, {0, 1, 30}, {1, 1, 30}, {0, 2, 100}, {2, 3, 70},
                 {0, 600, 10}, {0, 4, 101}, {0, 4, 102}, {5, 5, 12}, {3, 7, 1}};
    for (const auto& c : dolls) {
        for (uint32_t seed : {1u, 77u, 4096u}) {
            // Code and model draw from separate generators with the same seed. Equal states
            // afterwards show that both drew equally often, which equal records alone would not
            // prove.
            RandomState a{}, b{};
            SeedRandom(a, seed);
            SeedRandom(b, seed);
            PuppetRecord code{};
            MakePuppet(c.style, &code, c.species, c.level, a);
            const PuppetRecord model = ModelMakePuppet(c.style, c.species, c.level, b);
            EXPECT_EQ(std::memcmp(&code, &model, sizeof code), 0)
                << "species " << c.species << " style " << int(c.style) << " level " << int(c.level);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the same draws";
        }
    }
    for (uint16_t species : {0, 1, 2, 6, 600})
        for (int boost : {0, 1})
            for (int L : {1, 5, 50, 100, 101, 255})
                for (int own : {1, 40, 100})
                    EXPECT_EQ(CalcExperienceGain(species, uint8_t(boost), uint8_t(L), uint8_t(own)),
                              ModelExperienceGain(species, uint8_t(boost), uint8_t(L), uint8_t(own)))
                        << species << " " << boost << " " << L << " " << own;
}

// --- Operators and the tournament --------------------------------------------------------------

StoredPuppet DollOf(uint16_t species) {
    // Stored dolls are kept encoded, so a test builds one through a record here and reads it back
    // through SpeciesIn. Species 0 stands for an empty place.
    PuppetRecord r{};
    InitPuppetRecord(r);
    r.species = species;
    StoredPuppet s{};
    EncodePuppetRecord(&s, &r);
    return s;
}
uint16_t SpeciesIn(const StoredPuppet& s) {
    PuppetRecord r{};
    DecodePuppetRecord(&s, &r);
    return r.species;
}

// One bit for an id, lowest bit first: id 10 is bit 2 of byte 1. ModelPick reads and clears the
// bits by the same rule.
void Defeat(int id) { Progress.operatorDefeatedBits[id / 8] |= uint8_t(1u << (id % 8)); }

void ModelArrange(DollOperatorRecord& op) {
    if (!op.arrange || op.copyParty) return;
    StoredPuppet party[6]{};
    // Empty places take the form MakeEmptyPuppetSlot gives, because the test compares the stored
    // bytes and not just the decoded species.
    StoredPuppet empty{};
    MakeEmptyPuppetSlot(empty);
    for (auto& p : party) p = empty;
    // An order entry is the place, counted from 1, that the doll goes to; 0 or a number above 6
    // leaves the doll out. Order 0, 2, 0, 1, 0, 3 over species 1 to 6 gives 4, 2, 6 and three
    // empty places. When two dolls name the same place, the later one replaces the earlier.
    for (int k = 0; k < 6; ++k)
        if (op.order[k] >= 1 && op.order[k] <= 6) party[op.order[k] - 1] = op.puppets[k];
    // Gaps close from the front by pulling up the nearest doll behind. With order 6, 6, 1, 0, 0, 2
    // and species 1, 2, 0, 4, 5, 6, the places hold 0, 6, 0, 0, 0, 2 and end as 6, 2 and four
    // empty ones.
    for (int pos = 0; pos < 5; ++pos) {
        if (SpeciesIn(party[pos]) != 0) continue;
        for (int n = pos + 1; n < 6; ++n)
            if (SpeciesIn(party[n]) != 0) {
                party[pos] = party[n];
                party[n] = empty;
                break;
            }
    }
    // After the gaps are closed, an empty first place means that no doll was placed, and the
    // operator then keeps the dolls as they were.
    if (SpeciesIn(party[0]) != 0) std::memcpy(op.puppets, party, sizeof party);
}

// A special entrant goes before the classes. Rounds count from 0 and specialClass from 1, so the
// value 10 is met in round 9. That pick draws no random number and clears the entrant's defeated
// bit, so the test has to compare the bits as well.
void ModelPick(int round, RandomState& random, PickedEntrantRecord& pick, uint8_t* defeated) {
    const TournamentTableRecord& t = TournamentTable;
    for (int i = 0; i < t.counts[5]; ++i)
        if (t.specialClass[i] == round + 1) {
            pick = {5, i};
            const int id = t.ids[5][i];
            if (id < 2048) defeated[id / 8] &= uint8_t(~(1 << (id % 8)));
            return;
        }
    const int klass = round < 10 ? 0 : round < 20 ? 1 : round < 30 ? 2 : round < 40 ? 3 : 4;
    const int n = t.counts[klass];
    // This answer stands when the class has no entrants, in which case nothing is drawn, and also
    // when every entrant of the class is already defeated.
    pick = {0, 0};
    if (n == 0) return;
    // One draw chooses the start; the search then walks on and wraps round to the first entrant
    // not yet defeated. If the draw gives 2 in the class 20 to 24 and 22 is defeated, index 3 is
    // picked. Ids from 2048 up have no bit and count as undefeated.
    const int start = GetRandom(random, n - 1);
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const int id = t.ids[klass][i];
        if (id >= 2048 || !((defeated[id / 8] >> (id % 8)) & 1)) {
            pick = {klass, i};
            return;
        }
    }
}

TEST_F(MenuModels, OperatorPartiesAndTournamentPicksFollowTheirRules) {
    const struct {
        uint8_t arrange, copy;
        uint8_t order[6];
        uint16_t species[6];
    } parties[] = {
        {1, 0, {0, 2, 0, 1, 0, 3}, {1, 2, 3, 4, 5, 6}},
        {1, 0, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}},
        {1, 0, {6, 6, 1, 0, 0, 2}, {1, 2, 0, 4, 5, 6}},
        {1, 0, {3, 0, 5, 0, 0, 0}, {7, 2, 8, 4, 5, 6}},
        {1, 1, {0, 2, 0, 1, 0, 3}, {1, 2, 3, 4, 5, 6}},
        {0, 0, {0, 2, 0, 1, 0, 3}, {1, 2, 3, 4, 5, 6}},
        {1, 0, {1, 2, 3, 4, 5, 6}, {0, 0, 3, 0, 5, 0}},
    };
    for (const auto& c : parties) {
        ClearDollOperator(DollOperator);
        DollOperator.arrange = c.arrange;
        DollOperator.copyParty = c.copy;
        std::memcpy(DollOperator.order, c.order, 6);
        for (int k = 0; k < 6; ++k) DollOperator.puppets[k] = DollOf(c.species[k]);
        // Copied before the call, which changes DollOperator in place. Comparing the whole record
        // also shows that the fields beside the dolls stay untouched.
        DollOperatorRecord model = DollOperator;
        ArrangeOperatorParty();
        ModelArrange(model);
        EXPECT_EQ(std::memcmp(&model, &DollOperator, sizeof model), 0)
            << "order " << int(c.order[0]) << int(c.order[1]) << int(c.order[2]) << int(c.order[3])
            << int(c.order[4]) << int(c.order[5]);
    }

    // The global table gives way to a small one for this test and is put back at the end, since
    // later tests read the same global.
    const TournamentTableRecord savedTable = TournamentTable;
    TournamentTableRecord& t = TournamentTable;
    t = {};
    t.loaded = 1;
    const int16_t class0[] = {10, 11, 12, 3000};
    const int16_t class2[] = {20, 21, 22, 23, 24};
    for (int16_t id : class0) t.ids[0][t.counts[0]++] = id;
    for (int16_t id : class2) t.ids[2][t.counts[2]++] = id;
    t.ids[5][0] = 30, t.specialClass[0] = 10, t.counts[5] = 1;
    // The low three bits of the mask mark 10, 11 and 12 as defeated, and the fourth marks 30 and
    // 22 together. Mask 13 therefore means 10, 12, 30 and 22, while 3000 stays free throughout.
    // Rounds 15 and 45 fall in classes left empty.
    for (int defeatedMask = 0; defeatedMask < 16; ++defeatedMask)
        for (int round : {0, 3, 9, 15, 25, 45})
            for (uint32_t seed : {5u, 6u}) {
                std::memset(Progress.operatorDefeatedBits, 0, sizeof Progress.operatorDefeatedBits);
                for (int i = 0; i < 3; ++i)
                    if (defeatedMask >> i & 1) Defeat(class0[i]);
                if (defeatedMask & 8) Defeat(30), Defeat(22);
                // The model works on its own copy of the bits, so the bit cleared in round 9 can
                // be compared with what the code did to Progress.
                uint8_t bits[sizeof Progress.operatorDefeatedBits];
                std::memcpy(bits, Progress.operatorDefeatedBits, sizeof bits);
                RandomState a{}, b{};
                SeedRandom(a, seed);
                SeedRandom(b, seed);
                PickedEntrantRecord model{};
                PickedEntrant = {};
                PickTournamentOpponent(round, a);
                ModelPick(round, b, model, bits);
                EXPECT_EQ(PickedEntrant.row, model.row) << round << " " << defeatedMask;
                EXPECT_EQ(PickedEntrant.index, model.index) << round << " " << defeatedMask;
                EXPECT_EQ(std::memcmp(bits, Progress.operatorDefeatedBits, sizeof bits), 0);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
            }
    TournamentTable = savedTable;
}

// --- Town map ----------------------------------------------------------------------------------

struct ModelRegion {
    // Cells are 32 units square and numbered row by row. In the first region, 28 columns wide,
    // cell 273 is column 21 of row 9. Its 28 by 19 cells make 532, the bound the model checks
    // before it looks up a place.
    int columns, rows, originX, originY, defaultCell;
};
const ModelRegion kModelRegions[4] = {
    {28, 19, 28, 30, 273}, {17, 17, 208, 60, 178}, {19, 9, 174, 200, 99}, {19, 13, 176, 124, 61}};

// Maps from 512 up have no bit and count as not visited.
bool ModelVisited(int map) { return map < 512 && (Progress.mapBits[map / 8] >> (map % 8) & 1); }
int ModelIcon(int region, int cell) {
    if (cell < 0 || cell >= 532) return 0;
    const TownPlace& p = GetTownMapData().places[region][cell];
    return ModelVisited(p.map) ? p.iconVisited : p.iconUnvisited;
}

struct TownSideEffects {
    // What the input changes outside TownMapState. The test empties the sounds before each frame,
    // but the flags and the map last for the whole visit.
    std::vector<int> sounds;
    uint8_t closeAll = 0, request = 0;
    uint16_t travelMap = 0;
};

// One input frame (state 3) and the drawing's blink step after it.
void ModelTownInput(TownMapStateRecord& s, TownSideEffects& fx) {
    // The count is the number of frames a button has been down, so a press acts on the first frame
    // of a hold only.
    const auto pressed = [](Button b) { return GetButtonCount(b) == 1; };
    const auto held = [](Button b) { return GetButtonCount(b) > 0; };
    const float speed = held(ButtonC) ? 8.0f : 4.0f;
    const int hereRegion = GetTownMapData().region[CurrentMap], hereCell = GetTownMapData().cell[CurrentMap];
    // Looks for the next available region, where a step of 3 modulo 4 means one back. With regions
    // 0, 1 and 3 open, paging down from 1 passes over 2 and lands on 3. The fourth try is the
    // region itself, so with a single one open the cursor is just set back to its starting cell,
    // and the sound is still made.
    const auto reach = [&](int step) {
        fx.sounds.push_back(2);
        int r = s.region;
        for (int i = 0; i < 4; ++i) {
            r = (r + step) % 4;
            if (s.regionAvailable[r]) {
                s.region = r;
                int cell = kModelRegions[r].defaultCell;
                if (r == hereRegion && hereCell != 0) cell = hereCell;
                s.cell = cell;
                // The cursor goes to the middle of the cell: cell 273 in 28 columns gives x 21 *
                // 32 + 16 = 688 and y 9 * 32 + 16 = 304.
                s.x = float(cell % kModelRegions[r].columns * 32 + 16);
                s.y = float(cell / kModelRegions[r].columns * 32 + 16);
                return;
            }
        }
    };
    // Both page buttons in one frame act one after the other, so the region ends where it began,
    // with two sounds and the cursor set back.
    if (s.availableCount > 0) {
        if (pressed(ButtonPageDown)) reach(1);
        if (pressed(ButtonPageUp)) reach(3);
    }
    const ModelRegion& g = kModelRegions[s.region];
    s.moving = 0;
    // Up wins over down and left over right, while the two axes combine. A held direction counts
    // as moving even at the edge, and that holds off the snap below.
    if (held(ButtonUp)) {
        s.moving = 1;
        if (s.y > 0) s.y = std::max(0.0f, s.y - speed);
    } else if (held(ButtonDown)) {
        s.moving = 1;
        if (s.y < g.rows * 32 - 1) s.y = std::min(float(g.rows * 32 - 1), s.y + speed);
    }
    if (held(ButtonLeft)) {
        s.moving = 1;
        s.x = std::max(0.0f, s.x - speed);
    } else if (held(ButtonRight)) {
        s.moving = 1;
        s.x = std::min(float(g.columns * 32 - 1), s.x + speed);
    }
    // Since y stops at rows * 32 - 1 and x at columns * 32 - 1, the divisions cannot name a row or
    // column outside the region.
    s.cell = g.columns * (int(s.y) / 32) + int(s.x) / 32;
    // With no direction held, the cursor is drawn to the middle of a cell whose icon is neither 0
    // nor 1. From x 700 and y 290 in the first region it goes to 688 and 304.
    if (!s.moving && s.cell < 532) {
        const int kind = ModelIcon(s.region, s.cell);
        if (kind != 0 && kind != 1) {
            s.x = float(s.cell % g.columns * 32 + 16);
            s.y = float(s.cell / g.columns * 32 + 16);
        }
    }
    // Travel needs a map opened for it and a place whose map is not 0 and has been visited.
    // Otherwise the button does nothing, not even a sound.
    if (pressed(ButtonConfirm) && s.travel && s.cell < 532) {
        const TownPlace& p = GetTownMapData().places[s.region][s.cell];
        if (p.map != 0 && ModelVisited(p.map)) {
            fx.sounds.push_back(3);
            s.fadeOut = 1;
            s.state = TownMapFading;
            s.nextScene = FieldScene;
            fx.request = 1;
            fx.travelMap = p.map;
            fx.closeAll = 1;
            s.stateAfterFade = TownMapLeaving;
        }
    }
    if (s.state == TownMapInput && pressed(ButtonCancel)) {  // a travel confirmed has left already
        fx.sounds.push_back(4);
        s.fadeOut = 1;
        s.state = TownMapFading;
        s.nextScene = s.returnScene;
        s.stateAfterFade = TownMapLeaving;
    }
    ++s.blink;
}

TEST_F(MenuModels, TownMapInputFollowsItsRules) {
    const uint16_t savedMap = CurrentMap;
    CurrentMap = 23;
    Progress.visitedTowns = 0x0b;  // regions 0, 1 and 3
    // The player's own map counts as visited, so its place passes ModelVisited as a destination.
    Progress.mapBits[23 / 8] |= uint8_t(1u << (23 % 8));
    using Keys = std::vector<Button>;
    const std::vector<std::vector<Keys>> scripts = {
        {{ButtonUp}, {ButtonUp}, {}, {ButtonLeft, ButtonUp}, {}, {ButtonC, ButtonRight}, {ButtonC, ButtonRight}, {}},
        {{ButtonPageDown}, {ButtonDown}, {ButtonDown, ButtonRight}, {}, {ButtonPageUp, ButtonPageDown}, {}},
        {{ButtonPageUp}, {ButtonPageUp}, {ButtonPageUp}, {}, {ButtonConfirm}},
        {{ButtonLeft}, {ButtonLeft}, {ButtonLeft}, {ButtonLeft}, {ButtonLeft}, {ButtonLeft}, {ButtonLeft}, {},
         {ButtonConfirm, ButtonCancel}},
        {{ButtonConfirm}},
        {{ButtonCancel}},
    };
    int visit = 0;
    for (uint8_t travel : {0, 1})
        for (const auto& script : scripts) {
            SCOPED_TRACE("visit " + std::to_string(visit++));
            CloseAllMenusFlag = 0;
            // Cleared for each visit, because the expected side effects start from zero as well.
            PlayerMoveState.fieldItemRequest = 0;
            PlayerMoveState.travelMap = 0;
            OpenTownMap(travel, ItemScene);
            CurrentScene = TownMapScene;
            ASSERT_GT(FramesUntil([] { return TownMapState.state == TownMapInput; }), 0);
            TownSideEffects fx;
            for (const Keys& keys : script) {
                // The model covers the input state only, so the rest of a script is dropped once
                // the map begins to leave.
                if (TownMapState.state != TownMapInput) break;
                // The model starts again from the code's state before each frame, so one mismatch
                // does not carry on into the frames after it.
                TownMapStateRecord model = TownMapState;
                for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
                Frames(1);
                const std::vector<int> heard = Effects();
                fx.sounds.clear();
                // Runs after the real frame because it reads the button counts which that frame
                // worked with.
                ModelTownInput(model, fx);
                // No frame runs between this and the next entry's key downs, so a button named in
                // two entries in a row is held on and not pressed twice.
                for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
                // The fade's first step runs on the next frame.
                EXPECT_EQ(std::memcmp(&model, &TownMapState, sizeof model), 0)
                    << "region " << TownMapState.region << "/" << model.region << " cell " << TownMapState.cell
                    << "/" << model.cell << " x " << TownMapState.x << "/" << model.x << " y "
                    << TownMapState.y << "/" << model.y;
                EXPECT_EQ(heard, fx.sounds);
                EXPECT_EQ(CloseAllMenusFlag, fx.closeAll);
                EXPECT_EQ(PlayerMoveState.fieldItemRequest, fx.request);
                EXPECT_EQ(PlayerMoveState.travelMap, fx.travelMap);
            }
            if (TownMapState.state == TownMapInput) Press(ButtonCancel);
            FramesUntil([] { return CurrentScene != TownMapScene; }, 60);
        }
    CurrentMap = savedMap;
}

// --- Ending parade ---------------------------------------------------------------------------

int ModelStep(int k) {
    // The walk goes through pictures 0, 1, 0, 2, standing between the two strides.
    const int m = k % 4;
    return m == 0 ? 0 : m == 1 ? 1 : m == 2 ? 0 : 2;
}

TEST_F(MenuModels, TheParadeWalkersStandWhereTheirRowsSay) {
    const EndingDollRow saved[8] = {EndingDollTable[0], EndingDollTable[1], EndingDollTable[2], EndingDollTable[3],
                                    EndingDollTable[4], EndingDollTable[5], EndingDollTable[6], EndingDollTable[7]};
    const EndingDollRow rows[8] = {{5, 1, 1, 0}, {6, 2, 2, 1}, {7, 3, 3, 2}, {8, 1, 4, 3},
                                   {9, 2, 0, 0}, {0, 2, 1, 1}, {10, 0, 3, 1}, {11, 2, 4, 2}};
    for (int i = 0; i < 8; ++i) EndingDollTable[i] = rows[i];
    int compared = 0;
    for (int c : {0, 1, 100, 399, 400, 401, 800, 1000, 1327, 2400, 2555, 3000, 5000})
        for (int a : {1, 2})
            for (int pass : {0, 1})
                for (int i = 0; i < 8; ++i) {
                    Ending.frameCounter = c;
                    ParadePlacement code{};
                    const bool drawn = PlaceParadeWalker(i, a, pass, code);
                    const EndingDollRow& d = rows[i];
                    // A row with chara 0 is not drawn. Kind 2 belongs to pass 1 and the other
                    // kinds to pass 0, so a walker shows in one pass at most.
                    bool modelDrawn = d.chara != 0 && ((pass == 1) == (d.kind == 2));
                    // The angle grows by 8 degrees a frame, and the absolute value turns the wave
                    // into hops of up to 16. For row 0 at counter 100 it is 800 degrees, the same
                    // as 80, and 16 * 0.985 is cut to 15.
                    const double angle = M_PI * i + c * M_PI / 22.5;
                    const int h = std::abs(int(std::trunc(16 * (i % 2 == 0 ? std::sin(angle) : std::cos(angle)))));
                    // Kind 1 moves 3 a frame; the others move 4, or 2 with motion 1. Row i sets
                    // off 16 * i frames later, and a divides the way covered. Kind 1 in row 2 at
                    // counter 400 has gone 3 * 368 = 1104, so x is -96 and it is in view; with a
                    // at 2 it is at -648 and is not.
                    int position = d.kind == 1 ? (3 * (c - 16 * i)) / a
                                               : (2 * (c - 16 * i) * (d.motion != 1 ? 2 : 1)) / a;
                    const int x = position - 1200;
                    if (x < -127 || x > 1087) modelDrawn = false;
                    EXPECT_EQ(drawn, modelDrawn) << "c " << c << " row " << i << " pass " << pass;
                    if (!drawn || !modelDrawn) continue;
                    // The step changes every 8 frames with motion 1 and every 16 otherwise. The 8
                    // * i keeps neighbours out of step: row 1 at counter 100 with motion 1 has 108
                    // / 8 = 13, which is step 1.
                    const int step = ModelStep((c + 8 * i) / (d.motion == 1 ? 8 : 16));
                    int row = d.direction;
                    // Motion 4 turns on every 8 frames, and because rows 2 and 3 change places, a
                    // walker starting at 0 shows 0, 1, 3, 2. Motion 2 changes between rows 1 and 2
                    // every 32 frames.
                    if (d.motion == 4) {
                        row = (d.direction + c / 8) % 4;
                        row = row == 2 ? 3 : row == 3 ? 2 : row;
                    } else if (d.motion == 2) {
                        row = 1 + (c / 32) % 2;
                    }
                    int y = pass == 1 ? 360 + 32 : d.kind == 1 ? 360 - 128 : 360 - 16;
                    if (d.motion == 1) y -= 16;
                    if (d.motion == 3) y -= h;
                    EXPECT_EQ(code.x, x);
                    EXPECT_EQ(code.y, y) << "c " << c << " row " << i;
                    // A direction has three pictures, so step 2 in row 3 is frame 11.
                    EXPECT_EQ(code.frame, step + 3 * row) << "c " << c << " row " << i;
                    ++compared;
                }
    for (int i = 0; i < 8; ++i) EndingDollTable[i] = saved[i];
    // Undrawn walkers are skipped above, so this makes sure that enough placements were really
    // compared.
    EXPECT_GT(compared, 30);
}

// --- Encyclopedia --------------------------------------------------------------------------------

TEST_F(MenuModels, EncyclopediaCursorFollowsItsRules) {
    // Only species 1 to 30 keep a catalogue number, which is what the model's count of 30 rests
    // on. The table is shared and read-only to other code, so the old numbers are written back at
    // the end.
    std::vector<uint16_t> saved;
    for (int s = 0; s < kSpeciesCount; ++s) {
        DollRecord& r = const_cast<DollRecord&>(GetDollSpecies(uint32_t(s)));
        saved.push_back(r.catalogueNumber);
        r.catalogueNumber = (s >= 1 && s <= 30) ? uint16_t(s) : 0;
    }
    using Keys = std::vector<Button>;
    const std::vector<Keys> frames = {{ButtonDown},  {ButtonDown},           {ButtonPageDown}, {ButtonPageDown},
                                      {ButtonUp},    {ButtonDown, ButtonUp}, {ButtonPageUp},   {},
                                      {ButtonPageDown, ButtonDown}, {ButtonPageDown}, {ButtonPageDown}, {ButtonDown},
                                      {ButtonPageUp, ButtonUp}, {ButtonPageUp}, {ButtonPageUp}, {ButtonUp}};
    EncyclopediaCursor = {};
    for (int visit = 0; visit < 2; ++visit) {
        OpenEncyclopedia(EncyclopediaCaughtList);
        CurrentScene = EncyclopediaScene;
        ASSERT_GT(FramesUntil([] { return Encyclopedia.state == EncyclopediaInput; }), 0);
        for (const Keys& keys : frames) {
            EncyclopediaCursorRecord m = EncyclopediaCursor;
            std::vector<int> sounds;
            for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], true);
            Frames(1);
            // A hold acts on its first frame and repeats after 24: with every at 8 on frames 25,
            // 33 and 41, with 16 on frames 33 and 49.
            const auto rep = [](Button b, int every) {
                const int n = GetButtonCount(b);
                return n == 1 || (n > 24 && n % every == 1);
            };
            const int count = 30, rows = 7;
            // The four buttons are taken in this order within one frame, each working on the
            // cursor the one before left. Up and down together thus step up and back down, with
            // two sounds, unless the cursor was already at the top.
            if (rep(ButtonUp, 8) && m.cursor > 0) {
                if (--m.cursor < m.scroll) --m.scroll;
                sounds.push_back(2);
            }
            if (rep(ButtonDown, 8) && m.cursor < count - 1) {
                // The list scrolls as the cursor reaches the seventh row, so it rests in the first
                // six: going from 5 to 6 with scroll 0 sets scroll to 1.
                if (++m.cursor == m.scroll + rows - 1) ++m.scroll;
                sounds.push_back(2);
            }
            if (rep(ButtonPageDown, 16) && m.cursor < count - 1) {
                m.cursor = std::min(m.cursor + 10, count - 1);
                // Puts the cursor on the sixth row: a page down from 0 gives cursor 10 and scroll
                // 5. From 25 the move is cut to 29, with scroll 24.
                if (m.cursor > m.scroll + rows - 2) m.scroll = m.cursor - rows + 2;
                sounds.push_back(2);
            }
            if (rep(ButtonPageUp, 16) && m.cursor > 0) {
                m.cursor = std::max(m.cursor - 10, 0);
                if (m.cursor < m.scroll) m.scroll = m.cursor;
                sounds.push_back(2);
            }
            for (Button b : keys) SetScriptedKey(LiveKeyConfig.keyCodes[b], false);
            EXPECT_EQ(EncyclopediaCursor.cursor, m.cursor);
            EXPECT_EQ(EncyclopediaCursor.scroll, m.scroll);
            EXPECT_EQ(Effects(), sounds);
            // The bar runs from 76 at the first entry to 488 at the last. The division is cut
            // before doubling, so cursor 10 gives 71 and the bar stands at 218.
            EXPECT_EQ(EncyclopediaBarY(), 2 * int(std::trunc(m.cursor * 206.0 / (count - 1))) + 76);
        }
        Press(ButtonCancel);
        FramesUntil([] { return CurrentScene != EncyclopediaScene; }, 60);
    }
    for (int s = 0; s < kSpeciesCount; ++s)
        const_cast<DollRecord&>(GetDollSpecies(uint32_t(s))).catalogueNumber = saved[size_t(s)];
}

// --- Profile ---------------------------------------------------------------------------------

std::string FullWidth(int64_t value, int digits) {
    char text[64];
    FormatFullWidthNumber(text, sizeof text, int32_t(value), digits);
    return text;
}
// Here x is the right edge: the text's width is taken off first, so numbers of any length end in
// line.
void EndingAt(int x, int y, const std::string& text, int font) {
    DrawText(x - GetTextWidth(text.c_str(), int(text.size()), font), y, text.c_str(), MakeColor(0, 0, 0), font);
}

// The profile's frame as its layout gives it.
void ModelProfileFrame(int caught, int32_t alpha) {
    const uint32_t black = MakeColor(0, 0, 0);
    // The texts and icons go on HalfScreen, which is stretched over MainScreen only after the
    // player's picture. The order of the calls counts, because the draw lists are compared as
    // sequences.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, Profile.base, 1);
    // The name may fill all 32 bytes with no terminator; the extra byte supplies one.
    char name[33] = {};
    std::memcpy(name, Progress.playerName, 32);
    DrawText(50, 52, name, black, GetLargeFont(-1));
    EndingAt(252, 84, FullWidth(caught, 1), GetLargeFont(0));
    EndingAt(252, 116, FullWidth(Progress.money, 1) + "\x89\x7e", GetLargeFont(-4));
    EndingAt(252, 146, FullWidth(Progress.playerId, 6), GetLargeFont(0));
    const uint64_t f = Progress.playTimeFrames;
    // An hour is 216000 frames and a minute 3600, so 216031 shows 1 hour and 0 minutes, and its 31
    // frames over choose the first of the two signs between them. From 10000 hours on, the display
    // stays at 9999 and 59.
    uint64_t hours = f / 216000, minutes = f % 216000 / 3600;
    if (hours > 9999) hours = 9999, minutes = 59;
    EndingAt(252, 178, FullWidth(int64_t(hours), 2) + (f % 60 > 30 ? "\x81\x46" : "\x81\x40") + FullWidth(int64_t(minutes), 2),
             GetLargeFont(0));
    EndingAt(150, 232, FullWidth(Progress.battleCount, 1) + " battles", GetLargeFont(0));
    EndingAt(252, 232, FullWidth(Progress.winCount, 1) + " wins", GetLargeFont(0));
    EndingAt(150, 258, "Win-rate (last 30)", GetMediumFont(0));
    char rate[32];
    // The rate comes from the game's own GetWinRate, so this checks how and where it is written
    // and not how it is worked out.
    std::snprintf(rate, sizeof rate, "%.2f%%", double(GetWinRate()));
    EndingAt(252, 258, rate, GetMediumFont(0));
    // All six places are drawn, the empty ones too, with the icon for whatever species they decode
    // to.
    for (int slot = 0; slot < 6; ++slot) {
        PuppetRecord r{};
        DecodePartyPuppet(uint32_t(slot), &r);
        DrawImageRotated(82 + 64 * slot, 312, 1.0, 0.0, GetDollIconHandle(r.species), 1);
    }
    SetDrawTarget(MainScreen);
    int w = 0, h = 0;
    GetImageSize(Profile.back, &w, &h);
    DrawImageStretched(18, 16, 18 + 2 * w, 16 + 2 * h, Profile.back, 1);
    const int player = StandImageTable[Progress.sex == 0 ? 1000 : 1001][0];
    GetImageSize(player, &w, &h);
    if (Settings.picture == 1) {
        // Taking off half the height keeps the feet at 890 for a picture of any size. The
        // half-size picture below takes off a quarter and stands at 720.
        DrawImageRotated(720, 890 - h / 2, 1.0, 0.0, player, 1);
    } else {
        DrawImageRotated(680, 890 - h / 2, 1.0, 0.0, player, 1);
        GetImageSize(Profile.favourite, &w, &h);
        if (Settings.picture == 0) {
            DrawImageRotated(840, 890 - h / 2, 1.0, 0.0, Profile.favourite, 1);
        } else {
            SetSampleFilter(1);
            DrawImageRotated(840, 720 - h / 4, 0.5, 0.0, Profile.favourite, 1);
            // The filter stays set until it is changed, so it is put back before the next picture
            // is drawn.
            SetSampleFilter(0);
        }
    }
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
    if (alpha > 0) {
        FillImage(FadeOverlay, 0, 0, 0, 255);
        SetBlendMode(kBlendAlpha, alpha);
        DrawImage(0, 0, FadeOverlay, 0);
        SetBlendMode(kBlendAlpha, 255);
    }
}

// Text glyph pictures are cut again when a glyph is first met: they are set
// to 0 on both sides; every other picture is compared.
std::vector<DrawCommand> GlyphsAsZero(std::vector<DrawCommand> list, const std::vector<int>& known) {
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && std::find(known.begin(), known.end(), c.image) == known.end()) c.image = 0;
    return list;
}

TEST_F(MenuModels, EveryProfileFrameDrawsItsLayout) {
    // The frame counts cover an hour with 31 frames over, less than a second, the cap at 10000
    // hours, and 61 minutes, which must show as 1 hour and 1 minute.
    const struct {
        uint8_t picture, flag105, sex;
        uint32_t money;
        uint64_t frames;
    } cases[] = {{0, 1, 0, 1234, 216031}, {1, 1, 1, 0, 59}, {2, 1, 0, 9999999, 216000ull * 10000},
                 {2, 0, 1, 50, 3600 * 61}, {0, 0, 0, 7, 31}};
    int compared = 0;
    for (const auto& c : cases) {
        Settings.picture = c.picture;
        SetStoryFlag(105, c.flag105);
        Progress.sex = c.sex;
        Progress.money = c.money;
        Progress.playTimeFrames = c.frames;
        Progress.favouriteSpecies = 3;
        Progress.battleCount = 12, Progress.winCount = 7;
        for (int visit = 0; visit < 2; ++visit) {
            OpenProfile();
            CurrentScene = ProfileScene;
            for (int frame = 0; frame < 40 && CurrentScene == ProfileScene; ++frame) {
                // One frame of cancel at 20 lets a visit of forty frames take in the opening, the
                // resting page and the fade out.
                if (frame == 20) SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], true);
                Frames(1);
                if (frame == 20) SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
                // Copied before the model makes any draw calls of its own.
                const std::vector<DrawCommand> drawn = GetDrawTrace();
                // Until loading is over there is no page to compare, and after the scene has
                // changed the trace no longer belongs to it.
                if (Profile.state <= MenuLoad || CurrentScene != ProfileScene) continue;
                // A picture left out of this list would be taken for a glyph and its handle would
                // go uncompared. The handles are read on each frame, as opening the profile can
                // change them.
                const std::vector<int> known = {Profile.back, Profile.base, Profile.favourite, FadeOverlay, HalfScreen,
                                                StandImageTable[c.sex == 0 ? 1000 : 1001][0]};
                std::vector<int> icons(std::begin(CommonImages.dollIcons), std::end(CommonImages.dollIcons));
                std::vector<int> all = known;
                all.insert(all.end(), icons.begin(), icons.end());
                // The frame began in the blend state the frame before left.
                if (!drawn.empty()) SetBlendMode(drawn[0].blendMode, drawn[0].blendLevel);
                // The dispatcher counts the frame after the scene has drawn it.
                --Progress.playTimeFrames;
                const std::vector<DrawCommand> model =
                    ModelDrawList([&] { ModelProfileFrame(Profile.caught, Profile.fadeAlpha); });
                ++Progress.playTimeFrames;
                EXPECT_EQ(DrawListDifference(GlyphsAsZero(drawn, all), GlyphsAsZero(model, all)), "")
                    << "picture " << int(c.picture) << " frame " << frame;
                ++compared;
            }
        }
    }
    // Ten visits are made, so this asks for more than ten compared frames a visit on average and
    // fails if the page hardly showed.
    EXPECT_GT(compared, 100);
}

}  // namespace
