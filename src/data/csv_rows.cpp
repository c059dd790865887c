/*
 * Turns a data file into row strings and scans one row through chained calls. A scan keeps a
 * position in the row's text, a count of fields taken and a failed flag. Once the flag is set,
 * later calls leave position, count and output untouched, so a caller can chain freely and test
 * the count at the end.
 */
#include "data/csv_rows.h"

#include <climits>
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

CsvRowScan& CsvRowScan::Number(int& out) {
    if (failed_) return *this;
    const char* p = p_;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') {
        failed_ = true;
        return *this;
    }
    // The magnitude stops growing once it is past every int.
    int64_t value = 0;
    // Digits past the limit are still consumed, so the next field starts after the number:
    // 99999999999 stops growing at 9999999999 and is clamped to 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= int64_t(INT_MAX) + 1) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    out = int(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
    p_ = p;
    ++fields_;
    return *this;
}

CsvRowScan& CsvRowScan::Take(char* out, size_t size, const char* stops, bool counted) {
    if (failed_) return *this;
    // With size 4, "abcdef" gives "abc" and leaves the position at 'd', so a following Comma
    // fails.
    size_t n = 0;
    while (p_[n] && !std::strchr(stops, p_[n]) && (!out || n + 1 < size)) ++n;
    if (n == 0) {
        failed_ = true;
        return *this;
    }
    if (out) {
        std::memcpy(out, p_, n);
        out[n] = '\0';
    }
    p_ += n;
    if (counted) ++fields_;
    return *this;
}

CsvRowScan& CsvRowScan::Text(char* out, size_t size) { return Take(out, size, ",\r\n", true); }
CsvRowScan& CsvRowScan::Rest(char* out, size_t size) { return Take(out, size, "\r\n", true); }
CsvRowScan& CsvRowScan::SkipText() { return Take(nullptr, 0, ",\r\n", false); }

CsvRowScan& CsvRowScan::Comma() {
    if (!failed_ && *p_ == ',') ++p_;
    else failed_ = true;
    return *this;
}
