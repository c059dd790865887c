// The last drawing step of each frame: the screenshot key, then MainScreen
// drawn into the back buffer, from where the kit shows it scaled to the window.
#pragma once

#include "framework/constants.h"

// Horizontal and vertical factors MainScreen is drawn into the back buffer
// with (about its centre); 1.0 both, except while the field squashes the
// picture during a map transition.
extern Vec2 PresentScale;

// Once per frame, after the scene and the queues: when the frame is drawn (and
// the window is active or windowed), MainScreen is presented, after saving a
// screenshot when P was freshly pressed on this frame or on a frame since the
// last drawn one.
void DrawGameScreenToWindow();
// Saves MainScreen as "save\screenshots\rv_tarn_ss%03d.png" with the first
// free number from 000 to 511. Answers that number, or -1 when all 512 exist
// or the file could not be written.
int TakeScreenshot();
