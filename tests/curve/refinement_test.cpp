// Corner cutting and the uniform refinement step: exact results, the counts and their limits,
// and that the refined curve is the same curve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "DeBoor.h"

namespace {

// Uniform knots are 0, 1, 2 and so on, so a negative value can't be mistaken for one.
constexpr float SENTINEL = -99.0f;

// A curve with the given points, all placed, at the workflow's degree over uniform knots;
// every other knot and point holds a sentinel.
std::unique_ptr<BSplineCurve> curveOf(const std::vector<CtrlPoint>& points, int degree = 2) {
    // The sentinels go in before the real values, so that every entry past the counts shows
    // whether a step wrote there.
    auto curve = std::make_unique<BSplineCurve>();
    for (CtrlPoint& p : curve->ctrlPoints) p = {SENTINEL, SENTINEL, SENTINEL};
    for (float& k : curve->knots) k = SENTINEL;
    for (std::size_t i = 0; i < points.size(); ++i) curve->ctrlPoints[i] = points[i];
    curve->degree = degree;
    curve->pointCount = static_cast<int>(points.size());
    curve->placedCount = curve->pointCount;
    // A B-spline has degree + 1 more knots than points: three points at degree 2 take six knots, 0
    // to 5.
    curve->knotCount = curve->pointCount + degree + 1;
    fillUniformKnots(curve->knots, curve->knotCount);
    return curve;
}

// Knots 0 .. count - 1 are uniform and the next one is untouched.
void expectUniformKnots(const BSplineCurve& curve, int count) {
    // A fatal failure returns from this helper only; the calling test carries on with its next
    // check.
    ASSERT_EQ(curve.knotCount, count);
    for (int j = 0; j < count; ++j) ASSERT_EQ(curve.knots[j], j) << "knot " << j;
    // With a full array there is no knot past the count to look at.
    if (count < MAX_KNOTS) {
        EXPECT_EQ(curve.knots[count], SENTINEL) << "knot past the count";
    }
}

// Needs n of at least 2, because n - 1 divides. The x values run evenly from -0.8 to 0.8, and y
// alternates with a slow rise: for n = 5 it is -0.3, 0.41, -0.28, 0.43, -0.26.
std::vector<CtrlPoint> zigzag(int n) {
    std::vector<CtrlPoint> points;
    for (int i = 0; i < n; ++i) {
        points.push_back(
            {-0.8f + 1.6f * i / (n - 1), (i % 2 == 0 ? -0.3f : 0.4f) + 0.01f * i, 0.0f});
    }
    return points;
}

}  // namespace

