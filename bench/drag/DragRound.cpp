#include "DragRound.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "SwapLog.h"

namespace {

constexpr double PACE_MS = 5.0;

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

double startupOnce(const std::string& exe, const std::string& display, const std::string& preload) {
    Program p;
    const std::uint64_t spawned = monotonicNs();
    if (!p.start({exe}, display, preload)) return NAN;
    if (!p.swaps.waitBeyond(0, 10000)) return NAN;
    const double ms = msSince(spawned, p.swaps.after(0));
    p.stop();
    return ms;
}
