// Fuzz target: a doll operator file (".dod") as the battle and the events load
// it (the last input byte also picks a tournament load), its party arranged
// and its talk taken. An input of the record's size is taken as the record the
// file gave; one input in 32, picked by a hash of its bytes, also goes the
// whole way: written as the file in a game folder of the target's own and
// loaded from there. (The file's way in depends only on its size, and it costs
// far more than the record.)
#include <cstdint>
#include <cstring>

#include "data/doll_operator.h"
#include "fuzz_folder.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (SetLogEcho(false), FuzzGameFolder(), true);
    (void)started;
    const uint8_t tournament = data && size ? data[size - 1] & 1 : 0;
    if (size == sizeof DollOperator) {
        CurrentOperatorId = 1;
        std::memcpy(&DollOperator, data, sizeof DollOperator);
        TakeDollOperatorRecord(tournament);
        ArrangeOperatorParty();
        GetOperatorAfterBattleTalk();
    }
    if (FuzzTakesFileWay(data, size)) {
        WriteFuzzFile("dat/rv_dat5/script/dollOperator/0001.dod", data, size);
        LoadDollOperator(1, tournament);
        ArrangeOperatorParty();
        GetOperatorAfterBattleTalk();
    }
    TakeLogLines();
    return 0;
}
