#pragma once

// The sentence a screen reader speaks for the canvas: what is on it and what the keyboard cursor
// is on. Plain C++: no toolkit header, so it is tested without a display.

#include <string>

struct CanvasFacts {
    int pointCount = 0;
    int placedCount = 0;
    bool curveDrawn = false;
    int degree = 2;
    int refinements = 0;
    // The point the keyboard cursor is on, or -1; and whether the keyboard picked it.
    int cursorOn = -1;
    bool picked = false;
    // Zoom notches in from the whole square (View.h).
    int zoomLevel = 0;

    bool operator==(const CanvasFacts& o) const {
        return pointCount == o.pointCount && placedCount == o.placedCount &&
               curveDrawn == o.curveDrawn && degree == o.degree && refinements == o.refinements &&
               cursorOn == o.cursorOn && picked == o.picked && zoomLevel == o.zoomLevel;
    }
    bool operator!=(const CanvasFacts& o) const { return !(*this == o); }
};

// In the window's own Croatian without diacritics, points counted from 1.
std::string describeCanvas(const CanvasFacts& facts);
