// Party files: six stored puppet records of 149 bytes, slots 0 to 5, as the
// game's party scripts hold them (a slot without a puppet holds an empty
// record).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/puppet.h"

constexpr size_t kPartyFileBytes = 6 * sizeof(StoredPuppet);  // 894

// Six party slots from a party file's bytes, refilled (full HP and SP). False
// with a reason when the bytes are not a party: wrong size, a record whose sum
// does not match, an id out of range, or no puppet at all.
bool ReadPartyBytes(const std::vector<uint8_t>& bytes, PuppetSlot out[6], std::string& error);

// A party from a host file, or else the demo party `demoFile` of the game
// folder's party scripts. False, with a message to standard error naming
// `tool` and `label`, when it can't be read or is not a party.
bool LoadParty(const char* tool, const char* hostFile, const char* demoFile, PuppetSlot out[6], const char* label);

// Starts a local battle of side A (the player's side, played by the AI at
// level aiA) against side B (a doll operator at level aiB) with `seed`, its
// message log cleared.
void StartPartyBattle(const PuppetSlot (&parties)[2][6], uint32_t seed, int aiA, int aiB);
