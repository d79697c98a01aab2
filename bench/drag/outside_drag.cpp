// The drag as the user feels it, measured from outside: the real editor and a bare Xlib + GLX +
// GLU reference run in a private Xvfb, fed the same real XTest input, every frame timed at its
// buffer swap by the swap timer library loaded into both. Prints medians and ratios.
//
// Usage: outside_drag [--quick] [--n=N] [--zoom=NOTCHES] [--cycles] [--runs=R]
//   --quick (or BSPLINE_BENCH_QUICK=1): fewer rounds and shorter phases; --n=N: that size only;
//   --zoom=NOTCHES: the editor zoomed in by that many wheel notches over the point it drags (10
//   for scale 10, 20 for 100), the bare reference drawing the same view; --cycles: only the
//   memory over a long session of undo and redo; --runs=R: that session R times (3, quick 1).
//
// Editor and bare reference are measured in alternating rounds; each pair of rounds gives one
// ratio per figure, printed as the pairs' median with their quartiles. Rounds go on until the
// quartiles stay within a few per cent of the median, or a cap ends them, and a goal counts as
// met only when the median and the worse quartile both meet it.
//
// The harness (the X server, the programs started in it, their swap records and the input) is in
// Harness.h; bringing both programs to the same curve in DragSetup.h; what one round measures in
// DragRound.h. This file holds the rounds, their statistics and the report.

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "DragRound.h"
#include "DragSetup.h"
#include "Harness.h"
#include "PairedRounds.h"
#include "SwapLog.h"
#include "View.h"

namespace {

constexpr int SIZES[] = {5, 98, 770, 3074, 4996};

// The resident memory of both programs at 3074 points, before and after a thousand drags.
constexpr int MEMORY_SIZE = 3074;
constexpr int MEMORY_DRAGS = 1000;
// Then the arrow keys at 100 a second on a point the keyboard picked there.
constexpr int LAG_KEYS = 200;
// And a long session's undo and redo of the refinement to that size, in a fresh editor.
constexpr int CYCLES_WARM = 20;
constexpr int CYCLES_FIRST = 1000;
constexpr int CYCLES_ALL = 5000;

struct Settings {
    bool quick = false;
    int only = 0;  // the one size measured, or 0 for all
    int zoom = 0;  // wheel notches zoomed in
    bool cyclesOnly = false;
    // Runs of the long session, each a fresh editor and a fresh bare reference.
    int cycleRuns = 3;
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

Settings settingsFrom(int argc, char** argv) {
    Settings set;
    const char* quickVariable = std::getenv("BSPLINE_BENCH_QUICK");
    set.quick = quickVariable != nullptr && quickVariable[0] != '\0' &&
                std::strcmp(quickVariable, "0") != 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) set.quick = true;
        if (std::strncmp(argv[i], "--n=", 4) == 0) set.only = std::atoi(argv[i] + 4);
        if (std::strncmp(argv[i], "--zoom=", 7) == 0) set.zoom = std::atoi(argv[i] + 7);
        if (std::strcmp(argv[i], "--cycles") == 0) set.cyclesOnly = true;
    }
    if (set.quick) {
        set.minRounds = 3;
        set.maxRounds = 5;
        set.maxSecondsPerSize = 15.0;
        set.closedMotions = 60;
        set.closedMotionsLarge = 25;
        set.pacedSeconds = 0.5;
        set.startupMinPairs = 4;
        set.startupMaxPairs = 8;
        set.startupMaxSeconds = 10.0;
        set.cycleRuns = 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            set.cycleRuns = std::max(1, std::atoi(argv[i] + 7));
        }
    }
    return set;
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

double ratioOf(double editor, double bare) { return bare > 0 ? editor / bare : NAN; }

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// One size's rounds: index 0 the editor, 1 the bare reference.
struct Row {
    std::vector<double> response[2], p90[2], fps[2], lag[2], cpu[2], faults[2];
    // One per pair of rounds, editor against bare.
    std::vector<double> responseRatio, fpsRatio, lagRatio;
    Stop stop = Stop::No;
    bool identical = false;
    int stalls[2] = {0, 0};
};

