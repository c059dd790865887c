/*
 * Reads and changes the live progress record through accessors that check indexes and keep counts
 * within their limits. Story flags, map objects and species marks are single bits in byte arrays,
 * reached through one pair of bit helpers. Puppets are stored encoded, so testing a slot for
 * emptiness means decoding it and looking for species 0. The item functions keep two views in
 * step: a count per item id and an order list per pocket, in which zeros belong at the end. Boxing
 * a puppet depends on currentBox and FreeBoxSlot, which FindFreeBoxSlot sets together.
 */
#include "data/progress.h"

#include <cstring>

#include "data/new_game.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "platform/cp932.h"

ProgressRecord Progress;
uint8_t InitialObjectActivity[65536];
uint8_t SelectedBox = 0;

const uint16_t PocketStart[kPocketCount] = {1, 65, 129, 257, 385, 513, 577};
const uint16_t PocketEnd[kPocketCount] = {64, 128, 256, 384, 512, 576, 640};

namespace {

constexpr uint32_t kStoryFlagCount = 8192;
constexpr uint32_t kOperatorCount = 2048;
constexpr uint32_t kObjectsPerMap = 1024;

// Bit n is bit n % 8 of byte n / 8: n = 19 is bit 3 of byte 2. Neither helper checks n, so callers
// test the range first.
int GetBit(const uint8_t* bits, uint32_t n) { return (bits[n / 8] >> (n % 8)) & 1; }
void SetBit(uint8_t* bits, uint32_t n, int on) {
    const uint8_t mask = uint8_t(1u << (n % 8));
    bits[n / 8] = on ? uint8_t(bits[n / 8] | mask) : uint8_t(bits[n / 8] & ~mask);
}

bool SlotIsEmpty(const PuppetSlot& slot) {
    PuppetRecord record;
    DecodePuppetRecord(&slot.stored, &record);
    return record.species == 0;
}

bool StoredIsEmpty(const StoredPuppet& stored) {
    PuppetRecord record;
    DecodePuppetRecord(&stored, &record);
    return record.species == 0;
}

uint8_t PocketOf(uint32_t item) { return item < uint32_t(kItemCount) ? GetItemCategory(uint16_t(item)) : kNoPocket; }


// Refill 1 gives the puppet full HP and SP and no ailments, so a puppet joining the party arrives
// healed.
void FillPartySlot(PuppetSlot& slot, const PuppetRecord& record) { CopyAndRefreshSlot(slot, &record, 1); }

}  // namespace

uint8_t FreeBoxSlot = 0;

ProgressRecord& InitProgressRecord(ProgressRecord& record) {
    for (PuppetSlot& slot : record.party) MakeLevel1Puppet(slot);
    for (auto& box : record.boxes)
        for (StoredPuppet& stored : box) ClearPuppetSlot(stored);
    ClearPuppetSlot(record.partnerPuppet);
    return record;
}

void SetPlayerName(const char* name) {
    if (!name || std::strlen(name) >= sizeof Progress.playerName || CountChars(name) > 10) return;
    std::memset(Progress.playerName, 0, sizeof Progress.playerName);
    std::memcpy(Progress.playerName, name, std::strlen(name));
}

void SetMapObjectActive(uint32_t map, uint32_t object, int on) {
    if (map >= uint32_t(kMapCount) || object >= kObjectsPerMap) return;
    // Each map owns 1024 bits: object 5 of map 2 is bit 2053, in byte 256.
    const uint32_t bit = map * kObjectsPerMap + object;
    SetBit(Progress.objectActiveBits, bit, on);
    // Marked changed even when the value equals the initial one, so IsMapObjectActive reads the
    // record from now on instead of the initial table.
    SetBit(Progress.objectChangedBits, bit, 1);
}

int IsMapObjectActive(uint32_t map, uint32_t object) {
    if (map >= uint32_t(kMapCount) || object >= kObjectsPerMap) return 0;
    const uint32_t bit = map * kObjectsPerMap + object;
    if (GetBit(Progress.objectChangedBits, bit)) return GetBit(Progress.objectActiveBits, bit);
    return GetBit(InitialObjectActivity, bit);
}

