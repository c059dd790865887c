// The doll picture's tint compositing, pixelation and Magic Barrier through
// the real renderer on known pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/sprite_anims.h"
#include "support/battle_scene_fixture.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "archive/data_file.h"
#include "data/data_paths.h"
#include "framework/loader_files.h"
#include "platform/files.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/pixels.h"

namespace {

class DollPixels : public KitTest {
protected:
    int work = 0, masked = 0;
    Battler doll{};

    void SetUp() override {
        KitTest::SetUp();
        work = MakeRenderTarget(128, 128, 1);
        masked = MakeRenderTarget(128, 128, 1);
        ASSERT_GT(work, 0);
        ASSERT_GT(masked, 0);
        std::memset(&doll, 0, sizeof doll);
        doll.tintColour = int32_t(MakeColor(255, 255, 255));
        doll.spriteColour = int32_t(MakeColor(0, 0, 0));
    }
    // A 128 x 128 picture: `colour(x, y)` inside (32..95, 32..95), clear outside.
    template <class F>
    static int Picture(F colour) {
        std::vector<uint8_t> rgba(128 * 128 * 4, 0);
        for (int y = 32; y < 96; ++y)
            for (int x = 32; x < 96; ++x) {
                const Rgba c = colour(x, y);
                uint8_t* p = &rgba[(y * 128 + x) * 4];
                p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
            }
        return MakeImageFromPixels(128, 128, rgba.data());
    }
};

TEST_F(DollPixels, ATintColoursThePictureButNotAroundIt) {
    const int picture = Picture([](int, int) { return Rgba{255, 0, 0, 255}; });
    doll.tintLevel = 255.0f;
    ComposeDollPicture(doll, picture, work, masked);
    const PixelImage out = ReadPixels(masked);
    EXPECT_TRUE(PixelNear(out, 64, 64, Rgba{255, 255, 255, 255}, 2, "doll-tint"));
    EXPECT_TRUE(PixelNear(out, 8, 8, Rgba{0, 0, 0, 0}, 2, "doll-tint"));
    doll.tintLevel = 0.0f;
    doll.spriteColour = int32_t(MakeColor(0, 0, 255));
    doll.spriteFade = 128.0f;  // the second colour at half strength
    ComposeDollPicture(doll, picture, work, masked);
    EXPECT_TRUE(PixelNear(ReadPixels(masked), 64, 64, Rgba{127, 0, 128, 255}, 3, "doll-second-tint"));
}

TEST_F(DollPixels, FullBlurDrawsThePictureEightTimesCoarser) {
    // One-pixel columns of red and blue.
    const int picture = Picture([](int x, int) { return x % 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
    doll.flashLevel = 255;
    ComposeDollPicture(doll, picture, work, masked);
    const PixelImage out = ReadPixels(masked);
    for (int block = 4; block < 12; ++block) {
        const Rgba first = out.At(block * 8, 64);
        for (int dx = 1; dx < 8; ++dx)
            EXPECT_TRUE(PixelNear(out, block * 8 + dx, 64, first, 1, "doll-blur")) << "block " << block;
    }
}

// The screens draw a doll's cell from its top row (the status page stretches
// it to the top of the screen): nothing of a demo figure may reach into the
// cell below it, where it would show as a stray line at the top of that cell.
TEST_F(DollPixels, TheDemoDollSheetsKeepEachFigureInsideItsCell) {
    const std::string previous = GetGameFolder();
    SetGameFolder(DemoGameFolder());
    InstallFileFunctions();
    UseGameArchiveSettings();
    int sheets = 0;
    for (int species = 1; species < 512; ++species) {
        char path[64];
        std::snprintf(path, sizeof path, "%s\\img\\%03d_000.png", kDollImageFolder, species);
        std::vector<uint8_t> bytes;
        if (!ReadWholeDataFile(path, bytes)) continue;
        const int sheet = LoadImage(path);
        ASSERT_GT(sheet, 0) << path;
        ++sheets;
        const PixelImage px = ReadPixels(sheet, false);
        ASSERT_EQ(px.height % 128, 0) << path;
        for (int top = 128; top < px.height; top += 128)
            for (int x = 0; x < px.width; ++x)
                ASSERT_EQ(px.At(x, top).a, 0) << path << ": the figure above reaches row " << top << " at x " << x;
        DeleteImage(sheet);
    }
    EXPECT_GE(sheets, 5) << "the demo species' sheets";
    SetGameFolder(previous);
}

// The barrier of side 0's doll in a wild battle on the demo data, drawn alone
// (the doll hidden, the sparks and shadow clear pictures) on a black screen
// with a plain green barrier picture.
class BarrierPixels : public BattleSceneTest {
protected:
    float L = 0.0f, cx = 0.0f, cy = 0.0f;  // size class and the barrier's centre, before its 8 L lift

    BarrierPixels() { graphics = true; }
    void SetUp() override {
        BattleSceneTest::SetUp();
        if (HasFatalFailure()) return;
        SetWildBattleParams(7, 0, 3);
        StartBattle(FieldScene, BattleWild, 3, 1234, 0);
        CurrentScene = BattleScene;
        ToCommandMenu();
        if (HasFatalFailure()) return;
        const std::vector<uint8_t> clear(8 * 8 * 4, 0);
        BattleImages.itemRing = MakeImageFromPixels(8, 8, clear.data());
        BattleImages.shadow = MakeImageFromPixels(8, 8, clear.data());
        const std::vector<uint8_t> green = SolidPicture(64, 64, Rgba{0, 255, 0, 255});
        BattleImages.barrierBox = MakeImageFromPixels(64, 64, green.data());
        ASSERT_GT(BattleImages.barrierBox, 0);
        Battler& b = GetBattler(0);
        ASSERT_TRUE(b.onField);
        b.spriteByte = 1;  // hidden: the doll's own picture stays out
        b.spriteScaleY = 1.0f;
        BattleSceneState.hitFrame[0] = BattleSceneState.faintFrame[0] = 0;
        BattleSceneState.statusGlow[0] = 0.0f;
        DollSpriteAnims.swinging[0] = 0;
        L = GetDollSizeClass(b);
        DollImagePoint u{};
        GetDollImageCentreUnscaled(b, &u);
        cx = u.x + 24.0f * L;
        cy = u.y - 8.0f * L;
    }
    // The barrier at `angle`, scale and alpha, alone on a black MainScreen.
    PixelImage Draw(uint8_t flag, int angle, float scale, float alpha) {
        Battler& b = GetBattler(0);
        b.magicBarrier = flag;
        b.barrierGlowA = scale;
        b.barrierGlowB = alpha;
        DollDrawState.barrierAngle[0] = angle;
        SetDrawTarget(MainScreen);
        ClearDrawTarget();
        DrawBattleDoll(0);
        return ReadPixels(MainScreen);
    }
};

TEST_F(BarrierPixels, ATriangleOnTheBarrierEllipseTurningWithItsAngle) {
    ASSERT_GT(L, 0.0f);
    const float R = L * 32.0f;  // radius at scale 1
    struct Case {
        const char* what;
        uint8_t flag;
        int angle;
        float scale, alpha;
        float dx, dy;  // probe, in radii from the centre (x halved: the ellipse is half as wide)
        int green;
    };
    const Case cases[] = {
        // At 90 degrees the first corner points down and the other two share
        // the top edge: the image shows as a triangle, its fourth corner on
        // the first.
        {"centre", 1, 90, 1.0f, 255.0f, 0.0f, 0.0f, 255},
        {"towards the lower corner", 1, 90, 1.0f, 255.0f, 0.0f, 0.3f, 255},
        {"under the top edge", 1, 90, 1.0f, 255.0f, 0.0f, -0.4f, 255},
        {"beside the lower corner, inside the ellipse", 1, 90, 1.0f, 255.0f, 0.6f, 0.3f, 0},
        {"above the top edge", 1, 90, 1.0f, 255.0f, 0.0f, -0.7f, 0},
        // Half a turn on, the triangle points up.
        {"towards the upper corner", 1, 270, 1.0f, 255.0f, 0.0f, -0.3f, 255},
        {"below the bottom edge", 1, 270, 1.0f, 255.0f, 0.0f, 0.7f, 0},
        // Added at the barrier's alpha.
        {"half alpha", 1, 90, 1.0f, 128.0f, 0.0f, 0.0f, 128},
        // The scale shrinks the radius: the top edge comes down to -0.25.
        {"half scale, centre", 1, 90, 0.5f, 255.0f, 0.0f, 0.0f, 255},
        {"half scale, above its top edge", 1, 90, 0.5f, 255.0f, 0.0f, -0.4f, 0},
        // Without the flag, or at alpha or scale 0, nothing is drawn.
        {"no barrier", 0, 90, 1.0f, 255.0f, 0.0f, 0.0f, 0},
        {"alpha 0", 1, 90, 1.0f, 0.0f, 0.0f, 0.0f, 0},
        {"scale 0", 1, 90, 0.0f, 255.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const PixelImage out = Draw(c.flag, c.angle, c.scale, c.alpha);
        const int x = int(std::lround(cx + c.dx * R / 2.0f)), y = int(std::lround(cy + c.dy * R));
        EXPECT_TRUE(PixelNear(out, x, y, Rgba{0, c.green, 0, 255}, 3, "doll-barrier")) << c.what << " (L " << L << ")";
    }
}

}  // namespace
