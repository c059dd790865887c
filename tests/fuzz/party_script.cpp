// Fuzz target: party scripts. An accepted image replaces the party, whose
// records are then read back.
#include <cstdint>
#include <vector>

#include "data/progress.h"
#include "field/party_script.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    std::vector<uint8_t> bytes(data ? data : nullptr, data ? data + size : nullptr);
    StoredPuppet records[6];
    FillEmptyPartyScript(records);
    if (ParsePartyScript(bytes.empty() ? nullptr : bytes.data(), size, records)) {
        ApplyPartyScript(records);
        PuppetRecord r;
        for (uint32_t s = 0; s < 6; ++s) DecodePartyPuppet(s, &r);
        CountPartyPuppets();
    }
    TakeLogLines();
    return 0;
}
