#include "data/csv_rows.h"

#include <cstdint>

#include "archive/data_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool ReadCsvRows(const char* path, int headerLines, CsvRowMode mode, std::vector<std::string>& rows) {
    rows.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes)) return false;
    int line = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        if (line++ >= headerLines) {
            size_t first = start;
            if (mode == kCsvTableRows)
                while (first < stop && IsBlank(char(bytes[first]))) ++first;
            if (mode == kCsvEveryLine || first < stop)
                rows.emplace_back(reinterpret_cast<const char*>(bytes.data()) + first, stop - first);
        }
        start = end + 1;
    }
    return true;
}
