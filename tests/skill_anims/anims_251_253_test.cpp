// Skill animations of ids 251-253, the start of the earth block: whole runs with their
// exact frame counts, the field quake and the tosses, and frames through the
// real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

struct WholeRun {
    uint16_t id;
    int framesRunning;  // step calls answering 1 on the standard stage
};

const WholeRun kWholeRuns[] = {
    // set-up 1, picture in 33 (7.96875 passes 255 on the 33rd), descent 186
    // (123 falling, 31 more until the flash is 255, 32 at full), flash out
    // 63 (from 255 + 31 x 7.96875 down to 0)
    {251, 283},
    // set-up with rumble 16, quake 160 (the amplitude below 0), settle 37
    // (dust from 146 down by 4)
    {252, 213},
};

}  // namespace

TEST_F(SkillAnimTest, EarthWholeRunsTakeTheirExactFrameCounts) {
    for (const WholeRun& w : kWholeRuns)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(w.id)});
            const AnimRun run = RunWholeCount(w.id, side, w.framesRunning);
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << "id " << w.id;  // the actor back to normal
        }
}

TEST_F(SkillAnimTest, TheGiantFigureSoundsWhenThePictureIsInAndWhenItLands) {
    const AnimRun run = RunAnimOnStage(251, 0);
    EXPECT_EQ(CallsWithSound(run, 112), std::vector<int>{1 + 33});
    // 123 frames of 4 pixels take the figure from 0 past 490; it stands in the
    // next.
    EXPECT_EQ(CallsWithSound(run, 109), std::vector<int>{1 + 33 + 124});
    EXPECT_EQ(run.poses.back()[1], 0);  // the target is not involved
}

TEST_F(SkillAnimTest, ThePillarsQuakeTheFieldTossTheTargetAndSettle) {
    ResetSkillAnimWork();
    Battler& target = GetBattler(1);
    std::vector<float> shake, offsetY, angle;
    std::vector<uint8_t> targetPose;
    while (RunSkillAnim(252, 0)) {
        shake.push_back(ScreenShake.y);
        offsetY.push_back(target.spriteY);
        angle.push_back(target.spriteAngle);
        targetPose.push_back(target.spriteMode);
    }
    ASSERT_EQ(shake.size(), 213u);
    const size_t q = 15;  // quake frame n is call 16 + n, index q + n
    // The amplitude falls by 0.2 from 32; the field jumps between -A/2 and
    // +A/2 every two frames.
    for (int n : {1, 2, 3, 4, 5, 80, 81, 82, 159}) {
        double a = 32.0;
        for (int k = 0; k < n; ++k) a = float(a - 0.2);
        EXPECT_NEAR(shake[q + n], ((n / 2) % 2) * a - a / 2, 1e-4) << n;
    }
    EXPECT_EQ(shake[q + 160], 0.0f);
    for (size_t f = q + 161; f < shake.size(); ++f) EXPECT_EQ(shake[f], 0.0f) << f;
    // Stage 2 and the toss begin in quake frame 53; the target spins 65
    // frames (its offset back to exactly 0 after the 65th) and lands in 118.
    EXPECT_EQ(targetPose[q + 52], 0);
    EXPECT_EQ(targetPose[q + 53], 2);
    EXPECT_EQ(offsetY[q + 53], -32.0f);
    EXPECT_EQ(offsetY[q + 117], 0.0f);
    EXPECT_LT(angle[q + 117], angle[q + 116]);
    EXPECT_EQ(offsetY[q + 118], 0.0f);
    EXPECT_EQ(angle[q + 118], angle[q + 117]);
    float spun = 0.0f;
    for (int k = 0; k < 65; ++k) spun = float(double(spun) - PI / 16.0);
    EXPECT_EQ(angle[q + 118], spun);
    // The settle puts the picture back; the target stays hit.
    EXPECT_EQ(offsetY.back(), 0.0f);
    EXPECT_EQ(angle.back(), 0.0f);
    EXPECT_EQ(target.spriteMode, PoseHit);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
}

