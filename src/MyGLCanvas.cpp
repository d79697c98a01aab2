#include "MyGLCanvas.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#endif
#endif

// A dark slate blue: white points, the green polygon and the red curve all stand out on it.
static const float CLEAR_COLOUR[3] = {0.08f, 0.09f, 0.16f};

namespace {

// The first X error raised while the GL context is tried, 0 for none.
int contextError = 0;

int noteContextError(Display*, XErrorEvent* event) {
    if (contextError == 0) contextError = event->error_code;
    return 0;
}

void reportNoOpenGL(const char* cause) {
    std::fprintf(stderr, "bspline-refine: no usable OpenGL (%s); the canvas cannot draw\n", cause);
}

bool displayHasGLX() {
    Display* display = wxGetX11Display();
    int errorBase = 0;
    int eventBase = 0;
    return display != nullptr && glXQueryExtension(display, &errorBase, &eventBase);
}

// Without GLX the toolkit asserts where it asks for the GLX version and for a visual, and would
// open its assert dialog: with no GLX its asserts are off while the base canvas is made, and the
// canvas's constructor restores them.
wxAssertHandler_t suspendedAssertHandler = nullptr;
bool assertsSuspended = false;

wxWindow* suspendAssertsWithoutGLX(wxWindow* parent) {
    if (!displayHasGLX()) {
        suspendedAssertHandler = wxSetAssertHandler(nullptr);
        assertsSuspended = true;
    }
    return parent;
}

void restoreAsserts() {
    if (!assertsSuspended) return;
    wxSetAssertHandler(suspendedAssertHandler);
    assertsSuspended = false;
}

}  // namespace

#ifdef __WXGTK3__
namespace {

#ifdef GDK_WINDOWING_X11
// GDK keeps back the newest pointer motion until its frame clock next flushes events, so that
// later motions can be merged into it, and after a frame in which GTK painted anything (the
// readout repaints after every motion) that flush waits for the next 60 Hz tick. The canvas draws
// itself at once on every motion, so for it the wait is pure latency. Any later event in GDK's
// queue lets the kept motion go, so once motions for the canvas have been read from the server an
// empty event is queued behind them. The order of events is kept: a release still comes after
// the motion before it.
//
// GDK asks for that flush whenever a motion is left alone in its queue, and GTK 3.24 can run the
// flush just after a frame's paint, where it stops the reading of events until the next frame:
// the drag stood still for up to 16 ms while the main loop spun. So the motion the canvas keeps
// gets an empty event ahead of it, and GDK never finds it alone. That also keeps GDK from merging
// it with the motion before, so the canvas merges motions itself: one with another read right
// behind it is dropped as it is read, and one kept from an earlier read that newer ones have
// overtaken is dropped before the toolkit hands it on.
int xinputOpcode = -1;
guint releaseSource = 0;
// The server time of the newest motion kept for the canvas.
guint32 newestMotionTime = 0;

void putNothing(GdkDisplay* display) {
    GdkEvent* nothing = gdk_event_new(GDK_NOTHING);
    gdk_display_put_event(display, nothing);
    gdk_event_free(nothing);
}

gboolean releaseHeldMotion(gpointer display) {
    releaseSource = 0;
    putNothing(static_cast<GdkDisplay*>(display));
    return G_SOURCE_REMOVE;
}

bool isMotion(const XEvent& x) {
    return x.type == MotionNotify ||
           (x.type == GenericEvent && x.xcookie.extension == xinputOpcode &&
            x.xcookie.evtype == XI_Motion);
}

// Whether the next event, already read from the server or waiting to be read, is a motion too.
bool motionFollows(Display* display) {
    if (XEventsQueued(display, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(display, &next);
    const bool follows = isMotion(next);
    if (next.type == GenericEvent) XFreeEventData(display, &next.xcookie);
    return follows;
}

GdkFilterReturn watchCanvasEvent(GdkXEvent* xevent, GdkEvent* event, gpointer) {
    const XEvent* x = static_cast<const XEvent*>(xevent);
    if (!isMotion(*x) || event->any.window == nullptr) return GDK_FILTER_CONTINUE;
    if (motionFollows(x->xany.display)) return GDK_FILTER_REMOVE;
    if (x->type == MotionNotify) {
        newestMotionTime = x->xmotion.time;
    } else if (x->xcookie.data != nullptr) {
        newestMotionTime = static_cast<const XIDeviceEvent*>(x->xcookie.data)->time;
    }
    GdkDisplay* display = gdk_window_get_display(event->any.window);
    putNothing(display);
    if (releaseSource == 0) {
        // Below GTK's own redraw, so that the readout and the other controls still get painted
        // during a fast drag.
        releaseSource =
            g_idle_add_full(GDK_PRIORITY_REDRAW + 1, releaseHeldMotion, display, nullptr);
    }
    return GDK_FILTER_CONTINUE;
}

// Older than the newest motion kept: overtaken while it waited for its release.
gboolean dropOutrunMotion(GtkWidget*, GdkEvent* event, gpointer) {
    return event->type == GDK_MOTION_NOTIFY &&
           static_cast<gint32>(event->motion.time - newestMotionTime) < 0;
}

void releaseMotionsPromptly(GdkWindow* window) {
    if (!GDK_IS_X11_WINDOW(window)) return;
    if (xinputOpcode < 0) {
        int event = 0;
        int error = 0;
        if (!XQueryExtension(GDK_WINDOW_XDISPLAY(window), "XInputExtension", &xinputOpcode, &event,
                             &error)) {
            xinputOpcode = 0;
        }
    }
    gdk_window_add_filter(window, watchCanvasEvent, nullptr);
}

void stopReleasingMotions(GtkWidget* widget, gpointer) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) {
        gdk_window_remove_filter(window, watchCanvasEvent, nullptr);
    }
}
#endif

// The toolkit asks for motion hints on the canvas: GDK then drops every motion that reaches the
// server before the handler has asked for more, which it does only after its redraw. A drag
// faster than the redraw loses its last motions, and the point stops short of the pointer. The
// canvas takes every motion instead; GDK still merges those that queue up into the latest one.
void deliverEveryMotion(GtkWidget* widget, gpointer) {
    if (GdkWindow* window = gtk_widget_get_window(widget)) {
        gdk_window_set_events(window, static_cast<GdkEventMask>(gdk_window_get_events(window) &
                                                                ~GDK_POINTER_MOTION_HINT_MASK));
#ifdef GDK_WINDOWING_X11
        releaseMotionsPromptly(window);
#endif
    }
}

}  // namespace
#endif

