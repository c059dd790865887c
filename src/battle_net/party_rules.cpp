/*
 * Decides whether a party of six puppets may enter a rule-bound battle, and whether a single
 * puppet's fields are in range. The entry points decode stored puppets into plain records, pick a
 * rule kind and hand over to the full or the free check, which return the code of the first broken
 * rule they meet. Since they stop there, the order of the tests decides which error is reported.
 * The range check stands apart and is not called by the rule checks.
 */
#include "battle_net/party_rules.h"

#include <cstring>

#include "battle_net/network_session.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"

namespace {

constexpr int kSkillCards = 128;
constexpr int kFirstSpecialCard = 113;

uint16_t CardSkill(int card) { return GetItemTable().skillId[kFirstSkillCard + card]; }

bool Listed(const PuppetRecord& p) { return GetDollSpecies(p.species).catalogueNumber != 0; }

bool HasAbility(const PuppetRecord& p) {
    const DollRecord& doll = GetDollSpecies(p.species);
    // The masks keep both indexes within 0 to 3, because the rule checks don't call
    // IsPuppetWellFormed first.
    return doll.styles[p.style & 3].abilities[p.abilitySlot & 3] != 0;
}

int EffortSum(const PuppetRecord& p) {
    int sum = 0;
    for (uint8_t e : p.effort) sum += e;
    return sum;
}

bool EffortOver64(const PuppetRecord& p) {
    for (uint8_t e : p.effort)
        if (e > 64) return true;
    return false;
}

// Accepts a skill from any of these sources: the common skills, the start skills of style 0 and of
// the puppet's own style, the own style's further lists, then the skill cards. The puppet's level
// plays no part in it.
bool Learnable(const PuppetRecord& p, uint16_t skill) {
    const DollRecord& doll = GetDollSpecies(p.species);
    const DollStyle& own = doll.styles[p.style & 3];
    // The records are packed: their lists are read by index, never through a
    // reference to an element (a range loop would load misaligned values).
    for (size_t i = 0; i < sizeof doll.commonSkills / 2; ++i)
        if (doll.commonSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof doll.styles[0].startSkills / 2; ++i)
        if (doll.styles[0].startSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof own.startSkills / 2; ++i)
        if (own.startSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof own.styleSkills / 2; ++i)
        if (own.styleSkills[i] == skill) return true;
    for (size_t i = 0; i < sizeof own.level70Skills / 2; ++i)
        if (own.level70Skills[i] == skill) return true;
    for (int card = 0; card < kSkillCards; ++card)
        if (CardSkill(card) == skill && CanLearnSkillCard(card, p.species, p.style)) return true;
    return false;
}

bool IsSpecialSkill(uint16_t skill) {
    for (int card = kFirstSpecialCard; card < kSkillCards; ++card)
        if (CardSkill(card) == skill) return true;
    return false;
}

// PartyUnusableSkill when a skill can't be learnt or a second special skill is carried.
int CheckSkills(const PuppetRecord& p) {
    int special = 0;
    for (size_t i = 0; i < sizeof p.skills / 2; ++i) {
        const uint16_t skill = p.skills[i];
        if (skill == 0) continue;
        if (!Learnable(p, skill)) return PartyUnusableSkill;
        // The count rises only for a special skill, so the first passes and the second is refused,
        // even when it is the same skill again.
        if (IsSpecialSkill(skill) && ++special > 1) return PartyUnusableSkill;
    }
    return PartyRulesMet;
}

int CheckFullRules(const PuppetRecord puppets[6], bool network) {
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord& p = puppets[i];
        if (p.species != 0) {
            ++count;
            if (!Listed(p) || !HasAbility(p)) return PartyUnusablePuppet;
        }
        // Empty slots are tested too. A total of exactly 130 passes and 131 doesn't; 70 and 60
        // keep the total but break the limit of 64 for one stat.
        if (EffortSum(p) > 130 || EffortOver64(p)) return PartyUnusablePuppet;
        if (network && (p.heldItem == kTrainedDoubleItem || p.heldItem == kTrainedBoostItem)) return PartyUnusableHeldItem;
    }
    if (count < 3) return PartyTooFewPuppets;
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord& a = puppets[i];
        for (int j = 0; j < 6; ++j) {
            if (j == i) continue;
            const PuppetRecord& b = puppets[j];
            if (a.species != 0 && a.species == b.species && a.style == b.style) return PartyRepeatsPuppets;
            // Empty slots take part in this comparison; only item 0 may repeat.
            if (a.heldItem != 0 && a.heldItem == b.heldItem) return PartyRepeatsHeldItem;
        }
        if (a.species != 0) {
            if (const int code = CheckSkills(a)) return code;
        }
    }
    return PartyRulesMet;
}

