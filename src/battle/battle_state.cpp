/*
 * Holds the battle's static records and turns party slots into small numeric references and back.
 * A battler stores such references rather than pointers, so a side can be copied to and from plain
 * bytes. References resolve only against the two global sides, never against a copy.
 */
#include "battle/battle_state.h"

#include <cstring>

namespace battle_records {

BattleSide sides[2];
FieldState field;
BattleState state;
PuppetSlot emptySlot;

}  // namespace battle_records

namespace {

using battle_records::sides;
constexpr uint32_t kSlotsPerSide = 6;

}  // namespace

Battler& GetOpposingBattler(const Battler& battler) { return GetBattler(battler.sideIndex == 1 ? 0 : 1); }

BattleSlot* GetActivePartySlot(BattleSide& side) {
    // Also catches kNoActiveSlot (255), which would index far past the six slots.
    if (side.activeIndex >= kSlotsPerSide) return nullptr;
    return &side.slots[side.activeIndex];
}

// Compares addresses, so a slot of a copied side gives 0 even when its contents match. Side 1's
// slot 2 gives 1 + 6 + 2 = 9.
BattleSlotRef MakeBattleSlotRef(const BattleSlot& slot) {
    for (uint32_t s = 0; s < 2; ++s)
        for (uint32_t i = 0; i < kSlotsPerSide; ++i)
            if (&sides[s].slots[i] == &slot) return 1 + s * kSlotsPerSide + i;
    return 0;
}

namespace {

BattleSlot* ResolveRef(BattleSlotRef ref) {
    if (ref == 0 || ref > 2 * kSlotsPerSide) return nullptr;
    // Reference 9 becomes index 8, which is side 1's slot 8 - 6 = 2.
    const uint32_t index = ref - 1;  // side 0's slots first, then side 1's
    return index < kSlotsPerSide ? &sides[0].slots[index] : &sides[1].slots[index - kSlotsPerSide];
}

}  // namespace

uint16_t GetBattlerConsumedItem(const Battler& battler) {
    const BattleSlot* slot = ResolveRef(battler.consumedItemRef);
    return slot ? slot->consumedItem : 0;
}

void SetBattlerConsumedItem(const Battler& battler, uint16_t item) {
    if (BattleSlot* slot = ResolveRef(battler.consumedItemRef)) slot->consumedItem = item;
}

void FormatBattlerName(char out[32], int side, const char* name) {
    // Called for every message and many times a frame: a plain copy, cut at
    // 31 bytes as a formatted print into 32 bytes would cut it.
    static constexpr char kEnemy[] = "Enemy ";
    size_t at = 0;
    if (side == 1) {
        // Copies six characters without the terminator, leaving room for 25 of the name.
        std::memcpy(out, kEnemy, sizeof kEnemy - 1);
        at = sizeof kEnemy - 1;
    }
    while (at < 31 && *name) out[at++] = *name++;
    out[at] = 0;
}

void DeferredBattlerName::Take(int side, const char* shownName) {
    side_ = side;
    // Reads all 32 bytes however short the name is, so shownName must point to a full 32-byte
    // buffer.
    std::memcpy(shown_, shownName, sizeof shown_);
}

const char* DeferredBattlerName::Text() {
    FormatBattlerName(text_, side_, shown_);
    return text_;
}

void WriteBattleSide(const BattleSide& side, uint8_t out[kBattleSideBytes]) {
    std::memcpy(out, &side, kBattleSideBytes);
}

bool ReadBattleSide(const uint8_t* bytes, size_t size, BattleSide& side) {
    if (!bytes || size != kBattleSideBytes) return false;
    std::memcpy(&side, bytes, kBattleSideBytes);
    // A reference kept from the bytes would point into the global sides, whichever side is being
    // read.
    side.battler.activeSlot = 0;
    side.battler.consumedItemRef = 0;
    return true;
}

void InitBattleSide(BattleSide& side) {
    // Only the puppet is set; the slot's item fields and partyMark keep their values.
    for (BattleSlot& slot : side.slots) MakeLevel1Puppet(slot.puppet);
    side.battler.spriteX = 0.0f;
    side.battler.spriteY = 0.0f;
    side.battler.spriteScaleX = 0.0f;
    side.battler.spriteScaleY = 0.0f;
}

void InitBattleSides() {
    InitBattleSide(GetBattleSide(0));
    InitBattleSide(GetBattleSide(1));
}
