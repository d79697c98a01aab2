/*
 * Converts between client pixels and the plane, and moves the view by solving that same conversion
 * for its centre. Zooming sets the level first and leaves the centre to panTo, which, like panBy,
 * ends in clampToSquare. The functions that return a bool compare the view with a copy taken on
 * entry, so a move the square's edge swallows reports false.
 */
#include "CanvasView.h"

#include <algorithm>
#include <cmath>

#include "BSplineCurve.h"

double notchFactor() { return std::pow(10.0, 1.0 / ZOOM_NOTCHES_PER_DECADE); }

double zoomScale(int level) {
    return std::pow(10.0, static_cast<double>(level) / ZOOM_NOTCHES_PER_DECADE);
}

double CanvasView::scale() const { return zoomScale(level); }

double viewX(const CanvasView& view, double px, int w) {
    const double half = w * HALF_SIZE_FACTOR;
    return view.centreX + (px - half) / half / view.scale();
}

double viewY(const CanvasView& view, double py, int h) {
    const double half = h * HALF_SIZE_FACTOR;
    return view.centreY + (half - py) / half / view.scale();
}

double pixelX(const CanvasView& view, double x, int w) {
    const double half = w * HALF_SIZE_FACTOR;
    return half + (x - view.centreX) * view.scale() * half;
}

double pixelY(const CanvasView& view, double y, int h) {
    const double half = h * HALF_SIZE_FACTOR;
    return half - (y - view.centreY) * view.scale() * half;
}

double pickTolerance(const CanvasView& view) { return PICK_TOLERANCE / view.scale(); }

void clampToSquare(CanvasView& view) {
    // The level comes first because reach depends on its scale: level 0 gives 0 and level 10 gives
    // 0.9, while a negative level would turn the clamp's bounds round.
    view.level = std::clamp(view.level, 0, MAX_ZOOM_LEVEL);
    // The view reaches 1 / scale from its centre each way.
    const double reach = 1.0 - 1.0 / view.scale();
    // A NaN centre (from a zero-sized canvas) becomes the middle.
    view.centreX = std::isnan(view.centreX) ? 0.0 : std::clamp(view.centreX, -reach, reach);
    view.centreY = std::isnan(view.centreY) ? 0.0 : std::clamp(view.centreY, -reach, reach);
    // At the whole view -0 is the origin too.
    if (view.centreX == 0) view.centreX = 0;
    if (view.centreY == 0) view.centreY = 0;
}

bool zoomAround(CanvasView& view, int notches, double px, double py, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    const CanvasView before = view;
    // The point under the pixel is read at the old scale, before the level changes.
    const double x = viewX(view, px, w);
    const double y = viewY(view, py, h);
    // Clamped before panTo, which would otherwise place the centre for a scale that clampToSquare
    // then lowers.
    view.level = std::clamp(view.level + notches, 0, MAX_ZOOM_LEVEL);
    panTo(view, x, y, px, py, w, h);
    return view != before;
}

bool panTo(CanvasView& view, double x, double y, double px, double py, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    const CanvasView before = view;
    const double halfW = w * HALF_SIZE_FACTOR;
    const double halfH = h * HALF_SIZE_FACTOR;
    view.centreX = x - (px - halfW) / halfW / view.scale();
    view.centreY = y - (halfH - py) / halfH / view.scale();
    clampToSquare(view);
    return view != before;
}

bool panBy(CanvasView& view, double sidesRight, double sidesUp) {
    const CanvasView before = view;
    // The view's side is 2 / scale in the plane.
    view.centreX += sidesRight * 2.0 / view.scale();
    // A tenth of a side upwards at level 10 adds 0.1 * 2 / 10 = 0.02.
    view.centreY += sidesUp * 2.0 / view.scale();
    clampToSquare(view);
    return view != before;
}
