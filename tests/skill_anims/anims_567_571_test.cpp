// Skill animations 567-571: whole runs with the call counts their phases
// give; the rising waves and their undrawn closing levels; the falling beams
// that strike once each; the dark waves, ring and slash; the falling column
// under the darkened screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_567_571.h"
#include "skill_anims/skill_anims.h"

namespace {

// The picture draws (quads) of a trace.
std::vector<DrawCommand> QuadsIn(const std::vector<DrawCommand>& trace) {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : trace)
        if (c.kind == DrawKind::Quad) out.push_back(c);
    return out;
}

// The picture draws (quads) one draw callback makes in its current state.
std::vector<DrawCommand> QuadsOf(void (*draw)(int32_t), int32_t side) {
    ResetDrawTrace();
    draw(side);
    std::vector<DrawCommand> out = QuadsIn(GetDrawTrace());
    ResetDrawTrace();
    return out;
}

float CentreX(const DrawCommand& c) { return (c.x[0] + c.x[1] + c.x[2] + c.x[3]) / 4.0f; }
float CentreY(const DrawCommand& c) { return (c.y[0] + c.y[1] + c.y[2] + c.y[3]) / 4.0f; }

}  // namespace

TEST_F(SkillAnimTest, SkillsOf567To571RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        {567, 4.0f, 149},  // the course of 518
        // Set-up, 90 moves, 33 fading calls, the call that leaves, phase 2,
        // 16 closing calls.
        {568, 4.0f, 1 + 90 + 33 + 1 + 1 + 16},
        // Set-up, one call, F = 0-90, the closing call.
        {569, 4.0f, 1 + 1 + 91 + 1},
        {569, 0.0f, 1 + 1 + 91 + 1},
        // Set-up, 90 moves, the call at 90, the call that leaves, 67 slash
        // calls, 32 fading calls; a target of size 0 has no ring to spread.
        {570, 4.0f, 1 + 90 + 1 + 1 + 67 + 32},
        {570, 0.0f, 1 + 90 + 1 + 1 + 67 + 32},
        {571, 4.0f, 1 + 32 + 121 + 32},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.size[1 - side] = c.targetSize;
            Stage(stage);
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
        }
}

TEST_F(SkillAnimTest, TheCloudOf567IsAddedFromItsOwnPictureWithoutTheAura) {
    ResetSkillAnimWork();
    for (int call = 0; call < 20; ++call) ASSERT_EQ(RunSkillAnim(567, 0), 1);
    ASSERT_GT(SkillAnimScale[kAuraSlot], 0.0f);  // the step keeps its aura
    const std::vector<DrawCommand> quads = QuadsOf(SkillAnimDrawFront567, 0);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].blendMode, kBlendAdd);
    EXPECT_EQ(quads[0].blendLevel, int(SkillAnimAlpha[0]));
    EXPECT_NEAR(CentreX(quads[0]), SkillAnimPos[0].x, 0.01);
    // 518 draws the same cloud subtracted from another picture.
    const std::vector<DrawCommand> mist = QuadsOf(SkillAnimTables.drawFront[518], 0);
    ASSERT_EQ(mist.size(), 1u);
    EXPECT_EQ(mist[0].blendMode, kBlendSubtract);
    EXPECT_NE(mist[0].image, quads[0].image);
}

TEST_F(SkillAnimTest, TheWavesOf568And570RiseTowardTheTargetAndOnlyTenShow) {
    struct Case {
        uint16_t id;
        void (*wavesLayer)(int32_t);
        int mode;
    };
    const Case cases[] = {{568, SkillAnimDrawFront568, kBlendAlpha}, {570, SkillAnimDrawBack570, kBlendMultiply}};
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            const double sigma = side == 1 ? -1.0 : 1.0;
            ResetSkillAnimWork();
            for (int call = 0; call < 1 + 90; ++call) ASSERT_EQ(RunSkillAnim(c.id, side), 1);
            // 90 moves of (8 sigma, -8) from a row 256 apart at y 1100 that
            // starts 1280 from the centre on the actor's side.
            for (int k = 0; k < 12; ++k) {
                EXPECT_EQ(SkillAnimPos[k].x, float(480.0 - 1280.0 * sigma + 256.0 * sigma * k + 720.0 * sigma))
                    << c.id << " wave " << k;
                EXPECT_EQ(SkillAnimPos[k].y, 380.0f) << c.id << " wave " << k;
            }
            std::vector<DrawCommand> waves = QuadsOf(c.wavesLayer, side);
            if (c.id == 570) waves.resize(waves.size() - 1);  // the ring comes last
            ASSERT_EQ(waves.size(), 10u) << c.id;
            for (int k = 0; k < 10; ++k) {
                EXPECT_EQ(waves[k].blendMode, c.mode);
                EXPECT_EQ(waves[k].blendLevel, 204);
                EXPECT_NEAR(CentreX(waves[k]), SkillAnimPos[k].x, 0.01) << c.id << " wave " << k;
            }
            // Another call leaves the waves where they are.
            ASSERT_EQ(RunSkillAnim(c.id, side), 1);
            EXPECT_EQ(SkillAnimPos[0].y, 380.0f);
        }
}

