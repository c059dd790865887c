// Skill animations 813-819 (817 is the volley): whole runs with the call
// counts their phases give; the ring of orbs that turns dark; the shields
// that part on the target and close on the actor; the shrinking rings whose
// fading starts on a call set by float rounding; the column that 816 and 818
// share under the arc; the whirls that leave as the one before hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "leftover_count.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "skill_anims/anims_457_462.h"
#include "skill_anims/anims_813_820.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

std::vector<DrawCommand> QuadsIn(const std::vector<DrawCommand>& trace) {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : trace)
        if (c.kind == DrawKind::Quad) out.push_back(c);
    return out;
}

std::vector<DrawCommand> QuadsOf(void (*draw)(int32_t), int32_t side) {
    ResetDrawTrace();
    draw(side);
    std::vector<DrawCommand> out = QuadsIn(GetDrawTrace());
    ResetDrawTrace();
    return out;
}

float CentreX(const DrawCommand& c) { return (c.x[0] + c.x[1] + c.x[2] + c.x[3]) / 4.0f; }
float CentreY(const DrawCommand& c) { return (c.y[0] + c.y[1] + c.y[2] + c.y[3]) / 4.0f; }

AnimRun RunKeepingTraces(uint16_t id, int32_t side) {
    AnimRunOptions options;
    options.keepTraces = true;
    return RunAnimOnStage(id, side, options);
}

}  // namespace

TEST_F(SkillAnimTest, SkillsOf813To819RunTheirWholeCounts) {
    struct Case {
        uint16_t id;
        float actorSize, targetSize;
        int framesRunning;
    };
    const Case cases[] = {
        // Set-up, 63 appearing calls and the one that ends them, 31 pausing,
        // 32 fading and the one that ends the fade.
        {813, 4.0f, 4.0f, 1 + 64 + 31 + 33},
        {813, 4.0f, 0.0f, 1 + 64 + 31 + 33},
        // Set-up, 31 + 16 + 31 + 31: six phases, the last returning 0.
        {814, 4.0f, 4.0f, 1 + 31 + 16 + 31 + 31},
        // Set-up, the acting call, 60 ring calls and the one that ends them,
        // the closing call; a target of size 0 has rings that fade at once.
        {815, 4.0f, 4.0f, 1 + 1 + 61 + 1},
        {815, 4.0f, 0.0f, 1 + 1 + 61 + 1},
        // 571's course: set-up, 32 rising, 121 holding, 32 fading.
        {816, 4.0f, 4.0f, 1 + 32 + 121 + 32},
        {818, 4.0f, 4.0f, 1 + 32 + 121 + 32},
        // Set-up, 16 charging; whirls hit on F = 8, 16 and 24 and the last
        // has faded on F = 39; the call that leaves; 11 calls of the aura
        // closing by 12 from 128.
        {819, 4.0f, 4.0f, 1 + 16 + 40 + 1 + 11},
        // An actor of size 0 has no aura to close: the wind-down ends at once.
        {819, 0.0f, 4.0f, -1},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.size[side] = c.actorSize;
            stage.size[1 - side] = c.targetSize;
            Stage(stage);
            const AnimRun run = RunAnimOnStage(c.id, side);
            EXPECT_TRUE(run.ended) << "id " << c.id;
            EXPECT_TRUE(run.faults.empty()) << "id " << c.id << ": " << (run.faults.empty() ? "" : run.faults[0]);
            if (c.framesRunning >= 0) {
                EXPECT_EQ(run.framesRunning, c.framesRunning) << "id " << c.id << " side " << side;
            }
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;
            // A step called again after its last answer stays done.
            EXPECT_EQ(RunSkillAnim(c.id, side), 0) << "id " << c.id;
            ExpectRunAloofFromLeftoverCount(run, c.id, side, [&] { Stage(stage); });
        }
}

