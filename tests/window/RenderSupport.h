#pragma once

// Setting the curve state directly and finding things in the canvas's pixels.

#include <vector>

#include "GuiFixture.h"

// Where canvas coordinates land in the drawable, in continuous pixel coordinates (x to the
// right, y down; pixel (i, j) covers [i, i + 1) x [j, j + 1)). scale is the drawable's pixels
// per client pixel.
struct CanvasGeometry {
    wxSize client;
    double scale = 1.0;

    wxRealPoint pixel(const CtrlPoint& p) const {
        return {(p.x + 1.0) * 0.5 * client.x * scale, (1.0 - p.y) * 0.5 * client.y * scale};
    }
};

// The pixels for which a colour test holds: how many, where they lie and their mean centre.
struct Blob {
    int count = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive bounds
    double centreX = 0.0, centreY = 0.0;

    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

using ColourTest = bool (*)(int r, int g, int b);

Blob findBlob(const Image& img, ColourTest test);

// Whether any pixel whose centre lies within radius (square) of pos passes the test.
bool anyNear(const Image& img, const wxRealPoint& pos, double radius, ColourTest test);

// Whether the colour is the canvas's background, as the 8-bit drawable stores it.
bool matchesClearColour(const MyGLCanvas& canvas, int r, int g, int b);

// Stores the points as placed, and asks for pointCount of them.
void setPoints(MyGLCanvas& canvas, const std::vector<CtrlPoint>& points, int pointCount);

// Stores the points as a complete degree-2 curve on the uniform knots 0, 1, 2, ... and
// switches curve drawing on, as confirming the degree does.
void setCurve(MyGLCanvas& canvas, const std::vector<CtrlPoint>& points);

CtrlPoint lerp(const CtrlPoint& a, const CtrlPoint& b, double t);

// The uniform quadratic B-spline of the points at parameter u in [0, n - 2]: piece j is the
// Bezier arc from the midpoint of edge j over point j + 1 to the midpoint of edge j + 1.
CtrlPoint quadraticUniformPoint(const std::vector<CtrlPoint>& points, double u);
