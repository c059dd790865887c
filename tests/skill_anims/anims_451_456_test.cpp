// The animations of skills 451-456: the gathered light beam's whole course
// (streaks, orb, recoil, tints), the members that run another skill's course
// with other pictures, and the three darts that fly on through the target.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "skill_anims/anims_017_019.h"
#include "skill_anims/anims_201_210.h"
#include "skill_anims/anims_451_456.h"
#include "skill_anims/anims_501_510.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "skill_anims/own_images.h"

namespace {

void CalmDolls() {
    for (int s : {0, 1}) {
        Battler& b = GetBattler(s);
        b.spriteMode = PoseNormal;
        b.spriteX = 0.0f;
        b.tintLevel = 0.0f;
    }
}

// Expects the member's frames to draw what the master's draw, command for
// command, with the master's pictures swapped for the member's (`images`);
// with `sameCorners` the places must match too (pictures of one size).
void ExpectSameDrawsWithImages(const AnimRun& master, const AnimRun& member, const std::map<int, int>& images,
                               bool sameCorners, int id) {
    ASSERT_EQ(member.traces.size(), master.traces.size()) << id;
    for (size_t f = 0; f < master.traces.size(); ++f) {
        const std::vector<DrawCommand>& a = master.traces[f];
        const std::vector<DrawCommand>& b = member.traces[f];
        ASSERT_EQ(b.size(), a.size()) << id << " frame " << f;
        for (size_t i = 0; i < a.size(); ++i) {
            const auto swapped = images.find(a[i].image);
            EXPECT_EQ(b[i].image, swapped == images.end() ? a[i].image : swapped->second)
                << id << " frame " << f << " draw " << i;
            EXPECT_EQ(b[i].blendMode, a[i].blendMode) << id << " frame " << f;
            EXPECT_EQ(b[i].blendLevel, a[i].blendLevel) << id << " frame " << f;
            if (sameCorners) {
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(b[i].x[k], a[i].x[k]) << id << " frame " << f << " draw " << i;
                    EXPECT_EQ(b[i].y[k], a[i].y[k]) << id << " frame " << f << " draw " << i;
                }
            }
        }
    }
}

}  // namespace

TEST_F(SkillAnimTest, Skills451And456RunAsTheirPhasesAddUp) {
    struct Case {
        uint16_t id;
        int frames;
        std::vector<int> launchSounds;  // calls of the sound that opens the course
        int launchSound;
        int acting;  // the call that shows the actor acting
    };
    const Case cases[] = {
        // 16 charge calls (the first is the set-up), gather and fire f = 1-192
        // (the orb is below 0 at 192), the call that only ends the phase, the
        // fade's 16 calls (the darkening falls from 64 by 4)
        {451, 16 + 192 + 1 + 16, {16}, 74, 0},
        // set-up, 16 charge calls, 60 flight calls + the switch, the radius
        // of 32 x 4 closing by 3 x 4 in 11 calls
        {456, 1 + 16 + 61 + 11, {17, 27, 37}, 89, 1},
    };
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            CalmDolls();
            const AnimRun run = RunWholeCount(c.id, side, c.frames);
            EXPECT_EQ(SoundFrames(run, c.launchSound), c.launchSounds) << c.id << " side " << side;
            EXPECT_EQ(run.poses[size_t(c.acting)][size_t(side)], 1) << c.id;
            if (c.acting > 0) {
                EXPECT_EQ(run.poses[0][size_t(side)], 0) << c.id;
            }
            EXPECT_EQ(run.poses.back()[size_t(side)], 0) << c.id;
            EXPECT_EQ(run.poses.back()[size_t(1 - side)], 2) << c.id << " the target was struck";
        }
    }
}