wxBEGIN_EVENT_TABLE(MyGLCanvas, wxGLCanvas)
    EVT_SIZE(MyGLCanvas::OnSize)
    EVT_PAINT(MyGLCanvas::OnPaint)
    EVT_LEFT_DOWN(MyGLCanvas::OnLeftMouse)
    EVT_LEFT_UP(MyGLCanvas::OnLeftMouseUp)
    EVT_RIGHT_DOWN(MyGLCanvas::OnRightMouse)
    EVT_RIGHT_UP(MyGLCanvas::OnRightMouseUp)
    EVT_MOTION(MyGLCanvas::OnMouseMove)
    EVT_ERASE_BACKGROUND(MyGLCanvas::OnEraseBackground)
    EVT_IDLE(MyGLCanvas::OnIdle)
wxEND_EVENT_TABLE()

MyGLCanvas::MyGLCanvas(wxWindow* parent, wxPanel* controls, int id, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name, int* /*attribList*/,
                       const wxPalette& /*palette*/)
    : wxGLCanvas(suspendAssertsWithoutGLX(parent), id, nullptr, pos, size, style, name,
                 wxNullPalette),
      drawCurve(false),
      rotX(0),
      rotY(0),
      pressX(0),
      pressY(0),
      mouseX(0),
      mouseY(0),
      mouseButton(0),
      clearColour{CLEAR_COLOUR[0], CLEAR_COLOUR[1], CLEAR_COLOUR[2]},
      controlPanel(controls),
      coordLabel(nullptr),
      rotationCheck(nullptr),
      pointsButton(nullptr),
      dragging(false),
      dragIndex(-1),
      glContext(CreateContext()) {
    restoreAsserts();
    // Without GLX the toolkit makes no window for the canvas at all. A plain one takes its place,
    // so that the canvas still lies in its panel, gets its events and goes with its parent.
    if (GetHandle() == nullptr) wxWindow::Create(parent, id, pos, size, style, name);
    // With a cursor of its own the canvas answers the toolkit's cursor query on every motion
    // itself; otherwise each motion asks the panel and the frame as well, each one a round trip
    // to the X server that waits for the last frame's image to be taken in.
    SetCursor(wxCursor(wxCURSOR_ARROW));
    MakeCurrent();
    coordLabel = dynamic_cast<wxStaticText*>(FindControl("testLabel"));
    rotationCheck = dynamic_cast<wxCheckBox*>(FindControl("WxCheckBoxRotation"));
    pointsButton = dynamic_cast<wxButton*>(FindControl("WxButtonTocke"));
#ifdef __WXGTK3__
    if (GtkWidget* drawing = m_wxwindow) {
        g_signal_connect_after(drawing, "realize", G_CALLBACK(deliverEveryMotion), nullptr);
#ifdef GDK_WINDOWING_X11
        g_signal_connect(drawing, "unrealize", G_CALLBACK(stopReleasingMotions), nullptr);
        g_signal_connect(drawing, "event", G_CALLBACK(dropOutrunMotion), nullptr);
#endif
        if (gtk_widget_get_realized(drawing)) deliverEveryMotion(drawing, nullptr);
    }
#endif
}

