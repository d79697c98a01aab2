// What the canvas shows for a given curve state, read back as real pixels from the X server.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderSupport.h"

namespace {

// A zigzag of four points whose edges are far apart, so every part of the figure has room.
const std::vector<CtrlPoint> ZIGZAG = {
    {-0.8f, -0.6f, 0.0f}, {-0.3f, 0.7f, 0.0f}, {0.3f, -0.7f, 0.0f}, {0.8f, 0.6f, 0.0f}};

class RenderTest : public GuiTest {
protected:
    Image paint() {
        canvas->Draw();
        return grabCanvas();
    }
    CanvasGeometry geometry() const { return CanvasGeometry{canvas->GetClientSize()}; }
    bool isClear(int r, int g, int b) const { return matchesClearColour(*canvas, r, g, b); }
};

}  // namespace

TEST_F(RenderTest, FirstPaintOfTheShownWindowIsAllClearColour) {
    // No drawing of the test's own: what is on screen is what the toolkit's paint drew.
    ASSERT_GT(paints(), 0);
    const Image img = grabCanvas();
    ASSERT_EQ(img.width, 577);
    ASSERT_EQ(img.height, 577);
    EXPECT_EQ(img.count([&](int r, int g, int b) { return !isClear(r, g, b); }), 0);
}

TEST_F(RenderTest, EmptyCanvasIsAllClearColour) {
    const Image img = paint();
    ASSERT_EQ(img.width, 577);
    ASSERT_EQ(img.height, 577);
    EXPECT_EQ(img.count([&](int r, int g, int b) { return !isClear(r, g, b); }), 0);
}

TEST_F(RenderTest, PlacedPointIsAWhiteDiscCentredUnderItsPixel) {
    const wxPoint pixels[] = {{100, 100}, {288, 288}, {450, 130}, {60, 500}};
    for (const wxPoint& px : pixels) {
        SCOPED_TRACE(testing::Message() << "pixel " << px.x << ", " << px.y);
        // The centre of the 577-pixel canvas is at 288.5, and 288.5 pixels make one unit.
        setPoints(*canvas,
                  {{static_cast<float>((px.x - 288.5) / 288.5),
                    static_cast<float>((288.5 - px.y) / 288.5), 0.0f}},
                  1);
        const Image img = paint();
        const Blob disc = findBlob(img, isWhite);
        ASSERT_GT(disc.count, 0);
        // The point lands on the top-left corner of pixel px, the middle of the disc.
        EXPECT_NEAR(disc.centreX, px.x, 1.0);
        EXPECT_NEAR(disc.centreY, px.y, 1.0);
        EXPECT_GE(disc.width(), 8);
        EXPECT_LE(disc.width(), 12);
        EXPECT_GE(disc.height(), 8);
        EXPECT_LE(disc.height(), 12);
        // Round, not square: the corners of its bounding box stay background.
        EXPECT_TRUE(isClear(img.red(disc.x0, disc.y0), img.green(disc.x0, disc.y0),
                            img.blue(disc.x0, disc.y0)));
        EXPECT_TRUE(isClear(img.red(disc.x1, disc.y1), img.green(disc.x1, disc.y1),
                            img.blue(disc.x1, disc.y1)));
        // Nothing else is drawn.
        EXPECT_EQ(img.count([&](int r, int g, int b) { return !isClear(r, g, b); }),
                  img.countIn(disc.x0, disc.y0, disc.x1 + 1, disc.y1 + 1,
                              [&](int r, int g, int b) { return !isClear(r, g, b); }));
    }
}

TEST_F(RenderTest, UnrotatedCentreAndTopLeftCornerLandWhereExpected) {
    setPoints(*canvas, {{0.0f, 0.0f, 0.0f}}, 1);
    Image img = paint();
    const Blob centre = findBlob(img, isWhite);
    EXPECT_NEAR(centre.centreX, 288.5, 1.0);
    EXPECT_NEAR(centre.centreY, 288.5, 1.0);

    setPoints(*canvas, {{-1.0f, 1.0f, 0.0f}}, 1);
    img = paint();
    const Blob corner = findBlob(img, isWhite);
    ASSERT_GT(corner.count, 0);
    // A quarter of the disc, in the very corner.
    EXPECT_EQ(corner.x0, 0);
    EXPECT_EQ(corner.y0, 0);
    EXPECT_LE(corner.x1, 5);
    EXPECT_LE(corner.y1, 5);
}

