// The arrow course: a rising arrow that arcs up and turns, then the striking
// arrows that take its place (507, 512).
#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

extern int32_t DarkArrowImages[2];
// One frame of a hopping arc: the velocity, then a lift of sin(arc phase) x 10
// on y, and the arc phase on by -pi / 60.
void ArcStep(Vec2& pos, float& arc, Vec2 vel);
// Skill 507's course with `arrows` striking arrows (1 or 3) in slots 0..: the
// rising arrow (slot 100) arcs up and turns, the striking arrows take its
// place after 30 frames and fly at 24 a frame; and its draw-front.
int ArrowCourseStep(int32_t side, int arrows);
void DrawArrowCourse(int32_t side, int arrows);

// The point size x 32 in front of the actor (behind it for `behind`), at
// height `y`.
Vec2 BesideActor(int32_t side, float y, bool behind = false);
