// The kit's window: start-up and shutdown, the options set before start-up,
// the message pump and presentation.
//
// The game draws into a logical screen (960 x 720 unless SetScreenMode says
// otherwise); that picture, the back buffer (draw target -2), is shown scaled
// into the window's client area, keeping its shape, by PresentFrame.
#pragma once

// Options that take effect at KitStartup (later calls are remembered for the
// next start; SetWindowTitle, SetWindowSize and SetWindowResizable also act on
// a running window).
void SetScreenMode(int width, int height, int colourBits, int refreshRate);  // logical screen
void SetWindowedMode(int windowed);                   // 1 windowed (default), 0 full screen
void SetWindowTitle(const char* title);
int SetWindowSize(int width, int height);            // client size; 0, or -1 when refused
void SetWindowResizable(int resizable, int fitToWindow = 1);
void SetWaitVSync(int on);                            // presenting waits for the vertical blank
void SetRunWhenInactive(int on);                      // the loop always runs; kept for callers
// No-graphics mode, for pure-logic tests: no window and no GL; images still
// load and report their sizes, draw commands are recorded but not executed and
// pixel read-back answers nothing. Set before KitStartup.
void SetNoGraphicsMode(bool on);

// 0 started, -1 failed (nothing is left running).
int KitStartup();
// Frees every image and render target, closes the window. Safe to call twice.
int KitShutdown();
int IsKitStarted();

// Pumps the window's events: 0 while running, -1 once the window was closed
// (or the program asked to end); it keeps answering -1 after that.
int ProcessMessages();
// Executes this frame's drawing, shows the back buffer in the window and
// starts a new draw trace.
int PresentFrame();

int GetWindowClientSize(int* width, int* height);  // 0, or -1 when there is no window
int GetWindowActiveFlag();                          // 1 while the window has the input focus
int GetWindowModeFlag();                            // 1 windowed, 0 full screen
