/*
 * Writes battles to replay files and reads them back, through one stream shared by the functions
 * that open, read, write and close. Opening sets the mode, and a read or write is refused in the
 * other mode or with nothing open. Playback has to follow the file's order: the header during
 * opening, then the two party records, then the two sides, which are checked before they reach the
 * caller's data. A failed write closes the stream, so later writes do nothing. The replay list
 * opens its files separately and leaves that stream alone.
 */
#include "battle_net/replay_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "battle_net/network_session.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "battle_net/party_rules.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/system.h"

ReplayListRecord ReplayList;

namespace {

FILE* g_file = nullptr;
ReplayMode g_mode = ReplayRecording;
std::string g_name;
std::string g_writeError;
std::string g_hostFolder;  // a tool's own replay folder; empty: the game's

bool SafeFileName(const char* name) {
    if (!name || !name[0] || name[0] == '.') return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    return std::strlen(name) < 256;
}

std::string HostFolder() { return g_hostFolder.empty() ? MapGamePath(kReplayFolder) : g_hostFolder; }

bool EndsWithRep(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // tolower takes unsigned char values, so the cast keeps a name byte above 127 from being
    // passed as a negative number.
    for (char& c : tail) c = char(std::tolower(uint8_t(c)));
    return tail == ".rep";
}

// A replay opens only as a regular file, never through a link.
FILE* OpenReplayForReading(const std::string& path) {
    return StreamOverDescriptor(OpenRegularFileForReading(path, false, nullptr), "rb");
}

// The version of a listed file (0.0 when unread) and whether its game-id
// text is this game's.
void ReadHeaderOf(const std::string& name, double& version, bool& ownGameId) {
    // These defaults make the row unplayable when the file can't be opened or read, as 0.0 is not
    // the game version.
    version = 0.0;
    ownGameId = false;
    FILE* f = OpenReplayForReading(HostFolder() + "/" + name);
    if (!f) return;
    char text[32] = {};
    if (std::fread(&version, 8, 1, f) != 1) version = 0.0;
    else ownGameId = std::fread(text, 32, 1, f) == 1 && std::strncmp(text, kBattleGameId, 32) == 0;
    std::fclose(f);
}

bool SideWellFormed(const BattleSide& side, int index) {
    if (side.sideIndex != index || side.hostFlag > 1) return false;
    if (side.activeIndex >= 6 && side.activeIndex != kNoActiveSlot) return false;
    if (!std::memchr(side.trainerName, 0, sizeof side.trainerName)) return false;
    for (const BattleSlot& slot : side.slots) {
        PuppetRecord p;
        DecodePuppetRecord(&slot.puppet.stored, &p);
        // This runs for each slot, so an empty one needs a level from 1 to 100 as well.
        if (!IsPuppetWellFormed(p) || slot.puppet.level > 100 || slot.puppet.level == 0) return false;
        if (slot.startItem >= 1024 || slot.consumedItem >= 1024) return false;
    }
    return true;
}

}  // namespace

// Exact equality works because the file keeps the eight bytes of this same double, with no
// conversion to text.
bool IsGameVersion(double version) { return version == kReplayGameVersion; }
bool IsSameVersionValue(int32_t value) { return double(value) == double(kBattleDataVersion); }

void SetReplayHostFolder(const std::string& folder) { g_hostFolder = folder; }

int OpenReplayFile(const char* fileName, ReplayMode mode) {
    if (g_hostFolder.empty()) {
        CreateGameFolder("save");
        CreateGameFolder(kReplayFolder);
    }
    // Must come before the mode and the error text are set, so that a refused call leaves the open
    // file's state as it was.
    if (g_file) return 0;
    g_mode = mode;
    g_writeError.clear();
    const std::string folder = HostFolder();
    if (folder.empty()) return 0;
    if (mode == ReplayPlayback) {
        if (!SafeFileName(fileName)) return 0;
        g_file = OpenReplayForReading(folder + "/" + fileName);
        if (!g_file) return 0;
        g_name = fileName;
        double version = 0.0;
        char text[32] = {};
        // ReadReplay needs g_file and g_mode, both set by now. A bad header has to go through
        // CloseReplayFile, or the stream would stay open and the next open would be refused.
        const bool ok = ReadReplay(8, &version) && ReadReplay(32, text) && IsGameVersion(version) &&
                        std::strncmp(text, kBattleGameId, 32) == 0;
        if (!ok) {
            CloseReplayFile();
            return 0;
        }
        return 1;
    }
    const LocalDateTime t = GetLocalDateTime();
    char base[32];
    std::snprintf(base, sizeof base, "%02d%02d%02d_%02d%02d%02d", t.year % 100, t.month, t.day, t.hour, t.minute,
                  t.second);
    // Only a taken name, reported as EEXIST, leads to the next suffix: none for n = 1, then _2 up
    // to _99. Any other error ends the attempt.
    for (int n = 1; n < 100 && !g_file; ++n) {
        char name[48];
        if (n == 1)
            std::snprintf(name, sizeof name, "%s.rep", base);
        else
            std::snprintf(name, sizeof name, "%s_%d.rep", base, n);
        const std::string path = folder + "/" + name;
        const int fd = CreateNewFile(path, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            LogPrintf("The replay %s can't be made: %s\n", path.c_str(), std::strerror(errno));
            return 0;
        }
        g_file = StreamOverDescriptor(fd, "wb");
        if (!g_file) return 0;
        g_name = name;
    }
    if (!g_file) return 0;
    const double version = kReplayGameVersion;
    char text[32] = {};
    // At most 31 characters go into the zeroed 32 bytes, so the text stays ended and the rest of
    // the field is zero.
    std::strncpy(text, kBattleGameId, 31);
    if (!WriteReplay(&version, 8) || !WriteReplay(text, 32)) return 0;
    return 1;
}

