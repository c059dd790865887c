/*
 * Draws a side's active doll and, once per frame, advances the pictures it is drawn from.
 * UpdateDollPictureAnimation turns pose, HP and counters into cell numbers and overlay steps in
 * BattleSceneState and turns the angles in DollDrawState; DrawBattleDoll reads them without
 * advancing anything. Each drawing first runs ComposeDollPicture into two shared off-screen
 * targets, so the sides must be drawn one after the other. The remaining layers then go on from
 * back to front, and each sets its own blend mode because the mode is global.
 */
#include "battle_scene/doll_draw.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_pictures.h"
#include "battle_scene/sprite_anims.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "data/type_ids.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "platform/image.h"

DollDrawStateRecord DollDrawState;

namespace {

constexpr double kDegree = PI / 180.0;

int Side(int side) { return side == 1 ? 1 : 0; }

// An unknown species or form falls back to row 0, which keeps the lookup inside the table.
const DollHeight& Rows(const Battler& b) {
    const int species = b.shownSpecies < kSpeciesCount ? b.shownSpecies : 0;
    return GetDollHeightTable().rows[species][b.shownExtra < 4 ? b.shownExtra : 0];
}

// A sheet's 16 cells are split by side, eight each: side 1 with frame 6 reads cell 1 * 8 + 6 = 14.
// The species limit is the cache's 512 rows, not kSpeciesCount.
int PictureCell(const Battler& b, int side, int frame) {
    const int species = b.shownSpecies < 512 ? b.shownSpecies : 0;
    return DollPictureCache.handles[species][b.shownExtra < 4 ? b.shownExtra : 0][side * 8 + (frame & 7)];
}

// Follows the shown species and style rather than the battler's own type, so the effects match the
// picture on screen.
uint8_t ShownFirstType(const Battler& b) {
    return GetDollSpecies(b.shownSpecies).styles[b.shownStyle < 4 ? b.shownStyle : 0].type1;
}

// Draws centred on (x, y) and leaves the blend mode changed for whatever is drawn next.
void Cell(float x, float y, double scale, int image, int blend, int level, bool flip) {
    SetBlendMode(blend, level);
    DrawImageRotatedF(x, y, scale, 0.0, image, 1, flip ? 1 : 0);
}

// The entry effect of the shown style's first element type, n frames after
// the doll arrived (1..59).
void DrawEntryEffect(const Battler& b, int side, float cx, float cy, float L, int n) {
    const BattleImagesRecord& im = BattleImages;
    // Each step lasts six frames. Since n starts at 1, step 0 lasts five (n = 1..5), and n = 59
    // gives step 9, past the last cell of each effect.
    const int f = n / 6;
    const float x = cx, y = 526.0f - float(int(50.0f * L));
    const bool m = side == 1;
    const int A = kBlendAdd, P = kBlendAlpha;
    auto at = [&](const int* cells, int cell, int blend, int level) { Cell(x, y, L, cells[cell], blend, level, m); };
    switch (ShownFirstType(b)) {
    case TypeVoid:
        if (f < 3) at(im.entryMu, f, A, 255);
        else if (n < 36) at(im.entryMu, 2, A, 423 - 14 * n);
        break;
    case TypeFire: if (f < 5) at(im.entryHonoo, f, A, 255); break;
    case TypeWater: if (f < 5) at(im.entryMizu, f, A, 255); break;
    case TypeNature:
    case TypeEarth:
    case TypeSteel: {
        // These three types share one timing, cells 0, 1, 2, 2, 3 and then 3 again at level 64,
        // and differ in sheet and blend mode.
        const int* sheet = ShownFirstType(b) == TypeNature  ? im.entryShizen
                           : ShownFirstType(b) == TypeEarth ? im.entryDaichi
                                                            : im.entryKoutetsu;
        const int blend = ShownFirstType(b) == TypeEarth ? P : A;
        // The filter set here stays on until the reset after the switch.
        if (f >= 3 && ShownFirstType(b) == TypeNature) SetSampleFilter(1);
        if (f < 3) at(sheet, f, blend, 255);
        else if (f == 3) at(sheet, 2, blend, 255);
        else if (f == 4) at(sheet, 3, blend, 255);
        else if (f == 5) at(sheet, 3, blend, 64);
        break;
    }
    case TypeWind:
    case TypeNether: {
        const int* sheet = ShownFirstType(b) == TypeWind ? im.entryKaze : im.entryMei;
        const int blend = ShownFirstType(b) == TypeWind ? P : A;
        // Cell 0 shows faintly in the first and last step; between them cells 2 and 1 alternate,
        // because 1 + f % 2 gives 2 for odd steps.
        if (f == 0 || f == 5) at(sheet, 0, blend, 64);
        else if (f <= 4) at(sheet, 1 + f % 2, blend, 255);
        break;
    }
    case TypeElectric:
        if (f == 0) at(im.entryKaminari, 0, A, 255);
        else if (f <= 4) at(im.entryKaminari, 1 + f % 2, A, 255);
        else if (f == 5) at(im.entryKaminari, 3, A, 255);
        break;
    case TypeLight:
        if (n < 36) {
            const DollImagePoint c = [&] {
                DollImagePoint p{};
                GetDollImageCentre(b, &p);
                return p;
            }();
            // The image grows out of the doll's centre while it fades: n = 10 gives scale 0.3 L at
            // level 185, n = 35 gives 1.05 L at level 10.
            SetSampleFilter(1);
            Cell(c.x, c.y, 0.03 * n * L, im.entryHikari, A, 255 - 7 * n, m);
        }
        break;
    case TypeDark: if (f < 5) at(im.entryYami, f, P, 255); break;
    case TypePoison: {
        // Each step's pair is a cell and its blend level, a back layer and a front layer; the
        // front cell -1 means that the first step has no front layer.
        static constexpr int kBack[6][2] = {{1, 32}, {2, 128}, {3, 128}, {2, 128}, {1, 128}, {2, 32}};
        static constexpr int kFront[6][2] = {{-1, 0}, {4, 255}, {5, 255}, {6, 255}, {7, 255}, {6, 64}};
        if (f < 6) {
            at(im.entryDoku, kBack[f][0], P, kBack[f][1]);
            if (kFront[f][0] >= 0) at(im.entryDoku, kFront[f][0], P, kFront[f][1]);
        }
        break;
    }
    case TypeFighting:
        if (f == 0 || f == 5) at(im.entryTou, 0, A, 64);
        else if (f <= 4) at(im.entryTou, f % 2, A, 255);
        break;
    case TypeIllusion: if (f < 5) at(im.entryMaboroshi, f, A, 255); break;
    case TypeSound: if (f < 5) at(im.entryOto, f, A, 255); break;
    case TypeDream: {
        int mode = kBlendAlpha, level = 255;
        // Takes over the blend mode DrawBattleDoll has just set for the doll, so this effect fades
        // together with it. Another blend change between the doll and this call would alter the
        // effect.
        GetBlendMode(&mode, &level);
        if (f < 6) Cell(cx, 526.0f - 31.0f * L, L, im.entryYume[f], mode, level, m);
        // A second copy runs one step late and 4 pixels to the side, so step 6 shows the last cell
        // alone.
        if (f >= 1 && f <= 6)
            Cell(cx + (side == 0 ? 4.0f : -4.0f) * L, 526.0f - 31.0f * L, L, im.entryYume[f - 1], mode, level, m);
        break;
    }
    case TypeWarped: {
        DollImagePoint c{};
        GetDollImageCentre(b, &c);
        SetSampleFilter(1);
        // Cell 0 shrinks into the centre, 0.7 L at n = 10 and gone from n = 34, while cells 1 to 6
        // play at full size over it; hence the f + 1 below.
        if (1.0 - 0.03 * n > 0.0) Cell(c.x, c.y, (1.0 - 0.03 * n) * L, im.entryYugami[0], A, 255, m);
        if (f < 6) Cell(c.x, c.y, L, im.entryYugami[f + 1], A, 255, m);
        break;
    }
    default: break;
    }
    // Undoes the filter for the cases that set it; the layers drawn afterwards rely on this.
    SetSampleFilter(0);
}

// Draws a turning triangle with a spark at each corner in front of the doll. The corners lie on an
// ellipse whose width is half its height, which makes the triangle look seen from the side.
void DrawBarrier(const Battler& b, int side, float L, float dollLevel) {
    SetSampleFilter(1);
    const double R = double(L) * b.barrierGlowA * 32.0 * b.spriteScaleY;
    DollImagePoint u{};
    GetDollImageCentreUnscaled(b, &u);
    // Shifted 24 pixels, times the size class, towards the opponent: right for side 0, left for
    // side 1.
    const double cx = u.x + (side == 0 ? 24.0 : -24.0) * L, cy = u.y;
    float px[4], py[4];
    // The fourth corner is at 360 degrees and so falls on the first, which folds the quad into a
    // triangle.
    for (int i = 0; i < 4; ++i) {
        const double a = double(DollDrawState.barrierAngle[side] + 120 * i) * kDegree;
        const double x = R * std::cos(a), y = R * std::sin(a) - 8.0 * L;
        px[i] = float(cx + x / 2.0);
        py[i] = float(cy + y);
    }
    const double sparkScale = 0.5 * b.barrierGlowA;
    SetBlendMode(kBlendAlpha, int(dollLevel));
    // The sparks are drawn twice: under the triangle at the doll's own opacity, then over it as
    // added light at the barrier's glow level.
    for (int i = 0; i < 3; ++i) DrawImageRotatedF(px[i], py[i], sparkScale, 0.0, BattleImages.itemRing, 1);
    SetBlendMode(kBlendAdd, int(b.barrierGlowB));
    DrawImageQuadF(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], BattleImages.barrierBox, 1);
    for (int i = 0; i < 3; ++i) DrawImageRotatedF(px[i], py[i], sparkScale, 0.0, BattleImages.itemRing, 1);
    SetSampleFilter(0);
    SetBlendMode(kBlendAdd, 255);
}

}  // namespace

