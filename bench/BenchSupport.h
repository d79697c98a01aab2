#pragma once

// What the benchmarks share: the one real window, curves of a given size, synthetic mouse
// events, the allocation counter and the collected results.

#include <wx/wx.h>

#include <map>
#include <string>

#include "BSplineCurve.h"
#include "MyGLCanvas.h"
#include "tamvikFrm.h"

// The sizes measured: the counts refinement produces from 5 points, and the largest the
// capacity allows (2499 points refined once).
constexpr int BENCH_SIZES[] = {5, 98, 770, 3074, 4996};

// Paired rounds: in each round the program's step and the bare paint of the same data alternate
// frame by frame (which goes first alternates too, so that the load of a shared machine falls on
// both alike), and the round gives one ratio, of its two medians. Rounds go on until their
// ratios' quartiles stay within ROUND_TOLERANCE of the median, or a cap ends them; start-up pairs
// one run of each program per round under the same rule.
constexpr int MIN_ROUNDS = 8;
constexpr int MAX_ROUNDS = 60;
constexpr double MAX_SECONDS = 20.0;  // both programs together, per figure
constexpr double ROUND_TOLERANCE = 0.03;

// The window every benchmark draws into, built in main as the program builds it.
void setBenchFrame(tamvikFrm* frame);
tamvikFrm* benchFrame();
MyGLCanvas* benchCanvas();

// Lets the toolkit handle what is pending for at least ms milliseconds.
void pumpEvents(int ms);

// Fills curve with count points and their uniform knots: 5 points refined until count, or
// 2499 points along a wave (refined once for 4996). Returns false for a count not reachable so.
bool buildCurve(BSplineCurve& curve, int count);

// Puts a curve of count points on the canvas, ready to draw, with no drag in progress.
bool showCurve(MyGLCanvas& canvas, int count);

// Nothing placed: the floor of every paint.
void showNothing(MyGLCanvas& canvas);

// Client pixel under a stored point.
wxPoint pixelOf(const MyGLCanvas& canvas, const CtrlPoint& p);

// A mouse event delivered to the canvas's handlers the way the toolkit delivers it.
void sendMouse(MyGLCanvas& canvas, wxEventType type, int px, int py, bool left);

// Operator new calls made on the calling thread since the program started.
long allocationsHere();
// Records the call stack of every operator new on this thread while on.
void traceAllocations(bool on);
// Prints the traced allocations grouped by the call out of the program's own code that led to
// them; returns how many of them the program's own code made.
int reportTracedAllocations(const char* title);

// Median real time (ns) of each benchmark, by name, filled while the benchmarks run.
std::map<std::string, double>& benchMedians();

// Prints the figures derived from the medians: ratios and shares.
void printRatios();
// Counts and explains the allocations of a drag motion and of a readout-only motion.
void printAllocations();
// Starts the editor and a minimal GL program many times and prints medians.
void printStartup();
// What the undo history holds after a thousand steps at the largest curve, and the process's
// resident memory beside it.
void printHistoryMemory();
