// The data-file layer: every data file of the game (tables, pictures, sounds,
// maps, scripts) is read through these calls. A path such as
// "dat\rv_dat6\doll\SkillData.sbs" is served from the archive that stands in
// for its folder ("dat\rv_dat6.arc") when one exists, else from the plain file
// at that path under the game folder.
//
// Handles are non-zero ints (0 = the open failed). A handle is used by
// one thread at a time; opening and closing are thread-safe.
//
// The loaders' usual start:
//     UseGameArchiveSettings();            // extension "arc" and the game's key
//     int fh = OpenDataFile(path, 0);
//     if (fh == 0) return;                 // defaults stay
//     ReadDataFileLine(line, 128, fh);     // skip the header
//     while (DataFileAtEnd(fh) == 0) ScanDataFile(fh, "%d,%[^,]\r\n", &id, name);
//     CloseDataFile(fh);
// Failures are reported with LogPrintf (platform/log.h), e.g. "%s can't be read\n".
#pragma once

#include <cstdint>
#include <vector>

// --- Settings -------------------------------------------------------------

// Sets the extension that turns a data folder's name into its archive's name
// ("arc": "dat\rv_dat6" -> "dat\rv_dat6.arc"). An empty text, none, or one of
// 64 characters or more clears the setting; the default "DXA" then applies.
// Answers 0.
int SetArchiveExtension(const char* text);

// Sets the key text that archives opened from now on are descrambled with.
// Only its first 12 bytes count. None (nullptr) or an empty text means no key
// text (archives are then read with the default key). Archives already open
// keep the key they were opened with. Answers 0.
int SetArchiveKeyText(const char* text);

// The game's own archive key text (a build-time setting, GAME_ARCHIVE_KEY).
const char* GameArchiveKeyText();

// What every loader does before its first open: sets the extension "arc" the
// first time, then the game's archive key text.
void UseGameArchiveSettings();
// Forgets that the extension was set, as at the start of a run (tests).
void ResetGameArchiveSettings();

// --- Reading --------------------------------------------------------------

// Opens a data file (a game path, '\' or '/' separators). `async` non-zero
// starts a compressed member's read in the background; every later call on the
// handle waits for it. Answers the handle, or 0 when the file cannot be opened.
int OpenDataFile(const char* path, int async = 0);

// Size in bytes of a data file (an archive member's unpacked size), or -1 when
// it cannot be opened.
int64_t GetDataFileSize(const char* path);

// Reads up to `size` bytes from the handle's position. Answers the number of
// bytes read (less at the end of the file), -1 for a bad handle.
int64_t ReadDataFile(void* buffer, int64_t size, int handle);

// Reads one text line into `buffer`: at most bufferSize - 1 bytes, always
// terminated; a line ends at LF, and a CR LF pair is consumed but not stored.
// The rest of a line that does not fit is read by the next call. Answers the
// line's length, -1 at the end of the file or for a bad handle.
int ReadDataFileLine(char* buffer, int bufferSize, int handle);

// scanf from the handle's position: %d %u %x %o %i %c %s %f %e %g %[set]
// %[^set] %n %%, with widths, '*' and the size prefixes hh h l ll L j z t.
// Whitespace in the format skips any whitespace (also none), as in scanf.
// Answers the number of fields assigned, -1 when the input ended before the
// first conversion or for a bad handle.
int ScanDataFile(int handle, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// 1 when the position has reached the end of the file, 0 otherwise, -1 for a
// bad handle.
int DataFileAtEnd(int handle);

// Position and seeking (origin 0 start, 1 current, 2 end; clamped to the
// file). -1 for a bad handle.
int64_t TellDataFile(int handle);
int SeekDataFile(int handle, int64_t offset, int origin);

// 1 when no background read is pending on the handle, 0 while one is, -1 for
// a bad handle.
int DataFileIdle(int handle);

// Closes the file (the data-file case of the kit's ReleaseHandle). Answers 0,
// -1 for a bad handle.
int CloseDataFile(int handle);

// Reads a whole data file into `out`. Answers false (and leaves `out` empty)
// when it cannot be opened or read.
bool ReadWholeDataFile(const char* path, std::vector<uint8_t>& out);

// Reads a data file of exactly `size` bytes into `buffer`: 0, or -1 (logged
// "%s can't be read\n", buffer untouched) when it is missing or of another size.
int ReadWholeFile(int64_t size, const char* path, void* buffer);
