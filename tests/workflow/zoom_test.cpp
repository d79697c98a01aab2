// Zoom and pan with real input (XTest): the wheel around the pointer, a middle drag, the keys on
// the focused canvas; at 3074 points one point picked and dragged zoomed in, a point placed while
// zoomed, undo and redo that change the edit and never the view, the commands that show the whole
// square again, and the pictures at the whole view as they were.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WorkflowFixture.h"

namespace {

bool sameImage(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

class ZoomTest : public WorkflowTest {
protected:
    // The readout as the user reads it: the plane's point under the pointer or the cursor.
    PlanePoint readout() const {
        PlanePoint p = {NAN, NAN};
        const std::string text = frame->testLabel->GetLabel().ToStdString();
        if (std::sscanf(text.c_str(), "X = %lf : Y = %lf", &p.x, &p.y) != 2) {
            ADD_FAILURE() << "readout \"" << text << "\"";
        }
        return p;
    }

    // The canvas's view as it maps pixels now.
    View shown() const {
        const wxSize size = canvas->GetClientSize();
        return View(size.x, size.y, canvas->zoom);
    }

    // A pixel's worth of the plane at the canvas's view.
    double pixelWorth() const {
        return 1.0 / (canvas->zoom.scale() * canvas->GetClientSize().x * 0.5);
    }

    void expectSamePlanePoint(const PlanePoint& before, const PlanePoint& after) {
        EXPECT_NEAR(after.x, before.x, pixelWorth());
        EXPECT_NEAR(after.y, before.y, pixelWorth());
    }

    // Where the view puts the plane's point (x, y), to the nearest client pixel.
    wxPoint pixelAtView(double x, double y) const {
        const PixelPoint at = shown().toPixel(x, y);
        return {static_cast<int>(std::lround(at.x - 0.5)),
                static_cast<int>(std::lround(at.y - 0.5))};
    }

    // The curve shown, with the walk's three points, and the canvas taking the keys.
    void curveWithFocus() {
        driveTo(Stage::CurveShown);
        canvas->SetFocus();
        sync();
        ASSERT_TRUE(canvas->HasFocus());
    }

    // Five points refined ten times: 3074 points, some forty within a pick square at the whole
    // view.
    void bigCurve() {
        typeInto(frame->WxEdit_br_tocaka, "5");
        clickOn(frame->WxButton_br_tocaka);
        for (const wxPoint& p : {wxPoint{70, 430}, {170, 170}, {290, 110}, {410, 170}, {510, 430}})
            clickCanvas(p.x, p.y);
        clickOn(frame->WxButtonTocke);
        clickOn(frame->WxButtonDegree);
        for (int i = 0; i < 10; ++i) clickOn(frame->WxButtonUnifRef);
        ASSERT_EQ(canvas->curve.pointCount, 3074);
    }
};

TEST_F(ZoomTest, WheelZoomsAroundThePointerInAndOut) {
    driveTo(Stage::CurveShown);
    const Image whole = grabCanvas();
    const struct {
        wxPoint at;
        int notches;
        int level;
    } turns[] = {{{200, 350}, 1, 1},  {{200, 350}, 4, 5},   {{450, 100}, 10, 15},
                 {{30, 540}, -3, 12}, {{300, 300}, 18, 30}, {{300, 300}, 1, 30},
                 {{576, 0}, -8, 22},  {{100, 100}, -40, 0}};
    for (const auto& t : turns) {
        SCOPED_TRACE("wheel " + std::to_string(t.notches) + " at " + std::to_string(t.at.x) + "," +
                     std::to_string(t.at.y));
        moveOverCanvas(t.at.x, t.at.y);
        const PlanePoint before = readout();
        const Image picture = grabCanvas();
        turnWheel(t.notches);
        EXPECT_EQ(canvas->zoom.level, t.level);
        if (t.level != 0 && t.notches > 0) {
            // Zooming in, the plane's point under the pointer stays there.
            expectSamePlanePoint(before, readout());
        }
        if (t.level == 30 && t.notches == 1) {
            EXPECT_TRUE(sameImage(picture, grabCanvas())) << "beyond scale 1000";
        }
    }
    // Out to the whole square: the picture as it was before any zoom, to the pixel.
    EXPECT_EQ(canvas->zoom, Zoom{});
    EXPECT_TRUE(sameImage(whole, grabCanvas()));
}

TEST_F(ZoomTest, ZoomingOutNearAnEdgeKeepsTheViewInsideTheSquare) {
    driveTo(Stage::CurveShown);
    moveOverCanvas(5, 5);
    turnWheel(10);
    const PlanePoint corner = readout();
    moveOverCanvas(570, 570);
    turnWheel(-5);
    EXPECT_EQ(canvas->zoom.level, 5);
    // The top-left pixel shows the square's corner: nothing beyond it.
    moveOverCanvas(0, 0);
    const PlanePoint topLeft = readout();
    EXPECT_DOUBLE_EQ(topLeft.x, -1.0);
    EXPECT_DOUBLE_EQ(topLeft.y, 1.0);
    EXPECT_LT(corner.x, -0.9);
}

TEST_F(ZoomTest, MiddleDragMovesTheViewWithThePointer) {
    driveTo(Stage::CurveShown);
    const std::unique_ptr<BSplineCurve> curve = std::make_unique<BSplineCurve>(canvas->curve);
    // At the whole view there is nothing to pan to.
    moveOverCanvas(300, 300);
    pressButton(2);
    moveOverCanvas(250, 340);
    releaseButton(2);
    EXPECT_EQ(canvas->zoom, Zoom{});

    turnWheel(10);
    moveOverCanvas(300, 300);
    const PlanePoint held = readout();
    pressButton(2);
    for (const wxPoint& p : {wxPoint{280, 320}, {240, 350}, {200, 380}}) moveOverCanvas(p.x, p.y);
    releaseButton(2);
    EXPECT_EQ(canvas->zoom.level, 10);
    // The point the press took is under the pointer where the button was released.
    expectSamePlanePoint(held, readout());
    // The view moved, not the curve.
    EXPECT_EQ(std::memcmp(curve.get(), &canvas->curve, sizeof *curve), 0);
    // After the release motions move the view no more.
    moveOverCanvas(100, 100);
    const Zoom after = canvas->zoom;
    moveOverCanvas(300, 300);
    EXPECT_EQ(canvas->zoom, after);

    // Drags that would take the view far beyond the square's corner stop at the corner.
    for (int i = 0; i < 6; ++i) {
        moveOverCanvas(10, 10);
        pressButton(2);
        moveOverCanvas(570, 570);
        releaseButton(2);
    }
    moveOverCanvas(0, 0);
    EXPECT_DOUBLE_EQ(readout().x, -1.0);
    EXPECT_DOUBLE_EQ(readout().y, 1.0);
}

TEST_F(ZoomTest, KeysZoomAroundTheCursorPanAndShowTheWholeSquare) {
    curveWithFocus();
    // The cursor starts in the middle; the arrows take it elsewhere.
    for (int i = 0; i < 6; ++i) shiftKey(WXK_LEFT);
    for (int i = 0; i < 4; ++i) shiftKey(WXK_UP);
    const PlanePoint cursor = readout();
    const Image whole = grabCanvas();
    const struct {
        int code;
        int level;
    } zooms[] = {{'+', 1}, {'=', 2}, {WXK_NUMPAD_ADD, 3},
                 {'+', 4}, {'-', 3}, {WXK_NUMPAD_SUBTRACT, 2}};
    for (const auto& z : zooms) {
        SCOPED_TRACE("key " + std::to_string(z.code));
        key(z.code);
        EXPECT_EQ(canvas->zoom.level, z.level);
        expectSamePlanePoint(cursor, readout());
    }
    // The arrows step the cursor by screen pixels: finer in the plane, zoomed in.
    const double scale = canvas->zoom.scale();
    key(WXK_RIGHT);
    EXPECT_NEAR(readout().x - cursor.x, 1 / (scale * 288.5), 2e-6);

    // Ctrl and an arrow move the view a tenth of its side: 0.2 / scale in the plane.
    const Zoom before = canvas->zoom;
    ctrlKey(WXK_RIGHT);
    EXPECT_NEAR(canvas->zoom.centreX - before.centreX, 0.2 / scale, 1e-12);
    ctrlKey(WXK_UP);
    EXPECT_NEAR(canvas->zoom.centreY - before.centreY, 0.2 / scale, 1e-12);
    ctrlKey(WXK_LEFT);
    ctrlKey(WXK_LEFT);
    ctrlKey(WXK_DOWN);
    EXPECT_NEAR(canvas->zoom.centreX - before.centreX, -0.2 / scale, 1e-12);
    EXPECT_NEAR(canvas->zoom.centreY, before.centreY, 1e-12);
    // None of it is a step: Ctrl+Z still takes back Degree OK.
    EXPECT_TRUE(canvas->drawCurve);

    for (const int reset : {static_cast<int>('0'), static_cast<int>(WXK_HOME)}) {
        SCOPED_TRACE("reset " + std::to_string(reset));
        key('+');
        ctrlKey(WXK_RIGHT);
        ASSERT_NE(canvas->zoom, Zoom{});
        key(reset);
        EXPECT_EQ(canvas->zoom, Zoom{});
    }
    // The cursor is where the keys left it, drawn over the same picture.
    key(WXK_LEFT);
    EXPECT_TRUE(sameImage(whole, grabCanvas())) << "the whole view after the keys";
    ctrlKey('z');
    EXPECT_FALSE(canvas->drawCurve) << "Ctrl+Z took back Degree OK";
    EXPECT_EQ(canvas->zoom, Zoom{});
}

TEST_F(ZoomTest, AtThreeThousandPointsAZoomedPressPicksAndDragsThePointUnderIt) {
    bigCurve();
    const int target = 1537;
    const CtrlPoint p = canvas->curve.ctrlPoints[target];
    // At the whole view the press on it picks the first placed of the points around it.
    const wxPoint whole = pixelAtView(p.x, p.y);
    pressCanvas(whole.x, whole.y);
    ASSERT_TRUE(canvas->dragging);
    EXPECT_LT(canvas->dragIndex, target - 10);
    releaseMouse();
    ASSERT_EQ(canvas->curve.ctrlPoints[target].x, p.x) << "a press without motion moves nothing";

    moveOverCanvas(whole.x, whole.y);
    turnWheel(20);
    ASSERT_EQ(canvas->zoom.level, 20);
    const std::vector<CtrlPoint> before(canvas->curve.ctrlPoints,
                                        canvas->curve.ctrlPoints + canvas->curve.pointCount);
    const wxPoint on = pixelAtView(p.x, p.y);
    pressCanvas(on.x, on.y);
    ASSERT_TRUE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, target);
    const wxPoint to{on.x + 40, on.y - 25};
    moveOverCanvas(on.x + 20, on.y - 10);
    moveOverCanvas(to.x, to.y);
    releaseMouse();

    const CtrlPoint& moved = canvas->curve.ctrlPoints[target];
    const PlanePoint want = shown().toPlane(to.x, to.y);
    EXPECT_EQ(moved.x, static_cast<float>(want.x));
    EXPECT_EQ(moved.y, static_cast<float>(want.y));
    ASSERT_EQ(canvas->curve.pointCount, 3074);
    int others = 0;
    for (int i = 0; i < 3074; ++i) {
        if (i == target) continue;
        const CtrlPoint& q = canvas->curve.ctrlPoints[i];
        others += q.x != before[i].x || q.y != before[i].y || q.z != before[i].z;
    }
    EXPECT_EQ(others, 0) << "points other than the picked one moved";
}

TEST_F(ZoomTest, APointPlacedWhileZoomedLandsUnderThePointer) {
    driveTo(Stage::Placing);
    moveOverCanvas(100, 450);
    turnWheel(13);
    const PlanePoint want = shown().toPlane(400, 200);
    const wxPoint at{400, 200};
    clickCanvas(at.x, at.y);
    ASSERT_EQ(canvas->curve.placedCount, 1);
    EXPECT_EQ(canvas->curve.ctrlPoints[0].x, static_cast<float>(want.x));
    EXPECT_EQ(canvas->curve.ctrlPoints[0].y, static_cast<float>(want.y));
    const PlanePoint read = readout();
    EXPECT_NEAR(read.x, canvas->curve.ctrlPoints[0].x, 1e-6);
    EXPECT_NEAR(read.y, canvas->curve.ctrlPoints[0].y, 1e-6);
    // Drawn under the pointer, as large as at the whole view.
    const Image zoomedPicture = grabCanvas();
    EXPECT_TRUE(isWhite(zoomedPicture.red(at.x, at.y), zoomedPicture.green(at.x, at.y),
                        zoomedPicture.blue(at.x, at.y)));
    const int zoomedWhite =
        zoomedPicture.countIn(at.x - 12, at.y - 12, at.x + 12, at.y + 12, isWhite);

    turnWheel(-13);
    ASSERT_EQ(canvas->zoom, Zoom{});
    const wxPoint whole = pixelAtView(canvas->curve.ctrlPoints[0].x, canvas->curve.ctrlPoints[0].y);
    const Image wholePicture = grabCanvas();
    const int wholeWhite =
        wholePicture.countIn(whole.x - 12, whole.y - 12, whole.x + 12, whole.y + 12, isWhite);
    EXPECT_GT(wholeWhite, 20);
    EXPECT_NEAR(zoomedWhite, wholeWhite, 8) << "the point keeps its size on screen";
}

TEST_F(ZoomTest, UndoAndRedoChangeTheEditNotTheView) {
    driveTo(Stage::CurveShown);
    const wxPoint from = WALK_PIXELS[1];
    moveOverCanvas(from.x, from.y);
    turnWheel(5);
    const CtrlPoint original = canvas->curve.ctrlPoints[1];
    pressCanvas(from.x, from.y);
    ASSERT_EQ(canvas->dragIndex, 1);
    moveOverCanvas(from.x + 30, from.y + 20);
    releaseMouse();
    const CtrlPoint dragged = canvas->curve.ctrlPoints[1];
    ASSERT_NE(dragged.x, original.x);
    canvas->SetFocus();
    sync();

    // Zoom and pan after the drag; undo takes back the drag and leaves the view.
    turnWheel(3);
    ctrlKey(WXK_LEFT);
    const Zoom view = canvas->zoom;
    ctrlKey('z');
    EXPECT_EQ(canvas->curve.ctrlPoints[1].x, original.x);
    EXPECT_EQ(canvas->zoom, view);
    // A zoom after the undo keeps what can be redone.
    turnWheel(-2);
    const Zoom later = canvas->zoom;
    ctrlKey('z', true);
    EXPECT_EQ(canvas->curve.ctrlPoints[1].x, dragged.x);
    EXPECT_EQ(canvas->curve.ctrlPoints[1].y, dragged.y);
    EXPECT_EQ(canvas->zoom, later);
    // No zoom was a step: two undos reach Degree OK and the points before it.
    ctrlKey('z');
    ctrlKey('z');
    EXPECT_FALSE(canvas->drawCurve);
    EXPECT_EQ(canvas->zoom, later);
}

TEST_F(ZoomTest, CountOkAndObrisiShowTheWholeSquareOtherCommandsKeepTheView) {
    driveTo(Stage::Placing);
    moveOverCanvas(200, 200);
    turnWheel(4);
    for (const wxPoint& p : WALK_PIXELS) clickCanvas(p.x, p.y);
    const Zoom zoomed = canvas->zoom;
    ASSERT_NE(zoomed, Zoom{});
    clickOn(frame->WxButtonTocke);
    clickOn(frame->WxButtonDegree);
    clickOn(frame->WxButtonUnifRef);
    ASSERT_EQ(canvas->curve.pointCount, 4);
    EXPECT_EQ(canvas->zoom, zoomed) << "points OK, Degree OK and Unif. Ref. keep the view";

    clickOn(frame->WxButtonClear);
    EXPECT_EQ(canvas->zoom, Zoom{}) << "Obrisi";
    const Image cleared = grabCanvas();

    // Undo brings the curve back, not the view; zoomed in again and taken back to the count's
    // stage, Count OK shows the whole square.
    ctrlKey('z');
    ASSERT_EQ(canvas->curve.pointCount, 4);
    EXPECT_EQ(canvas->zoom, Zoom{});
    moveOverCanvas(300, 300);
    turnWheel(6);
    for (int i = 0; i < 6; ++i) ctrlKey('z');
    ASSERT_EQ(canvas->curve.placedCount, 0);
    ASSERT_TRUE(frame->WxButton_br_tocaka->IsEnabled());
    ASSERT_EQ(canvas->zoom.level, 6);
    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->zoom, Zoom{}) << "Count OK";
    EXPECT_EQ(canvas->curve.pointCount, 3);
    EXPECT_TRUE(sameImage(cleared, grabCanvas()));
}

}  // namespace
