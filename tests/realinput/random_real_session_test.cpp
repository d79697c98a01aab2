// Random sessions with real input, as a careless user at the keyboard and mouse: clicks anywhere
// (the menu, disabled controls, the canvas), right, middle and double clicks, the wheel, drags
// that leave the window, typed digits and text, Return, Tab, Escape, the context-menu key,
// ctrl+a/c/v/x, the About box opened and closed every way, and now and then another client
// holding the pointer grab while a key arrives, as a window manager does. All of it is XTest
// input from a client of its own. After every block of actions the window must still answer
// real clicks as the workflow model says (Obrisi, a count, count OK, Obrisi again) and the
// toolkit must have printed no critical or warning; before that, everything is undone with real
// keys, which must give the empty start, and redone, which must give the state before.
//
// The session is driven by a timer, so it goes on inside any modal loop the input opens.
// Replay or lengthen one with REAL_INPUT_SEED=<seed> and REAL_INPUT_ACTIONS=<count>.
//
// A session has a deadline of its own, well inside the test runner's: past it the session fails,
// saying where it was, and ends any modal box still open, so that the test can end. If the
// toolkit stops running the session's timer altogether (a handler that never returns), a thread
// of the test's ends the process a little later, saying the same.

#include <unistd.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ErrorOutput.h"
#include "GuiFixture.h"
#include "InputMarker.h"
#include "RealInput.h"
#include "SessionPlan.h"
#include "WorkflowModel.h"

// Last: X11's macros would clash with the test framework's names.
#include <gtk/gtk.h>

namespace {

constexpr int BLOCK = 80;
const SessionPlan PLAN{"REAL_INPUT", {1, 4}, 160};
constexpr std::size_t LOG_LENGTH = 30;
// How long the toolkit may take to handle the input before a check.
constexpr auto HANDLING = std::chrono::seconds(5);
// A session's deadline: a second for every three actions beyond a minute, many times what one
// takes. The process ends this long after it if the session has not ended itself.
constexpr auto DEADLINE_BASE = std::chrono::seconds(60);
constexpr auto DEADLINE_PER_ACTION = std::chrono::milliseconds(300);
constexpr auto LAST_WORD = std::chrono::seconds(30);

using Clock = std::chrono::steady_clock;

long seconds(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

// Counts the modal dialogs on screen and keeps the open ones; they still open.
class ModalCounter : public wxModalDialogHook {
public:
    ModalCounter() { Register(); }
    ~ModalCounter() override { Unregister(); }
    int open = 0;
    int opened = 0;
    std::vector<wxDialog*> dialogs;

protected:
    int Enter(wxDialog* dialog) override {
        ++open;
        ++opened;
        dialogs.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        --open;
        dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
    }
};

// Ends a modal dialog's loop as its own buttons would: a box of GTK's own (wxMessageDialog) runs
// GTK's loop, which only its response ends.
void endModal(wxDialog* dialog) {
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget != nullptr && GTK_IS_DIALOG(widget)) {
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
    } else if (dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
    }
}

// The screen rectangle of the visible GTK dialog, if one is up.
bool dialogRect(wxRect& out) {
    GList* all = gtk_window_list_toplevels();
    bool found = false;
    for (GList* w = all; w != nullptr && !found; w = w->next) {
        GtkWidget* top = GTK_WIDGET(w->data);
        if (!GTK_IS_DIALOG(top) || !gtk_widget_get_mapped(top)) continue;
        GdkWindow* window = gtk_widget_get_window(top);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(window, &x, &y);
        out = wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
        found = true;
    }
    g_list_free(all);
    return found;
}

// What undo and redo bring back, as the window holds it.
struct WindowState {
    std::vector<bool> enabled;
    std::string countText;
    int pointCount = 0;
    int placedCount = 0;
    int knotCount = 0;
    bool drawCurve = false;
    std::vector<float> numbers;

