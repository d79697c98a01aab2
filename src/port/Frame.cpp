// The main window and its controls under GTK 3 and real window managers.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38 (Adwaita), each under its heading below, with where the
// toolkit's or GTK's source shows it and when it can go.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "Port.h"

namespace {

// The context-menu key (Shift+F10, Menu) on a text box. GTK's own menu pops up and then selects
// its first item (gtk/gtkentry.c, popup_targets_received). When the popup cannot grab pointer and
// keyboard, because another client holds a grab at that moment, the menu stays unmapped, but
// selecting its item still adds a toolkit grab for it (gtk/gtkmenushell.c): from then on every
// event goes to a menu nobody sees, the window no longer answers and a close request is dropped.
// The box's key opens the same commands here instead, and an item is selected only once the menu
// is on screen. A right click keeps GTK's menu, which selects nothing. Can go once GTK selects
// only in a menu that got its grab.
struct EntryCommand {
    const char* label;  // GTK's own label, translated by GTK's catalogue
    void (*run)(GtkEntry*);
    bool (*offered)(GtkEntry*);
};

bool hasSelection(GtkEntry* e) {
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(e), nullptr, nullptr);
}
bool editable(GtkEntry* e) { return gtk_editable_get_editable(GTK_EDITABLE(e)); }

const EntryCommand ENTRY_COMMANDS[] = {
    {"Cu_t", [](GtkEntry* e) { g_signal_emit_by_name(e, "cut-clipboard"); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {"_Copy", [](GtkEntry* e) { g_signal_emit_by_name(e, "copy-clipboard"); }, hasSelection},
    {"_Paste", [](GtkEntry* e) { g_signal_emit_by_name(e, "paste-clipboard"); }, editable},
    {"_Delete", [](GtkEntry* e) { gtk_editable_delete_selection(GTK_EDITABLE(e)); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {nullptr, nullptr, nullptr},
    {"Select _All", [](GtkEntry* e) { gtk_editable_select_region(GTK_EDITABLE(e), 0, -1); },
     [](GtkEntry* e) { return gtk_entry_get_text_length(e) > 0; }},
};

const char* const ENTRY_MENU_KEY = "bspline-entry-menu";

void forgetEntryMenu(GtkWidget* entry, GtkMenu*) {
    g_object_set_data(G_OBJECT(entry), ENTRY_MENU_KEY, nullptr);
}

gboolean popUpEntryMenu(GtkWidget* widget, gpointer) {
    if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_sensitive(widget)) return TRUE;
    GtkEntry* entry = GTK_ENTRY(widget);
    // The last menu stays alive until the next one, as GTK keeps its own: an item is activated
    // after its menu has been deactivated.
    if (auto* old = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), ENTRY_MENU_KEY))) {
        gtk_widget_destroy(old);
    }
    GtkWidget* menu = gtk_menu_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(menu), GTK_STYLE_CLASS_CONTEXT_MENU);
    for (const EntryCommand& command : ENTRY_COMMANDS) {
        GtkWidget* item = command.label == nullptr
                              ? gtk_separator_menu_item_new()
                              : gtk_menu_item_new_with_mnemonic(g_dgettext("gtk30", command.label));
        if (command.label != nullptr) {
            gtk_widget_set_sensitive(item, command.offered(entry));
            g_signal_connect_swapped(item, "activate", G_CALLBACK(command.run), entry);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_menu_attach_to_widget(GTK_MENU(menu), widget, forgetEntryMenu);
    g_object_set_data(G_OBJECT(widget), ENTRY_MENU_KEY, menu);
    gtk_menu_popup_at_widget(GTK_MENU(menu), widget, GDK_GRAVITY_SOUTH_EAST, GDK_GRAVITY_NORTH_WEST,
                             nullptr);
    // A popup that got no grab shows nothing; the user may press the key again.
    if (gtk_widget_get_visible(menu)) gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), FALSE);
    return TRUE;
}

