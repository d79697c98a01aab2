// Thousands of random user actions on the real window, each followed by a comparison of the
// window's controls and curve state with the workflow model and by the invariants the curve
// state must keep whatever happens. Mouse input goes to the canvas only where the toolkit would
// deliver it; a button's command only while the button is enabled and shown. The knot list's
// controls are hidden, so its command is invoked directly. Undo and redo are real keys
// (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y); now and then, and at the end, everything is undone, which must
// give the empty start, and redone, which must give the state before.
//
// Replay a failure with ROBUSTNESS_SEED=<seed> (and ROBUSTNESS_ACTIONS=<count>, if it was set).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "SessionPlan.h"
#include "WorkflowModel.h"

namespace {

const SessionPlan PLAN{"ROBUSTNESS", {1, 2, 3, 20240607}, 4000};
constexpr std::size_t LOG_LENGTH = 25;

// Counts of every kind a user might type: ordinary ones, the capacity's edges, overflowing,
// negative, signed, padded, trailing junk, not numbers at all, and last an Arabic-Indic three and
// a fullwidth five, digits that are not ASCII.
const char* const ODD_COUNTS[] = {"0",
                                  "-0",
                                  "-1",
                                  "-3",
                                  "101",
                                  "102",
                                  "2499",
                                  "2500",
                                  "4996",
                                  "4997",
                                  "4998",
                                  "5000",
                                  "5001",
                                  "99999",
                                  "2147483647",
                                  "2147483648",
                                  "-2147483648",
                                  "-2147483649",
                                  "99999999999999999999999",
                                  "  7",
                                  "\t5",
                                  "+6",
                                  "12abc",
                                  "3.9",
                                  "1e3",
                                  "0x10",
                                  "abc",
                                  " ",
                                  "-",
                                  "+",
                                  "+-4",
                                  "\xd9\xa3",
                                  "\xef\xbc\x95"};

const char* const ODD_KNOTS[] = {"nan",  "inf",   "-inf",  "infinity", "nan(123)", "1e39", "1e-50",
                                 "3e38", "-3e38", "1e-45", "0x1p3",    "",         " ",    "abc",
                                 "-0",   "3",     " 0.5 ", "1e",       "1,5"};

// The switched controls of the real window in the order of ControlStates.
ControlStates realControls(const tamvikFrm& f) {
    ControlStates c;
    c.countBox = f.WxEdit_br_tocaka->IsThisEnabled();
    c.countOk = f.WxButton_br_tocaka->IsThisEnabled();
    c.placeHint = f.WxStaticText2->IsThisEnabled();
    c.canvasPanel = f.WxPanelCanvas->IsThisEnabled();
    c.pointsOk = f.WxButtonTocke->IsThisEnabled();
    c.degreeCaption = f.WxStaticText3->IsThisEnabled();
    c.degreeSpin = f.WxSpinCtrlDegree->IsThisEnabled();
    c.degreeOk = f.WxButtonDegree->IsThisEnabled();
    c.unifRef = f.WxButtonUnifRef->IsThisEnabled();
    c.knotCaption = f.WxStaticTextKnots->IsThisEnabled();
    c.knotBox = f.WxEditKnots->IsThisEnabled();
    c.knotOk = f.WxButtonKnots->IsThisEnabled();
    return c;
}

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

bool sameFloat(float a, float b) { return bitsOf(a) == bitsOf(b); }

class RandomSession : public GuiTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // Where the user's pointer is, which buttons it holds, and which window got the press that
    // holds them: while a button is held, the window that got the press gets the motion.
    enum class Grab { None, Canvas, Elsewhere };
    struct Pointer {
        int x = -50;
        int y = -50;
        bool left = false;
        bool right = false;
        bool middle = false;
        Grab grab = Grab::None;
        // Where the last left release was, for GTK's double click.
        int releasedX = -1000;
        int releasedY = -1000;
    };

