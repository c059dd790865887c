// Rows of the game's comma-separated data files (tables, name lists, sound
// lists). The file is read whole through the data-file layer and cut into
// rows at its line ends, so that each row is scanned on its own (with
// std::sscanf and the row's format) and a short or broken row can never run
// into the next one.
//
//     std::vector<std::string> rows;
//     if (ReadCsvRows(path, 1, kCsvTableRows, rows))   // header line skipped
//         for (const std::string& row : rows) std::sscanf(row.c_str(), "%d,%63[^,\r\n]", &id, name);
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
