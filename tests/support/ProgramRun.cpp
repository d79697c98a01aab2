#include "ProgramRun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

const char* const TITLE = "Uniform B-spline refinement";
// The canvas's clear colour (0.08, 0.09, 0.16) in 8-bit channels.
const unsigned CLEAR_RGB[3] = {20, 23, 41};

using Clock = std::chrono::steady_clock;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The current environment with the changes applied.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) result.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        for (auto it = result.begin(); it != result.end();) {
            if (it->compare(0, name.size() + 1, name + "=") == 0) {
                it = result.erase(it);
            } else {
                ++it;
            }
        }
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The process a window's client says it is (_NET_WM_PID), or 0.
long windowPid(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        pid = *reinterpret_cast<const long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
}

// Depth-first search below root for a viewable window of the program carrying the title. A window
// manager that draws its frames from a client of its own (Debian 13's mutter) gives the frame
// window the program's title too; the toolkit names the program's process on its own windows.
Window findTitled(Display* display, Window root, long pid) {
    Window rootOut = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, TITLE) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && windowPid(display, children[i]) == pid) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) found = findTitled(display, children[i], pid);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Windows come and go while the tree is walked (a window manager's, the toolkit's own helpers); one
// that vanished between being listed and being asked only ends that branch of the search, instead
// of Xlib's default handler ending the whole test.
int ignoreVanishedWindow(Display*, XErrorEvent*) { return 0; }

Window findTitledWindow(Display* display, long pid) {
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreVanishedWindow);
    const Window found = findTitled(display, DefaultRootWindow(display), pid);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

// A WM_PROTOCOLS message as a window manager sends it, naming the protocol and its two arguments.
void sendProtocol(Display* display, Window window, const char* protocol, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = first;
    event.xclient.data.l[2] = second;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A ping: the toolkit answers it from its event handling, to the root window, so the answer
// shows that the program is handling events.
void sendPing(Display* display, Window window, long token) {
    sendProtocol(display, window, "_NET_WM_PING", token, static_cast<long>(window));
}

bool isPong(Display* display, const XEvent& event, Window window, long token) {
    return event.type == ClientMessage &&
           event.xclient.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
           event.xclient.data.l[0] ==
               static_cast<long>(XInternAtom(display, "_NET_WM_PING", False)) &&
           event.xclient.data.l[1] == token && event.xclient.data.l[2] == static_cast<long>(window);
}

// Pings the window and waits, up to ms milliseconds, for the program's answer.
bool answersPing(Display* display, Window window, Child& child, int ms) {
    const long token = static_cast<long>(getpid());
    sendPing(display, window, token);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (isPong(display, event, window, token)) return true;
        }
        child.poll();
        if (child.ended()) return false;
        // A little at a time, so that the program's end is noticed too.
        ::poll(&connection, 1, 20);
    }
    return false;
}

bool frameExtents(Display* display, Window window, long out[4]) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, window, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success) {
        return false;
    }
    const bool found = type == XA_CARDINAL && format == 32 && count == 4;
    if (found) {
        const long* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i) out[i] = values[i];
    }
    if (data != nullptr) XFree(data);
    return found;
}

void readPlace(Display* display, Window window, RunResult& result) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &result.clientX,
                          &result.clientY, &child);
    result.clientWidth = attributes.width;
    result.clientHeight = attributes.height;
    result.hasFrameExtents = frameExtents(display, window, result.frameExtents);
}

bool samePlace(const RunResult& a, const RunResult& b) {
    return a.clientX == b.clientX && a.clientY == b.clientY && a.clientWidth == b.clientWidth &&
           a.clientHeight == b.clientHeight && a.hasFrameExtents == b.hasFrameExtents &&
           std::equal(a.frameExtents, a.frameExtents + 4, b.frameExtents);
}

// The class hint the window manager and docks read: WM_CLASS's name and class.
void readClass(Display* display, Window window, RunResult& result) {
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(display, window, &hint)) return;
    if (hint.res_name != nullptr) result.wmName = hint.res_name;
    if (hint.res_class != nullptr) result.wmClass = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
}

// A channel's value out of a pixel, scaled to 0..255 whatever the visual's bits.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

long clearColourPixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    const unsigned want[3] = {CLEAR_RGB[0], CLEAR_RGB[1], CLEAR_RGB[2]};
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned got[3] = {channel(pixel, attributes.visual->red_mask),
                                     channel(pixel, attributes.visual->green_mask),
                                     channel(pixel, attributes.visual->blue_mask)};
            bool same = true;
            for (int c = 0; c < 3; ++c) {
                if (got[c] + 2 < want[c] || got[c] > want[c] + 2) same = false;
            }
            if (same) ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