    // Plays the actions; returns the first disagreement, or an empty text.
    std::string play(std::uint64_t seed, int actions);

private:
    std::uint64_t below(std::uint64_t n) { return rng() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    void act();
    void typeCount();
    // Whether the press reached the button's command.
    bool pressButton(wxButton* button, const char* name, void (WorkflowModel::*command)());
    void knotsOk();
    void mouseAction();
    void fillRemainingPoints();
    void historyKey();
    // The window forgets its oldest steps past its bounds; so does the model.
    void followDrops() {
        const std::size_t dropped = frame->editHistory().dropped();
        model.forgetOldest(dropped - droppedSeen);
        droppedSeen = dropped;
    }
    // Undoes every step, then redoes every one, with real keys; a failure, or an empty text.
    std::string undoAndRedoEverything();
    void moveTo(int x, int y);
    void buttonDown(int which);
    void buttonUp(int which);
    wxPoint randomTarget();

    bool inside(int x, int y) const {
        const wxSize s = canvas->GetClientSize();
        return x >= 0 && y >= 0 && x < s.x && y < s.y;
    }
    bool panelEnabled() const { return frame->WxPanelCanvas->IsEnabled(); }
    bool reachesCanvas() const {
        if (!panelEnabled()) return false;
        if (pointer.grab == Grab::Canvas) return true;
        return pointer.grab == Grab::None && inside(pointer.x, pointer.y);
    }
    bool anyHeld() const { return pointer.left || pointer.right || pointer.middle; }
    void send(wxEventType type) {
        sendMouse(type, pointer.x, pointer.y, pointer.left, pointer.right, pointer.middle);
    }
    int width() const { return canvas->GetClientSize().x; }
    int height() const { return canvas->GetClientSize().y; }

    void note(const std::string& what) {
        log.push_back(what);
        if (log.size() > LOG_LENGTH) log.pop_front();
    }
    // The first difference between the window and the model, or a broken invariant; empty when
    // everything agrees.
    std::string mismatch() const;

    std::mt19937_64 rng;
    WorkflowModel model;
    Pointer pointer;
    std::deque<std::string> log;
    std::string failure;
    bool refinedLast = false;
    std::size_t droppedSeen = 0;

public:
    struct Figures {
        int actions = 0;
        int delivered = 0;
        int refinements = 0;
        int exhausted = 0;
        int largestCount = 0;
        int longKnotLists = 0;
        int undos = 0;
        int redos = 0;
        std::size_t deepestHistory = 0;
    } figures;
};

std::string RandomSession::mismatch() const {
    std::ostringstream out;
    const BSplineCurve& c = canvas->curve;
    const ControlStates real = realControls(*frame);
    const ControlStates& want = model.controls;
    const struct {
        const char* name;
        bool real;
        bool want;
    } switched[] = {
        {"WxEdit_br_tocaka", real.countBox, want.countBox},
        {"WxButton_br_tocaka", real.countOk, want.countOk},
        {"WxStaticText2", real.placeHint, want.placeHint},
        {"WxPanelCanvas", real.canvasPanel, want.canvasPanel},
        {"WxButtonTocke", real.pointsOk, want.pointsOk},
        {"WxStaticText3", real.degreeCaption, want.degreeCaption},
        {"WxSpinCtrlDegree", real.degreeSpin, want.degreeSpin},
        {"WxButtonDegree", real.degreeOk, want.degreeOk},
        {"WxButtonUnifRef", real.unifRef, want.unifRef},
        {"WxStaticTextKnots", real.knotCaption, want.knotCaption},
        {"WxEditKnots", real.knotBox, want.knotBox},
        {"WxButtonKnots", real.knotOk, want.knotOk},
    };
    for (const auto& s : switched) {
        if (s.real != s.want) {
            out << s.name << " is " << (s.real ? "enabled" : "disabled") << ", model says "
                << (s.want ? "enabled" : "disabled");
            return out.str();
        }
    }
    const struct {
        const char* name;
        long long real;
        long long want;
    } values[] = {
        {"pointCount", c.pointCount, model.pointCount},
        {"placedCount", c.placedCount, model.placedCount},
        {"knotCount", c.knotCount, model.knotCount},
        {"degree", c.degree, model.degree},
        {"drawCurve", canvas->drawCurve, model.drawCurve},
        {"refinements", canvas->refinements, model.refinements},
        {"mouseButton", canvas->mouseButton, model.mouseButton},
        {"dragging", canvas->dragging, model.dragging},
        {"dragIndex", canvas->dragIndex, model.dragIndex},
    };
    for (const auto& v : values) {
        if (v.real != v.want) {
            out << v.name << " is " << v.real << ", model says " << v.want;
            return out.str();
        }
    }
    const std::string text = frame->WxEdit_br_tocaka->GetValue().utf8_string();
    if (text != model.countText) {
        return "the count box holds \"" + text + "\", model says \"" + model.countText + "\"";
    }
    const EditHistory& history = frame->editHistory();
    if (history.undoSteps() != model.undoSteps() || history.redoSteps() != model.redoSteps()) {
        out << "the window can undo " << history.undoSteps() << " and redo " << history.redoSteps()
            << " steps, model says " << model.undoSteps() << " and " << model.redoSteps();
        return out.str();
    }

    // The invariants, on the window's own state.
    if (c.placedCount > 0 && c.placedCount > c.pointCount) return "placedCount above pointCount";
    if (c.placedCount < 0 || c.placedCount > MAX_POINTS) return "placedCount out of range";
    if (c.pointCount > MAX_POINTS) return "pointCount above the capacity";
    if (c.knotCount < 0 || c.knotCount > MAX_KNOTS) return "knotCount out of range";
    if (refinedLast && (c.pointCount < 0 || c.placedCount < 0)) return "negative after refining";
    if (model.knotsBuilt && c.knotCount != c.pointCount + c.degree + 1) {
        return "knotCount is not pointCount + degree + 1 after a knot vector was built";
    }
    if ((canvas->dragIndex == -1) == canvas->dragging) return "dragIndex and dragging disagree";
    if (canvas->dragging && (canvas->dragIndex < 0 || canvas->dragIndex >= MAX_POINTS)) {
        return "dragIndex outside the point array";
    }

    for (int i = 0; i < c.placedCount; ++i) {
        const CtrlPoint& p = c.ctrlPoints[i];
        const ModelPoint& m = model.points[i];
        if (!sameFloat(p.x, m.x) || !sameFloat(p.y, m.y) || !sameFloat(p.z, m.z)) {
            out << "point " << i << " is (" << p.x << ", " << p.y << ", " << p.z
                << "), model says (" << m.x << ", " << m.y << ", " << m.z << ")";
            return out.str();
        }
    }
    for (int i = 0; i < c.knotCount; ++i) {
        if (!sameFloat(c.knots[i], model.knots[i])) {
            out << "knot " << i << " is " << c.knots[i] << ", model says " << model.knots[i];
            return out.str();
        }
    }
    if (!model.readout.empty()) {
        const std::string shown = frame->testLabel->GetLabel().utf8_string();
        if (shown != model.readout)
            return "readout shows \"" + shown + "\", model says \"" + model.readout + "\"";
    }
    return {};
}

void RandomSession::typeCount() {
    std::string text;
    switch (below(4)) {
        case 0:
        case 1:
            text = std::to_string(1 + below(12));
            break;
        case 2:
            text = ODD_COUNTS[below(std::size(ODD_COUNTS))];
            break;
        default:
            for (std::uint64_t n = below(9); n > 0; --n) text += static_cast<char>(' ' + below(95));
    }
    if (!frame->WxEdit_br_tocaka->IsEnabled()) {
        note("type \"" + text + "\" into the disabled count box: nothing");
        return;
    }
    note("type count \"" + text + "\"");
    // The box ends up holding the text and tells its handler so, as typing would.
    wxTextCtrl* box = frame->WxEdit_br_tocaka;
    const wxString value = wxString::FromUTF8(text);
    box->ChangeValue(value);
    wxCommandEvent changed(wxEVT_TEXT, box->GetId());
    changed.SetEventObject(box);
    changed.SetString(value);
    box->GetEventHandler()->ProcessEvent(changed);
    model.countTextChanged(text);
    ++figures.delivered;
}

bool RandomSession::pressButton(wxButton* button, const char* name,
                                void (WorkflowModel::*command)()) {
    if (!button->IsEnabled() || !button->IsShown()) {
        note(std::string("press ") + name + " (disabled): nothing");
        return false;
    }
    note(std::string("press ") + name);
    press(button);
    (model.*command)();
    ++figures.delivered;
    return true;
}

void RandomSession::knotsOk() {
    std::string list;
    switch (below(6)) {
        case 0: {
            // Longer than the knot array.
            const std::uint64_t pieces = MAX_KNOTS + 1 + below(300);
            for (std::uint64_t i = 0; i < pieces; ++i) {
                if (i > 0) list += ',';
                list += std::to_string(i % 97);
            }
            break;
        }
        case 1:
            list = ODD_KNOTS[below(std::size(ODD_KNOTS))];
            break;
        default:
            for (std::uint64_t n = below(16); n > 0; --n) {
                if (!list.empty()) list += chance(10) ? ",," : ",";
                list += chance(20) ? ODD_KNOTS[below(std::size(ODD_KNOTS))]
                                   : std::to_string(static_cast<int>(below(40)) - 5);
            }
    }
    if (splitAtCommas(list).size() > MAX_KNOTS) ++figures.longKnotLists;
    note("knots OK with \"" + list.substr(0, 60) + (list.size() > 60 ? "...\"" : "\"") + " (" +
         std::to_string(splitAtCommas(list).size()) + " pieces)");
    setKnotText(wxString::FromUTF8(list));
    press(frame->WxButtonKnots);
    model.knotsOk(list);
    ++figures.delivered;
}

wxPoint RandomSession::randomTarget() {
    const wxSize s = canvas->GetClientSize();
    const int placed = model.placedCount;
    if (placed > 0 && chance(40)) {
        // Near a placed point, so that presses pick and drags move it.
        const ModelPoint& p = model.points[below(static_cast<std::uint64_t>(placed))];
        const wxPoint at = pixelOf(p.x, p.y);
        return {at.x + static_cast<int>(below(25)) - 12, at.y + static_cast<int>(below(25)) - 12};
    }
    if (chance(15)) {
        return {static_cast<int>(below(s.x + 400)) - 200, static_cast<int>(below(s.y + 400)) - 200};
    }
    return {static_cast<int>(below(s.x)), static_cast<int>(below(s.y))};
}

void RandomSession::moveTo(int x, int y) {
    pointer.x = x;
    pointer.y = y;
    std::ostringstream what;
    what << "move to (" << x << ", " << y << ")" << (pointer.left ? " left" : "")
         << (pointer.right ? " right" : "") << (pointer.middle ? " middle" : "");
    if (!reachesCanvas()) {
        note(what.str() + ": not the canvas's");
        return;
    }
    note(what.str());
    send(wxEVT_MOTION);
    model.motion(x, y, canvas->GetClientSize().x, canvas->GetClientSize().y, anyHeld());
    ++figures.delivered;
}

void RandomSession::buttonDown(int which) {
    static const char* const NAMES[] = {"left", "right", "middle"};
    bool* held[] = {&pointer.left, &pointer.right, &pointer.middle};
    if (!anyHeld()) {
        pointer.grab =
            panelEnabled() && inside(pointer.x, pointer.y) ? Grab::Canvas : Grab::Elsewhere;
    }
    *held[which] = true;
    std::ostringstream what;
    what << NAMES[which] << " press at (" << pointer.x << ", " << pointer.y << ")";
    // The canvas binds no middle button event.
    if (!reachesCanvas() || which == 2) {
        note(what.str() + ": not the canvas's");
        return;
    }
    if (which == 0) {
        if (pointer.x == pointer.releasedX && pointer.y == pointer.releasedY && chance(30)) {
            // GTK makes a second press on the same spot a double click, which the canvas
            // does not handle.
            note(what.str() + " as a double click");
            send(wxEVT_LEFT_DCLICK);
            return;
        }
        note(what.str());
        send(wxEVT_LEFT_DOWN);
        model.leftDown(pointer.x, pointer.y, width(), height());
    } else {
        note(what.str());
        send(wxEVT_RIGHT_DOWN);
        model.rightDown(pointer.x, pointer.y);
    }
    ++figures.delivered;
}

void RandomSession::buttonUp(int which) {
    static const char* const NAMES[] = {"left", "right", "middle"};
    bool* held[] = {&pointer.left, &pointer.right, &pointer.middle};
    const bool reaches = reachesCanvas();
    *held[which] = false;
    if (!anyHeld()) pointer.grab = Grab::None;
    std::ostringstream what;
    what << NAMES[which] << " release at (" << pointer.x << ", " << pointer.y << ")";
    if (which == 0) {
        pointer.releasedX = pointer.x;
        pointer.releasedY = pointer.y;
    }
    // A release outside the canvas may never reach it.
    if (!reaches || which == 2 || (!inside(pointer.x, pointer.y) && chance(20))) {
        note(what.str() + ": not the canvas's");
        return;
    }
    note(what.str());
    if (which == 0) {
        send(wxEVT_LEFT_UP);
        model.leftUp(pointer.x, pointer.y, width(), height());
    } else {
        send(wxEVT_RIGHT_UP);
        model.rightUp();
    }
    ++figures.delivered;
}

void RandomSession::mouseAction() {
    if (chance(40)) {
        wxPoint to = randomTarget();
        if (pointer.left && chance(60)) {
            // A drag mostly goes in small steps.
            to = {pointer.x + static_cast<int>(below(41)) - 20,
                  pointer.y + static_cast<int>(below(41)) - 20};
        }
        moveTo(to.x, to.y);
        return;
    }
    const std::uint64_t roll = below(100);
    if (roll < 75) {
        pointer.left ? buttonUp(0) : buttonDown(0);
    } else if (roll < 92) {
        pointer.right ? buttonUp(1) : buttonDown(1);
    } else {
        pointer.middle ? buttonUp(2) : buttonDown(2);
    }
}

void RandomSession::fillRemainingPoints() {
    const int remaining = model.pointCount - model.placedCount;
    if (remaining <= 0 || anyHeld() || !panelEnabled()) {
        note("fill the remaining points: nothing to place");
        return;
    }
    note("fill the remaining " + std::to_string(remaining) + " points");
    for (int i = 0; i < remaining && failure.empty(); ++i) {
        pointer.x = static_cast<int>(below(static_cast<std::uint64_t>(width())));
        pointer.y = static_cast<int>(below(static_cast<std::uint64_t>(height())));
        pointer.grab = Grab::Canvas;
        pointer.left = true;
        send(wxEVT_LEFT_DOWN);
        model.leftDown(pointer.x, pointer.y, width(), height());
        pointer.left = false;
        pointer.grab = Grab::None;
        send(wxEVT_LEFT_UP);
        model.leftUp(pointer.x, pointer.y, width(), height());
        figures.delivered += 2;
        followDrops();
        failure = mismatch();
    }
    // Far apart, so that the next press there is no double click.
    pointer.releasedX = pointer.releasedY = -1000;
}

void RandomSession::historyKey() {
    switch (below(3)) {
        case 0:
            note("Ctrl+Z");
            ctrlKey('z');
            model.undo();
            ++figures.undos;
            break;
        case 1:
            note("Ctrl+Shift+Z");
            ctrlKey('z', true);
            model.redo();
            ++figures.redos;
            break;
        default:
            note("Ctrl+Y");
            ctrlKey('y');
            model.redo();
            ++figures.redos;
    }
    ++figures.delivered;
}

std::string RandomSession::undoAndRedoEverything() {
    note("redo everything, undo everything, then redo everything");
    const EditHistory& history = frame->editHistory();
    // The keys' own path is what the other actions take; here the commands they call, so that
    // a thousand steps at thousands of points take seconds.
    const auto move = [&](bool back) {
        back ? frame->Undo() : frame->Redo();
        back ? model.undo() : model.redo();
    };
    // From the last state: the steps undone before are redone first.
    for (std::size_t i = history.redoSteps(); i > 0; --i) move(false);
    if (const std::string m = mismatch(); !m.empty())
        return "after redoing to the last state: " + m;
    const WorkflowModel last = model;
    // One more than the steps: what changed since the last one is a step of its own first.
    for (std::size_t i = history.undoSteps() + 1; i > 0; --i) move(true);
    if (const std::string m = mismatch(); !m.empty()) return "after undoing everything: " + m;
    if (history.undoSteps() != 0) return "steps are left after undoing everything";
    if (history.dropped() == 0) {
        if (const std::string d = model.differenceFrom(WorkflowModel()); !d.empty()) {
            return "undoing everything did not give the empty start: " + d;
        }
    }
    for (std::size_t i = history.redoSteps(); i > 0; --i) move(false);
    if (const std::string m = mismatch(); !m.empty()) return "after redoing everything: " + m;
    if (history.redoSteps() != 0) return "steps are left after redoing everything";
    if (const std::string d = model.differenceFrom(last); !d.empty()) {
        return "redoing everything did not give the last state: " + d;
    }
    return {};
}

void RandomSession::act() {
    const ControlStates& c = model.controls;
    refinedLast = false;
    // A user mostly does what the window offers next, and now and then something else.
    const int weights[] = {
        c.countBox ? 8 : 1,                            // type a count
        c.countOk ? 8 : 1,                             // count OK
        c.pointsOk ? 8 : 1,                            // points OK
        c.degreeOk ? 10 : 1,                           // Degree OK
        c.unifRef ? 25 : 1,                            // Unif. Ref.
        2,                                             // Clear
        2,                                             // Knots OK
        model.placedCount < model.pointCount ? 1 : 0,  // place all remaining points
        50,                                            // the mouse
        6,                                             // undo or redo
    };
    int total = 0;
    for (int w : weights) total += w;
    int roll = static_cast<int>(below(static_cast<std::uint64_t>(total)));
    int kind = 0;
    while (roll >= weights[kind]) roll -= weights[kind++];
    switch (kind) {
        case 0:
            typeCount();
            break;
        case 1:
            if (pressButton(frame->WxButton_br_tocaka, "count OK", &WorkflowModel::countOk)) {
                figures.largestCount = std::max(figures.largestCount, model.pointCount);
            }
            break;
        case 2:
            pressButton(frame->WxButtonTocke, "points OK", &WorkflowModel::pointsOk);
            break;
        case 3:
            pressButton(frame->WxButtonDegree, "Degree OK", &WorkflowModel::degreeOk);
            break;
        case 4: {
            const bool offered = c.unifRef;
            pressButton(frame->WxButtonUnifRef, "Unif. Ref.", &WorkflowModel::unifRef);
            if (offered) {
                refinedLast = true;
                ++figures.refinements;
                if (!model.controls.unifRef) ++figures.exhausted;
            }
            break;
        }
        case 5:
            pressButton(frame->WxButtonClear, "Clear", &WorkflowModel::clear);
            break;
        case 6:
            knotsOk();
            break;
        case 7:
            fillRemainingPoints();
            break;
        case 8:
            mouseAction();
            break;
        default:
            historyKey();
    }
}

std::string RandomSession::play(std::uint64_t seed, int actions) {
    rng.seed(seed);
    for (int i = 0; i < actions; ++i) {
        act();
        ++figures.actions;
        followDrops();
        figures.deepestHistory = std::max(figures.deepestHistory, model.undoSteps());
        if (failure.empty()) failure = mismatch();
        if (failure.empty() && (i % 1000 == 999 || i == actions - 1)) {
            failure = undoAndRedoEverything();
        }
        if (!failure.empty()) {
            std::ostringstream out;
            out << "seed " << seed << ", action " << i << ": " << failure
                << "\nreplay with ROBUSTNESS_SEED=" << seed << " ROBUSTNESS_ACTIONS=" << actions
                << "\nthe last actions:";
            for (const std::string& line : log) out << "\n  " << line;
            return out.str();
        }
        // Lets the toolkit handle what the commands queued, such as repaints.
        if (i % 50 == 0) wxYield();
    }
    return {};
}

TEST_P(RandomSession, WindowFollowsTheWorkflowModel) {
    const std::uint64_t seed = GetParam();
    const int actions = PLAN.actionsToPlay();
    const std::string failed = play(seed, actions);
    if (!failed.empty()) {
        ADD_FAILURE() << failed;
        return;
    }
    std::printf(
        "seed %llu: %d actions, %d reached the window, %d refinements, %d exhausted, largest "
        "count accepted %d, %d knot lists longer than the array, %d undos, %d redos, %zu steps "
        "deep at most\n",
        static_cast<unsigned long long>(seed), figures.actions, figures.delivered,
        figures.refinements, figures.exhausted, figures.largestCount, figures.longKnotLists,
        figures.undos, figures.redos, figures.deepestHistory);
    // A session that never got far would prove little.
    EXPECT_GT(figures.refinements, 0) << "seed " << seed;
    EXPECT_GT(figures.delivered, actions / 2) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::ValuesIn(PLAN.seedsToPlay()));

}  // namespace
