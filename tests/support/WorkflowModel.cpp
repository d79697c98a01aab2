/*
 * Plays through the editing of a curve without any widgets: it holds which controls are enabled,
 * the typed count, the points and the knots, and changes them as button presses and mouse events
 * would. Undo rests on a second, committed copy of that state. recordStep compares the live state
 * with this copy and stores only the differences, so commands edit the live members freely and
 * call it before and after their own work. The call before turns pending edits, such as typed
 * text, into a step of their own. Undo and redo replay the stored differences, and differenceFrom
 * compares two models.
 */
#include "WorkflowModel.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// In canvas units, where the canvas spans -1 to 1 each way: on a canvas 800 pixels wide, 0.03 is
// 12 pixels to each side of a point.
constexpr double PICK_HALF_SIDE = 0.03;

// Created on the first call and kept for the life of the process. Reading and printing numbers
// through it keeps the decimal point a point, whatever locale the process has set.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Maps pixels 0 to w onto -1 to 1: with w = 800, pixel 600 gives (600 - 400) / 400 = 0.5. w must
// not be zero, since half of it is the divisor.
double canvasX(int px, int w) {
    const double half = w * 0.5;
    return (px - half) / half;
}

// Pixel rows grow downwards and canvas y upwards, hence the swapped subtraction: with h = 600, row
// 150 gives (300 - 150) / 300 = 0.5.
double canvasY(int py, int h) {
    const double half = h * 0.5;
    return (half - py) / half;
}

// atoi's reading, without its overflow: out-of-range counts saturate at the int range.
int countOf(const std::string& text) {
    // Text that does not start with a number reads as 0; "5000000000" ends up as INT_MAX.
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Bits instead of ==, because a NaN is unequal to itself and would be recorded as a change at each
// step. In return, 0.0 and -0.0 count as different.
bool sameBits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// Both arrays must list the fields in the same order. A control added to ControlStates goes into
// both, and into the table in differenceFrom, or its changes pass unnoticed.
bool sameControls(const ControlStates& a, const ControlStates& b) {
    const bool x[] = {a.countBox, a.countOk,       a.placeHint,  a.canvasPanel,
                      a.pointsOk, a.degreeCaption, a.degreeSpin, a.degreeOk,
                      a.unifRef,  a.knotCaption,   a.knotBox,    a.knotOk};
    const bool y[] = {b.countBox, b.countOk,       b.placeHint,  b.canvasPanel,
                      b.pointsOk, b.degreeCaption, b.degreeSpin, b.degreeOk,
                      b.unifRef,  b.knotCaption,   b.knotBox,    b.knotOk};
    return std::equal(std::begin(x), std::end(x), std::begin(y));
}

}  // namespace

// The committed copies are taken from members initialised earlier, so those must stay declared
// before them in the class.
WorkflowModel::WorkflowModel()
    : points(MAX_POINTS),
      knots(MAX_KNOTS),
      committed(scalars()),
      committedPoints(points),
      committedKnots(knots) {}

// Filled by position, so the order must match the declaration of Scalars; setScalars is the
// counterpart and must cover the same members.
WorkflowModel::Scalars WorkflowModel::scalars() const {
    return {controls, countText, pointCount, placedCount, knotCount,
            degree,   drawCurve, knotsBuilt, refinements};
}

void WorkflowModel::setScalars(const Scalars& values) {
    controls = values.controls;
    countText = values.countText;
    pointCount = values.pointCount;
    placedCount = values.placedCount;
    knotCount = values.knotCount;
    degree = values.degree;
    drawCurve = values.drawCurve;
    knotsBuilt = values.knotsBuilt;
    refinements = values.refinements;
}

