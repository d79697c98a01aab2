// Starts the editor on the current display, waits for its window, closes it the way a window
// manager does (a WM_DELETE_WINDOW message) and expects the program to end by itself with status 0
// and without a GTK critical or warning on its error output. With --centred the decorated frame
// must also have opened centred on the screen. With --wm-class CLASS the window's WM_CLASS must
// have that class, as a desktop entry's StartupWMClass names it.
//
// Usage: run_and_close [--centred] [--wm-class CLASS] PROGRAM

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProgramRun.h"

int main(int argc, char** argv) {
    bool centred = false;
    const char* wmClass = nullptr;
    int next = 1;
    for (; next < argc - 1; ++next) {
        if (std::strcmp(argv[next], "--centred") == 0) {
            centred = true;
        } else if (std::strcmp(argv[next], "--wm-class") == 0 && next + 2 < argc) {
            wmClass = argv[++next];
        } else {
            break;
        }
    }
    if (next != argc - 1) {
        std::fprintf(stderr, "usage: %s [--centred] [--wm-class CLASS] PROGRAM\n", argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const RunResult run = runAndClose(argv[argc - 1], display, {});

    int result = 0;
    const auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        result = 1;
    };
    if (!run.windowAppeared) {
        fail(run.endedBeforeWindow ? "the program ended before showing its window"
                                   : "no window of the editor appeared");
    } else if (!run.answeredPing) {
        fail("the program showed its window but did not answer a ping");
    } else if (!run.endedAfterClose) {
        fail("the program did not end after its window was closed");
    } else if (run.exitStatus != 0) {
        fail(run.exitStatus < 0
                 ? "the program was killed by a signal"
                 : "the program ended with status " + std::to_string(run.exitStatus));
    }
    if (run.windowAppeared && centred) {
        if (!run.hasFrameExtents) fail("no window manager announced the frame's extents");
        const std::string off = offCentre(run, 3);
        if (!off.empty()) fail(off);
    }
    if (run.windowAppeared && wmClass != nullptr && run.wmClass != wmClass) {
        fail("the window's WM_CLASS is (\"" + run.wmName + "\", \"" + run.wmClass +
             "\"), not of class \"" + wmClass + "\"");
    }
    if (!toolkitComplaints(run.errors).empty()) fail("GTK reported criticals or warnings:");
    std::fputs(run.errors.c_str(), stderr);
    return result;
}