// Has no limit per stat, no held item test and no test for repeats: a stat of 100 beside one of 30
// passes here and fails the full rules.
int CheckFreeRules(const PuppetRecord puppets[6]) {
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord& p = puppets[i];
        if (p.species != 0) {
            ++count;
            if (!Listed(p) || !HasAbility(p)) return PartyUnusablePuppet;
        }
        if (EffortSum(p) > 130) return PartyUnusablePuppet;
        if (p.species != 0) {
            if (const int code = CheckSkills(p)) return code;
        }
    }
    // The count is judged last here, so a party of two with an unlearnable skill answers
    // PartyUnusableSkill, where the full rules would answer PartyTooFewPuppets.
    return count < 3 ? PartyTooFewPuppets : PartyRulesMet;
}

bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

int CheckPuppetPartyRules(const PuppetRecord puppets[6], PartyRuleKind kind) {
    switch (kind) {
    case PartyRulesTournament: return CheckFullRules(puppets, false);
    case PartyRulesNetworkFull: return CheckFullRules(puppets, true);
    case PartyRulesNetworkFree: return CheckFreeRules(puppets);
    }
    return PartyRepeatsPuppets;
}

int CheckPartyRules() {
    PuppetRecord puppets[6]{};
    for (uint32_t i = 0; i < 6; ++i) DecodePuppetRecord(&GetPartySlot(i)->stored, &puppets[i]);
    return CheckPuppetPartyRules(puppets, PartyRulesTournament);
}

const char* const kNetworkRuleNames[3] = {"See 6/Pick 3 Rules", "Free Rules", "See 6/Pick 6 Rules"};

int CheckStoredPartyRules(const StoredPuppet stored[6], uint32_t ruleSet) {
    PuppetRecord puppets[6]{};
    for (int i = 0; i < 6; ++i) DecodePuppetRecord(&stored[i], &puppets[i]);
    // Rule set numbers aren't PartyRuleKind values: set 0 becomes kind 1 and set 1 becomes kind 2,
    // so a plain cast would choose the wrong rules.
    if (ruleSet == 0 || ruleSet == 2) return CheckPuppetPartyRules(puppets, PartyRulesNetworkFull);
    if (ruleSet == 1) return CheckPuppetPartyRules(puppets, PartyRulesNetworkFree);
    return PartyRepeatsPuppets;
}

int CheckNetworkParty() {
    StoredPuppet stored[6]{};
    GetNetworkPartyPuppets(stored);
    return CheckStoredPartyRules(stored, GetNetworkSessionLink().ruleSet());
}

bool IsPuppetWellFormed(const PuppetRecord& p) {
    // The names come before the empty-slot test, so a puppet of species 0 needs them ended too.
    if (!Terminated(p.nickname, sizeof p.nickname) || !Terminated(p.ownerName, sizeof p.ownerName)) return false;
    if (p.species == 0) return true;
    if (p.species >= kSpeciesCount || p.style > 3 || p.abilitySlot > 3 || p.mark > 5) return false;
    // The range tests above must stay first, because this line indexes by species and style
    // without a mask. A kind of 0 marks a style the species doesn't have.
    if (GetDollSpecies(p.species).styles[p.style].kind == 0) return false;
    if (p.heldItem >= kItemCount) return false;
    for (size_t i = 0; i < sizeof p.skills / 2; ++i)
        if (p.skills[i] >= kSkillCount) return false;
    return true;
}
