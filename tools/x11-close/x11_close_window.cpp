// x11-close-window --pid PID [--timeout SECONDS] [--destroy]
//
// Waits until a mapped top-level window of process PID (by _NET_WM_PID) that
// takes part in WM_DELETE_WINDOW appears on $DISPLAY, then sends it the close
// request a window manager sends when the user clicks the close button.
// With --destroy it destroys the window instead (XDestroyWindow), as a kill
// tool or a crashing window manager can: the program learns of it only from
// the errors its next requests on the window bring.
// Exit code 0 when the request was sent, 1 on timeout, 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "x11_window.h"

namespace {
const char* const kUsage = "usage: x11-close-window --pid PID [--timeout SECONDS] [--destroy]\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    long pid = -1;
    double timeout = 20;
    bool destroy = false, bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--destroy") == 0) destroy = true;
        else if (valued && std::strcmp(argv[i], "--pid") == 0) pid = std::atol(argv[++i]);
        else if (valued && std::strcmp(argv[i], "--timeout") == 0) timeout = std::atof(argv[++i]);
        else bad = true;  // an unknown or incomplete option
    }
    if (bad || pid <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-close-window: cannot open the display\n");
        return 2;
    }
    const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Window window = x11_window::WaitForWindow(display, pid, timeout, "x11-close-window", deleteAtom);
    if (!window) {
        XCloseDisplay(display);
        return 1;
    }
    if (destroy) {
        XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocolsAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteAtom);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
