// The drag as the user feels it, measured from outside: the real editor and a bare Xlib + GLX +
// GLU reference run in a private Xvfb, fed the same real XTest input, every frame timed at its
// buffer swap by the swap timer library loaded into both. Prints medians and ratios.
//
// Usage: outside_drag [--quick] [--n=N]
//   --quick (or BSPLINE_BENCH_QUICK=1): fewer rounds and shorter phases; --n=N: that size only.
//
// Editor and bare reference are measured in alternating rounds; each pair of rounds gives one
// ratio per figure, printed as the pairs' median with their quartiles. Rounds go on until the
// quartiles stay within a few per cent of the median, or a cap ends them, and a goal counts as
// met only when the median and the worse quartile both meet it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BSplineCurve.h"
#include "PairedRounds.h"
#include "SwapLog.h"

extern char** environ;

namespace {

constexpr int SIDE = 577;
constexpr int SIZES[] = {5, 98, 770, 3074, 4996};
constexpr int WAVE_POINTS = 2499;
constexpr double PACE_MS = 5.0;

// Where the editor's controls lie, relative to its control panel (the canvas panel is at
// 218, 39 in it); clicked in their middle.
struct Spot {
    int x, y;
};
constexpr Spot CANVAS_IN_PANEL = {218, 39};
constexpr Spot COUNT_BOX = {25 + 30, 95 + 9};
constexpr Spot COUNT_OK = {112 + 17, 91 + 13};
constexpr Spot POINTS_OK = {157 + 18, 135 + 12};
constexpr Spot DEGREE_OK = {125 + 19, 200 + 12};
constexpr Spot UNIF_REF = {15 + 37, 326 + 12};

// The bare reference's window, away from the editor's.
constexpr Spot BARE_AT = {40, 40};

struct Settings {
    int minRounds = 5;
    int maxRounds = 15;
    double maxSecondsPerSize = 60.0;
    int closedMotions = 150;
    int closedMotionsLarge = 60;
    double pacedSeconds = 1.0;
    int startupMinPairs = 10;
    int startupMaxPairs = 30;
    double startupMaxSeconds = 30.0;
};

// How close to the median the quartiles of the pairs' ratios must stay for the rounds to end:
// wider than the in-process benchmarks' 3 %, since a round here is seconds of whole-system work
// (input delivery, the X server, both programs' frame cycles), not a tenth of a second of paints.
constexpr double ROUND_TOLERANCE = 0.05;

constexpr Goal RESPONSE_GOAL = {1.2, true};
constexpr Goal FPS_GOAL = {0.9, false};
// Lag, as a ratio to the bare reference's lag plus one of its frames.
constexpr Goal LAG_GOAL = {1.0, true};
constexpr Goal STARTUP_GOAL = {1.15, true};

double msSince(std::uint64_t from, std::uint64_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) / 1e6;
}