    static WindowState of(const tamvikFrm& frame) {
        WindowState s;
        for (const wxWindow* w : {static_cast<const wxWindow*>(frame.WxEdit_br_tocaka),
                                  static_cast<const wxWindow*>(frame.WxButton_br_tocaka),
                                  static_cast<const wxWindow*>(frame.WxStaticText2),
                                  static_cast<const wxWindow*>(frame.WxPanelCanvas),
                                  static_cast<const wxWindow*>(frame.WxButtonTocke),
                                  static_cast<const wxWindow*>(frame.WxStaticText3),
                                  static_cast<const wxWindow*>(frame.WxSpinCtrlDegree),
                                  static_cast<const wxWindow*>(frame.WxButtonDegree),
                                  static_cast<const wxWindow*>(frame.WxButtonUnifRef)}) {
            s.enabled.push_back(w->IsThisEnabled());
        }
        s.countText = frame.WxEdit_br_tocaka->GetValue().utf8_string();
        const MyGLCanvas& canvas = *frame.glCanvas;
        const BSplineCurve& c = canvas.curve;
        s.pointCount = c.pointCount;
        s.placedCount = c.placedCount;
        s.knotCount = c.knotCount;
        s.drawCurve = canvas.drawCurve;
        for (int i = 0; i < c.placedCount && i < MAX_POINTS; ++i) {
            s.numbers.insert(s.numbers.end(),
                             {c.ctrlPoints[i].x, c.ctrlPoints[i].y, c.ctrlPoints[i].z});
        }
        s.numbers.insert(s.numbers.end(), c.knots, c.knots + std::clamp(c.knotCount, 0, MAX_KNOTS));
        return s;
    }

    bool operator==(const WindowState& o) const {
        return enabled == o.enabled && countText == o.countText && pointCount == o.pointCount &&
               placedCount == o.placedCount && knotCount == o.knotCount &&
               drawCurve == o.drawCurve && numbers.size() == o.numbers.size() &&
               (numbers.empty() ||
                std::memcmp(numbers.data(), o.numbers.data(), numbers.size() * sizeof(float)) == 0);
    }

    std::string describe() const {
        std::ostringstream out;
        out << "counts " << pointCount << "/" << placedCount << "/" << knotCount << ", curve "
            << (drawCurve ? "drawn" : "not drawn") << ", count text \"" << countText
            << "\", controls ";
        for (bool e : enabled) out << (e ? '1' : '0');
        return out.str();
    }
};

class Session : public wxTimer {
public:
    Session(tamvikFrm* window, RealInput& realInput, ErrorOutput& errorOutput,
            std::uint64_t sessionSeed, int actionCount, Clock::duration allowedTime)
        : frame(window),
          canvas(window->glCanvas),
          input(realInput),
          marker(realInput, window),
          errors(errorOutput),
          seed(sessionSeed),
          actions(actionCount),
          allowed(allowedTime),
          deadline(Clock::now() + allowed) {
        rng.seed(seed);
    }

    bool finished = false;
    std::string failure;
    std::atomic<int> done{0};
    int probes = 0;
    int aboutOpened() const { return modals.opened; }

    // Where the session is, how to replay it and its last actions; any thread may ask.
    std::string where(const std::string& why) const {
        std::ostringstream out;
        out << "seed " << seed << ", after action " << done << " of " << actions << ": " << why
            << "\nreplay with REAL_INPUT_SEED=" << seed << " REAL_INPUT_ACTIONS=" << actions
            << "\nthe last actions:";
        const std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : log) out << "\n  " << line;
        return out.str();
    }
    // By when the session must have ended itself.
    Clock::time_point deadlineAt() const { return deadline; }
    // When the toolkit last ran the session's timer; any thread may ask.
    Clock::time_point lastRun() const {
        return Clock::time_point(Clock::duration(lastTick.load()));
    }

    void Notify() override {
        lastTick = Clock::now().time_since_epoch().count();
        if (!finished && Clock::now() > deadline) {
            fail("the session ran past its deadline of " + std::to_string(seconds(allowed)) +
                 " s: the window stopped answering the test's input (a modal box that nothing "
                 "closes?)");
        }
        if (awaitingMark) {
            if (!marker.handled()) {
                if (Clock::now() > markDeadline) {
                    awaitingMark = false;
                    fail("the toolkit did not handle the input in time");
                }
                return;
            }
            awaitingMark = false;
        }
        if (Clock::now() < due) return;
        if (steps.empty() && !finished) plan();
        if (steps.empty()) return;
        Step step = std::move(steps.front());
        steps.pop_front();
        step.run();
        due = Clock::now() + std::chrono::milliseconds(step.waitMs);
    }

private:
    struct Step {
        int waitMs;
        std::function<void()> run;
    };

