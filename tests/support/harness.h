// Headless running of the kit for tests: the real GL renderer on Mesa's
// software rasteriser (SDL_VIDEODRIVER=offscreen) or no graphics at all, the
// fake clock, scripted input, frame stepping and the draw trace.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/draw.h"

struct KitHarnessOptions {
    bool graphics = true;  // false: commands are recorded, never drawn
    int screenWidth = 960, screenHeight = 720;
};

// Starts the kit headless with the fake clock and scripted input on. False
// (with the reason logged) when it does not start.
bool StartKitForTest(const KitHarnessOptions& options = {});
void StopKitForTest();

// The length of one frame on the fake clock (60 frames per second).
constexpr int64_t kFrameMicroseconds = 16667;

// Runs `count` frames: each pumps the messages, calls `frame` (frame index
// from 0; answering false stops early), keeps the frame's draw trace, presents
// and advances the fake clock by one frame. Answers the frames run.
int StepFrames(int count, const std::function<bool(int frame)>& frame);
// The draw trace of the last frame StepFrames ran.
const std::vector<DrawCommand>& LastFrameTrace();

// Fixtures: the kit started for each test, with or without graphics.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

class KitNoGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
