/*
 * Queued camera commands are turned into changes of CameraOffset, spread over frames.
 * QueueCameraMove appends to a fixed array, and StepCameraQueue, called once a frame, fetches the
 * next entry whenever step is kCameraNextCommand and then advances the current one.
 * CameraBusyCount is the figure that waiting callers poll: it is raised at queueing and recomputed
 * at the end of every step.
 */
#include "field/camera_queue.h"

#include <cmath>

#include "field/field_objects.h"
#include "field/player_move.h"
#include "framework/geometry.h"

CameraQueueRecord CameraQueue;
int32_t CameraBusyCount = 0;
float CameraOffset[2];

namespace {

// Moves one axis by the speed toward a remaining distance; the last step
// lands on the target instead of passing it.
void Approach(float& value, float remaining, float speed) {
    if (std::fabs(remaining) <= speed) value += remaining;
    else value += remaining > 0 ? speed : -speed;
}

// CameraReturn and CameraToObject: one axis at a time toward a target offset.
void MoveToward(float tx, float ty, bool horizontalFirst, float speed, uint8_t& step) {
    // The distance is taken afresh from the live offset on every call, so a target that moves
    // during the pan is still followed.
    const float dx = tx - CameraOffset[0], dy = ty - CameraOffset[1];
    step = kCameraMoving;
    if (horizontalFirst) {
        if (dx != 0) Approach(CameraOffset[0], dx, speed);
        else if (dy != 0) Approach(CameraOffset[1], dy, speed);
        else step = kCameraNextCommand;
    } else {
        if (dy != 0) Approach(CameraOffset[1], dy, speed);
        else if (dx != 0) Approach(CameraOffset[0], dx, speed);
        else step = kCameraNextCommand;
    }
}

}  // namespace

// Apart from waits the result divides 16, so a scroll takes a whole number of frames: speed 3
// becomes 4 and runs 4 frames, speed 6 becomes 8 and runs 2.
uint8_t CameraSpeed(uint8_t kind, uint8_t speed) {
    if (speed == 0) speed = 1;
    if (kind == CameraWait) return speed;
    if (speed > 8) return 16;
    if (speed >= 5) return 8;
    if (speed >= 3) return 4;
    return speed;
}

void ResetCameraQueue() {
    CameraQueue = {};
    CameraBusyCount = 0;
    CameraOffset[0] = CameraOffset[1] = 0;
}

void QueueCameraMove(CameraMoveKind kind, uint8_t speed, uint16_t object, int32_t value) {
    CameraQueueRecord& q = CameraQueue;
    // Entries already run still take up room, since length goes back to 0 only when the queue has
    // been read to its end.
    if (q.length >= 15) return;
    q.entries[q.length++] = {kind, speed, object, value};
    CameraBusyCount += 1;
}

void StepCameraQueue() {
    CameraQueueRecord& q = CameraQueue;
    if (q.step == kCameraNextCommand) {
        q.current.kind = CameraIdle;
        if (q.readIndex < q.length) {
            q.current = q.entries[q.readIndex++];
        } else {
            q.readIndex = q.length = 0;
        }
    }
    const uint8_t speed = CameraSpeed(q.current.kind, q.current.speed);
    switch (q.current.kind) {
    case CameraScrollDown: case CameraScrollLeft: case CameraScrollRight: case CameraScrollUp: {
        Vec2 step;
        ScaleVec2(step, GetDirectionVector(step, q.current.kind), speed);
        CameraOffset[0] += step.x;
        CameraOffset[1] += step.y;
        // The count wraps to 0, which is kCameraNextCommand, after 16 / speed frames. At speed 16
        // that happens in the first frame.
        q.step = uint8_t((q.step + 1) % (16 / speed));
        break;
    }
    case CameraWait:
        q.step = uint8_t((q.step + 1) % speed);
        break;
    case CameraReturn:
        MoveToward(0, 0, q.current.value != 0, speed, q.step);
        break;
    case CameraToObject: {
        CameraFocusObject = q.current.object;
        const TilePoint o = GetFocusObjectPixelPos();
        MoveToward(o.x - PlayerMoveState.pixelX, o.y - PlayerMoveState.pixelY, q.current.value != 0, speed, q.step);
        break;
    }
    default:
        q.step = kCameraNextCommand;
        break;
    }
    // length keeps its value until the call after the last command ends, so the count reaches 0
    // one step later than the movement.
    CameraBusyCount = q.length + q.step;
}