void WorkflowModel::recordStep() {
    Change change;
    change.before = committed;
    change.after = scalars();
    // Only elements that differ are stored, with their index, and the committed copy catches up at
    // once: dragging one point costs one entry on each side, not a copy of the array.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!sameBits(&points[i], &committedPoints[i], sizeof(ModelPoint))) {
            change.pointsBefore.push_back({i, committedPoints[i]});
            change.pointsAfter.push_back({i, points[i]});
            committedPoints[i] = points[i];
        }
    }
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (!sameBits(&knots[i], &committedKnots[i], sizeof(float))) {
            change.knotsBefore.push_back({i, committedKnots[i]});
            change.knotsAfter.push_back({i, knots[i]});
            committedKnots[i] = knots[i];
        }
    }
    const Scalars& a = change.before;
    const Scalars& b = change.after;
    const bool scalarsSame = sameControls(a.controls, b.controls) && a.countText == b.countText &&
                             a.pointCount == b.pointCount && a.placedCount == b.placedCount &&
                             a.knotCount == b.knotCount && a.degree == b.degree &&
                             a.drawCurve == b.drawCurve && a.knotsBuilt == b.knotsBuilt &&
                             a.refinements == b.refinements;
    // Without a difference the history stays untouched, including steps that could still be
    // redone. That is what makes the extra calls around each command harmless.
    if (scalarsSame && change.pointsAfter.empty() && change.knotsAfter.empty()) return;
    committed = change.after;
    // A new step discards the undone ones: with 5 changes of which 2 are undone, applied is 3, so
    // the last two go and the new change becomes the fourth.
    changes.resize(applied);
    changes.push_back(std::move(change));
    ++applied;
}

void WorkflowModel::apply(const Change& change, bool forward) {
    setScalars(forward ? change.after : change.before);
    for (const auto& [i, p] : forward ? change.pointsAfter : change.pointsBefore) {
        // Live and committed copies move together; otherwise the next recordStep would take the
        // undo itself for a new edit.
        points[i] = committedPoints[i] = p;
    }
    for (const auto& [i, k] : forward ? change.knotsAfter : change.knotsBefore) {
        knots[i] = committedKnots[i] = k;
    }
    committed = scalars();
}

void WorkflowModel::moveInHistory(bool forward) {
    const bool dragged = dragging;
    dragging = false;
    dragIndex = -1;
    if (dragged && forward) {
        // Redo drops a drag under way: back to what the press began with.
        setScalars(committed);
        points = committedPoints;
        knots = committedKnots;
    } else {
        // An undo during a drag first records the drag so far as a step, then takes that step
        // back. Before a redo, pending edits such as typed text become a step too, which drops the
        // redoable changes and leaves nothing to redo.
        recordStep();
    }
    // applied counts the changes in effect, so changes[applied] is the next to redo and
    // changes[applied - 1] the last one done.
    if (forward && applied < changes.size()) apply(changes[applied++], true);
    if (!forward && applied > 0) apply(changes[--applied], false);
}

void WorkflowModel::undo() { moveInHistory(false); }

void WorkflowModel::redo() { moveInHistory(true); }

// Shortens the history from its old end without altering the present state. The limit to applied
// keeps changes that are waiting for a redo.
void WorkflowModel::forgetOldest(std::size_t count) {
    count = std::min(count, applied);
    changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(count));
    applied -= count;
}

// Describes the first difference it finds, such as "placedCount 3 against 4", and returns an empty
// string when it finds none. History, drag and pointer position are not compared.
std::string WorkflowModel::differenceFrom(const WorkflowModel& other) const {
    const Scalars a = scalars();
    const Scalars b = other.scalars();
    if (!sameControls(a.controls, b.controls)) {
        const ControlStates& x = a.controls;
        const ControlStates& y = b.controls;
        const struct {
            const char* name;
            bool mine;
            bool theirs;
        } switched[] = {{"count box", x.countBox, y.countBox},
                        {"count OK", x.countOk, y.countOk},
                        {"placing hint", x.placeHint, y.placeHint},
                        {"canvas panel", x.canvasPanel, y.canvasPanel},
                        {"points OK", x.pointsOk, y.pointsOk},
                        {"degree caption", x.degreeCaption, y.degreeCaption},
                        {"degree spin", x.degreeSpin, y.degreeSpin},
                        {"Degree OK", x.degreeOk, y.degreeOk},
                        {"Unif. Ref.", x.unifRef, y.unifRef},
                        {"knot caption", x.knotCaption, y.knotCaption},
                        {"knot box", x.knotBox, y.knotBox},
                        {"knot OK", x.knotOk, y.knotOk}};
        for (const auto& c : switched) {
            if (c.mine != c.theirs) {
                return std::string(c.name) + (c.mine ? " enabled" : " disabled") + " against " +
                       (c.theirs ? "enabled" : "disabled");
            }
        }
    }
    if (a.countText != b.countText)
        return "count text \"" + a.countText + "\" against \"" + b.countText + "\"";
    const struct {
        const char* name;
        long long mine;
        long long theirs;
    } values[] = {
        {"pointCount", a.pointCount, b.pointCount}, {"placedCount", a.placedCount, b.placedCount},
        {"knotCount", a.knotCount, b.knotCount},    {"degree", a.degree, b.degree},
        {"drawCurve", a.drawCurve, b.drawCurve},    {"refinements", a.refinements, b.refinements}};
    for (const auto& v : values) {
        if (v.mine != v.theirs) {
            return std::string(v.name) + " " + std::to_string(v.mine) + " against " +
                   std::to_string(v.theirs);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!sameBits(&points[i], &other.points[i], sizeof(ModelPoint))) {
            return "point " + std::to_string(i);
        }
    }
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (!sameBits(&knots[i], &other.knots[i], sizeof(float)))
            return "knot " + std::to_string(i);
    }
    return {};
}

