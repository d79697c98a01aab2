// What the undo history holds at the largest curve the workflow makes: after a thousand drags, the
// everyday step, and after a thousand steps that each change the whole curve, the worst a step
// can be. Explains the figure the outside drag benchmark takes of the real program. Then what a
// long session of undo and redo does to the resident memory.

#include <malloc.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cstdio>

#include "BenchSupport.h"
#include "ProcessMemory.h"

namespace {

constexpr int HISTORY_SIZE = 3074;
constexpr int HISTORY_STEPS_MEASURED = 1000;
// Undo and redo of one refinement to the largest curve, each drawn: resident memory after so many
// cycles.
constexpr int CYCLES_FIRST = 1000;
constexpr int CYCLES_ALL = 5000;

// The toolkit's events handled for a user's pause, long enough for the canvas's rest after its last
// frame, which gives back what its frames freed.
void rest() {
    const wxLongLong until = wxGetLocalTimeMillis() + 1500;
    while (wxGetLocalTimeMillis() < until) {
        wxYield();
        wxMilliSleep(10);
    }
}

// What malloc's heap holds free and in use, in MiB.
struct Heap {
    double free = 0;
    double used = 0;
};
Heap heapNow() {
    const struct mallinfo2 m = mallinfo2();
    return {static_cast<double>(m.fordblks) / (1 << 20),
            static_cast<double>(m.uordblks) / (1 << 20)};
}

void printHeld(const char* what, const EditHistory& history, double rssBefore) {
    std::printf(
        "  %s: %zu steps kept (%zu dropped), %.2f MiB held by the history, resident %+.2f MiB\n",
        what, history.undoSteps(), history.dropped(),
        static_cast<double>(history.bytes()) / (1 << 20), residentMiB() - rssBefore);
}

void press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

}  // namespace

void printHistoryMemory() {
    tamvikFrm* frame = benchFrame();
    MyGLCanvas* canvas = benchCanvas();
    if (frame == nullptr || canvas == nullptr || !showCurve(*canvas, HISTORY_SIZE)) return;
    const EditHistory& history = frame->editHistory();
    std::printf("\nThe undo history at %d points (at most %zu steps, %.0f MiB):\n", HISTORY_SIZE,
                HISTORY_STEPS, static_cast<double>(HISTORY_BUDGET) / (1 << 20));

    // Each drag is one step. The first ones also warm up the GL driver, whose buffers for a
    // curve this large come with its first frames; resident memory is read after them.
    const wxPoint at = pixelOf(*canvas, canvas->curve.ctrlPoints[HISTORY_SIZE / 2]);
    const auto drags = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int dx = i % 2 == 0 ? 3 : -3;
            const wxPoint from = {at.x + (i % 2 == 0 ? 0 : 3), at.y};
            sendMouse(*canvas, wxEVT_LEFT_DOWN, from.x, from.y, true);
            sendMouse(*canvas, wxEVT_MOTION, from.x + dx, from.y, true);
            sendMouse(*canvas, wxEVT_LEFT_UP, from.x + dx, from.y, false);
        }
    };
    drags(50);
    double rss = residentMiB();
    drags(HISTORY_STEPS_MEASURED);
    printHeld("after 1000 drags of one point", history, rss);
    std::printf("  that is %zu bytes a step\n", history.bytes() / history.undoSteps());

    // The curve put back in place and cleared, again and again: two whole-curve steps a turn.
    rss = residentMiB();
    for (int i = 0; i < HISTORY_STEPS_MEASURED / 2; ++i) {
        showCurve(*canvas, HISTORY_SIZE);
        press(frame->WxButtonClear);
    }
    printHeld("after 1000 whole-curve steps", history, rss);

    // A long session's undo and redo: the refinement to the largest curve taken back and
    // forward again, each drawn as the keys would draw it.
    showCurve(*canvas, (HISTORY_SIZE + 2) / 2);
    canvas->Draw();
    press(frame->WxButtonUnifRef);
    if (canvas->curve.pointCount != HISTORY_SIZE) return;
    // The toolkit's events handled after each key, as its main loop would.
    const auto cycle = [&] {
        frame->Undo();
        wxYield();
        frame->Redo();
        wxYield();
    };
    for (int i = 0; i < 20; ++i) cycle();
    rest();
    const double start = residentMiB();
    const Heap startHeap = heapNow();
    for (int i = 0; i < CYCLES_FIRST; ++i) cycle();
    const double first = residentMiB();
    const Heap firstHeap = heapNow();
    rest();
    const double firstRested = residentMiB();
    for (int i = CYCLES_FIRST; i < CYCLES_ALL; ++i) cycle();
    const double all = residentMiB();
    const Heap allHeap = heapNow();
    rest();
    std::printf(
        "  undo and redo of the refinement to %d points, each drawn: resident %.1f MiB after 20 "
        "cycles and a pause, %+.1f MiB over the next %d, %+.1f MiB over %d, read at once (malloc "
        "holding %.1f, %.1f and %.1f MiB in use and %.1f, %.1f and %.1f free); after a pause, as a "
        "user's lets the canvas rest, "
        "%+.1f "
        "and %+.1f MiB\n",
        HISTORY_SIZE, start, first - start, CYCLES_FIRST, all - start, CYCLES_ALL, startHeap.used,
        firstHeap.used, allHeap.used, startHeap.free, firstHeap.free, allHeap.free,
        firstRested - start, residentMiB() - start);
}
