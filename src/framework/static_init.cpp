// The program's static state, set up in one fixed order before anything else
// runs. Records that start all zero (vectors, object tables, text strings)
// need no step: they are zero before the program starts.
#include "archive/data_file.h"
#include "framework/loader_files.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "framework/game_hooks.h"
#include "framework/startup.h"

void InitStaticState() {
    // Pictures and sounds are read through the archives like every data file.
    InstallFileFunctions();
    // The subsystems' static records: the battle sides (encoding their empty
    // puppets is the first use of the scramble table, which loads it), the
    // command packets, the event buffer, the menus' records and the ending
    // data (the first data loader: it sets the archive extension and key
    // text).
    UseGameArchiveSettings();
    RunGameHooks(HookStaticRecords);
    InitProgressRecord(Progress);
    // The save header's noise tables, from a generator seeded with the time.
    InitSaveHeaderCopy(StagedSaveImage.header);
    // The network party records and the field's map values.
    RunGameHooks(HookStaticRecordsLate);
}
