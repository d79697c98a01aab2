// The figures derived after the benchmarks: ratios to the references, the refinement's share,
// the allocations of the drag path, and start-up time and memory against a minimal program.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "PairedRounds.h"

// Turns the medians collected during the benchmark run into printed tables and goal verdicts, then
// takes two measurements of its own: allocations per mouse motion, and start-up against a minimal
// program. The ratio tables work purely from benchMedians(), so the benchmarks must have run
// first. The allocation report drives the live canvas with mouse events and needs the bench frame
// in place. The start-up report spawns child processes in pairs, gathers their figures per program
// and lets a RoundRule decide when there are enough.
extern char** environ;

namespace {

constexpr double DRAW_GOAL = 1.10;
constexpr double HOVER_GOAL_US = 200.0;
// A fraction, shown as a percentage only when printed. The comparison is strict, so a share of
// exactly 0.05 misses the goal.
constexpr double REFINE_SHARE_GOAL = 0.05;
constexpr double STARTUP_GOAL = 1.2;
// Start-up runs in pairs, one of each program; a pair's ratio is one round.
constexpr int STARTUP_MIN_PAIRS = 20;
constexpr int STARTUP_MAX_PAIRS = 60;
constexpr double STARTUP_MAX_SECONDS = 40.0;

// A figure of a benchmark that did not run is NaN, so that no goal counts as met without it.
double median(const std::string& name) {
    // The reporter in bench_main.cpp stores times in nanoseconds, but counters, under
    // "name.counter", just as the benchmark gave them. That is why callers divide plain times by
    // 1e3 or 1e6 and leave figures such as ".prog_ms" as they are.
    const auto& m = benchMedians();
    const auto it = m.find(name);
    return it == m.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

// Builds the key the reporter uses for a benchmark with an argument: BM_Draw and 98 give
// "BM_Draw/98".
std::string arg(const char* bench, int n) { return std::string(bench) + "/" + std::to_string(n); }

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// Takes the values by copy because sorting reorders them. An even count averages the two middle
// values, so 1, 2, 4, 9 gives 3; an empty sample gives 0.0.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// The monotonic clock is shared by all processes of the machine, so a time printed by a child can
// be subtracted from one taken here. The result needs a 64-bit long: 32 bits would overflow after
// about two seconds' worth of nanoseconds.
long nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

// The start-up phases the programs mark, in order, before the first paint.
const char* const PHASES[] = {"init", "built", "shown"};
// Sizes the per-phase arrays and bounds the loops over PHASES, so it must change together with
// that list and with the columns printed by printStartup.
constexpr int PHASE_COUNT = 3;

// The figures of one child process. Times are in ms from just before the spawn; ok stays false on
// every early return of startOnce, and the other fields count only when it is true.
struct StartupRun {
    bool ok = false;
    double ms = 0;
    double phaseMs[PHASE_COUNT] = {};
    double rssKb = 0;
    double hwmKb = 0;
};

// Runs one program that prints "first-paint <monotonic ns> <VmRSS kB> <VmHWM kB>" followed by
// "<phase> <monotonic ns>" pairs, and exits.
StartupRun startOnce(const std::string& path) {
    StartupRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so standard output must take over
    // the pipe's write end before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // The toolkit's start-up warnings would only clutter the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // Taken before the spawn, so that creating the process and loading the program count as
    // start-up time.
    const long start = nowNs();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own copy of the write end, or the read loop below would never see
    // the end of the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buf[256];
    // Reads to the end before waiting for the child: the other way round, a child with more output
    // than the pipe holds would block while the parent waited for it. One read may bring only part
    // of a line, hence the gathering in text.
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, got);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long painted = 0;
    long rss = 0;
    long hwm = 0;
    int used = 0;
    // The count stored by %n is not part of sscanf's return value, so three conversions mean a
    // complete first line. A child that was killed or exited with an error is rejected even if it
    // printed its figures.
    if (std::sscanf(text.c_str(), "first-paint %ld %ld %ld%n", &painted, &rss, &hwm, &used) != 3 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return run;
    }
    run.ok = true;
    run.ms = (painted - start) / 1e6;
    run.rssKb = static_cast<double>(rss);
    run.hwmKb = static_cast<double>(hwm);
    const char* rest = text.c_str() + used;
    char phase[32];
    long at = 0;
    int more = 0;
    // Each pass takes one name and time and moves rest past them by the count from %n; the first
    // text that is not such a pair ends the loop. The width of 31 leaves room for the terminator
    // in phase. Names not in PHASES are ignored, and a phase that was not printed stays at 0.
    while (std::sscanf(rest, " %31s %ld%n", phase, &at, &more) == 2) {
        for (int i = 0; i < PHASE_COUNT; ++i) {
            if (std::strcmp(phase, PHASES[i]) == 0) run.phaseMs[i] = (at - start) / 1e6;
        }
        rest += more;
    }
    return run;
}

std::string besideSelf(const char* name) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink writes no terminator, so the string is built from the returned length.
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(".");
    // Keeps the final slash. If the link could not be read, "." has no slash: npos + 1 wraps to 0,
    // the directory becomes empty and the name is taken relative to the working directory.
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    return dir + name;
}