void CloseReplayFile() {
    if (!g_file) return;
    // fclose can still fail while finishing the file, which matters only for a recording. The name
    // is cleared afterwards because the log line needs it.
    if (std::fclose(g_file) != 0 && g_mode == ReplayRecording) {
        g_writeError = std::strerror(errno);
        LogPrintf("The replay %s could not be completed: %s\n", g_name.c_str(), g_writeError.c_str());
    }
    g_file = nullptr;
    g_name.clear();
}

bool IsReplayOpen() { return g_file != nullptr; }
bool IsReplayRecording() { return g_file && g_mode == ReplayRecording; }
const std::string& OpenReplayName() { return g_name; }
const std::string& ReplayWriteError() { return g_writeError; }

bool WriteReplay(const void* buffer, size_t size) {
    if (!g_file || g_mode != ReplayRecording) return false;
    // Flushing each piece makes a failure such as a full disk show in the call that wrote it.
    if (std::fwrite(buffer, 1, size, g_file) == size && std::fflush(g_file) == 0) return true;
    g_writeError = std::strerror(errno);
    LogPrintf("The replay %s could not be written: %s\n", g_name.c_str(), g_writeError.c_str());
    std::fclose(g_file);
    g_file = nullptr;
    return false;
}

int ReadReplay(size_t size, void* buffer) {
    if (!g_file || g_mode != ReplayPlayback) return 0;
    return std::fread(buffer, 1, size, g_file) == size ? 1 : 0;
}

bool ReadReplayRecords(BattlePartyRecord& own, BattlePartyRecord& peer) {
    BattlePartyRecord a, b;
    if (!ReadReplay(sizeof a, &a) || !ReadReplay(sizeof b, &b)) return false;
    if (CheckPeerRecord(a, 2) != 0 || CheckPeerRecord(b, 2) != 0) return false;
    own = a;
    peer = b;
    return true;
}

bool ReadReplaySides(BattleSide& side0, BattleSide& side1) {
    static uint8_t bytes[2][kBattleSideBytes];
    if (!ReadReplay(kBattleSideBytes, bytes[0]) || !ReadReplay(kBattleSideBytes, bytes[1])) return false;
    static BattleSide a, b;
    // The scratch sides start as copies of the caller's, so whatever ReadBattleSide doesn't fill
    // has its current value during the checks.
    a = side0;
    b = side1;
    if (!ReadBattleSide(bytes[0], kBattleSideBytes, a) || !ReadBattleSide(bytes[1], kBattleSideBytes, b)) return false;
    if (!SideWellFormed(a, 0) || !SideWellFormed(b, 1)) {
        LogPrintf("The replay's battle sides are damaged\n");
        return false;
    }
    // The same bytes are decoded again into the caller's sides instead of assigning a and b, so
    // that the references are made for those objects and not for the scratch copies.
    ReadBattleSide(bytes[0], kBattleSideBytes, side0);
    ReadBattleSide(bytes[1], kBattleSideBytes, side1);
    return true;
}

bool BeginReplayRecording() {
    // The save-replays switch alone decides: the recording preferences are
    // shown beside the names and matter to random matching only.
    if (!Progress.netSaveReplays) return false;
    if (OpenReplayFile(nullptr, ReplayRecording) != 1) return false;
    WriteReplay(&BattlePartyRecords.ownPicked, sizeof(BattlePartyRecord));
    WriteReplay(&BattlePartyRecords.peerPicked, sizeof(BattlePartyRecord));
    // The two write results need no test of their own: a failure closes the file, which makes this
    // answer false.
    return IsReplayRecording();
}

int ListReplayFiles() {
    const std::string folder = HostFolder();
    std::vector<std::string> entries, names;
    if (!ListHostFolder(folder, entries)) return -1;
    for (std::string& name : entries) {
        if (name[0] == '.' || !EndsWithRep(name) || HostEntryKindAt(folder + "/" + name) != HostEntryKind::RegularFile)
            continue;
        names.push_back(std::move(name));
    }
    if (names.empty()) return -1;
    std::stable_sort(names.begin(), names.end());
    ReplayList.names = std::move(names);
    ReplayList.count = int(ReplayList.names.size());
    // Rounds up to pages of ten: 23 files give 32 / 10 = 3 pages.
    ReplayList.pageCount = (ReplayList.count + 9) / 10;
    ShowReplayPage(0);
    return ReplayList.pageCount < 1 ? -1 : 0;
}

void ShowReplayPage(int page) {
    ReplayListRecord& list = ReplayList;
    if (list.pageCount < 1) return;
    // The remainder keeps its sign, so paging back needs the second step: with 3 pages, page 3
    // becomes 0, while -1 stays -1 and then becomes 2. The test above keeps the divisor from being
    // 0.
    page %= list.pageCount;
    if (page < 0) page += list.pageCount;
    list.page = page;
    list.cursor = 0;
    list.entriesOnPage = std::min(10, list.count - page * 10);
    // Goes over ten rows even on a short page, so nothing from the page shown before stays behind:
    // with 23 files, page 2 has 3 entries and 7 cleared rows.
    for (int i = 0; i < 10; ++i) {
        list.versions[i] = 0.0;
        list.ownGameIds[i] = false;
        if (i < list.entriesOnPage) ReadHeaderOf(list.names[size_t(page * 10 + i)], list.versions[i], list.ownGameIds[i]);
    }
}

bool IsReplayRowPlayable(int row) {
    return row >= 0 && row < 10 && IsGameVersion(ReplayList.versions[row]) && ReplayList.ownGameIds[row];
}
