/*
 * Builds an archive image in memory from a list of inputs, and can gather that list from a host
 * folder and write the image to a file. The packer turns the inputs into a tree of nodes, numbers
 * the entries breadth first, then appends the member data and the table block behind a header left
 * blank until the end. Each step stores in the nodes the offsets that later steps write out, so
 * the order of the steps matters. Nodes point into the caller's inputs, which must stay unchanged
 * while packing runs. Failures come back as false with a message in the error string.
 */
#include "archive/archive_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "archive/archive_format.h"
#include "archive/archive_lz.h"
#include "platform/files.h"

namespace {

// One file or folder of the tree. The offsets start at zero and mean something only once the
// numbering, name and data passes have run; the root keeps 0 for both of its entries. Children are
// held by pointer, so a Node* stays valid while its siblings' vector grows.
struct Node {
    std::string name;
    bool directory = false;
    // Null for the root and for a folder known only from a longer path; such entries get zero
    // times.
    const ArchiveInput* input = nullptr;  // files, and folders given explicitly
    std::vector<std::unique_ptr<Node>> children;
    uint64_t fileEntry = 0;  // offset in the file-entry table
    uint64_t dirEntry = 0;   // directories: offset in the directory-entry table
    uint64_t parentDir = 0;  // directories: the parent's directory entry
    uint64_t nameOffset = 0;
    uint64_t dataOffset = 0, packedSize = ~uint64_t(0);
};

// Writes into bytes that must already exist, low byte first: 0x1234 with width 2 gives 34 12. Bits
// above the width are dropped without notice, so callers check the range first.
void PutLE(std::vector<uint8_t>& out, size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

// Finds or adds the entry `name` in `dir`. Names are compared in their search form, so "a.txt" and
// "A.TXT" clash. A folder may be passed through any number of times but given explicitly only
// once, before or after the paths below it; a file meeting a file or folder of the same name is an
// error. Null means `error` is set.
Node* Child(Node& dir, const std::string& name, bool directory, const ArchiveInput* input, std::string& error,
            uint32_t codePage) {
    const ArchiveNameKey key = MakeNameSearchForm(name, codePage);
    for (auto& c : dir.children) {
        if (MakeNameSearchForm(c->name, codePage).words != key.words) continue;
        if (c->directory && directory && !input) return c.get();
        if (c->directory && directory && !c->input) {
            c->input = input;
            return c.get();
        }
        error = "two entries named " + name;
        return nullptr;
    }
    auto node = std::make_unique<Node>();
    node->name = name;
    node->directory = directory;
    node->input = input;
    dir.children.push_back(std::move(node));
    return dir.children.back().get();
}

}  // namespace

// `out` is replaced, not appended to, and is usable only when the answer is true: the size check
// near the end can fail after member data has been put in it.
bool PackArchive(const std::vector<ArchiveInput>& inputs, const ArchiveWriteOptions& options,
                 std::vector<uint8_t>& out, std::string& error) {
    const int version = options.version;
    if (version < 0 || version > kArchiveMaxVersion) {
        error = "archive version must be 0 to 6";
        return false;
    }
    // The folder tree.
    Node root;
    root.directory = true;
    for (const ArchiveInput& in : inputs) {
        std::vector<std::string> parts = SplitArchivePath(in.path);
        if (options.codePage != 932) {  // split in the archive's own code page
            parts.clear();
            parts.emplace_back();
            const uint8_t* p = reinterpret_cast<const uint8_t*>(in.path.data());
            for (size_t i = 0; i < in.path.size();) {
                const size_t n = CodePageCharLength(options.codePage, p + i, in.path.size() - i);
                // Only a one-byte character can separate, since the second byte of a double-byte
                // character may have the value of '\'.
                if (n == 1 && (in.path[i] == '\\' || in.path[i] == '/')) parts.emplace_back();
                else parts.back().append(in.path, i, n);
                i += n;
            }
        }
        Node* dir = &root;
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string& part = parts[i];
            // A leading, doubled or trailing separator gives an empty part and is refused. "." and
            // ".." are refused because lookups treat them as moves, not names.
            if (part.empty() || part == "." || part == "..") {
                error = "bad path: " + in.path;
                return false;
            }
            const bool last = i + 1 == parts.size();
            dir = Child(*dir, part, !last || in.directory, last ? &in : nullptr, error, options.codePage);
            if (!dir) return false;
        }
    }

