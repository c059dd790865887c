// The headless battle harness: a small game folder of species and skills
// written once for the test program, puppets made from it, and a battle set
// up from two parties and a seed whose frames the tests step. The scene
// services stay headless: messages and sounds land in the headless log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"

// Species of the fixture data (all growth curve 2: level L at L^3 exp).
constexpr uint16_t kPlainSpecies = 1;     // Nature; base 50, 60, 50, 60, 70, 60; ability 1
constexpr uint16_t kDisguiseSpecies = 2;  // Dark; ability 284
constexpr uint16_t kFormSpecies = 3;      // Water/Wind; ability 311
// At level 50 without effort or potentials, kPlainSpecies has HP 110, FoAtk 65,
// FoDef 55, SpAtk 65, SpDef 75, Speed 65.

// Items of the fixture data. Flag H 0 keeps an item from being taken while
// held items work; pocket 2 items can be taken and used at once. The ids
// 148-156, 161, 165-173, 177, 180 and 189 are "Herb<id>": pocket 2, flag H 1.
constexpr uint16_t kFixtureItemKept = 600;         // "Amulet": pocket 0, flag H 0
constexpr uint16_t kFixtureItemLoose = 601;        // "Trinket": pocket 0, flag H 1
constexpr uint16_t kFixtureItemKeptHerb = 602;     // "Keepsake Herb": pocket 2, flag H 0
constexpr uint16_t kFixtureItemOtherPocket = 603;  // "Pebble": pocket 1, flag H 1

struct PuppetSpec {
    uint16_t species = kPlainSpecies;
    int level = 50;
    uint16_t heldItem = 0;
    const char* name = "Testling";
    int hp = -1;  // -1 full
};
PuppetSlot MakePuppet(const PuppetSpec& spec);
// Six slots: the given puppets, then empty ones.
std::vector<PuppetSlot> MakeParty(const std::vector<PuppetSpec>& puppets);

struct HeadlessBattle {
    // Fills both sides and starts the battle rules with `seed`.
    HeadlessBattle(const std::vector<PuppetSpec>& party0, const std::vector<PuppetSpec>& party1, uint32_t seed,
                   BattleType battleType = BattleWild);
    ~HeadlessBattle();

    uint8_t Phase() const { return GetBattlePhaseQueue()[0]; }
    // Runs one frame of the phase machine; answers whether it would be drawn.
    bool StepFrame();
    // Steps frames until `done` holds; false when `maxFrames` pass first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1000);
    // Steps until the current phase is `phase` (and has not run yet).
    bool StepToPhase(BattlePhase phase, int maxFrames = 1000);
    // Sends out the first puppet of each side without running the opening.
    void SendOutFirst();
    // Queues the end-of-turn phase from its first step, then the next turn's
    // start, side 0 first in the switch-in order.
    static void QueueEndOfTurn();
    // QueueEndOfTurn, then steps until that phase is left.
    bool RunEndOfTurn(int maxFrames = 3000);
    // Calls a frame-stepped routine until it answers 0; the frames it took,
    // or -1 past `maxFrames`.
    int RunRoutine(const std::function<int()>& routine, int maxFrames = 1000);

    const std::vector<std::string>& Messages() const { return GetHeadlessBattleLog().messages; }
    int frames = 0;
};
