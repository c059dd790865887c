#include <gtest/gtest.h>

#include <cmath>

#include "framework/constants.h"

TEST(ScreenConstants, AreDerivedFromTheLogicalScreen) {
    volatile double half = 0.5;  // computed at run time, as the game does
    EXPECT_EQ(PI, 6.0 * std::asin(half));
    EXPECT_EQ(ScreenCenter.x, 480.0f);
    EXPECT_EQ(ScreenCenter.y, 360.0f);
    EXPECT_EQ(ScreenQuarter.x, 240.0f);
    EXPECT_EQ(ScreenQuarter.y, 180.0f);
    EXPECT_EQ(ScreenRect.left, 0);
    EXPECT_EQ(ScreenRect.top, 0);
    EXPECT_EQ(ScreenRect.right, 960);
    EXPECT_EQ(ScreenRect.bottom, 720);
    const Vec2 zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}
