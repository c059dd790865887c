/*
 * Works out points, vectors and directions, and draws images at sizes or corners derived from its
 * arguments. Nothing is kept between calls: vector results go to the caller's `out`, and
 * ApproachValue moves the caller's own variable one step per call.
 */
#include "framework/geometry.h"

#include <cmath>

#include "platform/draw.h"
#include "platform/image.h"

int RectContainsPoint(const IntRect& rect, const Vec2& point) {
    return float(rect.left) <= point.x && point.x < float(rect.right) && float(rect.top) <= point.y &&
                   point.y < float(rect.bottom)
               ? 1
               : 0;
}

// The result is built before it is assigned, so `out` may be the same vector as `v`.
Vec2& SubtractScalarVec2(Vec2& out, const Vec2& v, float s) {
    out = {v.x - s, v.y - s};
    return out;
}
Vec2& ScaleVec2(Vec2& out, const Vec2& v, int32_t n) {
    out = {v.x * float(n), v.y * float(n)};
    return out;
}
Vec2& PolarToVector(Vec2& out, float angle, float radius) {
    const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
    out = {c * radius, s * radius};
    return out;
}
Vec2& PolarToVectorDouble(Vec2& out, float radius, double angle) {
    out = {float(std::cos(angle) * radius), float(std::sin(angle) * radius)};
    return out;
}

Vec2& GetDirectionVector(Vec2& out, uint8_t direction) {
    static const Vec2 kVectors[5] = {{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};
    out = direction < 5 ? kVectors[direction] : Vec2{};
    return out;
}

// Equal lengths include no movement: (3, -3) and (0, 0) give DirNone, while (-5, 2) gives DirLeft.
uint8_t DirectionFromDelta(float dx, float dy) {
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    if (ax == ay) return DirNone;
    if (ay < ax) return dx < 0 ? DirLeft : DirRight;
    return dy < 0 ? DirUp : DirDown;
}

int ApproachValue(int32_t mode, float& value, float target, float speed) {
    if (mode == 0) {
        // A step that lands exactly still answers 1: from 0 to 10 at speed 5, two calls reach 10
        // and the third answers 0.
        if (std::fabs(speed) > std::fabs(target - value)) {
            value = target;
            return 0;
        }
        if (value < target) value += speed;
        else value -= speed;
        return 1;
    }
    if (mode == 2) {
        if (std::fabs(target - value) < 1.0f) {
            value = target;
            return 0;
        }
        // A larger speed is slower here: from 0 to 100, speed 1 first moves 10, speed 2 only 5.
        // Steps shrink with the distance, so the snap above ends the motion.
        value += (target - value) / (speed * 10.0f);
        return 1;
    }
    return 0;
}

namespace {
void ImageSize(int image, int& w, int& h) {
    w = h = 0;
    GetImageSize(image, &w, &h);
}
}  // namespace

void DrawImageScaled(int32_t x, int32_t y, int image, float scale, int transparent) {
    int w, h;
    ImageSize(image, w, h);
    // Adding 0.5 rounds a positive size to the nearest pixel: 15 at scale 0.5 is 7.5, drawn as 8.
    DrawImageStretched(x, y, x + int(float(w) * scale + 0.5f), y + int(float(h) * scale + 0.5f), image, transparent);
}

void DrawImageTrapezoid(int image, float cx, float cy, float topWidth, float leftHeight, float rightHeight,
                        float bottomWidth) {
    DrawImageQuadF(cx - topWidth / 2, cy - leftHeight / 2, cx + topWidth / 2, cy - rightHeight / 2,
                   cx + bottomWidth / 2, cy + rightHeight / 2, cx - bottomWidth / 2, cy + leftHeight / 2, image, 0);
}

