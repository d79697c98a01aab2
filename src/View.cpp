#include "View.h"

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

PlanePoint View::toPlane(double px, double py) const { return {acrossX(px, w), acrossY(py, h)}; }

PixelPoint View::toPixel(double x, double y) const {
    const double halfW = w * HALF_SIZE_FACTOR;
    const double halfH = h * HALF_SIZE_FACTOR;
    return {x * halfW + halfW, halfH - y * halfH};
}
