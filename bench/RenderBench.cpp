// The redraw, the drag, the readout and the refinement command, each against its reference:
// the floor (nothing placed) and the bare GL/GLU paint sequence without the program around it.

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "BarePaint.h"
#include "BenchSupport.h"
#include "PairedRounds.h"

namespace {

// The canvas's own GL context and drawable, driven by plain GLX calls.
struct BareGL {
    Display* display = nullptr;
    GLXDrawable window = 0;
    GLXContext context = nullptr;
};

BareGL& bareGL() {
    static BareGL gl;
    if (gl.context == nullptr) {
        MyGLCanvas* canvas = benchCanvas();
        // A paint leaves the canvas's context current; the bare sequence borrows it.
        canvas->Draw();
        gl.display = wxGetX11Display();
        gl.window = static_cast<GLXDrawable>(canvas->GetXWindow());
        gl.context = glXGetCurrentContext();
    }
    return gl;
}

// The bare paint on the canvas's own context and window, presented with plain GLX.
void barePaint(const BareGL& gl, const BSplineCurve& curve, const float* clear, bool drawCurve) {
    glXMakeCurrent(gl.display, gl.window, gl.context);
    barePaint(curve, clear, drawCurve);
    glXSwapBuffers(gl.display, gl.window);
}

// Input count of the refinement step that produces n (5 points is the first step's input).
int refinedFrom(int n) { return n == 5 ? 5 : (n + 2) / 2; }

void applyArgs(benchmark::internal::Benchmark* b) {
    for (int n : BENCH_SIZES) b->Arg(n);
}

// The frame is finished when the GL work is done and the X server has taken it.
void finishFrame() {
    glFinish();
    XSync(wxGetX11Display(), False);
}

double secondsOf(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 != 0 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

// A round is long enough that a frame's own jitter averages out.
constexpr double ROUND_SECONDS = 0.1;  // the program's time in one round, at least
constexpr int ROUND_PAIRS = 3;         // and at least this many pairs (frames of 100 ms and more)
constexpr int WARM_UP_PAIRS = 3;       // first frames fill caches and buffers; not counted

// Times the program's step against the bare paint in paired rounds. One benchmark iteration
// holds all the rounds, since the rule, not the library, decides how many; the benchmark's time
// is the program's median frame. The counters: both medians over all frames, the rounds'
// ratios' median and quartiles, the rounds taken and why they ended. Only the program's step
// counts towards the allocations.
template <typename ProgramStep>
void timeAgainstBare(benchmark::State& state, MyGLCanvas& canvas, bool drawCurve,
                     ProgramStep&& step) {
    const BareGL& gl = bareGL();
    std::vector<double> program, bare, roundProgram, roundBare, ratios;
    long allocations = 0;
    bool programFirst = true;
    const auto timeBare = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        barePaint(gl, canvas.curve, canvas.clearColour, drawCurve);
        finishFrame();
        return secondsOf(std::chrono::steady_clock::now() - t0);
    };
    const auto timeProgram = [&] {
        const long before = allocationsHere();
        const auto t0 = std::chrono::steady_clock::now();
        step();
        finishFrame();
        const double seconds = secondsOf(std::chrono::steady_clock::now() - t0);
        allocations += allocationsHere() - before;
        return seconds;
    };
    const auto pair = [&](double& p, double& b) {
        if (programFirst) {
            p = timeProgram();
            b = timeBare();
        } else {
            b = timeBare();
            p = timeProgram();
        }
        programFirst = !programFirst;
    };
    Stop stop = Stop::No;
    for (auto _ : state) {
        double p = 0, b = 0;
        for (int i = 0; i < WARM_UP_PAIRS; ++i) pair(p, b);
        allocations = 0;
        const auto start = std::chrono::steady_clock::now();
        RoundRule rule(MIN_ROUNDS, MAX_ROUNDS, MAX_SECONDS, ROUND_TOLERANCE);
        while (stop == Stop::No) {
            roundProgram.clear();
            roundBare.clear();
            double programSeconds = 0;
            while (static_cast<int>(roundProgram.size()) < ROUND_PAIRS ||
                   programSeconds < ROUND_SECONDS) {
                pair(p, b);
                roundProgram.push_back(p);
                roundBare.push_back(b);
                programSeconds += p;
            }
            program.insert(program.end(), roundProgram.begin(), roundProgram.end());
            bare.insert(bare.end(), roundBare.begin(), roundBare.end());
            const double roundBareMedian = medianOf(roundBare);
            ratios.push_back(roundBareMedian > 0 ? medianOf(roundProgram) / roundBareMedian
                                                 : std::numeric_limits<double>::quiet_NaN());
            stop =
                rule.after({spreadOf(ratios)}, secondsOf(std::chrono::steady_clock::now() - start));
        }
        state.SetIterationTime(medianOf(program));
    }
    const std::size_t frames = program.size();
    const Spread ratio = spreadOf(ratios);
    state.counters["prog_ms"] = medianOf(program) * 1e3;
    state.counters["bare_ms"] = medianOf(bare) * 1e3;
    state.counters["ratio"] = ratio.median;
    state.counters["ratio_q1"] = ratio.low;
    state.counters["ratio_q3"] = ratio.high;
    state.counters["rounds"] = ratio.rounds;
    state.counters["stop"] = static_cast<double>(stop);
    state.counters["allocs"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_Floor(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    showNothing(canvas);
    timeAgainstBare(state, canvas, false, [&] { canvas.Draw(); });
}

void BM_Draw(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    if (!showCurve(canvas, static_cast<int>(state.range(0)))) {
        state.SkipWithError("size not reachable");
        return;
    }
    timeAgainstBare(state, canvas, true, [&] { canvas.Draw(); });
}

// A held left drag of a picked point: one motion event per iteration, one pixel back and forth.
void BM_Drag(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    const int n = static_cast<int>(state.range(0));
    if (!showCurve(canvas, n)) {
        state.SkipWithError("size not reachable");
        return;
    }
    const wxPoint at = pixelOf(canvas, canvas.curve.ctrlPoints[n / 2]);
    sendMouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y, true);
    if (!canvas.dragging) {
        state.SkipWithError("the press picked no point");
        return;
    }
    int step = 0;
    timeAgainstBare(state, canvas, true,
                    [&] { sendMouse(canvas, wxEVT_MOTION, at.x + (step ^= 1), at.y, true); });
    sendMouse(canvas, wxEVT_LEFT_UP, at.x, at.y, false);
}

// Where a redraw's time goes beyond the bare paint: Paint alone, with a drawing context held
// outside the timed region, and the client drawing context that Draw holds around it.
void BM_PaintOnly(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    if (!showCurve(canvas, static_cast<int>(state.range(0)))) {
        state.SkipWithError("size not reachable");
        return;
    }
    wxClientDC dc(&canvas);
    timeAgainstBare(state, canvas, true, [&] { canvas.Paint(dc); });
}

// Argument 1: with the X server's work on the context's requests waited for.
void BM_ClientDC(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        {
            wxClientDC dc(&canvas);
            benchmark::DoNotOptimize(&dc);
        }
        if (sync) XSync(wxGetX11Display(), False);
    }
}

// A round trip to the X server, the part of every frame's finish that is not drawing.
void BM_XSync(benchmark::State& state) {
    for (auto _ : state) XSync(wxGetX11Display(), False);
}

// Where the drag's time goes beyond the redraw: the same drag with the readout left out (the
// canvas treats a missing label as no readout).
void BM_DragNoReadout(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    wxStaticText* label = canvas.coordLabel;
    canvas.coordLabel = nullptr;
    BM_Drag(state);
    canvas.coordLabel = label;
}

// The pointer passing over the canvas with no button: only the readout changes.
void BM_Hover(benchmark::State& state) {
    MyGLCanvas& canvas = *benchCanvas();
    if (!showCurve(canvas, static_cast<int>(state.range(0)))) {
        state.SkipWithError("size not reachable");
        return;
    }
    int step = 0;
    const long before = allocationsHere();
    for (auto _ : state) sendMouse(canvas, wxEVT_MOTION, 200 + (step ^= 1), 300, false);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocationsHere() - before),
                                                  benchmark::Counter::kAvgIterations);
    // A readout that no longer follows the pointer would make the figure meaningless.
    const wxSize size = canvas.GetClientSize();
    char expected[64];
    formatCoordinates(expected, sizeof expected, normalisedX(200 + step, size.x),
                      normalisedY(300, size.y));
    if (canvas.coordLabel == nullptr || canvas.coordLabel->GetLabel() != expected) {
        state.SkipWithError("the readout does not show the pointer's position");
    }
}

