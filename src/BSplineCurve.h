#pragma once

// The curve record and the plain arithmetic the editor runs on it. No toolkit or GL header may be
// included here: everything in this module is testable without a display.

#include <cstddef>

constexpr int MAX_POINTS = 5000;
constexpr int MAX_KNOTS = 5000;

// The degree the workflow confirms: the degree control stays at its initial value.
constexpr int WORKFLOW_DEGREE = 2;

// The largest points count accepted: its uniform knot vector must fit the knot array.
constexpr int MAX_COUNT = MAX_KNOTS - (WORKFLOW_DEGREE + 1);

// A refinement step acts only while the refined curve needs at most this many knots.
constexpr int REFINE_KNOT_LIMIT = MAX_KNOTS - 1;

// Refinement stops being offered once the next step would need this many knots or more.
constexpr int REFINE_STOP_KNOTS = 4000;

// Half side of the square around a point within which a press picks it.
constexpr double PICK_TOLERANCE = 0.03;

// Degrees the scene turns per pixel of pointer travel during a rotating drag.
constexpr double ROTATION_RATE = 0.5;

// One control point; the renderer reads the array with a stride of three floats.
struct CtrlPoint {
    float x;
    float y;
    float z;
};
static_assert(sizeof(CtrlPoint) == 3 * sizeof(float), "control points must pack as 3 floats");

class BSplineCurve {
public:
    CtrlPoint ctrlPoints[MAX_POINTS];
    float knots[MAX_KNOTS];
    int knotCount = 0;
    int pointCount = 0;
    int placedCount = 0;
    int degree = 2;

    // Degree changes are not supported: both hooks leave the curve as it is.
    int elevateDegree(int newDegree);
    int decreaseDegree(int newDegree);
};
// The editor's history compares and patches the curve word by word (EditorRecord.h).
static_assert(sizeof(BSplineCurve) ==
                  sizeof(BSplineCurve::ctrlPoints) + sizeof(BSplineCurve::knots) +
                      sizeof(BSplineCurve::knotCount) + sizeof(BSplineCurve::pointCount) +
                      sizeof(BSplineCurve::placedCount) + sizeof(BSplineCurve::degree),
              "the curve must have no padding");

// Whether (x, y) lies strictly inside the pick square of p, of half side tolerance; NaN never
// hits. Zoomed in, the square shrinks with the view (View.h, pickTolerance).
bool hitsPoint(double x, double y, const CtrlPoint& p, double tolerance = PICK_TOLERANCE);
// Index of the first of the count points that (x, y) hits, or -1.
int pickPoint(double x, double y, const CtrlPoint* points, int count,
              double tolerance = PICK_TOLERANCE);

// knots[i] = i for i < count.
void fillUniformKnots(float* knots, int count);

// Writes the 2n - 2 corner-cut points of the n points of `from` into `to` (n >= 1); the two
// arrays must not overlap. Each coordinate is computed in double and rounded once.
void cornerCut(const CtrlPoint* from, int n, CtrlPoint* to);

// Number of knots a curve of pointCount points needs at the given degree.
inline long long knotsNeeded(int pointCount, int degree) {
    return static_cast<long long>(pointCount) + degree + 1;
}

// One uniform refinement step on the curve: n points become 2n - 2, the knots become uniform.
// Returns false, changing nothing, when there is no point or the refined knots would not fit.
bool refineUniform(BSplineCurve& curve);

// Whether a further refinement step would need REFINE_STOP_KNOTS knots or more.
bool refinementExhausted(const BSplineCurve& curve);

// The points count as atoi reads it (white space, sign, digits), saturating at the int range
// instead of overflowing.
int readCount(const char* text);

// Splits text at commas and stores each piece's number, read as atof reads it in the C locale,
// into knots[0..]. Pieces beyond capacity are ignored. Returns the number of knots written.
int readKnotList(const char* text, float* knots, int capacity);

// Whether the first count values are all finite.
bool allFinite(const float* values, int count);

// Formats the coordinate readout "X = %f : Y = %f" with '.' whatever the locale. Returns the
// length written (the text is always terminated when size > 0).
std::size_t formatCoordinates(char* out, std::size_t size, double x, double y);
