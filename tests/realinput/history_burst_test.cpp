// Keys sent faster than the largest curve draws, undo and redo or arrows moving a picked point: the
// window keeps answering the window manager's ping (_NET_WM_PING) within a second while it works
// through them, and ends in exactly the state they give.

#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "GuiFixture.h"
#include "InputMarker.h"
#include "RealInput.h"
#include "Sanitizer.h"
#include "View.h"

// Last: X11's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LARGEST = 3074;
constexpr int HISTORY_KEYS = 2000;
// Arrow keys, each a pixel to the right: well inside the canvas from the curve's first point.
constexpr int ARROW_KEYS = 300;
constexpr auto PING_EVERY = std::chrono::milliseconds(100);
// The sanitizer's checks make each undo and each frame several times slower; a window that froze
// without the coalescing waited tens of seconds.
constexpr double LONGEST_ANSWER_MS = UNDER_ADDRESS_SANITIZER ? 4000 : 1000;

// A window manager's pings to a top-level window, from a connection and a thread of their own, so
// that they go on however long the toolkit is busy; each answer's delay is kept.
class Pinger {
public:
    explicit Pinger(unsigned long window) : target(window) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        ping = XInternAtom(display, "_NET_WM_PING", False);
        // The answer goes to the root window, to the clients that watch its children.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
        worker = std::thread([this] { run(); });
    }
    ~Pinger() {
        stop();
        if (display != nullptr) XCloseDisplay(display);
    }
    bool ok() const { return display != nullptr; }

    // Sends no more pings.
    void stop() {
        stopping = true;
        if (worker.joinable()) worker.join();
    }
    // Whether every ping sent was answered; reads the answers that came in meanwhile.
    bool allAnswered() {
        std::lock_guard<std::mutex> lock(mutex);
        readAnswers();
        return std::find(answered.begin(), answered.end(), false) == answered.end();
    }
    // Each ping's delay in ms, a negative one for a ping never answered.
    std::vector<double> delays() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<double> out;
        for (std::size_t i = 0; i < sentAt.size(); ++i) {
            out.push_back(
                answered[i]
                    ? std::chrono::duration<double, std::milli>(answeredAt[i] - sentAt[i]).count()
                    : -1);
        }
        return out;
    }

private:
    void send(long id) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = id;
        event.xclient.data.l[2] = static_cast<long>(target);
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
        sentAt.push_back(Clock::now());
        answered.push_back(false);
        answeredAt.emplace_back();
    }

    void readAnswers() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != ping) {
                continue;
            }
            const long id = event.xclient.data.l[1];
            if (id >= 0 && id < static_cast<long>(answered.size()) && !answered[id]) {
                answered[id] = true;
                answeredAt[id] = Clock::now();
            }
        }
    }

    void run() {
        auto next = Clock::now();
        while (!stopping) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (Clock::now() >= next) {
                    send(static_cast<long>(sentAt.size()));
                    next += PING_EVERY;
                }
                readAnswers();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    unsigned long target;
    Display* display = nullptr;
    Atom protocols = None;
    Atom ping = None;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::thread worker;
    std::vector<Clock::time_point> sentAt;
    std::vector<bool> answered;
    std::vector<Clock::time_point> answeredAt;
};

class KeyBurstTest : public GuiTest {
protected:
    // The largest curve the workflow makes, refined from five points.
    void showLargest(bool lastStepTheRefinement);
    // Every ping answered, none later than LONGEST_ANSWER_MS.
    static void expectAnsweredInTime(const std::vector<double>& delays);
    // Gives the frame the keyboard, as to the active window on a desktop.
    void activate();
};

void KeyBurstTest::showLargest(bool lastStepTheRefinement) {
    BSplineCurve& c = canvas->curve;
    c = BSplineCurve();
    c.pointCount = c.placedCount = 5;
    for (int i = 0; i < 5; ++i) {
        c.ctrlPoints[i] = {-0.8f + 0.4f * static_cast<float>(i), i % 2 == 0 ? -0.6f : 0.7f, 0};
    }
    c.degree = WORKFLOW_DEGREE;
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    const int before = lastStepTheRefinement ? (LARGEST + 2) / 2 : LARGEST;
    while (c.pointCount < before) ASSERT_TRUE(refineUniform(c));
    canvas->drawCurve = true;
    if (lastStepTheRefinement) {
        frame->WxButtonUnifRef->Enable(true);
        press(frame->WxButtonUnifRef);
    }
    ASSERT_EQ(c.pointCount, LARGEST);
}

