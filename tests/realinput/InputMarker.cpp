#include "InputMarker.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

// Last: X11's macros would clash with the toolkit's names.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// A property of the frame's window that only the tests set.
const char* const MARK = "BSPLINE_TEST_INPUT_MARK";

gboolean countMark(GtkWidget*, GdkEventProperty* event, long* seen) {
    if (event->atom == gdk_atom_intern_static_string(MARK)) ++*seen;
    return FALSE;
}

}  // namespace

InputMarker::InputMarker(RealInput& realInput, wxTopLevelWindow* topLevel)
    : input(realInput), frame(topLevel) {
    GtkWidget* widget = frame->GetHandle();
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return;
    // GDK hands a property change on only to a window that asks for such changes. The toolkit's
    // frame does, for the window manager's properties; the mark must not depend on that.
    gdk_window_set_events(gdkWindow, static_cast<GdkEventMask>(gdk_window_get_events(gdkWindow) |
                                                               GDK_PROPERTY_CHANGE_MASK));
    window = gdk_x11_window_get_xid(gdkWindow);
    handler = g_signal_connect(widget, "property-notify-event", G_CALLBACK(countMark), &seen);
}

InputMarker::~InputMarker() {
    // The test may have closed the frame.
    if (handler != 0 && wxTopLevelWindows.Find(frame) != nullptr) {
        g_signal_handler_disconnect(frame->GetHandle(), handler);
    }
}

void InputMarker::mark() {
    if (window == 0) return;
    ++sent;
    input.setProperty(window, MARK, sent);
}

bool InputMarker::waitUntilHandled(int timeoutMs) {
    if (window == 0) return false;
    mark();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!handled() && std::chrono::steady_clock::now() < end) {
        wxYield();
        wxMilliSleep(1);
    }
    // What the handlers of the input left for later in the toolkit's own queue.
    wxYield();
    return handled();
}
