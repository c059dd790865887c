// The common frame of the animations' draw callbacks and the layers they are
// made of: sprites from work-area slots, the charge aura and the full-screen
// tint; and the shared draw-backs built from them.
//
// The draw frame: a callback begins with bilinear sampling and ends with
// blend alpha at 255 and nearest sampling, whatever it drew in between.
#pragma once

#include <cstdint>

#include "framework/constants.h"
#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// Bilinear sampling for the draws that follow.
void BeginAnimDraw();
// Blend alpha at 255 and nearest sampling.
void EndAnimDraw();

// Each slot `first`..`last` whose SkillAnimAlpha truncates above 0: blend
// `mode` at that level, `image` centred at SkillAnimPos with SkillAnimScale
// and SkillAnimAngle (or angle 0 when `useAngle` is false), mirrored when
// `flip` is 1. Slots at level 0 are skipped and change no blend mode.
void DrawSpriteLayer(int first, int last, int mode, int image, bool useAngle = true, int flip = 0);

// The charge aura of slot 1000 (centre SkillAnimPos, radius SkillAnimScale,
// rotation SkillAnimParamC in degrees) as a quad of `image` drawn in blend
// `mode` at 255 (or at `level`): standing (squeezed to half its width), lying on the ground
// (half its height) or full. At radius 0 every corner coincides and nothing
// shows. Another slot draws a second aura kept the same way.
enum class AuraForm { Upright, Ground, Full };
void DrawAuraLayer(AuraForm form, int mode, int image, int slot = 1000, int level = 255);

// Fills the 960 x 720 tint image with (r, g, b) at full opacity and draws it
// over the whole screen in blend `mode` at the screen tint level
// (SkillAnimAlpha[1001], truncated; or of another `levelSlot`). At level 0
// the screen stays as it was.
void DrawTintLayer(int r, int g, int b, int mode, int levelSlot = 1001);

// Whole draw callbacks (the draw frame around a tint layer); the side is not
// used. Darken: white subtracted; orange and red: added.
void DrawScreenDarken(int32_t side);
void DrawScreenTintOrange(int32_t side);
void DrawScreenTintRed(int32_t side);


// White added over the whole screen at the screen tint level (the side is not
// used): the draw-back of skill 12 and of later skills that flash white.
void DrawScreenTintWhite(int32_t side);
// A whole draw callback of nothing but the ground aura (of slot `slot`),
// added, of `image`.
void DrawGroundAuraBack(int image, int slot = 1000);
// The upright aura of slot 1000 added at 255 (within a draw callback).
void DrawUprightAura(int image);

// The slot, when its level truncates above 0: blend `mode` at that level and
// `image` with DrawImageRotatedF at its position with this scale and angle.
void DrawSlotSprite(int slot, int mode, int image, double scale, double angle, int flip = 0);
// A projectile whose level truncates to a > 0, added at a at its position,
// scale and angle, then its three trail copies (slots trail..trail + 2) the
// same way at a / 2, a / 4 and a / 6.
void DrawWithTrail(int slot, int trail, int image, int flip);
// The orbit elements 0..count - 1 whose depth flag (SkillAnimParamF) is
// `depth`, added at their levels at angle 0: cell SkillAnimParamA of `cells`
// (or cells[0] for every one), at their own scale or at 4.
void DrawOrbitLayer(int count, int depth, const int32_t* cells, bool cellPerSlot, bool ownScale);
// Green added over the whole screen at the screen tint level (the side is not
// used): the draw-back of skill 204 and of later skills that tint green.
void DrawScreenTintGreen(int32_t side);

// The converging beams of slots first..first + count - 1 added at 255, `image`
// (a laser cell 122 x 10) scaled by the slot's scale along and by scale x
// thickness across: a growing beam hangs from its start point (the cell's
// right end), a retracting one from its goal (its left end). `length` stretches
// them along; with `litOnly` a slot whose level truncates to 0 is skipped (the
// level is only a switch: every beam is drawn at 255).
void DrawConvergingBeams(int first, int count, int image, double length = 1.0, bool litOnly = false);

// A cell rule for DrawNoteLayer: each slot's own cell, SkillAnimParamF - 1.
constexpr int kNoteCellOfSlot = -1;
// The notes of slots 0..count - 1 added at their levels and scales: note
// sheet SkillAnimParamD (0-3, truncated) of each, cell `cell` (0-14) or with
// kNoteCellOfSlot the slot's own, at SkillAnimAngle or, without `useAngle`,
// upright. A slot at level 0, or naming no sheet or cell, draws nothing.
void DrawNoteLayer(int count, int cell, bool useAngle);