TEST_F(SkillAnimTest, The813OrbsStandClockwiseAroundTheTargetAndTurnDark) {
    const int cells[8] = {1, 12, 7, 6, 3, 2, 11, 13};
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        Stage(AnimStage{});
        const AnimRun run = RunKeepingTraces(813, side);
        // Orb i appears (sound 23) on the counter value 8i + 1, the call of
        // that number; the switch to darkening on call 64 (sound 32).
        std::vector<int> appear;
        for (int i = 0; i < 8; ++i) appear.push_back(8 * i + 1);
        EXPECT_EQ(SoundFrames(run, 23), appear);
        EXPECT_EQ(SoundFrames(run, 32), std::vector<int>{64});
        EXPECT_EQ(run.poses[0][side], 0);
        EXPECT_EQ(run.poses[1][side], 1);

        // Call 63: the darkening at 64, orbs 0-6 full and orb 7 at 7 steps
        // of 31.875, drawn over the picture.
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const std::vector<DrawCommand> at63 = QuadsIn(run.traces[63]);
        ASSERT_EQ(at63.size(), 1u + 8u);
        EXPECT_EQ(at63[0].blendMode, kBlendSubtract);
        EXPECT_EQ(at63[0].blendLevel, 64);
        for (int i = 0; i < 8; ++i) {
            const DrawCommand& orb = at63[1 + i];
            EXPECT_EQ(orb.blendMode, kBlendAlpha) << i;
            EXPECT_EQ(orb.blendLevel, i < 7 ? 255 : 223) << i;
            EXPECT_EQ(orb.image, SkillEffectSheets.tyuudama[cells[i]]) << i;
            // On a circle of 32 x 4 around the target's centre, orb 0 at
            // the top and each next one 45 degrees on, clockwise on the
            // screen from side 0; each turned by its own 45 degrees.
            const double phi = sigma * i * PI / 4.0 - PI / 2.0;
            EXPECT_NEAR(CentreX(orb), t.x + 128.0 * std::cos(phi), 0.01) << i;
            EXPECT_NEAR(CentreY(orb), t.y + 128.0 * std::sin(phi), 0.01) << i;
            const double turned = std::atan2(orb.y[1] - orb.y[0], orb.x[1] - orb.x[0]);
            EXPECT_NEAR(std::remainder(turned - sigma * i * PI / 4.0, 2.0 * PI), 0.0, 1e-4) << i;
            // Mirrored on side 1.
            EXPECT_EQ(orb.u[0] > orb.u[1], side == 1) << i;
        }
        // Call 64 changes the blend, not the levels.
        const std::vector<DrawCommand> at64 = QuadsIn(run.traces[64]);
        ASSERT_EQ(at64.size(), 9u);
        EXPECT_EQ(at64[1].blendMode, kBlendSubtract);
        EXPECT_EQ(at64[1].blendLevel, 255);
        EXPECT_EQ(at64[8].blendLevel, 223);
        // The last running call: 32 falls of 7 leave orbs 0-6 at 31 and
        // orb 7 out; the darkening 64 - 32 x 4 is gone.
        const std::vector<DrawCommand> last = QuadsIn(run.traces[run.framesRunning - 1]);
        ASSERT_EQ(last.size(), 1u + 7u);
        EXPECT_EQ(last[0].blendLevel, 0);
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(last[i].blendLevel, 31);
    }
}

TEST_F(SkillAnimTest, The814ShieldsPartOnTheTargetAndCloseOnTheActor) {
    for (int32_t side : {0, 1}) {
        Stage(AnimStage{});
        const Vec2 a = DollCentre(GetBattler(side)), t = DollCentre(GetBattler(1 - side));
        ResetSkillAnimWork();
        std::vector<std::vector<DrawCommand>> frames;
        std::vector<int> targetPoses;
        while (RunSkillAnim(814, side)) {
            frames.push_back(QuadsOf(SkillAnimDrawFront814, side));
            targetPoses.push_back(GetBattler(1 - side).spriteMode);
        }
        ASSERT_EQ(frames.size(), 110u);
        // The target is never touched.
        for (int p : targetPoses) EXPECT_EQ(p, 0);
        auto shield = [&](int call, int i) { return frames[call].at(i); };
        for (const auto& q : frames)
            for (const DrawCommand& c : q) {
                EXPECT_EQ(c.blendMode, kBlendAdd);
                EXPECT_EQ(c.image, FieldProtectImage);
            }
        // 29 rises of 8 on the target (calls 1-29): 232.
        EXPECT_TRUE(frames[0].empty());
        EXPECT_EQ(shield(29, 0).blendLevel, 232);
        EXPECT_NEAR(CentreX(shield(31, 1)), t.x, 0.01);
        // Flying apart 32 a call, shield 0 to the right whatever the side,
        // losing 17 a call: after 13 moves (call 44) 232 - 221 = 11, both
        // 416 out; gone on the 14th.
        EXPECT_EQ(shield(44, 0).blendLevel, 11);
        EXPECT_NEAR(CentreX(shield(44, 0)), t.x + 416.0, 0.01);
        EXPECT_NEAR(CentreX(shield(44, 1)), t.x - 416.0, 0.01);
        EXPECT_TRUE(frames[45].empty());
        // Back 480 to either side of the actor, one step closer and 17 up
        // (call 48), on it at full level after 15 (call 62), held to call 78.
        EXPECT_EQ(shield(48, 0).blendLevel, 17);
        EXPECT_NEAR(CentreX(shield(48, 0)), a.x + 448.0, 0.01);
        EXPECT_NEAR(CentreX(shield(48, 1)), a.x - 448.0, 0.01);
        EXPECT_NEAR(CentreY(shield(48, 1)), a.y, 0.01);
        for (int call : {62, 78}) {
            EXPECT_EQ(shield(call, 1).blendLevel, 255);
            EXPECT_NEAR(CentreX(shield(call, 1)), a.x, 0.01);
        }
        // 30 falls of 8 leave 15.
        EXPECT_EQ(shield(109, 0).blendLevel, 15);
    }
    Stage(AnimStage{});
    const AnimRun run = RunAnimOnStage(814, 0);
    EXPECT_EQ(SoundFrames(run, 108), std::vector<int>{0});
    EXPECT_EQ(SoundFrames(run, 23), (std::vector<int>{31, 47}));
}

