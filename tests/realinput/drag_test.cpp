// A fast drag with real input: the pointer runs ahead of the canvas, motions pile up in the queue
// and the release arrives right behind them. However the toolkit thins the motions out, the
// dragged point ends under the pointer where the button was released.

#include <algorithm>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "InputMarker.h"
#include "RealInput.h"

namespace {

const wxPoint FIRST{150, 200};
const wxPoint SECOND{450, 450};

struct FastDrag {
    const char* name;
    // Canvas pixels the pointer passes through after pressing on the point at FIRST, without a
    // pause; the button is released at the last of them.
    std::vector<wxPoint> path;
};

void PrintTo(const FastDrag& d, std::ostream* out) { *out << d.name; }

std::vector<wxPoint> straightSteps(wxPoint from, wxPoint to, int steps) {
    std::vector<wxPoint> out;
    for (int s = 1; s <= steps; ++s) {
        out.push_back({from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps});
    }
    return out;
}

class FastDragTest : public GuiTest, public ::testing::WithParamInterface<FastDrag> {};

TEST_P(FastDragTest, DraggedPointEndsWhereTheButtonIsReleased) {
    RealInput input;
    ASSERT_TRUE(input.ok()) << "no XTest on this display";
    InputMarker marker(input, frame);
    frame->WxEdit_br_tocaka->SetValue("2");
    press(frame->WxButton_br_tocaka);
    for (const wxPoint& p : {FIRST, SECOND}) {
        sendMouse(wxEVT_LEFT_DOWN, p.x, p.y, true);
        sendMouse(wxEVT_LEFT_UP, p.x, p.y);
    }
    ASSERT_EQ(canvas->curve.placedCount, 2);

    const wxSize size = canvas->GetClientSize();
    const CtrlPoint second = canvas->curve.ctrlPoints[1];
    // The loss is a race with the toolkit, so the drag goes back and forth a few times; each
    // press is far from the one before, which GTK would otherwise take for a double click.
    std::vector<wxPoint> forth = GetParam().path;
    std::vector<wxPoint> back(forth.rbegin() + 1, forth.rend());
    back.push_back(FIRST);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("drag " + std::to_string(attempt + 1));
        const std::vector<wxPoint>& path = attempt % 2 == 0 ? forth : back;
        const CtrlPoint& p = canvas->curve.ctrlPoints[0];
        const wxPoint from = canvas->ClientToScreen(pixelOf(p.x, p.y));
        input.move(from.x, from.y);
        ASSERT_TRUE(marker.waitUntilHandled()) << "the toolkit never handled the motion";
        input.press();
        for (const wxPoint& step : path) {
            const wxPoint s = canvas->ClientToScreen(step);
            input.move(s.x, s.y);
        }
        input.release();
        input.sync();
        ASSERT_TRUE(waitFor([&] { return canvas->mouseButton == 0 && !canvas->dragging; }))
            << "the release never reached the canvas";
        // Once every event of the drag is handled, nothing moves either point any more.
        ASSERT_TRUE(marker.waitUntilHandled()) << "the toolkit never handled the drag";
        EXPECT_EQ(p.x, static_cast<float>(normalisedX(path.back().x, size.x)));
        EXPECT_EQ(p.y, static_cast<float>(normalisedY(path.back().y, size.y)));
        EXPECT_EQ(canvas->curve.ctrlPoints[1].x, second.x);
        EXPECT_EQ(canvas->curve.ctrlPoints[1].y, second.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealInput, FastDragTest,
    ::testing::Values(FastDrag{"TwoMotions", {{225, 225}, {300, 250}}},
                      FastDrag{"HundredSteps", straightSteps(FIRST, {300, 250}, 100)},
                      FastDrag{"OutOfTheCanvasAndBack", {{60, 40}, {-30, -20}, {300, 250}}}),
    [](const ::testing::TestParamInfo<FastDrag>& drag) { return std::string(drag.param.name); });

}  // namespace
