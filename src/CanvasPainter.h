#pragma once

// The canvas's picture, drawn with GL and GLU into the current context: the control points, the
// polygon and the curve, the focus ring and the keyboard's cursor. The canvas decides when; this
// says how.

#include "View.h"

class BSplineCurve;

struct CanvasPicture {
    const BSplineCurve& curve;
    bool drawCurve;
    float rotX;
    float rotY;
    const float* clearColour;
    // Drawable pixels per client pixel: sizes are in the drawable's pixels.
    float scale;
    View view;
    // The focus ring, and the keyboard's cursor in client pixels while it is shown, framed when the
    // keys picked the point under it.
    bool focused;
    bool cursorShown;
    int cursorX;
    int cursorY;
    bool picked;
};

// The viewport over the whole drawable, and the projection of the whole view; each paint sets the
// projection of the view it draws.
void setUpProjection(int drawableWidth, int drawableHeight);
void paintCanvas(const CanvasPicture& picture);
