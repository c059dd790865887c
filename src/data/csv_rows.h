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
