// The animations of skills 43-70: whole runs with their frame counts and
// sounds, the callbacks they share with other ids, and the behaviours their
// families hand on to later skills.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "battle_scene/background_anim.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anims_030_041.h"
#include "skill_anims/anims_043_050.h"
#include "skill_anims/anims_051_059.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/skill_anims.h"

namespace {

// Frames in which sounds are requested, and which.
std::vector<std::pair<int, int>> SoundFrames(const AnimRun& run) {
    std::vector<std::pair<int, int>> out;
    for (size_t f = 0; f < run.sounds.size(); ++f)
        for (int id : run.sounds[f]) out.emplace_back(int(f), id);
    return out;
}

}  // namespace

TEST(SkillAnims043To070, SharedCallbacksStandUnderEveryIdThatUsesThem) {
    RegisterSkillAnims();
    const SkillAnimTablesRecord& t = SkillAnimTables;
    EXPECT_EQ(t.step[46], SkillAnimStep041);
    EXPECT_EQ(t.step[62], t.step[61]);
    EXPECT_EQ(t.step[69], SkillAnimStep037);
    EXPECT_EQ(t.step[70], SkillAnimStep038);
    EXPECT_EQ(t.drawFront[58], t.drawFront[56]);
    EXPECT_EQ(t.drawFront[69], SkillAnimDrawFront037);
    EXPECT_EQ(t.drawFront[70], SkillAnimDrawFront037);
    EXPECT_EQ(t.drawBack[69], t.drawBack[70]);
    EXPECT_EQ(t.drawBack[67], SkillAnimDrawBack041);
    for (int id : {47, 60, 68}) EXPECT_EQ(t.drawBack[id], DrawScreenDarken) << id;
    for (int id : {63, 64}) EXPECT_EQ(t.drawBack[id], DrawScreenDarkenKeepMode) << id;
}

// Frame counts as the phases add up, on dolls of size class 4 (so auras of
// 32 x 4 = 128 close in 11 frames of 12).
TEST_F(SkillAnimTest, WholeRunsLastAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<std::pair<int, int>> sounds;  // (frame, sound); empty: not checked
    };
    const Case cases[] = {
        // set-up, one call, 31 frames out, 31 back
        {49, 64, {{1, 14}}},
        // set-up, one call, 33 shaking frames, 33 fading
        {48, 68, {{0, 29}}},
        // set-up, 64 ring frames, one call, 32 fading and the one that ends it
        {51, 99, {{1, 71}, {9, 71}, {17, 71}, {25, 71}, {33, 71}, {41, 71}, {49, 71}, {57, 71}}},
        // 16 waiting (the set-up's included), then counters 1-89; 90 ends at once
        {58, 105, {}},
        // set-up, 16 opening, 90 staring and the call that ends it, 17 closing
        {68, 125, {{16, 32}}},
        // set-up, 179 running, the end
        {65, 181, {}},
        // set-up alone, 16 charging, gathering 1-59 with burst 60, burst
        // 61-149 and the call at 150, 11 closing
        {63, 178, {}},
        // the same with the charge's first frame in the set-up
        {64, 177, {}},
    };
    for (const Case& c : cases)
        for (int32_t side : {0, 1}) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, 7});
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            if (!c.sounds.empty()) { EXPECT_EQ(SoundFrames(run), c.sounds) << c.id << " side " << side; }
        }
}

TEST_F(SkillAnimTest, TheRingOfLightsEndsWithItsLastSpriteDarkAndTheOthersDim) {
    ResetSkillAnimWork();
    while (RunSkillAnim(51, 1)) {
    }
    for (int k = 0; k < 7; ++k) EXPECT_EQ(SkillAnimAlpha[k], 31.0f) << k;
    EXPECT_EQ(SkillAnimAlpha[7], 0.0f);
    // Side 1's ring runs counter-clockwise: sprite 2 stands left of the centre.
    const Vec2 c = DollCentre(GetBattler(1));
    EXPECT_NEAR(SkillAnimPos[2].x, c.x - 128.0f, 1e-3);
    EXPECT_NEAR(SkillAnimPos[2].y, c.y, 1e-3);
}

TEST_F(SkillAnimTest, TalismansDarkenTheFieldTo64InSixteenFramesAndBackInSixteen) {
    ResetSkillAnimWork();
    std::vector<float> tint;
    while (RunSkillAnim(60, 0)) tint.push_back(SkillAnimAlpha[kScreenTintSlot]);
    ASSERT_EQ(tint.size(), 99u);
    EXPECT_EQ(tint[15], 60.0f);  // ring frame 15
    EXPECT_EQ(tint[16], 64.0f);
    EXPECT_EQ(tint[64], 64.0f);  // the ring's last call
    EXPECT_EQ(tint[65 + 15], 4.0f);  // fade frame 15
    EXPECT_EQ(tint[65 + 16], 0.0f);
}

