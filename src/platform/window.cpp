#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <string>

#include "platform/display.h"
#include "platform/log.h"
#include "platform/render_internal.h"
#include "platform/sdl_events.h"
#include "platform/shutdown.h"
#include "platform/sound.h"

namespace {

struct WindowOptions {
    int screenWidth = 960, screenHeight = 720;
    int clientWidth = 960, clientHeight = 720;
    bool windowed = true;
    bool resizable = false;
    bool vsync = true;
    bool noGraphics = false;
    std::string title = "tarn_ap";
};

WindowOptions gOptions;
bool gStarted = false;
bool gClosed = false;
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;

// Xlib's own handler for a broken connection calls exit(), which would run
// the static destructors in the middle of a frame; this one ends the game as
// a lost display does.
int OnDisplayConnectionBroken(Display*) { EndAfterDisplayLoss("the X display connection broke"); }

// The game's window as the X server knows it (0 before the first), kept after
// the window is closed: destroying a window that is already gone brings its
// errors too.
std::atomic<unsigned long> gX11Window{0};
// Set when a request on that window failed because the window is gone
// (another program destroyed it): the game ends as on a close.
std::atomic<bool> gWindowDestroyed{false};
using XlibErrorHandler = int (*)(Display*, XErrorEvent*);
XlibErrorHandler gFormerErrorHandler = nullptr;

// Xlib's own error handler prints the error and calls exit(). An error
// saying the game's window is gone is not the game's fault: it only asks
// for the close. Any other error goes to the handler from before.
int OnXlibError(Display* display, XErrorEvent* error) {
    const unsigned long window = gX11Window.load();
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        gWindowDestroyed.store(true);
        return 0;
    }
    return gFormerErrorHandler ? gFormerErrorHandler(display, error) : 0;
}

// SDL can be asked for another driver than X11 (the tests' offscreen one).
bool MayUseX11() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || std::string(driver).find("x11") != std::string::npos;
}

// Xlib is the window library's: it loads it at the video start, and the same
// library loaded here gets the handlers first (the game is not linked to it).
void* XlibFunction(const char* name) {
    static void* xlib = dlopen("libX11.so.6", RTLD_LAZY);  // kept loaded: it holds our handlers
    return xlib ? dlsym(xlib, name) : nullptr;
}

// Before the video starts, so that a display lost while SDL connects, or
// while it creates the window and GL context, ends the game by its own path.
// Xlib's handlers are the whole process's; SDL keeps ours behind its own.
void HandleXlibErrors() {
    if (!MayUseX11()) return;
    using IoErrorHandler = int (*)(Display*);
    if (void* set = XlibFunction("XSetIOErrorHandler"))
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(set)(OnDisplayConnectionBroken);
    if (void* set = XlibFunction("XSetErrorHandler")) {
        const XlibErrorHandler before = reinterpret_cast<XlibErrorHandler (*)(XlibErrorHandler)>(set)(OnXlibError);
        if (before != OnXlibError) gFormerErrorHandler = before;  // a second start finds its own
    }
}

bool UsesX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11";
}

// The connection's socket is watched from the video start on (its hang-up
// during the window's creation counts), then the window's own connection.
void WatchX11Connection() {
    if (!UsesX11()) return;
    if (const int fd = FindDisplayConnection(); fd >= 0) WatchDisplayConnection(fd);
}

void WatchX11Window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!gWindow || SDL_GetWindowWMInfo(gWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    gX11Window.store(info.info.x11.window);
    if (void* number = XlibFunction("XConnectionNumber"))
        WatchDisplayConnection(reinterpret_cast<int (*)(Display*)>(number)(info.info.x11.display));
}

// Without a display SDL falls back on a driver that shows nothing: the game
// would run on unseen. Those drivers are for the tests, which ask for them.
bool HasRealVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (VideoDriverIsHeadless() || (name != "offscreen" && name != "dummy")) return true;
    LogPrintf("No display could be opened (DISPLAY=%s): SDL fell back on its %s driver\n",
              SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "", name.c_str());
    NoteNoDisplay();
    return false;
}

Uint32 SdlSubsystems() { return gOptions.noGraphics ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS; }

