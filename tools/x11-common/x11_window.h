// Finding a program's window on an X display, shared by the small X11 clients
// the Xvfb checks use (x11-close-window, x11-keys).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace x11_window {

// The process id a window carries in _NET_WM_PID, or -1.
inline long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

inline bool TakesDeleteWindow(Display* display, Window window, Atom deleteAtom) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteAtom;
        XFree(protocols);
    }
    return found;
}

inline bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The first mapped window under `parent` (depth first) of process `pid`; with
// a `deleteAtom` other than None it must also take part in that protocol.
inline Window FindWindow(Display* display, Window parent, long pid, Atom pidAtom, Atom deleteAtom = None) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window w = children[i];
        if (WindowPid(display, w, pidAtom) == pid &&
            (deleteAtom == None || TakesDeleteWindow(display, w, deleteAtom)) && IsMapped(display, w))
            found = w;
        else
            found = FindWindow(display, w, pid, pidAtom, deleteAtom);
    }
    if (children) XFree(children);
    return found;
}

// Looks for the window every 100 ms until `timeout` seconds have passed.
// 0 (after a message naming `program`) when none appeared.
inline Window WaitForWindow(Display* display, long pid, double timeout, const char* program, Atom deleteAtom = None) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    Window window = 0;
    while (!(window = FindWindow(display, DefaultRootWindow(display), pid, pidAtom, deleteAtom))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "%s: no window of process %ld within %.0f s\n", program, pid, timeout);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return window;
}

}  // namespace x11_window