// The spin control. GTK 3's theme pads a spin button to about 116 x 34, more than the column has
// room for beside the degree OK button, and GTK fails assertions laying one out below its minimum
// (gtk/gtkwidget.c, gtk_widget_size_allocate). Slimmer padding brings the minimum under the
// requested size; the look stays the theme's. Can go with a layout that gives the control its
// theme's size.
class CompactSpinCtrl : public wxSpinCtrl {
public:
    CompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style, int min, int max, int initial,
                    const wxString& name)
        : wxSpinCtrl(parent, id, value, pos, size, style, min, max, initial, name) {
        GTKApplyCssStyle(
            "* { min-height: 0; } button { padding: 0 2px; } entry { padding: 0 4px; }");
        InvalidateBestSize();
    }

    // With larger text (a higher dpi or GDK_DPI_SCALE) even the slim control needs more than the
    // requested size for its font: it then takes what it needs, at the same position, instead of
    // being laid out below its minimum.
    bool SetFont(const wxFont& font) override {
        const bool changed = wxSpinCtrl::SetFont(font);
        InvalidateBestSize();
        wxSize size = GetSize();
        size.IncTo(GetBestSize());
        SetSize(size);
        return changed;
    }
};

// The coordinate readout. The toolkit's labels wrap: their measurement (src/gtk/stattext.cpp,
// wxStaticText::DoGetBestSize) turns wrapping off for it and on again after, whatever it was, and
// each switch throws the laid-out text away; the readout would be laid out three times per
// motion, and GTK would measure it again, wrapping, at its next frame. This label never wraps and
// is measured as it stands, so one layout of each text serves the measurement, GTK's own size
// request and the drawing alike. Can go once the toolkit leaves a label's wrapping as it was.
class OneLineLabel : public wxStaticText {
public:
    OneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxString& name)
        : wxStaticText(parent, id, label, pos, wxDefaultSize, 0, name) {
        gtk_label_set_line_wrap(GTK_LABEL(GetHandle()), FALSE);
    }

protected:
    wxSize DoGetBestSize() const override {
        wxSize size = wxControl::DoGetBestSize();
        // The toolkit's own allowance against GTK wrapping a text that just fits.
        size.IncBy(1, 0);
        CacheBestSize(size);
        return size;
    }
};

}  // namespace

void port::guardContextMenuKey(wxWindow* box) {
    g_signal_connect(box->GetHandle(), "popup-menu", G_CALLBACK(popUpEntryMenu), nullptr);
}

// A toolkit grab blocks input and close requests for every window of its window group, and all
// windows share one group unless given their own (gtk/gtkwindowgroup.c). The frame's dialogs and
// the menus it shows join its group as windows transient for it and keep their modality, while a
// grab stuck on a window that was never shown for the frame (a popup that failed, say) can no
// longer freeze it or swallow the request to close it. Can go with the context-menu key's menu
// above, if no other popup can fail to show.
void port::giveOwnWindowGroup(wxWindow* frame) {
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(frame->GetHandle()));
    g_object_unref(group);
}

// Where the window manager answers _NET_REQUEST_FRAME_EXTENTS before the first map (openbox), the
// toolkit realises the frame for that request (src/gtk/toplevel.cpp, RequestFrameExtents) with an
// allocation 2 pixels wide: the menu bar is laid out below its minimum (a GTK critical) and the
// window maps at the top-left corner. Realised at its own size, it opens centred and quietly. Can
// go once the toolkit gives the frame its size before it realises it.
void port::realiseAtOwnSize(wxWindow* frame) {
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
// a guess. The property says what the frame is, and a change of it is worth laying the window out
// again for. Can go once the toolkit follows every change of the property.
bool port::frameExtents(wxWindow* frame, wxSize* added) {
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(frame->GetHandle()));
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
    const Atom extents =
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_FRAME_EXTENTS");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), extents, 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4;
    if (read) {
        const long* e = reinterpret_cast<const long*>(data);  // left, right, top, bottom
        *added = wxSize(static_cast<int>(e[0] + e[1]), static_cast<int>(e[2] + e[3]));
    }
    if (data != nullptr) XFree(data);
    return read;
}

namespace {

struct ExtentsWatch {
    wxWindow* frame;
    void (*changed)(wxWindow*);
};

gboolean onPropertyNotify(GtkWidget*, GdkEventProperty* event, gpointer data) {
    if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        const auto* watch = static_cast<const ExtentsWatch*>(data);
        watch->changed(watch->frame);
    }
    return FALSE;
}

}  // namespace