    // Entry offsets, breadth first: the root's own file entry is entry 0 and
    // each directory's entries are consecutive.
    const uint64_t fileEntrySize = ArchiveFileEntrySize(version);
    const uint64_t dirEntrySize = ArchiveDirEntrySize(version);
    std::vector<Node*> order{&root};    // file entries
    std::vector<Node*> dirs{&root};     // directory entries
    // Indexed because `dirs` grows during the walk. With a folder a and a file b in the root, and
    // c inside a, the file entries run root, a, b, c and the directory entries root, a. A parent
    // is numbered before its children, so its dirEntry is ready to copy.
    for (size_t i = 0; i < dirs.size(); ++i) {
        for (auto& c : dirs[i]->children) {
            c->fileEntry = order.size() * fileEntrySize;
            order.push_back(c.get());
            if (c->directory) {
                c->dirEntry = dirs.size() * dirEntrySize;
                c->parentDir = dirs[i]->dirEntry;
                dirs.push_back(c.get());
            }
        }
    }

    // Name table.
    std::vector<uint8_t> names;
    for (Node* n : order) {
        n->nameOffset = names.size();
        const ArchiveNameKey key = MakeNameSearchForm(n->name, options.codePage);
        const size_t words = key.words.size() / 4;
        if (words > 0xFFFF) {
            error = "name too long: " + n->name;
            return false;
        }
        const size_t at = names.size();
        // A record is the word count, the check value, the search form and the name as written,
        // both padded to the same length. "a.txt" with its zero byte needs 2 words, so the record
        // takes 4 + 2 * 8 = 20 bytes.
        names.resize(at + 4 + words * 8, 0);
        PutLE(names, at, words, 2);
        PutLE(names, at + 2, key.check, 2);
        std::memcpy(&names[at + 4], key.words.data(), key.words.size());
        std::memcpy(&names[at + 4 + words * 4], n->name.data(), n->name.size());
    }

    // Member data, in file-entry order.
    const ArchiveKey key = options.openKey ? OpenArchiveKey()
                                           : MakeArchiveKey(options.hasKeyText ? options.keyText.c_str() : nullptr);
    const uint64_t headerSize = ArchiveHeaderSize(version);
    out.assign(headerSize, 0);
    const uint64_t dataStart = headerSize;
    for (Node* n : order) {
        if (n->directory || !n->input) continue;
        const std::vector<uint8_t>& data = n->input->data;
        std::vector<uint8_t> stored;
        n->packedSize = ~uint64_t(0);
        // Below version 2 a file entry has no packed-size field, so a packed member could not be
        // marked as such. Packing is kept only when it saves bytes: a 5-byte file stays stored, as
        // the LZ header alone takes 9.
        if (options.compress && version >= 2 && !data.empty()) {
            std::vector<uint8_t> packed = EncodeArchiveLz(data.data(), data.size());
            if (packed.size() < data.size()) {
                n->packedSize = packed.size();
                stored = std::move(packed);
            }
        }
        if (n->packedSize == ~uint64_t(0)) stored = data;
        n->dataOffset = out.size() - dataStart;
        // From version 5 the key starts at the unpacked size, even for a packed member: 1000 bytes
        // packed to 600 start at position 1000. Older versions use the absolute file offset, so
        // this must be taken before the bytes are appended.
        const uint64_t keyPosition = version >= 5 ? data.size() : out.size();
        ScrambleArchiveBytes(stored.data(), stored.size(), keyPosition, key);
        out.insert(out.end(), stored.begin(), stored.end());
    }

