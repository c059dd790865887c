// The program's static state, set up in one fixed order before anything else
// runs. Records that start all zero (vectors, object tables, text strings)
// need no step: they are zero before the program starts.
#include "archive/data_file.h"
#include "data/progress.h"
#include "data/save_file.h"
#include "framework/standin_scenes.h"
#include "framework/startup.h"

void InitStaticState() {
    // Pictures and sounds are read through the archives like every data file.
    InstallFileFunctions();
    // Encoding the battle sides' empty puppets is the first use of the
    // scramble table, which loads it.
    InitBattleSides();
    InitCommandPackets();
    InitMenuRecords();
    InitTournamentPartyRecord();
    // The first data loader: sets the archive extension and key text.
    LoadEndingData();
    ClearEventBuffer();
    LoadSexSelectPrompt();
    InitProgressRecord(Progress);
    // The save header's noise tables, from a generator seeded with the time.
    InitSaveHeaderCopy(StagedSaveImage.header);
    InitNetworkPartyRecords();
    InitFieldMapValues();
}
