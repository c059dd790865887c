// Species 1-5 made for rule tests: listed, every style present with ability
// 10 at slot 0, skill 20 known by style 0 and 21 by style 1, the special
// card skills 900 and 901 (cards 113 and 114) learnable by style 1; species
// 6 is not listed. The fake network is on; each test's records start empty.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "support/battle_scene_fixture.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "platform/network.h"
#include "support/fake_network.h"
#include "support/scene_frames.h"
#include "platform/text_input.h"
#include "support/table_edits.h"

inline constexpr uint16_t kSpecial1 = 900, kSpecial2 = 901;

// A puppet within the rules: the species at the level (by its curve), skill
// 20 known, nicknamed "Mine".
inline PuppetRecord ValidPuppet(uint16_t species, uint8_t level = 30) {
    PuppetRecord r{};
    InitPuppetRecord(r);
    r.species = species;
    r.skills[0] = 20;
    for (uint32_t exp = 0; GetPuppetLevel(r) < level; exp += 50) r.exp = exp;
    std::strcpy(r.nickname, "Mine");
    return r;
}

// A peer's party record of the kind (1 the full party, 2 the picked one)
// holding valid puppets of the species; with a nickname, the peer keeps its
// nicknames to itself and every puppet carries that one.
inline BattlePartyRecord PeerRecord(uint32_t kind = 1, const std::vector<uint16_t>& species = {4, 5, 1},
                                    const char* nickname = nullptr) {
    BattlePartyRecord r{};
    InitBattlePartyRecord(r);
    ClearBattlePartyRecord(r);
    std::strcpy(r.gameId, kBattleGameId);
    std::strcpy(r.name, "Rin");
    r.dataVersion = kBattleDataVersion;
    r.recordKind = kind;
    r.ruleSet = 0;
    r.sharedSeed = 4242;
    if (nickname) r.shareNicknames = 0;
    for (size_t i = 0; i < species.size(); ++i) {
        PuppetRecord p = ValidPuppet(species[i]);
        if (nickname) std::strcpy(p.nickname, nickname);
        EncodePuppetRecord(&r.puppets[i], &p);
    }
    return r;
}

class RuleSpeciesTest : public BattleSceneTest {
protected:
    std::vector<DollRecord> savedDolls;
    uint16_t savedCards[2] = {};

    void SetUp() override {
        BattleSceneTest::SetUp();
        for (uint16_t s = 1; s <= 6; ++s) {
            savedDolls.push_back(EditDollSpeciesForTest(s));
            DollRecord& d = EditDollSpeciesForTest(s);
            d.catalogueNumber = s;
            for (DollStyle& style : d.styles) {
                style.kind = 1;
                style.abilities[0] = 10;
                style.abilities[1] = 0;
                std::memset(style.startSkills, 0, sizeof style.startSkills);
            }
            d.styles[0].startSkills[0] = 20;
            d.styles[1].startSkills[0] = 21;
            d.styles[1].level70Skills[0] = kSpecial1;
            d.styles[1].level70Skills[1] = kSpecial2;
        }
        EditDollSpeciesForTest(6).catalogueNumber = 0;  // not listed
        // Cards 113 and 114 teach the two special skills.
        ItemTable& items = const_cast<ItemTable&>(GetItemTable());
        savedCards[0] = items.skillId[385 + 113];
        savedCards[1] = items.skillId[385 + 114];
        items.skillId[385 + 113] = kSpecial1;
        items.skillId[385 + 114] = kSpecial2;
        UseFakeNetwork(true);
    }
    void TearDown() override {
        for (uint16_t s = 1; s <= 6; ++s) EditDollSpeciesForTest(s) = savedDolls[s - 1];
        ItemTable& items = const_cast<ItemTable&>(GetItemTable());
        items.skillId[385 + 113] = savedCards[0];
        items.skillId[385 + 114] = savedCards[1];
        BattleSceneTest::TearDown();
    }
};


// --- Loopback: the real network between processes on this machine ---------------

// Until bytes arrive on the battle's link: the peer is another process,
// which may still be drawing what this one has done. Bytes end the wait at
// once; without them a frame of the fake clock waits up to 200 ms, so that
// the game's own limits on a silent peer, and the tests' limits in frames,
// stand for many times their time when the peer is slowed by a busy machine.
inline void WaitForPeerBytes() {
    const int handle = NetworkConnection();
    const int before = handle > 0 ? GetNetWorkDataLength(handle) : -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
        if (handle > 0 && GetNetWorkDataLength(handle) != before) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Types `text` into a text input and presses Enter.
inline void SubmitTextInput(int handle, const char* text) {
    SetTextInputString(text, handle);
    SendReturnToTextField();
}