// Records nothing itself: however many edits the text gets, they form one step when the next
// command or an undo calls recordStep.
void WorkflowModel::countTextChanged(const std::string& text) {
    countText = text;
    controls.countOk = !text.empty();
}

void WorkflowModel::countOk() {
    recordStep();
    const int count = countOf(countText);
    // A count that is too large changes nothing, while zero and negative counts are accepted.
    if (count > LARGEST_COUNT) return;
    pointCount = count;
    controls.placeHint = true;
    controls.canvasPanel = true;
    controls.countBox = false;
    recordStep();
}

void WorkflowModel::pointsOk() {
    recordStep();
    controls.degreeOk = true;
    controls.countOk = false;
    controls.degreeCaption = true;
    recordStep();
}

void WorkflowModel::degreeOk() {
    recordStep();
    // The degree control stays disabled at its initial value.
    degree = 2;
    // Five points give 5 + 2 + 1 = 8 knots, numbered 0 to 7. The loop has no bound of its own, so
    // the knot count must fit the array.
    knotCount = pointCount + degree + 1;
    for (int i = 0; i < knotCount; ++i) knots[i] = static_cast<float>(i);
    knotsBuilt = true;
    drawCurve = true;
    refinements = 0;
    controls.degreeSpin = false;
    controls.degreeOk = false;
    controls.placeHint = false;
    controls.pointsOk = false;
    controls.unifRef = true;
    recordStep();
}

void WorkflowModel::unifRef() {
    recordStep();
    const long long n = pointCount;
    const long long refinedKnots = degree + 2 * n - 1;
    // Nothing to refine, or the refined knots would not fit: the command does nothing.
    if (n <= 0 || refinedKnots > MAX_KNOTS - 1) return;
    // The new points overwrite the array while they are computed: the first pair already replaces
    // point 1, which the second pair still needs. Hence the copy.
    const std::vector<ModelPoint> old(points.begin(), points.begin() + n);
    for (int j = 0; j < refinedKnots; ++j) knots[j] = static_cast<float>(j);
    knotCount = static_cast<int>(refinedKnots);
    for (long long k = 0; k + 1 < n; ++k) {
        const ModelPoint& a = old[k];
        const ModelPoint& b = old[k + 1];
        // Each edge yields two points, at a quarter and three quarters of its length. Four points
        // have three edges and become 6, with 2 + 8 - 1 = 9 knots.
        points[2 * k] = {static_cast<float>(0.75 * a.x + 0.25 * b.x),
                         static_cast<float>(0.75 * a.y + 0.25 * b.y),
                         static_cast<float>(0.75 * a.z + 0.25 * b.z)};
        points[2 * k + 1] = {static_cast<float>(0.25 * a.x + 0.75 * b.x),
                             static_cast<float>(0.25 * a.y + 0.75 * b.y),
                             static_cast<float>(0.25 * a.z + 0.75 * b.z)};
    }
    drawCurve = true;
    knotsBuilt = true;
    ++refinements;
    // Setting placedCount as well makes the next left press pick a point instead of placing one.
    pointCount = placedCount = static_cast<int>(2 * n - 2);
    // The left side is the knot count of the next refinement. At degree 2, 1998 points give 3997
    // and leave the button enabled; 2000 give 4001 and disable it.
    if (degree + 2LL * pointCount - 1 >= 4000) controls.unifRef = false;
    recordStep();
}