TEST_F(SkillAnimTest, ThePillarsSoundAtTheQuakeAndTheGreatPillar) {
    const AnimRun run = RunAnimOnStage(252, 1);
    EXPECT_EQ(CallsWithSound(run, 110), std::vector<int>{16 + 1});
    EXPECT_EQ(CallsWithSound(run, 112), std::vector<int>{16 + 1});
    EXPECT_EQ(CallsWithSound(run, 111), std::vector<int>{16 + 53});
}

TEST_F(SkillAnimTest, TheBoulderEruptionTossesTheTargetUntilItLands) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        Battler& target = GetBattler(1 - side);
        std::vector<float> angle, offsetY, shake;
        int start = -1, call = 0;
        while (RunSkillAnim(253, side)) {
            ++call;
            if (start < 0 && SkillAnimAlpha[1] > 0.0f) start = call;
            angle.push_back(target.spriteAngle);
            offsetY.push_back(target.spriteY);
            shake.push_back(ScreenShake.y);
        }
        ASSERT_GT(start, 1 + 32) << side;
        // The eruption's frame only starts it; 65 spinning frames follow, the
        // landing in the 66th; the next call only ends the phase, and the end
        // frame comes one call later.
        EXPECT_EQ(call, start + 66 + 2) << side;
        const size_t s = size_t(start - 1);
        EXPECT_EQ(angle[s], 0.0f);
        EXPECT_EQ(offsetY[s + 1], -32.0f);
        float spun = 0.0f;
        for (int k = 0; k < 65; ++k) spun = float(double(spun) - PI / 18.0);
        EXPECT_EQ(angle[s + 65], spun) << side;
        EXPECT_EQ(angle[s + 66], spun) << side;
        EXPECT_NE(shake[s + 66], 0.0f);
        // The call after the landing changes nothing.
        EXPECT_EQ(angle[s + 67], spun) << side;
        EXPECT_EQ(offsetY[s + 67], 0.0f);
        EXPECT_EQ(shake[s + 67], shake[s + 66]);
        // The last frame stills the field and puts the picture back.
        EXPECT_EQ(shake.back(), 0.0f);
        EXPECT_EQ(angle.back(), 0.0f);
        EXPECT_EQ(target.spriteMode, PoseHit);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
    }
}

TEST_F(SkillAnimTest, TheBoulderFallsFromAboveTheActorOnEitherSide) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(253, side), 1);
        const Vec2 a = DollCentre(GetBattler(side));
        EXPECT_EQ(SkillAnimPos[0].x, a.x);
        EXPECT_EQ(SkillAnimPos[0].y, float(a.y - 64.0 * 4));
        // Toward the target's foot: down and toward the other side.
        EXPECT_GT(SkillAnimVel[0].y, 0.0f);
        EXPECT_EQ(SkillAnimVel[0].x > 0.0f, side == 0);
    }
}

using EarthAnimPixels = SkillAnimPixelTest;

namespace {
}  // namespace

TEST_F(EarthAnimPixels, TheGreatPillarStandsOnTheGroundUnderTheTarget) {
    // Quake frame 53: the great pillar at full level in cell 0 (80 x 96 cells),
    // its point (40, 78) on (target x, 490) at scale 4. Its point (20, 10)
    // lies 80 left of the target and 272 above the ground, clear of the
    // fading small pillars and the dust.
    ResetSkillAnimWork();
    for (int k = 0; k < 16 + 53; ++k) ASSERT_EQ(RunSkillAnim(252, 0), 1);
    const float tx = DollCentre(GetBattler(1)).x;
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(tx) - 80 + 2, 490 - 272 + 2, DemoCellColour(0), 4, "great-pillar"));
}

TEST_F(EarthAnimPixels, TheFigureFlashIsFullWhileItStaysAboveFull) {
    // 1 + 33 + 123 calls bring the figure down; 40 flash frames later the
    // level stands at 40 x 7.96875 = 318.75, drawn as full white.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 33 + 123 + 40; ++k) ASSERT_EQ(RunSkillAnim(251, 0), 1);
    EXPECT_EQ(SkillAnimParamA[11], 318.75f);
    const PixelImage out = DrawLayer(false);
    for (int x : {0, 480, 959}) EXPECT_TRUE(PixelNear(out, x, 700, Rgba{255, 255, 255, 255}, 1, "flash"));
}