void sleepMs(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1e3)));
}

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 != 0 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::string exeDir() {
    char path[4096];
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return ".";
    path[len] = '\0';
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

// A private X server, so that the benchmark never moves the user's pointer.
struct Server {
    pid_t pid = -1;
    std::string display;

    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "2560x1600x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        char buf[32] = {};
        std::size_t got = 0;
        while (got < sizeof buf - 1) {
            const ssize_t r = read(fds[0], buf + got, sizeof buf - 1 - got);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
            if (std::memchr(buf, '\n', got) != nullptr) break;
        }
        close(fds[0]);
        if (got == 0) return false;
        display = ":" + std::to_string(std::atoi(buf));
        return true;
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The shared swap record of one started program.
struct SwapFile {
    std::string path;
    SwapLog* log = nullptr;

    bool create() {
        char name[] = "/dev/shm/bspline-swaps-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return false;
        path = name;
        if (ftruncate(fd, sizeof(SwapLog)) != 0) {
            close(fd);
            return false;
        }
        void* map = mmap(nullptr, sizeof(SwapLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (map == MAP_FAILED) return false;
        log = static_cast<SwapLog*>(map);
        return true;
    }
    std::uint64_t count() const { return log->count.load(std::memory_order_acquire); }
    std::uint64_t after(std::uint64_t i) const { return log->after[i % SWAP_LOG_CAPACITY]; }
    // Waits until more than `seen` swaps were made; false on timeout.
    bool waitBeyond(std::uint64_t seen, double timeoutMs) const {
        const std::uint64_t end = monotonicNs() + static_cast<std::uint64_t>(timeoutMs * 1e6);
        while (count() <= seen) {
            if (monotonicNs() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return true;
    }
    ~SwapFile() {
        if (log != nullptr) munmap(log, sizeof(SwapLog));
        if (!path.empty()) unlink(path.c_str());
    }
};

struct Program {
    pid_t pid = -1;
    SwapFile swaps;

    bool start(const std::vector<std::string>& args, const std::string& display,
               const std::string& preload) {
        if (!swaps.create()) return false;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0) {
                env.emplace_back(*e);
            }
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("LD_PRELOAD=" + preload);
        env.push_back(std::string(SWAP_LOG_VARIABLE) + "=" + swaps.path);
        std::vector<char*> envp, argv;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> a = args;
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    // CPU time of all the process's threads, from the scheduler's own account.
    double cpuMs() const {
        const std::string dir = "/proc/" + std::to_string(pid) + "/task";
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) return 0;
        double total = 0;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
            if (f == nullptr) continue;
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) total += static_cast<double>(ns) / 1e6;
            std::fclose(f);
        }
        closedir(d);
        return total;
    }
    ~Program() { stop(); }
};

// Real input through the XTest extension.
struct Input {
    Display* dpy = nullptr;

    void move(int x, int y) {
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
        XFlush(dpy);
    }
    void button(bool down) {
        XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
        XFlush(dpy);
    }
    void click(int x, int y) {
        move(x, y);
        button(true);
        button(false);
        XSync(dpy, False);
    }
    void type(const std::string& text) {
        for (char c : text) {
            const KeyCode code = XKeysymToKeycode(dpy, XK_0 + (c - '0'));
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        }
        XSync(dpy, False);
    }
};

// The viewable window of the canvas's size under `from`, with its top-level ancestor.
bool findCanvas(Display* dpy, Window from, Window top, Window& canvas, Window& topLevel) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, from, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(dpy, children[i], &wa) || wa.map_state != IsViewable) continue;
        const Window t = top == None ? children[i] : top;
        if (wa.width == SIDE && wa.height == SIDE && top != None) {
            canvas = children[i];
            topLevel = t;
            found = true;
        } else {
            found = findCanvas(dpy, children[i], t, canvas, topLevel);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The points as the editor stores them after the clicks, and after each refinement.
struct Setup {
    std::vector<Spot> clicks;
    int refinements = 0;
    bool preset = false;
    std::unique_ptr<BSplineCurve> curve;
    Spot press = {0, 0};
};

Setup plan(int n) {
    Setup s;
    s.curve = std::make_unique<BSplineCurve>();
    BSplineCurve& c = *s.curve;
    int chain = 5;
    while (chain < n) chain = 2 * chain - 2;
    if (chain == n) {
        // The user's usual start: five points across the canvas.
        const double at[5][2] = {{-0.8, -0.6}, {-0.4, 0.7}, {0.0, -0.5}, {0.4, 0.7}, {0.8, -0.6}};
        for (auto& p : at) {
            s.clicks.push_back({static_cast<int>(std::lround((p[0] + 1) * 0.5 * SIDE)),
                                static_cast<int>(std::lround((1 - p[1]) * 0.5 * SIDE))});
        }
    } else {
        // Three periods of a sine across the canvas, as the in-process benchmarks draw it; set
        // up in the preset editor, since placing them would take thousands of clicks (and two
        // clicks closer than a few pixels make a double click, which places nothing).
        s.preset = true;
        c.pointCount = WAVE_POINTS;
        for (int i = 0; i < WAVE_POINTS; ++i) {
            const double t = static_cast<double>(i) / (WAVE_POINTS - 1);
            c.ctrlPoints[i] = {static_cast<float>(-0.9 + 1.8 * t),
                               static_cast<float>(0.7 * std::sin(6.0 * M_PI * t)), 0.0f};
        }
    }
    if (!s.preset) c.pointCount = static_cast<int>(s.clicks.size());
    c.placedCount = c.pointCount;
    c.degree = WORKFLOW_DEGREE;
    for (std::size_t i = 0; i < s.clicks.size(); ++i) {
        c.ctrlPoints[i] = {static_cast<float>(normalisedX(s.clicks[i].x, SIDE)),
                           static_cast<float>(normalisedY(s.clicks[i].y, SIDE)), 0.0f};
    }
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    while (c.pointCount < n && refineUniform(c)) ++s.refinements;
    // The drag takes the point nearest the middle of the curve's run.
    const CtrlPoint& p = c.ctrlPoints[c.pointCount / 2];
    s.press = {static_cast<int>(std::lround((p.x + 1) * 0.5 * SIDE)),
               static_cast<int>(std::lround((1 - p.y) * 0.5 * SIDE))};
    return s;
}

bool writeCurve(const std::string& path, const BSplineCurve& c) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "%d %d %d\n", c.pointCount, c.knotCount, c.degree);
    for (int i = 0; i < c.pointCount; ++i) {
        std::fprintf(f, "%a %a\n", c.ctrlPoints[i].x, c.ctrlPoints[i].y);
    }
    for (int i = 0; i < c.knotCount; ++i) std::fprintf(f, "%a\n", c.knots[i]);
    return std::fclose(f) == 0;
}

// Brings the running editor to the planned curve through its window.
bool setUpEditor(Input& in, Program& editor, Spot panel, Window top, const Setup& s) {
    auto at = [&](Spot spot) { return Spot{panel.x + spot.x, panel.y + spot.y}; };
    auto wait = [&](std::uint64_t seen) { return editor.swaps.waitBeyond(seen, 5000); };
    XSetInputFocus(in.dpy, top, RevertToParent, CurrentTime);
    Spot p = at(COUNT_BOX);
    in.click(p.x, p.y);
    sleepMs(100);
    in.type(std::to_string(s.clicks.size()));
    sleepMs(100);
    p = at(COUNT_OK);
    in.click(p.x, p.y);
    sleepMs(200);
    const Spot canvas = at(CANVAS_IN_PANEL);
    for (std::size_t i = 0; i < s.clicks.size(); ++i) {
        const std::uint64_t seen = editor.swaps.count();
        in.click(canvas.x + s.clicks[i].x, canvas.y + s.clicks[i].y);
        if (!wait(seen)) {
            std::fprintf(stderr, "outside drag: click %zu of %zu drew nothing\n", i + 1,
                         s.clicks.size());
            return false;
        }
    }
    p = at(POINTS_OK);
    in.click(p.x, p.y);
    sleepMs(150);
    std::uint64_t seen = editor.swaps.count();
    p = at(DEGREE_OK);
    in.click(p.x, p.y);
    if (!wait(seen)) {
        std::fprintf(stderr, "outside drag: degree OK drew nothing\n");
        return false;
    }
    for (int i = 0; i < s.refinements; ++i) {
        seen = editor.swaps.count();
        p = at(UNIF_REF);
        in.click(p.x, p.y);
        if (!wait(seen)) return false;
    }
    sleepMs(200);
    return true;
}

struct Figures {
    std::vector<double> response;  // ms, closed loop, every motion of the run
    double fps = NAN;
    double lagMs = NAN;
    double cpuMsPerFrame = NAN;
    int stalls = 0;  // closed-loop motions that brought no frame
    bool ok = false;
};

// The n-th pointer position of a drag around `press`: a small circle, never twice the same pixel
// in a row.
Spot pathAt(Spot press, int k) {
    const double a = 0.45 * k;
    return {press.x + static_cast<int>(std::lround(24 * std::cos(a))) - 24,
            press.y + static_cast<int>(std::lround(24 * std::sin(a)))};
}

Figures measureDrag(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int closedMotions,
                    double pacedSeconds) {
    Figures fig;
    const Spot press = {origin.x + pressInCanvas.x, origin.y + pressInCanvas.y};
    in.move(press.x, press.y);
    sleepMs(30);
    in.button(true);
    XSync(in.dpy, False);
    sleepMs(30);
    // Closed loop: each motion is sent once the previous one's frame is swapped.
    Spot last = press;
    int k = 1;
    int stallsInARow = 0;
    for (int i = 0; i < closedMotions; ++i, ++k) {
        Spot p = pathAt(press, k);
        if (p.x == last.x && p.y == last.y) ++p.x;
        last = p;
        const std::uint64_t seen = prog.swaps.count();
        const std::uint64_t sent = monotonicNs();
        in.move(p.x, p.y);
        // A motion that brings no frame within a second counts as a stall; after three in a
        // row the program is taken to have stopped drawing.
        if (!prog.swaps.waitBeyond(seen, 1000)) {
            ++fig.stalls;
            if (++stallsInARow == 3) {
                in.button(false);
                return fig;
            }
            continue;
        }
        stallsInARow = 0;
        fig.response.push_back(msSince(sent, prog.swaps.after(seen)));
    }
    sleepMs(50);
    // Paced: one motion every 5 ms, whatever the program does with them.
    const int paced = static_cast<int>(pacedSeconds * 1000 / PACE_MS);
    const double cpuBefore = prog.cpuMs();
    const std::uint64_t firstSwap = prog.swaps.count();
    const std::uint64_t start = monotonicNs();
    std::uint64_t lastSent = start;
    for (int i = 0; i < paced; ++i, ++k) {
        const std::uint64_t due = start + static_cast<std::uint64_t>(i * PACE_MS * 1e6);
        while (monotonicNs() < due) std::this_thread::sleep_for(std::chrono::microseconds(50));
        Spot p = pathAt(press, k);
        if (p.x == last.x && p.y == last.y) ++p.x;
        last = p;
        lastSent = monotonicNs();
        in.move(p.x, p.y);
    }
    // The drag is over when no frame has come for a while.
    std::uint64_t seen = prog.swaps.count();
    std::uint64_t quietSince = monotonicNs();
    while (msSince(quietSince, monotonicNs()) < 400) {
        sleepMs(1);
        const std::uint64_t c = prog.swaps.count();
        if (c != seen) {
            seen = c;
            quietSince = monotonicNs();
        }
    }
    const double cpuAfter = prog.cpuMs();
    int framesInPace = 0;
    for (std::uint64_t i = firstSwap; i < seen; ++i) {
        if (prog.swaps.after(i) <= lastSent) ++framesInPace;
    }
    fig.fps = framesInPace / msSince(start, lastSent) * 1000.0;
    fig.lagMs =
        seen > firstSwap ? std::max(0.0, msSince(lastSent, prog.swaps.after(seen - 1))) : NAN;
    fig.cpuMsPerFrame =
        seen > firstSwap ? (cpuAfter - cpuBefore) / static_cast<double>(seen - firstSwap) : NAN;
    // Back to the press position, so that the next run picks the same point.
    const std::uint64_t before = prog.swaps.count();
    in.move(press.x, press.y);
    prog.swaps.waitBeyond(before, 3000);
    in.button(false);
    XSync(in.dpy, False);
    sleepMs(30);
    fig.ok = true;
    return fig;
}

// Resident memory of a process, in MiB.
double residentMiB(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (f == nullptr) return NAN;
    char line[256];
    double kib = NAN;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1) break;
    }
    std::fclose(f);
    return kib / 1024.0;
}

