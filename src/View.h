#pragma once

// Where the curve's plane lies on the canvas: pixels to plane coordinates and back. Plain C++: no
// toolkit or GL header, so it is tested without a display.
//
// At the whole view the plane runs from -1 at the left edge to +1 at the right, and from +1 at the
// top edge to -1 at the bottom (y grows up). Zoomed in, the canvas shows a smaller square of it,
// larger by the scale about the view's centre, and never anything outside the whole square. Every
// user of the mapping (the input, the readout, the drawing) goes through a View.

// Client width and height are scaled by this to find the centre of the canvas.
constexpr double HALF_SIZE_FACTOR = 0.5;

// Pixel column px of a client area w wide, in canvas coordinates (-1 at the left edge).
double normalisedX(int px, int w);
// Pixel row py of a client area h high, in canvas coordinates (+1 at the top edge, y grows up).
double normalisedY(int py, int h);

// A wheel notch or a zoom key multiplies the scale by the tenth root of 10, so that ten notches
// are a factor of 10 and the scales 10, 100 and 1000 are whole notches.
constexpr int ZOOM_NOTCHES_PER_DECADE = 10;
// Scale 1000: a pixel of the canvas is then about 3.5 millionths of the plane's unit.
constexpr int MAX_ZOOM_LEVEL = 30;
// A pan key moves the view by this part of its side.
constexpr double PAN_KEY_FRACTION = 0.1;

// The factor one notch multiplies the scale by.
double notchFactor();
// The scale at a zoom level: 10 to the power level / 10, exact at every tenth level.
double zoomScale(int level);

// What part of the plane the canvas shows: notches zoomed in from the whole square, and the plane's
// point at the canvas's middle. A view of the canvas, not an edit: the history never keeps it.
struct Zoom {
    int level = 0;
    double centreX = 0;
    double centreY = 0;

    double scale() const { return zoomScale(level); }
    bool operator==(const Zoom& o) const {
        return level == o.level && centreX == o.centreX && centreY == o.centreY;
    }
    bool operator!=(const Zoom& o) const { return !(*this == o); }
};

// Keeps the zoom within its limits and its view inside the square from -1 to 1: at the whole view
// the centre is the origin.
void clampToSquare(Zoom& zoom);

// A point of the curve's plane.
struct PlanePoint {
    double x;
    double y;
};

// A position in the canvas's client pixels, between pixels too: (0, 0) is the top left corner of
// the top left pixel, whose centre is (0.5, 0.5).
struct PixelPoint {
    double x;
    double y;
};

class View {
public:
    View() = default;
    View(int width, int height, const Zoom& zoomed = Zoom()) : w(width), h(height), z(zoomed) {}

    int width() const { return w; }
    int height() const { return h; }
    // A canvas without pixels maps nothing.
    bool empty() const { return w <= 0 || h <= 0; }

    const Zoom& zoom() const { return z; }
    double scale() const { return z.scale(); }
    // Half side of the pick square: always the same number of pixels on screen.
    double pickTolerance() const;

    PlanePoint toPlane(double px, double py) const;
    PixelPoint toPixel(double x, double y) const;

    // Each of these changes the zoom and says whether it changed; the view stays inside the
    // square. Zooms by notches (in when positive) around client pixel (px, py): the plane's point
    // under it stays under it, unless the square's edge stops the view as it zooms out.
    bool zoomAround(int notches, double px, double py);
    // Puts the plane's point at under client pixel (px, py), as far as the square allows.
    bool panTo(PlanePoint at, double px, double py);
    // Moves the view by these parts of its side (positive: right and up).
    bool panBy(double sidesRight, double sidesUp);
    // The whole square again.
    bool showWhole();

private:
    int w = 0;
    int h = 0;
    Zoom z;
};
