// The view's arithmetic without a display: client pixels to the plane and back at several scales
// and pans, zooming around a point, the square the view stays in, the scale's limits, the notch
// factor and the pick square at a scale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BSplineCurve.h"
#include "CanvasView.h"

namespace {

CanvasView viewAt(int level, double centreX, double centreY) {
    CanvasView v;
    v.level = level;
    v.centreX = centreX;
    v.centreY = centreY;
    return v;
}

// Whether the view shows only the square from -1 to 1.
void expectInsideSquare(const CanvasView& v) {
    const double reach = 1 / v.scale();
    EXPECT_LE(v.centreX + reach, 1 + 1e-12);
    EXPECT_GE(v.centreX - reach, -1 - 1e-12);
    EXPECT_LE(v.centreY + reach, 1 + 1e-12);
    EXPECT_GE(v.centreY - reach, -1 - 1e-12);
    EXPECT_GE(v.level, 0);
    EXPECT_LE(v.level, MAX_ZOOM_LEVEL);
}

struct Mapped {
    int level;
    double centreX, centreY;
    int size;
    int px, py;
    double x, y;  // the plane's point, worked out by hand
};

void PrintTo(const Mapped& m, std::ostream* out) {
    *out << "level " << m.level << " centre (" << m.centreX << ", " << m.centreY << ") size "
         << m.size << " pixel (" << m.px << ", " << m.py << ")";
}

class PixelToPlane : public ::testing::TestWithParam<Mapped> {};

TEST_P(PixelToPlane, MapsAndMapsBack) {
    const Mapped& m = GetParam();
    const CanvasView v = viewAt(m.level, m.centreX, m.centreY);
    EXPECT_NEAR(viewX(v, m.px, m.size), m.x, 1e-12);
    EXPECT_NEAR(viewY(v, m.py, m.size), m.y, 1e-12);
    EXPECT_NEAR(pixelX(v, m.x, m.size), m.px, 1e-6);
    EXPECT_NEAR(pixelY(v, m.y, m.size), m.py, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Views, PixelToPlane,
    ::testing::Values(
        // The whole square: the left and top edges are -1 and 1, the centre between pixels.
        Mapped{0, 0, 0, 577, 0, 0, -1, 1},
        Mapped{0, 0, 0, 577, 288, 288, -0.5 / 288.5, 0.5 / 288.5},
        Mapped{0, 0, 0, 600, 600, 600, 1, -1},
        // Scale 10 about (0.5, -0.25): the canvas spans 0.1 each way from the centre.
        Mapped{10, 0.5, -0.25, 600, 300, 300, 0.5, -0.25},
        Mapped{10, 0.5, -0.25, 600, 0, 0, 0.4, -0.15},
        Mapped{10, 0.5, -0.25, 600, 600, 450, 0.6, -0.3},
        // Scale 100 in the top-left corner.
        Mapped{20, -0.99, 0.99, 600, 0, 0, -1, 1},
        Mapped{20, -0.99, 0.99, 600, 150, 600, -0.995, 0.98},
        // Scale 1000 at the right edge.
        Mapped{30, 0.999, 0, 600, 600, 300, 1, 0}, Mapped{30, 0.999, 0, 600, 0, 0, 0.998, 0.001},
        // Between whole decades: scale 10^0.3.
        Mapped{3, 0, 0, 600, 0, 600, -1 / std::pow(10.0, 0.3), -1 / std::pow(10.0, 0.3)}));

TEST(WholeView, IsExactlyTheCanvasCoordinatesOfEveryPixel) {
    const CanvasView whole;
    for (int size : {577, 576, 600}) {
        for (int p = 0; p <= size; ++p) {
            ASSERT_EQ(viewX(whole, p, size), normalisedX(p, size)) << "column " << p;
            ASSERT_EQ(viewY(whole, p, size), normalisedY(p, size)) << "row " << p;
        }
    }
    EXPECT_EQ(pickTolerance(whole), PICK_TOLERANCE);
}

TEST(Scale, IsTenToTheTenthOfTheLevelAndStaysWithinItsLimits) {
    EXPECT_EQ(zoomScale(0), 1.0);
    EXPECT_EQ(zoomScale(10), 10.0);
    EXPECT_EQ(zoomScale(20), 100.0);
    EXPECT_EQ(zoomScale(MAX_ZOOM_LEVEL), 1000.0);
    EXPECT_GE(notchFactor(), 1.1);
    EXPECT_LE(notchFactor(), 1.5);
    for (int level = 0; level < MAX_ZOOM_LEVEL; ++level) {
        EXPECT_NEAR(zoomScale(level + 1) / zoomScale(level), notchFactor(), 1e-12)
            << "level " << level;
    }

    CanvasView v;
    EXPECT_FALSE(zoomAround(v, -1, 100, 100, 577, 577)) << "below the whole square";
    EXPECT_EQ(v, CanvasView{});
    EXPECT_TRUE(zoomAround(v, 100, 100, 100, 577, 577));
    EXPECT_EQ(v.level, MAX_ZOOM_LEVEL);
    const CanvasView deepest = v;
    EXPECT_FALSE(zoomAround(v, 1, 300, 300, 577, 577)) << "beyond scale 1000";
    EXPECT_EQ(v, deepest);
    EXPECT_TRUE(zoomAround(v, -1000, 300, 300, 577, 577));
    EXPECT_EQ(v, CanvasView{}) << "all the way out is the whole square, centred";
    // A zero-sized canvas leaves the view alone.
    EXPECT_FALSE(zoomAround(v, 3, 0, 0, 0, 577));
    EXPECT_EQ(v, CanvasView{});
}

struct Zoom {
    const char* name;
    CanvasView from;
    int notches;
    int px, py;
};

void PrintTo(const Zoom& z, std::ostream* out) { *out << z.name; }

class ZoomAround : public ::testing::TestWithParam<Zoom> {};

TEST_P(ZoomAround, KeepsThePlanePointUnderThePixel) {
    const Zoom& z = GetParam();
    CanvasView v = z.from;
    const double x = viewX(v, z.px, 577);
    const double y = viewY(v, z.py, 577);
    ASSERT_TRUE(zoomAround(v, z.notches, z.px, z.py, 577, 577));
    EXPECT_EQ(v.level, z.from.level + z.notches);
    EXPECT_NEAR(viewX(v, z.px, 577), x, 1e-13);
    EXPECT_NEAR(viewY(v, z.py, 577), y, 1e-13);
    expectInsideSquare(v);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ZoomAround,
    ::testing::Values(Zoom{"InAtTheMiddle", {}, 1, 288, 288}, Zoom{"InAtTheCorner", {}, 1, 0, 0},
                      Zoom{"TenInAtAPoint", {}, 10, 100, 450},
                      Zoom{"InFurtherOffCentre", viewAt(10, 0.5, -0.25), 5, 20, 560},
                      Zoom{"OutWithRoomAround", viewAt(20, 0.2, 0.1), -3, 288, 288},
                      Zoom{"ToTheLimit", viewAt(25, 0.99, -0.99), 5, 576, 576}),
    [](const ::testing::TestParamInfo<Zoom>& z) { return std::string(z.param.name); });

TEST(ZoomOut, StopsAtTheSquaresEdgeInsteadOfShowingBeyondIt) {
    // Zoomed into the top-left corner, zooming out around the bottom-right pixel would put the
    // view's left edge beyond -1: the square's edge holds it.
    CanvasView v = viewAt(10, -0.9, 0.9);
    ASSERT_TRUE(zoomAround(v, -5, 576, 576, 577, 577));
    EXPECT_EQ(v.level, 5);
    const double reach = 1 - 1 / zoomScale(5);
    EXPECT_EQ(v.centreX, -reach);
    EXPECT_EQ(v.centreY, reach);
    expectInsideSquare(v);
}

TEST(Pan, MovesByTenthsOfTheSideAndNeverLeavesTheSquare) {
    CanvasView v = viewAt(10, 0, 0);
    ASSERT_TRUE(panBy(v, PAN_KEY_FRACTION, 0));
    // The side is 0.2 at scale 10: a tenth of it is 0.02.
    EXPECT_NEAR(v.centreX, 0.02, 1e-15);
    EXPECT_EQ(v.centreY, 0);
    ASSERT_TRUE(panBy(v, 0, -2 * PAN_KEY_FRACTION));
    EXPECT_NEAR(v.centreY, -0.04, 1e-15);
    ASSERT_TRUE(panBy(v, 1000, 1000));
    EXPECT_DOUBLE_EQ(v.centreX, 0.9);
    EXPECT_DOUBLE_EQ(v.centreY, 0.9);
    EXPECT_FALSE(panBy(v, PAN_KEY_FRACTION, PAN_KEY_FRACTION)) << "held at the corner";

    // At the whole view there is nowhere to pan to.
    CanvasView whole;
    EXPECT_FALSE(panBy(whole, PAN_KEY_FRACTION, 0));
    EXPECT_FALSE(panTo(whole, 0.5, 0.5, 288, 288, 577, 577));
    EXPECT_EQ(whole, CanvasView{});

    // A drag's pan puts the point taken at the press under the pointer.
    CanvasView dragged = viewAt(20, 0.3, 0.3);
    const double x = viewX(dragged, 100, 577);
    const double y = viewY(dragged, 200, 577);
    ASSERT_TRUE(panTo(dragged, x, y, 140, 170, 577, 577));
    EXPECT_NEAR(viewX(dragged, 140, 577), x, 1e-13);
    EXPECT_NEAR(viewY(dragged, 170, 577), y, 1e-13);
    // ...unless that would show beyond the square.
    ASSERT_TRUE(panTo(dragged, -1, 0, 576, 288, 577, 577));
    expectInsideSquare(dragged);
    EXPECT_EQ(dragged.centreX, -1 + 1 / zoomScale(20));
}

TEST(Clamp, BringsAnyViewIntoTheSquare) {
    const CanvasView views[] = {viewAt(-4, 0.3, 0.3), viewAt(99, 5, -5), viewAt(0, 0.5, -0.5),
                                viewAt(10, NAN, 0.1), viewAt(10, -0.0, -0.0)};
    for (CanvasView v : views) {
        clampToSquare(v);
        expectInsideSquare(v);
        EXPECT_FALSE(std::signbit(v.centreX) && v.centreX == 0) << "-0 stays";
    }
    CanvasView whole = viewAt(0, 0.5, -0.5);
    clampToSquare(whole);
    EXPECT_EQ(whole, CanvasView{});
}

TEST(PickSquare, IsTheSameNumberOfPixelsAtEveryScale) {
    const int size = 600;
    for (int level : {0, 1, 10, 17, 20, MAX_ZOOM_LEVEL}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const CanvasView v = viewAt(level, 0, 0);
        const double tolerance = pickTolerance(v);
        EXPECT_NEAR(tolerance * v.scale(), PICK_TOLERANCE, 1e-15);
        // At 600 pixels 0.03 is 9 pixels: 8 pixels from the point hit, 9 miss.
        const CtrlPoint p = {static_cast<float>(viewX(v, 300, size)),
                             static_cast<float>(viewY(v, 300, size)), 0.0f};
        EXPECT_TRUE(hitsPoint(viewX(v, 308, size), viewY(v, 300, size), p, tolerance));
        EXPECT_TRUE(hitsPoint(viewX(v, 300, size), viewY(v, 292, size), p, tolerance));
        EXPECT_FALSE(hitsPoint(viewX(v, 309, size), viewY(v, 300, size), p, tolerance));
        EXPECT_FALSE(hitsPoint(viewX(v, 300, size), viewY(v, 291, size), p, tolerance));
        // Two points 0.02 apart: at the whole view a press on the second picks the first placed,
        // zoomed in it picks the one it is on.
        const CtrlPoint near[] = {{p.x - 0.02f, p.y, 0.0f}, p};
        EXPECT_EQ(pickPoint(p.x, p.y, near, 2, tolerance), level <= 1 ? 0 : 1);
    }
}

}  // namespace