TEST_F(SkillAnimTest, The568WavesFadeAndItsClosingLevelsAreNeverDrawn) {
    Stage(AnimStage{});
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run = RunAnimOnStage(568, 0, options);
    // The target is struck on the 31st move (counter 30), the sound at set-up.
    EXPECT_EQ(run.poses[30][1], 0);
    EXPECT_EQ(run.poses[31][1], 2);
    EXPECT_EQ(SoundFrames(run, 144), std::vector<int>{0});
    // The level falls by 6.375 from 204 over the fading calls 91-122; the
    // closing calls after it draw nothing.
    auto levelAt = [&](int frame) {
        const std::vector<DrawCommand> quads = QuadsIn(run.traces[frame]);
        return quads.empty() ? -1 : quads[0].blendLevel;
    };
    EXPECT_EQ(levelAt(90), 204);
    EXPECT_EQ(levelAt(91), 197);  // 197.625
    EXPECT_EQ(levelAt(121), 6);   // 6.375
    for (size_t f = 122; f < run.traces.size(); ++f) EXPECT_TRUE(QuadsIn(run.traces[f]).empty()) << "frame " << f;
}

TEST_F(SkillAnimTest, TheBeamsOf569FallInTurnAndStrikeOnceEach) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        AnimRunOptions options;
        options.keepTraces = true;
        const AnimRun run = RunAnimOnStage(569, side, options);
        // Beam i starts (its sound) at F = 4i, F = 0 being call 2.
        std::vector<int> starts;
        for (int i = 0; i < 12; ++i) starts.push_back(2 + 4 * i);
        EXPECT_EQ(SoundFrames(run, 82), starts);
        // The target reaches 4 x 32 from its centre: beams 3-10 (x offsets
        // -112 to 112) pass through it and strike it once; 0-2 and 11 miss.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(SkillAnimParamC[i], (i >= 3 && i <= 10) ? 1.0f : 0.0f) << "beam " << i;
        EXPECT_EQ(SoundFrames(run, 68).size(), 8u);
        // Every beam is drawn added at 255 from set-up to the last falling
        // call, whatever its own level, and none after the closing call.
        for (int f : {0, 50, 92}) {
            const std::vector<DrawCommand> quads = QuadsIn(run.traces[f]);
            EXPECT_EQ(quads.size(), 12u) << f;
            for (const DrawCommand& d : quads) {
                EXPECT_EQ(d.blendMode, kBlendAdd);
                EXPECT_EQ(d.blendLevel, 255);
            }
        }
        EXPECT_TRUE(QuadsIn(run.traces[93]).empty());
        // At call 50 (F = 48) beam 5 has fallen 32 x (48 - 20 + 1) from -288,
        // upright: 586 long (122 x 4.8) and 40 wide.
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const std::vector<DrawCommand> at50 = QuadsIn(run.traces[50]);
        ASSERT_EQ(at50.size(), 12u);
        const DrawCommand& b5 = at50[5];
        EXPECT_NEAR(CentreX(b5), t.x + sigma * (32.0 * 5 - 208.0), 0.01);
        EXPECT_NEAR(CentreY(b5), -288.0 + 32.0 * 29, 0.01);
        EXPECT_NEAR(std::hypot(b5.x[1] - b5.x[0], b5.y[1] - b5.y[0]), 122.0 * 4.8, 0.01);
        EXPECT_NEAR(std::hypot(b5.x[3] - b5.x[0], b5.y[3] - b5.y[0]), 40.0, 0.01);
    }
    // The draw-back draws nothing.
    EXPECT_TRUE(QuadsOf(SkillAnimDrawBack569, 0).empty());
}

