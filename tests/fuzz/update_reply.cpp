// Fuzz target: the downloaded latest-version file as the update check reads
// it (an INI profile and the number in it), and the same bytes as a movie.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ini.h"
#include "platform/log.h"
#include "platform/movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    const std::string latest = ReadProfileStringFromText(text, "Version", "Latest", "notkey");
    (void)std::strtod(latest.c_str(), nullptr);
    // Without a started kit no image is made, but the stream is still taken apart.
    if (data && size > 0) {
        const int movie = LoadMovieFromMemory(data, size);
        if (movie > 0) DeleteMovie(movie);
    }
    TakeLogLines();
    return 0;
}
