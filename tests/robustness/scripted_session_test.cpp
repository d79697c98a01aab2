// The whole workflow once, from the count to exhausted refinement and Clear, with odd input on
// the way. It needs no input timing, so CI also runs it under valgrind.

#include "GuiFixture.h"

namespace {

// Any trace of the curve's colour, blended over anything.
bool anyRed(int r, int g, int b) { return r > 60 && r > g + 40 && r > b + 40; }

class ScriptedSession : public GuiTest {
protected:
    void setCount(const wxString& text) {
        wxTextCtrl* box = frame->WxEdit_br_tocaka;
        box->ChangeValue(text);
        wxCommandEvent changed(wxEVT_TEXT, box->GetId());
        changed.SetEventObject(box);
        changed.SetString(text);
        box->GetEventHandler()->ProcessEvent(changed);
    }
    void click(int px, int py) {
        sendMouse(wxEVT_LEFT_DOWN, px, py, true);
        sendMouse(wxEVT_LEFT_UP, px, py);
    }
    void knots(const wxString& list) {
        setKnotText(list);
        press(frame->WxButtonKnots);
    }
};

TEST_F(ScriptedSession, WholeWorkflowToExhaustedRefinementThenClear) {
    const BSplineCurve& curve = canvas->curve;

    // Refused counts leave count entry as it was.
    setCount("99999999999999999999");
    press(frame->WxButton_br_tocaka);
    EXPECT_EQ(curve.pointCount, 0);
    EXPECT_FALSE(frame->WxPanelCanvas->IsEnabled());

    setCount("5");
    press(frame->WxButton_br_tocaka);
    ASSERT_EQ(curve.pointCount, 5);
    ASSERT_TRUE(frame->WxPanelCanvas->IsEnabled());
    const wxPoint pixels[] = {{80, 480}, {160, 100}, {290, 300}, {420, 90}, {500, 470}};
    for (const wxPoint& p : pixels) click(p.x, p.y);
    ASSERT_EQ(curve.placedCount, 5);
    ASSERT_TRUE(frame->WxButtonTocke->IsEnabled());

    press(frame->WxButtonTocke);
    ASSERT_TRUE(frame->WxButtonDegree->IsEnabled());
    press(frame->WxButtonDegree);
    EXPECT_EQ(curve.knotCount, 8);
    EXPECT_TRUE(canvas->drawCurve);

    // A drag, leaving the canvas on the way; a right drag only redraws.
    sendMouse(wxEVT_LEFT_DOWN, 290, 300, true);
    EXPECT_TRUE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, 2);
    sendMouse(wxEVT_MOTION, 320, 280, true);
    sendMouse(wxEVT_MOTION, 700, -40, true);
    sendMouse(wxEVT_MOTION, 300, 250, true);
    sendMouse(wxEVT_LEFT_UP, 300, 250);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, -1);
    sendMouse(wxEVT_RIGHT_DOWN, 100, 100, false, true);
    sendMouse(wxEVT_MOTION, 140, 60, false, true);
    sendMouse(wxEVT_RIGHT_UP, 140, 60);
    EXPECT_EQ(canvas->rotX, 0.0f);

    // Knot lists the renderer cannot use: the points and the polygon stay, no curve is drawn.
    // GLU itself rejects the last two; it would crash on the first two.
    for (const char* list : {"nan", "0,1,2,3,inf", "nan,inf,-inf,1e39", "3,2,1"}) {
        SCOPED_TRACE(list);
        knots(list);
        const Image img = grabCanvas();
        EXPECT_EQ(img.count(anyRed), 0) << "a curve from knots the renderer cannot take";
        EXPECT_GT(img.count(isGreen), 100) << "the polygon";
        EXPECT_GT(img.count(isWhite), 50) << "the points";
    }
    // Then one longer than the array.
    wxString longList = "0";
    for (int i = 1; i < MAX_KNOTS + 50; ++i) longList << "," << i;
    knots(longList);
    EXPECT_EQ(curve.knotCount, 8);
    EXPECT_EQ(curve.knots[MAX_KNOTS - 1], static_cast<float>(MAX_KNOTS - 1));

    // From 5 points the counts run 8, 14, ..., 3074; the tenth step disables the button.
    const int counts[] = {8, 14, 26, 50, 98, 194, 386, 770, 1538, 3074};
    for (int expected : counts) {
        ASSERT_TRUE(frame->WxButtonUnifRef->IsEnabled()) << "before " << expected << " points";
        press(frame->WxButtonUnifRef);
        EXPECT_EQ(curve.pointCount, expected);
        EXPECT_EQ(curve.placedCount, expected);
        EXPECT_EQ(curve.knotCount, expected + 3);
    }
    EXPECT_FALSE(frame->WxButtonUnifRef->IsEnabled());

    // Dragging the last point of the refined curve.
    const wxPoint last = pixelOf(curve.ctrlPoints[3073].x, curve.ctrlPoints[3073].y);
    sendMouse(wxEVT_LEFT_DOWN, last.x, last.y, true);
    EXPECT_TRUE(canvas->dragging);
    sendMouse(wxEVT_MOTION, last.x - 30, last.y + 30, true);
    sendMouse(wxEVT_LEFT_UP, last.x - 30, last.y + 30);

    press(frame->WxButtonClear);
    EXPECT_EQ(curve.pointCount, 0);
    EXPECT_EQ(curve.placedCount, 0);
    EXPECT_EQ(curve.knotCount, 0);
    EXPECT_FALSE(canvas->drawCurve);
    EXPECT_FALSE(frame->WxPanelCanvas->IsEnabled());
    EXPECT_TRUE(frame->WxEdit_br_tocaka->IsEnabled());
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsEnabled());

    // A knot list before any knot vector was built turns the curve on with no knots at all:
    // the points are drawn, the renderer gets nothing to read.
    setCount("3");
    press(frame->WxButton_br_tocaka);
    knots("0,1,2,3,4,5");
    for (int i = 0; i < 3; ++i) click(pixels[i].x, pixels[i].y);
    EXPECT_TRUE(canvas->drawCurve);
    EXPECT_EQ(curve.knotCount, 0);
    EXPECT_EQ(curve.placedCount, 3);
    press(frame->WxButtonClear);
    EXPECT_EQ(curve.placedCount, 0);
}

}  // namespace
