// x11-keys --pid PID [--timeout SECONDS] [--hold MS] STEP...
//
// Waits until a mapped top-level window of process PID (by _NET_WM_PID)
// appears on $DISPLAY, gives it the input focus, then runs the steps in order:
//   KEYSYM        press the key, hold it (--hold, default 150 ms), release it
//                 and wait as long again, e.g. p, z, Down. The game takes a
//                 tap shorter than its frame as one press, so any hold works.
//                 A keysym on the shifted level of its key (colon,
//                 exclam...) is sent with the Shift state, as typed.
//   wait:MS       wait MS milliseconds
//   down:KEYSYM   press the key and leave it held (this program may end
//                 meanwhile: the key stays down until a later up:KEYSYM)
//   up:KEYSYM     release the key
// Key events are sent to the window (XSendEvent), as a keyboard would.
// Exit code 0 when every step ran, 1 on timeout or a lost window, 2 on bad use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <X11/XKBlib.h>

#include "x11_window.h"

namespace {

const char* const kUsage = "usage: x11-keys --pid PID [--timeout SECONDS] [--hold MS] STEP...\n";

// Every event gets its own rising time stamp: a release and a press of the
// same key with equal stamps read as keyboard auto-repeat to X clients.
Time NextTime() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<Time>(1000 + std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start).count());
}

void SendKey(Display* display, Window window, KeyCode code, unsigned state, bool press) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = NextTime();
    event.xkey.same_screen = True;
    event.xkey.state = state;
    event.xkey.keycode = code;
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    long pid = -1;
    double timeout = 20;
    int hold = 150;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        if (std::strcmp(argv[first], "--pid") == 0) pid = std::atol(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0) timeout = std::atof(argv[first + 1]);
        else if (std::strcmp(argv[first], "--hold") == 0) hold = std::atoi(argv[first + 1]);
        else break;
    }
    if (pid <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-keys: cannot open the display\n");
        return 2;
    }
    const Window window = x11_window::WaitForWindow(display, pid, timeout, "x11-keys");
    if (!window) {
        XCloseDisplay(display);
        return 1;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
    for (int i = first; i < argc; ++i) {
        const std::string step = argv[i];
        if (step.rfind("wait:", 0) == 0) {
            Sleep(std::atoi(step.c_str() + 5));
            continue;
        }
        // down: and up: send one half of a key stroke.
        int half = 0;
        std::string name = step;
        if (step.rfind("down:", 0) == 0) half = 1, name = step.substr(5);
        else if (step.rfind("up:", 0) == 0) half = 2, name = step.substr(3);
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "x11-keys: unknown key %s\n", step.c_str());
            XCloseDisplay(display);
            return 2;
        }
        if (!x11_window::IsMapped(display, window)) {
            std::fprintf(stderr, "x11-keys: the window went away before %s\n", step.c_str());
            XCloseDisplay(display);
            return 1;
        }
        // The unshifted level of the key gives another symbol: hold Shift.
        const unsigned state = XkbKeycodeToKeysym(display, code, 0, 0) != sym ? ShiftMask : 0;
        if (half != 0) {
            SendKey(display, window, code, state, half == 1);
            continue;
        }
        SendKey(display, window, code, state, true);
        Sleep(hold);
        SendKey(display, window, code, state, false);
        Sleep(hold);
    }
    XCloseDisplay(display);
    return 0;
}
