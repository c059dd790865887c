// The skill animations on the demo data: the kit started (without graphics
// unless a test asks), the work screens made, every animation image loaded,
// and a two-doll stage of size class 4 on both sides.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/anim_bench.h"

class SkillAnimTest : public ::testing::Test {
protected:
    bool graphics = false;
    std::unique_ptr<AnimStageScope> stage;

    void SetUp() override;
    void TearDown() override;
    // Replaces the stage.
    void Stage(const AnimStage& stage);
};
