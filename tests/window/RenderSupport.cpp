/*
 * Finds coloured pixels in a rendered image, and fills a canvas with a known curve whose points
 * can be worked out independently. Pixels count by their centres, so positions are continuous
 * image coordinates. The curve built here is a uniform quadratic, the same kind that the point
 * evaluator computes from its control points alone, without reading the knots.
 */
#include "RenderSupport.h"

#include <algorithm>
#include <cmath>

Blob findBlob(const Image& img, ColourTest test) {
    Blob blob;
    // The box starts inverted so the first match sets its corner; with no match, x0 and y0 stay at
    // the image's size and the centre is not computed.
    blob.x0 = img.width;
    blob.y0 = img.height;
    double sumX = 0.0;
    double sumY = 0.0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (!test(img.red(x, y), img.green(x, y), img.blue(x, y))) continue;
            ++blob.count;
            sumX += x + 0.5;
            sumY += y + 0.5;
            blob.x0 = std::min(blob.x0, x);
            blob.y0 = std::min(blob.y0, y);
            blob.x1 = std::max(blob.x1, x);
            blob.y1 = std::max(blob.y1, y);
        }
    }
    if (blob.count > 0) {
        blob.centreX = sumX / blob.count;
        blob.centreY = sumY / blob.count;
    }
    return blob;
}

bool anyNear(const Image& img, const wxRealPoint& pos, double radius, ColourTest test) {
    // The searched area is a square, clipped to the image: with pos.x 10 and radius 2, columns 8
    // to 11 qualify, their centres at 8.5 to 11.5.
    const int x0 = std::max(0, static_cast<int>(std::ceil(pos.x - radius - 0.5)));
    const int x1 = std::min(img.width - 1, static_cast<int>(std::floor(pos.x + radius - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(pos.y - radius - 0.5)));
    const int y1 = std::min(img.height - 1, static_cast<int>(std::floor(pos.y + radius - 0.5)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (test(img.red(x, y), img.green(x, y), img.blue(x, y))) return true;
        }
    }
    return false;
}

bool matchesClearColour(const MyGLCanvas& canvas, int r, int g, int b) {
    const int rgb[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        // One level of tolerance absorbs rounding: a component of 0.5 is 127.5, so both 127 and
        // 128 match.
        if (std::abs(rgb[i] - canvas.clearColour[i] * 255.0) > 1.0) return false;
    }
    return true;
}

void setPoints(MyGLCanvas& canvas, const std::vector<CtrlPoint>& points, int pointCount) {
    // The points must fit the curve's fixed array; entries beyond them keep their old values.
    std::copy(points.begin(), points.end(), canvas.curve.ctrlPoints);
    canvas.curve.placedCount = static_cast<int>(points.size());
    canvas.curve.pointCount = pointCount;
}

void setCurve(MyGLCanvas& canvas, const std::vector<CtrlPoint>& points) {
    const int n = static_cast<int>(points.size());
    setPoints(canvas, points, n);
    canvas.curve.degree = 2;
    // Points plus degree plus one: four points get knots 0 to 6.
    canvas.curve.knotCount = n + 3;
    for (int i = 0; i < canvas.curve.knotCount; ++i) canvas.curve.knots[i] = static_cast<float>(i);
    canvas.drawCurve = true;
}

CtrlPoint lerp(const CtrlPoint& a, const CtrlPoint& b, double t) {
    return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t),
            static_cast<float>(a.z + (b.z - a.z) * t)};
}

CtrlPoint quadraticUniformPoint(const std::vector<CtrlPoint>& points, double u) {
    const int last = static_cast<int>(points.size()) - 3;
    // Needs at least three points. With four, u runs from 0 to 2, and the clamp puts u = 2 at the
    // end of piece 1, with s = 1.
    const int j = std::clamp(static_cast<int>(std::floor(u)), 0, last);
    const double s = u - j;
    // Each piece is a Bézier arc between midpoints of neighbouring control edges, so consecutive
    // pieces meet.
    const CtrlPoint from = lerp(points[j], points[j + 1], 0.5);
    const CtrlPoint to = lerp(points[j + 1], points[j + 2], 0.5);
    const CtrlPoint& over = points[j + 1];
    const double a = (1 - s) * (1 - s);
    const double b = 2 * s * (1 - s);
    const double c = s * s;
    return {static_cast<float>(a * from.x + b * over.x + c * to.x),
            static_cast<float>(a * from.y + b * over.y + c * to.y),
            static_cast<float>(a * from.z + b * over.z + c * to.z)};
}