// A paired benchmark's ratio with its spread, NaN when it did not run.
Spread ratioOf(const std::string& name) {
    const double rounds = median(name + ".rounds");
    // Counters are doubles, so the round count has to be tested for NaN before the cast;
    // converting NaN to int is undefined.
    return {median(name + ".ratio"), median(name + ".ratio_q1"), median(name + ".ratio_q3"),
            std::isnan(rounds) ? 0 : static_cast<int>(rounds)};
}

std::string roundsOf(const std::string& name) {
    const double rounds = median(name + ".rounds");
    if (std::isnan(rounds)) return "-";
    // The reason for stopping travels as a counter too, and is turned back from its number into a
    // Stop here.
    return formatRounds(static_cast<int>(rounds), static_cast<Stop>(median(name + ".stop")));
}

}  // namespace

// Each paired benchmark supplies both of its columns, bare and program, so a ratio is shown beside
// the bare times from its own rounds.
void printRatios() {
    std::printf(
        "\nRedraw and drag against the bare GL/GLU paint, in paired rounds (medians, ms; ratio: "
        "median [quartiles] of the rounds' ratios)\n");
    std::printf("%6s %8s %8s %20s %11s %8s %8s %20s %11s %8s\n", "n", "bare", "Draw", "ratio",
                "rounds", "bare", "drag", "ratio", "rounds", "goal");
    const Goal goal{DRAW_GOAL, true};
    const auto row = [&](const char* label, const std::string& draw, const std::string& drag) {
        const Spread drawRatio = ratioOf(draw);
        // The floor row has no drag benchmark. It gets a zero spread, as a lookup under an empty
        // name would find nothing and yield NaN.
        const Spread dragRatio = drag.empty() ? Spread{0.0, 0.0, 0.0, 0} : ratioOf(drag);
        const bool met = goalMet(drawRatio, goal) && goalMet(dragRatio, goal);
        std::printf("%6s %8.3f %8.3f %20s %11s", label, median(draw + ".bare_ms"),
                    median(draw + ".prog_ms"), formatSpread(drawRatio, "%.3f").c_str(),
                    roundsOf(draw).c_str());
        if (drag.empty()) {
            std::printf(" %8s %8s %20s %11s", "-", "-", "-", "-");
        } else {
            std::printf(" %8.3f %8.3f %20s %11s", median(drag + ".bare_ms"),
                        median(drag + ".prog_ms"), formatSpread(dragRatio, "%.3f").c_str(),
                        roundsOf(drag).c_str());
        }
        std::printf(" %8s\n", verdict(met));
    };
    row("floor", "BM_Floor", "");
    for (int n : BENCH_SIZES) row(std::to_string(n).c_str(), arg("BM_Draw", n), arg("BM_Drag", n));
    std::printf(
        "goal: ratio <= %.2f at its median and upper quartile; rounds end once the quartiles stay "
        "within %.0f%% of the median (cap: %d rounds or %.0f s)\n",
        DRAW_GOAL, 100.0 * ROUND_TOLERANCE, MAX_ROUNDS, MAX_SECONDS);

    std::printf(
        "\nWhere the small scenes' time goes: excess over the interleaved bare paint (ms)\n");
    std::printf("%6s %12s %12s %14s %12s\n", "n", "Paint alone", "Draw", "drag, no label", "drag");
    for (int n : {5, 98}) {
        // A difference in ms rather than a ratio: 0.9 for the program against 0.7 for the bare
        // paint gives 0.2. On small scenes this shows fixed costs that do not grow with the
        // points.
        const auto excess = [&](const char* bench) {
            const std::string name = arg(bench, n);
            return median(name + ".prog_ms") - median(name + ".bare_ms");
        };
        std::printf("%6d %12.3f %12.3f %14.3f %12.3f\n", n, excess("BM_PaintOnly"),
                    excess("BM_Draw"), excess("BM_DragNoReadout"), excess("BM_Drag"));
    }
    // The second figure subtracts the median of a plain sync, leaving what the device context adds
    // to it.
    std::printf("a wxClientDC made and dropped: %.1f us; with the X server's part: %.1f us\n",
                median("BM_ClientDC/0") / 1e3,
                (median("BM_ClientDC/1") - median("BM_XSync")) / 1e3);

    std::printf("\n\"Unif. Ref.\" command and its arithmetic alone\n");
    std::printf("%6s %12s %14s %14s %12s %10s\n", "n", "from", "command ms", "arithmetic us",
                "ns/point", "share");
    for (int n : BENCH_SIZES) {
        // A refinement turns p points into 2p - 2, so the count before it is (n + 2) / 2: 98 comes
        // from 50 and 4996 from 2499. The size 5 is the exception, being itself the starting
        // count, and its row is labelled 8.
        const int from = n == 5 ? 5 : (n + 2) / 2;
        const double command = median(arg("BM_UnifRef", n));
        const double arithmetic = median(arg("BM_RefineArithmetic", n));
        std::printf("%6d %12d %14.3f %14.3f %12.2f %9.3f%%\n", n == 5 ? 8 : n, from, command / 1e6,
                    arithmetic / 1e3, arithmetic / from, 100.0 * arithmetic / command);
    }
    // If either benchmark did not run the share is NaN, the comparison is false and the verdict is
    // not met.
    const double share = median("BM_RefineArithmetic/4996") / median("BM_UnifRef/4996");
    std::printf("share of the arithmetic at 4996 points: %.3f%% (goal < %.0f%%): %s\n",
                100.0 * share, 100.0 * REFINE_SHARE_GOAL, verdict(share < REFINE_SHARE_GOAL));

    const double hover = median("BM_Hover/4996") / 1e3;
    std::printf("\nmotion without a button at 4996 points: %.1f us (goal < %.0f us): %s\n", hover,
                HOVER_GOAL_US, verdict(hover < HOVER_GOAL_US));
}

