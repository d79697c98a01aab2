#pragma once

// The two programs measured, brought to the same curve: the editor through its window with the
// clicks a user would make (or started with the curve in place where that would take thousands of
// them), then the bare reference started with the curve the editor holds; and their windows found
// on the screen and compared.

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "Harness.h"
#include "View.h"

// The side of the editor's canvas, and of the bare reference's window.
constexpr int SIDE = 577;

// The bare reference's window, away from the editor's.
constexpr Spot BARE_AT = {40, 40};

// The programs the benchmark starts, all built beside it, and the swap timer loaded into each.
struct Executables {
    std::string editor;
    std::string preset;  // the editor started with a curve in place
    std::string bare;
    std::string minimal;  // the least program with a GL canvas, for start-up
    std::string swapTimer;
};
Executables executablesIn(const std::string& dir);

// The points as the editor stores them after the clicks, and after each refinement.
struct Setup {
    int size = 0;
    std::vector<Spot> clicks;
    int refinements = 0;
    bool preset = false;
    std::unique_ptr<BSplineCurve> curve;
    Spot press = {0, 0};  // in the canvas: where the drag takes its point
    // The view both programs draw: the editor zoomed with the wheel at wheelAt, the bare reference
    // told the same zoom.
    Zoom zoom;
    Spot wheelAt = {0, 0};
};

// The curve of n points and how the editor is brought to it.
Setup plan(int n);
// The same, then zoomed in by `notches` of the wheel over the point the drag takes, which is then
// pressed where the zoomed view shows it.
void zoomIn(Setup& s, int notches);

// The editor's canvas on the screen: its window, the top-level window holding it, and where the
// canvas and the control panel lie on the root window.
struct EditorView {
    Window canvas = None;
    Window top = None;
    Spot origin = {0, 0};
    Spot panel = {0, 0};
};

// Starts the editor and brings it to the planned curve; says on stderr what failed.
bool startEditor(Program& editor, const Setup& s, const Executables& exe,
                 const std::string& display, Input& in, EditorView& view);

// Starts the bare reference at BARE_AT with the planned curve; says on stderr if it did not start.
bool startBare(Program& bare, const Setup& s, const Executables& exe, const std::string& display);

// Whether the bare reference's window shows the same pixels as the editor's canvas.
bool sameAsBare(Display* dpy, Window canvas);
