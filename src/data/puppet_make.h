// Making new owned dolls: a fresh puppet of a species and level, the owner
// stamp, the partner of a new game, the level-5 re-base and the experience
// snap of imported dolls. Menus, events, the new game and the import share
// these, so they live with the records.
#pragma once

#include <cstdint>

#include "data/puppet.h"
#include "platform/random.h"

// A new puppet: nickname the species name, a random ability slot that the
// style fills, six random individual values, the four newest skills
// learnable at `level`, the level's experience. Null record: nothing happens.
void MakePuppet(uint8_t style, PuppetRecord* record, uint16_t species, uint8_t level,
                RandomState& random = SharedRandom());
// Owner ids and name from the progress record, place met, mark (0: random
// 1-5) and the date met (now).
void StampPuppetOwner(uint8_t mark, PuppetRecord* record, uint16_t place, RandomState& random = SharedRandom());
// The date met := the local time now.
void StampPuppetMetNow(PuppetRecord& record);
// Level 5 of the progress record's favourite species, every individual value
// 15, owned by the player, met at place 0.
void MakePartnerPuppet(PuppetRecord& record, RandomState& random = SharedRandom());
// Style 0, the newest skills learnable by level 5, level 5's experience, no
// training points or effort values; the rest stays.
void ResetPuppetToLevel5(PuppetRecord& record);
// Experience := this game's threshold of the level it had in the earlier
// edition (0 for species 512 and above).
void SnapPuppetExpToLevel(PuppetRecord& record);

// --- The other doll makers, experience and the party -------------------------------
// The doll a battle side with nobody gets: species 2, style 0, level 5, every
// individual value 13, mark 5, met at place 512, first owner id 1 and the
// name kDefaultPuppetOwner (the second owner id is the player's).
inline constexpr const char* kDefaultPuppetOwner = "Mimsy";
void MakeDefaultPuppet(PuppetRecord& record, RandomState& random = SharedRandom());
// The doll that the event gift of species 0 hands out, kept until it is made
// again.
extern PuppetRecord PartnerGiftRecord;
// Fills PartnerGiftRecord: the stored partner re-based to level 5 (met now at
// place 514 by the player) when it is of the favourite species, else a new
// partner as MakePartnerPuppet makes it.
void MakePartnerGiftPuppet(RandomState& random = SharedRandom());
// Experience one doll at level `own` earns for defeating a doll of `species`
// at `level`; `boost` (the defeated doll's style) adds half.
uint32_t CalcExperienceGain(uint16_t species, uint8_t boost, uint8_t level, uint8_t own);
// Empties a party slot and closes the party up: 1, or 0 (nothing changed) for
// slot 255 or when the party holds fewer than two dolls.
int RemovePartyPuppet(uint8_t slot);
// 1 when style `style` of `species` can be taught skill card `card` (item id
// - 385). Not only a test: a card found through the species' own skill lists
// is written into the species table's card bits (of style 0 or `style`), which
// every later answer for that species reads, for the rest of the run.
int CanLearnSkillCard(int card, uint16_t species, uint8_t style);
