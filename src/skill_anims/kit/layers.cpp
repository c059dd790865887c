/*
 * Turns the work-area slots into pictures on the screen: position, scale, angle and level are read
 * from the SkillAnim arrays, and a blend mode is set before drawing. The small layer functions
 * leave their blend mode in force, so they belong between BeginAnimDraw and EndAnimDraw, while the
 * whole callbacks put that pair around one or more layers themselves. Within a callback the calls
 * run back to front, the aura going under the shots or notes. Slot state is only read here, except
 * that StartFieldPicture sets up slot 1001. The full-screen tints share one image, TintScreen,
 * which is refilled before each use.
 */
#include "skill_anims/kit/layers.h"

#include <cmath>
#include <numbers>

#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/work_area.h"

void BeginAnimDraw() { SetSampleFilter(1); }

// The layers do not put the blend mode back, so without this the next thing drawn would inherit
// the last slot's mode and level. The pair does not nest: an inner EndAnimDraw would leave the
// rest of the outer callback with nearest sampling.
void EndAnimDraw() {
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

void DrawSpriteLayer(int first, int last, int mode, int image, bool useAngle, int flip) {
    for (int i = first; i <= last; ++i) {
        const int level = LevelOf(SkillAnimAlpha[i]);
        if (level <= 0) continue;
        SetBlendMode(mode, level);
        DrawImageRotatedF(SkillAnimPos[i].x, SkillAnimPos[i].y, double(SkillAnimScale[i]),
                          useAngle ? double(SkillAnimAngle[i]) : 0.0, image, 1, flip);
    }
}

void DrawAuraLayer(AuraForm form, int mode, int image, int slot, int level) {
    DrawAuraQuad(form, mode, image, SkillAnimPos[slot], SkillAnimScale[slot], SkillAnimParamC[slot], level);
}

// The corners lie a quarter turn apart on a circle of radius r, and the squeeze comes after the
// rotation, so a turning aura stays inside a fixed ellipse instead of tilting with its angle. For
// Upright at centre (480, 278), r 100 and a 0, the corners are (530, 278), (480, 378), (430, 278)
// and (480, 178).
void DrawAuraQuad(AuraForm form, int mode, int image, Vec2 c, double r, double a, int level) {
    const double sx = form == AuraForm::Upright ? 0.5 : 1.0, sy = form == AuraForm::Ground ? 0.5 : 1.0;
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const double t = (a + 90.0 * k) * PI / 180.0;
        x[k] = float(double(c.x) + sx * (r * std::cos(t)));
        y[k] = float(double(c.y) + sy * (r * std::sin(t)));
    }
    SetBlendMode(mode, level);
    DrawImageQuadF(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], image, 1);
}

void DrawTintLayer(int r, int g, int b, int mode, int levelSlot) {
    // The fill is opaque, so the strength of the tint comes from the blend level alone. Filling
    // and drawing in one go lets several tints follow each other in a frame although they share
    // the image. Orange (245, 140, 20) at level 128 adds about (123, 70, 10).
    FillImage(TintScreen, r, g, b, 255);
    SetBlendMode(mode, LevelOf(SkillAnimAlpha[levelSlot]));
    DrawImage(0, 0, TintScreen, 1);
}

namespace {

void TintDrawBack(int r, int g, int b, int mode) {
    BeginAnimDraw();
    DrawTintLayer(r, g, b, mode);
    EndAnimDraw();
}

}  // namespace

// Subtracting white takes the same amount from each channel: level 64 lowers red, green and blue
// by about 64, stopping at 0.
void DrawScreenDarken(int32_t) { TintDrawBack(255, 255, 255, kBlendSubtract); }
void DrawScreenTintOrange(int32_t) { TintDrawBack(245, 140, 20, kBlendAdd); }
void DrawScreenTintRed(int32_t) { TintDrawBack(255, 0, 0, kBlendAdd); }


void DrawScreenTintWhite(int32_t) { TintDrawBack(255, 255, 255, kBlendAdd); }

