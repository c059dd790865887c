// The texts written into the sources. The game draws code page 932 bytes and
// writes its files in that code page (platform/text.h), while the source files
// are UTF-8: a Japanese text typed into a string literal would reach the screen
// as UTF-8 bytes, which read as other characters. So such a text is spelt as
// its code page 932 bytes in escapes, with its words in a comment. Read here
// from the files themselves: every string literal of src/ and tools/ outside
// the comments, adjacent literals joined as the compiler joins them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Literal {
    std::string file;   // relative to the source tree
    int line = 0;       // of its opening quote
    std::string bytes;  // what the program holds
    bool typedText = false;  // holds characters typed past ASCII (UTF-8 in the file), \u escapes or u8
};

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The body of an ordinary literal from `i` (past its opening quote) to its
// closing quote, escapes worked out; `i` ends past the closing quote.
void ReadQuoted(const std::string& text, size_t& i, int& line, Literal& out) {
    while (i < text.size() && text[i] != '"') {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') ++line;  // only in a broken file
        if (c != '\\') {
            if (c >= 0x80) out.typedText = true;
            out.bytes += char(c);
            ++i;
            continue;
        }
        const char e = i + 1 < text.size() ? text[i + 1] : 0;
        i += 2;
        if (e == 'x') {
            unsigned value = 0;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])))
                value = value * 16 + unsigned(std::stoi(std::string(1, text[i++]), nullptr, 16));
            out.bytes += char(value & 0xFF);
        } else if (e >= '0' && e <= '7') {
            unsigned value = unsigned(e - '0');
            for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
                value = value * 8 + unsigned(text[i++] - '0');
            out.bytes += char(value & 0xFF);
        } else if (e == 'u' || e == 'U') {
            out.typedText = true;
            i += e == 'u' ? 4 : 8;
        } else {
            static const std::string from = "ntrabfv", to = "\n\t\r\a\b\f\v";
            const size_t k = from.find(e);
            out.bytes += k == std::string::npos ? e : to[k];
        }
    }
    ++i;
}

// Every string literal of one file, outside comments and character literals.
std::vector<Literal> ReadLiterals(const std::string& file, const std::string& text) {
    std::vector<Literal> out;
    bool joinable = false;  // nothing but spaces and comments since the last literal
    int line = 1;
    size_t i = 0;
    const auto starts = [&](const char* s) { return text.compare(i, std::strlen(s), s) == 0; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (starts("//")) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (starts("/*")) {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; ++i) line += text[i] == '\n';
        } else if (c == '\'') {
            // A character literal (a digit separator is read with its number).
            for (++i; i < text.size() && text[i] != '\'' && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            joinable = false;
        } else if (c == '"' || IsIdentChar(c)) {
            // A literal, with the prefix it may have (u8, L, u, U, R and their mixes).
            size_t end = i;
            while (end < text.size() && (IsIdentChar(text[end]) || (std::isdigit(static_cast<unsigned char>(text[i])) &&
                                                                    (text[end] == '\'' || text[end] == '.'))))
                ++end;
            const std::string prefix = text.substr(i, end - i);
            const bool literal = end < text.size() && text[end] == '"' &&
                                 (prefix.empty() || prefix == "u8" || prefix == "L" || prefix == "u" ||
                                  prefix == "U" || (prefix.back() == 'R' && prefix.size() <= 3));
            if (!literal) {
                i = end;
                joinable = false;
                continue;
            }
            Literal piece;
            piece.line = line;
            piece.typedText = prefix.rfind("u8", 0) == 0;
            i = end + 1;
            if (!prefix.empty() && prefix.back() == 'R') {
                const size_t open = text.find('(', i);
                const std::string close = ")" + text.substr(i, open - i) + "\"";
                const size_t stop = text.find(close, open);
                piece.bytes = text.substr(open + 1, stop - open - 1);
                for (char b : piece.bytes) {
                    line += b == '\n';
                    if (static_cast<unsigned char>(b) >= 0x80) piece.typedText = true;
                }
                i = stop + close.size();
            } else {
                ReadQuoted(text, i, line, piece);
            }
            if (joinable && !out.empty()) {
                out.back().bytes += piece.bytes;
                out.back().typedText = out.back().typedText || piece.typedText;
            } else {
                piece.file = file;
                out.push_back(piece);
            }
            joinable = true;
        } else {
            ++i;
            joinable = false;
        }
    }
    return out;
}

