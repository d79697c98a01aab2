// Undo and redo keys sent faster than the largest curve draws: the window keeps answering the
// window manager's ping (_NET_WM_PING) within a second while it works through them, and ends in
// exactly the state it started from.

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

// Last: X11's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LARGEST = 3074;
constexpr int HISTORY_KEYS = 2000;
constexpr auto PING_EVERY = std::chrono::milliseconds(100);
constexpr double LONGEST_ANSWER_MS = 1000;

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

using HistoryBurstTest = GuiTest;

TEST_F(HistoryBurstTest, WindowAnswersItsPingsAndEndsInTheExactState) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    // The largest curve the workflow makes, its last step the refinement to it.
    BSplineCurve& c = canvas->curve;
    c = BSplineCurve();
    c.pointCount = c.placedCount = 5;
    for (int i = 0; i < 5; ++i) {
        c.ctrlPoints[i] = {-0.8f + 0.4f * static_cast<float>(i), i % 2 == 0 ? -0.6f : 0.7f, 0};
    }
    c.degree = WORKFLOW_DEGREE;
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    while (2 * c.pointCount - 2 < LARGEST) ASSERT_TRUE(refineUniform(c));
    canvas->drawCurve = true;
    frame->WxButtonUnifRef->Enable(true);
    press(frame->WxButtonUnifRef);
    ASSERT_EQ(c.pointCount, LARGEST);
    const auto before = std::make_unique<BSplineCurve>(c);
    const std::size_t undoSteps = frame->editHistory().undoSteps();
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    ASSERT_NE(window, nullptr);
    // The keys go to the frame, as to the active window on a desktop.
    XSetInputFocus(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), RevertToPointerRoot,
                   CurrentTime);
    ASSERT_TRUE(waitFor([&] { return frame->IsActive(); })) << "the frame never got the focus";
    ASSERT_TRUE(repaint());
    const Image shown = grabCanvas();
    Pinger pinger(gdk_x11_window_get_xid(window));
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
    const std::vector<double> delays = pinger.delays();
    ASSERT_TRUE(handled) << "the keys were not handled within two minutes";

    ASSERT_GT(delays.size(), 1u);
    double longest = 0;
    for (double d : delays) {
        EXPECT_GE(d, 0) << "a ping was never answered";
        longest = std::max(longest, d);
    }
    EXPECT_LE(longest, LONGEST_ANSWER_MS)
        << "the longest wait for an answer, in ms, over " << delays.size() << " pings";
    EXPECT_EQ(std::memcmp(&c, before.get(), sizeof c), 0) << "the curve is not as it was";
    EXPECT_EQ(frame->editHistory().undoSteps(), undoSteps);
    EXPECT_EQ(frame->editHistory().redoSteps(), 0u);
    const Image now = grabCanvas();
    EXPECT_TRUE(now.rgb == shown.rgb) << "the canvas does not show the curve as it was";
}

}  // namespace
