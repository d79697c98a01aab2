// The layout's growth with its text, as plain arithmetic.

#include <gtest/gtest.h>

#include "FrameLayout.h"

namespace {

TEST(LayoutScale, IsOneUntilATextOutgrowsItsRoomThenTheLargestNeed) {
    EXPECT_EQ(layout::scaleToFit({{121, 133}, {14, 14}, {50, 59}}), 1.0);
    EXPECT_EQ(layout::scaleToFit({{140, 133}, {15, 14}, {50, 59}}), 15.0 / 14.0);
    EXPECT_EQ(layout::scaleToFit({{100, 50}, {21, 14}}), 2.0);
}

struct RowCase {
    int drawnAt;
    double factor;
    int top;
};

// Down the column a row moves by what the rows above it grew, and keeps its gap.
const RowCase ROW_CASES[] = {
    {67, 2.0, 67},    // the first row: nothing above it
    {91, 2.0, 105},   // below the count's caption, 14 px grown by 14
    {138, 1.5, 158},  // inside the third row: 14 + 26 above, grown by 20
    {573, 1.0, 573},  // exactly as drawn at 1
    {573, 2.0, 741},  // the readout: 168 px of rows above, grown by 168
};

TEST(LayoutRows, MoveDownByWhatTheRowsAboveGrew) {
    for (const RowCase& c : ROW_CASES) {
        EXPECT_EQ(layout::rowTop(c.drawnAt, c.factor), c.top) << c.drawnAt << " at " << c.factor;
    }
}

TEST(LayoutPanel, IsAsDrawnAtOneAndHoldsCanvasAndColumnWhenGrown) {
    const layout::Size drawn = layout::panelNeeded(1.0);
    EXPECT_EQ(drawn.width, 850);
    EXPECT_EQ(drawn.height, 648);
    // At 2 the canvas keeps its 577 px; the column (down to the readout at 741 + 28) is taller
    // than the canvas with its margin.
    const layout::Size twice = layout::panelNeeded(2.0);
    EXPECT_EQ(twice.width, 436 + 577 + 110);
    EXPECT_EQ(twice.height, 741 + 28 + 64);
}

}  // namespace
