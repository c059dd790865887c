// The action steps the player and the map's objects have in common. Both
// walkers keep the same action fields (facing, foot, the action and step
// counters, tile and pixel position, offset, hidden, parameter), so one frame
// of these kinds is written once here over either record. A step returns the
// walker's pose: its frame within the four-direction block of its sheet;
// each walker adds the block it draws from (the player's riding-doll rows).
#pragma once

#include <cstddef>
#include <cstdint>

#include "field/field_objects.h"
#include "field/map_cells.h"
#include "framework/sound.h"

// Standing in `facing` (1 down, 2 left, 3 right, 4 up; others face down).
inline int32_t StandingPose(uint8_t facing) { return (facing >= 1 && facing <= 4 ? facing - 1 : 0) * 3; }
template <class Walker>
int32_t SteppingPose(const Walker& w) {
    return StandingPose(w.facing) + w.foot + 1;
}

// The step counter's next frame of an action `length` frames long (0 = over).
template <class Walker>
void AdvanceStep(Walker& w, int length) {
    w.stepCounter = (w.stepCounter + 1) % length;
}

template <class Walker>
void StepToNextTile(Walker& w, uint8_t facing) {
    const TilePoint v = FacingVector(facing);
    w.x += v.x;
    w.y += v.y;
}

// Pixel movement in tenths, as the walkers have always moved.
template <class Walker>
void MoveWalkerPixels(Walker& w, uint8_t facing, float pixels) {
    const TilePoint v = FacingVector(facing);
    const float speed = 10 * pixels;
    w.pixelX = (w.pixelX * 10 + v.x * speed) / 10;
    w.pixelY = (w.pixelY * 10 + v.y * speed) / 10;
}

// The sound of an emote balloon: none for 13, balloon + 9 below it,
// balloon - 107 above.
inline void PlayEmoteSound(uint8_t balloon) {
    if (balloon == 13) return;
    PlaySoundEffect(balloon < 13 ? uint8_t(balloon + 9) : uint8_t((balloon - 107) & 0xFF));
}

// Stands still; the action is over at once (also every kind a walker has no
// step of its own for).
template <class Walker>
int32_t StandStep(Walker& w) {
    w.actionCounter = 0;
    w.stepCounter = 0;
    return StandingPose(w.facing);
}

// Turns to the new facing in 8 frames, stepping; the foot changes after.
template <class Walker>
int32_t TurnStep(Walker& w) {
    const int32_t pose = SteppingPose(w);
    w.actionCounter = (w.actionCounter + 1) % 8;
    if (w.actionCounter == 0) w.foot ^= 1;
    AdvanceStep(w, 8);
    return pose;
}

// Waits standing, 32 frames long or 8 short.
template <class Walker>
int32_t WaitStep(Walker& w) {
    w.actionCounter = 0;
    AdvanceStep(w, w.actionKind == ActWaitLong ? 32 : 8);
    return StandingPose(w.facing);
}

// Shows emote balloon `actionParameter` for 48 frames, with its sound on the
// first. The action counter runs on (an object's caller clears it).
template <class Walker>
int32_t EmoteStep(Walker& w) {
    if (w.stepCounter == 0) PlayEmoteSound(w.actionParameter);
    AdvanceStep(w, 48);
    return StandingPose(w.facing);
}

// Two steps on the spot, each `half` frames stepping and `half` standing;
// the foot changes with each step.
template <class Walker>
int32_t StepsOnTheSpot(Walker& w, int half) {
    if (w.actionCounter == 0) w.foot ^= 1;
    const int32_t pose = w.actionCounter < half ? SteppingPose(w) : StandingPose(w.facing);
    w.actionCounter = (w.actionCounter + 1) % (2 * half);
    AdvanceStep(w, 4 * half);
    return pose;
}
// Walks on the spot for 16 frames.
template <class Walker>
int32_t WalkInPlaceStep(Walker& w) {
    return StepsOnTheSpot(w, 4);
}
// Paces slowly on the spot for 64 frames.
template <class Walker>
int32_t PaceSlowlyStep(Walker& w) {
    return StepsOnTheSpot(w, 16);
}

// A hop on the spot in 16 frames, raised by `lift` this frame: the hop sound
// as it takes off and a landing mark on its tile as it ends.
template <class Walker>
int32_t HopStep(Walker& w, float lift) {
    if (w.stepCounter == 0) PlaySoundEffect(SoundHop);
    w.offsetY = lift;
    w.actionCounter = (w.actionCounter + 1) % 16;
    AdvanceStep(w, 16);
    if (w.stepCounter == 0) MarkCellLanding(w.floor, w.x, w.y);
    return StandingPose(w.facing);
}

// A full turn in 16 frames, a quarter every 4: from down to right, up, left
// for the first spin kind, to left, up, right for the second.
template <class Walker>
int32_t SpinStep(Walker& w) {
    if ((w.actionCounter + 1) % 4 == 0) {
        const int f = w.facing;
        w.facing = uint8_t(((w.actionKind == ActSpinA ? f % 3 + f : f / 2 + f) & 3) + 1);
    }
    w.actionCounter = (w.actionCounter + 1) % 16;
    AdvanceStep(w, 16);
    return StandingPose(w.facing);
}

// Hides a shown walker or shows a hidden one; over at once. The action
// counter runs on (an object's caller clears it).
template <class Walker>
int32_t ToggleHiddenStep(Walker& w) {
    w.hidden = w.hidden ? 0 : 1;
    w.stepCounter = 0;
    return StandingPose(w.facing);
}

// Slides a tile ahead on ice in 8 frames, 2 pixels a frame, in the stepping
// pose; the action counter stays 1 until the slide ends.
template <class Walker>
int32_t SlideStep(Walker& w) {
    if (w.stepCounter == 0) StepToNextTile(w, w.facing);
    MoveWalkerPixels(w, w.facing, 2);
    const int32_t pose = SteppingPose(w);
    w.actionCounter = 1;
    AdvanceStep(w, 8);
    if (w.stepCounter == 0) w.actionCounter = 0;
    return pose;
}

// A walker's table of action steps: one entry per action kind, at the index
// of its kind.
template <class Step>
struct ActionTableEntry {
    ObjectActionKind kind;
    Step step;
};

// Whether `table` has a step for every action kind, each at its kind's index.
template <class Step, size_t N>
constexpr bool CoversEveryActionKind(const ActionTableEntry<Step> (&table)[N]) {
    if (N != size_t(kActionKinds)) return false;
    for (size_t i = 0; i < N; ++i)
        if (size_t(table[i].kind) != i || table[i].step == nullptr) return false;
    return true;
}
