// Presses in quick succession with GTK's double-click time in force: a press within that time and
// distance of the last one is a press like any other on the canvas, whether it places a point or
// picks one to drag. (The other tests turn double clicks off.)

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "InputMarker.h"
#include "RealInput.h"

namespace {

// Far longer than the presses of a case take, so that each comes within it of the last.
constexpr int DOUBLE_CLICK_MS = 5000;

class QuickPressTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_object_set(gtk_settings_get_default(), "gtk-double-click-time", DOUBLE_CLICK_MS, nullptr);
    }
    void TearDown() override {
        g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 0, nullptr);
        GuiTest::TearDown();
    }
};

TEST_F(QuickPressTest, EveryPressPlacesAPoint) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    frame->WxEdit_br_tocaka->SetValue("4");
    press(frame->WxButton_br_tocaka);
    // Four presses 2 px apart: to GTK a press, a double, a triple click and a press again.
    for (int i = 0; i < 4; ++i) {
        const wxPoint at = canvas->ClientToScreen(wxPoint(200 + 2 * i, 300));
        input.click(at.x, at.y);
    }
    ASSERT_TRUE(marker.waitUntilHandled()) << "the toolkit never handled the clicks";
    ASSERT_EQ(canvas->curve.placedCount, 4);
    const wxSize size = canvas->GetClientSize();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas->curve.ctrlPoints[i].x,
                  static_cast<float>(normalisedX(200 + 2 * i, size.x)))
            << "point " << i;
    }
}

TEST_F(QuickPressTest, EveryQuickDragOfAPointIsAStep) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    frame->WxEdit_br_tocaka->SetValue("2");
    press(frame->WxButton_br_tocaka);
    for (const wxPoint& p : {wxPoint(150, 200), wxPoint(450, 450)}) {
        sendMouse(wxEVT_LEFT_DOWN, p.x, p.y, true);
        sendMouse(wxEVT_LEFT_UP, p.x, p.y);
    }
    ASSERT_EQ(canvas->curve.placedCount, 2);
    const std::size_t stepsBefore = frame->editHistory().undoSteps();
    // Each drag takes the point out and back to 2 px right of where it took it, so that the next
    // press comes at once within the double-click distance of the last.
    constexpr int DRAGS = 4;
    wxPoint at(150, 200);
    for (int i = 0; i < DRAGS; ++i) {
        const wxPoint from = canvas->ClientToScreen(at);
        input.move(from.x, from.y);
        input.press();
        input.move(from.x + 40, from.y + 30);
        input.move(from.x + 2, from.y);
        input.release();
        at.x += 2;
    }
    ASSERT_TRUE(marker.waitUntilHandled()) << "the toolkit never handled the drags";
    const wxSize size = canvas->GetClientSize();
    EXPECT_EQ(canvas->curve.ctrlPoints[0].x, static_cast<float>(normalisedX(at.x, size.x)));
    EXPECT_EQ(frame->editHistory().undoSteps(), stepsBefore + DRAGS);
}

}  // namespace