// Each edge from a to b yields 0.75a + 0.25b and then 0.25a + 0.75b, and the old points are
// dropped, so n points become 2(n - 1). In the z case, 4 and 8 give 3 + 2 = 5 and 1 + 6 = 7.
TEST(Refinement, CornerCutsEachEdgeAtAQuarterAndThreeQuarters) {
    struct CutCase {
        const char* name;
        std::vector<CtrlPoint> before;
        std::vector<CtrlPoint> after;
    };
    const CutCase cases[] = {
        {"three points",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0.25f, 0, 0}, {0.75f, 0, 0}, {1, 0.25f, 0}, {1, 0.75f, 0}}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {{0.25f, 0, 0}, {0.75f, 0, 0}}},
        {"z alike", {{0, 0, 4}, {0, 0, 8}}, {{0, 0, 5}, {0, 0, 7}}},
        {"four points",
         {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
         {{-0.5f, -1, 0}, {0.5f, -1, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveOf(c.before);
        ASSERT_TRUE(refineUniform(*curve));
        const int n = static_cast<int>(c.after.size());
        EXPECT_EQ(curve->pointCount, n);
        EXPECT_EQ(curve->placedCount, n);
        EXPECT_EQ(curve->degree, 2);
        expectUniformKnots(*curve, n + 3);
        // Exact comparison is right here, because all inputs are small whole numbers and their
        // quarters have exact float values.
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(curve->ctrlPoints[i].x, c.after[i].x) << "point " << i;
            EXPECT_EQ(curve->ctrlPoints[i].y, c.after[i].y) << "point " << i;
            EXPECT_EQ(curve->ctrlPoints[i].z, c.after[i].z) << "point " << i;
        }
    }
}

// One point has no edge, so the step succeeds with 2 * 1 - 2 = 0 points and leaves 0 + 2 + 1 = 3
// knots.
TEST(Refinement, OnePointBecomesNone) {
    auto curve = curveOf({{0.3f, 0.4f, 0}});
    // The curve was built with knots 0 to 3. Putting the sentinel back into knot 3 lets
    // expectUniformKnots check that the step does not write past its three knots.
    curve->knots[3] = SENTINEL;
    ASSERT_TRUE(refineUniform(*curve));
    EXPECT_EQ(curve->pointCount, 0);
    EXPECT_EQ(curve->placedCount, 0);
    expectUniformKnots(*curve, 3);
    // The step stays offered; the next one finds no point.
    EXPECT_FALSE(refinementExhausted(*curve));
}

// With zero or a negative point count the step must return false and leave every byte of the curve
// as it was, counts included.
TEST(Refinement, NothingChangesWithoutPoints) {
    for (int count : {0, -1, -2, -5000}) {
        SCOPED_TRACE("points " + std::to_string(count));
        auto curve = curveOf({});
        curve->pointCount = count;
        curve->placedCount = count;
        curve->knotCount = 3;
        const auto before = std::make_unique<BSplineCurve>(*curve);
        EXPECT_FALSE(refineUniform(*curve));
        EXPECT_EQ(std::memcmp(before.get(), curve.get(), sizeof(BSplineCurve)), 0);
    }
}

// Each step turns n points into 2n - 2, so 5 becomes 8, then 14, then 26. The curve must report
// itself exhausted after the tenth step and not before, and a further attempt must fail without
// touching it.
TEST(Refinement, FromFivePointsTheTenthStepIsTheLast) {
    auto curve = curveOf(zigzag(5));
    const int counts[] = {8, 14, 26, 50, 98, 194, 386, 770, 1538, 3074};
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_TRUE(refineUniform(*curve));
        EXPECT_EQ(curve->pointCount, counts[step]);
        EXPECT_EQ(curve->placedCount, counts[step]);
        expectUniformKnots(*curve, counts[step] + 3);
        EXPECT_EQ(refinementExhausted(*curve), step == 9);
    }
    const auto before = std::make_unique<BSplineCurve>(*curve);
    EXPECT_FALSE(refineUniform(*curve)) << "3074 points would need 6149 knots";
    EXPECT_EQ(std::memcmp(before.get(), curve.get(), sizeof(BSplineCurve)), 0);
}

// A step from n points needs 2n - 2 + degree + 1 knots. The rows place that number on both sides
// of the limit: 4999 goes ahead (degree 2 with 2499 points, degree 0 with 2500), while 5000 is
// refused (degree 3 with 2499 points, degree 1 with 2500).
TEST(Refinement, KnotLimitsOfAStep) {
    struct LimitCase {
        int degree;
        int points;
        bool proceeds;
        bool exhaustedAfter;
    };
    // refinementExhausted has a lower limit than refineUniform: it answers true when the next step
    // needs 4001 knots, though a step that needs 4999 still goes ahead. The two must not be
    // assumed to agree.
    const LimitCase cases[] = {
        {2, 2499, true, true},    // 4999 knots: the last that fit
        {2, 2500, false, false},  // 5001 knots
        {2, 1000, true, false},   // 1998 points: a further step needs 3997 knots
        {2, 1001, true, true},    // 2000 points: a further step needs 4001 knots
        {3, 2498, true, true},   {3, 2499, false, false},
        {1, 2500, false, false}, {0, 2500, true, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.degree) + ", points " + std::to_string(c.points));
        auto curve = curveOf(zigzag(c.points), c.degree);
        const auto before = std::make_unique<BSplineCurve>(*curve);
        ASSERT_EQ(refineUniform(*curve), c.proceeds);
        // A refused step must leave the curve byte for byte unchanged; the counts checked further
        // down hold only for a step that went ahead.
        if (!c.proceeds) {
            EXPECT_EQ(std::memcmp(before.get(), curve.get(), sizeof(BSplineCurve)), 0);
            continue;
        }
        const int n = 2 * c.points - 2;
        EXPECT_EQ(curve->pointCount, n);
        EXPECT_EQ(curve->placedCount, n);
        expectUniformKnots(*curve, c.degree + n + 1);
        EXPECT_EQ(refinementExhausted(*curve), c.exhaustedAfter);
    }
}

