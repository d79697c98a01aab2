#pragma once

// The main window's fixed layout and how it grows with its text. Plain C++: no toolkit header.
//
// Every position and size of the control column was drawn for 9 pt Liberation Sans at 96 dpi.
// A larger face or text scale grows the layout by one factor, the smallest that gives every text
// the room it has there: every size and every distance across grows by it, while down the column
// each row keeps the gap above it as drawn and moves down by what the rows above it grew, so that
// the column stays within the canvas's height as long as it can. The canvas keeps its pixels and
// only moves aside with the column.

#include <initializer_list>

namespace layout {

// The window's outer size, where that holds the layout.
constexpr int WINDOW_WIDTH = 866, WINDOW_HEIGHT = 684;

// The canvas's side in pixels, at every scale: its picture and its mouse mapping are its own.
constexpr int CANVAS_SIDE = 577;

// Where the canvas's panel sits in the control panel as drawn, and the margin the control panel
// keeps right of and below it (the panel was drawn 850 x 648).
constexpr int CANVAS_X = 218, CANVAS_Y = 39;
constexpr int MARGIN_RIGHT = 55, MARGIN_BOTTOM = 32;

// A text's measured extent beside the room the layout as drawn gives it, both in pixels.
struct TextFit {
    int extent;
    int room;
};

// The factor the layout grows by: at least 1, and enough for every text to fit its room.
double scaleToFit(std::initializer_list<TextFit> fits);

// A length or a distance across of the layout as drawn, grown by factor; exactly itself at 1.
int scaled(int length, double factor);

// The top of a control drawn at y in the column, at factor; exactly y at 1.
int rowTop(int y, double factor);

struct Size {
    int width, height;
};

// The least size of the control panel at factor: the canvas and the column with the margins.
Size panelNeeded(double factor);

}  // namespace layout
