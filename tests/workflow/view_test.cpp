// The view's arithmetic without a display: client pixels to the plane and back at several scales
// and pans, zooming around a point, the square the view stays in, the scale's limits, the notch
// factor and the pick square at a scale.

#include "View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BSplineCurve.h"

namespace {

Zoom zoomAt(int level, double centreX, double centreY) {
    Zoom z;
    z.level = level;
    z.centreX = centreX;
    z.centreY = centreY;
    return z;
}

View viewAt(int level, double centreX, double centreY, int size = 577) {
    return View(size, size, zoomAt(level, centreX, centreY));
}

// Whether the view shows only the square from -1 to 1.
void expectInsideSquare(const Zoom& v) {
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
    const View v = viewAt(m.level, m.centreX, m.centreY, m.size);
    EXPECT_NEAR(v.toPlane(m.px, m.py).x, m.x, 1e-12);
    EXPECT_NEAR(v.toPlane(m.px, m.py).y, m.y, 1e-12);
    EXPECT_NEAR(v.toPixel(m.x, m.y).x, m.px, 1e-6);
    EXPECT_NEAR(v.toPixel(m.x, m.y).y, m.py, 1e-6);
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
    for (int size : {577, 576, 600}) {
        const View whole(size, size);
        for (int p = 0; p <= size; ++p) {
            ASSERT_EQ(whole.toPlane(p, p).x, normalisedX(p, size)) << "column " << p;
            ASSERT_EQ(whole.toPlane(p, p).y, normalisedY(p, size)) << "row " << p;
        }
        EXPECT_EQ(whole.pickTolerance(), PICK_TOLERANCE);
    }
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

    View v(577, 577);
    EXPECT_FALSE(v.zoomAround(-1, 100, 100)) << "below the whole square";
    EXPECT_EQ(v.zoom(), Zoom{});
    EXPECT_TRUE(v.zoomAround(100, 100, 100));
    EXPECT_EQ(v.zoom().level, MAX_ZOOM_LEVEL);
    const Zoom deepest = v.zoom();
    EXPECT_FALSE(v.zoomAround(1, 300, 300)) << "beyond scale 1000";
    EXPECT_EQ(v.zoom(), deepest);
    EXPECT_TRUE(v.zoomAround(-1000, 300, 300));
    EXPECT_EQ(v.zoom(), Zoom{}) << "all the way out is the whole square, centred";
    EXPECT_TRUE(v.zoomAround(7, 10, 10));
    EXPECT_TRUE(v.showWhole());
    EXPECT_EQ(v.zoom(), Zoom{});
    EXPECT_FALSE(v.showWhole());
    // A canvas without pixels leaves the view alone.
    View empty(0, 577);
    EXPECT_FALSE(empty.zoomAround(3, 0, 0));
    EXPECT_EQ(empty.zoom(), Zoom{});
}

struct Turn {
    const char* name;
    Zoom from;
    int notches;
    int px, py;
};

void PrintTo(const Turn& t, std::ostream* out) { *out << t.name; }

class ZoomAround : public ::testing::TestWithParam<Turn> {};

TEST_P(ZoomAround, KeepsThePlanePointUnderThePixel) {
    const Turn& t = GetParam();
    View v(577, 577, t.from);
    const PlanePoint at = v.toPlane(t.px, t.py);
    ASSERT_TRUE(v.zoomAround(t.notches, t.px, t.py));
    EXPECT_EQ(v.zoom().level, t.from.level + t.notches);
    EXPECT_NEAR(v.toPlane(t.px, t.py).x, at.x, 1e-13);
    EXPECT_NEAR(v.toPlane(t.px, t.py).y, at.y, 1e-13);
    expectInsideSquare(v.zoom());
}

INSTANTIATE_TEST_SUITE_P(
    Points, ZoomAround,
    ::testing::Values(Turn{"InAtTheMiddle", {}, 1, 288, 288}, Turn{"InAtTheCorner", {}, 1, 0, 0},
                      Turn{"TenInAtAPoint", {}, 10, 100, 450},
                      Turn{"InFurtherOffCentre", zoomAt(10, 0.5, -0.25), 5, 20, 560},
                      Turn{"OutWithRoomAround", zoomAt(20, 0.2, 0.1), -3, 288, 288},
                      Turn{"ToTheLimit", zoomAt(25, 0.99, -0.99), 5, 576, 576}),
    [](const ::testing::TestParamInfo<Turn>& row) { return std::string(row.param.name); });

TEST(ZoomOut, StopsAtTheSquaresEdgeInsteadOfShowingBeyondIt) {
    // Zoomed into the top-left corner, zooming out around the bottom-right pixel would put the
    // view's left edge beyond -1: the square's edge holds it.
    View v = viewAt(10, -0.9, 0.9);
    ASSERT_TRUE(v.zoomAround(-5, 576, 576));
    EXPECT_EQ(v.zoom().level, 5);
    const double reach = 1 - 1 / zoomScale(5);
    EXPECT_EQ(v.zoom().centreX, -reach);
    EXPECT_EQ(v.zoom().centreY, reach);
    expectInsideSquare(v.zoom());
}

TEST(Pan, MovesByTenthsOfTheSideAndNeverLeavesTheSquare) {
    View v = viewAt(10, 0, 0);
    ASSERT_TRUE(v.panBy(PAN_KEY_FRACTION, 0));
    // The side is 0.2 at scale 10: a tenth of it is 0.02.
    EXPECT_NEAR(v.zoom().centreX, 0.02, 1e-15);
    EXPECT_EQ(v.zoom().centreY, 0);
    ASSERT_TRUE(v.panBy(0, -2 * PAN_KEY_FRACTION));
    EXPECT_NEAR(v.zoom().centreY, -0.04, 1e-15);
    ASSERT_TRUE(v.panBy(1000, 1000));
    EXPECT_DOUBLE_EQ(v.zoom().centreX, 0.9);
    EXPECT_DOUBLE_EQ(v.zoom().centreY, 0.9);
    EXPECT_FALSE(v.panBy(PAN_KEY_FRACTION, PAN_KEY_FRACTION)) << "held at the corner";

    // At the whole view there is nowhere to pan to.
    View whole(577, 577);
    EXPECT_FALSE(whole.panBy(PAN_KEY_FRACTION, 0));
    EXPECT_FALSE(whole.panTo({0.5, 0.5}, 288, 288));
    EXPECT_EQ(whole.zoom(), Zoom{});

    // A drag's pan puts the point taken at the press under the pointer.
    View dragged = viewAt(20, 0.3, 0.3);
    const PlanePoint at = dragged.toPlane(100, 200);
    ASSERT_TRUE(dragged.panTo(at, 140, 170));
    EXPECT_NEAR(dragged.toPlane(140, 170).x, at.x, 1e-13);
    EXPECT_NEAR(dragged.toPlane(140, 170).y, at.y, 1e-13);
    // ...unless that would show beyond the square.
    ASSERT_TRUE(dragged.panTo({-1, 0}, 576, 288));
    expectInsideSquare(dragged.zoom());
    EXPECT_EQ(dragged.zoom().centreX, -1 + 1 / zoomScale(20));
}

TEST(Clamp, BringsAnyViewIntoTheSquare) {
    const Zoom zooms[] = {zoomAt(-4, 0.3, 0.3), zoomAt(99, 5, -5), zoomAt(0, 0.5, -0.5),
                          zoomAt(10, NAN, 0.1), zoomAt(10, -0.0, -0.0)};
    for (Zoom z : zooms) {
        clampToSquare(z);
        expectInsideSquare(z);
        EXPECT_FALSE(std::signbit(z.centreX) && z.centreX == 0) << "-0 stays";
    }
    Zoom whole = zoomAt(0, 0.5, -0.5);
    clampToSquare(whole);
    EXPECT_EQ(whole, Zoom{});
}

TEST(PickSquare, IsTheSameNumberOfPixelsAtEveryScale) {
    const int size = 600;
    for (int level : {0, 1, 10, 17, 20, MAX_ZOOM_LEVEL}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const View v = viewAt(level, 0, 0, size);
        const double tolerance = v.pickTolerance();
        EXPECT_NEAR(tolerance * v.scale(), PICK_TOLERANCE, 1e-15);
        // At 600 pixels 0.03 is 9 pixels: 8 pixels from the point hit, 9 miss.
        const PlanePoint on = v.toPlane(300, 300);
        const CtrlPoint p = {static_cast<float>(on.x), static_cast<float>(on.y), 0.0f};
        const auto hits = [&](int px, int py) {
            const PlanePoint at = v.toPlane(px, py);
            return hitsPoint(at.x, at.y, p, tolerance);
        };
        EXPECT_TRUE(hits(308, 300));
        EXPECT_TRUE(hits(300, 292));
        EXPECT_FALSE(hits(309, 300));
        EXPECT_FALSE(hits(300, 291));
        // Two points 0.02 apart: at the whole view a press on the second picks the first placed,
        // zoomed in it picks the one it is on.
        const CtrlPoint near[] = {{p.x - 0.02f, p.y, 0.0f}, p};
        EXPECT_EQ(pickPoint(p.x, p.y, near, 2, tolerance), level <= 1 ? 0 : 1);
    }
}

}  // namespace
