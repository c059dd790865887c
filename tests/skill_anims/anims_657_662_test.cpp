// Skill animations of ids 657-662: whole runs with the call counts of their
// phases on the standard stage (size class 4 on both sides), their sounds on
// the frames the courses give, and what they do to the dolls' pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"

namespace {

// The move (from 1) on which a sprite flying straight at `speed` pixels a
// call, from `startX` at the target's height moved by `rise`, first comes
// within the target's hit radius (size 4 x 32).
int MovesToStrike(int32_t side, double startX, double speed, double rise = 0.0) {
    const Vec2 t = DollCentre(GetBattler(1 - side));
    const double sigma = side == 1 ? -1.0 : 1.0;
    for (int n = 1; n < 200; ++n) {
        const double dx = double(t.x) - (startX + sigma * speed * n);
        if (std::sqrt(dx * dx + rise * rise) <= 128.0) return n;
    }
    return -1;
}

// 4 x 32 in front of the actor.
double FrontX(int32_t side) { return DollCentre(GetBattler(side)).x + (side == 1 ? -128.0 : 128.0); }

// The sphere of 657 (scale 8) rises 24 a call from the actor's centre until
// it is above -8 x 34, and drops back at 48 a call.
int SphereRise(int32_t side) { return int(std::ceil((DollCentre(GetBattler(side)).y + 272.0) / 24.0)); }
int SphereFall(int32_t side) { return int(std::ceil((DollCentre(GetBattler(side)).y + 272.0) / 48.0)); }

}  // namespace

TEST_F(SkillAnimTest, SkillsOf657To662RunTheirWholeCounts) {
    for (int32_t side : {0, 1}) {
        // 662: each wave strikes on its n-th move (24 a call, from F = 10k)
        // and is gone 15 calls later; the last is out on F = 20 + n - 1 + 15,
        // then one call leaves the phase.
        const int waves = 20 + MovesToStrike(side, FrontX(side), 24.0) - 1 + 15 + 1 + 1;
        // 660: the projectile (46 a call) strikes on its n-th move, fades in
        // 16 calls (the strike's the first), then one call leaves.
        const int shot = MovesToStrike(side, FrontX(side), 46.0) + 15 + 1;
        struct Case {
            uint16_t id;
            int framesRunning;
        };
        const Case cases[] = {
            // set-up; 30 swelling, rising, 32 backdrop; 59 + 32; falling, 30 shrinking
            {657, 1 + 30 + SphereRise(side) + 32 + 91 + SphereFall(side) + 30},
            // set-up, 32, 90 + the switching call, 32
            {658, 1 + 32 + 91 + 32},
            // 16 (the set-up the first); the target lands on the 66th throwing
            // call, the counter jumps to 240 and runs to 279; the 12 closing
            // calls (the first in the switching call)
            {659, 16 + 66 + 39 + 12},
            {660, 1 + 61 + shot + 1},
            // set-up, 16, 90 + the switching call, 128 closing by 12
            {661, 1 + 16 + 91 + 11},
            {662, 1 + 16 + waves + 11},
        };
        for (const Case& c : cases) {
            Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
            const AnimRun run = RunWholeCount(c.id, side, c.framesRunning);
            EXPECT_EQ(run.poses.back()[side], 0) << "id " << c.id;      // the actor back to normal
            EXPECT_EQ(run.poses.back()[1 - side], 2) << "id " << c.id;  // the target left hit
        }
    }
}

