#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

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

// Under X11 the connection's breaking ends the game through
// EndAfterDisplayLoss, whether Xlib notices it first or the watchdog sees its
// socket hang up. Xlib is the window library's (loaded by it), not linked here.
void* LoadedXlibFunction(const char* name) {
    if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || std::string(driver) != "x11") return nullptr;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    void* function = dlsym(xlib, name);
    dlclose(xlib);  // still loaded by the window library
    return function;
}

// From the video start on, before the window exists.
void HandleXlibConnectionErrors() {
    using IoErrorHandler = int (*)(Display*);
    if (void* set = LoadedXlibFunction("XSetIOErrorHandler"))
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(set)(OnDisplayConnectionBroken);
}

void WatchX11Display() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!gWindow || SDL_GetWindowWMInfo(gWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    if (void* number = LoadedXlibFunction("XConnectionNumber"))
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
    WatchX11Display();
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
bool IsNoGraphicsMode() { return gOptions.noGraphics; }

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
    if (SDL_InitSubSystem(SdlSubsystems()) != 0) {
        LogPrintf("SDL: %s\n", SDL_GetError());
        return -1;
    }
    if (!gOptions.noGraphics && !HasRealVideoDriver()) {
        SDL_QuitSubSystem(SdlSubsystems());
        return -1;
    }
    if (!gOptions.noGraphics) HandleXlibConnectionErrors();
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
    EndIfDisplayLost("the display was lost");
    if (IsEndRequested()) gClosed = true;  // a signal: ended as a window close is
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputHandleSdlEvent(event);
        if (event.type == SDL_QUIT) gClosed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) gClosed = true;
    }
    return gClosed ? -1 : 0;
}

int PresentFrame() {
    if (!gStarted) return -1;
    FlushDrawCommands();
    if (gWindow && GlActive()) {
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

void GetScreenSize(int* width, int* height) {
    if (width) *width = gOptions.screenWidth;
    if (height) *height = gOptions.screenHeight;
}