TEST(Refinement, EachCoordinateIsRoundedOnceFromDouble) {
    // Pairs for which float arithmetic gives a neighbouring float.
    const float pairs[][2] = {
        {-0x1.2ea412p-1f, -0x1.cf3bep-4f},
        {-0x1.a8ea2cp-1f, 0x1.51838cp-1f},
        {-0x1.c1a694p-2f, -0x1.b9442p-4f},
        {0x1.a266dcp-1f, -0x1.9d8504p-1f},
    };
    std::vector<CtrlPoint> points;
    for (const auto& p : pairs) {
        // The volatile variables force each product to be rounded to float on its own, so the
        // compiler can't keep extra precision or fuse the multiplication with the addition.
        volatile float a = p[0];
        volatile float b = p[1];
        volatile float threeQuartersA = 0.75f * a;
        volatile float quarterB = 0.25f * b;
        const float inFloat = threeQuartersA + quarterB;
        // If both ways of computing gave the same float, the pair would prove nothing about
        // refineUniform, so the test stops here.
        ASSERT_NE(inFloat, static_cast<float>(0.75 * p[0] + 0.25 * p[1]))
            << "pair does not discriminate";
    }
    // The fixed seed repeats the same points on every run with the same library, so a failing edge
    // number can be looked up again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    // The x and z values are scaled by powers of two from -20 to 20, so that neighbours often
    // differ widely in size; y stays between -1 and 1.
    std::uniform_int_distribution<int> exponent(-20, 20);
    // The two values of a pair become neighbouring points, so edges 0, 2, 4 and 6 are exactly the
    // pairs checked above, in all three coordinates.
    for (const auto& p : pairs) {
        points.push_back({p[0], p[0], p[0]});
        points.push_back({p[1], p[1], p[1]});
    }
    for (int i = 0; i < 1000; ++i) {
        points.push_back({std::ldexp(coordinate(random), exponent(random)), coordinate(random),
                          std::ldexp(coordinate(random), exponent(random))});
    }
    auto curve = curveOf(points);
    ASSERT_TRUE(refineUniform(*curve));
    // The weights 0.75 and 0.25 are exact in binary, so 1 - wa adds no error, and the narrowing to
    // float comes last.
    auto mix = [](float a, float b, double wa) {
        return static_cast<float>(wa * static_cast<double>(a) + (1 - wa) * static_cast<double>(b));
    };
    // Edge k of the old polygon owns the new points 2k and 2k + 1; points.size() is one more than
    // the number of edges.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const CtrlPoint& a = points[k];
        const CtrlPoint& b = points[k + 1];
        const CtrlPoint& first = curve->ctrlPoints[2 * k];
        const CtrlPoint& second = curve->ctrlPoints[2 * k + 1];
        ASSERT_EQ(first.x, mix(a.x, b.x, 0.75)) << "edge " << k;
        ASSERT_EQ(first.y, mix(a.y, b.y, 0.75)) << "edge " << k;
        ASSERT_EQ(first.z, mix(a.z, b.z, 0.75)) << "edge " << k;
        ASSERT_EQ(second.x, mix(a.x, b.x, 0.25)) << "edge " << k;
        ASSERT_EQ(second.y, mix(a.y, b.y, 0.25)) << "edge " << k;
        ASSERT_EQ(second.z, mix(a.z, b.z, 0.25)) << "edge " << k;
    }
}

