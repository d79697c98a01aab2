// A close request is never lost, whenever it comes: the window manager's close button, or a
// session's logout, may ask the window to close at any moment after it appears, while the program
// is still settling in. Each case starts the real program many times on an X server of its own,
// without a window manager and under openbox, sends one WM_DELETE_WINDOW a given time after the
// window is viewable and expects the program to end with status 0 every time.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramRun.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>

namespace {

struct CloseCase {
    const char* name;
    std::vector<std::string> windowManager;  // empty: none
    int delayMs;                             // from the window's appearance to the request
};

// A request lost in one start of twenty would fail one of the six cases at 0.3 to 0.8 s (72
// starts) with a probability of 97 %; the longest case still takes well under half a minute.
constexpr int STARTS = 12;
// The program ends well within this once it takes the request; a second request follows, so that
// a lost first one is told apart from a slow end.
constexpr int WAIT_MS = 2000;

const std::vector<std::string> NO_WINDOW_MANAGER = {};
const std::vector<std::string> OPENBOX = {"openbox"};

// clang-format off
const CloseCase CASES[] = {
    {"Bare_0ms",      NO_WINDOW_MANAGER, 0},
    {"Bare_100ms",    NO_WINDOW_MANAGER, 100},
    {"Bare_300ms",    NO_WINDOW_MANAGER, 300},
    {"Bare_500ms",    NO_WINDOW_MANAGER, 500},
    {"Bare_800ms",    NO_WINDOW_MANAGER, 800},
    {"Bare_1200ms",   NO_WINDOW_MANAGER, 1200},
    {"Openbox_0ms",   OPENBOX,           0},
    {"Openbox_100ms", OPENBOX,           100},
    {"Openbox_300ms", OPENBOX,           300},
    {"Openbox_500ms", OPENBOX,           500},
    {"Openbox_800ms", OPENBOX,           800},
    {"Openbox_1200ms", OPENBOX,          1200},
};
// clang-format on

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseRequestTest : public testing::TestWithParam<CloseCase> {};

}  // namespace

TEST_P(CloseRequestTest, EveryRequestEndsTheProgram) {
    const CloseCase& c = GetParam();
    XServer server;
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    if (!c.windowManager.empty()) {
        ASSERT_TRUE(server.startWindowManager(c.windowManager))
            << c.windowManager[0] << " did not start";
    }
    // Held for the whole case: with no client left between two starts the server would reset.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.name().c_str()),
                                                              XCloseDisplay);
    ASSERT_NE(display, nullptr) << "cannot open the display " << server.name();

    int lost = 0;
    for (int start = 1; start <= STARTS; ++start) {
        const EarlyCloseResult run = closeSoonAfterShown(
            display.get(), EDITOR, environmentFor(server, {}), c.delayMs, WAIT_MS);
        ASSERT_TRUE(run.windowAppeared) << "start " << start << ": no window; error output:\n"
                                        << run.errors;
        if (!run.endedAfterClose) {
            ++lost;
            ADD_FAILURE() << "start " << start << ": the request " << c.delayMs
                          << " ms after the window appeared was ignored; a second request "
                          << (run.endedAfterSecondRequest ? "ended the program"
                                                          : "was ignored too");
        }
        EXPECT_EQ(run.exitStatus, 0) << "start " << start;
        EXPECT_EQ(toolkitComplaints(run.errors), "") << "start " << start;
    }
    EXPECT_EQ(lost, 0) << lost << " of " << STARTS << " close requests were lost";
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseRequestTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CloseCase>& test) {
                             return std::string(test.param.name);
                         });
