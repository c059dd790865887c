/*
 * Fills a progress record with new-game defaults and, when the save on disk has its story cleared,
 * moves puppets from it into the new record. The live record is reset first, the save's payload is
 * copied into a second record, and its puppets are decoded, filtered and encoded one by one into
 * the live boxes. One PartnerChoice runs through both loops, so a candidate found later can
 * displace an earlier one. The partner helpers work on the live record alone.
 */
#include "data/new_game.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/import.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "platform/random.h"

namespace {

// The old game's record while puppets are carried over from it.
ProgressRecord OldProgress;

// A carried or imported puppet: no partner mark, met now at the carry-over
// place, its species received.
void StoreCarried(PuppetRecord record, StoredPuppet& target) {
    StampPuppetMetNow(record);
    // Set after the stamp, so this place is the one that gets encoded.
    record.metPlace = kCarriedOverPlace;
    record.partnerMark = 0;
    EncodePuppetRecord(&target, &record);
    SetReceivedBit(Progress, record.species);
}

}  // namespace

bool CanBecomePartner(uint16_t species) { return GetDollSpecies(species).styles[0].kind == 1; }

void PartnerChoice::Take(const PuppetRecord& record, StoredPuppet* fallback, bool rebase) {
    // A second candidate replaces the first; the first goes where it would
    // have gone as an ordinary puppet instead of being dropped.
    if (chosen && target) Place(held, *target, heldRebase);
    chosen = true;
    held = record;
    // With a null target the held puppet is stored nowhere once another candidate replaces it. The
    // chosen partner itself goes into partnerPuppet and takes no box slot.
    target = fallback;
    heldRebase = rebase;
    EncodePuppetRecord(&Progress.partnerPuppet, &record);
    Progress.favouriteSpecies = record.species;
}

void PartnerChoice::Place(PuppetRecord record, StoredPuppet& slot, bool rebase) {
    if (rebase) ResetPuppetToLevel5(record);
    StoreCarried(record, slot);
}

void ResetNewGame(ProgressRecord& record, RandomState& random) {
    ReadEarlierSaveClearedFlag();
    std::memset(&record, 0, sizeof record);
    if (std::strlen(DefaultPlayerName) <= 10) std::snprintf(record.playerName, sizeof record.playerName, "%s", DefaultPlayerName);
    record.playerId = uint32_t(100000 + GetRandom(random, 899999));
    record.playerSecondId = uint32_t(GetRandom(random, 999999));
    AddItem(record, 1, 26);
    SetStoryFlag(record, 0, 0);
    SetStoryFlag(record, 1, 1);
    record.objectState2[0] = 1;
    record.favouriteSpecies = 1;
    char path[256];
    FormatPath256(path, "%s\\%s", kMapDataFolder, kFirstObjectActivityFile);
    ReadFixedSizeDataFile(path, InitialObjectActivity, sizeof InitialObjectActivity);
    // objectChangedBits was zeroed above, so IsMapObjectActive answers from the table until play
    // changes a bit.
    std::memcpy(record.objectActiveBits, InitialObjectActivity, sizeof record.objectActiveBits);
    for (PuppetSlot& slot : record.party) MakeLevel1Puppet(slot);
    for (int b = 0; b < kBoxCount; ++b) std::snprintf(record.boxNames[b], sizeof record.boxNames[b], "Box %02d", b + 1);
    record.netStandPicture = -1;
    record.netShowName = 1;
    record.listenPort = 10800;
    ClearPuppetSlot(record.partnerPuppet);
    record.currentMap = kNewGameStartMap;
}

int StartNewGameWithCarryOver() {
    ResetNewGame(Progress);
    std::vector<uint8_t> image;
    if (!ReadGameSaveImage(image, nullptr)) return -1;
    InitProgressRecord(OldProgress);
    std::memcpy(&OldProgress, image.data() + sizeof(SaveHeader), sizeof OldProgress);
    if (!GetStoryFlag(OldProgress, kStoryClearedFlag)) return -1;
    if (GetStoryFlag(OldProgress, kTournamentFiftyRoundsFlag)) SetStoryFlag(Progress, kTournamentFiftyRoundsFlag, 1);
    // ResetNewGame left 1 here. Zero marks that no partner has been taken yet, which the check
    // after both loops relies on.
    Progress.favouriteSpecies = 0;

    PartnerChoice partner;
    for (int i = 0; i < kPartySize; ++i) {
        PuppetRecord record;
        DecodePuppetRecord(&OldProgress.party[i].stored, &record);
        record.heldItem = 0;
        if (record.species == 0 || GetPuppetStyle(record).kind == 0) continue;
        // Party slot i lands in slot i of box 0, which cannot clash with the box loop, whose own
        // targets start at box 20.
        StoredPuppet& target = Progress.boxes[0][i];
        if (record.partnerMark != 0 && CanBecomePartner(record.species))
            partner.Take(record, &target, true);
        else
            PartnerChoice::Place(record, target, true);
    }
    for (int b = 0; b < kBoxCount; ++b) {
        for (int s = 0; s < kBoxSlots; ++s) {
            PuppetRecord record;
            DecodePuppetRecord(&OldProgress.boxes[b][s], &record);
            record.heldItem = 0;
            if (record.species == 0 || !CanBecomePartner(record.species)) continue;
            // Boxes 0-19 stay behind: a puppet there can still become the partner, but has no slot
            // to be stored in. A puppet in box 25 slot 3 keeps that place.
            StoredPuppet* target = b >= kBoxesBeforeFlag7 ? &Progress.boxes[b][s] : nullptr;
            if (record.partnerMark != 0 && record.species == OldProgress.favouriteSpecies)
                partner.Take(record, target, false);
            else if (target)
                PartnerChoice::Place(record, *target, false);
        }
    }
    if (Progress.favouriteSpecies == 0) {
        Progress.favouriteSpecies = OldProgress.favouriteSpecies;
        PuppetRecord record{};
        MakePartnerPuppet(record);
        EncodePuppetRecord(&Progress.partnerPuppet, &record);
    }
    SetStoryFlag(Progress, kCarriedOverFlag, 1);
    Progress.sex = OldProgress.sex;
    return 0;
}

// This is a copy: partnerPuppet keeps its puppet, and ClearPartnerPuppet empties it separately.
void MovePartnerPuppetToBox() {
    PuppetRecord record;
    DecodePuppetRecord(&Progress.partnerPuppet, &record);
    if (record.species == 0) return;
    ResetPuppetToLevel5(record);
    record.levelUpCount = 300;
    // Carried party puppets use only slots 0-5 of box 0, so slot 29 is clear of them; after a
    // carry-over box 20 may already hold carried puppets.
    const int box = GetStoryFlag(kCarriedOverFlag) ? 0 : 20;
    StoreCarried(record, Progress.boxes[box][29]);
}

void ClearPartnerPuppet() { ClearPuppetSlot(Progress.partnerPuppet); }

int IsPartnerPuppetFavourite() {
    PuppetRecord record;
    DecodePuppetRecord(&Progress.partnerPuppet, &record);
    return record.species == Progress.favouriteSpecies ? 1 : 0;
}
