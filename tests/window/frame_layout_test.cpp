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
    {573, 2.0, 740},  // the readout: 167 px of rows above, grown by 167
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
    // At 2 the canvas keeps its 577 px; the column (down to the readout at 740 + 28) is taller
    // than the canvas with its margin.
    const layout::Size twice = layout::panelNeeded(2.0);
    EXPECT_EQ(twice.width, 436 + 577 + 110);
    EXPECT_EQ(twice.height, 740 + 28 + 64);
}

struct ScaledCase {
    int length;
    double factor;
    int grown;
};

// Rounded, not cut: a cut length would leave a button a pixel short of its text.
const ScaledCase SCALED_CASES[] = {
    {75, 1.0, 75}, {75, 1.25, 94}, {35, 1.1, 39}, {14, 1.5, 21}, {218, 1.75, 382},
};

TEST(LayoutScaled, RoundsToTheNearestPixel) {
    for (const ScaledCase& c : SCALED_CASES) {
        EXPECT_EQ(layout::scaled(c.length, c.factor), c.grown) << c.length << " at " << c.factor;
    }
}

TEST(LayoutParts, AreAsDrawnAtOneAndGrowAcrossAndDownTheColumn) {
    using layout::Part;
    const layout::Rect ok = layout::placed(Part::COUNT_OK, 1.0);
    EXPECT_EQ(ok.x, 112);
    EXPECT_EQ(ok.y, 91);
    EXPECT_EQ(ok.width, 35);
    EXPECT_EQ(ok.height, 26);
    const layout::Rect grownOk = layout::placed(Part::COUNT_OK, 2.0);
    EXPECT_EQ(grownOk.x, 224);
    EXPECT_EQ(grownOk.y, 105);
    EXPECT_EQ(grownOk.width, 70);
    EXPECT_EQ(grownOk.height, 52);
    // The canvas moves aside and keeps its side and its top.
    const layout::Rect canvas = layout::placed(Part::CANVAS, 2.0);
    EXPECT_EQ(canvas.x, 436);
    EXPECT_EQ(canvas.y, 39);
    EXPECT_EQ(canvas.width, layout::CANVAS_SIDE);
    EXPECT_EQ(canvas.height, layout::CANVAS_SIDE);
    // A label's room runs to what stands right of it.
    EXPECT_EQ(layout::drawn(Part::POINTS_HINT).x + layout::drawn(Part::POINTS_HINT).width,
              layout::drawn(Part::POINTS_OK).x);
    EXPECT_EQ(layout::drawn(Part::COUNT_CAPTION).x + layout::drawn(Part::COUNT_CAPTION).width,
              layout::drawn(Part::CANVAS).x);
}

struct PlacementCase {
    const char* what;
    layout::Rect workArea;
    layout::Size decorations, least;
    layout::Size client;
    int x, y;
};

// The window's own outer size is 866 x 684.
const PlacementCase PLACEMENT_CASES[] = {
    {"centred on a large screen", {0, 0, 1920, 1080}, {0, 30}, {850, 648}, {866, 654}, 527, 198},
    {"centred in a work area below a panel",
     {0, 27, 1920, 1053},
     {10, 40},
     {850, 600},
     {856, 644},
     527,
     211},
    {"grown where the frame leaves too little",
     {0, 0, 1920, 1080},
     {20, 60},
     {850, 648},
     {850, 648},
     525,
     186},
    {"taller than the work area: as tall as it, below its top",
     {0, 32, 1366, 736},
     {4, 60},
     {1123, 832},
     {1123, 676},
     119,
     32},
    {"wider than the work area: as wide as it, at its left",
     {40, 0, 800, 600},
     {2, 60},
     {850, 500},
     {798, 540},
     40,
     0},
};

TEST(LayoutPlacement, KeepsTheOuterSizeCentredAndTheWholeFrameInsideTheWorkArea) {
    for (const PlacementCase& c : PLACEMENT_CASES) {
        const layout::Placement p =
            layout::placeWindow(c.workArea, c.decorations, {866, 684}, c.least);
        EXPECT_EQ(p.client.width, c.client.width) << c.what;
        EXPECT_EQ(p.client.height, c.client.height) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

}  // namespace