TEST_F(SkillAnimTest, TheLightBeamGathersFiresAndRecoils) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        const double d = side == 1 ? -1.0 : 1.0;
        Battler& actor = GetBattler(side);
        const Vec2 atRest = DollCentre(actor);
        ResetSkillAnimWork();
        // The charge: the actor turns red, up to 128, and the field darkens to 64.
        for (int k = 0; k < 16; ++k) ASSERT_EQ(RunSkillAnim(451, side), 1);
        EXPECT_EQ(actor.tintColour, int32_t(MakeColor(255, 0, 0)));
        EXPECT_EQ(actor.tintLevel, 128.0f);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 64.0f);
        EXPECT_EQ(SkillAnimScale[kAuraSlot], 256.0f);
        const Vec2 g{float(atRest.x + (4.0 * 32.0 + 64.0) * d), DollCentre(GetBattler(1 - side)).y};
        EXPECT_EQ(SkillAnimPos[kBeamMuzzleSlot].x, g.x);
        EXPECT_EQ(SkillAnimPos[kBeamMuzzleSlot].y, g.y);
        // The last streak (k = 15) starts growing at f = 32.
        for (int f = 1; f <= 31; ++f) RunSkillAnim(451, side);
        EXPECT_EQ(SkillAnimScale[15], 0.0f);
        RunSkillAnim(451, side);  // f = 32
        EXPECT_NEAR(SkillAnimScale[15], 0.2, 1e-6);
        // By the end of the gather every streak has grown and drawn back into G.
        for (int f = 33; f <= 59; ++f) RunSkillAnim(451, side);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(SkillAnimScale[k], 0.0f) << "streak " << k;
            EXPECT_EQ(SkillAnimPos[k].x, g.x) << "streak " << k;
        }
        EXPECT_EQ(SkillAnimScale[kBeamMuzzleSlot], 6.0f);
        // The fire: the doll backs away from the target by its size class a
        // frame, to 5 size classes, and the orb and the aura follow.
        for (int f = 60; f <= 64; ++f) RunSkillAnim(451, side);
        EXPECT_EQ(actor.spriteX, -20.0f);
        const Vec2 recoiled = DollCentre(actor);
        EXPECT_FLOAT_EQ(recoiled.x, float(atRest.x - 20.0 * d));
        EXPECT_FLOAT_EQ(SkillAnimPos[kBeamMuzzleSlot].x, float(recoiled.x + 192.0 * d));
        EXPECT_FLOAT_EQ(SkillAnimPos[kAuraSlot].x, float(recoiled.x + 128.0 * d));
        EXPECT_EQ(SkillAnimAlpha[kBeamHeadSlot], 255.0f);
        EXPECT_EQ(SkillAnimScale[kBeamMuzzleSlot], 6.0f);
        // The orb's fade: exactly 0 after 32 frames, below 0 in the 33rd.
        for (int f = 65; f <= 191; ++f) RunSkillAnim(451, side);
        EXPECT_EQ(SkillAnimScale[kBeamMuzzleSlot], 0.0f);
        EXPECT_EQ(SkillAnimPhase, 2);
        RunSkillAnim(451, side);  // f = 192
        EXPECT_EQ(SkillAnimPhase, 2);
        // The next call only ends the phase; the fade's first frame is the
        // call after.
        const float darkening = SkillAnimAlpha[kScreenTintSlot];
        RunSkillAnim(451, side);
        EXPECT_EQ(SkillAnimPhase, 3);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseActing);
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], darkening);
        RunSkillAnim(451, side);
        EXPECT_EQ(GetBattler(side).spriteMode, PoseNormal);
        int calls = 1;
        while (RunSkillAnim(451, side)) ++calls;
        EXPECT_EQ(calls, 16);
        // The doll is back at rest, untinted, but its tint colour stays red.
        EXPECT_EQ(actor.spriteX, 0.0f);
        EXPECT_EQ(actor.tintLevel, 0.0f);
        EXPECT_EQ(actor.tintColour, int32_t(MakeColor(255, 0, 0)));
        EXPECT_EQ(SkillAnimAlpha[kScreenTintSlot], 0.0f);
    }
}