// A quad drawn the way of the charge aura around any centre: radius `r`,
// rotation `degrees` (DrawAuraLayer is this for a slot's aura).
void DrawAuraQuad(AuraForm form, int mode, int image, Vec2 centre, double r, double degrees, int level = 255);
// A picture laid over the field: `image` at the slot's position truncated to
// whole pixels, at its scale and angle 0, in blend alpha at the slot's level
// (truncated) when that is above 0; `transparent` 0 draws it opaque.
void DrawBackdropLayer(int slot, int image, int transparent, int flip);

// Cell `cell` (0-14) of note sheet `sheet` (0-3); 0, which draws nothing, for
// a cell off the sheets.
int32_t NoteSheetImage(int sheet, int cell);
// A whole draw callback: the upright aura of slot 1000 added in `auraImage`,
// then the notes of slots 0..count - 1 added at their levels, scales and
// angles, each from note sheet sheets[i] at cell cells[i] - 1 (both
// truncated). A slot naming no sheet or cell draws nothing.
void DrawAuraAndNotes(int32_t auraImage, int count, const float* sheets, const float* cells);

// The whole screen filled with white and drawn in blend `mode` at `level`.
void DrawWhiteOverScreen(int mode, int level);
// A whole draw callback: white subtracted over the screen at half the level
// of `levelSlot` (truncated, then halved), when that level truncates above 0.
void DrawHalfDarkenBack(int levelSlot);
// The end and the tip at the pulsed size s (end's pulse factor x size x
// `factor`) and the beam (beam cell 64 x 16, standing on its point (32, 16)
// at the end) stretched to the tip, added at 255, once the tip is shown: a
// horizontal beam (turned a quarter, stretched by the x distance) or a
// vertical one (upright, stretched by the end's y less the tip's). Without
// `withEnd` the end itself is not drawn.
void DrawBeam(int end, int tip, double factor, int endImage, int beamImage, bool horizontal, bool withEnd);

// The slot, when its level truncates above 0: added at that level, `image`
// turned by SkillAnimAngle about its point (9, 17) at the slot's position and
// scale.
void DrawTiltedSprite(int slot, int image);

// The upright aura and `count` shots added (or in blend `mode`) at their
// levels: cell ParamC of `images` each, or images[0] for all; at their angles
// or at 0.
void DrawAuraAndShots(int auraImage, int count, const int32_t* images, bool perSlotCell, bool withAngle,
                      int mode = kBlendAdd);

// --- Draw templates that later skills reuse ------------------------------------------------
// Slots `first`..`last` as sprites of one image in one blend (bilinear frame).
void DrawSpriteFront(int first, int last, int mode, int image);
// Rings whose level (kept in SkillAnimParamD, which may fall below 0, or in
// `levels`) is above 0: blend add at it, `image` at position and scale, angle 0.
void DrawRingsFront(int first, int last, int image, const float* levels = SkillAnimParamD);

// Skill 101's layer: the upright aura of `auraImage` added at 255, then the
// elements 0..count - 1, each while its level shows, in blend `mode` at it,
// cell (cells[i] mod cellCount) of `sheet` at its position and scale, angle 0.
void DrawAuraAndCellSprites(int auraImage, int count, int mode, const int32_t* sheet, int cellCount,
                            const float* cells);

// The sprite-list layer: elements 0..count - 1, each while its level shows,
// added at it, cell ParamA of `sheet` at its position and scale, angle 0.
void DrawSpriteList(int count, const int32_t* sheet);

// The volley layer: the upright aura of `auraImage` added at 255, then the
// elements 0..count - 1 added at their levels, `image` at their position,
// scale and angle, mirrored for side 1.
void DrawVolleyLayer(int32_t side, int auraImage, int count, int image);

// The magnetic field's layer: slot 0, if visible, added at its level,
// position, scale and angle, cell ParamA of `cells`, mirrored for side 1.
void DrawFieldSprite(int32_t side, const int32_t* cells);

// The slot's current cell of `cells`, if visible, added at its level.
void DrawCellSprite(int slot, const int32_t* cells, int flip = 0);

// A picture laid over the field: centred on SkillAnimPos[1001] (set to
// (480, 278)) at scale SkillAnimScale[1001] (4), drawn at the level
// SkillAnimAlpha[1001] (0 at the start) in blend alpha while it truncates
// above 0, at the position cut to whole pixels.
void StartFieldPicture();
void DrawFieldPicture(int image);

// The reflection of `slot` (also skill 811's after-image): utsushimi.png cell
// SkillAnimParamC about its point (25, 32), half as wide as it is scaled,
// in blend alpha at the slot's level when that truncates above 0.
void DrawReflection(int slot, int flip);
// The own images, for the tests and for the skills that borrow them.
extern int32_t UtsushimiImages[5];

// The slot's sprite in `mode` at its level, position and scale (and angle,
// with `withAngle`), when its level truncates above 0.
void DrawVisible(int slot, int mode, int image, bool withAngle, int flip = 0);
