// Button presses on the canvas, and whether more input is queued.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38 under X11 (Debian 12).
// - A press within GTK's double-click time and distance of the last one comes from GDK as a press
//   followed by a double-click event, and a third as a press followed by a triple-click event
//   (gdk/gdkevents.c, _gdk_event_button_generate). The toolkit drops the press that such an event
//   follows and hands on the double click as its own double-click event (src/gtk/window.cpp,
//   gtk_window_button_press_callback), which is no press to the canvas: of four clicks 2 px apart
//   in quick succession one placed no point, of four quick drags of a point one made no step. So
//   the canvas's double and triple clicks reach the toolkit as the plain press they follow, which
//   it then hands on as one. Can go once the toolkit hands on the press before a double click.

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/glcanvas.h>

#include "port/Port.h"

namespace {

gboolean pressAsPress(GtkWidget*, GdkEvent* event, gpointer) {
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
        event->type = GDK_BUTTON_PRESS;
    }
    return FALSE;
}

}  // namespace

void port::deliverEveryPress(wxGLCanvas* canvas) {
    // The toolkit's press handler takes the widget's "button-press-event"; "event" comes first.
    if (GtkWidget* drawing = canvas->m_wxwindow) {
        g_signal_connect(drawing, "event", G_CALLBACK(pressAsPress), nullptr);
    }
}

// GDK's own queue, or the X connection's events read or waiting to be read.
bool port::inputWaiting(wxWindow*) { return gdk_events_pending() != FALSE; }
