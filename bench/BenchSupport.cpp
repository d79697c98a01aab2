/*
 * Prepares the editor's canvas for a measurement and drives it without a user. showCurve and
 * showNothing only write the canvas's state, so the caller has to draw or send an event
 * afterwards. setBenchFrame has to run first, since benchCanvas returns null until the shared
 * frame pointer is set.
 */
#include "BenchSupport.h"

#include <chrono>
#include <cmath>

#include "View.h"

namespace {

tamvikFrm* frame = nullptr;

constexpr int WAVE_POINTS = 2499;
constexpr int FIRST_POINTS = 5;

// Five points spread over the canvas, the user's usual start.
const CtrlPoint FIRST[FIRST_POINTS] = {
    {-0.8f, -0.6f, 0.0f}, {-0.4f, 0.7f, 0.0f}, {0.0f, -0.5f, 0.0f},
    {0.4f, 0.7f, 0.0f},   {0.8f, -0.6f, 0.0f},
};

void setUniformKnots(BSplineCurve& curve) {
    curve.knotCount = static_cast<int>(knotsNeeded(curve.pointCount, curve.degree));
    fillUniformKnots(curve.knots, curve.knotCount);
}

}  // namespace

void setBenchFrame(tamvikFrm* f) { frame = f; }
tamvikFrm* benchFrame() { return frame; }
MyGLCanvas* benchCanvas() { return frame != nullptr ? frame->glCanvas : nullptr; }

void pumpEvents(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxYield();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < end);
    // Handles what arrived during the last sleep.
    wxYield();
}

bool buildCurve(BSplineCurve& curve, int count) {
    // Counts on the way from 5 points are reached as the user reaches them; others from a wave.
    curve.degree = WORKFLOW_DEGREE;
    // Follows the counts 5, 8, 14, 26, 50, 98 and so on, each step 2n - 2. For 98 the chain meets
    // the count and the five points are used; for 4996 it jumps from 3074 to 6146, so the wave is
    // used, and 2 * 2499 - 2 gives 4996.
    int chain = FIRST_POINTS;
    while (chain < count) chain = 2 * chain - 2;
    if (chain != count) {
        // Three periods of a sine across the canvas, so that neighbouring points stay apart.
        for (int i = 0; i < WAVE_POINTS; ++i) {
            const double t = static_cast<double>(i) / (WAVE_POINTS - 1);
            curve.ctrlPoints[i] = {static_cast<float>(-0.9 + 1.8 * t),
                                   static_cast<float>(0.7 * std::sin(6.0 * M_PI * t)), 0.0f};
        }
        curve.pointCount = WAVE_POINTS;
    } else {
        for (int i = 0; i < FIRST_POINTS; ++i) curve.ctrlPoints[i] = FIRST[i];
        curve.pointCount = FIRST_POINTS;
    }
    curve.placedCount = curve.pointCount;
    setUniformKnots(curve);
    while (curve.pointCount < count) {
        if (!refineUniform(curve)) return false;
    }
    // A count on neither path ends here: 3000 starts from the wave, is refined past it to 4996 and
    // returns false, with the curve already overwritten.
    return curve.pointCount == count;
}

bool showCurve(MyGLCanvas& canvas, int count) {
    if (!buildCurve(canvas.curve, count)) return false;
    canvas.drawCurve = true;
    canvas.rotX = 0;
    canvas.rotY = 0;
    canvas.mouseButton = 0;
    canvas.dragging = false;
    canvas.dragIndex = -1;
    return true;
}

void showNothing(MyGLCanvas& canvas) {
    canvas.curve.pointCount = 0;
    canvas.curve.placedCount = 0;
    canvas.curve.knotCount = 0;
    canvas.drawCurve = false;
    canvas.rotX = 0;
    canvas.rotY = 0;
}

wxPoint pixelOf(const MyGLCanvas& canvas, const CtrlPoint& p) {
    const wxSize size = canvas.GetClientSize();
    // rotX and rotY take no part here; showCurve leaves both at 0.
    const PixelPoint at = View(size.x, size.y, canvas.zoom).toPixel(p.x, p.y);
    return wxPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

void sendMouse(MyGLCanvas& canvas, wxEventType type, int px, int py, bool left) {
    wxMouseEvent event(type);
    event.SetEventObject(&canvas);
    event.SetId(canvas.GetId());
    event.m_x = px;
    event.m_y = py;
    event.m_leftDown = left;
    // The handlers have run when this returns, so a caller can test canvas.dragging straight after
    // a press.
    canvas.GetEventHandler()->ProcessEvent(event);
}

std::map<std::string, double>& benchMedians() {
    static std::map<std::string, double> medians;
    return medians;
}
