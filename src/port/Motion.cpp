// Pointer motion on the canvas: every motion, each as soon as it is read, the newest alone.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38 under X11; the toolkit's mask and GDK's queue below are
// the same in Debian 13's 3.2.8 and 3.24.49. No upstream report was found for either.
// - The toolkit asks for motion hints on its windows (GDK_POINTER_MOTION_HINT_MASK in
//   src/gtk/win_gtk.cpp, wxPizza::New): GDK then drops every motion that reaches the server before
//   the handler has asked for more, which it does only after its redraw. A drag faster than the
//   redraw lost its last motions, and the point stopped short of the pointer. The canvas's window
//   asks for every motion instead.
// - GDK keeps back the newest motion until its frame clock next flushes events, so that later
//   motions can be merged into it (gdk/gdkevents.c, _gdk_event_queue_handle_motion_compression;
//   gdk/gdkframeclockidle.c), and after a frame in which GTK painted anything (the readout
//   repaints after every motion) that flush waits for the next 60 Hz tick. The canvas draws at
//   once on every motion, so for it the wait is pure latency. Any later event in GDK's queue lets
//   the kept motion go, so once motions for the canvas have been read an empty event is queued
//   behind them; the order of events is kept: a release still comes after the motion before it.
// - GDK asks for that flush whenever a motion is left alone in its queue, and GTK 3.24 can run it
//   just after a frame's paint, where it stops the reading of events until the next frame: the
//   drag stood still for up to 16 ms while the main loop spun. So the motion the canvas keeps gets
//   an empty event ahead of it, and GDK never finds it alone. That also keeps GDK from merging it
//   with the motion before, so the motions are merged here: one with another read right behind it
//   is dropped as it is read, and one kept from an earlier read that newer ones have overtaken is
//   dropped before the toolkit hands it on.
// The release and the merging can go once GDK stops holding motions back for its frame clock
// (GTK 4.18 still holds the newest back the same way, in gdk/gdkevents.c); the hint mask once the
// toolkit stops asking for hints.

#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/glcanvas.h>

#include "port/Port.h"

namespace {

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
    // A release still pending would run after the canvas is gone, with its display perhaps closed:
    // it goes with the window, as the toolkit's frame removes its pending timer in its destructor.
    if (releaseSource != 0) {
        g_source_remove(releaseSource);
        releaseSource = 0;
    }
}

// GDK still merges the motions that queue up while hints are off, into the latest one.
void takeEveryMotion(GtkWidget* widget, gpointer) {
    if (GdkWindow* window = gtk_widget_get_window(widget)) {
        gdk_window_set_events(window, static_cast<GdkEventMask>(gdk_window_get_events(window) &
                                                                ~GDK_POINTER_MOTION_HINT_MASK));
        releaseMotionsPromptly(window);
    }
}

}  // namespace

void port::deliverEveryMotion(wxGLCanvas* canvas) {
    // The window's event mask is set when it is realised, so the hooks run after that.
    GtkWidget* drawing = canvas->m_wxwindow;
    if (drawing == nullptr) return;
    g_signal_connect_after(drawing, "realize", G_CALLBACK(takeEveryMotion), nullptr);
    g_signal_connect(drawing, "unrealize", G_CALLBACK(stopReleasingMotions), nullptr);
    g_signal_connect(drawing, "event", G_CALLBACK(dropOutrunMotion), nullptr);
    if (gtk_widget_get_realized(drawing)) takeEveryMotion(drawing, nullptr);
}