void ResetDollDrawState() { DollDrawState = DollDrawStateRecord{}; }

// The base number of frames an idle cell stays, picked by the minute modulo 6: minute 8 gives
// index 2, so 16 frames.
static int IdleSpeed(uint8_t meetingMinute) {
    static constexpr int kSpeeds[6] = {14, 14, 16, 14, 16, 12};
    return kSpeeds[meetingMinute % 6];
}

// Call once per frame. The counter is read before it is incremented, so a new pose begins at count
// 0.
void UpdateDollPictureAnimation() {
    BattleSceneStateRecord& scene = BattleSceneState;
    DollDrawState.stripeScroll = (DollDrawState.stripeScroll + 1) % 128;
    for (int s = 0; s < 2; ++s) {
        Battler& b = GetBattler(s);
        if (b.spriteMode != scene.shownPose[s]) {
            scene.pictureCounter[s] = 0;
            scene.shownPose[s] = b.spriteMode;
        }
        // Cleared every frame so that the hit and fainting overlays vanish as soon as the pose
        // changes; 0 means no overlay.
        scene.hitFrame[s] = scene.faintFrame[s] = 0;
        const int c = scene.pictureCounter[s];
        int& frame = scene.pictureFrame[s];
        switch (b.spriteMode) {
        case PoseActing:
            // Remembers that the doll has acted: the next idle pose then opens with frame 5 for
            // eight frames. A hit or a faint cancels this.
            scene.actorHold[s] = 1;
            // Frame 5 leads for eight frames, then 4 and 3 alternate every eight, starting with 4
            // at count 8.
            frame = c < 8 ? 5 : 3 + (c / 8) % 2;
            break;
        case PoseHit:
            scene.actorHold[s] = 0;
            frame = 6 + (c / 8) % 2;
            scene.hitFrame[s] = (c / 4) % 6 + 1;
            break;
        case PoseHitStill:
            scene.actorHold[s] = 0;
            frame = 6 + (c / 8) % 2;
            break;
        case PoseFainting:
            scene.actorHold[s] = 0;
            frame = 6 + (c / 8) % 2;
            // Steps 1 to 5 play once over the first 20 frames, unlike the hit overlay, which loops
            // through 1 to 6 while its pose lasts.
            if (c < 20) scene.faintFrame[s] = c / 4 + 1;
            break;
        default: {
            const PuppetSlot& slot = BattlerSlot(b);
            PuppetRecord record{};
            DecodePuppetRecord(&slot.stored, &record);
            const int64_t hp = slot.hp, maxHp = GetBattlerMaxHP(b);
            // The idle slows as HP falls: factor 1 from half HP, 2 from a quarter, 4 from an
            // eighth, 8 below. With 30 of 100 HP, 60 < 100 but 120 >= 100, so a base of 14 holds
            // each cell for 28 frames. The multiplied form avoids rounding a division.
            const int k = 2 * hp >= maxHp ? 1 : 4 * hp >= maxHp ? 2 : 8 * hp >= maxHp ? 4 : 8;
            const int d = IdleSpeed(record.metMinute) * k;
            frame = (c / d) % 4;
            // Turns the four-step count into the back-and-forth cycle 0, 1, 2, 1.
            if (frame == 3) frame = 1;
            if (scene.actorHold[s] == 1) {
                if (c < 8) frame = 5;
                else scene.actorHold[s] = 0;
            }
            break;
        }
        }
        ++scene.pictureCounter[s];
        float& glow = scene.statusGlow[s];
        // The seal fades in over about 20 frames and out over as many, so it stays visible for a
        // while after sealTurns reaches 0.
        if (GetBattler(s).sealTurns > 0) glow = std::min(glow + 0.05f, 1.0f);
        else if (glow > 0.0f) glow = std::max(glow - 0.05f, 0.0f);
        if (b.magicBarrier && b.barrierGlowA > 0.0f && b.barrierGlowB > 0.0f)
            DollDrawState.barrierAngle[s] = (DollDrawState.barrierAngle[s] + 1) % 360;
        DollDrawState.sealAngle[s] = (DollDrawState.sealAngle[s] + 1) % 360;
    }
}


