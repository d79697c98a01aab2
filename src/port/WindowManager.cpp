// The main window on a desktop's window manager: its size, its place, and the frame the window
// manager draws round it.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38, and checked against 3.2.8 and 3.24.49: each under its
// heading below, with where the toolkit's or GTK's source shows it and when it can go.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>

#include "FrameLayout.h"
#include "port/Port.h"

namespace {

// Where the window manager offers _NET_REQUEST_FRAME_EXTENTS (openbox), the toolkit realises the
// frame for that request (src/gtk/toplevel.cpp, wxTopLevelWindowGTK::Show) with an allocation 2
// pixels wide: the menu bar is laid out below its minimum (a GTK critical) and the window maps at
// the top-left corner. Realised at its own size, it opens centred and quietly. The same in 3.2.8
// (and 3.2.11); no upstream report was found. Can go once the toolkit gives the frame its size
// before it realises it.
void realiseAtOwnSize(wxFrame* frame) {
    GtkWidget* window = static_cast<GtkWidget*>(frame->GetHandle());
    GtkAllocation allocation{0, 0, 0, 0};
    gtk_window_get_size(GTK_WINDOW(window), &allocation.width, &allocation.height);
    gtk_widget_set_allocation(window, &allocation);
}

// The toolkit sizes and centres the frame by what it knows of the window manager's frame at the
// time: its answer to _NET_REQUEST_FRAME_EXTENTS, or nothing. Some window managers answer the
// request with other extents than those of the frame they draw (icewm: 5 px borders, then 2 px),
// and many frame the window only once it is mapped (fluxbox, kwin, Debian 13's mutter, metacity
// with larger text), which the toolkit takes in only while a deferred show is pending
// (src/gtk/toplevel.cpp, GTKUpdateDecorSize): the outer size and the centre it works with are then
// a guess. The property says what the frame is, and each new value of it is worth laying the
// window out again for. The property is in the screen's pixels; like the toolkit's own reading
// (src/gtk/toplevel.cpp, wxGetFrameExtents) it is divided by the window's scale factor into the
// toolkit's units, or at GDK_SCALE=2 the window would be placed by twice its frame. In 3.2.2 and
// 3.2.8 alike the toolkit resizes for new extents only before the first map; 3.2.9 follows them
// longer (https://github.com/wxWidgets/wxWidgets/issues/25348, pull 25349), but not after the
// map either. Can go once the toolkit follows every change of the property.
struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

bool announcedExtents(wxFrame* frame, Extents* extents) {
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(frame->GetHandle()));
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
    const Atom property =
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_FRAME_EXTENTS");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), property, 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4;
    if (read) {
        const long* e = reinterpret_cast<const long*>(data);  // left, right, top, bottom
        const long scale = gdk_window_get_scale_factor(window);
        *extents = {static_cast<int>(e[0] / scale), static_cast<int>(e[1] / scale),
                    static_cast<int>(e[2] / scale), static_cast<int>(e[3] / scale)};
    }
    if (data != nullptr) XFree(data);
    return read;
}

// The height the menu bar takes above the client area.
int menuBarHeight(wxFrame* frame) {
    const wxMenuBar* menuBar = frame->GetMenuBar();
    int height = 0;
    if (menuBar != nullptr && menuBar->IsShown()) {
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(menuBar->GetHandle()), nullptr,
                                        &height);
    }
    return height;
}

struct DesktopFit {
    wxFrame* frame;
    layout::Size outer, least;
    // Whether the window was last placed with the window manager's frame known.
    bool placedInFrame = false;
    // Where the frame's top-left corner was last asked to go, and how many times more it may be
    // asked again.
    wxPoint asked{0, 0};
    int retries = 0;
};

