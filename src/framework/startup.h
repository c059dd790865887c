// The program's entry point, its start-up sequence and shutdown, the render
// targets and default font made at start-up, and the save writer's thread.
#pragma once

#include <cstdint>

#include "data/save_file.h"
#include "platform/random.h"

// Render targets made once at start-up and never freed.
extern int MainScreen;          // 960 x 720, no alpha: every scene draws here
extern int FadeOverlay;         // 960 x 720: fades and black bars
extern int HalfScreen;          // 480 x 360: menus' half-size work surface
extern int TintScreen;          // 960 x 720: tints and white-outs (scene changes, skill animations)
extern int DefaultFont;
// The update check's answer; 0 when it failed.
extern double LatestVersion;

// Static state of every subsystem, in a fixed order; the first thing the
// program does (C++ gives no order for static initialisation across files).
void InitStaticState();

// The program: static state, single instance, start-up, the frame loop,
// shutdown. Answers the exit code: 0 after a quit, a closed window or the
// updater's start; -1 when start-up failed, another copy runs or a fatal
// error ended the game (the error scene); 1 when the updater could not be
// started.
int WinMain();
// The start-up sequence: 0, -1 when it failed (the kit is shut down again),
// or the update check's UpdaterStarted or UpdaterFailed: the program must
// end at once.
int InitGame();

// 0 taken; 1 another copy holds it ("Already running." shown); -1 it could not
// be made ("Failed to create mutex thread" shown).
int CloseInstanceMutex();
int CreateMainScreen();
void CreateWorkScreens();

// The save writer thread (the only thread the game starts). A second save
// cannot start while a thread is held; WaitSaveThread releases it.
using SaveThreadFunction = int (*)(RandomState& random);
// The thread's body; it gets a generator of its own so it never draws from
// the main thread's.
extern SaveThreadFunction SaveThreadBody;
void StartSaveThread();
// The end of the game (a close, a quit, a signal, a lost display) waits for a
// save being written for the end's save wait (EndLimits, platform/shutdown.h)
// from the end's start. A save still running then is abandoned: the previous
// save stays whole, its temporary file is removed, the log says so and the
// game ends with exit code 1 once the settings are written. Past the end's
// files' bound the game ends without them, exit code 1, keeping the previous
// files whole.
uint8_t IsSaveThreadRunning();
// Waits for the thread; answers the body's result (0 saved, -1 the save
// failed), or 0 when no save was started since the last wait.
int WaitSaveThread();
