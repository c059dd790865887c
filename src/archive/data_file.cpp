/*
 * Gives loaders stream-style access to data files by passing handles on to the virtual-file calls,
 * and adds line reading, scanf-style parsing and whole-file loads. The handle's position lives in
 * that lower layer, so raw reads, lines and scans can be mixed on one handle. Line reads and scans
 * work on the file's contents in memory and then seek the handle past what they used. The archive
 * extension and key text must be set before the opens that depend on them.
 */
#include "archive/data_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "archive/virtual_file.h"
#include "platform/log.h"
#include "platform/files.h"
#include "archive_key_setting.h"

namespace {
bool g_extensionSet = false;
}

int SetArchiveExtension(const char* text) { return StoreArchiveExtension(text); }

int SetArchiveKeyText(const char* text) { return StoreArchiveKeyText(text); }

const char* GameArchiveKeyText() { return GAME_ARCHIVE_KEY_TEXT; }

// The key text is stored again on each call, replacing one set in between, while an extension
// changed after the first call stays until ResetGameArchiveSettings.
void UseGameArchiveSettings() {
    if (!g_extensionSet) {
        SetArchiveExtension("arc");
        g_extensionSet = true;
    }
    SetArchiveKeyText(GameArchiveKeyText());
}

void ResetGameArchiveSettings() { g_extensionSet = false; }

int OpenDataFile(const char* path, int async) {
    // OpenVirtualFile takes a string_view, which must not be built from a null pointer.
    if (path == nullptr) return 0;
    return OpenVirtualFile(path, async);
}

int64_t GetDataFileSize(const char* path) {
    // The size comes from a real open, so a compressed member is unpacked in full just to answer,
    // and a damaged one gives -1.
    const int handle = OpenDataFile(path, 0);
    if (handle == 0) return -1;
    const int64_t size = GetVirtualFileSize(handle);
    CloseVirtualFile(handle);
    return size;
}

int64_t ReadDataFile(void* buffer, int64_t size, int handle) {
    // Tested first so that a bad handle answers -1 even when nothing is asked for.
    if (GetVirtualFileSize(handle) < 0) return -1;
    if (size <= 0 || buffer == nullptr) return 0;
    return ReadVirtualFile(buffer, 1, size_t(size), handle);
}

int ReadDataFileLine(char* buffer, int bufferSize, int handle) {
    const uint8_t* data;
    uint64_t size;
    if (buffer == nullptr || bufferSize < 1 || !GetVirtualFileContents(handle, data, size)) return -1;
    uint64_t pos = uint64_t(TellVirtualFile(handle));
    if (pos >= size) {
        buffer[0] = '\0';
        return -1;
    }
    int length = 0;
    // With bufferSize 3, "abcd\n" gives "ab", then "cd" with its LF consumed, so no empty line
    // follows.
    while (pos < size && length < bufferSize - 1) {
        const uint8_t c = data[pos];
        if (c == '\n') break;
        // A CR without an LF after it is kept as text.
        if (c == '\r' && pos + 1 < size && data[pos + 1] == '\n') break;
        buffer[length++] = char(c);
        ++pos;
    }
    // The line's end is consumed too, also when the line just filled the buffer.
    if (pos < size && data[pos] == '\n') pos += 1;
    else if (pos + 1 < size && data[pos] == '\r' && data[pos + 1] == '\n') pos += 2;
    buffer[length] = '\0';
    SeekVirtualFile(handle, int64_t(pos), 0);
    return length;
}

// The conversion runs on a memory stream over the rest of the file; how far
// it read tells where the handle's position goes.
int ScanDataFile(int handle, const char* format, ...) {
    const uint8_t* data;
    uint64_t size;
    if (format == nullptr || !GetVirtualFileContents(handle, data, size)) return -1;
    const uint64_t pos = uint64_t(TellVirtualFile(handle));
    if (pos >= size) return EOF;
    FILE* in = fmemopen(const_cast<uint8_t*>(data + pos), size_t(size - pos), "r");
    if (in == nullptr) return -1;
    va_list args;
    va_start(args, format);
    const int fields = std::vfscanf(in, format, args);
    va_end(args);
    // Must be asked before fclose. Scanning "12 x" with "%d" gives 2, so the handle moves to the
    // space.
    const long consumed = std::ftell(in);
    std::fclose(in);
    if (consumed > 0) SeekVirtualFile(handle, int64_t(pos) + consumed, 0);
    return fields;
}

int DataFileAtEnd(int handle) {
    const int64_t size = GetVirtualFileSize(handle);
    if (size < 0) return -1;
    // Compares positions instead of using the end flag, so the end shows right after the last byte
    // is read, and at once for an empty file.
    return TellVirtualFile(handle) >= size ? 1 : 0;
}

int64_t TellDataFile(int handle) { return TellVirtualFile(handle); }

int SeekDataFile(int handle, int64_t offset, int origin) { return SeekVirtualFile(handle, offset, origin); }

int DataFileIdle(int handle) { return VirtualFileIdle(handle); }

int CloseDataFile(int handle) { return CloseVirtualFile(handle); }

bool ReadWholeDataFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    const int handle = OpenDataFile(path, 0);
    if (handle == 0) return false;
    const int64_t size = GetVirtualFileSize(handle);
    out.resize(size_t(size));
    // A short read counts as failure; an empty file succeeds with 0 == 0.
    const bool ok = ReadVirtualFile(out.data(), 1, out.size(), handle) == size;
    CloseVirtualFile(handle);
    if (!ok) out.clear();
    return ok;
}

int ReadWholeFile(int64_t size, const char* path, void* buffer) {
    // One open: the size is checked on the handle that is read.
    if (const int file = OpenDataFile(path, 0)) {
        bool ok = false;
        if (GetVirtualFileSize(file) == size) {
            // Read into a temporary first, so a short read leaves the caller's buffer untouched.
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            ok = ReadDataFile(bytes.data(), size, file) == size;
            if (ok && size > 0) std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
        }
        CloseDataFile(file);
        if (ok) return 0;
    }
    LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
    return -1;
}