int GetStoryFlag(const ProgressRecord& record, uint32_t flag) {
    return flag < kStoryFlagCount ? GetBit(record.storyFlags, flag) : 0;
}
void SetStoryFlag(ProgressRecord& record, uint32_t flag, int on) {
    if (flag < kStoryFlagCount) SetBit(record.storyFlags, flag, on);
}
void SetStoryFlag(uint32_t flag, int on) { SetStoryFlag(Progress, flag, on); }
int GetStoryFlag(uint32_t flag) { return GetStoryFlag(Progress, flag); }

void MarkTownVisited(uint32_t town) {
    if (town < 32) Progress.visitedTowns |= 1u << town;
}

void SetMapVisited(uint32_t map, int on) {
    if (map < 8 * sizeof Progress.mapBits) SetBit(Progress.mapBits, map, on);
}

int IsOperatorDefeated(uint32_t operatorId) {
    return operatorId < kOperatorCount ? GetBit(Progress.operatorDefeatedBits, operatorId) : 0;
}

uint32_t AddMoney(uint32_t amount) {
    // Summed in 64 bits so a large amount cannot wrap past the cap: 9999990 plus 20 stores 9999999
    // and answers 10000010.
    const uint64_t sum = uint64_t(Progress.money) + amount;
    Progress.money = sum > kMaxMoney ? kMaxMoney : uint32_t(sum);
    return uint32_t(sum);
}

void IncrementBattleCounter() {
    if (Progress.battleCount < kMaxBattleCount) ++Progress.battleCount;
    // Shifts the results by one and drops the oldest; the overlapping ranges need memmove. The new
    // battle counts as a loss until IncrementWinCounter turns the entry into a win.
    std::memmove(Progress.resultHistory + 1, Progress.resultHistory, kResultHistoryLength - 1);
    Progress.resultHistory[0] = 255;
}

void IncrementWinCounter() {
    if (Progress.winCount < kMaxBattleCount) ++Progress.winCount;
    // Overwrites the newest entry, so IncrementBattleCounter has to run first for the same battle;
    // otherwise an earlier result changes.
    Progress.resultHistory[0] = 1;
}

float GetWinRate() {
    int wins = 0, played = 0;
    for (uint8_t r : Progress.resultHistory) {
        // Unused entries are 0 and left out: 2 wins and 1 loss give 200 / 3, about 66.7. With
        // nothing played the division is skipped.
        if (r != 0) ++played;
        if (r == 1) ++wins;
    }
    return played == 0 ? 0.0f : float(100 * wins) / float(played);
}

void SetReceivedBit(ProgressRecord& record, uint32_t species) {
    if (species < uint32_t(kSpeciesCount)) SetBit(record.receivedBits, species, 1);
}
void SetCaughtBit(uint32_t species) {
    if (species < uint32_t(kSpeciesCount)) SetBit(Progress.caughtBits, species, 1);
}
void SetReceivedBit(uint32_t species) { SetReceivedBit(Progress, species); }
int GetCaughtBit(uint32_t species) {
    return species < uint32_t(kSpeciesCount) ? GetBit(Progress.caughtBits, species) : 0;
}

int CountCaughtSpecies() {
    int count = 0;
    for (uint32_t s = 0; s < uint32_t(kSpeciesCount); ++s)
        if (GetCaughtBit(s) && CanBecomePartner(uint16_t(s))) ++count;
    return count;
}

PuppetSlot* GetPartySlot(uint32_t slot) { return slot < uint32_t(kPartySize) ? &Progress.party[slot] : nullptr; }

void HealParty() {
    for (PuppetSlot& slot : Progress.party)
        if (!SlotIsEmpty(slot)) RefillPuppetSlot(slot);
}

void CompactParty() {
    int to = 0;
    for (int from = 0; from < kPartySize; ++from) {
        if (SlotIsEmpty(Progress.party[from])) continue;
        if (from != to) Progress.party[to] = Progress.party[from];
        ++to;
    }
    // The moves leave stale copies behind: puppets in slots 0, 2 and 5 now fill 0-2, and resetting
    // 3-5 removes the second copy from slot 5.
    for (; to < kPartySize; ++to) MakeLevel1Puppet(Progress.party[to]);
}

void SwapPartySlots(uint32_t a, uint32_t b) {
    if (a >= uint32_t(kPartySize) || b >= uint32_t(kPartySize)) return;
    const PuppetSlot held = Progress.party[a];
    Progress.party[a] = Progress.party[b];
    Progress.party[b] = held;
}

