// The camera queue: scroll, wait, return and pan commands frame by frame, the
// speed rounding and the busy count that event scripts wait on.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"

namespace {

// The queue, offset and busy count are globals shared by the tests, so each test starts from a
// reset queue.
class CameraQueueTest : public FieldRecordsTest {
protected:
    void SetUp() override {
        FieldRecordsTest::SetUp();
        ResetCameraQueue();
    }
};

TEST_F(CameraQueueTest, ThreeTilesAtSpeed2Take24FramesAndTheBusyCountClearsTheFrameAfter) {
    // Three tiles of 16 pixels are 48 pixels, which at 2 a frame take 24 frames.
    for (int i = 0; i < 3; ++i) QueueCameraMove(CameraScrollRight, 2, 0, 0);
    EXPECT_EQ(CameraBusyCount, 3);
    std::vector<float> trace;
    for (int frame = 1; frame <= 24; ++frame) {
        StepCameraQueue();
        trace.push_back(CameraOffset[0]);
        EXPECT_NE(CameraBusyCount, 0) << "frame " << frame;
    }
    for (int i = 0; i < 24; ++i) EXPECT_EQ(trace[i], 2.0f * float(i + 1));
    EXPECT_EQ(CameraOffset[1], 0);
    // Frame 25 moves nothing. It finds the last command done and clears the length and the busy
    // count together, so a waiting script goes on one frame after the picture has stopped.
    StepCameraQueue();
    EXPECT_EQ(CameraBusyCount, 0);
    EXPECT_EQ(CameraQueue.length, 0);
    EXPECT_EQ(CameraOffset[0], 48);
}

TEST_F(CameraQueueTest, SpeedsRoundUpToDivisorsOf16ExceptForWaits) {
    // A divisor of 16 makes a scroll end exactly on a tile: 5 becomes 8, and 9 or more becomes 16.
    // Speed 0 becomes 1, or the command would never end. Kind 5, the wait, keeps its number
    // because that is a count of frames.
    const struct {
        uint8_t kind, speed, expected;
    } cases[] = {{1, 0, 1},  {1, 1, 1},   {1, 2, 2},   {1, 3, 4}, {1, 4, 4},   {1, 5, 8},  {1, 8, 8},
                 {1, 9, 16}, {1, 255, 16}, {6, 3, 4},  {7, 0, 1}, {5, 60, 60}, {5, 0, 1}, {5, 3, 3}};
    for (const auto& c : cases) EXPECT_EQ(CameraSpeed(c.kind, c.speed), c.expected) << int(c.kind) << "/" << int(c.speed);
    // Speed 3 scrolls a tile in 4 frames, as speed 4 does.
    QueueCameraMove(CameraScrollDown, 3, 0, 0);
    int frames = 0;
    do {
        StepCameraQueue();
        ++frames;
    } while (CameraQueue.step != kCameraNextCommand);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(CameraOffset[1], 16);
}

TEST_F(CameraQueueTest, AWaitHoldsForItsSpeedAndTheSixteenthCommandIsIgnored) {
    QueueCameraMove(CameraWait, 60, 0, 0);
    int frames = 0;
    do {
        StepCameraQueue();
        ++frames;
    } while (CameraBusyCount != 0 && frames < 1000);
    EXPECT_EQ(frames, 61);  // 60 waiting, then the frame that empties the queue

    ResetCameraQueue();
    // The refused command must not raise the busy count either, or a script would wait for a move
    // that never runs.
    for (int i = 0; i < 16; ++i) QueueCameraMove(CameraWait, 1, 0, 0);
    EXPECT_EQ(CameraQueue.length, 15);
    EXPECT_EQ(CameraBusyCount, 15);
}

TEST_F(CameraQueueTest, ReturningToThePlayerTakesTheVerticalAxisFirstUnlessAskedOtherwise) {
    // Value 0 brings y back first and 1 brings x back first. At speed 16 one frame covers a tile,
    // so (32, 16) becomes (32, 0) or (16, 16).
    for (int32_t value : {0, 1}) {
        ResetCameraQueue();
        CameraOffset[0] = 32;
        CameraOffset[1] = 16;
        QueueCameraMove(CameraReturn, 16, 0, value);
        StepCameraQueue();
        const float expected[2][2] = {{32, 0}, {16, 16}};
        EXPECT_EQ(CameraOffset[0], expected[value][0]);
        EXPECT_EQ(CameraOffset[1], expected[value][1]);
        // At most 32 pixels are left, two frames of 16, so ten frames also cover emptying the
        // queue.
        for (int i = 0; i < 10; ++i) StepCameraQueue();
        EXPECT_EQ(CameraOffset[0], 0);
        EXPECT_EQ(CameraOffset[1], 0);
        EXPECT_EQ(CameraBusyCount, 0);
    }
}

TEST_F(CameraQueueTest, APanToAnObjectBetweenTilesLandsOnItAndEnds) {
    PlayerMoveState.pixelX = 8;
    PlayerMoveState.pixelY = 8;
    // The target offset is object minus player, 37 and -5. Neither is a multiple of 8, so the last
    // step of each axis has to be shortened: 37 is four steps of 8 and one of 5.
    FieldObjectState[40].pixelX = 8 + 37;  // between tiles
    FieldObjectState[40].pixelY = 8 - 5;
    QueueCameraMove(CameraToObject, 8, 40, 1);
    int frames = 0;
    while (frames < 100) {
        StepCameraQueue();
        ++frames;
        if (CameraBusyCount == 0) break;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(CameraOffset[0], 37);
    EXPECT_EQ(CameraOffset[1], -5);
    // An object id beyond the table pans to object 0.
    ResetCameraQueue();
    QueueCameraMove(CameraToObject, 16, 5000, 0);
    for (int i = 0; i < 10; ++i) StepCameraQueue();
    EXPECT_EQ(CameraBusyCount, 0);
}

}  // namespace