// Works in two passes because the tint rectangles and stripes cover the whole 128 x 128 square;
// the second pass brings the picture's outline back. `work` and `masked` must be different images,
// as each is drawn into the other.
void ComposeDollPicture(const Battler& b, int picture, int work, int masked) {
    const BattleImagesRecord& im = BattleImages;
    // Saved because the targets switch several times below, and the caller's must be current again
    // on return.
    const int main = GetDrawTarget();
    // The picture, tinted, on the first work target.
    SetDrawTarget(work);
    ClearDrawTarget();
    SetBlendMode(kBlendAlpha, 255);
    DrawImage(0, 0, picture, 1);
    if (b.tintLevel > 0.0f) {
        SetBlendMode(kBlendAlpha, int(b.tintLevel));
        DrawRect(0, 0, 128, 128, uint32_t(b.tintColour), 1);
    }
    if (b.spriteFade > 0.0f) {
        SetBlendMode(kBlendAlpha, int(b.spriteFade));
        DrawRect(0, 0, 128, 128, uint32_t(b.spriteColour), 1);
    }
    if (b.statGlowKind == 1 || b.statGlowKind == 2) {
        SetBlendMode(kBlendAlpha, int(b.statGlowLevel));
        // Kind 1 scrolls the stripes down, kind 2 up. At a scroll of 5 the first stripe is at y =
        // 5 for kind 1 and at y = 123 for kind 2.
        const int scroll = b.statGlowKind == 1 ? DollDrawState.stripeScroll : 128 - DollDrawState.stripeScroll;
        for (int i = 0; i < 8; ++i)
            DrawImage(0, (16 * i + scroll) % 128, im.statusRank[b.statGlowKind - 1], 1);
    }
    SetBlendMode(kBlendAlpha, 255);
    // The tinted colours inside the untinted picture's outline.
    SetDrawTarget(masked);
    ClearDrawTarget();
    SetDrawTarget(main);
    ImageBlendCopy(picture, work, masked, 255, 1, 4, 5, 6, 3);
    // The copy pairs the tinted colours with the picture's own alpha as
    // straight colour; stored premultiplied, the colour around the outline
    // would otherwise glow where the alpha is 0.
    ImageFilter(masked, kImageFilterPremultiply);
    const int blur = std::clamp(int(b.flashLevel), 0, 255);
    if (blur > 0) {
        // Pixelates by shrinking the picture by k and enlarging it again, k running from just
        // above 1 to 8. At blur 255 it shrinks to 16 x 16 in the corner of `work`, and drawing
        // `work` at 1024 x 1024 lets that corner fill `masked`.
        const double k = 7.0 * blur / 255.0 + 1.0;
        SetDrawTarget(work);
        ClearDrawTarget();
        DrawImageStretchedF(0.0f, 0.0f, float(128.0 / k), float(128.0 / k), masked, 1);
        SetDrawTarget(masked);
        ClearDrawTarget();
        DrawImageStretchedF(0.0f, 0.0f, float(128.0 * k), float(128.0 * k), work, 1);
        SetDrawTarget(main);
    }
}

