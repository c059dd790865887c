// Every registered animation keeps its look: the draw-trace hash of its
// first, middle and last frame from each side, on the standard stage (size
// class 4 on both sides, the generator seeded by id and side), against one
// small golden file per id in tests/skill_anims/goldens/. A missing file, or
// UPDATE_GOLDEN=1 in the environment, writes the file instead (check the
// frames with `battle-sim --anim` before committing a new one).
//
// ANIM_FRAME_HASHES=path writes a fuller record for comparing two builds:
// every frame's hash, sounds and poses of every animation from each side at
// three stages of other size classes, and the generator's next word after each
// run (so a change in how many numbers are drawn shows too).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "anim_fixture.h"
#include "platform/random.h"
#include "skill_anims/skill_anims.h"

namespace {

std::string GoldenPath(uint16_t id) {
    const char* root = std::getenv("TEST_SOURCE_DIR");
    char name[32];
    std::snprintf(name, sizeof name, "anim_%04u.txt", unsigned(id));
    return std::string(root ? root : ".") + "/tests/skill_anims/goldens/" + name;
}

// "side S frame F of N hash H" for frames 0, N/2 and N-1 of a side's run.
void AppendGoldenLines(std::ostringstream& out, int32_t side, const AnimRun& run) {
    const int n = int(run.traceHashes.size());
    if (n == 0) {
        out << "side " << side << " no frames\n";
        return;
    }
    for (int frame : {0, n / 2, n - 1}) {
        char line[96];
        std::snprintf(line, sizeof line, "side %d frame %d of %d hash %016" PRIx64 "\n", int(side), frame, n,
                      run.traceHashes[size_t(frame)]);
        out << line;
    }
}

}  // namespace

TEST_F(SkillAnimTest, EveryAnimationMatchesItsGoldenFrames) {
    const bool update = std::getenv("UPDATE_GOLDEN") != nullptr;
    for (int k = 0; k < kSkillAnimRowCount; ++k) {
        if (!kSkillAnimRows[k].step) continue;  // a row that only loads images
        const uint16_t id = kSkillAnimRows[k].id;
        const std::string path = GoldenPath(id);
        std::ostringstream text;
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(id * 16 + side)});
            AppendGoldenLines(text, side, RunAnimOnStage(id, side));
        }
        const std::string now = text.str();
        std::ifstream in(path);
        if (!in || update) {
            std::ofstream(path) << now;
            if (!in) ADD_FAILURE() << "id " << id << " had no golden frames; written to " << path;
            continue;
        }
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(now, kept.str()) << "id " << id << " draws other frames than " << path;
    }
}

TEST_F(SkillAnimTest, EveryFrameHashedWhenAsked) {
    const char* path = std::getenv("ANIM_FRAME_HASHES");
    if (!path) GTEST_SKIP() << "set ANIM_FRAME_HASHES=path to write every frame's hash";
    std::ofstream out(path);
    ASSERT_TRUE(out) << path;
    const AnimStage stages[] = {{{1.0f, 8.0f}}, {{4.0f, 4.0f}}, {{8.0f, 2.0f}}};
    for (int k = 0; k < kSkillAnimRowCount; ++k) {
        if (!kSkillAnimRows[k].step) continue;
        const uint16_t id = kSkillAnimRows[k].id;
        for (int st = 0; st < 3; ++st) {
            for (int32_t side : {0, 1}) {
                AnimStage stage = stages[st];
                stage.seed = uint32_t(id * 16 + side);
                Stage(stage);
                const AnimRun run = RunAnimOnStage(id, side);
                for (size_t f = 0; f < run.traceHashes.size(); ++f) {
                    char line[96];
                    std::snprintf(line, sizeof line, "%u %d %d %zu %016" PRIx64 " pose %d %d sounds", unsigned(id), st,
                                  int(side), f, run.traceHashes[f], run.poses[f][0], run.poses[f][1]);
                    out << line;
                    for (int s : run.sounds[f]) out << ' ' << s;
                    out << '\n';
                }
                RandomState after = SharedRandom();
                out << id << ' ' << st << ' ' << side << " ended " << run.ended << " faults " << run.faults.size()
                    << " next random " << NextRandomWord(after) << '\n';
            }
        }
    }
}
