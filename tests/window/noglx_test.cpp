// The window on an X server without GLX: the canvas cannot draw, but it still lies in its panel
// and takes the workflow's real clicks, and making it raised no toolkit assert (each fails the
// test here).

#include "GuiFixture.h"
#include "Printers.h"

class NoGlxWindow : public GuiTest {
protected:
    bool canvasPaints() const override { return false; }
};

TEST_F(NoGlxWindow, CanvasStillTakesItsPointsInItsPanel) {
    ASSERT_NE(canvas->GetHandle(), nullptr) << "the canvas has no window";
    EXPECT_EQ(canvas->GetParent(), frame->WxPanelCanvas);
    EXPECT_EQ(canvas->GetScreenRect(), frame->WxPanelCanvas->GetScreenRect());

    typeInto(frame->WxEdit_br_tocaka, "3");
    clickOn(frame->WxButton_br_tocaka);
    ASSERT_EQ(canvas->curve.pointCount, 3);
    const wxPoint clicks[] = {{100, 100}, {300, 200}, {400, 450}};
    for (const wxPoint& p : clicks) clickCanvas(p.x, p.y);
    EXPECT_EQ(canvas->curve.placedCount, 3);
    EXPECT_FLOAT_EQ(canvas->curve.ctrlPoints[1].x, static_cast<float>(normalisedX(300, 577)));
    EXPECT_FLOAT_EQ(canvas->curve.ctrlPoints[1].y, static_cast<float>(normalisedY(200, 577)));
    EXPECT_TRUE(frame->WxButtonTocke->IsEnabled());
}
