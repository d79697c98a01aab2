#include "WorkflowModel.h"

#include <locale.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double PICK_HALF_SIDE = 0.03;

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

double canvasX(int px, int w) {
    const double half = w * 0.5;
    return (px - half) / half;
}

double canvasY(int py, int h) {
    const double half = h * 0.5;
    return (half - py) / half;
}

// atoi's reading, without its overflow: out-of-range counts saturate at the int range.
int countOf(const std::string& text) {
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

WorkflowModel::WorkflowModel() : points(MAX_POINTS), knots(MAX_KNOTS) {}

void WorkflowModel::countTextChanged(const std::string& text) {
    countText = text;
    controls.countOk = !text.empty();
}

void WorkflowModel::countOk() {
    const int count = countOf(countText);
    if (count > LARGEST_COUNT) return;
    pointCount = count;
    controls.placeHint = true;
    controls.canvasPanel = true;
    controls.countBox = false;
}

void WorkflowModel::pointsOk() {
    controls.degreeOk = true;
    controls.countOk = false;
    controls.degreeCaption = true;
}

void WorkflowModel::degreeOk() {
    // The degree control stays disabled at its initial value.
    degree = 2;
    knotCount = pointCount + degree + 1;
    for (int i = 0; i < knotCount; ++i) knots[i] = static_cast<float>(i);
    knotsBuilt = true;
    drawCurve = true;
    controls.degreeSpin = false;
    controls.degreeOk = false;
    controls.placeHint = false;
    controls.pointsOk = false;
    controls.unifRef = true;
}

void WorkflowModel::unifRef() {
    const long long n = pointCount;
    const long long refinedKnots = degree + 2 * n - 1;
    // Nothing to refine, or the refined knots would not fit: the command does nothing.
    if (n <= 0 || refinedKnots > MAX_KNOTS - 1) return;
    const std::vector<ModelPoint> old(points.begin(), points.begin() + n);
    for (int j = 0; j < refinedKnots; ++j) knots[j] = static_cast<float>(j);
    knotCount = static_cast<int>(refinedKnots);
    for (long long k = 0; k + 1 < n; ++k) {
        const ModelPoint& a = old[k];
        const ModelPoint& b = old[k + 1];
        points[2 * k] = {static_cast<float>(0.75 * a.x + 0.25 * b.x),
                         static_cast<float>(0.75 * a.y + 0.25 * b.y),
                         static_cast<float>(0.75 * a.z + 0.25 * b.z)};
        points[2 * k + 1] = {static_cast<float>(0.25 * a.x + 0.75 * b.x),
                             static_cast<float>(0.25 * a.y + 0.75 * b.y),
                             static_cast<float>(0.25 * a.z + 0.75 * b.z)};
    }
    drawCurve = true;
    knotsBuilt = true;
    pointCount = placedCount = static_cast<int>(2 * n - 2);
    if (degree + 2LL * pointCount - 1 >= 4000) controls.unifRef = false;
}

void WorkflowModel::clear() {
    for (int i = 0; i < pointCount && i < MAX_POINTS; ++i) points[i] = {};
    for (int i = 0; i < knotCount; ++i) knots[i] = 0;
    knotCount = placedCount = pointCount = 0;
    drawCurve = false;
    knotsBuilt = false;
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
}

void WorkflowModel::knotsOk(const std::string& list) {
    const std::vector<std::string> pieces = splitAtCommas(list);
    // Pieces beyond the array are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < knots.size(); ++i) {
        knots[i] = static_cast<float>(strtod_l(pieces[i].c_str(), nullptr, cLocale()));
    }
    drawCurve = true;
}

void WorkflowModel::leftDown(int px, int py, int w, int h) {
    mouseButton = 1;
    lastPointerX = px;
    lastPointerY = py;
    if (placedCount < pointCount) {
        if (placedCount >= MAX_POINTS) return;
        points[placedCount] = {static_cast<float>(canvasX(px, w)),
                               static_cast<float>(canvasY(py, h)), 0.0f};
        ++placedCount;
        if (placedCount == pointCount) controls.pointsOk = true;
        return;
    }
    const double x = canvasX(px, w);
    const double y = canvasY(py, h);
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
    if (mouseButton == 1 && dragging && (px != lastPointerX || py != lastPointerY)) {
        motion(px, py, w, h, true);
    }
    mouseButton = 0;
    dragging = false;
    dragIndex = -1;
}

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
        points[dragIndex].x = static_cast<float>(canvasX(px, w));
        points[dragIndex].y = static_cast<float>(canvasY(py, h));
    }
    mouseX = lastPointerX = px;
    mouseY = lastPointerY = py;
    char text[128];
    const locale_t previous = uselocale(cLocale());
    std::snprintf(text, sizeof text, "X = %f : Y = %f", canvasX(px, w), canvasY(py, h));
    uselocale(previous);
    readout = text;
}
