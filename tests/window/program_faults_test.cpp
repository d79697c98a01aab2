// The real program, started as a user starts it, takes no page faults while a point of a curve of
// 98 points is dragged: the memory its frames free stays in the program for the next frame. The
// curve is made with real keys and clicks, the drag with real motions (XTest); the faults are the
// kernel's count for the program's process, read before and after each motion's frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BSplineCurve.h"
#include "FrameLayout.h"
#include "ProcessMemory.h"
#include "ProgramRun.h"
#include "RealInput.h"
#include "View.h"

// Last: X11's macros would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// Five refinements of five points.
constexpr int REFINEMENTS = 5;
constexpr int POINTS = 98;
// Motions first, while the libraries grow their buffers for the curve.
constexpr int WARM_MOTIONS = 20;
constexpr int COUNTED_MOTIONS = 40;
// A frame that gets its memory from the kernel afresh faults hundreds of pages at 98 points; one
// that reuses what the last one freed faults none to a few dozen.
constexpr double MOST_FAULTS_PER_FRAME = 50;
// Where the five points are placed, in the canvas's pixels.
const int CLICKS[5][2] = {{58, 404}, {173, 49}, {288, 375}, {404, 49}, {519, 404}};

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool waitFor(const std::function<bool()>& done, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > end) return false;
        sleepMs(2);
    }
    return true;
}

// The viewable window of the canvas's size below `from`.
Window findCanvas(Display* display, Window from) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, from, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width == layout::CANVAS_SIDE && a.height == layout::CANVAS_SIDE) {
            found = children[i];
        } else {
            found = findCanvas(display, children[i]);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The canvas's pixels as the X server shows them, to tell that a frame came.
std::string picture(Display* display, Window canvas) {
    XImage* image = XGetImage(display, canvas, 0, 0, layout::CANVAS_SIDE, layout::CANVAS_SIDE,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return "";
    std::string pixels(image->data,
                       static_cast<std::size_t>(image->bytes_per_line) * layout::CANVAS_SIDE);
    XDestroyImage(image);
    return pixels;
}

class ProgramFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << "no X server";
        // The input's own connection goes to this server.
        setenv("DISPLAY", server.name().c_str(), 1);
        display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        input = std::make_unique<RealInput>();
        ASSERT_TRUE(input->ok()) << "no XTest";
        program =
            std::make_unique<Child>(std::vector<std::string>{EDITOR}, environmentFor(server, {}));
        const unsigned long window = waitForWindow(display, *program, 50);
        ASSERT_NE(window, 0UL) << "no window:\n" << program->errors();
        ASSERT_TRUE(waitFor([&] { return (canvas = findCanvas(display, window)) != 0; }, 10000))
            << "no canvas";
        Window child = 0;
        XTranslateCoordinates(display, canvas, DefaultRootWindow(display), 0, 0, &origin[0],
                              &origin[1], &child);
        // The first paint, then a pause for the window to give the count box the focus; without
        // a window manager the keys go to the window under the pointer.
        ASSERT_TRUE(waitFor([&] { return !picture(display, canvas).empty(); }, 10000));
        input->move(origin[0] - 100, origin[1] + 500);
        sleepMs(500);
    }

    void TearDown() override {
        if (input) input->releaseAll();
        input.reset();
        program.reset();
        if (display != nullptr) XCloseDisplay(display);
    }

    // A key, then time for the program to handle it: a key that comes while the focus is still
    // moving may be lost.
    void key(const char* name) {
        input->key(name);
        input->sync();
        sleepMs(150);
    }

    // Runs the step and waits until the canvas shows another picture; false if none came.
    bool drawnAfter(const std::function<void()>& step, int ms = 5000) {
        const std::string before = picture(display, canvas);
        step();
        input->sync();
        return waitFor([&] { return picture(display, canvas) != before; }, ms);
    }

    XServer server{"1280x1024x24"};
    Display* display = nullptr;
    std::unique_ptr<RealInput> input;
    std::unique_ptr<Child> program;
    Window canvas = 0;
    int origin[2] = {0, 0};
};

TEST_F(ProgramFaultsTest, ADraggedPointsFramesTakeNoPageFaults) {
    // The count typed and confirmed, five points clicked, the points and the degree confirmed
    // with Tab and Space, then Unif. Ref. (which has the focus once the degree is confirmed)
    // pressed with Space; each stage waited for on the canvas.
    input->type("5");
    input->key("Return");
    sleepMs(300);
    for (const auto& at : CLICKS) {
        ASSERT_TRUE(drawnAfter([&] { input->click(origin[0] + at[0], origin[1] + at[1]); }))
            << "a click placed no point";
    }
    input->move(origin[0] - 100, origin[1] + 500);
    // The clicks leave the focus where the count left it, before the canvas; the points' OK
    // passes it on to the degree's spin.
    key("Tab");
    key("Tab");
    key("space");
    key("Tab");
    ASSERT_TRUE(drawnAfter([&] { key("space"); })) << "the degree's OK drew no curve";
    for (int i = 0; i < REFINEMENTS; ++i) {
        ASSERT_TRUE(drawnAfter([&] { input->key("space"); })) << "refinement " << i + 1;
    }

    // The point the drag takes, where the same arithmetic puts it; the record, with room for
    // thousands of points, on the heap.
    const auto curve = std::make_unique<BSplineCurve>();
    BSplineCurve& c = *curve;
    c.pointCount = c.placedCount = 5;
    for (int i = 0; i < 5; ++i) {
        c.ctrlPoints[i] = {static_cast<float>(normalisedX(CLICKS[i][0], layout::CANVAS_SIDE)),
                           static_cast<float>(normalisedY(CLICKS[i][1], layout::CANVAS_SIDE)),
                           0.0f};
    }
    c.degree = WORKFLOW_DEGREE;
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    for (int i = 0; i < REFINEMENTS; ++i) ASSERT_TRUE(refineUniform(c));
    ASSERT_EQ(c.pointCount, POINTS);
    const CtrlPoint& p = c.ctrlPoints[c.pointCount / 2];
    const PixelPoint at = View(layout::CANVAS_SIDE, layout::CANVAS_SIDE).toPixel(p.x, p.y);
    const int press[2] = {origin[0] + static_cast<int>(std::lround(at.x)),
                          origin[1] + static_cast<int>(std::lround(at.y))};
    input->move(press[0], press[1]);
    sleepMs(50);
    input->press();
    input->sync();
    sleepMs(50);

    // Each motion around a small circle, never the same pixel twice in a row, waited for until
    // its frame shows.
    std::vector<double> faults;
    for (int k = 1; k <= WARM_MOTIONS + COUNTED_MOTIONS; ++k) {
        const double a = 0.45 * k;
        const int x = press[0] + static_cast<int>(std::lround(24 * std::cos(a))) - 24;
        const int y = press[1] + static_cast<int>(std::lround(24 * std::sin(a)));
        const double before = minorFaults(program->pid());
        ASSERT_TRUE(drawnAfter([&] { input->move(x, y); })) << "motion " << k << " drew nothing";
        if (k > WARM_MOTIONS) faults.push_back(minorFaults(program->pid()) - before);
    }
    input->release();
    // The median frame: now and then the heap grows for good, once.
    std::sort(faults.begin(), faults.end());
    EXPECT_LE(faults[faults.size() / 2], MOST_FAULTS_PER_FRAME) << "minor page faults per frame";
}

}  // namespace
