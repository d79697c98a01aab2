// Starts the toolkit, builds the editor's window as the program does, runs the benchmarks in it,
// then prints the ratios, the allocation report and the start-up figures.

#include <benchmark/benchmark.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstring>

#include "BenchSupport.h"
#include "port/Port.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        SetExitOnFrameDelete(false);
        return true;
    }
};

void reportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    std::fprintf(
        stderr, "toolkit assert %s:%d in %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
        line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
        static_cast<const char*>(msg.utf8_str()));
}

// Whether a run ended without a measurement. Google Benchmark 1.8 replaced the run's
// error_occurred flag by skipped, which also covers a run skipped on purpose; whichever member
// the library has is used.
template <typename Result>
auto notMeasured(const Result& run, int) -> decltype(static_cast<bool>(run.skipped)) {
    return static_cast<bool>(run.skipped);
}

template <typename Result>
bool notMeasured(const Result& run, long) {
    return run.error_occurred;
}

// The console table as usual, and each benchmark's median kept for the derived figures.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (notMeasured(run, 0) || !(median || single)) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            benchMedians()[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto& [counter, value] : run.counters) {
                benchMedians()[name + "." + counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --benchmarks-only leaves out the reports that follow the table (handy under a profiler);
    // --history-only runs the history's memory report alone.
    bool extras = true;
    bool historyOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--benchmarks-only") == 0) extras = false;
        if (std::strcmp(argv[i], "--history-only") == 0) historyOnly = true;
    }
    // The allocator set as the program sets it.
    port::keepFreedMemory();
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit: no display?\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(reportAssert);

    tamvikFrm* frame =
        new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    setBenchFrame(frame);
    for (int i = 0; i < 300 && !frame->glCanvas->IsShownOnScreen(); ++i) pumpEvents(10);
    pumpEvents(300);
    const wxSize client = frame->glCanvas->GetClientSize();
    std::printf("canvas %d x %d, scale %.2f\n", client.x, client.y,
                frame->glCanvas->GetContentScaleFactor());

    MedianReporter reporter;
    if (historyOnly) {
        printHistoryMemory();
        extras = false;
    } else {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printRatios();
    }
    if (extras) {
        printAllocations();
        printStartup();
        printHistoryMemory();
    }

    setBenchFrame(nullptr);
    frame->Destroy();
    pumpEvents(100);
    wxTheApp->OnExit();
    wxEntryCleanup();
    benchmark::Shutdown();
    return 0;
}
