// The workflow from the keyboard, with real key presses (XTest): Tab follows the workflow, the
// canvas among its stops, Return in a text box does what the OK beside it does, and a button that
// disables itself passes the focus to the control of the next step, never to Obrisi. Here the
// points are placed with the mouse; the canvas's own keys have a test of their own.

#include <string>
#include <vector>

#include "WorkflowFixture.h"

namespace {

class KeyboardTest : public WorkflowTest {
protected:
    // The name of the window with the keyboard focus; a spin control's text box stands for the
    // control.
    std::string focusName() const {
        const wxWindow* focus = wxWindow::FindFocus();
        if (focus == nullptr) return "(none)";
        if (focus->GetParent() == frame->WxSpinCtrlDegree) focus = frame->WxSpinCtrlDegree;
        if (focus == frame->WxPanelCanvas) return "WxPanelCanvas";
        return focus->GetName().ToStdString();
    }
};

}  // namespace

TEST_F(KeyboardTest, TabVisitsTheControlsInTheWorkflowsOrderTheCanvasAfterTheCountsOk) {
    // Every control the order knows, enabled and shown, the canvas's panel with them.
    for (wxWindow* w :
         std::vector<wxWindow*>{frame->WxEdit_br_tocaka, frame->WxButton_br_tocaka,
                                frame->WxPanelCanvas, frame->WxButtonTocke, frame->WxSpinCtrlDegree,
                                frame->WxButtonDegree, frame->WxEditKnots, frame->WxButtonKnots,
                                frame->WxButtonUnifRef, frame->WxButtonClear}) {
        w->Show();
        w->Enable();
    }
    frame->WxEdit_br_tocaka->SetFocus();
    sync();
    std::vector<std::string> visited = {focusName()};
    for (int i = 0; i < 10; ++i) {
        key(WXK_TAB);
        visited.push_back(focusName());
    }
    const std::vector<std::string> expected = {
        "WxEdit_br_tocaka", "WxButton_br_tocaka", "GLCanvas",        "WxButtonTocke",
        "wxSpinCtrl",       "WxButtonDegree",     "WxEditKnots",     "WxButtonKnots",
        "WxButtonUnifRef",  "WxButtonClear",      "WxEdit_br_tocaka"};
    EXPECT_EQ(visited, expected);
}

TEST_F(KeyboardTest, TheCanvasIsATabStopOnlyWhileItTakesInput) {
    frame->WxButton_br_tocaka->Enable();
    frame->WxButtonTocke->Enable();
    frame->WxButton_br_tocaka->SetFocus();
    sync();
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonTocke") << "the canvas's panel is disabled: no stop there";

    typeInto(frame->WxEdit_br_tocaka, "3");
    key(WXK_RETURN);
    for (const wxPoint& p : WALK_PIXELS) clickCanvas(p.x, p.y);
    ASSERT_TRUE(frame->WxButtonTocke->IsEnabled());
    // A click leaves the focus where it was: on the count's OK, then the canvas, then points OK.
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "GLCanvas");
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonTocke");
}

TEST_F(KeyboardTest, WholeWorkflowFromCountToRefinedCurve) {
    // The window opens with the count box focused: the first key goes there.
    key('3');
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "3");
    EXPECT_EQ(focusName(), "WxEdit_br_tocaka");
    key(WXK_RETURN);
    EXPECT_EQ(canvas->curve.pointCount, 3);
    expectControls(Stage::Placing);
    // The box it was typed into is disabled: the focus is on its OK, not nowhere.
    EXPECT_EQ(focusName(), "WxButton_br_tocaka");

    for (const wxPoint& p : WALK_PIXELS) clickCanvas(p.x, p.y);
    expectControls(Stage::PointsPlaced);
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "GLCanvas");
    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonTocke");
    key(' ');
    expectControls(Stage::DegreeChoice);
    EXPECT_EQ(canvas->curve.placedCount, 3) << "the points must stay";

    key(WXK_TAB);
    EXPECT_EQ(focusName(), "WxButtonDegree");
    key(' ');
    expectControls(Stage::CurveShown);
    EXPECT_TRUE(canvas->drawCurve);
    // Degree OK disabled itself: refining is the next step.
    EXPECT_EQ(focusName(), "WxButtonUnifRef");

    key(' ');
    EXPECT_EQ(canvas->curve.pointCount, 4);
    EXPECT_EQ(focusName(), "WxButtonUnifRef");
    // Refined until the button disables itself; then the focus is on the canvas, never on
    // Obrisi, and a key more clears nothing.
    for (int i = 0; i < 20 && frame->WxButtonUnifRef->IsEnabled(); ++i) key(' ');
    ASSERT_FALSE(frame->WxButtonUnifRef->IsEnabled());
    EXPECT_EQ(focusName(), "GLCanvas");
    const int refined = canvas->curve.placedCount;
    const Switched exhausted = switchedControls();
    key(' ');
    key(WXK_RETURN);
    EXPECT_EQ(canvas->curve.placedCount, refined);
    EXPECT_EQ(switchedControls(), exhausted);
    // The window's keys still arrive there: the last refinement is taken back.
    ctrlKey('z');
    EXPECT_TRUE(frame->WxButtonUnifRef->IsEnabled());
    EXPECT_LT(canvas->curve.placedCount, refined);
}

TEST_F(KeyboardTest, ReturnInATextBoxPressesItsOkOnlyWhileThatIsEnabled) {
    // An empty count box: its OK is disabled and Return does nothing.
    frame->WxEdit_br_tocaka->SetFocus();
    key(WXK_RETURN);
    expectControls(Stage::Start);
    EXPECT_EQ(focusName(), "WxEdit_br_tocaka");

    // The knot box, were it shown: Return reads the knots as its OK does.
    frame->WxEditKnots->Show();
    frame->WxEditKnots->Enable();
    frame->WxButtonKnots->Show();
    frame->WxButtonKnots->Enable();
    typeInto(frame->WxEditKnots, "0,1,2");
    ASSERT_FALSE(canvas->drawCurve);
    key(WXK_RETURN);
    EXPECT_TRUE(canvas->drawCurve);
    EXPECT_EQ(canvas->curve.knots[2], 2.0f);
    EXPECT_EQ(frame->WxEditKnots->GetValue(), "0,1,2") << "Return must not reach the box's text";
}
