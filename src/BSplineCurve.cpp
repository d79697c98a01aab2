/*
 * Picks control points, refines the curve by corner cutting, parses counts and knot lists from
 * text, and formats the coordinate readout. A refinement step sizes its result with knotsNeeded,
 * refills the knots with fillUniformKnots and has cornerCut write the new points from a copy of
 * the old ones. Numbers are read and written apart from the user's locale, so the decimal mark is
 * '.' both ways. The one thing kept between calls is the C locale object, made on first use.
 */
#include "BSplineCurve.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

int BSplineCurve::elevateDegree(int) { return 0; }

int BSplineCurve::decreaseDegree(int) { return 0; }

bool hitsPoint(double x, double y, const CtrlPoint& p, double tolerance) {
    const double px = p.x;
    const double py = p.y;
    return x > px - tolerance && x < px + tolerance && y > py - tolerance && y < py + tolerance;
}

int pickPoint(double x, double y, const CtrlPoint* points, int count, double tolerance) {
    // Where pick squares overlap, the lowest index wins, even if a later point is nearer.
    for (int i = 0; i < count; ++i) {
        if (hitsPoint(x, y, points[i], tolerance)) return i;
    }
    return -1;
}

void fillUniformKnots(float* knots, int count) {
    for (int i = 0; i < count; ++i) knots[i] = static_cast<float>(i);
}

void cornerCut(const CtrlPoint* from, int n, CtrlPoint* to) {
    auto mix = [](float a, float b, double wa, double wb) {
        return static_cast<float>(wa * a + wb * b);
    };
    // Each neighbouring pair gives two points, a quarter and three quarters of the way along: x of
    // 0 and 4 gives 1 and 3. Three points have two pairs, hence four results.
    for (int k = 0; k + 1 < n; ++k) {
        const CtrlPoint& a = from[k];
        const CtrlPoint& b = from[k + 1];
        to[2 * k] = {mix(a.x, b.x, 0.75, 0.25), mix(a.y, b.y, 0.75, 0.25),
                     mix(a.z, b.z, 0.75, 0.25)};
        to[2 * k + 1] = {mix(a.x, b.x, 0.25, 0.75), mix(a.y, b.y, 0.25, 0.75),
                         mix(a.z, b.z, 0.25, 0.75)};
    }
}

bool refineUniform(BSplineCurve& curve) {
    const int n = curve.pointCount;
    const int p = curve.degree;
    // No point left: refining would make the counts negative.
    if (n <= 0 || n > MAX_POINTS) return false;
    const long long newCount = 2LL * n - 2;
    const long long newKnots = knotsNeeded(static_cast<int>(newCount), p);
    // The knots outnumber the points by degree + 1, so for a degree of 0 or more this bounds the
    // point array too. At degree 2, 2499 points still refine (4999 knots) and 2500 do not.
    if (newKnots > REFINE_KNOT_LIMIT || newKnots < 0) return false;

    // The new points overwrite the old ones, so each pair is computed from a copy.
    CtrlPoint snapshot[MAX_POINTS];
    std::memcpy(snapshot, curve.ctrlPoints, sizeof(CtrlPoint) * n);
    fillUniformKnots(curve.knots, static_cast<int>(newKnots));
    curve.knotCount = static_cast<int>(newKnots);
    cornerCut(snapshot, n, curve.ctrlPoints);
    curve.pointCount = static_cast<int>(newCount);
    // The new points all count as placed, so the next press picks one instead of placing another.
    curve.placedCount = static_cast<int>(newCount);
    return true;
}

bool refinementExhausted(const BSplineCurve& curve) {
    const long long nextCount = 2LL * curve.pointCount - 2;
    // At degree 2 this turns true from 2000 points on (4001 knots), well before refineUniform
    // itself refuses.
    return nextCount + curve.degree + 1 >= REFINE_STOP_KNOTS;
}

namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C locale, so that numbers read the same whatever the user's locale is.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

int readCount(const char* text) {
    const char* s = text;
    while (isCSpace(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    // Saturate one past INT_MAX so that both ends of the int range stay reachable.
    const long long cap = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        // value is at most cap here, so ten times it plus a digit stays far inside long long.
        value = value * 10 + (*s - '0');
        if (value > cap) value = cap;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A piece without a number gives 0, so "0,,2" stores 0, 0, 2.
int readKnotList(const char* text, float* knots, int capacity) {
    // No number can contain a comma, so each piece is read in place: the conversion stops at
    // the comma that ends it.
    int written = 0;
    const char* piece = text;
    for (;;) {
        if (written < capacity) {
            knots[written++] = static_cast<float>(strtod_l(piece, nullptr, cLocale()));
        }
        const char* comma = std::strchr(piece, ',');
        if (comma == nullptr) break;
        if (written >= capacity) break;
        piece = comma + 1;
    }
    return written;
}

bool allFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

std::size_t formatCoordinates(char* out, std::size_t size, double x, double y) {
    if (size == 0) return 0;
    // A double in fixed form with 6 decimals takes at most 317 characters, so two of them and the
    // labels always fit.
    char buf[800];
    char* end = buf + sizeof buf;
    char* p = buf;
    auto put = [&](const char* s) {
        const std::size_t n = std::strlen(s);
        std::memcpy(p, s, n);
        p += n;
    };
    put("X = ");
    p = std::to_chars(p, end, x, std::chars_format::fixed, 6).ptr;
    put(" : Y = ");
    p = std::to_chars(p, end, y, std::chars_format::fixed, 6).ptr;
    std::size_t n = static_cast<std::size_t>(p - buf);
    // A longer text is cut to leave room for the terminator, and the cut length is what is
    // returned.
    if (n >= size) n = size - 1;
    std::memcpy(out, buf, n);
    out[n] = '\0';
    return n;
}
