#include "CanvasPainter.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <utility>

#include "BSplineCurve.h"

namespace {

// The focus ring and the keyboard cursor: sky blue, a colour the curve never uses.
const float FOCUS_COLOUR[3] = {0.0f, 0.8f, 1.0f};
constexpr float FOCUS_LINE = 2.0f;
// A control point's side in pixels.
constexpr float POINT_SIZE = 10.0f;
// The cursor's arms reach from CURSOR_GAP to CURSOR_ARM pixels from its centre, clear of a point
// drawn there (POINT_SIZE across).
constexpr int CURSOR_GAP = 7;
constexpr int CURSOR_ARM = 15;

// In the canvas's own pixels: the ring along its edge, the cursor as a cross round the cursor's
// pixel, open in the middle so that a point under it stays in sight.
void drawFocus(const CanvasPicture& p) {
    const View& view = p.view;
    if (view.empty()) return;
    const auto vertex = [&view](double px, double py) {
        const PlanePoint at = view.toPlane(px, py);
        glVertex3f(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
    };
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glLoadIdentity();
    glLineWidth(FOCUS_LINE * p.scale);
    glColor3f(FOCUS_COLOUR[0], FOCUS_COLOUR[1], FOCUS_COLOUR[2]);
    // The ring's two pixels are the canvas's outermost ones.
    const double inset = FOCUS_LINE / 2;
    const int w = view.width();
    const int h = view.height();
    glBegin(GL_LINE_LOOP);
    vertex(inset, inset);
    vertex(w - inset, inset);
    vertex(w - inset, h - inset);
    vertex(inset, h - inset);
    glEnd();
    if (!p.cursorShown || p.cursorX < 0 || p.cursorY < 0) return;
    const double x = p.cursorX + 0.5;
    const double y = p.cursorY + 0.5;
    glBegin(GL_LINES);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        vertex(x + dx * CURSOR_GAP, y + dy * CURSOR_GAP);
        vertex(x + dx * CURSOR_ARM, y + dy * CURSOR_ARM);
    }
    glEnd();
    if (p.picked) {
        // A picked point is framed.
        glBegin(GL_LINE_LOOP);
        vertex(x - CURSOR_GAP, y - CURSOR_GAP);
        vertex(x + CURSOR_GAP, y - CURSOR_GAP);
        vertex(x + CURSOR_GAP, y + CURSOR_GAP);
        vertex(x - CURSOR_GAP, y + CURSOR_GAP);
        glEnd();
    }
}

}  // namespace

void setUpProjection(int drawableWidth, int drawableHeight) {
    glViewport(0, 0, static_cast<GLsizei>(drawableWidth), static_cast<GLsizei>(drawableHeight));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void paintCanvas(const CanvasPicture& p) {
    const BSplineCurve& curve = p.curve;
    glClearColor(p.clearColour[0], p.clearColour[1], p.clearColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The view as the projection: the plane about the view's centre, larger by its scale. Points'
    // and lines' sizes are in pixels, so they stay as they are; GLU samples the curve to a
    // tolerance in pixels of this projection, so zoomed in it is drawn in as many pieces as it
    // needs on screen. The focus ring and the cursor map their pixels through the same view.
    const Zoom& zoom = p.view.zoom();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (zoom.level > 0) {
        glScaled(zoom.scale(), zoom.scale(), 1.0);
        glTranslated(-zoom.centreX, -zoom.centreY, 0.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(p.rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(p.rotY, 0.0f, 1.0f, 0.0f);

    const int placed = std::min(curve.placedCount, MAX_POINTS);
    const float scale = p.scale;

    glPointSize(POINT_SIZE * scale);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_POINTS);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < placed; ++i) {
        glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
    }
    glEnd();

    if (p.drawCurve && curve.pointCount != 0 && curve.placedCount == curve.pointCount) {
        glLineWidth(1.0f * scale);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_LINE_STRIP);
        glColor3f(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < placed; ++i) {
            glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
        }
        glEnd();

        glColor3f(1.0f, 0.0f, 0.0f);
        glLineWidth(3.0f * scale);
        // GLU crashes or reads out of bounds on a knot that is not finite, so such a vector
        // is treated like any other the renderer rejects: no curve.
        const bool knotsUsable = curve.knotCount >= 0 && curve.knotCount <= MAX_KNOTS &&
                                 allFinite(curve.knots, curve.knotCount);
        if (knotsUsable) {
            // One renderer for every frame, kept for the program's life: its buffers, grown for
            // the curve, serve the next frame as they are instead of being allocated afresh.
            static GLUnurbsObj* const nurbs = gluNewNurbsRenderer();
            gluBeginCurve(nurbs);
            // GLU's prototype takes the arrays as writable; it only reads them.
            gluNurbsCurve(nurbs, curve.knotCount, const_cast<GLfloat*>(curve.knots), 3,
                          const_cast<GLfloat*>(&curve.ctrlPoints[0].x), curve.degree + 1,
                          GL_MAP1_VERTEX_3);
            gluEndCurve(nurbs);
        }
    }

    if (p.focused) drawFocus(p);
}