MyGLCanvas::~MyGLCanvas() = default;

// A server without GLX, or one that refuses the context (indirect GLX, as over ssh -X, is off by
// default in Xorg), must not end the program: GDK's X error handler exits on the refusal, and the
// toolkit asserts on a context it could not make. A context is tried first under an error handler
// of our own; only when that works does the toolkit make the canvas's.
std::unique_ptr<wxGLContext> MyGLCanvas::CreateContext() {
    if (!displayHasGLX()) {
        reportNoOpenGL("the X display has no GLX extension");
        return nullptr;
    }
    Display* display = wxGetX11Display();
    XVisualInfo* visual = static_cast<XVisualInfo*>(GetXVisualInfo());
    if (visual == nullptr) {
        reportNoOpenGL("the X display offers no GL visual for the canvas");
        return nullptr;
    }
    XSync(display, False);
    contextError = 0;
    XErrorHandler previous = XSetErrorHandler(noteContextError);
    GLXContext trial = glXCreateContext(display, visual, nullptr, True);
    XSync(display, False);
    std::unique_ptr<wxGLContext> context;
    if (trial != nullptr) {
        glXDestroyContext(display, trial);
        XSync(display, False);
    }
    if (trial != nullptr && contextError == 0) {
        context.reset(new wxGLContext(this));
        XSync(display, False);
        if (contextError != 0 || !context->IsOK()) {
            // What destroying a refused context raises is caught as well.
            context.reset();
            XSync(display, False);
        }
    }
    const int error = contextError;
    XSetErrorHandler(previous);
    if (error != 0) {
        char text[128] = "";
        XGetErrorText(display, error, text, sizeof text);
        char cause[192];
        std::snprintf(cause, sizeof cause, "the X display refused a GL context: %s", text);
        reportNoOpenGL(cause);
    } else if (!context) {
        reportNoOpenGL("no GL context could be made for the canvas");
    }
    return context;
}