void sendCloseRequest(Display* display, unsigned long window) {
    sendProtocol(display, window, "WM_DELETE_WINDOW", CurrentTime, 0);
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = environmentWith(env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(environment);
    int errors[2];
    if (pipe(errors) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // A group of its own, so that whatever the child starts (a session bus, a window
        // manager under dbus-run-session) ends with it.
        setpgid(0, 0);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
        execvpe(argp[0], argp.data(), envp.data());
        std::perror("exec");
        _exit(127);
    }
    close(errors[1]);
    errorFd_ = errors[0];
    fcntl(errorFd_, F_SETFL, O_NONBLOCK);
    if (pid_ < 0) ended_ = true;
}

Child::~Child() {
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        if (!ended_) waitpid(pid_, &status_, 0);
    }
    if (errorFd_ >= 0) close(errorFd_);
}

void Child::poll() {
    char buffer[4096];
    pollfd p{errorFd_, POLLIN, 0};
    while (errorFd_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
        const ssize_t n = read(errorFd_, buffer, sizeof buffer);
        if (n <= 0) break;
        errors_.append(buffer, static_cast<std::size_t>(n));
    }
    if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
}

bool Child::waitExit(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    poll();
    while (!ended_ && Clock::now() < end) {
        sleepMs(20);
        poll();
    }
    // What was written just before the end may still be in the pipe.
    poll();
    return ended_;
}

int Child::exitStatus() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

XServer::XServer(const std::string& screen, const std::vector<std::string>& extra) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // -noreset: a server whose last client leaves resets and drops every connection still being
    // set up. Any client may reach a display number (one left over by another test whose server had
    // that number before), and its leaving would then take the test's own first connection with it.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argp = pointers(args);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        execvp(argp[0], argp.data());
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && Clock::now() < end && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 100) > 0) {
            char c[16];
            const ssize_t n = read(ready[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<std::size_t>(n));
        }
    }
    close(ready[0]);
    if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() {
    delete windowManager_;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

namespace {

const char* const WAYLAND_SOCKET = "wayland-test";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WaylandDesktop::WaylandDesktop() {
    std::string dir = (std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp");
    dir += "/wayland-desktop.XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) return;
    runtimeDir_ = dir;
    // weston finds no free X display number, and crashes, where the X socket folder is missing; X
    // servers make it themselves (world-writable and sticky), so this stands in for one.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    const std::string log = runtimeDir_ + "/weston.log";
    std::vector<std::string> args = {"weston",        "--backend=headless-backend.so",
                                     "--xwayland",    std::string("--socket=") + WAYLAND_SOCKET,
                                     "--width=1280",  "--height=1024",
                                     "--idle-time=0", "--log=" + log};
    std::vector<std::string> environment =
        environmentWith({"XDG_RUNTIME_DIR=" + runtimeDir_, "WAYLAND_DISPLAY", "DISPLAY"});
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(environment);
    pid_ = fork();
    if (pid_ == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // weston logs the X display it listens on once XWayland's sockets are set up.
    const std::string mark = "xserver listening on display ";
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && Clock::now() < end) {
        const std::string text = readFile(log);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) {
            const std::size_t start = at + mark.size();
            const std::size_t stop = text.find_first_not_of(":0123456789", start);
            if (stop != std::string::npos && stop > start + 1) {
                xDisplay_ = text.substr(start, stop - start);
                break;
            }
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        sleepMs(50);
    }
}

WaylandDesktop::~WaylandDesktop() {
    if (pid_ > 0) {
        // weston ends its XWayland as it ends.
        kill(pid_, SIGTERM);
        int status = 0;
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            sleepMs(20);
        }
    }
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

std::vector<std::string> WaylandDesktop::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtimeDir_, std::string("WAYLAND_DISPLAY=") + WAYLAND_SOCKET,
            "DISPLAY=" + xDisplay_};
}

std::string WaylandDesktop::log() const { return readFile(runtimeDir_ + "/weston.log"); }

bool XServer::startWindowManager(const std::vector<std::string>& argv) {
    delete windowManager_;
    windowManager_ = new Child(argv, {"DISPLAY=" + name_});
    Display* display = XOpenDisplay(name_.c_str());
    if (display == nullptr) return false;
    // A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool managing = false;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!managing && Clock::now() < end) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            count == 1) {
            managing = true;
        }
        if (data != nullptr) XFree(data);
        windowManager_->poll();
        if (windowManager_->ended()) break;
        if (!managing) sleepMs(50);
    }
    XCloseDisplay(display);
    return managing;
}

namespace {

// Variables of the test's own environment that would change what is tried.
const std::vector<std::string> CLEARED = {"GDK_BACKEND", "GDK_SCALE", "GDK_DPI_SCALE",
                                          "LIBGL_ALWAYS_INDIRECT"};

}  // namespace