namespace {

// Largest distance between the points of the two curves at corresponding parameters, the
// parameter of one domain mapped linearly onto the other, sampled over both domains.
double largestGap(const BSplineCurve& a, const BSplineCurve& b) {
    // Both curves number their knots from 0, yet a step doubles the segments from n - 2 to 2n - 4.
    // Equal parameters would therefore name different places, and each curve needs its own domain.
    const Domain da = curveDomain(a.knots, a.knotCount, a.degree);
    const Domain db = curveDomain(b.knots, b.knotCount, b.degree);
    auto gapAt = [&](double u) {  // u in [0, 1] over both domains
        const Vec2 pa = deBoor(a.knots, a.knotCount, a.ctrlPoints, a.degree,
                               da.begin + u * (da.end - da.begin));
        const Vec2 pb = deBoor(b.knots, b.knotCount, b.ctrlPoints, b.degree,
                               db.begin + u * (db.end - db.begin));
        return std::hypot(pa.x - pb.x, pa.y - pb.y);
    };
    // Eight samples per segment of the finer curve, plus the segment ends of both.
    const int segments = std::max(a.pointCount, b.pointCount) - 2;
    double gap = 0;
    for (int i = 0; i <= 8 * segments; ++i) gap = std::max(gap, gapAt(double(i) / (8 * segments)));
    // Adds the segment ends of the first curve, which callers pass as the coarser one; those of
    // the finer curve are already every eighth sample above.
    for (int s = 0; s <= a.pointCount - 2; ++s)
        gap = std::max(gap, gapAt(double(s) / (a.pointCount - 2)));
    return gap;
}

}  // namespace

// Each step is compared with the curve just before it and with the starting curve: the first
// comparison points at the faulty step, the second catches small errors that add up. The tolerance
// of 1e-5 leaves room for storing the points as float.
TEST(Refinement, TheRefinedCurveIsTheSameCurve) {
    struct Shape {
        const char* name;
        std::vector<CtrlPoint> points;
        int steps;
    };
    const Shape shapes[] = {
        {"three points", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 8},
        {"five zigzag", zigzag(5), 9},
        {"seven loop",
         {{-0.9f, -0.9f, 0},
          {0.9f, -0.8f, 0},
          {0.7f, 0.9f, 0},
          {-0.2f, 0.1f, 0},
          {0.1f, -0.5f, 0},
          {0.6f, 0.2f, 0},
          {-0.95f, 0.97f, 0}},
         7},
    };
    for (const Shape& shape : shapes) {
        auto curve = curveOf(shape.points);
        // refineUniform works in place, so the starting curve has to be copied before the first
        // step.
        const auto original = std::make_unique<BSplineCurve>(*curve);
        for (int step = 1; step <= shape.steps; ++step) {
            SCOPED_TRACE(std::string(shape.name) + ", step " + std::to_string(step));
            const auto before = std::make_unique<BSplineCurve>(*curve);
            ASSERT_TRUE(refineUniform(*curve));
            EXPECT_LT(largestGap(*before, *curve), 1e-5);
            EXPECT_LT(largestGap(*original, *curve), 1e-5);
        }
        // The polygon did change: it now hugs the curve.
        EXPECT_NE(curve->pointCount, original->pointCount);
    }
}

TEST(Refinement, EvaluatorSeesAMovedPoint) {
    // The comparison above can fail: one moved point opens a gap far above the tolerance.
    auto curve = curveOf(zigzag(5));
    auto moved = std::make_unique<BSplineCurve>(*curve);
    // In the middle of its segment a point of a uniform quadratic curve has weight 0.75, so a
    // shift of 0.001 moves the curve by about 0.00075. That is well over the 1e-4 asked for below,
    // which is itself ten times the tolerance above.
    moved->ctrlPoints[2].y += 0.001f;
    ASSERT_TRUE(refineUniform(*moved));
    EXPECT_GT(largestGap(*curve, *moved), 1e-4);
}
