// The canvas from the keyboard, with real keys (XTest): the count typed, every point placed with
// the arrows and Space, the points and the degree confirmed, a point picked and moved with the
// arrows, refined and cleared, each point where the keys put it to the pixel mapping, the cursor
// and the focus ring drawn only while the canvas has the focus; the cursor held on the canvas's
// last pixels, and a pick dropped where the focus leaves.

#include <cstddef>
#include <string>
#include <vector>

#include "WorkflowFixture.h"

namespace {

bool isSkyBlue(int r, int g, int b) { return b > 200 && g > 150 && r < 80; }

class CanvasKeysTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        cursor = {canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2};
    }

    // Where the keyboard cursor is: it starts in the middle of the canvas.
    wxPoint cursor;

    // The cursor to a client pixel: tens with Shift and the arrows, the rest one by one.
    void moveCursorTo(wxPoint to) {
        const auto along = [this](int distance, int less, int more) {
            const int code = distance < 0 ? less : more;
            const int steps = distance < 0 ? -distance : distance;
            for (int i = 0; i < steps / 10; ++i) shiftKey(code);
            for (int i = 0; i < steps % 10; ++i) key(code);
        };
        along(to.x - cursor.x, WXK_LEFT, WXK_RIGHT);
        along(to.y - cursor.y, WXK_UP, WXK_DOWN);
        cursor = to;
    }

    std::string focusName() const {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == nullptr ? "(none)" : focus->GetName().ToStdString();
    }

    // The point at canvas pixel p, as the mouse would have placed it.
    CtrlPoint pointAt(wxPoint p) const {
        const wxSize size = canvas->GetClientSize();
        return {static_cast<float>(normalisedX(p.x, size.x)),
                static_cast<float>(normalisedY(p.y, size.y)), 0.0f};
    }

    // The coordinate readout for canvas pixel p.
    std::string readoutAt(wxPoint p) const {
        const wxSize size = canvas->GetClientSize();
        char text[64];
        formatCoordinates(text, sizeof text, normalisedX(p.x, size.x), normalisedY(p.y, size.y));
        return text;
    }

    void expectPointAt(int index, wxPoint p) {
        const CtrlPoint want = pointAt(p);
        const CtrlPoint& got = canvas->curve.ctrlPoints[index];
        EXPECT_EQ(got.x, want.x) << "point " << index;
        EXPECT_EQ(got.y, want.y) << "point " << index;
        EXPECT_EQ(got.z, 0.0f) << "point " << index;
    }

    // The whole curve from the keyboard: the count, each point placed at its pixel with the
    // arrows and Space, the points and the degree confirmed.
    void curveByKeys(const std::vector<wxPoint>& targets) {
        key('0' + static_cast<int>(targets.size()));
        key(WXK_RETURN);
        key(WXK_TAB);
        for (const wxPoint& p : targets) {
            moveCursorTo(p);
            key(' ');
        }
        key(WXK_TAB);
        key(' ');
        key(WXK_TAB);
        key(' ');
        ASSERT_TRUE(canvas->drawCurve);
    }

    int skyBlueNear(const Image& image, wxPoint p) const {
        return image.countIn(p.x - 16, p.y - 16, p.x + 17, p.y + 17, isSkyBlue);
    }
};

