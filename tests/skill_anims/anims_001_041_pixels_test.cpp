// Frames of the eruption, the beam muzzles and the other masters through the
// renderer, on the demo sheets, where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth. The stage: the actor's centre at (156, 382), the
// target's at (804, 382), both of size class 4 (body radius 128), the
// ground line at y 490.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim_fixture.h"
#include "framework/constants.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

using EruptionAndBeamPixels = SkillAnimPixelTest;

} // namespace

TEST_F(EruptionAndBeamPixels, EachLayerDrawsItsPictureWhereItsWordsPutIt) {
  struct Case {
    const char *name;
    uint16_t id;
    int calls;
    bool back;
    int cell;
    double x, y; // a plain point of the picture, worked out from the layout
  };
  const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
  // Skill 1, vent 3 at (t.x + 128 cos(7pi/8), 490 + 64 sin(7pi/8)). The crack
  // takes 48 eruption frames after the set-up call and the 16 charge calls;
  // 13 lava frames later the column shows funka.png cell 3 (30 x 90, timer
  // 12-15), standing on the vent by its point (15, 86), 4 wide and 8 high.
  // Its point (5, 70) lies 40 left and 128 above the vent, clear of the
  // neighbouring column and of the fireballs, which have flown above it.
  const double vx = t.x + 128.0 * std::cos(7.0 * PI / 8.0),
               vy = 490.0 + 64.0 * std::sin(7.0 * PI / 8.0);
  // Skill 1, the crack: 180 eruption frames, then 14 closing frames shrink
  // the flat aura to radius 32; the crack (jiware.png cell 2, 94 x 30,
  // point (47, 15) on (t.x, 490), scale 4, unfiltered, alpha at 255) still
  // shows: its point (67, 20) lies 80 right and 20 below.
  // Skill 19: M = (a.x + 4 x 32 + 64, t.y). The gather ends when the aura
  // (growing 24 a frame from frame 60) would pass 256, 71 frames; the 29
  // charge frames grow the muzzle to 29 x 0.1875 = 5.4375; about 12 firing
  // frames carry the head 64 a frame from M to x ~ a.x + 960. The beam
  // (beam.png cell 5, 64 x 16, point (32, 16) on M, turned a quarter) runs
  // right from M to the head, 64 x 0.8 x 5.4375 x pulse (0.95-1) thick: at x
  // a.x + 544 (clear of the muzzle ball, the head and the aura) and 34 below M
  // lies its point
  // (~40, ~8).
  // Skill 24: the same M; after the 48 charge calls (the set-up call is
  // the first) the beam's counter f runs from 1; the muzzle reaches scale 6
  // by f 32; f 60 fires, so at f 71 the head has moved 12 times to x 1116. At x
  // a.x + 544 and 37 below M (0.8 x 6 x pulse x 8 = 36.5-38.4) lies the beam's
  // point
  // (~40, ~8). The darkening is subtracted from black and leaves it black.
  const Case cases[] = {
      {"eruption-column", 1, 77, false, 3, vx - 40.0, vy - 128.0},
      {"eruption-crack", 1, 210, true, 2, t.x + 80.0, 490.0 + 20.0},
      {"beam-19", 19, 1 + 71 + 29 + 12, false, 5, a.x + 544.0, t.y + 34.0},
      {"beam-24", 24, 48 + 71, false, 5, a.x + 544.0, t.y + 37.0},
  };
  for (const Case &c : cases) {
    ResetSkillAnimWork();
    for (int k = 0; k < c.calls; ++k)
      ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name << " call " << k;
    const PixelImage out = DrawLayer(c.back);
    EXPECT_TRUE(PixelNear(out, int(std::lround(c.x)), int(std::lround(c.y)),
                          DemoCellColour(c.cell), 4, c.name));
  }
}

