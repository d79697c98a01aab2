// The real program on the set-ups users' desktops give it: a GDK_BACKEND that names Wayland only,
// no X display, an X server without GLX or refusing indirect GLX, 16-bit colour, larger text, a
// scale factor of 2, a real window manager, and a Wayland desktop with XWayland. Each case has an
// X server of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

struct StartCase {
    const char* name;
    const char* screen;
    std::vector<std::string> serverArgs;
    std::vector<std::string> env;  // "NAME=value" sets, "NAME" removes
    bool window;                   // whether the window appears (and is then closed)
    int status;                    // the exit status: after the close, or without a window
    const char* errorLine;         // the one line on stderr, or "" for none
};

const char* const NO_GLX =
    "bspline-refine: no usable OpenGL (the X display has no GLX extension); the canvas cannot "
    "draw";
const char* const REFUSED_GLX =
    "bspline-refine: no usable OpenGL (the X display refused a GL context: BadValue (integer "
    "parameter out of range for operation)); the canvas cannot draw";
const char* const NO_DISPLAY =
    "bspline-refine: needs an X11 display (an X server or XWayland), but DISPLAY is not set";

const char* const SCREEN = "1920x1080x24";

// clang-format off
const StartCase CASES[] = {
    {"plain",               SCREEN,          {},                 {},                          true,  0, ""},
    {"GdkBackendWayland",   SCREEN,          {},                 {"GDK_BACKEND=wayland"},     true,  0, ""},
    {"GdkBackendList",      SCREEN,          {},                 {"GDK_BACKEND=wayland,x11"}, true,  0, ""},
    {"NoDisplay",           SCREEN,          {},                 {"DISPLAY"},                 false, 1, NO_DISPLAY},
    {"EmptyDisplay",        SCREEN,          {},                 {"DISPLAY="},                false, 1, NO_DISPLAY},
    {"ServerWithoutGlx",    SCREEN,          {"-extension", "GLX"}, {},                       true,  0, NO_GLX},
    {"IndirectGlxRefused",  SCREEN,          {},                 {"LIBGL_ALWAYS_INDIRECT=1"}, true,  0, REFUSED_GLX},
    {"Depth16",             "1920x1080x16",  {},                 {},                          true,  0, ""},
    {"LargerText",          SCREEN,          {},                 {"GDK_DPI_SCALE=1.5"},       true,  0, ""},
    {"MuchLargerText",      SCREEN,          {},                 {"GDK_DPI_SCALE=2"},         true,  0, ""},
    {"ScaleFactor2",        "2560x1600x24",  {},                 {"GDK_SCALE=2"},             true,  0, ""},
};
// clang-format on

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartTest : public testing::TestWithParam<StartCase> {};

}  // namespace

TEST_P(StartTest, WindowExitStatusAndErrorOutputAreAsExpected) {
    const StartCase& c = GetParam();
    XServer server(c.screen, c.serverArgs);
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    const RunResult run = runAndClose(EDITOR, server.name(), environmentFor(server, c.env));

    EXPECT_EQ(run.windowAppeared, c.window);
    if (c.window) {
        EXPECT_TRUE(run.endedAfterClose) << "the program did not end after the close request";
    } else {
        EXPECT_TRUE(run.endedBeforeWindow) << "the program kept running without a window";
    }
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.errors, c.errorLine[0] == '\0' ? std::string() : std::string(c.errorLine) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<StartCase>& test) {
                             return std::string(test.param.name);
                         });

// Under a real window manager the decorated frame opens centred, and the close request from the
// frame's close button ends the program cleanly. Both answer the toolkit's request for the frame's
// extents before the window is mapped; openbox answered it while the frame was realised 2 pixels
// wide.
namespace {

struct WindowManagerCase {
    const char* name;
    std::vector<std::string> argv;
};

const WindowManagerCase WINDOW_MANAGERS[] = {
    {"metacity", metacity()},
    {"openbox", {"openbox"}},
};

void PrintTo(const WindowManagerCase& c, std::ostream* os) { *os << c.name; }

class WindowManagerTest : public testing::TestWithParam<WindowManagerCase> {};

}  // namespace

TEST_P(WindowManagerTest, FrameOpensCentredAndClosesCleanly) {
    XServer server;
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    ASSERT_TRUE(server.startWindowManager(GetParam().argv)) << GetParam().name << " did not start";
    const RunResult run = runAndClose(EDITOR, server.name(), environmentFor(server, {}));

    ASSERT_TRUE(run.windowAppeared);
    EXPECT_TRUE(run.hasFrameExtents) << "the window manager announced no frame extents";
    EXPECT_EQ(offCentre(run, 3), "");
    EXPECT_TRUE(run.endedAfterClose);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(toolkitComplaints(run.errors), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowManagerTest, testing::ValuesIn(WINDOW_MANAGERS),
                         [](const testing::TestParamInfo<WindowManagerCase>& test) {
                             return std::string(test.param.name);
                         });

// On a Wayland desktop (weston, with XWayland as desktops offer it) the editor runs on XWayland:
// the toolkit's GL canvas needs GLX, so it limits GDK to X11, and a GDK_BACKEND of wayland is
// replaced by x11. The window must open on XWayland's display, the canvas draw its clear colour
// over all of its 577 x 577 pixels, and the program end cleanly with nothing on its error output.
namespace {

struct WaylandCase {
    const char* name;
    std::vector<std::string> env;
};

const WaylandCase WAYLAND_CASES[] = {
    {"GdkBackendUnset", {"GDK_BACKEND"}},
    {"GdkBackendWayland", {"GDK_BACKEND=wayland"}},
};

void PrintTo(const WaylandCase& c, std::ostream* os) { *os << c.name; }

class WaylandDesktopTest : public testing::TestWithParam<WaylandCase> {};

}  // namespace

TEST_P(WaylandDesktopTest, OpensOnXWaylandAndDraws) {
    WaylandDesktop desktop;
    ASSERT_TRUE(desktop.ok()) << "weston with XWayland did not start:\n" << desktop.log();
    const std::vector<std::string> env = environmentFor(desktop.environment(), GetParam().env);
    const long canvas = 577L * 577L;
    const RunResult run = runAndClose(EDITOR, desktop.xDisplay(), env, canvas);

    ASSERT_TRUE(run.windowAppeared)
        << "no window on XWayland's display " << desktop.xDisplay() << "; error output:\n"
        << run.errors;
    EXPECT_TRUE(run.answeredPing);
    EXPECT_GE(run.canvasPixels, canvas) << "the canvas did not draw its clear colour";
    EXPECT_TRUE(run.endedAfterClose);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest, testing::ValuesIn(WAYLAND_CASES),
                         [](const testing::TestParamInfo<WaylandCase>& test) {
                             return std::string(test.param.name);
                         });