    std::uint64_t below(std::uint64_t n) { return rng() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    void then(int waitMs, std::function<void()> run) { steps.push_back({waitMs, std::move(run)}); }
    // Holds the next step until the toolkit has handled all the input sent before: a check that
    // follows sees what that input did, however long the toolkit took.
    void thenHandled() {
        then(0, [this] {
            marker.mark();
            awaitingMark = true;
            markDeadline = Clock::now() + HANDLING;
        });
    }
    void note(const std::string& what) {
        const std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(std::to_string(done) + ": " + what);
        if (log.size() > LOG_LENGTH) log.pop_front();
    }
    void fail(const std::string& why) {
        if (!failure.empty()) return;
        failure = where(why);
        steps.clear();
        input.releaseAll();
        // The test can only end once no modal loop is running: what Escape does not close, the
        // test ends itself.
        for (int i = 0; i < 5; ++i) {
            then(200, [this] {
                if (modals.open > 0) input.key("Escape");
            });
        }
        then(0, [this] {
            for (wxDialog* dialog : std::vector<wxDialog*>(modals.dialogs)) {
                failure += "\nthe modal box \"" + dialog->GetTitle().utf8_string() +
                           "\" did not close with Escape; the test ended it";
                endModal(dialog);
            }
        });
        finished = true;
    }

    wxRect client() const { return frame->GetScreenRect(); }
    wxPoint randomIn(const wxRect& r) {
        return {r.x + static_cast<int>(below(static_cast<std::uint64_t>(std::max(1, r.width)))),
                r.y + static_cast<int>(below(static_cast<std::uint64_t>(std::max(1, r.height))))};
    }
    static wxPoint centreOf(wxWindow* w) {
        const wxRect r = w->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    wxWindow* randomControl() {
        wxWindow* const controls[] = {frame->WxEdit_br_tocaka, frame->WxButton_br_tocaka,
                                      frame->WxButtonTocke,    frame->WxSpinCtrlDegree,
                                      frame->WxButtonDegree,   frame->WxButtonUnifRef,
                                      frame->WxButtonClear,    canvas};
        return controls[below(std::size(controls))];
    }
    wxPoint helpMenu() const {
        const wxRect bar = frame->GetMenuBar()->GetScreenRect();
        return {bar.x + 20, bar.y + bar.height / 2};
    }
    wxPoint outside() {
        const wxRect c = client();
        return {static_cast<int>(below(static_cast<std::uint64_t>(c.GetRight() + 200))),
                c.GetBottom() + 5 + static_cast<int>(below(100))};
    }

    void click(wxPoint p, int button = 1) { input.click(p.x, p.y, button); }

    void plan() {
        if (done > 0 && lastProbe != done && (done % BLOCK == 0 || done == actions)) {
            lastProbe = done;
            probe();
            return;
        }
        if (done >= actions) {
            finished = true;
            return;
        }
        ++done;
        act();
    }

    void act();
    void key();
    void drag();
    void about();
    void enterCount();
    void boxMenu();
    void probe();
    void undoAndRedoEverything();
    void expect(const char* when, const WorkflowModel& model);

    tamvikFrm* frame;
    MyGLCanvas* canvas;
    RealInput& input;
    InputMarker marker;
    ErrorOutput& errors;
    ModalCounter modals;
    std::uint64_t seed;
    int actions;
    Clock::duration allowed;
    Clock::time_point deadline;
    std::atomic<Clock::rep> lastTick{Clock::now().time_since_epoch().count()};
    std::mt19937_64 rng;
    std::deque<Step> steps;
    mutable std::mutex logMutex;
    std::deque<std::string> log;
    Clock::time_point due = Clock::now();
    bool awaitingMark = false;
    Clock::time_point markDeadline;
    int lastProbe = -1;
    WindowState last;
};

void Session::act() {
    const std::uint64_t r = below(100);
    if (r < 10) {
        const wxPoint p = randomIn(client());
        note("click at " + std::to_string(p.x) + "," + std::to_string(p.y));
        then(15, [=] { click(p); });
    } else if (r < 30) {
        wxWindow* w = randomControl();
        const wxPoint p = randomIn(w->GetScreenRect());
        note("click " + w->GetName().ToStdString());
        then(15, [=] { click(p); });
    } else if (r < 42) {
        const wxPoint p = randomIn(canvas->GetScreenRect());
        note("click the canvas");
        then(15, [=] { click(p); });
    } else if (r < 45) {
        const wxPoint p = randomIn(client());
        note("right click");
        then(20, [=] { click(p, 3); });
    } else if (r < 49) {
        const bool menu = chance(20);
        const wxPoint p = menu ? helpMenu() : randomIn(randomControl()->GetScreenRect());
        note(menu ? "double click Help" : "double click a control");
        then(20, [=] {
            click(p);
            click(p);
        });
    } else if (r < 50) {
        const wxPoint p = randomIn(canvas->GetScreenRect());
        note("middle click");
        then(15, [=] { click(p, 2); });
    } else if (r < 52) {
        const wxPoint p = randomIn(client());
        const int wheel = chance(50) ? 4 : 5;
        note("wheel " + std::to_string(wheel));
        then(15, [=] { click(p, wheel); });
    } else if (r < 62) {
        drag();
    } else if (r < 70) {
        std::string digits;
        if (chance(20)) digits += "-+ "[below(3)];
        for (std::uint64_t n = 1 + below(6); n > 0; --n)
            digits += static_cast<char>('0' + below(10));
        note("type \"" + digits + "\"");
        then(15, [=] { input.type(digits); });
    } else if (r < 84) {
        key();
    } else if (r < 87) {
        std::string text;
        for (std::uint64_t n = 1 + below(8); n > 0; --n) text += static_cast<char>(' ' + below(95));
        note("type text \"" + text + "\"");
        then(20, [=] { input.type(text); });
    } else if (r < 91) {
        about();
    } else if (r < 94) {
        enterCount();
    } else if (r < 97) {
        boxMenu();
    } else {
        const wxPoint centre = randomIn(canvas->GetScreenRect());
        const int moves = 5 + static_cast<int>(below(45));
        std::vector<wxPoint> path;
        for (int i = 0; i < moves; ++i) {
            path.push_back({centre.x + static_cast<int>(below(61)) - 30,
                            centre.y + static_cast<int>(below(61)) - 30});
        }
        note("hover");
        then(15, [=] {
            for (const wxPoint& p : path) input.move(p.x, p.y);
        });
    }
}

void Session::key() {
    static const char* const KEYS[] = {
        "Return",    "Tab",    "Tab",       "Escape",      "BackSpace", "Delete",    "space",
        "Up",        "Down",   "Left",      "Right",       "Home",      "End",       "Page_Up",
        "Page_Down", "F10",    "Menu",      "ctrl+a",      "ctrl+v",    "ctrl+v",    "ctrl+c",
        "ctrl+x",    "ctrl+z", "shift+Tab", "KP_Enter",    "F1",        "shift+F10", "shift+F10",
        "ctrl+z",    "ctrl+z", "ctrl+y",    "ctrl+shift+z"};
    const std::string k = KEYS[below(std::size(KEYS))];
    // Now and then another client holds the pointer while the key arrives; more often for the
    // context-menu key, whose menu needs a grab of its own.
    const bool menuKey = k == "Menu" || k == "shift+F10";
    const bool grabbed = chance(menuKey ? 50 : 10);
    note("key " + k + (grabbed ? " under another client's pointer grab" : ""));
    then(grabbed ? 120 : 20, [=] {
        if (grabbed) input.grabPointer();
        const std::size_t plus = k.rfind('+');
        const bool ctrl = k.find("ctrl+") != std::string::npos;
        const bool shift = k.find("shift+") != std::string::npos;
        const std::string name = plus == std::string::npos ? k : k.substr(plus + 1);
        if (ctrl && shift) {
            input.key(name.c_str(), {"Control_L", "Shift_L"});
        } else if (ctrl || shift) {
            input.key(name.c_str(), {ctrl ? "Control_L" : "Shift_L"});
        } else {
            input.key(name.c_str());
        }
        input.sync();
    });
    if (grabbed) then(20, [=] { input.ungrabPointer(); });
}

void Session::drag() {
    wxPoint from = randomIn(canvas->GetScreenRect());
    const BSplineCurve& c = canvas->curve;
    if (c.placedCount > 0 && chance(70)) {
        const CtrlPoint& p = c.ctrlPoints[below(static_cast<std::uint64_t>(c.placedCount))];
        const wxSize size = canvas->GetClientSize();
        from = canvas->ClientToScreen(wxPoint(static_cast<int>(p.x * size.x * 0.5 + size.x * 0.5),
                                              static_cast<int>(size.y * 0.5 - p.y * size.y * 0.5)));
    }
    const int button = chance(85) ? 1 : 3;
    const bool leaves = chance(30);
    const wxPoint to = leaves ? outside() : randomIn(canvas->GetScreenRect());
    const int moves = 1 + static_cast<int>(below(40));
    note("drag with button " + std::to_string(button) + (leaves ? " out of the window" : "") +
         " in " + std::to_string(moves) + " steps");
    then(15, [=] {
        input.move(from.x, from.y);
        input.press(button);
        for (int s = 1; s <= moves; ++s) {
            input.move(from.x + (to.x - from.x) * s / moves, from.y + (to.y - from.y) * s / moves);
        }
        input.release(button);
    });
}

void Session::about() {
    static const char* const WAYS[] = {"Return",        "Escape",   "click", "leave",
                                       "clicks+Escape", "KP_Enter", "space"};
    const std::string way = WAYS[below(std::size(WAYS))];
    note("About, closed by " + way);
    then(200, [=] { click(helpMenu()); });
    then(300, [=] {
        const wxPoint help = helpMenu();
        click({help.x + 10, help.y + 26});
    });
    if (way == "click") {
        then(150, [=] {
            wxRect r;
            if (dialogRect(r)) click({r.x + r.width / 2, r.GetBottom() - 17});
        });
    } else if (way == "clicks+Escape") {
        for (int i = 0; i < 3; ++i) {
            const wxPoint p = randomIn(randomControl()->GetScreenRect());
            then(20, [=] { click(p); });
        }
        then(150, [=] { input.key("Escape"); });
    } else if (way != "leave") {
        then(150, [=] { input.key(way.c_str()); });
    }
}

void Session::enterCount() {
    const int counts[] = {1, 2, 3, 4, 5, 6, 8, 12, 30, 0, -3};
    const int n = counts[below(std::size(counts))];
    note("enter the count " + std::to_string(n) + " and its points");
    then(60, [=] { click(randomIn(frame->WxEdit_br_tocaka->GetScreenRect())); });
    then(30, [=] {
        input.key("a", {"Control_L"});
        input.type(std::to_string(n));
    });
    then(80, [=] { click(randomIn(frame->WxButton_br_tocaka->GetScreenRect())); });
    for (int i = 0; i < n && n < 13; ++i) {
        const wxPoint p = randomIn(canvas->GetScreenRect());
        // Spaced, so that GTK sees no double click.
        then(30, [=] { click(p); });
    }
    if (chance(80)) then(80, [=] { click(randomIn(frame->WxButtonTocke->GetScreenRect())); });
    if (chance(80)) then(80, [=] { click(randomIn(frame->WxButtonDegree->GetScreenRect())); });
}

// The count box's own menu from the keyboard, its text selected or not, half the time while
// another client holds the pointer; Escape, Return or nothing after it. A box that is off is
// first given back with Obrisi, as a user would.
void Session::boxMenu() {
    if (!frame->WxEdit_br_tocaka->IsEnabled()) {
        then(250, [=] { click(randomIn(frame->WxButtonClear->GetScreenRect())); });
    }
    const bool selectAll = chance(70);
    const bool shiftF10 = chance(50);
    const bool grabbed = chance(50);
    static const char* const AFTER[] = {"Escape", "Return", "Down", nullptr};
    const char* after = AFTER[below(std::size(AFTER))];
    note(std::string("the count box's menu by ") + (shiftF10 ? "Shift+F10" : "Menu") +
         (grabbed ? " under another client's pointer grab" : "") + ", then " +
         (after != nullptr ? after : "nothing"));
    then(80, [=] { click(randomIn(frame->WxEdit_br_tocaka->GetScreenRect())); });
    then(120, [=] {
        if (selectAll) input.key("a", {"Control_L"});
        if (grabbed) input.grabPointer();
        if (shiftF10) {
            input.key("F10", {"Shift_L"});
        } else {
            input.key("Menu");
        }
        input.sync();
    });
    then(40, [=] {
        if (grabbed) input.ungrabPointer();
        if (after != nullptr) input.key(after);
    });
}

void Session::expect(const char* when, const WorkflowModel& model) {
    const ControlStates& w = model.controls;
    const struct {
        const char* name;
        bool real;
        bool want;
    } switched[] = {
        {"the count box", frame->WxEdit_br_tocaka->IsThisEnabled(), w.countBox},
        {"count OK", frame->WxButton_br_tocaka->IsThisEnabled(), w.countOk},
        {"the placing hint", frame->WxStaticText2->IsThisEnabled(), w.placeHint},
        {"the canvas panel", frame->WxPanelCanvas->IsThisEnabled(), w.canvasPanel},
        {"points OK", frame->WxButtonTocke->IsThisEnabled(), w.pointsOk},
        {"the degree caption", frame->WxStaticText3->IsThisEnabled(), w.degreeCaption},
        {"the degree spin", frame->WxSpinCtrlDegree->IsThisEnabled(), w.degreeSpin},
        {"Degree OK", frame->WxButtonDegree->IsThisEnabled(), w.degreeOk},
        {"Unif. Ref.", frame->WxButtonUnifRef->IsThisEnabled(), w.unifRef},
    };
    for (const auto& s : switched) {
        if (s.real != s.want) {
            fail(std::string(when) + ": " + s.name + " is " + (s.real ? "enabled" : "disabled") +
                 ", the model says " + (s.want ? "enabled" : "disabled") +
                 " (the window no longer answers real input?)");
            return;
        }
    }
    const BSplineCurve& c = canvas->curve;
    if (c.pointCount != model.pointCount || c.placedCount != model.placedCount ||
        c.knotCount != model.knotCount || canvas->drawCurve != model.drawCurve) {
        std::ostringstream out;
        out << when << ": counts " << c.pointCount << "/" << c.placedCount << "/" << c.knotCount
            << ", the model says " << model.pointCount << "/" << model.placedCount << "/"
            << model.knotCount;
        fail(out.str());
    }
}

// Ctrl+Y up to the last state, Ctrl+Z back to the start, Ctrl+Shift+Z forward again, each as many
// times as the window has steps, one more for what changed since its last step.
void Session::undoAndRedoEverything() {
    const auto keys = [this](std::size_t count, std::initializer_list<const char*> modifiers,
                             const char* name) {
        for (std::size_t i = 0; i < count; ++i) input.key(name, modifiers);
        input.sync();
    };
    then(0, [=] { keys(frame->editHistory().redoSteps() + 1, {"Control_L"}, "y"); });
    thenHandled();
    then(0, [=] {
        last = WindowState::of(*frame);
        keys(frame->editHistory().undoSteps() + 1, {"Control_L"}, "z");
    });
    thenHandled();
    then(0, [=] {
        const EditHistory& history = frame->editHistory();
        if (history.undoSteps() != 0) fail("steps are left after undoing everything");
        if (history.dropped() == 0) {
            WorkflowModel start;
            expect("after undoing everything", start);
            if (WindowState::of(*frame).countText != "") fail("the count box is not empty");
        }
        keys(history.redoSteps(), {"Control_L", "Shift_L"}, "z");
    });
    thenHandled();
    then(0, [=] {
        if (frame->editHistory().redoSteps() != 0) fail("steps are left after redoing everything");
        const WindowState now = WindowState::of(*frame);
        if (!(now == last)) {
            fail("redoing everything gave " + now.describe() + ", the last state was " +
                 last.describe());
        }
    });
}

void Session::probe() {
    ++probes;
    note("probe");
    then(60, [=] { input.releaseAll(); });
    // Whatever is open (a menu, the About box) is closed the way a user would.
    for (int i = 0; i < 4; ++i) {
        then(200, [=] {
            if (modals.open > 0) input.key("Escape");
        });
    }
    for (int i = 0; i < 2; ++i) then(60, [=] { input.key("Escape"); });
    thenHandled();
    then(0, [=] {
        if (modals.open > 0) fail("the About box would not close");
    });
    undoAndRedoEverything();
    then(0, [=] { click(centreOf(frame->WxButtonClear)); });
    thenHandled();
    then(0, [=] {
        WorkflowModel model;
        model.clear();
        expect("after Obrisi", model);
    });
    then(150, [=] { click(centreOf(frame->WxEdit_br_tocaka)); });
    then(100, [=] {
        input.key("a", {"Control_L"});
        input.type("3");
    });
    then(0, [=] { click(centreOf(frame->WxButton_br_tocaka)); });
    thenHandled();
    then(0, [=] {
        WorkflowModel model;
        model.clear();
        model.countTextChanged("3");
        model.countOk();
        expect("after the count 3 and count OK", model);
    });
    then(0, [=] { click(centreOf(frame->WxButtonClear)); });
    thenHandled();
    then(0, [=] {
        WorkflowModel model;
        model.clear();
        expect("after Obrisi again", model);
        const std::string complaints = toolkitComplaints(errors.fresh());
        if (!complaints.empty()) fail("the toolkit complained:\n" + complaints);
    });
}

// The last word on a session whose toolkit no longer runs its timer: from a thread of its own,
// once the deadline has passed, it writes where the session was and what the toolkit printed to
// the real error output and ends the process; the X server goes with the test's runner.
class Watchdog {
public:
    Watchdog(Clock::time_point deadline, std::function<void()> lastWord)
        : when(deadline), word(std::move(lastWord)), thread([this] { watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        woken.notify_all();
        thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex);
        if (woken.wait_until(lock, when, [this] { return stop; })) return;
        word();
        _exit(1);
    }

    Clock::time_point when;
    std::function<void()> word;
    std::mutex mutex;
    std::condition_variable woken;
    bool stop = false;
    std::thread thread;
};

class RealRandomSession : public GuiTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RealRandomSession, WindowKeepsAnsweringRealInputAsTheModelSays) {
    ErrorOutput errors;
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    const int actions = PLAN.actionsToPlay();
    Session session(frame, input, errors, GetParam(), actions,
                    DEADLINE_BASE + DEADLINE_PER_ACTION * actions);
    const Watchdog watchdog(session.deadlineAt() + LAST_WORD, [&] {
        const std::string printed = errors.caught();
        constexpr std::size_t TAIL = 4000;
        std::ostringstream out;
        out << "\n[  FAILED  ] "
            << ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() << "."
            << ::testing::UnitTest::GetInstance()->current_test_info()->name() << "\n"
            << session.where(
                   "the window stopped answering: the toolkit has not run the "
                   "session's timer for " +
                   std::to_string(seconds(Clock::now() - session.lastRun())) +
                   " s (a handler that never returns, or a modal loop that runs no "
                   "timers); the test ends its process " +
                   std::to_string(LAST_WORD.count()) + " s past the session's deadline")
            << "\nwhat the toolkit printed" << (printed.size() > TAIL ? " (its end)" : "") << ":\n"
            << (printed.size() > TAIL ? printed.substr(printed.size() - TAIL) : printed) << "\n";
        errors.writeThrough(out.str());
    });
    session.Start(2);
    // The session's own deadline ends it; this only stops the wait if the timer stopped.
    while (!session.finished && Clock::now() < session.deadlineAt() + std::chrono::seconds(5)) {
        wxYield();
        wxMilliSleep(1);
    }
    session.Stop();
    input.releaseAll();
    ASSERT_TRUE(session.finished) << session.where("the session did not finish in time");
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    std::printf("seed %llu: %d actions, %d probes, About opened %d times\n",
                static_cast<unsigned long long>(GetParam()), session.done.load(), session.probes,
                session.aboutOpened());
    EXPECT_GE(session.probes, actions / BLOCK);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RealRandomSession, ::testing::ValuesIn(PLAN.seedsToPlay()));

}  // namespace
