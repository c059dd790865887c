/*
 * Compares two recorded draw lists field by field and turns the first mismatch into a readable
 * test failure, with the picture and first corner of both commands.
 */
#include "support/draw_lists.h"

#include <cstring>

bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b) {
    // The arrays and the clip area are compared byte for byte, with no tolerance. The clip area
    // counts even when neither command is clipped.
    return a.kind == b.kind && a.target == b.target && a.image == b.image && a.mask == b.mask &&
           a.blendMode == b.blendMode && a.blendLevel == b.blendLevel && a.sampleFilter == b.sampleFilter &&
           std::memcmp(a.brightness, b.brightness, sizeof a.brightness) == 0 && a.transparent == b.transparent &&
           std::memcmp(a.x, b.x, sizeof a.x) == 0 && std::memcmp(a.y, b.y, sizeof a.y) == 0 &&
           std::memcmp(a.u, b.u, sizeof a.u) == 0 && std::memcmp(a.v, b.v, sizeof a.v) == 0 &&
           std::memcmp(a.colour, b.colour, sizeof a.colour) == 0 && std::memcmp(a.param, b.param, sizeof a.param) == 0 &&
           a.clipped == b.clipped && std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0;
}

::testing::AssertionResult SameDrawList(const std::vector<DrawCommand>& expected,
                                        const std::vector<DrawCommand>& actual) {
    // The shared length is compared before the counts: with 5 commands expected and 4 drawn, a
    // difference at command 2 is reported first, which usually tells more than the missing
    // command.
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        if (!SameDrawCommand(expected[i], actual[i]))
            return ::testing::AssertionFailure()
                   << "command " << i << " differs: picture " << expected[i].image << " at (" << expected[i].x[0]
                   << ", " << expected[i].y[0] << ") expected, picture " << actual[i].image << " at ("
                   << actual[i].x[0] << ", " << actual[i].y[0] << ") drawn";
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << expected.size() << " commands expected, " << actual.size() << " drawn";
    return ::testing::AssertionSuccess();
}
