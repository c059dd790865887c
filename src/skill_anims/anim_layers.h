// The common frame of the animations' draw callbacks and the layers they are
// made of: sprites from work-area slots, the charge aura and the full-screen
// tint; and the shared draw-backs built from them.
//
// The draw frame: a callback begins with bilinear sampling and ends with
// blend alpha at 255 and nearest sampling, whatever it drew in between.
#pragma once

#include <cstdint>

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
// `mode` at 255: standing (squeezed to half its width), lying on the ground
// (half its height) or full. At radius 0 every corner coincides and nothing
// shows.
enum class AuraForm { Upright, Ground, Full };
void DrawAuraLayer(AuraForm form, int mode, int image);

// Fills the 960 x 720 tint image with (r, g, b) at full opacity and draws it
// over the whole screen in blend `mode` at the screen tint level
// (SkillAnimAlpha[1001], truncated; or of another `levelSlot`). At level 0
// the screen stays as it was.
void DrawTintLayer(int r, int g, int b, int mode, int levelSlot = 1001);

// --- Shared draw-backs -----------------------------------------------------------------
// Whole draw callbacks (the draw frame around a tint layer); the side is not
// used. Darken: white subtracted; orange and red: added.
void DrawScreenDarken(int32_t side);
void DrawScreenTintOrange(int32_t side);
void DrawScreenTintRed(int32_t side);

// The ground aura draw-back: nothing but a ground aura in blend add, of one
// cell per member (registered with the steps of their skills).
void SkillAnimDrawBack516(int32_t side);  // mgc5.png cell 11
void SkillAnimDrawBack517(int32_t side);  // mgc6.png cell 2
void SkillAnimDrawBack659(int32_t side);  // mgc6.png cell 12
void SkillAnimDrawBack730(int32_t side);  // mgc5.png cell 2
void SkillAnimDrawBack760(int32_t side);  // mgc6.png cell 14
void SkillAnimDrawBack812(int32_t side);  // mgc5.png cell 3
