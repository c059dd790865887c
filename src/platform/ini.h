// INI profile files read the way Windows reads them: sections in [brackets],
// key=value lines, section and key names compared without regard to case,
// blanks around names and values dropped, one pair of matching quotes around
// a value removed, lines starting with ';' ignored. The first matching key of
// the first matching section wins.
#pragma once

#include <string>
#include <string_view>

// The value of `key` in `section` of the file at the host path `path`, cut to
// bufferSize - 1 bytes; `fallback` when the file, section or key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, size_t bufferSize = 1024);
// The same over the text of a file already in memory.
std::string ReadProfileStringFromText(std::string_view text, std::string_view section, std::string_view key,
                                      std::string_view fallback, size_t bufferSize = 1024);
