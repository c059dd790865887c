// Builds archives (the packer tool, the demo data, tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReplaceGate;

struct ArchiveWriteOptions {
    int version = 6;                 // 0 to 6
    bool compress = true;            // compress members where it saves space (versions 2 and up)
    std::string keyText;             // the key text (only its first 12 bytes count)
    bool hasKeyText = true;          // false: no key text (the default key)
    bool openKey = false;            // true: the all-0xFF key that opens with any key text
    uint32_t codePage = 932;         // stored in versions 4 to 6
};

struct ArchiveInput {
    std::string path;  // inner path, '\' separators, in the archive's code page
    bool directory = false;  // an (empty) folder; folders of files are implied
    std::vector<uint8_t> data;
    uint64_t created = 0, accessed = 0, written = 0;  // FILETIME
};

// Packs the inputs into an archive image. Answers false with a reason when a
// path is malformed or twice, or the archive is too large for its version.
bool PackArchive(const std::vector<ArchiveInput>& inputs, const ArchiveWriteOptions& options,
                 std::vector<uint8_t>& out, std::string& error);

// Reads a folder (its files and subfolders, names as their bytes on disk).
// Links are followed; a folder reached twice (a link loop, or two links to
// one folder) is refused with a reason, as is anything that cannot be read
// ("cannot read F: Permission denied").
bool ReadArchiveFolder(const std::string& folder, std::vector<ArchiveInput>& inputs, std::string& error);

// Writes an archive image to its file beside the old one and renames it over
// that only once whole (ReplaceHostFileAtomically): a failure (a full disk, a
// file-size limit, `gate` closed by a signal) leaves the old archive byte for
// byte and no temporary file ("cannot write A: No space left on device").
bool WriteArchiveFile(const std::string& archivePath, const std::vector<uint8_t>& image, std::string& error,
                      ReplaceGate* gate = nullptr);

// Packs a folder into an archive file: ReadArchiveFolder, PackArchive and
// WriteArchiveFile.
bool PackArchiveFolder(const std::string& folder, const std::string& archivePath,
                       const ArchiveWriteOptions& options, std::string& error, ReplaceGate* gate = nullptr);