wxWindow* MyGLCanvas::FindControl(const wxString& name) const {
    if (controlPanel == nullptr) return nullptr;
    for (wxWindow* child : controlPanel->GetChildren()) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

bool MyGLCanvas::MakeCurrent() {
    if (!glContext || !glContext->IsOK() || !IsShownOnScreen()) return false;
    if (!SetCurrent(*glContext)) return false;
    if (!glSetUp) {
        glSetUp = true;
        SetViewport();
    }
    return true;
}

void MyGLCanvas::SetViewport() {
    // The drawable has the client size times the display's scale factor in pixels; mouse
    // positions stay in client coordinates.
    const wxSize client = GetClientSize();
    const double scale = GetContentScaleFactor();
    glViewport(0, 0, static_cast<GLsizei>(client.x * scale),
               static_cast<GLsizei>(client.y * scale));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void MyGLCanvas::OnSize(wxSizeEvent& event) {
    // Let the toolkit's own size handling of the canvas run as well.
    event.Skip();
    if (glSetUp) {
        if (MakeCurrent()) SetViewport();
    } else {
        MakeCurrent();
    }
}

void MyGLCanvas::Paint(wxDC& /*dc*/) {
    if (!MakeCurrent()) return;

    glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glLoadIdentity();
    glRotatef(rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(rotY, 0.0f, 1.0f, 0.0f);

    const int placed = std::min(curve.placedCount, MAX_POINTS);
    // Sizes are in the drawable's pixels, which are finer than the client's by the scale factor.
    const float scale = static_cast<float>(GetContentScaleFactor());

    glPointSize(10.0f * scale);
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

    if (drawCurve && curve.pointCount != 0 && curve.placedCount == curve.pointCount) {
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
            GLUnurbsObj* nurbs = gluNewNurbsRenderer();
            gluBeginCurve(nurbs);
            gluNurbsCurve(nurbs, curve.knotCount, curve.knots, 3, &curve.ctrlPoints[0].x,
                          curve.degree + 1, GL_MAP1_VERTEX_3);
            gluEndCurve(nurbs);
            gluDeleteNurbsRenderer(nurbs);
        }
    }

    SwapBuffers();
}

void MyGLCanvas::Draw() {
    wxClientDC dc(this);
    Paint(dc);
}

void MyGLCanvas::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    Paint(dc);
    event.Skip();
}

void MyGLCanvas::OnEraseBackground(wxEraseEvent&) {}

void MyGLCanvas::OnIdle(wxIdleEvent&) {}

void MyGLCanvas::Clear() {
    for (int i = 0; i < curve.pointCount && i < MAX_POINTS; ++i) curve.ctrlPoints[i] = {0, 0, 0};
    for (int i = 0; i < curve.knotCount && i < MAX_KNOTS; ++i) curve.knots[i] = 0;
    rotX = 0;
    rotY = 0;
    curve.knotCount = 0;
    curve.placedCount = 0;
    curve.pointCount = 0;
    drawCurve = false;
    Draw();
}

void MyGLCanvas::OnLeftMouse(wxMouseEvent& event) {
    const wxSize size = GetClientSize();
    mouseButton = 1;
    pressX = event.GetX();
    pressY = event.GetY();
    lastPointerX = pressX;
    lastPointerY = pressY;
    if (size.x <= 0 || size.y <= 0) return;

    if (curve.placedCount < curve.pointCount) {
        if (curve.placedCount >= MAX_POINTS) return;
        curve.ctrlPoints[curve.placedCount] = {static_cast<float>(normalisedX(pressX, size.x)),
                                               static_cast<float>(normalisedY(pressY, size.y)),
                                               0.0f};
        ++curve.placedCount;
        Draw();
        if (curve.placedCount == curve.pointCount && pointsButton != nullptr) {
            pointsButton->Enable(true);
        }
        return;
    }

    if (curve.pointCount <= 0) return;
    const int hit = pickPoint(normalisedX(pressX, size.x), normalisedY(pressY, size.y),
                              curve.ctrlPoints, std::min(curve.pointCount, MAX_POINTS));
    if (hit >= 0) {
        dragging = true;
        dragIndex = hit;
    }
}

void MyGLCanvas::OnLeftMouseUp(wxMouseEvent& event) {
    // A release away from the last press or motion means the toolkit never delivered the motion
    // that brought the pointer there; the release stands in for it, so that the dragged point
    // ends under the pointer: one move and one redraw, as that motion would have made.
    if (mouseButton == 1 && dragging &&
        (event.GetX() != lastPointerX || event.GetY() != lastPointerY)) {
        FollowPointer(event.GetX(), event.GetY(), true);
    }
    mouseButton = 0;
    dragging = false;
    dragIndex = -1;
}

void MyGLCanvas::OnRightMouse(wxMouseEvent& event) {
    mouseButton = 2;
    pressX = event.GetX();
    pressY = event.GetY();
    lastPointerX = pressX;
    lastPointerY = pressY;
}

void MyGLCanvas::OnRightMouseUp(wxMouseEvent&) { mouseButton = 0; }

void MyGLCanvas::OnMouseMove(wxMouseEvent& event) {
    FollowPointer(event.GetX(), event.GetY(), event.Dragging());
}

void MyGLCanvas::FollowPointer(int x, int y, bool held) {
    const wxSize size = GetClientSize();
    const bool empty = size.x <= 0 || size.y <= 0;
    if (held) {
        mouseX = x;
        mouseY = y;
        if (mouseButton == 2 && rotationCheck != nullptr && rotationCheck->GetValue()) {
            rotX = static_cast<float>(rotX + ROTATION_RATE * (mouseY - pressY));
            rotY = static_cast<float>(rotY + ROTATION_RATE * (mouseX - pressX));
            pressX = mouseX;
            pressY = mouseY;
        } else if (mouseButton == 1 && dragging && !empty && dragIndex >= 0 &&
                   dragIndex < std::min(curve.placedCount, MAX_POINTS)) {
            curve.ctrlPoints[dragIndex].x = static_cast<float>(normalisedX(mouseX, size.x));
            curve.ctrlPoints[dragIndex].y = static_cast<float>(normalisedY(mouseY, size.y));
        }
        Draw();
    }
    mouseX = x;
    mouseY = y;
    lastPointerX = x;
    lastPointerY = y;
    if (coordLabel != nullptr && !empty) {
        char text[64];
        const std::size_t length = formatCoordinates(text, sizeof text, normalisedX(mouseX, size.x),
                                                     normalisedY(mouseY, size.y));
        // The text is rebuilt in the same string every time, so that a motion allocates nothing
        // of the program's own; the text is ASCII, so each char widens as it is.
        static wxString readout;
        wchar_t wide[sizeof text];
        for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
        readout.assign(wide, length);
        coordLabel->SetLabel(readout);
    }
}
