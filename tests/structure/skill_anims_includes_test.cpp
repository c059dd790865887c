// The layering inside src/skill_anims, read from the files' own includes: the
// registry includes the blocks, a block includes the kit and no other block,
// the kit includes no block, and no file reaches itself through its includes;
// and everything a kit header declares, the kit defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every file of the folder (path relative to src/, e.g. "skill_anims/kit/orbits.h")
// with the skill-animation headers it includes.
std::map<std::string, std::vector<std::string>> ReadIncludes() {
    const char* root = std::getenv("TEST_SOURCE_DIR");
    EXPECT_NE(root, nullptr) << "TEST_SOURCE_DIR names the source tree";
    std::map<std::string, std::vector<std::string>> includes;
    if (root == nullptr) return includes;
    const fs::path src = fs::path(root) / "src";
    const std::regex include(R"re(^\s*#\s*include\s*"(skill_anims/[^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(src / "skill_anims")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string name = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::vector<std::string>& list = includes[name];
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include)) list.push_back(m[1]);
        }
    }
    return includes;
}

// A block of animations: skill_anims/anims_*.{h,cpp}; its header's stem.
bool IsBlock(const std::string& file) { return file.rfind("skill_anims/anims_", 0) == 0; }
std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

TEST(SkillAnimStructure, BlocksIncludeNoOtherBlockAndTheKitNoBlock) {
    const auto includes = ReadIncludes();
    ASSERT_GT(includes.size(), 50u);
    for (const auto& [file, list] : includes) {
        for (const std::string& header : list) {
            if (!IsBlock(header)) continue;
            if (IsBlock(file)) {
                EXPECT_EQ(Stem(header), Stem(file)) << file << " includes another block's header " << header;
            }
            if (file.rfind("skill_anims/kit/", 0) == 0) {
                ADD_FAILURE() << "the kit file " << file << " includes the block header " << header;
            }
        }
    }
}

// A file and its header are one unit (skill_anims/kit/orbits): no unit reaches
// itself through the units it includes.
TEST(SkillAnimStructure, IncludesHaveNoCycle) {
    std::map<std::string, std::vector<std::string>> includes;
    for (const auto& [file, list] : ReadIncludes())
        for (const std::string& header : list)
            if (Stem(header) != Stem(file)) includes[Stem(file)].push_back(Stem(header));
    // Depth-first search over the header graph: 1 on the current path, 2 done.
    std::map<std::string, int> state;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        const auto it = includes.find(file);
        if (it != includes.end()) {
            for (const std::string& header : it->second) {
                if (state[header] == 1) {
                    std::string cycle;
                    for (auto p = std::find(path.begin(), path.end(), header); p != path.end(); ++p) cycle += *p + " -> ";
                    ADD_FAILURE() << "include cycle: " << cycle << header;
                } else if (state[header] == 0) {
                    visit(header);
                }
            }
        }
        path.pop_back();
        state[file] = 2;
    };
    for (const auto& entry : includes)
        if (state[entry.first] == 0) visit(entry.first);
}

// The text of a file without its comments.
std::string ReadCode(const fs::path& path) {
    std::ifstream in(path);
    std::string code;
    for (std::string line; std::getline(in, line);) code += line.substr(0, line.find("//")) + "\n";
    return code;
}

// The code outside every brace pair: a header's declarations without the
// bodies of its inline functions and structs.
std::string TopLevel(const std::string& code) {
    std::string out;
    int depth = 0;
    for (char c : code) {
        if (c == '{') ++depth;
        if (depth == 0) out += c;
        if (c == '}') --depth;
    }
    return out;
}

// How often each function of `code` is declared (a statement ending in its
// parameter list) and each variable declared extern.
std::map<std::string, int> Declared(const std::string& code) {
    std::map<std::string, int> names;
    static const std::regex function(R"re((\w+)\s*\(([^;()]|\([^;()]*\))*\)\s*(const\s*)?(=\s*\w+\s*)?;)re");
    static const std::regex variable(R"re(\bextern\s[^;(]*?(\w+)\s*(\[[^\]]*\]\s*)*;)re");
    static const std::set<std::string> keywords = {"if", "for", "while", "switch", "return", "sizeof", "static_assert",
                                                   "decltype", "alignof", "bool", "int", "float", "double"};
    for (auto it = std::sregex_iterator(code.begin(), code.end(), function); it != std::sregex_iterator(); ++it)
        if (!keywords.count((*it)[1])) ++names[(*it)[1]];
    for (auto it = std::sregex_iterator(code.begin(), code.end(), variable); it != std::sregex_iterator(); ++it)
        ++names[(*it)[1]];
    return names;
}

// How often each name is defined in `code`: a function with its body, or a
// variable at the start of a line outside every brace pair.
std::map<std::string, int> Defined(const std::string& code) {
    std::map<std::string, int> names;
    static const std::regex function(R"re((\w+)\s*\(([^;{}()]|\([^;{}()]*\))*\)\s*(const\s*)?\{)re");
    static const std::regex variable(
        R"re(\n(const\s+|constexpr\s+)?[\w:<>]+\s*\*?\s+(\w+)\s*(\[[^\]\n]*\]\s*)*(=|;))re");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), function); it != std::sregex_iterator(); ++it)
        ++names[(*it)[1]];
    const std::string top = TopLevel(code);
    for (auto it = std::sregex_iterator(top.begin(), top.end(), variable); it != std::sregex_iterator(); ++it)
        ++names[(*it)[2]];
    return names;
}

// The kit is a library of its own that links without the animations: what one
// of its headers declares (each overload counted) is defined in the kit, not
// in a block or the registry.
TEST(SkillAnimStructure, KitHeadersDeclareOnlyWhatTheKitDefines) {
    const char* root = std::getenv("TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "TEST_SOURCE_DIR names the source tree";
    const fs::path kit = fs::path(root) / "src" / "skill_anims" / "kit";
    std::map<std::string, int> declared;
    std::string definitions;
    for (const auto& entry : fs::directory_iterator(kit)) {
        const std::string code = ReadCode(entry.path());
        definitions += code;
        if (entry.path().extension() == ".h")
            for (const auto& [name, count] : Declared(TopLevel(code))) declared[name] += count;
    }
    ASSERT_GT(declared.size(), 100u);
    const std::map<std::string, int> defined = Defined(definitions);
    for (const auto& [name, count] : declared) {
        const auto it = defined.find(name);
        EXPECT_GE(it == defined.end() ? 0 : it->second, count) << name << " is declared in a kit header " << count
                                                     << " time(s) and defined fewer times in the kit";
    }
}

}  // namespace
