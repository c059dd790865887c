// Fuzz target: party scripts. An accepted image replaces the party, whose
// records are then read back; one input in 32 (by a hash of its bytes) also
// goes the event opcode's whole way, written as a script file and loaded by
// its number. The demo data's tables are the game's, so that
// records of real species reach the level, stat and skill paths (its kept
// inputs hold the demo's parties, one with an empty slot between dolls).
#include <cstdint>
#include <vector>

#include "data/progress.h"
#include "field/party_script.h"
#include "demo_folder.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        SetLogEcho(false);
        UseDemoDataTables();
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data ? data : nullptr, data ? data + size : nullptr);
    StoredPuppet records[6]{};
    FillEmptyPartyScript(records);
    if (ParsePartyScript(bytes.empty() ? nullptr : bytes.data(), size, records)) {
        ApplyPartyScript(records);
        PuppetRecord r{};
        for (uint32_t s = 0; s < 6; ++s) DecodePartyPuppet(s, &r);
        CountPartyPuppets();
    }
    if (FuzzTakesFileWay(data, size)) {
        WriteFuzzFile("dat/rv_dat5/script/party/007.pts", data, size);
        LoadPartyScript(7);
    }
    TakeLogLines();
    return 0;
}