TEST_F(SkillAnimTest, TheSoundsOf657To662FallOnTheirFrames) {
    struct Case {
        uint16_t id;
        int sound;
        std::vector<int> frames;  // step calls from 0 (the set-up)
    };
    const int cross = 1 + 30 + SphereRise(0) + 32;  // 657's crossing phase, F = 0
    // 657's projectile leaves the left edge (x = 0) at 46 a call from F = 0.
    const int crossStrike = cross + MovesToStrike(0, 0.0, 46.0) - 1;
    const int fist = 1 + 32;                        // 658's fist phase, F = 0
    std::vector<int> bursts{fist};
    // The fist lands on F = 13 (y = 320 past 490 - 4 x 43.5) and is gone on
    // F = 29, when blast 0 bursts; the others follow 5 calls apart.
    for (int j = 0; j < 8; ++j) bursts.push_back(fist + 29 + 5 * j);
    std::vector<int> bladeHits;
    const double heights[3] = {0.0, 64.0, -64.0};
    for (int k = 0; k < 3; ++k) bladeHits.push_back(17 + 10 * k + MovesToStrike(0, FrontX(0), 46.0, heights[k]) - 1);
    const int waveMoves = MovesToStrike(0, FrontX(0), 24.0);
    const Case cases[] = {
        {657, 41, {1}},
        {657, 91, {cross}},
        {657, 68, {crossStrike}},  // once: the projectile flies on through
        {658, 89, bursts},
        {658, 109, {fist + 13}},
        {659, 91, {16}},
        {660, 23, {0}},
        {660, 110, {1 + 61}},
        {660, 68, {1 + 61 + MovesToStrike(0, FrontX(0), 46.0) - 1}},
        {661, 141, {17, 27, 37}},
        {661, 68, bladeHits},
        {662, 89, {17, 27, 37}},
        {662, 68, {17 + waveMoves - 1, 27 + waveMoves - 1, 37 + waveMoves - 1}},
    };
    for (const Case& c : cases) {
        Stage(AnimStage{{4.0f, 4.0f}, {}, uint32_t(c.id)});
        const AnimRun run = RunAnimOnStage(c.id, 0);
        EXPECT_EQ(SoundFrames(run, c.sound), c.frames) << "id " << c.id << " sound " << c.sound;
    }
}

TEST_F(SkillAnimTest, The657ActorFadesOutAndGetsBackTheLevelItHadBefore) {
    Battler& actor = GetBattler(0);
    actor.spriteAlpha = 200.0f;
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 30; ++k) ASSERT_EQ(RunSkillAnim(657, 0), 1);
    EXPECT_EQ(actor.spriteAlpha, 0.0f);       // gone by 200 / 30 a call
    EXPECT_EQ(SkillAnimScale[100], 8.0f);     // the sphere at 2 x size
    int calls = 0;
    while (SkillAnimPhase != 3) {
        ASSERT_EQ(RunSkillAnim(657, 0), 1);
        ASSERT_LT(++calls, 400);
        if (SkillAnimPhase == 2) {
            EXPECT_EQ(actor.spriteAlpha, 0.0f);
            // The crossing projectile is never faded.
            if (SkillAnimParamD[0] == 1.0f) {
                EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
            }
        }
    }
    EXPECT_EQ(SkillAnimParamC[0], 1.0f);  // it struck
    while (RunSkillAnim(657, 0)) {
    }
    EXPECT_EQ(actor.spriteAlpha, 200.0f);
    EXPECT_EQ(actor.spriteByte, 0);
}

TEST_F(SkillAnimTest, The658BlastsComeFromSixteenDrawsAndScaleWithTheTargetsSize) {
    for (float size : {4.0f, 2.0f}) {
        Stage(AnimStage{{4.0f, size}, {}, 77});
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(658, 0), 1);
        const Vec2 t = DollCentre(GetBattler(1));
        SeedRandom(77);
        for (int k = 0; k < 8; ++k) {
            const int dx = GetRandom(32) - 16, dy = GetRandom(32) - 16;  // x first
            EXPECT_EQ(SkillAnimPos[k].x, float(t.x + size * dx)) << "blast " << k << " size " << size;
            EXPECT_EQ(SkillAnimPos[k].y, float(t.y + size * dy)) << "blast " << k << " size " << size;
            EXPECT_EQ(SkillAnimParamB[k], float(5 * k));
        }
    }
}

TEST_F(SkillAnimTest, The659TargetIsThrownAndSetStraightWhateverItsPictureHeldBefore) {
    for (int32_t side : {0, 1}) {
        Battler& target = GetBattler(1 - side);
        target.spriteX = 7.0f;
        target.spriteY = 0.0f;
        target.spriteAngle = 0.5f;
        ResetSkillAnimWork();
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(659, side), 1);
        EXPECT_EQ(SkillAnimScale[1000], 192.0f);
        // 32 calls up: -32 - 31 - ... - 1, turning a sixteenth of pi a call
        // on the way; the shake is the size class (4) while the counter / 4
        // is odd: 0 at counter 32, 4 at counter 36.
        for (int k = 0; k < 32; ++k) ASSERT_EQ(RunSkillAnim(659, side), 1);
        EXPECT_EQ(target.spriteY, -528.0f);
        EXPECT_EQ(target.spriteX, 0.0f);
        EXPECT_NEAR(target.spriteAngle, 0.5 - 32.0 * M_PI / 16.0, 1e-4);
        for (int k = 0; k < 4; ++k) ASSERT_EQ(RunSkillAnim(659, side), 1);
        EXPECT_EQ(target.spriteX, 4.0f);
        EXPECT_EQ(target.spriteY, -522.0f);  // + 0 + 1 + 2 + 3
        while (RunSkillAnim(659, side)) {
        }
        EXPECT_EQ(target.spriteX, 0.0f);
        EXPECT_EQ(target.spriteY, 0.0f);
        EXPECT_EQ(target.spriteAngle, 0.0f);
    }
}

