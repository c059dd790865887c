/*
 * Brings up the kit, the work screens and the images before each skill animation test, takes them
 * down after it, and gives the tests ways to step an animation or run it whole. The fixture owns
 * one stage at a time, and its helpers act on whichever is present. Stepping works on a shared
 * work area, so a fresh count of calls must begin with a reset; ContinueCalls leaves that out to
 * go on from where the last call stopped.
 */
#include "anim_fixture.h"

#include "battle_scene/skill_anim_link.h"
#include "framework/load_queue.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/files.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/harness.h"
#include "support/scene_frames.h"
#include "skill_anims/anim_images.h"

void SkillAnimTest::SetUp() {
    // The test patterns: every cell its own plain colour (DemoCellColour).
    StartDemoSceneKit(graphics, DemoAnimPictures::TestPatterns);
    // A fatal failure inside the helper returns only from the helper, so it must be asked for here
    // before loading goes on.
    if (HasFatalFailure()) return;
    CreateWorkScreens();
    RegisterSkillAnims();
    ASSERT_TRUE(LoadAllAnimImages());
    Stage(AnimStage{});
}

void SkillAnimTest::Stage(const AnimStage& s) {
    // Ends the old stage before the new one is built; assignment alone would construct the new
    // scope first and destroy the old one after it.
    stage.reset();
    stage = std::make_unique<AnimStageScope>(s);
}

std::array<AnimRun, 2> SkillAnimTest::RunWholeFromBothSides(uint16_t id, int framesRunning, float actorSize,
                                                            float targetSize, uint32_t seed) {
    std::array<AnimRun, 2> runs;
    for (int32_t side : {0, 1}) {
        AnimStage s{{4.0f, 4.0f}, {}, seed};
        // Sizes are stored by side, not by role: with actor 6 and target 4, side 1 gives {4, 6}.
        s.size[side] = actorSize;
        s.size[1 - side] = targetSize;
        Stage(s);
        SCOPED_TRACE(testing::Message() << "id " << id << " sizes " << actorSize << ", " << targetSize);
        runs[size_t(side)] = RunWholeCount(id, side, framesRunning);
    }
    return runs;
}

void SkillAnimTest::TearDown() {
    // The stage goes first, while the kit it was built on is still up. TearDown also runs after a
    // failed SetUp, when the pointer may be null.
    stage.reset();
    SkillAnimLink.FreeSkillAnimImages();
    ClearLoadQueue();
    StopKitForTest();
    SoundShutdown();
    SetGameFolder(".");
    SetLogEcho(true);
}

PixelImage SkillAnimPixelTest::DrawLayer(bool back, int clear) {
    SetDrawTarget(MainScreen);
    SetClearColor(clear, clear, clear);
    ClearDrawTarget();
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    if (back) DrawSkillAnimBack();
    else DrawSkillAnimFront();
    FlushDrawCommands();
    return ReadPixels(MainScreen);
}

void SkillAnimPixelTest::ExpectCellAfterCalls(const char* name, uint16_t id, int calls, bool back, int cell,
                                              Vec2 (*point)()) {
    ResetSkillAnimWork();
    for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, 0), 1) << name;
    const PixelImage out = DrawLayer(back);
    const Vec2 p = point();
    EXPECT_TRUE(PixelNear(out, int(p.x), int(p.y), DemoCellColour(cell), 4, name));
}

void ContinueCalls(uint16_t id, int32_t side, int calls) {
    // A failed ASSERT leaves only this function; the caller goes on with its next statement.
    for (int k = 0; k < calls; ++k) ASSERT_EQ(RunSkillAnim(id, side), 1) << "id " << id << " call " << k + 1;
}

void RunCalls(uint16_t id, int32_t side, int calls) {
    ResetSkillAnimWork();
    ContinueCalls(id, side, calls);
}

AnimRun RunWholeCount(uint16_t id, int32_t side, int framesRunning, const AnimRunOptions& options) {
    AnimRun run = RunAnimOnStage(id, side, options);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the run
    // comes back even when a check fails.
    EXPECT_TRUE(run.ended) << "id " << id << " side " << side;
    EXPECT_TRUE(run.faults.empty()) << "id " << id << " side " << side << ": "
                                    << (run.faults.empty() ? "" : run.faults.front());
    EXPECT_EQ(run.framesRunning, framesRunning) << "id " << id << " side " << side;
    return run;
}

void ExpectEndPoses(const AnimRun& run, int32_t side, int actorPose, int targetPose) {
    // Stops here on an empty run, since back() needs at least one entry.
    ASSERT_FALSE(run.poses.empty()) << "side " << side;
    EXPECT_EQ(run.poses.back()[size_t(side)], actorPose) << "side " << side;
    EXPECT_EQ(run.poses.back()[size_t(1 - side)], targetPose) << "side " << side;
}
