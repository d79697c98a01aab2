// A paste whose clipboard owner answers late: the owner is an X client of the test's own that holds
// its answer back while real keys and clicks disable the count box. The text that arrives after
// that changes nothing: not the box, not a control, not a step of the history.

#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "WorkflowFixture.h"

// Last: X11's macros would clash with the toolkit's and the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Owns a selection on a connection and a thread of its own and answers each request for text
// only after `delay`; tells when the requestor has read the answer (it deletes the property).
class SlowSelectionOwner {
public:
    SlowSelectionOwner(const char* selectionName, std::string answer,
                       std::chrono::milliseconds wait)
        : text(std::move(answer)), delay(wait) {
        display = XOpenDisplay(DisplayString(wxGetX11Display()));
        if (display == nullptr) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        selection = XInternAtom(display, selectionName, False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
        targets = XInternAtom(display, "TARGETS", False);
        XSetSelectionOwner(display, selection, window, CurrentTime);
        owning = XGetSelectionOwner(display, selection) == window;
        XSync(display, False);
        worker = std::thread([this] { serve(); });
    }

    ~SlowSelectionOwner() {
        stop = true;
        if (worker.joinable()) worker.join();
        if (display != nullptr) XCloseDisplay(display);
    }

    bool ok() const { return owning; }
    int requests() const { return asked; }
    // The requestor has taken the text.
    bool taken() const { return read; }

private:
    void serve() {
        Window requestor = 0;
        Atom property = None;
        while (!stop) {
            if (XPending(display) == 0) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 10);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == requestor &&
                event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
                read = true;
            }
            if (event.type != SelectionRequest) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent answer{};
            answer.type = SelectionNotify;
            answer.requestor = request.requestor;
            answer.selection = request.selection;
            answer.target = request.target;
            answer.time = request.time;
            answer.property = request.property == None ? request.target : request.property;
            if (request.target == targets) {
                const Atom offered[] = {targets, utf8, XA_STRING};
                XChangeProperty(display, request.requestor, answer.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                3);
            } else if (request.target == utf8 || request.target == XA_STRING) {
                ++asked;
                std::this_thread::sleep_for(delay);
                requestor = request.requestor;
                property = answer.property;
                XSelectInput(display, requestor, PropertyChangeMask);
                XChangeProperty(display, request.requestor, answer.property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
            } else {
                answer.property = None;
            }
            XSendEvent(display, request.requestor, False, NoEventMask,
                       reinterpret_cast<XEvent*>(&answer));
            XFlush(display);
        }
    }

    const std::string text;
    const std::chrono::milliseconds delay;
    Display* display = nullptr;
    Window window = 0;
    Atom selection = None;
    Atom utf8 = None;
    Atom targets = None;
    bool owning = false;
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    std::atomic<bool> read{false};
    std::thread worker;
};

// How the box is disabled while the paste is under way.
enum class Disabling { NONE, RETURN, COUNT_OK, UNDO_OF_CLEAR };

struct LatePaste {
    const char* name;
    bool middleButton;  // the primary selection's paste, else Ctrl+V
    Disabling disabling;
    Stage after;
    const char* boxAfter;
};

void PrintTo(const LatePaste& row, std::ostream* out) { *out << row.name; }

const char* const PASTED = "47";

class LatePasteTest : public WorkflowTest, public ::testing::WithParamInterface<LatePaste> {
protected:
    void middleClick(wxWindow* window) {
        const wxRect r = window->GetScreenRect();
        movePointer(r.x + r.width / 2, r.y + r.height / 2);
        XTestFakeButtonEvent(wxGetX11Display(), 2, True, CurrentTime);
        XTestFakeButtonEvent(wxGetX11Display(), 2, False, CurrentTime);
        sync();
    }

    bool holdsPastedText() const { return frame->WxEdit_br_tocaka->GetValue().Contains(PASTED); }
};

TEST_P(LatePasteTest, ChangesNothingOnceTheBoxIsDisabled) {
    const LatePaste& row = GetParam();
    if (row.disabling == Disabling::UNDO_OF_CLEAR) {
        driveTo(Stage::CurveShown);
        clickOn(frame->WxButtonClear);
        clickOn(frame->WxEdit_br_tocaka);
        frame->WxEdit_br_tocaka->SetInsertionPointEnd();
    } else {
        driveTo(Stage::CountEntry);
    }
    const std::string before = frame->WxEdit_br_tocaka->GetValue().utf8_string();
    // The answer waits a second: time enough for the keys that disable the box to be handled
    // first, on a loaded machine too.
    const SlowSelectionOwner owner(row.middleButton ? "PRIMARY" : "CLIPBOARD", PASTED,
                                   std::chrono::milliseconds(1000));
    ASSERT_TRUE(owner.ok());

    if (row.middleButton) {
        middleClick(frame->WxEdit_br_tocaka);
    } else {
        ctrlKey('v');
    }
    switch (row.disabling) {
        case Disabling::NONE:
            break;
        case Disabling::RETURN:
            key(WXK_RETURN);
            break;
        case Disabling::COUNT_OK:
            clickOn(frame->WxButton_br_tocaka);
            break;
        case Disabling::UNDO_OF_CLEAR:
            ctrlKey('z');
            break;
    }
    ASSERT_FALSE(owner.taken()) << "the paste ended before the box was disabled: no late paste";
    ASSERT_TRUE(waitFor([&] { return owner.taken(); })) << "the toolkit never took the paste";
    sync();
    sync();
    EXPECT_EQ(owner.requests(), 1);

    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), row.boxAfter);
    expectControls(row.after);
    if (row.disabling == Disabling::NONE) return;
    EXPECT_EQ(canvas->curve.pointCount, std::stoi(before)) << "the count is the one confirmed";

    // No step holds the late text, back to the start and forward to the end.
    while (frame->editHistory().undoSteps() > 0) {
        ctrlKey('z');
        EXPECT_FALSE(holdsPastedText())
            << "a step undone shows " << frame->WxEdit_br_tocaka->GetValue();
    }
    while (frame->editHistory().redoSteps() > 0) {
        ctrlKey('y');
        EXPECT_FALSE(holdsPastedText())
            << "a step redone shows " << frame->WxEdit_br_tocaka->GetValue();
    }
    // The last step is the one the paste came after: the Obrisi that Ctrl+Z took back.
    expectControls(row.disabling == Disabling::UNDO_OF_CLEAR ? Stage::AfterClear : row.after);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, LatePasteTest,
    ::testing::Values(
        // The owner and the wait, shown to work: the same paste into a box that stays enabled.
        LatePaste{"IntoAnEnabledBoxLands", false, Disabling::NONE, Stage::CountEntry, "347"},
        LatePaste{"ThenReturn", false, Disabling::RETURN, Stage::Placing, "3"},
        LatePaste{"ThenCountOk", false, Disabling::COUNT_OK, Stage::Placing, "3"},
        LatePaste{"ThenUndoOfObrisi", false, Disabling::UNDO_OF_CLEAR, Stage::CurveShown, "3"},
        LatePaste{"MiddleButtonThenCountOk", true, Disabling::COUNT_OK, Stage::Placing, "3"}),
    [](const ::testing::TestParamInfo<LatePaste>& row) { return std::string(row.param.name); });

}  // namespace