// Sizes the window by the rule of layout::placeWindow, and places it until it has been placed in
// its window manager's frame, and whenever it is resized; a window the user moved stays there.
void fit(DesktopFit& fit) {
    wxFrame* const frame = fit.frame;
    // What the frame adds round the client area: the menu bar and the window manager's frame, as
    // the window manager announced it, else as the toolkit thinks it is.
    wxSize decorations = frame->GetSize() - frame->GetClientSize();
    Extents managerFrame;
    const bool announced = announcedExtents(frame, &managerFrame);
    if (announced) {
        decorations = wxSize(managerFrame.left + managerFrame.right,
                             managerFrame.top + managerFrame.bottom + menuBarHeight(frame));
    }
    const wxRect area = wxDisplay(frame).GetClientArea();
    const layout::Placement placement =
        layout::placeWindow({area.x, area.y, area.width, area.height},
                            {decorations.x, decorations.y}, fit.outer, fit.least);
    const wxSize client(placement.client.width, placement.client.height);
    const bool resized = client != frame->GetClientSize();
    if (resized) frame->SetClientSize(client);
    if (resized || !fit.placedInFrame) {
        fit.asked = wxPoint(placement.x, placement.y);
        frame->Move(fit.asked);
        fit.placedInFrame = announced;
        fit.retries = announced ? 2 : 0;
    }
}

// A window manager that places a new window itself can answer the window's own placement with
// its own: icewm puts a window that opened taller than its work area with the title bar above
// the screen, and keeps it there though the window, resized to fit, asked for a place inside
// (the place went with the new size, in one request: gtk/gtkwindow.c, gtk_window_move_resize;
// the same in GTK 3.24.38 and 3.24.49). Once the window manager has answered with the size asked
// for, a frame above or left of the work area, a place the window never asks for, is asked for
// its place again, twice at most; once it has been seen inside, it is left where it is, so that
// a window the user moves stays there.
gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
    DesktopFit& fit = **static_cast<std::shared_ptr<DesktopFit>*>(data);
    Extents extents;
    if (fit.retries == 0 || !announcedExtents(fit.frame, &extents)) return FALSE;
    const wxSize asked = fit.frame->GetClientSize() + wxSize(0, menuBarHeight(fit.frame));
    if (wxSize(event->width, event->height) != asked) return FALSE;
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    const wxRect area = wxDisplay(fit.frame).GetClientArea();
    if (x - extents.left >= area.x && y - extents.top >= area.y) {
        fit.retries = 0;
        return FALSE;
    }
    --fit.retries;
    fit.frame->Move(fit.asked);
    return FALSE;
}

gboolean onPropertyNotify(GtkWidget*, GdkEventProperty* event, gpointer data) {
    if (event->state == GDK_PROPERTY_NEW_VALUE &&
        event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        fit(**static_cast<std::shared_ptr<DesktopFit>*>(data));
    }
    return FALSE;
}

// A handler of the frame's GTK signal, with its own share of what it works on, released with the
// handler.
void connectHeld(wxFrame* frame, const char* signal, GCallback handler,
                 const std::shared_ptr<DesktopFit>& held, GConnectFlags flags) {
    g_signal_connect_data(
        frame->GetHandle(), signal, handler, new std::shared_ptr<DesktopFit>(held),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<DesktopFit>*>(data); },
        flags);
}

}  // namespace

void port::holdOnDesktop(wxFrame* frame, const wxSize& outer, const wxSize& least) {
    const auto held =
        std::make_shared<DesktopFit>(DesktopFit{frame, {outer.x, outer.y}, {least.x, least.y}});
    frame->SetSize(outer);
    fit(*held);
    // The decorations a window manager adds, a taller menu bar or larger text can leave the
    // client area smaller than the layout; the window then grows instead of hiding part of it.
    frame->Bind(wxEVT_SIZE, [held](wxSizeEvent& event) {
        event.Skip();
        fit(*held);
    });
    // Before GTK's own handler, which ends the signal.
    connectHeld(frame, "configure-event", G_CALLBACK(onConfigure), held, GConnectFlags(0));
    // After the toolkit's own handler, which takes in what it can of the new extents.
    connectHeld(frame, "property-notify-event", G_CALLBACK(onPropertyNotify), held,
                G_CONNECT_AFTER);
    realiseAtOwnSize(frame);
}