// One picture of each of the other masters, after a number of
// calls worked out from the phases' lengths, added on black at its level.
TEST_F(EruptionAndBeamPixels, MastersDrawTheirPicturesWhereTheirWordsPutThem) {
  struct Case {
    const char *name;
    uint16_t id;
    int calls;
    bool back;
    int cell;
    int level;
    double x, y;
  };
  const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
  // Skill 22: the set-up call, then the 64 spread frames: orb 0 stands at
  // radius 4 x 64 = 256 in the direction -PI/4 from the actor's centre, at
  // level 3 x 64 = 192; cell 0 of oodama.png (34 x 34, scale 4), its point
  // (25, 17) lies 32 right of the orb.
  const double o22x = a.x + 256.0 * std::cos(-PI / 4.0),
               o22y = a.y + 256.0 * std::sin(-PI / 4.0);
  // Skill 28: the set-up call, the 16 charge frames and six volley calls:
  // blade 0 has moved 6 x 46 from in front of the actor (x + 4 x 32) at the
  // target's height; cell 5 of cutter.png (50 x 50) scaled 4 across and 6
  // down around its point (25, 25), turned a quarter clockwise: its point
  // (35, 20) lies 6 x 5 right and 4 x 10 below the blade.
  const double b28x = a.x + 128.0 + 276.0, b28y = t.y;
  // Skill 29: the set-up call is the first of the 16 charge frames; after
  // twenty volley calls scale 0 (launched at 1) has flown 20 x 16 from
  // P = (a.x, a.y - 256) toward the target's centre. Cell 2 of uroko.png
  // (18 x 18, scale 4) turned by its heading + PI/2: its point (13, 9) lies
  // 16 along the turned x axis.
  const double h29 = std::atan2(t.y - (a.y - 256.0), t.x - a.x);
  const double s29x = a.x + 320.0 * std::cos(h29) + 16.0 * std::cos(h29 + PI / 2.0),
               s29y = a.y - 256.0 + 320.0 * std::sin(h29) +
                      16.0 * std::sin(h29 + PI / 2.0);
  // Skill 34: the set-up call, 30 appearing frames (level 8 x 30 = 240, 30
  // turns of 0.04 PI) and the switching call, then 20 flight frames: 20 x
  // (648 / 60) from the actor's centre, and 20 more turns bring the angle
  // to 2 PI, back to upright. trieffect.png (48 x 48, scale 4): its point
  // (34, 24) lies 40 right.
  const double tri34x = a.x + 20.0 * (t.x - a.x) / 60.0 + 40.0, tri34y = a.y;
  // Skill 37: the set-up call and 21 pillar frames: the pillars grow from
  // frame 17, five frames of 0.2, to scale 1. Front pillar 1 stands at
  // (a.x - 24 x 4, 490 + 16 x 4), pointing up; cell 9 of laser.png
  // (122 x 10) is drawn 2.5 x 1 long and 4 x 1 thick with its point (122, 5)
  // on the pillar's foot, turned a quarter: its point (90, 7) lies 32 x 2.5
  // above the foot and 2 x 4 left of it.
  const double p37x = a.x - 96.0 - 8.0, p37y = 490.0 + 64.0 - 80.0;
  // Skill 33: the set-up call, the 16 charge frames and six volley calls:
  // orb (0, 0), the top one of the first fan, has flown 6 x 46 from
  // (a.x + 128, a.y - 30) at 9 degrees above its line to the target's
  // centre. Cell 5 of tyuudama.png (18 x 18, scale 4), upright: its point
  // (14, 5) lies 20 right of and 16 above the orb, away from its neighbours.
  const double h33 = std::atan2(t.y - (a.y - 30.0), t.x - (a.x + 128.0)) - PI / 20.0;
  const double f33x = a.x + 128.0 + 276.0 * std::cos(h33) + 20.0,
               f33y = a.y - 30.0 + 276.0 * std::sin(h33) - 16.0;
  // Skill 36: the same calls with ten volley calls: scale (0, 0) has flown
  // 10 x 24 at 9 degrees above the level line from (a.x + 128, a.y).
  // Cell 13 of uroko.png (18 x 18, scale 4) turned a quarter: its point
  // (5, 9) lies 16 above the scale.
  const double f36x = a.x + 128.0 + 240.0 * std::cos(-PI / 20.0),
               f36y = a.y + 240.0 * std::sin(-PI / 20.0) - 16.0;
  // Skill 20, the draw-back: the set-up call is the first of 16 charge
  // frames; the circular aura (cell 0 of mgc8.png, 64 x 64) around the
  // actor's centre has grown 16 a frame to its limit 48 x 4 = 192 and turned
  // 16 degrees. Its corners lie at 192 (cos, sin)(16 + 90k degrees), so the
  // cell's point (40, 32), 1/8 of the way from its middle toward the right
  // edge, lies at c - 0.125 x 192 x (cos + sin, sin - cos)(16 degrees).
  const double th20 = 16.0 * PI / 180.0;
  const double r20x = a.x - 24.0 * (std::cos(th20) + std::sin(th20)),
               r20y = a.y - 24.0 * (std::sin(th20) - std::cos(th20));
  const Case cases[] = {
      {"drifting-balls-aura", 20, 16, true, 0, 255, r20x, r20y},
      {"four-orbs", 22, 1 + 64, false, 0, 192, o22x + 32.0, o22y},
      {"twin-blades", 28, 1 + 16 + 6, false, 5, 255, b28x + 30.0, b28y + 40.0},
      {"scales-from-above", 29, 16 + 20, false, 2, 255, s29x, s29y},
      {"spinning-triangle", 34, 1 + 31 + 20, false, 0, 240, tri34x, tri34y},
      {"light-pillars", 37, 1 + 21, false, 9, 255, p37x, p37y},
      {"orb-fans", 33, 1 + 16 + 6, false, 5, 255, f33x, f33y},
      {"scale-fans", 36, 1 + 16 + 10, false, 13, 255, f36x, f36y},
  };
  for (const Case &c : cases) {
    ResetSkillAnimWork();
    for (int k = 0; k < c.calls; ++k)
      ASSERT_EQ(RunSkillAnim(c.id, 0), 1) << c.name << " call " << k;
    const PixelImage out = DrawLayer(c.back);
    const Rgba plain = DemoCellColour(c.cell);
    const Rgba added{plain.r * c.level / 255, plain.g * c.level / 255,
                     plain.b * c.level / 255, 255};
    EXPECT_TRUE(PixelNear(out, int(std::lround(c.x)), int(std::lround(c.y)),
                          added, 4, c.name));
  }
}