// Counts first and traces afterwards, in separate batches of motions, so that tracing is off while
// the per-event averages are taken. The left button stays down from the first press until the drag
// part is done.
void printAllocations() {
    MyGLCanvas& canvas = *benchCanvas();
    constexpr int MOTIONS = 20;
    showCurve(canvas, 4996);
    // The middle one of the 4996 control points; the press must land on it for the motions to drag
    // it.
    const wxPoint at = pixelOf(canvas, canvas.curve.ctrlPoints[2498]);
    sendMouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y, true);
    // The first motions may grow buffers that later ones reuse.
    for (int i = 0; i < 5; ++i) sendMouse(canvas, wxEVT_MOTION, at.x + (i & 1), at.y, true);
    long before = allocationsHere();
    for (int i = 0; i < MOTIONS; ++i) sendMouse(canvas, wxEVT_MOTION, at.x + (i & 1), at.y, true);
    // An average over the batch: 30 allocations in 20 motions print as 1.5.
    const double perDrag = static_cast<double>(allocationsHere() - before) / MOTIONS;

    std::printf("\nAllocations (operator new, this thread) per motion event at 4996 points\n");
    std::printf("held left drag: %.1f per event\n", perDrag);
    traceAllocations(true);
    sendMouse(canvas, wxEVT_MOTION, at.x + 1, at.y, true);
    sendMouse(canvas, wxEVT_MOTION, at.x, at.y, true);
    traceAllocations(false);
    // The returned count is what the final verdict tests, so allocations that show up only in the
    // per-event averages do not fail it.
    const int ownDrag = reportTracedAllocations("2 drag motions");
    sendMouse(canvas, wxEVT_LEFT_UP, at.x, at.y, false);

    before = allocationsHere();
    for (int i = 0; i < MOTIONS; ++i) sendMouse(canvas, wxEVT_MOTION, 200 + (i & 1), 300, false);
    std::printf("no button: %.1f per event\n",
                static_cast<double>(allocationsHere() - before) / MOTIONS);
    traceAllocations(true);
    for (int i = 0; i < MOTIONS; ++i) sendMouse(canvas, wxEVT_MOTION, 200 + (i & 1), 300, false);
    traceAllocations(false);
    const int ownHover = reportTracedAllocations("20 motions without a button");
    std::printf("no allocation by the program's own code: %s\n",
                verdict(ownDrag == 0 && ownHover == 0));
}

