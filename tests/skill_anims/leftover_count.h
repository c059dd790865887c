// An animation run after another one: the work area's reset leaves the frame
// counter as the earlier animation left it, so a set-up that reads it before
// zeroing it would start (or never end) differently.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "support/anim_bench.h"

// Runs `id` from `side` again after each of a few counts an earlier animation
// may leave (a part-run charge, an early end's 255 and 1024), each on a stage
// that `restage` sets up afresh as it was for `clean`, and expects the very
// frames, sounds and poses of `clean`.
inline void ExpectRunAloofFromLeftoverCount(const AnimRun& clean, uint16_t id, int32_t side,
                                            const std::function<void()>& restage) {
    for (int32_t left : {7, 255, 1024}) {
        restage();
        AnimRunOptions options;
        options.poisonedFrame = left;
        const AnimRun run = RunAnimOnStage(id, side, options);
        EXPECT_TRUE(run.ended) << "id " << id << " side " << side << " after a count of " << left;
        EXPECT_EQ(run.traceHashes, clean.traceHashes) << "id " << id << " side " << side << " after " << left;
        EXPECT_EQ(run.sounds, clean.sounds) << "id " << id << " side " << side << " after " << left;
        EXPECT_EQ(run.poses, clean.poses) << "id " << id << " side " << side << " after " << left;
    }
}