bool OpenWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!gOptions.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (gOptions.resizable) flags |= SDL_WINDOW_RESIZABLE;
    gWindow = SDL_CreateWindow(gOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               gOptions.clientWidth, gOptions.clientHeight, flags);
    if (!gWindow) {
        LogPrintf("window: %s\n", SDL_GetError());
        return false;
    }
    gContext = SDL_GL_CreateContext(gWindow);
    if (!gContext) {
        LogPrintf("OpenGL ES 3.0 context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(gOptions.vsync ? 1 : 0);
    WatchX11Window();
    return GlStartup();
}

void CloseWindow() {
    WatchDisplayConnection(-1);  // closed on purpose from here on
    GlShutdown();
    if (gContext) SDL_GL_DeleteContext(gContext);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gContext = nullptr;
    gWindow = nullptr;
}

}  // namespace

void SetScreenMode(int width, int height, int, int) {
    if (width > 0 && height > 0) {
        gOptions.screenWidth = width;
        gOptions.screenHeight = height;
    }
}
void SetWindowedMode(int windowed) { gOptions.windowed = windowed != 0; }
void SetWaitVSync(int on) { gOptions.vsync = on != 0; }
void SetRunWhenInactive(int) {}
void SetNoGraphicsMode(bool on) { gOptions.noGraphics = on; }

void SetWindowTitle(const char* title) {
    gOptions.title = title ? title : "";
    if (gWindow) SDL_SetWindowTitle(gWindow, gOptions.title.c_str());
}

int SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return -1;
    gOptions.clientWidth = width;
    gOptions.clientHeight = height;
    if (gWindow) SDL_SetWindowSize(gWindow, width, height);
    return 0;
}

void SetWindowResizable(int resizable, int) {
    gOptions.resizable = resizable != 0;
    if (gWindow) SDL_SetWindowResizable(gWindow, gOptions.resizable ? SDL_TRUE : SDL_FALSE);
}

int KitStartup() {
    if (gStarted) return 0;
    if (!gOptions.noGraphics) HandleXlibErrors();
    if (SDL_InitSubSystem(SdlSubsystems()) != 0) {
        LogPrintf("SDL: %s\n", SDL_GetError());
        return -1;
    }
    if (!gOptions.noGraphics && !HasRealVideoDriver()) {
        SDL_QuitSubSystem(SdlSubsystems());
        return -1;
    }
    if (!gOptions.noGraphics) WatchX11Connection();
    gWindowDestroyed.store(false);
    if (!gOptions.noGraphics && !OpenWindow()) {
        CloseWindow();
        SDL_QuitSubSystem(SdlSubsystems());
        return -1;
    }
    gStarted = true;  // images can be made from here on
    gClosed = false;
    ResetDrawState();
    if (!CreateBackBuffer(gOptions.screenWidth, gOptions.screenHeight)) {
        KitShutdown();
        return -1;
    }
    InputStartup();
    return 0;
}

int KitShutdown() {
    if (!gStarted) return 0;
    InputShutdown();
    SoundShutdown();
    ResetImageTable();
    ResetDrawState();
    CloseWindow();
    SDL_QuitSubSystem(SdlSubsystems());
    gStarted = false;
    return 0;
}

int IsKitStarted() { return gStarted ? 1 : 0; }

int ProcessMessages() {
    if (!gStarted) return -1;
    NoteMainThreadProgress();  // once a frame: the watchdog sees the loop go on
    EndIfDisplayLost("the display was lost");
    if (IsEndRequested()) gClosed = true;  // a signal: ended as a window close is
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputHandleSdlEvent(event);
        if (event.type == SDL_QUIT) gClosed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) gClosed = true;
    }
    if (gWindowDestroyed.load() && !gClosed) {
        LogPrintf("The window was destroyed by another program: ending as on a close\n");
        gClosed = true;
    }
    return gClosed ? -1 : 0;
}

int PresentFrame() {
    if (!gStarted) return -1;
    FlushDrawCommands();
    if (gWindow && GlActive() && !gWindowDestroyed.load()) {  // nothing to show a gone window
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(gWindow, &w, &h);
        if (ImageEntry* back = FindImage(kBackBuffer)) GlPresent(*back->surface, w, h);
        // Swapping on a dead connection never returns.
        EndIfDisplayLost("the display was lost");
        SDL_GL_SwapWindow(gWindow);
    }
    ResetDrawTrace();
    return 0;
}

int GetWindowClientSize(int* width, int* height) {
    if (!gWindow) return -1;
    int w = 0, h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return 0;
}

int GetWindowActiveFlag() {
    if (!gWindow) return 0;
    return (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
}

int GetWindowModeFlag() { return gOptions.windowed ? 1 : 0; }

