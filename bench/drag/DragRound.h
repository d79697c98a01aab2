#pragma once

// What one round measures of one program: a drag (its response per motion, its frame rate and
// lag under paced motions, its CPU per frame), the memory many drags leave, and the time from
// start to the first frame.

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"
#include "ProcessMemory.h"

struct Figures {
    std::vector<double> response;  // ms, closed loop, every motion of the run
    double fps = NAN;
    double lagMs = NAN;
    double cpuMsPerFrame = NAN;
    double faultsPerFrame = NAN;  // minor page faults, closed loop
    int stalls = 0;               // closed-loop motions that brought no frame
    bool ok = false;
};

// One drag of the point at `pressInCanvas` of the canvas at `origin`: `closedMotions` motions each
// sent once the previous one's frame is swapped, then `pacedSeconds` of one motion every 5 ms.
Figures measureDrag(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int closedMotions,
                    double pacedSeconds);

struct Memory {
    double before = NAN;
    double after = NAN;
    int steps = -1;  // the editor's steps the drags made; -1 where not counted
};

// Resident memory before and after `drags` drags of the point, each meant as a step of the editor's
// history. Where `canvas` names the editor's canvas, the steps are counted afterwards: undone one
// by one until the canvas shows what it showed before the drags.
Memory memoryAfterDrags(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int drags,
                        Window canvas = None);

// Arrow keys at 100 a second moving the point the keyboard picked at `pressInCanvas` (Space
// picks, Escape drops): the time from the last key to the last frame it brings, in ms, and the
// frames the keys brought.
struct KeyLag {
    double ms = NAN;
    int frames = 0;
};
KeyLag keyLag(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int keys);

// Resident memory over a long session of undo and redo: Ctrl+Z and Ctrl+Y, each waited for until
// its frame is swapped. MiB after `warm` cycles, after `first` more and after `all` in total, each
// read after a pause of 1.5 s; and mapping by mapping after `warm` and at the end.
struct CycleMemory {
    double warm = NAN;
    double first = NAN;
    double all = NAN;
    std::vector<MappedResident> warmMappings, endMappings;
};
CycleMemory memoryOverCycles(Input& in, Program& prog, int warm, int first, int all);
// The bare reference's share of the same work: two frames a cycle, each a motion of one drag of
// the point at `pressInCanvas`, 3 px there and back, waited for until its frame is swapped; read
// at the same moments.
CycleMemory memoryOverFrames(Input& in, Program& prog, Spot origin, Spot pressInCanvas, int warm,
                             int first, int all);

// From the spawn of `exe` to its first swap, in ms; NaN if it made none within 10 s.
double startupOnce(const std::string& exe, const std::string& display, const std::string& preload);