TEST_F(SkillAnimTest, The570SlashShowsCellsOneToEightAndTheRingSpreadsAndFades) {
    // Phase 2 starts on call 93; the slash sound at F = 30.
    Stage(AnimStage{});
    EXPECT_EQ(SoundFrames(RunAnimOnStage(570, 0), 98), std::vector<int>{93 + 30});
    Battler& target = GetBattler(1);
    ResetSkillAnimWork();
    std::vector<int> cells;  // the slash's cell on each drawing call of phase 2
    std::vector<float> ring;
    int calls = 0;
    while (true) {
        const int phase = SkillAnimPhase;
        if (!RunSkillAnim(570, 0)) break;
        if (phase == 2 && SkillAnimPhase == 2) {
            const std::vector<DrawCommand> slash = QuadsOf(SkillAnimDrawFront570, 0);
            cells.push_back(slash.empty() ? 0 : int(SkillAnimParamD[40]));
            if (!slash.empty()) {
                EXPECT_EQ(slash[0].blendLevel, 255);
            }
            // Whatever the target's picture was doing is reset when the
            // slash phase ends.
            target.spriteX = 7.0f;
            target.spriteY = -3.0f;
            target.spriteAngle = 0.5f;
        }
        if (phase == 1 && calls <= 17) ring.push_back(SkillAnimScale[50]);
        ++calls;
        if (phase == 2 && SkillAnimPhase == 3) {
            EXPECT_EQ(target.spriteX, 0.0f);
            EXPECT_EQ(target.spriteY, 0.0f);
            EXPECT_EQ(target.spriteAngle, 0.0f);
        }
    }
    // F = 0-65 drew: nothing to F = 32, cells 1-8 four calls each, then over.
    std::vector<int> expected(33, 0);
    for (int d = 1; d <= 8; ++d) expected.insert(expected.end(), 4, d);
    expected.push_back(0);
    EXPECT_EQ(cells, expected);
    // The ring grows by a sixteenth of the target's size (4) a call, held at 4.
    ASSERT_GE(ring.size(), 17u);
    EXPECT_EQ(ring[0], 0.25f);
    EXPECT_EQ(ring[15], 4.0f);
    EXPECT_EQ(ring[16], 4.0f);
    EXPECT_EQ(SkillAnimScale[50], 0.0f);
    EXPECT_EQ(SkillAnimAlpha[50], 0.0f);
}

TEST_F(SkillAnimTest, The570RingIsAFlatEllipseUnderTheTargetAndGoesWithItsSize) {
    ResetSkillAnimWork();
    for (int call = 0; call < 1 + 16; ++call) ASSERT_EQ(RunSkillAnim(570, 0), 1);
    const Vec2 t = DollCentre(GetBattler(1));
    std::vector<DrawCommand> back = QuadsOf(SkillAnimDrawBack570, 0);
    ASSERT_EQ(back.size(), 11u);
    const DrawCommand& r = back.back();
    EXPECT_EQ(r.blendMode, kBlendAlpha);
    EXPECT_EQ(r.blendLevel, 255);
    // 96 x 4 wide and 24 x 4 high around (the target's x, 490).
    EXPECT_EQ(r.x[0], float(int(t.x - 192.0)));
    EXPECT_EQ(r.x[1], float(int(t.x + 192.0)));
    EXPECT_EQ(r.y[0], 442.0f);
    EXPECT_EQ(r.y[2], 538.0f);
    // With a target of size 0 the ring fades at once in the closing phase
    // (its level 0 from the first call whose size is 0 or less).
    Stage(AnimStage{{4.0f, 0.0f}});
    ResetSkillAnimWork();
    while (SkillAnimPhase != 3) ASSERT_EQ(RunSkillAnim(570, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[50], 255.0f);
    ASSERT_EQ(RunSkillAnim(570, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[50], 0.0f);
    EXPECT_EQ(QuadsOf(SkillAnimDrawBack570, 0).size(), 10u);
}

TEST_F(SkillAnimTest, TheColumnOf571FallsUnderAScreenDarkenedAtHalfItsLevel) {
    Stage(AnimStage{});
    AnimRunOptions options;
    options.keepTraces = true;
    const AnimRun run0 = RunAnimOnStage(571, 0, options);
    // The side changes nothing drawn.
    const AnimRun run1 = RunAnimOnStage(571, 1);
    EXPECT_EQ(run0.traceHashes, run1.traceHashes);
    EXPECT_EQ(SoundFrames(run0, 147), std::vector<int>{0});
    // Nothing is drawn at level 0 (the set-up and the last running call).
    EXPECT_TRUE(QuadsIn(run0.traces[0]).empty());
    EXPECT_TRUE(QuadsIn(run0.traces[185]).empty());
    // At full level (call 32 on): the white fill subtracted at 127, then the
    // twelve pictures subtracted at 255, 880 apart, 24 lower a call.
    const std::vector<DrawCommand> quads = QuadsIn(run0.traces[40]);
    ASSERT_EQ(quads.size(), 13u);
    EXPECT_EQ(quads[0].blendMode, kBlendSubtract);
    EXPECT_EQ(quads[0].blendLevel, 127);
    EXPECT_EQ(quads[0].x[0], 0.0f);
    EXPECT_EQ(quads[0].y[2], 720.0f);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(quads[1 + n].blendMode, kBlendSubtract);
        EXPECT_EQ(quads[1 + n].blendLevel, 255);
        EXPECT_NEAR(CentreX(quads[1 + n]), 480.0, 0.5);
        EXPECT_NEAR(CentreY(quads[1 + n]), 278.0 - 880.0 * n + 24.0 * 40, 0.5) << n;
    }
    // Half of an odd level truncates: level 7 (7.96875) darkens by 3.
    const std::vector<DrawCommand> first = QuadsIn(run0.traces[1]);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].blendLevel, 3);
}
