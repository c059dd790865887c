// Fuzz target: a doll operator file (".dod"), loaded from a game folder of the
// target's own as the battle and the events load it (the last input byte
// also picks a tournament load), its party arranged and its talk taken.
#include <cstdint>

#include "data/doll_operator.h"
#include "fuzz_folder.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    FuzzGameFolder();
    WriteFuzzFile("dat/rv_dat5/script/dollOperator/0001.dod", data, size);
    const uint8_t tournament = data && size ? data[size - 1] & 1 : 0;
    LoadDollOperator(1, tournament);
    ArrangeOperatorParty();
    GetOperatorAfterBattleTalk();
    TakeLogLines();
    return 0;
}
