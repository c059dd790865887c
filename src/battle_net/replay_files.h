// Replay files under save/replay: a header (the f64 game version 1.103 and
// the 32-byte game id), the two picked party records, the two battle sides as
// the battle start built them, then each turn's two words and each decision's
// two command packets, own side first. One file is open at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"

inline constexpr double kReplayGameVersion = 1.103;
inline constexpr const char* kReplayFolder = "save\\replay";

enum ReplayMode : uint8_t { ReplayRecording = 0, ReplayPlayback = 1 };

// Opens a replay: ReplayPlayback reads the named file of the replay folder
// (a bare file name; anything with a path separator or a leading dot is
// refused) and checks its header; ReplayRecording makes a new file named
// after the local time ("%02d%02d%02d_%02d%02d%02d.rep"; when that name is
// taken in the same second, "_2", "_3"... is added before the extension, so
// no recording is overwritten) and writes the header. 1 opened, 0 not (also
// when one is open).
int OpenReplayFile(const char* fileName, ReplayMode mode);
// Tools keep their replays in a folder of their own (a host path; empty: the
// game folder's save/replay again). The names and contents stay the same.
void SetReplayHostFolder(const std::string& folder);
// Closes the open replay (nothing open: nothing happens).
void CloseReplayFile();
bool IsReplayOpen();
bool IsReplayRecording();
// The name of the open file (empty when none).
const std::string& OpenReplayName();
// Writes when a file is open for recording. A failed write is logged with
// its reason, closes the file and answers false; the battle goes on.
bool WriteReplay(const void* buffer, size_t size);
// 1 when `size` bytes were read, 0 otherwise (nothing open for playback, at
// the end, a short read).
int ReadReplay(size_t size, void* buffer);
// The last write failure's text (empty when none since the last open).
const std::string& ReplayWriteError();

bool IsGameVersion(double version);
bool IsSameVersionValue(int32_t value);

// Playback start: the two picked records, checked (game id, version, kind,
// every puppet well formed, names ended). False and the records untouched when
// they are missing or damaged.
bool ReadReplayRecords(BattlePartyRecord& own, BattlePartyRecord& peer);
// The two sides, checked (side index, active slot, host flag, name ended,
// every slot's puppet well formed); their references are made anew. False and
// both sides untouched when the file is short or a side is damaged.
bool ReadReplaySides(BattleSide& side0, BattleSide& side1);

// The start of a network battle's recording: when the save-replays switch of
// the network settings is on (whatever either side's recording preference),
// opens a new replay and writes the own and the peer's picked records. True
// when recording.
bool BeginReplayRecording();

// The replay list of the network menu.
struct ReplayListRecord {
    std::vector<std::string> names;  // sorted by byte order, oldest first
    int count = 0;
    int pageCount = 0;
    int page = 0;
    int cursor = 0;
    int entriesOnPage = 0;
    double versions[10] = {};        // of the page's files; 0.0 when unread
    bool ownGameIds[10] = {};        // the page's files whose game-id text is this game's
};
extern ReplayListRecord ReplayList;
// Lists the *.rep files of the folder: 0 when one or more is listed, -1 when
// none (the list is then left as it was).
int ListReplayFiles();
// Turns to `page` (wrapping) and reads the headers of its files.
void ShowReplayPage(int page);
// A row of the shown page whose file has this game's version and game id (the
// list shows the other rows in red).
bool IsReplayRowPlayable(int row);