// True when the bytes read as code page 932 from end to end.
bool IsCodePage932(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1)) return false;
    std::string in = bytes;
    char* src = in.data();
    size_t left = in.size();
    std::vector<char> buffer(in.size() * 4 + 4);
    char* dst = buffer.data();
    size_t room = buffer.size();
    const bool whole = iconv(cd, &src, &left, &dst, &room) != size_t(-1) && left == 0;
    iconv_close(cd);
    return whole;
}

bool HasHighBytes(const std::string& bytes) {
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) return true;
    return false;
}

// Texts that stay UTF-8 because where they go takes UTF-8: the file (a
// literal starting with `text`, or every literal of the file when null) and why.
struct Utf8Place {
    const char* file;
    const char* text;
    const char* why;
};
const Utf8Place kUtf8Places[] = {
    {"src/archive/virtual_file.cpp", "同時に開けるファイルの数", "a log line"},
    {"src/framework/update_check.cpp", "アップデーター", "the updater's file name, a path of this system"},
    {"src/framework/update_check.cpp", "最新のバージョンは", "the update question: ShowYesNoBox takes UTF-8"},
    {"tools/demo-data/gen_text.cpp", nullptr, "message lines, turned into code page 932 as they are written"},
};

bool IsUtf8Place(const Literal& literal) {
    for (const Utf8Place& place : kUtf8Places)
        if (literal.file == place.file && (place.text == nullptr || literal.bytes.rfind(place.text, 0) == 0))
            return true;
    return false;
}

TEST(SourceTexts, EveryTextPastAsciiIsCodePage932UnlessItGoesWhereUtf8IsRead) {
    const char* root = std::getenv("TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "TEST_SOURCE_DIR names the source tree";
    int literals = 0, japanese = 0;
    for (const char* folder : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const Literal& l : ReadLiterals(file, text.str())) {
                ++literals;
                if (!HasHighBytes(l.bytes) && !l.typedText) continue;
                ++japanese;
                if (l.typedText) {
                    EXPECT_TRUE(IsUtf8Place(l)) << l.file << ":" << l.line << ": \"" << l.bytes
                                                << "\" is UTF-8: spell its code page 932 bytes in escapes";
                } else {
                    EXPECT_TRUE(IsCodePage932(l.bytes)) << l.file << ":" << l.line << ": an escaped text that "
                                                        << "does not read as code page 932";
                }
            }
        }
    }
    // The files were read: thousands of literals, the game's own code page
    // 932 texts among them.
    EXPECT_GT(literals, 5000);
    EXPECT_GT(japanese, 10);
}

// The reader itself, on a few lines that hold every way a literal is written.
TEST(SourceTexts, LiteralsAreReadAsTheCompilerReadsThem) {
    const std::string text =
        "// \"a comment\" 'x\n"
        "/* \"another\n one\" */ int n = 1'000'000; char c = '\"'; char d = '\\'';\n"
        "const char* a = \"\\x82\\xA0\" \"\\101\" // joined\n"
        "    \"\\\\t\";\n"
        "f(\"one\", \"two\"); auto r = R\"x(raw \"quoted\")x\"; auto u = u8\"b\";\n"
        "const char* j = \"\xE3\x81\x82\";\n";
    const std::vector<Literal> l = ReadLiterals("f.cpp", text);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].bytes, "\x82\xA0" "A\\t");
    EXPECT_EQ(l[0].line, 4);
    EXPECT_FALSE(l[0].typedText);
    EXPECT_EQ(l[1].bytes, "one");
    EXPECT_EQ(l[2].bytes, "two");
    EXPECT_EQ(l[3].bytes, "raw \"quoted\"");
    EXPECT_TRUE(l[4].typedText);
    EXPECT_TRUE(l[5].typedText);
    EXPECT_EQ(l[5].line, 7);
    EXPECT_TRUE(IsCodePage932(l[0].bytes));
    EXPECT_FALSE(IsCodePage932("\x82"));
}

}  // namespace
