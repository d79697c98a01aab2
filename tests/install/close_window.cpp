// Waits until a process shows a top-level window with a given title, then asks it to close the way
// a window manager does: a WM_DELETE_WINDOW client message. Exit status 0 once the request is sent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// The server gives each atom its number, so the names are looked up once and the numbers passed to
// the helpers that need them.
struct Atoms {
    Atom netWmPid;
    Atom netWmName;
    Atom utf8String;
    Atom wmProtocols;
    Atom wmDeleteWindow;
};

bool readPid(Display* dpy, const Atoms& atoms, Window w, long* pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib hands format 32 items over as C longs, 8 bytes each on 64-bit Linux, hence the cast to
    // long below. pid is written only when type, format and count all fit.
    bool ok = XGetWindowProperty(dpy, w, atoms.netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                                 &count, &after, &data) == Success &&
              type == XA_CARDINAL && format == 32 && count == 1;
    if (ok) *pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return ok;
}

// The title as the desktop shows it: the UTF-8 name if set, else the legacy WM_NAME.
std::string readTitle(Display* dpy, const Atoms& atoms, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes. A UTF-8 name that is set but
    // empty still counts as the title, with no fall back to WM_NAME.
    if (XGetWindowProperty(dpy, w, atoms.netWmName, 0, 1024, False, atoms.utf8String, &type,
                           &format, &count, &after, &data) == Success &&
        type == atoms.utf8String && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (data) XFree(data);
    return title;
}

bool isViewable(Display* dpy, Window w) {
    XWindowAttributes attrs;
    // IsViewable needs the ancestors mapped as well, so a window inside a hidden frame does not
    // count.
    return XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable;
}

// Searches depth first, because a reparenting window manager puts the client's window inside a
// frame of its own, below the root's direct children. A parent that is gone gives None, like one
// without a match.
Window findWindow(Display* dpy, const Atoms& atoms, Window parent, long pid,
                  const std::string& title) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        long owner = 0;
        // The owner is tested first, so titles and attributes are asked for just on the process's
        // own windows.
        if (readPid(dpy, atoms, children[i], &owner) && owner == pid &&
            readTitle(dpy, atoms, children[i]) == title && isViewable(dpy, children[i])) {
            found = children[i];
        } else {
            found = findWindow(dpy, atoms, children[i], pid, title);
        }
    }
    if (children) XFree(children);
    return found;
}

bool acceptsDelete(Display* dpy, const Atoms& atoms, Window w) {
    Atom* protocols = nullptr;
    int count = 0;
    bool accepts = false;
    if (XGetWMProtocols(dpy, w, &protocols, &count)) {
        for (int i = 0; i < count; ++i) accepts = accepts || protocols[i] == atoms.wmDeleteWindow;
        XFree(protocols);
    }
    return accepts;
}

// Windows of a client that dies between two requests raise BadWindow; the next poll handles it.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PID TITLE TIMEOUT_SECONDS\n", argv[0]);
        return 2;
    }
    const long pid = std::atol(argv[1]);
    const std::string title = argv[2];
    // The steady clock is not moved by changes of the system time. With a timeout of 0 one search
    // is still made, since the deadline is checked after it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    // Set before other clients' windows are queried: Xlib's default handler would end the program
    // on the first BadWindow.
    XSetErrorHandler(ignoreErrors);
    const Atoms atoms{
        XInternAtom(dpy, "_NET_WM_PID", False), XInternAtom(dpy, "_NET_WM_NAME", False),
        XInternAtom(dpy, "UTF8_STRING", False), XInternAtom(dpy, "WM_PROTOCOLS", False),
        XInternAtom(dpy, "WM_DELETE_WINDOW", False)};

    Window window = None;
    while ((window = findWindow(dpy, atoms, DefaultRootWindow(dpy), pid, title)) == None) {
        // Signal 0 sends nothing and just tests for the process, so a program that died early is
        // reported without waiting out the timeout.
        if (kill(static_cast<pid_t>(pid), 0) != 0) {
            std::fprintf(stderr, "process %ld ended before showing \"%s\"\n", pid, title.c_str());
            return 1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "no window \"%s\" of process %ld appeared\n", title.c_str(), pid);
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    std::printf("window 0x%lx \"%s\" of process %ld is shown\n", window, title.c_str(), pid);

    // A window manager only sends the request to windows that ask for it; others it would kill.
    if (!acceptsDelete(dpy, atoms, window)) {
        std::fprintf(stderr, "window does not accept WM_DELETE_WINDOW\n");
        return 1;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atoms.wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(dpy, window, False, NoEventMask, &event);
    // Waits until the server has handled the request; exit status 0 says nothing about whether the
    // window has closed.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
