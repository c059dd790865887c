/*
 * Converts texts through iconv one buffer at a time, passing over input that iconv refuses, and
 * measures CP932 texts in whole characters.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace {

std::string Convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return {};
    std::string out;
    char* src = const_cast<char*>(text.data());
    size_t left = text.size();
    while (left > 0) {
        char buffer[256];
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        // E2BIG only means the 256-byte buffer is full: its bytes are already kept in out, and the
        // next round goes on from src.
        if (r == size_t(-1) && errno != E2BIG) {
            // Skip a byte that does not convert (or a cut character at the end).
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

int CharByteCount(const char* text) {
    // Testing text[1] keeps CountChars from stepping over the terminator when a text ends in a cut
    // lead byte.
    if (!text || text[0] == 0) return 0;
    return IsLeadByte(static_cast<unsigned char>(text[0])) && text[1] != 0 ? 2 : 1;
}

int CountChars(const char* text) {
    int count = 0;
    for (const char* p = text; p && *p; ++count) p += CharByteCount(p);
    return count;
}

std::string Cp932ToUtf8(const std::string& text) { return Convert(text, "UTF-8", "CP932"); }
std::string Utf8ToCp932(const std::string& text) { return Convert(text, "CP932", "UTF-8"); }