void DrawGroundAuraBack(int image, int slot) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, image, slot);
    EndAnimDraw();
}

void DrawUprightAura(int image) { DrawAuraLayer(AuraForm::Upright, kBlendAdd, image); }

void DrawSlotSprite(int slot, int mode, int image, double scale, double angle, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    // Returning before SetBlendMode means that a hidden slot leaves the previous mode and level in
    // force.
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, scale, angle, image, 1, flip);
}

// The trail slots supply positions only; level, scale and angle are the projectile's own. The
// trail therefore turns with the projectile and disappears together with it, whatever the trail
// slots hold in SkillAnimAlpha.
void DrawWithTrail(int slot, int trail, int image, int flip) {
    const int a = LevelOf(SkillAnimAlpha[slot]);
    if (a <= 0) return;
    const double scale = SkillAnimScale[slot], angle = SkillAnimAngle[slot];
    SetBlendMode(kBlendAdd, a);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, scale, angle, image, 1, flip);
    // Whole-number division: a level of 255 gives copies at 127, 63 and 42, and a level of 3 gives
    // 1, 0 and 0.
    const int divisor[3] = {2, 4, 6};
    for (int k = 0; k < 3; ++k) {
        SetBlendMode(kBlendAdd, a / divisor[k]);
        DrawImageRotatedF(SkillAnimPos[trail + k].x, SkillAnimPos[trail + k].y, scale, angle, image, 1, flip);
    }
}

void DrawOrbitLayer(int count, int depth, const int32_t* cells, bool cellPerSlot, bool ownScale) {
    for (int i = 0; i < count; ++i) {
        // One call draws a single depth, and elements with another flag wait for a call with their
        // value. The level is tested here as well as in DrawSlotSprite so that a hidden element's
        // SkillAnimParamA is not used as an index into `cells`.
        if (int(SkillAnimParamF[i]) != depth || LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        DrawSlotSprite(i, kBlendAdd, cellPerSlot ? cells[int(SkillAnimParamA[i])] : cells[0],
                       ownScale ? double(SkillAnimScale[i]) : 4.0, 0.0);
    }
}

void DrawScreenTintGreen(int32_t) { TintDrawBack(0, 255, 0, kBlendAdd); }

void DrawConvergingBeams(int first, int count, int image, double length, bool litOnly) {
    // One setting serves the whole loop, since the beams do not use their own levels as
    // brightness.
    SetBlendMode(kBlendAdd, 255);
    for (int i = first; i < first + count; ++i) {
        if (litOnly && LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        // The pivot is the end of the cell that stays put on the slot's position, and 5 is half
        // the cell's height, which centres the beam on its line. At scale 2, length 1 and
        // thickness 0.5 the cell is drawn 244 long and 10 high.
        const float pivot = SkillAnimParamC[i] == 2.0f ? 0.0f : 122.0f;
        const double scale = SkillAnimScale[i];
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, pivot, 5.0f, scale * length, scale * double(SkillAnimParamB[i]),
                           double(SkillAnimAngle[i]), image, 1, 0);
    }
}

void DrawNoteLayer(int count, int cell, bool useAngle) {
    for (int i = 0; i < count; ++i) {
        const int d = int(SkillAnimParamD[i]);
        // With kNoteCellOfSlot a SkillAnimParamF of 0 becomes cell -1 and is skipped, so 0 serves
        // as "no note". A value of 3 becomes cell 2, which is entry 3 of the sheet, because
        // entries are stored one above the cell number.
        const int c = cell == kNoteCellOfSlot ? int(SkillAnimParamF[i]) - 1 : cell;
        if (d < 0 || d > 3 || c < 0 || c > 14) continue;
        DrawSlotSprite(i, kBlendAdd, SkillEffectSheets.note[d][c + 1], double(SkillAnimScale[i]),
                       useAngle ? double(SkillAnimAngle[i]) : 0.0);
    }
}

void DrawBackdropLayer(int slot, int image, int transparent, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(kBlendAlpha, level);
    DrawImageRotated(int(SkillAnimPos[slot].x), int(SkillAnimPos[slot].y), double(SkillAnimScale[slot]), 0.0, image,
                     transparent, flip);
}

int32_t NoteSheetImage(int sheet, int cell) {
    if (sheet < 0 || sheet > 3 || cell < 0 || cell > 14) return 0;
    return SkillEffectSheets.note[sheet][cell + 1];
}

void DrawAuraAndNotes(int32_t auraImage, int count, const float* sheets, const float* cells) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    for (int i = 0; i < count; ++i) {
        // The 1 taken off here is added again in NoteSheetImage, so cells[i] is in effect the
        // entry number, 1 to 15. A 0 falls below the range and yields image 0.
        const int32_t image = NoteSheetImage(int(sheets[i]), int(cells[i]) - 1);
        if (image == 0) continue;
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    }
    EndAnimDraw();
}

