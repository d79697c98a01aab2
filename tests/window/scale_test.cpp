// On a display with a scale factor of 2 the canvas's drawable has twice as many pixels each way
// as its client area, and the drawing must fill all of it. Run with GDK_SCALE=2.

#include <vector>

#include "RenderSupport.h"

namespace {

class ScaledCanvasTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0) << "this test needs GDK_SCALE=2";
    }
    CanvasGeometry geometry() const { return CanvasGeometry{canvas->GetClientSize(), 2.0}; }
};

}  // namespace

TEST_F(ScaledCanvasTest, DrawableHasTwicePixelsOfTheClientArea) {
    EXPECT_EQ(canvas->GetClientSize(), wxSize(577, 577));
    const Image img = grabCanvas();
    EXPECT_EQ(img.width, 1154);
    EXPECT_EQ(img.height, 1154);
    EXPECT_EQ(img.count([&](int r, int g, int b) { return !matchesClearColour(*canvas, r, g, b); }),
              0);
}

TEST_F(ScaledCanvasTest, PointsNearEveryCornerLandInTheCornersOfTheDrawable) {
    const CtrlPoint corners[] = {
        {0.9f, -0.9f, 0.0f}, {-0.9f, -0.9f, 0.0f}, {-0.9f, 0.9f, 0.0f}, {0.9f, 0.9f, 0.0f}};
    for (const CtrlPoint& p : corners) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        setPoints(*canvas, {p}, 1);
        canvas->Draw();
        const Image img = grabCanvas();
        const Blob disc = findBlob(img, isWhite);
        ASSERT_GT(disc.count, 0);
        // (0.9, -0.9) sits at 95% of the drawable across and down.
        const wxRealPoint want = geometry().pixel(p);
        EXPECT_NEAR(disc.centreX, want.x, 2.0);
        EXPECT_NEAR(disc.centreY, want.y, 2.0);
    }
}

TEST_F(ScaledCanvasTest, CurveIsDrawnAcrossTheWholeDrawable) {
    const std::vector<CtrlPoint> points = {
        {-0.9f, -0.9f, 0.0f}, {-0.9f, 0.9f, 0.0f}, {0.9f, 0.9f, 0.0f}, {0.9f, -0.9f, 0.0f}};
    setCurve(*canvas, points);
    canvas->Draw();
    const Image img = grabCanvas();
    for (double u = 0.0; u <= 2.0; u += 0.25) {
        EXPECT_TRUE(anyNear(img, geometry().pixel(quadraticUniformPoint(points, u)), 3, isRed))
            << "curve at " << u;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const CtrlPoint quarter = lerp(points[i], points[i + 1], 0.2);
        EXPECT_TRUE(anyNear(img, geometry().pixel(quarter), 2, isGreen)) << "edge " << i;
    }
}

// The picture at scale 2 is the picture at scale 1, twice as fine: a point of size 10 covers 20
// device pixels across, the polygon's line 2 and the curve's line 6.
TEST_F(ScaledCanvasTest, PointsAndLinesAreTwiceAsWideInDevicePixels) {
    setPoints(*canvas, {{0.0f, 0.0f, 0.0f}}, 1);
    canvas->Draw();
    const Blob disc = findBlob(grabCanvas(), isWhite);
    ASSERT_GT(disc.count, 0);
    EXPECT_NEAR(disc.width(), 20, 2);
    EXPECT_NEAR(disc.height(), 20, 2);

    // Three points on a horizontal line: the curve runs over the middle half of the polygon, so
    // the polygon shows alone near its ends.
    setCurve(*canvas, {{-0.8f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.0f}});
    canvas->Draw();
    const Image img = grabCanvas();
    const auto thickness = [&](double x, ColourTest test) {
        const int column = static_cast<int>(geometry().pixel({static_cast<float>(x), 0, 0}).x);
        return img.countIn(column, 0, column + 1, img.height, test);
    };
    EXPECT_NEAR(thickness(0.1, isRed), 6, 1);
    EXPECT_NEAR(thickness(-0.6, isGreen), 2, 1);
}
