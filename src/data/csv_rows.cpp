#include "data/csv_rows.h"

#include <cstdint>

#include "archive/data_file.h"

bool ReadCsvRows(const char* path, int headerLines, CsvRowMode mode, std::vector<std::string>& rows) {
    rows.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes)) return false;
    ForEachCsvRow(bytes.data(), bytes.size(), headerLines, mode, [&rows](const std::string& row, size_t) {
        rows.push_back(row);
        return true;
    });
    return true;
}