PuppetRecord* DecodePartyPuppet(uint32_t slot, PuppetRecord* out) {
    if (slot < uint32_t(kPartySize)) return DecodePuppetRecord(&Progress.party[slot].stored, out);
    // An invalid slot fills `out` with an empty record rather than answering null.
    return &InitPuppetRecord(*out);
}

int CountPartyPuppets() {
    int count = 0;
    for (const PuppetSlot& slot : Progress.party)
        if (!SlotIsEmpty(slot)) ++count;
    return count;
}

void SetPartyPuppet(uint32_t slot, const PuppetRecord* record) {
    if (slot >= uint32_t(kPartySize)) return;
    if (record)
        FillPartySlot(Progress.party[slot], *record);
    else
        MakeLevel1Puppet(Progress.party[slot]);
}

int SetPartyNickname(const char* name, uint32_t slot) {
    if (slot >= uint32_t(kPartySize)) return 0;
    PuppetRecord record;
    DecodePuppetRecord(&Progress.party[slot].stored, &record);
    std::memset(record.nickname, 0, sizeof record.nickname);
    // One byte less than the field, so the last one stays zero from the memset; a null name clears
    // the nickname.
    if (name) std::strncpy(record.nickname, name, sizeof record.nickname - 1);
    EncodePuppetRecord(&Progress.party[slot].stored, &record);
    return RefreshPuppetLevel(Progress.party[slot]);
}

int UsableBoxCount() { return GetStoryFlag(kAllBoxesFlag) ? kBoxCount : kBoxesBeforeFlag7; }

int FindFreeBoxSlot() {
    // Room in the party ends the search at once, leaving currentBox and FreeBoxSlot as they were.
    for (const PuppetSlot& slot : Progress.party)
        if (SlotIsEmpty(slot)) return 0;
    const int usable = UsableBoxCount();
    // A current box past the usable range starts the search at box 0. The loop then wraps: with 20
    // boxes and start 18 it visits 18, 19, 0 and on to 17.
    const int start = Progress.currentBox < usable ? Progress.currentBox : 0;
    int box = start;
    do {
        for (int s = 0; s < kBoxSlots; ++s) {
            if (StoredIsEmpty(Progress.boxes[box][s])) {
                Progress.currentBox = uint8_t(box);
                FreeBoxSlot = uint8_t(s);
                return 1;
            }
        }
        box = box + 1 < usable ? box + 1 : 0;
    } while (box != start);
    return -1;
}

int AddPuppetToPartyOrBox(const PuppetRecord* record) {
    for (int i = 0; i < kPartySize; ++i) {
        if (!SlotIsEmpty(Progress.party[i])) continue;
        if (record) FillPartySlot(Progress.party[i], *record);
        return i;
    }
    if (!record) return -1;
    // The party is full here, so this looks for a box slot. When none is free it leaves the old
    // position, and the check on the target below catches it.
    FindFreeBoxSlot();
    // The box may be past the usable ones when the record was loaded that way.
    const int box = Progress.currentBox < kBoxCount ? Progress.currentBox : 0;
    StoredPuppet& target = Progress.boxes[box][FreeBoxSlot % kBoxSlots];
    if (!StoredIsEmpty(target)) return -1;
    EncodePuppetRecord(&target, record);
    FreeBoxSlot = uint8_t((FreeBoxSlot + 1) % kBoxSlots);
    // Looks ahead for the next free slot, which may move currentBox to another box.
    FindFreeBoxSlot();
    return 7;
}

StoredPuppet* GetBoxPuppet(uint32_t box, uint32_t slot) {
    if (box >= uint32_t(kBoxCount) || slot >= uint32_t(kBoxSlots)) return nullptr;
    return &Progress.boxes[box][slot];
}

void SetBoxPuppet(uint32_t box, uint32_t slot, const StoredPuppet& stored) {
    if (StoredPuppet* target = GetBoxPuppet(box, slot)) std::memmove(target, &stored, sizeof stored);
}

const char* GetSelectedBoxName() { return SelectedBox < kBoxCount ? Progress.boxNames[SelectedBox] : nullptr; }

int GetItemCount(uint32_t item) { return item < uint32_t(kItemCount) ? Progress.itemCounts[item] : 0; }