    // Table block: names, file entries, directory entries.
    const uint64_t tableStart = out.size();
    const uint64_t fileTableOffset = names.size();
    const uint64_t dirTableOffset = fileTableOffset + order.size() * fileEntrySize;
    std::vector<uint8_t> table = names;
    table.resize(dirTableOffset + dirs.size() * dirEntrySize, 0);
    // Version 6 widens offsets and sizes to 8 bytes, while the three times are 8 bytes in all
    // versions. The fields of a file entry thus end at byte 64 in version 6, 44 in versions 2 to 5
    // and 40 below.
    const int w = version >= 6 ? 8 : 4;
    const int base = version >= 6 ? 16 : 8;
    const uint64_t allOnes = w == 8 ? ~uint64_t(0) : 0xFFFFFFFFu;
    for (Node* n : order) {
        const size_t at = fileTableOffset + n->fileEntry;
        const ArchiveInput* in = n->input;
        PutLE(table, at, n->nameOffset, w);
        PutLE(table, at + w, n->directory ? kArchiveDirAttribute : 0x20, w);
        PutLE(table, at + base, in ? in->created : 0, 8);
        PutLE(table, at + base + 8, in ? in->accessed : 0, 8);
        PutLE(table, at + base + 16, in ? in->written : 0, 8);
        PutLE(table, at + base + 24, n->directory ? n->dirEntry : n->dataOffset, w);
        PutLE(table, at + base + 24 + w, n->directory || !in ? 0 : in->data.size(), w);
        if (version >= 2) PutLE(table, at + base + 24 + 2 * w, n->directory ? allOnes : (n->packedSize & allOnes), w);
    }
    for (size_t i = 0; i < dirs.size(); ++i) {
        Node* d = dirs[i];
        const size_t at = dirTableOffset + d->dirEntry;
        PutLE(table, at, d->fileEntry, w);
        PutLE(table, at + w, d == &root ? allOnes : d->parentDir, w);
        PutLE(table, at + 2 * w, d->children.size(), w);
        // The first entry and the count describe the whole folder, which works only because the
        // numbering kept siblings consecutive.
        PutLE(table, at + 3 * w, d->children.empty() ? 0 : d->children.front()->fileEntry, w);
    }
    // Offsets are 4 bytes wide here and PutLE would cut them; if the end of the archive fits, so
    // does every offset before it.
    if (version < 6 && (out.size() + table.size() > 0xFFFFFFFFu)) {
        error = "archive too large for version " + std::to_string(version);
        return false;
    }
    ScrambleArchiveBytes(table.data(), table.size(), version >= 5 ? 0 : tableStart, key);
    out.insert(out.end(), table.begin(), table.end());

    // Header.
    PutLE(out, 0, kArchiveMagic, 2);
    PutLE(out, 2, uint64_t(version), 2);
    PutLE(out, 4, table.size(), 4);
    if (version >= 6) {
        PutLE(out, 8, dataStart, 8);
        PutLE(out, 16, tableStart, 8);
        PutLE(out, 24, fileTableOffset, 8);
        PutLE(out, 32, dirTableOffset, 8);
        PutLE(out, 40, options.codePage, 4);
        PutLE(out, 44, 0, 4);
    } else {
        PutLE(out, 8, dataStart, 4);
        PutLE(out, 12, tableStart, 4);
        PutLE(out, 16, fileTableOffset, 4);
        PutLE(out, 20, dirTableOffset, 4);
        if (version >= 4) PutLE(out, 24, options.codePage, 4);
    }
    // Must come last, once all header fields are in place, and covers the header alone because the
    // data and table are already scrambled.
    ScrambleArchiveBytes(out.data(), headerSize, 0, key);
    return true;
}