TEST_F(CanvasKeysTest, TheWholeWorkflowWithoutTheMouse) {
    parkPointer();
    key('3');
    key(WXK_RETURN);
    ASSERT_EQ(canvas->curve.pointCount, 3);
    key(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");

    // The focus shows: the ring along the edge and the cursor in the middle.
    Image image = grabCanvas();
    EXPECT_GT(skyBlueNear(image, cursor), 20) << "the cursor is drawn where it is";
    EXPECT_GT(image.countIn(0, 0, image.width, 2, isSkyBlue), image.width / 2) << "the ring";

    const std::vector<wxPoint> targets = {{150, 300}, {288, 121}, {433, 347}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        moveCursorTo(targets[i]);
        key(' ');
        ASSERT_EQ(canvas->curve.placedCount, static_cast<int>(i) + 1);
        expectPointAt(static_cast<int>(i), targets[i]);
        const wxPoint shown = pixelOf(canvas->curve.ctrlPoints[i].x, canvas->curve.ctrlPoints[i].y);
        image = grabCanvas();
        EXPECT_TRUE(isWhite(image.red(shown.x, shown.y), image.green(shown.x, shown.y),
                            image.blue(shown.x, shown.y)))
            << "point " << i << " is drawn where the keys put it";
    }
    expectControls(Stage::PointsPlaced);
    // The readout follows the cursor as it follows the pointer.
    char readout[64];
    const wxSize size = canvas->GetClientSize();
    formatCoordinates(readout, sizeof readout, normalisedX(cursor.x, size.x),
                      normalisedY(cursor.y, size.y));
    EXPECT_EQ(frame->testLabel->GetLabel(), readout);

    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonTocke");
    EXPECT_EQ(grabCanvas().count(isSkyBlue), 0) << "no cursor and no ring without the focus";
    key(' ');
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonDegree");
    key(' ');
    expectControls(Stage::CurveShown);
    ASSERT_EQ(focusName(), "WxButtonUnifRef");

    // Back to the canvas; the middle point picked, moved by 5 right and 20 down, dropped.
    shiftKey(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    moveCursorTo(targets[1]);
    key(WXK_RETURN);
    ASSERT_TRUE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, 1);
    const std::size_t steps = frame->editHistory().undoSteps();
    moveCursorTo({targets[1].x + 5, targets[1].y + 20});
    expectPointAt(1, {targets[1].x + 5, targets[1].y + 20});
    EXPECT_GT(grabCanvas().count(isRed), 50) << "the curve follows";
    key(' ');
    EXPECT_FALSE(canvas->dragging);
    expectPointAt(1, {targets[1].x + 5, targets[1].y + 20});
    EXPECT_EQ(frame->editHistory().undoSteps(), steps + 1) << "the move is one step";
    expectPointAt(0, targets[0]);
    expectPointAt(2, targets[2]);

    // Picked again and dropped with Escape where the arrows left it.
    key(' ');
    ASSERT_TRUE(canvas->dragging);
    moveCursorTo({targets[1].x - 30, targets[1].y + 20});
    key(WXK_ESCAPE);
    EXPECT_FALSE(canvas->dragging);
    expectPointAt(1, {targets[1].x - 30, targets[1].y + 20});
    // Space where nothing is: nothing picked, nothing placed.
    moveCursorTo({20, 20});
    key(' ');
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->curve.placedCount, 3);

    // On to "Unif. Ref.", then "Obrisi", by Tab alone.
    while (focusName() != "WxButtonUnifRef") key(WXK_TAB);
    key(' ');
    EXPECT_EQ(canvas->curve.pointCount, 4);
    key(WXK_TAB);
    ASSERT_EQ(focusName(), "WxButtonClear");
    key(' ');
    expectControls(Stage::AfterClear);
    EXPECT_EQ(canvas->curve.placedCount, 0);
}

