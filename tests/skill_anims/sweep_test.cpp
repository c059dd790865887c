// Every registered animation, from both sides, on dolls of size classes 1, 4
// and 8, with the frame counter poisoned by whatever an earlier animation may
// have left: each ends under the frame cap and keeps the bench's rules, and
// none depends on the counter it found.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "anim_fixture.h"
#include "skill_anims/skill_anims.h"

namespace {
constexpr int kFrameCap = 3000;
}  // namespace

TEST_F(SkillAnimTest, EveryRegisteredAnimationEndsCleanly) {
    int checked = 0;
    for (int k = 0; k < kSkillAnimRowCount; ++k) {
        if (!kSkillAnimRows[k].step) continue;  // a row that only loads images
        const uint16_t id = kSkillAnimRows[k].id;
        for (int32_t side : {0, 1})
            for (float size : {1.0f, 4.0f, 8.0f}) {
                Stage(AnimStage{{size, size}, {}, uint32_t(id * 16 + side)});
                AnimRun first;
                for (int32_t poison : {0, 255, 1024}) {
                    Stage(AnimStage{{size, size}, {}, uint32_t(id * 16 + side)});
                    const AnimRun run = RunAnimOnStage(id, side, {kFrameCap, poison, false});
                    const std::string what = "id " + std::to_string(id) + " side " + std::to_string(side) +
                                             " size " + std::to_string(int(size)) + " counter " +
                                             std::to_string(poison);
                    EXPECT_TRUE(run.ended) << what << " runs past " << kFrameCap << " frames";
                    for (const std::string& fault : run.faults) ADD_FAILURE() << what << ": " << fault;
                    if (poison == 0) first = run;
                    else {
                        EXPECT_EQ(run.framesRunning, first.framesRunning) << what;
                        EXPECT_EQ(run.traceHashes, first.traceHashes) << what;
                        EXPECT_EQ(run.sounds, first.sounds) << what;
                    }
                    ++checked;
                }
            }
    }
    int animated = 0;
    for (int k = 0; k < kSkillAnimRowCount; ++k) animated += kSkillAnimRows[k].step ? 1 : 0;
    EXPECT_EQ(checked, animated * 18);
}

// A species record may give a size class of 0. Every animation still ends,
// whichever doll is that small, and keeps the bench's rules.
TEST_F(SkillAnimTest, EveryRegisteredAnimationEndsWhenADollHasSizeClassZero) {
    for (int k = 0; k < kSkillAnimRowCount; ++k) {
        if (!kSkillAnimRows[k].step) continue;
        const uint16_t id = kSkillAnimRows[k].id;
        for (int32_t side : {0, 1})
            for (const std::array<float, 2>& sizes :
                 {std::array<float, 2>{0.0f, 4.0f}, std::array<float, 2>{4.0f, 0.0f}, std::array<float, 2>{0.0f, 0.0f}}) {
                Stage(AnimStage{{sizes[0], sizes[1]}, {}, uint32_t(id * 16 + side)});
                const AnimRun run = RunAnimOnStage(id, side, {kFrameCap, 0, false});
                const std::string what = "id " + std::to_string(id) + " side " + std::to_string(side) + " sizes " +
                                         std::to_string(int(sizes[0])) + "/" + std::to_string(int(sizes[1]));
                EXPECT_TRUE(run.ended) << what << " runs past " << kFrameCap << " frames";
                for (const std::string& fault : run.faults) ADD_FAILURE() << what << ": " << fault;
            }
    }
}
