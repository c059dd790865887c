/*
 * Keeps the party records of network and tournament battles in a known state and builds the
 * tournament one from the player's party. Puppets sit in the records in stored form, so a step
 * that looks at or changes a field decodes the puppet, edits the copy and encodes it again.
 * BuildTournamentRecord clears its record first, then fills it slot by slot with puppets capped at
 * level 50.
 */
#include "battle_net/battle_records.h"

#include <cstring>
#include <initializer_list>

#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"

BattlePartyRecordSet BattlePartyRecords;
TournamentPickStateRecord TournamentPickState;

namespace {

// Zeroes all of `out` before copying, so the two buffers must not overlap. At most limit - 1 bytes
// go in, which leaves a closing zero as long as `limit` is no larger than `size`: 15 admits the 14
// characters of kBattleGameId.
void CopyText(char* out, size_t size, const char* text, size_t limit) {
    std::memset(out, 0, size);
    std::memcpy(out, text, strnlen(text, limit - 1));
}

}  // namespace

// One shared object, encoded anew on each call; callers copy from it.
const StoredPuppet& EmptyStoredPuppet() {
    static StoredPuppet stored;
    PuppetRecord record{};
    InitPuppetRecord(record);
    EncodePuppetRecord(&stored, &record);
    return stored;
}

void ClearBattlePartyRecord(BattlePartyRecord& record) {
    std::memset(record.name, 0, sizeof record.name);
    std::memset(record.gameId, 0, sizeof record.gameId);
    const StoredPuppet& empty = EmptyStoredPuppet();
    for (StoredPuppet& p : record.puppets) p = empty;
    record.standPicture = 0;
    record.recordKind = 0;
    record.shareNicknames = 1;
    record.showName = 1;
    record.showPeerNicknames = 1;
}

void InitBattlePartyRecord(BattlePartyRecord& record) {
    const StoredPuppet& empty = EmptyStoredPuppet();
    for (StoredPuppet& p : record.puppets) p = empty;
}

int InitBattlePartyRecords() {
    for (BattlePartyRecord* r : {&BattlePartyRecords.ownFull, &BattlePartyRecords.peerFull,
                                 &BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked,
                                 &BattlePartyRecords.statisticsCopy, &BattlePartyRecords.tournament})
        InitBattlePartyRecord(*r);
    return 0;
}

void CapStoredPuppetLevel50(StoredPuppet& stored) {
    PuppetRecord record;
    DecodePuppetRecord(&stored, &record);
    if (record.species == 0) return;
    const ExpTable& table = BuildExpTables();
    // Level 50 itself passes unchanged; a level 51 puppet drops to the experience at which its
    // curve reaches 50.
    if (LevelFromExp(table, record.species, record.exp) <= 50) return;
    const uint8_t curve = GetDollSpecies(record.species).growthCurve;
    record.exp = (record.species >= kSpeciesCount || curve >= kGrowthCurveCount) ? 0 : table.threshold[curve][50];
    EncodePuppetRecord(&stored, &record);
}

void BuildTournamentRecord(uint16_t argument) {
    TournamentPickState = {};
    std::memset(TournamentPickState.picks, 255, sizeof TournamentPickState.picks);
    TournamentPickState.pickCount = 3;

    BattlePartyRecord& record = BattlePartyRecords.tournament;
    ClearBattlePartyRecord(record);
    CopyText(record.gameId, sizeof record.gameId, kBattleGameId, 15);
    record.dataVersion = kBattleDataVersion;
    record.title = Progress.netTitle;
    CopyText(record.name, sizeof record.name, Progress.playerName, sizeof Progress.playerName);
    record.ruleSet = 0;
    for (int i = 0; i < 6; ++i) {
        StoredPuppet stored = GetPartySlot(uint32_t(i))->stored;
        CapStoredPuppetLevel50(stored);
        record.puppets[i] = stored;
        // The operator's copy is taken after the cap and gives up kTrainedBoostItem, while the
        // tournament record above keeps the item.
        if (DollOperator.copyParty) {
            PuppetRecord copy;
            DecodePuppetRecord(&stored, &copy);
            if (copy.heldItem == kTrainedBoostItem) {
                copy.heldItem = 0;
                EncodePuppetRecord(&stored, &copy);
            }
            DollOperator.puppets[i] = stored;
        }
    }
    TournamentPickState.argument = argument;
}

void PartyRecordShownName(const BattlePartyRecord& record, char out[32]) {
    CopyText(out, 32, record.showName == 0 ? "Nameless" : record.name, 32);
}
