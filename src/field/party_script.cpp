/*
 * Reads and changes event values in the progress record and replaces the party from script files.
 * A party script is checked for its exact size, decoded record by record into the party slots and
 * then compacted. Tournament work goes through the optional functions in TournamentLink, so it
 * does nothing where they are unset.
 */
#include "field/party_script.h"

#include <cstring>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "field/event_program.h"
#include "platform/log.h"
#include "platform/files.h"

TournamentLinkRecord TournamentLink;

namespace {

// Two bytes per counter: counter 3 starts at offset 6. Callers copy with memcpy because the
// address may not be aligned for a 16-bit value.
uint8_t* CounterBytes(uint32_t counter) { return Progress.reserved374033 + 2 * counter; }

}  // namespace

int32_t GetEventCounter(uint32_t counter) {
    if (counter >= kEventCounterCount) return 0;
    uint16_t v;
    std::memcpy(&v, CounterBytes(counter), 2);
    return v;
}

void SetEventCounter(uint32_t counter, int32_t value) {
    if (counter >= kEventCounterCount) return;
    // Keeps the low 16 bits without clamping, so 65536 is stored as 0; only ChangeCounter applies
    // the limits.
    const uint16_t v = uint16_t(value);
    std::memcpy(CounterBytes(counter), &v, 2);
}

void ChangeCounter(uint32_t counter, int16_t amount) {
    if (counter >= kEventCounterCount) return;
    // Summed in full width, then clamped: a counter never wraps past 9999
    // into the negatives or below 0 into large values.
    int32_t sum = GetEventCounter(counter) + int32_t(amount);
    // For example, 9990 plus 20 ends at 9999.
    if (sum > kEventCounterMax) sum = kEventCounterMax;
    if (sum < 0) sum = 0;
    SetEventCounter(counter, sum);
}

int32_t GetTournamentRound() {
    int32_t v;
    std::memcpy(&v, &Progress.eventCounter, 4);
    return v;
}

void SetTournamentRound(int32_t round) { std::memcpy(&Progress.eventCounter, &round, 4); }

void PickTournamentOpponentForRound(int32_t round) {
    if (TournamentLink.pickOpponent) TournamentLink.pickOpponent(round);
}

void ResetTournament() {
    SetTournamentRound(0);
    if (TournamentLink.listEntrants) {
        static uint16_t ids[6 * 256];
        const int n = TournamentLink.listEntrants(ids, int(sizeof ids / sizeof ids[0]));
        // Clears each entrant's defeat bit: id 19 is bit 3 of byte 2. Ids from 2048 up have no bit
        // and are skipped.
        for (int i = 0; i < n; ++i)
            if (ids[i] < 2048) Progress.operatorDefeatedBits[ids[i] / 8] &= uint8_t(~(1u << (ids[i] % 8)));
    }
    PickTournamentOpponentForRound(0);
}

bool IsBgmHeard(uint8_t music) {
    if (music > 103) return false;
    // Eight music numbers per byte: music 10 is bit 2 of byte 1.
    return (Progress.musicHeardBits[music / 8] >> (music % 8)) & 1;
}

void FillEmptyPartyScript(StoredPuppet out[6]) {
    for (int i = 0; i < 6; ++i) {
        PuppetRecord r{};
        InitPuppetRecord(r);
        EncodePuppetRecord(&out[i], &r);
    }
}

bool ParsePartyScript(const uint8_t* data, size_t size, StoredPuppet out[6]) {
    if (data == nullptr || size != size_t(kPartyScriptSize)) return false;
    std::memcpy(out, data, size_t(kPartyScriptSize));
    return true;
}

void ApplyPartyScript(const StoredPuppet records[6]) {
    const ExpTable& exp = BuildExpTables();
    for (uint32_t s = 0; s < 6; ++s) {
        PuppetRecord r;
        DecodePuppetRecord(&records[s], &r);
        PuppetSlot& slot = *GetPartySlot(s);
        EncodePuppetRecord(&slot.stored, &r);
        // The level is worked out from species and experience, and set before the slot is
        // refilled.
        slot.level = uint8_t(LevelFromExp(exp, r.species, uint32_t(r.exp)));
        RefillPuppetSlot(slot);
    }
    CompactParty();
}

void LoadPartyScript(uint16_t script) {
    StoredPuppet records[6];
    FillEmptyPartyScript(records);
    char path[128];
    FormatPath128(path, "%s\\%03d.pts", kPartyScriptFolder, script);
    std::vector<uint8_t> bytes;
    // Any failure returns before ApplyPartyScript, so the current party stays as it was.
    if (GetDataFileSize(path) != kPartyScriptSize || !ReadWholeDataFile(path, bytes) ||
        !ParsePartyScript(bytes.data(), bytes.size(), records)) {
        LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        return;
    }
    ApplyPartyScript(records);
}
