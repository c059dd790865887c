// The work area, the stage helpers and the shared layers.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/anims_511_520.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"

// Only the values written before the reset can prove anything, so the test first dirties both ends
// of the float arrays and a few vector slots. The frame counter must survive because the reset
// clears the phase and the slots but not the running frame count: 77 stays 77 while phase 3
// becomes 0.
TEST(SkillAnimWork, TheResetLeavesTheFrameCounterAndSetsEverySlot) {
    SkillAnimFrame = 77;
    SkillAnimPhase = 3;
    // Writing through a list of array pointers dirties index 0 and index 1023 of each array, so a
    // reset that stopped short of the last slot would leave a 9 behind.
    for (float* slots : {SkillAnimParamA, SkillAnimParamF, SkillAnimAngle, SkillAnimAlpha, SkillAnimScale})
        slots[1023] = slots[0] = 9.0f;
    SkillAnimPos[1000] = SkillAnimVel[5] = SkillAnimGoal[1023] = Vec2{3.0f, 4.0f};
    ResetSkillAnimWork();
    EXPECT_EQ(SkillAnimFrame, 77);
    EXPECT_EQ(SkillAnimPhase, 0);
    // Scale is the exception among the slots: it rests at 1, while parameters, angles, alphas and
    // vectors rest at 0.
    for (int i : {0, 1000, 1023}) {
        EXPECT_EQ(SkillAnimScale[i], 1.0f);
        EXPECT_EQ(SkillAnimParamA[i], 0.0f);
        EXPECT_EQ(SkillAnimParamF[i], 0.0f);
        EXPECT_EQ(SkillAnimAngle[i], 0.0f);
        EXPECT_EQ(SkillAnimAlpha[i], 0.0f);
        EXPECT_EQ(SkillAnimPos[i].x, 0.0f);
        EXPECT_EQ(SkillAnimVel[i].y, 0.0f);
        EXPECT_EQ(SkillAnimGoal[i].x, 0.0f);
    }
}

// Both ramps change the level through a reference and return nonzero once it has passed its end,
// where it is held. Merely reaching the end does not count, which is why the loop sees 32 zero
// returns and stops on the call after them.
TEST(SkillAnimWork, RampsStoreEveryStepAsF32AndHoldAtTheirEnds) {
    float level = 0.0f;
    int frames = 0;
    while (!RaiseLevel(level, kFadeStep)) ++frames;
    EXPECT_EQ(frames, 32);  // 32 steps of 255/32 reach 255 exactly; the 33rd passes it
    EXPECT_EQ(level, 255.0f);
    // A step that is not exact in f32: the sum is worked in double and rounded once.
    float a = 255.0f;
    LowerLevel(a, 0.1);
    EXPECT_EQ(a, float(255.0 - 0.1));
    float low = 3.0f;
    // 3 - 7.96875 is -4.96875, which is below the floor, so the call reports the end and stores 0
    // and not the negative sum.
    EXPECT_EQ(LowerLevel(low, 7.96875), 1);
    EXPECT_EQ(low, 0.0f);
}