TEST_F(CanvasKeysTest, TheMouseMovesTheCursorAndTheTwoNeverFight) {
    typeInto(frame->WxEdit_br_tocaka, "2");
    key(WXK_RETURN);
    key(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    // A motion takes the cursor to the pointer, hidden under it; an arrow shows it there.
    moveOverCanvas(100, 450);
    EXPECT_EQ(skyBlueNear(grabCanvas(), {100, 450}), 0);
    key(WXK_RIGHT);
    EXPECT_GT(skyBlueNear(grabCanvas(), {101, 450}), 20);
    key(' ');
    expectPointAt(0, {101, 450});
    // A click places the next point under the pointer, as ever.
    clickCanvas(400, 200);
    expectPointAt(1, {400, 200});
    key(WXK_TAB);
    key(' ');
    key(WXK_TAB);
    key(' ');
    ASSERT_TRUE(canvas->drawCurve);

    // Picked by the keyboard, the point is dropped by a mouse press, which then does its own.
    shiftKey(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    key(WXK_LEFT);
    moveOverCanvas(101, 450);
    key(WXK_RIGHT);
    key(WXK_RIGHT);
    key(WXK_LEFT);
    key(' ');
    ASSERT_TRUE(canvas->dragging);
    ASSERT_EQ(canvas->dragIndex, 0);
    key(WXK_DOWN);
    moveOverCanvas(300, 300);
    EXPECT_FALSE(canvas->dragging) << "a motion of the mouse drops the keyboard's pick";
    expectPointAt(0, {102, 451});
    pressCanvas(300, 300);
    releaseMouse();
    expectPointAt(0, {102, 451});
}

// Pushed past each edge, the cursor stops on the canvas's last pixel there, and Space places the
// point on it: a point one pixel further would lie off the canvas.
TEST_F(CanvasKeysTest, TheCursorStopsOnTheLastPixelOfEachEdge) {
    const wxSize size = canvas->GetClientSize();
    ASSERT_EQ(size, wxSize(577, 577));
    // From the middle, each row further than the canvas is wide, ten pixels a key.
    const struct {
        const char* edge;
        int arrow;
        wxPoint last;
    } edges[] = {
        {"right", WXK_RIGHT, {size.x - 1, size.y / 2}},
        {"bottom", WXK_DOWN, {size.x - 1, size.y - 1}},
        {"left", WXK_LEFT, {0, size.y - 1}},
        {"top", WXK_UP, {0, 0}},
    };
    parkPointer();
    key('0' + static_cast<int>(std::size(edges)));
    key(WXK_RETURN);
    key(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        SCOPED_TRACE(edges[i].edge);
        for (int j = 0; j < size.x / 10 + 2; ++j) shiftKey(edges[i].arrow);
        EXPECT_EQ(frame->testLabel->GetLabel().ToStdString(), readoutAt(edges[i].last))
            << "the readout";
        key(' ');
        ASSERT_EQ(canvas->curve.placedCount, static_cast<int>(i) + 1);
        expectPointAt(static_cast<int>(i), edges[i].last);
        // The canvas spans [-1, 1) across and (-1, 1] down, from its pixels' top-left corners.
        const CtrlPoint& placed = canvas->curve.ctrlPoints[i];
        EXPECT_TRUE(placed.x >= -1.0f && placed.x < 1.0f && placed.y > -1.0f && placed.y <= 1.0f)
            << "the point is on the canvas: " << placed.x << ", " << placed.y;
    }
}

// A point picked by the keys is dropped where the focus leaves the canvas: back on it, the arrows
// move the cursor alone, and the pick with its move is one step of the history.
TEST_F(CanvasKeysTest, TabbingAwayDropsThePickAndTheArrowsThenMoveTheCursor) {
    parkPointer();
    curveByKeys({{150, 300}, {288, 121}, {433, 347}});
    ASSERT_EQ(focusName(), "WxButtonUnifRef");
    shiftKey(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    const wxPoint target = {288, 121};
    moveCursorTo(target);
    const std::size_t steps = frame->editHistory().undoSteps();
    const CtrlPoint before = canvas->curve.ctrlPoints[1];
    key(' ');
    ASSERT_TRUE(canvas->dragging);
    moveCursorTo({target.x + 20, target.y + 10});
    expectPointAt(1, {target.x + 20, target.y + 10});

    key(WXK_TAB);
    ASSERT_NE(focusName(), "GLCanvas");
    EXPECT_FALSE(canvas->dragging) << "the pick outlived the focus";
    EXPECT_EQ(frame->editHistory().undoSteps(), steps + 1) << "the pick and its move are one step";
    shiftKey(WXK_TAB);
    ASSERT_EQ(focusName(), "GLCanvas");
    moveCursorTo({target.x - 40, target.y + 30});
    EXPECT_EQ(frame->testLabel->GetLabel().ToStdString(), readoutAt({target.x - 40, target.y + 30}))
        << "the cursor moved";
    expectPointAt(1, {target.x + 20, target.y + 10});
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(frame->editHistory().undoSteps(), steps + 1);

    // One undo takes the pick and its move back whole.
    ctrlKey('z');
    EXPECT_EQ(canvas->curve.ctrlPoints[1].x, before.x);
    EXPECT_EQ(canvas->curve.ctrlPoints[1].y, before.y);
    EXPECT_EQ(frame->editHistory().undoSteps(), steps);
}

}  // namespace
