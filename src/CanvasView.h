#pragma once

// What part of the curve's plane the canvas shows, and the one mapping between client pixels and
// that plane which input, the readout and the drawing share. Plain C++: no toolkit or GL header,
// so it is tested without a display.
//
// At the whole view (zoom level 0) a pixel maps to the plane exactly as normalisedX and normalisedY
// map it; zoomed in, the view is that mapping divided by the scale about the view's centre.

// A wheel notch or a zoom key multiplies the scale by the tenth root of 10, so that ten notches
// are a factor of 10 and the scales 10, 100 and 1000 are whole notches.
constexpr int ZOOM_NOTCHES_PER_DECADE = 10;
// Scale 1000: a pixel of the canvas is then about 3.5 millionths of the plane's unit.
constexpr int MAX_ZOOM_LEVEL = 30;
// A pan key moves the view by this part of its side.
constexpr double PAN_KEY_FRACTION = 0.1;

struct CanvasView {
    // Notches zoomed in from the whole square, 0 to MAX_ZOOM_LEVEL.
    int level = 0;
    // The plane's point at the middle of the canvas.
    double centreX = 0;
    double centreY = 0;

    double scale() const;
    bool operator==(const CanvasView& o) const {
        return level == o.level && centreX == o.centreX && centreY == o.centreY;
    }
    bool operator!=(const CanvasView& o) const { return !(*this == o); }
};

// The factor one notch multiplies the scale by.
double notchFactor();
// The scale at a zoom level: 10 to the power level / 10, exact at every tenth level.
double zoomScale(int level);

// Pixel column px of a client area w wide, and pixel row py of one h high, in the plane.
double viewX(const CanvasView& view, double px, int w);
double viewY(const CanvasView& view, double py, int h);
// The plane's x and y as client pixel coordinates, between pixels too (the inverse of the above).
double pixelX(const CanvasView& view, double x, int w);
double pixelY(const CanvasView& view, double y, int h);

// Half side of the pick square at this view: always the same number of pixels on screen.
double pickTolerance(const CanvasView& view);

// Keeps the view inside the square from -1 to 1: at the whole view its centre is the origin.
void clampToSquare(CanvasView& view);
// Zooms by notches (in when positive) around client pixel (px, py): the plane's point under it
// stays under it, unless the square's edge stops the view as it zooms out. The level stays within
// its limits; returns whether the view changed.
bool zoomAround(CanvasView& view, int notches, double px, double py, int w, int h);
// Moves the view so that the plane's point (x, y) lies under client pixel (px, py), as far as the
// square allows.
bool panTo(CanvasView& view, double x, double y, double px, double py, int w, int h);
// Moves the view by these parts of its side (positive: right and up).
bool panBy(CanvasView& view, double sidesRight, double sidesUp);
