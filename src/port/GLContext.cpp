// The canvas's GL context on a display that may have no GLX, or refuse a context.
//
// Seen with wxGTK 3.2.2 and Mesa 22 on Xvfb and Xorg; the toolkit's src/unix/glx11.cpp is the
// same in Debian 13's 3.2.8, and GDK's error handling the same in GTK 3.24.49. No upstream report
// was found for any of the three.
// - Without GLX the toolkit asserts where it asks for the GLX version and for a visual
//   (src/unix/glx11.cpp, wxGLCanvasX11::GetGLXVersion and InitVisual), and an assert opens its
//   modal dialog. Its asserts are held while the base canvas is made.
// - A server that refuses the context (indirect GLX, as over ssh -X, is off by default in Xorg)
//   answers with an X error: the toolkit makes its first context before it sets its own error
//   handler (wxGLContext::wxGLContext), and GDK's handler (gdk/x11/gdkdisplay-x11.c,
//   _gdk_x11_display_error_event) ends the program on it. A context is tried first under an
//   error trap of our own; only when that works does the toolkit make the canvas's.
// - Without GLX the toolkit makes no window for the canvas at all (src/gtk/glcanvas.cpp,
//   wxGLCanvas::Create returns before wxWindow::Create). A plain one takes its place, so that the
//   canvas still lies in its panel, gets its events and goes with its parent.
// Can go when the toolkit checks for GLX itself and makes its first context under its own error
// handler, so that a refused context is a failed wxGLContext::IsOK() instead of an X error.
//
// The first paint, lost. The toolkit sends the canvas a size event as soon as it is realised
// (src/gtk/glcanvas.cpp, GTKHandleRealized), before GTK has allocated it, so its X window is made
// at GTK's first 1 x 1 and a context bound there. Mesa's software renderer (llvmpipe, through
// src/gallium/frontends/dri/drisw.c) reads a drawable's size when a context is first bound to it
// and then only after each swap (dri_context.c, dri_make_current; drisw.c, drisw_copy_to_front),
// so the first paint fills 1 x 1 buffers and its swap shows one pixel. GDK counts that paint as
// one of the whole canvas and drops the server's exposes of the window's growth sent before it
// (gdk/x11/gdkgeometry-x11.c, _gdk_x11_window_process_expose): the canvas stays black unless some
// other paint follows, as the one when the menu bar's layout moves the canvas usually does. Seen
// on Xvfb at every start with wxGTK 3.2.2, GTK 3.24.38 and Mesa 22.3 (Debian 12) and with 3.2.8,
// 3.24.49 and Mesa 25.0 (Debian 13). The context is first bound once the window has its size on
// the server. Can go when the toolkit sends no size event before the canvas is allocated, or Mesa
// reads the size before each frame. No upstream report was found.

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <cstdio>

#include "port/Port.h"

namespace {

void reportNoOpenGL(const char* cause) {
    std::fprintf(stderr, "bspline-refine: no usable OpenGL (%s); the canvas cannot draw\n", cause);
}

bool displayHasGLX() {
    Display* display = wxGetX11Display();
    int errorBase = 0;
    int eventBase = 0;
    return display != nullptr && glXQueryExtension(display, &errorBase, &eventBase);
}

// Catches the X errors raised while it lives, after those already on their way, and puts the
// previous handler back on every path out.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        firstError = 0;
        previous_ = XSetErrorHandler(note);
    }
    ~XErrorTrap() { XSetErrorHandler(previous_); }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // The first error caught so far, 0 for none, once the server has answered every request.
    int error() const {
        XSync(display_, False);
        return firstError;
    }

private:
    static int note(Display*, XErrorEvent* event) {
        if (firstError == 0) firstError = event->error_code;
        return 0;
    }

    static int firstError;
    Display* display_;
    XErrorHandler previous_;
};

int XErrorTrap::firstError = 0;

wxAssertHandler_t heldAssertHandler = nullptr;
bool assertsHeld = false;

}  // namespace

wxWindow* port::holdAssertsWithoutGLX(wxWindow* parent) {
    if (!displayHasGLX()) {
        heldAssertHandler = wxSetAssertHandler(nullptr);
        assertsHeld = true;
    }
    return parent;
}

void port::releaseAsserts() {
    if (!assertsHeld) return;
    wxSetAssertHandler(heldAssertHandler);
    assertsHeld = false;
}

std::unique_ptr<wxGLContext> port::createGLContext(wxGLCanvas* canvas) {
    if (!displayHasGLX()) {
        reportNoOpenGL("the X display has no GLX extension");
        return nullptr;
    }
    Display* display = wxGetX11Display();
    XVisualInfo* visual = static_cast<XVisualInfo*>(canvas->GetXVisualInfo());
    if (visual == nullptr) {
        reportNoOpenGL("the X display offers no GL visual for the canvas");
        return nullptr;
    }
    std::unique_ptr<wxGLContext> context;
    int error = 0;
    {
        XErrorTrap trap(display);
        GLXContext trial = glXCreateContext(display, visual, nullptr, True);
        if (trial != nullptr) glXDestroyContext(display, trial);
        if (trial != nullptr && trap.error() == 0) {
            context.reset(new wxGLContext(canvas));
            // What destroying a refused context raises is caught as well.
            if (trap.error() != 0 || !context->IsOK()) context.reset();
        }
        error = trap.error();
    }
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

bool port::drawableHasClientSize(wxGLCanvas* canvas) {
    const Window window = static_cast<Window>(canvas->GetXWindow());
    if (window == 0) return false;
    // What Mesa reads: the size on the server, after every request made so far.
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(wxGetX11Display(), window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    const wxSize client = canvas->GetClientSize() * canvas->GetContentScaleFactor();
    return static_cast<int>(width) == client.x && static_cast<int>(height) == client.y;
}

void port::standInWithoutGLX(wxGLCanvas* canvas, wxWindow* parent, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name) {
    if (canvas->GetHandle() == nullptr)
        canvas->wxWindow::Create(parent, id, pos, size, style, name);
}
