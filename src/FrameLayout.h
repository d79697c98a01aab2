#pragma once

// The main window's fixed layout, how it grows with its text, and where the window goes on the
// desktop. Plain C++: no toolkit header.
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

// The margin the control panel keeps right of and below the canvas.
constexpr int MARGIN_RIGHT = 55, MARGIN_BOTTOM = 32;

struct Size {
    int width, height;
};

struct Rect {
    int x, y, width, height;
};

// What the control panel holds. A label's rectangle as drawn runs to what stands right of it: its
// width is the room its text has.
enum class Part {
    COUNT_CAPTION,
    COUNT_BOX,
    COUNT_OK,
    POINTS_HINT,
    POINTS_OK,
    DEGREE_CAPTION,
    DEGREE_SPIN,
    DEGREE_OK,
    KNOT_CAPTION,
    KNOT_BOX,
    KNOT_OK,
    UNIF_REF,
    CLEAR,
    ROTATION,
    ZOOM,
    READOUT_CAPTION,
    READOUT,
    SCRATCH_LABEL,
    CANVAS,
};

// Where a part was drawn, at factor 1.
Rect drawn(Part part);

// Where a part goes at factor: its place and size grown as above. The canvas keeps its side and
// its distance from the top.
Rect placed(Part part, double factor);

// A text's measured extent beside the room the layout as drawn gives it, both in pixels.
struct TextFit {
    int extent;
    int room;
};

// The factor the layout grows by: at least 1, and enough for every text to fit its room.
double scaleToFit(std::initializer_list<TextFit> fits);

// A length or a distance across of the layout as drawn, grown by factor; exactly itself at 1.
int scaled(int length, double factor);

// The top of a part drawn at y in the column, at factor; exactly y at 1.
int rowTop(int y, double factor);

// The least size of the control panel at factor: the canvas and the column with the margins.
Size panelNeeded(double factor);

// Where the window goes: its client size and the top-left corner of its outer frame.
struct Placement {
    Size client;
    int x, y;
};

// The window keeps its outer size where its client area then holds least, else grows to least,
// but never beyond the work area: a window larger than it is placed by each window manager its
// own way, some with the title bar above the screen (icewm), where it cannot be taken hold of.
// It is centred in the work area. decorations: what the window manager's frame and the menu bar
// add across and down.
Placement placeWindow(const Rect& workArea, Size decorations, Size outer, Size least);

}  // namespace layout
