// Geometry helpers: rectangles, directions and approaching values.
#include <gtest/gtest.h>

#include <vector>

#include "framework/geometry.h"

namespace {

TEST(Geometry, RectanglesIncludeTheirLeftAndTopEdgesOnly) {
    // The last two numbers are the right and bottom edges, not a size: x = 30 is already outside.
    const IntRect r{10, 20, 30, 40};
    EXPECT_EQ(RectContainsPoint(r, {10, 20}), 1);
    EXPECT_EQ(RectContainsPoint(r, {29.5f, 39.5f}), 1);
    EXPECT_EQ(RectContainsPoint(r, {30, 25}), 0);
    EXPECT_EQ(RectContainsPoint(r, {15, 40}), 0);
}

TEST(Geometry, DirectionsFromDeltas) {
    struct Case { float dx, dy; uint8_t dir; };
    // The longer axis decides, so (3, -2) gives 3 and (2, 3) gives 1; equal lengths such as (3,
    // -3) give 0, no direction.
    for (const Case& c : {Case{3, -3, 0}, Case{0, 0, 0}, Case{3, -2, 3}, Case{-3, 2, 2}, Case{-2, -3, 4},
                          Case{2, 3, 1}}) {
        EXPECT_EQ(DirectionFromDelta(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
    }
    Vec2 v{};
    EXPECT_EQ(GetDirectionVector(v, 2).x, -1.0f);
    EXPECT_EQ(GetDirectionVector(v, 4).y, -1.0f);
    // 5 is past the last direction, 4, and must still write v, as zeros.
    GetDirectionVector(v, 5);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
}

TEST(Geometry, ApproachValueSteps) {
    float value = 0;
    std::vector<float> seen;
    std::vector<int> results;
    for (int i = 0; i < 3; ++i) {
        // Mode 0 moves by the fixed step and stops at the target: 8 + 4 would pass 10, so the
        // third call sets 10 and answers 0.
        results.push_back(ApproachValue(0, value, 10, 4));
        seen.push_back(value);
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(seen, (std::vector<float>{4, 8, 10}));
    // Landing exactly on the target still answers 1 once.
    value = 0;
    EXPECT_EQ(ApproachValue(0, value, 8, 4), 1);
    EXPECT_EQ(ApproachValue(0, value, 8, 4), 1);
    EXPECT_EQ(ApproachValue(0, value, 8, 4), 0);
    value = 0;
    EXPECT_EQ(ApproachValue(2, value, 100, 1), 1);
    EXPECT_FLOAT_EQ(value, 10);
    // Half a unit short, less than the step of 1, mode 2 lands on the target and answers 0 at
    // once.
    value = 99.5f;
    EXPECT_EQ(ApproachValue(2, value, 100, 1), 0);
    EXPECT_EQ(value, 100);
    value = 3;
    // Mode 1 leaves 3 untouched here, so an answer of 0 alone does not prove the target was
    // reached.
    EXPECT_EQ(ApproachValue(1, value, 100, 1), 0);
    EXPECT_EQ(value, 3);
}

}  // namespace
