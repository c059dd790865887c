// The doll drawing against a model written from its rules alone: for both
// sides, every element type's entry effect over its frames, the swing, the
// hidden picture, tints, stripes, pixelation, the Magic Barrier, the hit and
// fainting cells and the sealed circle, two frames in a row each (the
// picture animation advanced between them), the whole draw list the code
// leaves (picture, cell, place, centring, scale, alpha, blend, filter,
// target, drawn or not) must be the model's command for command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/doll_pictures.h"
#include "battle_scene/sprite_anims.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "support/battle_scene_fixture.h"
#include "support/draw_lists.h"
#include "support/table_edits.h"

namespace {

// --- The model ----------------------------------------------------------------------------

struct DollModel {
    bool plantPoisonLevels = false;  // a planted mistake: doku's first back cell at 64

    // Sets the blend before drawing and leaves it set afterwards. Later draws inherit it, and type
    // 16 below reads it back on purpose.
    static void Cell(float x, float y, double scale, int image, int blend, int level, bool mirror) {
        SetBlendMode(blend, level);
        DrawImageRotatedF(x, y, scale, 0.0, image, 1, mirror ? 1 : 0);
    }

    // Draws one frame of the entry effect for side s over the doll. The counter n is cut into
    // blocks of six frames, f = n / 6, so n = 17 is still block 2 and n = 18 starts block 3. Past
    // the last block of a type nothing is drawn, though the caller keeps calling up to n = 59.
    void Entry(const Battler& b, int s, DollImagePoint c, float L, int n) const {
        const BattleImagesRecord& im = BattleImages;
        const int f = n / 6;
        // The lift is cut to a whole number before it is subtracted: L = 1.25 gives 62.5, then 62,
        // so y is 464. Rounding it differently would shift the cells against the code's list.
        const float x = c.x, y = 526.0f - float(int(50.0f * L));
        const bool m = s == 1;
        const int A = kBlendAdd, P = kBlendAlpha;
        // The type comes from the species table, while the poison cell under the doll in Draw goes
        // by b.type1. A test that wants both has to set both.
        const uint8_t type = GetDollSpecies(b.shownSpecies).styles[b.shownStyle].type1;
        auto at = [&](const int* sheet, int cell, int blend, int level) { Cell(x, y, L, sheet[cell], blend, level, m); };
        switch (type) {
        case 1:
            if (f < 3) at(im.entryMu, f, A, 255);
            else if (n < 36) at(im.entryMu, 2, A, 423 - 14 * n);
            break;
        case 2: if (f < 5) at(im.entryHonoo, f, A, 255); break;
        case 3: if (f < 5) at(im.entryMizu, f, A, 255); break;
        case 4:
        case 5:
        case 6: {
            // These three types share one timing, cells 0, 1, 2, 2, 3, 3 with the last block at
            // level 64. They differ in sheet, and only type 5 blends by alpha instead of adding.
            const int* sheet = type == 4 ? im.entryShizen : type == 5 ? im.entryDaichi : im.entryKoutetsu;
            const int blend = type == 5 ? P : A;
            if (type == 4 && f >= 3) SetSampleFilter(1);
            if (f < 3) at(sheet, f, blend, 255);
            if (f == 3) at(sheet, 2, blend, 255);
            if (f == 4) at(sheet, 3, blend, 255);
            if (f == 5) at(sheet, 3, blend, 64);
            break;
        }
        case 7:
        case 11: {
            const int* sheet = type == 7 ? im.entryKaze : im.entryMei;
            const int blend = type == 7 ? P : A;
            if (f == 0 || f == 5) at(sheet, 0, blend, 64);
            // The middle blocks flicker between two cells: f = 1, 2, 3, 4 picks cells 2, 1, 2, 1.
            if (f >= 1 && f <= 4) at(sheet, 1 + f % 2, blend, 255);
            break;
        }
        case 8:
            if (f == 0) at(im.entryKaminari, 0, A, 255);
            if (f >= 1 && f <= 4) at(im.entryKaminari, 1 + f % 2, A, 255);
            if (f == 5) at(im.entryKaminari, 3, A, 255);
            break;
        case 9:
            if (n < 36) {
                SetSampleFilter(1);
                // One picture grows from the doll's centre while it fades: at n = 12 it has scale
                // 0.36 L and level 171, at n = 35 scale 1.05 L and level 10.
                Cell(c.x, c.y, 0.03 * n * L, im.entryHikari, A, 255 - 7 * n, m);
            }
            break;
        case 10: if (f < 5) at(im.entryYami, f, P, 255); break;
        case 12: {
            // Both tables are indexed by f. The back cell is drawn first so that the front cell
            // lies over it, and -1 means the first block has no front cell.
            const int back[6] = {1, 2, 3, 2, 1, 2}, backLevel[6] = {plantPoisonLevels ? 64 : 32, 128, 128, 128, 128, 32};
            const int front[6] = {-1, 4, 5, 6, 7, 6}, frontLevel[6] = {0, 255, 255, 255, 255, 64};
            if (f < 6) {
                at(im.entryDoku, back[f], P, backLevel[f]);
                if (front[f] >= 0) at(im.entryDoku, front[f], P, frontLevel[f]);
            }
            break;
        }
        case 13:
            if (f == 0 || f == 5) at(im.entryTou, 0, A, 64);
            if (f >= 1 && f <= 4) at(im.entryTou, f % 2, A, 255);
            break;
        case 14: if (f < 5) at(im.entryMaboroshi, f, A, 255); break;
        case 15: if (f < 5) at(im.entryOto, f, A, 255); break;
        case 16: {
            int blend = 0, level = 0;
            // No blend of its own: it takes the one left by the doll picture drawn just before, so
            // this effect fades together with the doll. A blend change between the two draws would
            // alter it.
            GetBlendMode(&blend, &level);
            const float yy = 526.0f - 31.0f * L;
            if (f < 6) Cell(c.x, yy, L, im.entryYume[f], blend, level, m);
            // An echo one block late, four pixels times L to the right on side 0 and to the left
            // on side 1. It is why this type still draws at f = 6, frames 36 to 41, when the
            // leading picture has ended.
            if (f >= 1 && f <= 6) Cell(c.x + (s == 0 ? 4.0f : -4.0f) * L, yy, L, im.entryYume[f - 1], blend, level, m);
            break;
        }
        case 17:
            SetSampleFilter(1);
            // Picture 0 shrinks to nothing over the other cells: scale 0.01 L at n = 33, and
            // skipped from n = 34, where the factor would be negative.
            if (1.0 - 0.03 * n > 0.0) Cell(c.x, c.y, (1.0 - 0.03 * n) * L, im.entryYugami[0], A, 255, m);
            if (f < 6) Cell(c.x, c.y, L, im.entryYugami[f + 1], A, 255, m);
            break;
        default: break;
        }
        // Undoes the filter some types switch on, so the barrier and later cells don't inherit it.
        SetSampleFilter(0);
    }