TEST_F(RenderTest, CurveTouchesEveryEdgeAtItsMidpointOverTheGreenPolygon) {
    setCurve(*canvas, ZIGZAG);
    const Image img = paint();
    const CanvasGeometry at = geometry();

    // The polygon: green along each edge, away from the curve.
    for (std::size_t i = 0; i + 1 < ZIGZAG.size(); ++i) {
        for (double t : {0.15, 0.3, 0.7, 0.85}) {
            const CtrlPoint p = lerp(ZIGZAG[i], ZIGZAG[i + 1], t);
            EXPECT_TRUE(anyNear(img, at.pixel(p), 2, isGreen)) << "edge " << i << " at " << t;
        }
    }

    // The curve: red along it, where the renderer evaluates it.
    for (double u = 0.0; u <= 2.0; u += 0.125) {
        const CtrlPoint p = quadraticUniformPoint(ZIGZAG, u);
        EXPECT_TRUE(anyNear(img, at.pixel(p), 2, isRed)) << "curve at " << u;
    }

    // It touches each edge at its midpoint. Along the middle edge the polygon runs under the
    // red band, which is drawn over it: no pure green shows there.
    const wxRealPoint middle = at.pixel(lerp(ZIGZAG[1], ZIGZAG[2], 0.5));
    EXPECT_TRUE(anyNear(img, middle, 1, isRed));
    EXPECT_FALSE(anyNear(img, middle, 1, isGreen));

    // It starts at the first edge's midpoint and ends at the last one's: red there, none a few
    // pixels further out along the edge, and none near the points.
    const struct {
        CtrlPoint outer;
        CtrlPoint inner;
    } ends[] = {{ZIGZAG[0], ZIGZAG[1]}, {ZIGZAG[3], ZIGZAG[2]}};
    for (const auto& end : ends) {
        const wxRealPoint mid = at.pixel(lerp(end.outer, end.inner, 0.5));
        const wxRealPoint outer = at.pixel(end.outer);
        const double length = std::hypot(mid.x - outer.x, mid.y - outer.y);
        const wxRealPoint beyond = at.pixel(lerp(end.outer, end.inner, 0.5 - 0.5 * 6 / length));
        EXPECT_TRUE(anyNear(img, mid, 1, isRed)) << end.outer.x << ", " << end.outer.y;
        EXPECT_FALSE(anyNear(img, beyond, 2, isRed)) << end.outer.x << ", " << end.outer.y;
        EXPECT_TRUE(anyNear(img, beyond, 2, isGreen)) << end.outer.x << ", " << end.outer.y;
    }
    for (const CtrlPoint& p : ZIGZAG) {
        EXPECT_FALSE(anyNear(img, at.pixel(p), 12, isRed)) << p.x << ", " << p.y;
    }

    // The points, under the polygon.
    for (const CtrlPoint& p : ZIGZAG) EXPECT_TRUE(anyNear(img, at.pixel(p), 4, isWhite));
}

// Which parts of the figure a curve state gets: points always, polygon and curve only for a
// complete set of points with curve drawing on, the curve only with enough points.
struct FigureCase {
    const char* what;
    int placed;
    int pointCount;
    bool drawCurve;
    bool green;
    bool red;
};

const FigureCase FIGURES[] = {
    {"three points, curve drawing off", 3, 3, false, false, false},
    {"three of four points placed", 3, 4, true, false, false},
    {"two points: fewer than the order", 2, 2, true, true, false},
    {"four points", 4, 4, true, true, true},
};