TEST_F(SkillAnimTest, The815RingsFadeFromACallSetByTheSizeClassAndTheTargetWobbles) {
    // Ring 0 shows on F = 0 and shrinks by size / 30 a call: in float steps it
    // is at half the size class on its 15th call for sizes 1, 2, 4 and 8, on
    // its 16th for 3, 5, 6 and 7; then it loses 12 a call, 22 times to 0.
    struct Case {
        float size;
        int halfCall;
    };
    const Case cases[] = {{1, 15}, {2, 15}, {3, 16}, {4, 15}, {5, 16}, {6, 16}, {7, 16}, {8, 15}};
    for (const Case& c : cases) {
        AnimStage stage;
        stage.size[1] = c.size;
        Stage(stage);
        Battler& target = GetBattler(1);
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(815, 0), 1);
        ASSERT_EQ(RunSkillAnim(815, 0), 1);
        EXPECT_EQ(target.spriteMode, PoseHit);
        std::vector<float> level;  // ring 0's drawn level after its call k + 1
        for (int f = 0; f < 60; ++f) {
            ASSERT_EQ(RunSkillAnim(815, 0), 1);
            level.push_back(SkillAnimAlpha[0]);
            // The squash and stretch: 0.25 sin(6 F degrees) out of the width
            // and into the height.
            const double v = 0.25 * std::sin(PI / 180.0 * f * 6.0);
            EXPECT_NEAR(target.spriteScaleX, 1.0 + v, 1e-6) << f;
            EXPECT_NEAR(target.spriteScaleY, 1.0 - v, 1e-6) << f;
        }
        const int k = c.halfCall;
        EXPECT_EQ(level[k - 2], 255.0f) << "size " << c.size;
        EXPECT_EQ(level[k - 1], 243.0f) << "size " << c.size;
        EXPECT_GT(level[k + 19], 0.0f) << "size " << c.size;
        // Not held at 0: the last step takes it to 3 - 12, where it stays.
        EXPECT_EQ(level[k + 20], -9.0f) << "size " << c.size;
        // All three are gone before the ring phase ends, and the target's
        // picture is square again when it does.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillAnimAlpha[i], -9.0f);
        ASSERT_EQ(RunSkillAnim(815, 0), 1);
        EXPECT_EQ(target.spriteScaleX, 1.0f);
        EXPECT_EQ(target.spriteScaleY, 1.0f);
    }
    // Rings 1 and 2 follow 10 and 20 calls later; a fading ring is drawn on
    // with a negative scale while its level lasts (ring 0, size 4: fading
    // from F = 14, negative from F = 30, level 255 - 12 x 17 = 51 at F = 30).
    Stage(AnimStage{});
    ResetSkillAnimWork();
    for (int call = 0; call < 2 + 31; ++call) ASSERT_EQ(RunSkillAnim(815, 0), 1);
    EXPECT_LT(SkillAnimScale[0], 0.0f);
    const std::vector<DrawCommand> rings = QuadsOf(SkillAnimTables.drawFront[815], 0);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0].blendLevel, 51);
    EXPECT_EQ(rings[0].blendMode, kBlendAdd);
    EXPECT_EQ(rings[0].image, SkillEffectSheets.en[0]);
    EXPECT_EQ(rings[1].blendLevel, 171);  // fading from F = 24
    EXPECT_EQ(rings[2].blendLevel, 255);
    EXPECT_GT(rings[0].x[0], rings[0].x[1]);  // turned inside out
}