int AddItem(ProgressRecord& record, int count, uint32_t item) {
    const uint8_t pocket = PocketOf(item);
    if (pocket >= kPocketCount) return -1;
    const int total = record.itemCounts[item] + count;
    if (total > 255 || total < 0) return -1;
    // The range check comes first, so a refused change leaves the count and the order as they
    // were: 250 plus 6 is refused.
    record.itemCounts[item] = uint8_t(total);
    for (int i = PocketStart[pocket]; i <= PocketEnd[pocket]; ++i)
        if (record.itemOrder[i] == item) return 0;
    for (int i = PocketStart[pocket]; i < PocketEnd[pocket]; ++i) {
        if (record.itemOrder[i] == 0) {
            record.itemOrder[i] = uint16_t(item);
            break;
        }
    }
    return 0;
}

int AddItem(int count, uint32_t item) { return AddItem(Progress, count, item); }

int RemoveItem(int count, uint32_t item) {
    if (item >= uint32_t(kItemCount)) return 0;
    const int left = Progress.itemCounts[item] - count;
    // A count larger than the stock leaves 0, and a negative count adds, up to 255.
    Progress.itemCounts[item] = uint8_t(left < 0 ? 0 : left > 255 ? 255 : left);
    const uint8_t pocket = PocketOf(item);
    if (Progress.itemCounts[item] != 0 || pocket >= kPocketCount) return 0;
    for (int i = PocketStart[pocket]; i <= PocketEnd[pocket] && Progress.itemOrder[i] != 0; ++i) {
        if (Progress.itemOrder[i] == item) {
            Progress.itemOrder[i] = 0;
            break;
        }
    }
    // Closes the gap at once: the search above stops at the first 0 and would miss items listed
    // behind one.
    CompactItemPocket(pocket);
    return 0;
}

void CompactItemPocket(uint8_t pocket) {
    if (pocket >= kPocketCount) return;
    int to = PocketStart[pocket];
    for (int i = PocketStart[pocket]; i <= PocketEnd[pocket]; ++i) {
        // `to` never passes `i`, so the pocket can be rewritten in place. Entries 5, 0, 9 become
        // 5, 9, 0; an item without a pocket is dropped as well.
        const uint16_t item = Progress.itemOrder[i];
        if (item == 0 || PocketOf(item) == kNoPocket) continue;
        Progress.itemOrder[to++] = item;
    }
    for (; to <= PocketEnd[pocket]; ++to) Progress.itemOrder[to] = 0;
}

int SortItemPocket(uint8_t pocket) {
    if (pocket >= kPocketCount) return 0;
    int to = PocketStart[pocket];
    // A pocket's positions are also its item ids, so counting i upward rebuilds the list in id
    // order from the counts alone, whatever the old order held.
    for (int i = PocketStart[pocket]; i <= PocketEnd[pocket]; ++i)
        if (PocketOf(i) != kNoPocket && Progress.itemCounts[i] > 0) Progress.itemOrder[to++] = uint16_t(i);
    for (; to <= PocketEnd[pocket]; ++to) Progress.itemOrder[to] = 0;
    return PocketEnd[pocket];
}

void MoveItemInPocket(uint32_t to, uint32_t from) {
    if (to == from || to >= 1024 || from >= 1024) return;
    const uint16_t moved = Progress.itemOrder[from];
    if (moved == 0 || Progress.itemOrder[to] == 0) return;
    const uint8_t pocket = PocketOf(moved);
    if (pocket >= kPocketCount || PocketOf(Progress.itemOrder[to]) != pocket) return;
    // Both positions must lie in the pocket's own range.
    const uint32_t start = PocketStart[pocket], end = PocketEnd[pocket];
    if (to < start || to > end || from < start || from > end) return;
    // Take the moved item out and close the gap first, so the shift below
    // only ever pushes an empty entry off the pocket's end.
    const uint16_t target = Progress.itemOrder[to];
    Progress.itemOrder[from] = 0;
    CompactItemPocket(pocket);
    // The target is found again by id because compacting may have shifted it. The moved item goes
    // in front of it: in A B C, moving C to the position of A gives C A B.
    uint32_t at = start;
    while (at < end && Progress.itemOrder[at] != target) ++at;
    for (uint32_t i = end; i > at; --i) Progress.itemOrder[i] = Progress.itemOrder[i - 1];
    Progress.itemOrder[at] = moved;
}