void DrawWhiteOverScreen(int mode, int level) {
    int r = 0, g = 0, b = 0;
    SplitColor(MakeColor(255, 255, 255), &r, &g, &b);
    FillImage(TintScreen, r, g, b, 255);
    SetBlendMode(mode, level);
    DrawImage(0, 0, TintScreen, 1);
}

void DrawHalfDarkenBack(int levelSlot) {
    BeginAnimDraw();
    const int level = LevelOf(SkillAnimAlpha[levelSlot]);
    // Halving drops the fraction: level 65 subtracts 32, and level 1 gives 0, which leaves the
    // screen as it was.
    if (level > 0) DrawWhiteOverScreen(kBlendSubtract, level / 2);
    EndAnimDraw();
}

void DrawBeam(int end, int tip, double factor, int endImage, int beamImage, bool horizontal, bool withEnd) {
    // The tip's level is only a switch and is tested untruncated, so 0.5 already shows the whole
    // beam at 255.
    if (!(SkillAnimAlpha[tip] > 0.0f)) return;
    const double s = double(SkillAnimParamB[end]) * double(SkillAnimScale[end]) * factor;
    const Vec2 a = SkillAnimPos[end], b = SkillAnimPos[tip];
    SetBlendMode(kBlendAdd, 255);
    if (withEnd) DrawImageRotatedF(a.x, a.y, s, 0.0, endImage, 1, 0);
    DrawImageRotatedF(b.x, b.y, s, 0.0, endImage, 1, 0);
    // The beam is 16 high: 1/16 of the distance stretches it from end to tip.
    const float reach = horizontal ? b.x - a.x : a.y - b.y;
    // The beam's thickness follows the pulse through s, while its length depends on the distance
    // alone. With the end at x 300 and the tip at x 620 the reach is 320, the stretch 20, and the
    // 16-high cell covers 320. A vertical reach is positive when the tip is above the end.
    DrawImageRotated3F(a.x, a.y, 32.0f, 16.0f, s, double(reach) * 0.0625, horizontal ? PI * 0.5 : 0.0, beamImage, 1,
                       0);
}

void DrawTiltedSprite(int slot, int image) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(kBlendAdd, level);
    DrawImageRotated2F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, 9.0f, 17.0f, double(SkillAnimScale[slot]),
                       double(SkillAnimAngle[slot]), image, 1, 0);
}

void DrawAuraAndShots(int auraImage, int count, const int32_t* images, bool perSlotCell, bool withAngle,
                      int mode) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    // SkillAnimParamC may keep counting up, as the remainder wraps it: 17 picks cell 2. With
    // perSlotCell `images` needs 15 entries, and the index is taken before DrawVisible tests the
    // level, so the value must not be negative even in a hidden slot.
    for (int i = 0; i < count; ++i)
        DrawVisible(i, mode, perSlotCell ? images[int(SkillAnimParamC[i]) % 15] : images[0], withAngle);
    EndAnimDraw();
}

void DrawSpriteFront(int first, int last, int mode, int image) {
    BeginAnimDraw();
    DrawSpriteLayer(first, last, mode, image);
    EndAnimDraw();
}