    void Draw(int s) const {
        const Battler& b = GetBattler(s);
        if (!b.onField || b.fainted) return;
        const BattleImagesRecord& im = BattleImages;
        const BattleSceneStateRecord& scene = BattleSceneState;
        const float L = GetDollSizeClass(b);
        const float dir = s == 1 ? -1.0f : 1.0f;
        // Larger dolls stand nearer their screen edge: L = 1 gives 180, L = 1.5 gives 176, which
        // side 1 mirrors to 784.
        const int base = 180 - int((L - 1.0f) * 8.0f);
        const float baseX = float(s == 1 ? 960 - base : base);
        const int work = im.dollTarget[0], masked = im.dollTarget[1];
        // Eight pictures a side for each species and extra: side 1 starts at index 8.
        const int picture = DollPictureCache.handles[b.shownSpecies][b.shownExtra][s * 8 + scene.pictureFrame[s]];
        // Remembered because the picture work below switches targets and has to come back here
        // before anything goes on the screen.
        const int main = GetDrawTarget();
        // The picture work.
        SetDrawTarget(work);
        ClearDrawTarget();
        SetBlendMode(kBlendAlpha, 255);
        DrawImage(0, 0, picture, 1);
        if (b.tintLevel > 0.0f) {
            // The colour fills the whole 128 x 128 square. The copy through the original picture
            // further down cuts it back to the doll's outline.
            SetBlendMode(kBlendAlpha, int(b.tintLevel));
            DrawRect(0, 0, 128, 128, uint32_t(b.tintColour), 1);
        }
        if (b.spriteFade > 0.0f) {
            SetBlendMode(kBlendAlpha, int(b.spriteFade));
            DrawRect(0, 0, 128, 128, uint32_t(b.spriteColour), 1);
        }
        if (b.statGlowKind == 1 || b.statGlowKind == 2) {
            SetBlendMode(kBlendAlpha, int(b.statGlowLevel));
            const int scroll = DollDrawState.stripeScroll;
            for (int i = 0; i < 8; ++i) {
                // Eight stripes 16 rows apart wrap at 128. With scroll 5 the first sits at row 5
                // for kind 1 and at row 123 for kind 2, so the two kinds move in opposite
                // directions. Adding 128 keeps the second sum from going negative.
                const int yy = b.statGlowKind == 1 ? (16 * i + scroll) % 128 : (16 * i + 128 - scroll) % 128;
                DrawImage(0, yy, im.statusRank[b.statGlowKind - 1], 1);
            }
        }
        SetBlendMode(kBlendAlpha, 255);
        SetDrawTarget(masked);
        ClearDrawTarget();
        SetDrawTarget(main);
        ImageBlendCopy(picture, work, masked, 255, 1, 4, 5, 6, 3);
        ImageFilter(masked, kImageFilterPremultiply);  // the kept mending: stored premultiplied
        const int v = std::clamp(int(b.flashLevel), 0, 255);
        if (v > 0) {
            // Pixelation by shrinking and enlarging: level 255 gives k = 8, so the picture is
            // drawn 16 pixels wide, then the whole target is stretched to 1024 and that 16-pixel
            // corner fills the 128 again. The work target serves as scratch, so its tinted content
            // must already have been copied out.
            const double k = 7.0 * v / 255.0 + 1.0;
            SetDrawTarget(work);
            ClearDrawTarget();
            DrawImageStretchedF(0.0f, 0.0f, float(128.0 / k), float(128.0 / k), masked, 1);
            SetDrawTarget(masked);
            ClearDrawTarget();
            DrawImageStretchedF(0.0f, 0.0f, float(128.0 * k), float(128.0 * k), work, 1);
            SetDrawTarget(main);
        }
        const uint8_t type = GetDollSpecies(b.shownSpecies).styles[b.shownStyle].type1;
        // The shard stands in for shadow, doll and every effect. The check comes after the picture
        // work, because the code's list holds those commands during a swing too.
        if (DollSpriteAnims.swinging[s]) {
            DrawImageRotated(int(baseX + dir * b.spriteX), int(490.0f + b.spriteY), 2.0, double(dir * b.spriteAngle * 8.0f),
                             im.shards[type % 18], 1);
            SetBlendMode(kBlendAlpha, 255);
            SetSampleFilter(0);
            return;
        }
        DollImagePoint c{};
        GetDollImageCentre(b, &c);
        const DollHeight& rows = GetDollHeightTable().rows[b.shownSpecies][b.shownExtra];
        // Shadow.
        float X = (float(125 - rows.bottom) * L * b.spriteScaleY - b.spriteY) / 500.0f + 1.0f;
        X = std::max(X, 0.0f);
        // A raised doll gets a wider, fainter shadow: with bottom row 125 and spriteY = -30, X is
        // 1.06 and the strength factor 0.88.
        SetBlendMode(kBlendAlpha, int((1.0f - 2.0f * (X - 1.0f)) * b.spriteLevelB * b.spriteAlpha / 255.0f));
        DrawImageRotatedF(c.x, 490.0f, double(X) * L * b.spriteScaleX, 0.0, im.shadow, 1);
        const int n = DollSpriteAnims.entryEffect[s];
        const bool entry = b.style != 0 && n >= 1 && n <= 59;
        // Drawn before the doll so that it lies beneath it, and outside the hidden check, so it
        // shows even when the picture does not.
        if (entry && n / 6 < 6 && b.type1 == 12)
            Cell(c.x, 490.0f, double(L) * b.spriteScaleX, im.entryDoku[0], kBlendAlpha,
                 n / 6 == 0 || n / 6 == 5 ? 64 : 255, s == 1);
        const float level = b.spriteLevelB / 255.0f * b.spriteAlpha;
        // Hiding takes away the picture and its entry effect only; shadow, barrier and the hit,
        // fainting and seal cells still follow.
        if (!b.spriteByte) {
            SetBlendMode(kBlendAlpha, int(level));
            DrawImageRotated3F(c.x, c.y, 64.0f, float(rows.midpoint), double(L) * b.spriteScaleX,
                               double(L) * b.spriteScaleY, double(dir * b.spriteAngle), masked, 1);
            if (entry) Entry(b, s, c, L, n);
        }
        if (b.magicBarrier && b.barrierGlowA > 0.0f && b.barrierGlowB > 0.0f) {
            SetSampleFilter(1);
            const double R = double(L) * b.barrierGlowA * 32.0 * b.spriteScaleY;
            DollImagePoint u{};
            GetDollImageCentreUnscaled(b, &u);
            const double cx = u.x + (s == 0 ? 24.0 : -24.0) * L, cy = u.y;
            float px[4], py[4];
            // Corners 120 degrees apart on an ellipse half as wide as it is high. The fourth is a
            // full turn from the first and falls on it, so the quad shows as a triangle.
            for (int i = 0; i < 4; ++i) {
                const double a = double(DollDrawState.barrierAngle[s] + 120 * i) * PI / 180.0;
                px[i] = float(cx + R * std::cos(a) / 2.0);
                py[i] = float(cy + (R * std::sin(a) - 8.0 * L));
            }
            SetBlendMode(kBlendAlpha, int(level));
            for (int i = 0; i < 3; ++i) DrawImageRotatedF(px[i], py[i], 0.5 * b.barrierGlowA, 0.0, im.itemRing, 1);
            SetBlendMode(kBlendAdd, int(b.barrierGlowB));
            DrawImageQuadF(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], im.barrierBox, 1);
            // The rings are drawn a second time, now added at the barrier's own level, over the
            // first pass at the doll's level.
            for (int i = 0; i < 3; ++i) DrawImageRotatedF(px[i], py[i], 0.5 * b.barrierGlowA, 0.0, im.itemRing, 1);
            SetSampleFilter(0);
            SetBlendMode(kBlendAdd, 255);
        }
        // Frame 0 means no cell. These cells are mirrored on side 0, the opposite of the entry
        // cells, which are mirrored on side 1.
        if (scene.hitFrame[s] > 0) Cell(c.x, c.y, L, im.hitFlash[scene.hitFrame[s]], kBlendAdd, 255, s == 0);
        if (scene.faintFrame[s] > 0) Cell(c.x, c.y, L, im.fainting[scene.faintFrame[s]], kBlendAdd, 255, s == 0);
        if (scene.statusGlow[s] > 0.0f) {
            SetBlendMode(kBlendAdd, int(b.spriteLevelB * b.spriteAlpha));
            DrawImageRotatedF(c.x, c.y, double(scene.statusGlow[s]) * L, DollDrawState.sealAngle[s] * PI / 180.0,
                              im.sealCircle, 1);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }
};

// Holds the battle both tests draw from. Species records are shared tables, so each test saves
// them before editing and TearDown puts them back.
class DollDrawModel : public BattleSceneTest {
protected:
    std::vector<DollRecord> saved;
    void SetUp() override {
        BattleSceneTest::SetUp();
        GivePartyDoll(1, 4, 12);
        StartWildBattleAtCommandMenu(8);
    }
    void TearDown() override {
        // Finds the record through the battler's species, so it runs before the base teardown and
        // needs shownSpecies unchanged since the save.
        for (size_t i = 0; i < saved.size(); ++i) EditDollSpeciesForTest(GetBattler(int(i)).shownSpecies) = saved[i];
        BattleSceneTest::TearDown();
    }
    // Starts every recording from the same target, blend and filter, so two lists differ only by
    // what the drawing itself did.
    static std::vector<DrawCommand> Trace(const std::function<void()>& draw) {
        ResetDrawTrace();
        SetDrawTarget(MainScreen);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        draw();
        return GetDrawTrace();
    }
    // Two frames of side `s` as it stands.
    static ::testing::AssertionResult TwoFrames(int s, const DollModel& model = DollModel{}) {
        for (int frame = 0; frame < 2; ++frame) {
            // Advanced once for both drawings, so they pick the same picture. The code draws
            // first, and the model reads the scene state as that draw left it.
            UpdateDollPictureAnimation();
            const std::vector<DrawCommand> code = Trace([s] { DrawBattleDoll(s); });
            const std::vector<DrawCommand> mine = Trace([&] { model.Draw(s); });
            if (::testing::AssertionResult r = SameDrawList(mine, code); !r) return r << " (frame " << frame << ")";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(DollDrawModel, EveryStateOfBothDollsDrawsTheModelsList) {
    // Both records are saved before either is edited, so the originals come back even if the two
    // sides share a species.
    for (int s = 0; s < 2; ++s) saved.push_back(EditDollSpeciesForTest(GetBattler(s).shownSpecies));
    for (int s = 0; s < 2; ++s) {
        Battler& b = GetBattler(s);
        const Battler rest = b;
        DollStyle& style = EditDollSpeciesForTest(b.shownSpecies).styles[b.shownStyle];
        // Every element type over its entry frames, real style 1.
        b.style = 1;
        for (int type = 1; type <= 17; ++type) {
            style.type1 = uint8_t(type);
            b.type1 = uint8_t(type);
            // Chosen around the block edges, such as 5 and 6, 17 and 18, 35 and 36, 41 and 42. 0
            // and 60 lie just outside the range in which an effect runs.
            for (int n : {0, 1, 5, 6, 12, 17, 18, 24, 30, 35, 36, 41, 42, 59, 60}) {
                DollSpriteAnims.entryEffect[s] = n;
                EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", type " << type << ", entry frame " << n;
            }
        }
        b.style = 0;  // style 0: no entry effect
        DollSpriteAnims.entryEffect[s] = 12;
        EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", style 0";
        DollSpriteAnims.entryEffect[s] = 0;
        // The swing: only the shard.
        DollSpriteAnims.swinging[s] = 1;
        b.spriteAngle = -0.7f;
        b.spriteX = -80.0f;
        b.spriteY = -120.0f;
        EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", swinging";
        DollSpriteAnims.swinging[s] = 0;
        // A moved, scaled, tinted, striped, pixelated doll with a barrier,
        // the hit and fainting cells and the sealed circle; then hidden.
        b.spriteX = 12.0f;
        b.spriteY = -30.0f;
        b.spriteScaleX = 0.8f;
        b.spriteScaleY = 1.2f;
        b.spriteAngle = 0.3f;
        b.spriteAlpha = 200.0f;
        b.spriteLevelB = 128.0f;
        b.tintLevel = 100.0f;
        b.tintColour = int32_t(MakeColor(255, 0, 0));
        b.spriteFade = 50.0f;
        b.spriteColour = int32_t(MakeColor(0, 0, 255));
        for (int kind : {1, 2}) {
            b.statGlowKind = kind;
            b.statGlowLevel = 128.0f;
            // 0 skips the pixelation, and 300 checks that levels above 255 are clamped.
            for (int blur : {0, 100, 255, 300}) {
                b.flashLevel = blur;
                EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", stripes " << kind << ", blur " << blur;
            }
        }
        b.magicBarrier = 1;
        b.barrierGlowA = 1.0f;
        b.barrierGlowB = 180.0f;
        b.sealTurns = 2;
        // Tint, stripes of kind 2 and blur 300 are still set from the loops above, so each pose is
        // compared on top of them.
        for (DollPose pose : {PoseHit, PoseFainting, PoseActing, PoseNormal}) {
            b.spriteMode = pose;
            EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", pose " << int(pose);
        }
        b.spriteByte = 1;
        b.spriteMode = PoseHit;
        EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", hidden";
        b.fainted = 1;
        EXPECT_TRUE(TwoFrames(s)) << "side " << s << ", fainted";
        // Puts back the whole battler, including the species fields TearDown looks up.
        b = rest;
    }
}

// The model with a planted mistake (the poison entry's first back cell at 64
// instead of 32) is caught.
TEST_F(DollDrawModel, APlantedMistakeInTheModelIsCaught) {
    for (int s = 0; s < 2; ++s) saved.push_back(EditDollSpeciesForTest(GetBattler(s).shownSpecies));
    Battler& b = GetBattler(0);
    EditDollSpeciesForTest(b.shownSpecies).styles[b.shownStyle].type1 = 12;
    b.style = 1;
    // Frame 3 is in block 0, the only block where the planted level differs, 64 against 32. A
    // comparison that ignored blend levels would pass here and fail this test.
    DollSpriteAnims.entryEffect[0] = 3;
    DollModel planted;
    planted.plantPoisonLevels = true;
    EXPECT_FALSE(TwoFrames(0, planted));
}

}  // namespace
