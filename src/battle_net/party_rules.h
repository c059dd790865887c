// The party rules of rule-bound battles (network battles and tournaments),
// and the well-formedness checks that every puppet from outside (a peer's
// record, a replay) passes before the battle uses it.
//
#pragma once

#include <cstdint>

#include "data/puppet.h"

// What the checks answer: 0 valid, else the code of the network menu's error
// page that says what breaks the rules.
enum PartyRuleResult : int {
    PartyRulesMet = 0,
    PartyRepeatsPuppets = 2,     // two puppets of one species and style
    PartyUnusablePuppet = 3,     // not listed, no ability, or its stat points over the limits
    PartyTooFewPuppets = 4,      // fewer than three
    PartyRepeatsHeldItem = 5,    // two puppets hold the same item
    PartyUnusableHeldItem = 6,   // an item no network battle allows
    PartyUnusableSkill = 7,      // a skill it can't learn, or a second special skill
};

enum PartyRuleKind : uint8_t {
    PartyRulesTournament = 0,  // the full rules, items 339 and 354 allowed
    PartyRulesNetworkFull = 1, // the full rules of rule sets 0 and 2
    PartyRulesNetworkFree = 2, // the free rules of rule set 1
};

// The rules on six plain puppets (species 0: an empty slot); a rule kind
// outside the list answers PartyRepeatsPuppets.
int CheckPuppetPartyRules(const PuppetRecord puppets[6], PartyRuleKind kind);
// The current party by the full rules (before a tournament battle).
int CheckPartyRules();
// The names of the network rule sets 0-2, as the network settings show them.
extern const char* const kNetworkRuleNames[3];
// Six stored puppets by the network rule set `ruleSet`: 0 and 2 the full
// rules, 1 the free rules, any other value 2.
int CheckStoredPartyRules(const StoredPuppet puppets[6], uint32_t ruleSet);
// The network party by the rule set of the settings.
int CheckNetworkParty();

// A puppet's fields are inside their ranges: species, style (one the species
// has), ability slot, mark, skills and held item are valid ids, and both names
// end inside their fields. An empty puppet (species 0) is always well formed.
bool IsPuppetWellFormed(const PuppetRecord& puppet);
