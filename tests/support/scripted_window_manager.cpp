// A window manager of the tests' own, which answers a window's requests for its place as some
// real ones do, on purpose and every time: it frames each window (a title bar and borders, which
// it announces in _NET_FRAME_EXTENTS), centres a new frame on the screen whatever its size, so
// that a frame taller than the screen opens with its title bar above it, and of the window's
// requests for a place it takes only the size of the first IGNORED (icewm keeps a window where it
// put it though the window asked for a place with its new size). Every later request, the
// window's own or another client's, it carries out as asked, wherever that is.
//
// scripted_window_manager IGNORED LOG: LOG gets a line for each frame placed ("placed x y") and
// each place ignored ("ignored x y"), frame coordinates on the screen, so that a test can tell
// that what it tried really happened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The frame's parts, in the screen's pixels: left, right, top, bottom.
constexpr int BORDER = 4;
constexpr int TITLE = 30;

struct Framed {
    Window frame = 0;
    int x = 0, y = 0;           // the frame's top-left corner on the screen
    int width = 0, height = 0;  // the client's size
};

Display* display = nullptr;
std::map<Window, Framed> framed;
int ignoredPlaces = 0;
std::FILE* logFile = nullptr;

void note(const char* what, int x, int y) {
    std::fprintf(logFile, "%s %d %d\n", what, x, y);
    std::fflush(logFile);
}

bool otherManager = false;

int onStartError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) otherManager = true;
    return 0;
}

// Windows vanish between their events and the answers to them.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Atom atom(const char* name) { return XInternAtom(display, name, False); }

void announceFrame(Window client) {
    const long extents[4] = {BORDER, BORDER, TITLE, BORDER};
    XChangeProperty(display, client, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
}

// What ICCCM asks of a window manager after it moved or resized a framed window, or left it
// where it was: the client's place on the screen in a synthetic ConfigureNotify.
void tellPlace(Window client, const Framed& f) {
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = client;
    event.xconfigure.window = client;
    event.xconfigure.x = f.x + BORDER;
    event.xconfigure.y = f.y + TITLE;
    event.xconfigure.width = f.width;
    event.xconfigure.height = f.height;
    event.xconfigure.border_width = 0;
    event.xconfigure.above = None;
    event.xconfigure.override_redirect = False;
    XSendEvent(display, client, False, StructureNotifyMask, &event);
}

void manage(Window client) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, client, &attributes)) return;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    Framed f;
    f.width = attributes.width;
    f.height = attributes.height;
    f.x = (screenWidth - (f.width + 2 * BORDER)) / 2;
    f.y = (screenHeight - (f.height + TITLE + BORDER)) / 2;
    f.frame = XCreateSimpleWindow(display, DefaultRootWindow(display), f.x, f.y,
                                  static_cast<unsigned>(f.width + 2 * BORDER),
                                  static_cast<unsigned>(f.height + TITLE + BORDER), 0, 0, 0x808080);
    XSelectInput(display, f.frame, SubstructureRedirectMask | SubstructureNotifyMask);
    announceFrame(client);
    XAddToSaveSet(display, client);
    XSetWindowBorderWidth(display, client, 0);
    XReparentWindow(display, client, f.frame, BORDER, TITLE);
    XMapWindow(display, client);
    XMapWindow(display, f.frame);
    const long state[2] = {NormalState, None};
    XChangeProperty(display, client, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XSetInputFocus(display, client, RevertToPointerRoot, CurrentTime);
    framed[client] = f;
    note("placed", f.x, f.y);
    tellPlace(client, f);
}

void forget(Window client, bool destroyed) {
    const auto it = framed.find(client);
    if (it == framed.end()) return;
    if (!destroyed) {
        XReparentWindow(display, client, DefaultRootWindow(display), it->second.x + BORDER,
                        it->second.y + TITLE);
        XRemoveFromSaveSet(display, client);
    }
    XDestroyWindow(display, it->second.frame);
    framed.erase(it);
}

// A request for a framed window's place is for its frame's reference point, as its gravity says:
// the frame's corner (north-west, GTK's default) or the client's own (static).
void configureFramed(Window client, Framed& f, const XConfigureRequestEvent& request,
                     int* ignoring) {
    if (request.value_mask & (CWWidth | CWHeight)) {
        if (request.value_mask & CWWidth) f.width = request.width;
        if (request.value_mask & CWHeight) f.height = request.height;
        XResizeWindow(display, client, static_cast<unsigned>(f.width),
                      static_cast<unsigned>(f.height));
        XResizeWindow(display, f.frame, static_cast<unsigned>(f.width + 2 * BORDER),
                      static_cast<unsigned>(f.height + TITLE + BORDER));
    }
    if (request.value_mask & (CWX | CWY)) {
        XSizeHints hints{};
        long supplied = 0;
        const bool isStatic = XGetWMNormalHints(display, client, &hints, &supplied) &&
                              (hints.flags & PWinGravity) && hints.win_gravity == StaticGravity;
        const int x = !(request.value_mask & CWX) ? f.x : isStatic ? request.x - BORDER : request.x;
        const int y = !(request.value_mask & CWY) ? f.y : isStatic ? request.y - TITLE : request.y;
        if (*ignoring > 0) {
            --*ignoring;
            note("ignored", x, y);
        } else {
            f.x = x;
            f.y = y;
            XMoveWindow(display, f.frame, f.x, f.y);
        }
    }
    tellPlace(client, f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IGNORED LOG\n", argv[0]);
        return 2;
    }
    ignoredPlaces = std::atoi(argv[1]);
    logFile = std::fopen(argv[2], "w");
    display = XOpenDisplay(nullptr);
    if (display == nullptr || logFile == nullptr) return 1;
    const Window root = DefaultRootWindow(display);

    XSetErrorHandler(onStartError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (otherManager) {
        std::fprintf(stderr, "another window manager runs\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);

    // Announced last: the tests' harness waits for this to know the screen is managed.
    const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom supported[] = {atom("_NET_SUPPORTED"), atom("_NET_SUPPORTING_WM_CHECK"),
                              atom("_NET_WM_NAME"), atom("_NET_FRAME_EXTENTS")};
    XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 4);
    XChangeProperty(display, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("scripted"), 8);
    XChangeProperty(display, check, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(display, root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XSync(display, False);

    int ignoring = ignoredPlaces;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case MapRequest: {
                const Window client = event.xmaprequest.window;
                if (framed.count(client) == 0) {
                    manage(client);
                } else {
                    XMapWindow(display, client);
                }
                break;
            }
            case ConfigureRequest: {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                const auto it = framed.find(request.window);
                if (it != framed.end()) {
                    configureFramed(request.window, it->second, request, &ignoring);
                    break;
                }
                XWindowChanges changes{};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask),
                                 &changes);
                break;
            }
            case UnmapNotify:
                // The client's own withdrawal, not the one reparenting makes.
                if (event.xunmap.event != root) forget(event.xunmap.window, false);
                break;
            case DestroyNotify:
                forget(event.xdestroywindow.window, true);
                break;
            default:
                break;
        }
        XFlush(display);
    }
}
