#pragma once

// Where the curve's plane lies on the canvas: pixels to plane coordinates and back. Plain C++: no
// toolkit or GL header, so it is tested without a display.
//
// The plane runs from -1 at the left edge to +1 at the right, and from +1 at the top edge to -1 at
// the bottom (y grows up); the drawing's projection is the identity on the same square. Every user
// of the mapping (the input, the readout, the drawing) goes through a View, so that a scale and a
// centre can be added here alone.

// Client width and height are scaled by this to find the centre of the canvas.
constexpr double HALF_SIZE_FACTOR = 0.5;

// Pixel column px of a client area w wide, in canvas coordinates (-1 at the left edge).
double normalisedX(int px, int w);
// Pixel row py of a client area h high, in canvas coordinates (+1 at the top edge, y grows up).
double normalisedY(int py, int h);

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
    View(int width, int height) : w(width), h(height) {}

    int width() const { return w; }
    int height() const { return h; }
    // A canvas without pixels maps nothing.
    bool empty() const { return w <= 0 || h <= 0; }

    // Scale 1 and the plane's centre in the canvas's middle, for now.
    double scale() const { return 1.0; }

    PlanePoint toPlane(double px, double py) const;
    PixelPoint toPixel(double x, double y) const;

private:
    int w = 0;
    int h = 0;
};