struct Memory {
    double before = NAN;
    double after = NAN;
};

// Steps as the editor's history records them: each a drag from press to release that leaves the
// point a few pixels from where the last one left it, so that every one changes the curve.
Memory memoryAfterDrags(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int drags) {
    Memory m;
    m.before = residentMiB(prog.pid);
    Spot at = {origin.x + pressInCanvas.x, origin.y + pressInCanvas.y};
    for (int i = 0; i < drags; ++i) {
        const Spot to = {at.x + (i % 2 == 0 ? 3 : -3), at.y + (i % 4 < 2 ? 2 : -2)};
        in.move(at.x, at.y);
        in.button(true);
        const std::uint64_t seen = prog.swaps.count();
        in.move(to.x, to.y);
        prog.swaps.waitBeyond(seen, 3000);
        in.button(false);
        at = to;
    }
    XSync(in.dpy, False);
    sleepMs(300);
    m.after = residentMiB(prog.pid);
    return m;
}

struct Row {
    std::vector<double> response[2], p90[2], fps[2], lag[2], cpu[2];
    // One per pair of rounds, editor against bare.
    std::vector<double> responseRatio, fpsRatio, lagRatio;
    Stop stop = Stop::No;
    bool identical = false;
    int stalls[2] = {0, 0};
};