TEST_F(SkillAnimTest, Skills816And818ShareTheColumnAndDrawItUnderTheArcTheirOwnWay) {
    Stage(AnimStage{});
    const AnimRun glow = RunKeepingTraces(816, 0);
    const AnimRun dark = RunKeepingTraces(818, 0);
    // One step: the same sounds and poses; the side changes nothing drawn.
    EXPECT_EQ(glow.sounds, dark.sounds);
    EXPECT_EQ(glow.poses, dark.poses);
    EXPECT_EQ(RunAnimOnStage(818, 1).traceHashes, dark.traceHashes);
    EXPECT_EQ(glow.sounds[0], (std::vector<int>{147, 153}));
    // Nothing at level 0 (the set-up and the last running call).
    EXPECT_TRUE(QuadsIn(glow.traces[0]).empty());
    EXPECT_TRUE(QuadsIn(dark.traces[185]).empty());
    // The arc: arclight.png four times enlarged, its top left at (0, -120).
    int w = 0, h = 0;
    GetImageSize(ArcLightImage, &w, &h);
    ASSERT_GT(w, 0);
    auto isArc = [&](const DrawCommand& c) {
        return c.image == ArcLightImage && c.x[0] == 0.0f && c.y[0] == -120.0f && c.x[2] == float(4 * w) &&
               c.y[2] == float(4 * h - 120);
    };
    // At full level (call 40): 816 glows the arc at half, then the column.
    const std::vector<DrawCommand> g = QuadsIn(glow.traces[40]);
    ASSERT_EQ(g.size(), 13u);
    EXPECT_TRUE(isArc(g[0]));
    EXPECT_EQ(g[0].blendMode, kBlendAdd);
    EXPECT_EQ(g[0].blendLevel, 127);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(g[1 + n].blendMode, kBlendAdd);
        EXPECT_EQ(g[1 + n].blendLevel, 255);
        EXPECT_NEAR(CentreY(g[1 + n]), 278.0 - 880.0 * n + 24.0 * 40, 0.5) << n;
    }
    // 818: white added at a quarter behind the dolls, the column darkening
    // at the level and the arc glowing at half in front.
    const std::vector<DrawCommand> d = QuadsIn(dark.traces[40]);
    ASSERT_EQ(d.size(), 14u);
    EXPECT_EQ(d[0].blendMode, kBlendAdd);
    EXPECT_EQ(d[0].blendLevel, 63);
    EXPECT_EQ(d[0].y[2], 720.0f);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(d[1 + n].blendMode, kBlendSubtract);
        EXPECT_EQ(d[1 + n].blendLevel, 255);
    }
    EXPECT_TRUE(isArc(d[13]));
    EXPECT_EQ(d[13].blendLevel, 127);
    // 816's draw-back draws nothing at all.
    EXPECT_TRUE(QuadsOf(SkillAnimTables.drawBack[816], 0).empty());
    // The set-up draws six values nothing reads from the generator.
    SeedRandom(77);
    for (int k = 0; k < 6; ++k) GetRandom(30);
    const int seventh = GetRandom(1000);
    SeedRandom(77);
    ResetSkillAnimWork();
    ASSERT_EQ(RunSkillAnim(816, 0), 1);
    EXPECT_EQ(GetRandom(1000), seventh);
}

TEST_F(SkillAnimTest, The819WhirlsLeaveAsTheOneBeforeHitsOrTenFramesAfterIt) {
    // From the actor's front (156 + 128 on side 0) at 46 a call the first
    // whirl is within 128 of a target at 804 on its ninth move (F = 8): the
    // next leaves in that call, before its own F = 10. A target moved to
    // x 960 is reached on the twelfth move (F = 11): the whirls leave on
    // their own F = 0, 10, 20. Phase 2 begins on call 17.
    struct Case {
        float targetShift;
        std::vector<int> launches, hits;
    };
    const Case cases[] = {
        {0.0f, {17 + 0, 17 + 8, 17 + 16}, {17 + 8, 17 + 16, 17 + 24}},
        {-156.0f, {17 + 0, 17 + 10, 17 + 20}, {17 + 11, 17 + 21, 17 + 31}},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            AnimStage stage;
            stage.offset[1 - side] = Vec2{c.targetShift, 0.0f};
            Stage(stage);
            const AnimRun run = RunKeepingTraces(819, side);
            EXPECT_EQ(SoundFrames(run, 79), c.launches) << "side " << side;
            EXPECT_EQ(SoundFrames(run, 68), c.hits) << "side " << side;
            EXPECT_EQ(run.poses[c.hits[0] - 1][1 - side], 0);
            EXPECT_EQ(run.poses[c.hits[0]][1 - side], 2);
            // A whirl that has hit flies on while it fades by 16 a call: on
            // the call after its hit whirl 0 is drawn at 255 - 32.
            const std::vector<DrawCommand> after = QuadsIn(run.traces[c.hits[0] + 1]);
            ASSERT_GE(after.size(), 2u);
            const DrawCommand& whirl0 = after[1];  // after the aura
            EXPECT_EQ(whirl0.blendMode, kBlendSubtract);
            EXPECT_EQ(whirl0.blendLevel, 223);
            EXPECT_EQ(whirl0.image, SkillEffectSheets.kazeuzudan[6]);
            EXPECT_EQ(whirl0.u[0] > whirl0.u[1], side == 1);
        }
}