TEST_F(RenderTest, FigureShowsOnlyThePartsTheStateAllows) {
    for (const FigureCase& c : FIGURES) {
        SCOPED_TRACE(c.what);
        setCurve(*canvas, std::vector<CtrlPoint>(ZIGZAG.begin(), ZIGZAG.begin() + c.placed));
        canvas->curve.pointCount = c.pointCount;
        canvas->drawCurve = c.drawCurve;
        const Image img = paint();
        const CanvasGeometry at = geometry();
        for (int i = 0; i < c.placed; ++i) {
            EXPECT_TRUE(anyNear(img, at.pixel(ZIGZAG[i]), 4, isWhite)) << "point " << i;
        }
        EXPECT_EQ(img.count(isGreen) > 0, c.green) << img.count(isGreen) << " green pixels";
        EXPECT_EQ(img.count(isRed) > 0, c.red) << img.count(isRed) << " red pixels";
    }
}

TEST_F(RenderTest, QuarterTurnSeesTheFigureEdgeOn) {
    struct Turn {
        float rotX;
        float rotY;
        bool ontoVerticalLine;
    };
    for (const Turn turn : {Turn{0, 90, true}, Turn{90, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "rotX " << turn.rotX << ", rotY " << turn.rotY);
        setCurve(*canvas, ZIGZAG);
        canvas->rotX = turn.rotX;
        canvas->rotY = turn.rotY;
        const Image img = paint();
        const auto drawn = [&](int r, int g, int b) { return !isClear(r, g, b); };
        const int band = 7;  // half a point and a little antialiasing
        const int all = img.count(drawn);
        const int inBand = turn.ontoVerticalLine
                               ? img.countIn(288 - band, 0, 289 + band, 577, drawn)
                               : img.countIn(0, 288 - band, 577, 289 + band, drawn);
        EXPECT_GT(all, 0);
        EXPECT_EQ(inBand, all);
        // Each point keeps its other coordinate on the line.
        const CanvasGeometry at = geometry();
        for (const CtrlPoint& p : ZIGZAG) {
            const CtrlPoint seen =
                turn.ontoVerticalLine ? CtrlPoint{0, p.y, 0} : CtrlPoint{p.x, 0, 0};
            EXPECT_TRUE(anyNear(img, at.pixel(seen), 4, isWhite)) << p.x << ", " << p.y;
        }
    }
}

TEST_F(RenderTest, TurnsAboutYFirstThenAboutX) {
    canvas->rotX = 135;
    canvas->rotY = 90;
    // (0.5, 0.5, 0) is carried to (0, 0, 0.71): the centre. The other order would put it at
    // (0.35, -0.35).
    setPoints(*canvas, {{0.5f, 0.5f, 0.0f}}, 1);
    Image img = paint();
    const Blob seen = findBlob(img, isWhite);
    ASSERT_GT(seen.count, 0);
    EXPECT_NEAR(seen.centreX, 288.5, 1.5);
    EXPECT_NEAR(seen.centreY, 288.5, 1.5);

    // (1, 1, 0) is carried to (0, 0, 1.41), outside the visible cube.
    setPoints(*canvas, {{1.0f, 1.0f, 0.0f}}, 1);
    img = paint();
    EXPECT_EQ(img.count([&](int r, int g, int b) { return !isClear(r, g, b); }), 0);
}

TEST_F(RenderTest, RepaintingChangesNothing) {
    setCurve(*canvas, ZIGZAG);
    const Image first = paint();
    const Image second = paint();
    EXPECT_EQ(first.rgb, second.rgb);
    EXPECT_GT(first.count(isRed), 0);

    // A paint the toolkit asks for draws the same picture from the state: another picture is
    // put on screen first, and the state restored behind the canvas's back.
    canvas->drawCurve = false;
    ASSERT_EQ(paint().count(isRed), 0);
    canvas->drawCurve = true;
    ASSERT_TRUE(repaint()) << "the toolkit did not repaint the canvas";
    EXPECT_EQ(first.rgb, grabCanvas().rgb);
}