// The "Unif. Ref." button producing n points, its redraw finished.
void BM_UnifRef(benchmark::State& state) {
    tamvikFrm& frame = *benchFrame();
    MyGLCanvas& canvas = *frame.glCanvas;
    const int n = static_cast<int>(state.range(0));
    static BSplineCurve before;
    if (!showCurve(canvas, refinedFrom(n))) {
        state.SkipWithError("size not reachable");
        return;
    }
    before = canvas.curve;
    wxButton* button = frame.WxButtonUnifRef;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.curve = before;
        canvas.drawCurve = true;
        if (!button->IsEnabled()) button->Enable(true);
        state.ResumeTiming();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        finishFrame();
    }
    if (canvas.curve.pointCount != 2 * refinedFrom(n) - 2) state.SkipWithError("no refinement");
    state.SetLabel("from " + std::to_string(refinedFrom(n)) + " to " +
                   std::to_string(canvas.curve.pointCount));
}

// The refinement step's arithmetic alone. Only the counts are reset between steps: the work
// does not depend on the coordinates.
void BM_RefineArithmetic(benchmark::State& state) {
    static BSplineCurve curve;
    const int from = refinedFrom(static_cast<int>(state.range(0)));
    if (!buildCurve(curve, from)) {
        state.SkipWithError("size not reachable");
        return;
    }
    for (auto _ : state) {
        curve.pointCount = from;
        curve.placedCount = from;
        benchmark::DoNotOptimize(refineUniform(curve));
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(from);
}

// Paints of a shared machine vary: the paired rounds, all in one iteration, decide how many
// frames each figure takes.
void paintSettings(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

}  // namespace

BENCHMARK(BM_Floor)->Apply(paintSettings);
BENCHMARK(BM_Draw)->Apply(applyArgs)->Apply(paintSettings);
BENCHMARK(BM_Drag)->Apply(applyArgs)->Apply(paintSettings);
BENCHMARK(BM_PaintOnly)->Arg(5)->Arg(98)->Apply(paintSettings);
BENCHMARK(BM_ClientDC)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_XSync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DragNoReadout)->Arg(5)->Arg(98)->Apply(paintSettings);
BENCHMARK(BM_UnifRef)
    ->Apply(applyArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Hover)
    ->Arg(4996)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefineArithmetic)
    ->Apply(applyArgs)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);
