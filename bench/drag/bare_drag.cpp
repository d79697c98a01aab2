// The reference for the drag benchmark: a plain Xlib + GLX window of the canvas's size that makes
// the editor's GL and GLU calls on the same curve. A left press picks a point as the editor does;
// each motion with a button held moves it and redraws, from the newest motion queued.
//
// Usage: bare_drag CURVE_FILE X Y [LEVEL CENTRE_X CENTRE_Y]  (the curve as the benchmark writes
// it; the window's position; the zoom the editor was brought to, if any)

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../BarePaint.h"
#include "BSplineCurve.h"
#include "View.h"

namespace {

// The same value as SIDE in DragSetup.h; the two must change together, or the windows could not be
// compared pixel for pixel.
constexpr int SIDE = 577;

// The file holds the point count, knot count and degree, then an x y pair per point, then the
// knots, all separated by white space. Both counts are checked against the array sizes before any
// element is stored, and the first failed read ends the loops.
bool readCurve(const char* path, BSplineCurve& curve) {
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return false;
    char x[64], y[64];
    bool ok = std::fscanf(f, "%d %d %d", &curve.pointCount, &curve.knotCount, &curve.degree) == 3 &&
              curve.pointCount >= 0 && curve.pointCount <= MAX_POINTS && curve.knotCount >= 0 &&
              curve.knotCount <= MAX_KNOTS;
    for (int i = 0; ok && i < curve.pointCount; ++i) {
        // At most 63 characters are read per number, leaving room for the terminator in the
        // 64-byte buffers.
        ok = std::fscanf(f, "%63s %63s", x, y) == 2;
        curve.ctrlPoints[i] = {std::strtof(x, nullptr), std::strtof(y, nullptr), 0.0f};
    }
    for (int i = 0; ok && i < curve.knotCount; ++i) {
        ok = std::fscanf(f, "%63s", x) == 1;
        curve.knots[i] = std::strtof(x, nullptr);
    }
    std::fclose(f);
    curve.placedCount = curve.pointCount;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 7) {
        std::fprintf(stderr, "usage: bare_drag CURVE_FILE X Y [LEVEL CENTRE_X CENTRE_Y]\n");
        return 2;
    }
    Zoom zoom;
    // Without the three zoom arguments, zoom keeps its default values.
    if (argc == 7) {
        zoom.level = std::atoi(argv[4]);
        zoom.centreX = std::strtod(argv[5], nullptr);
        zoom.centreY = std::strtod(argv[6], nullptr);
    }
    // Built once from the zoom, this view turns window pixels into plane coordinates for both
    // picking and dragging, so it has to agree with the projection set below.
    const View view(SIDE, SIDE, zoom);
    // The curve holds arrays sized for the largest curve, so it lives on the heap rather than the
    // stack.
    auto curve = std::make_unique<BSplineCurve>();
    if (!readCurve(argv[1], *curve)) {
        std::fprintf(stderr, "bare_drag: cannot read %s\n", argv[1]);
        return 2;
    }
    // A null name means the DISPLAY variable, which Program::start sets to the private server.
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 2;
    // The editor's canvas format as its context reports it: 8-bit RGB, double-buffered, no
    // depth, stencil or multisample buffer.
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              0,
                              GLX_DEPTH_SIZE,
                              0,
                              GLX_STENCIL_SIZE,
                              0,
                              GLX_SAMPLE_BUFFERS,
                              0,
                              None};
    int configCount = 0;
    GLXFBConfig* configs = glXChooseFBConfig(dpy, DefaultScreen(dpy), attributes, &configCount);
    if (configs == nullptr || configCount == 0) return 2;
    // The list is sorted with the best match first. XFree releases only the array; the chosen
    // config handle remains valid.
    const GLXFBConfig config = configs[0];
    XFree(configs);
    XVisualInfo* visual = glXGetVisualFromFBConfig(dpy, config);
    if (visual == nullptr) return 2;
    const Window root = RootWindow(dpy, visual->screen);
    XSetWindowAttributes wa = {};
    // The chosen visual may differ from the root window's, and a window needs a colormap made for
    // its own visual.
    wa.colormap = XCreateColormap(dpy, root, visual->visual, AllocNone);
    // PointerMotionMask reports motion with or without a button down, which is why the loop tests
    // the button state itself.
    wa.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Keeps a window manager from moving or decorating the window, so it stays exactly at the
    // position given.
    wa.override_redirect = True;
    const Window window = XCreateWindow(dpy, root, std::atoi(argv[2]), std::atoi(argv[3]), SIDE,
                                        SIDE, 0, visual->depth, InputOutput, visual->visual,
                                        CWColormap | CWEventMask | CWOverrideRedirect, &wa);
    XStoreName(dpy, window, "bare drag");
    GLXContext context = glXCreateNewContext(dpy, config, GLX_RGBA_TYPE, nullptr, True);
    XMapWindow(dpy, window);
    glXMakeCurrent(dpy, window, context);
    glViewport(0, 0, SIDE, SIDE);
    // The editor's projection of its view.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (zoom.level > 0) {
        // The call made last applies first, so a plane point p lands at scale * (p - centre). At
        // scale 10 with centre 0.5, a point at 0.6 goes to 1.0, the edge of the window. At level 0
        // the identity remains.
        glScaled(zoom.scale(), zoom.scale(), 1.0);
        glTranslated(-zoom.centreX, -zoom.centreY, 0.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const float clear[3] = {0.08f, 0.09f, 0.16f};
    // The index of the point being dragged, or -1 for none.
    int dragIndex = -1;
    unsigned held = 0;
    for (;;) {
        XEvent event;
        XNextEvent(dpy, &event);
        bool draw = false;
        switch (event.type) {
            case Expose:
                // The count says how many expose events are still to follow, so a series of them
                // brings one repaint, at its last.
                draw = event.xexpose.count == 0;
                break;
            case ButtonPress:
                held |= 1u << event.xbutton.button;
                if (event.xbutton.button == Button1) {
                    const PlanePoint at = view.toPlane(event.xbutton.x, event.xbutton.y);
                    const int hit = pickPoint(at.x, at.y, curve->ctrlPoints, curve->pointCount,
                                              view.pickTolerance());
                    // A press that hits nothing leaves dragIndex at -1; motions with the button
                    // held then redraw but move no point.
                    if (hit >= 0) dragIndex = hit;
                }
                break;
            case ButtonRelease:
                held &= ~(1u << event.xbutton.button);
                if (event.xbutton.button == Button1) dragIndex = -1;
                break;
            case MotionNotify: {
                // Only the newest of the motions already queued counts, as in the toolkit.
                while (XPending(dpy) > 0) {
                    XEvent next;
                    // Peeking leaves the event queued, so anything other than a motion ends the
                    // merging and keeps its turn. With motion, motion, release queued, the second
                    // motion is drawn and the release is handled next.
                    XPeekEvent(dpy, &next);
                    if (next.type != MotionNotify) break;
                    XNextEvent(dpy, &event);
                }
                const unsigned buttons = Button1Mask | Button2Mask | Button3Mask;
                // Leaves the switch with draw still false, so moving the pointer without a button
                // makes no swap.
                if ((event.xmotion.state & buttons) == 0) break;
                if (dragIndex >= 0) {
                    const PlanePoint at = view.toPlane(event.xmotion.x, event.xmotion.y);
                    curve->ctrlPoints[dragIndex].x = static_cast<float>(at.x);
                    curve->ctrlPoints[dragIndex].y = static_cast<float>(at.y);
                }
                // Set even when no point is held, so each merged group of motions with a button
                // down gives exactly one frame.
                draw = true;
                break;
            }
            default:
                break;
        }
        if (draw) {
            barePaint(*curve, clear, true);
            // With the timer preloaded, this call goes through its wrapper, which records the swap
            // the benchmark waits for.
            glXSwapBuffers(dpy, window);
        }
    }
}
