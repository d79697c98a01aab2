#include "View.h"

#include <algorithm>
#include <cmath>

#include "BSplineCurve.h"

namespace {

// Half the size is taken in floating point: a width of 577 has its centre at 288.5. The two axes
// are written apart, so that the centre pixel of an even side maps to +0 on both.
double acrossX(double px, int w) {
    const double half = w * HALF_SIZE_FACTOR;
    return (px - half) / half;
}

double acrossY(double py, int h) {
    const double half = h * HALF_SIZE_FACTOR;
    return (half - py) / half;
}

}  // namespace

double normalisedX(int px, int w) { return acrossX(px, w); }

double normalisedY(int py, int h) { return acrossY(py, h); }

double notchFactor() { return std::pow(10.0, 1.0 / ZOOM_NOTCHES_PER_DECADE); }

double zoomScale(int level) {
    return std::pow(10.0, static_cast<double>(level) / ZOOM_NOTCHES_PER_DECADE);
}

void clampToSquare(Zoom& zoom) {
    zoom.level = std::clamp(zoom.level, 0, MAX_ZOOM_LEVEL);
    // The view reaches 1 / scale from its centre each way.
    const double reach = 1.0 - 1.0 / zoom.scale();
    // A centre that is no number is the middle.
    zoom.centreX = std::isnan(zoom.centreX) ? 0.0 : std::clamp(zoom.centreX, -reach, reach);
    zoom.centreY = std::isnan(zoom.centreY) ? 0.0 : std::clamp(zoom.centreY, -reach, reach);
    // -0 is the origin too, so that views compare as they look.
    if (zoom.centreX == 0) zoom.centreX = 0;
    if (zoom.centreY == 0) zoom.centreY = 0;
}

double View::pickTolerance() const { return PICK_TOLERANCE / scale(); }

// At the whole view the scale 1 and the centre 0 leave the canvas coordinates exactly as they are.
PlanePoint View::toPlane(double px, double py) const {
    return {z.centreX + acrossX(px, w) / scale(), z.centreY + acrossY(py, h) / scale()};
}

PixelPoint View::toPixel(double x, double y) const {
    const double halfW = w * HALF_SIZE_FACTOR;
    const double halfH = h * HALF_SIZE_FACTOR;
    const double s = scale();
    return {(x - z.centreX) * s * halfW + halfW, halfH - (y - z.centreY) * s * halfH};
}

bool View::zoomAround(int notches, double px, double py) {
    if (empty()) return false;
    const PlanePoint at = toPlane(px, py);
    const Zoom before = z;
    z.level = std::clamp(z.level + notches, 0, MAX_ZOOM_LEVEL);
    panTo(at, px, py);
    return z != before;
}

bool View::panTo(PlanePoint at, double px, double py) {
    if (empty()) return false;
    const Zoom before = z;
    z.centreX = at.x - acrossX(px, w) / scale();
    z.centreY = at.y - acrossY(py, h) / scale();
    clampToSquare(z);
    return z != before;
}

bool View::panBy(double sidesRight, double sidesUp) {
    const Zoom before = z;
    // The view's side is 2 / scale in the plane.
    z.centreX += sidesRight * 2.0 / scale();
    z.centreY += sidesUp * 2.0 / scale();
    clampToSquare(z);
    return z != before;
}

bool View::showWhole() {
    const Zoom before = z;
    z = Zoom();
    return z != before;
}
