#pragma once

// A B-spline evaluator of the tests' own (de Boor's algorithm in double), so that they can say
// where a curve lies without trusting the program or the renderer.

#include <vector>

#include "BSplineCurve.h"

struct Vec2 {
    double x;
    double y;
};

// The parameter interval over which the curve is defined: knots[degree] to knots[n], n being
// the number of control points.
struct Domain {
    double begin;
    double end;
};

inline Domain curveDomain(const float* knots, int knotCount, int degree) {
    return {knots[degree], knots[knotCount - degree - 1]};
}

// Point at t of the curve of the given degree over knots[0..knotCount) and its
// knotCount - degree - 1 control points; t lies within the domain.
inline Vec2 deBoor(const float* knots, int knotCount, const CtrlPoint* points, int degree,
                   double t) {
    const int n = knotCount - degree - 1;
    int span = degree;
    while (span < n - 1 && t >= knots[span + 1]) ++span;
    std::vector<Vec2> d(static_cast<std::size_t>(degree) + 1);
    for (int j = 0; j <= degree; ++j) {
        d[j] = {points[j + span - degree].x, points[j + span - degree].y};
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const int i = j + span - degree;
            const double lo = knots[i];
            const double hi = knots[i + 1 + degree - r];
            const double alpha = (t - lo) / (hi - lo);
            d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x,
                    (1 - alpha) * d[j - 1].y + alpha * d[j].y};
        }
    }
    return d[degree];
}

// count + 1 points of the curve at evenly spaced parameters over its whole domain.
inline std::vector<Vec2> sampleCurve(const float* knots, int knotCount, const CtrlPoint* points,
                                     int degree, int count) {
    const Domain dom = curveDomain(knots, knotCount, degree);
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const double t = dom.begin + (dom.end - dom.begin) * i / count;
        out.push_back(deBoor(knots, knotCount, points, degree, t));
    }
    return out;
}