// The masters that scatter their sprites with random numbers: the test draws
// the same numbers, in the order the set-up draws them, from a copy of the
// shared generator taken before the set-up call.
TEST_F(EruptionAndBeamPixels, RandomlyScatteredMastersDrawWhereTheirNumbersPutThem) {
  const Vec2 a = DollCentre(GetBattler(0)), t = DollCentre(GetBattler(1));
  const Vec2 s{a.x + 128.0f, a.y}; // in front of the actor
  const double aim = std::atan2(t.y - s.y, t.x - s.x);
  auto run = [](uint16_t id, int calls) {
    ResetSkillAnimWork();
    for (int k = 0; k < calls; ++k)
      ASSERT_EQ(RunSkillAnim(id, 0), 1) << id << " call " << k;
  };
  {
    // Skill 32: orb 0 draws its spread, its scale and its cell; after the
    // set-up call, 16 charge frames and three volley calls it alone has
    // left (the next leaves at 5) and flown 3 x 46. Cell c of tyuudama.png
    // (18 x 18) at its scale m, turned a quarter: its point (5, 9) lies 4m
    // above the orb.
    RandomState numbers = SharedRandom();
    const double spread = 4.0 * (GetRandom(numbers, 20) - 10) * 0.25 * PI / 180.0;
    const int m = 1 + GetRandom(numbers, 10), cell = GetRandom(numbers, 14);
    run(32, 1 + 16 + 3);
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(std::lround(s.x + 138.0 * std::cos(aim + spread))),
                          int(std::lround(s.y + 138.0 * std::sin(aim + spread) - 4.0 * m)),
                          DemoCellColour(cell), 4, "orb-stream"));
  }
  {
    // Skill 39: scale 0 turns (r - 3) x 4 degrees away from the aim, upward
    // for r above 3; after six volley calls it has flown 6 x 46. Cell 13 of
    // uroko.png (scale 4) turned a quarter: its point (5, 9) lies 16 above.
    RandomState numbers = SharedRandom();
    const double turn = -(GetRandom(numbers, 6) - 3) * 4.0 * PI / 180.0;
    run(39, 1 + 16 + 6);
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(std::lround(s.x + 276.0 * std::cos(aim + turn))),
                          int(std::lround(s.y + 276.0 * std::sin(aim + turn) - 16.0)),
                          DemoCellColour(13), 4, "aimed-scales"));
  }
  {
    // Skill 44: each plaster draws its x and y offsets (2 (3r - 48)) and its
    // angle in degrees; after the set-up call and 60 sticking calls all
    // three have shrunk from 8 to 4 and reached level 255. The last drawn,
    // plaster 2, lies on top: bansoukou.png (32 x 16) turned by its angle,
    // its point (24, 5) 32 along and 12 against its turned axes.
    RandomState numbers = SharedRandom();
    double x = 0, y = 0, turn = 0;
    for (int k = 0; k < 3; ++k) {
      x = a.x + 2.0 * (3 * GetRandom(numbers, 32) - 48);
      y = a.y + 2.0 * (3 * GetRandom(numbers, 32) - 48);
      turn = GetRandom(numbers, 90) * PI / 180.0;
    }
    run(44, 1 + 60);
    const PixelImage out = DrawLayer(false);
    EXPECT_TRUE(PixelNear(out, int(std::lround(x + 32.0 * std::cos(turn) + 12.0 * std::sin(turn))),
                          int(std::lround(y + 32.0 * std::sin(turn) - 12.0 * std::cos(turn))),
                          DemoCellColour(0), 4, "plasters"));
  }
}

