#include "DragRound.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "ProcessMemory.h"
#include "SwapLog.h"

namespace {

constexpr double PACE_MS = 5.0;
// A pause of the user's, longer than the editor waits before it gives back what its frames freed.
constexpr double REST_MS = 1500;

// The n-th pointer position of a drag around `press`: a small circle, never twice the same pixel
// in a row.
Spot pathAt(Spot press, int k) {
    const double a = 0.45 * k;
    return {press.x + static_cast<int>(std::lround(24 * std::cos(a))) - 24,
            press.y + static_cast<int>(std::lround(24 * std::sin(a)))};
}

}  // namespace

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
    const double faultsBefore = prog.minorFaults();
    const std::uint64_t closedFirstSwap = prog.swaps.count();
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
    const std::uint64_t closedFrames = prog.swaps.count() - closedFirstSwap;
    if (closedFrames > 0) {
        fig.faultsPerFrame =
            (prog.minorFaults() - faultsBefore) / static_cast<double>(closedFrames);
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

namespace {

// The canvas's pixels as the X server holds them.
std::vector<unsigned long> pixelsOf(Display* dpy, Window canvas) {
    std::vector<unsigned long> pixels;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, canvas, &wa)) return pixels;
    XImage* image = XGetImage(dpy, canvas, 0, 0, static_cast<unsigned>(wa.width),
                              static_cast<unsigned>(wa.height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int y = 0; y < wa.height; ++y) {
        for (int x = 0; x < wa.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    }
    XDestroyImage(image);
    return pixels;
}

// The drag's i-th place, relative to its first: a serpentine up a grid 3 px apart, so that the
// point is never twice at the same place and the pixels before the first drag come back only
// when every step is undone.
Spot gridStep(int i) {
    constexpr int COLUMNS = 32;
    const int row = i / COLUMNS;
    const int column = row % 2 == 0 ? i % COLUMNS : COLUMNS - 1 - i % COLUMNS;
    return {3 * column, -3 * row};
}

}  // namespace

// Steps as the editor's history records them: each a drag from press to release that leaves the
// point a few pixels from where the last one left it, the next press at once where it left it, as
// a user drags a point on by a few short pulls.
Memory memoryAfterDrags(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int drags,
                        Window canvas) {
    Memory m;
    const Spot start = {origin.x + pressInCanvas.x, origin.y + pressInCanvas.y};
    in.move(start.x, start.y);
    XSync(in.dpy, False);
    sleepMs(100);
    const std::vector<unsigned long> before =
        canvas != None ? pixelsOf(in.dpy, canvas) : std::vector<unsigned long>();
    m.before = residentMiB(prog.pid);
    for (int i = 0; i < drags; ++i) {
        const Spot from = gridStep(i);
        const Spot by = gridStep(i + 1);
        in.move(start.x + from.x, start.y + from.y);
        in.button(true);
        const std::uint64_t seen = prog.swaps.count();
        in.move(start.x + by.x, start.y + by.y);
        prog.swaps.waitBeyond(seen, 3000);
        in.button(false);
    }
    XSync(in.dpy, False);
    sleepMs(300);
    m.after = residentMiB(prog.pid);
    if (canvas == None || before.empty()) return m;
    // Undone one at a time, each waited for, until the canvas is as it was.
    for (int undone = 1; undone <= drags + 20; ++undone) {
        const std::uint64_t seen = prog.swaps.count();
        in.key(XK_z, true);
        if (!prog.swaps.waitBeyond(seen, 2000)) break;
        sleepMs(2);
        if (pixelsOf(in.dpy, canvas) == before) {
            m.steps = undone;
            break;
        }
    }
    return m;
}

KeyLag keyLag(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int keys) {
    KeyLag lag;
    const Spot at = {origin.x + pressInCanvas.x, origin.y + pressInCanvas.y};
    // A click on the point gives the canvas the focus and puts its cursor there.
    in.click(at.x, at.y);
    sleepMs(300);
    in.key(XK_space);
    XSync(in.dpy, False);
    sleepMs(300);
    const std::uint64_t first = prog.swaps.count();
    std::uint64_t lastSent = monotonicNs();
    for (int i = 0; i < keys; ++i) {
        in.key(XK_Right);
        lastSent = monotonicNs();
        sleepMs(10);
    }
    // Over once no frame has come for a second, or after 30 s at most.
    std::uint64_t seen = prog.swaps.count();
    std::uint64_t quietSince = monotonicNs();
    while (msSince(quietSince, monotonicNs()) < 1000 && msSince(lastSent, monotonicNs()) < 30000) {
        sleepMs(1);
        const std::uint64_t c = prog.swaps.count();
        if (c != seen) {
            seen = c;
            quietSince = monotonicNs();
        }
    }
    lag.frames = static_cast<int>(seen - first);
    if (seen > first) lag.ms = std::max(0.0, msSince(lastSent, prog.swaps.after(seen - 1)));
    in.key(XK_Escape);
    XSync(in.dpy, False);
    sleepMs(200);
    return lag;
}

namespace {

// `cycle` done `warm`, `first` more and `all` in total times, the memory read after a rest each
// time; stops where a cycle brought no frame.
template <typename Cycle>
CycleMemory memoryOver(Program& prog, int warm, int first, int all, Cycle cycle) {
    CycleMemory m;
    const auto cycles = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (!cycle()) return false;
        }
        return true;
    };
    // Read once the program has rested, as a user's pause lets it.
    const auto rested = [&] {
        sleepMs(REST_MS);
        return residentMiB(prog.pid);
    };
    if (!cycles(warm)) return m;
    m.warm = rested();
    m.warmMappings = residentByMapping(prog.pid);
    if (!cycles(first)) return m;
    m.first = rested();
    if (!cycles(all - first)) return m;
    m.all = rested();
    m.endMappings = residentByMapping(prog.pid);
    return m;
}

}  // namespace

CycleMemory memoryOverCycles(Input& in, Program& prog, int warm, int first, int all) {
    return memoryOver(prog, warm, first, all, [&] {
        for (const unsigned long key : {XK_z, XK_y}) {
            const std::uint64_t seen = prog.swaps.count();
            in.key(key, true);
            if (!prog.swaps.waitBeyond(seen, 3000)) return false;
        }
        return true;
    });
}

CycleMemory memoryOverFrames(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int warm,
                             int first, int all) {
    const Spot start = {origin.x + pressInCanvas.x, origin.y + pressInCanvas.y};
    in.move(start.x, start.y);
    in.button(true);
    XSync(in.dpy, False);
    sleepMs(100);
    // Back and forth between two places, as undo and redo go between two curves.
    const CycleMemory m = memoryOver(prog, warm, first, all, [&] {
        for (const int dx : {3, 0}) {
            const std::uint64_t seen = prog.swaps.count();
            in.move(start.x + dx, start.y);
            if (!prog.swaps.waitBeyond(seen, 3000)) return false;
        }
        return true;
    });
    in.button(false);
    XSync(in.dpy, False);
    return m;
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