TEST_F(SkillAnimTest, The660OrbsSpiralInHalfATurnApartTurningWithTheSide) {
    for (int32_t side : {0, 1}) {
        const double sigma = side == 1 ? -1.0 : 1.0;
        const Vec2 a = DollCentre(GetBattler(side));
        ResetSkillAnimWork();
        ASSERT_EQ(RunSkillAnim(660, side), 1);
        // Placed at angle 0, radius 120, before the angles are set.
        EXPECT_EQ(SkillAnimPos[0].x, a.x + 120.0f);
        EXPECT_EQ(SkillAnimPos[1].x, a.x + 120.0f);
        for (int k = 0; k < 10; ++k) ASSERT_EQ(RunSkillAnim(660, side), 1);
        const double w = sigma * 10.0 * M_PI / 50.0;  // a fiftieth of a turn's half a call
        EXPECT_NEAR(SkillAnimParamA[0], w, 1e-5) << "side " << side;
        EXPECT_NEAR(SkillAnimParamA[1], sigma * M_PI + w, 1e-5) << "side " << side;
        EXPECT_EQ(SkillAnimParamB[0], 100.0f);
        for (int i = 0; i < 2; ++i) {
            const double wi = SkillAnimParamA[i];
            EXPECT_NEAR(SkillAnimPos[i].x, a.x + 100.0 * std::cos(wi), 1e-3);
            EXPECT_NEAR(SkillAnimPos[i].y, a.y + 100.0 * std::sin(wi), 1e-3);
            EXPECT_EQ(SkillAnimAlpha[i], 85.0f);
        }
        // On the 60th call the radius is 0: both orbs on the actor's centre.
        for (int k = 0; k < 50; ++k) ASSERT_EQ(RunSkillAnim(660, side), 1);
        EXPECT_EQ(SkillAnimParamB[0], 0.0f);
        EXPECT_EQ(SkillAnimPos[0].x, a.x);
        EXPECT_EQ(SkillAnimPos[1].y, a.y);
        EXPECT_EQ(SkillAnimPhase, 1);
        ASSERT_EQ(RunSkillAnim(660, side), 1);
        EXPECT_EQ(SkillAnimPhase, 2);
        EXPECT_EQ(SkillAnimAlpha[0], 0.0f);
    }
}

TEST_F(SkillAnimTest, The661BladesFlyThroughAtThreeHeightsAndTheWavesOf662StretchAndFade) {
    const Vec2 t = DollCentre(GetBattler(1));
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 90; ++k) ASSERT_EQ(RunSkillAnim(661, 0), 1);
    const float heights[3] = {t.y, t.y + 64.0f, t.y - 64.0f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SkillAnimPos[k].y, heights[k]);
        EXPECT_EQ(SkillAnimParamC[k], 1.0f) << "blade " << k;  // struck
        EXPECT_EQ(SkillAnimAlpha[k], 255.0f) << "blade " << k;  // never faded
        // 90 - 10k moves from 4 x 32 in front of the actor.
        EXPECT_NEAR(SkillAnimPos[k].x, FrontX(0) + 46.0 * (90 - 10 * k), 0.01) << "blade " << k;
    }
    // 662: a wave moves and stretches by 0.2 a call until it strikes.
    ResetSkillAnimWork();
    for (int k = 0; k < 1 + 16 + 5; ++k) ASSERT_EQ(RunSkillAnim(662, 1), 1);
    EXPECT_NEAR(SkillAnimScale[0], 2.0 + 5 * 0.2, 1e-5);
    EXPECT_NEAR(SkillAnimPos[0].x, FrontX(1) - 24.0 * 5, 0.01);
    const int moves = MovesToStrike(1, FrontX(1), 24.0);
    // Struck on F = moves - 1, it fades by 16 from that call on: three calls.
    for (int k = 5; k < moves + 2; ++k) ASSERT_EQ(RunSkillAnim(662, 1), 1);
    EXPECT_NEAR(SkillAnimPos[0].x, FrontX(1) - 24.0 * moves, 0.01);  // stopped where it struck
    EXPECT_NEAR(SkillAnimScale[0], 2.0 + moves * 0.2, 1e-5);
    EXPECT_EQ(SkillAnimAlpha[0], 255.0f - 16.0f * 3.0f);
}