TEST_F(SkillAnimTest, HopsLiftTheActorTenSizesTwiceThenTheRingsSpread) {
    Stage(AnimStage{{2.0f, 4.0f}});
    ResetSkillAnimWork();
    RunSkillAnim(45, 0);
    std::vector<float> lift;
    for (int f = 0; f < 18; ++f) {
        RunSkillAnim(45, 0);
        lift.push_back(GetBattler(0).spriteY);
    }
    const std::vector<float> hop = {-8, -14, -18, -20, -20, -18, -14, -8, 0};
    EXPECT_EQ(std::vector<float>(lift.begin(), lift.begin() + 9), hop);
    EXPECT_EQ(std::vector<float>(lift.begin() + 9, lift.end()), hop);
    EXPECT_EQ(GetBattler(0).spriteMode, 1);
}

TEST_F(SkillAnimTest, TheSwayRunsOneToNineteenAndBackAndEndsCentred) {
    ResetSkillAnimWork();
    while (SkillAnimPhase < 2) RunSkillAnim(66, 0);  // the set-up and the glow's growth
    std::vector<float> sway;
    for (int k = 0; k < 40; ++k) {
        RunSkillAnim(66, 0);
        sway.push_back(GetBattler(0).spriteX);
    }
    EXPECT_EQ(sway[18], 19.0f);
    EXPECT_EQ(sway[19], 18.0f);
    EXPECT_EQ(sway[39], -2.0f);
    while (RunSkillAnim(66, 0)) {
    }
    EXPECT_EQ(GetBattler(0).spriteX, 0.0f);
    EXPECT_EQ(GetBattler(0).tintLevel, 0.0f);
}

TEST_F(SkillAnimTest, TheStampedeComesFromTheActorsSideAndShakesTheField) {
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        RunSkillAnim(65, side);
        // Side 0's line stands from -540 to -1440 left of the screen, side
        // 1's from 1440 to 2340 right of it; runner 0 leads either way.
        EXPECT_EQ(SkillAnimPos[0].x, side == 0 ? -540.0f : 1440.0f);
        EXPECT_EQ(SkillAnimPos[15].x, side == 0 ? -1440.0f : 2340.0f);
        EXPECT_EQ(SkillAnimPos[0].y, 458.0f);
        RunSkillAnim(65, side);
        RunSkillAnim(65, side);
        EXPECT_FLOAT_EQ(ScreenShake.y, float(8.0 * std::sin(2 * PI / 150.0)));
        RunSkillAnim(65, side);
        RunSkillAnim(65, side);
        EXPECT_EQ(ScreenShake.y, 0.0f);  // counter 4: still on even pairs
        while (RunSkillAnim(65, side)) {
        }
        EXPECT_EQ(ScreenShake.y, 0.0f);
        EXPECT_EQ(GetBattler(1 - side).spriteMode, 2);  // the runners crossed the target
    }
}

TEST_F(SkillAnimTest, SkillFortyFourScattersItsPlastersInStepsOfSix) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, seed});
        ResetSkillAnimWork();
        RunSkillAnim(44, 0);
        const Vec2 c = DollCentre(GetBattler(0));
        for (int k = 0; k < 3; ++k) {
            const double dx = SkillAnimPos[k].x - c.x, dy = SkillAnimPos[k].y - c.y;
            EXPECT_TRUE(std::fmod(dx + 96.0, 6.0) == 0.0 && dx >= -96.0 && dx <= 96.0) << dx;
            EXPECT_TRUE(std::fmod(dy + 96.0, 6.0) == 0.0 && dy >= -96.0 && dy <= 96.0) << dy;
            EXPECT_GE(SkillAnimAngle[k], 0.0f);
            EXPECT_LE(SkillAnimAngle[k], float(PI / 2.0) + 1e-6f);
        }
    }
}

TEST_F(SkillAnimTest, ThePlastersAndTheSwellLeaveThePictureAsTheyFoundIt) {
    for (uint16_t id : {44, 50}) {
        Stage(AnimStage{});
        GetBattler(0).spriteScaleX = GetBattler(0).spriteScaleY = 1.0f;
        ResetSkillAnimWork();
        float widest = 1.0f;
        while (RunSkillAnim(id, 0)) widest = std::max(widest, std::fabs(GetBattler(0).spriteScaleX - 1.0f) + 1.0f);
        EXPECT_NEAR(widest, 1.2f, 1e-5) << id;
        EXPECT_EQ(GetBattler(0).spriteScaleX, 1.0f) << id;
        EXPECT_EQ(GetBattler(0).spriteScaleY, 1.0f) << id;
        EXPECT_EQ(GetBattler(0).spriteMode, 0) << id;
    }
}