// `levels` is indexed by slot number, not from `first`, so an array passed in must reach index
// `last`. SkillAnimAlpha plays no part here.
void DrawRingsFront(int first, int last, int image, const float* levels) {
    BeginAnimDraw();
    for (int k = first; k <= last; ++k) {
        if (!(levels[k] > 0.0f)) continue;
        SetBlendMode(kBlendAdd, LevelOf(levels[k]));
        DrawImageRotatedF(SkillAnimPos[k].x, SkillAnimPos[k].y, double(SkillAnimScale[k]), 0.0, image, 1, 0);
    }
    EndAnimDraw();
}

void DrawAuraAndCellSprites(int auraImage, int count, int mode, const int32_t* sheet, int cellCount,
                            const float* cells) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, mode, sheet[int(cells[i]) % cellCount], double(SkillAnimScale[i]), 0.0);
    EndAnimDraw();
}

void DrawSpriteList(int count, const int32_t* sheet) {
    BeginAnimDraw();
    for (int i = 0; i < count; ++i) {
        // Tested before the call so that a hidden element's SkillAnimParamA is not used to index
        // `sheet`.
        if (LevelOf(SkillAnimAlpha[i]) <= 0) continue;
        DrawSlotSprite(i, kBlendAdd, sheet[int(SkillAnimParamA[i])], double(SkillAnimScale[i]), 0.0);
    }
    EndAnimDraw();
}

void DrawVolleyLayer(int32_t side, int auraImage, int count, int image) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), double(SkillAnimAngle[i]), side == 1 ? 1 : 0);
    EndAnimDraw();
}

// The slot's current cell of `cells`, if visible, added at its level.
void DrawCellSprite(int slot, const int32_t* cells, int flip) {
    // The cell is looked up before DrawSlotSprite tests the level, so SkillAnimParamA must be a
    // valid index even while the slot is hidden.
    DrawSlotSprite(slot, kBlendAdd, cells[int(SkillAnimParamA[slot])], double(SkillAnimScale[slot]),
                   double(SkillAnimAngle[slot]), flip);
}

void DrawFieldSprite(int32_t side, const int32_t* cells) {
    BeginAnimDraw();
    DrawCellSprite(0, cells, side == 1 ? 1 : 0);
    EndAnimDraw();
}

namespace {

// The picture over the field and the screen darkness of several skills.
constexpr int kPicture = 1001;

const Vec2 kFieldCentre{480.0f, 278.0f};

}  // namespace

void DrawFieldPicture(int image) {
    const int level = LevelOf(SkillAnimAlpha[kPicture]);
    if (level <= 0) return;
    SetBlendMode(kBlendAlpha, level);
    DrawImageRotated(int(SkillAnimPos[kPicture].x), int(SkillAnimPos[kPicture].y), double(SkillAnimScale[kPicture]),
                     0.0, image, 1);
}

// Slot 1001 is also the default level slot of DrawTintLayer, so a picture and a default tint shown
// together would share one level. The picture stays hidden until the caller raises that level.
void StartFieldPicture() {
    SkillAnimPos[kPicture] = kFieldCentre;
    SkillAnimScale[kPicture] = 4.0f;
    SkillAnimAlpha[kPicture] = 0.0f;
}

int32_t UtsushimiImages[5] = {};

// SkillAnimParamC picks one of the five images, so it must stay within 0 to 4 while the slot is
// visible. A scale of 4 draws the cell at 2 across and 4 down.
void DrawReflection(int slot, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(kBlendAlpha, level);
    const double scale = SkillAnimScale[slot];
    DrawImageRotated3F(SkillAnimPos[slot].x, SkillAnimPos[slot].y, 25.0f, 32.0f, 0.5 * scale, scale, 0.0,
                       UtsushimiImages[int(SkillAnimParamC[slot])], 1, flip);
}

void DrawVisible(int slot, int mode, int image, bool withAngle, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]),
                      withAngle ? double(SkillAnimAngle[slot]) : 0.0, image, 1, flip);
}
