// The program's static state, set up in one fixed order before anything else
// runs. Records that start all zero (vectors, object tables, text strings)
// need no step: they are zero before the program starts.
#include "archive/data_file.h"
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
    InitProgressRecords();
    // Seeds the C library's generator with the time for the header's noise.
    InitSaveHeader();
    InitNetworkPartyRecords();
    InitFieldMapValues();
}