void printStartup() {
    struct Series {
        const char* name = "";
        std::string path;
        std::vector<double> ms, phase[PHASE_COUNT], rss, hwm;
        // Drops a failed run whole, so all the vectors keep the same length and ms.size() is the
        // number of successful runs.
        void add(const StartupRun& r) {
            if (!r.ok) return;
            ms.push_back(r.ms);
            for (int i = 0; i < PHASE_COUNT; ++i) phase[i].push_back(r.phaseMs[i]);
            rss.push_back(r.rssKb);
            hwm.push_back(r.hwmKb);
        }
    };
    Series series[2];
    series[0].name = "editor";
    series[0].path = besideSelf("startup_editor");
    series[1].name = "minimal";
    series[1].path = besideSelf("startup_minimal");
    // Alternating, which goes first too, so that a slow spell of the machine hits both alike. A
    // pair with a failed run gives no ratio; the runs column shows how many succeeded.
    std::vector<double> ratios;
    RoundRule rule(STARTUP_MIN_PAIRS, STARTUP_MAX_PAIRS, STARTUP_MAX_SECONDS, ROUND_TOLERANCE);
    const long start = nowNs();
    Stop stop = Stop::No;
    for (int pair = 0; stop == Stop::No; ++pair) {
        StartupRun runs[2];
        for (int j = 0; j < 2; ++j) {
            // Pair 0 starts the editor first, pair 1 the minimal program, and so on in turn.
            const int which = (pair + j) % 2;
            runs[which] = startOnce(series[which].path);
            series[which].add(runs[which]);
        }
        // Dividing within the pair, before any median, cancels a slowness that both runs shared:
        // 300 ms over 250 ms gives 1.2 just as 600 over 500 does.
        if (runs[0].ok && runs[1].ok) ratios.push_back(runs[0].ms / runs[1].ms);
        // The loop has no bound of its own and goes on until the rule returns something other than
        // Stop::No. It is given the spread of all ratios so far and the elapsed seconds.
        stop = rule.after({spreadOf(ratios)}, (nowNs() - start) / 1e9);
    }
    const Spread timeRatio = spreadOf(ratios);
    std::printf(
        "\nStart-up from process start, medians (ms; memory at the first paint, kB); pairs of "
        "runs: %s\n",
        formatRounds(static_cast<int>(ratios.size()), stop).c_str());
    std::printf("%-8s %5s %10s %10s %10s %12s %10s %10s\n", "program", "runs", "OnInit", "built",
                "shown", "first paint", "VmRSS", "VmHWM");
    for (Series& s : series) {
        std::printf("%-8s %5zu %10.1f %10.1f %10.1f %12.1f %10.0f %10.0f\n", s.name, s.ms.size(),
                    median(s.phase[0]), median(s.phase[1]), median(s.phase[2]), median(s.ms),
                    median(s.rss), median(s.hwm));
    }
    const double curveKb = sizeof(BSplineCurve) / 1024.0;
    // The curve's state is added to the minimal program's memory before the factor is applied,
    // since the editor cannot do without it. With 50000 kB and a state of 100 kB the limit would
    // be 1.2 * 50100 = 60120 kB.
    const double rssLimit = STARTUP_GOAL * (median(series[1].rss) + curveKb);
    std::printf(
        "time ratio, median [quartiles] of the pairs: %s (goal <= %.1f at both the median and the "
        "upper quartile): %s\n",
        formatSpread(timeRatio, "%.3f").c_str(), STARTUP_GOAL,
        verdict(goalMet(timeRatio, Goal{STARTUP_GOAL, true})));
    std::printf("VmRSS ratio %.3f against minimal + curve state (%.1f kB); limit %.0f kB: %s\n",
                median(series[0].rss) / (median(series[1].rss) + curveKb), curveKb, rssLimit,
                verdict(median(series[0].rss) <= rssLimit));
    std::printf("machine: %u cores\n", std::thread::hardware_concurrency());
}
