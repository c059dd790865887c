/*
 * Reads an operator file straight into the shared record, then settles its flags, party copy and
 * tournament levels in place. A failed read leaves the defaults instead. Arranging the party is a
 * separate step on the loaded record, and the after-battle talk is picked by the current id's
 * defeat state.
 */
#include "data/doll_operator.h"

#include <cstdio>
#include <cstring>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"

static void CopyPartyToOperator();

namespace {

// Every doll of a tournament operator fights at level 50.
void SetLevel50(StoredPuppet& stored) {
    // The level is set through experience: the stored form is decoded, given its growth curve's
    // threshold for level 50, and encoded back. An unknown species or curve gets 0 experience.
    PuppetRecord record;
    DecodePuppetRecord(&stored, &record);
    if (record.species >= kSpeciesCount) {
        record.exp = 0;
    } else {
        const uint8_t curve = GetDollSpecies(record.species).growthCurve;
        record.exp = curve < kGrowthCurveCount ? BuildExpTables().threshold[curve][50] : 0;
    }
    EncodePuppetRecord(&stored, &record);
}

bool IsEmptyDoll(const StoredPuppet& stored) {
    PuppetRecord record;
    DecodePuppetRecord(&stored, &record);
    return record.species == 0;
}

}  // namespace

// "dat\rv_dat5\script\dollOperator\%04d.dod".
static std::string DollOperatorPath(uint16_t id) {
    char file[16];
    std::snprintf(file, sizeof file, "%04u.dod", unsigned(id));
    return DataFilePath(kDollOperatorFolder, file);
}

void InitDollOperatorRecord() { ClearDollOperator(DollOperator); }

void LoadDollOperator(uint16_t id, uint8_t forTournament) {
    if (id >= kOperatorIdCount) id = 0;
    // Set before the read, so the id names the requested operator even when its file fails and the
    // defaults apply.
    CurrentOperatorId = id;
    UseGameArchiveSettings();
    const std::string path = DollOperatorPath(id);
    if (ReadWholeFile(kDollOperatorFileSize, path.c_str(), &DollOperator) != 0) {
        ClearDollOperator(DollOperator);
        return;
    }
    TakeDollOperatorRecord(forTournament);
}

void TakeDollOperatorRecord(uint8_t forTournament) {
    DollOperator.tournament = 0;
    DollOperator.noItems = 0;
    // The copy comes before the tournament step, so copied dolls are also set to level 50.
    if (DollOperator.copyParty) CopyPartyToOperator();
    if (forTournament) {
        DollOperator.tournament = 1;
        DollOperator.noItems = 1;
        for (StoredPuppet& stored : DollOperator.puppets) SetLevel50(stored);
    }
}

// The operator's dolls := the party's six stored records; a copy holding
// the trained boost item holds nothing.
static void CopyPartyToOperator() {
    for (int i = 0; i < 6; ++i) {
        StoredPuppet& copy = DollOperator.puppets[i];
        // Copied by value, so removing the item below leaves the player's own doll holding it.
        copy = GetPartySlot(uint32_t(i))->stored;
        PuppetRecord record;
        DecodePuppetRecord(&copy, &record);
        if (record.heldItem == kTrainedBoostItem) {
            record.heldItem = 0;
            EncodePuppetRecord(&copy, &record);
        }
    }
}

void ArrangeOperatorParty() {
    if (!DollOperator.arrange || DollOperator.copyParty) return;
    StoredPuppet arranged[6];
    bool filled[6] = {};
    for (StoredPuppet& stored : arranged) MakeEmptyPuppetSlot(stored);
    for (int k = 0; k < 6; ++k) {
        const uint8_t b = DollOperator.order[k];
        if (b == 0 || b > 6) continue;  // left out; a damaged byte leaves its doll out too
        arranged[b - 1] = DollOperator.puppets[k];
        // An empty doll counts as a gap even when an order byte places it. If two dolls name the
        // same position, the later one replaces the earlier.
        filled[b - 1] = !IsEmptyDoll(arranged[b - 1]);
    }
    // Each gap takes the next filled doll, which keeps their order: dolls at positions 1, 3 and 6
    // end at 1, 2 and 3.
    for (int pos = 0; pos < 5; ++pos) {
        if (filled[pos]) continue;
        for (int next = pos + 1; next < 6; ++next)
            if (filled[next]) {
                arranged[pos] = arranged[next];
                filled[pos] = true;
                MakeEmptyPuppetSlot(arranged[next]);
                filled[next] = false;
                break;
            }
    }
    // After the gaps are closed, an empty first position means that no doll was placed at all, so
    // the loaded party stays.
    if (!filled[0]) return;
    std::memcpy(DollOperator.puppets, arranged, sizeof arranged);
}

uint16_t GetOperatorAfterBattleTalk() {
    if (CurrentOperatorId < kOperatorIdCount && IsOperatorDefeated(CurrentOperatorId)) return DollOperator.talkWon;
    return DollOperator.talkLost;
}