std::vector<std::string> environmentFor(const std::vector<std::string>& desktop,
                                        const std::vector<std::string>& extra) {
    std::vector<std::string> env = CLEARED;
    env.insert(env.end(), desktop.begin(), desktop.end());
    // In the sanitizer build LeakSanitizer would list the suppressions it used on the program's
    // error output; a leak it reports still shows in the exit status.
    if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
        env.push_back(std::string("LSAN_OPTIONS=") + lsan + ":print_suppressions=0");
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<std::string> environmentFor(const XServer& server,
                                        const std::vector<std::string>& extra) {
    return environmentFor(std::vector<std::string>{"DISPLAY=" + server.name()}, extra);
}

std::vector<std::string> metacity() { return {"metacity", "--no-composite", "--sm-disable"}; }

unsigned long waitForWindow(Display* display, Child& child, int pollMs) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        child.poll();
        if (child.ended()) return 0;
        if (const Window window = findTitledWindow(display, child.pid())) return window;
        sleepMs(pollMs);
    }
    return 0;
}

void readSettledPlace(Display* display, unsigned long window, RunResult& result) {
    RunResult last;
    readPlace(display, window, result);
    const auto settle = Clock::now() + std::chrono::seconds(5);
    int still = 0;
    while (still < 4 && Clock::now() < settle) {
        sleepMs(50);
        last = result;
        readPlace(display, window, result);
        still = samePlace(last, result) ? still + 1 : 0;
    }
}

RunResult runAndClose(const std::string& program, const std::string& watched,
                      const std::vector<std::string>& env, long canvasPixels, int canvasAfterMs) {
    RunResult result;
    Display* display = XOpenDisplay(watched.c_str());
    if (display == nullptr) {
        result.errors = "cannot open the display " + watched + " to watch\n";
        return result;
    }
    // The program's answer to a ping comes as an event on the root window.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    result.screenWidth = DisplayWidth(display, DefaultScreen(display));
    result.screenHeight = DisplayHeight(display, DefaultScreen(display));

    Child child({program}, env);
    const Window window = waitForWindow(display, child, 50);

    if (window == 0) {
        result.endedBeforeWindow = child.waitExit(child.ended() ? 0 : 1000);
    } else {
        result.windowAppeared = true;
        const auto appeared = Clock::now();
        readSettledPlace(display, window, result);
        // The close request must find the program at its event loop.
        result.answeredPing = answersPing(display, window, child, 15000);
        readClass(display, window, result);
        // The canvas paints once it is shown; its colour is read, and waited for, only where asked.
        if (canvasAfterMs >= 0) {
            std::this_thread::sleep_until(appeared + std::chrono::milliseconds(canvasAfterMs));
            result.canvasPixels = clearColourPixels(display, window);
        } else if (canvasPixels > 0) {
            result.canvasPixels = clearColourPixels(display, window);
            const auto painted = Clock::now() + std::chrono::seconds(10);
            while (result.canvasPixels < canvasPixels && Clock::now() < painted) {
                sleepMs(50);
                result.canvasPixels = clearColourPixels(display, window);
            }
        }
        sendCloseRequest(display, window);
        result.endedAfterClose = child.waitExit(15000);
    }
    result.exitStatus = child.ended() ? child.exitStatus() : -1;
    result.errors = child.errors();
    XCloseDisplay(display);
    return result;
}

EarlyCloseResult closeSoonAfterShown(Display* display, const std::string& program,
                                     const std::vector<std::string>& env, int delayMs, int waitMs) {
    EarlyCloseResult result;
    Child child({program}, env);
    // Looked for often, so that the delay counts from the moment the window appeared.
    const Window window = waitForWindow(display, child, 5);
    if (window != 0) {
        result.windowAppeared = true;
        sleepMs(delayMs);
        sendCloseRequest(display, window);
        result.endedAfterClose = child.waitExit(waitMs);
        if (!result.endedAfterClose) {
            sendCloseRequest(display, window);
            result.endedAfterSecondRequest = child.waitExit(waitMs);
        }
    }
    result.exitStatus = child.ended() ? child.exitStatus() : -1;
    result.errors = child.errors();
    return result;
}

std::string offCentre(const RunResult& result, int tolerance) {
    const long* e = result.frameExtents;
    const long frameX = result.clientX - e[0];
    const long frameY = result.clientY - e[2];
    const long frameWidth = result.clientWidth + e[0] + e[1];
    const long frameHeight = result.clientHeight + e[2] + e[3];
    const long dx = frameX + frameWidth / 2 - result.screenWidth / 2;
    const long dy = frameY + frameHeight / 2 - result.screenHeight / 2;
    if (std::labs(dx) <= tolerance && std::labs(dy) <= tolerance) return "";
    std::ostringstream why;
    why << "the frame " << frameWidth << "x" << frameHeight << "+" << frameX << "+" << frameY
        << " is off the centre of the " << result.screenWidth << "x" << result.screenHeight
        << " screen by " << dx << ", " << dy;
    return why.str();
}
