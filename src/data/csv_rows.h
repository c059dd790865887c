// Rows of the game's comma-separated data files (tables, name lists, sound
// lists). The file is read whole through the data-file layer and cut into
// rows at its line ends, so that each row is scanned on its own (with
// CsvRowScan below, or std::sscanf and the row's format) and a short or
// broken row can never run into the next one.
//
//     std::vector<std::string> rows;
//     if (ReadCsvRows(path, 1, kCsvTableRows, rows))   // header line skipped
//         for (const std::string& row : rows) CsvRowScan(row.c_str()).Number(id).Comma().Text(name, sizeof name);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

enum CsvRowMode {
    kCsvEveryLine,  // each line is a row as written, an empty one too
    kCsvTableRows,  // lines of only blanks are passed over; a row's leading blanks are dropped
};

// Reads the data file `path` (a game path; the caller has chosen the archive
// settings) and answers its rows after the first `headerLines` lines, without
// their line ends (LF or CR LF). A last line without a line end is a row;
// nothing after the last line end is not. False, with no rows, when the file
// cannot be opened.
bool ReadCsvRows(const char* path, int headerLines, CsvRowMode mode, std::vector<std::string>& rows);
// Calls take(row, index) for the rows that ReadCsvRows gives of a file's
// bytes already read, in order,
// while it answers true; the row is a text of its own (ended by a NUL, so that
// a scan stops at its end), reused for the next row.
template <class Take>
void ForEachCsvRow(const uint8_t* bytes, size_t size, int headerLines, CsvRowMode mode, Take take) {
    auto blank = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    std::string row;
    int line = 0;
    size_t index = 0;
    for (size_t start = 0; start < size;) {
        const void* lineEnd = std::memchr(bytes + start, '\n', size - start);
        const size_t end = lineEnd ? size_t(static_cast<const uint8_t*>(lineEnd) - bytes) : size;
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        if (line < headerLines) {
            ++line;
        } else {
            size_t first = start;
            if (mode == kCsvTableRows)
                while (first < stop && blank(bytes[first])) ++first;
            if (mode == kCsvEveryLine || first < stop) {
                row.assign(reinterpret_cast<const char*>(bytes) + first, stop - first);
                if (!take(static_cast<const std::string&>(row), index++)) return;
            }
        }
        start = end + 1;
    }
}

// Reads a row field by field, in the order of its format, the way std::sscanf
// would: the first field that does not match ends the scan, and Fields()
// answers how many were taken. Numbers take every digit (a value past the
// 32-bit range is clamped to it); texts stop at a comma or a line end.
//
//     CsvRowScan scan(row.c_str());                         // "%d,%63[^,\r\n]"
//     scan.Number(id).Comma().Text(name, sizeof name);
//     if (scan.Fields() >= 2) ...
class CsvRowScan {
public:
    explicit CsvRowScan(const char* row) : p_(row) {}
    // "%d": blanks, a sign and at least one digit.
    CsvRowScan& Number(int& out);
    // "%N[^,\r\n]": one to size-1 bytes; a longer text is cut there and
    // the field after it no longer matches.
    CsvRowScan& Text(char* out, size_t size);
    // "%N[^\r\n]": the rest of the line, cut the same way.
    CsvRowScan& Rest(char* out, size_t size);
    // "%*[^,\r\n]": a text that is passed over and not counted.
    CsvRowScan& SkipText();
    CsvRowScan& Comma();
    int Fields() const { return fields_; }

private:
    CsvRowScan& Take(char* out, size_t size, const char* stops, bool counted);
    const char* p_;
    int fields_ = 0;
    bool failed_ = false;
};
