// Frames of the eruption and the beam muzzles through the renderer, on the
// demo sheets, where cell N of every sheet is filled with (70 + 67N mod 180,
// 70 + 131N mod 180, 70 + 29N mod 180) inside a white border, with its index
// at the top left, an arrow down its middle column and an alpha ramp along
// its bottom eighth. The stage: the actor's centre at (156, 382), the
// target's at (804, 382), both of size class 4 (body radius 128), the
// ground line at y 490.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/skill_anims.h"
#include "support/pixels.h"

namespace {

Rgba CellColour(int n) {
  return Rgba{70 + (67 * n) % 180, 70 + (131 * n) % 180, 70 + (29 * n) % 180,
              255};
}

class EruptionAndBeamPixels : public SkillAnimTest {
protected:
  void SetUp() override {
    graphics = true;
    SkillAnimTest::SetUp();
  }
  PixelImage DrawLayer(bool back) {
    SetDrawTarget(MainScreen);
    SetClearColor(0, 0, 0);
    ClearDrawTarget();
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    if (back)
      DrawSkillAnimBack();
    else
      DrawSkillAnimFront();
    FlushDrawCommands();
    return ReadPixels(MainScreen);
  }
};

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
  const double pi = 6.0 * std::asin(0.5);
  // Skill 1, vent 3 at (t.x + 128 cos(7pi/8), 490 + 64 sin(7pi/8)). The crack
  // takes 48 eruption frames after the set-up call and the 16 charge calls;
  // 13 lava frames later the column shows funka.png cell 3 (30 x 90, timer
  // 12-15), standing on the vent by its point (15, 86), 4 wide and 8 high.
  // Its point (5, 70) lies 40 left and 128 above the vent, clear of the
  // neighbouring column and of the fireballs, which have flown above it.
  const double vx = t.x + 128.0 * std::cos(7.0 * pi / 8.0),
               vy = 490.0 + 64.0 * std::sin(7.0 * pi / 8.0);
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
                          CellColour(c.cell), 4, c.name));
  }
}
