#include <gtest/gtest.h>

#include <cmath>

#include "framework/constants.h"

// The literal must be the very double the game computes for its angles.
TEST(ScreenConstants, PiIsSixTimesTheArcSineOfOneHalf) {
    volatile double half = 0.5;  // computed at run time, as the game does
    EXPECT_EQ(PI, 6.0 * std::asin(half));
}