double ratioOf(double editor, double bare) { return bare > 0 ? editor / bare : NAN; }

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// The 1-minute load average: the machine may be shared.
std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr) return "?";
    char text[32] = {};
    const bool ok = std::fscanf(f, "%31s", text) == 1;
    std::fclose(f);
    return ok ? text : "?";
}

// Whether two windows of the canvas's size show the same pixels.
bool samePixels(Display* dpy, Window a, Window b) {
    XImage* first = XGetImage(dpy, a, 0, 0, SIDE, SIDE, AllPlanes, ZPixmap);
    XImage* second = XGetImage(dpy, b, 0, 0, SIDE, SIDE, AllPlanes, ZPixmap);
    bool same = first != nullptr && second != nullptr;
    // Inside the editor's focus ring: after the last refinement the canvas has the focus, and its
    // two outermost pixels show it.
    constexpr int RING = 2;
    for (int y = RING; same && y < SIDE - RING; ++y) {
        for (int x = RING; same && x < SIDE - RING; ++x) {
            same = (XGetPixel(first, x, y) & 0xffffff) == (XGetPixel(second, x, y) & 0xffffff);
        }
    }
    if (first != nullptr) XDestroyImage(first);
    if (second != nullptr) XDestroyImage(second);
    return same;
}

// The bare reference's window: the viewable one of the canvas's size at its place.
Window windowAt(Display* dpy, Spot at) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable &&
            wa.x == at.x && wa.y == at.y && wa.width == SIDE) {
            found = children[i];
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

double startupOnce(const std::string& exe, const std::string& display, const std::string& preload) {
    Program p;
    const std::uint64_t spawned = monotonicNs();
    if (!p.start({exe}, display, preload)) return NAN;
    if (!p.swaps.waitBeyond(0, 10000)) return NAN;
    const double ms = msSince(spawned, p.swaps.after(0));
    p.stop();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    Settings set;
    int only = 0;
    const char* quickVariable = std::getenv("BSPLINE_BENCH_QUICK");
    bool quick = quickVariable != nullptr && quickVariable[0] != '\0' &&
                 std::strcmp(quickVariable, "0") != 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        if (std::strncmp(argv[i], "--n=", 4) == 0) only = std::atoi(argv[i] + 4);
    }
    if (quick) {
        set.minRounds = 3;
        set.maxRounds = 5;
        set.maxSecondsPerSize = 15.0;
        set.closedMotions = 60;
        set.closedMotionsLarge = 25;
        set.pacedSeconds = 0.5;
        set.startupMinPairs = 4;
        set.startupMaxPairs = 8;
        set.startupMaxSeconds = 10.0;
    }
    const std::string loadBefore = loadAverage();
    const std::string dir = exeDir();
    const std::string editorExe = dir + "/../bspline-refine";
    const std::string presetExe = dir + "/preset_editor";
    const std::string bareExe = dir + "/bare_drag";
    const std::string minimalExe = dir + "/startup_minimal";
    const std::string preload = dir + "/libswap_timer.so";

    Server server;
    if (!server.start()) {
        std::fprintf(stderr, "outside drag: cannot start Xvfb\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(server.display.c_str());
    int ev, er, major, minor;
    if (dpy == nullptr || !XTestQueryExtension(dpy, &ev, &er, &major, &minor)) {
        std::fprintf(stderr, "outside drag: no XTest on %s\n", server.display.c_str());
        return 2;
    }
    Input in{dpy};
    std::printf(
        "\nOutside drag: real editor and bare Xlib+GLX+GLU reference in Xvfb %s, XTest input,\n"
        "frames timed at glXSwapBuffers; editor and bare in alternating pairs of rounds, %d to "
        "%d per size (or %.0f s), until the pairs' quartiles stay within %.0f%% of their "
        "median%s\n",
        server.display.c_str(), set.minRounds, set.maxRounds, set.maxSecondsPerSize,
        100.0 * ROUND_TOLERANCE, quick ? " (quick)" : "");
    std::fflush(stdout);

    std::vector<Row> rows(std::size(SIZES));
    // The resident memory of both programs at 3074 points, before and after a thousand drags.
    constexpr int MEMORY_SIZE = 3074;
    constexpr int MEMORY_DRAGS = 1000;
    Memory memory[2];
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        const int n = SIZES[s];
        if (only != 0 && n != only) continue;
        const Setup setup = plan(n);
        const int closed = n >= 3074 ? set.closedMotionsLarge : set.closedMotions;
        Program editor;
        const std::vector<std::string> editorArgs =
            setup.preset ? std::vector<std::string>{presetExe, std::to_string(n)}
                         : std::vector<std::string>{editorExe};
        if (!editor.start(editorArgs, server.display, preload) ||
            !editor.swaps.waitBeyond(0, 10000)) {
            std::fprintf(stderr, "outside drag: the editor did not show its canvas\n");
            return 1;
        }
        sleepMs(300);
        Window canvas = None, top = None;
        if (!findCanvas(dpy, DefaultRootWindow(dpy), None, canvas, top)) {
            std::fprintf(stderr, "outside drag: no canvas window found\n");
            return 1;
        }
        int cx = 0, cy = 0;
        Window child;
        XTranslateCoordinates(dpy, canvas, DefaultRootWindow(dpy), 0, 0, &cx, &cy, &child);
        const Spot origin = {cx, cy};
        const Spot panel = {cx - CANVAS_IN_PANEL.x, cy - CANVAS_IN_PANEL.y};
        if (!setup.preset && !setUpEditor(in, editor, panel, top, setup)) {
            std::fprintf(stderr, "outside drag: setting up %d points through the window failed\n",
                         n);
            return 1;
        }
        char curvePath[] = "/dev/shm/bspline-curve-XXXXXX";
        const int fd = mkstemp(curvePath);
        if (fd >= 0) close(fd);
        writeCurve(curvePath, *setup.curve);
        Program bare;
        const bool bareUp =
            bare.start({bareExe, curvePath, std::to_string(BARE_AT.x), std::to_string(BARE_AT.y)},
                       server.display, preload) &&
            bare.swaps.waitBeyond(0, 10000);
        unlink(curvePath);
        if (!bareUp) {
            std::fprintf(stderr, "outside drag: the bare reference did not start\n");
            return 1;
        }
        sleepMs(200);
        const Window bareWindow = windowAt(dpy, BARE_AT);
        rows[s].identical = bareWindow != None && samePixels(dpy, canvas, bareWindow);
        Row& row = rows[s];
        // Lag is one event per round, a frame's phase more than the program's speed, and its
        // goal leaves a frame's margin: printed with its spread and judged on it, but left out of
        // what must settle, or every size would run to its cap.
        RoundRule rule(set.minRounds, set.maxRounds, set.maxSecondsPerSize, ROUND_TOLERANCE);
        const std::uint64_t roundsStart = monotonicNs();
        for (int r = 0; row.stop == Stop::No; ++r) {
            for (int j = 0; j < 2; ++j) {
                const int which = (r + j) % 2;  // 0 editor, 1 bare; the order alternates
                Program& prog = which == 0 ? editor : bare;
                const Spot at = which == 0 ? origin : BARE_AT;
                const Figures f = measureDrag(in, prog, at, setup.press, closed, set.pacedSeconds);
                if (!f.ok) {
                    std::fprintf(stderr, "outside drag: %s stopped drawing at n = %d\n",
                                 which == 0 ? "the editor" : "the bare reference", n);
                    return 1;
                }
                row.response[which].push_back(median(f.response));
                row.p90[which].push_back(percentile(f.response, 0.9));
                row.fps[which].push_back(f.fps);
                row.lag[which].push_back(f.lagMs);
                row.cpu[which].push_back(f.cpuMsPerFrame);
                row.stalls[which] += f.stalls;
            }
            // One frame: the bare reference's own time per frame in this pair.
            const double bareFrame = row.response[1].back();
            row.responseRatio.push_back(ratioOf(row.response[0].back(), row.response[1].back()));
            row.fpsRatio.push_back(ratioOf(row.fps[0].back(), row.fps[1].back()));
            row.lagRatio.push_back(ratioOf(row.lag[0].back(), row.lag[1].back() + bareFrame));
            row.stop = rule.after({spreadOf(row.responseRatio), spreadOf(row.fpsRatio)},
                                  msSince(roundsStart, monotonicNs()) / 1e3);
        }
        if (n == MEMORY_SIZE) {
            memory[0] = memoryAfterDrags(in, editor, origin, setup.press, MEMORY_DRAGS);
            memory[1] = memoryAfterDrags(in, bare, BARE_AT, setup.press, MEMORY_DRAGS);
        }
        bare.stop();
        editor.stop();
        sleepMs(200);
    }

    // Start-up in pairs, one run of each program, which goes first alternating.
    std::vector<double> startEditor, startMinimal, startRatio;
    RoundRule startRule(set.startupMinPairs, set.startupMaxPairs, set.startupMaxSeconds,
                        ROUND_TOLERANCE);
    const std::uint64_t startupStart = monotonicNs();
    Stop startStop = Stop::No;
    for (int i = 0; startStop == Stop::No; ++i) {
        double ms[2];
        for (int j = 0; j < 2; ++j) {
            const int which = (i + j) % 2;
            ms[which] = startupOnce(which == 0 ? editorExe : minimalExe, server.display, preload);
        }
        startEditor.push_back(ms[0]);
        startMinimal.push_back(ms[1]);
        startRatio.push_back(ratioOf(ms[0], ms[1]));
        startStop =
            startRule.after({spreadOf(startRatio)}, msSince(startupStart, monotonicNs()) / 1e3);
    }

    std::printf(
        "\n| n | response per motion, editor / bare (ms) | ratio | fps at 200 motions/s, "
        "editor / bare | ratio | lag after the last motion, editor / bare (ms) | lag / (bare + "
        "frame) | CPU per frame, editor / bare (ms) | rounds | same pixels |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    bool responseMet = true, fpsMet = true, lagMet = true;
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        const Row& row = rows[s];
        if (row.response[0].empty()) continue;
        const Spread response = spreadOf(row.responseRatio);
        const Spread fps = spreadOf(row.fpsRatio);
        const Spread lag = spreadOf(row.lagRatio);
        responseMet = responseMet && goalMet(response, RESPONSE_GOAL);
        fpsMet = fpsMet && goalMet(fps, FPS_GOAL);
        lagMet = lagMet && goalMet(lag, LAG_GOAL);
        std::printf(
            "| %d | %.2f (p90 %.1f) / %.2f (p90 %.1f) | %s | %.1f / %.1f | %s | %.1f / %.1f | %s | "
            "%.2f / %.2f | %s | %s |\n",
            SIZES[s], median(row.response[0]), median(row.p90[0]), median(row.response[1]),
            median(row.p90[1]), formatSpread(response, "%.2f").c_str(), median(row.fps[0]),
            median(row.fps[1]), formatSpread(fps, "%.2f").c_str(), median(row.lag[0]),
            median(row.lag[1]), formatSpread(lag, "%.2f").c_str(), median(row.cpu[0]),
            median(row.cpu[1]),
            formatRounds(static_cast<int>(row.responseRatio.size()), row.stop).c_str(),
            row.identical ? "yes" : "NO");
    }
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        for (int which = 0; which < 2; ++which) {
            if (rows[s].stalls[which] == 0) continue;
            std::printf("n = %d: %d closed-loop motions of the %s brought no frame within 1 s\n",
                        SIZES[s], rows[s].stalls[which], which == 0 ? "editor" : "bare reference");
        }
    }
    if (!std::isnan(memory[0].after)) {
        std::printf(
            "\nresident memory at %d points before / after %d drags, each a step of the editor's "
            "history: editor %.1f / %.1f MiB (+%.2f), bare reference %.1f / %.1f MiB (+%.2f)\n",
            MEMORY_SIZE, MEMORY_DRAGS, memory[0].before, memory[0].after,
            memory[0].after - memory[0].before, memory[1].before, memory[1].after,
            memory[1].after - memory[1].before);
    }
    const Spread startup = spreadOf(startRatio);
    std::printf(
        "\nstart-up to the first swap: editor %.1f ms, minimal program %.1f ms, ratio %s "
        "(alternating pairs: %s)\n",
        median(startEditor), median(startMinimal), formatSpread(startup, "%.2f").c_str(),
        formatRounds(static_cast<int>(startRatio.size()), startStop).c_str());
    std::printf(
        "goals, each at the pairs' median and worse quartile: response within 1.2 x bare %s; fps "
        "at least 0.9 x bare %s; lag within bare + one frame %s; start-up within 1.15 x minimal "
        "%s\n",
        verdict(responseMet), verdict(fpsMet), verdict(lagMet),
        verdict(goalMet(startup, STARTUP_GOAL)));
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(),
                loadAverage().c_str());
    XCloseDisplay(dpy);
    return 0;
}