void DrawBattleDoll(int side) {
    const int s = Side(side);
    const Battler& b = GetBattler(s);
    if (!b.onField || b.fainted) return;
    const BattleSceneStateRecord& scene = BattleSceneState;
    const BattleImagesRecord& im = BattleImages;
    const float L = GetDollSizeClass(b);
    const float direction = s == 1 ? -1.0f : 1.0f;
    // Larger dolls stand nearer their screen edge: size 1 gives x = 180, size 2 gives 172,
    // mirrored to 780 and 788 on side 1.
    const int baseOffset = 180 - int((L - 1.0f) * 8.0f);
    const float baseX = float(s == 1 ? 960 - baseOffset : baseOffset);
    const int work = im.dollTarget[0], masked = im.dollTarget[1];
    const int picture = PictureCell(b, s, scene.pictureFrame[s]);

    ComposeDollPicture(b, picture, work, masked);

    // While it swings in only its element shard shows.
    if (DollSpriteAnims.swinging[s]) {
        DrawImageRotated(int(baseX + direction * b.spriteX), int(490.0f + b.spriteY), 2.0,
                         double(direction * b.spriteAngle * 8.0f), im.shards[ShownFirstType(b) % 18], 1);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        return;
    }

    DollImagePoint c{};
    GetDollImageCentre(b, &c);
    const DollHeight& rows = Rows(b);
    // The two opacities multiply: level 128 with alpha 255 gives 128.
    const float dollLevel = b.spriteLevelB / 255.0f * b.spriteAlpha;

    // Shadow.
    float X = (float(125 - rows.bottom) * L * b.spriteScaleY - b.spriteY) / 500.0f + 1.0f;
    if (X < 0.0f) X = 0.0f;
    // X is 1 when the feet are on the ground and grows as the doll rises; the shadow then widens
    // and pales, X = 1.1 giving 80 percent of the doll's opacity.
    SetBlendMode(kBlendAlpha, int((1.0f - 2.0f * (X - 1.0f)) * b.spriteLevelB * b.spriteAlpha / 255.0f));
    DrawImageRotatedF(c.x, 490.0f, double(X) * L * b.spriteScaleX, 0.0, im.shadow, 1);

    const int n = DollSpriteAnims.entryEffect[s];
    // The range keeps n inside what DrawEntryEffect expects; style 0 gets no entry effect.
    const bool entry = b.style != 0 && n >= 1 && n <= 59;
    // This cell goes on before the doll so that it lies on the ground beneath it; the poison
    // layers in DrawEntryEffect come after the doll.
    if (entry && n / 6 < 6 && b.type1 == TypePoison) {
        const int f = n / 6;
        Cell(c.x, 490.0f, double(L) * b.spriteScaleX, im.entryDoku[0], kBlendAlpha, f == 0 || f == 5 ? 64 : 255, s == 1);
    }
    // A non-zero spriteByte hides the doll and its entry effect, while the shadow and the overlays
    // below are still drawn.
    if (!b.spriteByte) {
        SetBlendMode(kBlendAlpha, int(dollLevel));
        // The pivot is the picture's middle column and the table's midpoint row, so the doll turns
        // and scales about its body's centre instead of the cell's.
        DrawImageRotated3F(c.x, c.y, 64.0f, float(rows.midpoint), double(L) * b.spriteScaleX,
                           double(L) * b.spriteScaleY, double(direction * b.spriteAngle), masked, 1);
        if (entry) DrawEntryEffect(b, s, c.x, c.y, L, n);
    }
    // The same test as in UpdateDollPictureAnimation, so the barrier turns exactly while it may be
    // drawn.
    if (b.magicBarrier && b.barrierGlowA > 0.0f && b.barrierGlowB > 0.0f) DrawBarrier(b, s, L, dollLevel);
    if (scene.hitFrame[s] > 0) Cell(c.x, c.y, L, im.hitFlash[scene.hitFrame[s] % 7], kBlendAdd, 255, s == 0);
    if (scene.faintFrame[s] > 0) Cell(c.x, c.y, L, im.fainting[scene.faintFrame[s] % 6], kBlendAdd, 255, s == 0);
    if (scene.statusGlow[s] > 0.0f) {
        // The glow also scales the circle, which therefore grows from nothing to full size as it
        // fades in.
        SetBlendMode(kBlendAdd, int(b.spriteLevelB * b.spriteAlpha));
        DrawImageRotatedF(c.x, c.y, double(scene.statusGlow[s]) * L, DollDrawState.sealAngle[s] * kDegree,
                          im.sealCircle, 1);
    }
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}
