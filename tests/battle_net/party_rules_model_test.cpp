// The party rules against a model written from the rules alone, over
// thousands of parties drawn at random from a small pool of species, styles,
// ability slots, effort values, held items and skills chosen to meet every
// rule's edge: every kind of rules and every network rule set must answer
// the model's code.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "battle_net/party_rules.h"
#include "data/item_ids.h"
#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "support/network_fixture.h"

namespace {

// --- The model ----------------------------------------------------------------------------

uint16_t CardSkill(int card) { return GetItemTable().skillId[385 + card]; }

// Compares the skill number as it stands with table entries, so callers skip 0, the empty slot,
// before asking. The puppet's species and style index the tables directly and must be in range.
bool Learnable(const PuppetRecord& p, uint16_t skill) {
    const DollRecord& d = GetDollSpecies(p.species);
    const DollStyle& own = d.styles[p.style];
    for (int i = 0; i < 5; ++i)
        if (d.commonSkills[i] == skill) return true;
    // Style 0's starting skills count for a puppet of any style, while the other style lists count
    // only for its own.
    for (int i = 0; i < 4; ++i)
        if (d.styles[0].startSkills[i] == skill || own.startSkills[i] == skill) return true;
    for (int i = 0; i < 11; ++i)
        if (own.styleSkills[i] == skill) return true;
    for (int i = 0; i < 8; ++i)
        if (own.level70Skills[i] == skill) return true;
    for (int card = 0; card < 128; ++card)
        if (CardSkill(card) == skill && CanLearnSkillCard(card, p.species, p.style)) return true;
    return false;
}

bool Special(uint16_t skill) {
    for (int card = 113; card <= 127; ++card)
        if (CardSkill(card) == skill) return true;
    return false;
}

// Answers 7 at the first skill the puppet can't learn or at its second special one, and 0
// otherwise. The same special skill in two slots counts twice.
int Skills(const PuppetRecord& p) {
    int specials = 0;
    for (int k = 0; k < 4; ++k) {
        const uint16_t s = p.skills[k];
        if (s == 0) continue;
        if (!Learnable(p, s)) return 7;
        if (Special(s) && ++specials == 2) return 7;
    }
    return 0;
}

bool Unusable(const PuppetRecord& p) {
    const DollRecord& d = GetDollSpecies(p.species);
    return d.catalogueNumber == 0 || d.styles[p.style].abilities[p.abilitySlot] == 0;
}

int Sum(const PuppetRecord& p) {
    int sum = 0;
    for (int k = 0; k < 6; ++k) sum += p.effort[k];
    return sum;
}

// kind 0: the current party's full rules; 1: the network's full rules; 2: free.
int ModelRules(const PuppetRecord party[6], int kind, bool plantSameStyleOnly = false) {
    int count = 0;
    if (kind == 2) {
        for (int i = 0; i < 6; ++i) {
            const PuppetRecord& p = party[i];
            if (p.species != 0) ++count;
            // The free rules have no cap of 64 on a single value: 65 in one place passes, while a
            // sum of 131 answers 3. The sum is tested on empty slots too.
            if ((p.species != 0 && Unusable(p)) || Sum(p) > 130) return 3;
            if (p.species != 0)
                if (const int code = Skills(p)) return code;
        }
        // The count comes last here, so two puppets, one with a skill it can't learn, answer 7 and
        // not 4.
        return count < 3 ? 4 : 0;
    }
    // This pass ends before the count is judged. The earliest bad slot decides: item 339 in slot 0
    // answers 6 even when slot 1 has effort 65, but both faults in one slot answer 3.
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord& p = party[i];
        if (p.species != 0) ++count;
        if (p.species != 0 && Unusable(p)) return 3;
        if (Sum(p) > 130) return 3;
        for (int k = 0; k < 6; ++k)
            if (p.effort[k] > 64) return 3;
        if (kind == 1 && (p.heldItem == 339 || p.heldItem == 354)) return 6;
    }
    if (count < 3) return 4;
    for (int i = 0; i < 6; ++i) {
        // The order of j decides between 2 and 5: if slot 0 shares its item with slot 1 and its
        // species and style with slot 2, the answer is 5. Held items are compared on empty slots
        // too, which Draw can leave holding something.
        for (int j = 0; j < 6; ++j) {
            if (j == i) continue;
            const bool same = plantSameStyleOnly ? party[i].style == party[j].style
                                                 : party[i].species == party[j].species && party[i].style == party[j].style;
            if (party[i].species != 0 && same && party[j].species != 0) return 2;
            if (party[i].heldItem != 0 && party[i].heldItem == party[j].heldItem) return 5;
        }
        // Skills wait until slot i has been compared with the other five, so a repeat found from
        // slot 0 wins over a bad skill there, yet that bad skill wins over a repeat between slots
        // 1 and 2.
        if (party[i].species != 0)
            if (const int code = Skills(party[i])) return code;
    }
    return 0;
}