void WorkflowModel::clear() {
    recordStep();
    // Both loops need the old counts, so they run before the counts are reset. The typed text and
    // the degree are kept.
    for (int i = 0; i < pointCount && i < MAX_POINTS; ++i) points[i] = {};
    for (int i = 0; i < knotCount; ++i) knots[i] = 0;
    knotCount = placedCount = pointCount = 0;
    drawCurve = false;
    knotsBuilt = false;
    refinements = 0;
    controls.placeHint = false;
    controls.degreeCaption = false;
    controls.canvasPanel = false;
    controls.countBox = true;
    controls.pointsOk = false;
    controls.degreeSpin = false;
    controls.countOk = true;
    controls.degreeOk = false;
    controls.knotBox = false;
    controls.knotOk = false;
    controls.knotCaption = false;
    controls.unifRef = false;
    recordStep();
}

void WorkflowModel::knotsOk(const std::string& list) {
    recordStep();
    const std::vector<std::string> pieces = splitAtCommas(list);
    // Pieces beyond the array are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < knots.size(); ++i) {
        // Text that is no number reads as 0. Knots past the end of the list keep their values, and
        // knotCount does not change.
        knots[i] = static_cast<float>(strtod_l(pieces[i].c_str(), nullptr, cLocale()));
    }
    drawCurve = true;
    recordStep();
}

void WorkflowModel::leftDown(int px, int py, int w, int h) {
    mouseButton = 1;
    lastPointerX = px;
    lastPointerY = py;
    recordStep();
    // While points are missing, a press places the next one, even on top of an existing point; the
    // last one enables the points OK. Dragging starts only once all are placed.
    if (placedCount < pointCount) {
        if (placedCount >= MAX_POINTS) return;
        points[placedCount] = {static_cast<float>(canvasX(px, w)),
                               static_cast<float>(canvasY(py, h)), 0.0f};
        ++placedCount;
        if (placedCount == pointCount) controls.pointsOk = true;
        recordStep();
        return;
    }
    const double x = canvasX(px, w);
    const double y = canvasY(py, h);
    // The lowest index wins where squares overlap, and the edge of a square does not count.
    // Nothing is recorded here, so a whole drag becomes one step on release.
    for (int i = 0; i < pointCount; ++i) {
        const double cx = points[i].x;
        const double cy = points[i].y;
        if (x > cx - PICK_HALF_SIDE && x < cx + PICK_HALF_SIDE && y > cy - PICK_HALF_SIDE &&
            y < cy + PICK_HALF_SIDE) {
            dragging = true;
            dragIndex = i;
            return;
        }
    }
}

void WorkflowModel::leftUp(int px, int py, int w, int h) {
    // Catches a release at a spot no motion reported. A press and release on the same pixel leaves
    // the point alone instead of moving its centre to the pointer. This must precede the reset of
    // dragging, which motion checks.
    if (mouseButton == 1 && dragging && (px != lastPointerX || py != lastPointerY)) {
        motion(px, py, w, h, true);
    }
    const bool dragged = dragging;
    mouseButton = 0;
    dragging = false;
    dragIndex = -1;
    if (dragged) recordStep();
}

// A right press during a left drag halts the movement, since motion requires button 1, but
// dragging stays set and leftUp still records what was moved.
void WorkflowModel::rightDown(int px, int py) {
    mouseButton = 2;
    lastPointerX = px;
    lastPointerY = py;
}

void WorkflowModel::rightUp() { mouseButton = 0; }

void WorkflowModel::motion(int px, int py, int w, int h, bool held) {
    // The rotation box stays hidden and unticked, so a right drag never rotates. A stale drag
    // index past the placed points moves nothing that is shown.
    if (held && mouseButton == 1 && dragging && dragIndex < placedCount) {
        // Only x and y follow the pointer; z keeps its value.
        points[dragIndex].x = static_cast<float>(canvasX(px, w));
        points[dragIndex].y = static_cast<float>(canvasY(py, h));
    }
    mouseX = lastPointerX = px;
    mouseY = lastPointerY = py;
    char text[128];
    // snprintf has no locale argument here, so the thread's locale is switched for the call and
    // put back afterwards. Pixel (600, 150) on an 800 by 600 canvas reads "X = 0.500000 : Y =
    // 0.500000".
    const locale_t previous = uselocale(cLocale());
    std::snprintf(text, sizeof text, "X = %f : Y = %f", canvasX(px, w), canvasY(py, h));
    uselocale(previous);
    readout = text;
}