// Both programs at n points, in alternating pairs of rounds until the rule ends them; then, at
// MEMORY_SIZE, their memory. False, said on stderr, if either could not be set up or stopped
// drawing.
bool measureSize(int n, const Settings& set, const Executables& exe, const std::string& display,
                 Input& in, Row& row, std::array<Memory, 2>& memory, KeyLag& keys) {
    Setup setup = plan(n);
    zoomIn(setup, set.zoom);
    const int closed = n >= 3074 ? set.closedMotionsLarge : set.closedMotions;
    Program editor;
    EditorView view;
    if (!startEditor(editor, setup, exe, display, in, view)) return false;
    Program bare;
    if (!startBare(bare, setup, exe, display)) return false;
    // The pointer over the canvas, as a user's hand on the mouse: the canvas then hides the
    // keyboard's cursor, which the bare reference has not.
    in.move(view.origin.x + SIDE / 2, view.origin.y + SIDE / 2);
    XSync(in.dpy, False);
    sleepMs(200);
    row.identical = sameAsBare(in.dpy, view.canvas);
    // Lag is one event per round, a frame's phase more than the program's speed, and its
    // goal leaves a frame's margin: printed with its spread and judged on it, but left out of
    // what must settle, or every size would run to its cap.
    RoundRule rule(set.minRounds, set.maxRounds, set.maxSecondsPerSize, ROUND_TOLERANCE);
    const std::uint64_t roundsStart = monotonicNs();
    for (int r = 0; row.stop == Stop::No; ++r) {
        for (int j = 0; j < 2; ++j) {
            const int which = (r + j) % 2;  // 0 editor, 1 bare; the order alternates
            Program& prog = which == 0 ? editor : bare;
            const Spot at = which == 0 ? view.origin : BARE_AT;
            const Figures f = measureDrag(in, prog, at, setup.press, closed, set.pacedSeconds);
            if (!f.ok) {
                std::fprintf(stderr, "outside drag: %s stopped drawing at n = %d\n",
                             which == 0 ? "the editor" : "the bare reference", n);
                return false;
            }
            row.response[which].push_back(median(f.response));
            row.p90[which].push_back(percentile(f.response, 0.9));
            row.fps[which].push_back(f.fps);
            row.lag[which].push_back(f.lagMs);
            row.cpu[which].push_back(f.cpuMsPerFrame);
            row.faults[which].push_back(f.faultsPerFrame);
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
        // The curve's first point: a press near it picks it before any other, so each drag takes
        // the point the last one left.
        const CtrlPoint& first = setup.curve->ctrlPoints[0];
        View shown(SIDE, SIDE);
        if (set.zoom > 0) shown.zoomAround(set.zoom, setup.wheelAt.x, setup.wheelAt.y);
        const PixelPoint pixel = shown.toPixel(first.x, first.y);
        const Spot firstAt = {static_cast<int>(std::lround(pixel.x)),
                              static_cast<int>(std::lround(pixel.y))};
        memory[0] = memoryAfterDrags(in, editor, view.origin, firstAt, MEMORY_DRAGS, view.canvas);
        memory[1] = memoryAfterDrags(in, bare, BARE_AT, firstAt, MEMORY_DRAGS);
        keys = keyLag(in, editor, view.origin, setup.press, LAG_KEYS);
    }
    bare.stop();
    editor.stop();
    sleepMs(200);
    return true;
}

// A fresh editor brought to MEMORY_SIZE points through its window, its last step the refinement
// to it, undone and redone again and again; then the bare reference drawing the same curve as
// many times, read at the same moments. False, said on stderr, if either could not be set up.
bool measureCycles(const Executables& exe, const std::string& display, Input& in,
                   std::array<CycleMemory, 2>& memory) {
    const Setup setup = plan(MEMORY_SIZE);
    Program editor;
    EditorView view;
    if (!startEditor(editor, setup, exe, display, in, view)) return false;
    memory[0] = memoryOverCycles(in, editor, CYCLES_WARM, CYCLES_FIRST, CYCLES_ALL);
    editor.stop();
    Program bare;
    if (!startBare(bare, setup, exe, display)) return false;
    memory[1] =
        memoryOverFrames(in, bare, BARE_AT, setup.press, CYCLES_WARM, CYCLES_FIRST, CYCLES_ALL);
    bare.stop();
    return true;
}

// What grew by a MiB or more from after the warm cycles to the end, mapping by mapping.
std::string mappingsGrown(const CycleMemory& m) {
    std::string grown;
    for (const MappedResident& end : m.endMappings) {
        double before = 0;
        for (const MappedResident& w : m.warmMappings) {
            if (w.what == end.what) before = w.mib;
        }
        if (std::fabs(end.mib - before) < 1.0) continue;
        char item[200];
        std::snprintf(item, sizeof item, "%s%s %+.1f", grown.empty() ? "" : ", ", end.what.c_str(),
                      end.mib - before);
        grown += item;
    }
    return grown.empty() ? "none" : grown;
}

void printCycleRun(int run, const std::array<CycleMemory, 2>& m) {
    const char* names[2] = {"editor", "bare"};
    for (int which = 0; which < 2; ++which) {
        std::printf(
            "  run %d, %s: %.1f MiB after %d cycles, %+.1f over the next %d, %+.1f over %d; "
            "grown by mapping (MiB): %s\n",
            run + 1, names[which], m[which].warm, CYCLES_WARM, m[which].first - m[which].warm,
            CYCLES_FIRST, m[which].all - m[which].warm, CYCLES_ALL,
            mappingsGrown(m[which]).c_str());
    }
    std::fflush(stdout);
}

// Median [lowest-highest] of one figure over the runs.
std::string spreadOver(const std::vector<double>& v) {
    if (v.empty()) return "-";
    char text[100];
    std::snprintf(text, sizeof text, "%.1f [%.1f-%.1f]", median(v),
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return text;
}

void printCycles(const std::vector<std::array<CycleMemory, 2>>& runs) {
    std::vector<double> warm[2], first[2], all[2], end[2], ratio;
    for (const auto& m : runs) {
        for (int which = 0; which < 2; ++which) {
            warm[which].push_back(m[which].warm);
            first[which].push_back(m[which].first - m[which].warm);
            all[which].push_back(m[which].all - m[which].warm);
            end[which].push_back(m[which].all);
        }
        ratio.push_back(ratioOf(m[0].all, m[1].all));
    }
    std::printf(
        "\nresident memory at %d points over undo and redo of the refinement to it, each waited "
        "for, and the bare reference drawing the same curve as often; median [lowest-highest] "
        "of %zu runs, MiB:\n",
        MEMORY_SIZE, runs.size());
    const char* names[2] = {"editor", "bare reference"};
    for (int which = 0; which < 2; ++which) {
        std::printf("  %s: %s after %d cycles, %s over the next %d, %s over %d, %s at the end\n",
                    names[which], spreadOver(warm[which]).c_str(), CYCLES_WARM,
                    spreadOver(first[which]).c_str(), CYCLES_FIRST, spreadOver(all[which]).c_str(),
                    CYCLES_ALL, spreadOver(end[which]).c_str());
    }
    std::printf("  editor / bare at the end: %.2f [%.2f-%.2f]\n", median(ratio),
                *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
}

struct Startup {
    std::vector<double> editor, minimal, ratio;
    Stop stop = Stop::No;
};

// Start-up in pairs, one run of each program, which goes first alternating.
Startup measureStartup(const Settings& set, const Executables& exe, const std::string& display) {
    Startup st;
    RoundRule rule(set.startupMinPairs, set.startupMaxPairs, set.startupMaxSeconds,
                   ROUND_TOLERANCE);
    const std::uint64_t startupStart = monotonicNs();
    for (int i = 0; st.stop == Stop::No; ++i) {
        double ms[2];
        for (int j = 0; j < 2; ++j) {
            const int which = (i + j) % 2;
            ms[which] = startupOnce(which == 0 ? exe.editor : exe.minimal, display, exe.swapTimer);
        }
        st.editor.push_back(ms[0]);
        st.minimal.push_back(ms[1]);
        st.ratio.push_back(ratioOf(ms[0], ms[1]));
        st.stop = rule.after({spreadOf(st.ratio)}, msSince(startupStart, monotonicNs()) / 1e3);
    }
    return st;
}

void printHeader(const std::string& display, const Settings& set) {
    std::printf(
        "\nOutside drag: real editor and bare Xlib+GLX+GLU reference in Xvfb %s, XTest input,\n"
        "frames timed at glXSwapBuffers; editor and bare in alternating pairs of rounds, %d to "
        "%d per size (or %.0f s), until the pairs' quartiles stay within %.0f%% of their "
        "median%s; view at scale %g%s\n",
        display.c_str(), set.minRounds, set.maxRounds, set.maxSecondsPerSize,
        100.0 * ROUND_TOLERANCE, set.quick ? " (quick)" : "", zoomScale(set.zoom),
        set.zoom > 0 ? " (zoomed with the wheel over the dragged point)" : "");
    std::fflush(stdout);
}

struct DragGoals {
    bool response = true, fps = true, lag = true;
};

// The table of the sizes measured and the motions that brought no frame; returns which goals
// every size meets.
DragGoals printTable(const std::vector<Row>& rows) {
    std::printf(
        "\n| n | response per motion, editor / bare (ms) | ratio | minor faults per frame, editor "
        "/ bare | fps at 200 motions/s, editor / bare | ratio | lag after the last motion, editor "
        "/ bare (ms) | lag / (bare + frame) | CPU per frame, editor / bare (ms) | rounds | same "
        "pixels |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n");
    DragGoals met;
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        const Row& row = rows[s];
        if (row.response[0].empty()) continue;
        const Spread response = spreadOf(row.responseRatio);
        const Spread fps = spreadOf(row.fpsRatio);
        const Spread lag = spreadOf(row.lagRatio);
        met.response = met.response && goalMet(response, RESPONSE_GOAL);
        met.fps = met.fps && goalMet(fps, FPS_GOAL);
        met.lag = met.lag && goalMet(lag, LAG_GOAL);
        std::printf(
            "| %d | %.2f (p90 %.1f) / %.2f (p90 %.1f) | %s | %.0f / %.0f | %.1f / %.1f | %s | %.1f "
            "/ "
            "%.1f | %s | %.2f / %.2f | %s | %s |\n",
            SIZES[s], median(row.response[0]), median(row.p90[0]), median(row.response[1]),
            median(row.p90[1]), formatSpread(response, "%.2f").c_str(), median(row.faults[0]),
            median(row.faults[1]), median(row.fps[0]), median(row.fps[1]),
            formatSpread(fps, "%.2f").c_str(), median(row.lag[0]), median(row.lag[1]),
            formatSpread(lag, "%.2f").c_str(), median(row.cpu[0]), median(row.cpu[1]),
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
    return met;
}

void printMemory(const std::array<Memory, 2>& memory, const KeyLag& keys) {
    if (std::isnan(memory[0].after)) return;
    std::printf(
        "\nresident memory at %d points before / after %d drags: editor %.1f / %.1f MiB (+%.2f), "
        "bare reference %.1f / %.1f MiB (+%.2f); editor / bare after: %.2f\n",
        MEMORY_SIZE, MEMORY_DRAGS, memory[0].before, memory[0].after,
        memory[0].after - memory[0].before, memory[1].before, memory[1].after,
        memory[1].after - memory[1].before, ratioOf(memory[0].after, memory[1].after));
    if (memory[0].steps >= 0) {
        std::printf("steps of the editor's history those drags made, undone one by one: %d\n",
                    memory[0].steps);
    } else {
        std::printf("steps of the editor's history those drags made: NOT FOUND (%d undone)\n",
                    MEMORY_DRAGS + 20);
    }
    std::printf(
        "key lag at %d points, %d arrow keys at 100 a second on a picked point: %.0f ms from "
        "the last key to the last frame, %d frames\n",
        MEMORY_SIZE, LAG_KEYS, keys.ms, keys.frames);
}

void printStartupAndGoals(const Startup& st, const DragGoals& met) {
    const Spread startup = spreadOf(st.ratio);
    std::printf(
        "\nstart-up to the first swap: editor %.1f ms, minimal program %.1f ms, ratio %s "
        "(alternating pairs: %s)\n",
        median(st.editor), median(st.minimal), formatSpread(startup, "%.2f").c_str(),
        formatRounds(static_cast<int>(st.ratio.size()), st.stop).c_str());
    std::printf(
        "goals, each at the pairs' median and worse quartile: response within 1.2 x bare %s; fps "
        "at least 0.9 x bare %s; lag within bare + one frame %s; start-up within 1.15 x minimal "
        "%s\n",
        verdict(met.response), verdict(met.fps), verdict(met.lag),
        verdict(goalMet(startup, STARTUP_GOAL)));
}

}  // namespace

int main(int argc, char** argv) {
    const Settings set = settingsFrom(argc, argv);
    const std::string loadBefore = loadAverage();
    const Executables exe = executablesIn(exeDir());

    Server server;
    if (!server.start()) {
        std::fprintf(stderr, "outside drag: cannot start Xvfb\n");
        return 2;
    }
    Display* dpy = openWithXTest(server.display);
    if (dpy == nullptr) {
        std::fprintf(stderr, "outside drag: no XTest on %s\n", server.display.c_str());
        return 2;
    }
    Input in{dpy};
    printHeader(server.display, set);

    std::vector<std::array<CycleMemory, 2>> cycles;
    const bool cyclesToo = set.cyclesOnly || set.only == 0 || set.only == MEMORY_SIZE;
    for (int run = 0; cyclesToo && run < set.cycleRuns; ++run) {
        cycles.emplace_back();
        if (!measureCycles(exe, server.display, in, cycles.back())) return 1;
        printCycleRun(run, cycles.back());
    }
    if (set.cyclesOnly) {
        printCycles(cycles);
        XCloseDisplay(dpy);
        return 0;
    }

    std::vector<Row> rows(std::size(SIZES));
    std::array<Memory, 2> memory;
    KeyLag keys;
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        if (set.only != 0 && SIZES[s] != set.only) continue;
        if (!measureSize(SIZES[s], set, exe, server.display, in, rows[s], memory, keys)) return 1;
    }
    const Startup startup = measureStartup(set, exe, server.display);

    const DragGoals met = printTable(rows);
    printMemory(memory, keys);
    if (cyclesToo) printCycles(cycles);
    printStartupAndGoals(startup, met);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(),
                loadAverage().c_str());
    XCloseDisplay(dpy);
    return 0;
}
