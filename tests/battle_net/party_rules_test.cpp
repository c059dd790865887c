// The party rules of network and tournament battles, from a table of
// parties on species made for the test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle_net/party_rules.h"
#include "support/network_fixture.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/settings.h"
#include "support/table_edits.h"

namespace {

// A puppet given as "species/style" plus changes.
struct P {
    // The tables fill these by position, so the order of the fields matters: {1, 0, 0, 65} is
    // species 1, style 0, no item and a first effort value of 65.
    uint16_t species = 0;
    uint8_t style = 0;
    uint16_t item = 0;
    uint8_t effort0 = 0;
    uint8_t effort1 = 0;
    uint16_t skill = 20;
    uint16_t skill2 = 0;
    uint8_t abilitySlot = 0;
};

PuppetRecord Make(const P& p) {
    PuppetRecord r{};
    InitPuppetRecord(r);
    r.species = p.species;
    // An empty slot keeps the plain initialised record. Without this return it would carry the
    // default skill 20.
    if (!p.species) return r;
    r.style = p.style;
    r.heldItem = p.item;
    r.effort[0] = p.effort0;
    r.effort[1] = p.effort1;
    r.skills[0] = p.skill;
    r.skills[1] = p.skill2;
    r.abilitySlot = p.abilitySlot;
    return r;
}

struct Case {
    const char* what;
    std::vector<P> party;
    int tournament, full, free;  // codes under the three kinds of rules
};

TEST_F(RuleSpeciesTest, CodesFromATableOfParties) {
    // Where the columns differ, the order of checks or the kind of rules is at work. With effort
    // 65 and two puppets, the full rules meet the effort first and answer 3; the free rules cap
    // only the sum, let 65 pass and answer 4 for the count.
    const Case cases[] = {
        {"three different puppets", {{1}, {2}, {3}}, 0, 0, 0},
        {"empty slots between puppets", {{1}, {}, {2}, {}, {3}}, 0, 0, 0},
        {"two puppets only", {{1}, {2}}, 4, 4, 4},
        {"effort 65 comes before the count", {{1, 0, 0, 65}, {2}}, 3, 3, 4},
        {"effort sum over 130", {{1, 0, 0, 64, 67}, {2}, {3}}, 3, 3, 3},
        {"not listed", {{1}, {2}, {6}}, 3, 3, 3},
        {"no ability", {{1}, {2}, {3, 0, 0, 0, 0, 20, 0, 1}}, 3, 3, 3},
        {"same species, other styles", {{1, 0}, {1, 1, 0, 0, 0, 21}, {2}}, 0, 0, 0},
        {"same species and style", {{1}, {1}, {2}}, 2, 2, 0},
        {"same held item", {{1, 0, 5}, {2, 0, 5}, {3}}, 5, 5, 0},
        {"item 354", {{1, 0, 354}, {2}, {3}}, 0, 6, 0},
        {"item 339", {{1, 0, 339}, {2}, {3}}, 0, 6, 0},
        {"a skill it can't learn", {{1}, {2, 0, 0, 0, 0, 77}, {3}}, 7, 7, 7},
        {"another style's skill", {{1}, {2, 0, 0, 0, 0, 21}, {3}}, 7, 7, 7},
        {"one special skill", {{1, 1, 0, 0, 0, kSpecial1}, {2}, {3}}, 0, 0, 0},
        {"two special skills", {{1, 1, 0, 0, 0, kSpecial1, kSpecial2}, {2}, {3}}, 7, 7, 7},
    };
    for (const Case& c : cases) {
        PuppetRecord party[6]{};
        // Parties shorter than six are filled up with empty puppets, since the checks read six
        // slots.
        for (int i = 0; i < 6; ++i) party[i] = Make(i < int(c.party.size()) ? c.party[size_t(i)] : P{});
        EXPECT_EQ(CheckPuppetPartyRules(party, PartyRulesTournament), c.tournament) << c.what;
        EXPECT_EQ(CheckPuppetPartyRules(party, PartyRulesNetworkFull), c.full) << c.what;
        EXPECT_EQ(CheckPuppetPartyRules(party, PartyRulesNetworkFree), c.free) << c.what;
        // The same party in its encoded form must give the same codes, now chosen by rule set
        // number: 0 and 2 full, 1 free, and 3 answering 2 for every row.
        StoredPuppet stored[6]{};
        for (int i = 0; i < 6; ++i) EncodePuppetRecord(&stored[i], &party[i]);
        EXPECT_EQ(CheckStoredPartyRules(stored, 0), c.full) << c.what;
        EXPECT_EQ(CheckStoredPartyRules(stored, 1), c.free) << c.what;
        EXPECT_EQ(CheckStoredPartyRules(stored, 2), c.full) << c.what;
        EXPECT_EQ(CheckStoredPartyRules(stored, 3), 2) << c.what;
    }
}

TEST_F(RuleSpeciesTest, TheCurrentPartyAndTheNetworkPartyAreChecked) {
    for (uint32_t i = 0; i < 6; ++i) {
        // Three different puppets, the first holding item 354, which the tournament rules allow
        // and the full network rules refuse with 6.
        PuppetRecord r = Make(i < 3 ? P{uint16_t(i + 1), 0, uint16_t(i == 0 ? 354 : 0)} : P{});
        SetPartyPuppet(i, i < 3 ? &r : nullptr);
    }
    EXPECT_EQ(CheckPartyRules(), 0);
    Progress.networkTeam = 0;
    Settings.networkRules = 0;
    EXPECT_EQ(CheckNetworkParty(), 6);
    // The same party passes once the free rules are chosen, as they don't look at held items.
    Settings.networkRules = 1;
    EXPECT_EQ(CheckNetworkParty(), 0);
    Progress.networkTeam = 2;  // an empty row of the last box
    EXPECT_EQ(CheckNetworkParty(), 4);
}

TEST_F(RuleSpeciesTest, PuppetsFromOutsideMustBeWellFormed) {
    // An empty puppet counts as well formed, so a party with free slots isn't refused for them.
    EXPECT_TRUE(IsPuppetWellFormed(Make(P{})));
    EXPECT_TRUE(IsPuppetWellFormed(Make(P{1})));
    struct Bad {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(PuppetRecord&);
    };
    const Bad bad[] = {
        {"species", [](PuppetRecord& r) { r.species = 512; }},
        {"style", [](PuppetRecord& r) { r.style = 4; }},
        {"ability slot", [](PuppetRecord& r) { r.abilitySlot = 4; }},
        {"mark", [](PuppetRecord& r) { r.mark = 6; }},
        {"item", [](PuppetRecord& r) { r.heldItem = 1024; }},
        {"skill", [](PuppetRecord& r) { r.skills[3] = 1024; }},
        {"nickname", [](PuppetRecord& r) { std::memset(r.nickname, 'a', sizeof r.nickname); }},
        {"owner", [](PuppetRecord& r) { std::memset(r.ownerName, 'a', sizeof r.ownerName); }},
    };
    for (const Bad& b : bad) {
        // A fresh good puppet for each row, so that the one spoilt field is the sole reason for
        // refusal. The two name rows fill the whole array and leave no ending zero.
        PuppetRecord r = Make(P{1});
        b.spoil(r);
        EXPECT_FALSE(IsPuppetWellFormed(r)) << b.what;
    }
    // Style 2 is within range, so this refusal must come from the species' own table, where the
    // style's kind is now 0.
    EditDollSpeciesForTest(1).styles[2].kind = 0;
    PuppetRecord r = Make(P{1, 2});
    EXPECT_FALSE(IsPuppetWellFormed(r)) << "a style the species lacks";
}

}  // namespace
