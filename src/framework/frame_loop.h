// The frame loop: one pass per frame at 60 frames per second, paced in blocks
// of 60 frames; a late frame or the half drawing rate makes the next frame
// computed without being drawn.
#pragma once

#include <cstdint>

// 1 while the current frame is drawn and presented. Every drawing routine
// returns without drawing while it is 0.
extern uint8_t DrawFrameFlag;
// Copy of the settings' drawing rate (1: draw every second frame), taken each frame.
extern uint8_t HalfRate;
// Set by the quit scene; ends the loop after the current pass.
extern uint8_t QuitFlag;
// Copy of the settings' window-size lock, made when the window is set up.
extern uint8_t WindowLockCopy;

struct FrameTimingRecord {
    int32_t frameInBlock;  // 0 before the first frame, then 1-60
    int32_t blockStart;    // milliseconds
    int32_t frameEnd;      // when the last pacing wait ended (the load queue's budget starts here)
    double measuredFps;
};
extern FrameTimingRecord FrameTiming;

// Runs the loop until the window closes, the quit scene runs, or the error
// scene ends it: -1 after the error scene (the game ends on a fatal error),
// else 0.
int RunFrameLoop();
// One pass of the loop: 0 to go on, 1 to leave the loop.
int RunFramePass();
// The wait at the end of a pass; decides DrawFrameFlag for the next pass and
// measures the frame rate.
void PaceFrame();
// Window title with the frame rate, mouse double-press resizing, and the
// client size written back into the settings.
void UpdateWindowTitle();
// The per-frame draw state back to its start (the subsystems' HookFrameDrawReset).
void ResetFrameDrawState();
// The window-size presets: the smallest one wider than `clientWidth`
// (enlarge) or the largest one narrower (shrink). False when there is none.
bool FindWindowPreset(int clientWidth, bool enlarge, int* width, int* height);
// The program-start state of the loop's records (tests).
void ResetFrameLoopState();
