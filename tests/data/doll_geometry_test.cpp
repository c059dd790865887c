#include <gtest/gtest.h>

#include "data/doll_geometry.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "platform/log.h"
#include "data_fixture.h"

namespace {

constexpr uint16_t kSmallSpecies = 410;  // empty in the demo data: no height row

DollPicturePose Pose(uint16_t species, int side) {
    return DollPicturePose{species, 0, 0, side, 0.0f, 0.0f, 1.0f};
}

}  // namespace

TEST(DollGeometry, SizeClassOneStandsAt180And780) {
    DollRecord& species = EditSpecies(kSmallSpecies);
    InitDollRecord(species);
    species.styles[0].sizeClass = 1;
    DollImagePoint p{};
    GetDollImageCentre(Pose(kSmallSpecies, 0), &p);
    EXPECT_EQ(p.x, 180.0f);
    // Rows 0 and 128 (no row in the file): 490 - 129 - (125 - 128).
    EXPECT_EQ(p.y, 364.0f);
    GetDollImageCentre(Pose(kSmallSpecies, 1), &p);
    EXPECT_EQ(p.x, 780.0f);
    EXPECT_EQ(GetDollSizeClass(Pose(kSmallSpecies, 0)), 1.0f);
}

TEST(DollGeometry, DefaultRowsWithSizeClass4) {
    // Species 0 of the demo data has the default rows 72 and 127 (mid 99) and
    // size class 4.
    ASSERT_EQ(GetDollHeightTable().rows[0][0].midpoint, 99);
    DollImagePoint p{};
    GetDollImageCentre(Pose(0, 0), &p);
    EXPECT_EQ(p.x, 156.0f);  // 180 - 3 * 8
    EXPECT_EQ(p.y, 382.0f);  // 490 - 29 * 4 + 2 * 4
    // Species past the table read species 0.
    GetDollImageCentre(Pose(700, 1), &p);
    EXPECT_EQ(p.x, 804.0f);
    EXPECT_EQ(p.y, 382.0f);
}

TEST(DollGeometry, OffsetsMoveAndTheVerticalScaleStretchesTheCentre) {
    DollPicturePose pose = Pose(0, 1);
    pose.offsetX = 10.0f;
    pose.offsetY = -6.0f;
    pose.scaleY = 2.0f;
    DollImagePoint scaled{}, unscaled{};
    GetDollImageCentre(pose, &scaled);
    GetDollImageCentreUnscaled(pose, &unscaled);
    EXPECT_EQ(scaled.x, 794.0f);  // mirrored: the offset moves left
    EXPECT_EQ(unscaled.x, 794.0f);
    EXPECT_EQ(scaled.y, -6.0f + 490.0f - 29.0f * 8.0f + 8.0f);
    EXPECT_EQ(unscaled.y, -6.0f + 382.0f);
}

TEST(DollGeometry, StyleOutOfRangeReadsStyle0) {
    DollPicturePose pose = Pose(0, 0);
    pose.style = 9;
    pose.costume = 200;
    TakeLogLines();
    DollImagePoint p{};
    GetDollImageCentre(pose, &p);
    EXPECT_EQ(p.y, 382.0f);
    EXPECT_EQ(TakeLogLines().size(), 1u);
}