void KeyBurstTest::expectAnsweredInTime(const std::vector<double>& delays) {
    ASSERT_GT(delays.size(), 1u);
    double longest = 0;
    for (double d : delays) {
        EXPECT_GE(d, 0) << "a ping was never answered";
        longest = std::max(longest, d);
    }
    EXPECT_LE(longest, LONGEST_ANSWER_MS)
        << "the longest wait for an answer, in ms, over " << delays.size() << " pings";
}

void KeyBurstTest::activate() {
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    ASSERT_NE(window, nullptr);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), RevertToPointerRoot,
                   CurrentTime);
    ASSERT_TRUE(waitFor([&] { return frame->IsActive(); })) << "the frame never got the focus";
}

unsigned long frameWindow(wxTopLevelWindow* frame) {
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

TEST_F(KeyBurstTest, HistoryKeysLeaveTheWindowAnsweringAndEndInTheExactState) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    ASSERT_NO_FATAL_FAILURE(showLargest(true));
    const auto before = std::make_unique<BSplineCurve>(canvas->curve);
    const std::size_t undoSteps = frame->editHistory().undoSteps();
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_TRUE(repaint());
    const Image shown = grabCanvas();

    Pinger pinger(frameWindow(frame));
    ASSERT_TRUE(pinger.ok());
    for (int i = 0; i < HISTORY_KEYS / 2; ++i) {
        input.key("z", {"Control_L"});
        input.key("y", {"Control_L"});
    }
    const bool handled = marker.waitUntilHandled(120000);
    // A moment more for the last draw.
    waitFor([] { return false; }, 300);
    pinger.stop();
    waitFor([&] { return pinger.allAnswered(); });
    ASSERT_TRUE(handled) << "the keys were not handled within two minutes";
    expectAnsweredInTime(pinger.delays());
    EXPECT_EQ(std::memcmp(&canvas->curve, before.get(), sizeof canvas->curve), 0)
        << "the curve is not as it was";
    EXPECT_EQ(frame->editHistory().undoSteps(), undoSteps);
    EXPECT_EQ(frame->editHistory().redoSteps(), 0u);
    const Image now = grabCanvas();
    EXPECT_TRUE(now.rgb == shown.rgb) << "the canvas does not show the curve as it was";
}

TEST_F(KeyBurstTest, ArrowKeysMovingAPickedPointLeaveTheWindowAnswering) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    ASSERT_NO_FATAL_FAILURE(showLargest(false));
    // The controls as Degree OK leaves them: the canvas takes input.
    frame->WxPanelCanvas->Enable(true);
    ASSERT_NO_FATAL_FAILURE(activate());
    canvas->SetFocus();
    ASSERT_TRUE(waitFor([&] { return canvas->HasFocus(); })) << "the canvas never got the focus";
    // The pointer over the first point takes the keyboard's cursor there; Space picks it.
    const CtrlPoint first = canvas->curve.ctrlPoints[0];
    const wxPoint at = pixelOf(first.x, first.y);
    const wxPoint screen = canvas->ClientToScreen(at);
    input.move(screen.x, screen.y);
    ASSERT_TRUE(marker.waitUntilHandled());
    input.key("space");
    ASSERT_TRUE(marker.waitUntilHandled());
    ASSERT_TRUE(canvas->dragging) << "Space picked no point";

    Pinger pinger(frameWindow(frame));
    ASSERT_TRUE(pinger.ok());
    for (int i = 0; i < ARROW_KEYS; ++i) input.key("Right");
    const bool handled = marker.waitUntilHandled(120000);
    waitFor([] { return false; }, 300);
    pinger.stop();
    waitFor([&] { return pinger.allAnswered(); });
    ASSERT_TRUE(handled) << "the keys were not handled within two minutes";
    expectAnsweredInTime(pinger.delays());
    const wxSize size = canvas->GetClientSize();
    EXPECT_EQ(canvas->curve.ctrlPoints[0].x,
              static_cast<float>(View(size.x, size.y).toPlane(at.x + ARROW_KEYS, at.y).x));
}

}  // namespace
