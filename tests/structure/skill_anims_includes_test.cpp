// The layering inside src/skill_anims, read from the files' own includes: the
// registry includes the blocks, a block includes the kit and no other block,
// the kit includes no block, and no file reaches itself through its includes.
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

}  // namespace