// A party drawn from the pool: mostly valid puppets, each rule broken now
// and then.
void Draw(std::mt19937& random, PuppetRecord party[6]) {
    auto percent = [&] { return int(random() % 100); };
    auto pick = [&](std::initializer_list<int> values) { return *(values.begin() + random() % values.size()); };
    for (int i = 0; i < 6; ++i) {
        PuppetRecord& r = party[i];
        r = PuppetRecord{};
        InitPuppetRecord(r);
        // Each percent() is a fresh draw, made only when the one before failed: 15 in 100 slots
        // are empty and 3 in 100 of the rest, about 2.5 in all, get species 6.
        r.species = uint16_t(percent() < 15 ? 0 : percent() < 3 ? 6 : pick({1, 2, 3, 4, 5}));
        r.style = uint8_t(percent() < 70 ? 0 : pick({1, 2, 3}));
        r.abilitySlot = uint8_t(percent() < 3 ? 1 : 0);
        // About 0.8 in 100 values are 65, which breaks the single cap. The sum limit can be passed
        // with allowed values, as 64 + 64 + 10 = 138.
        for (int k = 0; k < 6; ++k) r.effort[k] = uint8_t(percent() < 60 ? 0 : percent() < 2 ? 65 : pick({10, 20, 30, 64}));
        r.heldItem = uint16_t(percent() < 70 ? 0 : percent() < 10 ? pick({339, 354}) : pick({5, 6, 7, 8, 9}));
        for (int k = 0; k < 4; ++k)
            r.skills[k] = uint16_t(percent() < 50 ? 0 : percent() < 8 ? pick({77, kSpecial1, kSpecial2}) : pick({20, 21}));
    }
}

class PartyRulesModel : public RuleSpeciesTest {};

TEST_F(PartyRulesModel, EveryKindOfRulesAnswersTheModelsCode) {
    std::mt19937 random(20261216);
    int codes[8] = {};
    for (int n = 0; n < 4000; ++n) {
        PuppetRecord party[6]{};
        Draw(random, party);
        StoredPuppet stored[6]{};
        for (int i = 0; i < 6; ++i) EncodePuppetRecord(&stored[i], &party[i]);
        const int tournament = ModelRules(party, 0), full = ModelRules(party, 1), free = ModelRules(party, 2);
        // Counts how often the full network rules gave each code, for the check after the loop.
        // Code 1 has a place in the array, but no path of the model answers it.
        ++codes[full];
        ASSERT_EQ(CheckPuppetPartyRules(party, PartyRulesTournament), tournament) << "party " << n;
        ASSERT_EQ(CheckPuppetPartyRules(party, PartyRulesNetworkFull), full) << "party " << n;
        ASSERT_EQ(CheckPuppetPartyRules(party, PartyRulesNetworkFree), free) << "party " << n;
        ASSERT_EQ(CheckStoredPartyRules(stored, 0), full) << "party " << n;
        ASSERT_EQ(CheckStoredPartyRules(stored, 1), free) << "party " << n;
        ASSERT_EQ(CheckStoredPartyRules(stored, 2), full) << "party " << n;
        // Rule set 3 answers 2 whatever the party holds, while 0 and 2 both mean the full rules.
        ASSERT_EQ(CheckStoredPartyRules(stored, 3), 2) << "party " << n;
    }
    // The pool reaches every code.
    for (int code : {0, 2, 3, 4, 5, 6, 7}) EXPECT_GT(codes[code], 0) << code;
}

// A planted mistake (two puppets of one style counted as repeats whatever
// their species) is caught.
TEST_F(PartyRulesModel, APlantedMistakeInTheModelIsCaught) {
    // The same seed as in the test above, so these are the same 4000 parties and the altered model
    // is the one thing that changed.
    std::mt19937 random(20261216);
    int differ = 0;
    for (int n = 0; n < 4000; ++n) {
        PuppetRecord party[6]{};
        Draw(random, party);
        differ += CheckPuppetPartyRules(party, PartyRulesNetworkFull) != ModelRules(party, 1, true);
    }
    EXPECT_GT(differ, 0);
}

}  // namespace