void port::onFrameExtents(wxWindow* frame, void (*changed)(wxWindow*)) {
    // After the toolkit's own handler, which takes in what it can of the new extents.
    g_signal_connect_data(
        frame->GetHandle(), "property-notify-event", G_CALLBACK(onPropertyNotify),
        new ExtentsWatch{frame, changed},
        [](gpointer data, GClosure*) { delete static_cast<ExtentsWatch*>(data); }, G_CONNECT_AFTER);
}

int port::menuBarHeight(wxWindow* menuBar) {
    int height = 0;
    if (menuBar != nullptr && menuBar->IsShown()) {
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(menuBar->GetHandle()), nullptr,
                                        &height);
    }
    return height;
}

// When the window manager's frame turns out other than the toolkit first thought, the toolkit
// keeps its outer size, takes its client area to be what is left inside the new frame, and asks
// GTK for that size, but GTK sends no new request while the window manager has not answered the
// one before (gtk/gtkwindow.c, configure_request_count), and the toolkit does not ask again
// (src/gtk/toplevel.cpp, GTKUpdateDecorSize): the window on the screen keeps its first size and
// parts from the toolkit's, so the layout's client area is not what it asked for and the window is
// centred by a size it does not have. Seen with icewm (its answer to the extents request differs
// from the frame it draws), fluxbox (frames only once the window is mapped) and metacity with
// another face (the window maps a little larger than the layout needs). Once the window manager
// has answered (a configure event), the window is given the size the toolkit holds, a few times at
// most, so that no window manager that refuses it is asked for ever. Can go once the toolkit asks
// again itself.
namespace {

struct SizeKeeper {
    wxWindow* frame;
    wxWindow* menuBar;
    int tries;
};

// The size the toolkit holds for the GTK window: its client area and the menu bar above it.
void heldSize(const SizeKeeper& keeper, int* width, int* height) {
    const wxSize client = keeper.frame->GetClientSize();
    *width = client.x;
    *height = client.y + port::menuBarHeight(keeper.menuBar);
}

gboolean resizeToHeldSize(gpointer data) {
    const auto* keeper = static_cast<const SizeKeeper*>(data);
    GtkWindow* window = GTK_WINDOW(keeper->frame->GetHandle());
    int width = 0, height = 0, current = 0, currentHeight = 0;
    heldSize(*keeper, &width, &height);
    gtk_window_get_size(window, &current, &currentHeight);
    if (width != current || height != currentHeight) gtk_window_resize(window, width, height);
    return G_SOURCE_REMOVE;
}

gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto* keeper = static_cast<SizeKeeper*>(data);
    // Every move of the window comes here too; once the tries are spent there is nothing to do.
    if (keeper->tries == 0) return FALSE;
    int width = 0, height = 0;
    heldSize(*keeper, &width, &height);
    if (event->width != width || event->height != height) {
        --keeper->tries;
        // After the event is handled: GTK takes the window manager's answer in first.
        g_idle_add(resizeToHeldSize, keeper);
    }
    return FALSE;
}

}  // namespace

void port::keepAtClientSize(wxWindow* frame, wxWindow* menuBar) {
    constexpr int TRIES = 4;
    g_signal_connect_data(
        frame->GetHandle(), "configure-event", G_CALLBACK(onConfigure),
        new SizeKeeper{frame, menuBar, TRIES},
        [](gpointer data, GClosure*) { delete static_cast<SizeKeeper*>(data); }, GConnectFlags(0));
}

// Every control has a fixed place in the panel, so a change of a control's size (the readout's,
// with every pointer motion) is the panel's business alone. GTK would otherwise lay the whole
// window out again for it (gtk/gtkcontainer.c, the toplevel's idle resize), up to 60 times a
// second during a drag, asking the X server where the window and its monitor are each time. The
// resize mode is deprecated but still honoured in GTK 3.24; can go with it, in GTK 4.
void port::keepResizesInPanel(wxWindow* panel) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_resize_mode(GTK_CONTAINER(panel->GetHandle()), GTK_RESIZE_QUEUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

wxStaticText* port::newOneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label,
                                    const wxPoint& pos, const wxString& name) {
    return new OneLineLabel(parent, id, label, pos, name);
}

wxSpinCtrl* port::newCompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& pos, const wxSize& size, long style, int min,
                                     int max, int initial, const wxString& name) {
    return new CompactSpinCtrl(parent, id, value, pos, size, style, min, max, initial, name);
}
