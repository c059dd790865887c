// Small shared routines of the field, menus, battle scene and skill
// animations: the point-in-rectangle test, vector arithmetic, the field's
// direction codes, values that approach a target over frames, and image
// drawing with a scale or onto a trapezoid. The helpers that read the field's
// own records are the field's (field/field_cells.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/constants.h"

// Direction codes of the field (screen y grows downwards).
enum Direction : uint8_t { DirNone = 0, DirDown = 1, DirLeft = 2, DirRight = 3, DirUp = 4 };

// 1 when left <= x < right and top <= y < bottom (compared as floats).
int RectContainsPoint(const IntRect& rect, const Vec2& point);

// Each writes its result to `out` and returns it.
Vec2& SubtractScalarVec2(Vec2& out, const Vec2& v, float s);
Vec2& ScaleVec2(Vec2& out, const Vec2& v, int32_t n);
Vec2& PolarToVector(Vec2& out, float angle, float radius);          // cos and sin rounded to f32 first
Vec2& PolarToVectorDouble(Vec2& out, float radius, double angle);

// Unit vector of a direction; (0, 0) for 0 and for codes above 4.
Vec2& GetDirectionVector(Vec2& out, uint8_t direction);
// The main direction of a movement; 0 when |dx| = |dy|.
uint8_t DirectionFromDelta(float dx, float dy);

// Moves `value` towards `target`: mode 0 by `speed` a call, mode 2 by a
// tenth of the rest over `speed`. 1 while it still moves, 0 once it has
// arrived (and for other modes, which leave it alone).
int ApproachValue(int32_t mode, float& value, float target, float speed);

void DrawImageScaled(int32_t x, int32_t y, int image, float scale, int transparent);
void DrawImageTrapezoid(int image, float cx, float cy, float topWidth, float leftHeight, float rightHeight,
                        float bottomWidth);