TEST_F(EruptionAndBeamPixels, EachMasterDrawsItsSpriteWhereItsWordsPutIt) {
    struct Case {
        const char* name;
        uint16_t id;
        int calls;
        bool back;
        int cell;
        Vec2 (*point)();  // a plain point of the sprite, worked out from the layout
    };
    const Vec2 actor = DollCentre(GetBattler(0)), target = DollCentre(GetBattler(1));
    static Vec2 a, t;
    a = actor, t = target;
    static double pi;
    pi = PI;
    const Case cases[] = {
        // Orb 0 after the 30 gathering frames: radius 120, angle 30 x 0.02 pi;
        // cell 0 of oodama.png (34 x 34) at scale 4, its point (25, 17).
        {"circling-orbs", 15, 30, false, 0,
         [] { return Vec2{float(t.x + 120 * std::cos(0.6 * pi) + 32), float(t.y + 120 * std::sin(0.6 * pi))}; }},
        // The shock wave's first run frame: 32 pixels on from the actor's x,
        // 34 x 4 above the ground; cell 3 (the toggle is 1) of shockWave.png
        // (144 x 80) at scale 4, its point (108, 40).
        {"shock-wave", 23, 17, false, 3, [] { return Vec2{a.x + 32 + 144, 490.0f - 136}; }},
        // The burst's first frame: bale.png cell 15 (64 x 48) at scale 4, 32
        // above the ground under the actor, its point (48, 24).
        {"feet-burst", 41, 17, false, 15, [] { return Vec2{a.x + 64, 490.0f - 32}; }},
        // Lance 0 after six volley calls: 6 x 46 on from in front of the actor,
        // 64 above the target's centre, yari.png cell 13 (32 x 96) turned a
        // quarter clockwise at scale 4: its point (24, 48) lies 32 below.
        {"lance", 26, 1 + 16 + 6, false, 13, [] { return Vec2{a.x + 128 + 276, t.y - 64 + 32}; }},
    };
    for (const Case& c : cases) ExpectCellAfterCalls(c.name, c.id, c.calls, c.back, c.cell, c.point);
}

TEST_F(EruptionAndBeamPixels, TheWhiteTintAddsItsLevelOverTheWholeScreen) {
    // Skill 12: the hit 143 calls in, then 15.9375 more each flash frame:
    // after four, 63.75, drawn at 63.
    ResetSkillAnimWork();
    for (int k = 0; k < 143 + 4; ++k) ASSERT_EQ(RunSkillAnim(12, 0), 1);
    EXPECT_EQ(SkillAnimAlpha[1001], 63.75f);
    const PixelImage out = DrawLayer(true);
    for (int x : {0, 480, 959}) EXPECT_TRUE(PixelNear(out, x, 700, Rgba{63, 63, 63, 255}, 1, "white-tint"));
}