namespace {

// Counts 100 ns units from 1601 instead of seconds from 1970, so Unix time 0 becomes
// 116444736000000000. A negative tv_sec still works for dates from 1601 on, as the unsigned sum
// wraps back.
uint64_t FileTime(const struct timespec& t) {
    return (uint64_t(t.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(t.tv_nsec) / 100;
}

// A folder is known by its device and inode, so one reached again through a
// link (a link back to a folder above it, or a second way to the same folder)
// is found instead of being packed over and over.
using FolderId = std::pair<dev_t, ino_t>;

// The whole contents of a regular file, or false with the system's reason.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string& why) {
    const int fd = OpenRegularFileForReading(path, true, &why);
    if (fd < 0) return false;
    const bool read = ReadWholeDescriptor(fd, data);
    // Taken before the close, which may change errno.
    if (!read) why = std::strerror(errno);
    ::close(fd);
    return read;
}

// Adds the contents of `folder` depth first, each subfolder ahead of what it holds, so empty
// folders are kept too. `prefix` is empty or ends in '\'. stat follows links, so a linked file or
// folder is packed as its target and a dangling link fails the run.
bool AddFolder(const std::filesystem::path& folder, const std::string& prefix, std::vector<ArchiveInput>& inputs,
               std::set<FolderId>& seen, std::string& error) {
    struct stat self;
    if (::stat(folder.c_str(), &self) != 0) {
        error = "cannot read " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!seen.insert({self.st_dev, self.st_ino}).second) {
        error = folder.string() + " is a folder met twice (a link leads back to it)";
        return false;
    }
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // Also catches a listing that broke off midway, so a partial folder is not packed as if
    // complete.
    if (ec) {
        error = "cannot read " + folder.string() + ": " + ec.message();
        return false;
    }
    // Directory iteration has no fixed order; sorting makes the entry order repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto& p : entries) {
        struct stat st;
        if (::stat(p.c_str(), &st) != 0) {
            error = "cannot read " + p.string() + ": " + std::strerror(errno);
            return false;
        }
        ArchiveInput in;
        in.path = prefix + p.filename().string();
        in.created = in.accessed = in.written = FileTime(st.st_mtim);
        if (S_ISDIR(st.st_mode)) {
            in.directory = true;
            inputs.push_back(std::move(in));
            // The path is read back from `inputs` because `in` has been moved from. The sum is a
            // new string, so it survives `inputs` reallocating during the recursion.
            if (!AddFolder(p, inputs.back().path + "\\", inputs, seen, error)) return false;
        } else if (S_ISREG(st.st_mode)) {
            std::string why;
            if (!ReadWholeFile(p.string(), in.data, why)) {
                error = "cannot read " + p.string() + ": " + why;
                return false;
            }
            inputs.push_back(std::move(in));
        }
    }
    return true;
}

}  // namespace

// Paths are relative to `folder`, which gets no entry itself. Inputs already in the list stay, and
// a failure leaves those added so far.
bool ReadArchiveFolder(const std::string& folder, std::vector<ArchiveInput>& inputs, std::string& error) {
    std::set<FolderId> seen;
    return AddFolder(folder, "", inputs, seen, error);
}

// The archive path is not touched until the whole image is built, so a failed read or pack leaves
// an existing archive as it was.
bool PackArchiveFolder(const std::string& folder, const std::string& archivePath, const ArchiveWriteOptions& options,
                       std::string& error, ReplaceGate* gate) {
    std::vector<ArchiveInput> inputs;
    if (!ReadArchiveFolder(folder, inputs, error)) return false;
    std::vector<uint8_t> image;
    if (!PackArchive(inputs, options, image, error)) return false;
    inputs.clear();  // the image alone is needed from here on
    return WriteArchiveFile(archivePath, image, error, gate);
}

bool WriteArchiveFile(const std::string& archivePath, const std::vector<uint8_t>& image, std::string& error,
                      ReplaceGate* gate) {
    if (!ReplaceHostFileAtomically(archivePath, image.data(), image.size(), nullptr, gate)) {
        // The system's reason alone, as for a file read: the temporary file
        // beside the archive is the writer's business, not the user's.
        error = "cannot write " + archivePath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
