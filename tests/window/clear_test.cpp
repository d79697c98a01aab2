// Emptying the curve state: what Clear zeroes, what it keeps, and that it redraws at once.

#include "RenderSupport.h"

namespace {

// Runs one table of curve states through Clear on the fixture's single canvas. Each case fills the
// arrays with non-zero markers, sets the counts, view and interaction fields, draws once, then
// clears twice. After each Clear the test compares the arrays, the scalar fields and the grabbed
// pixels with what the case expects.
struct ClearCase {
    const char* what;
    int pointCount;
    int placedCount;
    int knotCount;
    int degree;
    bool drawCurve;
    float rotX;
    float rotY;
    // Follows the count asked for, not the count placed: with 4 asked for and 2 placed, points 0
    // to 3 become zero and 4 to 11 keep their markers. A count of -3 zeroes nothing.
    int zeroedPoints;  // points from 0 up to this are zeroed, the rest kept
    int zeroedKnots;
};

const ClearCase CASES[] = {
    {"four asked for, two placed, no knots", 4, 2, 0, 2, false, 0, 0, 4, 0},
    {"a shown curve of five points", 5, 5, 8, 2, true, 0, 0, 5, 8},
    {"a negative count", -3, 0, 0, 2, false, 0, 0, 0, 0},
    {"a turned curve at another degree", 4, 4, 8, 3, true, 30, -45, 4, 8},
};

constexpr int PROBED = 12;  // entries checked in each array, beyond every case's bounds

// The i + 1 keeps entry 0 away from zero, so a zeroed point always differs from an untouched one.
// The last probed entry, i = 11, is about (0.6, -0.6, 0.12).
CtrlPoint marker(int i) { return {0.05f * (i + 1), -0.05f * (i + 1), 0.01f * (i + 1)}; }

}  // namespace

TEST_F(GuiTest, ClearEmptiesTheCurveStateAndRedraws) {
    for (const ClearCase& c : CASES) {
        SCOPED_TRACE(c.what);
        BSplineCurve& curve = canvas->curve;
        // All cases share one canvas, so the markers that the previous case's Clear zeroed must be
        // put back first.
        for (int i = 0; i < PROBED; ++i) {
            curve.ctrlPoints[i] = marker(i);
            curve.knots[i] = 10.0f + i;
        }
        curve.pointCount = c.pointCount;
        curve.placedCount = c.placedCount;
        curve.knotCount = c.knotCount;
        curve.degree = c.degree;
        canvas->drawCurve = c.drawCurve;
        canvas->rotX = c.rotX;
        canvas->rotY = c.rotY;
        // The interaction state is not Clear's to touch.
        canvas->pressX = 11;
        canvas->pressY = 12;
        canvas->mouseX = 13;
        canvas->mouseY = 14;
        canvas->mouseButton = 1;
        canvas->dragging = true;
        canvas->dragIndex = 1;
        const float colour[3] = {canvas->clearColour[0], canvas->clearColour[1],
                                 canvas->clearColour[2]};
        // Puts this state on screen before Clear; otherwise the background-only check below could
        // pass without any repaint.
        canvas->Draw();
        if (c.placedCount > 0) {
            ASSERT_GT(grabCanvas().count(isWhite), 0);
        }

        // A second Clear in a row finds nothing more to do.
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(testing::Message() << "Clear number " << pass);
            canvas->Clear();
            for (int i = 0; i < PROBED; ++i) {
                // Exact comparison is sound because marker(i) repeats the very computation that
                // filled the entry. On the second pass the counts are already 0, and entries past
                // the bound must still hold their markers.
                const CtrlPoint want = i < c.zeroedPoints ? CtrlPoint{0, 0, 0} : marker(i);
                EXPECT_EQ(curve.ctrlPoints[i].x, want.x) << "point " << i;
                EXPECT_EQ(curve.ctrlPoints[i].y, want.y) << "point " << i;
                EXPECT_EQ(curve.ctrlPoints[i].z, want.z) << "point " << i;
                EXPECT_EQ(curve.knots[i], i < c.zeroedKnots ? 0.0f : 10.0f + i) << "knot " << i;
            }
            EXPECT_EQ(curve.pointCount, 0);
            EXPECT_EQ(curve.placedCount, 0);
            EXPECT_EQ(curve.knotCount, 0);
            // Clear keeps the degree, so the last case still has 3 here.
            EXPECT_EQ(curve.degree, c.degree);
            EXPECT_FALSE(canvas->drawCurve);
            EXPECT_EQ(canvas->rotX, 0.0f);
            EXPECT_EQ(canvas->rotY, 0.0f);

            EXPECT_EQ(canvas->pressX, 11);
            EXPECT_EQ(canvas->pressY, 12);
            EXPECT_EQ(canvas->mouseX, 13);
            EXPECT_EQ(canvas->mouseY, 14);
            EXPECT_EQ(canvas->mouseButton, 1);
            EXPECT_TRUE(canvas->dragging);
            EXPECT_EQ(canvas->dragIndex, 1);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas->clearColour[i], colour[i]);
            EXPECT_EQ(canvas->coordLabel, frame->testLabel);
            EXPECT_EQ(canvas->rotationCheck, frame->WxCheckBoxRotation);
            EXPECT_EQ(canvas->pointsButton, frame->WxButtonTocke);

            // Redrawn by Clear itself: only the background is left.
            const Image img = grabCanvas();
            EXPECT_EQ(img.count([&](int r, int g, int b) {
                return !matchesClearColour(*canvas, r, g, b);
            }),
                      0);
        }
    }
}
