/*
 * Drives one curve from a typed count through three clicked points to a drawn canvas, all on the
 * real window, and checks the state along the way and the pixels at the end.
 */
#include "GuiFixture.h"

TEST_F(GuiTest, SmokeTypeCountAndPlacePoints) {
    typeInto(frame->WxEdit_br_tocaka, "3");
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "3");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsEnabled());
    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->curve.pointCount, 3);
    clickCanvas(100, 100);
    clickCanvas(300, 200);
    clickCanvas(400, 450);
    EXPECT_EQ(canvas->curve.placedCount, 3);
    EXPECT_TRUE(frame->WxButtonTocke->IsEnabled());
    canvas->Draw();
    Image img = grabCanvas();
    EXPECT_EQ(img.width, 577);
    EXPECT_GT(img.count(isWhite), 100);
    EXPECT_TRUE(isWhite(img.red(100, 100), img.green(100, 100), img.blue(100, 100)));
}