TEST_F(SkillAnimTest, TheLightMembersRunTheirMastersWithTheirOwnPictures) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    struct Case {
        uint16_t master, member;
        std::map<int, int> images;
        bool sameCorners;
        std::map<int, int> sounds;  // the master's sound ids the member requests instead
    };
    std::map<int, int> javelin = {{s.mgc6[3], s.mgc6[8]}, {s.yari[3], s.yari[8]}};
    for (int c = 0; c < 4; ++c) javelin[GrassJavelinImage[c]] = LightJavelinImages[c];
    const Case cases[] = {
        // 452: the charge sprite in cells 3-5, the shot in cell 1.
        {203, 452,
         {{s.toukokyokushi_1[0], s.toukokyokushi_1[3]},
          {s.toukokyokushi_1[1], s.toukokyokushi_1[4]},
          {s.toukokyokushi_1[2], s.toukokyokushi_1[5]},
          {s.toukokyokushi_2[0], s.toukokyokushi_2[1]}},
         true, {}},
        {214, 453, {{s.mgc6[3], s.mgc6[2]}, {s.tyuudama[3], s.tyuudama[8]}}, true, {}},
        // 454: sound 10 where 206 has 30 when the flash starts.
        {206, 454, javelin, false, {{30, 10}}},
        {380, 455, {{Spotlight2Images[0], s.spotlight[0]}, {Spotlight2Images[3], s.spotlight[3]}}, true, {}},
    };
    AnimRunOptions keep;
    keep.keepTraces = true;
    for (const Case& c : cases) {
        for (int32_t side : {0, 1}) {
            CalmDolls();
            const AnimRun master = RunAnimOnStage(c.master, side, keep);
            CalmDolls();
            const AnimRun member = RunAnimOnStage(c.member, side, keep);
            ASSERT_TRUE(member.ended) << c.member;
            EXPECT_TRUE(member.faults.empty()) << c.member;
            EXPECT_EQ(member.framesRunning, master.framesRunning) << c.member;
            EXPECT_EQ(member.poses, master.poses) << c.member;
            std::vector<std::vector<int>> sounds = master.sounds;
            for (auto& frame : sounds)
                for (int& id : frame)
                    if (c.sounds.count(id)) id = c.sounds.at(id);
            EXPECT_EQ(member.sounds, sounds) << c.member;
            ExpectSameDrawsWithImages(master, member, c.images, c.sameCorners, c.member);
        }
    }
}

TEST_F(SkillAnimTest, TheChargedLightShotTurnsAboutTheSamePointOnEitherSide) {
    // The shot (cell 1 of toukokyokushi_2.png, 169 x 38) turns about x 64 of
    // the picture on side 0 and 105 (= 169 - 64) of the mirrored one.
    for (int32_t side : {0, 1}) {
        ResetSkillAnimWork();
        RunSkillAnim(452, side);
        EXPECT_EQ(SkillAnimParamF[1], side == 1 ? 105.0f : 64.0f);
    }
}

TEST_F(SkillAnimTest, TheLightDartsFlyOnThroughTheTargetAndStayDrawn) {
    for (int32_t side : {0, 1}) {
        CalmDolls();
        const double d = side == 1 ? -1.0 : 1.0;
        const Vec2 t = DollCentre(GetBattler(1 - side));
        const double front = DollCentre(GetBattler(side)).x + 128.0 * d;
        ResetSkillAnimWork();
        for (int k = 0; k < 17; ++k) RunSkillAnim(456, side);
        // Three darts at the target's height, 64 below and 64 above it.
        EXPECT_EQ(SkillAnimPos[1].y, float(t.y + 64.0));
        EXPECT_EQ(SkillAnimPos[2].y, float(t.y - 64.0));
        // Flight frames 0-59: dart k has moved 60 - 10k times at 46 a frame,
        // struck or not, and keeps its level 255.
        for (int k = 0; k < 60; ++k) RunSkillAnim(456, side);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(SkillAnimPos[k].x, float(front + 46.0 * (60 - 10 * k) * d)) << "dart " << k;
            EXPECT_EQ(SkillAnimAlpha[k], 255.0f) << "dart " << k;
            EXPECT_EQ(SkillAnimParamC[k], 1.0f) << "dart " << k << " struck";
        }
        while (RunSkillAnim(456, side)) {
            EXPECT_EQ(SkillAnimAlpha[0], 255.0f);
        }
    }
}
