// The canvas's first paint as a clean Debian 12 with this project's packages shows it: under
// metacity, with only the fonts such a system has, over many starts side by side, each on an X
// server of its own. The first paint must put the clear colour over the whole canvas at once, and
// the canvas must still show it three seconds after the window appeared. A first paint drawn into
// buffers of the canvas's first 1 x 1 (GLContext.cpp) was lost at every start, and where no other
// paint came after it the canvas stayed black, at 9 of 39 starts there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

// Enough starts to catch a fault of one start in four with near certainty (one in 30,000 to
// miss it), at most this many at once.
constexpr int STARTS = 40;
constexpr int AT_ONCE = 10;
constexpr int READ_AFTER_MS = 3000;
constexpr long CANVAS = 577L * 577L;

// The faces a minimal Debian system has once this project's packages are installed without
// recommendations: DejaVu's core six, Liberation 2 (in liberation2 on Debian 12, in liberation on
// Debian 13) and URW's base 35 (through ImageMagick's Ghostscript); no Noto and none of DejaVu's
// extra faces. Without Liberation the labels take DejaVu Sans and the window grows, and the first
// paint then came too late to be drawn at the canvas's first size.
std::string cleanSystemFonts(const std::string& dir) {
    const std::string path = dir + "/fonts.conf";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
          "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/opentype/urw-base35",
          "/usr/share/fonts/type1/urw-base35", "/usr/share/fonts/X11/Type1"}) {
        out << "<dir>" << folder << "</dir>\n";
    }
    out << "<selectfont><rejectfont><glob>/usr/share/fonts/truetype/dejavu/*</glob></rejectfont>"
           "<acceptfont>";
    for (const char* face : {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono",
                             "DejaVuSansMono-Bold", "DejaVuSerif", "DejaVuSerif-Bold"}) {
        out << "<glob>/usr/share/fonts/truetype/dejavu/" << face << ".ttf</glob>";
    }
    out << "</acceptfont></selectfont>\n"
           "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
           "<cachedir>"
        << dir << "/cache</cachedir>\n</fontconfig>\n";
    return path;
}

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/first-paint-test.XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// What one start showed. firstPaint: the canvas's clear pixels right after its first paint, -1
// where the program told nothing.
struct Start {
    bool windowAppeared = false;
    long firstPaint = -1;
    long afterWait = 0;
    bool endedCleanly = false;
    std::string note;  // what went wrong before the window, or the program's error output
};

// One start on a server of its own, as a line: appeared firstPaint afterWait endedCleanly.
std::string runOneStart(const std::string& fonts) {
    XServer server("1920x1080x24");
    if (!server.ok()) return "0 -1 0 0 Xvfb did not start";
    if (!server.startWindowManager(metacity())) return "0 -1 0 0 metacity did not start";
    const RunResult run =
        runAndClose(FIRST_PAINT_PROBE, server.name(),
                    environmentFor(server, {"FONTCONFIG_FILE=" + fonts}), CANVAS, READ_AFTER_MS);
    long firstPaint = -1;
    const std::size_t at = run.errors.find("first-paint ");
    if (at != std::string::npos)
        firstPaint = std::strtol(run.errors.c_str() + at + 12, nullptr, 10);
    std::ostringstream line;
    line << run.windowAppeared << ' ' << firstPaint << ' ' << run.canvasPixels << ' '
         << (run.endedAfterClose && run.exitStatus == 0);
    return line.str();
}

Start parse(const std::string& line) {
    Start start;
    std::istringstream fields(line);
    int appeared = 0, ended = 0;
    fields >> appeared >> start.firstPaint >> start.afterWait >> ended;
    std::getline(fields, start.note);
    start.windowAppeared = appeared != 0;
    start.endedCleanly = ended != 0;
    return start;
}

// A start that has not told its line by then is stuck: it is ended and counted, and the others go
// on. A start takes a few seconds, under load some ten.
constexpr int START_DEADLINE_MS = 45000;