// The reach is a circle around the doll's centre with its edge included. Here it is 128 pixels,
// and an extra of 32 makes it 160. On the diagonal, 90 and 90 give 16200, within 128 squared
// (16384), while 91 and 91 give 16562 and miss.
TEST_F(SkillAnimTest, TheHitTestReachesSizeTimes32PixelsPlusTheExtra) {
    const Battler& target = GetBattler(1);
    const Vec2 c = DollCentre(target);
    struct Case {
        float dx, dy;
        double extra;
        bool hit;
    };
    const Case cases[] = {
        {128, 0, 0, true},  {129, 0, 0, false}, {0, -128, 0, true}, {0, 129, 0, false},
        {160, 0, 32, true}, {161, 0, 32, false}, {90, 90, 0, true}, {91, 91, 0, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(HitTestDollImage(target, c.x + k.dx, c.y + k.dy, k.extra), k.hit) << k.dx << ", " << k.dy;
    // Ordered comparisons with NaN are false, so the test must be phrased as "near enough" for an
    // undefined position to count as a miss.
    EXPECT_FALSE(HitTestDollImage(target, std::nanf(""), c.y, 0.0));
}

TEST_F(SkillAnimTest, TheChargeAuraGrowsToItsLimitAndShrinksToAnEnd) {
    // The two staged values 1 and 4 set the offsets checked next: 32 pixels times each gives 32
    // and 128.
    Stage(AnimStage{{1.0f, 4.0f}});
    // Upright beside the actor, toward the target: side 1 stands it to the left.
    EXPECT_EQ(UprightAuraPlace(1).x, DollCentre(GetBattler(1)).x - 128.0f);
    EXPECT_EQ(UprightAuraPlace(0).x, DollCentre(GetBattler(0)).x + 32.0f);
    // The counts below rely on this call leaving the aura's scale and its turn counter at 0.
    StartChargeAura(UprightAuraPlace(1));
    int frames = 0;
    // The limit of 100 frames ends the loop with a failed count, and not a hang, if the aura never
    // reaches 128.
    while (SkillAnimScale[kAuraSlot] < 128.0f && frames < 100) {
        // The size 4 multiplies both other arguments: a step of 4 x 3 = 12 and a limit of 4 x 32 =
        // 128.
        GrowChargeAura(4.0f, 3.0, 32.0);
        TurnChargeAura();
        ++frames;
    }
    EXPECT_EQ(frames, 11);  // 12 x 10 = 120, then held at 128
    // Each turn adds 1 to the counter, so it equals the number of frames grown.
    EXPECT_EQ(SkillAnimParamC[kAuraSlot], 11.0f);
    // Counting starts at 1 because the call that reports the end leaves the loop without being
    // counted. From 128, ten steps of 12 leave 8 and the eleventh ends at 0.
    int closing = 1;
    while (!ShrinkChargeAura(4.0f, 3.0)) ++closing;
    EXPECT_EQ(closing, 11);
    EXPECT_EQ(SkillAnimScale[kAuraSlot], 0.0f);
}

// With centre (200, 300) and radius 40, each form halves at most one axis: Upright the width (220,
// 340), Ground the height (240, 320), Full neither (240, 340).
TEST_F(SkillAnimTest, TheAuraQuadTakesItsFormAndShowsNothingAtRadiusZero) {
    SkillEffectSheetsRecord& sheets = SkillEffectSheets;
    SkillAnimPos[kAuraSlot] = Vec2{200.0f, 300.0f};
    SkillAnimParamC[kAuraSlot] = 0.0f;
    struct Case {
        AuraForm form;
        float rightX, downY;  // where the image's top-right and bottom-right corners land
    };
    const Case cases[] = {{AuraForm::Upright, 200.0f, 340.0f}, {AuraForm::Ground, 200.0f, 320.0f},
                          {AuraForm::Full, 200.0f, 340.0f}};
    SkillAnimScale[kAuraSlot] = 40.0f;
    for (const Case& k : cases) {
        // Emptying the trace for each form makes the last command the quad just drawn.
        ResetDrawTrace();
        DrawAuraLayer(k.form, kBlendAdd, sheets.mgc6[3]);
        const DrawCommand& q = GetDrawTrace().back();
        EXPECT_EQ(q.blendMode, kBlendAdd);
        EXPECT_EQ(q.blendLevel, 255);
        // Corner 1 at angle 0: (x + a r, y); corner 2 at 90 degrees: (x, y + b r).
        EXPECT_FLOAT_EQ(q.x[0], k.form == AuraForm::Upright ? 220.0f : 240.0f);
        EXPECT_FLOAT_EQ(q.y[0], 300.0f);
        // The cosine of a quarter turn is not exactly 0 in floating point, hence the tolerance
        // here and the closer comparison for the other coordinates.
        EXPECT_NEAR(q.x[1], k.rightX, 1e-4);
        EXPECT_FLOAT_EQ(q.y[1], k.downY);
    }
    // At radius 0 the four corners fall together on the centre, so the quad covers no area. The
    // loop below accepts an empty trace as well as collapsed quads.
    SkillAnimScale[kAuraSlot] = 0.0f;
    ResetDrawTrace();
    DrawAuraLayer(AuraForm::Upright, kBlendAdd, sheets.mgc6[3]);
    for (const DrawCommand& q : GetDrawTrace())
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(q.x[k] == 200.0f && q.y[k] == 300.0f);
}

// Each layer fills the tint screen with an opaque colour and then blends that screen over the
// picture, so the strength lies in the blend level and not in the fill's alpha. The integer
// argument comes out as the sample filter of the second command.
TEST_F(SkillAnimTest, TheSharedDrawBacksTintTheScreenAtTheTintLevel) {
    struct Case {
        void (*layer)(int32_t);
        uint8_t r, g, b;
        int mode;
    };
    const Case cases[] = {{DrawScreenDarken, 255, 255, 255, kBlendSubtract},
                          {DrawScreenTintOrange, 245, 140, 20, kBlendAdd},
                          {DrawScreenTintRed, 255, 0, 0, kBlendAdd}};
    // Level 0 still has to produce both commands, and 170.9 shows that the fraction is dropped:
    // the blend level is 170.
    for (float level : {0.0f, 170.9f}) {
        SkillAnimAlpha[kScreenTintSlot] = level;
        for (const Case& k : cases) {
            ResetDrawTrace();
            k.layer(1);
            const std::vector<DrawCommand>& t = GetDrawTrace();
            // The size is asserted, not just expected, because the lines after it index both
            // commands.
            ASSERT_EQ(t.size(), 2u);
            EXPECT_EQ(t[0].kind, DrawKind::Fill);
            EXPECT_EQ(t[0].target, TintScreen);
            EXPECT_EQ((std::vector<int>{t[0].colour[0], t[0].colour[1], t[0].colour[2], t[0].colour[3]}),
                      (std::vector<int>{k.r, k.g, k.b, 255}));
            EXPECT_EQ(t[1].image, TintScreen);
            EXPECT_EQ(t[1].blendMode, k.mode);
            EXPECT_EQ(t[1].blendLevel, int(level));
            EXPECT_EQ(t[1].sampleFilter, 1);
            EXPECT_EQ(t[1].x[0], 0.0f);
        }
    }
}

// The draw takes place, radius and turn from the aura slot. A 90 degree turn moves corner 0 to 490
// + 64 / 2 = 522 below the centre and corner 1 to 300 - 64 = 236 on its left.
TEST_F(SkillAnimTest, TheGroundAuraDrawBackLaysItsCellOnTheGround) {
    SkillAnimPos[kAuraSlot] = Vec2{300.0f, 490.0f};
    SkillAnimScale[kAuraSlot] = 64.0f;
    SkillAnimParamC[kAuraSlot] = 90.0f;
    ResetDrawTrace();
    SkillAnimDrawBack516(0);
    const DrawCommand& q = GetDrawTrace().back();
    EXPECT_EQ(q.image, SkillEffectSheets.mgc5[11]);
    EXPECT_EQ(q.blendMode, kBlendAdd);
    // Turned by 90 degrees: the image's top-left corner lies below the centre,
    // squeezed to half height.
    EXPECT_NEAR(q.x[0], 300.0f, 1e-3);
    EXPECT_FLOAT_EQ(q.y[0], 522.0f);
    EXPECT_NEAR(q.x[1], 236.0f, 1e-3);
}

TEST(SkillAnimWork, ASoundOfSeveralSpritesGoesOutOnceACall) {
    // The queue is global and this test has no fixture, so the length and the per-id counts are
    // cleared by hand before counting.
    SoundRequestQueue.length = 0;
    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    for (int call = 0; call < 2; ++call) {
        // The guard lives for one call: five plays through one object give one request, and a new
        // object in the next call may request again, giving 2 in total. Declared outside the loop,
        // it would carry its memory from one call to the next.
        OncePerCallSound hit{};
        for (int sprite = 0; sprite < 5; ++sprite) hit.Play(68);
    }
    EXPECT_EQ(SoundRequestQueue.length, 2);
}
