// Starts the editor on the current display, waits for its window, closes it the way a window
// manager does (a WM_DELETE_WINDOW message) and expects the program to end by itself with status 0
// and without a GTK critical or warning on its error output. With --centred the decorated frame
// must also have opened centred on the screen.
//
// Usage: run_and_close [--centred] PROGRAM

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProgramRun.h"

int main(int argc, char** argv) {
    const bool centred = argc == 3 && std::strcmp(argv[1], "--centred") == 0;
    if (argc != 2 && !centred) {
        std::fprintf(stderr, "usage: %s [--centred] PROGRAM\n", argv[0]);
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
    if (!toolkitComplaints(run.errors).empty()) fail("GTK reported criticals or warnings:");
    std::fputs(run.errors.c_str(), stderr);
    return result;
}