// Every start in a process of its own (Xlib keeps one error handler for a whole process), at most
// atOnce at a time; each tells its line through a pipe within deadlineMs or is killed, with the
// X server it started (both in the start's process group).
std::vector<Start> runStarts(int count, int atOnce, int deadlineMs,
                             const std::function<std::string(int)>& oneStart) {
    using Clock = std::chrono::steady_clock;
    std::vector<Start> starts(count);
    struct Running {
        pid_t pid;
        int fd;
        int index;
        Clock::time_point deadline;
    };
    std::vector<Running> running;
    const auto collect = [&](const Running& r) {
        std::string line;
        char buffer[256];
        bool stuck = false;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(r.deadline - Clock::now());
            pollfd p{r.fd, POLLIN, 0};
            // A start that told its line in time and is read late is no stuck one.
            if (poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) == 0) {
                stuck = true;
                break;
            }
            const ssize_t n = read(r.fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, n);
        }
        close(r.fd);
        if (stuck) kill(-r.pid, SIGKILL);
        int status = 0;
        waitpid(r.pid, &status, 0);
        if (stuck) {
            starts[r.index] =
                Start{false, -1, 0, false,
                      " the start told nothing within " + std::to_string(deadlineMs / 1000) + " s"};
        } else {
            starts[r.index] =
                line.empty() ? Start{false, -1, 0, false, " the start ended early"} : parse(line);
        }
    };
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(running.size()) == atOnce) {
            // The oldest is the likeliest done.
            collect(running.front());
            running.erase(running.begin());
        }
        // Closed on exec: no server or program a start runs may hold the pipe open after it.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            close(fds[0]);
            const std::string line = oneStart(i);
            if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
            _exit(0);
        }
        // Set on both sides, so that the group exists before any kill of it.
        setpgid(pid, pid);
        close(fds[1]);
        running.push_back({pid, fds[0], i, Clock::now() + std::chrono::milliseconds(deadlineMs)});
    }
    for (const Running& r : running) collect(r);
    return starts;
}

}  // namespace

TEST(FirstPaint, UnderMetacityEveryStartShowsTheClearColourFromTheFirstPaintOn) {
    TempDir dir;
    const std::string fonts = cleanSystemFonts(dir.path);
    std::vector<Start> starts =
        runStarts(STARTS, AT_ONCE, START_DEADLINE_MS, [&fonts](int) { return runOneStart(fonts); });
    // A start that told nothing by its deadline (a server, the window manager or the program
    // stuck, about once in 400 starts on a loaded machine, cause not yet found) is ended and tried
    // once more, and said here; one that sticks twice fails the test.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (starts[i].windowAppeared || starts[i].note.find("told nothing") == std::string::npos)
            continue;
        std::cout << "start " << i << " stuck:" << starts[i].note << "; tried once more\n";
        starts[i] =
            runStarts(1, 1, START_DEADLINE_MS, [&fonts](int) { return runOneStart(fonts); })[0];
    }

    int noWindow = 0, lostFirstPaint = 0, blackAfterWait = 0, unclean = 0;
    std::ostringstream detail;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Start& s = starts[i];
        if (!s.windowAppeared) {
            ++noWindow;
            detail << "start " << i << ": no window" << s.note << "\n";
            continue;
        }
        if (s.firstPaint != CANVAS) ++lostFirstPaint;
        if (s.afterWait < CANVAS) ++blackAfterWait;
        if (!s.endedCleanly) ++unclean;
        if (s.firstPaint != CANVAS || s.afterWait < CANVAS || !s.endedCleanly) {
            detail << "start " << i << ": first paint " << s.firstPaint << " clear pixels, "
                   << s.afterWait << " after " << READ_AFTER_MS << " ms"
                   << (s.endedCleanly ? "" : ", no clean end") << "\n";
        }
    }
    EXPECT_EQ(noWindow, 0);
    EXPECT_EQ(lostFirstPaint, 0) << "of " << STARTS << " starts, the first paint left "
                                 << "part of the canvas without its clear colour";
    EXPECT_EQ(blackAfterWait, 0) << "of " << STARTS << " starts, the canvas lacked its clear "
                                 << "colour " << READ_AFTER_MS << " ms after the window appeared";
    EXPECT_EQ(unclean, 0) << "starts whose program did not end with status 0 when closed";
    if (HasFailure()) ADD_FAILURE() << detail.str();
}

// One stuck start costs its deadline, not the whole run: it is ended and reported, and the starts
// beside and after it are collected as usual.
TEST(FirstPaint, AStuckStartIsEndedAtItsDeadline) {
    constexpr int STUCK = 1;
    const std::vector<Start> starts = runStarts(6, 3, 1500, [](int index) {
        if (index == STUCK) pause();
        return std::string("1 333 333 1");
    });
    ASSERT_EQ(starts.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        if (i == STUCK) {
            EXPECT_FALSE(starts[i].windowAppeared);
            EXPECT_NE(starts[i].note.find("told nothing within"), std::string::npos)
                << starts[i].note;
        } else {
            EXPECT_TRUE(starts[i].windowAppeared);
            EXPECT_EQ(starts[i].firstPaint, 333);
            EXPECT_TRUE(starts[i].endedCleanly);
        }
    }
}
